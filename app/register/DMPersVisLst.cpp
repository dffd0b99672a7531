/*
 * Builds the journal's statements from fixed templates and reloads a patient's visits as the
 * cursor moves through the patients. OpenPrsLst stores the period, doctor filter and payment type
 * and opens IBqryPers; its scroll handler calls OpenVisLst, which takes the institution and
 * patient from the current row and reopens both visit queries with the stored values. The visit
 * queries therefore match the list only after OpenPrsLst has run. GetPrsCount shares the list's
 * conditions but stores nothing, so it can run without disturbing the open journal.
 */
#include "DMPersVisLst.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <memory>

namespace {

// The joins of the doctor filter after VISITMED VisMd; without the filter
// they would only repeat rows that DISTINCT removes again.
const char* const cDoctJoin =
    "LEFT OUTER JOIN MEDPERSSETITM MdPrsSetItm ON (MdPrsSetItm.MDPRSSET_ID = VisMd.MDPRSSET_ID) "
    "LEFT OUTER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) ";

// The policy of the payment type must be the patient's one policy of it.
QString LatestPolicy() {
  // Starts with AND, so it has to follow another condition. Both tests of the payment type use the
  // one name :TppCd, which is set once.
  return QStringLiteral(" AND (PrsIns.TPP_CD = :TppCd) AND ") + SqlOnePolicyCond("PrsIns", "P1.TPP_CD = :TppCd");
}

// %1 takes the doctor joins or nothing, %2 the conditions of PrsFilter. Names are those valid
// today, not on the visit day. The inner join on PERSINS leaves out patients without a policy, and
// DISTINCT folds a patient's many visits together, since no visit column except the institution is
// selected.
const char* const cPrsSql =
    "SELECT DISTINCT Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
    "GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, VisMd.LPU_ID, PrsIns.PRSINS_POLICY_SER, PrsIns.PRSINS_POLICY_NMB, "
    "InsCmp.RGN_CD, InsCmp.INSC_CDE, InsCmp.INSC_NAME FROM VISITMED VisMd "
    "INNER JOIN PERSON Prs ON (Prs.PRS_CD = VisMd.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(VisMd.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = VisMd.PRS_CD) "
    "INNER JOIN PERSINS PrsIns ON (PrsIns.PRS_CD = Prs.PRS_CD) "
    "LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD) %1"
    "WHERE %2 ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, Prs.PRS_DT_BITH";

// The outer joins of the list are left out because they cannot remove a patient; PERSINS stays
// because the policy condition refers to it.
const char* const cCountSql =
    "SELECT COUNT(DISTINCT VisMd.PRS_CD) FROM VISITMED VisMd INNER JOIN PERSINS PrsIns ON (PrsIns.PRS_CD = VisMd.PRS_CD) "
    "%1WHERE %2";

// The services outside any case with their main diagnosis and payment type.
const char* const cVisMedSql =
    "SELECT DISTINCT VisMd.VISMD_CD, VisMd.VIS_DT, VisMd.MDPRSSET_ID, VisDS.DSUN_CD AS DSUN_CD_MAIN, VisUsl.TPP_CD, "
    "U.USL_CD_JOIN, U.USL_NAME_JOIN, MdPrsSet.MDPRSSET_DESCR FROM VISITMED VisMd "
    "LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) "
    "LEFT OUTER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) %1"
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) "
    "WHERE (VisMd.LPU_ID = :LpuId) AND (VisMd.PRS_CD = :PrsCd) AND %3%2 "
    "AND (VisUsl.PRSSL_ID IS NULL) AND (VisDS.DSTP_CD = 1) AND (VisUsl.TPP_CD = :TppCd) ORDER BY VisMd.VIS_DT";

