/*
 * Holds the patient being edited as one wide row, IBqryPersEdt, next to the Person object, and
 * saves both together with the patient's dated records. OpenPrsEdt loads the row and Person, and
 * opening it attaches the field rules and opens the dated records. Validation handlers leave what
 * they looked up in PrmVar, from where the change handlers copy it into the display columns.
 * SavePrs posts the row; the update handler then leads to PersUpdateRecord, which writes row, name
 * and dated records in one transaction. A successful save reloads everything, while a failed one
 * puts the row and the keys back for further editing. The remaining methods build address labels
 * and read-only snapshots of queries for lists.
 */
#include "DMPers.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Date.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnAddr.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "UnUsGrant.h"
#include "VarUtils.h"

#include <functional>

namespace {
// The ten stored columns of one address (the house key is rebuilt before post).
const char* const cAddrCols[] = {"ADDR_ID", "STRT_ID", "PRS_ADDR", "PRS_HS_NMB", "PRS_HS_LIT",
                                 "PRS_CRPS_NMB", "PRS_CRPS_LIT", "PRS_STRN_NMB", "PRS_STRN_LIT", "PRS_KV"};
// Registration first, residence second; FillAddrLabels chooses the label by this index.
const char* const cSfx[] = {"_REG", "_PLC"};

// The PERSON columns the edit row writes besides the key and the addresses.
const char* const cPersCols[] = {
    "PRS_DT_BITH", "PRS_SNILS", "PRS_HS_KEY_REG", "PRS_HS_KEY_PLC", "PRS_PHONE_HOME", "PRS_PHONE_WORK",
    "DCMPRS_ID", "PRS_PASP_SER", "PRS_PASP_NMB", "PRS_PASP_DESCR", "PRS_PASP_DT", "CTGNAS_ID", "PRS_DT_DEATH",
    "PRS_CAUSE_DEATH", "DSUN_CD_PATAL_ANATOM", "PRSPRVLG_ID", "PRSSCST_ID", "PRSUCH_ID", "PRS_SRVCE_DT_BEG",
    "PRS_SRVCE_DT_END", "RCCW_CD", "PRS_ANONIM", "PRS_WEIGHT_BITH", "PRS_IMMATURE", "PRS_E_MAIL", "PRS_INN",
    "REC_STATUS", "REC_DT_CHANGE"};

// The alias must bring its own dot: "Prs." gives "Prs.ADDR_ID_REG", and an empty alias gives the
// plain field name. With ten columns and two endings the result has twenty names.
QStringList AddrColumns(const QString& alias) {
  QStringList cols;
  for (const char* s : cSfx)
    for (const char* c : cAddrCols) cols << alias + QLatin1String(c) + QLatin1String(s);
  return cols;
}

// The key is left out on purpose. SetupPersEdt adds it to the insert, while the update uses it in
// its condition.
QStringList WrittenColumns() {
  QStringList cols = AddrColumns(QString());
  for (const char* c : cPersCols) cols << QLatin1String(c);
  return cols;
}

// Every join is an outer one, so a patient without a district, document or privilege still gives a
// row. Columns of the joined tables are there for display; the update statements take their
// columns from WrittenColumns.
QString PersEdtSql() {
  QStringList cols{"Prs.PRS_CD", "GetPrsHist.PRSHIST_ID", "GetPrsHist.PRS_SURNAME", "GetPrsHist.PRS_NAME",
                   "GetPrsHist.PRS_PATRONYMIC", "GetPrsHist.PRS_SEX", "Hist.USER_ID", "GetPrsHist.PRS_DT_UPDATE"};
  for (const char* c : cPersCols) cols << QStringLiteral("Prs.") + QLatin1String(c);
  cols << AddrColumns("Prs.")
       << "CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_HINT_REG" << "Prs.GRPZD_ID" << "Prs.GRPZD_DT"
       << "CALCVISAGE(Prs.PRS_DT_BITH, CURRENT_DATE) AS PRS_AGE"
       << "Prvlg.PRVLG_CD" << "Prvlg.PRVLG_NAME" << "PrsPrvlg.PRSPRVLG_SER" << "PrsPrvlg.PRSPRVLG_NMB"
       << "PrsPrvlg.PRSPRVLG_DT_BEG" << "PrsPrvlg.PRSPRVLG_DT_END" << "DcmPrs.DCMPRS_NAME"
       << "DcmPrs.DCMPRS_PATTERN_SER" << "DcmPrs.DCMPRS_PATTERN_NMB" << "PrsScSt.PRSSCST_SER"
       << "PrsScSt.PRSSCST_NMB" << "PrsScSt.PRSSCST_CLASS" << "PrsScSt.PRSSCST_JOB_NAME"
       << "PrsScSt.PRSSCST_PRFS_NAME" << "ScSt.SCST_NAME" << "Job.JOB_NAME" << "Prfs.PRFS_NAME"
       << "PrsUch.UCH_CD" << "PrsUch.PRSUCH_DT_BEG" << "PrsUch.PRSUCH_DT_END" << "PrsUch.PRSUCH_CAUSE_END"
       << "Uch.UCH_NAME" << "KladrReg.KLADR_ACTIVE AS KLADR_ACTIVE_REG"
       << "KladrPlc.KLADR_ACTIVE AS KLADR_ACTIVE_PLC" << "StrtReg.STRT_ACTIVE AS STRT_ACTIVE_REG"
       << "StrtPlc.STRT_ACTIVE AS STRT_ACTIVE_PLC" << "Rccw.RCCW_NAME_SH" << "CAST(NULL AS INTEGER) AS FAMREL_ID";
  return "SELECT " + cols.join(", ") +
         " FROM PERSON Prs"
         " LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON (1 = 1)"
         " LEFT OUTER JOIN PERSHIST Hist ON (Hist.PRSHIST_ID = GetPrsHist.PRSHIST_ID)"
         " LEFT OUTER JOIN PERSPRVLG PrsPrvlg ON (PrsPrvlg.PRSPRVLG_ID = Prs.PRSPRVLG_ID)"
         " LEFT OUTER JOIN PRVLG Prvlg ON (Prvlg.PRVLG_ID = PrsPrvlg.PRVLG_ID)"
         " LEFT OUTER JOIN PERSSOCST PrsScSt ON (PrsScSt.PRSSCST_ID = Prs.PRSSCST_ID)"
         " LEFT OUTER JOIN SOCST ScSt ON (ScSt.SCST_ID = PrsScSt.SCST_ID)"
         " LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = PrsScSt.JOB_ID)"
         " LEFT OUTER JOIN PROFESS Prfs ON (Prfs.PRFS_ID = PrsScSt.PRFS_ID)"
         " LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRSUCH_ID = Prs.PRSUCH_ID)"
         " LEFT OUTER JOIN UCH Uch ON (Uch.UCH_CD = PrsUch.UCH_CD)"
         " LEFT OUTER JOIN DOCUMPERS DcmPrs ON (DcmPrs.DCMPRS_ID = Prs.DCMPRS_ID)"
         " LEFT OUTER JOIN KLADR KladrReg ON (KladrReg.ADDR_ID = Prs.ADDR_ID_REG)"
         " LEFT OUTER JOIN KLADR KladrPlc ON (KladrPlc.ADDR_ID = Prs.ADDR_ID_PLC)"
         " LEFT OUTER JOIN STRT StrtReg ON (StrtReg.STRT_ID = Prs.STRT_ID_REG)"
         " LEFT OUTER JOIN STRT StrtPlc ON (StrtPlc.STRT_ID = Prs.STRT_ID_PLC)"
         " LEFT OUTER JOIN RCCW Rccw ON (Rccw.RCCW_CD = Prs.RCCW_CD)"
         " WHERE Prs.PRS_CD = :PRS_CD";
}

// InsertSql("T", {"A", "B"}) gives "INSERT INTO T (A, B) VALUES (:A, :B)", so parameter names
// equal field names and the update object can fill them from the row.
QString InsertSql(const QString& table, const QStringList& cols) {
  QStringList params;
  for (const QString& c : cols) params << ":" + c;
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(", "), params.join(", "));
}

