#include "IBQuery.h"

#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <limits>

namespace {

TFieldType FieldTypeOf(const TIBXSQLVAR& v) {
  switch (v.DataType()) {
    case TIBDataType::String: return ftString;
    case TIBDataType::SmallInt: return v.Scale() < 0 ? ftBCD : ftSmallint;
    case TIBDataType::Integer: return v.Scale() < 0 ? ftBCD : ftInteger;
    case TIBDataType::BigInt: return v.Scale() < 0 ? ftBCD : ftLargeint;
    case TIBDataType::Float:
    case TIBDataType::Double: return ftFloat;
    case TIBDataType::Date: return ftDate;
    case TIBDataType::Time: return ftTime;
    case TIBDataType::Timestamp: return ftDateTime;
    case TIBDataType::Boolean: return ftBoolean;
    case TIBDataType::Memo: return ftMemo;
    case TIBDataType::Blob: return ftBlob;
    case TIBDataType::Unknown: break;
  }
  return ftUnknown;
}

// Whether the transaction's words make it read-only (the last of "read"
// and "write" is "read"; without either a transaction writes).
bool ibqReadOnlyTransaction(const TIBTransaction* tr) {
  bool readOnly = false;
  if (tr)
    for (QString w : tr->Params()) {
      w = w.trimmed().toLower();
      if (w.startsWith(QLatin1String("isc_tpb_"))) w = w.mid(8);
      if (w == QLatin1String("read")) readOnly = true;
      else if (w == QLatin1String("write")) readOnly = false;
    }
  return readOnly;
}

}  // namespace

// Reopens a detail query when its master moves to another row or the
// master's values its parameters take change; a post, cancel, apply or new
// order that leaves the master on its row with those values keeps the
// detail's rows and their pending edits. Closes the detail with the master.
class TIBCustomDataSet::TMasterLink : public TDataSourceLink {
public:
  explicit TMasterLink(TIBCustomDataSet* detail) : FDetail(detail) {}
  void MasterEvent(TDataSet* master, TDataEvent event) override {
    if (event != deDataSetScroll && event != deDataSetChange && event != deLayoutChange) return;
    if (!master->Active()) {
      FDetail->Close();
      return;
    }
    if (!FDetail->Active() || master->State() != dsBrowse || OnRow(master)) return;
    FDetail->Close();
    FDetail->Open();
  }
  void MasterChanged(TDataSet* master) override {
    FRow = TBookmark{};
    if (master) Attached(master);
  }
  void SourceFreed() override { FDetail->MasterSourceFreed(); }

  // The detail opened on the master's current row.
  void Opened(TDataSet* master) {
    FMaster = master;
    FRow = master->GetBookmark();
  }
  // Linked to a master while open: rows read for the master's values, or
  // rows with pending edits (posted or still being edited), are taken as the
  // current master row's; other rows are read again for it.
  void Attached(TDataSet* master) {
    if (!FDetail->Active()) return;
    if (!master->Active()) {
      FDetail->Close();
      return;
    }
    if (FDetail->MasterKeyKept() || FDetail->UpdatesPending() || FDetail->State() != dsBrowse) {
      FDetail->FMasterValues = FDetail->MasterKey();
      Opened(master);
      return;
    }
    FDetail->Close();
    FDetail->Open();
  }

private:
  bool OnRow(TDataSet* master) const {
    const TBookmark now = master->GetBookmark();
    return master == FMaster && !FRow.IsNull() && now.Row == FRow.Row && now.Generation == FRow.Generation &&
           FDetail->MasterKeyKept();
  }

  TIBCustomDataSet* FDetail;
  TDataSet* FMaster = nullptr;
  TBookmark FRow;  // the master's row the detail's rows belong to
};

TIBCustomDataSet::TIBCustomDataSet(QObject* owner) : TDataSet(QString(), owner), FSelect(new TIBSQL(this)) {
  QObject::connect(FSelect, &TIBSQL::BeforeCursorEnd, this, [this] { FetchBeforeCursorEnd(); });
}

TIBCustomDataSet::~TIBCustomDataSet() {
  SetDataSource(nullptr);
  if (FUpdateObject && FUpdateObject->DataSet() == this) FUpdateObject->SetDataSet(nullptr);
}

TIBDatabase* TIBCustomDataSet::Database() const { return FSelect->Database(); }
// A new database or transaction closes the cursor: its rows are read first.
void TIBCustomDataSet::SetDatabase(TIBDatabase* db) {
  if (db != Database()) FetchBeforeCursorEnd();
  FSelect->SetDatabase(db);
}
TIBTransaction* TIBCustomDataSet::Transaction() const { return FSelect->Transaction(); }
void TIBCustomDataSet::SetTransaction(TIBTransaction* tr) {
  if (tr != Transaction()) FetchBeforeCursorEnd();
  FSelect->SetTransaction(tr);
}

