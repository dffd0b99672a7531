/*
 * Sets up the datasets of the request editor and saves their edits. The header row drives the
 * rest: opening it opens the items and services, the items open their count rows, and closing it
 * closes them again. Each editable set caches its changes and writes them through an update object
 * in ApplyRow, where missing keys and the request number are filled in just before the write.
 * SaveRqst writes the four sets in one transaction, header first, while an item posted outside
 * that write is stored at once. Field validators leave what they looked up in the shared FPrm, and
 * the change handlers copy it from there into the row.
 */
#include "DMRequestEdt.h"
#include "FieldAccess.h"

#include "RepDataLink.h"
#include "RepReport.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "UnRqst.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <cstdlib>
#include <functional>
#include <initializer_list>

namespace {
using P = TPrmVar;

// The request's own columns, all written by the header's update object.
const QStringList cRqstWritten = {
    "RQST_ID",        "RQST_DT",      "RQST_NMB",       "RQST_DESCR",    "JOB_ID",       "RQST_JOB_NAME",
    "RQST_WMN_BEF_40_CNT", "RQST_WMN_AFT_40_CNT", "RQST_DT_CALC", "RQST_READONLY", "RQST_SM_CNTRCT", "TPP_ID",
    "RQST_CF_CNTRCT", "RQST_SM_ESTIM", "RQST_SM_CALC",  "RQST_SEX_AGE_IN_ITM", "RQST_STAT_ID", "LPU_ID",
    "CNTRCTANNX_ID"};
// These lists feed both the select and the update statements, so a column added here is read and
// written together. Joined columns such as PRFS_NAME stay out, as they belong to other tables.
const QStringList cItmWritten = {"RQSTI_ID", "RQST_ID", "PRFS_ID", "FCTHRMSET_ID", "WRKKNDSET_ID", "RQSTI_REC_NMB"};
const QStringList cCntWritten = {"RQSTIC_ID", "RQSTI_ID", "RQSTIC_SEX", "RQSTIC_AGE_GE_40", "RQSTIC_CNT"};
const QStringList cUslWritten = {"RQSTU_ID",       "RQST_ID",  "USL_ID",     "RQSTU_CNT_NORM",
                                 "RQSTU_CNT_DISC", "RQSTU_DEL", "RQSTU_PRICE"};

// RQST_ID and RQST_DT with the alias Rqst become "Rqst.RQST_ID, Rqst.RQST_DT". The alias is needed
// because joined tables repeat some names, JOB_ID for one.
QString Prefixed(const QStringList& columns, const QString& alias) {
  QStringList out;
  for (const QString& c : columns) out << alias + QLatin1Char('.') + c;
  return out.join(QStringLiteral(", "));
}

int LpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }
}  // namespace

// A case falls under an item when its two working-condition sets match the
// item's (both equal; or no factor sets and equal work sets; or equal
// factor sets and no work sets) and its patient's profession on the case
// creation date is the item's.
const char* const TDtMdRequestEdt::cItmFactCnt =
    "(SELECT COUNT(DISTINCT PrsSl.PRSSL_ID) FROM PERSSLUCH PrsSl "
    "LEFT OUTER JOIN GET_PRSSCST_ID(PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE) ScSt ON (ScSt.PRS_ID_OUT = PrsSl.PRS_CD) "
    "WHERE (PrsSl.RQST_ID = RqstItm.RQST_ID) AND (ScSt.PRFS_ID = RqstItm.PRFS_ID) AND ("
    "((PrsSl.FCTHRMSET_ID = RqstItm.FCTHRMSET_ID) AND (PrsSl.WRKKNDSET_ID = RqstItm.WRKKNDSET_ID)) OR "
    "((PrsSl.FCTHRMSET_ID IS NULL) AND (RqstItm.FCTHRMSET_ID IS NULL) AND (PrsSl.WRKKNDSET_ID = RqstItm.WRKKNDSET_ID)) OR "
    "((PrsSl.FCTHRMSET_ID = RqstItm.FCTHRMSET_ID) AND (PrsSl.WRKKNDSET_ID IS NULL) AND (RqstItm.WRKKNDSET_ID IS NULL))))";

// The profession and the set descriptions of an item, and its head count.
const char* const TDtMdRequestEdt::cItmJoins =
    "LEFT OUTER JOIN PROFESS Prfs ON (Prfs.PRFS_ID = RqstItm.PRFS_ID) "
    "LEFT OUTER JOIN GET_WORKENVSET_DESCR(RqstItm.FCTHRMSET_ID) FctHrm ON (1 = 1) "
    "LEFT OUTER JOIN GET_WORKENVSET_DESCR(RqstItm.WRKKNDSET_ID) WrkKnd ON (1 = 1) "
    "LEFT OUTER JOIN GET_RQSTITM_CNT(RqstItm.RQSTI_ID) ItmCnt ON (ItmCnt.RQSTI_ID_OUT = RqstItm.RQSTI_ID) ";


