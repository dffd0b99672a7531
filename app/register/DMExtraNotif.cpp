/*
 * Keeps one patient's notifications as a read-only list and edits a single notification through
 * cached updates. SetFieldRules hangs handlers on the edit query: OnValidate checks a value and
 * leaves what it found in shared state (PrmVar, UslGrpLookup, gVarPrm), and OnChange copies that
 * into the joined display columns, so the pair must run back to back. Edits of the row and its
 * studies stay in two caches until ApplyExtraNotif or DeleteExtraNotif hands both to
 * WriteInOneTrans. The expected order is SetPerson, OpenExtraNotif, SetEdtMode, the edits,
 * CheckExtraNotif, then ApplyExtraNotif, which does not call CheckExtraNotif itself.
 */
#include "DMExtraNotif.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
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
#include "StrList.h"
#include "UnPerson.h"
#include "UnVarPrm.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <algorithm>
#include <functional>

namespace {

// The columns written by the editor, the key first.
const QStringList cColumns = {
    "EXNTF_ID",    "PRS_ID",      "EXNTF_DT",    "EXNTF_NMB",   "DSUN_CD",     "EXNTF_DT_DS",         "LPU_ID_CONF",
    "LPU_ID_FIND", "DTSRCINF_ID", "INFSPCF_ID",  "MEDVWTP_ID",  "INFPTH_ID",   "PRSCTG_ID",           "PRGNCYTM_ID",
    "CTGJB_ID",    "MDSPC_ID",    "USLGRP_ID",   "EXNTF_REINF", "EXNTF_KAOL",  "EXNTF_LPU_OTHER_REQ"};

// A subquery with FIRST 1 instead of a join: several DIAGNS rows with the same DSUN_CD cannot
// multiply a notification, and a code without a row gives Null. It refers to the alias ExtrNtf, so
// a query that embeds it must use that alias.
const char* const cDsName = "(SELECT FIRST 1 Ds.DS_NAME_JOIN FROM DIAGNS Ds WHERE Ds.DSUN_CD = ExtrNtf.DSUN_CD) AS DS_NAME_JOIN";

// The outer joins keep a notification whose institution, person or job category is empty. PRS_AGE
// is worked out for the notification's date, not for today, so it does not change as time passes.
QString ListSql() {
  return QStringLiteral(
             "SELECT ExtrNtf.EXNTF_ID, ExtrNtf.EXNTF_DT, ExtrNtf.EXNTF_NMB, ExtrNtf.DSUN_CD, ExtrNtf.EXNTF_DT_DS, "
             "ExtrNtf.EXNTF_REINF, ExtrNtf.EXNTF_KAOL, ExtrNtf.DTSRCINF_ID, ExtrNtf.INFPTH_ID, ExtrNtf.INFSPCF_ID, "
             "ExtrNtf.MEDVWTP_ID, ExtrNtf.PRGNCYTM_ID, ExtrNtf.EXNTF_LPU_OTHER_REQ, "
             "CalcVisAge(Prs.PRS_DT_BITH, ExtrNtf.EXNTF_DT) AS PRS_AGE, %1, "
             "LpuConf.LPU_NAME AS LPU_NAME_CONF, LpuFind.LPU_NAME AS LPU_NAME_FIND, "
             "CtgJb.CTGJB_CD_JOIN, CtgJb.CTGJB_NAME_JOIN FROM EXTRANOTIF ExtrNtf "
             "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = ExtrNtf.PRS_ID) "
             "LEFT OUTER JOIN LPU LpuConf ON (LpuConf.LPU_ID = ExtrNtf.LPU_ID_CONF) "
             "LEFT OUTER JOIN LPU LpuFind ON (LpuFind.LPU_ID = ExtrNtf.LPU_ID_FIND) "
             "LEFT OUTER JOIN CATEGJOB CtgJb ON (CtgJb.CTGJB_ID = ExtrNtf.CTGJB_ID) "
             "WHERE ExtrNtf.PRS_ID = :PRS_ID ORDER BY ExtrNtf.EXNTF_DT, ExtrNtf.EXNTF_NMB")
      .arg(QLatin1String(cDsName));
}

// Used twice: in the list the master's current row supplies EXNTF_ID through the data source,
// while in the editor OpenExtraNotif sets it by hand.
const char* const cLabSql = "SELECT EXNTF_ID, LBSTD_ID FROM EXTRANOTIFLABSTD WHERE EXNTF_ID = :EXNTF_ID";

// The selected columns come from the same cColumns that SetUpdateSql writes, so a column added
// there is read, inserted and updated together. The joined columns after them are for display and
// are not written back.
QString EditSql() {
  QStringList cols;
  for (const QString& c : cColumns) cols << "ExtrNtf." + c;
  return QStringLiteral(
             "SELECT %1, %2, LpuFind.LPU_CD AS LPU_CD_FIND, LpuFind.RGN_CD AS RGN_CD_FIND, "
             "LpuFind.LPU_NAME AS LPU_NAME_FIND, LpuConf.LPU_CD AS LPU_CD_CONF, LpuConf.RGN_CD AS RGN_CD_CONF, "
             "LpuConf.LPU_NAME AS LPU_NAME_CONF, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME, UslGrp.USLGRP_NAME "
             "FROM EXTRANOTIF ExtrNtf LEFT OUTER JOIN LPU LpuFind ON (LpuFind.LPU_ID = ExtrNtf.LPU_ID_FIND) "
             "LEFT OUTER JOIN LPU LpuConf ON (LpuConf.LPU_ID = ExtrNtf.LPU_ID_CONF) "
             "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = ExtrNtf.MDSPC_ID) "
             "LEFT OUTER JOIN USLGRP UslGrp ON (UslGrp.USLGRP_CD = ExtrNtf.USLGRP_ID) "
             "where ExtrNtf.EXNTF_ID = :EXNTF_ID")
      .arg(cols.join(QStringLiteral(", ")), QLatin1String(cDsName));
}

// arg replaces each %1 in the pattern, so "%1 = :OLD_%1" with EXNTF_ID gives "EXNTF_ID =
// :OLD_EXNTF_ID". The separator stands between the pieces, with none after the last.
QString Joined(const QStringList& cols, const QString& fmt, const QString& sep) {
  QStringList out;
  for (const QString& c : cols) out << fmt.arg(c);
  return out.join(sep);
}

// Insert, modify by the old key and delete by the old key of a table.
void SetUpdateSql(TIBUpdateSQL* u, const QString& table, const QStringList& cols, const QStringList& keys) {
  // The OLD_ parameters stand for the values before the edit, so a row is found even when a key
  // column itself was changed. For the studies both columns form the key, giving "EXNTF_ID =
  // :OLD_EXNTF_ID AND LBSTD_ID = :OLD_LBSTD_ID".
  const QString where = Joined(keys, QStringLiteral("%1 = :OLD_%1"), QStringLiteral(" AND "));
  u->SetInsertSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, cols.join(QStringLiteral(", ")), Joined(cols, QStringLiteral(":%1"), ", ")));
  u->SetModifySQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(table, Joined(cols, QStringLiteral("%1 = :%1"), QStringLiteral(", ")), where));
  u->SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where));
}

