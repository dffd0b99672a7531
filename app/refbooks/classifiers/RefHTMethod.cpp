/*
 * Passes a row description over IBqryHTM to TfrmRefClassifier; the window has no code beyond that.
 */
#include "RefHTMethod.h"

#include "DBGridEh.h"
#include "DMRef.h"
#include "IBQuery.h"

namespace {
// Reads gDtMdRef while the base class argument is still being built, so that module has to be
// created first.
TRefClassifierRow RefHTMethodRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Метод высокотехнологичной медицинской помощи");
  r.DataSet = gDtMdRef->IBqryHTM;
  r.KeyField = QStringLiteral("HTM_ID");
  r.Columns = {{"HTM_ID", "Код"},
{"HTM_NAME", "Наименование"},
{"HTV_ID", "Код вида"},
{"HTM_DS_CD_SET", "Набор диагнозов"}};
  r.ClientSize = QSize(784, 452);
  return r;
}
}  // namespace

TfrmRefHTMethod::TfrmRefHTMethod(QWidget* owner) : TfrmRefClassifier(owner, RefHTMethodRow()) {
}
