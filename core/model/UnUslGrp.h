#pragma once
// TUslGrp: a service group (table USLGRP) whose two rules decide how the
// days of a treatment course are counted; TUslGrpLst: all groups.
#include "UnModel.h"

class TStringList;

// The four values of a service-group lookup of a calling data module.
struct TUslGrpLookup {
  QVariant UslGrpId;
  QVariant UslGrpName;
  bool FirstLastOneDay = false;
  bool PrsCsDtSel = false;
};

class TUslGrp : public TObjModel {
public:
  explicit TUslGrp(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TUslGrp"; }
  void Clear() override;
  bool DoLoad() override;  // Found tells whether the group exists
  bool DoLoadFromDataSet(TDataSet* dataSet) override;
  // With check on: the group must be given and exist; its values go to the
  // lookup result (reset first in every case).
  bool ValidateCode(bool check, TUslGrpLookup& lookup);

  const QString& Name() const { return FName; }
  bool FirstLastOneDay() const { return FFirstLastOneDay; }
  bool PrsCsDtSel() const { return FPrsCsDtSel; }
  const QString& KfsrCd() const { return FKfsrCd; }

private:
  QString FName;
  bool FFirstLastOneDay = false;
  bool FPrsCsDtSel = false;
  QString FKfsrCd;
};

class TUslGrpLst : public TObjModelLst {
public:
  TUslGrpLst(bool ownsObjects, TDtMdObj* dtMdObj);
  TDataSet* OpenDataSet() override;
  // "%d, %s" per group with a TObjVar of its code; with withEmpty an empty
  // first entry holding -1. The strings' objects are freed first.
  bool FillStrings(bool withEmpty, TStringList& strings);
};
