/*
 * Sets up the pattern form over the age category query, with CTGAGE_CD as key and both age bounds
 * shown as columns.
 */
#include "RefCategAge.h"

#include "DMRef.h"
#include "IBQuery.h"

TfrmRefCategAge::TfrmRefCategAge(QWidget* owner) : TfrmRefPattern(owner) {
  SetOwnCaption(QStringLiteral("Возрастная категория"));
  UseGridOver(gDtMdRef->IBqryCategAge, QStringLiteral("CTGAGE_CD"));
  ShowColumns({{"CTGAGE_CD", "Код"},
               {"CTGAGE_NAME", "Наименование"},
               {"CTGAGE_MORE_EQ", "Возраст нач"},
               {"CTGAGE_LESS_EQ", "Возраст кон"}});
}
