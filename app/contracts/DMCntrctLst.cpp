// The contract list: the condition of the user's filters, the count, the
// pages of 1000 top-level contracts, one page in the memory tree with its
// additional agreements under their contract, its calculated columns and
// the refresh after an edit.
#include "DMCntrct.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <initializer_list>

namespace {
// BuildPageList uses this size both for the number of pages and for the row bounds of each page,
// so the two cannot drift apart.
constexpr int cCntrctLstPageSize = 1000;

// Without the global settings object the id is -1, which keeps the statements valid SQL and makes
// them compare LPU_ID with -1.
int CntrctLstLpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }

// The doctor list of the private settings as integers only; anything else
// is dropped, so the list cannot change the statement.
QString CntrctLstDoctIds(const QString& text) {
  // "12, x, 7" gives "12, 7". A text with no integer in it gives an empty string, and
  // BuildCntrctFltr then adds no doctor condition.
  QStringList ids;
  for (const QString& part : text.split(QLatin1Char(','))) {
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    if (ok) ids << QString::number(id);
  }
  return ids.join(QStringLiteral(", "));
}

// The columns every page and child row yields, in the order of the memory table.
const char* const cCntrctLstCommon =
    "Cntrct.CNTRCT_ID, Cntrct.CNTRCT_ID_PAR, Cntrct.LPU_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, "
    "Cntrct.CNTRCT_NMB_REG, Cntrct.CNTRCT_DT_END, Cntrct.DOCTSPC_ID, Cntrct.PRS_ID, Cntrct.PRS_ID_PAR, Cntrct.JOB_ID, "
    "Cntrct.INSC_ID, Cntrct.LPU_ID_CUST, Cntrct.CNTRCT_SM, Cntrct.CNTRCT_SM_CR, Cntrct.CNTRCT_SM_CR_ADD, "
    "Cntrct.CNTRCT_SM_DB, Cntrct.CNTRCT_ENABLED, Cntrct.CNTRCTTP_ID, Cntrct.CNTRCT_NOTE, Cntrct.TPP_ID, Cntrct.PKND_ID, "
    "Cntrct.USLPRICETP_ID, Cntrct.CNTRCT_IS_MED, Cntrct.PODR_ID, Cntrct.CNTRCT_QTTY_REQ, PKnd.PKND_CF, Usr.USER_DESCR";

// Columns and Nulls must agree in number, order and names, because the page and the child rows
// land in the same memory table. Joins begins with a space since it is appended directly to the
// statement.
struct TCntrctLstBlock {
  const char* Columns;  // selected when the kind has the block
  const char* Nulls;    // the same columns as typed NULLs otherwise
  const char* Joins;
};
const TCntrctLstBlock cCntrctLstJob = {
    "Job.JOB_CD, Job.JOB_NAME",
    "CAST(NULL AS VARCHAR(6)) AS JOB_CD, CAST(NULL AS VARCHAR(64)) AS JOB_NAME",
    " LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = Cntrct.JOB_ID)"};
// RgnIns is joined through Ins.RGN_CD, so the join of Ins has to stand before it.
const TCntrctLstBlock cCntrctLstIns = {
    "Ins.INSC_CDE, Ins.INSC_NAME, Ins.RGN_CD, RgnIns.RGN_NAME, RgnIns.RGN_SOCR",
    "CAST(NULL AS VARCHAR(8)) AS INSC_CDE, CAST(NULL AS VARCHAR(64)) AS INSC_NAME, CAST(NULL AS VARCHAR(3)) AS RGN_CD, "
    "CAST(NULL AS VARCHAR(40)) AS RGN_NAME, CAST(NULL AS VARCHAR(10)) AS RGN_SOCR",
    " LEFT OUTER JOIN INSCOMP Ins ON (Ins.INSC_CD = Cntrct.INSC_ID) LEFT OUTER JOIN REGION RgnIns ON "
    "(RgnIns.RGN_CD = Ins.RGN_CD)"};
