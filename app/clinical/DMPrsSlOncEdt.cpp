/*
 * Edits, checks, saves and deletes one oncology case with its child rows. OpenCase loads the case
 * or appends a new one under the temporary key -1, then opens the child lists. The Prepare and
 * Post methods carry child rows between plain buffers and cached datasets, and nothing of that
 * reaches the database until SaveCase applies it in one write transaction. There a new case gets
 * its real key, which is handed on to its children. DeleteCase works without the datasets and
 * removes the rows by direct statements.
 */
#include "DMPrsSlOncEdt.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "GarvioProc.h"
#include "UnVarPrm.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnOncMetsts.h"
#include "UnOncNode.h"
#include "UnOncStage.h"
#include "UnOncTumor.h"
#include "UnPersSlOncUsl.h"
#include "UnPersSlOncUslMed.h"
#include "UnPersSlOncUslMedInj.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {

// The columns written back to PERSSLONC. The classifier codes, names and dates that OpenCase joins
// in are left out because they belong to other tables. A new column has to be added both here and
// to the SELECT in OpenCase.
const QStringList cPrsSlOncColumns = {
    "DSUN_CD",        "PRS_ID",           "PRSCS_ID",        "PRSSL_ID",          "PRSSLONC_DT",    "PRSSLONC_ID",
    "VISUSL_ID",      "ONCRSN_ID",        "ONCSTG_ID",       "ONCTMR_ID",         "ONCND_ID",       "ONCMTS_ID",
    "PRSSLONC_DOSE",  "PRSSLONC_FRAC_CNT", "PRSSLONC_WEIGHT", "PRSSLONC_HEIGHT",  "PRSSLONC_BSA",   "PRSSLONC_MTSS_RMT",
    "PRSSLONC_SUSP",  "VISUSL_ONCSUSP_END_ID", "PRSSL_ONCSUSP_END_ID", "PRSCS_ONCSUSP_END_ID"};

// The classifier of a class field: its prefix and whether it has a name.
struct TOncClassField {
  const char* Field;
  const char* Prefix;
  const char* Descr;
  // The stage classifier is selected without a name column, so building "ONCSTG_NAME" would ask
  // for a field that does not exist.
  bool WithName;
};
// The constructor, SetupFields, ClassChange and CalcFields walk this table. The prefix forms the
// joined column names: "ONCTMR" gives ONCTMR_CD, ONCTMR_NAME, ONCTMR_DT_BEG and ONCTMR_DT_END.
const TOncClassField cOncClassFields[] = {{"ONCSTG_ID", "ONCSTG", "C_ONCSTG_DESCR", false},
                                          {"ONCTMR_ID", "ONCTMR", "C_ONCTMR_DESCR", true},
                                          {"ONCND_ID", "ONCND", "C_ONCND_DESCR", true},
                                          {"ONCMTS_ID", "ONCMTS", "C_ONCMTS_DESCR", true}};

// A missing date shows as "...", so a classifier row still in force reads as open-ended.
QString oncEdtDate(const QVariant& v) { return VarIsClear(v) ? QStringLiteral("...") : DateToStr(v.toDate()); }

// Gives the first column of the first row. No row and a null column look the same to the caller,
// and the callers here treat both as "not known".
QVariant oncEdtValue(TIBQuery* q, const QString& sql, const TSqlParams& params) {
  OncOpenQuery(q, sql, params);
  const QVariant v = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return v;
}

}  // namespace

