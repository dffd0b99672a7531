/*
 * Loads one contract with its patient, representative, insurer and customer into a cached editor,
 * saves it together with its items, and deletes it. OpenCntrctEdt fills the record, whose
 * AfterOpen opens the item editor. ApplyCntrct writes the record first, where RecordUpdate draws
 * the key, then the items, the recalculated sum and last the document number. FCntrctId,
 * FNumbered, FNmbLate and FLateNmb carry the state of a save between these steps, and
 * RestoreNumber takes it back after a failure. The small read helpers share one query of FQry, so
 * they close it before setting new SQL.
 */
#include "DMCntrct.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "ClientDataSet.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RepFormat.h"
#include "UnCntrct.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "UnMedPersSet.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <initializer_list>

namespace {
// The contract's columns both statements of the record write. The insert
// carries the representative's typed columns too, so that the payer typed
// into a new contract is kept.
const QStringList cCntrctWritten = {
    "CNTRCT_ID",          "CNTRCT_NMB",        "CNTRCT_DT_BEG",         "CNTRCT_DT_END",       "CNTRCT_DT_REG",
    "DOCTSPC_ID",         "PRS_ID",            "PRS_ID_PAR",            "PKND_ID",             "CNTRCT_ID_PAR",
    "CNTRCT_SM",          "CNTRCT_ENABLED",    "PODR_ID",               "JOB_ID",              "INSC_ID",
    "CNTRCTTP_ID",        "TPP_ID",            "USLPRICETP_ID",         "CNTRCT_NMB_REG",      "CNTRCT_NOTE",
    "LPU_ID_CUST",        "CNTRCT_POLICY_OMS_REQ", "CNTRCT_QTTY_REQ",   "PRGUSL_ID",           "CNTRCT_IS_MED",
    "LPU_ID",             "CNTRCT_PASP_EXISTS", "CNTRCT_PAR_SURNAME",   "CNTRCT_PAR_NAME",     "CNTRCT_PAR_PATRONYMIC",
    "CNTRCT_PAR_PASP_SER", "CNTRCT_PAR_PASP_NMB", "CNTRCT_PAR_PASP_DT", "CNTRCT_PAR_PASP_DESCR",
    "CNTRCT_PAR_ADDR_DESCR"};

// The representative's values of the contract aliased C: its typed columns
// when no registered person is linked, else that person's (names on the
// date parameter), under the given suffix.
QString CntrctRepresColumns(const QString& c, const QString& h, const QString& p, const QString& f,
                            const QString& suffix) {
  // One arg() call fills the five markers in a single pass, so the argument order matters. With
  // the aliases CntrctMn and HParMn and the suffix _MN the first column becomes CASE WHEN
  // CntrctMn.PRS_ID_PAR IS NULL THEN CntrctMn.CNTRCT_PAR_SURNAME ELSE HParMn.PRS_SURNAME END AS
  // CNTRCT_PAR_SURNAME_MN.
  const QString typed = QStringLiteral("CASE WHEN %1.PRS_ID_PAR IS NULL THEN %1.%2 ELSE %3.%4 END AS %2%5");
  // Sex and birth date are not among the typed columns the contract writes, so without a linked
  // person they come out as NULL.
  const QString none = QStringLiteral("CASE WHEN %1.PRS_ID_PAR IS NULL THEN NULL ELSE %2.%3 END AS %4%5");
  QStringList out;
  out << typed.arg(c, "CNTRCT_PAR_SURNAME", h, "PRS_SURNAME", suffix)
      << typed.arg(c, "CNTRCT_PAR_NAME", h, "PRS_NAME", suffix)
      << typed.arg(c, "CNTRCT_PAR_PATRONYMIC", h, "PRS_PATRONYMIC", suffix)
      << none.arg(c, h, "PRS_SEX", "CNTRCT_PAR_SEX", suffix)
      << none.arg(c, p, "PRS_DT_BITH", "CNTRCT_PAR_DT_BITH", suffix)
      << typed.arg(c, "CNTRCT_PAR_PASP_SER", p, "PRS_PASP_SER", suffix)
      << typed.arg(c, "CNTRCT_PAR_PASP_NMB", p, "PRS_PASP_NMB", suffix)
      << typed.arg(c, "CNTRCT_PAR_PASP_DESCR", p, "PRS_PASP_DESCR", suffix)
      << typed.arg(c, "CNTRCT_PAR_PASP_DT", p, "PRS_PASP_DT", suffix)
      << typed.arg(c, "CNTRCT_PAR_ADDR_DESCR", p, "PRS_ADDR_PLC", suffix)
      << typed.arg(c, "CNTRCT_FAMREL_NAME", f, "FAMREL_NAME", suffix);
  return out.join(QStringLiteral(", "));
}

// The relation hangs on the pair of patient and representative in PERSPAR, so a linked person
// without such a row gives a NULL relation name. Outer joins keep the contract row when nobody is
// linked. The text ends with a space because CntrctRecordSql puts two of these blocks side by side
// with no separator.
QString CntrctRepresJoins(const QString& c, const QString& h, const QString& p, const QString& pp,
                          const QString& f) {
  return QStringLiteral(
             "LEFT OUTER JOIN GET_PERSHIST(%1.PRS_ID_PAR, :CntrctDtBeg) %2 ON (%2.PRS_ID_OUT = %1.PRS_ID_PAR) "
             "LEFT OUTER JOIN PERSON %3 ON (%3.PRS_CD = %1.PRS_ID_PAR) "
             "LEFT OUTER JOIN PERSPAR %4 ON (%4.PRS_CD = %1.PRS_ID) AND (%4.PRS_CD_PAR = %1.PRS_ID_PAR) "
             "LEFT OUTER JOIN FAMREL %5 ON (%5.FAMREL_ID = %4.FAMREL_ID) ")
      .arg(c, h, p, pp, f);
}

QString CntrctRecordSql() {
  QStringList own;
  // The CNTRCT_PAR_ columns already appear in the result under their plain names from
  // CntrctRepresColumns, so the raw ones need the STORED_ alias to avoid a clash. PRS_ID_PAR and
  // CNTRCT_ID_PAR do not start with the prefix and are read under their own names.
  for (const QString& col : cCntrctWritten)
    if (!col.startsWith(QLatin1String("CNTRCT_PAR_"))) own << QStringLiteral("Cntrct.") + col;
    // The representative shown from a linked card is read as stored too, for the save's check.
    else own << QStringLiteral("Cntrct.%1 AS STORED_%1").arg(col);
  // Read for the record but absent from cCntrctWritten, so it is not part of the columns written
  // back.
  own << QStringLiteral("Cntrct.CNTRCT_YEAR");
  return QStringLiteral(
             "SELECT %1, %2, %3, "
             "DoctSpc.DOCTSPC_DESCR, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, Job.JOB_CD_JOIN, Job.JOB_NAME_JOIN, "
             "InsC.INSC_CDE, InsC.INSC_NAME, InsC.RGN_CD, RgnIns.RGN_NAME, RgnIns.RGN_SOCR, "
             "HPrs.PRS_SURNAME, HPrs.PRS_NAME, HPrs.PRS_PATRONYMIC, HPrs.PRS_SEX, Prs.PRS_DT_BITH, "
             "LpuC.LPU_CD AS LPU_CD_CUST, LpuC.LPU_NAME AS LPU_NAME_CUST, LpuC.RGN_CD AS RGN_CD_LPU_CUST, "
             "RgnLpu.RGN_NAME AS RGN_NAME_LPU_CUST, RgnLpu.RGN_SOCR AS RGN_SOCR_LPU_CUST, "
             "PrgUsl.PRGUSL_CD, PrgUsl.PRGUSL_NAME "
             "FROM CONTRACT Cntrct "
             "LEFT OUTER JOIN CONTRACT CntrctMn ON (CntrctMn.CNTRCT_ID = Cntrct.CNTRCT_ID_PAR) %4%5"
             "LEFT OUTER JOIN GET_DOCTSPC_DESCR(Cntrct.DOCTSPC_ID) DoctSpc ON (DoctSpc.DOCTSPC_ID_OUT = Cntrct.DOCTSPC_ID) "
             "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = Cntrct.PODR_ID) "
             "LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = Cntrct.JOB_ID) "
             "LEFT OUTER JOIN INSCOMP InsC ON (InsC.INSC_CD = Cntrct.INSC_ID) "
             "LEFT OUTER JOIN REGION RgnIns ON (RgnIns.RGN_CD = InsC.RGN_CD) "
             "LEFT OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, :CntrctDtBeg) HPrs ON (HPrs.PRS_ID_OUT = Cntrct.PRS_ID) "
             "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) "
             "LEFT OUTER JOIN LPU LpuC ON (LpuC.LPU_ID = Cntrct.LPU_ID_CUST) "
             "LEFT OUTER JOIN REGION RgnLpu ON (RgnLpu.RGN_CD = LpuC.RGN_CD) "
             "LEFT OUTER JOIN PROGRAMUSL PrgUsl ON (PrgUsl.PRGUSL_ID = Cntrct.PRGUSL_ID) "
             "WHERE Cntrct.CNTRCT_ID = :CNTRCT_ID")
      .arg(own.join(QStringLiteral(", ")),
           CntrctRepresColumns("Cntrct", "HPar", "PPar", "FamRel", QString()),
           CntrctRepresColumns("CntrctMn", "HParMn", "PParMn", "FamRelMn", QStringLiteral("_MN")),
           CntrctRepresJoins("Cntrct", "HPar", "PPar", "PrsPar", "FamRel"),
           CntrctRepresJoins("CntrctMn", "HParMn", "PParMn", "PrsParMn", "FamRelMn"));
}

// "%s %s; %s %s %s" of five fields, empty without the key.
QString CntrctFiveDescr(TDataSet* ds, const char* key, std::initializer_list<const char*> names) {
  // The key alone decides whether there is a text. The list must hold at least five names, because
  // v[0] to v[4] are indexed below.
  if (Fld(ds, key)->IsNull()) return QString();
  QStringList v;
  for (const char* n : names) v << Txt(ds, n);
  return QStringLiteral("%1 %2; %3 %4 %5").arg(v[0], v[1], v[2], v[3], v[4]);
}

int CntrctLpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }
}  // namespace