// DOCTSPC_DESCR comes from GetDoctSpcDescr, which Joins does not bring in. CntrctLstSelect appends
// cCntrctLstDoctJoin in every case that switches this block on; the two conditions must change
// together.
const TCntrctLstBlock cCntrctLstPrs = {
    "Hist.PRS_SURNAME, Hist.PRS_NAME, Hist.PRS_PATRONYMIC, Hist.PRS_SEX, Prs.PRS_DT_BITH, GetDoctSpcDescr.DOCTSPC_DESCR, "
    "Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN",
    "CAST(NULL AS VARCHAR(40)) AS PRS_SURNAME, CAST(NULL AS VARCHAR(40)) AS PRS_NAME, CAST(NULL AS VARCHAR(40)) AS "
    "PRS_PATRONYMIC, CAST(NULL AS VARCHAR(1)) AS PRS_SEX, CAST(NULL AS DATE) AS PRS_DT_BITH, CAST(NULL AS VARCHAR(160)) "
    "AS DOCTSPC_DESCR, CAST(NULL AS VARCHAR(32)) AS PODR_CD_JOIN, CAST(NULL AS VARCHAR(240)) AS PODR_NAME_JOIN",
    " LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) LEFT OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, "
    "Cntrct.CNTRCT_DT_BEG) Hist ON (Hist.PRS_ID_OUT = Cntrct.PRS_ID) LEFT OUTER JOIN PODR Podr ON "
    "(Podr.PODR_ID = Cntrct.PODR_ID)"};
// The _CUST aliases keep the customer's columns apart from the contract's own LPU_ID and from
// RGN_CD of the insurance block, which appear in the same row for kind 0 and for children.
const TCntrctLstBlock cCntrctLstLpu = {
    "LpuCust.LPU_CD AS LPU_CD_CUST, LpuCust.LPU_NAME AS LPU_NAME_CUST, LpuCust.RGN_CD AS RGN_CD_LPU_CUST, "
    "RgnLpu.RGN_NAME AS RGN_NAME_LPU_CUST, RgnLpu.RGN_SOCR AS RGN_SOCR_LPU_CUST",
    "CAST(NULL AS VARCHAR(6)) AS LPU_CD_CUST, CAST(NULL AS VARCHAR(128)) AS LPU_NAME_CUST, CAST(NULL AS VARCHAR(2)) AS "
    "RGN_CD_LPU_CUST, CAST(NULL AS VARCHAR(40)) AS RGN_NAME_LPU_CUST, CAST(NULL AS VARCHAR(10)) AS RGN_SOCR_LPU_CUST",
    " LEFT OUTER JOIN LPU LpuCust ON (LpuCust.LPU_ID = Cntrct.LPU_ID_CUST) LEFT OUTER JOIN REGION RgnLpu ON "
    "(RgnLpu.RGN_CD = LpuCust.RGN_CD)"};
// Kept apart from the person block because the doctor filter needs it for any kind, also in the
// count and in the choice of the page's rows. BuildCntrctFltr names the alias GetDoctSpcDescr in
// its condition, so the alias cannot be renamed here alone.
const char* const cCntrctLstDoctJoin =
    " LEFT OUTER JOIN GET_DOCTSPC_DESCR(Cntrct.DOCTSPC_ID) GetDoctSpcDescr ON (GetDoctSpcDescr.DOCTSPC_ID_OUT = "
    "Cntrct.DOCTSPC_ID)";
}  // namespace

// IBqryCntrctAnnx must already exist when this runs, since its AfterOpen handler is set here.
// Closing the list goes through CloseCntrctDetail, so a page change also closes the details and
// remembers the current procedure row.
void TDtMdCntrct::MakeCntrctLst() {
  FPageList = new TStringList(true);
  mtEhCntrct = new TClientDataSet(QStringLiteral("mtEhCntrct"), this);
  dSrcCntrct = new TDataSource(mtEhCntrct);
  mtEhCntrct->SetTreeFields(QStringLiteral("CNTRCT_ID"), QStringLiteral("CNTRCT_ID_PAR"));
  mtEhCntrct->BeforeClose = [this](TDataSet*) { CloseCntrctDetail(); };
  // The payments follow the annexes also when these reopen for another contract.
  IBqryCntrctAnnx->AfterOpen = [this](TDataSet*) {
    // While OpenCntrctDetail is still opening the queries the flag is off, so the first opening of
    // the annexes does not open the payments here as well as in its loop.
    if (!FPayDetailBound) return;
    IBqryCntrctPay->Close();
    IBqryCntrctPay->Open();
  };
}

