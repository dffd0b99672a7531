#pragma once
// The health passport of an examination case: the person (one row, with
// the social status valid on the case's creation date that began last, and
// the compulsory-insurance policy), the work-environment factors of the
// case and its executed services flagged for the passport.
#include "RepBase.h"

class TRepPrsSlPaspZdor : public TRepBase {
public:
  TRepPrsSlPaspZdor(const QString& repFileName, TDtMdObj* dtMdObj, int prsSlId);
  ~TRepPrsSlPaspZdor() override;
  bool Execute(bool show) override;
  TDataSet* BuildDataSet() override;
  void frxReportGetValue(const QString& varName, QVariant& value) override;

  int PrsSlId;
  std::unique_ptr<TClientDataSet> clDSSelWrkEnv, clDSSelPrsSlUsl;
  std::unique_ptr<TfrxDBDataset> frxDBDSSelWrkEnv, frxDBDSSelPrsSlUsl;
};