TDtMdCntrct::TDtMdCntrct(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FDtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdCntrct"));
  IBqrySel = new TIBQuery(this);
  IBqrySel->SetName(QStringLiteral("IBqrySel"));
  MakeRecord();
  MakeRecordRules();
  MakeItems();
  MakePayments();
  MakeCrAdd();
  MakeCr();
  MakeCntrctLst();
  // Comes after the Make calls, which create the queries that need the database and the two
  // transactions.
  DtMdSetDatabase(this, FDtMdObj->Database());
  DtMdSetTransaction(this, FDtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, FDtMdObj->IBTrWrite());
  FQry = new TDtMdQry(this, FDtMdObj);
  FCntrct = new TCntrct();
  FCntrctMap = new TCntrctMap(FDtMdObj, FCntrct);
  FMedPersSet = new TMedPersSet(FQry, FDtMdObj, CntrctLpuId());
  FAppProcObj = new TAppProcObj(FDtMdObj);
  FLPU = new TLPU(FDtMdObj);
  // The own person serves until SetPerson names another. It keeps a pointer of its own so that the
  // destructor frees this one whatever FPerson points to.
  FOwnPerson = new TPerson(FDtMdObj);
  FPerson = FOwnPerson;
}

TDtMdCntrct::~TDtMdCntrct() {
  // The details let go of their masters before the sources go.
  mtEhCntrct->BeforeClose = nullptr;
  for (TIBQuery* q : {IBqryCntrctItm, IBqryCntrctCr, IBqryCntrctCrAdd, IBqryCntrctAnnx, IBqryCntrctPay}) {
    q->Close();
    q->SetDataSource(nullptr);
  }
  IBqryCntrctEdt->Close();
  IBqryCntrctItmEdt->Close();
  for (TDataSource* s : {dSrcCntrctEdt, dSrcCntrctItm, dSrcCntrctAnnx, dSrcCntrctItmEdt, dSrcCntrctPayEdt, dSrcCntrctCrAdd, dSrcCntrctCr, dSrcCntrctPay, dSrcCntrct}) delete s;
  delete FPageList;
  FreePrints();
  // A person handed in through SetPerson is not deleted here and stays with its owner.
  delete FOwnPerson;
  delete FLPU;
  delete FAppProcObj;
  delete FMedPersSet;
  // The map was built on FCntrct, so it goes before it.
  delete FCntrctMap;
  delete FCntrct;
}

