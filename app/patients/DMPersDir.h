#pragma once
// TDtMdPersDir: the referrals of one patient for the referral window: the
// list query with its joined names and descriptions, and the balance of a
// referral (its amount against the value of the services rendered under it).
#include <QObject>

class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TPerson;

class TDtMdPersDir : public QObject {
public:
  TDtMdPersDir(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersDir() override;
  TDtMdPersDir(const TDtMdPersDir&) = delete;
  TDtMdPersDir& operator=(const TDtMdPersDir&) = delete;

  void SetPerson(TPerson* person) { FPerson = person; }
  TPerson* Person() const { return FPerson; }
  // Reopens the list for the patient; false (the error shown) when it is not open.
  bool OpenPrsDirLst(int prsCd);
  // The amount of the list's current referral and the value of the visit
  // services that name the referral, lie within its dates and are paid as
  // its policy, at the price valid on each visit's date; an error is shown
  // and gives false.
  bool CalcPrsDirBalance(int prsDirCd, double& prsDirSm, double& uslSm);

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TIBQuery* IBqryPersDir;

private:
  void CalcFields();
  TPerson* FPerson = nullptr;
};
