/*
 * Runs the life cycle of one database-backed object and of lists of such objects. Subclasses
 * supply SQL texts and load hooks, while this code decides which statement runs, in which order,
 * and how a failure travels: inner steps throw, and the method around them turns that into false
 * plus FLastError. Post, DoDelete and the list methods work inside the caller's write transaction;
 * Save, Delete and DeleteWithReplace open and end their own. Column values are noted after a load
 * or write, so that a later update can send just the differences. Values written become the new
 * basis only once the transaction commits.
 */
#include "UnModel.h"

#include <functional>

#include "AppHandlers.h"
#include "ConvText.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefInUse.h"
#include "StrList.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <utility>

namespace {
const char* const cXmlEncoding = "Windows-1251";

// Rolls back the write transaction when it is still active.
void RollbackWrite(TDtMdObj* dtMdObj) {
  TIBTransaction* tr = dtMdObj->IBTrWrite();
  if (tr->InTransaction()) tr->Rollback();
}
}  // namespace

// -------------------------------------------------------------- TModelQuery

TIBQuery* TModelQuery::Get() const {
  // Null when the model was created without a database object, so callers have to test the result.
  if (!FQry) return nullptr;
  return FOnRead ? FQry->IBqryRead1() : FQry->IBqryWrite1();
}

// ---------------------------------------------------------------- TObjModel

TObjModel::TObjModel(TDtMdObj* dtMdObj) : FDtMdObj(dtMdObj) {
  // While the base is being constructed the derived part does not exist yet, so this resets base
  // fields only; a derived class must give its own fields their initial values.
  TObjModel::Clear();
  if (dtMdObj) {
    FQry = new TDtMdQry(nullptr, dtMdObj);
    FQuery.Bind(FQry, true);
  }
}

TObjModel::~TObjModel() { delete FQry; }

// Leaves nested steps at once. Callers such as Post, ExecInsert and InOwnWrite catch it and store
// the text in FLastError, so it should be raised under one of them.
void TObjModel::Fail(const QString& text) { throw Exception(text); }

bool TObjModel::CheckDtMdObj() {
  if (FDtMdObj) return true;
  FLastError = QStringLiteral("%1: объект DtMdObj неопределен!").arg(ClassName());
  return false;
}

TObjModel* TObjModel::SetDataSetState(unsigned char state) {
  FDataSetState = state;
  return this;
}

bool TObjModel::Validate() {
  FLastError.clear();
  return true;
}

// With this default ExecInsert goes on with id -1; a class whose key comes from a generator
// overrides it, for instance through GenNewId.
int TObjModel::GetNewId() { return -1; }
void TObjModel::GetDescr(QString& descr) { descr.clear(); }
// A dependent kind that no override handles counts as replaced, and the delete goes on.
bool TObjModel::ReplaceDependent(TObjDependent) { return true; }

void TObjModel::GetDependentSql(TObjDependent, QString& sql, QString& caption) {
  sql.clear();
  caption.clear();
}

void TObjModel::Clear() {
  FId = -1;
  FParentId = VarNull();
  FReplaceCode = -1;
  FOwnerId = -1;
  FIdShift = -1;
  FXmlName.clear();
  FDataSetState = dssBrowse;
  FInserted = false;
  FDetails.clear();
  FHasDependents = false;
  FOnDate = Today();
  FQueryOnRead = true;
  FQuery.Bind(FQry, true);
  FModified = false;
  FLastError.clear();
  FDescr.clear();
  FFound = false;
  FDuplicate = false;
  FNoted = TNotedRow();
  // Drops values still waiting for a commit. The callbacks registered in NoteWrittenValues may run
  // later; they then find the flag down and leave FNoted as it is.
  FHasPending = false;
}

TObjModel* TObjModel::SetId(int value) {
  if (FId != value) FId = value;
  return this;
}

void TObjModel::SetQueryOnRead(bool value) {
  FQueryOnRead = value;
  FQuery.Bind(FQry, value);
}

// Generators work outside transactions, so a number drawn here stays used up even when the insert
// is rolled back; gaps in the ids are normal. Without a query object it gives -1 and does not
// fail.
int TObjModel::GenNewId(const QString& generator) {
  if (!FQry) return -1;
  QVariant v;
  try {
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator), {},
                                    false);
    if (!q->Eof()) v = q->Fields(0).AsVariant();
    q->Close();
  } catch (const Exception& e) {
    AppHandleException(nullptr, e);
  }
  // The error has been shown already; the insert is refused.
  if (!v.isValid() || VarIsNull(v)) Fail(QStringLiteral("Не получено значение генератора %1: запись не добавлена").arg(generator));
  return v.toInt();
}

