#pragma once
// The examination report of one case: the person, the address, the
// profession, the working conditions and the contraindications found, the
// employer and its subdivision; printed in one part or two (variable
// "RepNmb") into one preview of the caller's report.
#include "RepPrsSlOneCase.h"

class TRepPrsSlMdRep : public TRepPrsSlOneCase {
public:
  using TRepPrsSlOneCase::TRepPrsSlOneCase;

  // False when the build failed (already reported); else true, also when
  // nothing was shown (no page "Page", or show off).
  bool Execute(const QString& repFileName, TfrxReport* report, int prsSlId, bool secondPart, bool show);

  TClientDataSet* PrepareDataSet(TClientDataSet* dataSet, QString& errorText);
  TClientDataSet* BuildDataSet(TClientDataSet* dataSet, int prsSlId) override;
  void frxReportGetValue(const QString& varName, QVariant& value) override;

  qint16 RepNmb = 0;
};
