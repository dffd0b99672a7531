// The request's lists printed from report templates over the link
// "frxDBDSSel": each print builds its dataset into clDSSel from its query
// (required flags cleared), binds the link, loads the template found for
// the institution and shows the preview.
#include "DMRequestEdt.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "RepPrm.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "UnRqst.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <set>

namespace {

// The request's columns every print carries.
const char* const cRqstCols =
    "Rqst.RQST_NMB, Rqst.RQST_DT, Rqst.RQST_JOB_NAME, Rqst.RQST_DESCR, Rqst.RQST_WMN_BEF_40_CNT, Rqst.RQST_WMN_AFT_40_CNT";

// The cases of a request with their patients (current names), professions and sets.
const char* const cPrsSlRepJoins =
    "FROM PERSSLUCH PrsSl INNER JOIN REQUEST Rqst ON (Rqst.RQST_ID = PrsSl.RQST_ID) "
    "INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD) "
    "LEFT OUTER JOIN GET_PRSSCST_ID(PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE) ScSt ON (ScSt.PRS_ID_OUT = PrsSl.PRS_CD) "
    "LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.FCTHRMSET_ID) FctHrm ON (1 = 1) "
    "LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.WRKKNDSET_ID) WrkKnd ON (1 = 1) ";

// Works only together with cPrsSlRepJoins, which defines the aliases GetPrsHist, Prs, ScSt, FctHrm
// and WrkKnd. Both set descriptions come from a column of the same name, so they are renamed to
// stay apart in the dataset.
const char* const cPrsNameCols =
    "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, "
    "ScSt.PRFS_CD, ScSt.PRFS_NAME, FctHrm.WRKENVSET_DESCR AS FCTHRMSET_DESCR, WrkKnd.WRKENVSET_DESCR AS WRKKNDSET_DESCR";

// The tail starts with a space and AND, so it must follow an existing WHERE condition. With calc
// it keeps only the cases marked for calculation, without it all cases of the request remain.
QString CalcTail(bool calc) { return calc ? QStringLiteral(" AND (PrsSl.PRSSL_RQST_CALC = 1)") : QString(); }
}  // namespace

// Has to run before PrintRqstRep, which uses the report and the link without a check. The handler
// captures this, so the report must not outlive the module; it is held by a member for that
// reason.
void TDtMdRequestEdt::MakePrints() {
  frxReport = std::make_unique<TfrxReport>();
  frxDBDSSel = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSel"));
  frxReport->OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };
}

// Answers the template's three text variables and leaves the value of any other name untouched.
// The texts must be set before ShowReport: the parameter text by the build function, the title and
// institution name by PrintRqstRep.
void TDtMdRequestEdt::frxReportGetValue(const QString& name, QVariant& value) {
  if (name == u"RepTitle") value = FRepTitle;
  else if (name == u"RepPrmDescr") value = FRepPrmDescr;
  else if (name == u"LPUName") value = FLpuName;
}

// Copies the query result into a fresh client dataset, so the shared IBqryRead1 is free again on
// return. The SQL must be complete, as no parameters are set here. The pointer returned belongs to
// clDSSel: the next build, or the end of PrintRqstRep, destroys the dataset behind it.
TClientDataSet* TDtMdRequestEdt::BuildSel(const QString& sql) {
  TIBQuery* q = FQry->IBqryRead1();
  q->Close();
  q->SetSQL(sql);
  q->Open();
  ClearFieldsRequired(q);
  clDSSel = std::make_unique<TClientDataSet>(nullptr);
  clDSSel->SetName(QStringLiteral("clDSSel"));
  clDSSel->LoadFromDataSet(q);
  q->Close();
  return clDSSel.get();
}

// Each row edited by fill, the change log merged.
void TDtMdRequestEdt::FillSel(const std::function<void(TDataSet*)>& fill) {
  TDataSet* d = clDSSel.get();
  for (d->First(); !d->Eof(); d->Next()) {
    d->Edit();
    fill(d);
    d->Post();
  }
  // Turns the filled values into plain row data instead of leaving them as pending changes.
  clDSSel->MergeChangeLog();
  d->First();
}

