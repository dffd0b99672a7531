/*
 * Shows a patient's treatment courses as a tree with the details of the current one, lists the
 * courses of a period, and deletes courses or moves them under a parent. OpenPrsCsTree copies its
 * select into the client table FTree; a scroll there runs TreeAfterScroll, which reopens FPrsCs,
 * whose open and close events take the day, operation and diagnosis queries along. FScrollOn mutes
 * that chain while the tree is loading. Many reads go through ReadQuery on two shared queries, so
 * a read nested in a loop needs the other query. Deleting and moving run their statements inside
 * RunInWriteTrans on the shared write transaction.
 */
#include "DMPersCurs.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcAcc.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidConst.h"
#include "PrsCsInpTpLst.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTreeWidget>

namespace {

using TParams = std::vector<std::pair<QString, QVariant>>;

// C_HAS_CHILD looks for subordinates without regard to LPU_ID, while the tree itself is limited to
// one, so it can be 1 on a node with no children here. USER_REESTR_ENABLED depends on the
// connected user and not on the course, so it is the same on each row.
const QString cTreeSql = QStringLiteral(
    "SELECT DISTINCT PrsCs.PRSCS_CD, PrsCs.PRSCS_ID_PAR, PrsCs.PRSCS_DT_BEG, PrsCs.PRSCS_DT_END, PrsCs.PRSCS_NMB, "
    "PrsCs.PRSCS_DAY_CNT, PrsCs.PRSCS_CLOSED, PrsCs.MDHLPFRM_ID, PrsCs.OSSIDHD_ID, OssidHdItm.OSSIDHDITM_CLOSED, "
    "OssidHdItm.OSSIDHDITM_EDIT_CLOSED, CALCVISAGE(Prs.PRS_DT_BITH, PrsCs.PRSCS_DT_BEG) AS PRSCS_AGE, "
    "(SELECT FIRST 1 REESTR_ENABLED FROM USGRANT WHERE USER_NAME = CURRENT_USER) AS USER_REESTR_ENABLED, "
    "CAST(IIF(EXISTS (SELECT 1 FROM PERSCURS Child WHERE Child.PRSCS_ID_PAR = PrsCs.PRSCS_CD), 1, 0) AS SMALLINT) "
    "AS C_HAS_CHILD, UslGrp.USLGRP_FIRST_LAST_ONE_DAY, UslGrp.USLGRP_PRSCS_DT_SEL "
    "FROM PERSCURS PrsCs "
    "LEFT OUTER JOIN OSSIDHDITM OssidHdItm ON (OssidHdItm.OSSIDHDITM_ID = PrsCs.OSSIDHD_ID) "
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) "
    "LEFT OUTER JOIN USLGRP UslGrp ON (UslGrp.USLGRP_CD = PrsCs.USLGRP_ID) "
    "WHERE (PrsCs.LPU_ID = :LPU) AND (PrsCs.PRS_CD = :PRS) ORDER BY PrsCs.PRSCS_DT_BEG, PrsCs.PRSCS_NMB");

// The fields of the tree table, in the order of the tree query's columns.
const std::pair<const char*, TFieldType> cTreeFields[] = {
    {"PRSCS_CD", ftInteger},         {"PRSCS_ID_PAR", ftInteger},           {"PRSCS_DT_BEG", ftDateTime},
    {"PRSCS_DT_END", ftDateTime},    {"PRSCS_NMB", ftInteger},              {"PRSCS_DAY_CNT", ftInteger},
    {"PRSCS_CLOSED", ftInteger},     {"MDHLPFRM_ID", ftInteger},            {"OSSIDHD_ID", ftInteger},
    {"OSSIDHDITM_CLOSED", ftInteger}, {"OSSIDHDITM_EDIT_CLOSED", ftInteger}, {"PRSCS_AGE", ftInteger},
    {"USER_REESTR_ENABLED", ftInteger}, {"C_HAS_CHILD", ftInteger},         {"USLGRP_FIRST_LAST_ONE_DAY", ftInteger},
    {"USLGRP_PRSCS_DT_SEL", ftInteger}};

