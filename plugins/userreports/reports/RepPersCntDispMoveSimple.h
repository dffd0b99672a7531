#pragma once
// The movement of the dispensary group by diagnosis: observed at the start
// of the period, taken on, removed, observed at its end, and the patients
// who finished a treatment course with the diagnosis; each for all, under
// 15 and 15 to 17. Visit dates are compared over whole days. A failure is
// shown in the error box.
#include "RepBase.h"

#include <QDate>

struct TReportPrm;

class TRepPersCntDispMoveSimple : public TRepBase {
public:
  TRepPersCntDispMoveSimple(TDtMdObj* dtMdObj, const TReportPrm* prm);
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  // The counter groups of the rows, each with its _0 and _15 fields.
  static const char* const CounterGroups[6];

  QDate DtBeg, DtEnd;
  int DoctId;
};