// The details follow the list's current contract (the payments its current
// annex) while the detail flag is on; off, they stay closed.
void TDtMdCntrct::OpenCntrctDetail() {
  // Closing first gives a clean start and stores the position in the procedures that the Locate
  // below returns to.
  CloseCntrctDetail();
  // The sources are bound before anything opens, and also when the details are switched off and
  // the method returns early.
  for (TIBQuery* q : {IBqryCntrctItm, IBqryCntrctCr, IBqryCntrctCrAdd, IBqryCntrctAnnx}) q->SetDataSource(dSrcCntrct);
  IBqryCntrctPay->SetDataSource(dSrcCntrctAnnx);
  if (!FDetailShow || !mtEhCntrct->Active() || mtEhCntrct->IsEmpty()) return;
  try {
    QString sql;
    GetCntrctItmSql(VarNull(), sql);
    IBqryCntrctItm->SetSQL(sql);
    IBqryCntrctItm->Open();
    // Annex number and USL_ID together identify the row to return to; nothing is kept before the
    // first non-empty procedure list has been closed.
    if (!VarIsClear(FItmAnnxNmbKept))
      IBqryCntrctItm->Locate(QStringLiteral("CNTRCTANNX_NMB;USL_ID"), QVariantList{FItmAnnxNmbKept, FItmUslIdKept});
    // The annexes open before the payments because the payments take their current annex from
    // dSrcCntrctAnnx.
    for (TIBQuery* q : {IBqryCntrctCr, IBqryCntrctCrAdd, IBqryCntrctAnnx, IBqryCntrctPay}) q->Open();
    // Set only after every query has opened. From here on a reopening of the annexes reopens the
    // payments through the AfterOpen handler; after an error the flag stays off.
    FPayDetailBound = true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
  }
}

void TDtMdCntrct::CloseCntrctDetail() {
  FPayDetailBound = false;
  // The kept position is overwritten only when there is a current row. During a page load this
  // method runs twice, from BeforeClose and again from OpenCntrctDetail; the second run finds the
  // query closed and leaves the stored values alone.
  if (IBqryCntrctItm->Active() && !IBqryCntrctItm->IsEmpty()) {
    FItmAnnxNmbKept = Val(IBqryCntrctItm, "CNTRCTANNX_NMB");
    FItmUslIdKept = Val(IBqryCntrctItm, "USL_ID");
  }
  for (TIBQuery* q : {IBqryCntrctCr, IBqryCntrctCrAdd, IBqryCntrctPay, IBqryCntrctItm, IBqryCntrctAnnx}) q->Close();
}

// Builds a text in which every piece starts with " AND ", so it can follow a WHERE that already
// has a condition. GetCntrctCount and CntrctLstPageSql both append it, which keeps the count and
// the pages in step. With no filter set and kind 0 it is empty.
void TDtMdCntrct::BuildCntrctFltr() {
  QString f;
  if (FPeriodFltr)
    f += QStringLiteral(" AND (Cntrct.CNTRCT_DT_BEG BETWEEN '%1' AND '%2')").arg(DateToStr(FDtBeg), DateToStr(FDtEnd));
  // A null id means any customer of that kind: only the column has to be filled. With FCntrctTp 2
  // and FInsCmpId 15 the piece is " AND (Cntrct.INSC_ID = 15)", with a null id " AND
  // (Cntrct.INSC_ID IS NOT NULL)".
  const auto customer = [&f](const char* column, const QVariant& id, const char* extra) {
    f += VarIsClear(id) ? QStringLiteral(" AND (Cntrct.%1 IS NOT NULL)%2").arg(QLatin1String(column), QLatin1String(extra))
                        : QStringLiteral(" AND (Cntrct.%1 = %2)%3")
                              .arg(QLatin1String(column))
                              .arg(VarToIntDef(id, -1))
                              .arg(QLatin1String(extra));
  };
  switch (FCntrctTp) {
    // A contract that has a person as well as a JOB_ID is left out of this kind.
    case 1: customer("JOB_ID", FJobId, " AND (Cntrct.PRS_ID IS NULL)"); break;
    case 2: customer("INSC_ID", FInsCmpId, ""); break;
    case 3: {
      const int prs = FPerson ? FPerson->Id() : -1;
      // In journal mode the chosen person is ignored and the contracts of all persons are listed,
      // as they are when no person is chosen.
      customer("PRS_ID", prs == -1 || FJournalMode ? VarNull() : QVariant(prs), "");
      break;
    }
    case 4: customer("LPU_ID_CUST", FLPUIdCust, ""); break;
    default: break;
  }
  // 1 takes contracts that end after their first day, 2 those that begin and end on the same day;
  // another value adds nothing. A contract without an end date meets neither comparison, because
  // comparing with NULL is not true in SQL.
  if (FCntrctDurationFltr) {
    if (FCntrctDurationId == 1) f += QStringLiteral(" AND (Cntrct.CNTRCT_DT_BEG < Cntrct.CNTRCT_DT_END)");
    else if (FCntrctDurationId == 2) f += QStringLiteral(" AND (Cntrct.CNTRCT_DT_BEG = Cntrct.CNTRCT_DT_END)");
  }
  // "-1" stands for no restriction. An empty list is skipped too, since IN () is not valid SQL.
  // The condition depends on FDoctFltr, the same flag that adds the join it refers to in the count
  // and the page.
  const QString doct = CntrctLstDoctIds(FDoctIdLst);
  if (FDoctFltr && FDoctIdLst.trimmed() != QLatin1String("-1") && !doct.isEmpty())
    f += QStringLiteral(" AND (GetDoctSpcDescr.DOCT_ID IN (%1))").arg(doct);
  // The text is a snapshot: a later change of the period or another filter has no effect on the
  // statements until this method runs again.
  FCntrctFltr = f;
}

