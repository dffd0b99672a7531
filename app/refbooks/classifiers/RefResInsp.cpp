/*
 * Sets up a plain list directly on TfrmRefPattern, with RESIN_CD serving both as the key and as
 * the field returned as the result.
 */
#include "RefResInsp.h"

#include "DMRef.h"
#include "IBQuery.h"

TfrmRefResInsp::TfrmRefResInsp(QWidget* owner) : TfrmRefPattern(owner) {
  setObjectName(QStringLiteral("frmRefResInsp"));
  resize(640, 400);
  UseGridOver(gDtMdRef->IBqryResInsp, QStringLiteral("RESIN_CD"));
  ResultFieldName = QStringLiteral("RESIN_CD");
  ShowColumns({{"RESIN_CD", "Код"}, {"RESIN_NAME", "Наименование"}});
  InitResult = 0;
}