// Null puts the module's own person back, so FPerson is usable after this call in either case.
void TDtMdCntrct::SetPerson(TPerson* person) { FPerson = person ? person : FOwnPerson; }

// Steps the generator by one and returns the new value. Firebird generators work outside
// transaction control, so a rollback leaves a gap in the keys and does not give the value out
// again. The generator name is pasted into the SQL because an identifier cannot be a parameter; it
// must come from the code.
QVariant TDtMdCntrct::NewKey(const char* generator) {
  TIBSQL* s = FDtMdObj->IBSQLWrite();
  s->SetSQL(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(generator)));
  s->ExecQuery();
  const QVariant v = s->Fields(0).AsVariant();
  s->Close();
  return v;
}

// ---------------------------------------------------------------- record

void TDtMdCntrct::MakeRecord() {
  IBqryCntrctEdt = new TIBQuery(this);
  IBqryCntrctEdt->SetName(QStringLiteral("IBqryCntrctEdt"));
  IBqryCntrctEdt->SetSQL(CntrctRecordSql());
  IBupdCntrctEdt = new TIBUpdateSQL(this);
  IBupdCntrctEdt->setObjectName(QStringLiteral("IBupdCntrctEdt"));
  UpdateSqlSetStatements(IBupdCntrctEdt, QStringLiteral("CONTRACT"), cCntrctWritten, {QStringLiteral("CNTRCT_ID")});
  IBqryCntrctEdt->SetUpdateObject(IBupdCntrctEdt);
  // Pairs each representative column with its STORED_ twin, because the plain column shows the
  // linked person's data when PRS_ID_PAR is set, not what the contract row holds.
  for (const QString& col : cCntrctWritten)
    if (col.startsWith(QLatin1String("CNTRCT_PAR_"))) IBqryCntrctEdt->SetStoredField(col, QStringLiteral("STORED_") + col);
  // Edits stay in the dataset until ApplyUpdates, which hands the changed rows to RecordUpdate.
  // That lets ApplyCntrct write the contract and its items within one transaction.
  IBqryCntrctEdt->SetCachedUpdates(true);
  IBqryCntrctEdt->OnUpdateRecord = [this](TDataSet*, TUpdateKind kind, TUpdateAction&) { RecordUpdate(kind); };
  dSrcCntrctEdt = new TDataSource(IBqryCntrctEdt);
  TIBQuery* q = IBqryCntrctEdt;
  // Widened at creation beyond the columns' own widths.
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"PRS_SURNAME", 40}, {"PRS_NAME", 40}, {"PRS_PATRONYMIC", 40}, {"CNTRCT_PAR_SURNAME", 40},
           {"CNTRCT_PAR_NAME", 40}, {"CNTRCT_PAR_PATRONYMIC", 40}, {"CNTRCT_PAR_PASP_SER", 10},
           {"CNTRCT_PAR_PASP_NMB", 24}, {"CNTRCT_PAR_PASP_NMB_MN", 24}, {"JOB_CD_JOIN", 36}, {"JOB_NAME_JOIN", 1024},
           {"CNTRCT_DT_BEG", 0}, {"CNTRCT_DT_END", 0}, {"CNTRCT_DT_REG", 0}, {"CNTRCT_PAR_PASP_DT", 0},
           {"CNTRCT_SM", 0}, {"CNTRCTTP_ID", 0}, {"CNTRCT_ENABLED", 0}, {"CNTRCT_POLICY_OMS_REQ", 0},
           {"CNTRCT_QTTY_REQ", 0}, {"CNTRCT_IS_MED", 0}, {"CNTRCT_PASP_EXISTS", 0}, {"CNTRCT_NMB_REG", 0},
           {"JOB_ID", 0}, {"INSC_ID", 0}, {"LPU_ID_CUST", 0}, {"PODR_CD_JOIN", 0}, {"PRGUSL_CD", 0}, {"PRS_ID", 0},
           {"DOCTSPC_ID", 0}, {"PRS_ID_PAR", 0}, {"CNTRCT_PAR_SEX", 0}, {"CNTRCT_PAR_DT_BITH", 0}})
    q->AddField(QLatin1String(name), ftUnknown, size);
  q->AddField(QStringLiteral("C_INSC_DESCR"), ftString, 80, fkCalculated);
  q->AddField(QStringLiteral("C_LPU_DESCR_CUST"), ftString, 200, fkCalculated);
  q->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 128, fkCalculated);
  q->AddField(QStringLiteral("C_PRS_PAR_DESCR"), ftString, 480, fkCalculated);
  for (const char* f : {"CNTRCT_DT_BEG", "CNTRCT_DT_END", "CNTRCT_DT_REG", "CNTRCT_PAR_PASP_DT"})
    Fld(q, f)->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  // The start date has a use beyond display: DrawLateNumber passes it on to get the document
  // number.
  for (const char* f : {"CNTRCT_DT_BEG", "CNTRCT_DT_END", "CNTRCTTP_ID", "CNTRCT_ENABLED", "CNTRCT_POLICY_OMS_REQ",
                        "CNTRCT_QTTY_REQ", "CNTRCT_IS_MED", "CNTRCT_PASP_EXISTS"})
    Fld(q, f)->SetRequired(true);
  Fld(q, "CNTRCT_SM")->SetDisplayFormat(QStringLiteral("#,###.##"));
  // These descriptions are put together from joined columns and are not in cCntrctWritten, so
  // changing their wording does not affect what is saved.
  q->OnCalcFields = [](TDataSet* ds) {
    SetCut(Fld(ds, "C_INSC_DESCR"),
           CntrctFiveDescr(ds, "INSC_ID", {"INSC_CDE", "INSC_NAME", "RGN_CD", "RGN_NAME", "RGN_SOCR"}));
    SetCut(Fld(ds, "C_LPU_DESCR_CUST"),
           CntrctFiveDescr(ds, "LPU_ID_CUST",
                           {"LPU_CD_CUST", "LPU_NAME_CUST", "RGN_CD_LPU_CUST", "RGN_NAME_LPU_CUST", "RGN_SOCR_LPU_CUST"}));
    SetCut(Fld(ds, "C_PRS_DESCR"),
           Fld(ds, "PRS_ID")->IsNull()
               ? QString()
               : QStringLiteral("%1 %2 %3, %4, %5")
                     .arg(Txt(ds, "PRS_SURNAME"), Txt(ds, "PRS_NAME"), Txt(ds, "PRS_PATRONYMIC"), Txt(ds, "PRS_SEX"),
                          Txt(ds, "PRS_DT_BITH")));
  };
  // Opening the record opens the item editor over all annexes; closing closes it.
  q->AfterOpen = [this](TDataSet* ds) {
    RecordAfterOpen(ds);
    OpenCntrctItmEdtLst(VarNull());
  };
  q->BeforeClose = [this](TDataSet*) { IBqryCntrctItmEdt->Close(); };
  // A deleted record is written at once.
  q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, FDtMdObj->IBTrWrite()); };
}

