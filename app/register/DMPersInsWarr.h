#pragma once
// TDtMdPersInsWarr: the guarantee letters of one patient for the letter
// window: number, dates and the insurer of the letter's policy.
#include <QObject>
#include <QString>

class TDtMdObj;
class TIBQuery;
class TPerson;

class TDtMdPersInsWarr : public QObject {
public:
  TDtMdPersInsWarr(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersInsWarr() override;
  TDtMdPersInsWarr(const TDtMdPersInsWarr&) = delete;
  TDtMdPersInsWarr& operator=(const TDtMdPersInsWarr&) = delete;

  void SetPerson(TPerson* person) { FPerson = person; }
  TPerson* Person() const { return FPerson; }
  // Reopens the list of the patient on its first row (-1) or on the letter;
  // false with the error text kept.
  bool OpenPrsInsWLst(int prsId, int prsInsWId);
  const QString& ErrMsg() const { return FErrMsg; }

  TDtMdObj* DtMdObj;
  TIBQuery* IBqryPersInsWarr;

private:
  TPerson* FPerson = nullptr;
  QString FErrMsg;
};
