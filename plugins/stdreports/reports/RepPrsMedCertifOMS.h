#pragma once
// TRepPrsMedCertifOMS: the statement of the services rendered to a patient
// under one payment type over a period (visit services outside cases, cases
// and courses), one row per service and price, with quantities and sums.
#include "RepBase.h"

#include <QDate>

class TRepPrsMedCertifOMS : public TRepBase {
public:
  TRepPrsMedCertifOMS(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int prsCd, const QDate& dtBeg,
                      const QDate& dtEnd, int tppId);
  TDataSet* BuildDataSet() override;
  // Adds "LPUAddrDescr", "PrsDescr", "DtBeg" and "DtEnd".
  void frxReportGetValue(const QString& varName, QVariant& value) override;

  int LPUId, PrsCd;
  QDate DtBeg, DtEnd;
  int TppId;
  QString PrsDescr;
};
