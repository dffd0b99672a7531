/*
 * Keeps a set of linked queries over reporting periods, their items, sums and accounts, and
 * carries out the changes made to them. A move among the periods refreshes the items, whose
 * reopening refreshes the sums; a move among the accounts refreshes the groups of rows they
 * contain. The accounts and the rows without an account are selected by SQL built for one item and
 * contract kind, so they have to be opened explicitly. Changes go through the write transaction,
 * and an open query shows them only after it is reopened.
 */
#include "DMReestr.h"
#include "FieldAccess.h"

#include "WaitCursor.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcAcc.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DTools2Date.h"
#include "DTools2Err.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "OssidConst.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <memory>

namespace {

using TParams = std::vector<std::pair<QString, QVariant>>;

// LPU_ID is selected as well as filtered on, because the items query takes both OSSIDHD_ID and
// LPU_ID from the current row of this one. The order by period lets Last() land on the latest.
const QString cHdSql = QStringLiteral(
    "SELECT OssidHdItm.OSSIDHD_ID, OssidHdItm.LPU_ID, SUM(OssidHdItm.OSSIDHDITM_SM) AS OSSIDHD_SM "
    "FROM OSSIDHDITM OssidHdItm WHERE (OssidHdItm.LPU_ID = :LPU_ID) "
    "GROUP BY OssidHdItm.OSSIDHD_ID, OssidHdItm.LPU_ID ORDER BY OssidHdItm.OSSIDHD_ID");

// Only items of level 0 are listed. Both parameters are filled from the current period through the
// data source.
const QString cHdItmSql = QStringLiteral(
    "SELECT OssidHdItm.OSSIDHDITM_ID, OssidHdItm.OSSIDHD_ID, OssidHdItm.LPU_ID, OssidHdItm.TPP_CD, "
    "OssidHdItm.OSSIDHDITM_DT_BEG, OssidHdItm.OSSIDHDITM_DT_END, OssidHdItm.OSSIDHDITM_SM, "
    "OssidHdItm.OSSIDHDITM_CLOSED, OssidHdItm.OSSIDHDITM_EDIT_CLOSED, OssidHdItm.OSSIDHDITM_ID_PAR, "
    "OssidHdItm.OSSIDHDITM_LEV, OssidHdItm.RGNTP_ID, OssidHdItm.USLTP_ID, OssidHdItm.PRGTP_ID, Tpp.TPP_NAME "
    "FROM OSSIDHDITM OssidHdItm LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = OssidHdItm.TPP_CD) "
    "WHERE (OssidHdItm.OSSIDHD_ID = :OSSIDHD_ID) AND (OssidHdItm.LPU_ID = :LPU_ID) AND "
    "(OssidHdItm.OSSIDHDITM_LEV = 0) ORDER BY OssidHdItm.TPP_CD");

// One row per contract kind and account type of the current item, counting closed rows only. The
// outer join keeps rows without a contract; they form a group whose CNTRCTTP_ID is null.
const QString cTpPaySmSql = QStringLiteral(
    "SELECT Ossid.OSSIDHDITM_ID, Ossid.OSSIDACCTP_ID, Cntrct.CNTRCTTP_ID, "
    "CAST(DRoundTFOMS(SUM(Ossid.USL_SM), 2) AS NUMERIC(18, 4)) AS TPP_SM "
    "FROM REESTR Ossid LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = Ossid.CNTRCT_ID) "
    "WHERE (Ossid.OSSIDHDITM_ID = :OSSIDHDITM_ID) AND (Ossid.PRSSL_CLOSED = 1) "
    "GROUP BY Ossid.OSSIDHDITM_ID, Ossid.OSSIDACCTP_ID, Cntrct.CNTRCTTP_ID "
    "ORDER BY Cntrct.CNTRCTTP_ID, Ossid.OSSIDACCTP_ID");

// The groups of closed rows: every row of a group shares these columns;
// withHd adds the period as the first column.
QString GroupSql(bool withHd, const QString& where) {
  static const QString columns = QStringLiteral(
      "Ossid.CNTRCT_ID, Ossid.TPP_CD, Ossid.OSSIDACCTP_ID, U.USLTP_ID, Ossid.RGN_CD, Ossid.INSC_CD, U.PRGTP_ID, "
      "Ossid.OSSIDTP_CD, U.USLGRP_CD, UslGrp.USLGRP_NAME, Rgn.RGN_NAME, Rgn.RGN_SOCR, InsCmp.INSC_CDE, "
      "InsCmp.INSC_NAME, OssidTp.OSSIDTP_NAME, Cntrct.CNTRCT_NMB_REG, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
      "CAST(IIF(Ossid.PRSSLONC_ID IS NULL, 0, 1) AS SMALLINT) AS PRSSLONC_EXISTS");
  // Must equal the number of selected columns before the sum: the list above has 19, and the
  // period adds one. The numbers become GROUP BY 1, 2, ... 19 (or 20), so a column added above
  // needs both values raised. If the count were one too high, the grouping would reach the SUM,
  // which SQL forbids.
  const int grouped = withHd ? 20 : 19;
  QStringList positions;
  for (int i = 1; i <= grouped; ++i) positions << QString::number(i);
  // The four texts are put in by a single arg() call, so a percent sign inside one of them is not
  // taken for a marker. The aliases Ossid and Cntrct are used by the conditions that callers pass
  // in.
  return QStringLiteral(
             "SELECT %1%2, CAST(DRoundTFOMS(SUM(Ossid.USL_SM), 2) AS NUMERIC(18, 4)) AS OSSIDI_SM "
             "FROM REESTR Ossid "
             "LEFT OUTER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) "
             "LEFT OUTER JOIN USLGRP UslGrp ON (UslGrp.USLGRP_CD = U.USLGRP_CD) "
             "LEFT OUTER JOIN REGION Rgn ON (Rgn.RGN_CD = Ossid.RGN_CD) "
             "LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = Ossid.INSC_CD) "
             "LEFT OUTER JOIN OSSIDTYPE OssidTp ON (OssidTp.OSSIDTP_CD = Ossid.OSSIDTP_CD) "
             "LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = Ossid.CNTRCT_ID) "
             "WHERE %3 GROUP BY %4 "
             "ORDER BY Ossid.CNTRCT_ID, U.USLTP_ID, Ossid.RGN_CD, InsCmp.INSC_CDE, Ossid.OSSIDTP_CD")
      .arg(withHd ? QStringLiteral("Ossid.OSSIDHD_ID, ") : QString(), columns, where,
           positions.join(QStringLiteral(", ")));
}

// The second marker stands for a whole comparison and not just a value, so the same text can also
// ask for accounts whose contract kind is null. INSCOMP is joined twice: once for the account's
// insurer and once, as Cust, for the customer's code.
const QString cAccSql = QStringLiteral(
    "SELECT OssidAcc.OSSIDACC_ID, OssidAcc.OSSIDHDITM_ID, OssidAcc.CNTRCT_ID, OssidAcc.CNTRCTTP_ID, "
    "OssidAcc.RGN_CD, OssidAcc.OSSIDACC_NMB, OssidAcc.OSSIDACC_DT, OssidAcc.OSSIDACC_NAME, "
    "OssidAcc.OSSIDACC_FILENAME, OssidAcc.OSSIDACC_FMTINP_ID, OssidAcc.OSSIDACC_FMTOUT_ID, "
    "OssidAcc.OSSIDACCTP_ID, OssidAcc.INSC_CD, OssidAcc.ADDRFMT_ID, OssidAcc.ADDRTP_ID, "
    "OssidAcc.OSSIDACC_REC_CNT, OssidAcc.OSSIDACC_NOTES, OssidAcc.OSSIDACC_CUST_NAME, "
    "OssidAcc.OSSIDACC_CUST_ADDR, OssidAcc.OSSIDACC_CUST_BANK, OssidAcc.OSSIDACCFTP_ID, OssidAcc.CUST_ID, "
    "OssidAcc.OSSIDACC_PLAT_REQ, OssidAcc.OSSIDACC_SM, OssidAcc.OSSIDACC_CORR_USL_SM_REQ, "
    "OssidAcc.OSSIDACC_FILENAME_PREF, OssidAcc.OSSIDACC_SM_TRANSP_PRS, OssidAcc.OSSIDACC_SM_TRANSP_ACC, "
    "OssidAcc.OSSIDACC_PRICE, OssidHdItm.OSSIDHD_ID, OssidHdItm.TPP_CD, Tpp.TPP_NAME, InsCmp.INSC_NAME, "
    "Cust.INSC_CDE AS CUST_CD "
    "FROM OSSIDACCOUNT OssidAcc "
    "LEFT OUTER JOIN OSSIDHDITM OssidHdItm ON (OssidHdItm.OSSIDHDITM_ID = OssidAcc.OSSIDHDITM_ID) "
    "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = OssidHdItm.TPP_CD) "
    "LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = OssidAcc.INSC_CD) "
    "LEFT OUTER JOIN INSCOMP Cust ON (Cust.INSC_CD = OssidAcc.CUST_ID) "
    "WHERE (OssidAcc.OSSIDHDITM_ID = %1) AND (OssidAcc.CNTRCTTP_ID %2) "
    "ORDER BY OssidAcc.OSSIDACC_NMB, OssidAcc.OSSIDACC_DT");

// TPP_DAY_BEG and MONTHTP_ID are not edited; CheckItemDates needs them to work out the dates
// allowed for the item.
const QString cHdItmEdtSql = QStringLiteral(
    "SELECT OssidHdItm.OSSIDHDITM_ID, OssidHdItm.OSSIDHD_ID, OssidHdItm.OSSIDHDITM_DT_BEG, "
    "OssidHdItm.OSSIDHDITM_DT_END, OssidHdItm.TPP_CD, Tpp.TPP_NAME, Tpp.TPP_DAY_BEG, Tpp.MONTHTP_ID "
    "FROM OSSIDHDITM OssidHdItm LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = OssidHdItm.TPP_CD) "
    "WHERE (OssidHdItm.OSSIDHDITM_ID = :OSSIDHDITM_ID)");

// The outer joins let one query serve every kind of counterparty: the columns that do not apply
// come back null, and GetCntrctInfo picks by CNTRCTTP_ID. The person's name is asked for with the
// contract's start date.
const QString cCntrctInfoSql = QStringLiteral(
    "SELECT C.CNTRCTTP_ID, Job.JOB_CD, Job.JOB_NAME, InsCmp.INSC_CDE, InsCmp.INSC_NAME, PrsHist.PRS_SURNAME, "
    "PrsHist.PRS_NAME, PrsHist.PRS_PATRONYMIC, PrsHist.PRS_SEX, CAST(Prs.PRS_DT_BITH AS DATE) AS PRS_DT_BITH, "
    "Lpu.LPU_CD, Lpu.LPU_NAME FROM CONTRACT C "
    "LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = C.JOB_ID) "
    "LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = C.INSC_ID) "
    "LEFT OUTER JOIN GET_PERSHIST(C.PRS_ID, C.CNTRCT_DT_BEG) PrsHist ON (PrsHist.PRS_ID_OUT = C.PRS_ID) "
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = C.PRS_ID) "
    "LEFT OUTER JOIN LPU Lpu ON (Lpu.LPU_ID = C.LPU_ID_CUST) "
    "WHERE (C.CNTRCT_ID = :CNTRCT_ID)");

