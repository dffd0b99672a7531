#pragma once
// TRepPrsMedRef086: the medical certificate of form 086 of one patient:
// patient and institution data as of a date, no dataset.
#include "RepBase.h"

#include <QDate>

class TRepPrsMedRef086 : public TRepBase {
public:
  TRepPrsMedRef086(const QString& repFileName, TDtMdObj* dtMdObj, int prsCd, const QDate& dt);
  TDataSet* BuildDataSet() override { return nullptr; }
  // The patient loaded on the date (a failure: its text to the host's
  // handler, nothing shown, false), the template loaded and shown when asked.
  bool Execute(bool show) override;
  void frxReportGetValue(const QString& varName, QVariant& value) override;

  int PrsCd;
  QDate Dt;
  QString PrsAddrReg, LpuDoctMain;
};
