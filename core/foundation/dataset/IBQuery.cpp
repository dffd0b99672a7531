/*
 * Runs a SELECT through an inner TIBSQL, loads its rows into the dataset's buffer, and writes
 * edited rows back with parameters filled from the row's fields. An open passes the master's
 * values to the parameters, runs the query, binds the fields and fetches; FFetching and
 * FFetchFailure then carry the cursor's state from one fetch to the next. A post or ApplyUpdates
 * goes through ApplyRow to the update object or the dataset's own statements. A modify is taken
 * apart, reduced to its changed columns and rebuilt with checks on the values read, so no row
 * affected means a conflict. InternalPostRow and ApplyUpdates hold a TApplyRowScope on the row
 * while its statements run.
 */
#include "IBQuery.h"

#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <limits>

namespace {

// A negative scale marks a decimal kept as a scaled integer: a NUMERIC(15,2) column arrives as
// BigInt with scale -2 and becomes ftBCD, while a plain BIGINT with scale 0 becomes ftLargeint.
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
  // Words are compared whole, so "read_committed" does not count as "read". No transaction gives
  // false, and InternalOpen then reads every row at once.
  bool readOnly = false;
  if (tr)
    for (QString w : tr->Params()) {
      w = w.trimmed().toLower();
      // Drops the eight characters of the prefix, so "isc_tpb_read" and "read" mean the same.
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
    // A closed detail is not opened by its master's moves. While the master is being edited
    // nothing happens either; the event that finds it back in dsBrowse decides.
    if (!FDetail->Active() || master->State() != dsBrowse || OnRow(master)) return;
    FDetail->Close();
    FDetail->Open();
  }
  void MasterChanged(TDataSet* master) override {
    // The old bookmark belongs to the former master and must not match a row of the new one.
    // Without a new master the detail keeps the rows it has.
    FRow = TBookmark{};
    if (master) Attached(master);
  }
  void SourceFreed() override { FDetail->MasterSourceFreed(); }

  // The detail opened on the master's current row.
  void Opened(TDataSet* master) {
    // Reached from SetMasterParams before the query runs, so the row noted is the one whose values
    // went into the parameters.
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
      // The kept rows are now tied to the present master values and row. Without this OnRow would
      // fail at the next master event and the reopen would drop the pending edits just spared.
      FDetail->FMasterValues = FDetail->MasterKey();
      Opened(master);
      return;
    }
    FDetail->Close();
    FDetail->Open();
  }

private:
  // The bookmark alone is not enough: if the master stays on its row but a value a parameter takes
  // goes from 5 to 6, MasterKeyKept fails and the detail is read again.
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

// The source and the update object both hold plain pointers back to this dataset, so both are
// detached before it goes.
TIBCustomDataSet::~TIBCustomDataSet() {
  SetDataSource(nullptr);
  if (FUpdateObject && FUpdateObject->DataSet() == this) FUpdateObject->SetDataSet(nullptr);
}

