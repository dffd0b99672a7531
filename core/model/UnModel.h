#pragma once
// UnModel: the entity base TObjModel (one row of one table) and the entity
// list TObjModelLst, with the object-model XML in Windows-1251.
//
// A descendant entity supplies the SQL texts and field values through the
// virtual operations; the base runs the write life cycle (validation, natural
// key find, duplicate check, new key, insert or update, after-post statement,
// delete with dependants check and replacement). Public operations never
// raise for a database error: they return success and keep LastError.
//
// Construction: C++ constructors do not dispatch virtual calls, so every
// descendant constructor calls its own Clear() after the base constructor
// (the base constructor calls TObjModel::Clear()).
//
// Writes: Save, Delete, DeleteWithReplace and ExecAfterPost(true) start and
// end IBTrWrite of the TDtMdObj; Post, DoDelete, ExecInsert, ExecUpdate,
// ExecSql and every list operation work inside the caller's transaction.
#include <functional>
#include <memory>
#include <QDate>
#include <QString>

#include "DMObj.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "VarUtils.h"
#include "XMLDocument.h"
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TDataSet;
class TStringList;

// The working query of an entity or list: IBqryRead1 or IBqryWrite1 of its
// bundle, made only when first used, so an object that never reads owns no
// statement. Reads as a TIBQuery*.
class TModelQuery {
public:
  void Bind(TDtMdQry* qry, bool onRead) {
    FQry = qry;
    FOnRead = onRead;
  }
  TIBQuery* Get() const;
  operator TIBQuery*() const { return Get(); }
  TIBQuery* operator->() const { return Get(); }
  TIBQuery& operator*() const { return *Get(); }

private:
  TDtMdQry* FQry = nullptr;
  bool FOnRead = true;
};

// A value as a statement parameter, with the meaning SqlQuotedOrNull gives
// it as a literal: Null stays NULL, an unassigned value is the empty text.
inline QVariant SqlParamValue(const QVariant& v) { return v.isValid() ? v : QVariant(QString()); }
// A value bound as it is, an empty or invalid one as NULL.
inline QVariant SqlParamOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }
// An id bound, -1 as NULL.
inline QVariant SqlIdParam(int id) { return id == -1 ? VarNull() : QVariant(id); }

// Tables that can refer to an entity row or hang under it as child lists.
// What each value means (table, foreign key, caption) is the entity's own.
enum TObjDependent : int {
  odClinStatGrpAttr, odCoeffDiffTreat, odContract, odContractAnnx, odContractItm,
  odEPMR, odEPMRTpOptVal, odEPMRTpFixField, odEPMRTpItm, odEPMRTpItmVal,
  odEPMRTpItmValTxt, odJob, odMedExmTp, odMedSpec, odMedSpecOper,
  odOperationImplant, odOperationUET, odOperationCombined, odPerson, odPersAccount,
  odPersCrd, odPersCursDt, odPersCursOper, odPersCursDiagnsEnd, odPersDir,
  odPersHist, odPersIns, odPersInsWarr, odPersSluch, odPersSocSt,
  odPersSluchMdExmTp, odPersSluchUsl, odPodr, odPrsSlOncUsl, odPrsSlOncUslMed,
  odPrsSlOncUslMedInj, odOssidTpPrm, odRequest, odRequestPodr, odTmplMedExm,
  odTmplMedExmAge, odUsl, odUslOperation, odUslPodr, odUslPrice,
  odUslVisGoal, odVisitMed, odVisitUsl, odVisitUslOperAdd, odVisitDS,
  odWorkEnvUsl,
  odMedPrepPrice, odMedPrepSch,
  odEPMRTp
};
using TObjDependentArr = std::vector<TObjDependent>;

// DataSetState values: how Post writes.
constexpr unsigned char dssBrowse = 1, dssEdit = 2, dssInsert = 3;

