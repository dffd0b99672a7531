#pragma once
// TUslPrice: the price of a service for a payment type, region type and
// institution from a date (table USLPRICE); created without a database
// connection it is a value holder (the price dialog, the services module).
// TUslPriceLst: the prices of one service
// (OwnerId), filled with their keys only.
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
  int UslId() const { return FUslId; }

  void SetClcrCd(int v) { FClcrCd = v; }
  void SetRgntpCd(int v) { FRgntpCd = v; }  // -1: none
  void SetPrscsPrice(const QVariant& v) { FPrscsPrice = v; }
  void SetUslprPrice(const QVariant& v) { FUslprPrice = v; }
  void SetTppCd(int v) { FTppCd = v; }
  void SetUslprDt(const QDate& v) { FUslprDt = v; }
  void SetUslId(int v) { FUslId = v; }
  void SetLpuId(int v) { FLpuId = v; }  // -1: none; 0: every institution
  void SetLPUId(int v) { FLpuId = v; }
  void SetRgnTpCd(int v) { FRgntpCd = v; }
  void SetUslCd(int v) { FUslId = v; }
  // The date the looked-up price must be valid on.
  void SetDt(const QDate& v) { FUslprDt = v; }
  // The newest price row of the service, payment type, region type (NULL
  // for -1) and institution dated on or before the date: its calculation
  // code and the price that code names; no row leaves both prices Null and
  // succeeds.
  bool LoadPrice();

private:
  int FClcrCd = -1;  // 1 the service price applies, 2 the course price, 3 combined
  int FRgntpCd = -1;
  QVariant FPrscsPrice;
  QVariant FUslprPrice;
  int FTppCd = -1;
  QDate FUslprDt;
  qint16 FCode16 = -1;
  int FLpuId = -1;
  int FUslId = -1;
};

class TUslPriceLst : public TObjModelLst {
public:
  TUslPriceLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
};
