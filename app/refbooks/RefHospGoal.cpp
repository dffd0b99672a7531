/*
 * Sets up the pattern form as a code and name list of hospitalisation goals, keyed by HSPGL_CD.
 */
#include "RefHospGoal.h"

#include "DMRef.h"
#include "IBQuery.h"

TfrmRefHospGoal::TfrmRefHospGoal(QWidget* owner) : TfrmRefPattern(owner) {
  SetOwnCaption(QStringLiteral("Цель госпитализации"));
  UseGridOver(gDtMdRef->IBqryHospGoal, QStringLiteral("HSPGL_CD"));
  ShowColumns({{"HSPGL_CD", "Код"},
               {"HSPGL_NAME", "Наименование"}});
}
