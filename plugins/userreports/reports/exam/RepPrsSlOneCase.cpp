/*
 * Runs one case through the caller's report: hook the value handler, build the dataset, load the
 * template, link the data, print, close. Derived classes supply the dataset, the values and the
 * print step.
 */
#include "RepPrsSlOneCase.h"

#include "ClientDataSet.h"
#include "DMQry.h"
#include "RepDataLink.h"
#include "RepReport.h"

TRepPrsSlOneCase::TRepPrsSlOneCase(TDtMdObj* dtMdObj) : DtMdObj(dtMdObj) {
  DtMdQry = std::make_unique<TDtMdQry>(nullptr, DtMdObj);
  DataSet = std::make_unique<TClientDataSet>();
  frxDBDataSet = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDataSet"));
}

TRepPrsSlOneCase::~TRepPrsSlOneCase() {
  if (DataSet->Active()) DataSet->Close();
  DataSet.reset();
  frxDBDataSet.reset();
  DtMdQry.reset();
}

bool TRepPrsSlOneCase::RunCase(const QString& repFileName, TfrxReport* report, int prsSlId,
                               const std::function<bool(TClientDataSet& ds)>& print) {
  PrsSlId = prsSlId;
  report->OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };
  // The handler captures this while the report belongs to the caller, so the destructor unhooks it
  // even when a step below throws.
  struct TUnhook {
    TfrxReport* Report;
    ~TUnhook() { Report->OnGetValue = nullptr; }
  } unhook{report};
  TClientDataSet* ds = BuildDataSet(DataSet.get(), prsSlId);
  if (!ds || !ds->Active()) return false;
  report->LoadFromFile(repFileName);
  report->ClearDataSets();
  frxDBDataSet->SetDataSet(ds);
  report->AddDataSet(frxDBDataSet.get());
  const bool result = print(*ds);
  ds->Close();
  return result;
}