// Keeps an empty text from being stored as "", so that a later IsNull test on the field holds.
QVariant NullIfEmpty(const QString& text) { return text.isEmpty() ? VarNull() : QVariant(text); }

// The text is taken by reference and read when thrown, so a message that the check has just
// written into ErrMsg is the one raised. Thrown from an OnValidate handler, the exception stops
// the new value from being accepted.
void Refuse(bool ok, const QString& text) {
  if (!ok) throw Exception(text);
}

const QString cNotGiven = QStringLiteral("Не указано значение поля '%1'");
// These are compared with different columns: cHospitalGroup with USLGRP_ID, cSelfReferral and
// cActiveDetection with DTSRCINF_ID, cSpecialty17 with MDSPC_CD_V021. The two equal values 1 are
// therefore not interchangeable.
constexpr int cHospitalGroup = 1, cSelfReferral = 1, cActiveDetection = 2, cSpecialty17 = 17;

}  // namespace

// ---- the list's descriptions ------------------------------------------------

QString ExtraNotifCodeName(const char* table, const QVariant& id) {
  // A list may be drawn before the lookup module exists or its table is open, so these cases give
  // an empty name instead of an error.
  if (VarIsClear(id) || !gDtMdLookup) return QString();
  TClientDataSet* t = gDtMdLookup->Table(QLatin1String(table));
  if (!t || !t->Active() || t->FieldCount() < 2) return QString();
  // The table is read by position: its first field must be the code and its second the name.
  // Reordering the columns of a lookup table would break the descriptions without an error.
  return VarToStr(t->Lookup(t->Field(0)->FieldName(), id, t->Field(1)->FieldName()));
}