// Columns A and B with key K give "UPDATE T SET A = :A, B = :B WHERE K = :OLD_K". The OLD_ prefix
// asks the update object for the value before the edit, so the stored row is found by its stored
// key.
QString ModifySql(const QString& table, const QStringList& cols, const QString& key) {
  QStringList sets;
  for (const QString& c : cols) sets << c + " = :" + c;
  return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3").arg(table, sets.join(", "), key);
}

// Falls back to the computer's date while the private settings do not exist.
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }

// Text made of blanks counts as no value, the same as Null.
bool Blank(const QVariant& v) { return VarIsNull(v) || !v.isValid() || VarToStr(v).trimmed().isEmpty(); }

// The mask text of a value: each "0" or "9" takes the next character, an
// escaped character is put as it is; trailing blanks are dropped.
QString FormatByMask(const QString& mask, const QString& text) {
  // What stands before the first semicolon is the picture itself. For the picture 00\-00 the text
  // "1234" gives "12-34" and "12345" also gives "12-34", since characters beyond the mask are
  // dropped. The loop stops with the text, so "12" stays "12" without a dangling dash.
  const QString m = mask.section(QLatin1Char(';'), 0, 0);
  QString out;
  int t = 0;
  for (int i = 0; i < m.size() && t < text.size(); ++i) {
    if (m[i] == QLatin1Char('\\') && i + 1 < m.size()) out += m[++i];
    else out += text[t++];
  }
  return out.trimmed();
}
}  // namespace

TDtMdPers::TDtMdPers(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), Qry(new TDtMdQry(this, dtMdObj)), Person(new TPerson(dtMdObj)),
      AppProcs(new TAppProcObj(dtMdObj)), AuxVar(VarNull()), PriorPeriodId(VarNull()),
      PriorPeriodDtEnd(VarNull()) {
  // One address service is shared by both address objects, so it has to outlive them.
  FAddrSrv = new TDtMdAddr(this, dtMdObj);
  AddrReg = new TAddr(FAddrSrv);
  AddrReg->SetUpdAddrPlc(true);
  AddrPlc = new TAddr(FAddrSrv);
  AddrPlc->SetUpdAddrPlc(false);
  clDSTmp = new TClientDataSet(QStringLiteral("clDSTmp"), this);
  SetupPersEdt();
  SetupRecords();
  SetupLinks();
  SetupSearch();
  IBqryUch = NewQuery(QStringLiteral("IBqryUch"), QStringLiteral("SELECT UCH_NAME FROM UCH WHERE UCH_CD = :UchCd"));
  // These calls come last, after the Setup methods have created the queries that are to get the
  // database and the transactions.
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

TDtMdPers::~TDtMdPers() {
  // Closing runs the BeforeClose handler, which closes the dated records, so it must happen while
  // the objects deleted below still exist.
  IBqryPers->Close();
  IBqryPersEdt->Close();
  // The address objects go here, before the base class destructor removes the children of this
  // module, among them the service they use.
  delete AddrPlc;
  delete AddrReg;
  delete AppProcs;
  delete Person;
}

TIBQuery* TDtMdPers::NewQuery(const QString& name, const QString& sql) {
  auto* q = new TIBQuery(this);
  q->SetName(name);
  q->SetSQL(sql);
  return q;
}

// With cached updates a post stays in memory, and the statements given here run when the updates
// are applied. That lets SavePrs write everything in one transaction.
TIBUpdateSQL* TDtMdPers::NewUpdate(TIBQuery* qry, const QString& ins, const QString& mod, const QString& del) {
  auto* u = new TIBUpdateSQL(this);
  u->SetInsertSQL(ins);
  u->SetModifySQL(mod);
  u->SetDeleteSQL(del);
  qry->SetCachedUpdates(true);
  qry->SetUpdateObject(u);
  return u;
}

// Runs work in a transaction of its own, so its commit or rollback does not touch the shared write
// transaction. With nowait a locked row raises at once instead of blocking the window. Errors are
// shown here and the caller sees false.
bool TDtMdPers::InOwnTransaction(const std::function<void(TIBSQL&)>& work) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(DtMdObj->Database());
  tr.Params() << "read_committed" << "rec_version" << "nowait";
  TIBSQL q;
  q.SetDatabase(DtMdObj->Database());
  q.SetTransaction(&tr);
  try {
    tr.StartTransaction();
    work(q);
    tr.Commit();
    return true;
  } catch (const std::exception& e) {
    // The transaction may not be open at this point, for example when starting it was what failed.
    if (tr.InTransaction()) tr.Rollback();
    AppHandleException(this, e);
    return false;
  }
}