// Values become named marks and are left in FSqlParams for the next ExecSql; expressions go into
// the text as raw SQL. With A = 5 in values and B = CURRENT_DATE in exprs, table T gives "INSERT
// INTO T (A, B) VALUES (:A, CURRENT_DATE)" with one parameter. Running another statement in
// between would take the parameters away.
QString TObjModel::ParamInsertSql(const QString& table, TSqlParams values, const TSqlExprs& exprs) {
  QStringList cols, marks;
  for (const auto& [col, value] : values) cols << col, marks << ":" + col;
  for (const auto& [col, expr] : exprs) cols << col, marks << expr;
  FSqlParams = std::move(values);
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(", "), marks.join(", "));
}

namespace {
// The columns of a key given as "A" or "A, B".
QStringList ModelKeyColumns(const QString& key) {
  QStringList out;
  for (const QString& c : key.split(QLatin1Char(','))) out << c.trimmed();
  return out;
}
// Keys A and B give "A = :A AND B = :B", so each key column must also be among the bound
// parameters.
QString ModelKeyWhere(const QStringList& keys) {
  QStringList where;
  for (const QString& k : keys) where << QStringLiteral("%1 = :%1").arg(k);
  return where.join(QStringLiteral(" AND "));
}
}  // namespace

// Gets the row's current values by a dry run of GetUpdateSql: with Noting set, ParamUpdateSql
// records its values and returns no SQL. The fields that run may touch are saved first and put
// back afterwards, so a GetUpdateSql override must not have other side effects. Id -1 stands for
// no row and gives an empty note.
TObjModel::TNotedRow TObjModel::UpdateValuesNow() {
  if (FId == -1) return TNotedRow();
  // ParamUpdateSql notes into FNoted while Noting: the values read are kept aside meanwhile.
  TNotedRow read = std::exchange(FNoted, TNotedRow());
  const bool pending = std::exchange(FHasPending, false);
  const TSqlParams params = std::exchange(FSqlParams, {});
  const bool changed = FChangedUpdate;
  FNoted.Noting = true;
  try {
    QString sql;
    GetUpdateSql(sql);
  } catch (const std::exception&) {
    // An override that throws costs only the comparison: with nothing noted, the next update
    // writes the row whole.
    FNoted = TNotedRow();
  }
  FNoted.Noting = false;
  FChangedUpdate = changed;
  FSqlParams = params;
  FHasPending = pending;
  // Hands out the fresh note and restores the previous one in a single step; the caller decides
  // which field receives it.
  return std::exchange(FNoted, std::move(read));
}

void TObjModel::NoteUpdateValues() {
  FHasPending = false;
  FNoted = UpdateValuesNow();
}

// Called after a successful insert or update. The values wait in FPending because a rollback would
// make them untrue; until then FNoted keeps what the last load or commit left.
void TObjModel::NoteWrittenValues() {
  FPending = UpdateValuesNow();
  FHasPending = true;
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  // A second write in the same transaction just replaces FPending. Registering again would run the
  // callbacks twice.
  if (FPendingTr == tr) return;  // its end is awaited already
  FPendingTr = tr;
  // The callbacks capture this, so they are tied to a context object that the model owns and that
  // ends with it.
  if (!FPendingContext) FPendingContext = std::make_unique<QObject>();
  tr->AfterCommit(FPendingContext.get(), [this] {
    // The flag may have been lowered by Clear or a new load since the write; the newer note must
    // then win over the pending values.
    if (std::exchange(FHasPending, false)) FNoted = std::exchange(FPending, TNotedRow());
    FPendingTr = nullptr;
  });
  tr->AfterRollback(FPendingContext.get(), [this] {
    FHasPending = false;
    FPending = TNotedRow();
    FPendingTr = nullptr;
  });
}

const TObjModel::TNotedRow& TObjModel::ComparedValues() const {
  // Inside the open transaction the row already holds what was written there. Loaded with A = 1,
  // written with A = 2 and then changed to A = 3, the second update must compare with 2, not with
  // the loaded 1.
  return FHasPending && FPendingTr && FPendingTr->InTransaction() ? FPending : FNoted;
}