// Every visit of a case that has a visit of the institution in the period,
// with the case's service and payment type.
const char* const cVisMedSlSql =
    "SELECT DISTINCT VisMd.VISMD_CD, VisMd.VIS_DT, VisMd.MDPRSSET_ID, VisDS.DSUN_CD AS DSUN_CD_MAIN, VisUsl.PRSSL_ID, "
    "VisUsl.PRSSL_CLOSED, PrsSl.TPP_CD, U.USL_CD_JOIN, U.USL_NAME_JOIN, MdPrsSet.MDPRSSET_DESCR, PrsSl.PRSSL_DT_END "
    "FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) "
    "INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
    "INNER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = VisUsl.PRSSL_ID) "
    "INNER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD) %1"
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) "
    "WHERE (VisMd.PRS_CD = :PrsCd) AND (VisUsl.PRSSL_ID IS NOT NULL) AND (VisDS.DSTP_CD = 1) AND (PrsSl.TPP_CD = :TppCd)%2 "
    "AND (((VisMd.LPU_ID = :LpuId) AND %3) OR EXISTS (SELECT VisMd2.VISMD_CD "
    "FROM VISITMED VisMd2 INNER JOIN VISITUSL VisUsl2 ON (VisUsl2.VISMD_CD = VisMd2.VISMD_CD) "
    "WHERE (VisMd2.LPU_ID = :LpuId) AND %4 AND (VisUsl2.PRSSL_ID = VisUsl.PRSSL_ID))) "
    "ORDER BY VisMd.VIS_DT";

// The filter text names DoctSpc, so joins and filter must come from the same string: a filter
// without its joins would refer to an alias the statement does not have.
QString DoctJoin(const QString& doctFilter) { return doctFilter.isEmpty() ? QString() : QLatin1String(cDoctJoin); }

// The visits of alias in the period's days, the last one at any hour.
QString VisPeriod(const char* alias) {
  // The alias is a parameter because the case statement tests the period twice, on VisMd and on
  // VisMd2 of its subquery, with the same two dates.
  return SqlDayPeriodCond(QLatin1String(alias) + QStringLiteral(".VIS_DT"), QStringLiteral(":DtBeg"),
                          QStringLiteral(":DtEnd"));
}

void SizeNames(TDataSet* ds) {
  for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC"}) ds->FieldByName(QLatin1String(f))->SetSize(40);
}

void SetVisFields(TDataSet* ds) {
  // The 0 in the mask keeps the dot out of the stored value: J459 is shown as J45.9.
  ds->FieldByName(QStringLiteral("DSUN_CD_MAIN"))->SetEditMask(QStringLiteral("aaa.aaaa;0;_"));
  ds->FieldByName(QStringLiteral("MDPRSSET_DESCR"))->SetSize(1024);
}

}  // namespace

QString JournalIdList(const QString& idSet) { return CheckedIdList(idSet); }

QString JournalIdFilter(const QString& column, const QString& idSet) {
  const QString ids = JournalIdList(idSet);
  // For DoctSpc.DOCT_ID and "3,7" this gives " AND (DoctSpc.DOCT_ID IN (3, 7))", ready to be
  // appended to an existing condition.
  return ids == QLatin1String("-1") ? QString() : QStringLiteral(" AND (%1 IN (%2))").arg(column, ids);
}

