#pragma once
// TUslPrice: the price of a service for a payment type, region type and
// institution from a date (table USLPRICE); TUslPriceLst: the prices of one
// service (OwnerId), filled with their keys only.
#include "UnModel.h"

class TUslPrice : public TObjModel {
public:
  explicit TUslPrice(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TUslPrice"; }
  void Clear() override;
  bool Validate() override;

  int ClcrCd() const { return FClcrCd; }
  int RgntpCd() const { return FRgntpCd; }
  const QVariant& PrscsPrice() const { return FPrscsPrice; }
  const QVariant& UslprPrice() const { return FUslprPrice; }
  int TppCd() const { return FTppCd; }
  const QDate& UslprDt() const { return FUslprDt; }
  int LpuId() const { return FLpuId; }

private:
  int FClcrCd = -1;  // 1 the service price applies, 2 the course price
  int FRgntpCd = -1;
  QVariant FPrscsPrice;
  QVariant FUslprPrice;
  int FTppCd = -1;
  QDate FUslprDt;
  qint16 FCode16 = -1;
  int FLpuId = -1;
};

class TUslPriceLst : public TObjModelLst {
public:
  TUslPriceLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
};
