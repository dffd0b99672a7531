/*
 * Fills a single TRefClassifierRow over IBqryDocum, keyed by DCM_ID, and passes it to the
 * TfrmRefClassifier constructor, adding no behaviour of its own.
 */
#include "RefDocum.h"

#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefDocumRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Документ льготы");
  r.DataSet = gDtMdRef->IBqryDocum;
  r.KeyField = QStringLiteral("DCM_ID");
  r.Columns = {{"DCM_ID", "Код"},
               {"DCM_NAME", "Наименование"}};
  return r;
}
}  // namespace

TfrmRefDocum::TfrmRefDocum(QWidget* owner) : TfrmRefClassifier(owner, RefDocumRow()) {}
