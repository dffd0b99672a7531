#pragma once
// Patients by payment type: one row per patient, service and payment type
// from the visit services outside cases, the courses and the cases ended in
// the period, with the summed quantity or the count.
#include "RepBase.h"

#include <QDate>

class TRepPrsLstTpPay : public TRepBase {
public:
  TRepPrsLstTpPay(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                  bool isPrmTpPayChecked, const QString& tppIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  QDate DtBeg, DtEnd;
  bool IsPrmTpPayChecked;
  QString TppIdSet;
};
