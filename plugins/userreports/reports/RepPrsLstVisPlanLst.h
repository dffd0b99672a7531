#pragma once
// The control visits of dispensary observation planned in the period and
// not made, with the observation's diagnoses and the patient's
// compulsory-insurance policy on the plan date.
#include "RepBase.h"

#include <QDate>

class TRepPrsLstVisPlanLst : public TRepBase {
public:
  TRepPrsLstVisPlanLst(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                       bool isPrmDoctChecked, const QString& doctIdSet, bool prmUchSetChecked, const QString& uchCdSet,
                       bool isPrmDSBegDSEndChecked, const QString& dsUnCdBeg, const QString& dsUnCdEnd);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  QDate DtBeg, DtEnd;
  bool IsPrmDoctChecked;
  QString DoctIdSet;
  bool PrmUchSetChecked;
  QString UchCdSet;
  bool IsPrmDSBegDSEndChecked;
  QString DSUnCdBeg, DSUnCdEnd;
};