// Has three outcomes: while noting it records the values and returns an empty text; with a
// matching note it builds an update of the changed columns; otherwise it writes all columns.
// Values must include the key columns, since the WHERE part binds them by name.
QString TObjModel::ParamUpdateSql(const QString& table, TSqlParams values, const QString& key, const QStringList& stamps) {
  const QStringList keys = ModelKeyColumns(key);
  const auto keyOf = [&keys](const TSqlParams& v) {
    QVariantList out;
    for (const QString& k : keys) {
      const auto c = std::find_if(v.begin(), v.end(), [&k](const auto& p) { return p.first == k; });
      // A key column absent from the values yields an invalid variant, which keeps the positions
      // of both key lists aligned for the comparison.
      out << (c == v.end() ? QVariant() : c->second);
    }
    return out;
  };
  const auto sameKey = [](const QVariantList& a, const QVariantList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
      if (!VarSame(a[i], b[i])) return false;
    return true;
  };
  if (FNoted.Noting) {
    FNoted.Has = true;
    FNoted.Key = keyOf(values);
    FNoted.Values = std::move(values);
    return QString();
  }
  // Loaded (or saved) as this row, every column noted: only what changed
  // since, checked against it. A column not noted writes the row whole.
  const TNotedRow& base = ComparedValues();
  const auto noted = [&base, &values] {
    for (const auto& [col, value] : values)
      if (std::none_of(base.Values.begin(), base.Values.end(), [&c = col](const auto& n) { return n.first == c; }))
        return false;
    return true;
  };
  // The key comparison matters when the object was given another id after loading: the note then
  // describes a different row and cannot serve as the basis.
  if (base.Has && sameKey(base.Key, keyOf(values)) && noted())
    return ChangedUpdateSql(table, values, base.Values, key, stamps);
  // Key columns stay out of SET but remain in the parameters for WHERE. Key "ID" with ID = 7, A =
  // 5 and B = 2 gives "UPDATE T SET A = :A, B = :B WHERE ID = :ID" and three parameters.
  QStringList sets;
  for (const auto& [col, value] : values)
    if (!keys.contains(col)) sets << col + " = :" + col;
  FSqlParams = std::move(values);
  return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(", "), ModelKeyWhere(keys));
}

namespace {
// A value as a column holds it: an unset date is NULL.
QVariant ModelBoundValue(const QVariant& v) {
  // Applied to both sides of the comparison, so that an unset date in the object and a Null read
  // from the row do not count as a change.
  if (VarIsClear(v)) return VarNull();
  if (v.metaType().id() == QMetaType::QDate && !v.toDate().isValid()) return VarNull();
  if (v.metaType().id() == QMetaType::QDateTime && !v.toDateTime().isValid()) return VarNull();
  return v;
}
}  // namespace

QString TObjModel::ChangedUpdateSql(const QString& table, const TSqlParams& values, const TSqlParams& read,
                                    const QString& key, const QStringList& stamps) {
  // Tells ExecUpdate how to read the result: with this flag an empty text means that nothing
  // changed, without it that the class has no update SQL.
  FChangedUpdate = true;
  const QStringList keys = ModelKeyColumns(key);
  TChangedColumns changes;
  TSqlParams keyValues;
  for (const auto& [col, value] : values) {
    if (keys.contains(col)) {
      keyValues.emplace_back(col, value);
      continue;
    }
    // Stamp columns are handed over without an old value, apart from the columns that are
    // compared.
    if (stamps.contains(col)) {
      changes.AddStamp(col, value);
      continue;
    }
    const auto old = std::find_if(read.begin(), read.end(), [&c = col](const auto& r) { return r.first == c; });
    // ParamUpdateSql comes here only when each column was noted, so the Null fallback does not
    // arise on that path.
    changes.Add(col, ModelBoundValue(value), old == read.end() ? VarNull() : ModelBoundValue(old->second));
  }
  FSqlParams = std::move(keyValues);
  FSqlParams.insert(FSqlParams.end(), changes.Params().begin(), changes.Params().end());
  return changes.Sql(table, ModelKeyWhere(keys));
}

TIBQuery* TObjModel::OpenRead(const QString& sql) { return OpenRead(sql, {}); }

// Each model reads through its single IBqryRead1, so finish with one result and close it before
// opening the next. On failure the result is null and the reason is in FLastError.
TIBQuery* TObjModel::OpenRead(const QString& sql, const QVariantMap& prms) {
  if (!FQry) {  // created without a database object: nothing to read with
    CheckDtMdObj();
    return nullptr;
  }
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), sql, prms, err);
  if (!q) FLastError = err;
  return q;
}