// ---------------------------------------------------------------- edit row

void TDtMdPers::SetupPersEdt() {
  IBqryPersEdt = NewQuery(QStringLiteral("IBqryPersEdt"), PersEdtSql());
  QStringList cols = WrittenColumns();
  // The key comes first in the insert alone; in the update it serves to find the row.
  IBupdPers = NewUpdate(IBqryPersEdt, InsertSql("PERSON", QStringList{"PRS_CD"} + cols),
                        ModifySql("PERSON", cols, "PRS_CD"), QString());
  // The status and day of change record the save itself: written with it, unchecked.
  IBqryPersEdt->SetStampField(QStringLiteral("REC_STATUS"));
  IBqryPersEdt->SetStampField(QStringLiteral("REC_DT_CHANGE"));
  // The house keys are rebuilt from the addresses before each post.
  IBqryPersEdt->SetDerivedField(QStringLiteral("PRS_HS_KEY_REG"));
  IBqryPersEdt->SetDerivedField(QStringLiteral("PRS_HS_KEY_PLC"));
  dSrcPersEdt = new TDataSource(IBqryPersEdt);
  // Typing in a control does not put the row into edit. SavePrs and ReloadAfterSave call Edit
  // themselves.
  dSrcPersEdt->AutoEdit = false;
  // Moves and reloads refresh the labels; of the changed values only the addresses' own do.
  dSrcPersEdt->OnDataChange = [this](TDataSource*, TField* f) {
    if (!f || f->FieldName().endsWith(QLatin1String("_REG")) || f->FieldName().endsWith(QLatin1String("_PLC")))
      FillAddrLabels(IBqryPersEdt);
  };
  // Calculated columns, filled by PersEdtCalcFields. They are not part of the written columns, and
  // IsPrsModified passes over them.
  for (const char* c : {"C_SCST_DESCR", "C_PRVLG_DESCR", "C_PRS_PASP_SER_NMB", "C_UCH_DESCR", "C_GRPZD_DESCR"})
    IBqryPersEdt->AddField(QLatin1String(c), ftString, 250, fkCalculated);
  IBqryPersEdt->OnNewRecord = [this](TDataSet* ds) { PersEdtNewRecord(ds); };
  IBqryPersEdt->BeforePost = [this](TDataSet* ds) { PersEdtBeforePost(ds); };
  IBqryPersEdt->OnCalcFields = [this](TDataSet* ds) { PersEdtCalcFields(ds); };
  // The rules are set before the dated records open. An empty result opens them for patient -1, so
  // that no records of an earlier patient stay on show.
  IBqryPersEdt->AfterOpen = [this](TDataSet* ds) {
    SetFieldRules();
    OpenRecords(ds->IsEmpty() ? QVariant(-1) : ds->FieldValue("PRS_CD"));
  };
  IBqryPersEdt->BeforeClose = [this](TDataSet*) { CloseRecords(); };
  // PersUpdateRecord applies the row itself, so the action is set to applied to keep the dataset
  // from writing it again. An exception skips that line and ends up in OnUpdateError.
  IBqryPersEdt->OnUpdateRecord = [this](TDataSet*, TUpdateKind kind, TUpdateAction& action) {
    PersUpdateRecord(int(kind));
    action = uaApplied;
  };
  IBqryPersEdt->OnUpdateError = [](TDataSet* ds, const std::exception& e, TUpdateKind, TUpdateAction& action) {
    action = uaFail;
    if (dynamic_cast<const EAbort*>(&e)) return;  // a dated record has reported it
    const Exception err(QStringLiteral("<%1> %2").arg(QStringLiteral("Пациент"), ExceptionMessage(e)));
    ShowExceptionMsg(ds, &err, err.Message());
  };
}

// A patient that is not found is no error here: the empty query is returned and Person keeps its
// former content. A null result means failure, already shown and kept in LastErrMsg.
TIBQuery* TDtMdPers::OpenPrsEdt(int prsCd) {
  try {
    IBqryPersEdt->Close();
    IBqryPersEdt->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    IBqryPersEdt->Open();
    if (!IBqryPersEdt->IsEmpty() && !Person->AssignFromDataSet(IBqryPersEdt, QDate::currentDate()))
      throw Exception(Person->LastError());
    return IBqryPersEdt;
  } catch (const std::exception& e) {
    LastErrMsg = ExceptionMessage(e);
    ShowExceptionMsg(this, &e, LastErrMsg);
    return nullptr;
  }
}