TIBXSQLVAR& TIBCustomDataSet::ParamByName(const QString& name) { return FSelect->ParamByName(name); }
TIBXSQLVAR* TIBCustomDataSet::FindParam(const QString& name) { return FSelect->FindParam(name); }
int TIBCustomDataSet::ParamCount() const { return FSelect->ParamCount(); }
void TIBCustomDataSet::Prepare() { FSelect->Prepare(); }
void TIBCustomDataSet::Unprepare() {
  Close();
  FSelect->Unprepare();
}

void TIBCustomDataSet::SetUpdateObject(TIBUpdateSQL* u) {
  if (FUpdateObject && FUpdateObject->DataSet() == this) FUpdateObject->SetDataSet(nullptr);
  FUpdateObject = u;
  if (u) u->SetDataSet(this);
}

void TIBCustomDataSet::SetDataSource(TDataSource* master) {
  if (master == FMaster) return;
  if (FMaster && FMasterLink) FMaster->RemoveLink(FMasterLink.get());
  FMaster = master;
  FMasterLink.reset();
  if (FMaster) {
    FMasterLink = std::make_unique<TMasterLink>(this);
    FMaster->AddLink(FMasterLink.get());
    if (TDataSet* m = FMaster->DataSet()) FMasterLink->Attached(m);
  }
}

void TIBCustomDataSet::MasterSourceFreed() {
  FMaster = nullptr;
  FMasterLink.reset();
}

std::vector<QVariant> TIBCustomDataSet::MasterKey() {
  std::vector<QVariant> key;
  TDataSet* m = FMaster ? FMaster->DataSet() : nullptr;
  if (!m || !m->Active()) return key;
  for (int i = 0; i < FSelect->ParamCount(); ++i)
    if (TField* f = m->FindField(FSelect->Params(i).Name())) key.push_back(f->Value());
  return key;
}

bool TIBCustomDataSet::MasterKeyKept() {
  const std::vector<QVariant> key = MasterKey();
  if (key.size() != FMasterValues.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const bool clear = VarIsClear(key[i]);
    if (clear != VarIsClear(FMasterValues[i]) || (!clear && !VarSame(key[i], FMasterValues[i]))) return false;
  }
  return true;
}

void TIBCustomDataSet::SetMasterParams() {
  TDataSet* m = FMaster ? FMaster->DataSet() : nullptr;
  // Rows read without the master (parameters set by the caller) are no
  // master row's.
  FMasterValues.clear();
  if (!m || !m->Active()) return;
  for (int i = 0; i < FSelect->ParamCount(); ++i) {
    TIBXSQLVAR& p = FSelect->Params(i);
    if (TField* f = m->FindField(p.Name())) {
      FMasterValues.push_back(f->Value());
      p.SetAsVariant(FMasterValues.back());
    }
  }
  if (FMasterLink) FMasterLink->Opened(m);
}

void TIBCustomDataSet::InternalOpen() {
  if (FSelect->SQL().trimmed().isEmpty())
    throw EDatabaseError(QStringLiteral("Набор данных %1: не задан текст запроса").arg(Name()));
  SetMasterParams();
  FSelect->ExecQuery();
  try {
    const int cols = FSelect->FieldCount();
    std::vector<TFieldDef> defs;
    defs.reserve(size_t(cols));
    for (int i = 0; i < cols; ++i) {
      const TIBXSQLVAR& c = FSelect->Fields(i);
      defs.push_back({c.Name(), FieldTypeOf(c), c.Size(), false});
    }
    BindFields(defs);
    FFetchFailure = nullptr;
    FFetching = true;
    // Only a read-only transaction keeps the cursor for the rest: on one that
    // writes every row is read at once, since a cursor left open there would
    // see the rows its own transaction writes later.
    InternalFetch(ibqReadOnlyTransaction(Transaction()) ? PacketRecords() : std::numeric_limits<int>::max());
  } catch (...) {
    FFetching = false;
    FFetchFailure = nullptr;
    FSelect->Close();
    throw;
  }
}