// Counts top-level contracts under the same conditions as the page's choice of rows. DISTINCT is
// needed because the doctor join can yield several rows for one contract. It uses the shared
// IBqryRead1, closing whatever was open there, and lets database errors reach the caller.
int TDtMdCntrct::GetCntrctCount() {
  QString sql = QStringLiteral("SELECT COUNT(DISTINCT Cntrct.CNTRCT_ID) FROM CONTRACT Cntrct");
  if (FDoctFltr) sql += QLatin1String(cCntrctLstDoctJoin);
  sql += QStringLiteral(" WHERE (Cntrct.LPU_ID = %1) AND (Cntrct.CNTRCT_ID_PAR IS NULL)").arg(CntrctLstLpuId()) + FCntrctFltr;
  TIBQuery* q = FQry->IBqryRead1();
  q->Close();
  q->SetSQL(sql);
  q->Open();
  const int n = q->Field(0)->AsInteger();
  q->Close();
  return n;
}

void TDtMdCntrct::BuildPageList(int rowCount) {
  FPageList->Clear();
  // A started page counts as a whole one, and an empty list still has one page: 0 rows give 1
  // page, 1000 give 1, 1001 give 2 and 2500 give 3.
  const int pages = rowCount / cCntrctLstPageSize + ((rowCount % cCntrctLstPageSize) != 0 || rowCount == 0 ? 1 : 0);
  // The bounds count from 1 and include both ends, as ROWS ... TO expects: page 3 is 2001 to 3000,
  // even if only 500 rows are left for it.
  for (int p = 1; p <= pages; ++p)
    FPageList->AddObject(QString::number(p), new TPageRows((p - 1) * cCntrctLstPageSize + 1, p * cCntrctLstPageSize));
}

