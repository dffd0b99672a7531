#pragma once
// The computed rows of a patient's personal account: TPersAccount, one
// entry (a debit from payments or a credit from charges of one date,
// contract and annex), and TPersAccountLst, the entries of one patient
// built from the contract tables and written in one transaction in place
// of the computed rows (numbers 1, 2, ...). Rows entered by hand (negative
// numbers) are never touched.
#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TDtMdObj;
class TDtMdQry;

class TPersAccount {
public:
  explicit TPersAccount(TDtMdObj* dtMdObj);
  ~TPersAccount();
  TPersAccount(const TPersAccount&) = delete;
  TPersAccount& operator=(const TPersAccount&) = delete;

  void Clear();
  void SetDt(const QDate& value) { FDt = value; }
  void SetCntrctId(const QVariant& value) { FCntrctId = value; }
  void SetCntrctAnnxId(const QVariant& value) { FCntrctAnnxId = value; }
  void SetSmDb(double value) { FSmDb = value; }
  void SetPrsId(int value) { FPrsId = value; }
  void SetSmCr(double value) { FSmCr = value; }
  // Adds the sums to the patient's row of the same date, contract and annex
  // (earlier entries of this run included), or inserts a row numbered by the
  // next value of counter; on the write transaction, which the caller runs.
  // False with "%s (%s)" (message, statement).
  bool Post(int& counter, QString& error);

  const QDate& Dt() const { return FDt; }
  const QVariant& CntrctId() const { return FCntrctId; }
  const QVariant& CntrctAnnxId() const { return FCntrctAnnxId; }
  double SmDb() const { return FSmDb; }
  double SmCr() const { return FSmCr; }

private:
  bool Exec(const QString& sql, QString& error);

  QDate FDt;
  int FNmb = -1;
  QVariant FCntrctId;
  QVariant FCntrctAnnxId;
  double FSmDb = 0;
  int FPrsId = -1;
  double FSmCr = 0;
  QString FDescr;
  TDtMdObj* FDtMdObj;
  std::unique_ptr<TDtMdQry> FQry;
};

class TPersAccountLst {
public:
  explicit TPersAccountLst(TDtMdObj* dtMdObj);
  ~TPersAccountLst();
  TPersAccountLst(const TPersAccountLst&) = delete;
  TPersAccountLst& operator=(const TPersAccountLst&) = delete;

  TPersAccount* AddNew();
  TPersAccount* GetItem(int index) const;
  int Count() const { return int(FItems.size()); }
  // The entries of the patient: debits per payment date, contract and annex;
  // additional credits per date and contract; service charges per visit date
  // and annex of each contract. False with the error text.
  bool LoadPrsAccLst(int prsId, QString& error);
  // Replaces the patient's computed rows by the entries in one write
  // transaction; any failure rolls it back. False with the error text.
  bool SavePrsAccLst(int prsId, QString& error);

private:
  // Runs the query; fn(query) for each row. False with the error text.
  template <class Fn>
  bool ForEachRow(const QString& sql, QString& error, Fn fn);

  std::vector<std::unique_ptr<TPersAccount>> FItems;
  TDtMdObj* FDtMdObj;
  std::unique_ptr<TDtMdQry> FQry;
};