TIBDatabase* TIBCustomDataSet::Database() const { return FSelect->Database(); }
// A new database or transaction closes the cursor: its rows are read first.
void TIBCustomDataSet::SetDatabase(TIBDatabase* db) {
  // Setting the database already in use fetches nothing, and the rest of the rows still come as
  // needed.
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

// The old object's back pointer is cleared only while it still names this dataset; one since given
// to another dataset keeps that tie.
void TIBCustomDataSet::SetUpdateObject(TIBUpdateSQL* u) {
  if (FUpdateObject && FUpdateObject->DataSet() == this) FUpdateObject->SetDataSet(nullptr);
  FUpdateObject = u;
  if (u) u->SetDataSet(this);
}

void TIBCustomDataSet::SetDataSource(TDataSource* master) {
  if (master == FMaster) return;
  // The source holds the link's raw pointer, so the link is taken off its list before reset
  // destroys it.
  if (FMaster && FMasterLink) FMaster->RemoveLink(FMasterLink.get());
  FMaster = master;
  FMasterLink.reset();
  if (FMaster) {
    FMasterLink = std::make_unique<TMasterLink>(this);
    FMaster->AddLink(FMasterLink.get());
    // A detail that is already open is settled here: Attached keeps, rereads or closes it. On a
    // closed one it does nothing.
    if (TDataSet* m = FMaster->DataSet()) FMasterLink->Attached(m);
  }
}

// Called from the link's own SourceFreed, and it destroys that link, so SourceFreed must do
// nothing after this call. The source is going away, so RemoveLink is not called.
void TIBCustomDataSet::MasterSourceFreed() {
  FMaster = nullptr;
  FMasterLink.reset();
}

// Holds a value only for parameters that match a master field: with parameters ID and LANG and a
// master that has only ID, the key is one value long. It is empty without an open master.
std::vector<QVariant> TIBCustomDataSet::MasterKey() {
  std::vector<QVariant> key;
  TDataSet* m = FMaster ? FMaster->DataSet() : nullptr;
  if (!m || !m->Active()) return key;
  for (int i = 0; i < FSelect->ParamCount(); ++i)
    if (TField* f = m->FindField(FSelect->Params(i).Name())) key.push_back(f->Value());
  return key;
}

// Compares position by position, which works because MasterKey and SetMasterParams walk the
// parameters in the same order. A clear value equals only another clear one. Two empty keys count
// as kept.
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
  // A parameter with no master field of its name keeps the value the caller gave it.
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
  // Must come before ExecQuery, which runs with the parameter values as they stand at that moment.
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
    // Set before the first fetch, since InternalFetch returns at once while it is false.
    FFetching = true;
    // Only a read-only transaction keeps the cursor for the rest: on one that
    // writes every row is read at once, since a cursor left open there would
    // see the rows its own transaction writes later.
    InternalFetch(ibqReadOnlyTransaction(Transaction()) ? PacketRecords() : std::numeric_limits<int>::max());
  } catch (...) {
    // The error leaves through Open itself, so the failure InternalFetch kept is dropped and the
    // next open starts afresh.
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
  // FFetching stays true after a failure, so MoreRows still reports rows to come and each later
  // need ends here with the same error instead of an apparent end of data.
  if (FFetchFailure) std::rethrow_exception(FFetchFailure);
  if (!FFetching) return;
  try {
    if (!FSelect->Open())
      throw EDatabaseError(
          QStringLiteral("Набор данных %1: курсор запроса закрыт, остальные строки не получены").arg(Name()));
    // Data fields come first, in the order of the columns.
    for (int n = 0; n < count && !FSelect->Eof(); ++n) {
      // The row is appended only after it has been read in full, so an error in ReadRow adds no
      // half-filled row. Next comes last, because the cursor already stands on a row when the loop
      // starts.
      FSelect->ReadRow(BeginLoadRow());  // Null columns stay unassigned
      AppendLoadedRow();
      FSelect->Next();
    }
  } catch (...) {
    FFetchFailure = std::current_exception();
    FSelect->Close();
    throw;
  }
  // Next has already looked past the last row read: with count 50 and exactly 50 rows left, the
  // cursor closes in this same call, without another fetch that finds nothing.
  if (FSelect->Eof()) {
    FFetching = false;
    FSelect->Close();
  }
}

// Forgetting the kept failure is what lets a close and reopen try the query again.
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

namespace {

// Walks the SQL text outside its quoted literals and names, with the depth
// of parentheses: visit(i, depth) for each such character, stopping when it
// returns true; the index it stopped at, or -1.
template <class F>
int ibqScan(const QString& sql, int from, F visit) {
  // An opening parenthesis is visited at the depth it starts and a closing one at the depth it
  // returns to. In "F(A, B), C" the first comma is seen at depth 1, the second at depth 0. A
  // doubled quote, as in 'it''s', reads as two literals side by side and is skipped whole.
  int depth = 0;
  for (int i = from; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const int end = sql.indexOf(c, i + 1);
      // A literal that is never closed ends the walk as if nothing had been found.
      if (end < 0) return -1;
      i = end;
      continue;
    }
    if (c == QLatin1Char('(')) ++depth;
    else if (c == QLatin1Char(')')) --depth;
    if (visit(i, depth)) return i;
  }
  return -1;
}

// The dollar sign belongs to names such as RDB$DB_KEY, so no keyword or parameter name ends at it.
bool ibqWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// The first keyword word at the top level from the index on, or -1.
int ibqFindKeyword(const QString& sql, const QString& word, int from) {
  // Matches whole words only: SET is not found inside OFFSET, and the WHERE of a subselect in
  // parentheses is passed over because its depth is 1.
  return ibqScan(sql, from, [&](int i, int depth) {
    return depth == 0 && (i == 0 || !ibqWordChar(sql[i - 1])) && sql.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
           (i + word.size() >= sql.size() || !ibqWordChar(sql[i + word.size()]));
  });
}