// Every row goes through its statement; a failure is shown once and ends
// the apply silently (the caller rolls back).
void TDtMdCntrct::RecordUpdate(TUpdateKind kind) {
  // The key has to be in the row before the insert statement runs, as CNTRCT_ID is one of its
  // columns. FLastError is set here because ApplyCntrct leaves it alone when it catches the EAbort
  // thrown below.
  try {
    if (kind == ukInsert) RecordNumber();
    IBupdCntrctEdt->Apply(kind);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    if (!dynamic_cast<const EAbort*>(&e)) AppHandleException(this, e);
    throw EAbort();
  }
}

// The key from the generator at the row's insert; the number from the
// counter of the contract's start date at the end of the save
// (DrawLateNumber), inside the save transaction.
void TDtMdCntrct::RecordNumber() {
  TDataSet* ds = IBqryCntrctEdt;
  // The values before the save are remembered once. A second call in the same save would otherwise
  // take the key already drawn for the old one, and RestoreNumber would bring back the wrong id.
  if (!FNumbered) {
    FCntrctIdBefore = FCntrctId;
    FNmbRegBefore = Val(ds, "CNTRCT_NMB_REG");
  }
  // Set before the key is drawn, so RestoreNumber also does its work when NewKey throws.
  FNumbered = true;
  FNmbLate = true;
  const QVariant id = NewKey("GEN_CNTRCT_ID");
  FCntrctId = int(VarToIntDef(id, -1));
  Fld(ds, "CNTRCT_ID")->SetValue(id);
}

