#pragma once
// TJob: an enterprise (employer) in the tree of employers (table JOB): own
// code numbering under each parent, the tree descriptions rebuilt after
// every write (UPD_JOB_DESCR), moves to another parent, and delete with
// replacement of every reference.
#include "UnModel.h"
#include <QStringList>

class TIBQuery;

class TJob : public TObjModel {
public:
  explicit TJob(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TJob"; }
  bool Validate() override;
  int GetNewId() override;
  bool ReplaceDependent(TObjDependent kind) override;
  void GetDependentSql(TObjDependent kind, QString& sql, QString& caption) override;
  QString RefKey() const override { return QStringLiteral("JOB"); }
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  void GetAfterPostSql(QString& sql) override;  // UPD_JOB_DESCR with SMB_SEP
  bool DoLoad() override;
  // The replacement is an enterprise key (codes repeat under every parent):
  // "Указанный код замены: '%s' не найден" when no such enterprise exists;
  // the enterprise itself or one below it is refused.
  bool CheckReplaceCode(const QString& replaceCode) override;

  // Moves the enterprise under another parent (Null = top) in an own write
  // transaction; the levels and joined codes of the whole moved branch are
  // rebuilt. A move under the enterprise itself or one of its descendants
  // is refused. A failure is shown to the user and rolled back.
  bool MoveTo(const QVariant& parentId, qint16 parentLev);
  // The next free six-digit code under the parent (Null = top); raises
  // EConvertError when the highest code there is no number.
  void GetNextCd(const QVariant& parentId, QString& cd);

  void SetCd(const QString& v) { FCd = v; }
  void SetName(const QString& v) { FName = v; }
  void SetLev(qint16 v) { FLev = v; }
  void SetAddr(const QVariant& v) { FAddr = v; }
  void SetBank(const QVariant& v) { FBank = v; }
  void SetCntrctTitle(const QVariant& v) { FCntrctTitle = v; }
  void SetChiefTitle(const QString& v) { FChiefTitle = v; }
  void SetChiefDescr(const QString& v) { FChiefDescr = v; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }
  void SetBudget(bool v) { FBudget = v; }
  void SetBranch(bool v) { FBranch = v; }

  qint16 Lev() const { return FLev; }
  const QString& Cd() const { return FCd; }
  const QString& Name() const { return FName; }
  const QVariant& Addr() const { return FAddr; }
  const QVariant& Bank() const { return FBank; }
  const QVariant& CntrctTitle() const { return FCntrctTitle; }
  const QString& ChiefTitle() const { return FChiefTitle; }
  const QString& ChiefDescr() const { return FChiefDescr; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QVariant& DtEnd() const { return FDtEnd; }
  bool Budget() const { return FBudget; }
  bool Branch() const { return FBranch; }

  static constexpr int cCdLen = 6;

private:
  QStringList ColumnValues() const;  // the written values after JOB_ID_PAR
  // Whether jobId is this enterprise or lies below it (through q); raises
  // Exception when the query fails.
  bool InOwnBranch(TIBQuery* q, int jobId);

  qint16 FLev = 0;
  QString FCd;
  QString FName;
  QVariant FAddr;
  QVariant FBank;
  QVariant FCntrctTitle;
  QString FChiefTitle;
  QString FChiefDescr;
  QDate FDtBeg;
  QVariant FDtEnd;
  bool FBudget = false;
  bool FBranch = false;
};

// The next code after the highest one that the query gives (first column of
// the first row; Null = none): that number + 1, or 1, left-padded with "0"
// to the width. Raises EConvertError for a highest code that is no number.
QString NextPaddedCd(const QVariant& highest, int width);