// The expression with each parameter :P (not already :OLD_P) read as :OLD_P.
QString ibqOldExpr(const QString& expr) {
  // Copies the text in pieces, each up to and including a colon, then adds the prefix where it is
  // missing: ":QTY + :OLD_BASE" becomes ":OLD_QTY + :OLD_BASE". Colons inside literals are never
  // visited.
  QString out;
  int copied = 0;
  ibqScan(expr, 0, [&](int i, int) {
    if (expr[i] != QLatin1Char(':') || i + 1 >= expr.size() || !ibqWordChar(expr[i + 1])) return false;
    out += expr.mid(copied, i + 1 - copied);
    if (!expr.mid(i + 1, 4).startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) out += QLatin1String("OLD_");
    copied = i + 1;
    return false;
  });
  return out + expr.mid(copied);
}

bool ibqSameValue(const QVariant& a, const QVariant& b) {
  const bool clear = VarIsClear(a);
  return clear == VarIsClear(b) && (clear || VarSame(a, b));
}

}  // namespace

// "UPPER(:NAME) || ':X'" gives NAME alone, since the literal is skipped. Names keep their letter
// case, and one used twice is listed twice.
QStringList SqlParamNames(const QString& expr) {
  QStringList names;
  ibqScan(expr, 0, [&](int i, int) {
    if (expr[i] != QLatin1Char(':')) return false;
    int end = i + 1;
    while (end < expr.size() && ibqWordChar(expr[end])) ++end;
    if (end > i + 1) names << expr.mid(i + 1, end - i - 1);
    return false;
  });
  return names;
}

// For table STOCK, where "ID = :OLD_ID" and one column QTY set to ":QTY", the result is "UPDATE
// STOCK SET QTY = :QTY WHERE (ID = :OLD_ID) AND (QTY IS NOT DISTINCT FROM :OLD_QTY)". That
// comparison treats two Nulls as equal, which "=" would not, so a column read as Null can still be
// saved.
QString ChangedColumnsUpdate(const QString& table, const QString& where, const std::vector<TColumnWrite>& columns) {
  if (columns.empty()) return QString();
  QStringList sets, checks;
  // The parentheses keep a condition with OR in one piece when the checks are joined to it by AND.
  checks << QStringLiteral("(%1)").arg(where);
  for (const TColumnWrite& c : columns) {
    sets << QStringLiteral("%1 = %2").arg(c.Column, c.Expr);
    // An explicit Check wins; otherwise the expression is turned to the values read. Without
    // parameters there is nothing read to compare, and the column gets no check.
    const QString read = !c.Check.isEmpty() ? c.Check : SqlParamNames(c.Expr).isEmpty() ? QString() : ibqOldExpr(c.Expr);
    const QString stored = c.Stored.isEmpty() ? c.Column : c.Stored;
    if (c.Checked && !read.isEmpty())
      checks << (c.Derived ? QStringLiteral("(%1 IS NOT DISTINCT FROM %2 OR %1 IS NOT DISTINCT FROM %3)").arg(stored, read, c.Expr)
                           : QStringLiteral("(%1 IS NOT DISTINCT FROM %2)").arg(stored, read));
  }
  // One arg call fills all three places together, so a percent sign inside an inserted part is not
  // taken for a placeholder.
  const QString sql =
      QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), checks.join(QStringLiteral(" AND ")));
  TIBSQL::NoteRowWriteText(sql, TIBSQL::TRowWriteKey());
  return sql;
}

