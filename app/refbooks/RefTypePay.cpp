/*
 * Sets up a pattern window over the shared payment-types query by naming its key, columns, check
 * box and pick list.
 */
#include "RefTypePay.h"

#include "DBGridEh.h"
#include "DMRef.h"
#include "IBQuery.h"

TfrmRefTypePay::TfrmRefTypePay(QWidget* owner) : TfrmRefPattern(owner) {
  resize(640, 400);
  UseGridOver(gDtMdRef->IBqryTypePay, QStringLiteral("TPP_CD"));
  ShowColumns({{"TPP_CD", "Код"},
               {"TPP_NAME", "Наименование"},
               {"TPP_POLICY_REQ", "Требуется полис"},
               {"TPP_DAY_BEG", "Начало отчетного периода|Число"},
               {"L_MONTHTP_NAME", "Начало отчетного периода|Месяц"}});
  GridEh->Column("TPP_POLICY_REQ").CheckBox = true;
  QStringList days;
  // The list stops at 28, the last day that exists in every month, February included.
  for (int d = 1; d <= 28; ++d) days << QString::number(d);
  GridEh->Column("TPP_DAY_BEG").PickList = days;
}
