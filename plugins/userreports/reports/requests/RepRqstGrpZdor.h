#pragma once
// The patients of a request by health group, with the women and the patients over 40.
#include "RepBase.h"

class TRepRqstGrpZdor : public TRepBase {
public:
  TRepRqstGrpZdor(const QString& repFileName, TDtMdObj* dtMdObj, int rqstId);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  int RqstId;
};
