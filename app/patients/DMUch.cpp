// The districts, their addresses and house lists: the three linked queries,
// their field rules and the writes on the house lists.
#include "DMUch.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "WriteScope.h"

#include <functional>

namespace {

// Stored columns of UCH. The list feeds the SELECT, the INSERT and UPDATE texts and the field
// objects, so a column added here reaches all of them; a joined column must stay out, or the
// writes would name a column that UCH doesn't have.
const char* const cUchCols[] = {"UCH_CD", "UCH_NMB", "UCH_NAME", "UCH_AGE_MORE_EQ", "UCH_AGE_LESS_EQ", "PODR_ID",
                                "DOCT_ID", "UCH_DT_DOCT", "UCH_DT_BEG", "UCH_DT_END", "LPU_ID"};
// Fields read through the joins and not written back. UchSelect spells the same names out by hand,
// so the two must be changed together.
const char* const cUchJoined[] = {"PODR_CD_JOIN", "PODR_NAME_JOIN", "DOCT_CD", "DOCT_SURNAME", "DOCT_NAME",
                                  "DOCT_PATRONYMIC"};
// Stored columns of UCHADDRHS, shared by the SELECT in OpenUchAddrHs, the update object and the
// field objects.
const char* const cHsCols[] = {"UCHAH_ID",       "UCH_CD",         "ADDR_ID",        "STRT_ID",
                               "UCHAH_HS_KEY",   "UCHAH_HS_NMB",   "UCHAH_HS_LIT",   "UCHAH_CRPS_NMB",
                               "UCHAH_CRPS_LIT", "UCHAH_STRN_NMB", "UCHAH_STRN_LIT"};
// The three number and letter pairs of a house row with their joined field.
struct THsPart {
  const char* Nmb;
  const char* Lit;
  // Calculated field, filled by NmbLitText for display; it isn't among cHsCols and so isn't
  // written.
  const char* Joined;
};
const THsPart cHsParts[] = {{"UCHAH_HS_NMB", "UCHAH_HS_LIT", "C_UCHAH_HS"},
                            {"UCHAH_CRPS_NMB", "UCHAH_CRPS_LIT", "C_UCHAH_CRPS"},
                            {"UCHAH_STRN_NMB", "UCHAH_STRN_LIT", "C_UCHAH_STRN"}};

// Takes the array by reference so that its length is deduced; a plain pointer would not match.
template <size_t N>
QStringList Names(const char* const (&cols)[N]) {
  QStringList out;
  for (const char* s : cols) out << QLatin1String(s);
  return out;
}

// Puts each name into the format and joins the results. Every %1 in the format is replaced, so "%1
// = :%1" with UCH_CD gives "UCH_CD = :UCH_CD".
QString Joined(const QStringList& cols, const QString& format, const QString& sep) {
  QStringList out;
  for (const QString& c : cols) out << format.arg(c);
  return out.join(sep);
}

// Builds the three write statements from one column list and attaches them to the query. The
// parameters carry the field names, and the OLD_ prefix asks for the value a field had before the
// edit.
TIBUpdateSQL* NewUpdate(QObject* owner, TIBQuery* q, const QString& name, const QString& table,
                        const QStringList& cols, const QString& key) {
  auto* upd = new TIBUpdateSQL(owner);
  upd->setObjectName(name);
  upd->SetInsertSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, cols.join(QStringLiteral(", ")), Joined(cols, QStringLiteral(":%1"), QStringLiteral(", "))));
  // The key is among the assigned columns too, while the row is found by its old value. Changing
  // UCH_CD from 5 to 7 therefore sets 7 where UCH_CD = 5.
  upd->SetModifySQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3")
                        .arg(table, Joined(cols, QStringLiteral("%1 = :%1"), QStringLiteral(", ")), key));
  upd->SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(table, key));
  q->SetUpdateObject(upd);
  return upd;
}

// One text for both the list and the refresh of a single row, so both return the same columns. The
// outer joins keep a district that has no department or doctor. The condition comes last, which
// lets a caller append ORDER BY to it.
QString UchSelect(const QString& where) {
  return QStringLiteral("SELECT ") + Joined(Names(cUchCols), QStringLiteral("Uch.%1"), QStringLiteral(", ")) +
         QStringLiteral(", Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, Doct.DOCT_CD, Doct.DOCT_SURNAME, Doct.DOCT_NAME, "
                        "Doct.DOCT_PATRONYMIC FROM UCH Uch "
                        "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = Uch.PODR_ID) "
                        "LEFT OUTER JOIN DOCT Doct ON (Doct.DOCT_ID = Uch.DOCT_ID) WHERE ") +
         where;
}

