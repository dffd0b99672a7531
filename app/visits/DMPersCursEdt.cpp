// TDtMdPersCursEdt: the datasets of a course, creating, opening and closing
// them, the new course row in its variants and the small readers.
#include "DMPersCursEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "UnUslGrp.h"
#include "VarUtils.h"

#include <QScopeGuard>

namespace {

// The columns of PERSCURS the module reads and writes, in the order of the SELECT.
const char* const cCourseColumns[] = {
    "PRSCS_CD",     "PRSCS_ID_PAR",    "PRS_CD",        "PRSCS_DT_BEG",     "PRSCS_DT_END",  "PRSCS_HIST_NMB",
    "HSPGL_CD",     "USL_ID",          "USL_ID_DAY",    "TPP_CD",           "PRSDIR_CD",     "PRSCS_PRICE_DAY",
    "OSSIDACCTP_ID", "LPU_ID_OUT",     "PODR_ID_OUT",   "PODR_ID",          "PRSCS_NMB",     "RGNSELTP_ID",
    "PRSCSINPTP_ID", "RSLTOBR_ID",     "ISHDZAB_ID",    "PRFMD_ID",         "MDHLPFRM_ID",   "CNTRCTANNX_ID",
    "USLGRP_ID",    "CSG_ID",          "PRSCS_DAY_CNT", "PRS_ID_PAR",       "OSSIDHD_ID",    "MDPRSSET_ID",
    "LPU_ID",       "PRFBD_ID",        "PRSCS_REHAB",   "PRSCS_DSP_EXISTS", "PRSCS_CLOSED",  "PRSCS_NPL",
    "PRSCS_NPL_CF", "MDTHRSCH_ID",     "CFDFTR_VAL",    "CFDFTR2_VAL",      "PRSCS_WEIGHT",  "PRSINSW_ID",
    "RSINTRCS_ID",  "RSINTRCS_CF"};

// Puts each name of the range begin..end (end itself excluded) into the pattern's %1 and joins the
// results: with "PrsCs.%1" and ", " the first two columns give "PrsCs.PRSCS_CD,
// PrsCs.PRSCS_ID_PAR". An empty range gives an empty text.
QString Joined(const QString& pattern, const char* const* begin, const char* const* end, const QString& sep) {
  QStringList parts;
  for (auto it = begin; it != end; ++it) parts << pattern.arg(QLatin1String(*it));
  return parts.join(sep);
}

// One course by its key, used three ways: as the text of the edit query, as its refresh statement
// and as the source row of CopyStoredCourse. The joins are outer so that a course with empty
// references still comes back. PRSCS_UUID is selected apart from cCourseColumns, so the generated
// INSERT and UPDATE never write it; a column moved into that list would be written too.
QString CourseSql() {
  const auto b = std::begin(cCourseColumns), e = std::end(cCourseColumns);
  return QStringLiteral("SELECT ") + Joined(QStringLiteral("PrsCs.%1"), b, e, QStringLiteral(", ")) +
         QStringLiteral(
             ", PrsCs.PRSCS_UUID, PrsHist.PRS_SEX, Prs.PRS_DT_BITH, "
             "PrsHistPar.PRS_SURNAME AS PRS_SURNAME_PAR, PrsHistPar.PRS_NAME AS PRS_NAME_PAR, "
             "PrsHistPar.PRS_PATRONYMIC AS PRS_PATRONYMIC_PAR, PrsHistPar.PRS_SEX AS PRS_SEX_PAR, "
             "PrsPar.PRS_DT_BITH AS PRS_DT_BITH_PAR, FmRel.FAMREL_NAME, "
             "U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USLTP_ID, U.USL_CD_EXT, "
             "UDay.USL_CD_JOIN AS USL_CD_JOIN_DAY, UDay.USL_NAME_JOIN AS USL_NAME_JOIN_DAY, "
             "UDay.USLTP_ID AS USLTP_ID_DAY, UDay.USLGRP_CD AS USLGRP_ID_DAY, Tpp.TPP_NAME, HspGl.HSPGL_NAME, "
             "PrsDir.PRSDIR_DT, PrsDir.PRSDIR_NMB, PrsDir.RGN_CD AS RGN_CD_PRSDIR, LpuDir.RGN_CD AS RGN_CD_LPU_PRSDIR, "
             "LpuDir.LPU_CD AS LPU_CD_PRSDIR, LpuDir.LPU_NAME AS LPU_NAME_PRSDIR, LpuOut.LPU_NAME AS LPU_NAME_OUT, "
             "Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, PodrOut.PODR_CD_JOIN AS PODR_CD_JOIN_OUT, "
             "PodrOut.PODR_NAME_JOIN AS PODR_NAME_JOIN_OUT, RsltObr.RSLTOBR_NAME, IshdZab.ISHDZAB_NAME, "
             "PrfMd.PRFMD_NAME, SpcOcc.SPCOCCUR_CD_SET, SpcOcc.SPCOCCUR_NAME_SET, Cntrct.CNTRCT_NMB_REG, "
             "Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, Cntrct.USLPRICETP_ID, Cntrct.CNTRCT_POLICY_OMS_REQ, "
             "CntrctAnnx.CNTRCTANNX_NMB, Csg.CSG_NMB, Csg.CSG_NAME, Csg.CSGTP_ID, MdPrsSet.MDPRSSET_DESCR, "
             "PrfBd.PRFBD_NAME "
             "FROM PERSCURS PrsCs "
             "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) "
             "LEFT OUTER JOIN GET_PERSHIST(PrsCs.PRS_CD, CURRENT_DATE) PrsHist ON (1 = 1) "
             "LEFT OUTER JOIN PERSON PrsPar ON (PrsPar.PRS_CD = PrsCs.PRS_ID_PAR) "
             "LEFT OUTER JOIN GET_PERSHIST(PrsCs.PRS_ID_PAR, CURRENT_DATE) PrsHistPar ON (1 = 1) "
             "LEFT OUTER JOIN PERSPAR PersPar ON (PersPar.PRS_CD = PrsCs.PRS_CD) AND (PersPar.PRS_CD_PAR = PrsCs.PRS_ID_PAR) "
             "LEFT OUTER JOIN FAMREL FmRel ON (FmRel.FAMREL_ID = PersPar.FAMREL_ID) "
             "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) "
             "LEFT OUTER JOIN USL UDay ON (UDay.USL_CD = PrsCs.USL_ID_DAY) "
             "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsCs.TPP_CD) "
             "LEFT OUTER JOIN HOSPGOAL HspGl ON (HspGl.HSPGL_CD = PrsCs.HSPGL_CD) "
             "LEFT OUTER JOIN PERSDIR PrsDir ON (PrsDir.PRSDIR_CD = PrsCs.PRSDIR_CD) "
             "LEFT OUTER JOIN LPU LpuDir ON (LpuDir.LPU_ID = PrsDir.LPU_ID) "
             "LEFT OUTER JOIN LPU LpuOut ON (LpuOut.LPU_ID = PrsCs.LPU_ID_OUT) "
             "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = PrsCs.PODR_ID) "
             "LEFT OUTER JOIN PODR PodrOut ON (PodrOut.PODR_ID = PrsCs.PODR_ID_OUT) "
             "LEFT OUTER JOIN RSLTOBR RsltObr ON (RsltObr.RSLTOBR_ID = PrsCs.RSLTOBR_ID) "
             "LEFT OUTER JOIN ISHODZAB IshdZab ON (IshdZab.ISHDZAB_ID = PrsCs.ISHDZAB_ID) "
             "LEFT OUTER JOIN PRFMED PrfMd ON (PrfMd.PRFMD_ID = PrsCs.PRFMD_ID) "
             "LEFT OUTER JOIN GET_PRSCSSPCOCCUR_CD_SET(PrsCs.PRSCS_CD) SpcOcc ON (SpcOcc.PRSCS_ID_OUT = PrsCs.PRSCS_CD) "
             "LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = PrsCs.CNTRCTANNX_ID) "
             "LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) "
             "LEFT OUTER JOIN CLINSTATGRP Csg ON (Csg.CSG_ID = PrsCs.CSG_ID) "
             "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = PrsCs.MDPRSSET_ID) "
             "LEFT OUTER JOIN PRFBED PrfBd ON (PrfBd.PRFBD_ID = PrsCs.PRFBD_ID) "
             "WHERE (PrsCs.PRSCS_CD = :PRSCS_CD)");
}

// Modify, insert and delete statements of a table keyed by the given columns.
struct TTableSql {
  QString Modify, Insert, Delete;
};
// Builds the three statements with parameters named after their columns, so the update object can
// fill them from the row's fields. For PERSCURSDT, where both columns are also the key, Modify
// reads "UPDATE PERSCURSDT SET PRSCS_ID = :PRSCS_ID, PRSCSDT_DT = :PRSCSDT_DT WHERE (PRSCS_ID =
// :OLD_PRSCS_ID) AND (PRSCSDT_DT = :OLD_PRSCSDT_DT)". The key must name at least one column, or
// the WHERE has no condition.
TTableSql TableSql(const QString& table, const QStringList& columns, const QStringList& key) {
  QStringList sets, params, where;
  for (const QString& c : columns) {
    sets << QStringLiteral("%1 = :%1").arg(c);
    params << QStringLiteral(":") + c;
  }
  // The OLD_ prefix asks for the value a field had before the edit. Without it a row whose key
  // column was changed, such as a day moved to another date, would be searched for under its new
  // key and not be found.
  for (const QString& k : key) where << QStringLiteral("(%1 = :OLD_%1)").arg(k);
  const QString cond = where.join(QStringLiteral(" AND "));
  return {QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), cond),
          QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
          QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, cond)};
}

