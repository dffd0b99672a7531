#pragma once
// Temporary disability by final diagnosis: the primary certificates closed
// in the period, their number, days and average days per case.
#include "RepBase.h"

#include <QDate>

class TRepHspShSlDgns : public TRepBase {
public:
  TRepHspShSlDgns(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                  bool isPrmDoctChecked, const QString& doctIdSet, bool isPrmPodrChecked, const QString& podrIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  QDate DtBeg, DtEnd;
  bool IsPrmDoctChecked, IsPrmPodrChecked;
  QString DoctIdSet, PodrIdSet;
};
