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
//              FIELD, :OLD_FIELD its value as loaded.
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

#include <exception>

class TIBDatabase;
class TIBTransaction;
class TIBSQL;
class TIBXSQLVAR;
class TIBUpdateSQL;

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
  // statement of that kind: the work of TIBUpdateSQL::Apply.
  // The number of rows the statement changed, -1 when unknown.
  int ExecRowStatement(TIBSQL* statement);
  // Reads the refresh statement's first row into the active row's fields.
  void RefreshRow(TIBSQL* statement);

protected:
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
  void ApplyRow(TUpdateKind kind);
  void SetMasterParams();
  // The master's values of the parameters that take them, in their order.
  std::vector<QVariant> MasterKey();
  // Whether they are still those the detail was opened with.
  bool MasterKeyKept();
  void MasterSourceFreed();
  void FetchBeforeCursorEnd();
  TIBSQL* FSelect;
  bool FFetching = false;            // the cursor has rows still to read
  std::exception_ptr FFetchFailure;  // the error of a failed fetch, raised again
  TIBUpdateSQL* FUpdateObject = nullptr;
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

// A row written back only if no one changed it since it was read: the
// modify's WHERE adds UnchangedCondition of the columns it writes (each still
// holds the value read), and its update object, told SetRefuseChanged, raises
// cRowChangedByAnother when the modify found no such row.
QString UnchangedCondition(const QStringList& columns);
extern const QString cRowChangedByAnother;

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
  // (parameters from its fields), then the refresh statement after an
  // insert or a modification when one is given.
  void Apply(TUpdateKind kind);
  void ExecSQL(TUpdateKind kind);
  // A modify that changes no row raises cRowChangedByAnother.
  void SetRefuseChanged(bool on) { FRefuseChanged = on; }

private:
  TIBCustomDataSet* FDataSet = nullptr;
  bool FRefuseChanged = false;
  TIBSQL *FModify, *FInsert, *FDelete, *FRefresh;
};