// The working date of the session, or today's date when gPrivVar isn't set.
QDate UchWorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }

QString FirstLetter(const TField* f) { return f->AsString().trimmed().left(1); }

// "12А" of a number and a letter.
QString NmbLitText(const TField* nmb, const TField* lit) {
  // A null number gives an empty text, so a part with neither number nor letter comes out empty;
  // HsBeforeDelete relies on this to leave out its caption.
  return QStringLiteral("%1%2").arg(nmb->IsNull() ? QString() : nmb->AsString(), lit->AsString().trimmed());
}

}  // namespace

// In SQL "= NULL" matches no row, so an address without a street needs IS NULL. That form has no
// parameter: a caller must bind the street only when it isn't null.
QString StrtIdCond(const QVariant& strtId, const QString& param) {
  return VarIsClear(strtId) ? QStringLiteral("IS NULL") : QStringLiteral("= :") + param;
}

// Advances the generator by 1 and returns the new value. The name goes into the text because an
// identifier can't be a parameter. Generators stand outside transaction control, so a rollback
// later leaves a gap in the numbers but no duplicate. The callers here hold a write transaction
// open around the call.
int GenId(TDtMdObj* obj, const QString& generator) {
  TIBSQL* q = obj->RunShared(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator), {}, true);
  const int id = q->Fields(0).AsInteger();
  q->Close();
  return id;
}

// ---------------------------------------------------------------- create

TDtMdUch::TDtMdUch(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), Qry(new TDtMdQry(this, dtMdObj)) {
  FAddrSrv = new TDtMdAddr(this, dtMdObj);
  // The order matters: SetupUch creates dSrcUch, which SetupUchAddr then uses as its master
  // source.
  SetupUch();
  SetupUchAddr();
  SetupUchAddrHs();
  SetupPrsUch();
  // Runs after the setup methods, when the queries that need the database and the transactions
  // exist.
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
}

