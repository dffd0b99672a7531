#pragma once
// TDtMdObj: the database access object of a program. It holds the
// connection, the read transaction (read committed, never waits, read only,
// starts by itself) with IBSQLRead on it, and the write transaction (read
// committed, never waits, started and ended by the writing code) with
// IBSQLWrite on it, and the text of the last ExecSql failure.
#include <QObject>
#include <QHash>
#include <QString>
#include <QVariant>
#include <unordered_map>
#include <utility>
#include <vector>

class TIBDatabase;
class TIBTransaction;
class TIBSQL;
class TField;

// Values of the :NAME parameters of a statement, by name.
using TSqlParams = std::vector<std::pair<QString, QVariant>>;

class TDtMdObj : public QObject {
  Q_OBJECT
public:
  TDtMdObj(QObject* owner, TIBDatabase* database);
  // Rolls back active transactions while connected; never commits.
  ~TDtMdObj() override;

  TIBDatabase* Database() const { return FDatabase; }
  TIBTransaction* IBTrRead() const { return FIBTrRead; }
  void SetIBTrRead(TIBTransaction* value) { FIBTrRead = value; }
  TIBTransaction* IBTrWrite() const { return FIBTrWrite; }
  void SetIBTrWrite(TIBTransaction* value) { FIBTrWrite = value; }
  TIBSQL* IBSQLWrite() const { return FIBSQLWrite; }
  TIBSQL* IBSQLRead() const { return FIBSQLRead; }
  const QString& LastErrMsg() const { return FLastErrMsg; }

  // Runs one statement on IBSQLWrite inside the caller's write transaction.
  // False on failure with "Error: <message>, SQL: <statement>" in
  // LastErrMsg; never starts, commits or rolls back the transaction.
  bool ExecSql(const QString& sql);

  // A statement of constant text with :NAME parameters, kept prepared and
  // shared by every caller on the connection (entity objects run their
  // finds, keys and inserts through it, so a list of thousands of rows
  // prepares each statement once). onWrite picks the write transaction, else
  // the read one. A caller runs it and closes it before anything else may use
  // the same text.
  TIBSQL* SharedSql(const QString& sql, bool onWrite);
  // SharedSql with the parameters set, run; the caller reads its rows (a
  // SELECT) and closes it. Raises on failure. Every cSharedRunsPerPrepare
  // runs the statement is prepared anew: the plan chosen for the tables as
  // they were (a find prepared on an empty table scans it) follows their
  // growth during a long load.
  static constexpr int cSharedRunsPerPrepare = 500;
  int SharedCount() const { return int(FShared[0].size() + FShared[1].size()); }
  TIBSQL* RunShared(const QString& sql, const TSqlParams& params, bool onWrite);

  // The number of characters a text column of a table holds, from the
  // database catalogue (kept per column); 0 for a column of no such size or
  // none of that name.
  int TextColumnSize(const QString& table, const QString& column);

  // OnSetText handlers of fields (assign with std::bind_front(&TDtMdObj::..., obj)).
  // Null when the trimmed text is empty, else the text as typed.
  void FieldSetTextNull(TField* sender, const QString& text);
  // Upper case (Cyrillic included), then as FieldSetTextNull.
  void FieldSetTextUpper(TField* sender, const QString& text);
  // Null for the empty text of the date mask "  .  .    ", else the text.
  void FieldSetTextDate(TField* sender, const QString& text);
  // The operation code in its normal form (OperCdNormalize), then as
  // FieldSetTextNull.
  void FieldSetTextOperCd(TField* sender, const QString& text);

private:
  TIBDatabase* FDatabase;
  TIBTransaction* FIBTrRead;
  TIBTransaction* FIBTrWrite;
  TIBSQL* FIBSQLWrite;
  TIBSQL* FIBSQLRead;
  QString FLastErrMsg;
  struct TShared {
    TIBSQL* Sql = nullptr;
    int Runs = 0;
  };
  std::unordered_map<QString, TShared> FShared[2];  // by text; [0] read, [1] write (references stay valid)
  TShared& Shared(const QString& sql, bool onWrite);
  QHash<QString, int> FColumnSizes;  // by "TABLE.COLUMN"
};
