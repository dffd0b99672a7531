#pragma once
// The volumes of care given to patients insured in other regions, from the
// registries: closed cases by service group, form of care, region, contract
// kind, care profile and payment type, with the visits and bed-days of the
// same keys.
#include "RepBase.h"

class TRepMdUslSmNot72Rgn : public TRepBase {
public:
  TRepMdUslSmNot72Rgn(const QString& repFileName, TDtMdObj* dtMdObj, int ossidHdIdBeg, int ossidHdIdEnd);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  int OssidHdIdBeg, OssidHdIdEnd;
};