// ApplyCntrct calls this after the rows and the sum are written, so a failure in those steps does
// not touch the number counter. A result of -1 means that no number was given and err holds the
// reason; the exception then ends the whole save.
void TDtMdCntrct::DrawLateNumber() {
  FNmbLate = false;
  QString err;
  const int nmb = GetNextDocNmb(CntrctLpuId(), 1, FDtMdObj->IBTrWrite(), err,
                                Fld(IBqryCntrctEdt, "CNTRCT_DT_BEG")->AsDate());
  if (nmb == -1) throw Exception(err);
  FLateNmb = nmb;
  // A registration number typed by the user wins over the drawn one. If 57 is drawn, an empty
  // field becomes "57", while a typed "12-A" stays and only CNTRCT_NMB gets 57.
  FLateNmbReg = VarIsClear(FNmbRegBefore) || FNmbRegBefore.toString().isEmpty() ? QVariant(QString::number(nmb))
                                                                                : FNmbRegBefore;
  // The row was inserted before its number was known, so a direct update completes it inside the
  // same save. The dataset gets the two values later, in ApplyCntrct.
  FDtMdObj->RunShared(QStringLiteral("UPDATE CONTRACT SET CNTRCT_NMB = :NMB, CNTRCT_NMB_REG = :REG WHERE CNTRCT_ID = :ID"),
                      {{QStringLiteral("NMB"), nmb}, {QStringLiteral("REG"), FLateNmbReg}, {QStringLiteral("ID"), FCntrctId}},
                      true)
      ->Close();
}

// After a rolled-back save the drawn key and number were never kept: the
// pending new contract gets its values before the save back.
void TDtMdCntrct::RestoreNumber() {
  // Without a key drawn in this save there is nothing to take back, so a failed save of an
  // existing contract leaves its id and numbers alone.
  if (!FNumbered) return;
  FNumbered = false;
  FCntrctId = FCntrctIdBefore;
  TDataSet* ds = IBqryCntrctEdt;
  // With the record closed or empty only FCntrctId can be restored.
  if (!ds->Active() || ds->IsEmpty()) return;
  ds->Edit();
  // The row goes back to the placeholder key -1 and stays a pending insert, so the next
  // ApplyCntrct draws a new key and number for it.
  Fld(ds, "CNTRCT_ID")->SetValue(-1);
  Fld(ds, "CNTRCT_NMB")->Clear();
  Fld(ds, "CNTRCT_NMB_REG")->SetValue(VarIsClear(FNmbRegBefore) ? VarNull() : FNmbRegBefore);
  ds->Post();
}

