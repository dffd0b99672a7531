/*
 * Describes a dated list for the base form, which gets the whole setup as one row; gDtMdRef must
 * exist before the form is constructed.
 */
#include "RefPrfBed.h"

#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefPrfBedRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Профиль койки");
  r.DataSet = gDtMdRef->IBqryPrfBed;
  r.KeyField = QStringLiteral("PRFBD_ID");
  r.Columns = {{"PRFBD_ID", "Код"},
               {"PRFBD_NAME", "Наименование"},
               {"PRFBD_DT_BEG", "Дата нач"},
               {"PRFBD_DT_END", "Дата кон"}};
  r.ClientSize = QSize(784, 452);
  r.EndField = QStringLiteral("PRFBD_DT_END");
  // Given together with EndField, whose date decides which rows are ended.
  r.EndColor = QColor(255, 0, 0);
  return r;
}
}  // namespace

TfrmRefPrfBed::TfrmRefPrfBed(QWidget* owner) : TfrmRefClassifier(owner, RefPrfBedRow()) {}