// Has to run before SetExtraNotifDescrFields is used on the dataset, since that routine finds
// these fields by name and cuts its texts to the sizes given here.
void AddExtraNotifDescrFields(TDataSet* ds) {
  for (const char* f : {"C_DTSRCINF_DESCR", "C_INFPTH_DESCR", "C_INFSPCF_DESCR", "C_MEDVWTP_DESCR", "C_PRGNCYTM_DESCR"})
    ds->AddField(QLatin1String(f), ftString, 48, fkCalculated);
  ds->AddField(QStringLiteral("C_CTGJB_DESCR"), ftString, 255, fkCalculated);
}

void SetExtraNotifDescrFields(TDataSet* ds) {
  const auto set = [ds](const char* field, const QString& text) {
    TField* f = ds->FieldByName(QLatin1String(field));
    // The text is cut to the field's declared size, so a long name from a code table is shortened
    // to 48 characters.
    f->SetValue(text.left(f->Size()));
  };
  // A Null source becomes 0, which matches neither known value and leaves the description empty.
  const int src = int(VarToIntDef(ds->FieldValue(QStringLiteral("DTSRCINF_ID")), 0));
  set("C_DTSRCINF_DESCR", src == cSelfReferral      ? QStringLiteral("Самостоятельное обращение")
                          : src == cActiveDetection ? QStringLiteral("Активное выявление")
                                                    : QString());
  const struct {
    const char *Descr, *Table, *Code;
  } codes[] = {{"C_INFPTH_DESCR", "clDSInfectPath", "INFPTH_ID"},
               {"C_INFSPCF_DESCR", "clDSInfectSpecif", "INFSPCF_ID"},
               {"C_MEDVWTP_DESCR", "clDSMedViewTp", "MEDVWTP_ID"},
               {"C_PRGNCYTM_DESCR", "clDSPregncyTime", "PRGNCYTM_ID"}};
  for (const auto& c : codes) set(c.Descr, ExtraNotifCodeName(c.Table, ds->FieldValue(QLatin1String(c.Code))));
  // Without a category code the description stays empty instead of showing a lone ": ". The
  // two-argument arg fills both places in one pass, so a percent sign in the code is not taken for
  // a placeholder.
  const QVariant cd = ds->FieldValue(QStringLiteral("CTGJB_CD_JOIN"));
  set("C_CTGJB_DESCR", VarIsClear(cd) ? QString()
                                      : QStringLiteral("%1: %2").arg(VarToStr(cd),
                                                                     VarToStr(ds->FieldValue(QStringLiteral("CTGJB_NAME_JOIN")))));
}

// ---- the module --------------------------------------------------------------