// Only builds and wires the queries; nothing is opened until OpenCase. The handlers capture this
// and use members assigned further down, such as FQry, which works because they run only once a
// dataset is in use.
TDtMdPrsSlOncEdt::TDtMdPrsSlOncEdt(QObject* owner, TDtMdObj* dtMdObj, int prsId, int prsSlOncId,
                                   const QVariant& visUslId, const QVariant& prsSlId, const QVariant& prsCsId)
    : QObject(owner), FDtMdObj(dtMdObj), FVisUslId(visUslId), FPrsSlId(prsSlId), FPrsCsId(prsCsId),
      FPrsSlOncId(prsSlOncId), FPrsId(prsId) {
  FRefDate = Today();
  IBqryPrsSlOncEdt = new TIBQuery(this);
  IBqryPrsSlOncEdt->SetName(QStringLiteral("IBqryPrsSlOncEdt"));
  IBUpdPrsSlOnc = new TIBUpdateSQL(this);
  IBqryPrsSlOncEdt->SetUpdateObject(IBUpdPrsSlOnc);
  // Posted rows stay in memory until SaveCase applies them, so closing the editor without saving
  // writes nothing.
  IBqryPrsSlOncEdt->SetCachedUpdates(true);
  UpdateSqlSetStatements(IBUpdPrsSlOnc, QStringLiteral("PERSSLONC"), cPrsSlOncColumns, {QStringLiteral("PRSSLONC_ID")});
  // A new case takes its key when it is written.
  IBqryPrsSlOncEdt->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    // The children were posted while the case had its temporary key, so the new number must go
    // into them before they are applied below.
    if (kind == ukInsert) {
      const QVariant id =
          QryGetValue(FQry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_PRSSLONC_ID, 1) FROM RDB$DATABASE"), 0);
      // Without a key the row cannot be written. SaveCase catches this exception and returns false
      // without a message.
      if (VarIsClear(id)) throw EAbort();
      // Taken before the column is overwritten, since it is what the child rows are matched
      // against.
      const QVariant old = ds->FieldValue(QStringLiteral("PRSSLONC_ID"));
      FPrsSlOncId = id.toInt();
      ds->FieldByName(QStringLiteral("PRSSLONC_ID"))->SetValue(FPrsSlOncId);
      // For example, a new case stands at -1 with two diagnostics rows at -1; the generator gives
      // 1204, and both rows move from -1 to 1204. A child list that was not opened is passed over.
      for (TIBQuery* q : {IBQryPrsSlOncCntrEdt, IBQryPrsSlOncDgnstEdt, IBqryPrsSlOncCnslEdt, IBqryPrsSlOncDirEdt}) {
        if (!q->Active()) continue;
        for (q->First(); !q->Eof(); q->Next())
          if (VarSame(q->FieldValue(QStringLiteral("PRSSLONC_ID")), old) ||
              VarToIntDef(q->FieldValue(QStringLiteral("PRSSLONC_ID")), -1) == -1) {
            q->Edit();
            q->FieldByName(QStringLiteral("PRSSLONC_ID"))->SetValue(FPrsSlOncId);
            q->Post();
          }
      }
    }
    // The case row goes first and its children after it, within the transaction that SaveCase has
    // started.
    IBUpdPrsSlOnc->Apply(kind);
    for (TIBQuery* q : {IBQryPrsSlOncCntrEdt, IBQryPrsSlOncDgnstEdt, IBqryPrsSlOncCnslEdt, IBqryPrsSlOncDirEdt})
      if (q->Active()) q->ApplyUpdates();
    // Tells the dataset that the row has been written here, so it does not try to write it itself.
    action = uaApplied;
  };
  // The size given here is the limit to which CalcFields cuts each text: 512 with a name, 32 for
  // the stage.
  for (const TOncClassField& c : cOncClassFields)
    IBqryPrsSlOncEdt->AddField(QLatin1String(c.Descr), ftString, c.WithName ? 512 : 32, fkCalculated);
  IBqryPrsSlOncEdt->OnCalcFields = [this](TDataSet* ds) { CalcFields(ds); };
  // Field handlers are set after each open, because OpenCase replaces the SQL and reopens the
  // query.
  IBqryPrsSlOncEdt->AfterOpen = [this](TDataSet* ds) { SetupFields(ds); };
  IBqryPrsSlOncEdt->OnNewRecord = [this](TDataSet* ds) {
    // A placeholder: the real key is drawn only when the row is inserted, so a case that is
    // abandoned uses up no number.
    ds->FieldByName(QStringLiteral("PRSSLONC_ID"))->SetValue(-1);
    // FRefDate has to be settled before the row is appended; OpenCase computes it first for this
    // reason.
    ds->FieldByName(QStringLiteral("PRSSLONC_DT"))->SetValue(FRefDate);
    ds->FieldByName(QStringLiteral("PRS_ID"))->SetValue(FPrsId);
    ds->FieldByName(QStringLiteral("PRSSLONC_MTSS_RMT"))->SetValue(0);
    // A new case starts as a suspicion, and ValidateCase lets such a case through without stage or
    // tumour classes.
    ds->FieldByName(QStringLiteral("PRSSLONC_SUSP"))->SetValue(1);
  };
  // Makes a child query with its own update statements and cached updates. Joined names that are
  // selected but absent from cols are for display and are not written.
  auto child = [this](const char* name, const QString& sql, const QString& table, const QStringList& cols,
                       const QStringList& keys) {
    auto* q = new TIBQuery(this);
    q->SetName(QLatin1String(name));
    q->SetSQL(sql);
    auto* u = new TIBUpdateSQL(this);
    UpdateSqlSetStatements(u, table, cols, keys);
    q->SetUpdateObject(u);
    q->SetCachedUpdates(true);
    return q;
  };
  // These rows have no key of their own: case, contraindication and date together identify one.
  // That is why PostCntr draws no generator value, unlike the other Post methods.
  IBQryPrsSlOncCntrEdt = child(
      "IBQryPrsSlOncCntrEdt",
      QStringLiteral("SELECT PrsSlOncCntr.PRSSLONC_ID, PrsSlOncCntr.PRSSLONCCNTR_DT, PrsSlOncCntr.ONCCNTR_ID, "
                     "OncCntr.ONCCNTR_NAME FROM PERSSLONCCNTR PrsSlOncCntr LEFT OUTER JOIN ONCCNTR OncCntr ON "
                     "(OncCntr.ONCCNTR_ID = PrsSlOncCntr.ONCCNTR_ID) WHERE PrsSlOncCntr.PRSSLONC_ID = :PRSSLONC_ID "
                     "ORDER BY PrsSlOncCntr.PRSSLONCCNTR_DT, PrsSlOncCntr.ONCCNTR_ID "),
      QStringLiteral("PERSSLONCCNTR"), {"PRSSLONC_ID", "PRSSLONCCNTR_DT", "ONCCNTR_ID"},
      {"ONCCNTR_ID", "PRSSLONC_ID", "PRSSLONCCNTR_DT"});
  IBQryPrsSlOncDgnstEdt = child(
      "IBQryPrsSlOncDgnstEdt",
      QStringLiteral("SELECT PRSSLONCDGNST_ID, PRSSLONC_ID, PRSSLONCDGNST_DT, DGNSTINDTP_ID, ONCHIST_ID, ONCHISTRSLT_ID, "
                     "ONCMARK_ID, ONCMARKRSLT_ID, PRSSLONCDGNST_EXISTS FROM PERSSLONCDIAGNST WHERE PRSSLONC_ID = :PRSSLONC_ID"),
      QStringLiteral("PERSSLONCDIAGNST"),
      {"PRSSLONCDGNST_ID", "PRSSLONC_ID", "PRSSLONCDGNST_DT", "DGNSTINDTP_ID", "ONCHIST_ID", "ONCHISTRSLT_ID", "ONCMARK_ID",
       "ONCMARKRSLT_ID", "PRSSLONCDGNST_EXISTS"},
      {"PRSSLONCDGNST_ID"});
  IBqryPrsSlOncCnslEdt = child(
      "IBqryPrsSlOncCnslEdt",
      QStringLiteral("SELECT PrsSlOncCnsl.PRSSLONCCNSL_ID, PrsSlOncCnsl.PRSSLONC_ID, PrsSlOncCnsl.ONCCNSL_ID, "
                     "PrsSlOncCnsl.PRSSLONCCNSL_DT, OncCnsl.ONCCNSL_NAME FROM PERSSLONCCONSIL PrsSlOncCnsl LEFT OUTER JOIN "
                     "ONCCONSIL OncCnsl ON (OncCnsl.ONCCNSL_ID = PrsSlOncCnsl.ONCCNSL_ID) WHERE PrsSlOncCnsl.PRSSLONC_ID = "
                     ":PRSSLONC_ID ORDER BY PrsSlOncCnsl.PRSSLONCCNSL_DT"),
      QStringLiteral("PERSSLONCCONSIL"), {"PRSSLONCCNSL_ID", "PRSSLONC_ID", "ONCCNSL_ID", "PRSSLONCCNSL_DT"},
      {"PRSSLONCCNSL_ID"});
  // Referrals live in PERSDIR and carry the patient as PRS_CD, so PostDir fills that column
  // besides the case key. PRSDIR_NMB is read for display and is not among the written columns.
  IBqryPrsSlOncDirEdt = child(
      "IBqryPrsSlOncDirEdt",
      QStringLiteral("SELECT PrsDir.PRSDIR_CD, PrsDir.PRSDIR_DT, PrsDir.PRSDIR_NMB, PrsDir.PRS_CD, PrsDir.DIRKND_ID, "
                     "PrsDir.MTHDGNSTD_ID, PrsDir.OPER_ID, PrsDir.LPU_ID_TO, PrsDir.PRSSLONC_ID, PrsDir.PRSDIR_MSE, "
                     "DirKnd.DIRKND_NAME, MthDgnStd.MTHDGNSTD_NAME, Lpu.LPU_CD, Lpu.LPU_NAME FROM PERSDIR PrsDir "
                     "LEFT OUTER JOIN DIRKIND DirKnd ON (DirKnd.DIRKND_ID = PrsDir.DIRKND_ID) LEFT OUTER JOIN METHDGNSTD "
                     "MthDgnStd ON (MthDgnStd.MTHDGNSTD_ID = PrsDir.MTHDGNSTD_ID) LEFT OUTER JOIN LPU Lpu ON (Lpu.LPU_ID = "
                     "PrsDir.LPU_ID_TO) WHERE PrsDir.PRSSLONC_ID = :PRSSLONC_ID ORDER BY PrsDir.PRSDIR_DT"),
      QStringLiteral("PERSDIR"),
      {"PRSDIR_CD", "PRSDIR_DT", "PRS_CD", "DIRKND_ID", "MTHDGNSTD_ID", "OPER_ID", "LPU_ID_TO", "PRSSLONC_ID", "PRSDIR_MSE"},
      {"PRSDIR_CD"});
  IBQryPrsSlOncDgnstEdt->AddField(QStringLiteral("C_DGNSTINDTP_DESCR"), ftString, 48, fkCalculated);
  // Type 1 is a histological sign and 2 a marker; a null or another number gives an empty text.
  IBQryPrsSlOncDgnstEdt->OnCalcFields = [](TDataSet* ds) {
    const QVariant tp = ds->FieldValue(QStringLiteral("DGNSTINDTP_ID"));
    ds->FieldByName(QStringLiteral("C_DGNSTINDTP_DESCR"))
        ->SetAsString(VarIsClear(tp) ? QString()
                      : tp.toInt() == 1 ? QStringLiteral("Гистологический признак")
                      : tp.toInt() == 2 ? QStringLiteral("Маркер (ИГХ)")
                                        : QString());
  };
  IBQryPrsSlOncCntrEdt->AfterOpen = [this](TDataSet* ds) {
    TField* f = ds->FieldByName(QStringLiteral("ONCCNTR_ID"));
    // The check leaves the name it found in ValidRslt, and OnChange, which runs after a successful
    // OnValidate, copies it to the row. The exception refuses the value, so OnChange does not run
    // then. ValidRslt is shared with the other lists, so nothing may come between the two steps.
    f->OnValidate = [this](TField* s) {
      if (!gDtMdValidate->ValidateOncCntrId(s->Value(), true, ValidRslt, FLastError)) throw Exception(FLastError);
    };
    f->OnChange = [this](TField* s) { s->DataSet()->FieldByName(QStringLiteral("ONCCNTR_NAME"))->SetValue(ValidRslt.OncCntrName); };
  };
  IBqryPrsSlOncCnslEdt->AfterOpen = [this](TDataSet* ds) {
    TField* f = ds->FieldByName(QStringLiteral("ONCCNSL_ID"));
    f->OnValidate = [this](TField* s) {
      if (!gDtMdValidate->ValidateOncCnslId(s->Value(), true, ValidRslt, FLastError)) throw Exception(FLastError);
    };
    f->OnChange = [this](TField* s) { s->DataSet()->FieldByName(QStringLiteral("ONCCNSL_NAME"))->SetValue(ValidRslt.OncCnslName); };
  };
  IBqryPrsSlOncDirEdt->AfterOpen = [this](TDataSet* ds) {
    TField* f = ds->FieldByName(QStringLiteral("DIRKND_ID"));
    f->OnValidate = [this](TField* s) {
      // The referral kind is checked as of the referral's own date, or today when it has none. The
      // date therefore has to be in the row before the kind is set.
      const QVariant dt = s->DataSet()->FieldValue(QStringLiteral("PRSDIR_DT"));
      if (!gDtMdValidate->ValidateDirKndId(s->Value(), true, VarIsClear(dt) ? Today() : dt.toDate(), ValidRslt, FLastError))
        throw Exception(FLastError);
    };
    f->OnChange = [this](TField* s) { s->DataSet()->FieldByName(QStringLiteral("DIRKND_NAME"))->SetValue(ValidRslt.DirKndName); };
    TField* lpu = ds->FieldByName(QStringLiteral("LPU_ID_TO"));
    // An empty institution is passed as -1. The code and name shown for a set one are then read
    // from gVarPrm in OnChange, and both are cleared when the field is emptied.
    lpu->OnValidate = [](TField* s) { GarvioValidateLPU(s->IsNull() ? -1 : s->AsInteger()); };
    lpu->OnChange = [](TField* s) {
      const bool none = s->IsNull();
      s->DataSet()->FieldByName(QStringLiteral("LPU_CD"))->SetValue(none ? VarNull() : QVariant(gVarPrm.LPUCd.Get()));
      s->DataSet()->FieldByName(QStringLiteral("LPU_NAME"))->SetValue(none ? VarNull() : QVariant(gVarPrm.LPUName.Get()));
    };
  };
  // Services, medicines and injections: read only, written by their own dialogs.
  auto read = [this](const char* name, const QString& sql) {
    auto* q = new TIBQuery(this);
    q->SetName(QLatin1String(name));
    q->SetSQL(sql);
    return q;
  };
  IBqryPrsSlOncUsl = read("IBqryPrsSlOncUsl",
                          QStringLiteral("SELECT PrsSlOncUsl.*, OncUslTp.ONCUSLTP_NAME FROM PERSSLONCUSL PrsSlOncUsl LEFT "
                                         "OUTER JOIN ONCUSLTP OncUslTp ON (OncUslTp.ONCUSLTP_ID = PrsSlOncUsl.ONCUSLTP_ID) "
                                         "WHERE PrsSlOncUsl.PRSSLONC_ID = :PRSSLONC_ID ORDER BY PrsSlOncUsl.ONCUSLTP_ID"));
  // Links the lists: the medicines query takes :PRSSLONCUSL_ID from the current service through
  // this source, and the injections query takes its key from the current medicine in the same way.
  FSrcUsl = new TDataSource(IBqryPrsSlOncUsl);
  IBqryPrsSlOncUslMed = read(
      "IBqryPrsSlOncUslMed",
      QStringLiteral("SELECT PrsSlOncUslMd.*, MdThrSch.MDTHRSCH_CD, MdThrSch.MDTHRSCH_NAME, MdPrep.MDPREP_CD, "
                     "MdPrep.MDPREP_NAME FROM PERSSLONCUSLMED PrsSlOncUslMd LEFT OUTER JOIN MEDTHRSCH MdThrSch ON "
                     "(MdThrSch.MDTHRSCH_ID = PrsSlOncUslMd.MDTHRSCH_ID) LEFT OUTER JOIN MEDPREP MdPrep ON "
                     "(MdPrep.MDPREP_ID = PrsSlOncUslMd.MDPREP_ID) WHERE PrsSlOncUslMd.PRSSLONCUSL_ID = "
                     ":PRSSLONCUSL_ID "
                     "ORDER BY MdThrSch.MDTHRSCH_CD, MdPrep.MDPREP_CD"));
  IBqryPrsSlOncUslMed->SetDataSource(FSrcUsl);
  for (const auto& [name, size] : {std::pair{"C_MDTHRSCH_DESCR", 1024}, std::pair{"C_MDPREP_DESCR", 328}})
    IBqryPrsSlOncUslMed->AddField(QLatin1String(name), ftString, size, fkCalculated);
  IBqryPrsSlOncUslMed->OnCalcFields = [](TDataSet* ds) {
    auto t = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); };
    ds->FieldByName(QStringLiteral("C_MDTHRSCH_DESCR"))->SetAsString(QStringLiteral("%1, %2").arg(t("MDTHRSCH_CD"), t("MDTHRSCH_NAME")));
    ds->FieldByName(QStringLiteral("C_MDPREP_DESCR"))->SetAsString(QStringLiteral("%1, %2").arg(t("MDPREP_CD"), t("MDPREP_NAME")));
  };
  FSrcUslMed = new TDataSource(IBqryPrsSlOncUslMed);
  IBqryPrsSlOncUslMedInj = read("IBqryPrsSlOncUslMedInj",
                                QStringLiteral("SELECT * FROM PERSSLONCUSLMEDINJ WHERE PRSSLONCUSLMD_ID = :PRSSLONCUSLMD_ID "
                                               "ORDER BY PRSSLONCUSLMDINJ_DT"));
  IBqryPrsSlOncUslMedInj->SetDataSource(FSrcUslMed);
  IBqryPrsSlOncUslMedInj->AfterOpen = [](TDataSet* ds) {
    // Three decimals are always shown, so a quantity of 1.5 reads 1.500; the stored value is not
    // changed.
    for (const char* f : {"PRSSLONCUSLMDINJ_INP_QTTY", "PRSSLONCUSLMDINJ_ALL_QTTY"})
      ds->FieldByName(QLatin1String(f))->SetDisplayFormat(QStringLiteral("0.000"));
  };
  FQry = new TDtMdQry(this, dtMdObj);
  FOncStage = new TOncStage(dtMdObj);
  FOncTumor = new TOncTumor(dtMdObj);
  FOncNode = new TOncNode(dtMdObj);
  FOncMetsts = new TOncMetsts(dtMdObj);
  PrsSlOncUsl = new TPrsSlOncUsl(dtMdObj);
  PrsSlOncUslMed = new TPrsSlOncUslMed(dtMdObj);
  PrsSlOncUslMedInj = new TPrsSlOncUslMedInj(dtMdObj);
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

