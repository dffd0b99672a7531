#pragma once
// The examination scheme of one case: its executed services grouped under
// their examination-direction header, with the specialities that perform
// each and their cabinets, printed into the caller's report.
#include "RepPrsSlOneCase.h"

class TRepPrsSlMdExmScheme : public TRepPrsSlOneCase {
public:
  using TRepPrsSlOneCase::TRepPrsSlOneCase;

  // False when the build failed (already reported) or the template has no
  // page "Page"; else true, shown when show is set.
  bool Execute(const QString& repFileName, TfrxReport* report, int prsSlId, bool show);

  TClientDataSet* PrepareDataSet(TClientDataSet* dataSet, QString& errorText);
  TClientDataSet* BuildDataSet(TClientDataSet* dataSet, int prsSlId) override;
  void frxReportGetValue(const QString& varName, QVariant& value) override;
  void GetRepTitle(QString& title);
  void GetRepPrmDescr(QString& descr);
  // The cabinets of the specialities of the service, ordered, joined by ", ".
  QString GetCabNmbLst(int uslId);
};

// The "LPUName" of the active institution (a TLPU loaded; its error raised).
QString RepPrsSlLpuName(TDtMdObj* dtMdObj);