TDtMdPersVisLst::TDtMdPersVisLst(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), FDtBeg(Today()), FDtEnd(Today()) {
  IBqryPers = new TIBQuery(this);
  IBqryPers->SetName(QStringLiteral("IBqryPers"));
  IBqryPers->AddField(QStringLiteral("C_INSC_DESCR"), ftString, 160, fkCalculated);
  // Region 45, code 45001 and name Alfa give "45:45001 Alfa"; the cut at 160 matches the size the
  // field was added with.
  IBqryPers->OnCalcFields = [](TDataSet* ds) {
    const auto s = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); };
    ds->FieldByName(QStringLiteral("C_INSC_DESCR"))
        ->SetAsString(QStringLiteral("%1:%2 %3").arg(s("RGN_CD"), s("INSC_CDE"), s("INSC_NAME")).left(160));
  };
  IBqryPers->AfterOpen = &SizeNames;
  // Visit rows belong to a patient of the list, so they must not outlive it. The handler uses two
  // queries created further down, which works because it runs only on a later close.
  IBqryPers->AfterClose = [this](TDataSet*) {
    IBqryVisMed->Close();
    IBqryVisMedSl->Close();
  };
  IBqryVisMed = new TIBQuery(this);
  IBqryVisMed->SetName(QStringLiteral("IBqryVisMed"));
  IBqryVisMed->AfterOpen = &SetVisFields;
  IBqryVisMedSl = new TIBQuery(this);
  IBqryVisMedSl->SetName(QStringLiteral("IBqryVisMedSl"));
  IBqryVisMedSl->AddField(QStringLiteral("C_PRSSL_CLOSED"), ftString, 2, fkCalculated);
  IBqryVisMedSl->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_PRSSL_CLOSED"))
        ->SetAsString(ds->FieldByName(QStringLiteral("PRSSL_CLOSED"))->AsInteger() == 1 ? QStringLiteral("Да")
                                                                                           : QString());
  };
  IBqryVisMedSl->AfterOpen = &SetVisFields;
  Qry = new TDtMdQry(this, dtMdObj);
  // Both calls receive this object and not a single query, so they come after all queries have
  // been created as its children.
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  SetAfterScrollEnabled(true);
}

// AfterClose is detached first so that closing the patients no longer reaches for the visit
// queries during teardown. The queries themselves are children and are deleted by QObject after
// this body.
TDtMdPersVisLst::~TDtMdPersVisLst() {
  IBqryPers->AfterClose = nullptr;
  IBqryPers->Close();
}

void TDtMdPersVisLst::SetAfterScrollEnabled(bool on) {
  // Switching the reload on again loads nothing by itself: the visits stay as they were until the
  // next scroll or a direct call of OpenVisLst.
  IBqryPers->AfterScroll = on ? TDataSet::TDataSetNotify([this](TDataSet*) { OpenVisLst(); }) : nullptr;
}

QString TDtMdPersVisLst::PrsFilter(const QString& doctFilter, const QString& podrFilter) {
  // The period condition carries no AND of its own, while each piece after it is either empty or
  // begins with one. That is why an unrestricted doctor or department list simply vanishes from
  // the text.
  return QStringLiteral("(VisMd.LPU_ID = :LpuId) AND ") + VisPeriod("VisMd") + podrFilter +
         doctFilter + LatestPolicy();
}

// The end date comes before the start date, as in the public methods; both are QDate, so the
// compiler does not notice a swap.
void TDtMdPersVisLst::BindPrsParams(TIBQuery* q, int lpuId, int tppCd, const QDate& dtEnd, const QDate& dtBeg) {
  q->ParamByName(QStringLiteral("LpuId")).SetAsInteger(lpuId);
  q->ParamByName(QStringLiteral("TppCd")).SetAsInteger(tppCd);
  q->ParamByName(QStringLiteral("DtBeg")).SetAsDate(dtBeg);
  q->ParamByName(QStringLiteral("DtEnd")).SetAsDate(dtEnd);
}

bool TDtMdPersVisLst::OpenPrsLst(int lpuId, int tppCd, const QString& doctIdSet, const QString& podrIdSet,
                                 const QDate& dtEnd, const QDate& dtBeg) {
  // Stored before the query opens, because the scroll handler reads these values through
  // OpenVisLst. The department list is not stored: it restricts the patients but not the visits
  // shown for them.
  FDtBeg = dtBeg;
  FDtEnd = dtEnd;
  FDoctIdSet = doctIdSet;
  FTppCd = tppCd;
  FDoctFilter = JournalIdFilter(QStringLiteral("DoctSpc.DOCT_ID"), doctIdSet);
  auto indic = std::make_unique<TfrmIndic>();
  indic->SetMaxValue(2);
  indic->SetStatusText(QStringLiteral("Открытие НД..."));
  indic->show();
  try {
    indic->StepIt();
    IBqryPers->Close();
    // Kept for SqlText() before the open, so the text is there even when the open fails; it holds
    // parameter names, not their values.
    FSqlText = QString::fromLatin1(cPrsSql)
                   .arg(DoctJoin(FDoctFilter),
                        PrsFilter(FDoctFilter, JournalIdFilter(QStringLiteral("VisMd.PODR_ID"), podrIdSet)));
    IBqryPers->SetSQL(FSqlText);
    BindPrsParams(IBqryPers, lpuId, tppCd, dtEnd, dtBeg);
    IBqryPers->Open();
    indic->StepIt();
    return true;
  } catch (const std::exception& e) {
    // The progress window goes away before the error is reported, so that it does not stay in
    // front of the message.
    indic.reset();
    AppHandleException(this, e);
    return false;
  }
}