TDtMdExtraNotif::TDtMdExtraNotif(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), FLabStudy(std::make_unique<TLabStudy>()) {
  IBqryExtrNtf = new TIBQuery(this);
  IBqryExtrNtf->SetName(QStringLiteral("IBqryExtrNtf"));
  IBqryExtrNtf->SetSQL(ListSql());
  AddExtraNotifDescrFields(IBqryExtrNtf);
  IBqryExtrNtf->OnCalcFields = &SetExtraNotifDescrFields;
  dSrcExtrNtf = new TDataSource(IBqryExtrNtf);
  IBqryExtrNtfLbStd = new TIBQuery(this);
  IBqryExtrNtfLbStd->SetName(QStringLiteral("IBqryExtrNtfLbStd"));
  IBqryExtrNtfLbStd->SetSQL(QLatin1String(cLabSql));
  // Links the studies to the current row of the list, so they follow it as the user moves.
  IBqryExtrNtfLbStd->SetDataSource(dSrcExtrNtf);
  MakeEditQueries();
  Qry = new TDtMdQry(this, dtMdObj);
  // These calls receive the module and not a list of queries, so they come after the queries and
  // Qry have been created under it. A query added to this module belongs above them.
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

TDtMdExtraNotif::~TDtMdExtraNotif() {
  // Details are closed before their masters, and the linked studies are then detached from the
  // data source before it is deleted, so no query is left pointing to a freed source.
  for (TIBQuery* q : {IBqryExtrNtfLbStdEdt, IBqryExtrNtfEdt, IBqryExtrNtfLbStd, IBqryExtrNtf}) q->Close();
  IBqryExtrNtfLbStd->SetDataSource(nullptr);
  delete dSrcExtrNtf;
}

// The studies of the edited row are not a linked detail: a master that
// moves or is applied would reopen them and drop what is cached.
void TDtMdExtraNotif::MakeEditQueries() {
  IBqryExtrNtfEdt = new TIBQuery(this);
  IBqryExtrNtfEdt->SetName(QStringLiteral("IBqryExtrNtfEdt"));
  IBqryExtrNtfEdt->SetSQL(EditSql());
  IBupdExtrNtfEdt = new TIBUpdateSQL(this);
  IBupdExtrNtfEdt->setObjectName(QStringLiteral("IBupdExtrNtfEdt"));
  SetUpdateSql(IBupdExtrNtfEdt, QStringLiteral("EXTRANOTIF"), cColumns, {"EXNTF_ID"});
  IBqryExtrNtfLbStdEdt = new TIBQuery(this);
  IBqryExtrNtfLbStdEdt->SetName(QStringLiteral("IBqryExtrNtfLbStdEdt"));
  IBqryExtrNtfLbStdEdt->SetSQL(QLatin1String(cLabSql));
  IBUpdExtrNtfLbStdEdt = new TIBUpdateSQL(this);
  IBUpdExtrNtfLbStdEdt->setObjectName(QStringLiteral("IBUpdExtrNtfLbStdEdt"));
  SetUpdateSql(IBUpdExtrNtfLbStdEdt, QStringLiteral("EXTRANOTIFLABSTD"), {"EXNTF_ID", "LBSTD_ID"},
               {"EXNTF_ID", "LBSTD_ID"});
  // Both queries get the same cached-update wiring. The handler copies the pointer u because it
  // runs long after this loop has ended.
  for (auto [q, u] : {std::pair{IBqryExtrNtfEdt, IBupdExtrNtfEdt}, std::pair{IBqryExtrNtfLbStdEdt, IBUpdExtrNtfLbStdEdt}}) {
    q->SetCachedUpdates(true);
    q->SetUpdateObject(u);
    // Rows stay pending while written; WriteInOneTrans marks them applied
    // once the transaction is committed, so a failure keeps every edit.
    q->OnUpdateRecord = [u = u](TDataSet*, TUpdateKind kind, TUpdateAction&) { u->Apply(kind); };
  }
  TIBQuery* q = IBqryExtrNtfEdt;
  q->AddField(QStringLiteral("C_LPU_CONF_DESCR"), ftString, 240, fkCalculated);
  q->AddField(QStringLiteral("C_LPU_FIND_DESCR"), ftString, 240, fkCalculated);
  q->OnCalcFields = [this](TDataSet* ds) { CalcEditFields(ds); };
  q->OnNewRecord = [this](TDataSet* ds) { NewRecord(ds); };
  // The rules are attached after opening because they need the fields to exist. Since the handler
  // runs on each open, a reopened query has its rules again.
  q->AfterOpen = [this](TDataSet* ds) { SetFieldRules(ds); };
  q->BeforePost = [this](TDataSet* ds) { CheckBeforePost(ds); };
}

void TDtMdExtraNotif::SetFieldRules(TDataSet* ds) {
  ds->FieldByName("EXNTF_DT")->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  ds->FieldByName("EXNTF_DT_DS")->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  TField* dsCd = ds->FieldByName("DSUN_CD");
  dsCd->SetEditMask(QStringLiteral("AAA.aaaa;0;_"));
  dsCd->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, DtMdObj);
  dsCd->OnValidate = [this](TField* f) {
    Refuse(gDtMdValidate && gDtMdValidate->ValidateDgnsCd(f->Value(), true, PrmVar, ErrMsg), ErrMsg);
  };
  // Relies on the validation just before it having filled PrmVar for this very code. The name goes
  // into a joined column, so it is shown at once without rereading the row.
  dsCd->OnChange = [this](TField* f) { f->DataSet()->FieldByName("DS_NAME_JOIN")->SetValue(PrmVar.DsNameJoin); };
  ds->FieldByName("DTSRCINF_ID")->OnChange = [](TField* f) {
    // A self-referral excludes a medical examination: setting DTSRCINF_ID to 1 empties MEDVWTP_ID,
    // while 2 leaves it as it is.
    if (VarToIntDef(f->Value(), 0) == cSelfReferral) f->DataSet()->FieldByName("MEDVWTP_ID")->Clear();
  };
  // An institution is required: a cleared one goes to the library as -1 and is refused.
  for (const char* lpu : {"LPU_ID_CONF", "LPU_ID_FIND"})
    ds->FieldByName(QLatin1String(lpu))->OnValidate = [](TField* f) {
      GarvioValidateLPU(f->IsNull() ? -1 : f->AsInteger());
    };
  ds->FieldByName("LPU_ID_FIND")->OnChange = [this](TField* f) { TakeLpu(f->DataSet(), "_FIND"); };
  // The detecting institution follows the confirming one, with its own check and names.
  ds->FieldByName("LPU_ID_CONF")->OnChange = [this](TField* f) {
    TDataSet* d = f->DataSet();
    // Assigning the value runs the validation and OnChange of LPU_ID_FIND, which refill gVarPrm.
    // Both fields now hold the same id, so the block still describes the right institution when
    // TakeLpu reads it for _CONF. A detecting institution that differs must be chosen after the
    // confirming one, as this line overwrites it.
    d->FieldByName("LPU_ID_FIND")->SetValue(f->Value());
    TakeLpu(d, "_CONF");
  };
  TField* spc = ds->FieldByName("MDSPC_CD_V021");
  spc->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  spc->OnValidate = [this](TField* f) {
    Refuse(gDtMdValidate && gDtMdValidate->ValidateMdSpcCd(f->Value(), false, PrmVar, ErrMsg), ErrMsg);
  };
  spc->OnChange = [this](TField* f) {
    // The user types MDSPC_CD_V021, which is a joined column. MDSPC_ID is the one listed in
    // cColumns, so without this line the choice would not reach the table.
    f->DataSet()->FieldByName("MDSPC_ID")->SetValue(PrmVar.MdSpcId);
    f->DataSet()->FieldByName("MDSPC_NAME")->SetValue(PrmVar.MdSpcName);
  };
  TField* grp = ds->FieldByName("USLGRP_ID");
  grp->OnValidate = [this](TField* f) {
    TUslGrp g(DtMdObj);
    // An empty group is passed as -1, so the check receives it as a value and decides on it like
    // on any other id.
    g.SetId(f->IsNull() ? -1 : f->AsInteger());
    Refuse(g.ValidateCode(true, UslGrpLookup), g.LastError());
  };
  grp->OnChange = [this](TField* f) { f->DataSet()->FieldByName("USLGRP_NAME")->SetValue(UslGrpLookup.UslGrpName); };
}

