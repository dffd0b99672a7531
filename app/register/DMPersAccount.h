#pragma once
// TDtMdPersAccount: the personal account of one patient: the list of its
// rows (newest first) with the contract text, a copy of the list where the
// running balance is computed, the hand entry being edited (cached updates),
// the recalculation of the computed rows and the deletion of a hand entry.
// The operations answer false with the error text kept in the module.
#include <QObject>
#include <QString>

class TClientDataSet;
class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;
class TPerson;

class TDtMdPersAccount : public QObject {
public:
  TDtMdPersAccount(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersAccount() override;
  TDtMdPersAccount(const TDtMdPersAccount&) = delete;
  TDtMdPersAccount& operator=(const TDtMdPersAccount&) = delete;

  void SetPerson(TPerson* person) { FPerson = person; }
  TPerson* Person() const { return FPerson; }
  // The row just written, or the row to delete.
  void SetPrsAccNmb(int value) { FPrsAccNmb = value; }
  int PrsAccNmb() const { return FPrsAccNmb; }
  const QString& ErrMsg() const { return FErrMsg; }

  // Reopens the list of the patient and its copy.
  bool OpenPersAcc();
  // Rebuilds the computed rows, then reopens.
  bool CalcPersAcc();
  // Opens the hand entry of the current row of the copy (insert: none, for
  // an appended row).
  bool OpenPersAccEdt(bool insert);
  // Posts the hand entry and applies it in the write transaction; a new
  // entry is numbered one below the patient's lowest negative number.
  bool ApplyPersAccEdt();
  // Drops what the hand entry has pending.
  void CancelPersAccEdt();
  // Deletes the hand entry set by SetPrsAccNmb.
  bool DelPersAcc();
  // The running balance of every row of the copy, oldest first; the total
  // of debit - credit. The copy keeps its current row.
  double CalcSaldo();

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TIBQuery* IBQryPersAcc;
  TIBQuery* IBQryPersAccEdt;
  TIBUpdateSQL* IBUpdSqlPersAccEdt;
  TClientDataSet* clDSTmp;

private:
  int PrsId() const;
  void NewEntry(TDataSet* ds);
  void CheckEntry(TDataSet* ds);
  int NextHandNmb();

  TPerson* FPerson = nullptr;
  int FPrsAccNmb = -1;
  QString FErrMsg;
};