// Sets masks and handlers on the fields of the opened query. A field's OnValidate runs before its
// OnChange, and the pairs below rely on it: the check puts names and patterns into PrmVar, and the
// change handler copies them. An exception in OnValidate refuses the value.
void TDtMdPers::SetFieldRules() {
  TDataSet* q = IBqryPersEdt;
  const bool phoneMask = gGlbVar && gGlbVar->UsePhoneMask;
  // The middle part of a mask tells whether its fixed characters are stored with the value. With
  // 1, as here, the dashes are kept; with 0, as in the phone masks below, the value holds the ten
  // typed digits without "+7", brackets and dashes.
  q->FieldByName("PRS_SNILS")->SetEditMask(gPrivVar && gPrivVar->IsPrsSNILSEditMaskUse
                                               ? QStringLiteral("999\\-999\\-999\\ 99;1;_") : QString());
  const QString dtMask = gPrivVar ? gPrivVar->DtEditMask : QStringLiteral("!99/99/0000;1;_");
  for (const char* c : {"PRS_DT_BITH", "PRS_DT_DEATH"}) q->FieldByName(c)->SetEditMask(dtMask);
  for (const char* c : {"PRS_PHONE_HOME", "PRS_PHONE_WORK"})
    q->FieldByName(c)->SetEditMask(phoneMask ? QStringLiteral("\\+\\7\\(000\\)000\\-00\\-00;0;_") : QString());
  q->FieldByName("DSUN_CD_PATAL_ANATOM")->SetEditMask(QStringLiteral("aaa.aaaa;0;_"));

  q->FieldByName("PRS_DT_BITH")->OnChange = [this](TField* f) {
    if (f->IsNull()) return;
    // The age counts full years up to the work date, not today's date. Where no age can be given
    // Person gets -1, and the PRS_AGE column gets what AgeValue makes of it.
    const std::optional<int> age = FullYears(TBirthDate(f->AsDate()), WorkDate());
    Person->SetAge(short(age.value_or(-1)));
    f->DataSet()->FieldByName("PRS_AGE")->SetValue(AgeValue(age));
  };
  TField* dgns = q->FieldByName("DSUN_CD_PATAL_ANATOM");
  // Codes are compared in upper case, so the text is converted before validation sees it, and an
  // emptied field becomes Null.
  dgns->OnSetText = [](TField* f, const QString& t) { f->SetValue(TextToVarOrNull(t.toUpper())); };
  dgns->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateDgnsCd(f->Value(), false, PrmVar, err)) throw Exception(err);
  };
  TField* dcm = q->FieldByName("DCMPRS_ID");
  dcm->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateDcmPrsId(f->Value(), false, PrmVar, err)) throw Exception(err);
  };
  // A new document type brings new patterns for series and number. They must be in the row before
  // either is entered, since PaspSerSetText and CheckPaspPattern read them from there.
  dcm->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    ds->FieldByName("DCMPRS_NAME")->SetValue(PrmVar.DcmPrsName);
    ds->FieldByName("DCMPRS_PATTERN_SER")->SetValue(PrmVar.DcmPrsPatternSer);
    ds->FieldByName("DCMPRS_PATTERN_NMB")->SetValue(PrmVar.DcmPrsPatternNmb);
  };
  q->FieldByName("PRS_PASP_SER")->OnSetText = [this](TField* f, const QString& t) { PaspSerSetText(f, t); };
  q->FieldByName("PRS_PASP_SER")->OnValidate = [this](TField* f) { CheckPaspPattern(f, "DCMPRS_PATTERN_SER"); };
  q->FieldByName("PRS_PASP_NMB")->OnValidate = [this](TField* f) { CheckPaspPattern(f, "DCMPRS_PATTERN_NMB"); };
  for (const char* c : {"PRS_PASP_NMB", "PRS_PASP_DESCR", "PRS_INN"})
    q->FieldByName(c)->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  for (const char* c : {"PRS_PASP_DT", "PRS_DT_DEATH", "PRS_SRVCE_DT_BEG", "PRS_SRVCE_DT_END"})
    q->FieldByName(c)->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  q->FieldByName("PRS_E_MAIL")->OnValidate = [](TField* f) {
    // An empty address is allowed; otherwise the presence of "@" is the whole check.
    if (!Blank(f->Value()) && !f->AsString().contains(QLatin1Char('@')))
      throw Exception(QStringLiteral("Для электронной почты отсутствует обязательный символ '@'!"));
  };
  TField* rccw = q->FieldByName("RCCW_CD");
  rccw->OnSetText = [](TField* f, const QString& t) { f->SetValue(t.isEmpty() ? VarNull() : QVariant(t)); };
  rccw->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateRccwCd(f->Value(), false, PrmVar, err)) throw Exception(err);
  };
  rccw->OnChange = [this](TField* f) { f->DataSet()->FieldByName("RCCW_NAME_SH")->SetValue(PrmVar.RccwNameSh); };
  // Replacing the key does not repeat the joins of the edit query, so the display columns have to
  // be read again for the new key.
  q->FieldByName("PRSPRVLG_ID")->OnChange = [this](TField* f) {
    ReadSummary(f, "SELECT Prvlg.PRVLG_CD, Prvlg.PRVLG_NAME, P.PRSPRVLG_SER, P.PRSPRVLG_NMB, P.PRSPRVLG_DT_BEG, "
                   "P.PRSPRVLG_DT_END FROM PERSPRVLG P LEFT OUTER JOIN PRVLG Prvlg ON (Prvlg.PRVLG_ID = P.PRVLG_ID) "
                   "WHERE P.PRSPRVLG_ID = :ID",
                {"PRVLG_CD", "PRVLG_NAME", "PRSPRVLG_SER", "PRSPRVLG_NMB", "PRSPRVLG_DT_BEG", "PRSPRVLG_DT_END"});
  };
  q->FieldByName("PRSSCST_ID")->OnChange = [this](TField* f) {
    ReadSummary(f, "SELECT ScSt.SCST_NAME, P.PRSSCST_SER, P.PRSSCST_NMB, P.PRSSCST_CLASS, Job.JOB_NAME, "
                   "Prfs.PRFS_NAME FROM PERSSOCST P LEFT OUTER JOIN SOCST ScSt ON (ScSt.SCST_ID = P.SCST_ID) "
                   "LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = P.JOB_ID) LEFT OUTER JOIN PROFESS Prfs "
                   "ON (Prfs.PRFS_ID = P.PRFS_ID) WHERE P.PRSSCST_ID = :ID",
                {"SCST_NAME", "PRSSCST_SER", "PRSSCST_NMB", "PRSSCST_CLASS", "JOB_NAME", "PRFS_NAME"});
  };
  q->FieldByName("PRSUCH_ID")->OnChange = [this](TField* f) {
    ReadSummary(f, "SELECT P.UCH_CD, Uch.UCH_NAME, P.PRSUCH_DT_BEG, P.PRSUCH_DT_END, P.PRSUCH_CAUSE_END "
                   "FROM PERSUCH P LEFT OUTER JOIN UCH Uch ON (Uch.UCH_CD = P.UCH_CD) WHERE P.PRSUCH_ID = :ID",
                {"UCH_CD", "UCH_NAME", "PRSUCH_DT_BEG", "PRSUCH_DT_END", "PRSUCH_CAUSE_END"});
  };
}