// The order of the Make calls matters: the header rules need the header's fields, and the count
// rows take the items' data source as their master. The transactions are assigned after the
// datasets exist.
TDtMdRequestEdt::TDtMdRequestEdt(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FDtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRequestEdt"));
  FRqst = new TRqst(dtMdObj);
  MakeHeader();
  MakeHeaderRules();
  MakeItems();
  MakeCountsAndServices();
  MakePrsSlLists();
  MakePriceLists();
  MakePrints();
  clDSRqstUslEdt = new TClientDataSet(this);
  clDSRqstUslEdt->SetName(QStringLiteral("clDSRqstUslEdt"));
  IBSQLRqstItmCnt = new TIBSQL(this);
  IBSQLRqstItmCnt->SetSQL(QStringLiteral("SELECT %1 FROM REQUESTITMCNT WHERE RQSTI_ID = :RQSTI_ID ORDER BY RQSTIC_SEX")
                              .arg(cCntWritten.join(QStringLiteral(", "))));
  DtMdSetDatabase(this, FDtMdObj->Database());
  DtMdSetTransaction(this, FDtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, FDtMdObj->IBTrWrite());
  // Set after the general assignments above, so that this statement ends up on the read
  // transaction.
  IBSQLRqstItmCnt->SetTransaction(FDtMdObj->IBTrRead());
  DtMdApplyFieldSizes(this);
  // The explicit sizes come after DtMdApplyFieldSizes so that they have the last word.
  Fld(IBqryRqstEdt, "RQST_JOB_NAME")->SetSize(240);
  for (const char* f : {"FCTHRMSET_DESCR", "WRKKNDSET_DESCR"}) Fld(IBqryRqstItmEdt, f)->SetSize(6400);
  FQry = new TDtMdQry(this, FDtMdObj);
}

TDtMdRequestEdt::~TDtMdRequestEdt() {
  // Closing the header closes its dependent sets through BeforeClose, while the objects its
  // handlers use still exist. The count query is then detached from the items' data source before
  // that source is deleted, and FRqst goes last because the header's handlers refer to it.
  IBqryRqstEdt->Close();
  IBqryRqstItmCntEdt->SetDataSource(nullptr);
  for (TDataSource* s : {dSrcPrsSlUslDisc, dSrcPrsSlUslFact, dSrcPrsSlUslCalc, dSrcPrsSlFact, dSrcPrsSlCalc, dSrcRqstUslEdt, dSrcRqstItmCntEdt, dSrcRqstItmEdt, dSrcRqstEdt})
    delete s;
  delete FRqst;
}

// The discount in quantity: empty or 0 clears it, any other number n is stored as -|n|.
void TDtMdRequestEdt::UslDiscSetText(TField* f, const QString& text) {
  // Both "3" and "-3" store -3, so the user need not care about the sign; the calculated sums rely
  // on the discount being negative.
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    f->Clear();
    return;
  }
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok) {
    f->SetAsString(t);  // refused by the field as no whole number
    return;
  }
  if (n == 0) f->Clear();
  else f->SetValue(-std::abs(n));
}

// With a master given, parameters take their values from the master's fields of the same name, as
// RQSTI_ID does for the count rows. Without one the caller has to set them before opening.
TIBQuery* TDtMdRequestEdt::NewQuery(const char* name, const QString& sql, TDataSource* master) {
  auto* q = new TIBQuery(this);
  q->SetName(QLatin1String(name));
  q->SetSQL(sql);
  if (master) q->SetDataSource(master);
  return q;
}

// Every row is written by the update object (it stays pending until the
// commit). A failure is shown once and aborts silently.
void TDtMdRequestEdt::ApplyRow(TIBUpdateSQL* upd, TUpdateKind kind, const std::function<void()>& before) {
  try {
    // The preparation runs inside the try, so a failed number draw or key lookup is reported in
    // the same way as a failed write. EAbort then tells SaveRqst that the message has already been
    // shown.
    if (before) before();
    upd->Apply(kind);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    throw EAbort();
  }
}

TIBUpdateSQL* TDtMdRequestEdt::NewUpdate(const char* name, TIBQuery* qry, const QString& table,
                                         const QStringList& columns, const QString& key) {
  auto* u = new TIBUpdateSQL(this);
  u->setObjectName(QLatin1String(name));
  // The key column identifies the row in the generated statements, so it has to be among the
  // columns as well.
  UpdateSqlSetStatements(u, table, columns, {key});
  qry->SetUpdateObject(u);
  qry->SetCachedUpdates(true);
  // A default that writes the row without preparation. The editor's sets replace it after this
  // call with handlers that first fill in a number or a key, so the assignment order must be kept.
  qry->OnUpdateRecord = [this, u](TDataSet*, TUpdateKind kind, TUpdateAction&) {
    ApplyRow(u, kind, nullptr);
  };
  return u;
}

QVariant TDtMdRequestEdt::NewKey(const char* generator) {
  // A generator step is not undone by a rollback, so a key drawn for a row that is later dropped
  // leaves a gap. That is harmless, as keys only have to be unique.
  return QryGetValue(FQry->IBqryRead2(),
                     QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(generator)), 0);
}

void TDtMdRequestEdt::Refuse(bool ok, const QString& error) const {
  // Throwing from a field's OnValidate keeps the new value out of the field and carries the
  // validator's text to the user.
  if (!ok) throw Exception(error);
}

// ---------------------------------------------------------------- header

