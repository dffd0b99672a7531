#pragma once
// The compressed list of the treatment courses of departments ended in the
// period: one row per course with its main final diagnosis, the policy of
// the patient (or of the representative), the referral and the day count.
#include "RepBase.h"

#include <QDate>

class TRepPrsLstComprPodr : public TRepBase {
public:
  TRepPrsLstComprPodr(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                      bool isPrmPodrChecked, const QString& podrIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;
  // The days of a course: the counted dates and the span (group counts
  // dates), else the span less one for a course over several days when the
  // group counts the first and last day as one, else the span.
  static void CountDays(const QDate& beg, const QDate& end, bool countsDates, bool firstLastOneDay, int datesCounted,
                        QVariant& dayCnt, QVariant& dayCntCalc);

  QDate DtBeg, DtEnd;
  bool IsPrmPodrChecked;
  QString PodrIdSet;
};