// Both variants yield the same column names in the same order, so child rows fit the table that a
// page has defined. The result has no WHERE or ORDER BY; the callers add them.
QString TDtMdCntrct::CntrctLstSelect(bool children) const {
  const int kind = FCntrctTp;
  QString cols = QLatin1String(cCntrctLstCommon);
  // A child gets a count of 0, so LoadCntrctChildren and ExpandAllCntrct never look for a further
  // level below it.
  cols += children ? QStringLiteral(", CAST(0 AS INTEGER) AS CNTRCT_CHLD_CNT")
                   : QStringLiteral(", Chld.CNTRCT_CHLD_CNT");
  QString joins = QStringLiteral(
      " LEFT OUTER JOIN PAYKIND PKnd ON (PKnd.PKND_ID = Cntrct.PKND_ID) LEFT OUTER JOIN USGRANT Usr ON "
      "(Usr.USER_NAME = Cntrct.USER_NAME)");
  if (!children)
    joins += QStringLiteral(" LEFT OUTER JOIN GET_CNTRCT_CHILD_CNT(Cntrct.CNTRCT_ID) Chld ON (Chld.CNTRCT_ID_OUT = "
                            "Cntrct.CNTRCT_ID)");
  // The child rows carry every customer block; a page only those of its kind.
  const auto block = [&](const TCntrctLstBlock& b, bool on) {
    // A block that is off still supplies its columns as NULLs, which lets the calculated fields
    // read them for any kind without a join being paid for.
    cols += QStringLiteral(", ") + QLatin1String(on ? b.Columns : b.Nulls);
    if (on) joins += QLatin1String(b.Joins);
  };
  // Kind 0 switches on all four blocks, kinds 1 to 4 one each. On a page of kind 2 only the
  // insurance columns are real.
  block(cCntrctLstJob, children || kind == 0 || kind == 1);
  block(cCntrctLstIns, children || kind == 0 || kind == 2);
  block(cCntrctLstPrs, children || kind == 0 || kind == 3);
  block(cCntrctLstLpu, children || kind == 0 || kind == 4);
  // Appended once, whether the person block or the doctor filter asks for it; twice would repeat
  // the alias.
  if (children || kind == 0 || kind == 3 || FDoctFltr) joins += QLatin1String(cCntrctLstDoctJoin);
  // 1 when the person's surname, name and patronymic equal the CNTRCT_PAR_ names regardless of
  // case. A NULL in any of them makes the comparison fail and gives 0. Other kinds and child rows
  // get a fixed 1.
  cols += kind == 3 && !children
              ? QStringLiteral(", CAST(CASE WHEN (UPPER(Hist.PRS_SURNAME) = UPPER(Cntrct.CNTRCT_PAR_SURNAME)) AND "
                               "(UPPER(Hist.PRS_NAME) = UPPER(Cntrct.CNTRCT_PAR_NAME)) AND (UPPER(Hist.PRS_PATRONYMIC) = "
                               "UPPER(Cntrct.CNTRCT_PAR_PATRONYMIC)) THEN 1 ELSE 0 END AS SMALLINT) AS C_PRS_IS_CUST")
              : QStringLiteral(", CAST(1 AS SMALLINT) AS C_PRS_IS_CUST");
  // CntrctLstPageSql searches for the exact text " FROM CONTRACT Cntrct" and replaces it, so a
  // change of wording or spacing here must be made there too.
  return QStringLiteral("SELECT DISTINCT ") + cols + QStringLiteral(" FROM CONTRACT Cntrct") + joins;
}