TDtMdUch::~TDtMdUch() {
  // The address query lets go of dSrcUch first, as that source is deleted just below; each source
  // is likewise detached from its query before it goes.
  IBqryUchAddr->SetDataSource(nullptr);
  for (TDataSource* s : {dSrcUch, dSrcUchAddr, dSrcUchAddrHs}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

// Sets up the district list and its editing. A posted row passes UchBeforePost, stays in the
// update cache, and is then applied from AfterPost through UchUpdateRecord; a deleted row is
// confirmed first and applied from AfterDelete. Opening and closing the list carries the addresses
// and houses along.
void TDtMdUch::SetupUch() {
  IBqryUch = new TIBQuery(this);
  IBqryUch->SetName(QStringLiteral("IBqryUch"));
  IBqryUch->SetSQL(UchSelect(QStringLiteral("Uch.LPU_ID = :LPU_ID ORDER BY Uch.UCH_CD")));
  IBqryUch->SetCachedUpdates(true);
  IBupdUch = NewUpdate(this, IBqryUch, QStringLiteral("IBupdUch"), QStringLiteral("UCH"), Names(cUchCols),
                       QStringLiteral("UCH_CD"));
  // Re-reads one row by its code with the same joins, so the names beside the codes come back too.
  IBupdUch->SetRefreshSQL(UchSelect(QStringLiteral("Uch.UCH_CD = :UCH_CD")));
  for (const QString& c : Names(cUchCols) + Names(cUchJoined)) IBqryUch->AddField(c, ftUnknown);
  IBqryUch->AddField(QStringLiteral("C_DOCT_DESCR"), ftString, 64, fkCalculated);
  const std::pair<const char*, const char*> labels[] = {
      {"UCH_CD", "Код"}, {"UCH_NMB", "№ участка"}, {"UCH_NAME", "Наименование"}, {"UCH_AGE_MORE_EQ", "Возраст нач"},
      {"UCH_AGE_LESS_EQ", "Возраст кон"}, {"PODR_CD_JOIN", "Код подразд"}, {"PODR_NAME_JOIN", "Наименование подразд"},
      {"DOCT_CD", "Код врача"}, {"C_DOCT_DESCR", "ФИО врача"}, {"UCH_DT_DOCT", "Дата изменения"},
      {"UCH_DT_BEG", "Дата нач"}, {"UCH_DT_END", "Дата кон"}};
  for (const auto& [f, l] : labels) IBqryUch->FieldByName(QLatin1String(f))->SetDisplayLabel(QString::fromUtf8(l));
  // Keeps the date from being typed in; UchUpdateRecord sets it when the doctor changes.
  IBqryUch->FieldByName(QStringLiteral("UCH_DT_DOCT"))->SetReadOnly(true);
  IBqryUch->FieldByName(QStringLiteral("UCH_CD"))->OnSetText = [this](TField* f, const QString& t) { UchCdSetText(f, t); };
  for (const char* f : {"PODR_CD_JOIN", "DOCT_CD"})
    IBqryUch->FieldByName(QLatin1String(f))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  IBqryUch->FieldByName(QStringLiteral("UCH_DT_END"))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  IBqryUch->FieldByName(QStringLiteral("PODR_CD_JOIN"))->OnChange = [this](TField* f) { PodrCdChange(f); };
  // Validation runs before the change event: DoctCdValidate passes PrmVar to the check, and
  // DoctCdChange copies the doctor from it. Neither handler is complete without the other.
  IBqryUch->FieldByName(QStringLiteral("DOCT_CD"))->OnValidate = [this](TField* f) { DoctCdValidate(f); };
  IBqryUch->FieldByName(QStringLiteral("DOCT_CD"))->OnChange = [this](TField* f) { DoctCdChange(f); };
  IBqryUch->OnCalcFields = [](TDataSet* ds) {
    TField* d = ds->FieldByName(QStringLiteral("C_DOCT_DESCR"));
    // Without this test a district with no doctor would show the bare dots of the initials.
    if (ds->FieldByName(QStringLiteral("DOCT_ID"))->IsNull()) return d->Clear();
    d->SetAsString(QStringLiteral("%1 %2. %3.").arg(ds->FieldByName(QStringLiteral("DOCT_SURNAME"))->AsString().trimmed(),
                                                   FirstLetter(ds->FieldByName(QStringLiteral("DOCT_NAME"))),
                                                   FirstLetter(ds->FieldByName(QStringLiteral("DOCT_PATRONYMIC")))));
  };
  IBqryUch->OnNewRecord = [this](TDataSet* ds) { UchNewRecord(ds); };
  IBqryUch->BeforePost = [this](TDataSet* ds) { UchBeforePost(ds); };
  IBqryUch->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    UchUpdateRecord(ds, kind);
    // Reports the row as written, since UchUpdateRecord has already run the statement; the dataset
    // must not write it again.
    action = uaApplied;
  };
  IBqryUch->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    // The list is ordered by UCH_CD and a post may change that code, so the rows are read again
    // and the cursor is put back on the posted one.
    DataSetReopenLocate(ds, QStringLiteral("UCH_CD"));
  };
  IBqryUch->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с 'Код': ") + ds->FieldByName(QStringLiteral("UCH_CD"))->AsString() +
                     QStringLiteral(" ?")))
      throw EAbort();
  };
  IBqryUch->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
  IBqryUch->AfterOpen = [this](TDataSet*) { UchAfterOpen(); };
  IBqryUch->AfterClose = [this](TDataSet*) { UchAfterClose(); };
  dSrcUch = new TDataSource(IBqryUch);
}

// Sets up the address list of the current district. Addresses have no table of their own here:
// UCHADDRHS holds a row per house, and DISTINCT folds them, so 40 houses on one street show as one
// address. An address whose last house row is deleted therefore drops out of the list.
void TDtMdUch::SetupUchAddr() {
  IBqryUchAddr = new TIBQuery(this);
  IBqryUchAddr->SetName(QStringLiteral("IBqryUchAddr"));
  IBqryUchAddr->SetSQL(QStringLiteral(
      "SELECT DISTINCT UchAH.UCH_CD, UchAH.ADDR_ID, UchAH.STRT_ID, Kladr.KLADR_DESCR, Kladr.KLADR_ACTIVE, "
      "Strt.NAME AS STRT_NAME, Strt.SOCR AS STRT_SOCR, Strt.STRT_ACTIVE FROM UCHADDRHS UchAH "
      "LEFT OUTER JOIN KLADR Kladr ON (Kladr.ADDR_ID = UchAH.ADDR_ID) "
      "LEFT OUTER JOIN STRT Strt ON (Strt.STRT_ID = UchAH.STRT_ID) "
      "WHERE UchAH.UCH_CD = :UCH_CD ORDER BY Kladr.KLADR_DESCR, Strt.NAME"));
  // A folded row matches no single stored row, so changes go through AddUchAddr, ChangeUchAddr and
  // DelUchAddr instead.
  IBqryUchAddr->SetReadOnly(true);
  for (const char* c : {"UCH_CD", "ADDR_ID", "STRT_ID", "KLADR_DESCR", "KLADR_ACTIVE", "STRT_NAME", "STRT_SOCR",
                        "STRT_ACTIVE"})
    IBqryUchAddr->AddField(QLatin1String(c), ftUnknown);
  IBqryUchAddr->AddField(QStringLiteral("C_UCHA_ADDR_DESCR"), ftString, 240, fkCalculated);
  IBqryUchAddr->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_UCHA_ADDR_DESCR"))->SetAsString(TDtMdAddr::GetKladrDescrText(ds));
  };
  // Supplies :UCH_CD from the current district, so the addresses follow the district cursor.
  IBqryUchAddr->SetDataSource(dSrcUch);
  // The houses are reloaded both on opening and on each move of the cursor, as their query isn't
  // linked through a data source.
  IBqryUchAddr->AfterOpen = [this](TDataSet*) { OpenUchAddrHs(); };
  IBqryUchAddr->AfterScroll = [this](TDataSet*) { OpenUchAddrHs(); };
  IBqryUchAddr->AfterClose = [this](TDataSet*) { IBqryUchAddrHs->Close(); };
  dSrcUchAddr = new TDataSource(IBqryUchAddr);
}