int TDtMdPersVisLst::GetPrsCount(int lpuId, int tppCd, const QString& doctIdSet, const QString& podrIdSet,
                                 const QDate& dtEnd, const QDate& dtBeg) {
  // A reading query shared through Qry: whatever was open on it is closed here, and it is left
  // closed on both paths.
  TIBQuery* q = Qry->IBqryRead1();
  try {
    q->Close();
    const QString doct = JournalIdFilter(QStringLiteral("DoctSpc.DOCT_ID"), doctIdSet);
    q->SetSQL(QString::fromLatin1(cCountSql)
                  .arg(DoctJoin(doct), PrsFilter(doct, JournalIdFilter(QStringLiteral("VisMd.PODR_ID"), podrIdSet))));
    BindPrsParams(q, lpuId, tppCd, dtEnd, dtBeg);
    q->Open();
    const int n = q->Field(0)->AsInteger();
    q->Close();
    return n;
  } catch (const std::exception& e) {
    q->Close();
    AppHandleException(this, e);
    return 0;
  }
}

// Errors are handled per query, so a failure of the first visit query does not keep the second
// from being loaded. The statement is added to the message because its text depends on the chosen
// filters.
void TDtMdPersVisLst::OpenVisQuery(TIBQuery* q, const QString& sql, int lpuId, int prsCd) {
  try {
    q->SetSQL(sql);
    q->ParamByName(QStringLiteral("LpuId")).SetAsInteger(lpuId);
    q->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prsCd);
    q->ParamByName(QStringLiteral("TppCd")).SetAsInteger(FTppCd);
    q->ParamByName(QStringLiteral("DtBeg")).SetAsDate(FDtBeg);
    q->ParamByName(QStringLiteral("DtEnd")).SetAsDate(FDtEnd);
    q->Open();
  } catch (const std::exception& e) {
    AppHandleException(this, Exception(ExceptionMessage(e) + QLatin1Char('\n') + sql));
  }
}

void TDtMdPersVisLst::OpenVisLst() {
  // Without a current patient both visit lists are emptied, and the callback still runs so that
  // the window can follow.
  if (!IBqryPers->Active() || IBqryPers->IsEmpty()) {
    IBqryVisMed->Close();
    IBqryVisMedSl->Close();
    if (OnVisLstOpened) OnVisLstOpened();
    return;
  }
  const int lpuId = IBqryPers->FieldByName(QStringLiteral("LPU_ID"))->AsInteger();
  const int prsCd = IBqryPers->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
  {
    // The inner block ends the wait cursor before OnVisLstOpened runs.
    TWaitCursor wait;
    const QString join = DoctJoin(FDoctFilter);
    // The template places the period (%3) before the doctor filter (%2), since the filter begins
    // with AND and must have a condition in front of it.
    OpenVisQuery(IBqryVisMed, QString::fromLatin1(cVisMedSql).arg(join, FDoctFilter, VisPeriod("VisMd")), lpuId, prsCd);
    OpenVisQuery(IBqryVisMedSl,
                 QString::fromLatin1(cVisMedSlSql).arg(join, FDoctFilter, VisPeriod("VisMd"), VisPeriod("VisMd2")),
                 lpuId, prsCd);
  }
  if (OnVisLstOpened) OnVisLstOpened();
}