void TDtMdRequestEdt::MakeHeader() {
  // The outer joins keep the header row when it has no job, contract annex or payment type.
  IBqryRqstEdt = NewQuery(
      "IBqryRqstEdt",
      QStringLiteral("SELECT %1, J.JOB_CD_JOIN, CA.CNTRCT_ID, Tpp.TPP_NAME FROM REQUEST Rqst "
                     "LEFT OUTER JOIN JOB J ON (J.JOB_ID = Rqst.JOB_ID) "
                     "LEFT OUTER JOIN CONTRACTANNX CA ON (CA.CNTRCTANNX_ID = Rqst.CNTRCTANNX_ID) "
                     "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = Rqst.TPP_ID) WHERE Rqst.RQST_ID = :RQST_ID")
          .arg(Prefixed(cRqstWritten, QStringLiteral("Rqst"))),
      nullptr);
  IBupdRqst = NewUpdate("IBupdRqst", IBqryRqstEdt, QStringLiteral("REQUEST"), cRqstWritten, QStringLiteral("RQST_ID"));
  IBupdRqst->SetRefreshSQL(QStringLiteral("SELECT %1 FROM REQUEST WHERE RQST_ID = :RQST_ID")
                               .arg(cRqstWritten.join(QStringLiteral(", "))));
  // The number is drawn or the counter raised before the row is written.
  IBqryRqstEdt->OnUpdateRecord = [this](TDataSet*, TUpdateKind kind, TUpdateAction&) {
    // HeaderNumber has to run before the write because it changes RQST_NMB in the very row that
    // the update object is about to store.
    ApplyRow(IBupdRqst, kind, [this, kind] { HeaderNumber(kind); });
  };
  dSrcRqstEdt = new TDataSource(IBqryRqstEdt);
  TIBQuery* q = IBqryRqstEdt;
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"RQST_ID", 0}, {"RQST_DT", 0}, {"RQST_NMB", 0}, {"RQST_DESCR", 128}, {"RQST_JOB_NAME", 240},
           {"RQST_READONLY", 0}, {"RQST_SM_CNTRCT", 0}, {"TPP_ID", 0}, {"RQST_CF_CNTRCT", 0}, {"RQST_SM_ESTIM", 0},
           {"RQST_SM_CALC", 0}, {"RQST_SEX_AGE_IN_ITM", 0}, {"JOB_CD_JOIN", 36}, {"TPP_NAME", 128}})
    q->AddField(QLatin1String(name), ftUnknown, size);
  q->AddField(QStringLiteral("C_CNTRCTANNX_DESCR"), ftString, 160, fkCalculated);
  for (const char* f : {"RQST_ID", "RQST_DT", "RQST_READONLY", "RQST_SEX_AGE_IN_ITM"}) Fld(q, f)->SetRequired(true);
  Fld(q, "RQST_DT")->SetDisplayLabel(QStringLiteral("Дата"));
  Fld(q, "RQST_SM_CNTRCT")->SetDisplayFormat(QStringLiteral("#,###.00"));
  Fld(q, "RQST_SM_CNTRCT")->SetEditMask(QStringLiteral("#.00"));
  Fld(q, "RQST_CF_CNTRCT")->SetDisplayFormat(QStringLiteral("0.0000"));
  for (const char* f : {"RQST_SM_ESTIM", "RQST_SM_CALC"}) Fld(q, f)->SetDisplayFormat(QStringLiteral("#,###.00"));
  q->OnNewRecord = [this](TDataSet* ds) { HeaderNewRecord(ds); };
  q->BeforePost = [this](TDataSet* ds) { HeaderBeforePost(ds); };
  q->AfterOpen = [this](TDataSet*) { HeaderAfterOpen(); };
  // The dependent sets belong to the row being closed. Closing the items also closes their count
  // rows through the items' own BeforeClose.
  q->BeforeClose = [this](TDataSet*) {
    for (TIBQuery* d : {IBqryPrsSlUslDiscEdt, IBqryPrsSlUslFact, IBqryPrsSlUslCalc, IBqryPrsSlFact, IBqryPrsSlCalc,
                        IBqryRqstUslEdt, IBqryRqstItmEdt})
      d->Close();
  };
  q->OnCalcFields = [this](TDataSet* ds) {
    QString text;
    // The calculation has a read query of its own, so a recalculation does not disturb IBqryRead2,
    // which draws keys, or IBqryRead1, which counts.
    GetCntrctAnnxDescr(FQry->IBqryRead3(), Val(ds, "CNTRCTANNX_ID"), text);
    SetCut(Fld(ds, "C_CNTRCTANNX_DESCR"), text);
  };
}

void TDtMdRequestEdt::MakeHeaderRules() {
  TIBQuery* q = IBqryRqstEdt;
  Fld(q, "JOB_CD_JOIN")->OnSetText = [](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) f->Clear();
    else f->SetAsString(text);
  };
  // Validation runs before OnChange and leaves the job found in FPrm, from which the next handler
  // fills JOB_ID and the name. FPrm is shared with the payment type and profession checks, so a
  // change handler must use it straight after its own validation.
  Fld(q, "JOB_CD_JOIN")->OnValidate = [this](TField* f) {
    QString e;
    Refuse(gDtMdValidate->ValidateJobCd(f->Value(), false, FPrm, e), e);
  };
  Fld(q, "JOB_CD_JOIN")->OnChange = [this](TField*) {
    // A cleared code leaves these values empty, and they are written as null so that the old job
    // does not stay behind.
    Fld(IBqryRqstEdt, "JOB_ID")->SetValue(VarIsClear(FPrm.JobId) ? VarNull() : FPrm.JobId);
    Fld(IBqryRqstEdt, "RQST_JOB_NAME")->SetValue(VarIsClear(FPrm.JobNameJoin) ? VarNull() : FPrm.JobNameJoin);
  };
  Fld(q, "TPP_ID")->OnValidate = [this](TField* f) {
    QString e;
    Refuse(gDtMdValidate->ValidateTppCd(f->Value(), false, FPrm, e), e);
  };
  Fld(q, "TPP_ID")->OnChange = [this](TField*) {
    Fld(IBqryRqstEdt, "TPP_NAME")->SetValue(VarIsClear(FPrm.TppName) ? VarNull() : FPrm.TppName);
  };
  // "-1" asks for an automatic number again; a text that is no whole number is refused by the field.
  Fld(q, "RQST_NMB")->OnSetText = [this](TField* f, const QString& text) {
    // The text -1 is also stored as the value, and that is what HeaderNumber looks for when an
    // existing request is to get a new number.
    const QString t = text.trimmed();
    if (t == QLatin1String("-1")) FAutoNmb = true;
    if (t.isEmpty()) f->Clear();
    else f->SetAsString(t);
  };
  // Keeps the request object in step with the flag on screen.
  Fld(q, "RQST_READONLY")->OnChange = [this](TField* f) { FRqst->SetReadOnly(f->Value()); };
  Fld(q, "RQST_SM_CNTRCT")->OnChange = [this](TField* f) { ContractSumChange(f); };
}