// The summary columns of the current record a key names: cleared for a Null
// key, else read by it.
void TDtMdPers::ReadSummary(TField* f, const QString& sql, const QStringList& cols) {
  TDataSet* ds = f->DataSet();
  // Cleared before the read, so a key without a row leaves the columns empty instead of showing
  // the values of the previous key.
  for (const QString& c : cols) ds->FieldByName(c)->SetValue(VarNull());
  if (f->IsNull()) return;
  // TakeParent uses this same query object. A change handler that called ReadSummary while it is
  // open would replace its statement and rows, so columns copied from it must not have such a
  // handler.
  TIBQuery* q = Qry->IBqryRead1();
  q->SetSQL(sql);
  q->ParamByName(QStringLiteral("ID")).SetAsInteger(f->AsInteger());
  q->Open();
  if (!q->IsEmpty())
    for (const QString& c : cols) ds->FieldByName(c)->SetValue(q->FieldValue(c));
  q->Close();
}

void TDtMdPers::PaspSerSetText(TField* f, const QString& text) {
  if (text.trimmed().isEmpty()) {
    f->SetValue(VarNull());
    return;
  }
  // The series is shaped by the pattern of the chosen document type. Typed blanks are removed
  // first, because the mask puts in its own. Without a mask the text is just turned to upper case.
  const QString mask = EditMaskFor(VarToStr(f->DataSet()->FieldValue("DCMPRS_PATTERN_SER")));
  f->SetValue(mask.isEmpty() ? text.toUpper() : FormatByMask(mask, StrRemoveChar(text, QLatin1Char(' '))).toUpper());
}

void TDtMdPers::CheckPaspPattern(TField* f, const char* patternField) {
  TDataSet* ds = f->DataSet();
  // Nothing can be checked without a document type, and an empty series or number is accepted.
  if (ds->FieldByName("DCMPRS_ID")->IsNull() || Blank(f->Value())) return;
  QString msg;
  if (!DcmPrsPatternCheck(VarToStr(ds->FieldValue(patternField)), f->AsString().trimmed(), msg)) throw Exception(msg);
}

void TDtMdPers::PersEdtNewRecord(TDataSet* ds) {
  ds->FieldByName("PRS_ANONIM")->SetValue(0);
  ds->FieldByName("PRS_IMMATURE")->SetValue(0);
  ds->FieldByName("PRS_SEX")->SetValue(QStringLiteral("Ж"));
  // PrsCdPar of -1 means that the new patient is not entered from a parent's card.
  if (PrsCdPar != -1) TakeParent(ds);
}

// The parent's surname (on the work date) and both addresses go to the new patient.
void TDtMdPers::TakeParent(TDataSet* ds) {
  const QStringList addr = AddrColumns(QString());
  TIBQuery* q = Qry->IBqryRead1();
  q->SetSQL("SELECT GetPrsHist.PRS_SURNAME, " + AddrColumns("Prs.").join(", ") +
            " FROM PERSON Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, :DT) GetPrsHist ON (1 = 1)"
            " WHERE Prs.PRS_CD = :PRS_CD");
  q->ParamByName(QStringLiteral("DT")).SetAsDate(WorkDate());
  q->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(PrsCdPar);
  q->Open();
  if (!q->IsEmpty()) {
    ds->FieldByName("PRS_SURNAME")->SetValue(q->FieldValue("PRS_SURNAME"));
    // The list without alias names the fields of both datasets, so the twenty address columns are
    // copied by equal names.
    for (const QString& c : addr) ds->FieldByName(c)->SetValue(q->FieldValue(c));
  }
  q->Close();
  // Assigning from the new row would also replace the id that Person holds, so the id is put back
  // afterwards.
  const int keptId = Person->Id();
  Person->AssignFromDataSet(ds, QDate::currentDate());
  Person->SetId(keptId);
  // The surname is set here as well because WritePatientName saves the name from Person's history
  // record, not from the row.
  Person->Hist()->SetSurname(VarToStr(ds->FieldValue("PRS_SURNAME")));
}

