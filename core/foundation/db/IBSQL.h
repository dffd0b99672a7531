#pragma once
// TIBSQL: one SQL statement on a database and a transaction.
//
// The text may carry parameters ":NAME" (letters, digits, "_" and "$"; names
// compared without regard to case; a name used twice is one parameter).
// Values are always bound, never pasted into the text. Parameter names are
// known as soon as the text is set; ParamCheck = false leaves ":" alone
// (scripts with procedure bodies).
//
//   TIBSQL q; q.SetDatabase(&db); q.SetTransaction(&tr);
//   q.SetSQL("SELECT GLBV_VALUE FROM GLBVAR WHERE LPU_ID = :LPU");
//   q.ParamByName("LPU").SetAsInteger(1);
//   for (q.ExecQuery(); !q.Eof(); q.Next()) use(q.FieldByName("GLBV_VALUE").AsString());
//   q.Close();
//
// ExecQuery prepares when needed and starts the transaction when it allows
// auto-start. A selecting statement (also a selectable procedure) is then
// positioned on its first row; Eof() tells there is none. An executable
// procedure's output parameters are the Fields right after ExecQuery.
// Fields read straight from the fetched row buffer: nothing is allocated
// per row but the texts a caller asks for.
//
// A dataset keeping many rows takes each with ReadRow(values): the row's
// values go straight into its own array, and equal texts of the rows read
// since ExecQuery share one string. Or it copies RowBuffer()
// (RowBufferSize() bytes) per row and reads a column of a kept row with
// Fields(i).ValueAt(row).
// Database() and Transaction() convert QPointers: their types are complete here.
#include "IBDatabase.h"
#include "IBTransaction.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TIBDatabase;
class TIBTransaction;
class TIBSQL;
struct TColumnWrite;
// The row-write mechanism's one builder of a keyed row update (the dataset layer).
QString ChangedColumnsUpdate(const QString& table, const QString& where, const std::vector<TColumnWrite>& columns);

// Column and parameter types as the server describes them. SmallInt,
// Integer and BigInt with Scale() < 0 are NUMERIC/DECIMAL columns; their
// AsVariant is a double.
enum class TIBDataType {
  Unknown, String, SmallInt, Integer, BigInt, Float, Double,
  Date, Time, Timestamp, Boolean, Memo /* text blob */, Blob /* binary blob */
};

// Kind of a prepared statement.
enum class TIBSQLType {
  Unknown, Select, Insert, Update, Delete, DDL, ExecProcedure, SelectForUpdate, SetGenerator, Other
};

// One column of the current row, or one input parameter.
class TIBXSQLVAR {
public:
  const QString& Name() const { return FName; }            // alias of a column, name of a parameter
  const QString& SqlName() const { return FSqlName; }      // the table's column name, empty for expressions
  const QString& RelationName() const { return FRelationName; }
  TIBDataType DataType() const { return FDataType; }
  int Scale() const { return FScale; }        // decimal digits below the point, as a negative number
  int Size() const { return FSize; }          // characters of a string, bytes of other types
  bool IsNullable() const { return FNullable; }
  int Index() const { return FIndex; }

  // Column values (current row). Null reads as VarNull(), "", 0, invalid date.
  bool IsNull() const;
  QVariant AsVariant() const;
  QString AsString() const;
  int AsInteger() const;
  qint64 AsInt64() const;
  double AsDouble() const;
  QDate AsDate() const;
  QTime AsTime() const;
  QDateTime AsDateTime() const;
  bool AsBoolean() const;
  QByteArray AsBytes() const;                 // blob content, raw
  // Value of this column in a row buffer copied from TIBSQL::RowBuffer().
  QVariant ValueAt(const unsigned char* row) const;
  bool IsNullAt(const unsigned char* row) const;

  // Parameter values: held until the statement runs. SetAsVariant takes a
  // Null or unassigned variant as Null.
  void SetAsVariant(const QVariant& value);
  void SetAsString(const QString& value) { SetAsVariant(value); }
  void SetAsInteger(int value) { SetAsVariant(value); }
  void SetAsInt64(qint64 value) { SetAsVariant(value); }
  void SetAsDouble(double value) { SetAsVariant(value); }
  void SetAsDate(const QDate& value) { SetAsVariant(value); }
  void SetAsDateTime(const QDateTime& value) { SetAsVariant(value); }
  void SetAsBoolean(bool value) { SetAsVariant(value); }
  void SetAsBytes(const QByteArray& value) { SetAsVariant(value); }
  void Clear();                               // Null
  void SetIsNull(bool value) { if (value) Clear(); }
  const QVariant& Value() const { return FValue; }  // parameter value held

private:
  friend class TIBSQL;
  QVariant ReadBlob(const unsigned char* row) const;
  const unsigned char* Data() const;

  TIBSQL* FOwner = nullptr;
  QString FName;
  QString FSqlName;
  QString FRelationName;
  int FIndex = 0;
  TIBDataType FDataType = TIBDataType::Unknown;
  unsigned FSqlType = 0;      // server type code, nullable bit removed
  unsigned FCharSet = 0;
  int FScale = 0;
  int FSize = 0;
  unsigned FLength = 0;       // bytes in the buffer
  unsigned FOffset = 0;
  unsigned FNullOffset = 0;
  bool FNullable = false;
  QVariant FValue;            // parameters only
};

class TIBSQL : public QObject {
  Q_OBJECT
public:
  explicit TIBSQL(QObject* owner = nullptr);
  ~TIBSQL() override;

