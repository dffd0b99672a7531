/*
 * Shows a lookup table shared with other users, so closing the form must let go of it without
 * closing it.
 */
#include "RefUslTp.h"

#include "ClientDataSet.h"
#include "DMLookup.h"

namespace {
TRefClassifierRow RefUslTpRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Вид услуги");
  r.DataSet = gDtMdLookup->Table(QStringLiteral("clDSUslTp"));
  r.Columns = {{"USLTP_ID", "Код"}, {"USLTP_NAME", "Наименование"}};
  return r;
}
}  // namespace

TfrmRefUslTp::TfrmRefUslTp(QWidget* owner) : TfrmRefClassifier(owner, RefUslTpRow()) {}

// The shared list is detached, not closed.
void TfrmRefUslTp::CloseDataSet() {
  // Must come before the base call, which would otherwise still see the shared table as its own.
  MainDataSet = nullptr;
  TfrmRefClassifier::CloseDataSet();
}
