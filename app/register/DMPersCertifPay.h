#pragma once
// TDtMdPersCertifPay: the payment certificates of one patient, by date,
// number and correction, with the user and the representative (named as on
// the certificate date), for the patient's certificate window.
//
// The journal's module (DMPersCertifPayLst) shares the query's columns and
// descriptions through the two routines below.
#include <QObject>
#include <QString>
#include <functional>

class TDataSet;
class TDtMdObj;
class TIBQuery;
class TPerson;

// A certificate query named name over sql, on the read transaction, with
// the calculated C_PRS_DESCR_PAR (and C_PRS_DESCR of the patient when
// withPatient): "%d, %s %s %s, %s, %s", empty without the person.
TIBQuery* NewCertifPayQuery(QObject* owner, TDtMdObj* dtMdObj, const char* name, const QString& sql, bool withPatient);
// Reopens the query with its parameters set by setParams; false with the
// exception's text.
bool ReopenCertifPayQuery(TIBQuery* query, const std::function<void(TIBQuery*)>& setParams, QString& errMsg);

class TDtMdPersCertifPay : public QObject {
public:
  TDtMdPersCertifPay(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersCertifPay() override;
  TDtMdPersCertifPay(const TDtMdPersCertifPay&) = delete;
  TDtMdPersCertifPay& operator=(const TDtMdPersCertifPay&) = delete;

  void SetPerson(TPerson* person) { FPerson = person; }
  TPerson* Person() const { return FPerson; }
  // The certificate the next opening goes to (-1: the first row).
  void SetLocateId(int id) { FLocateId = id; }
  bool OpenPersCertifPay();
  const QString& ErrMsg() const { return FErrMsg; }

  TDtMdObj* DtMdObj;
  TIBQuery* IBQryPersCertifPay;

private:
  QString FErrMsg;
  TPerson* FPerson = nullptr;
  int FLocateId = -1;
};
