#pragma once
// The diagnoses found under a request, with the first-detected and the unassigned ones.
#include "RepBase.h"

class TRepRqstZabol : public TRepBase {
public:
  TRepRqstZabol(const QString& repFileName, TDtMdObj* dtMdObj, int rqstId);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  int RqstId;
};