// For deleting without opening the editor: the patient is set to -1 and no dataset is opened. A
// null case key becomes -1, which makes DeleteCase find the case by its owner.
TDtMdPrsSlOncEdt* TDtMdPrsSlOncEdt::CreateForDelete(QObject* owner, TDtMdObj* dtMdObj, const QVariant& visUslId,
                                                    const QVariant& prsSlId, const QVariant& prsCsId,
                                                    const QVariant& prsSlOncId) {
  return new TDtMdPrsSlOncEdt(owner, dtMdObj, -1, VarIsClear(prsSlOncId) ? -1 : prsSlOncId.toInt(), visUslId,
                              prsSlId, prsCsId);
}

TDtMdPrsSlOncEdt::~TDtMdPrsSlOncEdt() {
  // Details are closed before their masters, injections first and the case last.
  for (TIBQuery* q : {IBqryPrsSlOncUslMedInj, IBqryPrsSlOncUslMed, IBqryPrsSlOncUsl, IBqryPrsSlOncDirEdt,
                      IBqryPrsSlOncCnslEdt, IBQryPrsSlOncDgnstEdt, IBQryPrsSlOncCntrEdt, IBqryPrsSlOncEdt})
    q->Close();
  // The queries are owned by this object and outlive the destructor's body, so they are unlinked
  // before the data sources they point to are deleted.
  IBqryPrsSlOncUslMedInj->SetDataSource(nullptr);
  IBqryPrsSlOncUslMed->SetDataSource(nullptr);
  delete FSrcUslMed;
  delete FSrcUsl;
  delete FOncStage;
  delete FOncTumor;
  delete FOncNode;
  delete FOncMetsts;
  delete PrsSlOncUsl;
  delete PrsSlOncUslMed;
  delete PrsSlOncUslMedInj;
}