// An entity may hang on a pick-list item (TStringList objects).
class TObjModel : public TObject {
public:
  explicit TObjModel(TDtMdObj* dtMdObj);
  virtual ~TObjModel();
  TObjModel(const TObjModel&) = delete;
  TObjModel& operator=(const TObjModel&) = delete;

  // Class name used in messages ("%s: объект DtMdObj неопределен!").
  virtual QString ClassName() const { return "TObjModel"; }

  // --- virtual operations (descendants override what their table needs)
  virtual TObjModel* SetDataSetState(unsigned char state);
  virtual bool Validate();                 // empties LastError, true
  virtual int GetNewId();                  // -1; descendants read the generator
  virtual void GetDescr(QString& descr);   // one-line text of the written row
  virtual bool ReplaceDependent(TObjDependent kind);
  virtual void GetDependentSql(TObjDependent kind, QString& sql, QString& caption);
  // The reference book of the object's table for REF_COLUMNS ("JOB", ...),
  // empty when none: then every other row naming the object refuses a plain
  // delete (after its own dependents) and follows its replacement.
  virtual QString RefKey() const { return QString(); }
  virtual void Clear();                    // resets the members (descendants first call it)
  virtual bool Save();                     // Validate + Post in an own transaction
  virtual bool Delete();                   // DoDelete in an own transaction
  virtual bool DoDelete();                 // dependants, replacement, DELETE
  virtual bool DeleteWithReplace(const QString& replaceCode);
  virtual bool CheckDependents();
  virtual bool Exists(const QString& sql); // SELECT on IBqryWrite1 (or shared), sets Found
  virtual void GetFindSql(QString& sql);
  virtual void GetDuplicateSql(QString& sql);
  virtual void GetReplaceCodeSql(QString& sql);
  virtual void GetInsertSql(QString& sql);
  virtual void GetUpdateSql(QString& sql);
  virtual void GetDeleteSql(QString& sql);
  virtual void GetAfterPostSql(QString& sql);
  // Read the entity (DoLoad, DoLoadFromDataSet); a success notes the values
  // its update would write, so that a later ParamUpdateSql writes only what
  // changed since (ChangedUpdateSql against them).
  bool Load();
  bool LoadFromDataSet(TDataSet* dataSet);
  virtual bool DoLoad();                   // base: Clear keeping Id
  virtual bool DoLoadFromDataSet(TDataSet* dataSet);
  virtual bool LoadFromXml(TXmlNode* node);
  virtual bool Post(TStringList* log);     // writes by DataSetState, no transaction
  virtual bool SaveToXml(TXmlNode* parent);
  virtual bool CheckReplaceCode(const QString& replaceCode);
  virtual bool ExecAfterPost(bool ownTransaction);

  // --- non-virtual operations
  void AddDetail(TObjDependent kind) { FDetails.push_back(kind); }
  void AddDependent(TObjDependent kind) { FDependents.push_back(kind); }
  bool ReplaceAllDependents();
  bool ExecSql(const QString& sql);        // one statement on IBSQLWrite (or shared)
  bool ExecInsert();
  bool ExecUpdate();

  // --- setters
  TObjModel* SetId(int value);
  void SetParentId(const QVariant& value) { FParentId = value; }
  void SetReplaceCode(int value) { FReplaceCode = value; }
  void SetIdShift(int value) { FIdShift = value; }
  void SetLog(TStringList* value) { FLog = value; }
  void SetLoadedId(int value) { FLoadedId = value; }
  void SetOwnerId(int value) { FOwnerId = value; }
  void SetModified(bool value) { FModified = value; }
  void SetHasDependents(bool value) { FHasDependents = value; }
  void SetXmlName(const QString& value) { FXmlName = value; }
  void SetQueryOnRead(bool value);
  void SetOnDate(const QDate& value) { FOnDate = value; }
  // Opt-in: a browse-state Post of an object without a key whose find found a
  // row takes that row's key (the first column of the find) as Id, so the
  // children of a found row are written under it.
  void SetAdoptFoundId(bool value) { FAdoptFoundId = value; }