// The first arg() call fills %1 to %3 together and the second puts the request into %4. The joins
// text must end with a space, because WHERE follows %3 directly. Items without any count row are
// left out by the EXISTS test.
TDataSet* TDtMdRequestEdt::GetRqstItmRepDS(int rqstId) {
  FRepPrmDescr.clear();
  return BuildSel(QStringLiteral("SELECT RqstItm.RQSTI_ID, RqstItm.RQST_ID, RqstItm.PRFS_ID, RqstItm.FCTHRMSET_ID, "
                                 "RqstItm.WRKKNDSET_ID, RqstItm.RQSTI_REC_NMB, %1, Prfs.PRFS_CD, Prfs.PRFS_NAME, "
                                 "FctHrm.WRKENVSET_DESCR AS FCTHRMSET_DESCR, WrkKnd.WRKENVSET_DESCR AS WRKKNDSET_DESCR, "
                                 "CAST(ItmCnt.RQSTI_CNT AS INTEGER) AS RQSTI_CNT_RQST, %2 AS C_PRSSL_CNT "
                                 "FROM REQUESTITM RqstItm INNER JOIN REQUEST Rqst ON (Rqst.RQST_ID = RqstItm.RQST_ID) %3"
                                 "WHERE (RqstItm.RQST_ID = %4) AND EXISTS (SELECT RqstItmCnt.RQSTIC_ID FROM REQUESTITMCNT "
                                 "RqstItmCnt WHERE RqstItmCnt.RQSTI_ID = RqstItm.RQSTI_ID) ORDER BY RqstItm.RQSTI_REC_NMB")
                      .arg(QLatin1String(cRqstCols), QLatin1String(cItmFactCnt), QLatin1String(cItmJoins))
                      .arg(rqstId));
}