// Taken from the same array as the SELECT, so a column added there is read, inserted and updated
// together.
QStringList CourseColumns() {
  QStringList out;
  for (const char* c : cCourseColumns) out << QLatin1String(c);
  return out;
}

// The parameter carries the name of the master's field, PRSCS_CD, although the detail column is
// PRSCS_ID: a query linked to the course source takes its parameters by name from the current
// course row. The same holds for the other details of a course below. The inner join leaves out a
// row whose code is absent from DIAGNS.
const QString cDgnsBegSql = QStringLiteral(
    "SELECT PrsCsDgnsBeg.PRSCS_ID, PrsCsDgnsBeg.DSUN_CD, PrsCsDgnsBeg.DSTP_ID, Dgns.DS_NAME_JOIN "
    "FROM PERSCURSDIAGNSBEG PrsCsDgnsBeg INNER JOIN DIAGNS Dgns ON (Dgns.DSUN_CD = PrsCsDgnsBeg.DSUN_CD) "
    "WHERE PrsCsDgnsBeg.PRSCS_ID = :PRSCS_CD ORDER BY PrsCsDgnsBeg.DSUN_CD");

// In the order of the fields of the memory table it is copied into.
const QString cDgnsEndSql = QStringLiteral(
    "SELECT PrsCsDgnsEnd.DSUN_CD, Dgns.DS_NAME_JOIN, PrsCsDgnsEnd.PRSCS_ID, PrsCsDgnsEnd.DSTP_ID, "
    "PrsCsDgnsEnd.DSCH_CD, DsCh.DSCH_NAME, DsCh.DSCH_CD_EXT "
    "FROM PERSCURSDIAGNSEND PrsCsDgnsEnd INNER JOIN DIAGNS Dgns ON (Dgns.DSUN_CD = PrsCsDgnsEnd.DSUN_CD) "
    "LEFT OUTER JOIN DSCHAR DsCh ON (DsCh.DSCH_CD = PrsCsDgnsEnd.DSCH_CD) "
    "WHERE PrsCsDgnsEnd.PRSCS_ID = :PRSCS_CD ORDER BY PrsCsDgnsEnd.DSUN_CD");