bool SplitModifySql(const QString& sql, QString& table, std::vector<TColumnWrite>& sets, QString& where) {
  const QString text = sql.trimmed();
  // The offsets below are the keywords' lengths: 6 for UPDATE, 3 for SET, 5 for WHERE. "UPDATE T A
  // SET X = :X WHERE ID = :OLD_ID" gives table "T A", the pair X and ":X", and where "ID =
  // :OLD_ID".
  if (ibqFindKeyword(text, QStringLiteral("UPDATE"), 0) != 0) return false;
  const int set = ibqFindKeyword(text, QStringLiteral("SET"), 6);
  const int wh = set < 0 ? -1 : ibqFindKeyword(text, QStringLiteral("WHERE"), set + 3);
  if (wh < 0) return false;
  table = text.mid(6, set - 6).trimmed();
  where = text.mid(wh + 5).trimmed();
  const QString list = text.mid(set + 3, wh - set - 3);
  sets.clear();
  int begin = 0;
  const auto item = [&](int end) {
    const QString a = list.mid(begin, end - begin);
    // Only the first equals sign divides column from expression, so "A = IIF(:B = 1, 2, 3)" keeps
    // its inner one.
    const int eq = a.indexOf(QLatin1Char('='));
    if (eq > 0) sets.push_back({a.left(eq).trimmed(), a.mid(eq + 1).trimmed()});
    begin = end + 1;
  };
  ibqScan(list, 0, [&](int i, int depth) {
    // Commas inside a function call have a depth above 0 and do not split the list.
    if (depth == 0 && list[i] == QLatin1Char(',')) item(i);
    return false;
  });
  // No comma follows the last column, so it is taken after the walk.
  item(int(list.size()));
  return !table.isEmpty() && !sets.empty() && !where.isEmpty();
}

// Only 0 refuses. A count of -1, meaning unknown, passes.
void RefuseUnlessRowWritten(int rowsAffected) {
  if (rowsAffected == 0) throw EDatabaseError(cRowChangedByAnother);
}

// Whether to write is decided by old, while the value sent for the check is stored. With value 5
// and both others 3, QTY = 5 and OLD_QTY = 3 are added; with value 3 nothing is.
void TChangedColumns::Add(const QString& column, const QVariant& value, const QVariant& old, const QVariant& stored) {
  if (ibqSameValue(value, old)) return;
  FColumns.push_back({column, QLatin1Char(':') + column});
  FParams.emplace_back(column, VarIsClear(value) ? VarNull() : value);
  FParams.emplace_back(QStringLiteral("OLD_") + column, VarIsClear(stored) ? VarNull() : stored);
}

void TChangedColumns::AddNormalised(const QString& column, const QString& storedExpr, const QVariant& value,
                                    const QVariant& old) {
  Add(column, value, old);
  // Add may have found no difference; the last entry is then some other column's and must not get
  // this expression.
  if (!FColumns.empty() && FColumns.back().Column == column) FColumns.back().Stored = storedExpr;
}

void TChangedColumns::AddStamp(const QString& column, const QVariant& value) {
  FStamps.push_back({column, QLatin1Char(':') + column, QString(), QString(), false});
  // The parameter is listed even when no column changed. Sql is empty then, so a caller checks
  // that before running anything.
  FParams.emplace_back(column, VarIsClear(value) ? VarNull() : value);
}

QString TChangedColumns::Sql(const QString& table, const QString& where) const {
  if (FColumns.empty()) return QString();
  std::vector<TColumnWrite> all = FColumns;
  all.insert(all.end(), FStamps.begin(), FStamps.end());
  return ChangedColumnsUpdate(table, where, all);
}