void TDtMdPers::PersEdtBeforePost(TDataSet* ds) {
  for (const char* s : cSfx) {
    auto v = [ds, s](const char* c) { return ds->FieldValue(QLatin1String(c) + QLatin1String(s)); };
    QString key;
    // The house key is derived from six stored parts of the address. Rebuilding it on each post
    // keeps it in step with them, whichever way they were changed.
    HsKeyMake(v("PRS_HS_NMB"), v("PRS_HS_LIT"), v("PRS_CRPS_NMB"), v("PRS_CRPS_LIT"), v("PRS_STRN_NMB"),
              v("PRS_STRN_LIT"), key);
    ds->FieldByName(QStringLiteral("PRS_HS_KEY") + QLatin1String(s))->SetValue(TextToVarOrNull(key));
  }
  // Checked again although the fields have validators: the document type may have been changed
  // after the series and number were entered, and that does not run their validation.
  CheckPaspPattern(ds->FieldByName("PRS_PASP_SER"), "DCMPRS_PATTERN_SER");
  CheckPaspPattern(ds->FieldByName("PRS_PASP_NMB"), "DCMPRS_PATTERN_NMB");
}

// Runs for display whenever the row is recalculated, so it writes to the calculated columns alone
// and composes its texts from values already in the row.
void TDtMdPers::PersEdtCalcFields(TDataSet* ds) {
  QString text;
  GetScStDescr(ds, text);
  ds->FieldByName("C_SCST_DESCR")->SetValue(text);
  GetPrvlgDescr(ds, text);
  ds->FieldByName("C_PRVLG_DESCR")->SetValue(text);
  ds->FieldByName("C_PRS_PASP_SER_NMB")
      ->SetValue(VarToStr(ds->FieldValue("PRS_PASP_SER")) + " " + VarToStr(ds->FieldValue("PRS_PASP_NMB")));
  ds->FieldByName("C_UCH_DESCR")
      ->SetValue(ds->FieldByName("UCH_CD")->IsNull()
                     ? QString()
                     : QStringLiteral("%1, %2 Дата нач: %3")
                           .arg(ds->FieldByName("UCH_CD")->AsString(), ds->FieldByName("UCH_NAME")->AsString(),
                                ds->FieldByName("PRSUCH_DT_BEG")->AsString()));
  ds->FieldByName("C_GRPZD_DESCR")
      ->SetValue(ds->FieldByName("GRPZD_ID")->IsNull()
                     ? QString()
                     : QStringLiteral("Грп здор: %1, Дата: %2")
                           .arg(ds->FieldByName("GRPZD_ID")->AsString(), ds->FieldByName("GRPZD_DT")->AsString()));
}

namespace {
// " <prefix><value>" pieces of a description, each only with a value.
void AddPiece(QString& text, const char* prefix, const QVariant& v) {
  if (!Blank(v)) text += QString::fromUtf8(prefix) + VarToStr(v);
}
}  // namespace

// Each piece brings its own separator and is left out with it when blank: name "A", no job, series
// 12 and number 345 give "A; Сер:12 №:345".
void TDtMdPers::GetScStDescr(TDataSet* ds, QString& descr) {
  descr = VarToStr(ds->FieldValue("SCST_NAME"));
  AddPiece(descr, "; ", ds->FieldValue("PRSSCST_JOB_NAME"));
  AddPiece(descr, "; ", ds->FieldValue("PRSSCST_PRFS_NAME"));
  AddPiece(descr, "; Сер:", ds->FieldValue("PRSSCST_SER"));
  AddPiece(descr, " №:", ds->FieldValue("PRSSCST_NMB"));
  AddPiece(descr, "; Класс:", ds->FieldValue("PRSSCST_CLASS"));
}

void TDtMdPers::GetPrvlgDescr(TDataSet* ds, QString& descr) {
  descr.clear();
  // Without a privilege code the text stays empty, even if other privilege columns hold something.
  if (Blank(ds->FieldValue("PRVLG_CD"))) return;
  descr = VarToStr(ds->FieldValue("PRVLG_CD")) + " " + VarToStr(ds->FieldValue("PRVLG_NAME"));
  AddPiece(descr, "; Сер:", ds->FieldValue("PRSPRVLG_SER"));
  AddPiece(descr, " №:", ds->FieldValue("PRSPRVLG_NMB"));
  // The dates are taken as field text, so they appear in the field's own format.
  AddPiece(descr, " с:", ds->FieldByName("PRSPRVLG_DT_BEG")->AsString());
  AddPiece(descr, " по:", ds->FieldByName("PRSPRVLG_DT_END")->AsString());
}

void TDtMdPers::FillAddrLabels(TDataSet* ds) {
  // The data change event also arrives while the query is closed, when there are no fields to
  // read.
  if (!ds->Active()) return;
  for (int i = 0; i < 2; ++i) {
    const QString s = QLatin1String(cSfx[i]);
    TAddrLabel& l = i == 0 ? AddrRegLabel : AddrPlcLabel;
    l.Text = FAddrSrv->GetPrsAddrText(ds, s, true);
    // Bold marks an address tied to the classifier by an id; one that exists as plain text gets no
    // colour either.
    l.Bold = !ds->FieldByName("ADDR_ID" + s)->IsNull();
    const QVariant kladr = ds->FieldValue("KLADR_ACTIVE" + s), strt = ds->FieldValue("STRT_ACTIVE" + s);
    // A missing street is accepted, a missing KLADR row is not. An id with KLADR_ACTIVE 1 and
    // STRT_ACTIVE 0 shows red; the same id without a street shows navy.
    const bool active = !VarIsNull(kladr) && kladr.toInt() != 0 && (VarIsNull(strt) || strt.toInt() != 0);
    l.Color = !l.Bold ? TAddrColor::None : active ? TAddrColor::Navy : TAddrColor::Red;
  }
}

