/*
 * Loads one referral row of PERSDIR for editing, checks each field as it is entered, and writes
 * the row back or deletes it. The query works with cached updates: edits go through the validate
 * and change handlers attached after each open, and reach the database when the row is saved. A
 * check leaves what it found in PrmVar (gVarPrm for the institution), and the change handler that
 * follows copies it into the row's descriptive columns, so the two must run back to back. A
 * referral code of -1 means a new record, whose real code is drawn from a generator during the
 * check before saving.
 */
#include "DMPrsDirEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "GarvioProc.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "UnVarPrm.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <functional>

namespace {

// The stored columns apart from the key PRSDIR_CD, shared by the SELECT, INSERT and UPDATE
// builders. Each name also serves as the parameter name, so a column added here is read and
// written with no other change to the SQL.
const QStringList cColumns = {
    "PRS_CD",        "PRSDIR_DT",    "PRSDIR_DT_END",   "PRSDIR_NMB",    "LPU_ID",      "PODR_ID",
    "RGN_CD",        "DSUN_CD",      "JOB_ID",          "PRSDIR_SM",     "PRSINS_ID",   "CNTRCTTP_ID",
    "PRSDIR_TAL_DT", "PRSDIR_TAL_NMB", "PRSDIR_PRSCS_DT", "DIRKND_ID",   "MTHDGNSTD_ID", "OPER_ID",
    "MDPRSSET_ID",   "PRSDIR_DESCR", "PRSDIR_MSE"};

// The joined columns serve display and entry by code and are not written back. RGN_CD_LPU is the
// institution's own region, aliased to keep it apart from the referral's RGN_CD. FIRST 1 keeps the
// diagnosis subquery to a single value even if several DIAGNS rows share the code.
QString SelectSql() {
  QStringList cols{"D.PRSDIR_CD"};
  for (const QString& c : cColumns) cols << "D." + c;
  return QStringLiteral(
             "SELECT %1, P.PODR_CD_JOIN, P.PODR_NAME_JOIN, L.RGN_CD AS RGN_CD_LPU, L.LPU_CD, L.LPU_NAME, "
             "R.RGN_NAME, R.RGN_SOCR, J.JOB_CD_JOIN, J.JOB_NAME_JOIN, I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB, "
             "I.PRSINS_DT_BEG, I.PRSINS_DT_END, C.INSC_CDE, C.INSC_NAME, T.TPP_NAME, "
             "(SELECT FIRST 1 G.DS_NAME_JOIN FROM DIAGNS G WHERE G.DSUN_CD = D.DSUN_CD) AS C_DSUN_DESCR, "
             "O.OPER_CD, O.OPER_NAME, M.MDPRSSET_DESCR "
             "FROM PERSDIR D LEFT OUTER JOIN PODR P ON (P.PODR_ID = D.PODR_ID) "
             "LEFT OUTER JOIN LPU L ON (L.LPU_ID = D.LPU_ID) LEFT OUTER JOIN REGION R ON (R.RGN_CD = D.RGN_CD) "
             "LEFT OUTER JOIN JOB J ON (J.JOB_ID = D.JOB_ID) LEFT OUTER JOIN PERSINS I ON (I.PRSINS_ID = D.PRSINS_ID) "
             "LEFT OUTER JOIN INSCOMP C ON (C.INSC_CD = I.INSC_CD) LEFT OUTER JOIN TYPEPAY T ON (T.TPP_CD = I.TPP_CD) "
             "LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = D.OPER_ID) "
             "LEFT OUTER JOIN MEDPERSSET M ON (M.MDPRSSET_ID = D.MDPRSSET_ID) "
             "WHERE D.PRSDIR_CD = :PRSDIR_CD")
      .arg(cols.join(QStringLiteral(", ")));
}

// Puts the key in front of the shared columns, giving "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD,
// ...) VALUES (:PRSDIR_CD, :PRS_CD, ...)".
QString InsertSql() {
  const QStringList cols = QStringList{"PRSDIR_CD"} + cColumns;
  QStringList params;
  for (const QString& c : cols) params << ":" + c;
  return QStringLiteral("INSERT INTO PERSDIR (%1) VALUES (%2)").arg(cols.join(", "), params.join(", "));
}

// The key is not among the assigned columns. The OLD_ prefix asks the update object for the value
// the field had when the row was read.
QString ModifySql() {
  QStringList sets;
  for (const QString& c : cColumns) sets << c + " = :" + c;
  return QStringLiteral("UPDATE PERSDIR SET %1 WHERE PRSDIR_CD = :OLD_PRSDIR_CD").arg(sets.join(", "));
}

const QString cRequired = QStringLiteral("Не указано значение поля '%1'");

// Turns a check's result into an exception, which is how a field's OnValidate refuses a value.
void Validated(bool ok, const QString& err) {
  if (!ok) throw Exception(err);
}

}  // namespace