// Sets up the house list without a SELECT: OpenUchAddrHs writes the text for each address, because
// the street condition changes its form.
void TDtMdUch::SetupUchAddrHs() {
  IBqryUchAddrHs = new TIBQuery(this);
  IBqryUchAddrHs->SetName(QStringLiteral("IBqryUchAddrHs"));
  IBqryUchAddrHs->SetCachedUpdates(true);
  IBupdUchAddrHs = NewUpdate(this, IBqryUchAddrHs, QStringLiteral("IBupdUchAddrHs"), QStringLiteral("UCHADDRHS"),
                             Names(cHsCols), QStringLiteral("UCHAH_ID"));
  for (const QString& c : Names(cHsCols)) IBqryUchAddrHs->AddField(c, ftUnknown);
  for (const THsPart& p : cHsParts) {
    // Four characters hold the longest text the setters let through: a number up to 999 and one
    // letter.
    IBqryUchAddrHs->AddField(QLatin1String(p.Joined), ftString, 4, fkCalculated);
    IBqryUchAddrHs->FieldByName(QLatin1String(p.Nmb))->OnSetText = [this](TField* f, const QString& t) { HsNmbSetText(f, t); };
    IBqryUchAddrHs->FieldByName(QLatin1String(p.Lit))->OnSetText = [this](TField* f, const QString& t) { HsLitSetText(f, t); };
  }
  const std::pair<const char*, const char*> labels[] = {
      {"C_UCHAH_HS", "Дом"}, {"C_UCHAH_CRPS", "Корпус"}, {"C_UCHAH_STRN", "Строен"},
      {"UCHAH_HS_NMB", "Дом"}, {"UCHAH_CRPS_NMB", "Корпус"}, {"UCHAH_STRN_NMB", "Строен"}};
  for (const auto& [f, l] : labels) IBqryUchAddrHs->FieldByName(QLatin1String(f))->SetDisplayLabel(QString::fromUtf8(l));
  IBqryUchAddrHs->OnCalcFields = [](TDataSet* ds) {
    for (const THsPart& p : cHsParts)
      ds->FieldByName(QLatin1String(p.Joined))
          ->SetAsString(NmbLitText(ds->FieldByName(QLatin1String(p.Nmb)), ds->FieldByName(QLatin1String(p.Lit))));
  };
  IBqryUchAddrHs->OnNewRecord = [this](TDataSet* ds) { HsNewRecord(ds); };
  IBqryUchAddrHs->BeforePost = [this](TDataSet* ds) { HsBeforePost(ds); };
  IBqryUchAddrHs->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    // The list is sorted by a key that the post may have changed, so it is read again and the row
    // found by its id.
    DataSetReopenLocate(ds, QStringLiteral("UCHAH_ID"));
  };
  IBqryUchAddrHs->BeforeDelete = [this](TDataSet* ds) { HsBeforeDelete(ds); };
  IBqryUchAddrHs->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
  dSrcUchAddrHs = new TDataSource(IBqryUchAddrHs);
}

// ---------------------------------------------------------------- districts

