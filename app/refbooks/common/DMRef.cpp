/*
 * Turns TRefBookDef rows into live datasets: MakeBook writes the SQL for a definition, creates the
 * fields and hangs the checks and apply steps on the dataset's events, so a window that edits a
 * book runs these rules without calling them. Edits are cached in the dataset and reach the
 * database only from the AfterPost and AfterDelete handlers, through the one write transaction,
 * while the selects run in the read transaction. The remaining methods are shared helpers for
 * refreshing a book with another SQL, running work in the write transaction and finding rows that
 * still use a code.
 */
#include "DMRef.h"

#include "AppProc.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "AppDef.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PrmDelWithReplace.h"

TDtMdRef* gDtMdRef = nullptr;

namespace {
// The text of the delete question's value: a date as a date, else as typed.
QString QuestionText(const TField* f) {
  if (f->IsNull()) return QString();
  if (f->DataType() == ftDate || f->DataType() == ftDateTime)
    return f->AsDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
  // Trimming drops the blanks that pad fixed-width codes, so they don't show inside the question.
  return f->AsString().trimmed();
}

// Every %1 in the format takes the same part, so "%1 = :OLD_%1" with the parts A and B and the
// separator " AND " gives "A = :OLD_A AND B = :OLD_B".
QString Joined(const QStringList& parts, const QString& format, const QString& sep) {
  QStringList out;
  for (const QString& p : parts) out << format.arg(p);
  return out.join(sep);
}
}  // namespace

TDtMdRef::TDtMdRef(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), CtgJbLevel(new TRefData()) {
  setObjectName(QStringLiteral("DtMdRef"));
  Qry = new TDtMdQry(this, DtMdObj);
  AppProcObj = new TAppProcObj(DtMdObj);
  for (const TRefBookDef& def : PlainBooks()) MakeBook(def);
  // The casts are unchecked: a name must match its definition exactly, or the member stays null,
  // and IBDSContr alone has to come from a definition with OwnStatements set, since MakeBook
  // otherwise creates a TIBQuery.
  IBDSContr = static_cast<TIBDataSet*>(Book(QStringLiteral("IBDSContr")));
  IBqryCategAge = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryCategAge")));
  IBqryDispCause = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryDispCause")));
  IBqryDocum = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryDocum")));
  IBqryDocumPers = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryDocumPers")));
  IBqryDSType = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryDSType")));
  IBqryHoliday = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryHoliday")));
  IBqryHospGoal = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryHospGoal")));
  IBqryHTM = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryHTM")));
  IBqryMedHlpTp = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryMedHlpTp")));
  IBqryPayKind = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryPayKind")));
  IBqryPolicyTp = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryPolicyTp")));
  IBqryPrfBed = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryPrfBed")));
  IBqryRCCW = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryRCCW")));
  IBqryReg72 = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryReg72")));
  IBqryRegion = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryRegion")));
  IBqryResInsp = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryResInsp")));
  IBqrySizeQtty = static_cast<TIBQuery*>(Book(QStringLiteral("IBqrySizeQtty")));
  IBqrySuffix = static_cast<TIBQuery*>(Book(QStringLiteral("IBqrySuffix")));
  IBqryTypePay = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryTypePay")));
  IBqryUslGrp = static_cast<TIBQuery*>(Book(QStringLiteral("IBqryUslGrp")));
  MakeCaseBooks();
  MakePersBooks();
  MakeJobBooks();
  // Connections are set once all the Make calls are done, because these helpers get the module as
  // a whole and not a single dataset.
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  IBDataSetSetWriteTransaction(IBDSContr, DtMdObj->IBTrWrite());
  LastError.clear();
}

TDtMdRef::~TDtMdRef() {
  // The detail queries are children of this object and outlive the destructor body, so they must
  // let go of their data sources before those are deleted below.
  IBqryDispTpRslt->SetDataSource(nullptr);
  IBqryMdPrsSetItm->SetDataSource(nullptr);
  IBqryRqstPodr->SetDataSource(nullptr);
  delete dSrcJob;
  delete dSrcDispTp;
  delete dSrcMdPrsSet;
  delete AppProcObj;
  delete CtgJbLevel;
  // Cleared only when it points here, so destroying another instance leaves the global intact.
  if (gDtMdRef == this) gDtMdRef = nullptr;
}

TIBCustomDataSet* TDtMdRef::Book(const QString& name) const {
  return findChild<TIBCustomDataSet*>(name, Qt::FindDirectChildrenOnly);
}

TIBUpdateSQL* TDtMdRef::UpdateObject(const QString& name) const {
  TIBCustomDataSet* ds = Book(name);
  return ds ? ds->UpdateObject() : nullptr;
}