void TDtMdRequestEdt::HeaderNewRecord(TDataSet* ds) {
  // This id is provisional: HeaderBeforePost replaces it with a generated one when the inserted
  // row is posted.
  Fld(ds, "RQST_ID")->SetValue(FRqst->RqstId());
  Fld(ds, "RQST_DT")->SetValue(WorkDate());
  Fld(ds, "RQST_READONLY")->SetValue(FRqst->ReadOnly() ? 1 : 0);
  Fld(ds, "RQST_DT_CALC")->SetValue(WorkDate());
  Fld(ds, "RQST_SM_CNTRCT")->Clear();
  // A coefficient of 1 goes with an empty contract sum, the same rule that ContractSumChange
  // applies.
  Fld(ds, "RQST_CF_CNTRCT")->SetValue(1.0);
  Fld(ds, "RQST_SEX_AGE_IN_ITM")->SetValue(0);
  Fld(ds, "RQST_STAT_ID")->SetValue(0);
  Fld(ds, "LPU_ID")->SetValue(LpuId());
}

void TDtMdRequestEdt::HeaderBeforePost(TDataSet* ds) {
  // The date is checked before the key is drawn, so a refused row uses up no generator value.
  if (Fld(ds, "RQST_DT")->IsNull()) throw Exception(QStringLiteral("Не указано значение поля '%1'").arg("Дата"));
  if (ds->State() == dsInsert) {
    const QVariant id = NewKey("GEN_RQST_ID");
    // FRqst and the row must carry the same id. Only an insert gets one; posting an edited row
    // keeps its key.
    FRqst->SetRqstId(int(VarToIntDef(id, -1)));
    Fld(ds, "RQST_ID")->SetValue(id);
  }
}

// The items and services belong to the one header row: they are opened with
// it, not refreshed on its posts (which would drop their pending rows).
void TDtMdRequestEdt::HeaderAfterOpen() {
  FRqst->SetReadOnly(Val(IBqryRqstEdt, "RQST_READONLY"));
  for (TIBQuery* d : {IBqryRqstItmEdt, IBqryRqstUslEdt}) {
    // These two queries have no master data source, so the id is bound by hand. For a new request
    // the header is still empty here and the sets open without its rows.
    d->ParamByName(QStringLiteral("RQST_ID")).SetAsVariant(Val(IBqryRqstEdt, "RQST_ID"));
    d->Open();
  }
  const int id = int(VarToIntDef(Val(IBqryRqstEdt, "RQST_ID"), -1));
  IBqryPrsSlCalc->SetSQL(PrsSlSelect(id, -1, true));
  IBqryPrsSlCalc->Open();
  QString err;
  // A failed read is turned into an exception, so OpenRqst reports it and returns false instead of
  // showing a half-filled editor.
  if (!OpenPrsSlFact(id, -1, err)) throw Exception(err);
  OpenPriceLists(Val(IBqryRqstEdt, "RQST_ID"));
}

void TDtMdRequestEdt::ContractSumChange(TField* f) {
  // A contract sum of 90000 against a calculated 100000 gives 0.9. An empty sum gives 1, and with
  // a calculated sum of 0 the coefficient keeps its value, which avoids a division by zero.
  TField* cf = Fld(IBqryRqstEdt, "RQST_CF_CNTRCT");
  if (f->IsNull()) {
    cf->SetValue(1.0);
    return;
  }
  const double calc = Fld(IBqryRqstEdt, "RQST_SM_CALC")->AsFloat();
  if (calc > 0) cf->SetValue(f->AsFloat() / calc);
}

void TDtMdRequestEdt::HeaderNumber(TUpdateKind kind) {
  if (kind == ukDelete) return;
  TDataSet* ds = IBqryRqstEdt;
  TField* nmb = Fld(ds, "RQST_NMB");
  const QDate dt = Fld(ds, "RQST_DT")->AsDate();
  // In automatic mode an insert draws a number whatever the field holds, while a changed row does
  // so only when its number is -1. Outside this mode the user's number stands and the counter is
  // merely brought up to it.
  if (FAutoNmb) {
    if (kind == ukModify && VarToIntDef(nmb->Value(), 0) != -1) return;
    QString err;
    // Drawn in the write transaction that also stores the row, so a rollback takes back the
    // counter step too.
    const int n = GetNextDocNmb(LpuId(), 2, FDtMdObj->IBTrWrite(), err, dt);
    if (n == -1) throw Exception(err);
    // The earlier value is kept from the first draw only; a second draw in the same save would
    // otherwise overwrite it with a number that is about to be lost.
    if (!FNmbDrawn) FNmbBefore = nmb->Value();
    FNmbDrawn = true;
    nmb->SetValue(n);
    return;
  }
  // A changed date counts as well, because it can move the request into another year with a
  // separate counter.
  const bool changed = !VarSame(nmb->Value(), nmb->OldValue()) ||
                       !VarSame(Val(ds, "RQST_DT"), Fld(ds, "RQST_DT")->OldValue());
  if (kind == ukInsert || changed) RaiseCounter(LpuId(), dt.year(), nmb->Value());
}

