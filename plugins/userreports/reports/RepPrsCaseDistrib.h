#pragma once
// The distribution of the treatment courses (service groups 1 and 2) and
// the treatment cases ended in a period over nine attributes: sex, age band
// at the start, main and concomitant diagnosis, payment type, privilege,
// outcome, registration address and disability group.
#include "RepBase.h"

#include <QDate>

class TRepPrsCaseDistrib : public TRepBase {
public:
  TRepPrsCaseDistrib(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                     bool isPrmUslChecked, const QString& uslIdSet, bool isPrmPodrChecked, const QString& podrIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;
  // The band of the age on the start date: its code and label; -1 and
  // empty for a birth date after the start.
  static void GetAgeBand(const QDate& birth, const QDate& start, int& code, QString& label);
  // The registration address key of a patient: region, district and town.
  QString GetAddrRegDescr(const QVariant& addrId, const QVariant& addrText);

  QDate DtBeg, DtEnd;
  bool IsPrmUslChecked;
  QString UslIdSet;
  bool IsPrmPodrChecked;
  QString PodrIdSet;

private:
  // One query row into the table: the count set (counted groups) or
  // increased by one (per-row groups) in the source's column.
  void Merge(int grp, const QString& key, const QVariant& keyDet, const QString& descr, const char* column,
             const QVariant& count, bool perRow);
};