bool TDtMdPers::IsPrsModified() const {
  TDataSet* q = IBqryPersEdt;
  // A new row counts as modified from the start, before anything is typed.
  if (q->State() == dsInsert) return true;
  if (q->Active())
    for (int i = 0; i < q->FieldCount(); ++i) {
      TField* f = q->Field(i);
      if (f->FieldKind() != fkData) continue;
      const QVariant o = f->OldValue(), n = f->Value();
      // Null is compared apart from the values, so that changing Null to an empty text or to 0
      // counts as a change.
      if (VarIsNull(o) != VarIsNull(n) || (!VarIsNull(n) && o != n)) return true;
    }
  // Name changes are kept in Person and its history record, so comparing the row's fields could
  // miss them.
  return Person->Modified() || Person->Hist()->Modified();
}

bool TDtMdPers::IsPrsSaved() const {
  for (TDataSet* q : {static_cast<TDataSet*>(IBqryPersEdt), static_cast<TDataSet*>(IBqryPersCrdEdt),
                      static_cast<TDataSet*>(IBqryPersScStEdt)})
    if (q->UpdatesPending()) return false;
  // An id of -1 marks a patient that has not been stored yet; RestoreAfterFailure brings it back
  // after a failed insert.
  return Person->Id() != -1;
}

// An id of -1 means no particular record: the query then stays where opening has put it.
void TDtMdPers::OpenPrsHist(int prsHistId) {
  IBqryPersHist->Close();
  IBqryPersHist->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(IBqryPersEdt->FieldValue("PRS_CD"));
  IBqryPersHist->Open();
  if (prsHistId != -1) IBqryPersHist->Locate(QStringLiteral("PRSHIST_ID"), prsHistId);
}

void TDtMdPers::CopyQryToClDS(TDataSet* qry, TClientDataSet* clDS) {
  clDS->DisableControls();
  // The copy is read-only between calls, so it is unlocked here and locked again at the end.
  clDS->SetReadOnly(false);
  // Made anew from the query's fields: one snapshot serves every kind of
  // list. The calculated columns (the lists show them) follow the stored
  // ones as plain values.
  clDS->Close();
  clDS->FieldDefs.Clear();
  QStringList calc;
  // Two passes over the fields put all stored columns ahead of the calculated ones.
  for (TFieldKind kind : {fkData, fkCalculated})
    for (int i = 0; i < qry->FieldCount(); ++i) {
      TField* f = qry->Field(i);
      if (f->FieldKind() != kind) continue;
      clDS->FieldDefs.Add(f->FieldName(), f->DataType(), f->Size());
      if (kind == fkCalculated) calc << f->FieldName();
    }
  clDS->CreateDataSet();
  clDS->LoadFromDataSet(qry);
  // For the shared temporary copy the source query and a bookmark per row are remembered, so that
  // ClDSRowOf can lead from a copied row back to its original.
  if (clDS == clDSTmp) {
    FClDSQry = qry;
    FClDSRows.clear();
    for (int r = 0; r < qry->RecordCount(); ++r) FClDSRows.push_back(qry->RowBookmark(r));
  }
  if (!calc.isEmpty() && !qry->IsEmpty()) {
    // Calculated values exist only for the current row, so the query has to be walked through. Its
    // position is kept here and restored below, with controls switched off so that the walk does
    // not show.
    const TBookmark pos = qry->GetBookmark();
    qry->DisableControls();
    // Both datasets advance together. This relies on the copy having the rows in the order of the
    // query.
    for (qry->First(), clDS->First(); !qry->Eof() && !clDS->Eof(); qry->Next(), clDS->Next()) {
      clDS->Edit();
      for (const QString& n : calc) clDS->FieldByName(n)->SetValue(qry->FieldValue(n));
      clDS->Post();
    }
    // Makes the filled-in values part of the base data, so that they do not count as pending
    // changes of the copy.
    clDS->MergeChangeLog();
    if (qry->BookmarkValid(pos)) qry->GotoBookmark(pos);
    qry->EnableControls();
    clDS->First();
  }
  clDS->SetReadOnly(true);
  clDS->EnableControls();
}

bool TDtMdPers::ClDSRowOf(TDataSet* qry, TBookmark& row) const {
  row = TBookmark{};
  TDataSet* copy = clDSTmp;
  // The remembered bookmarks belong to one query; for another one, or for an empty copy, there is
  // no answer.
  if (qry != FClDSQry || !copy->Active() || copy->IsEmpty()) return false;
  // RecNo counts from 1 and the bookmark list from 0, so record 5 uses entry 4. The bookmark is
  // tested as well, because the row may have gone from the query since the copy was made.
  const int r = copy->RecNo() - 1;
  if (r < 0 || r >= int(FClDSRows.size()) || !qry->BookmarkValid(FClDSRows[size_t(r)])) return false;
  row = FClDSRows[size_t(r)];
  return true;
}

void TDtMdPers::CopyQryToClDSAt(TDataSet* qry, TClientDataSet* clDS, const TBookmark& row) {
  CopyQryToClDS(qry, clDS);
  // The copy has the same row order, so row 4 of the query, counted from 0, is record 5 of the
  // copy. If the row is not found the copy stays where it is.
  const int r = qry->BookmarkRow(row);
  if (r >= 0 && r < clDS->RecordCount()) clDS->SetRecNo(r + 1);
}

void TDtMdPers::LoadClDS(TDataSet* qry, TClientDataSet* clDS) {
  qry->First();
  CopyQryToClDS(qry, clDS);
}

// ---------------------------------------------------------------- save