void TDtMdRequestEdt::RaiseCounter(int lpuId, int year, const QVariant& nmb) {
  TIBSQL* s = FDtMdObj->IBSQLWrite();
  s->SetSQL(QStringLiteral("SELECT MAX(RQST_NMB) FROM REQUEST WHERE (LPU_ID = :LPU_ID) AND "
                           "(EXTRACT(YEAR FROM RQST_DT) = :RQST_YEAR)"));
  s->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
  s->ParamByName(QStringLiteral("RQST_YEAR")).SetAsInteger(year);
  s->ExecQuery();
  const QVariant stored = s->Eof() ? VarNull() : s->Fields(0).AsVariant();
  s->Close();
  // The row is not written yet, so its number is compared by hand with the stored maximum. With 41
  // stored and 57 entered the top is 57; an empty number counts as 0.
  qint64 top = VarToIntDef(stored, 0);
  top = std::max<qint64>(top, VarToIntDef(nmb, 0));
  if (top <= 0) return;
  // The counter only rises: with a top of 57 a counter at 50 or null becomes 57, and one at 60
  // stays. A year without a counter row is left without one.
  s->SetSQL(QStringLiteral("UPDATE DOCNMB SET DNMB_VAL_LAST = :VAL WHERE (LPU_ID = :LPU_ID) AND (DNMBTP_ID = 2) AND "
                           "(DNMB_YEAR = :RQST_YEAR) AND ((DNMB_VAL_LAST IS NULL) OR (DNMB_VAL_LAST < :VAL))"));
  s->ParamByName(QStringLiteral("VAL")).SetAsInt64(top);
  s->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
  s->ParamByName(QStringLiteral("RQST_YEAR")).SetAsInteger(year);
  s->ExecQuery();
  s->Close();
}

void TDtMdRequestEdt::RestoreDrawnNumber() {
  // SaveRqst calls this after a failed save. The flag is lowered first, so a repeated call does
  // nothing.
  if (!FNmbDrawn) return;
  FNmbDrawn = false;
  if (!IBqryRqstEdt->Active() || IBqryRqstEdt->IsEmpty()) return;
  // The number drawn in the rolled-back transaction was never kept.
  IBqryRqstEdt->Edit();
  // If 58 was drawn for a row that held -1, the row returns to -1 and the next save draws afresh.
  // Keeping 58 would let a later save store a number the counter no longer accounts for.
  Fld(IBqryRqstEdt, "RQST_NMB")->SetValue(FNmbBefore);
  IBqryRqstEdt->Post();
}

// ---------------------------------------------------------------- items