// Gives the owner column and its key only when exactly one owner is set. A visit service 57 alone
// gives "VISUSL_ID" and 57; none or several give an empty string and a null key.
QString TDtMdPrsSlOncEdt::Binding(QVariant& key) const {
  const bool v = !VarIsClear(FVisUslId), s = !VarIsClear(FPrsSlId), c = !VarIsClear(FPrsCsId);
  if (v && !s && !c) {
    key = FVisUslId;
    return QStringLiteral("VISUSL_ID");
  }
  if (!v && s && !c) {
    key = FPrsSlId;
    return QStringLiteral("PRSSL_ID");
  }
  if (!v && !s && c) {
    key = FPrsCsId;
    return QStringLiteral("PRSCS_ID");
  }
  key = VarNull();
  return QString();
}

// The diagnosis list belongs to the caller and is refilled here. An exception is shown and gives
// false, and the datasets may then be only partly open.
bool TDtMdPrsSlOncEdt::OpenCase(int prsSlOncId, const QVariant& visUslId, const QVariant& prsSlId,
                                const QVariant& prsCsId, TStringList& dgnsLst) {
  try {
    // Replaces what the constructor was given. Binding, SetSuspEnd and DeleteCase work from these
    // members afterwards.
    FPrsSlOncId = prsSlOncId;
    FVisUslId = visUslId;
    FPrsSlId = prsSlId;
    FPrsCsId = prsCsId;
    // The attached objects are freed first, because clearing the list alone would lose the
    // pointers to them.
    StringsFreeObjects(dgnsLst);
    dgnsLst.Clear();
    QVariant key;
    const QString binding = Binding(key);
    TAppProcObj procs(FDtMdObj);
    const TSqlParams byKey = {{QStringLiteral("ID"), key}};
    QVariant ref;
    TIBQuery* q = FQry->IBqryRead1();
    if (binding == QLatin1String("VISUSL_ID")) {
      procs.FillVisUslOncDgnsLst(key.toInt(), true, dgnsLst);
      ref = oncEdtValue(q, QStringLiteral("SELECT VisMd.VIS_DT FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON "
                                          "(VisUsl.VISMD_CD = VisMd.VISMD_CD) WHERE (VisUsl.VISUSL_ID = :ID)"),
                        byKey);
    } else if (binding == QLatin1String("PRSSL_ID")) {
      procs.FillPrsSlOncDgnsLst(key.toInt(), true, dgnsLst);
      // The earliest visit of the completed case. MIN returns a row even when there are no visits,
      // with a null in it, and the reference date then falls back to today.
      ref = oncEdtValue(q, QStringLiteral("SELECT MIN(VisMd.VIS_DT) AS VIS_DT FROM VISITMED VisMd INNER JOIN VISITUSL "
                                          "VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) WHERE (VisUsl.PRSSL_ID = :ID)"),
                        byKey);
    } else if (binding == QLatin1String("PRSCS_ID")) {
      procs.FillPrsCsOncDgnsLst(key.toInt(), true, dgnsLst);
      ref = oncEdtValue(q, QStringLiteral("SELECT PrsCs.PRSCS_DT_BEG AS VIS_DT FROM PERSCURS PrsCs WHERE "
                                          "(PrsCs.PRSCS_CD = :ID)"),
                        byKey);
    }
    // Must stand before the Append below, whose new-record handler copies this date. With no
    // single owner ref stays null and today is used.
    FRefDate = VarIsClear(ref) ? Today() : ref.toDate();
    TIBQuery* c = IBqryPrsSlOncEdt;
    c->Close();
    c->SetSQL(QStringLiteral(
        "SELECT PrsSlOnc.PRSSLONC_ID, PrsSlOnc.PRS_ID, PrsSlOnc.PRSSLONC_DT, PrsSlOnc.DSUN_CD, PrsSlOnc.ONCRSN_ID, "
        "PrsSlOnc.ONCSTG_ID, PrsSlOnc.ONCTMR_ID, PrsSlOnc.ONCND_ID, PrsSlOnc.ONCMTS_ID, PrsSlOnc.PRSSLONC_DOSE, "
        "PrsSlOnc.PRSSLONC_FRAC_CNT, PrsSlOnc.PRSSLONC_WEIGHT, PrsSlOnc.PRSSLONC_HEIGHT, PrsSlOnc.PRSSLONC_BSA, "
        "PrsSlOnc.PRSSLONC_MTSS_RMT, PrsSlOnc.PRSSLONC_SUSP, PrsSlOnc.VISUSL_ID, PrsSlOnc.PRSSL_ID, PrsSlOnc.PRSCS_ID, "
        "PrsSlOnc.VISUSL_ONCSUSP_END_ID, PrsSlOnc.PRSSL_ONCSUSP_END_ID, PrsSlOnc.PRSCS_ONCSUSP_END_ID, OncStg.ONCSTG_CD, "
        "OncStg.ONCSTG_DT_BEG, OncStg.ONCSTG_DT_END, OncTmr.ONCTMR_CD, OncTmr.ONCTMR_NAME, OncTmr.ONCTMR_DT_BEG, "
        "OncTmr.ONCTMR_DT_END, OncNd.ONCND_CD, OncNd.ONCND_NAME, OncNd.ONCND_DT_BEG, OncNd.ONCND_DT_END, "
        "OncMts.ONCMTS_CD, OncMts.ONCMTS_NAME, OncMts.ONCMTS_DT_BEG, OncMts.ONCMTS_DT_END FROM PERSSLONC PrsSlOnc "
        "LEFT OUTER JOIN ONCSTAGE OncStg ON (OncStg.ONCSTG_ID = PrsSlOnc.ONCSTG_ID) LEFT OUTER JOIN ONCTUMOR OncTmr ON "
        "(OncTmr.ONCTMR_ID = PrsSlOnc.ONCTMR_ID) LEFT OUTER JOIN ONCNODE OncNd ON (OncNd.ONCND_ID = PrsSlOnc.ONCND_ID) "
        "LEFT OUTER JOIN ONCMETSTS OncMts ON (OncMts.ONCMTS_ID = PrsSlOnc.ONCMTS_ID) WHERE PrsSlOnc.PRSSLONC_ID = :ID"));
    c->ParamByName(QStringLiteral("ID")).SetAsInteger(prsSlOncId);
    c->Open();
    // Remembers whether the case already exists in the database; SaveCase sets it after its
    // commit.
    FCaseStored = !c->IsEmpty();
    if (c->IsEmpty()) {
      c->Append();
      // The owner is written only into a new case. A stored one keeps the owner it was created
      // with, whichever owner it is opened from now.
      c->FieldByName(QStringLiteral("VISUSL_ID"))->SetValue(VarIsClear(FVisUslId) ? VarNull() : FVisUslId);
      c->FieldByName(QStringLiteral("PRSSL_ID"))->SetValue(VarIsClear(FPrsSlId) ? VarNull() : FPrsSlId);
      c->FieldByName(QStringLiteral("PRSCS_ID"))->SetValue(VarIsClear(FPrsCsId) ? VarNull() : FPrsCsId);
    }
    for (TIBQuery* q : {IBQryPrsSlOncCntrEdt, IBQryPrsSlOncDgnstEdt, IBqryPrsSlOncCnslEdt, IBqryPrsSlOncDirEdt,
                        IBqryPrsSlOncUsl}) {
      q->Close();
      q->ParamByName(QStringLiteral("PRSSLONC_ID")).SetAsInteger(prsSlOncId);
      q->Open();
    }
    // No parameter is set for these two: their keys come from the current rows of the service and
    // medicine lists, which is why they are opened after them and in this order.
    IBqryPrsSlOncUslMed->Open();
    IBqryPrsSlOncUslMedInj->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdPrsSlOncEdt::SetupFields(TDataSet* ds) {
  for (const TOncClassField& c : cOncClassFields) {
    TField* f = ds->FieldByName(QLatin1String(c.Field));
    f->OnValidate = [this](TField* s) { ClassValidate(s); };
    f->OnChange = [this](TField* s) { ClassChange(s); };
  }
}

// A set class loads its classifier row; a failed load refuses the value.
void TDtMdPrsSlOncEdt::ClassValidate(TField* f) {
  const QString name = f->FieldName();
  TOncRefRow* row = name == QLatin1String("ONCSTG_ID")   ? static_cast<TOncRefRow*>(FOncStage)
                    : name == QLatin1String("ONCTMR_ID") ? static_cast<TOncRefRow*>(FOncTumor)
                    : name == QLatin1String("ONCND_ID")  ? static_cast<TOncRefRow*>(FOncNode)
                                                         : static_cast<TOncRefRow*>(FOncMetsts);
  // An empty class is allowed: the classifier row is reset to -1 and nothing is loaded.
  if (f->IsNull()) {
    row->Clear();
    row->SetId(-1);
    return;
  }
  // Cleared first: a key missing from the classifier shows no earlier row's texts.
  row->Clear();
  row->SetId(f->AsInteger());
  // Throwing refuses the value, so ClassChange is not reached and the joined texts keep matching
  // the old class.
  if (!row->Load()) throw Exception(row->LastError());
}

// Copies the classifier row that ClassValidate has just loaded into the joined columns, so the
// description follows the new class without reopening the query.
void TDtMdPrsSlOncEdt::ClassChange(TField* f) {
  TDataSet* ds = f->DataSet();
  for (const TOncClassField& c : cOncClassFields) {
    if (f->FieldName() != QLatin1String(c.Field)) continue;
    // Prefix is a plain char pointer; comparing it with a QLatin1String compares the text, not the
    // addresses.
    TOncRefRow* row = c.Prefix == QLatin1String("ONCSTG")   ? static_cast<TOncRefRow*>(FOncStage)
                      : c.Prefix == QLatin1String("ONCTMR") ? static_cast<TOncRefRow*>(FOncTumor)
                      : c.Prefix == QLatin1String("ONCND")  ? static_cast<TOncRefRow*>(FOncNode)
                                                            : static_cast<TOncRefRow*>(FOncMetsts);
    const QString p = QLatin1String(c.Prefix);
    const bool none = f->IsNull();
    ds->FieldByName(p + "_CD")->SetValue(none ? VarNull() : QVariant(row->Cd()));
    if (c.WithName) ds->FieldByName(p + "_NAME")->SetValue(none ? VarNull() : QVariant(row->Name()));
    // The start is a plain date and is tested for validity before it is wrapped; the end is
    // already a variant and passes its null through.
    ds->FieldByName(p + "_DT_BEG")->SetValue(none || !row->DtBeg().isValid() ? VarNull() : QVariant(row->DtBeg()));
    ds->FieldByName(p + "_DT_END")->SetValue(none ? VarNull() : row->DtEnd());
  }
}

void TDtMdPrsSlOncEdt::CalcFields(TDataSet* ds) {
  for (const TOncClassField& c : cOncClassFields) {
    TField* d = ds->FieldByName(QLatin1String(c.Descr));
    if (ds->FieldByName(QLatin1String(c.Field))->IsNull()) {
      d->SetAsString(QString());
      continue;
    }
    const QString p = QLatin1String(c.Prefix);
    // A missing end shows as dots, so a stage with code II and no end date becomes "II; (begin -
    // ...)", with its start date in place of "begin".
    const QString dates = QStringLiteral("(%1 - %2)").arg(oncEdtDate(ds->FieldValue(p + "_DT_BEG")),
                                                          oncEdtDate(ds->FieldValue(p + "_DT_END")));
    const QString cd = ds->FieldByName(p + "_CD")->AsString();
    d->SetAsString((c.WithName ? QStringLiteral("%1, %2; %3").arg(cd, ds->FieldByName(p + "_NAME")->AsString(), dates)
                               : QStringLiteral("%1; %2").arg(cd, dates))
                       .left(d->Size()));
  }
}

// Refusals go to FLastError and are not shown here, so the caller has to read the text when this
// returns false.
bool TDtMdPrsSlOncEdt::ValidateCase() {
  FLastError.clear();
  TDataSet* c = IBqryPrsSlOncEdt;
  // A closed dataset or a mere suspicion passes without checks. A null flag counts as 0, that is,
  // as a confirmed case.
  if (!c->Active() || VarToIntDef(c->FieldValue(QStringLiteral("PRSSLONC_SUSP")), 0) == 1) return true;
  try {
    // The age is taken at the reference date, the owner's visit or start date, and not at today's
    // date.
    const QVariant age = oncEdtValue(FQry->IBqryRead1(),
                                     QStringLiteral("SELECT CALCVISAGE(PRS_DT_BITH, :DT) AS PRS_AGE FROM PERSON WHERE "
                                                    "PRS_CD = :PRS_CD"),
                                     {{QStringLiteral("DT"), FRefDate}, {QStringLiteral("PRS_CD"), c->FieldValue("PRS_ID")}});
    // A missing reason counts as 0, the value with the most required fields.
    const int reason = int(VarToIntDef(c->FieldValue(QStringLiteral("ONCRSN_ID")), 0));
    auto need = [c](const char* field) { return c->FieldByName(QLatin1String(field))->IsNull(); };
    if (reason >= 0 && reason <= 2 && need("ONCSTG_ID")) {
      FLastError = QStringLiteral("Не указано значение 'Стадия заболевания'!");
      return false;
    }
    // The bound is strict: with reason 0 a patient aged 18 needs only the stage, while one aged 19
    // needs tumour, nodes and metastases as well. An unknown age counts as 0 and adds nothing.
    if (reason == 0 && VarToIntDef(age, 0) > 18) {
      const std::pair<const char*, const char*> rules[] = {
          {"ONCTMR_ID", "Опухоль"}, {"ONCND_ID", "Узлы"}, {"ONCMTS_ID", "Метастазы"}};
      for (const auto& [field, title] : rules)
        if (need(field)) {
          FLastError = QStringLiteral("Не указано значение '%1'!").arg(QString::fromUtf8(title));
          return false;
        }
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Returns false without showing a message when ValidateCase refuses or a key could not be drawn;
// other errors are shown here.
bool TDtMdPrsSlOncEdt::SaveCase() {
  if (!ValidateCase()) return false;
  TIBQuery* c = IBqryPrsSlOncEdt;
  try {
    DataSetSetMode(c, 1);
    for (TIBQuery* q : {IBQryPrsSlOncCntrEdt, IBQryPrsSlOncDgnstEdt, IBqryPrsSlOncCnslEdt, IBqryPrsSlOncDirEdt})
      DataSetSetMode(q, 1);
    // Child rows changed alone: the case row, unchanged, is not written; they are applied.
    TWriteScope trans(FDtMdObj->IBTrWrite());
    // Applying the case row runs its update handler, which also applies the children. They must
    // therefore not be applied a second time in this branch.
    if (c->UpdatesPending()) {
      c->ApplyUpdates();
    } else {
      c->ExecRowModify(IBUpdPrsSlOnc->Query(ukModify));
      // With no pending case row the update handler does not run, so the children are applied
      // directly.
      for (TIBQuery* q : {IBQryPrsSlOncCntrEdt, IBQryPrsSlOncDgnstEdt, IBqryPrsSlOncCnslEdt, IBqryPrsSlOncDirEdt})
        if (q->Active()) q->ApplyUpdates();
    }
    trans.Commit();
    FCaseStored = true;
    // Reached only after the commit. An error before it jumps to the handlers below, and the
    // cached changes are not marked as saved.
    for (TIBQuery* q : {c, IBQryPrsSlOncCntrEdt, IBQryPrsSlOncDgnstEdt, IBqryPrsSlOncCnslEdt, IBqryPrsSlOncDirEdt})
      if (q->Active()) CommitUpdatesAfter(trans, q);
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// ---- child rows through the edit buffers ----------------------------------------

namespace {
// A null becomes -1, the mark for "not chosen" in the buffers. The value is narrowed to 16 bits,
// so this suits only small classifier keys; PrepareDir reads the institution and operation as int
// instead.
qint16 oncEdtId(TDataSet* ds, const char* f) { return qint16(VarToIntDef(ds->FieldValue(QLatin1String(f)), -1)); }
// The reverse of oncEdtId: -1 goes back to null, so an unset choice survives the trip through the
// buffer and is not stored as -1.
QVariant oncEdtIdOrNull(int id) { return id == -1 ? VarNull() : QVariant(id); }
// Mode 3 adds a row and other modes edit the current one; the Prepare and Post methods use the
// same numbers.
void oncEdtOpenRow(TDataSet* ds, int mode) {
  if (mode == 3) ds->Append();
  else DataSetEnsureEdit(ds);
}
QVariant oncEdtGen(TDtMdQry* qry, const char* gen) {
  // The generator name is put into the text because an identifier cannot be a bound parameter;
  // callers pass only literals.
  const QVariant id = QryGetValue(qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(gen)), 0);
  if (VarIsClear(id)) throw EAbort();
  return id;
}
}  // namespace

// Mode 2 loads the buffer from the current row and mode 3 sets the values of a new one. In other
// modes, or in mode 2 on an empty list, the buffer keeps its earlier content.
void TDtMdPrsSlOncEdt::PrepareCntr(int mode) {
  TDataSet* q = IBQryPrsSlOncCntrEdt;
  if (mode == 2 && !q->IsEmpty()) {
    PrsSlOncCntr.Dt = q->FieldByName(QStringLiteral("PRSSLONCCNTR_DT"))->AsDate();
    PrsSlOncCntr.OncCntrId = oncEdtId(q, "ONCCNTR_ID");
  } else if (mode == 3) {
    PrsSlOncCntr = TPrsSlOncCntr{Today(), -1};
  }
}

void TDtMdPrsSlOncEdt::PostCntr(int mode) {
  TDataSet* q = IBQryPrsSlOncCntrEdt;
  oncEdtOpenRow(q, mode);
  // For a case not saved yet this is the temporary key -1, which the case's update handler later
  // replaces by the real one.
  if (mode == 3) q->FieldByName(QStringLiteral("PRSSLONC_ID"))->SetValue(IBqryPrsSlOncEdt->FieldValue("PRSSLONC_ID"));
  q->FieldByName(QStringLiteral("PRSSLONCCNTR_DT"))->SetValue(PrsSlOncCntr.Dt);
  // Setting this field runs its check, which may throw before Post and leave the row in edit
  // state.
  q->FieldByName(QStringLiteral("ONCCNTR_ID"))->SetValue(oncEdtIdOrNull(PrsSlOncCntr.OncCntrId));
  q->Post();
}

void TDtMdPrsSlOncEdt::PrepareDgnst(int mode) {
  TDataSet* q = IBQryPrsSlOncDgnstEdt;
  if (mode == 2 && !q->IsEmpty()) {
    // Kept as a variant, unlike the contraindication date, so that a row without a date stays
    // without one when it is posted back.
    PrsSlOncDgnst.Dt = q->FieldValue(QStringLiteral("PRSSLONCDGNST_DT"));
    PrsSlOncDgnst.DgnstIndTpId = oncEdtId(q, "DGNSTINDTP_ID");
    PrsSlOncDgnst.OncHistId = oncEdtId(q, "ONCHIST_ID");
    PrsSlOncDgnst.OncHistRsltId = oncEdtId(q, "ONCHISTRSLT_ID");
    PrsSlOncDgnst.OncMarkId = oncEdtId(q, "ONCMARK_ID");
    PrsSlOncDgnst.OncMarkRsltId = oncEdtId(q, "ONCMARKRSLT_ID");
    PrsSlOncDgnst.Exists = VarToIntDef(q->FieldValue(QStringLiteral("PRSSLONCDGNST_EXISTS")), 0) == 1;
  } else if (mode == 3) {
    // Only the date is given; the other members take the defaults of their type.
    PrsSlOncDgnst = TPrsSlOncDgnst{VarNull()};
  }
}

void TDtMdPrsSlOncEdt::PostDgnst(int mode) {
  TDataSet* q = IBQryPrsSlOncDgnstEdt;
  oncEdtOpenRow(q, mode);
  if (mode == 3) {
    // Unlike the case, a child row takes its key at once, so a row that is later discarded leaves
    // a gap in the numbers.
    q->FieldByName(QStringLiteral("PRSSLONCDGNST_ID"))->SetValue(oncEdtGen(FQry, "GEN_PRSSLONCDGNST_ID"));
    q->FieldByName(QStringLiteral("PRSSLONC_ID"))->SetValue(IBqryPrsSlOncEdt->FieldValue("PRSSLONC_ID"));
  }
  const TPrsSlOncDgnst& b = PrsSlOncDgnst;
  q->FieldByName(QStringLiteral("PRSSLONCDGNST_DT"))->SetValue(VarIsClear(b.Dt) ? VarNull() : b.Dt);
  const std::pair<const char*, int> ids[] = {{"DGNSTINDTP_ID", b.DgnstIndTpId}, {"ONCHIST_ID", b.OncHistId},
                                             {"ONCHISTRSLT_ID", b.OncHistRsltId}, {"ONCMARK_ID", b.OncMarkId},
                                             {"ONCMARKRSLT_ID", b.OncMarkRsltId}};
  // Unset choices are written as nulls, so switching from a histological sign to a marker can
  // clear the old pair of columns.
  for (const auto& [field, id] : ids) q->FieldByName(QLatin1String(field))->SetValue(oncEdtIdOrNull(id));
  q->FieldByName(QStringLiteral("PRSSLONCDGNST_EXISTS"))->SetValue(b.Exists ? 1 : 0);
  q->Post();
}

void TDtMdPrsSlOncEdt::PrepareCnsl(int mode) {
  TDataSet* q = IBqryPrsSlOncCnslEdt;
  if (mode == 2 && !q->IsEmpty()) {
    PrsSlOncCnsl.Dt = q->FieldValue(QStringLiteral("PRSSLONCCNSL_DT"));
    PrsSlOncCnsl.OncCnslId = oncEdtId(q, "ONCCNSL_ID");
  } else if (mode == 3) {
    // A new consilium row starts with today's date and no kind chosen; the date may still be
    // emptied, and PostCnsl then writes null.
    PrsSlOncCnsl = TPrsSlOncCnsl{QVariant(Today()), -1};
  }
}

void TDtMdPrsSlOncEdt::PostCnsl(int mode) {
  TDataSet* q = IBqryPrsSlOncCnslEdt;
  oncEdtOpenRow(q, mode);
  if (mode == 3) {
    q->FieldByName(QStringLiteral("PRSSLONCCNSL_ID"))->SetValue(oncEdtGen(FQry, "GEN_PRSSLONCCNSL_ID"));
    q->FieldByName(QStringLiteral("PRSSLONC_ID"))->SetValue(IBqryPrsSlOncEdt->FieldValue("PRSSLONC_ID"));
  }
  q->FieldByName(QStringLiteral("PRSSLONCCNSL_DT"))->SetValue(VarIsClear(PrsSlOncCnsl.Dt) ? VarNull() : PrsSlOncCnsl.Dt);
  q->FieldByName(QStringLiteral("ONCCNSL_ID"))->SetValue(oncEdtIdOrNull(PrsSlOncCnsl.OncCnslId));
  q->Post();
}

void TDtMdPrsSlOncEdt::PrepareDir(int mode) {
  TDataSet* q = IBqryPrsSlOncDirEdt;
  if (mode == 2 && !q->IsEmpty()) {
    PrsSlOncDir.Dt = q->FieldByName(QStringLiteral("PRSDIR_DT"))->AsDate();
    // Read as a full int, because an institution key may not fit the 16 bits of oncEdtId.
    PrsSlOncDir.LpuIdTo = int(VarToIntDef(q->FieldValue(QStringLiteral("LPU_ID_TO")), -1));
    PrsSlOncDir.DirKndId = oncEdtId(q, "DIRKND_ID");
    PrsSlOncDir.MthDgnStdId = oncEdtId(q, "MTHDGNSTD_ID");
    PrsSlOncDir.OperId = int(VarToIntDef(q->FieldValue(QStringLiteral("OPER_ID")), -1));
  } else if (mode == 3) {
    PrsSlOncDir = TPrsSlOncDir{Today()};
  }
}

void TDtMdPrsSlOncEdt::PostDir(int mode) {
  TDataSet* q = IBqryPrsSlOncDirEdt;
  oncEdtOpenRow(q, mode);
  if (mode == 3) {
    q->FieldByName(QStringLiteral("PRSDIR_CD"))->SetValue(oncEdtGen(FQry, "GEN_PRSDIR_CD"));
    q->FieldByName(QStringLiteral("PRSSLONC_ID"))->SetValue(IBqryPrsSlOncEdt->FieldValue("PRSSLONC_ID"));
    // The patient comes from the case row, where the column is PRS_ID; referrals call it PRS_CD.
    q->FieldByName(QStringLiteral("PRS_CD"))->SetValue(IBqryPrsSlOncEdt->FieldValue("PRS_ID"));
    q->FieldByName(QStringLiteral("PRSDIR_MSE"))->SetValue(0);
  }
  const TPrsSlOncDir& b = PrsSlOncDir;
  // The date goes in before the kind, because the check of DIRKND_ID reads PRSDIR_DT. In the
  // opposite order the kind would be checked against the old date, or against today for a new row.
  q->FieldByName(QStringLiteral("PRSDIR_DT"))->SetValue(b.Dt);
  q->FieldByName(QStringLiteral("LPU_ID_TO"))->SetValue(oncEdtIdOrNull(b.LpuIdTo));
  q->FieldByName(QStringLiteral("DIRKND_ID"))->SetValue(oncEdtIdOrNull(b.DirKndId));
  q->FieldByName(QStringLiteral("MTHDGNSTD_ID"))->SetValue(oncEdtIdOrNull(b.MthDgnStdId));
  q->FieldByName(QStringLiteral("OPER_ID"))->SetValue(oncEdtIdOrNull(b.OperId));
  q->Post();
}

// Refuses to delete a referral that a treatment course or a completed case still uses, and tells
// the user where. A closed or empty list gives false without a message.
bool TDtMdPrsSlOncEdt::DelDir() {
  TDataSet* d = IBqryPrsSlOncDirEdt;
  if (!d->Active() || d->IsEmpty()) return false;
  // Only the selected referral counts: another referral of the case may be in use.
  const TSqlParams byDir = {{QStringLiteral("ID"), d->FieldValue("PRSDIR_CD")}};
  QString msg;
  TIBQuery* q = OncOpenQuery(FQry->IBqryRead1(),
                             QStringLiteral("SELECT PrsCs.PRS_CD, PrsCs.PRSCS_CD FROM PERSCURS PrsCs WHERE PrsCs.PRSDIR_CD = :ID"),
                             byDir);
  if (!q->IsEmpty())
    msg = QStringLiteral("Данное направление используется в качестве входящего у пациента: %1 в курсе лечения: %2!\rУдалите "
                         "или замените входящее направление в курсе лечения.")
              .arg(q->Field(0)->AsInteger())
              .arg(q->Field(1)->AsInteger());
  q->Close();
  // Reuses the same read query, which is why it was closed above. If both uses are found, this
  // second message replaces the first.
  q = OncOpenQuery(FQry->IBqryRead1(),
                   QStringLiteral("SELECT PrsSl.PRS_CD, PrsSlDir.PRSSL_ID FROM PERSSLDIR PrsSlDir INNER JOIN PERSSLUCH PrsSl ON "
                                  "(PrsSl.PRSSL_ID = PrsSlDir.PRSSL_ID) WHERE PrsSlDir.PRSDIR_ID = :ID"),
                   byDir);
  if (!q->IsEmpty())
    msg = QStringLiteral("Данное направление используется в качестве исходящего в назначении у пациента: %1 в ЗС: %2!\rУдалите "
                         "или замените исходящее направление в назначении ЗС.")
              .arg(q->Field(0)->AsInteger())
              .arg(q->Field(1)->AsInteger());
  q->Close();
  if (!msg.isEmpty()) {
    ShowErrorMsg(msg);
    return false;
  }
  // Deletes only in the cached dataset; the database row goes when SaveCase applies the list.
  d->Delete();
  return true;
}

// Call it after the service dialog has written its rows. A key of -1 means there is no row to
// return to.
void TDtMdPrsSlOncEdt::RefreshUsl(int key) {
  IBqryPrsSlOncUsl->Close();
  // A case saved first from the editor has its key only now.
  IBqryPrsSlOncUsl->ParamByName(QStringLiteral("PRSSLONC_ID")).SetAsInteger(FPrsSlOncId);
  IBqryPrsSlOncUsl->Open();
  if (key != -1) IBqryPrsSlOncUsl->Locate(QStringLiteral("PRSSLONCUSL_ID"), key);
}

void TDtMdPrsSlOncEdt::RefreshUslMed(int key) {
  IBqryPrsSlOncUslMed->Close();
  // The service key is not set here as in RefreshUsl: it comes from the current row of the service
  // list, which must already stand on the right service.
  IBqryPrsSlOncUslMed->Open();
  if (key != -1) IBqryPrsSlOncUslMed->Locate(QStringLiteral("PRSSLONCUSLMD_ID"), key);
}

void TDtMdPrsSlOncEdt::RefreshUslMedInj(int key) {
  IBqryPrsSlOncUslMedInj->Close();
  IBqryPrsSlOncUslMedInj->Open();
  if (key != -1) IBqryPrsSlOncUslMedInj->Locate(QStringLiteral("PRSSLONCUSLMDINJ_ID"), key);
}

// One filled end column is enough, whichever kind of owner removed the suspicion. A closed dataset
// counts as not ended.
bool TDtMdPrsSlOncEdt::IsSuspEnded() const {
  TDataSet* c = IBqryPrsSlOncEdt;
  if (!c->Active()) return false;
  for (const char* f : {"VISUSL_ONCSUSP_END_ID", "PRSSL_ONCSUSP_END_ID", "PRSCS_ONCSUSP_END_ID"})
    if (!c->FieldByName(QLatin1String(f))->IsNull()) return true;
  return false;
}

// Setting the mark stores the owner the case is now opened from; clearing it empties the three
// columns. Opened from visit service 57, true gives VISUSL_ONCSUSP_END_ID = 57 and nulls in the
// other two. The change stays cached until SaveCase.
void TDtMdPrsSlOncEdt::SetSuspEnd(bool value) {
  try {
    TDataSet* c = IBqryPrsSlOncEdt;
    DataSetEnsureEdit(c);
    auto put = [c, value](const char* field, const QVariant& v) {
      c->FieldByName(QLatin1String(field))->SetValue(value && !VarIsClear(v) ? v : VarNull());
    };
    put("VISUSL_ONCSUSP_END_ID", FVisUslId);
    put("PRSSL_ONCSUSP_END_ID", FPrsSlId);
    put("PRSCS_ONCSUSP_END_ID", FPrsCsId);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Returns true when the case has no referrals; otherwise FLastError names their codes, and the
// user has to delete them first.
bool TDtMdPrsSlOncEdt::CheckNoDirs(int prsSlOncId) {
  FLastError.clear();
  // Inside the delete's transaction its own reads; alone, the read transaction.
  TIBQuery* on = FDtMdObj->IBTrWrite()->InTransaction() ? FQry->IBqryWrite1() : FQry->IBqryRead1();
  TIBQuery* q = OncOpenQuery(on, QStringLiteral("SELECT PRSDIR_CD FROM PERSDIR WHERE PRSSLONC_ID = :ID ORDER BY PRSDIR_CD"),
                             {{QStringLiteral("ID"), prsSlOncId}});
  QStringList keys;
  for (q->First(); !q->Eof(); q->Next()) keys << q->Field(0)->AsString();
  q->Close();
  if (keys.isEmpty()) return true;
  FLastError = QStringLiteral("Случай ЗНО имеет оформленные направления с кодами: '%1'.Для удаления данных случая ЗНО "
                              "сначала удалите направления самостоятельно!")
                   .arg(keys.join(QStringLiteral(", ")));
  return false;
}

// Works from the members set by the constructor or OpenCase. True also covers the case where there
// was nothing to delete; an error is shown and gives false.
bool TDtMdPrsSlOncEdt::DeleteCase() {
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    QVariant id;
    if (FPrsSlOncId >= 0) {
      // The case given by its key (one owner may have several cases).
      id = FPrsSlOncId;
    } else {
      QVariant key;
      const QString binding = Binding(key);
      // Without a single owner no case can be identified, so nothing is deleted and this counts as
      // success.
      if (binding.isEmpty()) return true;
      QStringList cond;
      // The other two owner columns must be null. For a course the condition is (VISUSL_ID IS
      // NULL) AND (PRSSL_ID IS NULL) AND (PRSCS_ID = :KEY).
      for (const char* col : {"VISUSL_ID", "PRSSL_ID", "PRSCS_ID"})
        cond << (binding == QLatin1String(col) ? QStringLiteral("(%1 = :KEY)").arg(QLatin1String(col))
                                               : QStringLiteral("(%1 IS NULL)").arg(QLatin1String(col)));
      // Read through the write query, so the search and the deletes see the same transaction.
      id = oncEdtValue(FQry->IBqryWrite1(),
                       QStringLiteral("SELECT PRSSLONC_ID FROM PERSSLONC WHERE %1").arg(cond.join(" AND ")),
                       {{QStringLiteral("KEY"), key}});
    }
    if (VarIsClear(id)) return true;
    // Thrown so that the handler below shows the referral codes; no delete has been run at this
    // point.
    if (!CheckNoDirs(id.toInt())) throw Exception(FLastError);
    // The injections of the case's medicines go first (the schema has no reference rules).
    const char* const deletes[] = {
        "DELETE FROM PERSSLONCUSLMEDINJ WHERE PRSSLONCUSLMD_ID IN (SELECT PrsSlOncUslMd.PRSSLONCUSLMD_ID FROM "
        "PERSSLONCUSLMED PrsSlOncUslMd INNER JOIN PERSSLONCUSL PrsSlOncUsl ON (PrsSlOncUsl.PRSSLONCUSL_ID = "
        "PrsSlOncUslMd.PRSSLONCUSL_ID) WHERE PrsSlOncUsl.PRSSLONC_ID = :ID)",
        "DELETE FROM PERSSLONCUSLMED WHERE PRSSLONCUSL_ID IN (SELECT DISTINCT PrsSlOncUsl.PRSSLONCUSL_ID FROM "
        "PERSSLONCUSL PrsSlOncUsl WHERE PrsSlOncUsl.PRSSLONC_ID = :ID)",
        "DELETE FROM PERSSLONCUSL WHERE PRSSLONC_ID = :ID", "DELETE FROM PERSSLONCCONSIL WHERE PRSSLONC_ID = :ID",
        "DELETE FROM PERSSLONCCNTR WHERE PRSSLONC_ID = :ID", "DELETE FROM PERSSLONCDIAGNST WHERE PRSSLONC_ID = :ID",
        "DELETE FROM PERSSLONC WHERE PRSSLONC_ID = :ID"};
    TIBSQL* s = FDtMdObj->IBSQLWrite();
    // The order matters beyond the injections: the first two statements find their rows through
    // PERSSLONCUSL, so the services may go only after them, and the case row goes last.
    for (const char* sql : deletes) {
      s->Close();
      s->SetSQL(QLatin1String(sql));
      s->ParamByName(QStringLiteral("ID")).SetAsVariant(id);
      s->ExecQuery();
      s->Close();
    }
    // One commit covers the seven statements, so a failure halfway does not commit a case with
    // part of its rows gone.
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