void TDtMdCntrct::CntrctLstDefineFields() {
  TClientDataSet* t = mtEhCntrct;
  // The fields are added for the first page only; later pages reuse them together with the
  // handler.
  if (t->FieldCount() > 0) return;
  t->AddField(QStringLiteral("C_PRS_ID_PAR"), ftString, 12, fkCalculated);
  t->AddField(QStringLiteral("C_CNTRCT_INFO"), ftString, 240, fkCalculated);
  for (const char* f : {"C_CNTRCT_SM_CR", "C_CNTRCT_SM_CR_DIFF", "C_CNTRCT_SM_DB_DIFF", "C_CNTRCT_SM_SLD"})
    t->AddField(QLatin1String(f), ftFloat, 0, fkCalculated);
  t->OnCalcFields = [this](TDataSet* ds) {
    QString info;
    // The journal describes the customer, taking the first filled id in the order job, insurer,
    // person, LPU. Outside it the contract itself is described.
    if (FJournalMode) {
      if (!Fld(ds, "JOB_ID")->IsNull()) info = QStringLiteral("%1 %2").arg(Txt(ds, "JOB_CD"), Txt(ds, "JOB_NAME"));
      else if (!Fld(ds, "INSC_ID")->IsNull())
        info = QStringLiteral("%1 %2; %3 %4 %5")
                   .arg(Txt(ds, "INSC_CDE"), Txt(ds, "INSC_NAME"), Txt(ds, "RGN_CD"), Txt(ds, "RGN_NAME"), Txt(ds, "RGN_SOCR"));
      else if (!Fld(ds, "PRS_ID")->IsNull())
        info = QStringLiteral("%1 %2 %3, %4, %5")
                   .arg(Txt(ds, "PRS_SURNAME"), Txt(ds, "PRS_NAME"), Txt(ds, "PRS_PATRONYMIC"), Txt(ds, "PRS_SEX"),
                        Fld(ds, "PRS_DT_BITH")->IsNull() ? QString() : DateToStr(Fld(ds, "PRS_DT_BITH")->AsDate()));
      else if (!Fld(ds, "LPU_ID_CUST")->IsNull())
        info = QStringLiteral("%1 %2; %3 %4 %5")
                   .arg(Txt(ds, "LPU_CD_CUST"), Txt(ds, "LPU_NAME_CUST"), Txt(ds, "RGN_CD_LPU_CUST"),
                        Txt(ds, "RGN_NAME_LPU_CUST"), Txt(ds, "RGN_SOCR_LPU_CUST"));
    } else {
      // Kinds 1, 2 and 4 show registration number, start date and note, kind 3 the DOCTSPC_DESCR
      // text. If the id belonging to the kind is null, the info stays empty.
      const qint64 tp = VarToIntDef(Val(ds, "CNTRCTTP_ID"), -1);
      const QString dt = Fld(ds, "CNTRCT_DT_BEG")->IsNull() ? QString() : DateToStr(Fld(ds, "CNTRCT_DT_BEG")->AsDate());
      if (tp == 1 && !Fld(ds, "JOB_ID")->IsNull())
        info = QStringLiteral("№ %1 от %2, %3").arg(Txt(ds, "CNTRCT_NMB_REG"), dt, Txt(ds, "CNTRCT_NOTE"));
      else if ((tp == 2 && !Fld(ds, "INSC_ID")->IsNull()) || (tp == 4 && !Fld(ds, "LPU_ID_CUST")->IsNull()))
        info = QStringLiteral("№ %1 от %2 %3").arg(Txt(ds, "CNTRCT_NMB_REG"), dt, Txt(ds, "CNTRCT_NOTE"));
      else if (tp == 3 && !Fld(ds, "PRS_ID")->IsNull())
        info = Txt(ds, "DOCTSPC_DESCR");
    }
    SetCut(Fld(ds, "C_CNTRCT_INFO"), info);
    const double sm = Fld(ds, "CNTRCT_SM")->AsFloat(), cr = Fld(ds, "CNTRCT_SM_CR")->AsFloat() +
                                                             Fld(ds, "CNTRCT_SM_CR_ADD")->AsFloat();
    const double db = Fld(ds, "CNTRCT_SM_DB")->AsFloat();
    // With a sum of 1000, credits of 300 and 100 and a debit of 700, the credit is 400, the two
    // differences are 600 and 300, and the balance, debit less credit, is 300.
    Fld(ds, "C_CNTRCT_SM_CR")->SetValue(cr);
    Fld(ds, "C_CNTRCT_SM_CR_DIFF")->SetValue(sm - cr);
    Fld(ds, "C_CNTRCT_SM_DB_DIFF")->SetValue(sm - db);
    Fld(ds, "C_CNTRCT_SM_SLD")->SetValue(db - cr);
    // The id in PRS_ID_PAR is shown if there is one. Otherwise the marker appears only for a
    // top-level contract whose C_PRS_IS_CUST is 0; a missing value counts as 1 and leaves the text
    // empty.
    QString par;
    if (!Fld(ds, "PRS_ID_PAR")->IsNull()) par = Txt(ds, "PRS_ID_PAR");
    else if (VarToIntDef(Val(ds, "C_PRS_IS_CUST"), 1) != 1 && Fld(ds, "CNTRCT_ID_PAR")->IsNull())
      par = QStringLiteral("<Не задан>");
    Fld(ds, "C_PRS_ID_PAR")->SetAsString(par);
  };
}

// The page's contracts are chosen first (condition, order, ROWS) and only
// those rows are joined with the customer, the names and the procedures:
// the joins of every contract before the cut made a page cost the whole list.
QString TDtMdCntrct::CntrctLstPageSql(int firstRow, int lastRow) const {
  // The number is text, so it is padded with zeros to sort by size: unpadded, "10" would come
  // before "9". The two sort keys belong to the contract itself, so DISTINCT still leaves one row
  // for each contract.
  QString pick = QStringLiteral(
      "SELECT DISTINCT Cntrct.CNTRCT_ID, Cntrct.CNTRCT_DT_BEG, LPAD(Cntrct.CNTRCT_NMB_REG, 32, '0') AS PG_NMB_REG "
      "FROM CONTRACT Cntrct");
  if (FDoctFltr) pick += QLatin1String(cCntrctLstDoctJoin);
  pick += QStringLiteral(" WHERE (Cntrct.LPU_ID = %1) AND (Cntrct.CNTRCT_ID_PAR IS NULL)").arg(CntrctLstLpuId()) +
          FCntrctFltr +
          QStringLiteral(" ORDER BY Cntrct.CNTRCT_DT_BEG, LPAD(Cntrct.CNTRCT_NMB_REG, %1, '0') ROWS %2 TO %3")
              .arg(32)
              .arg(firstRow)
              .arg(lastRow);
  QString sql = CntrctLstSelect(false);
  // The chosen ids become the derived table Pg and the inner join limits CONTRACT to them, while
  // the alias Cntrct stays valid for all the columns and joins that follow.
  sql.replace(QStringLiteral(" FROM CONTRACT Cntrct"),
              QStringLiteral(" FROM (%1) Pg INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = Pg.CNTRCT_ID)").arg(pick));
  // The order is repeated outside because the joins need not keep the order of the derived table.
  return sql + QStringLiteral(" ORDER BY Cntrct.CNTRCT_DT_BEG, LPAD(Cntrct.CNTRCT_NMB_REG, 32, '0')");
}

