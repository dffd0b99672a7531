#pragma once
// The reports over what patients paid: the payment certificates issued in
// a period, the contents of one certificate, and the services of the state
// guarantee programme paid under contracts. Each takes the host's whole
// parameter block, defines its table in Prepare and shows a build failure
// in the error box.
#include "RepBase.h"

#include <QDate>

struct TReportPrm;
class TPersCertifPay;

class TRepPersCertifPayLst : public TRepBase {
public:
  TRepPersCertifPayLst(TDtMdObj* dtMdObj, const TReportPrm* prm);
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  QDate DtBeg, DtEnd;
  int LPUId;
};

class TRepPersCertifPayItm : public TRepBase {
public:
  TRepPersCertifPayItm(TDtMdObj* dtMdObj, const TReportPrm* prm);
  ~TRepPersCertifPayItm() override;
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  std::unique_ptr<TPersCertifPay> CertifPay;
};

class TRepTPGGUslLst : public TRepBase {
public:
  TRepTPGGUslLst(TDtMdObj* dtMdObj, const TReportPrm* prm);
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  // The annex's paid sum: sales less returns of its payments that went
  // through (result code -1000 or 0); 0 and false with the text on failure.
  bool GetAnnxPaidSum(int annxId, double& paidSum, QString& errMsg);

  QDate DtBeg, DtEnd;
  int LPUId;
};