// Outer joins keep an operation row that has only an OPER_ID or only a USL_ID. The rows come by
// begin date, and those of the same date by operation code and then by service code.
const QString cOpSql = QStringLiteral(
    "SELECT PrsCsOp.PRSCSOP_ID, PrsCsOp.PRSCS_ID, PrsCsOp.OPER_ID, PrsCsOp.PRSCSOP_DT_BEG, PrsCsOp.PRSCSOP_DT_END, "
    "PrsCsOp.PRSCSOP_CNT, PrsCsOp.USL_ID, PrsCsOp.CNTRCTANNX_ID, PrsCsOp.MDPRSSET_ID, PrsCsOp.MDPRSSET_ID_DIR, "
    "PrsCsOp.PRSCSOP_MAIN, Op.OPER_CD, Op.OPER_NAME, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
    "MdPrsSet.MDPRSSET_DESCR, MdPrsSetDir.MDPRSSET_DESCR AS MDPRSSET_DESCR_DIR "
    "FROM PERSCURSOPER PrsCsOp LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = PrsCsOp.OPER_ID) "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsCsOp.USL_ID) "
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = PrsCsOp.MDPRSSET_ID) "
    "LEFT OUTER JOIN MEDPERSSET MdPrsSetDir ON (MdPrsSetDir.MDPRSSET_ID = PrsCsOp.MDPRSSET_ID_DIR) "
    "WHERE PrsCsOp.PRSCS_ID = :PRSCS_CD ORDER BY PrsCsOp.PRSCSOP_DT_BEG, Op.OPER_CD, U.USL_CD_JOIN");

// A detail of the operations, not of the course: its parameter is filled from the current row of
// the operation query, so it shows the implants of one operation at a time.
const QString cOpImplSql = QStringLiteral(
    "SELECT PrsCsOpImpl.PRSCSOP_ID, PrsCsOpImpl.IMPL_ID, PrsCsOpImpl.PRSCSOPIMPL_DT, PrsCsOpImpl.PRSCSOPIMPL_NMB, "
    "Impl.IMPL_CD, Impl.IMPL_NAME FROM PERSCURSOPERIMPL PrsCsOpImpl "
    "INNER JOIN IMPLANT Impl ON (Impl.IMPL_ID = PrsCsOpImpl.IMPL_ID) WHERE PrsCsOpImpl.PRSCSOP_ID = :PRSCSOP_ID");

const QString cDtSql =
    QStringLiteral("SELECT PRSCS_ID, PRSCSDT_DT FROM PERSCURSDT WHERE PRSCS_ID = :PRSCS_CD ORDER BY PRSCSDT_DT");

// Only the pair of course and coefficient is stored with the course; number, value and name come
// from the reference table, so a change there shows up in every course that uses the coefficient.
// The second coefficient table below works the same way.
const QString cCfDfTrSql = QStringLiteral(
    "SELECT PrsCsCfDfTr.PRSCS_ID, PrsCsCfDfTr.CFDFTR_ID, CfDfTr.CFDFTR_NMB, CfDfTr.CFDFTR_VAL, CfDfTr.CFDFTR_NAME "
    "FROM PERSCURSCFDFTR PrsCsCfDfTr INNER JOIN COEFFDIFFTREAT CfDfTr ON (CfDfTr.CFDFTR_ID = PrsCsCfDfTr.CFDFTR_ID) "
    "WHERE PrsCsCfDfTr.PRSCS_ID = :PRSCS_CD ORDER BY CfDfTr.CFDFTR_NMB");

const QString cCfDfTr2Sql = QStringLiteral(
    "SELECT PrsCsCfDfTr2.PRSCS_ID, PrsCsCfDfTr2.CFDFTR2_ID, CfDfTr2.CFDFTR2_NMB, CfDfTr2.CFDFTR2_VAL, "
    "CfDfTr2.CFDFTR2_NAME FROM PERSCURSCFDFTR2 PrsCsCfDfTr2 "
    "INNER JOIN COEFFDIFFTREAT2 CfDfTr2 ON (CfDfTr2.CFDFTR2_ID = PrsCsCfDfTr2.CFDFTR2_ID) "
    "WHERE PrsCsCfDfTr2.PRSCS_ID = :PRSCS_CD ORDER BY CfDfTr2.CFDFTR2_NMB");

// Fields with rules, sizes or masks of their own, by dataset.
const TFieldSpec cCourseFields[] = {
    {"PRSCS_CD", ftInteger, 0},          {"PRS_CD", ftInteger, 0},           {"PRSCS_DT_BEG", ftDateTime, 0},
    {"PRSCS_DT_END", ftDateTime, 0},     {"PRSCS_HIST_NMB", ftString, 48},   {"USL_ID", ftInteger, 0},
    {"USL_ID_DAY", ftInteger, 0},        {"TPP_CD", ftInteger, 0},           {"PRSDIR_CD", ftInteger, 0},
    {"LPU_ID_OUT", ftInteger, 0},        {"PODR_ID_OUT", ftInteger, 0},      {"PODR_ID", ftInteger, 0},
    {"RGNSELTP_ID", ftInteger, 0},       {"RSLTOBR_ID", ftInteger, 0},       {"ISHDZAB_ID", ftInteger, 0},
    {"PRFMD_ID", ftInteger, 0},          {"CNTRCTANNX_ID", ftInteger, 0},    {"USLGRP_ID", ftInteger, 0},
    {"CSG_ID", ftInteger, 0},            {"PRS_ID_PAR", ftInteger, 0},       {"MDPRSSET_ID", ftInteger, 0},
    {"PRFBD_ID", ftInteger, 0},          {"PRSCS_NPL", ftInteger, 0},        {"PRSCS_NPL_CF", ftBCD, 0},
    {"MDTHRSCH_ID", ftInteger, 0},       {"PRSINSW_ID", ftInteger, 0},       {"PRS_PATRONYMIC_PAR", ftString, 40},
    {"USL_CD_JOIN", ftString, 0},        {"USL_CD_JOIN_DAY", ftString, 0},   {"PODR_CD_JOIN", ftString, 0},
    {"PODR_CD_JOIN_OUT", ftString, 0},   {"PRSDIR_NMB", ftString, 128},      {"CSG_NMB", ftString, 20},
    {"CSG_NAME", ftString, 240},         {"MDPRSSET_DESCR", ftString, 1024}, {"PRFBD_NAME", ftString, 240},
    {"PRSCS_PRICE_DAY", ftBCD, 0},       {"CFDFTR_VAL", ftBCD, 0},
};

}  // namespace