// Writes the patient row: the duplicate test, the key and status, the row,
// the name record and the dated records, all in the caller's transaction.
void TDtMdPers::PersUpdateRecord(int kind) {
  TDataSet* ds = IBqryPersEdt;
  if (kind == ukDelete) {
    IBupdPers->Apply(ukDelete);
    return;
  }
  // Person must hold the current birth date before the search text is built, because that text
  // comes from Person and not from the row.
  Person->SetDtBirth(ds->FieldByName("PRS_DT_BITH")->AsDate());
  QString sql;
  if (kind == ukModify) Person->GetDuplicateSql(sql);
  else Person->GetFindSql(sql);
  // Exists giving false means that the search itself failed; a matching patient is reported by
  // Found. Both raise, which stops the save before anything is written.
  if (!Person->Exists(sql)) throw Exception(Person->LastError());
  if (Person->Found()) throw Exception(Person->Descr());
  if (kind == ukInsert) {
    // The new key goes to Person, to the name record and to the row before the insert runs, since
    // all of them are written with it.
    const int id = Person->GetNewId();
    Person->SetId(id);
    Person->Hist()->SetOwnerId(id);
    ds->FieldByName("PRS_CD")->SetValue(id);
  }
  ds->FieldByName("REC_STATUS")->SetValue(kind == ukInsert ? QStringLiteral("I") : QStringLiteral("U"));
  // An invalid time becomes midnight in QDateTime, so the stamp carries the day alone.
  ds->FieldByName("REC_DT_CHANGE")->SetValue(QDateTime(QDate::currentDate(), QTime()));
  // The patient row goes first because the name record and the dated records carry its key. An
  // exception in any of the three makes the update fail as a whole.
  IBupdPers->Apply(TUpdateKind(kind));
  WritePatientName();
  ApplyRecords();
}

void TDtMdPers::WritePatientName() {
  TPrsHist* hist = Person->Hist();
  TUsGrant users(DtMdObj);
  int userId = -1;
  // The name record stores who changed it, so a user name that cannot be resolved stops the save.
  if (!users.FindIdByName(gPrivVar ? gPrivVar->UserName : QString(), userId)) throw Exception(users.LastError());
  hist->UsGrant()->SetId(userId);
  hist->SetOwnerId(Person->Id());
  if (!hist->Post(nullptr)) throw Exception(hist->LastError());
}

bool TDtMdPers::SavePrs() {
  // An invalid address or period refuses the save before the row is posted, so there is nothing to
  // restore.
  if (!AddrValid || !CheckPrsPeriods()) return false;
  // A row shown in browse is put into edit, so that its records are written with it.
  if (IBqryPersEdt->State() == dsBrowse && !IBqryPersEdt->IsEmpty() && !IBqryPersEdt->UpdatesPending())
    IBqryPersEdt->Edit();
  // The state must be taken before the post, which ends the insert state. RestoreAfterFailure
  // needs it to choose between edit and insert.
  const bool wasInsert = IBqryPersEdt->State() == dsInsert;
  // An insert gives Person new keys before it is known whether the save succeeds, so the old ones
  // are kept for a failure.
  const int keptId = Person->Id(), keptHistId = Person->Hist()->Id();
  const bool ok = PostAndApplyUpdates(DtMdObj->IBTrWrite(), IBqryPersEdt);
  if (!ok) {
    RestoreAfterFailure(wasInsert, keptId, keptHistId);
    return false;
  }
  return ReloadAfterSave();
}

// The rolled-back save leaves the row where the user was: an edited row in
// edit, a new one in a fresh insert holding what was typed (the new-record
// defaults are not run again); the keys handed out are taken back.
void TDtMdPers::RestoreAfterFailure(bool wasInsert, int keptId, int keptHistId) {
  Person->SetId(keptId);
  Person->Hist()->SetId(keptHistId);
  Person->Hist()->SetOwnerId(keptId);
  TDataSet* q = IBqryPersEdt;
  if (!q->Active() || q->State() != dsBrowse) return;  // the post itself was refused: still editing
  if (!wasInsert) {
    if (q->State() == dsBrowse && !q->IsEmpty()) q->Edit();
    return;
  }
  // The typed values must be read before CancelUpdates, which discards the row that was never
  // stored.
  std::vector<QVariant> values;
  for (int i = 0; i < q->FieldCount(); ++i) values.push_back(q->Field(i)->Value());
  q->CancelUpdates();
  // The handler is taken off for the length of Insert and put back at once, so that its defaults
  // and the parent's data do not mix with the typed values.
  const auto newRecord = std::exchange(q->OnNewRecord, nullptr);
  q->Insert();
  q->OnNewRecord = newRecord;
  for (int i = 0; i < q->FieldCount(); ++i) {
    TField* f = q->Field(i);
    // Calculated fields fill themselves, and the key given out by the failed insert must not come
    // back.
    if (f->FieldKind() != fkData || f->FieldName() == QLatin1String("PRS_CD")) continue;
    // The values passed these handlers when they were typed. Running them again could refuse a
    // value or read summary columns anew in the middle of the copying.
    const auto onChange = std::exchange(f->OnChange, nullptr);
    const auto onValidate = std::exchange(f->OnValidate, nullptr);
    f->SetValue(values[size_t(i)]);
    f->OnChange = onChange;
    f->OnValidate = onValidate;
  }
}

bool TDtMdPers::ReloadAfterSave() {
  // The save is committed by now, so the cached changes of the seven record queries are marked as
  // done and will not be written a second time.
  for (int i = 0; i < 7; ++i)
    if (RecQuery(i)->Active()) RecQuery(i)->CommitUpdates();
  if (!Person->LoadOnDate(QDate::currentDate())) {
    ShowErrorMsg(Person->LastError());
    return false;
  }
  // The id is taken before the reload, since OpenPrsEdt fills Person again.
  const int id = Person->Id();
  IBqryPersEdt->Close();
  if (!OpenPrsEdt(id)) return false;
  IBqryPersEdt->Edit();
  Person->SetDataSetState(dssEdit);
  // The flags are cleared last, after loading and Edit, so that IsPrsModified starts from the
  // stored state.
  Person->SetModified(false);
  Person->Hist()->SetModified(false);
  AddrReg->SetModified(false);
  AddrPlc->SetModified(false);
  return true;
}
