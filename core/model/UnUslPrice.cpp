#include "UnUslPrice.h"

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
}

bool TUslPrice::Validate() {
  FLastError.clear();
  return true;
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
