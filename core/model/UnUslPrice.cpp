#include "UnUslPrice.h"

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

TUslPriceLst::TUslPriceLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TUslPrice>, dtMdObj) {
  FXmlListName = QStringLiteral("UslPriceLst");
  FXmlItemName = QStringLiteral("UslPriceObj");
}

bool TUslPriceLst::FillList() {
  Clear();
  return FillListFromSql(QStringLiteral("SELECT USLPR_ID FROM USLPRICE WHERE USL_CD = %1").arg(FOwnerId), true);
}