// The institution's texts from the validation block (Null for none).
void TDtMdExtraNotif::TakeLpu(TDataSet* ds, const char* suffix) {
  // An LPUId of -1 means that the block describes no institution, so its texts must not be taken
  // and the three columns are set to Null.
  const bool none = gVarPrm.LPUId == -1;
  const QString sfx = QLatin1String(suffix);
  ds->FieldByName("RGN_CD" + sfx)->SetValue(none ? VarNull() : NullIfEmpty(gVarPrm.RgnCd.Get()));
  ds->FieldByName("LPU_CD" + sfx)->SetValue(none ? VarNull() : NullIfEmpty(gVarPrm.LPUCd.Get()));
  ds->FieldByName("LPU_NAME" + sfx)->SetValue(none ? VarNull() : NullIfEmpty(gVarPrm.LPUName.Get()));
}

void TDtMdExtraNotif::NewRecord(TDataSet* ds) {
  // The key is drawn at once, not at saving, because SetLabStudyIds copies it into the study rows
  // while the notification is still only cached. Generators stand outside transactions, so a
  // cancelled notification leaves a gap in the numbers.
  const QVariant id = QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_EXNTF_ID, 1) FROM RDB$DATABASE"), 0);
  ds->FieldByName("EXNTF_ID")->SetValue(id);
  // The person must be set before the row is inserted; without one PRS_ID stays Null and the
  // notification belongs to nobody.
  ds->FieldByName("PRS_ID")->SetValue(FPerson ? QVariant(FPerson->Id()) : VarNull());
  ds->FieldByName("EXNTF_DT")->SetValue(Today());
  ds->FieldByName("EXNTF_DT_DS")->SetValue(Today());
  ds->FieldByName("DTSRCINF_ID")->SetValue(cSelfReferral);
  for (const char* f : {"EXNTF_REINF", "EXNTF_KAOL", "EXNTF_LPU_OTHER_REQ"}) ds->FieldByName(QLatin1String(f))->SetValue(0);
}