// Reads up to count rows of the open cursor; the cursor closes after its
// last row. A failure closes it and is kept: the rows past it cannot be
// read, and the dataset must not look complete.
void TIBCustomDataSet::InternalFetch(int count) {
  if (FFetchFailure) std::rethrow_exception(FFetchFailure);
  if (!FFetching) return;
  try {
    if (!FSelect->Open())
      throw EDatabaseError(
          QStringLiteral("Набор данных %1: курсор запроса закрыт, остальные строки не получены").arg(Name()));
    // Data fields come first, in the order of the columns.
    for (int n = 0; n < count && !FSelect->Eof(); ++n) {
      FSelect->ReadRow(BeginLoadRow());  // Null columns stay unassigned
      AppendLoadedRow();
      FSelect->Next();
    }
  } catch (...) {
    FFetchFailure = std::current_exception();
    FSelect->Close();
    throw;
  }
  if (FSelect->Eof()) {
    FFetching = false;
    FSelect->Close();
  }
}

void TIBCustomDataSet::InternalClose() {
  FFetching = false;
  FFetchFailure = nullptr;
  FSelect->Close();
}

// The transaction ends or the database disconnects: the rows still at the
// cursor are read while it lasts. A failure stays for the next navigation.
void TIBCustomDataSet::FetchBeforeCursorEnd() {
  if (!Active() || !FFetching) return;
  try {
    FetchAll();
  } catch (const std::exception&) {
  }
}

const QString cRowChangedByAnother = QStringLiteral("Запись изменена или удалена другим пользователем\n"
                                                    "(Обновите данные и повторите изменение)");

QString UnchangedCondition(const QStringList& columns) {
  QStringList parts;
  for (const QString& c : columns) parts << QStringLiteral("(%1 IS NOT DISTINCT FROM :OLD_%1)").arg(c);
  return parts.join(QStringLiteral(" AND "));
}

int TIBCustomDataSet::ExecRowStatement(TIBSQL* s) {
  if (s->SQL().trimmed().isEmpty())
    throw EDatabaseError(QStringLiteral("Набор данных %1: не задан текст запроса изменения данных").arg(Name()));
  if (!s->Transaction()) s->SetTransaction(Transaction());
  if (!s->Database()) s->SetDatabase(Database());
  for (int i = 0; i < s->ParamCount(); ++i) {
    TIBXSQLVAR& p = s->Params(i);
    const bool old = p.Name().startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
    TField* f = FindField(old ? p.Name().mid(4) : p.Name());
    if (!f && !old) f = FindField(p.Name());
    if (!f) throw EDatabaseError(QStringLiteral("Набор данных %1: поле для параметра '%2' не найдено").arg(Name(), p.Name()));
    p.SetAsVariant(old ? f->OldValue() : f->Value());
  }
  s->ExecQuery();
  const int rows = s->RowsAffected();
  s->Close();
  return rows;
}

void TIBCustomDataSet::RefreshRow(TIBSQL* s) {
  if (!s->Transaction()) s->SetTransaction(Transaction());
  if (!s->Database()) s->SetDatabase(Database());
  for (int i = 0; i < s->ParamCount(); ++i) {
    TIBXSQLVAR& p = s->Params(i);
    const bool old = p.Name().startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
    if (TField* f = FindField(old ? p.Name().mid(4) : p.Name())) p.SetAsVariant(old ? f->OldValue() : f->Value());
  }
  s->ExecQuery();
  if (!s->Eof())
    for (int i = 0; i < s->FieldCount(); ++i) {
      TField* f = FindField(s->Fields(i).Name());
      if (f && f->FieldKind() == fkData) {
        QVariant v = s->Fields(i).AsVariant();
        StoreActiveValue(f->Index(), VarIsNull(v) ? QVariant() : f->Coerce(v));
      }
    }
  s->Close();
}

void TIBCustomDataSet::ApplyRow(TUpdateKind kind) {
  if (FUpdateObject) {
    FUpdateObject->Apply(kind);
  } else if (TIBSQL* s = OwnStatement(kind)) {
    ExecRowStatement(s);
    TIBSQL* r = OwnRefresh();
    if (kind != ukDelete && r && !r->SQL().trimmed().isEmpty()) RefreshRow(r);
  } else {
    throw EDatabaseError(QStringLiteral("Набор данных %1: не задан объект изменения данных").arg(Name()));
  }
}

void TIBCustomDataSet::InternalPostRow(TRow* row, TUpdateKind kind) {
  TApplyRowScope scope(this, row);
  if (OnUpdateRecord) {
    TUpdateAction a = uaApplied;
    OnUpdateRecord(this, kind, a);
    if (a == uaFail || a == uaAbort)
      throw EDatabaseError(QStringLiteral("Набор данных %1: изменения не записаны").arg(Name()));
    return;
  }
  ApplyRow(kind);
}