bool TObjModel::InOwnWrite(const std::function<void()>& work) {
  if (!CheckDtMdObj()) return false;
  // Outside the capture: a write transaction already open is the caller's,
  // refused with the scope's error, which reaches him; his work stays as it is.
  TWriteScope scope(FDtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
  try {
    // The work reports failure by throwing; returning normally means commit. Commit stands inside
    // the try, so a failed commit also ends in a rollback and false.
    work();
    FDtMdObj->IBTrWrite()->Commit();
    return true;
  } catch (const Exception& e) {
    RollbackWrite(FDtMdObj);
    FLastError = e.Message();
    return false;
  }
}

// Validation runs first, before anything is sent. Each false result is turned into an exception
// here, because that is what makes InOwnWrite roll back.
bool TObjModel::Save() {
  return InOwnWrite([this] {
    if (!Validate()) Fail(FLastError);
    if (!Post(nullptr)) Fail(FLastError);
    // A duplicate wrote nothing: an interactive save must learn it.
    if (FDuplicate) Fail(FLastError);
  });
}

bool TObjModel::Delete() {
  return InOwnWrite([this] {
    if (!DoDelete()) Fail(FLastError);
  });
}

bool TObjModel::DeleteWithReplace(const QString& replaceCode) {
  if (!CheckDtMdObj()) return false;
  // CheckReplaceCode is expected to leave the accepted code in FReplaceCode, which DoDelete reads.
  // An empty code skips the check and leaves FReplaceCode as it was.
  if (!replaceCode.isEmpty() && !CheckReplaceCode(replaceCode)) return false;
  try {
    return InOwnWrite([this] {
      if (!DoDelete()) Fail(FLastError);
    });
  } catch (const Exception& e) {  // the write transaction was already open: left to its owner
    FLastError = e.Message();
    return false;
  }
}

// Opens no transaction of its own, so after false the caller must roll back: references may
// already have been moved. The order is check dependents, verify the replacement, move references,
// delete the row.
bool TObjModel::DoDelete() {
  FLastError.clear();
  try {
    if (!FDtMdObj) Fail(QStringLiteral("%1: объект DtMdObj неопределен!").arg(ClassName()));
    if (!CheckDependents()) Fail(FLastError);
    // Dependents stop the delete only when no replacement was given; FLastError already holds the
    // list of tables from CheckDependents.
    if (FHasDependents && FReplaceCode == -1) Fail(FLastError);
    if (FReplaceCode != -1) {
      QString sql;
      GetReplaceCodeSql(sql);
      if (!sql.isEmpty()) {
        TIBQuery* q = OpenRead(sql);
        if (!q) Fail(FLastError);
        // The replacement must exist before references are pointed at it. With id 5 and
        // replacement 9, a missing row 9 ends the delete before anything is changed.
        const bool missing = q->IsEmpty() || q->Field(0)->IsNull();
        q->Close();
        if (missing) Fail(QStringLiteral("Указанный код замены: %1 не найден").arg(FReplaceCode));
      }
      if (!ReplaceAllDependents()) Fail(FLastError);
    }
    QString sql;
    GetDeleteSql(sql);
    // A class without delete SQL succeeds here, after its dependents have been handled.
    if (sql.isEmpty()) return true;
    if (!ExecSql(sql)) Fail(FLastError);
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

QString TObjModel::DependentsText(const QStringList& captions) {
  QString text = QStringLiteral("Существуют зависимые объекты в таблицах:") + QChar(13);
  for (const QString& c : captions) text += c + QChar(13) + QChar(10);
  return text + QChar(13) + QStringLiteral("Попробуйте выполнить удаление с заменой.");
}

// The result tells whether the check could be carried out; the finding itself is in
// FHasDependents. True with FHasDependents set is therefore normal, and FLastError then holds the
// text for the user.
bool TObjModel::CheckDependents() {
  FHasDependents = false;
  FLastError.clear();
  // A book key is checked whether or not the entity names dependent kinds.
  if (FDependents.empty() && RefKey().isEmpty()) return true;
  if (!FQry) return CheckDtMdObj();
  QStringList captions;
  for (TObjDependent kind : FDependents) {
    QString sql, caption;
    GetDependentSql(kind, sql, caption);
    if (sql.isEmpty()) continue;
    TIBQuery* q = OpenRead(sql);
    if (!q) return false;
    // An aggregate query such as MAX over no rows still returns one row holding Null, so a Null
    // first column counts as not found.
    const bool found = !q->IsEmpty() && !q->Field(0)->IsNull();
    q->Close();
    if (found) captions << caption;
  }
  // The book key is looked up only when the named kinds found nothing; one hit is enough to refuse
  // the delete or require a replacement.
  FHasDependents = !captions.isEmpty();
  if (FHasDependents) FLastError = DependentsText(captions);
  else if (!RefKey().isEmpty()) return CheckRefKeyInUse();
  return true;
}

bool TObjModel::CheckRefKeyInUse() {
  try {
    // An empty text means the key is not in use; any other text is both the finding and the
    // message. An exception means the check failed, and that blocks the delete as well.
    FLastError = RefInUse(FDtMdObj, RefKey(), FId);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  FHasDependents = !FLastError.isEmpty();
  return true;
}

// Stops at the first failure. Kinds replaced before it stay replaced until the caller rolls back.
bool TObjModel::ReplaceAllDependents() {
  for (TObjDependent kind : FDependents)
    if (!ReplaceDependent(kind)) return false;
  if (RefKey().isEmpty() || FReplaceCode == FId) return true;
  try {
    RefDelWithRepl(FDtMdObj, RefKey(), FReplaceCode, FId);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// True means the query ran; whether a row was found is in FFound, and its first column in
// FFoundId. Testing only the result would take "not found" for "found".
bool TObjModel::Exists(const QString& sql) {
  FLastError.clear();
  if (!FQry) return CheckDtMdObj();
  if (!FSqlParams.empty()) {
    // The parameters are taken out before the run, so they cannot leak into the insert or update
    // that follows, even when the query fails.
    const TSqlParams params = std::exchange(FSqlParams, {});
    try {
      TIBSQL* q = FDtMdObj->RunShared(sql, params, true);
      FFound = !q->Eof();
      FFoundId = FFound ? q->Fields(0).AsVariant() : QVariant();
      q->Close();
      return true;
    } catch (const Exception& e) {
      FLastError = FailedSqlText(e, sql, QStringLiteral("Error: %1, SQLExists: %2"));
      return false;
    }
  }
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryWrite1(), sql, err);
  if (!q) {
    FLastError = FailedSqlText(err, sql, QStringLiteral("Error: %1, SQLExists: %2"));
    return false;
  }
  FFound = !q->IsEmpty();
  FFoundId = FFound && q->FieldCount() > 0 ? q->Field(0)->Value() : QVariant();
  q->Close();
  return true;
}

void TObjModel::GetFindSql(QString& sql) { sql.clear(); }
void TObjModel::GetDuplicateSql(QString& sql) { sql.clear(); }
void TObjModel::GetReplaceCodeSql(QString& sql) { sql.clear(); }
void TObjModel::GetInsertSql(QString& sql) { sql.clear(); }
void TObjModel::GetUpdateSql(QString& sql) { sql.clear(); }
void TObjModel::GetDeleteSql(QString& sql) { sql.clear(); }
void TObjModel::GetAfterPostSql(QString& sql) { sql.clear(); }

bool TObjModel::Load() {
  // The old note goes before reading, so a failed load leaves no basis and a later update writes
  // all columns.
  FNoted = TNotedRow();
  FHasPending = false;
  FReadNothing = false;
  if (!DoLoad()) return false;
  if (!FReadNothing) NoteUpdateValues();
  return true;
}

bool TObjModel::LoadFromDataSet(TDataSet* dataSet) {
  FNoted = TNotedRow();
  FHasPending = false;
  FReadNothing = false;
  if (!DoLoadFromDataSet(dataSet)) return false;
  if (!FReadNothing) NoteUpdateValues();
  return true;
}

bool TObjModel::DoLoad() {
  // Clear resets the id to -1, yet the id is what tells a load which row is wanted.
  const int id = FId;
  Clear();
  FId = id;
  // Keeps Load from noting the blank fields as if they were the row's values. An override that
  // calls this version leaves with the flag set unless it lowers it after reading.
  FReadNothing = true;
  return true;
}

bool TObjModel::DoLoadFromDataSet(TDataSet*) {
  FLastError.clear();
  FReadNothing = true;
  return true;
}

bool TObjModel::LoadFromXml(TXmlNode*) {
  FLastError.clear();
  return true;
}

bool TObjModel::SaveToXml(TXmlNode*) {
  FLastError.clear();
  return true;
}

// The default accepts any text but selects no replacement, so DoDelete still refuses a row that
// has dependents.
bool TObjModel::CheckReplaceCode(const QString&) {
  FReplaceCode = -1;
  return true;
}

// A duplicate is an outcome, not a failure: Post still returns true. A text already in FDescr is
// preferred to the general one.
void TObjModel::MarkDuplicate(const QString& sql) {
  FDuplicate = true;
  if (FDescr.isEmpty()) FDescr = QStringLiteral("Запись с введенным ключом уже существует! (%1)").arg(sql);
  FLastError = FDescr;
  if (FLog) FLog->Add(FDescr);
}

// Browse inserts if the row is missing and otherwise leaves it alone; Edit updates unless the new
// key belongs to another row; Insert adds unless the key exists. True does not prove that
// something was written, so callers look at FDuplicate or Inserted as well.
bool TObjModel::Post(TStringList* log) {
  FLastError.clear();
  FSqlParams.clear();
  FFound = false;
  FDuplicate = false;
  FLog = log;
  if (!CheckDtMdObj()) return false;
  try {
    QString sql;
    switch (FDataSetState) {
      case dssBrowse:
        GetFindSql(sql);
        if (sql.isEmpty()) break;
        if (!Exists(sql)) Fail(FLastError);
        if (FFound) {
          // Taking over the found id is opt-in and only fills an unset one; an id the object
          // already has is kept.
          if (FAdoptFoundId && FId == -1 && FFoundId.isValid() && !FFoundId.isNull()) FId = FFoundId.toInt();
          break;
        }
        SetDataSetState(dssInsert);
        if (!ExecInsert()) Fail(FLastError);
        break;
      case dssEdit:
        GetDuplicateSql(sql);
        if (!sql.isEmpty()) {
          if (!Exists(sql)) Fail(FLastError);
          if (FFound) MarkDuplicate(sql);
        }
        // An object without an id has no row to update and passes through without writing.
        if (FId != -1 && !FDuplicate && !ExecUpdate()) Fail(FLastError);
        break;
      case dssInsert:
        GetFindSql(sql);
        if (!sql.isEmpty()) {
          if (!Exists(sql)) Fail(FLastError);
          if (FFound) MarkDuplicate(sql);
        }
        if (!FDuplicate && !ExecInsert()) Fail(FLastError);
        break;
      default:
        Fail(QStringLiteral("Не указано значение DataSetState!"));
    }
    // ExecAfterPost clears FLastError, so the duplicate text is set aside first. The after-post
    // SQL also runs when a duplicate was found or nothing was written.
    const QString keep = FDuplicate ? FLastError : QString();
    if (!ExecAfterPost(false)) Fail(FLastError);
    FLastError = keep;  // a duplicate keeps its text for the caller
    FDescr.clear();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TObjModel::ExecSql(const QString& sql) {
  FLastError.clear();
  // Taken out at once, so a failed statement leaves no parameters for the next one. Without
  // parameters the text runs on IBSQLWrite, otherwise through RunShared.
  const TSqlParams params = std::exchange(FSqlParams, {});
  if (!CheckDtMdObj()) return false;
  TIBSQL* q = params.empty() ? FDtMdObj->IBSQLWrite() : nullptr;
  try {
    if (q) {
      q->Close();
      q->SetSQL(sql);
      q->ExecQuery();
    } else {
      q = FDtMdObj->RunShared(sql, params, true);
    }
    FRowsAffected = q->RowsAffected();
    q->Close();
    return true;
  } catch (const Exception& e) {
    // The pointer is still null when RunShared itself threw.
    if (q) q->Close();
    FLastError = FailedSqlText(e, sql, QStringLiteral("Error: %1, ExecSQL: %2"));
    return false;
  }
}

bool TObjModel::ExecInsert() {
  try {
    // The id has to be set before GetInsertSql, which may put it into the statement. An id
    // assigned by the caller is kept.
    if (FId == -1) {
      SetId(GetNewId());
    }
    QString sql;
    GetInsertSql(sql);
    if (sql.isEmpty()) Fail(QStringLiteral("Не указан SQL-запрос для ввода новой записи!"));
    if (!ExecSql(sql)) Fail(FLastError);
    FInserted = true;
    NoteWrittenValues();
    GetDescr(FDescr);
    if (FLog && !FDescr.isEmpty()) FLog->Add(FDescr);
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TObjModel::ExecUpdate() {
  try {
    QString sql;
    // Lowered first so that the value read after GetUpdateSql comes from this call alone.
    FChangedUpdate = false;
    GetUpdateSql(sql);
    const bool changedOnly = std::exchange(FChangedUpdate, false);
    if (sql.isEmpty() && changedOnly) return true;  // nothing changed, nothing written
    if (sql.isEmpty()) Fail(QStringLiteral("Не указан SQL-запрос для редактирования записи!"));
    if (!ExecSql(sql)) Fail(FLastError);
    // A changed-columns update is checked against the values read, so no matching row means it was
    // altered or removed in the meantime. A whole-row update is not tested for this.
    if (changedOnly && FRowsAffected == 0) Fail(cRowChangedByAnother);
    NoteWrittenValues();
    GetDescr(FDescr);
    if (FLog && !FDescr.isEmpty()) FLog->Add(FDescr);
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TObjModel::ExecAfterPost(bool ownTransaction) {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  // Stands before the try: when the start itself fails, the exception goes to the caller and
  // nothing is rolled back here.
  if (ownTransaction) FDtMdObj->IBTrWrite()->StartTransaction();
  try {
    QString sql;
    GetAfterPostSql(sql);
    if (!sql.isEmpty() && !ExecSql(sql)) Fail(FLastError);
    if (ownTransaction) FDtMdObj->IBTrWrite()->Commit();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    if (ownTransaction) RollbackWrite(FDtMdObj);
    return false;
  }
}

// ------------------------------------------------------------- TObjModelLst

TObjModelLst::TObjModelLst(bool ownsObjects, TObjModelClass itemClass, TDtMdObj* dtMdObj)
    : FItemClass(itemClass), FOwnsObjects(ownsObjects), FOnDate(Today()), FDtMdObj(dtMdObj) {
  if (dtMdObj) {
    FQry = new TDtMdQry(nullptr, dtMdObj);
    FQuery.Bind(FQry, true);
  }
}

TObjModelLst::~TObjModelLst() {
  delete FQry;
  Clear();
}

// A list that does not own its objects just forgets them. That includes items made by AddNew,
// which someone else must then delete.
void TObjModelLst::Clear() {
  if (FOwnsObjects)
    for (TObjModel* item : FItems) delete item;
  FItems.clear();
}

bool TObjModelLst::FillList() {
  FLastError = QStringLiteral("Список объектов не создан!");
  return false;
}

TDataSet* TObjModelLst::OpenDataSet() {
  FLastError = QStringLiteral("НД объектов не создан!");
  return nullptr;
}

int TObjModelLst::AddNew(TDtMdObj* dtMdObj) {
  TObjModel* item = FItemClass(dtMdObj);
  if (!FXmlItemName.isEmpty()) item->SetXmlName(FXmlItemName);
  FItems.push_back(item);
  return Count() - 1;
}

TObjModel* TObjModelLst::GetItem(int index) const {
  return index >= 0 && index < Count() ? FItems[size_t(index)] : nullptr;
}

int TObjModelLst::IndexOfId(int id) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)]->Id() == id) return i;
  return -1;
}

// Creates items that carry just the id from the first column; LoadAll reads their rows afterwards.
// After an error the items added so far remain in the list.
bool TObjModelLst::FillListFromSql(const QString& keySql, bool withOwner) {
  FLastError.clear();
  Clear();
  if (!FQry) {
    FLastError = QStringLiteral("TObjModelLst: объект DtMdObj неопределен!");
    return false;
  }
  try {
    QString err;
    TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), keySql, err);
    if (!q) throw Exception(err);
    for (; !q->Eof(); q->Next()) {
      TObjModel* item = GetItem(AddNew(FDtMdObj));
      item->SetId(q->Field(0)->Value().toInt());
      if (withOwner) item->SetOwnerId(FOwnerId);
      item->SetXmlName(FXmlItemName);
    }
    q->Close();
    return true;
  } catch (const Exception& e) {
    FQry->IBqryRead1()->Close();
    FLastError = e.Message();
    return false;
  }
}

bool TObjModelLst::LoadAll() {
  Clear();
  FLastError.clear();
  if (!FillList()) return false;
  for (TObjModel* item : FItems) {
    if (!item->Load()) {
      FLastError = item->LastError();
      return false;
    }
    // The item's statement is done with: a long list must not keep one per item.
    if (item->Qry()) item->Qry()->Release();
  }
  return true;
}

bool TObjModelLst::LoadFromDataSet() {
  Clear();
  FLastError.clear();
  try {
    TDataSet* ds = OpenDataSet();
    if (!ds) return false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      TObjModel* item = GetItem(AddNew(FDtMdObj));
      item->Clear();
      if (!item->LoadFromDataSet(ds)) throw Exception(item->LastError());
    }
    ds->Close();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

// Each item is posted in its current state first; if that did not insert it, it is posted again as
// an edit. Three items of which one is new give one inserted and two updated. The first failure
// ends the run, and the counters add up over repeated calls.
bool TObjModelLst::PostAll(TStringList* log) {
  FLastError.clear();
  for (TObjModel* item : FItems) {
    if (!item->Post(log)) {
      FLastError = item->LastError();
      return false;
    }
    if (item->Inserted()) {
      ++FInsertedCount;
      continue;
    }
    item->SetDataSetState(dssEdit);
    if (!item->Post(log)) {
      FLastError = item->LastError();
      return false;
    }
    ++FUpdatedCount;
  }
  return true;
}

// Unlike PostAll it goes on after a failure and gathers the messages. Starting in Insert state is
// deliberate: for an existing key Post writes nothing and returns true, which leads to the edit.
// With 10 items and 2 failures, 8 are processed and the result is false, so the caller decides
// whether to commit.
bool TObjModelLst::MergeAll(TStringList* log) {
  FLastError.clear();
  int failed = 0;
  auto noteFailure = [&](TObjModel* item) {
    ++failed;
    const QString text = QStringLiteral("Ошибка записи (Id = %1): %2").arg(item->Id()).arg(item->LastError());
    if (log) log->Add(text);
    FLastError += (FLastError.isEmpty() ? QString() : QStringLiteral("\r\n")) + text;
  };
  for (TObjModel* item : FItems) {
    item->SetDataSetState(dssInsert);
    if (!item->Post(log)) {
      noteFailure(item);
      continue;
    }
    if (item->Inserted()) {
      ++FInsertedCount;
      continue;
    }
    item->SetDataSetState(dssEdit);
    if (item->Post(log))
      ++FUpdatedCount;
    else
      noteFailure(item);
  }
  FFailedCount += failed;
  return failed == 0;
}

bool TObjModelLst::DeleteAll() {
  FLastError.clear();
  // Goes from the last item to the first, so rows listed later are deleted before earlier ones.
  // The objects themselves stay in the list.
  for (int i = Count() - 1; i >= 0; --i)
    if (!FItems[size_t(i)]->DoDelete()) {
      FLastError = FItems[size_t(i)]->LastError();
      return false;
    }
  return true;
}

// ----------------------------------------------------------------- XML form

namespace {
QString XmlFilePath(const QString& folder, const QString& name) {
  // The extension is upper case, which matters on file systems that distinguish case.
  return QDir(folder).filePath(name + QStringLiteral(".XML"));
}

[[noreturn]] void FailNoRoot(const QString& name) {
  throw Exception(QStringLiteral("Не найден корневой сегмент <%1>").arg(name));
}
}  // namespace

bool TObjModelLst::SaveToXmlNode(TXmlNode* listNode) {
  FLastError.clear();
  XmlAddChild(listNode, QStringLiteral("ID_MIN"), QString::number(FIdMin));
  for (TObjModel* item : FItems)
    if (!item->SaveToXml(listNode)) {
      FLastError = item->LastError();
      return false;
    }
  return true;
}

bool TObjModelLst::SaveToXmlFile(const QString& folder) {
  FLastError.clear();
  TXMLDocument doc;
  doc.SetEncoding(QLatin1String(cXmlEncoding));
  doc.SetStandalone(true);
  if (!SaveToXmlNode(XmlDocNode(doc, FXmlListName))) return false;
  try {
    doc.SaveToFile(XmlFilePath(folder, FXmlFileName));
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TObjModelLst::LoadFromXmlFile(const QString& folder) {
  FLastError.clear();
  TXMLDocument doc;
  doc.SetFileName(XmlFilePath(folder, FXmlFileName));
  try {
    TXmlNode* listNode;
    if (!FXmlRootName.isEmpty()) {
      // The list element under the root, or the root itself when it has none.
      listNode = XmlDocNode(doc, FXmlRootName);
      if (!XmlFirstChild(listNode)) FailNoRoot(FXmlRootName);
      for (TXmlNode* c = XmlFirstChild(listNode); c; c = XmlNextSibling(c)) {
        if (XmlNodeName(c) != FXmlListName) continue;
        // A list element that is present but empty is refused just like a missing one; only the
        // first element with the list name is used.
        if (!XmlFirstChild(c)) FailNoRoot(FXmlListName);
        listNode = c;
        break;
      }
    } else {
      listNode = XmlDocNode(doc, FXmlListName);
      if (!XmlFirstChild(listNode)) FailNoRoot(FXmlListName);
    }
    if (!LoadFromXmlNode(listNode)) throw Exception(FLastError);
    doc.Close();
    return true;
  } catch (const Exception& e) {
    doc.Close();
    FLastError = e.Message();
    return false;
  }
}

bool TObjModelLst::ReadIdMin(TXmlNode* node) {
  const QString text = XmlNodeText(node);
  const std::optional<int> v = StrToInt(text.trimmed());
  // FIdMin changes only when the whole trimmed text is an integer.
  if (!v) {
    FLastError = NotIntMsg(text);
    return false;
  }
  FIdMin = *v;
  return true;
}

// Appends to the list without clearing it, so loading twice adds the items twice. Elements with
// other names are skipped, and an item that fails to load stays in the list.
bool TObjModelLst::LoadFromXmlNode(TXmlNode* listNode) {
  FLastError.clear();
  for (TXmlNode* c = XmlFirstChild(listNode); c; c = XmlNextSibling(c)) {
    const QString name = XmlNodeName(c);
    if (name == QLatin1String("ID_MIN")) {
      if (!ReadIdMin(c)) return false;
    } else if (name == FXmlItemName) {
      TObjModel* item = GetItem(AddNew(FDtMdObj));
      item->Clear();
      // Clear has just emptied the name that AddNew set.
      item->SetXmlName(FXmlItemName);
      if (!item->LoadFromXml(c)) {
        FLastError = item->LastError();
        return false;
      }
    }
  }
  return true;
}
