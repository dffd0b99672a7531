/*
 * Describes a dated list keyed by the visible VISGL_CD; the V025 code is a separate column, so the
 * two codes must not be taken for one another.
 */
#include "RefVisGoal.h"

#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefVisGoalRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Цель посещения");
  r.DataSet = gDtMdRef->IBqryVisGoal;
  r.KeyField = QStringLiteral("VISGL_CD");
  r.Columns = {{"VISGL_CD", "Код"},
               {"VISGL_NAME", "Наименование"},
               {"VISGL_CD_V025", "Код V025"},
               {"VISGL_DT_BEG", "Дата нач"},
               {"VISGL_DT_END", "Дата кон"}};
  r.ClientSize = QSize(600, 371);
  return r;
}
}  // namespace

TfrmRefVisGoal::TfrmRefVisGoal(QWidget* owner) : TfrmRefClassifier(owner, RefVisGoalRow()) {}
