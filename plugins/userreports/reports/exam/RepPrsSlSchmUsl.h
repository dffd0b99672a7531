#pragma once
// The cost of the examination of a case: its executed services with their
// prices, as the computed scheme (plain prices) or the working one (under a
// request, multiplied by the request's contract coefficient).
#include "RepBase.h"

class TRepPrsSlSchmUsl : public TRepBase {
public:
  TRepPrsSlSchmUsl(const QString& repFileName, TDtMdObj* dtMdObj, int prsSlId, bool isSchmCalc);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  int PrsSlId;
  bool IsSchmCalc;
};