void TDtMdExtraNotif::CalcEditFields(TDataSet* ds) {
  for (const char* sfx : {"_CONF", "_FIND"}) {
    const QString s = QLatin1String(sfx);
    QString text;
    // Runs on the joined texts of the row, so the descriptions follow as soon as TakeLpu has
    // changed them. The suffix builds both the source names and the target, for example
    // C_LPU_CONF_DESCR.
    GetLpuDescr(ds->FieldValue("RGN_CD" + s), ds->FieldValue("LPU_CD" + s), ds->FieldValue("LPU_NAME" + s), text);
    TField* f = ds->FieldByName("C_LPU" + s + "_DESCR");
    f->SetValue(text.left(f->Size()));
  }
}

void TDtMdExtraNotif::CheckBeforePost(TDataSet* ds) {
  const auto id = [ds](const char* f) { return VarToIntDef(ds->FieldValue(QLatin1String(f)), -1); };
  // Checked at each Post, whichever way it is reached. A Null counts as -1: group 1 with source 2
  // passes while MEDVWTP_ID is empty and is refused once it holds a code.
  if (id("USLGRP_ID") == cHospitalGroup && id("DTSRCINF_ID") == cActiveDetection && id("MEDVWTP_ID") != -1)
    throw Exception(QStringLiteral("Медосмотр не указывается при активном выявлении в стационаре!"));
}

void TDtMdExtraNotif::CheckExtraNotif() {
  TIBQuery* q = IBqryExtrNtfEdt;
  // Checked again here because OnValidate runs only when a field is assigned; a new row whose
  // diagnosis was never touched would otherwise pass.
  Refuse(gDtMdValidate && gDtMdValidate->ValidateDgnsCd(q->FieldValue("DSUN_CD"), true, PrmVar, ErrMsg), ErrMsg);
  const auto isNull = [q](const char* f) { return q->FieldByName(QLatin1String(f))->IsNull(); };
  const auto id = [q](const char* f) { return VarToIntDef(q->FieldValue(QLatin1String(f)), -1); };
  Refuse(!isNull("LPU_ID_CONF"), cNotGiven.arg(QStringLiteral("ЛПУ подтверждения")));
  Refuse(!isNull("LPU_ID_FIND"), cNotGiven.arg(QStringLiteral("ЛПУ выявления")));
  Refuse(!isNull("MDSPC_CD_V021"), cNotGiven.arg(QStringLiteral("Специальность")));
  Refuse(!isNull("USLGRP_ID"), cNotGiven.arg(QStringLiteral("Группа услуги")));
  // For active detection outside the hospital group with specialty 17, exactly one of INFSPCF_ID
  // and MEDVWTP_ID must be filled. With source 2, group 3 and specialty 17, both empty fails the
  // first check below, both filled fails the second, and either one alone passes. In other cases
  // neither check applies.
  const bool activeOutside17 = id("DTSRCINF_ID") == cActiveDetection && id("USLGRP_ID") != cHospitalGroup &&
                               id("MDSPC_CD_V021") == cSpecialty17;
  Refuse(!(activeOutside17 && isNull("INFSPCF_ID") && isNull("MEDVWTP_ID")),
         cNotGiven.arg(QStringLiteral("Особенности выявления")));
  Refuse(!(activeOutside17 && !isNull("INFSPCF_ID") && !isNull("MEDVWTP_ID")),
         QStringLiteral("Одновременно указаны поля 'Особенности выявления' и 'Медосмотр'"));
  Refuse(!(id("DTSRCINF_ID") == cSelfReferral && id("USLGRP_ID") == cHospitalGroup),
         QStringLiteral("При самостоятельном обращении не может быть указана группа услуга стационара"));
}