bool TIBCustomDataSet::ExecRowModify(TIBSQL* modify) {
  QString table, where;
  std::vector<TColumnWrite> sets;
  if (!SplitModifySql(modify->SQL(), table, sets, where)) {
    ExecRowText(modify);
    return true;
  }
  // The SET list is sorted three ways. Take "A = :A, B = :B, S = :S, T = CURRENT_TIMESTAMP", where
  // only A was edited and S is a stamp field: A goes to changed, S and T to stamps, and B is left
  // out. The statement then sets A, S and T and checks A alone.
  std::vector<TColumnWrite> changed, stamps;
  for (TColumnWrite& c : sets) {
    const QStringList params = SqlParamNames(c.Expr);
    if (params.size() == 1 && FStampFields.contains(params[0].toUpper())) {
      c.Checked = false;
      stamps.push_back(std::move(c));
      continue;
    }
    bool differs = false;
    for (const QString& p : params) {
      // An OLD_ parameter carries the value read, so it says nothing about an edit.
      if (p.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) continue;
      TField* f = FindField(p);
      // A parameter without a field counts as a difference, so the column stays in and ExecRowText
      // raises the error that names it instead of the column quietly dropping out.
      differs = differs || !f || !ibqSameValue(f->Value(), f->OldValue());
    }
    // The derived and stored settings are kept by parameter name in upper case, so they apply only
    // where the expression has exactly one parameter.
    if (params.size() == 1) {
      c.Derived = FDerivedFields.contains(params[0].toUpper());
      const auto stored = FStoredFields.constFind(params[0].toUpper());
      if (stored != FStoredFields.constEnd()) c.Check = QStringLiteral(":OLD_") + *stored;
    }
    if (differs) changed.push_back(std::move(c));
    else if (params.isEmpty()) stamps.push_back(std::move(c));
  }
  // Stamps alone are no reason to write. The false result also makes the callers skip the refresh.
  if (changed.empty()) return false;
  changed.insert(changed.end(), stamps.begin(), stamps.end());
  const QString sql = ChangedColumnsUpdate(table, where, changed);
  // The same set of changed columns gives the same text, so its statement is made once and used
  // again for later rows.
  TIBSQL*& s = FChangedModifies[sql];
  if (!s) {
    s = new TIBSQL(this);
    s->SetSQL(sql);
  }
  // Set on every run, because the modify statement may have been given another database or
  // transaction since this one was cached.
  s->SetDatabase(modify->Database() ? modify->Database() : Database());
  s->SetTransaction(modify->Transaction() ? modify->Transaction() : Transaction());
  // The checks are part of the WHERE, so a row another user changed or deleted matches nothing and
  // the count is 0.
  RefuseUnlessRowWritten(ExecRowText(s));
  // A column read bare into a field of its own now holds the value written.
  for (const TColumnWrite& c : changed) {
    const QStringList params = SqlParamNames(c.Expr);
    const auto stored = params.size() == 1 ? FStoredFields.constFind(params[0].toUpper()) : FStoredFields.constEnd();
    if (stored == FStoredFields.constEnd()) continue;
    TField* from = FindField(params[0]);
    TField* to = FindField(*stored);
    if (from && to && to->FieldKind() == fkData) StoreActiveValue(to->Index(), from->Value());
  }
  return true;
}

int TIBCustomDataSet::ExecRowStatement(TIBSQL* s) {
  // A row written back whole would undo what another saved meanwhile in the
  // columns this user left alone.
  if (s->SQL().trimmed().startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive))
    throw EDatabaseError(
        QStringLiteral("Набор данных %1: изменение записи пишется только изменёнными полями").arg(Name()));
  return ExecRowText(s);
}

// Fills each parameter from the active row: :QTY takes the field's Value and :OLD_QTY the OldValue
// of the same field. A parameter that matches no field raises before anything is run.
int TIBCustomDataSet::ExecRowText(TIBSQL* s) {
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
  // The count is taken while the statement is still open, before Close.
  const int rows = s->RowsAffected();
  s->Close();
  return rows;
}

// Unlike ExecRowText, a parameter without a field is left as it is and raises nothing. When the
// statement returns no row, the fields keep their values.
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
      // Result columns that match no field, or a field that is not a data field, are passed over.
      // Null is stored as an unassigned value, the same form fetched rows have.
      if (f && f->FieldKind() == fkData) {
        QVariant v = s->Fields(i).AsVariant();
        StoreActiveValue(f->Index(), VarIsNull(v) ? QVariant() : f->Coerce(v));
      }
    }
  s->Close();
}

// An update object takes precedence over the dataset's own statements. A delete is not followed by
// a refresh, as its row is gone.
void TIBCustomDataSet::ApplyRow(TUpdateKind kind) {
  if (FUpdateObject) {
    FUpdateObject->Apply(kind);
  } else if (TIBSQL* s = OwnStatement(kind)) {
    if (kind == ukModify) {
      if (!ExecRowModify(s)) return;
    } else {
      ExecRowText(s);
    }
    TIBSQL* r = OwnRefresh();
    if (kind != ukDelete && r && !r->SQL().trimmed().isEmpty()) RefreshRow(r);
  } else {
    throw EDatabaseError(QStringLiteral("Набор данных %1: не задан объект изменения данных").arg(Name()));
  }
}

void TIBCustomDataSet::BeginRowWrite() {
  if (FWriteEach) FRowWrite = std::make_unique<TWriteScope>(FWriteEach);
}