  // --- members
  int Id() const { return FId; }
  const QVariant& ParentId() const { return FParentId; }
  int ReplaceCode() const { return FReplaceCode; }
  int LoadedId() const { return FLoadedId; }
  int OwnerId() const { return FOwnerId; }
  int IdShift() const { return FIdShift; }
  const QString& XmlName() const { return FXmlName; }
  unsigned char DataSetState() const { return FDataSetState; }
  bool Inserted() const { return FInserted; }
  const TObjDependentArr& Details() const { return FDetails; }
  const TObjDependentArr& Dependents() const { return FDependents; }
  bool HasDependents() const { return FHasDependents; }
  const QDate& OnDate() const { return FOnDate; }
  bool QueryOnRead() const { return FQueryOnRead; }
  bool Modified() const { return FModified; }
  TStringList* Log() const { return FLog; }
  TIBQuery* Query() const { return FQuery.Get(); }
  TDtMdQry* Qry() const { return FQry; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  const QString& LastError() const { return FLastError; }
  const QString& Descr() const { return FDescr; }
  bool Found() const { return FFound; }
  bool AdoptFoundId() const { return FAdoptFoundId; }
  // Set by the last Post when it found another row with the same natural key
  // (edit or insert state) and so wrote nothing although it returned true.
  // Save turns such a result into a failure with the duplicate text.
  bool Duplicate() const { return FDuplicate; }

  // "Существуют зависимые объекты в таблицах:" ... text for the captions (also the
  // refusal of windows that check their dependants themselves).
  static QString DependentsText(const QStringList& captions);

protected:
  // Fails a public operation: raises Exception with the text, caught by the
  // operation's own capture, which keeps it in LastError.
  [[noreturn]] static void Fail(const QString& text);
  // "%s: объект DtMdObj неопределен!" in LastError when there is no TDtMdObj.
  bool CheckDtMdObj();
  // Whether a row of another table names this one by its book's key
  // (RefKey()): the text in LastError and HasDependents; false on a read error.
  bool CheckRefKeyInUse();
  // Runs work in the write transaction it starts: commit, or rollback with
  // the error kept in LastError; false on failure. The start lies outside
  // the capture: when the transaction is already active, the layer's
  // exception reaches the caller and nothing is rolled back.
  bool InOwnWrite(const std::function<void()>& work);
  // Next value of the generator through the connection's shared statement
  // for it; an error is shown as the query routines show it, then raises
  // Exception (caught by ExecInsert).
  int GenNewId(const QString& generator);
  // "INSERT INTO table (c1, ...) VALUES (:c1, ...)" and "UPDATE table SET
  // c1 = :c1, ... WHERE key = :key" for the columns of values, which become
  // FSqlParams (key among them for the update); exprs are further columns
  // with an SQL expression of their own (CURRENT_TIMESTAMP). For an entity
  // loaded (or saved) since, the update is the ChangedUpdateSql against the
  // values noted then; one never loaded writes every column.
  using TSqlExprs = std::vector<std::pair<QString, QString>>;
  QString ParamInsertSql(const QString& table, TSqlParams values, const TSqlExprs& exprs = {});
  // A column of stamps records the save itself (its status, day or user):
  // written, unchecked, whenever another column is. key names the key's
  // column, or its columns as "A, B".
  QString ParamUpdateSql(const QString& table, TSqlParams values, const QString& key, const QStringList& stamps = {});
  // The update of only those columns of values that differ from read (the
  // row as read), each checked against its value read (ChangedColumnsUpdate);
  // its parameters become FSqlParams. Empty when nothing changed: ExecUpdate
  // then writes nothing; when the row no longer holds the values read, it
  // fails with cRowChangedByAnother.
  QString ChangedUpdateSql(const QString& table, const TSqlParams& values, const TSqlParams& read, const QString& key,
                           const QStringList& stamps = {});
  // Opens a SELECT on IBqryRead1; nullptr with the query routine's text in
  // LastError ("%s: объект DtMdObj неопределен!" without a TDtMdObj).
  TIBQuery* OpenRead(const QString& sql);
  // The same with bound values (QryOpenSql).
  TIBQuery* OpenRead(const QString& sql, const QVariantMap& prms);
  // Calls fn(name, text) for every element child of the item element (the
  // node helpers are those of XMLDocument.h).
  template <class Fn>
  static void XmlForEachChild(TXmlNode* node, Fn fn) {
    for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) fn(XmlNodeName(c), XmlNodeText(c));
  }