// The order of the body matters: the person is loaded before anything is built, the datasets must
// exist before the database and the transactions are handed to them, and the fields are defined
// before the rules are attached. Reads run on the read transaction and the statements of the
// update objects on the write transaction.
TDtMdPersCursEdt::TDtMdPersCursEdt(QObject* owner, TPrmPrsCsEdt* prm, TDtMdObj* dtMdObj)
    : QObject(owner),
      FDtMdObj(dtMdObj),
      FQry(new TDtMdQry(this, dtMdObj)),
      FPrm(prm),
      FPerson(new TPerson(dtMdObj)),
      FAppProcObj(new TAppProcObj(dtMdObj)),
      FUslGrpLst(new TUslGrpLst(true, dtMdObj)) {
  // When a constructor throws, its destructor does not run, so the three objects made above
  // without an owner are freed here. FQry gets this object as its owner and is not in the list.
  auto cleanup = qScopeGuard([this] {
    delete FUslGrpLst;
    delete FAppProcObj;
    delete FPerson;
  });
  // The person's data are those valid on the work date of the session, not on the dates of the
  // course. A failed load ends the construction with the person's own error text.
  FPerson->SetId(FPrm->PrsId);
  if (!FPerson->LoadOnDate(gPrivVar->DtWork)) throw Exception(FPerson->LastError());
  CreateDataSets();
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
  DefineFields();
  AttachCourseRules();
  AttachOperRules();
  AttachDgnsRules();
  AttachSaveHandlers();
  // A failed load is shown but does not end the construction, so stored courses can still be
  // opened. If the list is empty, PrsCsNewRecord refuses to start a new course.
  if (!FUslGrpLst->LoadFromDataSet()) ShowExceptionMsg(nullptr, nullptr, FUslGrpLst->LastError());
  // From here on the destructor frees these objects; with the guard still armed they would be
  // deleted as soon as the constructor returned.
  cleanup.dismiss();
}

// The queries and update objects are created with this object as owner and are destroyed after
// this body, so they outlive the sources deleted here. Closing comes first, while every dataset,
// source and helper object still exists.
TDtMdPersCursEdt::~TDtMdPersCursEdt() {
  ClosePrsCsEdt();
  // The details let go of their masters' sources before those go.
  for (TIBQuery* q : {FDgnsBeg, FDgnsEndQry, FOp, FOpImpl, FDt, FCfDfTr, FCfDfTr2}) q->SetDataSource(nullptr);
  delete FOpSrc;
  delete FPrsCsSrc;
  delete FUslGrpLst;
  delete FAppProcObj;
  delete FPerson;
}

// Creates a closed query. With a master its parameters follow the master's current row; without
// one the caller sets them, as OpenPrsCsEdt does for the course.
TIBQuery* TDtMdPersCursEdt::NewQuery(const char* name, const QString& sql, TDataSource* master) {
  auto* q = new TIBQuery(this);
  q->SetName(QLatin1String(name));
  q->SetSQL(sql);
  if (master) q->SetDataSource(master);
  return q;
}

// Ties the statements to the query and turns on cached updates, so posting a row only changes it
// in memory and nothing reaches the database until the updates are applied. An empty text means
// that this kind of statement is not available for the dataset.
TIBUpdateSQL* TDtMdPersCursEdt::NewUpdate(TIBQuery* qry, const QString& modify, const QString& insert,
                                         const QString& del, const QString& refresh) {
  auto* u = new TIBUpdateSQL(this);
  u->SetModifySQL(modify);
  u->SetInsertSQL(insert);
  u->SetDeleteSQL(del);
  u->SetRefreshSQL(refresh);
  qry->SetUpdateObject(u);
  qry->SetCachedUpdates(true);
  return u;
}