void TDtMdUch::OpenUch(int lpuId, const QVariant& key) {
  // Closed first so that the new LPU_ID takes effect on opening. The opening runs UchAfterOpen and
  // with it fills the address and house lists; a null key leaves the cursor where the opening put
  // it.
  IBqryUch->Close();
  IBqryUch->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
  IBqryUch->Open();
  if (!VarIsClear(key)) IBqryUch->Locate(QStringLiteral("UCH_CD"), key);
}

void TDtMdUch::UchNewRecord(TDataSet* ds) {
  ds->FieldByName(QStringLiteral("LPU_ID"))->SetValue(gGlbVar ? QVariant(gGlbVar->LpuId) : VarNull());
  ds->FieldByName(QStringLiteral("UCH_DT_BEG"))->SetValue(UchWorkDate());
}

// Turns the typed code into a number before it reaches the field. On a refusal the exception
// leaves both the field and UchCdValue as they were.
void TDtMdUch::UchCdSetText(TField* f, const QString& text) {
  QVariant value;
  QString msg;
  if (!StrToIntInRange(text.trimmed(), 2, value, msg)) throw EConvertError(msg);
  UchCdValue = value;
  f->SetValue(value);
}

// Throwing here stops the post before anything enters the update cache, and the row stays in edit.
// Only the first empty field is named.
void TDtMdUch::UchBeforePost(TDataSet* ds) {
  for (const auto& [field, label] : {std::pair{"UCH_CD", "Код"}, std::pair{"UCH_DT_BEG", "Дата нач"}})
    if (ds->FieldByName(QLatin1String(field))->IsNull())
      throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(label)));
}

// Turns the typed department code into the stored PODR_ID. The code and name are joined fields
// that aren't written, so the id set here is what links the district to its department; an emptied
// code clears that link. Codes are looked up within the current LPU only.
void TDtMdUch::PodrCdChange(TField* f) {
  TDataSet* ds = f->DataSet();
  TField* id = ds->FieldByName(QStringLiteral("PODR_ID"));
  TField* name = ds->FieldByName(QStringLiteral("PODR_NAME_JOIN"));
  if (f->IsNull()) {
    id->Clear();
    name->Clear();
    return;
  }
  TIBSQL* q = DtMdObj->RunShared(
      QStringLiteral("SELECT PODR_ID, PODR_NAME_JOIN FROM PODR WHERE (LPU_ID = :LPU_ID) AND (PODR_CD_JOIN = :PODR_CD_JOIN)"),
      {{QStringLiteral("LPU_ID"), gGlbVar ? gGlbVar->LpuId : -1}, {QStringLiteral("PODR_CD_JOIN"), f->AsString()}}, false);
  const bool found = !q->Eof();
  // Both values are copied out before the query is closed.
  const QVariant podrId = found ? q->Fields(0).AsVariant() : VarNull();
  const QVariant podrName = found ? q->Fields(1).AsVariant() : VarNull();
  q->Close();
  if (!found) return ShowErrorMsg(QStringLiteral("Значение поля Подразделение (Подразд) не найдено в справочнике"));
  id->SetValue(podrId);
  name->SetValue(podrName);
}

// The exception rejects the typed code, so DoctCdChange doesn't run for a doctor who failed the
// check.
void TDtMdUch::DoctCdValidate(TField* f) {
  QString err;
  if (!gDtMdValidate->ValidateDoctCd(f->Value(), false, 1, PrmVar, err)) throw Exception(err);
}

// Copies what the validation just left in PrmVar. DOCT_ID is the stored link; the names only
// refresh the display and the calculated description.
void TDtMdUch::DoctCdChange(TField* f) {
  TDataSet* ds = f->DataSet();
  const std::pair<const char*, const QVariant*> values[] = {{"DOCT_ID", &PrmVar.DoctId},
                                                            {"DOCT_SURNAME", &PrmVar.DoctSurname},
                                                            {"DOCT_NAME", &PrmVar.DoctName},
                                                            {"DOCT_PATRONYMIC", &PrmVar.DoctPatronymic}};
  for (const auto& [field, value] : values) ds->FieldByName(QLatin1String(field))->SetValue(*value);
}

