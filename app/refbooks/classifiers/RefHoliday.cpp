/*
 * Describes the holiday list for TfrmRefClassifier, with the date HLD_DT serving both as the row
 * key and as a visible column.
 */
#include "RefHoliday.h"

#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefHolidayRow() {
  TRefClassifierRow r;
  // The menu item's caption stays.
  r.DataSet = gDtMdRef->IBqryHoliday;
  r.KeyField = QStringLiteral("HLD_DT");
  r.Columns = {{"HLD_DT", "Дата"},
               {"HLD_NOTES", "Примечание"}};
  r.ClientSize = QSize(640, 400);
  return r;
}
}  // namespace

TfrmRefHoliday::TfrmRefHoliday(QWidget* owner) : TfrmRefClassifier(owner, RefHolidayRow()) {}