TDtMdPrsDirEdt::TDtMdPrsDirEdt(QObject* owner, TDtMdObj* dtMdObj, int prsCd, int prsDirCd, int mdRecId)
    : QObject(owner), DtMdObj(dtMdObj), FPrsCd(prsCd), FPrsDirCd(prsDirCd), FMdRecId(mdRecId) {
  IBqryPrsDir = new TIBQuery(this);
  IBqryPrsDir->SetName(QStringLiteral("IBqryPrsDir"));
  IBqryPrsDir->SetSQL(SelectSql());
  IBUpdPrsDir = new TIBUpdateSQL(this);
  IBUpdPrsDir->SetInsertSQL(InsertSql());
  IBUpdPrsDir->SetModifySQL(ModifySql());
  IBUpdPrsDir->SetDeleteSQL(QStringLiteral("DELETE FROM PERSDIR WHERE PRSDIR_CD = :OLD_PRSDIR_CD"));
  // The SELECT is a join, so the update object's statements say how the cached row is written to
  // PERSDIR.
  IBqryPrsDir->SetCachedUpdates(true);
  IBqryPrsDir->SetUpdateObject(IBUpdPrsDir);
  IBqryPrsDir->AddField(QStringLiteral("C_LPU_DESCR"), ftString, 240, fkCalculated);
  IBqryPrsDir->AddField(QStringLiteral("C_RGN_DESCR"), ftString, 52, fkCalculated);
  IBqryPrsDir->AddField(QStringLiteral("C_PRSINS_DESCR"), ftString, 240, fkCalculated);
  IBqryPrsDir->OnCalcFields = [this](TDataSet*) { CalcFields(); };
  IBqryPrsDir->OnNewRecord = [this](TDataSet*) { NewRecord(); };
  // Runs inside Open, so the rules are in place before OpenPrsDir calls Insert and NewRecord's
  // defaults already pass through them.
  IBqryPrsDir->AfterOpen = [this](TDataSet*) { SetFieldRules(); };
  // A server error while writing aborts the write and goes to the application's handler.
  IBqryPrsDir->OnUpdateError = [](TDataSet* ds, const std::exception& e, TUpdateKind, TUpdateAction& action) {
    action = uaAbort;
    AppHandleException(ds, e);
  };
  FSource = new TDataSource(IBqryPrsDir);
  // The field is null when the change concerns the whole record, such as opening it; a change to a
  // single field marks the referral as modified.
  FSource->OnDataChange = [this](TDataSource*, TField* f) {
    if (f) FModified = true;
  };
  Qry = new TDtMdQry(this, dtMdObj);
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

TDtMdPrsDirEdt::~TDtMdPrsDirEdt() {
  IBqryPrsDir->Close();
  delete FSource;
}

// The query is opened for a new referral too, since Insert needs an open dataset with its fields
// and rules. A failure is kept in FLastErrMsg for the caller and is not shown here.
bool TDtMdPrsDirEdt::OpenPrsDir() {
  FLastErrMsg.clear();
  try {
    IBqryPrsDir->Close();
    IBqryPrsDir->ParamByName(QStringLiteral("PRSDIR_CD")).SetAsInteger(FPrsDirCd);
    IBqryPrsDir->Open();
    if (FPrsDirCd == -1) IBqryPrsDir->Insert();
    // Reset last, because the defaults written by NewRecord during Insert also count as field
    // changes.
    FModified = false;
    return true;
  } catch (const std::exception& e) {
    FLastErrMsg = ExceptionMessage(e);
    return false;
  }
}

void TDtMdPrsDirEdt::ClosePrsDir() { IBqryPrsDir->Close(); }

void TDtMdPrsDirEdt::SetFieldRules() {
  TIBQuery* q = IBqryPrsDir;
  const QList<QPair<const char*, int>> sizes{{"PRSDIR_NMB", 128}, {"LPU_NAME", 240}, {"JOB_NAME_JOIN", 1024},
                                             {"OPER_CD", 19}};
  for (const auto& [name, size] : sizes) q->FieldByName(QLatin1String(name))->SetSize(size);
  q->FieldByName("PRSDIR_DT")->SetEditMask(gPrivVar ? gPrivVar->DtEditMask : QStringLiteral("!99/99/0000;1;_"));
  q->FieldByName("DSUN_CD")->SetEditMask(QStringLiteral(">aaa.aaaa;0;_"));
  q->FieldByName("PRSDIR_SM")->SetDisplayFormat(QStringLiteral("#.00"));
  q->FieldByName("DSUN_CD")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, DtMdObj);
  q->FieldByName("PODR_CD_JOIN")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  q->FieldByName("OPER_CD")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextOperCd, DtMdObj);
  // Blank text becomes null, while other text is stored as typed, with its outer spaces: "  "
  // gives null, " 12" stays " 12".
  q->FieldByName("PRSDIR_NMB")->OnSetText = [](TField* f, const QString& t) {
    if (t.trimmed().isEmpty()) f->Clear();
    else f->SetValue(t);
  };
  // Ties a check to a field's OnValidate and a follow-up to its OnChange. The check fills PrmVar
  // and the follow-up reads it straight after, so nothing that validates another field may come
  // between them.
  auto rule = [this, q](const char* field, std::function<bool(const QVariant&, QString&)> check,
                        std::function<void(TDataSet*)> change) {
    TField* f = q->FieldByName(QLatin1String(field));
    f->OnValidate = [check](TField* s) {
      QString err;
      // Validated takes err by reference and reads it after the call to check has filled it, so
      // the order in which the arguments are evaluated does not matter.
      Validated(check(s->Value(), err), err);
    };
    if (change) f->OnChange = [change](TField* s) { change(s->DataSet()); };
  };
  TDtMdValidate* v = gDtMdValidate;
  // Both helpers read the row when a check runs, not when the rules are set up, so they follow
  // later edits. An empty institution is passed as -1.
  auto lpuId = [q] { return int(VarToIntDef(q->FieldValue("LPU_ID"), -1)); };
  auto dirDt = [q] { return q->FieldByName("PRSDIR_DT")->AsDate(); };
  TField* lpu = q->FieldByName("LPU_ID");
  lpu->OnValidate = [this](TField* f) { ValidateLpu(f); };
  lpu->OnChange = [this](TField*) { LpuChange(); };
  // The user enters the joined code, which is looked up within the row's current institution. The
  // column that is saved is PODR_ID, set by the follow-up.
  rule("PODR_CD_JOIN", [this, v, lpuId](const QVariant& c, QString& e) { return v->ValidatePodrCd(lpuId(), c, false, PrmVar, e); },
       [this](TDataSet* ds) {
         ds->FieldByName("PODR_ID")->SetValue(PrmVar.PodrId);
         ds->FieldByName("PODR_NAME_JOIN")->SetValue(PrmVar.PodrNameJoin);
       });
  rule("RGN_CD", [this, v](const QVariant& c, QString& e) { return v->ValidateRgnCd(c, false, PrmVar, e); },
       [this](TDataSet* ds) {
         ds->FieldByName("RGN_NAME")->SetValue(PrmVar.RgnName);
         ds->FieldByName("RGN_SOCR")->SetValue(PrmVar.RgnSocr);
       });
  rule("DSUN_CD", [this, v](const QVariant& c, QString& e) { return v->ValidateDgnsCd(c, false, PrmVar, e); },
       [this](TDataSet* ds) {
         TField* d = ds->FieldByName("C_DSUN_DESCR");
         // The description is cut to the field's size, and an empty result is stored as null.
         d->SetValue(VarIsClear(PrmVar.DsNameJoin) ? VarNull() : QVariant(VarToStr(PrmVar.DsNameJoin).left(d->Size())));
       });
  rule("JOB_CD_JOIN", [this, v](const QVariant& c, QString& e) { return v->ValidateJobCd(c, false, PrmVar, e); },
       [this](TDataSet* ds) {
         ds->FieldByName("JOB_ID")->SetValue(PrmVar.JobId);
         ds->FieldByName("JOB_NAME_JOIN")->SetValue(PrmVar.JobNameJoin);
       });
  // Only a policy of the referral's own patient is accepted.
  rule("PRSINS_ID",
       [this, v](const QVariant& c, QString& e) {
         if (v->ValidatePrsInsId(c, false, FPrsCd, PrmVar, e)) return true;
         // A policy code that was given gets this message in place of the check's own text; for an
         // empty value the check's text stands.
         if (!VarIsClear(c)) e = QStringLiteral("Полис с кодом %1 не найден в списке полисов пациента").arg(VarToStr(c));
         return false;
       },
       [this](TDataSet*) { PrsInsChange(); });
  // The operation is checked against the referral's start date as it stands at that moment; a
  // later change of the date does not repeat the check.
  rule("OPER_CD", [this, v, dirDt](const QVariant& c, QString& e) { return v->ValidateOperCd(c, false, dirDt(), PrmVar, e); },
       [this](TDataSet* ds) {
         ds->FieldByName("OPER_ID")->SetValue(PrmVar.OperId);
         ds->FieldByName("OPER_NAME")->SetValue(PrmVar.OperName);
       });
  q->FieldByName("MDPRSSET_ID")->OnChange = [v](TField* f) {
    // Starts as null and is written in either case, so emptying the set also removes the previous
    // description.
    QVariant descr = VarNull();
    if (!f->IsNull() && v) v->GetMedPersSetDescr(f->AsInteger(), descr);
    f->DataSet()->FieldByName("MDPRSSET_DESCR")->SetValue(descr);
  };
}