// Pages count from 1, the entries of FPageList from 0, and BuildPageList must have run before. The
// result is the module's own mtEhCntrct, not a new object; nullptr means a page out of range, an
// error or a cancelled load.
TClientDataSet* TDtMdCntrct::OpenCntrctPage(int page) {
  if (page < 1 || page > FPageList->Count()) return nullptr;
  const auto* rows = dynamic_cast<const TPageRows*>(FPageList->Objects(page - 1));
  TfrmIndic indic(TIndicCancel::Polls);
  indic.SetMaxValue(3);
  indic.show();
  TIBQuery* q = FQry->IBqryRead1();
  try {
    q->Close();
    q->SetSQL(CntrctLstPageSql(rows->FirstRow, rows->LastRow));
    q->Open();
    indic.StepIt();
    QCoreApplication::processEvents();
    // Cancelling is checked before the old page is closed, so a cancelled load leaves the previous
    // page in place. The exception takes the same path as a database error, through FLastError and
    // the handler.
    if (indic.CancelRequested()) throw Exception(QStringLiteral("Процесс завершен по требованию пользователя!"));
    mtEhCntrct->Close();
    // The calculated fields have to be defined while the table is closed and before the rows are
    // loaded.
    CntrctLstDefineFields();
    mtEhCntrct->LoadFromDataSet(q);
    q->Close();
    indic.StepIt();
    // Rows ascend by start date, so the cursor goes to the latest contract. The details are opened
    // afterwards and thus follow this row.
    if (!mtEhCntrct->IsEmpty()) mtEhCntrct->Last();
    OpenCntrctDetail();
    indic.StepIt();
    return mtEhCntrct;
  } catch (const std::exception& e) {
    q->Close();
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return nullptr;
  }
}

