#pragma once
// The register of patients under dispensary observation who need
// high-technology care: one row per patient with the diagnoses of the open
// observations that need it and the open disability records.
#include "RepBase.h"

class TRepPrsLstHTReq : public TRepBase {
public:
  TRepPrsLstHTReq(const QString& repFileName, TDtMdObj* dtMdObj);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
};