void TDtMdRequestEdt::MakeItems() {
  IBqryRqstItmEdt = NewQuery(
      "IBqryRqstItmEdt",
      QStringLiteral("SELECT %1, Prfs.PRFS_CD, Prfs.PRFS_NAME, FctHrm.WRKENVSET_DESCR AS FCTHRMSET_DESCR, "
                     "WrkKnd.WRKENVSET_DESCR AS WRKKNDSET_DESCR, ItmCnt.RQSTI_CNT AS C_RQSTI_CNT, %2 AS C_PRSSL_CNT "
                     "FROM REQUESTITM RqstItm %3WHERE RqstItm.RQST_ID = :RQST_ID ORDER BY RqstItm.RQSTI_REC_NMB")
          .arg(Prefixed(cItmWritten, QStringLiteral("RqstItm")), QLatin1String(cItmFactCnt), QLatin1String(cItmJoins)),
      nullptr);
  IBupdRqstItm =
      NewUpdate("IBupdRqstItm", IBqryRqstItmEdt, QStringLiteral("REQUESTITM"), cItmWritten, QStringLiteral("RQSTI_ID"));
  // Items entered before the header had its key carry -1 as RQST_ID. The header is written first
  // in SaveRqst, so its final id can be copied here.
  IBqryRqstItmEdt->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction&) {
    ApplyRow(IBupdRqstItm, kind, [this, ds, kind] {
      if (kind != ukDelete && VarToIntDef(Val(ds, "RQST_ID"), -1) == -1)
        Fld(ds, "RQST_ID")->SetValue(Val(IBqryRqstEdt, "RQST_ID"));
    });
  };
  dSrcRqstItmEdt = new TDataSource(IBqryRqstItmEdt);
  TIBQuery* q = IBqryRqstItmEdt;
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"RQSTI_ID", 0}, {"PRFS_ID", 0}, {"FCTHRMSET_ID", 0}, {"WRKKNDSET_ID", 0}, {"PRFS_CD", 6},
           {"PRFS_NAME", 128}, {"FCTHRMSET_DESCR", 6400}, {"WRKKNDSET_DESCR", 6400}, {"C_RQSTI_CNT", 0}})
    q->AddField(QLatin1String(name), ftUnknown, size);
  // The code of 6, the separator of 2 and the name of 128 make 136 characters, which fit into 140.
  q->AddField(QStringLiteral("C_PRFS_DESCR"), ftString, 140, fkCalculated);
  q->OnNewRecord = [this](TDataSet* ds) { Fld(ds, "RQST_ID")->SetValue(Val(IBqryRqstEdt, "RQST_ID")); };
  q->BeforePost = [this](TDataSet* ds) {
    if (ds->State() == dsInsert) Fld(ds, "RQSTI_ID")->SetValue(NewKey("GEN_RQSTI_ID"));
  };
  q->AfterPost = [this](TDataSet* ds) { ItemAfterPost(ds); };
  // The count query follows the current item, so it is opened after the items and closed before
  // them.
  q->AfterOpen = [this](TDataSet*) { IBqryRqstItmCntEdt->Open(); };
  q->BeforeClose = [this](TDataSet*) { IBqryRqstItmCntEdt->Close(); };
  q->OnCalcFields = [](TDataSet* ds) {
    TField* d = Fld(ds, "C_PRFS_DESCR");
    if (Fld(ds, "PRFS_ID")->IsNull()) d->Clear();
    else SetCut(d, QStringLiteral("%1, %2").arg(Fld(ds, "PRFS_CD")->AsString(), Fld(ds, "PRFS_NAME")->AsString()));
  };
  Fld(q, "PRFS_CD")->OnValidate = [this](TField* f) {
    QString e;
    Refuse(gDtMdValidate->ValidatePrfsCd(f->Value(), true, FPrm, e), e);
  };
  Fld(q, "PRFS_CD")->OnChange = [this](TField*) {
    // Takes the profession that the validator above has just put into FPrm; the key and the name
    // have to change together with the code.
    Fld(IBqryRqstItmEdt, "PRFS_ID")->SetValue(FPrm.PrfsId);
    Fld(IBqryRqstItmEdt, "PRFS_NAME")->SetValue(FPrm.PrfsName);
  };
  Fld(q, "FCTHRMSET_ID")->OnChange = [this](TField* f) { ItemSetDescr(f, "FCTHRMSET_DESCR"); };
  Fld(q, "WRKKNDSET_ID")->OnChange = [this](TField* f) { ItemSetDescr(f, "WRKKNDSET_DESCR"); };
  // The estimated head count is shown as the item's count description (the
  // grid paints it, so a failed read shows its error text in the cell).
  Fld(q, "C_RQSTI_CNT")->OnGetText = [this](TField* f, QString& text, bool) {
    // Loads the counts from the item's key each time the text is asked for, rather than using the
    // number in the field.
    TRqstItmCntLst lst(FDtMdObj);
    lst.SetOwnerId(int(VarToIntDef(Val(f->DataSet(), "RQSTI_ID"), -1)));
    if (lst.LoadAll()) lst.GetDescr(text);
    else text = lst.LastError();
  };
}

void TDtMdRequestEdt::ItemSetDescr(TField* f, const char* descrField) {
  // The description is a joined column and does not follow a new set id by itself, so it is read
  // again here; without a set it is cleared.
  TField* d = Fld(IBqryRqstItmEdt, descrField);
  if (f->IsNull()) {
    d->Clear();
    return;
  }
  d->SetValue(QryGetValue(FQry->IBqryRead2(),
                          QStringLiteral("SELECT WRKENVSET_DESCR FROM GET_WORKENVSET_DESCR(%1)").arg(f->AsInteger()), 0));
}

void TDtMdRequestEdt::ItemAfterPost(TDataSet* ds) {
  // During SaveRqst's write the item must be neither written separately nor reopened, since
  // reopening would close the count rows and lose their pending edits. Otherwise the post is
  // stored at once, and the reopening brings in the joined texts and counts and returns to the
  // same item.
  if (FSaving) return;
  ApplyUpdatesInTrans(ds, FDtMdObj->IBTrWrite());
  DataSetReopenLocate(ds, QStringLiteral("RQSTI_ID"));
}

// ---------------------------------------------------------------- counts and services