// The joins are outer so that a course with unfilled references still returns its row. PODR, LPU
// and USL are joined twice under different aliases, for the two references each serves. The raw
// codes are selected beside the names because PrsCsCalcFields tests them for null.
const QString cPrsCsSql = QStringLiteral(
    "SELECT DISTINCT PrsCs.PRSCS_CD, PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG, PrsCs.PRSCS_DT_END, PrsCs.PRSCS_HIST_NMB, "
    "PrsCs.HSPGL_CD, PrsCs.USL_ID, PrsCs.TPP_CD, PrsCs.PRSDIR_CD, PrsCs.PRSCS_PRICE_DAY, PrsCs.OSSIDACCTP_ID, "
    "PrsCs.LPU_ID_OUT, PrsCs.PODR_ID, PrsCs.PODR_ID_OUT, PrsCs.PRSCS_NMB, PrsCs.PRSCS_DAY_CNT, PrsCs.PRSCSINPTP_ID, "
    "PrsCs.RSLTOBR_ID, PrsCs.ISHDZAB_ID, PrsCs.PRFMD_ID, PrsCs.CNTRCTANNX_ID, PrsCs.USL_ID_DAY, PrsCs.USLGRP_ID, "
    "PrsCs.MDHLPFRM_ID, CALCVISAGE(Prs.PRS_DT_BITH, PrsCs.PRSCS_DT_BEG) AS PRSCS_AGE, "
    "Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, PodrOut.PODR_CD_JOIN AS PODR_CD_JOIN_OUT, "
    "PodrOut.PODR_NAME_JOIN AS PODR_NAME_JOIN_OUT, PrsDir.PRSDIR_DT, LpuDir.LPU_NAME AS LPU_NAME_DIR, "
    "LpuOut.LPU_NAME AS LPU_NAME_OUT, PrsCs.MDPRSSET_ID, MdPrsSet.MDPRSSET_DESCR, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
    "U.USLTP_ID, U.SELR_CD, U.USL_CD_EXT, UDay.USL_CD_JOIN AS USL_CD_JOIN_DAY, UDay.USL_NAME_JOIN AS USL_NAME_JOIN_DAY, "
    "Tpp.TPP_NAME, HspGl.HSPGL_NAME, RsltObr.RSLTOBR_NAME, IshdZab.ISHDZAB_NAME, PrfMd.PRFMD_NAME, "
    "SpcOcc.SPCOCCUR_CD_SET, SpcOcc.SPCOCCUR_NAME_SET, Cntrct.CNTRCT_NMB_REG, Cntrct.CNTRCT_DT_BEG, "
    "Cntrct.CNTRCT_DT_END, Cntrct.USLPRICETP_ID, CntrctAnnx.CNTRCTANNX_NMB, UslGrp.USLGRP_FIRST_LAST_ONE_DAY, "
    "UslGrp.USLGRP_PRSCS_DT_SEL, UslGrp.USLGRP_NAME, Csg.CSG_NMB, Csg.CSG_NAME "
    "FROM PERSCURS PrsCs "
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) "
    "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = PrsCs.PODR_ID) "
    "LEFT OUTER JOIN PODR PodrOut ON (PodrOut.PODR_ID = PrsCs.PODR_ID_OUT) "
    "LEFT OUTER JOIN PERSDIR PrsDir ON (PrsDir.PRSDIR_CD = PrsCs.PRSDIR_CD) "
    "LEFT OUTER JOIN LPU LpuDir ON (LpuDir.LPU_ID = PrsDir.LPU_ID) "
    "LEFT OUTER JOIN LPU LpuOut ON (LpuOut.LPU_ID = PrsCs.LPU_ID_OUT) "
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = PrsCs.MDPRSSET_ID) "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) "
    "LEFT OUTER JOIN USL UDay ON (UDay.USL_CD = PrsCs.USL_ID_DAY) "
    "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsCs.TPP_CD) "
    "LEFT OUTER JOIN HOSPGOAL HspGl ON (HspGl.HSPGL_CD = PrsCs.HSPGL_CD) "
    "LEFT OUTER JOIN RSLTOBR RsltObr ON (RsltObr.RSLTOBR_ID = PrsCs.RSLTOBR_ID) "
    "LEFT OUTER JOIN ISHODZAB IshdZab ON (IshdZab.ISHDZAB_ID = PrsCs.ISHDZAB_ID) "
    "LEFT OUTER JOIN PRFMED PrfMd ON (PrfMd.PRFMD_ID = PrsCs.PRFMD_ID) "
    "LEFT OUTER JOIN GET_PRSCSSPCOCCUR_CD_SET(PrsCs.PRSCS_CD) SpcOcc ON (SpcOcc.PRSCS_ID_OUT = PrsCs.PRSCS_CD) "
    "LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = PrsCs.CNTRCTANNX_ID) "
    "LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) "
    "LEFT OUTER JOIN USLGRP UslGrp ON (UslGrp.USLGRP_CD = PrsCs.USLGRP_ID) "
    "LEFT OUTER JOIN CLINSTATGRP Csg ON (Csg.CSG_ID = U.CSG_ID) "
    "WHERE (PrsCs.PRSCS_CD = :PRSCS_CD)");

// The parameter is named after the tree's key field on purpose: this query and the other three
// details have FTreeSrc as data source, which supplies PRSCS_CD from the current tree row.
// Renaming it would break that link.
const QString cDtSql =
    QStringLiteral("SELECT PRSCSDT_DT FROM PERSCURSDT WHERE PRSCS_ID = :PRSCS_CD ORDER BY PRSCSDT_DT");

const QString cOpSql = QStringLiteral(
    "SELECT PrsCsOp.PRSCS_ID, PrsCsOp.OPER_ID, PrsCsOp.PRSCSOP_DT_BEG, PrsCsOp.PRSCSOP_DT_END, PrsCsOp.PRSCSOP_CNT, "
    "Op.OPER_CD, Op.OPER_NAME, U.USL_CD_JOIN, U.USL_NAME_JOIN FROM PERSCURSOPER PrsCsOp "
    "LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = PrsCsOp.OPER_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = PrsCsOp.USL_ID) "
    "WHERE PrsCsOp.PRSCS_ID = :PRSCS_CD ORDER BY PrsCsOp.PRSCSOP_DT_BEG, Op.OPER_CD, U.USL_CD_JOIN");

// A table name cannot be bound as a parameter, so it is put into the text; the constructor passes
// two literals. The inner join leaves out a diagnosis code missing from DIAGNS, and a DSTP_ID
// outside 1 to 3 gives a null DSTP_NAME.
QString DgnsSql(const char* table) {
  return QStringLiteral(
             "SELECT D.DSUN_CD, D.DSTP_ID, Dgns.DS_NAME_JOIN, CAST(CASE D.DSTP_ID WHEN 1 THEN 'Основной' "
             "WHEN 2 THEN 'Сопутствующий' WHEN 3 THEN 'Осложняющий' END AS VARCHAR(24)) AS DSTP_NAME "
             "FROM %1 D INNER JOIN DIAGNS Dgns ON (Dgns.DSUN_CD = D.DSUN_CD) "
             "WHERE D.PRSCS_ID = :PRSCS_CD ORDER BY D.DSUN_CD")
      .arg(QLatin1String(table));
}