// Builds a tree of two levels: the course is the master of its days, operations, diagnoses and
// coefficients, and the operation is the master of its implants. Each master and its source must
// be created before the details that receive the source.
void TDtMdPersCursEdt::CreateDataSets() {
  FPrsCs = NewQuery("IBqryPrsCsEdt", CourseSql(), nullptr);
  FPrsCsSrc = new TDataSource(FPrsCs);
  const TTableSql cs = TableSql(QStringLiteral("PERSCURS"), CourseColumns(), {QStringLiteral("PRSCS_CD")});
  // There is no delete statement: through this dataset a course can be inserted or changed but not
  // deleted.
  FUpdPrsCs = NewUpdate(FPrsCs, cs.Modify, cs.Insert, QString(), CourseSql());

  FDgnsBeg = NewQuery("IBqryPrsCsDgnsBegEdt", cDgnsBegSql, FPrsCsSrc);
  // The course and the diagnosis code identify a row, while DSTP_ID stays outside the key.
  // Changing only the type of a diagnosis is therefore an update of the same row.
  const QStringList dsKey{QStringLiteral("PRSCS_ID"), QStringLiteral("DSUN_CD")};
  const TTableSql dgns = TableSql(QStringLiteral("PERSCURSDIAGNSBEG"), dsKey + QStringList{"DSTP_ID"}, dsKey);
  FUpdDgnsBeg = NewUpdate(FDgnsBeg, dgns.Modify, dgns.Insert, dgns.Delete,
                          QStringLiteral("SELECT PrsCsDgnsBeg.PRSCS_ID, PrsCsDgnsBeg.DSUN_CD, PrsCsDgnsBeg.DSTP_ID, "
                                         "Dgns.DS_NAME_JOIN FROM PERSCURSDIAGNSBEG PrsCsDgnsBeg INNER JOIN DIAGNS Dgns "
                                         "ON (Dgns.DSUN_CD = PrsCsDgnsBeg.DSUN_CD) WHERE (PrsCsDgnsBeg.PRSCS_ID = "
                                         ":PRSCS_ID) AND (PrsCsDgnsBeg.DSUN_CD = :DSUN_CD)"));
  // This query has no update object and only reads. OpenPrsCsEdt copies its rows into the memory
  // table FDgnsEnd, where they are edited, so changes there are not part of this query's cached
  // updates.
  FDgnsEndQry = NewQuery("IBqryPrsCsDgnsEnd", cDgnsEndSql, FPrsCsSrc);
  FDgnsEnd = new TClientDataSet(QStringLiteral("clDSPrsCsDgnsEnd"), this);

  FOp = NewQuery("IBqryPrsCsOpEdt", cOpSql, FPrsCsSrc);
  FOpSrc = new TDataSource(FOp);
  const TTableSql op = TableSql(QStringLiteral("PERSCURSOPER"),
                                {"PRSCSOP_ID", "PRSCS_ID", "OPER_ID", "PRSCSOP_DT_BEG", "PRSCSOP_DT_END", "PRSCSOP_CNT",
                                 "USL_ID", "CNTRCTANNX_ID", "MDPRSSET_ID", "MDPRSSET_ID_DIR", "PRSCSOP_MAIN"},
                                {QStringLiteral("PRSCSOP_ID")});
  FUpdOp = NewUpdate(FOp, op.Modify, op.Insert, op.Delete, QString());
  FOpImpl = NewQuery("IBqryPrsCsOpImplEdt", cOpImplSql, FOpSrc);
  // The date belongs to the key, so the same implant may be listed twice in one operation as long
  // as the dates differ; the number is the only column outside the key.
  const QStringList implKey{"PRSCSOP_ID", "IMPL_ID", "PRSCSOPIMPL_DT"};
  const TTableSql impl =
      TableSql(QStringLiteral("PERSCURSOPERIMPL"), implKey + QStringList{"PRSCSOPIMPL_NMB"}, implKey);
  FUpdOpImpl = NewUpdate(FOpImpl, impl.Modify, impl.Insert, impl.Delete, QString());

  FDt = NewQuery("IBqryPrsCsDtEdt", cDtSql, FPrsCsSrc);
  const QStringList dtCols{QStringLiteral("PRSCS_ID"), QStringLiteral("PRSCSDT_DT")};
  const TTableSql dt = TableSql(QStringLiteral("PERSCURSDT"), dtCols, dtCols);
  FUpdDt = NewUpdate(FDt, dt.Modify, dt.Insert, dt.Delete, QString());
  // A row of the course, an operation or an implant that the database refuses
  // stops the apply; its error is shown once, and the apply ends silently.
  for (TIBQuery* q : {FPrsCs, FOp, FOpImpl})
    q->OnUpdateError = [this](TDataSet*, const std::exception& e, TUpdateKind, TUpdateAction&) {
      AppHandleException(this, e);
      throw EAbort();
    };

  FCfDfTr = NewQuery("IBqryPrsCsCfDfTrEdt", cCfDfTrSql, FPrsCsSrc);
  const QStringList cfKey{QStringLiteral("PRSCS_ID"), QStringLiteral("CFDFTR_ID")};
  const TTableSql cf = TableSql(QStringLiteral("PERSCURSCFDFTR"), cfKey, cfKey);
  FUpdCfDfTr = NewUpdate(FCfDfTr, cf.Modify, cf.Insert, cf.Delete, QString());
  FCfDfTr2 = NewQuery("IBQryPrsCsCfDfTr2Edt", cCfDfTr2Sql, FPrsCsSrc);
  const QStringList cf2Key{QStringLiteral("CFDFTR2_ID"), QStringLiteral("PRSCS_ID")};
  const TTableSql cf2 = TableSql(QStringLiteral("PERSCURSCFDFTR2"), cf2Key, cf2Key);
  FUpdCfDfTr2 = NewUpdate(FCfDfTr2, cf2.Modify, cf2.Insert, cf2.Delete, QString());

  FHospGoal = NewQuery("IBqryHospGoal", QStringLiteral("SELECT * FROM HOSPGOAL ORDER BY HSPGL_CD"), nullptr);
  // Stays empty until OpenLpuLst fills it, so opening a course does not have to read the whole LPU
  // table.
  FLpu = new TClientDataSet(QStringLiteral("clDSLPU"), this);
}