void TDtMdPrsDirEdt::NewRecord() {
  TIBQuery* q = IBqryPrsDir;
  q->FieldByName("PRSDIR_DT")->SetValue(gPrivVar ? gPrivVar->DtWork : Today());
  // For a new referral this is the placeholder -1, replaced in CheckFields.
  q->FieldByName("PRSDIR_CD")->SetValue(FPrsDirCd);
  q->FieldByName("PRS_CD")->SetValue(FPrsCd);
  // Setting the institution fires its change handler, which also fills the region and the
  // institution's texts. With -1 the field stays null.
  if (gGlbVar && gGlbVar->LpuId != -1) q->FieldByName("LPU_ID")->SetValue(gGlbVar->LpuId);
  q->FieldByName("PRSDIR_MSE")->SetValue(0);
}

// The validation library's check; an empty id passes as 0 with empty texts.
void TDtMdPrsDirEdt::ValidateLpu(TField* f) { GarvioValidateLPU(f->IsNull() ? 0 : f->AsInteger()); }

// The referral's region follows the sending institution; its department goes.
void TDtMdPrsDirEdt::LpuChange() {
  TIBQuery* q = IBqryPrsDir;
  // Clearing the code can fire its own rule, which writes PODR_ID and PODR_NAME_JOIN from PrmVar.
  // Clearing those two afterwards leaves them null whatever the rule wrote.
  q->FieldByName("PODR_CD_JOIN")->Clear();
  q->FieldByName("PODR_ID")->Clear();
  q->FieldByName("PODR_NAME_JOIN")->Clear();
  const bool none = gVarPrm.LPUId == -1;
  auto text = [none](const QString& s) { return none || s.isEmpty() ? VarNull() : QVariant(s); };
  q->FieldByName("RGN_CD_LPU")->SetValue(text(gVarPrm.RgnCd.Get()));
  // The region is only a default here: it has its own rule, which fills the name and short name,
  // and it can be changed later without touching RGN_CD_LPU.
  q->FieldByName("RGN_CD")->SetValue(text(gVarPrm.RgnCd.Get()));
  q->FieldByName("LPU_CD")->SetValue(text(gVarPrm.LPUCd.Get()));
  q->FieldByName("LPU_NAME")->SetValue(text(gVarPrm.LPUName.Get()));
}