void TDtMdRequestEdt::MakeCountsAndServices() {
  IBqryRqstItmCntEdt = NewQuery("IBqryRqstItmCntEdt",
                                QStringLiteral("SELECT %1 FROM REQUESTITMCNT WHERE RQSTI_ID = :RQSTI_ID ORDER BY RQSTIC_SEX")
                                    .arg(cCntWritten.join(QStringLiteral(", "))),
                                dSrcRqstItmEdt);
  IBUpdRqstItmCnt = NewUpdate("IBUpdRqstItmCnt", IBqryRqstItmCntEdt, QStringLiteral("REQUESTITMCNT"), cCntWritten,
                              QStringLiteral("RQSTIC_ID"));
  IBqryRqstItmCntEdt->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction&) {
    ApplyRow(IBUpdRqstItmCnt, kind, [this, ds, kind] {
      // New count rows share the placeholder -1 until they are written, when each gets a key of
      // its own.
      if (kind == ukInsert && VarToIntDef(Val(ds, "RQSTIC_ID"), -1) == -1)
        Fld(ds, "RQSTIC_ID")->SetValue(NewKey("GEN_RQSTIC_ID"));
    });
  };
  dSrcRqstItmCntEdt = new TDataSource(IBqryRqstItmCntEdt);
  for (const char* f : {"RQSTIC_ID", "RQSTI_ID", "RQSTIC_AGE_GE_40", "RQSTIC_CNT"})
    IBqryRqstItmCntEdt->AddField(QLatin1String(f), ftUnknown);
  IBqryRqstItmCntEdt->AddField(QStringLiteral("RQSTIC_SEX"), ftUnknown, 1);
  for (const char* f : {"RQSTIC_AGE_GE_40", "RQSTIC_CNT"}) Fld(IBqryRqstItmCntEdt, f)->SetRequired(true);
  IBqryRqstItmCntEdt->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "RQSTIC_ID")->SetValue(-1);
    // Ties the new row to the item that is current at this moment.
    Fld(ds, "RQSTI_ID")->SetValue(Val(IBqryRqstItmEdt, "RQSTI_ID"));
  };

  IBqryRqstUslEdt = NewQuery(
      "IBqryRqstUslEdt",
      QStringLiteral("SELECT %1, Usl.USL_CD_JOIN, Usl.USL_NAME_JOIN, GetUslMdSpc.MDSPCSET_DESCR FROM REQUESTUSL RqstU "
                     "LEFT OUTER JOIN USL Usl ON (Usl.USL_CD = RqstU.USL_ID) "
                     "LEFT OUTER JOIN GET_USLMEDSPEC(RqstU.USL_ID) GetUslMdSpc ON (GetUslMdSpc.USL_ID_OUT = RqstU.USL_ID) "
                     "WHERE RqstU.RQST_ID = :RQST_ID ORDER BY Usl.USL_CD_JOIN")
          .arg(Prefixed(cUslWritten, QStringLiteral("RqstU"))),
      nullptr);
  IBupdRqstUsl =
      NewUpdate("IBupdRqstUsl", IBqryRqstUslEdt, QStringLiteral("REQUESTUSL"), cUslWritten, QStringLiteral("RQSTU_ID"));
  IBqryRqstUslEdt->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction&) {
    ApplyRow(IBupdRqstUsl, kind, [this, ds, kind] {
      if (kind != ukDelete && VarToIntDef(Val(ds, "RQST_ID"), -1) == -1)
        Fld(ds, "RQST_ID")->SetValue(Val(IBqryRqstEdt, "RQST_ID"));
    });
  };
  dSrcRqstUslEdt = new TDataSource(IBqryRqstUslEdt);
  TIBQuery* u = IBqryRqstUslEdt;
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"RQSTU_PRICE", 0}, {"RQSTU_CNT_NORM", 0}, {"RQSTU_CNT_DISC", 0}, {"RQSTU_DEL", 0}, {"USL_CD_JOIN", 32},
           {"USL_NAME_JOIN", 320}, {"MDSPCSET_DESCR", 480}})
    u->AddField(QLatin1String(name), ftUnknown, size);
  Fld(u, "RQSTU_DEL")->SetRequired(true);
  for (const char* f : {"C_RQSTU_SM_NORM", "C_RQSTU_SM_DISC", "C_RQSTU_SM_CALC"})
    u->AddField(QLatin1String(f), ftBCD, 0, fkCalculated)->SetDisplayFormat(QStringLiteral("#,###.##"));
  // The rows are the estimate's: the user neither adds nor deletes one.
  u->BeforeInsert = [this](TDataSet*) {
    // EAbort cancels the action without a message; FUslRebuild lifts the ban while the rows are
    // being rebuilt.
    if (!FUslRebuild) throw EAbort();
  };
  u->BeforeDelete = [this](TDataSet*) {
    if (!FUslRebuild) throw EAbort();
  };
  Fld(u, "RQSTU_CNT_DISC")->OnSetText = [this](TField* f, const QString& text) { UslDiscSetText(f, text); };
  Fld(u, "RQSTU_CNT_DISC")->OnValidate = [](TField* f) {
    // The amounts are compared without their signs: with a norm of 10, a discount of -10 passes
    // and -12 is refused. An empty norm counts as 0 and admits no discount.
    const qint64 disc = VarToIntDef(f->Value(), 0), norm = VarToIntDef(Val(f->DataSet(), "RQSTU_CNT_NORM"), 0);
    if (std::abs(disc) > std::abs(norm)) throw Exception(QStringLiteral("Скидка не может быть больше расчетного значения!"));
  };
  u->OnCalcFields = [](TDataSet* ds) {
    // At a price of 100, a norm of 10 and a discount of -3 the sums are 1000, -300 and 700. The
    // discount is added, not subtracted, because it is stored as a negative number.
    const double price = Fld(ds, "RQSTU_PRICE")->AsFloat();
    const double norm = Fld(ds, "RQSTU_CNT_NORM")->AsFloat(), disc = Fld(ds, "RQSTU_CNT_DISC")->AsFloat();
    Fld(ds, "C_RQSTU_SM_NORM")->SetValue(price * norm);
    Fld(ds, "C_RQSTU_SM_DISC")->SetValue(price * disc);
    Fld(ds, "C_RQSTU_SM_CALC")->SetValue(price * (norm + disc));
  };
}

// ---------------------------------------------------------------- operations