void TIBCustomDataSet::ApplyUpdates() {
  CheckActive();
  CheckBrowseMode();
  std::vector<TRow*> pending;
  for (TRow& r : Rows())
    if (!r.Erased && r.Status != usUnmodified) pending.push_back(&r);
  for (TRow* row : pending) {
    const TUpdateKind kind = row->Status == usInserted ? ukInsert : row->Status == usDeleted ? ukDelete : ukModify;
    for (;;) {
      TApplyRowScope scope(this, row);
      try {
        TUpdateAction a = uaApplied;
        if (OnUpdateRecord) OnUpdateRecord(this, kind, a);
        else ApplyRow(kind);
        if (a == uaFail || a == uaAbort)
          throw EDatabaseError(QStringLiteral("Набор данных %1: изменения не записаны").arg(Name()));
        break;
      } catch (const std::exception& e) {
        if (!OnUpdateError) throw;
        TUpdateAction a = uaFail;
        OnUpdateError(this, e, kind, a);
        if (a == uaRetry) continue;
        if (a == uaApplied || a == uaSkip) break;
        throw;
      }
    }
  }
  // The row states stay: the caller forgets them (CommitUpdates) once its
  // transaction has committed, and a rollback leaves them to be written again.
  Notify(deDataSetChange);
}

// ---------------------------------------------------------------- TIBQuery

QString TIBQuery::SQL() const { return SelectStatement()->SQL(); }

void TIBQuery::SetSQL(const QString& text) {
  Close();
  SelectStatement()->SetSQL(text);
}

// ---------------------------------------------------------------- TIBDataSet

TIBDataSet::TIBDataSet(QObject* owner)
    : TIBCustomDataSet(owner), FInsert(new TIBSQL(this)), FModify(new TIBSQL(this)), FDelete(new TIBSQL(this)),
      FRefresh(new TIBSQL(this)) {}

QString TIBDataSet::SelectSQL() const { return SelectStatement()->SQL(); }
void TIBDataSet::SetSelectSQL(const QString& text) {
  Close();
  SelectStatement()->SetSQL(text);
}
void TIBDataSet::SetInsertSQL(const QString& text) { FInsert->SetSQL(text); }
void TIBDataSet::SetModifySQL(const QString& text) { FModify->SetSQL(text); }
void TIBDataSet::SetDeleteSQL(const QString& text) { FDelete->SetSQL(text); }
void TIBDataSet::SetRefreshSQL(const QString& text) { FRefresh->SetSQL(text); }

TIBSQL* TIBDataSet::OwnStatement(TUpdateKind kind) {
  return kind == ukInsert ? FInsert : kind == ukModify ? FModify : FDelete;
}
TIBSQL* TIBDataSet::OwnRefresh() { return FRefresh; }

// ---------------------------------------------------------------- TIBUpdateSQL

TIBUpdateSQL::TIBUpdateSQL(QObject* owner)
    : QObject(owner), FModify(new TIBSQL(this)), FInsert(new TIBSQL(this)), FDelete(new TIBSQL(this)),
      FRefresh(new TIBSQL(this)) {}

TIBUpdateSQL::~TIBUpdateSQL() {
  if (FDataSet && FDataSet->UpdateObject() == this) FDataSet->SetUpdateObject(nullptr);
}

QString TIBUpdateSQL::ModifySQL() const { return FModify->SQL(); }
void TIBUpdateSQL::SetModifySQL(const QString& text) { FModify->SetSQL(text); }
QString TIBUpdateSQL::InsertSQL() const { return FInsert->SQL(); }
void TIBUpdateSQL::SetInsertSQL(const QString& text) { FInsert->SetSQL(text); }
QString TIBUpdateSQL::DeleteSQL() const { return FDelete->SQL(); }
void TIBUpdateSQL::SetDeleteSQL(const QString& text) { FDelete->SetSQL(text); }
QString TIBUpdateSQL::RefreshSQL() const { return FRefresh->SQL(); }
void TIBUpdateSQL::SetRefreshSQL(const QString& text) { FRefresh->SetSQL(text); }

TIBSQL* TIBUpdateSQL::Query(TUpdateKind kind) const {
  return kind == ukInsert ? FInsert : kind == ukModify ? FModify : FDelete;
}

void TIBUpdateSQL::ExecSQL(TUpdateKind kind) {
  if (!FDataSet) throw EDatabaseError(QStringLiteral("Объект изменения данных не связан с набором данных"));
  const int rows = FDataSet->ExecRowStatement(Query(kind));
  if (FRefuseChanged && kind == ukModify && rows == 0) throw EDatabaseError(cRowChangedByAnother);
}

void TIBUpdateSQL::Apply(TUpdateKind kind) {
  ExecSQL(kind);
  if (kind != ukDelete && !FRefresh->SQL().trimmed().isEmpty()) FDataSet->RefreshRow(FRefresh);
}