// Works on the current row and returns true if its children are in the table, whether loaded now
// or earlier. False means a closed or empty list, a contract without children, or an error.
bool TDtMdCntrct::LoadCntrctChildren() {
  TClientDataSet* t = mtEhCntrct;
  if (!t->Active() || t->IsEmpty() || VarToIntDef(Val(t, "CNTRCT_CHLD_CNT"), 0) <= 0) return false;
  const QVariant parent = Val(t, "CNTRCT_ID");
  // Only a node without its children yet.
  const QVariant had = t->Lookup(QStringLiteral("CNTRCT_ID_PAR"), parent, QStringLiteral("CNTRCT_ID"));
  // Without this check a second call for the same node would append its children again.
  if (!VarIsClear(had)) return true;
  TIBQuery* q = FQry->IBqryRead2();
  try {
    q->Close();
    // FCntrctFltr is not applied here: a parent that passed the filters shows all its agreements,
    // also those outside the period.
    q->SetSQL(CntrctLstSelect(true) +
              QStringLiteral(" WHERE Cntrct.CNTRCT_ID_PAR = %1 ORDER BY Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_NMB")
                  .arg(VarToIntDef(parent, -1)));
    q->Open();
    for (; !q->Eof(); q->Next()) {
      t->Append();
      // Values are matched by field name, so a query column that the memory table lacks is
      // skipped.
      for (int i = 0; i < q->FieldCount(); ++i)
        if (TField* f = t->FindField(q->Field(i)->FieldName())) f->SetValue(q->Field(i)->Value());
      t->Post();
    }
    q->Close();
    t->Refilter();
    // Append moved the cursor to the new rows; this brings it back to the parent the caller stood
    // on.
    t->Locate(QStringLiteral("CNTRCT_ID"), parent);
    return true;
  } catch (const std::exception& e) {
    q->Close();
    // An error between Append and Post leaves a half-filled row in edit state, which is dropped
    // here.
    if (t->State() != dsBrowse) t->Cancel();
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdCntrct::ExpandAllCntrct() {
  TClientDataSet* t = mtEhCntrct;
  if (!t->Active() || t->IsEmpty()) return;
  const QVariant cur = Val(t, "CNTRCT_ID");
  // The ids are collected first because LoadCntrctChildren appends rows and moves the cursor,
  // which would upset a loop over the same table.
  std::vector<QVariant> parents;
  for (t->First(); !t->Eof(); t->Next())
    if (VarToIntDef(Val(t, "CNTRCT_CHLD_CNT"), 0) > 0) parents.push_back(Val(t, "CNTRCT_ID"));
  // LoadCntrctChildren acts on the current row, so each parent has to be located before the call.
  for (const QVariant& p : parents)
    if (t->Locate(QStringLiteral("CNTRCT_ID"), p)) LoadCntrctChildren();
  t->FullExpand();
  t->Locate(QStringLiteral("CNTRCT_ID"), cur);
}

// Reloads the page and returns to the contract the user was on, or to the one in FCntrctId. The
// position must be read first, since loading the page replaces all the rows.
bool TDtMdCntrct::RefreshCntrctLst(int page, bool recalc) {
  QVariant id = VarNull(), par = VarNull();
  if (mtEhCntrct->Active() && !mtEhCntrct->IsEmpty()) {
    id = Val(mtEhCntrct, "CNTRCT_ID");
    par = Val(mtEhCntrct, "CNTRCT_ID_PAR");
  }
  // FCntrctId takes precedence over the current row. Its parent is read from the database because
  // that contract need not be in the memory table yet.
  if (FCntrctId != -1) {
    id = FCntrctId;
    par = ReadCntrctParent(FCntrctId);
  }
  try {
    // The three stored sums are recalculated in one transaction and committed before the page is
    // read, so the page can show the new values. A failed procedure throws before Commit, and the
    // page is not reloaded.
    if (recalc && !VarIsClear(id)) {
      TWriteScope trans(FDtMdObj->IBTrWrite());
      for (const char* proc : {"UPD_CONTRACT_SM_DB", "UPD_CONTRACT_SM_CR", "UPD_CONTRACT_SM_CR_ADD"})
        if (!FDtMdObj->ExecSql(QStringLiteral("EXECUTE PROCEDURE %1(%2)").arg(QLatin1String(proc)).arg(VarToIntDef(id, -1))))
          throw Exception(FDtMdObj->LastErrMsg());
      trans.Commit();
    }
    if (!VarIsClear(FCntrctDtBegEdt)) {
      const QDate d = FCntrctDtBegEdt.toDate();
      if (d <= FDtBeg) FDtBeg = d;
      if (d >= FDtEnd) FDtEnd = d;
      FCntrctDtBegEdt = VarNull();
    }
    if (!OpenCntrctPage(page)) return false;
    // A fresh page holds top-level contracts only. For an agreement the parent is found first and
    // its children loaded, and only then can the agreement itself be located. If the parent is not
    // on this page, the cursor stays on the last row.
    if (!VarIsClear(par)) {
      if (mtEhCntrct->Locate(QStringLiteral("CNTRCT_ID"), par)) {
        LoadCntrctChildren();
        mtEhCntrct->SetNodeExpanded(true);
        mtEhCntrct->Locate(QStringLiteral("CNTRCT_ID"), id);
      }
    } else if (!VarIsClear(id)) {
      mtEhCntrct->Locate(QStringLiteral("CNTRCT_ID"), id);
    }
    // Cleared only after success, so a failed refresh keeps the contract for the next attempt.
    FCntrctId = -1;
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Null is returned both for a top-level contract and for an id that does not exist;
// RefreshCntrctLst then looks for the id among the top-level rows.
QVariant TDtMdCntrct::ReadCntrctParent(int cntrctId) {
  TIBQuery* q = FQry->IBqryRead2();
  q->Close();
  q->SetSQL(QStringLiteral("SELECT CNTRCT_ID_PAR FROM CONTRACT WHERE CNTRCT_ID = :ID"));
  q->ParamByName(QStringLiteral("ID")).SetAsInteger(cntrctId);
  q->Open();
  const QVariant v = q->IsEmpty() || q->Field(0)->IsNull() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return v;
}