// The sum is worked out from the rows and not taken from the stored OSSIDACC_SM. Without COALESCE
// one null would make the whole term null and SUM would skip it: quantity 2, price 150 and no
// PRSCS_PRICE give 300. The inner join to REESTR leaves out accounts without rows. The two null
// name columns are constants and so stay out of the GROUP BY.
const QString cHdAccSql = QStringLiteral(
    "SELECT OssidAcc.OSSIDACC_ID, OssidHdItm.TPP_CD, OssidAcc.RGN_CD, OssidAcc.OSSIDACC_NMB, OssidAcc.OSSIDACC_DT, "
    "OssidAcc.OSSIDACC_NAME, OssidAcc.OSSIDACC_FILENAME, OssidAcc.OSSIDACC_FMTOUT_ID, OssidAcc.OSSIDACCTP_ID, "
    "Tpp.TPP_NAME, CAST(NULL AS VARCHAR(24)) AS OSSIDACCTP_NAME, CAST(NULL AS VARCHAR(48)) AS FMTOUT_NAME, "
    "SUM((COALESCE(Ossid.VISUSL_QTY, 0) * COALESCE(Ossid.USLPR_PRICE, 0)) + COALESCE(Ossid.PRSCS_PRICE, 0)) "
    "AS OSSIDACC_SM "
    "FROM OSSIDACCOUNT OssidAcc "
    "INNER JOIN OSSIDHDITM OssidHdItm ON (OssidHdItm.OSSIDHDITM_ID = OssidAcc.OSSIDHDITM_ID) "
    "INNER JOIN REESTR Ossid ON (Ossid.OSSIDACC_ID = OssidAcc.OSSIDACC_ID) "
    "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = OssidHdItm.TPP_CD) "
    "WHERE (OssidHdItm.OSSIDHD_ID = :OSSIDHD_ID) "
    "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 ORDER BY OssidAcc.RGN_CD, OssidAcc.OSSIDACC_NMB");

// The join to REESTR gives one line per row of an account, which DISTINCT folds back into one.
// Both ends of the period range are included. The marker takes an optional region condition on the
// rows, while the selected RGN_CD is that of the account.
const QString cAccLstSql = QStringLiteral(
    "SELECT DISTINCT OssidAcc.OSSIDACC_ID, OssidHdItm.OSSIDHD_ID, OssidHdItm.TPP_CD, OssidAcc.OSSIDACCTP_ID, "
    "OssidAcc.OSSIDACC_NMB, OssidAcc.OSSIDACC_DT, OssidAcc.RGN_CD FROM OSSIDACCOUNT OssidAcc "
    "INNER JOIN OSSIDHDITM OssidHdItm ON (OssidHdItm.OSSIDHDITM_ID = OssidAcc.OSSIDHDITM_ID) "
    "INNER JOIN REESTR Ossid ON (Ossid.OSSIDACC_ID = OssidAcc.OSSIDACC_ID) "
    "WHERE (OssidHdItm.OSSIDHD_ID BETWEEN :HD_FIRST AND :HD_LAST)%1 "
    "ORDER BY OssidHdItm.OSSIDHD_ID, OssidAcc.OSSIDACC_NMB");