// Copies the policy found by the PRSINS_ID check into the row, with the row's calculation switched
// off meanwhile.
void TDtMdPrsDirEdt::PrsInsChange() {
  TIBQuery* q = IBqryPrsDir;
  // The description is worked out once, after the policy's columns are all written.
  auto calc = q->OnCalcFields;
  q->OnCalcFields = nullptr;
  // The values are copied out of PrmVar before the first write, so handlers fired by the writes
  // cannot alter the rest.
  const QList<QPair<const char*, QVariant>> values{
      {"TPP_NAME", PrmVar.TppName},          {"PRSINS_POLICY_SER", PrmVar.PrsInsPolicySer},
      {"PRSINS_POLICY_NMB", PrmVar.PrsInsPolicyNmb}, {"PRSINS_DT_BEG", PrmVar.PrsInsDtBeg},
      {"PRSINS_DT_END", PrmVar.PrsInsDtEnd},  {"INSC_CDE", PrmVar.InsCCde},
      {"INSC_NAME", PrmVar.InsCName}};
  try {
    for (const auto& [name, value] : values) q->FieldByName(QLatin1String(name))->SetValue(VarIsClear(value) ? VarNull() : value);
  } catch (...) {
    // The handler must be put back on this path too, or the calculated descriptions would stop
    // being updated after one failed write.
    q->OnCalcFields = calc;
    throw;
  }
  q->OnCalcFields = calc;
  // A value of the row written again runs the calculation of the row once.
  q->FieldByName("PRSINS_DT_END")->SetValue(q->FieldValue("PRSINS_DT_END"));
}

