#pragma once
// The volumes of care given to patients insured in other regions, from the
// registries: closed cases by service group, form of care, region, contract
// kind, care profile and payment type, with the visits and bed-days of the
// same keys.
#include "RepBase.h"

class TRepMdUslSmNot72Rgn : public TRepBase {
public:
  // The registry rows of lpuId's items of the headers ossidHdIdBeg to ossidHdIdEnd.
  TRepMdUslSmNot72Rgn(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int ossidHdIdBeg, int ossidHdIdEnd);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  int LpuId, OssidHdIdBeg, OssidHdIdEnd;
};