// The regions of the active institution's rows of the period (its items only).
const QString cPrsIdentRgnSql = QStringLiteral(
    "SELECT DISTINCT InsCmp.RGN_CD, Rgn.RGN_NAME, Rgn.RGN_SOCR FROM REESTR Ossid "
    "LEFT OUTER JOIN PERSINS PrsIns ON (PrsIns.PRSINS_ID = Ossid.PRSINS_ID) "
    "LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD) "
    "LEFT OUTER JOIN REGION Rgn ON (Rgn.RGN_CD = InsCmp.RGN_CD) "
    "WHERE (Ossid.OSSIDHD_ID = :OSSIDHD_ID) AND (Ossid.TPP_CD IN (:TPP_CD_OMS, :TPP_CD_BUDGET)) AND %1 "
    "ORDER BY InsCmp.RGN_CD ").arg(SqlHdItmLpuCond(QStringLiteral("Ossid"), QStringLiteral("LPU_ID")));

// FillOssidAccLst compares a region code with this width before it binds the code as a parameter.
constexpr int cRgnCdLen = 2;

QString Str(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsString(); }
// Cuts the text to the declared size of the field, so a long name is shortened instead of
// overflowing: C_CALCTP_DESCR keeps at most 128 characters. A size of 0 means no limit.
void SetStr(TDataSet* ds, const char* name, const QString& text) {
  TField* f = ds->FieldByName(QLatin1String(name));
  f->SetAsString(f->Size() > 0 ? text.left(f->Size()) : text);
}
QString DateText(const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDate()); }

// Only the displayed text is emptied; the value can still be read from the field, as code that
// draws a flag needs.
void HideText(TDataSet* ds, const char* name) {
  ds->FieldByName(QLatin1String(name))->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
}
void Amount(TDataSet* ds, const char* name) {
  ds->FieldByName(QLatin1String(name))->SetDisplayFormat(QStringLiteral("#,###.00"));
}
void DateMask(TDataSet* ds, const char* name) {
  ds->FieldByName(QLatin1String(name))->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
}
// The sizes given here are the limits to which SetStr cuts the texts.
void Calc(TDataSet* ds, std::initializer_list<std::pair<const char*, int>> fields) {
  for (const auto& [name, size] : fields) ds->AddField(QLatin1String(name), ftString, size, fkCalculated);
}

// "%d, %s" of the payment kind, or the contract services of an item without one.
void SetCalcTpDescr(TDataSet* ds) {
  SetStr(ds, "C_CALCTP_DESCR", VarIsClear(Val(ds, "TPP_CD"))
                                   ? QStringLiteral("Услуги по договору")
                                   : QStringLiteral("%1, %2").arg(Str(ds, "TPP_CD"), Str(ds, "TPP_NAME")));
}
void SetAccTpName(TDataSet* ds) {
  SetStr(ds, "C_OSSIDACCTP_NAME", OssidAccTp().GetName(int(VarToIntDef(Val(ds, "OSSIDACCTP_ID"), -1))));
}

// The last day of the month of the date.
QDate MonthEnd(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }
// The same day number in the month after the date's, or that month's last day.
QDate SameDayNextMonth(const QDate& d) {
  // Stepping from the 1st keeps the month change independent of the day: 30 January 2024 gives 1
  // February, and then min(30, 29) gives 29 February.
  const QDate first = QDate(d.year(), d.month(), 1).addMonths(1);
  return QDate(first.year(), first.month(), std::min(d.day(), first.daysInMonth()));
}

// The description parts of a contract's counterparty, each with the
// separator written before it; missing parts are left out with theirs.
QString JoinParts(std::initializer_list<std::pair<const char*, QString>> parts) {
  // A separator is written only when some text precedes it: a code "12" and a name "X" joined by
  // ", " give "12, X", while an empty code gives plain "X".
  QString text;
  for (const auto& [sep, part] : parts)
    if (!part.isEmpty()) text += (text.isEmpty() ? QString() : QString::fromUtf8(sep)) + part;
  return text;
}

}  // namespace

// Gives the first and last date an item of the period may have. The base period comes from
// MonthPeriodByDayBeg and is then widened on one side: backwards for January, forwards for the
// other months. When the base period cannot be built the result is false and lo and hi are not
// assigned here.
bool OssidHdItmDateRange(int ossidHdId, int dayBeg, int monthKind, QDate& lo, QDate& hi, QString& errMsg) {
  int year = 0, month = 0;
  // The period id holds year and month as one number: 202403 times 0.01 is 2024.03, which is split
  // into year 2024 and month 3.
  NumToYearMonth(ossidHdId * 0.01, year, month);
  const double ym = YearMonthToNum(year, month);
  QDate pBeg, pEnd;
  if (!MonthPeriodByDayBeg(dayBeg, monthKind, pBeg, ym, ym, pEnd, errMsg)) return false;
  lo = pBeg;
  hi = pEnd;
  // For January only the lower end can move. If the base period starts on 10 January 2024, kind 0
  // gives 1 December 2023 and kind 1 gives 1 January 2024. Another kind leaves the base period as
  // it is.
  if (month == 1) {
    if (monthKind == 0) lo = QDate(pBeg.year(), pBeg.month(), 1).addMonths(-1);
    else if (monthKind == 1) lo = QDate(pBeg.year(), pBeg.month(), 1);
  } else if (month >= 2 && month <= 12) {
    // For a base period that ends on 31 March 2024, kind 0 moves the end to 30 April, the last day
    // of the following month.
    if (monthKind == 0) hi = MonthEnd(QDate(pEnd.year(), pEnd.month(), 1).addMonths(1));
    // A day the next month lacks (31 March) gives that month's last day.
    else if (monthKind == 1) hi = SameDayNextMonth(pEnd);
  }
  return true;
}