void TDtMdPrsDirEdt::CalcFields() {
  TIBQuery* q = IBqryPrsDir;
  SetLpuDescrField(q, q->FieldValue("RGN_CD_LPU"), q->FieldValue("LPU_CD"), q->FieldValue("LPU_NAME"));
  SetRgnDescrField(q, q->FieldValue("RGN_NAME"), q->FieldValue("RGN_SOCR"));
  TField* ins = q->FieldByName("C_PRSINS_DESCR");
  // Without a policy the pattern below would leave bare commas and a dash, so the text is emptied.
  if (q->FieldByName("PRSINS_ID")->IsNull()) {
    ins->SetAsString(QString());
    return;
  }
  auto t = [q](const char* name) { return q->FieldByName(QLatin1String(name))->AsString(); };
  // The seven texts go in with one arg call, so a "%1" inside a name is not replaced again. A
  // policy with no end date ends in " - ". The result is cut to the field's size.
  ins->SetAsString(QStringLiteral("%1, %2 %3, %4 %5, %6 - %7")
                       .arg(t("TPP_NAME"), t("PRSINS_POLICY_SER"), t("PRSINS_POLICY_NMB"), t("INSC_CDE"), t("INSC_NAME"),
                            t("PRSINS_DT_BEG"), t("PRSINS_DT_END"))
                       .left(ins->Size()));
}