  // Values of the :NAME parameters of the statement text that a Get...Sql
  // gave last. A text with parameters is constant, so it runs prepared once
  // per connection (TDtMdObj::SharedSql) through Exists and ExecSql, which
  // consume the values; a text without them runs as before.
  TSqlParams FSqlParams;

  QString FLastError;
  QString FDescr;
  int FId = -1;
  QVariant FParentId;
  int FReplaceCode = -1;
  int FLoadedId = -1;
  int FOwnerId = -1;
  int FIdShift = -1;
  QString FXmlName;
  unsigned char FDataSetState = dssBrowse;
  bool FInserted = false;
  TObjDependentArr FDetails;
  TObjDependentArr FDependents;
  bool FHasDependents = false;
  QDate FOnDate;
  bool FQueryOnRead = true;
  bool FModified = false;
  bool FFound = false;
  QVariant FFoundId;  // the first column of the row the last Exists found
  bool FAdoptFoundId = false;
  bool FDuplicate = false;
  bool FChangedUpdate = false;  // the update SQL is a ChangedUpdateSql
  // The values of the row as read: noted after a load, and after a write
  // once its transaction commits. By key value.
  struct TNotedRow {
    bool Noting = false;  // GetUpdateSql runs to note them
    bool Has = false;
    QVariantList Key;  // the values of the key's columns
    TSqlParams Values;
  } FNoted;
  // What the last insert or update wrote, pending on the write transaction
  // FPendingTr until it ends: its commit makes it the values as read, its
  // rollback drops it. A further update in that transaction compares
  // against it.
  TNotedRow FPending;
  bool FHasPending = false;
  TIBTransaction* FPendingTr = nullptr;  // its end awaited by the hooks below
  std::unique_ptr<QObject> FPendingContext;  // the hooks' context, gone with the entity
  // The values GetUpdateSql would write now (nothing for an entity whose
  // update does not go through ParamUpdateSql).
  TNotedRow UpdateValuesNow();
  // Notes them as read (after a load).
  void NoteUpdateValues();
  // Notes them as written on the write transaction (after an insert or update).
  void NoteWrittenValues();
  // The values an update compares against: those pending in the open write
  // transaction, else those read.
  const TNotedRow& ComparedValues() const;
  int FRowsAffected = -1;       // by the last ExecSql
  TStringList* FLog = nullptr;
  TModelQuery FQuery;
  TDtMdQry* FQry = nullptr;
  TDtMdObj* FDtMdObj = nullptr;

private:
  void MarkDuplicate(const QString& sql);
  // Set by the base DoLoad/DoLoadFromDataSet, which read no row: such a
  // "load" notes nothing, so the entity's next update is written whole as
  // set rather than checked against empty values it never read.
  bool FReadNothing = false;
};

// Class reference of a TObjModel descendant: its virtual constructor.
using TObjModelClass = TObjModel* (*)(TDtMdObj* dtMdObj);
template <class T>
TObjModel* ObjModelCreate(TDtMdObj* dtMdObj) { return new T(dtMdObj); }

