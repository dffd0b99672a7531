/*
 * Collects helpers that work on datasets from outside through their public calls. The binding
 * functions walk a data module's direct children and point them at a database or transaction, and
 * further ones generate update statements and route a dataset's writes to a separate transaction.
 * The state helpers test State() first, so a call in an unsuitable state mostly does nothing. The
 * copy routines lift the memory table's read-only flag, fill it and set the flag again.
 */
#include "DTools2DataSet.h"

#include "ClientDataSet.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <utility>

namespace {

// Picks children by dynamic_cast, so classes derived from T are included, but grandchildren are
// not visited. fn must not add or remove children of owner, because the loop runs over the live
// child list.
template <class T, class F>
void ForOwned(QObject* owner, F fn) {
  for (QObject* c : owner->children())
    if (auto* t = dynamic_cast<T*>(c)) fn(t);
}

// String-field sizes set at run time by the data modules that widen names.
const std::pair<const char*, int> FieldSizeLst[] = {
    {"C_PRS_DESCR", 160},   {"CNTRCT_PAR_NAME", 40}, {"CNTRCT_PAR_PATRONYMIC", 40},
    {"CNTRCT_PAR_SURNAME", 40}, {"JOB_CD", 6},       {"JOB_NAME", 240},
    {"PRS_NAME", 40},       {"PRS_NAME_PAR", 40},    {"PRS_SURNAME", 40},
    {"PRS_SURNAME_PAR", 40}, {"PRS_PATRONYMIC", 40}, {"PRS_PATRONYMIC_PAR", 40},
};

}  // namespace

void DtMdSetDatabase(QObject* dm, TIBDatabase* db) {
  ForOwned<TIBTransaction>(dm, [db](TIBTransaction* t) { t->SetDefaultDatabase(db); });
  ForOwned<TIBCustomDataSet>(dm, [db](TIBCustomDataSet* d) { d->SetDatabase(db); });
  ForOwned<TIBSQL>(dm, [db](TIBSQL* s) { s->SetDatabase(db); });
}

void DtMdSetTransaction(QObject* dm, TIBTransaction* tr) {
  ForOwned<TIBCustomDataSet>(dm, [tr](TIBCustomDataSet* d) { d->SetTransaction(tr); });
}

void DtMdSetWriteTransaction(QObject* dm, TIBTransaction* tr) {
  ForOwned<TIBUpdateSQL>(dm, [tr](TIBUpdateSQL* u) { UpdateSqlSetTransaction(u, tr); });
  // Standalone statements count as writers here; DtMdSetTransaction leaves them alone and moves
  // only the datasets.
  ForOwned<TIBSQL>(dm, [tr](TIBSQL* s) { s->SetTransaction(tr); });
}

void UpdateSqlSetTransaction(TIBUpdateSQL* upd, TIBTransaction* tr) {
  for (TUpdateKind k : {ukModify, ukInsert, ukDelete}) upd->Query(k)->SetTransaction(tr);
  // The refresh reads the row just written: it must see that transaction.
  upd->RefreshQuery()->SetTransaction(tr);
}

namespace {
QString JoinedAs(const QStringList& names, const QString& format, const QString& sep) {
  QStringList out;
  // arg() replaces every occurrence of %1, so "%1 = :%1" with NAME gives "NAME = :NAME".
  for (const QString& n : names) out << format.arg(n);
  return out.join(sep);
}
}  // namespace

void UpdateSqlSetStatements(TIBUpdateSQL* upd, const QString& table, const QStringList& columns,
                            const QStringList& keys) {
  // Rows are found by the old key values, so an update that changes the key still hits its row.
  // For table T, columns ID and NAME and key ID, the modify text is UPDATE T SET ID = :ID, NAME =
  // :NAME WHERE ID = :OLD_ID.
  const QString where = JoinedAs(keys, QStringLiteral("%1 = :OLD_%1"), QStringLiteral(" AND "));
  upd->SetInsertSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, columns.join(QStringLiteral(", ")),
                             JoinedAs(columns, QStringLiteral(":%1"), QStringLiteral(", "))));
  upd->SetModifySQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(table, JoinedAs(columns, QStringLiteral("%1 = :%1"), QStringLiteral(", ")), where));
  upd->SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where));
}

void IBDataSetSetWriteTransaction(TIBDataSet* ds, TIBTransaction* tr) {
  for (TIBSQL* s : {ds->QInsert(), ds->QModify(), ds->QDelete(), ds->QRefresh()}) s->SetTransaction(tr);
}

void SetBrowseParams(TIBTransaction* tr) {
  tr->Params() = QStringList{QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                             QStringLiteral("nowait")};
}

void SetWriteEachParams(TIBTransaction* w) {
  w->Params() = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
  w->SetAllowAutoStart(false);
}

void IBDataSetWriteEachChange(TIBDataSet* ds, TIBTransaction* w) {
  SetWriteEachParams(w);
  // A transaction that already has a database keeps it; otherwise it takes the dataset's, so w can
  // serve the statements bound to it next.
  if (!w->DefaultDatabase() && ds->Database()) w->SetDefaultDatabase(ds->Database());
  IBDataSetSetWriteTransaction(ds, w);
  ds->SetWriteEachChange(w);
}