// Does not use BuildSel: the price of each service comes from a separate lookup, so the rows are
// put together one by one. IBqryRead2 walks the services while IBqryRead3 serves the lookups, so
// the open cursor is not disturbed.
TDataSet* TDtMdRequestEdt::GetRqstItmUslRepDS(int rqstiId, const TRqstItmCnt& group) {
  TIBQuery* q = FQry->IBqryRead2();
  q->Close();
  q->SetSQL(QStringLiteral("SELECT RqstItm.FCTHRMSET_ID, RqstItm.WRKKNDSET_ID, Rqst.TPP_ID, Rqst.RQST_DT_CALC, "
                           "Prfs.PRFS_CD, Prfs.PRFS_NAME, FctHrm.WRKENVSET_DESCR AS FCTHRMSET_DESCR, "
                           "WrkKnd.WRKENVSET_DESCR AS WRKKNDSET_DESCR FROM REQUESTITM RqstItm INNER JOIN REQUEST Rqst ON "
                           "(Rqst.RQST_ID = RqstItm.RQST_ID) %1WHERE RqstItm.RQSTI_ID = %2")
                .arg(QLatin1String(cItmJoins))
                .arg(rqstiId));
  q->Open();
  if (q->IsEmpty()) {
    q->Close();
    // PrintRqstRep catches this and shows the message, and no report opens.
    throw Exception(QStringLiteral("Элемент заявки не найден!"));
  }
  // The values are copied out now because q is closed and given another SQL text below.
  const QVariant tpp = Fld(q, "TPP_ID")->Value();
  const QDate dtCalc = Fld(q, "RQST_DT_CALC")->AsDate();
  const QString sex = VarToStr(group.Sex()).trimmed();
  // %3 is the line break and is used three times. The age note follows the sex directly, so a
  // group of sex "Ж" aged 40 or more ends in "Пол: Ж(40 лет и старше)"; for a younger group
  // nothing is added.
  FRepPrmDescr = QStringLiteral("Профессия: %1 %2%3Факторы вредности: %4%3Условия труда: %5%3Пол: %6%7")
                     .arg(Fld(q, "PRFS_CD")->AsString(), Fld(q, "PRFS_NAME")->AsString(), QStringLiteral("\r"),
                          Fld(q, "FCTHRMSET_DESCR")->AsString(), Fld(q, "WRKKNDSET_DESCR")->AsString(), sex,
                          group.AgeGe40() ? QStringLiteral("(40 лет и старше)") : QString());
  q->Close();
  // The services of the item's own nodes for both sexes, and for the group's sex of its age or all ages.
  const QString nodes = QStringLiteral(
      "SELECT DISTINCT U.USL_CD, U.USL_CD_JOIN, U.USL_NAME_JOIN FROM REQUESTITM RqstItm INNER JOIN WORKENVSETITM "
      "WrkEnvSetI ON ((WrkEnvSetI.WRKENVSET_ID = RqstItm.FCTHRMSET_ID) OR (WrkEnvSetI.WRKENVSET_ID = RqstItm.WRKKNDSET_ID)) "
      "INNER JOIN WORKENVUSL WrkEnvU ON (WrkEnvU.WRKENV_ID = WrkEnvSetI.WRKENV_ID) INNER JOIN USL U ON "
      "(U.USL_CD = WrkEnvU.USL_ID) WHERE (RqstItm.RQSTI_ID = %1) AND (WrkEnvU.USL_ID IS NOT NULL)")
                            .arg(rqstiId);
  QString sql = nodes + QStringLiteral(" AND (WrkEnvU.WRKENVU_SEX IS NULL)");
  // Without a sex only the services meant for both sexes are listed. Otherwise a group of 40 and
  // older takes rows with age flag 1 or 0, while a younger group takes only flag 0, as both halves
  // of the OR then test the same value. UNION drops services that both parts return.
  if (!sex.isEmpty())
    sql += QStringLiteral(" UNION ") + nodes +
           QStringLiteral(" AND (WrkEnvU.WRKENVU_SEX = %1) AND ((WrkEnvU.WRKENVU_AGE_GE_40 = %2) OR "
                          "(WrkEnvU.WRKENVU_AGE_GE_40 = 0))")
               .arg(SqlQuotedOrNull(sex))
               .arg(group.AgeGe40() ? 1 : 0);
  q->SetSQL(sql);
  q->Open();
  clDSSel = std::make_unique<TClientDataSet>(nullptr);
  clDSSel->SetName(QStringLiteral("clDSSel"));
  clDSSel->FieldDefs.Add(QStringLiteral("USL_CD_JOIN"), ftString, 32);
  clDSSel->FieldDefs.Add(QStringLiteral("USL_NAME_JOIN"), ftString, 320);
  clDSSel->FieldDefs.Add(QStringLiteral("USL_PRICE"), ftBCD, 4);
  clDSSel->CreateDataSet();
  std::set<QString> added;
  for (q->First(); !q->Eof(); q->Next()) {
    const QString code = Fld(q, "USL_CD_JOIN")->AsString();
    // DISTINCT covers the code, the joined code and the name together, so one joined code can
    // still arrive twice. The first row wins and later ones are skipped before a price is looked
    // up.
    if (!added.insert(code).second) continue;
    QVariant price;
    // The price is taken for the request's own TPP_ID and calculation date, not for today, with -1
    // as the institution when no globals are loaded.
    GetUslPriceByTpp(FQry->IBqryRead3(), Fld(q, "USL_CD")->AsInteger(), tpp, price, gGlbVar ? gGlbVar->LpuId : -1,
                     VarNull(), dtCalc);
    clDSSel->Append();
    Fld(clDSSel.get(), "USL_CD_JOIN")->SetAsString(code);
    Fld(clDSSel.get(), "USL_NAME_JOIN")->SetValue(Fld(q, "USL_NAME_JOIN")->Value());
    // A price that was not found is stored as null, so it stays distinct from a price of 0.
    Fld(clDSSel.get(), "USL_PRICE")->SetValue(VarIsClear(price) ? VarNull() : price);
    clDSSel->Post();
  }
  q->Close();
  clDSSel->MergeChangeLog();
  // The UNION has no ORDER BY, so the order of the printed rows comes from this index.
  clDSSel->SetIndexFieldNames(QStringLiteral("USL_CD_JOIN"));
  clDSSel->First();
  return clDSSel.get();
}