bool TDtMdRequestEdt::OpenRqst(int rqstId) {
  FLastError.clear();
  try {
    IBqryRqstEdt->Close();
    IBqryRqstEdt->ParamByName(QStringLiteral("RQST_ID")).SetAsInteger(rqstId);
    IBqryRqstEdt->Open();
    // The insert follows the opening, so the items and services are already open when
    // HeaderNewRecord fills in the defaults.
    if (rqstId == -1) IBqryRqstEdt->Insert();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRequestEdt::IsModified() const {
  // A row still being typed counts as a change, as do posted rows that wait in the cache. Sets
  // that are not open are skipped.
  for (TDataSet* d : std::initializer_list<TDataSet*>{IBqryRqstEdt, IBqryRqstItmEdt, IBqryRqstItmCntEdt, IBqryRqstUslEdt})
    if (d->Active() && (d->State() != dsBrowse || d->UpdatesPending())) return true;
  return false;
}

bool TDtMdRequestEdt::SaveRqst(int& rqstId) {
  FLastError.clear();
  // Masters stand before their details, and both the preparation and the write follow this order:
  // the header's key must exist before items and services take it, and an item before its counts.
  const std::initializer_list<TIBQuery*> sets = {IBqryRqstEdt, IBqryRqstItmEdt, IBqryRqstItmCntEdt, IBqryRqstUslEdt};
  try {
    for (TIBQuery* d : sets) DataSetSetMode(d, 1);
  } catch (const std::exception& e) {
    // EAbort means that the error has been shown already or was meant to be silent, so it is not
    // reported again.
    if (!dynamic_cast<const EAbort*>(&e)) {
      FLastError = ExceptionMessage(e);
      AppHandleException(this, e);
    }
    return false;
  }
  // Taken once the header has its key, so the caller gets the new id even if the write below
  // fails.
  rqstId = int(VarToIntDef(Val(IBqryRqstEdt, "RQST_ID"), -1));
  bool pending = false;
  for (TIBQuery* d : sets) {
    if (!d->Active()) continue;
    // A set still being edited would be saved without its current row, so the save stops here.
    if (d->State() != dsBrowse) return false;
    pending = pending || d->UpdatesPending();
  }
  // With nothing to write, no transaction is started and the save counts as done.
  if (!pending) return true;
  // Writing the items leaves the current item and its key as they are: the
  // count rows stay with their pending edits until they are written.
  try {
    FSaving = true;
    FNmbDrawn = false;
    // The scope object lives inside the try block, so on an error it is destroyed before the catch
    // block runs and restores the number.
    TWriteScope trans(FDtMdObj->IBTrWrite());
    for (TIBQuery* d : sets)
      if (d->Active()) d->ApplyUpdates();
    trans.Commit();
    FSaving = false;
    // From here the drawn number is stored for good; an error in the loop below must not put the
    // old one back.
    FNmbDrawn = false;
    // The caches are settled only after the commit. If it fails, the edits are still pending and
    // the user can save again.
    for (TIBQuery* d : sets)
      if (d->Active()) CommitUpdatesAfter(trans, d);
    return true;
  } catch (const std::exception& e) {
    // Left set, the flag would keep later item posts from being stored.
    FSaving = false;
    RestoreDrawnNumber();
    if (!dynamic_cast<const EAbort*>(&e)) {
      FLastError = ExceptionMessage(e);
      AppHandleException(this, e);
    }
    return false;
  }
}

int TDtMdRequestEdt::CountValue(const QString& sql, const QDate& onDate) {
  // Returns 0 when there is no row or the count is null, and -1 after an error, so callers have to
  // tell the two apart.
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(sql);
    q->ParamByName(QStringLiteral("RQST_ID")).SetAsInteger(int(VarToIntDef(Val(IBqryRqstEdt, "RQST_ID"), -1)));
    // Bound only for a valid date, because a statement such as GetPrsCnt's has no ON_DT parameter.
    if (onDate.isValid()) q->ParamByName(QStringLiteral("ON_DT")).SetAsDate(onDate);
    q->Open();
    const int n = q->IsEmpty() ? 0 : int(VarToIntDef(q->Field(0)->Value(), 0));
    q->Close();
    return n;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return -1;
  }
}

int TDtMdRequestEdt::GetPrsCnt() {
  // Counts people, not cases: someone with two cases under the request counts once.
  return CountValue(QStringLiteral("SELECT COUNT(DISTINCT PRS_CD) FROM PERSSLUCH WHERE RQST_ID = :RQST_ID"), QDate());
}

int TDtMdRequestEdt::GetWomanCnt(bool ge40, const QDate& onDate) {
  // Both the sex and the age are taken as of onDate, so the date must be valid. A woman who is
  // exactly 40 on that day falls into the ge40 group, one of 39 into the other.
  return CountValue(QStringLiteral("SELECT COUNT(DISTINCT PrsSl.PRS_CD) FROM PERSSLUCH PrsSl "
                                   "INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) "
                                   "LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, :ON_DT) H ON (H.PRS_ID_OUT = PrsSl.PRS_CD) "
                                   "WHERE (PrsSl.RQST_ID = :RQST_ID) AND (H.PRS_SEX = 'Ж') AND "
                                   "(CALCVISAGE(Prs.PRS_DT_BITH, :ON_DT) %1 40)")
                        .arg(ge40 ? QStringLiteral(">=") : QStringLiteral("<")),
                    onDate);
}

void TDtMdRequestEdt::CopyDataSetRecs(TDataSet* source, TDataSet* target) {
  // Rows are added to what the target already holds, so a caller that wants a plain copy has to
  // empty it first. The source is left standing at its end.
  for (source->First(); !source->Eof(); source->Next()) {
    target->Append();
    for (int i = 0; i < target->FieldCount(); ++i) {
      TField* t = target->Field(i);
      // Calculated fields are worked out by the target itself. The others are matched by name, and
      // one without a counterpart in the source keeps the value the new row started with.
      if (t->IsCalculated()) continue;
      if (TField* s = source->FindField(t->FieldName())) t->SetValue(s->Value());
    }
    target->Post();
  }
}
