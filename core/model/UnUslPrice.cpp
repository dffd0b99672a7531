/*
 * Holds a service price, checks it as entered and finds the one in force on a date. LoadPrice
 * takes its search keys (service, payment type, region type, institution, date) from the object's
 * fields, so they must be set after any Clear, and it overwrites the calculation code and both
 * prices.
 */
#include "UnUslPrice.h"

#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

TUslPrice::TUslPrice(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TUslPrice::Clear(); }

void TUslPrice::Clear() {
  TObjModel::Clear();
  FClcrCd = -1;
  FRgntpCd = -1;
  FPrscsPrice = VarNull();
  FUslprPrice = VarNull();
  FTppCd = -1;
  FUslprDt = Today();
  FCode16 = -1;
  FLpuId = -1;
  FUslId = -1;
}

bool TUslPrice::Validate() {
  FLastError.clear();
  const QString notGiven = QStringLiteral("Не указано значение поля '%1'");
  // Only the first broken rule is reported. The paid-type rule is skipped while gGlbVar is null.
  // An institution of 0 passes, since only -1 means not given.
  if (gGlbVar && FTppCd == gGlbVar->TppCdPay && FRgntpCd != -1)
    FLastError = QStringLiteral("Для вида оплаты 'Платно' вид региона не указывается");
  else if (FLpuId == -1)
    FLastError = notGiven.arg(QStringLiteral("ЛПУ"));
  else if (FClcrCd == 1 && VarIsClear(FUslprPrice))
    FLastError = notGiven.arg(QStringLiteral("Цена услуги"));
  else if (FClcrCd == 2 && VarIsClear(FPrscsPrice))
    FLastError = notGiven.arg(QStringLiteral("Цена курса"));
  return FLastError.isEmpty();
}

bool TUslPrice::LoadPrice() {
  FLastError.clear();
  // The results are reset before anything can fail, so a failed lookup never leaves an earlier
  // price behind.
  FClcrCd = -1;
  FUslprPrice = VarNull();
  FPrscsPrice = VarNull();
  if (!CheckDtMdObj()) return false;
  TSqlParams params{{QStringLiteral("USL_CD"), FUslId}, {QStringLiteral("TPP_CD"), FTppCd},
                    {QStringLiteral("DT"), FUslprDt}, {QStringLiteral("LPU_ID"), FLpuId}};
  // Equality with NULL is never true in SQL, so "no region type" needs its own condition. The
  // parameter is added only together with its placeholder.
  QString rgn = QStringLiteral("(RGNTP_CD IS NULL)");
  if (FRgntpCd != -1) {
    rgn = QStringLiteral("(RGNTP_CD = :RGNTP_CD)");
    params.emplace_back(QStringLiteral("RGNTP_CD"), FRgntpCd);
  }
  // With rows dated 1 January, 1 March and 1 June and a date of 15 April, the June row is filtered
  // out and March sorts first; only that first row is read.
  const QString sql = QStringLiteral("SELECT CLCR_CD, USLPR_PRICE, PRSCS_PRICE FROM USLPRICE WHERE (USL_CD = :USL_CD) AND "
                                     "(TPP_CD = :TPP_CD) AND %1 AND (USLPR_DT <= :DT) AND (LPU_ID = :LPU_ID) "
                                     "ORDER BY USLPR_DT DESC")
                          .arg(rgn);
  try {
    TIBSQL* q = FDtMdObj->RunShared(sql, params, !FQueryOnRead);
    if (!q->Eof()) {
      FClcrCd = q->Fields(0).IsNull() ? -1 : q->Fields(0).AsVariant().toInt();
      // Only the price the code names is taken; any code other than 1 or 2 leaves both Null.
      if (FClcrCd == 1) FUslprPrice = q->Fields(1).AsVariant();
      else if (FClcrCd == 2) FPrscsPrice = q->Fields(2).AsVariant();
    }
    q->Close();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

TUslPriceLst::TUslPriceLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TUslPrice>, dtMdObj) {
  FXmlListName = QStringLiteral("UslPriceLst");
  FXmlItemName = QStringLiteral("UslPriceObj");
}

bool TUslPriceLst::FillList() {
  Clear();
  return FillListFromSql(QStringLiteral("SELECT USLPR_ID FROM USLPRICE WHERE USL_CD = %1").arg(FOwnerId), true);
}