// Prints the service rows stored with the request in REQUESTUSL, not a new count over its cases.
// The CAST(NULL ...) columns reserve typed places that FillSel then fills with the sums.
TDataSet* TDtMdRequestEdt::GetRqstUslRepDS(int rqstId) {
  FRepPrmDescr.clear();
  BuildSel(QStringLiteral("SELECT RqstU.RQSTU_CNT_NORM, RqstU.RQSTU_CNT_DISC, RqstU.RQSTU_PRICE, %1, Rqst.RQST_DT_CALC, "
                          "Usl.USL_CD_JOIN, Usl.USL_NAME_JOIN, GetUslMdSpc.MDSPCSET_DESCR, "
                          "CAST(NULL AS NUMERIC(18, 2)) AS C_RQSTU_SM_NORM, CAST(NULL AS NUMERIC(18, 2)) AS C_RQSTU_SM_DISC, "
                          "CAST(NULL AS NUMERIC(18, 2)) AS C_RQSTU_SM_CALC FROM REQUESTUSL RqstU INNER JOIN REQUEST Rqst ON "
                          "(Rqst.RQST_ID = RqstU.RQST_ID) LEFT OUTER JOIN USL Usl ON (Usl.USL_CD = RqstU.USL_ID) LEFT OUTER "
                          "JOIN GET_USLMEDSPEC(RqstU.USL_ID) GetUslMdSpc ON (GetUslMdSpc.USL_ID_OUT = RqstU.USL_ID) "
                          "WHERE RqstU.RQST_ID = %2 ORDER BY Usl.USL_CD_JOIN, GetUslMdSpc.MDSPCSET_DESCR")
               .arg(QLatin1String(cRqstCols))
               .arg(rqstId));
  FillSel([](TDataSet* d) {
    const double price = Fld(d, "RQSTU_PRICE")->AsFloat();
    const double norm = Fld(d, "RQSTU_CNT_NORM")->AsFloat(), disc = Fld(d, "RQSTU_CNT_DISC")->AsFloat();
    Fld(d, "C_RQSTU_SM_NORM")->SetValue(price * norm);
    Fld(d, "C_RQSTU_SM_DISC")->SetValue(price * disc);
    // The discount count is added, so it lowers the sum only when it is negative: norm 10,
    // discount -2 and price 100 give 800.
    Fld(d, "C_RQSTU_SM_CALC")->SetValue((norm + disc) * price);
  });
  return clDSSel.get();
}

// PRSSL_GRP_ID is 0 for cases without an end date and 1 for finished ones. The same CASE leads the
// ORDER BY, which keeps each group together with the unfinished cases first; change both together.
TDataSet* TDtMdRequestEdt::GetPrsSlLstRepDS(int rqstId, bool calc) {
  FRepPrmDescr.clear();
  return BuildSel(QStringLiteral("SELECT PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE, PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, "
                                 "PrsSl.PRSSL_DT_PRSCRD_BEG, PrsSl.PRSSL_DT_PRSCRD_END, PrsSl.DSUN_CD, Rqst.RQST_NMB, "
                                 "Rqst.RQST_DT, Rqst.RQST_JOB_NAME, Rqst.RQST_DESCR, %1, CAST(CASE WHEN PrsSl.PRSSL_DT_END "
                                 "IS NOT NULL THEN 1 ELSE 0 END AS SMALLINT) AS PRSSL_GRP_ID %2WHERE (PrsSl.RQST_ID = %3)%4 "
                                 "ORDER BY CASE WHEN PrsSl.PRSSL_DT_END IS NOT NULL THEN 1 ELSE 0 END, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC")
                      .arg(QLatin1String(cPrsNameCols), QLatin1String(cPrsSlRepJoins))
                      .arg(rqstId)
                      .arg(CalcTail(calc)));
}