// The %1 before ORDER BY is kept for the period condition of OpenPrsCsPeriodLst. The test for
// DSTP_ID 1 or null stands in the join and not in WHERE, so a course without such an end diagnosis
// stays in the list with empty diagnosis columns. Names and sex come from GET_PERSHIST for the
// course's begin date, the birth date from PERSON.
const QString cLstSql = QStringLiteral(
    "SELECT DISTINCT PrsCs.PRSCS_CD, PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG, PrsCs.PRSCS_DT_END, PrsCs.PRSCS_HIST_NMB, "
    "PrsCs.TPP_CD, Tpp.TPP_NAME, PrsCs.USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USLGRP_CD, U.CSG_ID, "
    "Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, PrsCs.ISHDZAB_ID, IshdZab.ISHDZAB_NAME, PrsCs.PRSCS_NMB, Rgn.RGNTP_CD, "
    "Dgns.DS_CD_JOIN AS DS_CD_JOIN_OUT, Dgns.DS_NAME_JOIN AS DS_NAME_JOIN_OUT, PrsCsDgnsEnd.DSUN_CD AS DSUN_CD_OUT, "
    "MdPrsSet.MDPRSSET_DESCR, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
    "Prs.PRS_DT_BITH, GetPrsHist.PRS_SEX "
    "FROM PERSCURS PrsCs "
    "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = PrsCs.PODR_ID) "
    "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsCs.TPP_CD) "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) "
    "LEFT OUTER JOIN ISHODZAB IshdZab ON (IshdZab.ISHDZAB_ID = PrsCs.ISHDZAB_ID) "
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = PrsCs.PRS_CD) "
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = PrsCs.MDPRSSET_ID) "
    "LEFT OUTER JOIN PERSINS PrsIns ON (PrsIns.PRS_CD = PrsCs.PRS_CD) AND (PrsIns.TPP_CD = PrsCs.TPP_CD) "
    "LEFT OUTER JOIN INSCOMP InsComp ON (InsComp.INSC_CD = PrsIns.INSC_CD) "
    "LEFT OUTER JOIN REGION Rgn ON (Rgn.RGN_CD = InsComp.RGN_CD) "
    "LEFT OUTER JOIN PERSCURSDIAGNSEND PrsCsDgnsEnd ON (PrsCsDgnsEnd.PRSCS_ID = PrsCs.PRSCS_CD) AND "
    "((PrsCsDgnsEnd.DSTP_ID = 1) OR (PrsCsDgnsEnd.DSTP_ID IS NULL)) "
    "LEFT OUTER JOIN DIAGNS Dgns ON (Dgns.DSUN_CD = PrsCsDgnsEnd.DSUN_CD) "
    "WHERE (PrsCs.LPU_ID = :LPU) AND ") +
    SqlOnePolicyCond("PrsIns", "P1.TPP_CD = PrsCs.TPP_CD") +
    QStringLiteral(" %1ORDER BY PrsCs.PRSCS_DT_BEG, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC");

QString Str(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsString(); }
void SetStr(TDataSet* ds, const char* name, const QString& text) {
  ds->FieldByName(QLatin1String(name))->SetAsString(text);
}
QString DateStr(const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDate()); }

}  // namespace

TDtMdPersCurs::TDtMdPersCurs(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner),
      FDtMdObj(dtMdObj),
      FQry(new TDtMdQry(this, dtMdObj)),
      FAppProcObj(new TAppProcObj(dtMdObj)),
      FDependLst(new TStringList()) {
  FTree = new TClientDataSet(QStringLiteral("mtEhPrsCs"), this);
  for (const auto& [name, type] : cTreeFields) FTree->AddField(QLatin1String(name), type);
  FTree->AddField(QStringLiteral("C_OSSIDHD_ID"), ftString, 7, fkCalculated);
  // Blanks the displayed text alone; the value of PRSCS_CLOSED can still be read from the field.
  FTree->FieldByName(QStringLiteral("PRSCS_CLOSED"))->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
  FTree->OnCalcFields = [](TDataSet* ds) { SetOssidHdDescrField(ds); };
  FTree->SetTreeFields(QStringLiteral("PRSCS_CD"), QStringLiteral("PRSCS_ID_PAR"));
  FTree->AfterScroll = [this](TDataSet*) {
    if (FScrollOn) TreeAfterScroll();
  };
  // Closing the tree closes the course first, and with it the details, while the row that supplies
  // their parameter still exists.
  FTree->BeforeClose = [this](TDataSet*) { FPrsCs->Close(); };
  FTreeSrc = new TDataSource(FTree);

  const auto query = [this](const char* name, const QString& sql) {
    auto* q = new TIBQuery(this);
    q->SetName(QLatin1String(name));
    q->SetSQL(sql);
    return q;
  };
  FPrsCs = query("IBqryPrsCs", cPrsCsSql);
  FDt = query("IBqryPrsCsDt", cDtSql);
  FOp = query("IBqryPrsCsOp", cOpSql);
  FDgnsBeg = query("IBqryPrsCsDgnsBeg", DgnsSql("PERSCURSDIAGNSBEG"));
  FDgnsEnd = query("IBqryPrsCsDgnsEnd", DgnsSql("PERSCURSDIAGNSEND"));
  FLst = query("IBqryPrsCsLst", QString());
  for (TIBQuery* q : {FDt, FOp, FDgnsBeg, FDgnsEnd}) q->SetDataSource(FTreeSrc);
  // The details follow the course query: they open once it is open and close before it does.
  // Reopening FPrsCs therefore is enough to move them to the current tree row, and they do not
  // keep the rows of the former course.
  FPrsCs->AfterOpen = [this](TDataSet*) {
    for (TIBQuery* q : {FDt, FOp, FDgnsBeg, FDgnsEnd}) q->Open();
  };
  FPrsCs->BeforeClose = [this](TDataSet*) {
    for (TIBQuery* q : {FDgnsBeg, FDgnsEnd, FOp, FDt}) q->Close();
  };
  FPrsCs->AddField(QStringLiteral("PRSCS_HIST_NMB"), ftString, 48);
  FPrsCs->AddField(QStringLiteral("MDPRSSET_DESCR"), ftString, 1024);
  FPrsCs->AddField(QStringLiteral("CSG_NMB"), ftString, 20);
  FPrsCs->AddField(QStringLiteral("CSG_NAME"), ftString, 240);
  FPrsCs->AddField(QStringLiteral("PRSCS_PRICE_DAY"), ftBCD);
  FPrsCs->FieldByName(QStringLiteral("PRSCS_PRICE_DAY"))->SetDisplayFormat(QStringLiteral("#,###.00"));
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"C_CNTRCT_DESCR", 128}, {"C_MDHLPFRM_NAME", 24}, {"C_PRSCSINPTP_NAME", 42}, {"C_OSSIDACCTP_NAME", 24},
           {"C_SPCOCCUR_SET_DESCR", 1024}, {"C_USLTP_NAME", 24}, {"C_USL_DESCR", 400}, {"C_USL_DESCR_DAY", 400},
           {"C_DS_NAME_LPU_FROM", 255}})
    FPrsCs->AddField(QLatin1String(name), ftString, size, fkCalculated);
  FPrsCs->OnCalcFields = [this](TDataSet* ds) { PrsCsCalcFields(ds); };

  FLst->AddField(QStringLiteral("PRSCS_HIST_NMB"), ftString, 48);
  FLst->AddField(QStringLiteral("MDPRSSET_DESCR"), ftString, 1024);
  FLst->AddField(QStringLiteral("DSUN_CD_OUT"), ftString, 7);
  // The field holds seven characters without the dot: the mask shows ABC1234 as ABC.1234, and its
  // middle part, 0, keeps the dot out of the value.
  FLst->FieldByName(QStringLiteral("DSUN_CD_OUT"))->SetEditMask(QStringLiteral("AAA.aaaa;0;_"));
  for (const char* name : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC"}) FLst->AddField(QLatin1String(name), ftString, 40);
  FLst->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 160, fkCalculated);
  FLst->AddField(QStringLiteral("C_RGNTP_NAME"), ftString, 32, fkCalculated);
  FLst->OnCalcFields = [this](TDataSet* ds) { LstCalcFields(ds); };

  // These calls come last because they work on the module as a whole, and the queries created
  // above must already be its children.
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

