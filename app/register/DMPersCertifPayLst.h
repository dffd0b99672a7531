#pragma once
// TDtMdPersCertifPayLst: the journal of payment certificates: every
// certificate of the institution of the private settings dated within the
// period, with the patient and the representative named as on its date.
#include <QDate>
#include <QObject>
#include <QString>

class TDtMdObj;
class TIBQuery;

class TDtMdPersCertifPayLst : public QObject {
public:
  TDtMdPersCertifPayLst(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersCertifPayLst() override;
  TDtMdPersCertifPayLst(const TDtMdPersCertifPayLst&) = delete;
  TDtMdPersCertifPayLst& operator=(const TDtMdPersCertifPayLst&) = delete;

  void SetDtBeg(const QDate& value) { FDtBeg = value; }
  void SetDtEnd(const QDate& value) { FDtEnd = value; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QDate& DtEnd() const { return FDtEnd; }
  bool OpenPersCertifPayLst();
  const QString& ErrMsg() const { return FErrMsg; }

  TDtMdObj* DtMdObj;
  TIBQuery* IBQryPersCertifPayLst;

private:
  QString FErrMsg;
  QDate FDtBeg;
  QDate FDtEnd;
};
