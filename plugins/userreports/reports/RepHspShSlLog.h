#pragma once
// The compressed journal of sick-leave certificates: one row per primary
// certificate opened (date mode 0) or closed (any other mode) in the period,
// with its continuations' numbers.
#include "RepBase.h"

#include <QDate>

class TRepHspShSlLog : public TRepBase {
public:
  TRepHspShSlLog(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                 bool isPrmDoctChecked, const QString& doctIdSet, bool isPrmPodrChecked, const QString& podrIdSet,
                 quint8 dateMode);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  QDate DtBeg, DtEnd;
  bool IsPrmDoctChecked, IsPrmPodrChecked;
  QString DoctIdSet, PodrIdSet;
  quint8 DateMode;
};