TIBCustomDataSet* TDtMdRef::MakeBook(const TRefBookDef& def) {
  // OLD_ parameters carry the key as it was before the edit, so a row is still found when its key
  // column is changed. For table T with columns A, B and key A the update reads "UPDATE T SET A =
  // :A, B = :B WHERE A = :OLD_A".
  const QStringList keys = SplitFieldNames(def.WriteKey.isEmpty() ? def.Key : def.WriteKey);
  const QString where = QStringLiteral(" WHERE ") + Joined(keys, QStringLiteral("%1 = :OLD_%1"), QStringLiteral(" AND "));
  const QString modify = QStringLiteral("UPDATE %1 SET %2").arg(def.Table, Joined(def.Columns, QStringLiteral("%1 = :%1"), QStringLiteral(", "))) + where;
  const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(def.Table, def.Columns.join(QStringLiteral(", ")),
                                  Joined(def.Columns, QStringLiteral(":%1"), QStringLiteral(", ")));
  const QString del = QStringLiteral("DELETE FROM %1").arg(def.Table) + where;
  const QString select = !def.Select.isEmpty() ? def.Select
                         : QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(def.Columns.join(QStringLiteral(", ")), def.Table, def.Order);
  TIBCustomDataSet* ds;
  if (def.OwnStatements) {
    auto* d = new TIBDataSet(this);
    d->SetSelectSQL(select);
    d->SetModifySQL(modify);
    d->SetInsertSQL(insert);
    d->SetDeleteSQL(del);
    ds = d;
  } else {
    auto* q = new TIBQuery(this);
    q->SetSQL(select);
    auto* upd = new TIBUpdateSQL(this);
    // IBqryHTM gets an update object named IBupdHTM.
    upd->setObjectName(QString(def.Name).replace(QStringLiteral("IBqry"), QStringLiteral("IBupd")));
    upd->SetModifySQL(modify);
    upd->SetInsertSQL(insert);
    upd->SetDeleteSQL(del);
    q->SetUpdateObject(upd);
    ds = q;
  }
  ds->SetName(def.Name);
  ds->SetCachedUpdates(true);
  // The fields are created before the dataset is opened, so that labels and handlers can be
  // attached to them here. Joined fields are added too but appear in none of the write statements
  // built above.
  for (const QString& c : def.Columns + def.Joined) ds->AddField(c, ftUnknown);
  for (const TRefBookDef::TRequired& r : def.Required)
    if (!r.Label.isEmpty()) ds->FieldByName(r.Field)->SetDisplayLabel(r.Label);
  if (!def.CodeField.isEmpty()) {
    const int varType = def.CodeVarType;
    ds->FieldByName(def.CodeField)->OnSetText = [this, varType](TField* f, const QString& text) {
      SetCodeText(f, text, varType);
    };
  }
  // An end date typed as the empty mask clears the field.
  for (const QString& c : def.Columns)
    if (c.endsWith(QLatin1String("_DT_END")))
      ds->FieldByName(c)->OnSetText = [](TField* f, const QString& text) {
        if (QString(text).remove(QLatin1Char(' ')).remove(QLatin1Char('.')).remove(QLatin1Char('_')).isEmpty()) f->Clear();
        else f->SetAsString(text);
      };
  // The def lives in the static table, so the handlers may keep a pointer to it.
  const TRefBookDef* d = &def;
  if (def.NewRow) ds->OnNewRecord = [this, d](TDataSet* s) { d->NewRow(this, s); };
  ds->BeforePost = [this, d](TDataSet* s) { CheckRequired(*d, s); };
  ds->AfterPost = [this, d](TDataSet* s) { ApplyPost(*d, s); };
  ds->BeforeDelete = [this, d](TDataSet* s) { AskDelete(*d, s); };
  ds->AfterDelete = [this](TDataSet* s) { ApplyDelete(s); };
  // Has to stay after the assignments above, which would otherwise overwrite handlers set by the
  // definition.
  if (def.Extra) def.Extra(this, ds);
  return ds;
}

// On a refused text the exception leaves before the assignments, so both the field and CodeValue
// keep their former values and LastError holds the message.
void TDtMdRef::SetCodeText(TField* field, const QString& text, int varType) {
  QVariant value;
  QString msg;
  if (!StrToIntInRange(text.trimmed(), varType, value, msg)) {
    LastError = msg;
    throw EConvertError(msg);
  }
  CodeValue = value;
  field->SetValue(value);
}

// Stops at the first missing field, and the exception thrown from BeforePost is what prevents the
// post. With Box the user has already seen the message, so the silent EAbort follows; without it
// the exception carries the text itself.
void TDtMdRef::CheckRequired(const TRefBookDef& def, TDataSet* ds) {
  for (const TRefBookDef::TRequired& r : def.Required) {
    const TField* f = ds->FieldByName(r.Field);
    // With EmptyText a value of blanks alone counts as missing; without it only Null does.
    const bool missing = r.EmptyText ? f->AsString().trimmed().isEmpty() : f->IsNull();
    if (!missing) continue;
    const QString msg = r.Message.isEmpty() ? QStringLiteral("Не указано значение поля '%1'").arg(r.Label) : r.Message;
    if (!def.Box) throw Exception(msg);
    ShowErrorMsg(msg);
    throw EAbort();
  }
  if (def.Check) def.Check(this, ds);
}

