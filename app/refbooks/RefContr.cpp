/*
 * Sets up the pattern form as a two-column list of contraception methods keyed by CONTR_CD.
 */
#include "RefContr.h"

#include "DMRef.h"
#include "IBQuery.h"

TfrmRefContr::TfrmRefContr(QWidget* owner) : TfrmRefPattern(owner) {
  SetOwnCaption(QStringLiteral("Контрацепция"));
  UseGridOver(gDtMdRef->IBDSContr, QStringLiteral("CONTR_CD"));
  ShowColumns({{"CONTR_CD", "Код"},
               {"CONTR_NAME", "Наименование"}});
}