// Builds the chain of queries from master to detail: a data source can only be made once its
// master query exists. Database and transactions are assigned at the end, when the queries they
// are meant for have been created.
TDtMdReestr::TDtMdReestr(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FDtMdObj(dtMdObj) {
  FHd = NewQuery("IBqryOssidHd", cHdSql);
  FHdSrc = new TDataSource(FHd);
  FHdItm = NewQuery("IBqryOssidHdItm", cHdItmSql);
  FHdItm->SetDataSource(FHdSrc);
  FHdItmSrc = new TDataSource(FHdItm);
  FTpPaySm = NewQuery("IBqryTpPaySm", cTpPaySmSql);
  FTpPaySm->SetDataSource(FHdItmSrc);
  // A detail follows its master's moves only while open: the items' reopen
  // (on a move among the periods) opens the sums again.
  FHdItm->AfterOpen = [this](TDataSet*) {
    FTpPaySm->Close();
    FTpPaySm->Open();
  };
  // Built with literal values for the item and contract kind: moving in the
  // sums does not refresh it.
  FItm = NewQuery("IBqryOssidItm", QString());
  FAcc = NewQuery("IBqryOssidAcc", QString());
  FAccSrc = new TDataSource(FAcc);
  // The text of this query is fixed; the account id comes from the current row of FAcc, so the
  // groups follow a move among the accounts.
  FItmAcc = NewQuery("IBqryOssidItmAcc",
                     GroupSql(true, QStringLiteral("(Ossid.OSSIDACC_ID = :OSSIDACC_ID) AND (Ossid.PRSSL_CLOSED = 1)")));
  FItmAcc->SetDataSource(FAccSrc);
  FHdItmEdt = NewQuery("IBqryOssidHdItmEdt", cHdItmEdtSql);
  // With cached updates a Post only stores the row in memory. ApplyItemEdit, run after the Post,
  // sends it with this statement, where the OLD_ parameter is the id as it was read.
  FHdItmEdtUpd = new TIBUpdateSQL(this);
  FHdItmEdtUpd->SetModifySQL(QStringLiteral(
      "UPDATE OSSIDHDITM SET OSSIDHDITM_DT_BEG = :OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END = :OSSIDHDITM_DT_END "
      "WHERE (OSSIDHDITM_ID = :OLD_OSSIDHDITM_ID)"));
  FHdItmEdt->SetUpdateObject(FHdItmEdtUpd);
  FHdItmEdt->SetCachedUpdates(true);
  FCntrctInfo = NewQuery("IBqryCntrctInfo", cCntrctInfoSql);
  FTmp = NewQuery("IBqryTmp", QString());
  FTmpWrite = NewQuery("IBqryTmpWrite", QString());
  FSqlTmp = new TIBSQL(this);
  SetupFields();
  CreateAccF();

  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
  // Comes after the calls that work on the whole module, so that this query ends up in the write
  // transaction. DeleteOssidHd reads the items with it in the same transaction as its deletes.
  FTmpWrite->SetTransaction(dtMdObj->IBTrWrite());
}

// The queries belong to this object and are destroyed after this body has run. The details are
// therefore detached first; otherwise they would still point to data sources that are deleted here
// by hand.
TDtMdReestr::~TDtMdReestr() {
  FreeAccF();
  for (TIBQuery* q : {FItmAcc, FTpPaySm, FHdItm}) q->SetDataSource(nullptr);
  delete FAccSrc;
  delete FHdItmSrc;
  delete FHdSrc;
}

TIBQuery* TDtMdReestr::NewQuery(const char* name, const QString& sql) {
  auto* q = new TIBQuery(this);
  q->SetName(QLatin1String(name));
  // Queries without a fixed text get it when they are opened. Until then their SQL is empty, which
  // is why unpreparing checks for that.
  if (!sql.isEmpty()) q->SetSQL(sql);
  return q;
}

// Declares the typed and calculated fields and the handlers that fill them. The constructor calls
// it once, before a query is opened.
void TDtMdReestr::SetupFields() {
  FHd->AddField(QStringLiteral("OSSIDHD_ID"), ftInteger);
  FHd->AddField(QStringLiteral("OSSIDHD_SM"), ftBCD);
  Amount(FHd, "OSSIDHD_SM");
  Calc(FHd, {{"C_OSSIDHD_ID", 7}});
  FHd->OnCalcFields = [](TDataSet* ds) { SetOssidHdDescrField(ds); };

  FHdItm->AddFields<5>({{"TPP_CD", ftInteger, 0}, {"OSSIDHDITM_DT_BEG", ftDate, 0}, {"OSSIDHDITM_DT_END", ftDate, 0},
                        {"OSSIDHDITM_CLOSED", ftInteger, 0}, {"OSSIDHDITM_EDIT_CLOSED", ftInteger, 0}});
  FHdItm->AddField(QStringLiteral("OSSIDHDITM_SM"), ftBCD);
  Amount(FHdItm, "OSSIDHDITM_SM");
  DateMask(FHdItm, "OSSIDHDITM_DT_BEG");
  DateMask(FHdItm, "OSSIDHDITM_DT_END");
  HideText(FHdItm, "OSSIDHDITM_CLOSED");
  HideText(FHdItm, "OSSIDHDITM_EDIT_CLOSED");
  Calc(FHdItm, {{"C_CALCTP_DESCR", 128}});
  FHdItm->OnCalcFields = [](TDataSet* ds) { SetCalcTpDescr(ds); };

  FTpPaySm->AddField(QStringLiteral("TPP_SM"), ftBCD);
  Amount(FTpPaySm, "TPP_SM");
  Calc(FTpPaySm, {{"C_CNTRCTTP_NAME", 40}, {"C_OSSIDACCTP_NAME", 24}});
  FTpPaySm->OnCalcFields = [](TDataSet* ds) {
    QVariant name;
    // The name stays empty when the lookup module or its table is missing, and also for the sums
    // of rows without a contract, whose CNTRCTTP_ID is null.
    if (TClientDataSet* kinds = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSContractTp")) : nullptr)
      if (!VarIsClear(Val(ds, "CNTRCTTP_ID")))
        name = kinds->Lookup(QStringLiteral("CNTRCTTP_ID"), Val(ds, "CNTRCTTP_ID"), QStringLiteral("CNTRCTTP_NAME"));
    SetStr(ds, "C_CNTRCTTP_NAME", VarToStr(name));
    SetAccTpName(ds);
  };

  // Both queries take their columns from GroupSql, so they can share the fields and the handler. A
  // column used in GroupCalcFields must be present in both.
  for (TIBQuery* q : {FItm, FItmAcc}) {
    q->AddField(QStringLiteral("PRSSLONC_EXISTS"), ftSmallint);
    HideText(q, "PRSSLONC_EXISTS");  // the grid draws the flag itself
    q->AddField(QStringLiteral("OSSIDI_SM"), ftBCD);
    Amount(q, "OSSIDI_SM");
    Calc(q, {{"C_RGN_DESCR", 64}, {"C_INSC_DESCR", 400}, {"C_CNTRCT_HEADER", 64}, {"C_PRGTP_NAME", 128},
             {"C_OSSIDACCTP_NAME", 24}});
    q->OnCalcFields = [this](TDataSet* ds) { GroupCalcFields(ds); };
  }

  FAcc->AddFields<3>({{"OSSIDACC_DT", ftDate, 0}, {"OSSIDACC_PLAT_REQ", ftSmallint, 0}, {"OSSIDACC_FMTINP_ID", ftInteger, 0}});
  for (const char* name : {"OSSIDACC_SM", "OSSIDACC_SM_TRANSP_PRS", "OSSIDACC_SM_TRANSP_ACC", "OSSIDACC_PRICE"}) {
    FAcc->AddField(QLatin1String(name), ftBCD);
    Amount(FAcc, name);
  }
  DateMask(FAcc, "OSSIDACC_DT");
  HideText(FAcc, "OSSIDACC_PLAT_REQ");
  Calc(FAcc, {{"C_OSSIDACC_FMTINP_NAME", 32}, {"C_OSSIDACC_FMTOUT_NAME", 32}});
  FAcc->OnCalcFields = [](TDataSet* ds) {
    // A missing value becomes -1 and gives an empty name, so it is not mistaken for format 0.
    const qint64 inp = VarToIntDef(Val(ds, "OSSIDACC_FMTINP_ID"), -1);
    SetStr(ds, "C_OSSIDACC_FMTINP_NAME",
           inp == 0 ? QStringLiteral("МСК") : inp == 1 ? QStringLiteral("Регион") : QString());
    const qint64 out = VarToIntDef(Val(ds, "OSSIDACC_FMTOUT_ID"), -1);
    // The stored id is first turned into a position in the format list, and GetName takes that
    // position. A missing or unknown id gives a negative index and an empty name.
    const int index = out < 0 ? -1 : OssidFmt().GetIndex(int(out));
    SetStr(ds, "C_OSSIDACC_FMTOUT_NAME", index < 0 ? QString() : OssidFmt().GetName(index));
  };

  FHdItmEdt->AddFields<2>({{"OSSIDHDITM_DT_BEG", ftDate, 0}, {"OSSIDHDITM_DT_END", ftDate, 0}});
  DateMask(FHdItmEdt, "OSSIDHDITM_DT_BEG");
  DateMask(FHdItmEdt, "OSSIDHDITM_DT_END");
  Calc(FHdItmEdt, {{"C_CALCTP_DESCR", 128}, {"C_OSSIDHD_ID", 7}});
  FHdItmEdt->OnCalcFields = [](TDataSet* ds) {
    SetCalcTpDescr(ds);
    SetOssidHdDescrField(ds);
  };
  // CheckItemDates throws when the dates do not fit, which stops the Post before anything reaches
  // the cache. The write follows only after a successful Post.
  FHdItmEdt->BeforePost = [this](TDataSet* ds) { CheckItemDates(ds); };
  FHdItmEdt->AfterPost = [this](TDataSet* ds) { ApplyItemEdit(ds); };
}

// Fills the descriptions of one group. Without a contract the group is described by its insurer,
// or as having no policy; with one, by the contract's counterparty and a header of number and
// dates.
void TDtMdReestr::GroupCalcFields(TDataSet* ds) {
  SetStr(ds, "C_RGN_DESCR", VarIsClear(Val(ds, "RGN_CD"))
                                ? QString()
                                : QStringLiteral("%1 %2").arg(Str(ds, "RGN_NAME"), Str(ds, "RGN_SOCR")));
  if (VarIsClear(Val(ds, "CNTRCT_ID"))) {
    SetStr(ds, "C_INSC_DESCR", VarIsClear(Val(ds, "INSC_CDE"))
                                   ? QStringLiteral("Без полиса")
                                   : QStringLiteral("%1, %2").arg(Str(ds, "INSC_CDE"), Str(ds, "INSC_NAME")));
    SetStr(ds, "C_CNTRCT_HEADER", QString());
  } else {
    QString info;
    // Runs a query for each calculated row that has a contract. It uses FCntrctInfo, a query of
    // its own, so the group query being read is not disturbed.
    GetCntrctInfo(Val(ds, "CNTRCT_ID"), info);
    SetStr(ds, "C_INSC_DESCR", info);
    SetStr(ds, "C_CNTRCT_HEADER", QStringLiteral("№%1 (%2 - %3)")
                                      .arg(Str(ds, "CNTRCT_NMB_REG"), DateText(Val(ds, "CNTRCT_DT_BEG")),
                                           DateText(Val(ds, "CNTRCT_DT_END"))));
  }
  QString prgTp;
  if (gDtMdLookup) gDtMdLookup->GetPrgTpName(Val(ds, "PRGTP_ID"), prgTp);
  SetStr(ds, "C_PRGTP_NAME", prgTp);
  SetAccTpName(ds);
}

// ---- preparing, closing, opening ------------------------------------------------------

void TDtMdReestr::PrepareQueries() {
  // FItm and FAcc cannot be prepared here, because their text is set only when they are opened.
  for (TIBQuery* q : {FTpPaySm, FItmAcc}) q->Prepare();
}

void TDtMdReestr::UnprepareQueries() {
  for (TIBQuery* q : {FItm, FItmAcc, FTpPaySm, FAcc})
    if (!q->SQL().isEmpty()) q->Unprepare();
}

void TDtMdReestr::CloseAll() {
  // Details are closed before their masters, so no detail stays open on a master that is already
  // closed.
  for (TIBQuery* q : {FItmAcc, FItm, FAcc, FTpPaySm, FHdItm, FHd}) q->Close();
  for (TIBQuery* q : {FAcc, FItm, FItmAcc})
    if (!q->SQL().isEmpty()) q->Unprepare();
}

void TDtMdReestr::OpenItemsAndSums() {
  FHdItm->Close();
  FHdItm->Open();  // the sums open with the items
}

// Opens the periods of one institution, moves to the latest and opens its items and sums. On
// failure the reason is in FLastError, and queries opened before the error stay open.
bool TDtMdReestr::OpenOssidHd(int lpuId) {
  FLastError.clear();
  TWaitCursor busy;
  std::unique_ptr<TfrmIndic> indic;
  // The progress window is a widget and needs a QApplication. Under a plain core application the
  // pointer stays empty and the steps do nothing.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    indic = std::make_unique<TfrmIndic>();
    indic->SetMaxValue(3);
    indic->SetStatusText(QStringLiteral("Открытие НД..."));
    indic->show();
  }
  const auto step = [&indic] {
    if (indic) indic->StepIt();
  };
  try {
    FHd->Close();
    FHd->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    FHd->Open();
    // Done before the items are opened, so that they are read for the latest period.
    FHd->Last();
    step();
    OpenItemsAndSums();
    step();
    if (!FTpPaySm->Active()) FTpPaySm->Open();
    step();
    // Only prepared here; the groups are opened together with the accounts in OpenOssidAcc.
    FItmAcc->Prepare();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Replaces the text of a query and runs it. The text is saved in FLastSql first, so it can be
// looked up after a failure too. The error goes both to errMsg and to FLastError, and the query is
// left closed with the new text.
bool TDtMdReestr::OpenGroupQuery(TIBQuery* q, const QString& sql, QString& errMsg) {
  errMsg.clear();
  try {
    FLastSql = sql;
    q->Close();
    q->SetSQL(sql);
    q->Open();
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    FLastError = errMsg;
    return false;
  }
}

bool TDtMdReestr::OpenOssidAcc(int itemId, const QVariant& cntrctTpId, QString& errMsg) {
  try {
    // The condition text is built before OpenGroupQuery is entered, so an exception from it is
    // caught by the try block here and not by the one inside that method.
    if (!OpenGroupQuery(FAcc, cAccSql.arg(itemId).arg(SqlEqIntOrIsNull(cntrctTpId)), errMsg)) return false;
    // The groups of the current account follow it from now on.
    FItmAcc->Close();
    FItmAcc->Open();
    return true;
  } catch (const std::exception& e) {  // a contract kind that is no integer
    errMsg = ExceptionMessage(e);
    return false;
  }
}

// Selects the closed rows of the item that are not yet in an account, the counterpart of FItmAcc.
// Cntrct is outer joined, so a null contract kind also finds rows that have no contract at all.
bool TDtMdReestr::OpenOssidItm(int itemId, const QVariant& cntrctTpId, QString& errMsg) {
  try {
    const QString where = QStringLiteral("(Ossid.OSSIDHDITM_ID = %1) AND (Cntrct.CNTRCTTP_ID %2) AND "
                                         "(Ossid.OSSIDACC_ID IS NULL) AND (Ossid.PRSSL_CLOSED = 1)")
                              .arg(itemId)
                              .arg(SqlEqIntOrIsNull(cntrctTpId));
    return OpenGroupQuery(FItm, GroupSql(false, where), errMsg);
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

// ---- writes -------------------------------------------------------------------------------

bool TDtMdReestr::Write(const std::function<void()>& body) {
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  return RunInWriteTrans(tr, this, [&] {
    if (!tr->InTransaction()) tr->StartTransaction();
    body();
    return true;
  });
}

// Runs one statement on the shared FSqlTmp and lets errors go up as exceptions, which ends the
// surrounding write. FSqlTmp is closed before its text changes and again after the run, so the
// next statement finds it free.
void TDtMdReestr::Exec(const QString& sql, const TParams& params) {
  FLastSql = sql;
  FSqlTmp->Close();
  FSqlTmp->SetSQL(sql);
  for (const auto& [name, value] : params) FSqlTmp->ParamByName(name).SetAsVariant(value);
  FSqlTmp->ExecQuery();
  FSqlTmp->Close();
}

// A column name cannot be a parameter, so it is put into the text; the callers here pass fixed
// names. The flag itself is stored as 1 or 0.
void TDtMdReestr::SetItemFlag(const char* column, int itemId, bool closed) {
  Exec(QStringLiteral("UPDATE OSSIDHDITM SET %1 = :FLAG WHERE OSSIDHDITM_ID = :ID").arg(QLatin1String(column)),
       {{QStringLiteral("FLAG"), closed ? 1 : 0}, {QStringLiteral("ID"), itemId}});
}

bool TDtMdReestr::SetOssidHdItmEditClosed(int itemId, bool closed) {
  if (!Write([&] { SetItemFlag("OSSIDHDITM_EDIT_CLOSED", itemId, closed); })) return false;
  // The reopen returns to the same item, and through AfterOpen of the items it also refreshes the
  // sums.
  if (FHdItm->Active()) DataSetReopenLocate(FHdItm, QStringLiteral("OSSIDHDITM_ID"));
  return true;
}

bool TDtMdReestr::SetOssidHdItmClosed(int itemId, bool closed) {
  if (!Write([&] { SetItemFlag("OSSIDHDITM_CLOSED", itemId, closed); })) return false;
  if (FHdItm->Active()) DataSetReopenLocate(FHdItm, QStringLiteral("OSSIDHDITM_ID"));
  return true;
}

// Empties the period without removing it or its items. The item sums are stored in OSSIDHDITM,
// which this statement does not change, so only the sums calculated from REESTR are opened again.
bool TDtMdReestr::DeleteOssidRows(int periodId) {
  TWaitCursor busy;
  if (!Write([&] {
        Exec(QStringLiteral("DELETE FROM REESTR WHERE OSSIDHD_ID = :HD"), {{QStringLiteral("HD"), periodId}});
      }))
    return false;
  if (FTpPaySm->Active()) {
    FTpPaySm->Close();
    FTpPaySm->Open();
  }
  return true;
}

// Deletes a period in one transaction: first its rows, then the links to its items in three other
// tables, and last the items. Removing the items earlier would leave those tables pointing to ids
// that no longer exist.
bool TDtMdReestr::DeleteOssidHd(int periodId) {
  TWaitCursor busy;
  const TParams hd{{QStringLiteral("HD"), periodId}};
  if (!Write([&] {
        Exec(QStringLiteral("DELETE FROM REESTR WHERE OSSIDHD_ID = :HD"), hd);
        // Item by item: a sub-select in the UPDATE would scan the whole tables.
        QList<int> items;
        FTmpWrite->Close();
        FTmpWrite->SetSQL(QStringLiteral("SELECT OSSIDHDITM_ID FROM OSSIDHDITM WHERE OSSIDHD_ID = :HD"));
        FTmpWrite->ParamByName(QStringLiteral("HD")).SetAsInteger(periodId);
        FTmpWrite->Open();
        // The ids are read to the end and the query is closed before the updates begin. With 4
        // items the loops below run 12 updates, one per item and table.
        for (; !FTmpWrite->Eof(); FTmpWrite->Next()) items << FTmpWrite->Field(0)->AsInteger();
        FTmpWrite->Close();
        for (int item : items)
          for (const char* table : {"VISITUSL", "PERSSLUCH", "PERSCURS"})
            Exec(QStringLiteral("UPDATE %1 SET OSSIDHDITM_ID = NULL WHERE OSSIDHDITM_ID = :ITEM").arg(QLatin1String(table)),
                 {{QStringLiteral("ITEM"), item}});
        Exec(QStringLiteral("DELETE FROM OSSIDHDITM WHERE OSSIDHD_ID = :HD"), hd);
      }))
    return false;
  // The deleted period can no longer be the current one, so there is no place to return to and the
  // list moves to the latest period left.
  if (FHd->Active()) {
    FHd->Close();
    FHd->Open();
    FHd->Last();
    OpenItemsAndSums();
  }
  return true;
}

// Refreshes what a change of account can alter: the accounts, the rows without one and the groups
// of the current account. The accounts come first and keep their position, because the groups are
// read for the account that is current then.
void TDtMdReestr::ReopenAccAndGroups() {
  if (FAcc->Active()) DataSetReopenLocate(FAcc, QStringLiteral("OSSIDACC_ID"));
  if (FItm->Active()) {
    FItm->Close();
    FItm->Open();
  }
  // The groups depend on the accounts, so they are reopened only when the accounts are open;
  // otherwise they just stay closed.
  if (FItmAcc->Active() || FAcc->Active()) {
    FItmAcc->Close();
    if (FAcc->Active()) FItmAcc->Open();
  }
}

// Puts the selected groups of rows into an account, or takes them out when accId is empty. The
// groups go through in one transaction: an error in the third undoes the first two as well. The
// bookmarks belong to the groups dataset and must not be used after the reopen at the end.
bool TDtMdReestr::SetOssidRowsAccSel(const std::vector<TBookmark>& selected, TDataSet* groups, const QVariant& accId) {
  const int itemId = FHdItm->Active() && !FHdItm->IsEmpty() ? int(VarToIntDef(Val(FHdItm, "OSSIDHDITM_ID"), -1)) : -1;
  const QVariant acc = VarIsClear(accId) ? VarNull() : accId;
  TWaitCursor busy;
  const bool ok = Write([&] {
    // Thrown inside the write, so a missing item is reported in the same way as a failed
    // statement.
    if (itemId < 0) throw Exception(QStringLiteral("Не выбран элемент отчетного периода"));
    for (const TBookmark& b : selected) {
      // The parameters below are read from the current row of the dataset, so it has to stand on
      // the selected group first. Together the values describe the group, and PRSSLONC_EXISTS is
      // among them because the rows are grouped by it too.
      groups->GotoBookmark(b);
      QString err;
      if (!SetOssidRowsAcc(FTmpWrite, FSqlTmp, itemId, err, quint16(VarToIntDef(Val(groups, "PRSSLONC_EXISTS"), 0)),
                           Str(groups, "USLTP_ID"), Val(groups, "CNTRCT_ID"), Val(groups, "OSSIDTP_CD"),
                           Val(groups, "PRGTP_ID"), Val(groups, "USLGRP_CD"), Val(groups, "RGN_CD"),
                           Val(groups, "INSC_CD"), acc, int(VarToIntDef(Val(groups, "OSSIDACCTP_ID"), 0)),
                           Val(groups, "TPP_CD")))
        throw Exception(err);
    }
    QString err;
    // Runs once after all groups have been moved, in the same transaction, so the account sums are
    // not saved apart from the rows.
    if (!UpdOssidAccSm(FSqlTmp, itemId, err)) throw Exception(err);
  });
  if (ok) ReopenAccAndGroups();
  return ok;
}

// Removes an account in one transaction. The rows and invoice items that refer to it are dealt
// with before the account itself, so no reference to a deleted account remains between the steps.
bool TDtMdReestr::DeleteOssidAcc(int accId) {
  const TParams id{{QStringLiteral("ID"), accId}};
  try {
    TWriteScope scope(FDtMdObj->IBTrWrite());
    // Its rows go back among the unassigned ones, its invoice items go with it.
    Exec(QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = NULL WHERE (OSSIDACC_ID = :ID)"), id);
    Exec(QStringLiteral("DELETE FROM OSSIDACCOUNTFITM WHERE (OSSIDACC_ID = :ID)"), id);
    Exec(QStringLiteral("DELETE FROM OSSIDACCOUNT WHERE (OSSIDACC_ID = :ID)"), id);
    // Reached only when all three statements have passed; an exception leaves the block without a
    // commit.
    scope.Commit();
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, ExceptionMessage(e));
    return false;
  }
  ReopenAccAndGroups();
  return true;
}

// ---- the requisites buffer -------------------------------------------------------------

void TDtMdReestr::CopyOssidAccCust() {
  if (!FAcc->Active() || FAcc->IsEmpty()) return;
  // Keeps a copy of the values, so the current account may change before they are used. With no
  // account open the earlier contents of the buffer stay.
  FCustBuf = {Val(FAcc, "OSSIDACC_CUST_NAME"), Val(FAcc, "OSSIDACC_CUST_ADDR"), Val(FAcc, "OSSIDACC_CUST_BANK"),
              Val(FAcc, "OSSIDACC_NOTES")};
  FBufEmpty = false;
}

// Writes the copied requisites to the given account. An empty value is stored as null, so it
// clears what the account had in that column.
bool TDtMdReestr::UpdOssidAccCust(int accId) {
  const auto value = [](const QVariant& v) { return VarIsClear(v) ? VarNull() : v; };
  if (!Write([&] {
        Exec(QStringLiteral("UPDATE OSSIDACCOUNT SET OSSIDACC_CUST_NAME = :CUST_NAME, OSSIDACC_CUST_ADDR = :CUST_ADDR, "
                            "OSSIDACC_CUST_BANK = :CUST_BANK, OSSIDACC_NOTES = :NOTES WHERE OSSIDACC_ID = :ID"),
             {{QStringLiteral("CUST_NAME"), value(FCustBuf.Name)},
              {QStringLiteral("CUST_ADDR"), value(FCustBuf.Addr)},
              {QStringLiteral("CUST_BANK"), value(FCustBuf.Bank)},
              {QStringLiteral("NOTES"), value(FCustBuf.Notes)},
              {QStringLiteral("ID"), accId}});
      }))
    return false;
  // Set only after a successful write: one copy serves one account, and after a failure the buffer
  // still counts as full for another try.
  FBufEmpty = true;
  return true;
}

// ---- the edited item ---------------------------------------------------------------------

bool TDtMdReestr::OpenOssidHdItmEdt(int itemId) {
  try {
    FHdItmEdt->Close();
    FHdItmEdt->ParamByName(QStringLiteral("OSSIDHDITM_ID")).SetAsInteger(itemId);
    FHdItmEdt->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Checks the dates before a Post and on request through CheckOssidHdItmDates. It throws instead of
// returning a result, because an exception is what stops the Post.
void TDtMdReestr::CheckItemDates(TDataSet* ds) {
  const QDate beg = ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_BEG"))->AsDate();
  const QDate end = ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_END"))->AsDate();
  if (!beg.isValid() || !end.isValid() || beg > end)
    throw Exception(QStringLiteral("Значение конечной даты должно быть больше или равно начальной"));
  // An item with a payment kind follows the start day and month kind of that kind, and an item
  // without one follows the global settings. The fallbacks are day 1 and month kind -1, for which
  // OssidHdItmDateRange does not widen the period.
  const bool own = !VarIsClear(Val(ds, "TPP_CD"));
  const int dayBeg = own ? int(VarToIntDef(Val(ds, "TPP_DAY_BEG"), 1)) : (gGlbVar ? gGlbVar->GlbvDayBeg : 1);
  const int kind = own ? int(VarToIntDef(Val(ds, "MONTHTP_ID"), -1)) : (gGlbVar ? gGlbVar->GlbvMonthIndicBeg : -1);
  QDate lo, hi;
  QString err;
  if (!OssidHdItmDateRange(int(VarToIntDef(Val(ds, "OSSIDHD_ID"), 0)), dayBeg, kind, lo, hi, err)) throw Exception(err);
  // Both ends are allowed: with a range up to 30 April an end date of 30 April passes and 1 May is
  // refused.
  if (beg < lo || end > hi) throw Exception(QStringLiteral("Даты должны находится в диапазоне отчетного периода"));
}

bool TDtMdReestr::CheckOssidHdItmDates() {
  try {
    CheckItemDates(FHdItmEdt);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdReestr::ApplyItemEdit(TDataSet* ds) {
  // Read before the write, because a transaction that was started just for this edit may be over
  // by the time the result is handled.
  const bool callers = FDtMdObj->IBTrWrite()->InTransaction();
  try {
    ApplyUpdatesInTrans(ds, FDtMdObj->IBTrWrite());
  } catch (...) {
    // Nothing stays pending after a failed write of its own; with the
    // caller's transaction the rows stay for the caller, who rolls back.
    if (!callers) ds->CancelUpdates();
    throw;
  }
  // With the caller's transaction the rows stay pending until his commit.
  if (!callers) DataSetReopenLocate(ds, QStringLiteral("OSSIDHDITM_ID"));
}

// ---- contracts and account lists ----------------------------------------------------------

void TDtMdReestr::GetCntrctInfo(const QVariant& cntrctId, QString& text) {
  text.clear();
  if (VarIsClear(cntrctId)) return;
  try {
    FCntrctInfo->Close();
    FCntrctInfo->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsVariant(cntrctId);
    FCntrctInfo->Open();
    // Closes the query on every way out of the block, including the early return for a contract
    // that is not found.
    auto close = qScopeGuard([this] { FCntrctInfo->Close(); });
    if (FCntrctInfo->IsEmpty()) return;
    TDataSet* q = FCntrctInfo;
    // The contract kind decides which joined table is described: a job, an insurer, a person or an
    // institution. Another or missing kind leaves the text empty.
    switch (VarToIntDef(Val(q, "CNTRCTTP_ID"), 0)) {
      case 1: text = JoinParts({{"", Str(q, "JOB_CD")}, {", ", Str(q, "JOB_NAME")}}); break;
      case 2: text = JoinParts({{"", Str(q, "INSC_CDE")}, {", ", Str(q, "INSC_NAME")}}); break;
      case 3:
        // The name parts are joined by spaces, the sex and birth date by commas. A missing
        // patronymic drops out with its space, so no double space is left.
        text = JoinParts({{"", Str(q, "PRS_SURNAME")}, {" ", Str(q, "PRS_NAME")}, {" ", Str(q, "PRS_PATRONYMIC")},
                          {", ", Str(q, "PRS_SEX")}, {", ", DateText(Val(q, "PRS_DT_BITH"))}});
        break;
      case 4: text = JoinParts({{"", Str(q, "LPU_CD")}, {", ", Str(q, "LPU_NAME")}}); break;
      default: break;
    }
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    text.clear();
    AppHandleException(this, e);
  }
}

// Returns the shared FTmp, still open, or null after an error. The module keeps ownership, and the
// next call replaces the contents, so a caller must finish reading before that.
TIBQuery* TDtMdReestr::GetOssidHdAccQry(int periodId) {
  try {
    FTmp->Close();
    FTmp->SetSQL(cHdAccSql);
    FLastSql = cHdAccSql;
    FTmp->ParamByName(QStringLiteral("OSSIDHD_ID")).SetAsInteger(periodId);
    FTmp->Open();
    return FTmp;
  } catch (const std::exception& e) {
    FTmp->Close();
    AppHandleException(this, e);
    return nullptr;
  }
}

// Fills the list with the accounts of a range of periods. The last period comes before the first
// in the parameters; swapped values would give an empty range and an empty list.
bool TDtMdReestr::FillOssidAccLst(TStringList& list, TIBQuery* query, int lastPeriodId, int firstPeriodId,
                                  const QString& rgnCd) {
  try {
    // The entries carry TCdVar objects created below. They are freed before Clear, which would
    // otherwise drop the only pointers to them.
    StringsFreeObjects(list);
    list.Clear();
    query->Close();
    const bool byRgn = !rgnCd.isEmpty();
    // A code longer than the region column (CHAR(2)) names no region.
    if (byRgn && rgnCd.size() > cRgnCdLen) return true;
    // Without a region the marker is replaced by nothing, and the parameter RGN_CD does not exist
    // in the statement. It may therefore be bound only under the same condition.
    query->SetSQL(cAccLstSql.arg(byRgn ? QStringLiteral(" AND (Ossid.RGN_CD = :RGN_CD)") : QString()));
    FLastSql = query->SQL();
    query->ParamByName(QStringLiteral("HD_FIRST")).SetAsInteger(firstPeriodId);
    query->ParamByName(QStringLiteral("HD_LAST")).SetAsInteger(lastPeriodId);
    if (byRgn) query->ParamByName(QStringLiteral("RGN_CD")).SetAsString(rgnCd);
    query->Open();
    auto close = qScopeGuard([query] { query->Close(); });
    for (query->First(); !query->Eof(); query->Next()) {
      const QVariant tpp = Val(query, "TPP_CD");
      // The period id is shown as year and month with two fixed decimals: 202410 divided by 100
      // gives "2024.10", where a shorter format would show 2024.1.
      list.AddObject(QStringLiteral("%1, № %2 от %3. ВидСчета: %4%5")
                         .arg(VarToIntDef(Val(query, "OSSIDHD_ID"), 0) / 100.0, 0, 'f', 2)
                         .arg(Str(query, "OSSIDACC_NMB"), DateText(Val(query, "OSSIDACC_DT")),
                              OssidAccTp().GetName(int(VarToIntDef(Val(query, "OSSIDACCTP_ID"), -1))),
                              VarIsClear(tpp) ? QString() : QStringLiteral(", ВидОпл: %1").arg(VarToStr(tpp))),
                     new TCdVar(Val(query, "OSSIDACC_ID")));
    }
    return true;
  } catch (const std::exception& e) {
    query->Close();
    AppHandleException(this, e);
    return false;
  }
}

// Fills the list with the regions found for two payment kinds in a period. It follows the same
// pattern as the account list, and the object of an entry holds the region code for the caller.
bool TDtMdReestr::FillPrsIdentRgnLst(TStringList& list, TIBQuery* query, int periodId, int tppCdOms,
                                     int tppCdBudget) {
  try {
    StringsFreeObjects(list);
    list.Clear();
    query->Close();
    query->SetSQL(cPrsIdentRgnSql);
    FLastSql = query->SQL();
    query->ParamByName(QStringLiteral("OSSIDHD_ID")).SetAsInteger(periodId);
    query->ParamByName(QStringLiteral("TPP_CD_OMS")).SetAsInteger(tppCdOms);
    query->ParamByName(QStringLiteral("TPP_CD_BUDGET")).SetAsInteger(tppCdBudget);
    // Without the global settings the institution is -1, so the query still has a value for each
    // parameter.
    query->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(gGlbVar ? gGlbVar->LpuId : -1);
    query->Open();
    auto close = qScopeGuard([query] { query->Close(); });
    for (query->First(); !query->Eof(); query->Next()) {
      const QVariant rgn = Val(query, "RGN_CD");
      // The outer joins give a null region for rows without a known insurer. They get an entry of
      // their own with a null code, so a caller can still choose them.
      if (VarIsClear(rgn))
        list.AddObject(QStringLiteral("Без полиса"), new TCdVar(VarNull()));
      else
        list.AddObject(QStringLiteral("%1, %2 %3").arg(Str(query, "RGN_CD"), Str(query, "RGN_NAME"), Str(query, "RGN_SOCR")),
                       new TCdVar(rgn));
    }
    return true;
  } catch (const std::exception& e) {
    // The query is closed, but entries added before the error stay in the list, so a false result
    // means that the list may be incomplete.
    query->Close();
    AppHandleException(this, e);
    return false;
  }
}