void TDtMdRef::AskDelete(const TRefBookDef& def, TDataSet* ds) {
  QString text = def.Question;
  for (const QString& f : SplitFieldNames(def.QuestionField.isEmpty() ? def.Key : def.QuestionField))
    text = text.arg(QuestionText(ds->FieldByName(f)));
  if (!AskOkCancel(text)) throw EAbort();
}

void TDtMdRef::ApplyPost(const TRefBookDef& def, TDataSet* ds) {
  // Must be read before the updates are applied, as applying them can itself start and end the
  // transaction. A reopen under the caller's transaction would select through the read
  // transaction, which can't see the uncommitted row.
  const bool callers = DtMdObj->IBTrWrite()->InTransaction();
  ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
  // With the caller's transaction the rows stay pending until his commit.
  if (!callers) DataSetReopenLocate(ds, def.Key);
}

void TDtMdRef::ApplyDelete(TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); }

bool TDtMdRef::InWriteTrans(const std::function<void()>& work) {
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  return RunInWriteTrans(tr, this, [&] {
    // A transaction that is already active is joined, not started a second time.
    if (!tr->InTransaction()) tr->StartTransaction();
    work();
    return true;
  });
}

QDate TDtMdRef::WorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }

// On Cancel both output arguments keep their old values; on a plain delete replaceCode is emptied.
bool TDtMdRef::AskDelWithReplace(const QString& code, const QString& descr, bool& withReplace, QString& replaceCode) {
  TfrmPrmDelWithReplace dlg(nullptr, code, descr);
  if (dlg.exec() != QDialog::Accepted) return false;
  withReplace = dlg.IsDelWithReplace;
  replaceCode = withReplace ? dlg.ObjCdReplace : QString();
  return true;
}

QString TDtMdRef::PeriodFilter(const QString& filter, bool actualOnly, const QDate& onDate) {
  // A single arg call replaces every %1, so one date fills both ends of the period: 5 March 2024
  // goes in twice as 05.03.2024.
  return actualOnly ? filter.arg(onDate.toString(QStringLiteral("dd.MM.yyyy"))) : QString();
}

void TDtMdRef::ReopenWith(TIBQuery* q, const QString& sql, const QString& keyField, const QVariant& key) {
  // Stored before the open, so the text of a statement that fails can still be read from LastSql.
  LastSql = sql;
  q->SetSQL(sql);
  q->Open();
  if (!keyField.isEmpty() && !VarIsClear(key)) q->Locate(keyField, key);
}

// Call it before ReopenWith, while the query still stands on the old row. A closed or empty query
// gives Null, and ReopenWith then skips the locate.
QVariant TDtMdRef::KeyToKeep(TIBQuery* q, const QString& keyField, const QVariant& keyValue) {
  if (!VarIsClear(keyValue)) return keyValue;
  if (q->Active() && !q->IsEmpty()) return q->FieldByName(keyField)->Value();
  return VarNull();
}

QString TDtMdRef::DependentTable(const QString& column, const QString& ownTable, const QVariant& value) {
  // System tables and views are left out, and the sort makes the table reported the first by name
  // when several use the value.
  static const QString tablesSql = QStringLiteral(
      "SELECT TRIM(RF.RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS RF "
      "INNER JOIN RDB$RELATIONS R ON (R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME) "
      "WHERE (RF.RDB$FIELD_NAME = :COL) AND (RF.RDB$RELATION_NAME <> :OWN) AND (R.RDB$SYSTEM_FLAG = 0) "
      "AND (R.RDB$VIEW_BLR IS NULL) ORDER BY 1");
  // Inside an active write transaction the search must read there too, to take account of changes
  // not yet committed.
  const bool onWrite = DtMdObj->IBTrWrite()->InTransaction();
  QStringList tables;
  TIBSQL* q = DtMdObj->RunShared(tablesSql, {{"COL", column}, {"OWN", ownTable}}, onWrite);
  // All names are collected and the query closed before the tables are probed, so two shared
  // statements are never open at once.
  for (; !q->Eof(); q->Next()) tables << q->Fields(0).AsString().trimmed();
  q->Close();
  for (const QString& table : tables) {
    // Identifiers can't be bound as parameters, so they go into the text in quotes, which makes
    // the column name case-sensitive; the value itself is bound. A Null value equals nothing in
    // SQL, so the result is then empty.
    q = DtMdObj->RunShared(QStringLiteral("SELECT FIRST 1 1 FROM \"%1\" WHERE \"%2\" = :VAL").arg(table, column),
                           {{"VAL", value}}, onWrite);
    const bool found = !q->Eof();
    q->Close();
    if (found) return table;
  }
  return QString();
}