// Throws at the first rule broken. A region is required unless a referral kind is given, and a sum
// requires an end date. The end date may equal the start date but not precede it.
void TDtMdPrsDirEdt::CheckFields() {
  TIBQuery* q = IBqryPrsDir;
  auto isNull = [q](const char* name) { return q->FieldByName(QLatin1String(name))->IsNull(); };
  if (isNull("PRSDIR_DT")) throw Exception(cRequired.arg(QStringLiteral("Дата нач")));
  if (isNull("DIRKND_ID") && isNull("RGN_CD")) throw Exception(cRequired.arg(QStringLiteral("Регион")));
  if (!isNull("PRSDIR_SM") && isNull("PRSDIR_DT_END")) throw Exception(cRequired.arg(QStringLiteral("Дата кон")));
  if (!isNull("PRSDIR_DT_END") && q->FieldByName("PRSDIR_DT_END")->AsDate() < q->FieldByName("PRSDIR_DT")->AsDate())
    throw Exception(QStringLiteral("Конечная дата меньше начальной даты"));
  // An existing referral keeps its code. The generator comes after the checks, so a refused record
  // uses up no number; generator values are not returned on rollback, so gaps in the codes are
  // normal.
  if (q->State() != dsInsert) return;
  const QVariant cd = QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_PRSDIR_CD, 1) FROM RDB$DATABASE"), 0);
  if (VarIsClear(cd)) throw Exception(QStringLiteral("Не удалось получить код направления"));
  // From here on the object stands for the numbered referral, and the dependents check and the
  // delete use this code. Another check while the row is still being inserted draws a new number.
  FPrsDirCd = int(VarToIntDef(cd, -1));
  q->FieldByName("PRSDIR_CD")->SetValue(FPrsDirCd);
}

// Reports the failure through the application's handler and does not set FLastErrMsg. For a new
// record a successful check also assigns the code.
bool TDtMdPrsDirEdt::CheckPrsDir() {
  try {
    CheckFields();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdPrsDirEdt::SavePrsDir() {
  if (!CheckPrsDir()) return false;
  return PostAndApplyUpdates(DtMdObj->IBTrWrite(), IBqryPrsDir);
}

// Looks for rows that refer to this referral and stops at the first table that has one, reporting
// it through the application's handler.
bool TDtMdPrsDirEdt::CheckPrsDirDependents() {
  struct TDep {
    const char* Table;
    const char* Column;
    const char* Name;
  };
  // The column is listed for each table because VISITUSL names it PRSDIR_ID.
  static const TDep deps[] = {{"PERSCURS", "PRSDIR_CD", "Курс лечения"},
                              {"PERSSLUCH", "PRSDIR_CD", "ЗС лечения"},
                              {"VISITUSL", "PRSDIR_ID", "Услуга при посещении"}};
  try {
    TIBQuery* q = Qry->IBqryRead1();
    for (const TDep& d : deps) {
      q->Close();
      // EXISTS over the one-row RDB$DATABASE always gives one row, 1 or 0, however many records
      // refer to the referral. Table and column names cannot be bound, so they are placed in the
      // text from the list above, while the code is bound.
      q->SetSQL(QStringLiteral("SELECT DISTINCT CASE WHEN EXISTS (SELECT %1 FROM %2 WHERE (%1 = :PRSDIR_CD)) "
                               "THEN 1 ELSE 0 END FROM RDB$DATABASE")
                    .arg(QLatin1String(d.Column), QLatin1String(d.Table)));
      q->ParamByName(QStringLiteral("PRSDIR_CD")).SetAsInteger(FPrsDirCd);
      q->Open();
      const bool used = q->Field(0)->AsInteger() == 1;
      // Closed before the throw, so the shared read query is not left open.
      q->Close();
      if (used)
        throw Exception(QStringLiteral("Удаление невозможно. Существуют зависимые записи в таблице '%1'!")
                            .arg(QString::fromUtf8(d.Name)));
    }
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdPrsDirEdt::DeletePrsDir() {
  FLastErrMsg.clear();
  // The reason has already been reported at this point, so false with an empty FLastErrMsg means a
  // refused or failed dependents check, and a filled one means the delete itself failed.
  if (!CheckPrsDirDependents()) return false;
  try {
    // The delete runs directly in the write transaction, not through the edit query's cached
    // updates. An exception before Commit skips it and ends in the handler below.
    TWriteScope trans(DtMdObj->IBTrWrite());
    TIBSQL* q = DtMdObj->IBSQLWrite();
    q->SetSQL(QStringLiteral("DELETE FROM PERSDIR WHERE PRSDIR_CD = :PRSDIR_CD"));
    q->ParamByName(QStringLiteral("PRSDIR_CD")).SetAsInteger(FPrsDirCd);
    q->ExecQuery();
    q->Close();
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastErrMsg = ExceptionMessage(e);
    return false;
  }
}