bool TDtMdCntrct::OpenCntrctEdt(int cntrctId, const QDate& date) {
  try {
    // The date goes to GET_PERSHIST, so the names and sex of the patient and the representative
    // are those valid on that day, while birth date and passport come straight from PERSON.
    // Opening also triggers AfterOpen and with it the item editor. On failure the message is kept
    // in FLastError and the result is false.
    IBqryCntrctEdt->Close();
    FNumbered = false;
    IBqryCntrctEdt->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    IBqryCntrctEdt->ParamByName(QStringLiteral("CntrctDtBeg")).SetAsDate(date);
    IBqryCntrctEdt->Open();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdCntrct::ApplyCntrct() {
  TIBQuery* rec = IBqryCntrctEdt;
  TIBQuery* itm = IBqryCntrctItmEdt;
  // A row still being edited or inserted stops the save before anything is written; the caller has
  // to post or cancel it first.
  for (TIBQuery* d : {rec, itm})
    if (d->Active() && d->State() != dsBrowse) return false;
  const bool pending = (rec->Active() && rec->UpdatesPending()) || (itm->Active() && itm->UpdatesPending());
  // Nothing to write counts as success. The FPrsSlId link and the sum are then not touched either.
  if (!pending) return true;
  try {
    FNumbered = false;
    FNmbLate = false;
    FLateNmb = -1;
    TWriteScope trans(FDtMdObj->IBTrWrite());
    // The contract goes before its items: its insert draws the key, and FCntrctId holds that key
    // for the annex link and the sum that follow.
    if (rec->Active()) rec->ApplyUpdates();
    if (itm->Active()) itm->ApplyUpdates();
    if (rec->Active()) FCntrctDtBegEdt = Val(rec, "CNTRCT_DT_BEG");
    if (!VarIsClear(FPrsSlId)) {
      QString err;
      if (!SetPrsSlCntrctAnnx(FCntrctId, int(VarToIntDef(FPrsSlId, -1)), err)) throw Exception(err);
    }
    // The sum is worked out in the database from the rows just written, so it has to follow both
    // ApplyUpdates calls.
    RecalcCntrctSm(FCntrctId);
    if (FNmbLate) DrawLateNumber();
    trans.Commit();
    // The save counts as done from here. With the flag cleared, an exception in the lines below no
    // longer makes RestoreNumber set the row back to key -1.
    FNumbered = false;
    for (TIBQuery* d : {rec, itm})
      if (d->Active()) CommitUpdatesAfter(trans, d);
    // FLateNmb is -1 unless a number was drawn in this save, so an existing contract skips this.
    // The edit marks the row as changed again, and CommitUpdates clears that mark; otherwise the
    // next save would find it pending.
    if (FLateNmb != -1) {  // the record shows the number it was saved with, as read
      rec->Edit();
      Fld(rec, "CNTRCT_NMB")->SetValue(FLateNmb);
      Fld(rec, "CNTRCT_NMB_REG")->SetValue(FLateNmbReg);
      rec->Post();
      if (trans.Owns()) rec->CommitUpdates();  // else the caller's commit does
      FLateNmb = -1;
    }
    return true;
  } catch (const std::exception& e) {
    // Unwinding has already destroyed the write scope when this runs, so the row is put back after
    // the transaction work has ended. An EAbort was reported in RecordUpdate and is not shown a
    // second time.
    RestoreNumber();
    if (!dynamic_cast<const EAbort*>(&e)) {
      FLastError = ExceptionMessage(e);
      AppHandleException(this, e);
    }
    return false;
  }
}

// Refuses when the contract is referred to elsewhere or has services of its own, then removes it
// in one write scope. The deletes run from the children up: the items are found through
// CONTRACTANNX, so they must go before the annexes, and the contract row goes last.
bool TDtMdCntrct::DelCntrct(int lpuId, int cntrctId) {
  try {
    QString msg;
    if (FAppProcObj->CheckRecInUse(2, cntrctId, msg)) throw Exception(msg);
    TWriteScope trans(FDtMdObj->IBTrWrite());
    TIBSQL* s = FDtMdObj->IBSQLWrite();
    // Services entered against the contract directly are its own data.
    s->SetSQL(QStringLiteral("SELECT COUNT(*) FROM CONTRACTCRADD WHERE CNTRCT_ID = :CNTRCT_ID"));
    s->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    s->ExecQuery();
    const int crAdd = s->Fields(0).AsInteger();
    s->Close();
    if (crAdd > 0)
      throw Exception(QStringLiteral("Для договора введены дополнительно оказанные услуги! "
                                     "Удалите сначала записи дополнительной реализации."));
    // The counter row is matched by institution and by the year of the contract's start date. If
    // it is missing, DNMB_SQNTL is NULL and the number is not recorded below.
    s->SetSQL(QStringLiteral("SELECT Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, DNmb.DNMB_SQNTL FROM CONTRACT Cntrct "
                             "LEFT OUTER JOIN DOCNMB DNmb ON (DNmb.LPU_ID = :LPU_ID) AND (DNmb.DNMBTP_ID = 1) AND "
                             "(DNmb.DNMB_YEAR = EXTRACT(YEAR FROM Cntrct.CNTRCT_DT_BEG)) "
                             "WHERE Cntrct.CNTRCT_ID = :CNTRCT_ID"));
    s->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    s->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    s->ExecQuery();
    QVariant nmb, dtBeg, sqntl;
    if (!s->Eof()) {
      nmb = s->Fields(0).AsVariant();
      dtBeg = s->Fields(1).AsVariant();
      sqntl = s->Fields(2).AsVariant();
    }
    s->Close();
    // Only a counter with DNMB_SQNTL equal to 1 has its deleted numbers recorded. For contract 57
    // starting in 2020 the row gets DNMB_YEAR 2020 and DNMBD_VAL 57. An unknown contract leaves
    // sqntl unset, which reads as 0 and skips this.
    if (VarToIntDef(sqntl, 0) == 1 && !VarIsClear(nmb) && !VarIsClear(dtBeg)) {
      const QDate dt = dtBeg.toDate();
      s->SetSQL(QStringLiteral("INSERT INTO DOCNMBDEL (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMBD_VAL, DNMBD_DT) "
                               "VALUES (:LPU_ID, 1, :DNMB_YEAR, :DNMBD_VAL, :DNMBD_DT)"));
      s->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
      s->ParamByName(QStringLiteral("DNMB_YEAR")).SetAsInteger(dt.year());
      s->ParamByName(QStringLiteral("DNMBD_VAL")).SetAsVariant(nmb);
      s->ParamByName(QStringLiteral("DNMBD_DT")).SetAsDate(dt);
      s->ExecQuery();
      s->Close();
    }
    // The items and annexes go with the contract: the check above leaves
    // nothing else referring to them.
    for (const char* sql :
         {"DELETE FROM PERSACCOUNT WHERE CNTRCT_ID = %1",
          "DELETE FROM CONTRACTITM WHERE CNTRCTANNX_ID IN (SELECT CNTRCTANNX_ID FROM CONTRACTANNX WHERE CNTRCT_ID = %1)",
          "DELETE FROM CONTRACTANNX WHERE CNTRCT_ID = %1", "DELETE FROM CONTRACT WHERE CNTRCT_ID = %1"})
      if (!FDtMdObj->ExecSql(QString::fromUtf8(sql).arg(cntrctId))) throw Exception(FDtMdObj->LastErrMsg());
    // Reached only when all four deletes succeeded; a failed one throws, so the DOCNMBDEL row is
    // not committed without the deletion.
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Leaves the calculation to a stored procedure and throws on failure instead of returning a flag,
// so callers that run it before their Commit never commit rows with an old sum.
void TDtMdCntrct::RecalcCntrctSm(int cntrctId) {
  if (!FDtMdObj->ExecSql(QStringLiteral("EXECUTE PROCEDURE UPD_CONTRACT_SM(%1)").arg(cntrctId)))
    throw Exception(FDtMdObj->LastErrMsg());
}

int TDtMdCntrct::CntrctOfAnnx(int annxId) {
  TIBSQL* s = FDtMdObj->IBSQLWrite();
  s->SetSQL(QStringLiteral("SELECT CNTRCT_ID FROM CONTRACTANNX WHERE CNTRCTANNX_ID = :ID"));
  s->ParamByName(QStringLiteral("ID")).SetAsInteger(annxId);
  s->ExecQuery();
  // An unknown annex gives -1.
  const int id = s->Eof() ? -1 : s->Fields(0).AsInteger();
  s->Close();
  return id;
}

bool TDtMdCntrct::ApplyCntrctItmEdt() {
  TIBQuery* q = IBqryCntrctItmEdt;
  try {
    // The scope holds the transaction, so the rows are written, not
    // committed, and the sum joins them.
    TWriteScope trans(FDtMdObj->IBTrWrite());
    const bool owned = trans.Owns();
    // Must be read before the next call, which posts an open edit and applies it. Unlike
    // ApplyCntrct, this method accepts a row that is still being edited.
    const bool pending = q->State() != dsBrowse || q->UpdatesPending();
    if (!PostAndApplyUpdates(FDtMdObj->IBTrWrite(), q)) return false;
    if (!pending) return true;
    RecalcCntrctSm(FCntrctId);
    trans.Commit();
    // When an outer scope holds the transaction, the rows stay pending here, because that scope
    // may still roll them back.
    if (owned) q->CommitUpdates();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    if (!dynamic_cast<const EAbort*>(&e)) AppHandleException(this, e);
    return false;
  }
}

// The column name becomes part of the SQL text, so it has to be a fixed name from the code, as in
// the three getters below. A missing contract gives null. If the read fails, the error is shown
// and value keeps what the caller had in it.
void TDtMdCntrct::ReadCntrctValue(int cntrctId, const char* column, QVariant& value) {
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(QStringLiteral("SELECT %1 FROM CONTRACT WHERE CNTRCT_ID = :CNTRCT_ID").arg(QLatin1String(column)));
    q->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    q->Open();
    value = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TDtMdCntrct::GetCntrctUslPriceTpId(int cntrctId, QVariant& value) {
  ReadCntrctValue(cntrctId, "USLPRICETP_ID", value);
}
void TDtMdCntrct::GetCntrctTppId(int cntrctId, QVariant& value) { ReadCntrctValue(cntrctId, "TPP_ID", value); }
void TDtMdCntrct::GetCntrctDoctSpcId(int cntrctId, QVariant& value) {
  ReadCntrctValue(cntrctId, "DOCTSPC_ID", value);
}

// An unknown person gives two empty strings. Database errors are not caught here and reach the
// caller, unlike in the title methods below.
void TDtMdCntrct::GetPrsContacts(int prsId, QString& eMail, QString& phone) {
  TIBQuery* q = FQry->IBqryRead1();
  q->Close();
  q->SetSQL(QStringLiteral("SELECT PRS_E_MAIL, PRS_PHONE_WORK FROM PERSON WHERE PRS_CD = :PRS_CD"));
  q->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsId);
  q->Open();
  eMail = q->IsEmpty() ? QString() : q->Field(0)->AsString();
  phone = q->IsEmpty() ? QString() : q->Field(1)->AsString();
  q->Close();
}

// "№<registration number> от <start date>" of the annex's contract.
void TDtMdCntrct::GetCntrctTitleByAnnx(int annxId, QString& text) {
  // Cleared first, so an annex that is not found leaves an empty title and not the caller's old
  // text.
  text.clear();
  TIBQuery* q = FQry->IBqryRead1();
  try {
    q->Close();
    q->SetSQL(QStringLiteral("SELECT C.CNTRCT_NMB_REG, C.CNTRCT_DT_BEG FROM CONTRACTANNX A "
                             "INNER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) WHERE A.CNTRCTANNX_ID = :ANNX"));
    q->ParamByName(QStringLiteral("ANNX")).SetAsInteger(annxId);
    q->Open();
    if (!q->IsEmpty())
      text = QStringLiteral("№%1 от %2").arg(q->Field(0)->AsString(), DateToStr(q->Field(1)->AsDate()));
    q->Close();
  } catch (const std::exception& e) {
    // The query is shared with the other read helpers, so it is closed on the error path too.
    q->Close();
    text.clear();
    AppHandleException(this, e);
  }
}

// "№<annex number> от <annex date> на сумму: <sum of its items> руб.".
void TDtMdCntrct::GetCntrctAnnxTitle(int annxId, QString& text) {
  text.clear();
  TIBQuery* q = FQry->IBqryRead1();
  try {
    q->Close();
    // Each item is charged with the coefficient of the contract's payment kind. The outer join to
    // PAYKIND keeps the annex in the result when the contract has no such kind, and the subquery
    // gives NULL for an annex without items.
    q->SetSQL(QStringLiteral(
        "SELECT A.CNTRCTANNX_NMB, A.CNTRCTANNX_DT, (SELECT SUM(ITEM_CHARGE(Itm.CNTRCTITM_PRICE, Itm.CNTRCTITM_QTTY, "
        "K.PKND_CF)) FROM CONTRACTITM Itm WHERE Itm.CNTRCTANNX_ID = A.CNTRCTANNX_ID) FROM CONTRACTANNX A "
        "INNER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) "
        "WHERE A.CNTRCTANNX_ID = :ANNX"));
    q->ParamByName(QStringLiteral("ANNX")).SetAsInteger(annxId);
    q->Open();
    // An annex without a date keeps the wording and leaves the place after "от" empty.
    if (!q->IsEmpty())
      text = QStringLiteral("№%1 от %2 на сумму: %3 руб.")
                 .arg(q->Field(0)->AsString(), q->Field(1)->IsNull() ? QString() : DateToStr(q->Field(1)->AsDate()),
                      RepFormatFloat(QStringLiteral("#.00"), q->Field(2)->AsFloat()));
    q->Close();
  } catch (const std::exception& e) {
    q->Close();
    text.clear();
    AppHandleException(this, e);
  }
}
