#pragma once
// The certificate of payment for medical services for the tax office: from a
// stored certificate (TRepPersCertifPay) or with the paid sum worked out from
// the patient's contract payments over a period (TRepPrsMedCertifPayExt).
// Both print one row of the patient and the payer and the common variables
// of the certificate (institution, licence, sum and sum in words, footer).
#include "RepBase.h"

#include <QDate>
#include <memory>

class TPersCertifPay;

// "roubles in words, rouble word, kopecks as two digits, kopeck word" of an
// amount in hundredths.
QString CertifPaySumInWords(qint64 cents);

class TRepCertifPayBase : public TRepBase {
public:
  using TRepBase::TRepBase;
  // "LPUAddrDescr", "Dt", "DtBeg", "DtEnd", "LPUINN", "LPUKPP", "LPULicense",
  // "CntrctPySm" ("0.00"), "CntrctPySmProp", "LPURepresFooter", "LPUTel"; an
  // error is shown and the report goes on.
  void frxReportGetValue(const QString& varName, QVariant& value) override;

protected:
  // The one-row dataset of the patient and the payer.
  void DefineCertifSel();
  QDate CertDt, CertDtBeg, CertDtEnd;
  QString LpuInn, LpuKpp;
  qint64 SmCents = 0;
};

class TRepPersCertifPay : public TRepCertifPayBase {
public:
  TRepPersCertifPay(const QString& repFileName, TDtMdObj* dtMdObj, int persCertifPayId);
  ~TRepPersCertifPay() override;
  TDataSet* BuildDataSet() override;
  // Adds "PrsCertifPayNmb".
  void frxReportGetValue(const QString& varName, QVariant& value) override;

  std::unique_ptr<TPersCertifPay> CertifPay;
};

class TRepPrsMedCertifPayExt : public TRepCertifPayBase {
public:
  // prsIdPar -1: the patient pays himself.
  TRepPrsMedCertifPayExt(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int prsCd, int prsIdPar,
                         const QDate& dt, const QDate& dtBeg, const QDate& dtEnd, const QString& prsCrdNmb);
  TDataSet* BuildDataSet() override;
  // Adds "PrsDescr".
  void frxReportGetValue(const QString& varName, QVariant& value) override;

  int LPUId, PrsCd, PrsIdPar;
  QString PrsCrdNmb, PrsDescr;
};