// Runs once, after the datasets are created and before any is opened. The C_ fields have no column
// behind them: they are declared as calculated, the generated statements do not name them and
// CopyStoredCourse skips them.
void TDtMdPersCursEdt::DefineFields() {
  FPrsCs->AddFields(cCourseFields);
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"C_CNTRCT_DESCR", 128}, {"C_CSG_DESCR", 255}, {"C_PRS_DESCR_PAR", 64}, {"C_PRSDIR_DESCR", 255},
           {"C_SPCOCCUR_SET_DESCR", 1024}, {"C_USL_DESCR", 400}, {"C_USL_DESCR_DAY", 400}, {"C_USLTP_NAME", 24},
           {"C_USLTP_NAME_DAY", 24}, {"C_PRSINSW_DESCR", 320}})
    FPrsCs->AddField(QLatin1String(name), ftString, size, fkCalculated);
  // Groups the thousands and always shows two decimals: 1234.5 reads 1,234.50 where comma and
  // point are the separators. The coefficient below shows up to five decimals and no trailing
  // zeros. Both affect the display only, not the stored value.
  FPrsCs->FieldByName(QStringLiteral("PRSCS_PRICE_DAY"))->SetDisplayFormat(QStringLiteral("#,###.00"));
  FPrsCs->FieldByName(QStringLiteral("CFDFTR_VAL"))->SetDisplayFormat(QStringLiteral("#.#####"));

  FDgnsBeg->AddField(QStringLiteral("PRSCS_ID"), ftInteger);
  FDgnsBeg->AddField(QStringLiteral("DSUN_CD"), ftString, 7);
  FDgnsBeg->AddField(QStringLiteral("DSTP_ID"), ftInteger);
  FDgnsBeg->AddField(QStringLiteral("DS_NAME_JOIN"), ftString, 400);
  FDgnsBeg->AddField(QStringLiteral("C_DSTP_NAME"), ftString, 24, fkCalculated);

  // The seven read columns stand in the order of cDgnsEndSql, and the calculated one comes after
  // them so that it does not shift their positions. A column added to the query has to be added at
  // the same place here.
  FDgnsEnd->AddField(QStringLiteral("DSUN_CD"), ftString, 7);
  FDgnsEnd->AddField(QStringLiteral("DS_NAME_JOIN"), ftString, 400);
  FDgnsEnd->AddField(QStringLiteral("PRSCS_ID"), ftInteger);
  FDgnsEnd->AddField(QStringLiteral("DSTP_ID"), ftInteger);
  FDgnsEnd->AddField(QStringLiteral("DSCH_CD"), ftInteger);
  FDgnsEnd->AddField(QStringLiteral("DSCH_NAME"), ftString, 64);
  FDgnsEnd->AddField(QStringLiteral("DSCH_CD_EXT"), ftString, 1);
  FDgnsEnd->AddField(QStringLiteral("C_DSTP_NAME"), ftString, 24, fkCalculated);
  // The mask raises letters to upper case, and the 0 in its middle part keeps the point out of the
  // stored value: j45.0 is stored as J450. Three characters before the point and four after it
  // make the field size of 7.
  for (TDataSet* ds : {static_cast<TDataSet*>(FDgnsBeg), static_cast<TDataSet*>(FDgnsEnd)})
    ds->FieldByName(QStringLiteral("DSUN_CD"))->SetEditMask(QStringLiteral(">aaa.aaaa;0;_"));

  for (const char* name : {"PRSCSOP_ID", "PRSCS_ID", "OPER_ID", "PRSCSOP_DT_BEG", "PRSCSOP_DT_END", "PRSCSOP_CNT",
                           "USL_ID", "CNTRCTANNX_ID", "MDPRSSET_ID", "MDPRSSET_ID_DIR", "PRSCSOP_MAIN", "USL_CD_JOIN",
                           "MDPRSSET_DESCR", "MDPRSSET_DESCR_DIR"})
    FOp->AddField(QLatin1String(name), ftInteger);
  FOp->AddField(QStringLiteral("OPER_CD"), ftString, 19);
  FOp->AddField(QStringLiteral("C_OPER_DESCR"), ftString, 320, fkCalculated);
  FOp->AddField(QStringLiteral("C_USL_DESCR"), ftString, 400, fkCalculated);
  // Here the middle part of the mask is 1, so, unlike in the diagnosis code, the points are part
  // of the stored value and count towards the field's 19 characters.
  FOp->FieldByName(QStringLiteral("OPER_CD"))->SetEditMask(QStringLiteral(">C00.009.000.999;1;_"));
  // Posting an operation row fails while one of these three is null, so they must be filled before
  // the post.
  for (const char* name : {"PRSCSOP_ID", "PRSCS_ID", "PRSCSOP_MAIN"}) FOp->FieldByName(QLatin1String(name))->SetRequired(true);

  for (const char* name : {"PRSCSOP_ID", "IMPL_ID", "PRSCSOPIMPL_DT", "IMPL_CD"})
    FOpImpl->AddField(QLatin1String(name), ftInteger);
  FOpImpl->AddField(QStringLiteral("PRSCSOPIMPL_NMB"), ftString, 128);
  FOpImpl->AddField(QStringLiteral("IMPL_NAME"), ftString, 80);

  FDt->AddField(QStringLiteral("PRSCS_ID"), ftInteger);
  FDt->AddField(QStringLiteral("PRSCSDT_DT"), ftDateTime);
  FCfDfTr->AddField(QStringLiteral("CFDFTR_NAME"), ftString, 240);
  for (const char* name : {"PRSCS_ID", "CFDFTR2_ID", "CFDFTR2_NMB", "CFDFTR2_VAL"})
    FCfDfTr2->AddField(QLatin1String(name), ftInteger);
  FCfDfTr2->AddField(QStringLiteral("CFDFTR2_NAME"), ftString, 1024);
}

// ---- opening and closing ------------------------------------------------------