class TObjModelLst {
public:
  TObjModelLst(bool ownsObjects, TObjModelClass itemClass, TDtMdObj* dtMdObj);
  virtual ~TObjModelLst();
  TObjModelLst(const TObjModelLst&) = delete;
  TObjModelLst& operator=(const TObjModelLst&) = delete;

  // --- virtual operations
  virtual bool FillList();            // "Список объектов не создан!", false
  virtual TDataSet* OpenDataSet();    // "НД объектов не создан!", nullptr
  virtual bool LoadAll();             // FillList, then Load of every item
  virtual bool LoadFromXmlNode(TXmlNode* listNode);
  // Takes the list's "ID_MIN" element; a text that is no integer sets the
  // conversion message as the last error and gives false.
  bool ReadIdMin(TXmlNode* node);
  virtual bool PostAll(TStringList* log);
  // Posts every item as an insert, else as an update; a failed item does not
  // stop the run but is counted in FailedCount, its error added to the log
  // list and to LastError; the result is false when any item failed.
  virtual bool MergeAll(TStringList* log);
  virtual bool DeleteAll();           // DoDelete of every item, last first

  // --- list operations
  int AddNew(TDtMdObj* dtMdObj);      // index of the new item
  TObjModel* GetItem(int index) const;
  int IndexOfId(int id) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  void Add(TObjModel* item) { FItems.push_back(item); }
  void Clear();                       // frees the items when the list owns them
  bool LoadFromDataSet();
  // Files are "<folder>/<XmlFileName>.XML", Windows-1251, standalone.
  bool LoadFromXmlFile(const QString& folder);
  bool SaveToXmlFile(const QString& folder);
  bool SaveToXmlNode(TXmlNode* listNode);

  // --- setters
  void SetOnDate(const QDate& value) { FOnDate = value; }
  void SetXmlFileName(const QString& value) { FXmlFileName = value; }
  void SetIdMin(int value) { FIdMin = value; }
  void SetOwnerId(int value) { FOwnerId = value; }
  void SetXmlListName(const QString& value) { FXmlListName = value; }
  void SetXmlItemName(const QString& value) { FXmlItemName = value; }
  void SetXmlRootName(const QString& value) { FXmlRootName = value; }

  // --- members
  TObjModelClass ItemClass() const { return FItemClass; }
  bool OwnsObjects() const { return FOwnsObjects; }
  const QString& XmlFileName() const { return FXmlFileName; }
  const QString& XmlRootName() const { return FXmlRootName; }
  const QString& XmlListName() const { return FXmlListName; }
  const QString& XmlItemName() const { return FXmlItemName; }
  int IdMin() const { return FIdMin; }
  int InsertedCount() const { return FInsertedCount; }
  int UpdatedCount() const { return FUpdatedCount; }
  int FailedCount() const { return FFailedCount; }
  int OwnerId() const { return FOwnerId; }
  const QDate& OnDate() const { return FOnDate; }
  TIBQuery* Query() const { return FQuery.Get(); }
  TDtMdQry* Qry() const { return FQry; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  const QString& LastError() const { return FLastError; }

protected:
  // The descendants' FillList pattern: opens the key query on IBqryRead1 and
  // adds one item per row with SetId(first column), SetOwnerId(OwnerId) when
  // withOwner, SetXmlName(XmlItemName). False with LastError on failure.
  bool FillListFromSql(const QString& keySql, bool withOwner);

  TObjModelClass FItemClass;
  bool FOwnsObjects;
  std::vector<TObjModel*> FItems;
  QString FXmlFileName;
  QString FXmlRootName;
  QString FXmlListName;
  QString FXmlItemName;
  int FIdMin = 0;
  int FInsertedCount = 0;
  int FUpdatedCount = 0;
  int FFailedCount = 0;
  int FOwnerId = -1;
  QDate FOnDate;
  TModelQuery FQuery;
  TDtMdQry* FQry = nullptr;
  TDtMdObj* FDtMdObj = nullptr;
  QString FLastError;
};
