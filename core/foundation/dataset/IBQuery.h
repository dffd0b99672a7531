#pragma once
// Buffered datasets over the Firebird client layer.
//
// TIBQuery   - a SELECT (with :NAME parameters) read on its Transaction (the
//              read transaction). On a read-only transaction Open fetches a
//              first packet of rows (PacketRecords); on a writing one it
//              reads every row at once, since the cursor would see the rows
//              its own transaction writes later. The cursor stays open in
//              that transaction for the rest, fetched as the dataset needs
//              them (see TDataSet). Close closes the cursor. Before the transaction's
//              hard commit or rollback, and before the database disconnects,
//              the dataset fetches its remaining rows: it stays open and
//              whole. A commit or rollback retaining keeps the cursor open.
//              A fetch that fails raises the database's error at the
//              navigation that needed the row, and again at every later
//              need, until the dataset is closed; the rows fetched before
//              stay readable.
// TIBDataSet - the same, with its own insert, modify, delete and refresh
//              statements.
// TIBUpdateSQL - the update object of a TIBQuery: modify, insert, delete and
//              refresh statements on their own transaction (the write
//              transaction). Parameters :FIELD take the row's new value of
//              FIELD, :OLD_FIELD its value as loaded. A modify writes only
//              the changed columns, checked against the values read (see
//              ChangedColumnsUpdate below).
//
// Cached updates (CachedUpdates = true): posts and deletes only change the
// row states; ApplyUpdates writes every pending row, inside the caller's
// transaction (it starts, commits and rolls back nothing), through
// OnUpdateRecord when assigned, else through the update object. A failing row
// goes to OnUpdateError (retry, skip, applied, fail). The written rows stay
// pending: only CommitUpdates, called once the transaction has committed,
// forgets them, so that after a rollback (of this dataset's failure or of a
// later one in the same transaction) every row is written again by the next
// apply. Without cached updates a post or delete is written at once.
//
// A detail query names its master with SetDataSource: its parameters take
// the master's fields of the same names. It reopens when the master moves to
// another row, or when those master values differ from the ones it was
// opened with once the master is back in browse mode (a post, a cancel, an
// apply); otherwise it keeps its rows and their pending edits: the window
// applies or drops them before it moves the master or changes its key.
// Linked while open (SetDataSource, or the source naming another dataset),
// it keeps rows read for the master's current values and rows with pending
// edits, and reads others again. It closes with the master and lets go of a
// source that is freed.
#include "DataSet.h"

#include <QHash>
#include <QSet>

#include <exception>

class TIBDatabase;
class TIBTransaction;
class TIBSQL;
class TIBXSQLVAR;
class TIBUpdateSQL;
class TWriteScope;

class TIBCustomDataSet : public TDataSet {
public:
  using TUpdateRecordEvent = std::function<void(TDataSet* dataSet, TUpdateKind kind, TUpdateAction& action)>;
  using TUpdateErrorEvent =
      std::function<void(TDataSet* dataSet, const std::exception& e, TUpdateKind kind, TUpdateAction& action)>;

  explicit TIBCustomDataSet(QObject* owner = nullptr);
  ~TIBCustomDataSet() override;

  TIBDatabase* Database() const;
  void SetDatabase(TIBDatabase* db);
  TIBTransaction* Transaction() const;
  void SetTransaction(TIBTransaction* tr);

  // Parameters of the SELECT, known once its text is set.
  TIBXSQLVAR& ParamByName(const QString& name);
  TIBXSQLVAR* FindParam(const QString& name);  // nullptr when the text has none of that name
  int ParamCount() const;
  void Prepare();
  void Unprepare();
  bool Unidirectional = false;

  TIBUpdateSQL* UpdateObject() const { return FUpdateObject; }
  void SetUpdateObject(TIBUpdateSQL* u);
  TUpdateRecordEvent OnUpdateRecord;
  TUpdateErrorEvent OnUpdateError;
  void ApplyUpdates() override;

  // Master of a detail query.
  TDataSource* DataSource() const { return FMaster; }
  void SetDataSource(TDataSource* master);