bool TDtMdPersCursEdt::OpenPrsCsEdt(quint8 mode) {
  // Modes 1 and 4 open the stored course PrsCsId; modes 0 and 2 open the same query and then
  // insert a row into it, blank for 0 and copied for 2. An error is shown and gives false;
  // datasets already opened then stay open until the next call or the destructor closes them.
  try {
    FPrm->Mode = mode;
    // Makes the method repeatable: the course key below is set on a closed query, and the rows and
    // edits of the course opened before are gone.
    ClosePrsCsEdt();
    FPrsCs->ParamByName(QStringLiteral("PRSCS_CD")).SetAsInteger(FPrm->PrsCsId);
    const QString mask = gPrivVar->DtEditMask.isEmpty() ? QStringLiteral("!99/99/0000;1;_") : gPrivVar->DtEditMask;
    FPrsCs->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->SetEditMask(mask);
    FPrsCs->FieldByName(QStringLiteral("PRSCS_DT_END"))->SetEditMask(mask);
    FPrsCs->Open();
    FHospGoal->Open();
    // The course is open by now, so each detail finds its key in the current course row.
    // FDgnsEndQry has to be among them because the memory table is loaded from it next.
    for (TIBQuery* q : {FDt, FOp, FDgnsBeg, FCfDfTr, FCfDfTr2, FDgnsEndQry}) q->Open();
    // The definitions outlive a close, so they are cleared lest a second opening add PRIMARY
    // again. They must be in place before CreateDataSet, which builds the table from them.
    FDgnsEnd->IndexDefs.Clear();
    FDgnsEnd->IndexDefs.Add(QStringLiteral("PRIMARY"), QStringLiteral("DSUN_CD"));
    FDgnsEnd->CreateDataSet();
    FDgnsEnd->LoadFromDataSet(FDgnsEndQry);
    FDgnsEnd->SetReadOnly(false);
    FDgnsEnd->SetIndexName(QStringLiteral("PRIMARY"));
    FDgnsEndQry->Close();
    // A stored course counts its days by its own group until the window chooses another.
    if (mode == 1 || mode == 4) SetUslGrpIdx(FUslGrpLst->IndexOfId(VarToIntDef(Course("USLGRP_ID"), -1)));
    if (mode == 0 || mode == 2) {
      // Inserting runs PrsCsNewRecord, which fills the row. An exception it throws, such as for an
      // unknown group, ends in the catch below and the method returns false.
      FPrsCs->Insert();
      // The details of the new course: none (a copy takes no detail rows).
      ReopenDetails();
    }
    // Keeps the end diagnoses as they were on opening. It is taken last, so for a new or copied
    // course it reflects the emptied table and not the rows of the course the query was opened on.
    FDgnsEndRead = DgnsEndRows(QVariant());
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdPersCursEdt::ReopenDetails() {
  // Closing and opening makes each query take its key again from the current course row, now -1,
  // instead of keeping the rows of the course PrsCsId. FDgnsEnd is a memory table without a
  // master, so it has to be emptied by hand.
  for (TIBQuery* q : {FDt, FOp, FDgnsBeg, FCfDfTr, FCfDfTr2}) {
    q->Close();
    q->Open();
  }
  FDgnsEnd->EmptyDataSet();
}

// Details close before their masters: implants before operations, and the course last. Each
// dataset is tested first, so the method may be called at any time, also twice in a row or before
// anything was opened.
void TDtMdPersCursEdt::ClosePrsCsEdt() {
  if (FLpu->Active()) FLpu->Close();
  for (TDataSet* ds : std::initializer_list<TDataSet*>{FHospGoal, FDgnsBeg, FDgnsEnd, FOpImpl, FOp, FDt, FCfDfTr,
                                                        FCfDfTr2, FDgnsEndQry, FPrsCs})
    if (ds->Active()) ds->Close();
}

bool TDtMdPersCursEdt::OpenLpuLst() {
  // Copies the list into memory, so the shared read query is free again as soon as the method
  // returns. A failure is shown, kept in FLastError and reported as false.
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(QStringLiteral("SELECT LPU_ID, LPU_CD, LPU_NAME FROM LPU"));
    q->Open();
    if (FLpu->Active()) FLpu->Close();
    FLpu->LoadFromDataSet(q);
    // The SELECT has no ORDER BY; this index is what puts the rows in the order of their codes.
    FLpu->SetIndexFieldNames(QStringLiteral("LPU_CD"));
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Keeps the index and the group pointer in step, so both should be changed only through here. The
// pointer is borrowed from FUslGrpLst and lives no longer than that list. A negative index, which
// IndexOfId gives for an unknown id, means no group; any other must be a valid position in the
// list.
void TDtMdPersCursEdt::SetUslGrpIdx(int index) {
  FUslGrpIdx = index;
  FUslGrp = index < 0 ? nullptr : static_cast<TUslGrp*>(FUslGrpLst->GetItem(index));
}

// ---- the new course row ---------------------------------------------------------

void TDtMdPersCursEdt::PrsCsNewRecord(TDataSet*) {
  // The group from the parameters must exist for a blank course and for a copy alike. Both checks
  // come before any field is set, so a refusal leaves no half-filled row.
  if (FUslGrpLst->Count() == 0) throw Exception(QStringLiteral("Не заполнен справочник 'Группа услуг'!"));
  const int idx = FUslGrpLst->IndexOfId(FPrm->UslGrpId);
  if (idx < 0)
    throw Exception(QStringLiteral("Группа услуг %1 не найдена в справочнике 'Группа услуг'").arg(FPrm->UslGrpId));
  SetUslGrpIdx(idx);
  {
    // Marks that the row is being filled by code. The guard lowers the flag at the end of this
    // inner block, also after an exception, so the calculation of the texts and of the day count
    // that follows runs with the flag already down, once, on the finished row.
    FPreparing = true;
    auto done = qScopeGuard([this] { FPreparing = false; });
    if (FPrm->Mode == 0) PrepareNewCourse();
    else if (FPrm->Mode == 2) CopyStoredCourse();
  }
  PrsCsCalcFields(FPrsCs);
  PrsCsDayCntChange();
}

void TDtMdPersCursEdt::PrepareNewCourse() {
  // The key -1 stands for a course that is not stored yet; CopyStoredCourse uses the same value.
  // In the parameters -1 means not given, which is why the parent is set only when it differs from
  // -1.
  SetCourse("PRSCS_CD", -1);
  SetCourse("PRSCS_CLOSED", 1);
  if (FPrm->PrsCsIdPar != -1) SetCourse("PRSCS_ID_PAR", FPrm->PrsCsIdPar);
  SetCourse("PRSCS_HIST_NMB", QStringLiteral("-1"));
  SetCourse("LPU_ID", gGlbVar->LpuId);
  SetCourse("PRS_CD", FPrm->PrsId);
  for (const char* name : {"OSSIDACCTP_ID", "RGNSELTP_ID", "PRSCSINPTP_ID", "PRSCS_REHAB", "PRSCS_DSP_EXISTS", "CFDFTR_VAL"})
    SetCourse(name, 0);
  SetCourse("PRSCS_NMB", 1);
  SetCourse("PRSCS_NPL_CF", 1.0);
  SetCourse("RSINTRCS_CF", 1.0);
  try {
    // The contract wins over the settings: with an annex given, the initial values of the user are
    // not looked at. With neither, this method leaves the begin date and the group of the row
    // unfilled.
    if (FPrm->CntrctAnnxId != -1) PrepareFromContract();
    else if (gPrivVar->IsPrsCsInitRec) PrepareFromSettings();
  } catch (const std::exception& e) {
    // The row stays inserted with what was filled.
    AppHandleException(this, e);
  }
}

void TDtMdPersCursEdt::PrepareFromContract() {
  // The values come from the parameters alone; the user's initial values play no part. FRulesOff
  // is not raised here, so the rules of the fields may react to each assignment and the order of
  // these lines should be kept.
  SetCourse("PRSCS_DT_BEG", FPrm->DtBeg);
  if (FPrm->TppCd != -1) SetCourse("TPP_CD", FPrm->TppCd);
  if (FPrm->MdPrsSetId != -1) SetCourse("MDPRSSET_ID", FPrm->MdPrsSetId);
  // The parameter holds the id, but the row is filled through the joined code, so the code is
  // looked up first. An id without a PODR row gives Null, and the field is then cleared.
  if (!VarIsClear(FPrm->PodrId))
    SetCourse("PODR_CD_JOIN", ReadValue(QStringLiteral("SELECT PODR_CD_JOIN FROM PODR WHERE PODR_ID = :PODR"),
                                        {{QStringLiteral("PODR"), FPrm->PodrId}}));
  SetCourse("CNTRCTANNX_ID", FPrm->CntrctAnnxId);
  SetCourse("USLGRP_ID", FUslGrp->Id());
}

void TDtMdPersCursEdt::PrepareFromSettings() {
  const TPrivVar& pv = *gPrivVar;
  // Form type 2 gets only the date, PODR code, payment type, MDPRSSET_ID and group. Other forms
  // also get the history number prefix, the service and the four values of the table below. A
  // setting of -1 or an empty text means no initial value, and the field keeps what
  // PrepareNewCourse gave it.
  const bool otherForm = pv.PrsCsFormTpId != 2;
  if (otherForm && !pv.PrsCsHistNmbPrefixInit.trimmed().isEmpty())
    SetCourse("PRSCS_HIST_NMB", pv.PrsCsHistNmbPrefixInit);
  SetCourse("PRSCS_DT_BEG", pv.DtWork);
  if (!otherForm && !pv.PrsCsPodrCdJoinInit.isEmpty()) SetCourse("PODR_CD_JOIN", pv.PrsCsPodrCdJoinInit);
  if (FPrm->TppCd != -1) SetCourse("TPP_CD", FPrm->TppCd);
  if (pv.PrsCsMdPrsSetIdInit != -1) SetCourse("MDPRSSET_ID", pv.PrsCsMdPrsSetIdInit);
  SetCourse("USLGRP_ID", FUslGrp->Id());
  if (!otherForm) return;
  if (pv.PrsCsUslIdInit != -1)
    SetCourse("USL_CD_JOIN", ReadValue(QStringLiteral("SELECT USL_CD_JOIN FROM USL WHERE USL_CD = :USL"),
                                       {{QStringLiteral("USL"), pv.PrsCsUslIdInit}}));
  const std::pair<const char*, int> inits[] = {{"RSLTOBR_ID", pv.PrsCsRsltObrIdInit},
                                               {"ISHDZAB_ID", pv.PrsCsIshdZabIdInit},
                                               {"MDHLPFRM_ID", pv.PrsCsMdHlpFrmIdInit},
                                               {"PRFBD_ID", pv.PrsCsPrfBdIdInit}};
  for (const auto& [name, value] : inits)
    if (value != -1) SetCourse(name, value);
  // For these forms the PODR code is set last, after the service and the outcome values, while
  // form type 2 gets it right after the date. The rules of the fields are on here, so moving this
  // line can change what they see.
  if (!pv.PrsCsPodrCdJoinInit.isEmpty()) SetCourse("PODR_CD_JOIN", pv.PrsCsPodrCdJoinInit);
}

// Every stored value goes into the new row as it is, with no rule running,
// but the key, the number (the next one) and the registry identifier: the
// copy is a course of its own and gets its identifier when it is inserted.
void TDtMdPersCursEdt::CopyStoredCourse() {
  try {
    // A second query reads the source because FPrsCs already stands on the inserted row. An error
    // is shown and not passed on: the row stays with the values copied so far and the opening
    // still succeeds.
    TIBQuery* src = FQry->IBqryRead2();
    src->Close();
    src->SetSQL(CourseSql());
    src->ParamByName(QStringLiteral("PRSCS_CD")).SetAsInteger(FPrm->PrsCsId);
    src->Open();
    auto closeSrc = qScopeGuard([src] { src->Close(); });
    // Raised before the first value is copied: a rule reacting to one field could otherwise
    // overwrite others that were already copied. The guard lowers it again however the block is
    // left.
    FRulesOff = true;
    auto rulesOn = qScopeGuard([this] { FRulesOff = false; });
    // Fields are matched by name, not by position, and those missing in the edit row are passed
    // over. The joined texts, such as USL_NAME_JOIN, are copied along with the ids, so the new row
    // shows them without looking them up again.
    for (int i = 0; i < src->FieldCount(); ++i) {
      TField* from = src->Field(i);
      if (from->IsCalculated()) continue;
      if (TField* to = FPrsCs->FindField(from->FieldName()); to && !to->IsCalculated()) to->SetValue(from->Value());
    }
    // These three must follow the loop, which would otherwise put the source's values back. The
    // number is derived from the source row alone: a copy of course number 3 gets 4.
    SetCourse("PRSCS_CD", -1);
    SetCourse("PRSCS_UUID", VarNull());
    SetCourse("PRSCS_NMB", src->FieldByName(QStringLiteral("PRSCS_NMB"))->AsInteger() + 1);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// ---- small helpers ----------------------------------------------------------------

void TDtMdPersCursEdt::Check(bool ok) const {
  // Turns a false result into an exception, so a chain of steps can stop at the first failure. The
  // step must have set FLastError before it returns false, or the exception carries an older text.
  if (!ok) throw Exception(FLastError);
}

QVariant TDtMdPersCursEdt::Val(TDataSet* ds, const char* field) { return ds->FieldByName(QLatin1String(field))->Value(); }

// Stores every value that VarIsClear counts as empty as a database Null, so callers can pass on an
// unset variant without testing it.
void TDtMdPersCursEdt::Put(TDataSet* ds, const char* field, const QVariant& value) {
  ds->FieldByName(QLatin1String(field))->SetValue(VarIsClear(value) ? VarNull() : value);
}

// An empty value gives an empty text. The capital MM in the pattern is the month; small mm would
// be minutes.
QString TDtMdPersCursEdt::DateText(const QVariant& value) {
  return VarIsClear(value) ? QString() : value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QVariant TDtMdPersCursEdt::Course(const char* field) const { return Val(FPrsCs, field); }

// The course must be in insert or edit state. Outside CopyStoredCourse the rules of the field may
// run on this assignment, so one call can change more than the named field.
void TDtMdPersCursEdt::SetCourse(const char* field, const QVariant& value) { Put(FPrsCs, field, value); }

QDate TDtMdPersCursEdt::CourseDtBeg() const { return FPrsCs->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate(); }

// Null is returned both when no row is found and when the first row holds Null, so a caller that
// must tell them apart has to use ReadColumn. All rows are read even though only the first is
// used.
QVariant TDtMdPersCursEdt::ReadValue(const QString& sql, const TSqlValues& params) {
  const QVariantList column = ReadColumn(sql, params);
  return column.isEmpty() ? VarNull() : column.first();
}

// The first column of every row, read through the connection's shared
// statement of that text (prepared once for every module).
QVariantList TDtMdPersCursEdt::ReadColumn(const QString& sql, const TSqlValues& params) {
  // Values belong in params and not in the text, because the statement is shared by its text. All
  // rows are collected before returning and the guard closes the statement even when reading
  // throws, so a caller may run the same text again while it walks through the result. Errors go
  // on to the caller.
  QVariantList out;
  TIBSQL* q = FDtMdObj->RunShared(sql, params, false);
  auto close = qScopeGuard([q] { q->Close(); });
  for (; !q->Eof(); q->Next()) out << q->Fields(0).AsVariant();
  return out;
}