  TIBDatabase* Database() const { return FDatabase; }
  void SetDatabase(TIBDatabase* db);
  // Setting a transaction whose DefaultDatabase is set also sets Database
  // when none was given.
  TIBTransaction* Transaction() const { return FTransaction; }
  void SetTransaction(TIBTransaction* tr);

  QString SQL() const { return FSQL; }
  void SetSQL(const QString& text);           // closes and unprepares
  bool ParamCheck() const { return FParamCheck; }
  void SetParamCheck(bool value);

  void Prepare();
  void Unprepare();
  bool Prepared() const;
  void ExecQuery();
  // Statements this process has run so far (ExecQuery calls): benchmarks
  // report statements per record with it.
  static qint64 ExecutedCount();
  // Called with each statement just before it runs; an empty function (the
  // default) calls nothing. Tests set it to interleave two attachments at a
  // chosen statement; it is set while no other thread runs statements.
  using TExecObserver = std::function<void(const TIBSQL&)>;
  static void SetExecObserver(TExecObserver observer);
  // Called after each statement is prepared with its text and the engine's
  // detailed plan (empty when the engine gives none); an empty function (the
  // default) calls nothing and no plan is asked for. Tests set it to see how
  // the engine reads what a window runs; it is set while no other thread
  // prepares statements.
  using TPrepareObserver = std::function<void(const QString& sql, const QString& plan)>;
  static void SetPrepareObserver(TPrepareObserver observer);
  // The keyed-row check (the test main sets it): an UPDATE whose detailed plan
  // shows a unique scan of a primary or unique index of its own table, and
  // whose text the row-write mechanism did not build, runs only when
  // allowed(table, its SET columns) says so; otherwise ExecQuery raises naming
  // the statement. An empty function (the default) checks nothing and asks the
  // engine nothing.
  using TKeyedRowAllowed = std::function<bool(const QString& table, const QStringList& setColumns)>;
  static void SetKeyedRowCheck(TKeyedRowAllowed allowed);
  // The key of the texts the row-write mechanism builds: only its builder
  // makes one, and only with one is a text noted as the mechanism's.
  class TRowWriteKey {
    friend QString(::ChangedColumnsUpdate)(const QString&, const QString&, const std::vector<TColumnWrite>&);
    TRowWriteKey() = default;
  };
  static void NoteRowWriteText(const QString& sql, TRowWriteKey key);
  void Next();                                // next row; Eof() after the last
  void Close();                               // closes the cursor, stays prepared
  bool Open() const;
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  int RecordCount() const { return FRecordCount; }  // rows fetched so far
  int RowsAffected() const;                   // of the last run, -1 when unknown
  bool IsSelect() const;                      // opens a cursor when run
  TIBSQLType SQLType() const;                 // after Prepare
  // The engine's access plan of the prepared statement (detailed: the
  // explained form); benchmarks print it.
  QString Plan(bool detailed = false);

  int ParamCount() const { return int(FParams.size()); }
  TIBXSQLVAR& Params(int i) { return FParams.at(size_t(i)); }
  TIBXSQLVAR& ParamByName(const QString& name);     // raises when unknown
  TIBXSQLVAR* FindParam(const QString& name);

  // Columns: known after Prepare; valid until the next SetSQL or Unprepare.
  int FieldCount() const { return int(FFields.size()); }
  const TIBXSQLVAR& Fields(int i) const { return FFields.at(size_t(i)); }
  const TIBXSQLVAR& FieldByName(const QString& name) const;  // raises when unknown
  int FieldIndex(const QString& name) const;  // -1 when unknown

  // Stores the current row's values into values[0 .. FieldCount()): a Null
  // column leaves its value as it is (unassigned in a fresh array).
  void ReadRow(QVariant* values);

  const unsigned char* RowBuffer() const { return FOutBuf.data(); }
  unsigned RowBufferSize() const { return unsigned(FOutBuf.size()); }

Q_SIGNALS:
  // The open cursor is about to close because its transaction ends (hard
  // commit or rollback) or its database disconnects: its rows can still be read.
  void BeforeCursorEnd();

private:
  friend class TIBXSQLVAR;
  struct Native;
  struct TTextCache;
  void CheckPrepared();
  void PrepareHere();  // the engine's part of Prepare and ExecQuery (EngineRoute.h)
  void ExecHere();
  void BindParams();
  void ParseParams();
  void DescribeFields();
  void ReleaseHandles();
  bool KeyedRowRefused(const TKeyedRowAllowed& allowed);

  QPointer<TIBDatabase> FDatabase;
  QPointer<TIBTransaction> FTransaction;
  QString FSQL;
  QByteArray FPreparedText;                   // text sent to the server, UTF-8
  bool FParamCheck = true;
  signed char FKeyedRefused = -1;             // the keyed-row check of the prepared text: -1 not yet made
  std::vector<TIBXSQLVAR> FParams;
  std::vector<std::vector<int>> FParamPositions;  // "?" positions of each parameter
  std::vector<TIBXSQLVAR> FFields;
  std::vector<unsigned char> FOutBuf;
  std::unique_ptr<Native> FNative;            // the Firebird handles and the input message
  std::vector<std::unique_ptr<TTextCache>> FTextCaches;  // of ReadRow, per text column, until Close
  bool FEof = true;
  bool FBof = true;
  int FRecordCount = 0;
  mutable int FRowsAffected = -1;
  QMetaObject::Connection FTrConnection, FDbConnection;
};
