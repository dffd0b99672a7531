/*
 * Describes the country list for the base form, keyed by the visible RCCW_CD instead of a separate
 * id, with short and full names and two symbol codes.
 */
#include "RefRCCW.h"

#include "DBGridEh.h"
#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefRCCWRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Классификатор стран мира");
  r.DataSet = gDtMdRef->IBqryRCCW;
  r.KeyField = QStringLiteral("RCCW_CD");
  r.Columns = {{"RCCW_CD", "Код"},
{"RCCW_NAME_SH", "Наименование краткое"},
{"RCCW_NAME", "Наименование полное"},
{"RCCW_CD_SMB_2", "Код симв 2"},
{"RCCW_CD_SMB_3", "Код симв 3"}};
  r.ClientSize = QSize();
  return r;
}
}  // namespace

TfrmRefRCCW::TfrmRefRCCW(QWidget* owner) : TfrmRefClassifier(owner, RefRCCWRow()) {
}