// Dates the change of doctor and then writes the row. For a changed row, doctor 5 replaced by 7
// sets the working date, 5 kept as 5 leaves the date alone, and 5 emptied clears it. A new row
// gets the date only if it has a doctor; a delete touches nothing.
void TDtMdUch::UchUpdateRecord(TDataSet* ds, TUpdateKind kind) {
  TField* doct = ds->FieldByName(QStringLiteral("DOCT_ID"));
  TField* dtDoct = ds->FieldByName(QStringLiteral("UCH_DT_DOCT"));
  // An old value means something only for a changed row; for an insert or a delete it is taken as
  // null.
  const QVariant old = kind == ukModify ? doct->OldValue() : VarNull();
  const bool set = kind != ukDelete && !doct->IsNull() && (kind == ukInsert || VarIsClear(old) || old != doct->Value());
  const bool cleared = kind == ukModify && doct->IsNull() && !VarIsClear(old);
  // The date field is read-only for the grid only.
  dtDoct->SetReadOnly(false);
  if (set) dtDoct->SetValue(UchWorkDate());
  if (cleared) dtDoct->Clear();
  dtDoct->SetReadOnly(true);
  // Must come after the date is settled, as the statement takes its parameters from the fields.
  IBupdUch->Apply(kind);
}

void TDtMdUch::UchAfterOpen() {
  // In these masks 0 demands a digit and 9 lets the place stay blank. The start date thus needs a
  // full year, in line with UchBeforePost, while the end date may be left empty.
  IBqryUch->FieldByName(QStringLiteral("UCH_DT_BEG"))->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  IBqryUch->FieldByName(QStringLiteral("UCH_DT_END"))->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
  // Reopened so that the addresses belong to the newly read districts; its AfterOpen goes on to
  // load the houses.
  IBqryUchAddr->Close();
  IBqryUchAddr->Open();
}

void TDtMdUch::UchAfterClose() {
  IBqryUchAddrHs->Close();
  IBqryUchAddr->Close();
}

// ---------------------------------------------------------------- addresses

void TDtMdUch::InWriteTransaction(const std::function<void()>& work) {
  // Commit is reached only when work returns normally; an exception leaves the scope with nothing
  // committed.
  TWriteScope trans(DtMdObj->IBTrWrite());
  work();
  trans.Commit();
}

