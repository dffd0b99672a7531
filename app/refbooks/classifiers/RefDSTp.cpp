/*
 * Shows two columns of the lookup table clDSDSTp in a classifier window, leaving all other
 * behaviour to the base class.
 */
#include "RefDSTp.h"

#include "ClientDataSet.h"
#include "DMLookup.h"

namespace {
TRefClassifierRow RefDSTpRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Вид диагноза");
  r.DataSet = gDtMdLookup->Table(QStringLiteral("clDSDSTp"));
  r.Columns = {{"DSTP_ID", "Код"}, {"DSTP_NAME", "Наименование"}};
  return r;
}
}  // namespace

TfrmRefDSTp::TfrmRefDSTp(QWidget* owner) : TfrmRefClassifier(owner, RefDSTpRow()) {}