// ---- opening and counting ------------------------------------------------------

int TDtMdExtraNotif::CountExtraNotif(int prsCd) {
  const QVariant n =
      QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT COUNT(*) FROM EXTRANOTIF WHERE PRS_ID = %1").arg(prsCd), 0);
  // A patient without notifications gives 0; -1 is kept for a query that returned no value, so
  // callers must test for it before using the number.
  return VarIsClear(n) ? -1 : int(VarToIntDef(n, -1));
}

bool TDtMdExtraNotif::OpenExtraNotifLst(int prsCd, const QVariant& exNtfId) {
  TIBQuery* q = IBqryExtrNtf;
  QVariant locate = exNtfId;
  // The current id has to be read before Close, after which the row is gone.
  if (VarIsClear(locate) && q->Active() && !q->IsEmpty()) locate = q->FieldValue(QStringLiteral("EXNTF_ID"));
  try {
    q->Close();
    q->ParamByName(QStringLiteral("PRS_ID")).SetAsInteger(prsCd);
    q->Open();
    // Opened after the master, whose current row supplies its parameter.
    IBqryExtrNtfLbStd->Open();
    // The result is not checked: if the remembered id is not in the new list, for instance after a
    // change of patient, this is not treated as an error.
    if (!VarIsClear(locate)) q->Locate(QStringLiteral("EXNTF_ID"), locate);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdExtraNotif::OpenExtraNotif(const QVariant& exNtfId) {
  try {
    for (TIBQuery* q : {IBqryExtrNtfLbStdEdt, IBqryExtrNtfEdt}) {
      q->Close();
      TIBXSQLVAR& p = q->ParamByName(QStringLiteral("EXNTF_ID"));
      // A comparison with Null is true for no row, so both queries open empty but active, ready
      // for a new notification and its studies.
      if (VarIsClear(exNtfId)) p.SetAsVariant(VarNull());
      else p.SetAsInteger(int(VarToIntDef(exNtfId, -1)));
      q->Open();
    }
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdExtraNotif::SetEdtMode(int mode) { DataSetSetMode(IBqryExtrNtfEdt, mode); }

// ---- writing ---------------------------------------------------------------------

bool TDtMdExtraNotif::WriteInOneTrans(std::initializer_list<TIBQuery*> sets) {
  try {
    // Leaving the block by an exception skips Commit, so nothing written by the earlier datasets
    // of the list remains.
    TWriteScope trans(DtMdObj->IBTrWrite());
    // The datasets are written in the order given, which the callers choose: the notification
    // first when saving, the studies first when deleting.
    for (TIBQuery* q : sets) q->ApplyUpdates();
    trans.Commit();
    // Kept apart from the writing loop: if the second dataset failed after the first had been
    // marked as applied, the first one's edits would count as saved although they were rolled
    // back.
    for (TIBQuery* q : sets) CommitUpdatesAfter(trans, q);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdExtraNotif::ApplyExtraNotif() {
  TIBQuery* q = IBqryExtrNtfEdt;
  try {
    // An open edit must be posted to get into the cache. Post also runs CheckBeforePost, and a
    // refusal ends here before any transaction starts.
    if (q->State() != dsBrowse) q->Post();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  // With nothing changed the call succeeds without starting a write transaction. The studies are
  // tested too, as they can change while the notification itself does not.
  if (!q->UpdatesPending() && !IBqryExtrNtfLbStdEdt->UpdatesPending()) return true;
  return WriteInOneTrans({q, IBqryExtrNtfLbStdEdt});
}

void TDtMdExtraNotif::CancelExtraNotif() {
  for (TIBQuery* q : {IBqryExtrNtfEdt, IBqryExtrNtfLbStdEdt})
    if (q->Active()) q->CancelUpdates();
}

bool TDtMdExtraNotif::DeleteExtraNotif() {
  TIBQuery* q = IBqryExtrNtfEdt;
  TIBQuery* lab = IBqryExtrNtfLbStdEdt;
  // Nothing opened means nothing to delete, which counts as success.
  if (!q->Active() || q->IsEmpty()) return true;
  try {
    while (!lab->IsEmpty()) lab->Delete();
    // Up to here the deletions are only cached; the database is touched in WriteInOneTrans below.
    q->Delete();
  } catch (const std::exception& e) {
    // Brings the rows back into the editor, since a deletion left pending would be carried out by
    // the next save.
    CancelExtraNotif();
    AppHandleException(this, e);
    return false;
  }
  if (WriteInOneTrans({lab, q})) return true;
  CancelExtraNotif();
  return false;
}

// ---- laboratory studies ----------------------------------------------------------------

void TDtMdExtraNotif::GetLabStudyIds(TDataSet* ds, TStringList& ids) {
  // Rows are read by index, so the dataset's current row does not move and no scroll events run.
  const int col = ds->FieldByName(QStringLiteral("LBSTD_ID"))->Index();
  for (int r = 0; r < ds->RecordCount(); ++r) ids.Add(VarToStr(ds->RowValue(r, col)));
}

bool TDtMdExtraNotif::SetLabStudyIds(TDataSet* ds, const TStringList& ids) {
  try {
    // The whole list is checked before a row is touched. With "3" and "15" the second is refused,
    // 3 is not added and the cached studies stay as they were.
    std::vector<int> studies;
    for (int i = 0; i < ids.Count(); ++i) {
      const auto n = StrToInt(ids.Strings(i).trimmed());
      if (!n || *n < 1 || *n > 14)
        throw EConvertError(QStringLiteral("'%1' не является кодом лабораторного исследования").arg(ids.Strings(i)));
      studies.push_back(*n);
    }
    while (!ds->IsEmpty()) {
      ds->First();
      ds->Delete();
    }
    // The key comes from the edited notification, not from ds, so that query must be on its row;
    // for a new one NewRecord has already set it.
    const QVariant exNtfId = IBqryExtrNtfEdt->FieldValue(QStringLiteral("EXNTF_ID"));
    for (int id : studies) {
      ds->Append();
      ds->FieldByName(QStringLiteral("EXNTF_ID"))->SetValue(exNtfId);
      ds->FieldByName(QStringLiteral("LBSTD_ID"))->SetValue(id);
      ds->Post();
    }
    return true;
  } catch (const std::exception& e) {
    // Drops a row that failed between Append and Post, so the dataset is not left in insert state.
    if (ds->State() != dsBrowse) ds->Cancel();
    AppHandleException(this, e);
    return false;
  }
}

QString TDtMdExtraNotif::LabStudyDescr(TDataSet* ds) const {
  if (!ds || !ds->Active()) return QString();
  std::vector<int> ids;
  const int col = ds->FieldByName(QStringLiteral("LBSTD_ID"))->Index();
  for (int r = 0; r < ds->RecordCount(); ++r) ids.push_back(int(VarToIntDef(ds->RowValue(r, col), 0)));
  // Sorted as numbers, so 2 comes before 10, which an order by text would reverse.
  std::sort(ids.begin(), ids.end());
  QString text;
  for (int id : ids) {
    QString name;
    FLabStudy->GetName(id, name);
    text += QStringLiteral("%1, %2; ").arg(id).arg(name);
  }
  // Removes the last "; ". With no studies the text is empty and chop leaves it so.
  text.chop(2);
  return text;
}