// For calls made straight from the interface: the error is shown here, and false tells the caller
// that the work wasn't committed.
bool TDtMdUch::InWriteTransactionShown(const std::function<void()>& work) {
  try {
    InWriteTransaction(work);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Since an address exists only through its house rows, adding one means inserting a first house,
// number 1, which the user can then edit or extend with LoadUchAddrHs. A null street is stored as
// null.
bool TDtMdUch::AddUchAddr(int uchCd, int addrId, const QVariant& strtId) {
  return InWriteTransactionShown([&] {
    QString key;
    // The key is made by the same function as in HsBeforePost, so this row sorts properly among
    // edited ones.
    HsKeyMake(1, VarNull(), VarNull(), VarNull(), VarNull(), VarNull(), key);
    LastSql = QStringLiteral(
        "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) "
        "VALUES (:UCHAH_ID, :UCH_CD, :ADDR_ID, :STRT_ID, 1, :UCHAH_HS_KEY)");
    DtMdObj->RunShared(LastSql, {{QStringLiteral("UCHAH_ID"), GenId(DtMdObj, QStringLiteral("GEN_UCHAH_ID"))},
                                 {QStringLiteral("UCH_CD"), uchCd},
                                 {QStringLiteral("ADDR_ID"), addrId},
                                 {QStringLiteral("STRT_ID"), strtId},
                                 {QStringLiteral("UCHAH_HS_KEY"), key}},
                       true)
        ->Close();
  });
}

// Moves all houses of the old address to the new one with a single UPDATE; their ids, numbers and
// sort keys stay. The new values have parameter names of their own because the old address is
// needed in the condition of the same statement.
bool TDtMdUch::ChangeUchAddr(int uchCd, int addrIdOld, int addrIdNew, const QVariant& strtIdOld,
                             const QVariant& strtIdNew) {
  return InWriteTransactionShown([&] {
    LastSql = QStringLiteral("UPDATE UCHADDRHS SET ADDR_ID = :ADDR_ID_NEW, STRT_ID = :STRT_ID_NEW WHERE (UCH_CD = :UCH_CD) "
                             "AND (ADDR_ID = :ADDR_ID) AND (STRT_ID %1)")
                  .arg(StrtIdCond(strtIdOld, QStringLiteral("STRT_ID")));
    TSqlParams params{{QStringLiteral("ADDR_ID_NEW"), addrIdNew},
                      {QStringLiteral("STRT_ID_NEW"), strtIdNew},
                      {QStringLiteral("UCH_CD"), uchCd},
                      {QStringLiteral("ADDR_ID"), addrIdOld}};
    // Follows the form of the condition: with old street 17 the text has :STRT_ID and five
    // parameters are bound, with a null street it says IS NULL and there are four.
    if (!VarIsClear(strtIdOld)) params.emplace_back(QStringLiteral("STRT_ID"), strtIdOld);
    DtMdObj->RunShared(LastSql, params, true)->Close();
  });
}

// Deletes every house row of the address in the district, which also takes the address out of the
// list.
bool TDtMdUch::DelUchAddr(int uchCd, int addrId, const QVariant& strtId) {
  return InWriteTransactionShown([&] {
    LastSql = QStringLiteral("DELETE FROM UCHADDRHS WHERE (UCH_CD = :UCH_CD) AND (ADDR_ID = :ADDR_ID) AND (STRT_ID %1)")
                  .arg(StrtIdCond(strtId, QStringLiteral("STRT_ID")));
    TSqlParams params{{QStringLiteral("UCH_CD"), uchCd}, {QStringLiteral("ADDR_ID"), addrId}};
    if (!VarIsClear(strtId)) params.emplace_back(QStringLiteral("STRT_ID"), strtId);
    DtMdObj->RunShared(LastSql, params, true)->Close();
  });
}

// Adds a range of plain house numbers to an address, skipping those already there, so a range can
// be loaded again to fill its gaps. The whole range is one transaction: a failure midway commits
// none of it. If first is above last, nothing is added and the result is still true.
bool TDtMdUch::LoadUchAddrHs(int uchCd, int addrId, const QVariant& strtId, int first, int last, int side) {
  // Side 0 takes odd numbers, 1 even ones, 2 both; with another value no number passes. For 1 to 6
  // and side 1 the houses are 2, 4 and 6.
  const auto onSide = [side](int n) { return (side == 0 && n % 2 != 0) || (side == 1 && n % 2 == 0) || side == 2; };
  return InWriteTransactionShown([&] {
    // Compares the number alone, so a house 12 with a letter or a building counts as 12 and no
    // plain 12 is added beside it.
    const QString findSql = QStringLiteral("SELECT UCHAH_ID FROM UCHADDRHS WHERE (UCH_CD = :UCH_CD) AND (ADDR_ID = :ADDR_ID) "
                                           "AND (STRT_ID %1) AND (UCHAH_HS_NMB = :UCHAH_HS_NMB)")
                                .arg(StrtIdCond(strtId, QStringLiteral("STRT_ID")));
    const QString insSql = QStringLiteral(
        "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) "
        "VALUES (:UCHAH_ID, :UCH_CD, :ADDR_ID, :STRT_ID, :UCHAH_HS_NMB, :UCHAH_HS_KEY)");
    for (int n = first; n <= last; ++n) {
      if (!onSide(n)) continue;
      TSqlParams params{{QStringLiteral("UCH_CD"), uchCd}, {QStringLiteral("ADDR_ID"), addrId},
                        {QStringLiteral("UCHAH_HS_NMB"), n}};
      if (!VarIsClear(strtId)) params.emplace_back(QStringLiteral("STRT_ID"), strtId);
      TIBSQL* q = DtMdObj->RunShared(findSql, params, true);
      const bool exists = !q->Eof();
      // The answer is kept in exists and the query closed before the next statement runs.
      q->Close();
      if (exists) continue;
      QString key;
      HsKeyMake(n, VarNull(), VarNull(), VarNull(), VarNull(), VarNull(), key);
      DtMdObj->RunShared(insSql, {{QStringLiteral("UCHAH_ID"), GenId(DtMdObj, QStringLiteral("GEN_UCHAH_ID"))},
                                  {QStringLiteral("UCH_CD"), uchCd},
                                  {QStringLiteral("ADDR_ID"), addrId},
                                  {QStringLiteral("STRT_ID"), strtId},
                                  {QStringLiteral("UCHAH_HS_NMB"), n},
                                  {QStringLiteral("UCHAH_HS_KEY"), key}},
                         true)
          ->Close();
    }
  });
}

// ---------------------------------------------------------------- houses

void TDtMdUch::OpenUchAddrHs() {
  // The text and parameters below are replaced for each address, so the previous list is closed
  // first. It stays closed when the district has no addresses.
  IBqryUchAddrHs->Close();
  if (!IBqryUchAddr->Active() || IBqryUchAddr->IsEmpty()) return;
  const QVariant strtId = IBqryUchAddr->FieldByName(QStringLiteral("STRT_ID"))->Value();
  // The street condition is either IS NULL or a parameter, which is why the text is rebuilt rather
  // than kept with new values. The rows come in the order of the key built by HsKeyMake.
  IBqryUchAddrHs->SetSQL(QStringLiteral("SELECT ") + Names(cHsCols).join(QStringLiteral(", ")) +
                         QStringLiteral(" FROM UCHADDRHS WHERE (UCH_CD = :UCH_CD) AND (ADDR_ID = :ADDR_ID) AND "
                                        "(STRT_ID %1) ORDER BY UCHAH_HS_KEY")
                             .arg(StrtIdCond(strtId, QStringLiteral("STRT_ID"))));
  IBqryUchAddrHs->ParamByName(QStringLiteral("UCH_CD")).SetAsVariant(IBqryUchAddr->FieldByName(QStringLiteral("UCH_CD"))->Value());
  IBqryUchAddrHs->ParamByName(QStringLiteral("ADDR_ID")).SetAsVariant(IBqryUchAddr->FieldByName(QStringLiteral("ADDR_ID"))->Value());
  if (!VarIsClear(strtId)) IBqryUchAddrHs->ParamByName(QStringLiteral("STRT_ID")).SetAsVariant(strtId);
  LastSql = IBqryUchAddrHs->SQL();
  IBqryUchAddrHs->Open();
}

// A new house belongs to the address under the cursor. A null street is copied as null, so the row
// meets the same IS NULL condition when the list is read again.
void TDtMdUch::HsNewRecord(TDataSet* ds) {
  for (const char* f : {"UCH_CD", "ADDR_ID", "STRT_ID"})
    ds->FieldByName(QLatin1String(f))->SetValue(IBqryUchAddr->FieldByName(QLatin1String(f))->Value());
}

// Completes the row before it enters the update cache. The sort key is rebuilt on every post, as
// any of its six parts may have been edited; this has to stand before the early return for rows
// that already have an id.
void TDtMdUch::HsBeforePost(TDataSet* ds) {
  QString key;
  const auto v = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->Value(); };
  HsKeyMake(v("UCHAH_HS_NMB"), v("UCHAH_HS_LIT"), v("UCHAH_CRPS_NMB"), v("UCHAH_CRPS_LIT"), v("UCHAH_STRN_NMB"),
            v("UCHAH_STRN_LIT"), key);
  ds->FieldByName(QStringLiteral("UCHAH_HS_KEY"))->SetAsString(key);
  TField* id = ds->FieldByName(QStringLiteral("UCHAH_ID"));
  if (!id->IsNull()) return;
  // The id is taken in a short transaction of its own, finished before AfterPost opens the one
  // that writes the row. It must be known by then, because AfterPost also finds the row again by
  // UCHAH_ID.
  TWriteScope trans(DtMdObj->IBTrWrite());
  id->SetValue(GenId(DtMdObj, QStringLiteral("GEN_UCHAH_ID")));
  trans.Commit();
}

void TDtMdUch::HsBeforeDelete(TDataSet* ds) {
  const QString crps = ds->FieldByName(QStringLiteral("C_UCHAH_CRPS"))->AsString();
  const QString strn = ds->FieldByName(QStringLiteral("C_UCHAH_STRN"))->AsString();
  // A caption appears only beside a part that has a value: house 12 with no building and structure
  // 2 is shown with "строен. 2" and without "корп.".
  const QString text = QStringLiteral("Дом: %1 %2 %3 %4 %5")
                           .arg(ds->FieldByName(QStringLiteral("C_UCHAH_HS"))->AsString(),
                                crps.isEmpty() ? QString() : QStringLiteral("корп."), crps,
                                strn.isEmpty() ? QString() : QStringLiteral("строен."), strn);
  if (!AskOkCancel(QStringLiteral("Удалить запись ?\r") + text)) throw EAbort();
}

// Empty text clears the number. Text such as 0, 1000 or 12А is refused with a message, and the
// field keeps its earlier value because nothing is assigned.
void TDtMdUch::HsNmbSetText(TField* f, const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return f->Clear();
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok || n < 1 || n > 999) return ShowErrorMsg(QStringLiteral("Значение номера должно быть в диапазоне 1..999"));
  f->SetValue(n);
}

void TDtMdUch::HsLitSetText(TField* f, const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return f->Clear();
  QString upper;
  // Only a one-character text is passed on as typed; a longer one goes in as an empty string. The
  // field takes the form returned in upper, and only if the check succeeds.
  if (CheckLitChar(t.size() == 1 ? t : QString(), upper)) f->SetAsString(upper);
}