// Loads the cases with an empty PRSSL_SM and then runs one sum query per case, hence the wait
// cursor. Rows are ordered by department, profession and the two set descriptions before the
// patient's name, so patients with equal conditions stand together.
TDataSet* TDtMdRequestEdt::GetPrsSlWrkEnvLstRepDS(int rqstId, bool calc) {
  FRepPrmDescr.clear();
  TWaitCursor wait;
  BuildSel(QStringLiteral("SELECT PrsSl.PRS_CD, PrsSl.FCTHRMSET_ID, PrsSl.WRKKNDSET_ID, Rqst.RQST_NMB, Rqst.RQST_DT, "
                          "Rqst.RQST_JOB_NAME, Rqst.RQST_DESCR, Rqst.RQST_CF_CNTRCT, PrsSl.PRSSL_ID, %1, "
                          "CAST(JobPodr.JOB_NAME AS VARCHAR(240)) AS RQSTP_NAME, CAST(NULL AS DOUBLE PRECISION) AS PRSSL_SM "
                          "%2LEFT OUTER JOIN JOB JobPodr ON (JobPodr.JOB_ID = PrsSl.JOBPODR_ID) WHERE (PrsSl.RQST_ID = %3)%4 "
                          "ORDER BY JobPodr.JOB_NAME, ScSt.PRFS_NAME, FctHrm.WRKENVSET_DESCR, WrkKnd.WRKENVSET_DESCR, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC")
               .arg(QLatin1String(cPrsNameCols), QLatin1String(cPrsSlRepJoins))
               .arg(rqstId)
               .arg(CalcTail(calc)));
  // A second query object, separate from the one BuildSel loads the list with; it is reused for
  // each row's sum.
  TIBQuery* q = FQry->IBqryRead2();
  FillSel([&](TDataSet* d) {
    const int prsSlId = Fld(d, "PRSSL_ID")->AsInteger();
    // The calculation print sums plain prices, the other multiplies them by the contract
    // coefficient. The number is written in fixed form with eight decimals, so 0.85 becomes
    // 0.85000000, with a point whatever the locale, as SQL needs.
    const QString sum =
        calc ? QStringLiteral("SUM(PRSSLU_PRICE)")
             : QStringLiteral("SUM(PRSSLU_PRICE) * %1").arg(Fld(d, "RQST_CF_CNTRCT")->AsFloat(), 0, 'f', 8);
    // Only services both executed and paid count, so a discounted service adds nothing to the
    // patient's sum.
    const QVariant v = QryGetValue(q,
                                   QStringLiteral("SELECT %1 FROM PERSSLUCHUSL WHERE (PRSSL_ID = %2) AND "
                                                  "(PRSSLU_USL_EXEC = 1) AND (PRSSLU_USL_PAY = 1)")
                                       .arg(sum)
                                       .arg(prsSlId),
                                   0);
    // A clear result is stored as null, not as 0.
    Fld(d, "PRSSL_SM")->SetValue(VarIsClear(v) ? VarNull() : QVariant(v.toDouble()));
  });
  return clDSSel.get();
}

// Extends the on-screen summary with the request's columns. They are not aggregated, so each is
// repeated in the GROUP BY part; a column added to extra from Rqst needs the same there. The join
// to REQUEST is passed in because the base text has none.
TDataSet* TDtMdRequestEdt::GetPrsSlUslCalcRepDS(int rqstId) {
  FRepPrmDescr.clear();
  const QString extra = QStringLiteral(", %1, Rqst.RQST_DT_CALC, CAST(PrsSlU.PRSSLU_PRICE AS NUMERIC(18, 2)) AS USLPR_PRICE, "
                                       "CAST(NULL AS VARCHAR(160)) AS C_MDSPC_JOIN_DESCR, CAST(NULL AS NUMERIC(18, 2)) AS "
                                       "C_USL_SM_NORM, CAST(NULL AS NUMERIC(18, 2)) AS C_USL_SM_DISC, CAST(NULL AS "
                                       "NUMERIC(18, 2)) AS C_USL_SM_CALC")
                            .arg(QLatin1String(cRqstCols));
  BuildSel(RqstSql(QString::fromLatin1(cPrsSlUslCalcSql)
                       .arg(extra, QStringLiteral(" INNER JOIN REQUEST Rqst ON (Rqst.RQST_ID = PrsSl.RQST_ID)"),
                            QStringLiteral(", Rqst.RQST_NMB, Rqst.RQST_DT, Rqst.RQST_JOB_NAME, Rqst.RQST_DESCR, "
                                           "Rqst.RQST_WMN_BEF_40_CNT, Rqst.RQST_WMN_AFT_40_CNT, Rqst.RQST_DT_CALC")),
                   rqstId));
  // The same arithmetic as the on-screen calculated fields, but on the price cast to two decimals,
  // so the sums match the price printed beside them.
  FillSel([](TDataSet* d) {
    const double price = Fld(d, "USLPR_PRICE")->AsFloat();
    const double cnt = Fld(d, "USL_CNT_CALC")->AsFloat(), disc = Fld(d, "USL_CNT_DISC")->AsFloat();
    Fld(d, "C_USL_SM_NORM")->SetValue(price * cnt);
    Fld(d, "C_USL_SM_DISC")->SetValue(price * disc);
    Fld(d, "C_USL_SM_CALC")->SetValue((cnt + disc) * price);
  });
  return clDSSel.get();
}