  // Writes the update of the active row (the one being applied) with the
  // statement of that kind (an insert or a delete): the work of
  // TIBUpdateSQL::Apply. The number of rows the statement changed, -1 when
  // unknown. An UPDATE raises: a modify is written by ExecRowModify.
  int ExecRowStatement(TIBSQL* statement);
  // Writes the active row's changes with a modify statement "UPDATE ... SET
  // ... WHERE <key>" as its ChangedColumnsUpdate: of its SET list only the
  // columns whose parameters' fields changed since the row was read, each
  // checked against the value read. False when nothing changed (nothing is
  // written); raises cRowChangedByAnother when the row no longer holds the
  // values read. Another kind of statement runs as it is.
  bool ExecRowModify(TIBSQL* modify);
  // A column the row shows through a procedure or a join is read bare too,
  // into storedField: the modify checks the column against that field's
  // value read instead of the shown one, and sets it to the value written.
  void SetStoredField(const QString& param, const QString& storedField) { FStoredFields[param.toUpper()] = storedField; }
  // A column that records the save itself (its status or day of change): the
  // modify writes it with the row's other changes, unchecked, so two saves of
  // different columns both stand though each sets it.
  void SetStampField(const QString& param) { FStampFields.insert(param.toUpper()); }
  // A column computed from the row's other columns (a key built of its
  // address): written when it differs from the value read, and no conflict
  // when it already holds the value written, since another save computed it
  // from the same columns (whose own checks catch a real conflict).
  void SetDerivedField(const QString& param) { FDerivedFields.insert(param.toUpper()); }
  // Reads the refresh statement's first row into the active row's fields.
  void RefreshRow(TIBSQL* statement);
  // Each post and delete written in a transaction of its own on w (see
  // IBDataSetWriteEachChange): started before the post's BeforePost, or
  // after the delete's BeforeDelete, committed after the row's write and
  // refresh, rolled back at a failure. A w already active is the caller's:
  // its commit and rollback stay with the caller. Null: no such transaction.
  void SetWriteEachChange(TIBTransaction* w) { FWriteEach = w; }
  TIBTransaction* WriteEachChange() const { return FWriteEach; }

protected:
  void BeginRowWrite() override;
  void EndRowWrite(bool commit) override;
  TIBSQL* SelectStatement() const { return FSelect; }
  void InternalOpen() override;
  void InternalPostRow(TRow* row, TUpdateKind kind) override;
  void InternalClose() override;
  bool MoreRows() const override { return FFetching; }
  void InternalFetch(int count) override;
  // The statement of a kind, when the dataset has its own (TIBDataSet).
  virtual TIBSQL* OwnStatement(TUpdateKind) { return nullptr; }
  virtual TIBSQL* OwnRefresh() { return nullptr; }

private:
  class TMasterLink;
  friend class TIBUpdateSQL;
  void ApplyRow(TUpdateKind kind);
  // ExecRowStatement of any statement text.
  int ExecRowText(TIBSQL* statement);
  void SetMasterParams();
  // The master's values of the parameters that take them, in their order.
  std::vector<QVariant> MasterKey();
  // Whether they are still those the detail was opened with.
  bool MasterKeyKept();
  void MasterSourceFreed();
  void FetchBeforeCursorEnd();
  TIBSQL* FSelect;
  QHash<QString, TIBSQL*> FChangedModifies;  // prepared ChangedColumnsUpdates, by text
  QHash<QString, QString> FStoredFields;     // by parameter: the field its column was read into bare
  QSet<QString> FStampFields;                // by parameter: columns written unchecked with the others
  QSet<QString> FDerivedFields;              // by parameter: columns computed from the others
  bool FFetching = false;            // the cursor has rows still to read
  std::exception_ptr FFetchFailure;  // the error of a failed fetch, raised again
  TIBUpdateSQL* FUpdateObject = nullptr;
  TIBTransaction* FWriteEach = nullptr;
  std::unique_ptr<TWriteScope> FRowWrite;
  TDataSource* FMaster = nullptr;
  std::unique_ptr<TMasterLink> FMasterLink;
  std::vector<QVariant> FMasterValues;  // the master's values of the last open
};

class TIBQuery : public TIBCustomDataSet {
public:
  explicit TIBQuery(QObject* owner = nullptr) : TIBCustomDataSet(owner) {}
  QString SQL() const;
  void SetSQL(const QString& text);  // closes the query first
};

class TIBDataSet : public TIBCustomDataSet {
public:
  explicit TIBDataSet(QObject* owner = nullptr);
  QString SelectSQL() const;
  void SetSelectSQL(const QString& text);
  void SetInsertSQL(const QString& text);
  void SetModifySQL(const QString& text);
  void SetDeleteSQL(const QString& text);
  void SetRefreshSQL(const QString& text);
  // The write statements, for IBDataSetSetWriteTransaction.
  TIBSQL* QInsert() const { return FInsert; }
  TIBSQL* QModify() const { return FModify; }
  TIBSQL* QDelete() const { return FDelete; }
  TIBSQL* QRefresh() const { return FRefresh; }

protected:
  TIBSQL* OwnStatement(TUpdateKind kind) override;
  TIBSQL* OwnRefresh() override;

private:
  TIBSQL *FInsert, *FModify, *FDelete, *FRefresh;
};