void TIBCustomDataSet::EndRowWrite(bool commit) {
  // Moved out of the member first, so FRowWrite is empty for the next row even if Commit throws. A
  // scope that goes without Commit ends the write as not done.
  std::unique_ptr<TWriteScope> scope = std::move(FRowWrite);
  if (scope && commit) scope->Commit();
}

void TIBCustomDataSet::InternalPostRow(TRow* row, TUpdateKind kind) {
  TApplyRowScope scope(this, row);
  if (OnUpdateRecord) {
    // A handler that leaves the action alone is taken to have written the row; only uaFail and
    // uaAbort raise. ApplyRow is not run when a handler is set.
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
  // The rows to write are listed before the first statement runs, so a state changed by a handler
  // along the way neither adds a row nor drops one.
  std::vector<TRow*> pending;
  for (TRow& r : Rows())
    if (!r.Erased && r.Status != usUnmodified) pending.push_back(&r);
  for (TRow* row : pending) {
    const TUpdateKind kind = row->Status == usInserted ? ukInsert : row->Status == usDeleted ? ukDelete : ukModify;
    // Each attempt opens a new TApplyRowScope. Only uaRetry goes round again, and OnUpdateError
    // decides how often.
    for (;;) {
      TApplyRowScope scope(this, row);
      try {
        TUpdateAction a = uaApplied;
        if (OnUpdateRecord) OnUpdateRecord(this, kind, a);
        else ApplyRow(kind);
        // This error is caught just below, so a refusal by OnUpdateRecord reaches OnUpdateError
        // like a database error.
        if (a == uaFail || a == uaAbort)
          throw EDatabaseError(QStringLiteral("Набор данных %1: изменения не записаны").arg(Name()));
        break;
      } catch (const std::exception& e) {
        if (!OnUpdateError) throw;
        TUpdateAction a = uaFail;
        OnUpdateError(this, e, kind, a);
        if (a == uaRetry) continue;
        if (a == uaApplied || a == uaSkip) break;
        // The remaining rows are not tried, and what was already written stays in the caller's
        // transaction for it to commit or roll back.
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
// The write statements can be given new text while the dataset is open, since the loaded rows come
// from the SELECT alone.
void TIBDataSet::SetInsertSQL(const QString& text) { FInsert->SetSQL(text); }
void TIBDataSet::SetModifySQL(const QString& text) { FModify->SetSQL(text); }
void TIBDataSet::SetDeleteSQL(const QString& text) { FDelete->SetSQL(text); }
void TIBDataSet::SetRefreshSQL(const QString& text) { FRefresh->SetSQL(text); }

TIBSQL* TIBDataSet::OwnStatement(TUpdateKind kind) {
  return kind == ukInsert ? FInsert : kind == ukModify ? FModify : FDelete;
}
// Returned even when its text is empty; ApplyRow tests the text before it runs the refresh.
TIBSQL* TIBDataSet::OwnRefresh() { return FRefresh; }

// ---------------------------------------------------------------- TIBUpdateSQL

TIBUpdateSQL::TIBUpdateSQL(QObject* owner)
    : QObject(owner), FModify(new TIBSQL(this)), FInsert(new TIBSQL(this)), FDelete(new TIBSQL(this)),
      FRefresh(new TIBSQL(this)) {}

TIBUpdateSQL::~TIBUpdateSQL() {
  // SetUpdateObject calls back into SetDataSet of this object, which is still whole while the
  // destructor's body runs. A dataset that has since taken another update object is left alone.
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

// The result tells Apply whether to refresh: a modify reports whether it wrote, an insert or
// delete that did not raise gives true.
bool TIBUpdateSQL::ExecSQL(TUpdateKind kind) {
  if (!FDataSet) throw EDatabaseError(QStringLiteral("Объект изменения данных не связан с набором данных"));
  if (kind == ukModify) return FDataSet->ExecRowModify(Query(kind));
  FDataSet->ExecRowText(Query(kind));
  return true;
}

void TIBUpdateSQL::Apply(TUpdateKind kind) {
  // ExecSQL has to stand first: it raises when no dataset is tied, so FDataSet is set by the time
  // RefreshRow is called.
  if (ExecSQL(kind) && kind != ukDelete && !FRefresh->SQL().trimmed().isEmpty()) FDataSet->RefreshRow(FRefresh);
}