int GetFieldSize(const QString& fieldName) {
  for (const auto& [name, size] : FieldSizeLst)
    if (fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return size;
  return -1;
}

void DtMdApplyFieldSizes(QObject* dm) {
  ForOwned<TDataSet>(dm, [](TDataSet* ds) {
    for (int i = 0; i < ds->FieldCount(); ++i) {
      TField* f = ds->Field(i);
      // The type is tested before the name, so a field of another type that shares a listed name
      // keeps its size.
      const int size = f->DataType() == ftString ? GetFieldSize(f->FieldName()) : -1;
      if (size > 0) f->SetSize(size);
    }
  });
}

bool DataSetFindText(const QString& text, int mode, TDataSet* ds, const QStringList& fieldNames) {
  // Mode 1 steps off the current record first, so repeating the search moves on instead of finding
  // the same record again.
  if (mode == 0) ds->First();
  else if (mode == 1) ds->Next();
  const QString up = text.toUpper();
  std::vector<TField*> fields;
  for (const QString& n : fieldNames) fields.push_back(ds->FieldByName(n));
  for (; !ds->Eof(); ds->Next()) {
    for (TField* f : fields)
      if (f->AsString().toUpper().contains(up)) return true;
  }
  // Without a match the dataset is left at its end; a caller that wants the old record back has to
  // remember it beforehand.
  return false;
}

bool DataSetHasField(TDataSet* ds, const QString& fieldName) {
  // Names are compared with case here, unlike in GetFieldSize.
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (ds->Field(i)->FieldName() == fieldName) return true;
  return false;
}

static bool Editing(TDataSet* ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }

void DataSetEnsureEdit(TDataSet* ds) {
  if (!Editing(ds)) ds->Edit();
}

void DataSetPostIfEdit(TDataSet* ds) {
  if (Editing(ds)) ds->Post();
}

void DataSetCancelEdit(TDataSet* ds) {
  if (ds->State() != dsBrowse) ds->Cancel();
}

bool DataSetCheckBrowse(TDataSet* ds) {
  // A closed dataset has nothing pending and counts as settled. Otherwise the result tells whether
  // CheckBrowseMode really ended the edit.
  if (!ds->Active()) return true;
  ds->CheckBrowseMode();
  return !Editing(ds);
}

void DataSetSetMode(TDataSet* ds, int mode) {
  if (!ds->Active()) return;
  // Modes 2 and 3 start only from browsing, so an edit or insert already under way is not
  // disturbed.
  if (mode == 1 && Editing(ds)) ds->Post();
  else if (mode == 2 && ds->State() == dsBrowse) ds->Edit();
  else if (mode == 3 && ds->State() == dsBrowse) ds->Insert();
}

bool DataSetIsModified(TDataSet* ds) {
  // A new record counts as modified even before a value is entered. Otherwise the new and old
  // values of the data fields decide, and fields of other kinds are ignored.
  if (ds->State() == dsInsert) return true;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Field(i);
    if (f->FieldKind() == fkData && !VarSame(f->NewValue(), f->OldValue())) return true;
  }
  return false;
}

void CdsFieldClear(TClientDataSet* cds, const QString& fieldName) {
  // Only a browsing table is switched to edit; a record being inserted stays an insert.
  if (cds->State() == dsBrowse) cds->Edit();
  cds->FieldByName(fieldName)->Clear();
}

void DataSetReopenLocate(TDataSet* ds, const QString& keyFields) {
  DataSetReopenLocate(ds, SplitFieldNames(keyFields));
}

void DataSetReopenLocate(TDataSet* ds, const QStringList& keyFields) {
  QVariantList keys;
  // Read before Close, while the current record still exists. A closed dataset supplies nulls, so
  // the key list keeps its length.
  for (const QString& k : keyFields) keys << (ds->Active() ? ds->FieldByName(k)->Value() : VarNull());
  ds->Close();
  ds->Open();
  if (keyFields.isEmpty()) return;
  // One key is passed as a plain value, several as a list in the order of the names: "ID" with 5,
  // but "A;B" with (5, 7).
  ds->Locate(keyFields.join(QLatin1Char(';')), keys.size() == 1 ? keys.first() : QVariant(keys));
}

void IBQueryToCds(TDataSet* qry, TClientDataSet* cds) {
  cds->SetReadOnly(false);
  if (!cds->Active()) {
    cds->FieldDefs.Clear();
    for (int i = 0; i < qry->FieldCount(); ++i)
      if (qry->Field(i)->FieldKind() == fkData)
        cds->FieldDefs.Add(qry->Field(i)->FieldName(), qry->Field(i)->DataType(), qry->Field(i)->Size());
    cds->CreateDataSet();
  } else {
    // An open table keeps its fields and loses only its rows; a closed one is defined from the
    // query's data fields.
    cds->EmptyDataSet();
  }
  // Taken before the loop, which moves the query to its end; the record is restored below if the
  // bookmark is still valid.
  const TBookmark bm = qry->GetBookmark();
  cds->DisableControls();
  qry->DisableControls();
  const int n = std::min(qry->FieldCount(), cds->FieldCount());
  for (qry->First(); !qry->Eof(); qry->Next()) {
    // Each row is appended and posted like a user's edit, so the post checks and the change log
    // apply, unlike the bulk load in QryToCds.
    cds->Append();
    for (int i = 0; i < n; ++i) {
      // A read-only field would stand in the way of the copy; the flag is not set back afterwards.
      cds->Field(i)->SetReadOnly(false);
      cds->Field(i)->SetValue(qry->Field(i)->Value());
    }
    cds->Post();
  }
  if (qry->BookmarkValid(bm)) qry->GotoBookmark(bm);
  qry->EnableControls();
  cds->EnableControls();
  cds->SetReadOnly(true);
}

void QryToCds(TDataSet* qry, TClientDataSet* cds) {
  qry->First();
  cds->SetReadOnly(false);
  // Closing makes LoadFromDataSet define the fields anew from the query instead of fitting the
  // rows to the old ones.
  cds->Close();
  cds->LoadFromDataSet(qry);
  // Loaded rows already count as unchanged; this keeps later changes out of the log.
  cds->SetLogChanges(false);
  cds->SetReadOnly(true);
}