// Reuses the on-screen text with two decimals and the quantity multiplied by its count. The sums
// are computed in SQL, so no FillSel pass is needed, and the join stays empty because the base
// text already joins REQUEST.
TDataSet* TDtMdRequestEdt::GetPrsSlUslFactRepDS(int rqstId) {
  FRepPrmDescr.clear();
  return BuildSel(RqstSql(QString::fromLatin1(cPrsSlUslFactSql)
                              .arg(QStringLiteral(", %1, Rqst.RQST_DT_CALC").arg(QLatin1String(cRqstCols)), QString(),
                                   QStringLiteral(", Rqst.RQST_NMB, Rqst.RQST_DT, Rqst.RQST_JOB_NAME, Rqst.RQST_DESCR, "
                                                  "Rqst.RQST_WMN_BEF_40_CNT, Rqst.RQST_WMN_AFT_40_CNT, Rqst.RQST_DT_CALC"),
                                   QStringLiteral("2"), QStringLiteral("GetQtty.VISUSL_QTTY_CNT")),
                          rqstId));
}

// Writes the number into the text because BuildSel sets no parameters. Every occurrence of
// :RQST_ID is replaced, including one at the start of a longer parameter name, so the SQL must not
// contain such a name.
QString TDtMdRequestEdt::RqstSql(const QString& sql, int rqstId) {
  return QString(sql).replace(QStringLiteral(":RQST_ID"), QString::number(rqstId));
}

// Finds the template first, so a missing one costs no query, then builds the data, sets the texts
// and shows the preview. False means that no template was found, the build threw or it returned
// null; true means the preview was shown, not that anything was printed.
bool TDtMdRequestEdt::PrintRqstRep(const QString& templateName, const QString& title,
                                   const std::function<TDataSet*()>& build) {
  // Cleared before the search, so a failed search does not leave the path of the previous report
  // behind.
  gReportPrm.RepFileName.Clear();
  QString path, err;
  if (!GetReportFilePath(gGlbVar ? gGlbVar->LpuCd : QString(), templateName, path, err)) {
    ShowErrorMsg(err);
    return false;
  }
  // Only the stored copy is cut to 240 characters; the template is loaded from the full path.
  gReportPrm.RepFileName.Set(path.left(240));
  TDataSet* ds = nullptr;
  try {
    ds = build();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  if (!ds) return false;
  FRepTitle = title;
  TLPU lpu(FDtMdObj);
  lpu.SetId(gGlbVar ? gGlbVar->LpuId : -1);
  // An institution that cannot be loaded gives an empty name and does not stop the print.
  FLpuName = lpu.Load() ? lpu.LpuName() : QString();
  frxDBDSSel->SetDataSet(ds);
  frxReport->ClearDataSets();
  frxReport->AddDataSet(frxDBDSSel.get());
  frxReport->LoadFromFile(path, true);
  frxReport->ShowReport();
  // The links are undone from the outside in: the report lets go of the link, the link of the
  // dataset, and only then is the dataset destroyed. Freeing clDSSel earlier would leave
  // frxDBDSSel pointing at a deleted object.
  frxReport->ClearDataSets();
  frxDBDSSel->SetDataSet(nullptr);
  clDSSel.reset();
  return true;
}