// A row is written back only where its user changed it, and only if no one
// changed those columns since it was read.
//
// One column a row's UPDATE writes: the column and the expression of its new
// value (a parameter ":P" or an expression of parameters).
struct TColumnWrite {
  QString Column;
  QString Expr;
  QString Check = QString();   // the value read compared, when not Expr of the values read
  QString Stored = QString();  // what is compared of the stored row, when not Column
  bool Checked = true;         // false: written with the others, unchecked (a stamp)
  bool Derived = false;        // computed from other columns: may already hold the value written
};
// "UPDATE <table> SET <c> = <e>, ... WHERE (<where>) AND (<c> IS NOT DISTINCT
// FROM <e'>) AND ...", e' being e with each parameter :P read as :OLD_P, the
// value read: each written column still holds the value read. A column that
// another user set meanwhile, even to the value written here, refuses the save
// (two increments of one counter to the same value would lose one). A column
// set by an expression without parameters (a time stamp) is written unchecked.
// Empty when no column is given: nothing to write.
QString ChangedColumnsUpdate(const QString& table, const QString& where, const std::vector<TColumnWrite>& columns);
// The parts of "UPDATE <table> SET <c> = <e>, ... WHERE <where>" (table with
// its alias); false for any other statement.
bool SplitModifySql(const QString& sql, QString& table, std::vector<TColumnWrite>& sets, QString& where);
// The parameter names an expression uses, in order.
QStringList SqlParamNames(const QString& expr);
// An update that changed no row: the row was changed or deleted meanwhile.
void RefuseUnlessRowWritten(int rowsAffected);
extern const QString cRowChangedByAnother;

// The columns of a hand-made row update with their new values and the
// values read: only those whose value differs are written, each checked
// against the value read (parameters :<column> and :OLD_<column>).
class TChangedColumns {
public:
  void Add(const QString& column, const QVariant& value, const QVariant& old) { Add(column, value, old, old); }
  // The same, the column checked against stored (the value read, where the
  // caller compares a normalised old value).
  void Add(const QString& column, const QVariant& value, const QVariant& old, const QVariant& stored);
  // The same, the stored column compared as storedExpr normalises it (as old was).
  void AddNormalised(const QString& column, const QString& storedExpr, const QVariant& value, const QVariant& old);
  // A column written, unchecked, only when another one is.
  void AddStamp(const QString& column, const QVariant& value);
  bool Empty() const { return FColumns.empty(); }
  // The ChangedColumnsUpdate; where may use the caller's own parameters.
  QString Sql(const QString& table, const QString& where) const;
  // The values of the columns' parameters.
  const std::vector<std::pair<QString, QVariant>>& Params() const { return FParams; }

private:
  std::vector<TColumnWrite> FColumns, FStamps;
  std::vector<std::pair<QString, QVariant>> FParams;
};

class TIBUpdateSQL : public QObject {
public:
  explicit TIBUpdateSQL(QObject* owner = nullptr);
  // Its dataset lets go of it.
  ~TIBUpdateSQL() override;

  QString ModifySQL() const;
  void SetModifySQL(const QString& text);
  QString InsertSQL() const;
  void SetInsertSQL(const QString& text);
  QString DeleteSQL() const;
  void SetDeleteSQL(const QString& text);
  QString RefreshSQL() const;
  void SetRefreshSQL(const QString& text);

  // The inner statement of a kind; its transaction is the write transaction.
  TIBSQL* Query(TUpdateKind kind) const;
  TIBSQL* RefreshQuery() const { return FRefresh; }
  TIBCustomDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TIBCustomDataSet* ds) { FDataSet = ds; }

  // Runs the statement of the kind for the dataset's row being applied
  // (parameters from its fields; a modify as ExecRowModify), then the
  // refresh statement after an insert or a modification that wrote, when one
  // is given.
  void Apply(TUpdateKind kind);
  // False for a modify that found nothing changed (and wrote nothing).
  bool ExecSQL(TUpdateKind kind);

private:
  TIBCustomDataSet* FDataSet = nullptr;
  TIBSQL *FModify, *FInsert, *FDelete, *FRefresh;
};