TDtMdPersCurs::~TDtMdPersCurs() {
  // Scrolling is muted first so that closing the tree cannot reopen the course. The details are
  // detached before FTreeSrc is deleted, since they outlive it as children of the module, which go
  // after this body.
  FScrollOn = false;
  for (TIBQuery* q : {FDt, FOp, FDgnsBeg, FDgnsEnd}) q->SetDataSource(nullptr);
  if (FTree->Active()) FTree->Close();
  delete FTreeSrc;
  delete FDependLst;
  delete FAppProcObj;
}

// Returns the query open on its first row; closing it is up to the caller. Whatever was open on q
// is lost, so a read made while walking one shared query must use the other, as PrsCsHasChild
// does. FLastSql is noted before the parameters are bound and the query opened, so after an error
// it holds the failing statement.
TIBQuery* TDtMdPersCurs::ReadQuery(TIBQuery* q, const QString& sql, const TParams& params) {
  q->Close();
  q->SetSQL(sql);
  FLastSql = sql;
  for (const auto& [name, value] : params) q->ParamByName(name).SetAsVariant(value);
  q->Open();
  return q;
}

// ---- the tree and the current course ---------------------------------------------

bool TDtMdPersCurs::OpenPrsCsTree(const QVariant& prsCsId, int lpuId, int prsId, bool expandAll) {
  TWaitCursor wait;
  // Loading moves the cursor again and again, and each move would otherwise reopen the course and
  // its four details. The guard turns scrolling back on at every exit, errors included.
  FScrollOn = false;
  auto scrollOn = qScopeGuard([this] { FScrollOn = true; });
  try {
    TIBQuery* q = ReadQuery(FQry->IBqryRead1(), cTreeSql, {{QStringLiteral("LPU"), lpuId}, {QStringLiteral("PRS"), prsId}});
    auto close = qScopeGuard([q] { q->Close(); });
    // CreateDataSet needs a closed table. The close also shuts the course queries through
    // BeforeClose, so a load that fails later leaves no details of the former tree on show.
    if (FTree->Active()) FTree->Close();
    FTree->SetDefaultNodeExpanded(expandAll);
    FTree->CreateDataSet();
    FTree->LoadFromDataSet(q);
    FTree->Last();
    FTree->First();
    if (!VarIsClear(prsCsId)) FTree->Locate(QStringLiteral("PRSCS_CD"), prsCsId);
    // The moves during the load and by Locate went unanswered, so the course under the cursor is
    // loaded here, once, after the final position is known.
    FScrollOn = true;
    TreeAfterScroll();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdPersCurs::RefreshPrsCsLst(bool expandAll) {
  // The current course is noted before the reload, which closes the table and loses the position.
  // An empty or closed tree gives Null, and the reload then looks for no particular course.
  const QVariant current =
      FTree->Active() && !FTree->IsEmpty() ? Val(FTree, "PRSCS_CD") : VarNull();
  const bool ok = OpenPrsCsTree(current, gGlbVar->LpuId, FPerson ? FPerson->Id() : -1, expandAll);
  try {
    // Reached after a failed reload as well: the course queries then follow whatever the tree
    // still holds, which is no course if it was left closed. The separate try reports an error
    // here without changing the result of the reload.
    TreeAfterScroll();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  return ok;
}

void TDtMdPersCurs::TreeAfterScroll() {
  FPrsCs->Close();
  const bool has = FTree->Active() && !FTree->IsEmpty();
  // Code 0 stands for no course when the tree is closed or empty. The query is opened all the
  // same, so the controls bound to it find an open dataset.
  FPrsCs->ParamByName(QStringLiteral("PRSCS_CD")).SetAsInteger(has ? FTree->FieldByName(QStringLiteral("PRSCS_CD"))->AsInteger() : 0);
  FPrsCs->Open();
}

void TDtMdPersCurs::PrsCsCalcFields(TDataSet* ds) {
  SetStr(ds, "C_OSSIDACCTP_NAME", OssidAccTp().GetName(VarToIntDef(Val(ds, "OSSIDACCTP_ID"), 0)));
  static const char* const forms[] = {"Экстренная", "Неотложная", "Плановая"};
  // Codes 1 to 3 index the names, so 2 gives "Неотложная". The range test comes before the lookup,
  // and a null or other code gives an empty text.
  const int form = VarToIntDef(Val(ds, "MDHLPFRM_ID"), 0);
  SetStr(ds, "C_MDHLPFRM_NAME", form >= 1 && form <= 3 ? QString::fromUtf8(forms[form - 1]) : QString());
  QString uslTp;
  gDtMdLookup->GetUslTpName(Val(ds, "USLTP_ID"), uslTp);
  SetStr(ds, "C_USLTP_NAME", uslTp);
  SetStr(ds, "C_PRSCSINPTP_NAME", PrsCsInpTpName(Val(ds, "PRSCSINPTP_ID")));
  SetStr(ds, "C_SPCOCCUR_SET_DESCR", VarIsClear(Val(ds, "SPCOCCUR_CD_SET"))
                                         ? QString()
                                         : QStringLiteral("%1; %2").arg(Str(ds, "SPCOCCUR_CD_SET"), Str(ds, "SPCOCCUR_NAME_SET")));
  QString usl;
  if (!VarIsClear(Val(ds, "USL_ID"))) {
    const QString csg = VarIsClear(Val(ds, "CSG_NMB"))
                            ? QString()
                            : QStringLiteral(" (КСГ: %1, %2)").arg(Str(ds, "CSG_NMB"), Str(ds, "CSG_NAME"));
    // For code A1, name N, type T and a group 5 named G the text is "A1 N; ВидУсл: T (КСГ: 5, G)";
    // without CSG_NMB the bracket drops out. One call of arg fills the four places in a single
    // pass, so a percent sign in a name is not taken for a place.
    usl = QStringLiteral("%1 %2; ВидУсл: %3%4").arg(Str(ds, "USL_CD_EXT"), Str(ds, "USL_NAME_JOIN"), uslTp, csg);
  }
  SetStr(ds, "C_USL_DESCR", usl);
  SetStr(ds, "C_USL_DESCR_DAY", VarIsClear(Val(ds, "USL_ID_DAY"))
                                    ? QString()
                                    : QStringLiteral("%1 %2").arg(Str(ds, "USL_CD_JOIN_DAY"), Str(ds, "USL_NAME_JOIN_DAY")));
  QString cntrct;
  // Depends on the annex, not the contract: without CNTRCTANNX_ID the text stays empty. Chained
  // arg calls fill the lowest places left, so their order is what ties the values to %1 to %5.
  // Missing dates print as nothing, and a price type other than 1, null included, reads "по
  // договору".
  if (!VarIsClear(Val(ds, "CNTRCTANNX_ID")))
    cntrct = QStringLiteral("№: %1, Прил: %2, ДатаНач: %3, ДатаКон: %4, Прейскурант: %5")
                 .arg(Str(ds, "CNTRCT_NMB_REG"))
                 .arg(VarToIntDef(Val(ds, "CNTRCTANNX_NMB"), 0))
                 .arg(DateStr(Val(ds, "CNTRCT_DT_BEG")), DateStr(Val(ds, "CNTRCT_DT_END")),
                      VarToIntDef(Val(ds, "USLPRICETP_ID"), 0) == 1 ? QStringLiteral("общий")
                                                                    : QStringLiteral("по договору"));
  SetStr(ds, "C_CNTRCT_DESCR", cntrct);
}

// ---- the period list ------------------------------------------------------------------

bool TDtMdPersCurs::OpenPrsCsPeriodLst(int lpuId, bool withPeriod, const QDate& dtBeg, const QDate& dtEnd) {
  try {
    TParams params{{QStringLiteral("LPU"), lpuId}};
    QString period;
    if (withPeriod) {
      // The condition ends in a space because ORDER BY follows %1 directly. It tests the end date
      // with both limits included, so a course with no end date appears only in a list without a
      // period.
      period = QStringLiteral("AND (PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END) ");
      params.emplace_back(QStringLiteral("DT_BEG"), dtBeg);
      params.emplace_back(QStringLiteral("DT_END"), dtEnd);
    }
    // The statement is rebuilt on each call, as FLst was created with empty SQL. The dates are
    // added to params only together with the condition that names them, since binding a parameter
    // absent from the text would fail.
    ReadQuery(FLst, cLstSql.arg(period), params);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    ShowErrorMsg(FLastError);
    return false;
  }
}

void TDtMdPersCurs::LstCalcFields(TDataSet* ds) {
  // Three names of up to 40 characters and two spaces make at most 122, within the 160 of the
  // field. Cutting by Size keeps this right if the field is made narrower.
  TField* descr = ds->FieldByName(QStringLiteral("C_PRS_DESCR"));
  descr->SetAsString(QStringLiteral("%1 %2 %3")
                         .arg(Str(ds, "PRS_SURNAME"), Str(ds, "PRS_NAME"), Str(ds, "PRS_PATRONYMIC"))
                         .left(descr->Size()));
  QString rgnTp;
  gDtMdLookup->GetRgnTpName(Val(ds, "RGNTP_CD"), rgnTp);
  SetStr(ds, "C_RGNTP_NAME", rgnTp);
}

bool TDtMdPersCurs::GetPrsCsWithoutDirLst(TStringList& list, const QDate& dtBeg, const QDate& dtEnd) {
  try {
    // Both dates are needed: with one missing the period is dropped altogether rather than left
    // open on one side.
    const bool period = dtBeg.isValid() && dtEnd.isValid();
    // Picks courses without PRSDIR_CD: in group 1 those of form 2 or 3, in group 2 those of form 3
    // alone, so group 2 with form 2 is left out. There is no condition on LPU_ID here, unlike in
    // the tree and the period list.
    TIBQuery* q = ReadQuery(
        FQry->IBqryRead1(),
        QStringLiteral("SELECT PRSCS_CD FROM PERSCURS WHERE %1"
                       "(((USLGRP_ID IN (1, 2)) AND (MDHLPFRM_ID = 3)) OR ((USLGRP_ID = 1) AND (MDHLPFRM_ID = 2))) "
                       "AND (PRSDIR_CD IS NULL) ORDER BY PRSCS_CD")
            .arg(period ? QStringLiteral("(PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END) AND ") : QString()),
        period ? std::vector<std::pair<QString, QVariant>>{{QStringLiteral("DT_BEG"), dtBeg}, {QStringLiteral("DT_END"), dtEnd}}
               : std::vector<std::pair<QString, QVariant>>{});
    auto close = qScopeGuard([q] { q->Close(); });
    // Codes are appended and the list is not cleared first, so a caller that wants these alone
    // passes an empty one.
    for (q->First(); !q->Eof(); q->Next()) list.Add(Str(q, "PRSCS_CD"));
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdPersCurs::FillPrsCsDayLst(TStringList& list, bool firstLastOneDay, bool daysPicked, const QDate& dtBeg,
                                    const QDate& dtEnd, TDataSet* dates) {
  list.Clear();
  if (daysPicked) {
    // Picked days come from the dataset alone: with none open the list stays empty and the period
    // is not used in its place.
    if (!dates || !dates->Active()) return;
    // The walk moves a cursor that belongs to the caller, so the row is noted and restored when
    // the method leaves, by an error too. A number of 0 or less means there was no row to go back
    // to.
    const int recNo = dates->RecNo();
    auto back = qScopeGuard([dates, recNo] {
      if (recNo > 0) dates->SetRecNo(recNo);
    });
    for (dates->First(); !dates->Eof(); dates->Next()) list.Add(DateStr(Val(dates, "PRSCSDT_DT")));
    return;
  }
  FillPeriodDayLst(list, firstLastOneDay, dtBeg, dtEnd);
}

void FillPeriodDayLst(TStringList& list, bool firstLastOneDay, const QDate& dtBeg, const QDate& dtEnd) {
  list.Clear();
  if (!dtBeg.isValid() || !dtEnd.isValid()) return;
  // From the 1st to the 5th daysTo gives 4, so five days are listed, or four, the 1st to the 4th,
  // when first and last count as one. An end before the begin gives a count of 0 or less and an
  // empty list.
  qint64 count = dtBeg.daysTo(dtEnd) + (firstLastOneDay ? 0 : 1);
  // A period of one day is that day, also when first and last count as one.
  if (count < 1 && dtBeg == dtEnd) count = 1;
  for (qint64 i = 0; i < count; ++i) list.Add(DateToStr(dtBeg.addDays(i)));
}

// ---- dependants, delete, move ---------------------------------------------------------

void TDtMdPersCurs::AddDependants(const QString& heading, const QString& sql, int prsCsId,
                                  const std::function<QString(TIBQuery*)>& line) {
  // The callback line reads the current row of this open query, so it must not run a read on
  // IBqryRead1 itself. The heading is added after the test for rows, so a kind with no dependants
  // leaves no trace in the list.
  TIBQuery* q = ReadQuery(FQry->IBqryRead1(), sql, {{QStringLiteral("ID"), prsCsId}});
  auto close = qScopeGuard([q] { q->Close(); });
  if (q->IsEmpty()) return;
  FDependLst->Add(heading);
  for (q->First(); !q->Eof(); q->Next()) FDependLst->Add(line(q));
}

// True says that the queries ran, not that the course is free: dependants are found in FDependLst,
// which is empty when there are none. After a failure the list may hold the kinds read before it,
// with the error in FLastError.
bool TDtMdPersCurs::CheckPrsCsHspSh(int prsCsId) {
  FDependLst->Clear();
  FLastError.clear();
  try {
    // Builds the line function for the selects that return a patient and a date. The patient is
    // taken by position, so it has to stay the first column there. The date column's name is kept
    // as a pointer, which suits the literals passed here.
    const auto patientDate = [](const char* dateField, const QString& label) {
      return [dateField, label](TIBQuery* q) {
        return QStringLiteral("Пациент: %1, %2: %3").arg(q->Field(0)->AsString(), label, DateStr(Val(q, dateField)));
      };
    };
    AddDependants(QStringLiteral("Список зависимых листков нетрудоспособности:"),
                  QStringLiteral("SELECT PRS_ID, HSPSH_DT_CREATE FROM HOSPSHEET WHERE (PRSCS_ID = :ID)"), prsCsId,
                  patientDate("HSPSH_DT_CREATE", QStringLiteral("дата создания")));
    AddDependants(QStringLiteral("Список зависимых пациентов от курса рождения:"),
                  QStringLiteral("SELECT PRS_CD FROM PERSPAR WHERE (PRSCS_ID_BITH = :ID)"), prsCsId,
                  [](TIBQuery* q) { return QStringLiteral("Пациент: %1").arg(Str(q, "PRS_CD")); });
    AddDependants(QStringLiteral("Список зависимых случаев ЗНО:"),
                  QStringLiteral("SELECT PRS_ID, PRSSLONC_DT FROM PERSSLONC WHERE (PRSCS_ID = :ID)"), prsCsId,
                  patientDate("PRSSLONC_DT", QStringLiteral("дата случая ЗНО")));
    AddDependants(QStringLiteral("Список зависимых случаев ЗНО (снятие подозрение на ЗНО):"),
                  QStringLiteral("SELECT PRS_ID, PRSSLONC_DT FROM PERSSLONC WHERE (PRSCS_ONCSUSP_END_ID = :ID)"),
                  prsCsId, patientDate("PRSSLONC_DT", QStringLiteral("дата случая ЗНО")));
    AddDependants(QStringLiteral("Список зависимых курсов лечения:"),
                  QStringLiteral("SELECT PRSCS_CD, PRSCS_DT_BEG, PRSCS_DT_END FROM PERSCURS WHERE (PRSCS_ID_PAR = :ID)"),
                  prsCsId, [](TIBQuery* q) {
                    return QStringLiteral("Курс лечения: %1, дата нач: %2, дата кон: %3")
                        .arg(Str(q, "PRSCS_CD"), DateStr(Val(q, "PRSCS_DT_BEG")), DateStr(Val(q, "PRSCS_DT_END")));
                  });
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Removes the course with the rows it owns. The tables that CheckPrsCsHspSh reports on, such as
// HOSPSHEET, PERSSLONC and subordinate courses, are not touched here, so that check belongs before
// this call.
bool TDtMdPersCurs::DelPrsCs(int prsCsId) {
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  return RunInWriteTrans(tr, this, [&] {
    // Starts the transaction if it is not yet running; the body neither commits nor rolls back,
    // leaving its end to RunInWriteTrans.
    if (!tr->InTransaction()) tr->StartTransaction();
    const TParams id{{QStringLiteral("ID"), prsCsId}};
    const auto exec = [this](const QString& sql, const TParams& params) {
      FLastSql = sql;
      FDtMdObj->RunShared(sql, params, true)->Close();
    };
    // The contract is found through the course's own row, so it has to be read before that row is
    // deleted; afterwards the lookup would return Null and the contract would not be updated.
    const QVariant cntrct = PrsCsCntrctId(FDtMdObj, prsCsId);
    // The rows the course owns go with it, implants before their operations.
    for (const char* sql : {"DELETE FROM DRUGCOVID WHERE (PRSCS_ID = :ID)",
                            "DELETE FROM PERSCURSOPERIMPL WHERE PRSCSOP_ID IN "
                            "(SELECT PRSCSOP_ID FROM PERSCURSOPER WHERE PRSCS_ID = :ID)",
                            "DELETE FROM PERSCURSOPER WHERE (PRSCS_ID = :ID)",
                            "DELETE FROM PERSCURSDT WHERE (PRSCS_ID = :ID)",
                            "DELETE FROM PERSCURSDIAGNSBEG WHERE (PRSCS_ID = :ID)",
                            "DELETE FROM PERSCURSDIAGNSEND WHERE (PRSCS_ID = :ID)",
                            "DELETE FROM PERSCURSCFDFTR WHERE (PRSCS_ID = :ID)",
                            "DELETE FROM PERSCURSCFDFTR2 WHERE (PRSCS_ID = :ID)",
                            "DELETE FROM PERSCURSSPCOCCUR WHERE (PRSCS_ID = :ID)",
                            "DELETE FROM PERSCURS WHERE (PRSCS_CD = :ID)"})
      exec(QString::fromUtf8(sql), id);
    // Logged in the same write transaction as the deletes. With no person set a null goes in place
    // of the patient.
    exec(QStringLiteral("EXECUTE PROCEDURE UPD_LOG_CHANGE ('PERSCURS', 'D', :ID, :PRS)"),
         {{QStringLiteral("ID"), prsCsId}, {QStringLiteral("PRS"), FPerson ? QVariant(FPerson->Id()) : VarNull()}});
    // Called after the deletes, so the procedure works on the contract as it stands without this
    // course. A course without a contract passes Null, which is skipped.
    UpdPrsCsCntrctSm(FDtMdObj, {cntrct});
    return true;
  });
}

QVariant PrsCsCntrctId(TDtMdObj* obj, const QVariant& prsCsId) {
  TIBSQL* q = obj->RunShared(QStringLiteral("SELECT A.CNTRCT_ID FROM PERSCURS P INNER JOIN CONTRACTANNX A ON "
                                            "(A.CNTRCTANNX_ID = P.CNTRCTANNX_ID) WHERE P.PRSCS_CD = :ID"),
                             {{QStringLiteral("ID"), prsCsId}}, true);
  // Null covers three cases: no such course, a course without an annex, for which the inner join
  // gives no row, and an annex without a contract.
  const QVariant id = q->Eof() || q->Fields(0).IsNull() ? VarNull() : q->Fields(0).AsVariant();
  q->Close();
  return id;
}

void UpdPrsCsCntrctSm(TDtMdObj* obj, const QVariantList& cntrctIds) {
  QList<int> done;
  for (const QVariant& id : cntrctIds) {
    // Each contract is handled once and nulls are passed over: for 7, Null, 7 the procedure runs a
    // single time. Callers can therefore pass what PrsCsCntrctId returned without testing it.
    if (VarIsClear(id) || done.contains(id.toInt())) continue;
    done << id.toInt();
    obj->RunShared(QStringLiteral("EXECUTE PROCEDURE UPD_CONTRACT_SM_CR(:ID)"), {{QStringLiteral("ID"), id}}, true)->Close();
  }
}

// Refuses a parent inside a moved course's subtree (the course itself or one
// below it) and a course with subordinates moved under another course.
void TDtMdPersCurs::CheckMove(const QList<int>& ids, const QVariant& parent) {
  // No parent means the course becomes a root, which breaks neither rule, so even a course with
  // subordinates may be moved there.
  if (VarIsClear(parent)) return;
  // The chain of the parent up to the root.
  QList<int> chain;
  // With 3 under 2 and 2 under 1, the parent 3 gives the chain 3, 2, 1, so moving 1 under 3 is
  // refused below. The contains test also ends the walk if stored links form a ring, which would
  // otherwise loop for ever.
  for (QVariant cur = parent; !VarIsClear(cur) && !chain.contains(cur.toInt());) {
    chain << cur.toInt();
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT PRSCS_ID_PAR FROM PERSCURS WHERE PRSCS_CD = :ID"),
                                    {{QStringLiteral("ID"), cur}}, true);
    cur = q->Eof() || q->Fields(0).IsNull() ? VarNull() : q->Fields(0).AsVariant();
    q->Close();
  }
  for (int id : ids)
    if (chain.contains(id)) throw Exception(QStringLiteral("Запись не может ссылаться на себя!"));
  // Comes second so that a move into its own subtree gets the more exact message; such a course
  // has subordinates and would be refused here too. A childless course named as its own parent is
  // caught by the chain alone.
  for (int id : ids)
    if (PrsCsHasChild(id))
      throw Exception(QStringLiteral("Курс лечения, имеющий подчиненные курсы, не может быть подчиненным!"));
}

bool TDtMdPersCurs::SetPrsCsParent(const TStringList& prsCsIds, const QVariant& parent) {
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  return RunInWriteTrans(tr, this, [&] {
    if (!tr->InTransaction()) tr->StartTransaction();
    // All codes are parsed and checked before the first update, so one unreadable code refuses the
    // whole move. An empty list updates nothing and returns true.
    QList<int> ids;
    for (int i = 0; i < prsCsIds.Count(); ++i) {
      bool ok = false;
      const int id = prsCsIds.Strings(i).trimmed().toInt(&ok);
      if (!ok) throw Exception(QStringLiteral("Неверный код курса лечения: '%1'").arg(prsCsIds.Strings(i)));
      ids << id;
    }
    // The parent is reduced to an integer or Null once, so the check and the updates work with the
    // same value.
    const QVariant par = VarIsClear(parent) ? VarNull() : QVariant(parent.toInt());
    CheckMove(ids, par);
    for (int id : ids) {
      FLastSql = QStringLiteral("UPDATE PERSCURS SET PRSCS_ID_PAR = :PAR WHERE PRSCS_CD = :ID");
      FDtMdObj->RunShared(FLastSql, {{QStringLiteral("PAR"), par}, {QStringLiteral("ID"), id}}, true)->Close();
    }
    return true;
  });
}

bool TDtMdPersCurs::PrsCsHasChild(int prsCsId) {
  // Uses the second read query because AddTreeNode calls this while its caller is still walking
  // IBqryRead1; on the first one it would close the rows being read.
  TIBQuery* q = ReadQuery(FQry->IBqryRead2(),
                          QStringLiteral("SELECT FIRST 1 PRSCS_CD FROM PERSCURS WHERE PRSCS_ID_PAR = :ID"),
                          {{QStringLiteral("ID"), prsCsId}});
  const bool has = !q->IsEmpty();
  q->Close();
  return has;
}

// ---- the course tree picker -----------------------------------------------------------

void TDtMdPersCurs::AddTreeNode(QTreeWidget* tree, QTreeWidgetItem* parent, TIBQuery* q, const QString& caption) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  const int id = q->FieldByName(QStringLiteral("PRSCS_ID"))->AsInteger();
  // For course 12 the root caption "%1, %2 - %3" becomes "12, begin - end". The first arg takes
  // the lowest place, so the code must be %1 in each caption; a missing date leaves its place
  // blank.
  node->setText(0, caption.arg(id).arg(DateStr(Val(q, "PRSCS_DT_BEG")), DateStr(Val(q, "PRSCS_DT_END"))));
  auto* data = new TNodeData();
  data->Id = id;
  // The column is read for child nodes only: the select of the roots does not return PRSCS_ID_PAR,
  // and asking for it there would fail.
  data->ParentId = parent ? Val(q, "PRSCS_ID_PAR") : VarNull();
  data->Level = 0;
  SetTreeNodeData(node, data);
  // Children are not loaded yet, so Qt would show no expand sign by itself. The policy shows it
  // where a subordinate exists, at the cost of one small query a node.
  node->setChildIndicatorPolicy(PrsCsHasChild(id) ? QTreeWidgetItem::ShowIndicator
                                                  : QTreeWidgetItem::DontShowIndicator);
}

void TDtMdPersCurs::FillPrsCsTreeRoots(TfrmRefTree*, QTreeWidget* tree) {
  ClearTreeView(tree);
  TIBQuery* q = ReadQuery(FQry->IBqryRead1(),
                          QStringLiteral("SELECT PRSCS_CD AS PRSCS_ID, PRSCS_DT_BEG, PRSCS_DT_END FROM PERSCURS "
                                         "WHERE (PRS_CD = :PRS) AND (PRSCS_ID_PAR IS NULL) ORDER BY PRSCS_DT_BEG"),
                          {{QStringLiteral("PRS"), FPerson ? FPerson->Id() : -1}});
  auto close = qScopeGuard([q] { q->Close(); });
  for (q->First(); !q->Eof(); q->Next()) AddTreeNode(tree, nullptr, q, QStringLiteral("%1, %2 - %3"));
}

void TDtMdPersCurs::ExpandPrsCsTreeNode(TfrmRefTree*, QTreeWidget* tree, QTreeWidgetItem* node) {
  // Children from an earlier expansion are dropped and read again, so expanding twice makes no
  // duplicates. takeChildren hands over the items, and their TNodeData, a separate allocation, is
  // deleted first, while the item still leads to it.
  for (QTreeWidgetItem* child : node->takeChildren()) {
    delete TreeNodeData(child);
    delete child;
  }
  const auto* data = static_cast<const TNodeData*>(TreeNodeData(node));
  // The select must return PRSCS_ID_PAR, which AddTreeNode reads for child nodes. A node without
  // data binds -1 as the parent.
  TIBQuery* q = ReadQuery(FQry->IBqryRead1(),
                          QStringLiteral("SELECT PRSCS_CD AS PRSCS_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_ID_PAR "
                                         "FROM PERSCURS WHERE (PRS_CD = :PRS) AND (PRSCS_ID_PAR = :PAR) "
                                         "ORDER BY PRSCS_DT_BEG"),
                          {{QStringLiteral("PRS"), FPerson ? FPerson->Id() : -1}, {QStringLiteral("PAR"), data ? data->Id : -1}});
  auto close = qScopeGuard([q] { q->Close(); });
  for (q->First(); !q->Eof(); q->Next()) AddTreeNode(tree, node, q, QStringLiteral("%1: %2 - %3"));
}
