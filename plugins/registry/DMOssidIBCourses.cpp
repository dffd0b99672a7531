// The gathering of treatment courses as set statements
// (TDtMdOssidIB::LoadCourses): OSSID_CSSEL holds the selected course rows
// with their days worked out in the engine, OSSID_CSLKP what each row takes
// from the lookups, OSSID_HLPMAP the help kinds decided in the program; one
// INSERT writes the day rows (over the days the engine lists), one the
// closing rows, one the operation rows.
#include "DMOssidIB.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidGatherSql.h"
#include "UnGlbVar.h"

#include <QHash>
#include <climits>

using namespace OssidGather;

namespace {
// Aliases S and L are fixed here because the callers append their own joins, conditions and
// columns written against them. The inner join hides a selected row that has no lookup row yet, so
// queries built on this text give results only after LookUpCourseRows has run.
const QString cSelected = QStringLiteral("FROM OSSID_CSSEL S INNER JOIN OSSID_CSLKP L ON (L.ROW_ID = S.ROW_ID)");

// The concomitant (type 2) or complication (type 3) set of the course with
// the diagnosis flag, as one value.
QString DgnsSetSql(const QString& course, const QString& flag, int type) {
  // The code is cut to four characters without its dot and the dot is put back after the third:
  // 'E11.90' becomes 'E1190', then 'E119', then 'E11.9', while 'I10' stays as it is. DISTINCT
  // works on the shortened code, so 'E11.90' and 'E11.91' give a single 'E11.9'. With no diagnoses
  // LIST yields Null, not an empty string.
  return QStringLiteral("SELECT LIST(X.CD, ', ') FROM (SELECT DISTINCT IIF(CHAR_LENGTH(X0.C4) > 3, LEFT(X0.C4, 3) || "
                        "'.' || SUBSTRING(X0.C4 FROM 4 FOR 1), X0.C4) AS CD FROM (SELECT LEFT(REPLACE(Dg.DSUN_CD, '.', "
                        "''), 4) AS C4 FROM GET_PRSCS_DGNS(%1, %2, %3) Dg) X0 ORDER BY 1) X")
      .arg(course, flag)
      .arg(type);
}

// Takes the first row the procedure returns for type 1. As a scalar subquery it gives Null when
// there is none, which the COALESCE in LookUpSql relies on.
QString MainDgnsSql(const QString& course, int flag) {
  return QStringLiteral("SELECT FIRST 1 Dg.DSUN_CD FROM GET_PRSCS_DGNS(%1, %2, 1) Dg").arg(course).arg(flag);
}

// The lookups of each course row: the row payment type (the course's, Null
// under a contract) and the policy (on the course end, the window end for an
// open course; under a contract on the course begin with compulsory
// insurance when the contract asks for it, else the contract's payment type
// for a contract of kind 2 outside kind 4; kind 4 on the end of the
// course's segment of this header), the special-occurrence set, the main diagnosis
// (re-read as the current one for a row running past the window) with its
// character, and the diagnosis sets of the row's flag.
QString LookUpSql() {
  // A comparison with Null counts as false in IIF, so a contract annex whose contract row is not
  // found falls through both tests and gives a Null payment type.
  const QString lt = QStringLiteral(
      "IIF(C.CNTRCTANNX_ID IS NULL, C.TPP_CD, IIF(K.CNTRCT_POLICY_OMS_REQ = 1, CAST(:TPP_OMS AS INTEGER), "
      "IIF((K.CNTRCTTP_ID = 2) AND (:PSY = 0), K.TPP_ID, NULL)))");
  // LoadPsyCourses always fills S.POL_DT, so the later COALESCE arguments matter only for rows
  // selected without one. The expression is used twice in the statement, as the POL_DT column and
  // inside the policy columns, and both must stay the same date.
  const QString polDt = QStringLiteral(
      "IIF(C.CNTRCTANNX_ID IS NULL, COALESCE(S.POL_DT, C.PRSCS_DT_END, CAST(:WIN_END AS DATE)), C.PRSCS_DT_BEG)");
  // The four subqueries go in as type 2 for flag 1 and flag 0, then type 3 for flag 1 and flag 0.
  // Swapping two of them would still run but put a set into the wrong column.
  const QString sets = QStringLiteral("IIF(S.DGNS_FLAG = 1, (%1), (%2)) AS SOP, IIF(S.DGNS_FLAG = 1, (%3), (%4)) AS OSL")
                           .arg(DgnsSetSql(QStringLiteral("S.PRSCS_CD"), QStringLiteral("1"), 2),
                                DgnsSetSql(QStringLiteral("S.PRSCS_CD"), QStringLiteral("0"), 2),
                                DgnsSetSql(QStringLiteral("S.PRSCS_CD"), QStringLiteral("1"), 3),
                                DgnsSetSql(QStringLiteral("S.PRSCS_CD"), QStringLiteral("0"), 3));
  // The contract, direction and region joins are outer, so a course lacking any of them keeps its
  // row. MAIN1 is read for each row, MAIN0 only for flag 0; it stays Null for flag 1 so that the
  // outer COALESCE then falls back to MAIN1.
  const QString base = QStringLiteral(
      "SELECT S.ROW_ID, S.OSSID_CASE_ID, S.PRSCS_CD, S.DGNS_FLAG, C.PRS_CD, C.PRS_ID_PAR, %1 AS POL_DT, "
      "IIF(C.CNTRCTANNX_ID IS NULL, C.TPP_CD, NULL) AS TPP_CD, %2, C.RGNSELTP_ID, DR.RGN_CD AS DIR_RGN, "
      "DRR.RGNTP_CD AS DIR_RGNTP, (SELECT Spc.SPCOCCUR_CD_SET FROM GET_PRSCSSPCOCCUR_CD_SET(S.PRSCS_CD) Spc) AS SPC, "
      "(%3) AS MAIN1, IIF(S.DGNS_FLAG = 1, NULL, (%4)) AS MAIN0, %5 "
      "FROM OSSID_CSSEL S INNER JOIN PERSCURS C ON (C.PRSCS_CD = S.PRSCS_CD) "
      "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = C.CNTRCTANNX_ID) "
      "LEFT OUTER JOIN CONTRACT K ON (K.CNTRCT_ID = A.CNTRCT_ID) "
      "LEFT OUTER JOIN PERSDIR DR ON (DR.PRSDIR_CD = C.PRSDIR_CD) LEFT OUTER JOIN REGION DRR ON (DRR.RGN_CD = DR.RGN_CD)")
      .arg(polDt, PolicyBaseColumns(lt, QStringLiteral("C.PRS_CD"), polDt), MainDgnsSql(QStringLiteral("S.PRSCS_CD"), 1),
           MainDgnsSql(QStringLiteral("S.PRSCS_CD"), 0), sets);
  // The entry values are picked by position: 0, 1, 2 and 5 fill PRS_CD_PAR, PRSINS_ID, INSC_CD and
  // INSC_LOST. The region text has to expand to two values, RGN_CD and RGNTP_CD, or the insert's
  // column and value counts no longer agree.
  const QStringList entry = PolicyEntryValues();
  const QString region = RegionBySelection(entry);
  // For flag 0 DSUN_CD is the current diagnosis, or MAIN1 when there is no current one.
  // DSUN_CD_MAIN is MAIN1 in either case, and DSCH_CD is looked up by MAIN1 too. Operation rows
  // later take DSUN_CD_MAIN, day and closing rows DSUN_CD.
  return QStringLiteral(
             "INSERT INTO OSSID_CSLKP (ROW_ID, OSSID_CASE_ID, PRS_CD, TPP_CD, PRS_CD_PAR, PRSINS_ID, INSC_CD, RGN_CD, "
             "RGNTP_CD, INSC_LOST, SPCOCCUR_CD_SET, DSUN_CD, DSUN_CD_MAIN, DSCH_CD, DSUN_CD_SET_SOP, DSUN_CD_SET_OSL) "
             "SELECT C.ROW_ID, C.OSSID_CASE_ID, C.PRS_CD, C.TPP_CD, %2, %3, %4, %5, %6, C.SPC, "
             "COALESCE(C.MAIN0, C.MAIN1), C.MAIN1, (SELECT FIRST 1 E.DSCH_CD FROM PERSCURSDIAGNSEND E WHERE "
             "(E.PRSCS_ID = C.PRSCS_CD) AND (E.DSUN_CD = C.MAIN1)), C.SOP, C.OSL FROM (%1) C")
      .arg(WithPolicy(base), entry[0], entry[1], entry[2], region, entry[5]);
}

// The selected course rows (head: OSSID_CSSEL S, maybe joined to more) with their lookups
// and the item's period test (by the row's end).
QString CourseRows(const TOssidHdItmParam& item, TSqlParams& params, const QString& head, const QString& where,
                   const char* dtEnd) {
  // The head must define alias S. The help map joins on the same four keys that MapCourseHelpKinds
  // collects, with the day service replacing the course service when there is one; outside kind 4
  // a course with a day service matches nothing and its M columns are Null. WriteCourseRows
  // splices the operation joins in by searching for the words "LEFT OUTER JOIN OSSID_HLPMAP", so
  // that wording must not change here alone.
  return QStringLiteral(
             "FROM %1 INNER JOIN OSSID_CSLKP L ON (L.ROW_ID = S.ROW_ID) "
             "INNER JOIN PERSCURS C ON (C.PRSCS_CD = S.PRSCS_CD) "
             "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = C.CNTRCTANNX_ID) "
             "LEFT OUTER JOIN PERSDIR DR ON (DR.PRSDIR_CD = C.PRSDIR_CD) "
             "LEFT OUTER JOIN OSSID_HLPMAP M ON ((M.PODR_ID = C.PODR_ID) AND (M.USLGRP_CD = S.USLGRP_CD) AND "
             "(M.USL_ID_OSSID = IIF(C.USL_ID_DAY IS NULL, S.USL_ID_OSSID, S.USL_ID_OSSID_DAY)) AND "
             "(M.MDPRSSET_ID = C.MDPRSSET_ID) AND ((C.USL_ID_DAY IS NULL) OR (:PSY = 1))) "
             "WHERE %2 AND %3")
      .arg(head, where, PeriodCond(item, params, {dtEnd, "L.RGNTP_CD", "S.USLTP_ID", "S.PRGTP_ID", "C.OSSIDACCTP_ID"}));
}

// The kind picks which map overrides the day values in CourseRowValue, and has to match the FROM
// text the values are paired with, since aliases D, O and GO exist only in some of them.
enum class TCourseRow { Day, Closing, Oper };

// The value of each written column of a course row (beside the common ones).
QString CourseRowValue(const QString& column, TCourseRow kind, bool psy) {
  // The base map for all three kinds; the others list only their differences. D.VIS_DT is valid
  // only where the days are joined, so the closing and operation maps must keep overriding VIS_DT.
  // The maps are static and built once, so anything that varies per call has to come through a
  // named parameter such as :SELR.
  static const QHash<QString, QString> day = {
      {"USL_ID", "IIF(C.USL_ID_DAY IS NULL, C.USL_ID, C.USL_ID_DAY)"},
      {"USL_ID_OSSID", "IIF(C.USL_ID_DAY IS NULL, S.USL_ID_OSSID, S.USL_ID_OSSID_DAY)"},
      {"SELR_CD", "IIF(C.USL_ID_DAY IS NULL, S.SELR_CD, S.SELR_CD_DAY)"},
      {"MDPRSSET_ID", "IIF(C.USL_ID_DAY IS NULL, C.MDPRSSET_ID, NULL)"},
      {"DSUN_CD", "L.DSUN_CD"},
      {"DSCH_CD", "L.DSCH_CD"},
      {"DSUN_CD_SET_SOP", "L.DSUN_CD_SET_SOP"},
      {"DSUN_CD_SET_OSL", "L.DSUN_CD_SET_OSL"},
      {"VIS_DT", "D.VIS_DT"},
      {"VISUSL_QTY", "1"},
      {"DT_BEG", "S.DT_BEG"},
      {"DT_END", "S.DT_END"},
      {"PRSCS_CD", "S.PRSCS_CD"},
      {"PRSCS_ID_PAR", "C.PRSCS_ID_PAR"},
      {"PRSDIR_CD", "C.PRSDIR_CD"},
      {"MDHLPFRM_ID", "C.MDHLPFRM_ID"},
      {"OSSIDACCTP_ID", "COALESCE(C.OSSIDACCTP_ID, 0)"},
      {"PRSCS_NMB", "C.PRSCS_NMB"},
      {"RSLTOBR_ID", "S.RSLTOBR_ID"},
      {"ISHDZAB_ID", "C.ISHDZAB_ID"},
      {"PRFMD_ID", "C.PRFMD_ID"},
      {"CNTRCTANNX_ID", "C.CNTRCTANNX_ID"},
      {"PODR_ID", "C.PODR_ID"},
      {"VISMD_CNT", "0"},
      {"VISMD_CD", "NULL"},
      {"LPU_ID_DIR", "DR.LPU_ID"},
      {"OSSID_REHAB", "IIF(COALESCE(C.PRSCS_REHAB, 0) = 0, 0, 1)"},
      {"OSSID_SL_UUID", "C.PRSCS_UUID"},
      {"OSSID_USL_UUID", "C.PRSCS_UUID"},
      {"PRSCRD_NMB_EXT", QStringLiteral("LEFT(C.PRSCS_HIST_NMB, %1)").arg(cPrsCrdNmbExtMax)},
      {"PRSSL_CLOSED", "0"},
      {"PRSSL_ID", "NULL"},
      {"VISGL_ID", "NULL"},
      {"VISUSL_ID", "NULL"},
      {"PRSPRVLG_ID", "NULL"},
      {"MDPRSSET_ID_DIR", "NULL"},
      {"CLCR_CD", "NULL"},
      {"OSSID_UET_QTTY", "0"},
      {"OSSID_PAY_CF", "1"},
      {"PRSSLONC_ID", "NULL"},
      {"PRSDSP_STATE", "NULL"},
      {"MDHLPTP_ID", "NULL"},
      {"PLCVIS_ID", "NULL"},
  };
  // OSSID_PAY_CF by example: with PRSCS_NPL set, a coefficient of 0.5 gives 0.5 and a Null one
  // gives 0. Without PRSCS_NPL, 3 days and a coefficient of 0.7 give 0.7, but 4 days, or a Null
  // coefficient, give 1. CLCR_CD is 1 only for a contract course with a day service, otherwise 2.
  static const QHash<QString, QString> closing = {
      {"VIS_DT", "NULL"},
      {"VISUSL_QTY", "S.DAY_QTY"},
      {"PRSSL_CLOSED", "1"},
      {"PRSSLONC_ID", "(SELECT FIRST 1 Onc.PRSSLONC_ID FROM PERSSLONC Onc WHERE Onc.PRSCS_ID = S.PRSCS_CD ORDER BY 1)"},
      {"SELR_CD", "CAST(:SELR AS SMALLINT)"},
      {"OSSID_NPL", "C.PRSCS_NPL"},
      {"OSSID_PAY_CF", "IIF(C.PRSCS_NPL IS NOT NULL, COALESCE(C.PRSCS_NPL_CF, 0), IIF((S.DAY_QTY <= 3) AND "
                       "(C.PRSCS_NPL_CF IS NOT NULL), C.PRSCS_NPL_CF, 1))"},
      {"CFDFTR_VAL", "COALESCE(C.CFDFTR2_VAL, 0)"},
      {"CLCR_CD", "IIF((C.CNTRCTANNX_ID IS NOT NULL) AND (C.USL_ID_DAY IS NOT NULL), 1, 2)"},
      {"PRSDSP_STATE", QStringLiteral("IIF(%1 AND (C.PRSCS_DSP_EXISTS = 1), 1, NULL)").arg(OmsOrBudget("L.TPP_CD"))},
      {"MDHLPTP_ID", QStringLiteral("IIF(%1, M.MDHLPTP_ID, NULL)").arg(OmsOrBudget("L.TPP_CD"))},
  };
  // A fresh row per operation with a service.
  static const QHash<QString, QString> oper = {
      {"PRS_CD_PAR", "C.PRS_CD"},
      {"PRSCSOP_ID", "O.PRSCSOP_ID"},
      {"CLCR_CD", "2"},
      {"USL_ID", "O.USL_ID"},
      {"USL_ID_OSSID", "GO.USL_ID_OSSID"},
      {"VIS_DT", "O.PRSCSOP_DT_BEG"},
      {"PRSSL_CLOSED", "1"},
      {"DSUN_CD", "L.DSUN_CD_MAIN"},
      {"DSCH_CD", "NULL"},
      {"DSUN_CD_SET_SOP", "NULL"},
      {"DSUN_CD_SET_OSL", "NULL"},
      {"SPCOCCUR_CD_SET", "NULL"},
      {"VISUSL_QTY", "O.PRSCSOP_CNT"},
      {"DT_BEG", "C.PRSCS_DT_BEG"},
      {"DT_END", "COALESCE(C.PRSCS_DT_END, CAST(:WIN_END AS DATE))"},
      {"SELR_CD", "2"},
      {"MDPRSSET_ID", "C.MDPRSSET_ID"},
      {"RSLTOBR_ID", "C.RSLTOBR_ID"},
      {"OSSID_REHAB", "0"},
      {"OSSID_USL_UUID", "O.PRSCSOP_UUID"},
  };
  // Kind 4: the course's seller kind and staff set on every day row, no
  // disease character or rehabilitation flag; a closing row without
  // oncology, coefficients or incomplete volume, CLCR_CD for contracts
  // only, the dispensary state and help kind for compulsory insurance only;
  // every operation with its own seller kind, CLCR_CD 1 and no PRSCSOP_ID.
  static const QHash<QString, QString> psyDay = {
      {"SELR_CD", "S.SELR_CD"}, {"MDPRSSET_ID", "C.MDPRSSET_ID"}, {"DSCH_CD", "NULL"}, {"OSSID_REHAB", "0"}};
  // CLCR_CD is Null without a contract, 2 for a contract without a day service and 1 for one with
  // it. The help kind can be found for day-service courses here because the map join admits them
  // when :PSY is 1.
  static const QHash<QString, QString> psyClosing = {
      {"PRSSLONC_ID", "NULL"},
      {"OSSID_NPL", "NULL"},
      {"OSSID_PAY_CF", "1"},
      {"CFDFTR_VAL", "0"},
      {"CLCR_CD", "IIF(C.CNTRCTANNX_ID IS NULL, NULL, IIF(C.USL_ID_DAY IS NULL, 2, 1))"},
      {"PRSDSP_STATE", "IIF((L.TPP_CD = :TPP_OMS) AND (C.PRSCS_DSP_EXISTS = 1), 1, NULL)"},
      {"MDHLPTP_ID", "IIF(L.TPP_CD = :TPP_OMS, M.MDHLPTP_ID, NULL)"},
  };
  // GO is outer joined, so an operation whose service has no USL_OSSID row gets a Null seller
  // kind.
  static const QHash<QString, QString> psyOper = {
      {"CLCR_CD", "1"}, {"SELR_CD", "GO.SELR_CD"}, {"PRSCSOP_ID", "NULL"}};
  // The kind 4 maps are tried first and the general ones remain the fallback, so a column absent
  // from them keeps its usual value.
  if (psy) {
    if (kind == TCourseRow::Oper && psyOper.contains(column)) return psyOper.value(column);
    if (kind == TCourseRow::Closing && psyClosing.contains(column)) return psyClosing.value(column);
    // Closing rows share the kind 4 day overrides except SELR_CD, which must fall through to the
    // closing map and its :SELR value. S.SELR_CD is the course service's own kind and may be Null
    // or another kind when only the day service or an operation is of kind 4.
    if (kind != TCourseRow::Oper && psyDay.contains(column) && !(kind == TCourseRow::Closing && column == "SELR_CD"))
      return psyDay.value(column);
  }
  // Lookup goes from the kind's own map to the day map and then to CommonRowValue. For a closing
  // row VISUSL_QTY comes from the closing map as S.DAY_QTY, while DT_BEG is found in the day map
  // as S.DT_BEG.
  if (kind == TCourseRow::Closing && closing.contains(column)) return closing.value(column);
  if (kind == TCourseRow::Oper && oper.contains(column)) return oper.value(column);
  return day.contains(column) ? day.value(column) : CommonRowValue(column);
}
}  // namespace

void TDtMdOssidIB::GetCourseDgnsSets(int prsCsCd, int flag, QVariant& sop, QVariant& osl) {
  // RDB$DATABASE holds exactly one row, so the two subqueries always come back as one record and
  // the fields can be read without an end-of-data test. A course without such diagnoses gives Null
  // in the matching output.
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT (%1), (%2) FROM RDB$DATABASE")
                                      .arg(DgnsSetSql(QStringLiteral(":PRSCS_CD"), QStringLiteral(":FLAG"), 2),
                                           DgnsSetSql(QStringLiteral(":PRSCS_CD"), QStringLiteral(":FLAG"), 3)),
                                  {{QStringLiteral("PRSCS_CD"), prsCsCd}, {QStringLiteral("FLAG"), flag}}, OnWrite());
  // The first field is the type 2 set and the second the type 3 set; both are taken before the
  // query is closed.
  sop = q->Fields(0).AsVariant();
  osl = q->Fields(1).AsVariant();
  q->Close();
}

// Works on the whole of OSSID_CSSEL without a case filter, so the work tables must hold only this
// run's rows; a second run without clearing would add the lookups again and double each joined
// row.
void TDtMdOssidIB::LookUpCourseRows(const TOssidHdItmParam& item, bool psy) {
  const TGlbVar* glb = GlbVarGet(FDtMdObj);
  RunOnWrite(LookUpSql(), {{QStringLiteral("TPP_OMS"), int(glb->TppCdOms)},
                           {QStringLiteral("TPP_BUDGET"), int(glb->TppCdBudget)},
                           {QStringLiteral("WIN_END"), GetOssidHdItmEnd(item)},
                           {QStringLiteral("PSY"), psy ? 1 : 0}})
      ->Close();
}

// Needs OSSID_CSLKP filled, as the payment type tested here is the looked-up L.TPP_CD.
void TDtMdOssidIB::MapCourseHelpKinds(bool psy) {
  // The closing rows of compulsory-insurance and budget course rows with a
  // staff set (outside kind 4 only without a day service).
  const QString keys = QStringLiteral(
      "SELECT DISTINCT C.PODR_ID, S.USLGRP_CD, IIF(C.USL_ID_DAY IS NULL, S.USL_ID_OSSID, S.USL_ID_OSSID_DAY), "
      "C.MDPRSSET_ID %1 INNER JOIN PERSCURS C ON (C.PRSCS_CD = S.PRSCS_CD) WHERE (S.WRITE_DAYS = 1) AND %2 AND %3 "
      "AND (C.PODR_ID IS NOT NULL) AND (S.USLGRP_CD IS NOT NULL) AND "
      "(IIF(C.USL_ID_DAY IS NULL, S.USL_ID_OSSID, S.USL_ID_OSSID_DAY) IS NOT NULL) AND (C.MDPRSSET_ID IS NOT NULL)")
      .arg(cSelected, OmsOrBudget("L.TPP_CD"), psy ? QStringLiteral("(1 = 1)") : QStringLiteral("(C.USL_ID_DAY IS NULL)"));
  // The keys leave out Nulls because the equality join in CourseRows could never match them. The
  // two further queries list the staff sets and services of the whole selection, course and day
  // services together, and so cover more than the keys need.
  FillHelpKindMap(keys,
                  QStringLiteral("SELECT DISTINCT C.MDPRSSET_ID FROM OSSID_CSSEL S INNER JOIN PERSCURS C ON "
                                 "(C.PRSCS_CD = S.PRSCS_CD) WHERE C.MDPRSSET_ID IS NOT NULL"),
                  QStringLiteral("SELECT DISTINCT USL_ID_OSSID FROM OSSID_CSSEL WHERE USL_ID_OSSID IS NOT NULL UNION "
                                 "SELECT DISTINCT USL_ID_OSSID_DAY FROM OSSID_CSSEL WHERE USL_ID_OSSID_DAY IS NOT NULL"));
}

// Expects OSSID_CSSEL to be filled by the caller. Seller kind 4 alone switches on the psy variants
// of the lookups, conditions and values.
void TDtMdOssidIB::WriteCourseRows(const TOssidHdItmParam& item, int selrCd, QStringList& errors) {
  const bool psy = selrCd == 4;
  // The lookups come first, since the help kind keys and the row queries join to them.
  LookUpCourseRows(item, psy);
  MapCourseHelpKinds(psy);
  TSqlParams params = GatherParams(item);
  params.push_back({QStringLiteral("SELR"), selrCd});
  params.push_back({QStringLiteral("PSY"), psy ? 1 : 0});
  params.push_back({QStringLiteral("WIN_END"), GetOssidHdItmEnd(item)});
  const QString sel = QStringLiteral("OSSID_CSSEL S");
  // The closing rows' source is built ahead of the others because it serves twice: for the check
  // before anything is inserted, and for the insert of the closing rows.
  const QString closings = CourseRows(item, params, sel, QStringLiteral("(S.WRITE_DAYS = 1)"), "S.DT_END");
  QString error;
  const int failedCase = CheckGatheredRows(closings, params, false, error, true);
  // Runs before the throw below, so the lines about lost insurers reach the caller even when a
  // case fails. The failed case's number is passed as the limit, and INT_MAX when no case failed;
  // 0 means "none", so case numbers must not be 0.
  AddLostInsurerLines(cSelected, errors, failedCase ? failedCase : INT_MAX);
  if (failedCase) {
    if (psy) throw Exception(error);
    // Finds the person of the failed case to name in the message. The number is read before the
    // query is closed, and kind 4 has already thrown without it.
    TIBSQL* q = RunOnWrite(QStringLiteral("SELECT FIRST 1 L.PRS_CD %1 WHERE S.OSSID_CASE_ID = :CASE_ID").arg(cSelected),
                           {{QStringLiteral("CASE_ID"), failedCase}});
    const int prsCd = q->Fields(0).AsInteger();
    q->Close();
    throw Exception(QStringLiteral("%1 (PrsId = %2)").arg(error).arg(prsCd));
  }
  // No WRITE_DAYS test is made, as the joined day list decides which days exist. The period test
  // uses the row's end and not the single day, so the days of one course row pass or fail together
  // with its closing row.
  const QString days =
      CourseRows(item, params, QStringLiteral("OSSID_CSSEL_DAYS D INNER JOIN OSSID_CSSEL S ON (S.ROW_ID = D.ROW_ID)"),
                 QStringLiteral("(1 = 1)"), "S.DT_END");
  // Kind 4: every operation, its row dated by its seller kind's rule.
  const QString opers =
      CourseRows(item, params, sel,
                 psy ? QStringLiteral("(S.OPER_ROW = 1) AND (O.USL_ID IS NOT NULL)")
                     : QStringLiteral("(S.OPER_ROW = 1) AND (C.USL_ID IS NULL) AND (O.USL_ID IS NOT NULL)"),
                 psy ? "IIF(GO.SELR_CD BETWEEN 2 AND 5, COALESCE(C.PRSCS_DT_END, CAST(:WIN_END AS DATE)), O.PRSCSOP_DT_BEG)"
                     : "COALESCE(C.PRSCS_DT_END, CAST(:WIN_END AS DATE))")
          .replace(QStringLiteral("LEFT OUTER JOIN OSSID_HLPMAP"),
                   QStringLiteral("INNER JOIN PERSCURSOPER O ON (O.PRSCS_ID = S.PRSCS_CD) "
                                  "LEFT OUTER JOIN USL_OSSID GO ON (GO.USL_CD = O.USL_ID) LEFT OUTER JOIN OSSID_HLPMAP"));
  // The same parameter list serves the three inserts, written as days, closings and operations.
  for (const auto& [kind, rows] : {std::pair{TCourseRow::Day, days}, std::pair{TCourseRow::Closing, closings},
                                   std::pair{TCourseRow::Oper, opers}}) {
    QStringList values;
    // Values carry no column names, so they must be collected in the order of OssidRowColumns.
    for (const QString& c : OssidRowColumns()) values << CourseRowValue(c, kind, psy);
    RunOnWrite(RowsInsertSql(values, rows), params)->Close();
  }
}

bool TDtMdOssidIB::LoadCourses(const TOssidHdItmParam& item, int selrCd, QStringList& errors, int& caseCounter) {
  FLastError.clear();
  try {
    // Kind 4 is refused here because its rows are prepared by LoadPsyCourses, which splits courses
    // into segments first.
    if (selrCd != 2 && selrCd != 5)
      throw Exception(QStringLiteral("Недопустимый вид продавца курсов лечения: %1").arg(selrCd));
    // Rows of an earlier load would otherwise be written again, since the statements that follow
    // read these tables whole.
    ClearTables({"OSSID_CSSEL", "OSSID_CSLKP", "OSSID_HLPMAP"});
    FillSelection("OSSID_CSSEL_FILL", item, caseCounter, selrCd);
    WriteCourseRows(item, selrCd, errors);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

namespace {
// A psychiatric-profile course as its segments see it.
struct TPsyCourse {
  int PrsCsCd = 0;
  QDate Beg, End;  // End invalid: open
  QVariant TppCd, Rslt;
  // False for a course chosen only through an operation's service. Its rows then get WRITE_DAYS 0,
  // so it has no closing row and contributes operations only.
  bool HasUsl = false;
  // The plain fields come from the course service and those ending in Day from the day service;
  // each is Null where that service is not set or has no USL_OSSID row.
  QVariant UslIdOssid, UslTpId, PrgTpId, SelrCd, UslGrpCd, UslIdOssidDay, SelrCdDay;
};
}  // namespace

// Up to 45 days an ended course is one segment and an open one gives none. A longer course is cut
// into blocks of 30 days, with a tail once it has ended. The caller must therefore cope with an
// empty result.
std::vector<TPrsCsSegm> TDtMdOssidIB::PsyCourseSegments(const TOssidHdItmParam& item, const QDate& beg,
                                                       const QDate& end, const QVariant& tppCd, int rslt) {
  std::vector<TPrsCsSegm> segms;
  // The difference of the dates, not an inclusive count: 1 to 11 January is 10. An open course is
  // measured up to the item's end.
  const int len = int(beg.daysTo(end.isValid() ? end : item.DtEnd));
  auto add = [&](const QDate& b, const QDate& e, int days, int result) {
    TPrsCsSegm s;
    s.PrsCsDtBeg = beg;
    s.DtBeg = b;
    s.DtEnd = e;
    s.DayCnt = days;
    s.Rslt = result;
    segms.push_back(s);
  };
  if (len > 45) {
    std::vector<TOssidHdItmRec> items;
    LoadOssidHdItmRecLst(tppCd, items, beg);
    // A course from 1 January to 20 March of a common year has length 78, so 78 / 30 gives two
    // blocks, 1 to 30 January and 31 January to 1 March. Each counts 30 days and carries result
    // 109 in place of the course's own.
    for (int i = 0; i < len / 30; ++i) {
      const QDate b = beg.addDays(30 * i);
      add(b, b.addDays(29), 30, 109);
    }
    // The tail starts the day after the last block and carries the course's real result; above it
    // runs from 2 to 20 March with 18 days. If the course ended on 2 March the tail would count 0
    // days, which the insert in LoadPsyCourses raises to 1. An open course gets no tail, so its
    // remainder is not gathered yet. A length above 45 guarantees at least one block for back().
    if (end.isValid()) {
      const QDate b = segms.back().DtEnd.addDays(1);
      add(b, end, int(b.daysTo(end)), rslt);
    }
    // Done once all segments exist, so that the tail gets its header as well. LoadPsyCourses keeps
    // only the segments whose header is the item's.
    for (TPrsCsSegm& s : segms) s.AssignOssidHd(items);
  } else if (end.isValid()) {
    // A short course is not divided between headers: it belongs whole to the item being gathered.
    add(beg, end, len, rslt);
    segms.back().OssidHdId = item.OssidHdId;
  }
  return segms;
}

bool TDtMdOssidIB::LoadPsyCourses(const TOssidHdItmParam& item, int& caseCounter, QStringList& errors) {
  FLastError.clear();
  try {
    ClearTables({"OSSID_CSSEL", "OSSID_CSLKP", "OSSID_HLPMAP"});
    // The courses overlapping the window (in another registry too) or of
    // this header with account kind 0 or 1, with seller kind 4 in the
    // course service, the day service or an operation's service.
    TIBSQL* q = RunOnWrite(
        QStringLiteral(
            "SELECT C.PRSCS_CD, C.PRSCS_DT_BEG, C.PRSCS_DT_END, C.TPP_CD, C.RSLTOBR_ID, "
            "IIF((C.USL_ID IS NULL) AND (C.USL_ID_DAY IS NULL), 0, 1), GC.USL_ID_OSSID, GC.USLTP_ID, GC.PRGTP_ID, "
            "GC.SELR_CD, GC.USLGRP_CD, GD.USL_ID_OSSID, GD.SELR_CD FROM PERSCURS C "
            "LEFT OUTER JOIN USL_OSSID GC ON (GC.USL_CD = C.USL_ID) "
            "LEFT OUTER JOIN USL_OSSID GD ON (GD.USL_CD = C.USL_ID_DAY) "
            "WHERE ((((C.PRSCS_DT_END IS NULL) OR (C.PRSCS_DT_END > :WIN_BEG)) AND (C.PRSCS_DT_BEG <= :WIN_END) AND "
            "(COALESCE(C.OSSIDACCTP_ID, 0) <> 1)) OR ((C.OSSIDHD_ID = :OSSIDHD_ID) AND (C.OSSIDACCTP_ID IN (0, 1)))) "
            "AND (C.LPU_ID = :LPU_ID) AND ((GC.SELR_CD = 4) OR (GD.SELR_CD = 4) OR EXISTS (SELECT 1 FROM "
            "PERSCURSOPER O LEFT OUTER JOIN USL_OSSID GO ON (GO.USL_CD = O.USL_ID) WHERE (O.PRSCS_ID = "
            "C.PRSCS_CD) AND (GO.SELR_CD = 4))) AND ((:EDIT_CLOSED = 0) OR (C.PRSCS_EDIT_CLOSED = 1)) AND "
            "(C.TPP_CD IS NOT DISTINCT FROM :TPP_CD) ORDER BY C.PRSCS_CD"),
        {{QStringLiteral("WIN_BEG"), GetOssidHdItmBeg(item)},
         {QStringLiteral("WIN_END"), GetOssidHdItmEnd(item)},
         {QStringLiteral("OSSIDHD_ID"), item.OssidHdId},
         {QStringLiteral("LPU_ID"), item.LpuId},
         {QStringLiteral("EDIT_CLOSED"), item.EditClosed ? 1 : 0},
         {QStringLiteral("TPP_CD"), Nullable(item.TppCd)}});
    // The courses are copied out so that the query can be closed before the loop below runs
    // statements of its own.
    std::vector<TPsyCourse> courses;
    for (; !q->Eof(); q->Next()) {
      TPsyCourse c;
      // Fields are read by position, so the numbers must follow the select list: 6 to 10 belong to
      // the course service, 11 and 12 to the day service.
      c.PrsCsCd = q->Fields(0).AsInteger();
      c.Beg = q->Fields(1).AsDate();
      c.End = q->Fields(2).IsNull() ? QDate() : q->Fields(2).AsDate();
      c.TppCd = q->Fields(3).AsVariant();
      c.Rslt = q->Fields(4).AsVariant();
      c.HasUsl = q->Fields(5).AsInteger() == 1;
      c.UslIdOssid = q->Fields(6).AsVariant();
      c.UslTpId = q->Fields(7).AsVariant();
      c.PrgTpId = q->Fields(8).AsVariant();
      c.SelrCd = q->Fields(9).AsVariant();
      c.UslGrpCd = q->Fields(10).AsVariant();
      c.UslIdOssidDay = q->Fields(11).AsVariant();
      c.SelrCdDay = q->Fields(12).AsVariant();
      courses.push_back(c);
    }
    q->Close();
    // Numbers the rows across all courses, not per course, because ROW_ID alone joins the
    // selection to its lookups and days.
    int rowId = 0;
    for (const TPsyCourse& c : courses) {
      // One case number per course, shared by its segment rows. Each course inserts at least one
      // row, so no number is left without one.
      ++caseCounter;
      const std::vector<TPrsCsSegm> segms =
          PsyCourseSegments(item, c.Beg, c.End, c.TppCd, int(VarToIntDef(c.Rslt, -1)));
      // The diagnoses are the current ones for a course open or running past the item.
      const int dgnsFlag = (!c.End.isValid() || c.End > item.DtEnd) ? 0 : 1;
      // Settled before any insert, because all rows of the course share one policy date. If
      // several segments belong to this header the end of the last one wins; with none, the course
      // end or the item's end stays.
      QDate polDt = c.End.isValid() ? c.End : item.DtEnd;
      for (const TPrsCsSegm& s : segms)
        if (s.OssidHdId == item.OssidHdId) polDt = s.DtEnd;
      // Marks only the first row inserted for the course. The operation rows are taken where
      // OPER_ROW is 1, so a course with two segments here still writes each operation once.
      bool operRow = true;
      // DT_BEG also fills DAY_BEG, and DAY_CNT also fills DAY_QTY, so the day list and the closing
      // quantity start from the same figures. A count of 0, as for a course beginning and ending
      // on one day, is stored as 1.
      auto insert = [&](const QDate& beg, const QDate& end, int days, bool write, const QVariant& rslt) {
        FDtMdObj
            ->RunShared(QStringLiteral(
                            "INSERT INTO OSSID_CSSEL (ROW_ID, OSSID_CASE_ID, PRSCS_CD, DT_BEG, DT_END, DAY_BEG, DAY_CNT, "
                            "DT_SEL, WRITE_DAYS, DAY_QTY, DGNS_FLAG, RSLTOBR_ID, USL_ID_OSSID, USLTP_ID, PRGTP_ID, "
                            "SELR_CD, USLGRP_CD, USL_ID_OSSID_DAY, SELR_CD_DAY, OPER_ROW, POL_DT) VALUES (:ROW_ID, "
                            ":CASE_ID, :PRSCS_CD, :DT_BEG, :DT_END, :DT_BEG, :DAY_CNT, 0, :WRITE_DAYS, :DAY_CNT, "
                            ":DGNS_FLAG, :RSLTOBR_ID, :USL_ID_OSSID, :USLTP_ID, :PRGTP_ID, :SELR_CD, :USLGRP_CD, "
                            ":USL_ID_OSSID_DAY, :SELR_CD_DAY, :OPER_ROW, :POL_DT)"),
                        {{QStringLiteral("ROW_ID"), ++rowId},
                         {QStringLiteral("CASE_ID"), caseCounter},
                         {QStringLiteral("PRSCS_CD"), c.PrsCsCd},
                         {QStringLiteral("DT_BEG"), beg},
                         {QStringLiteral("DT_END"), end.isValid() ? QVariant(end) : VarNull()},
                         {QStringLiteral("DAY_CNT"), days == 0 ? 1 : days},
                         {QStringLiteral("WRITE_DAYS"), write ? 1 : 0},
                         {QStringLiteral("DGNS_FLAG"), dgnsFlag},
                         {QStringLiteral("RSLTOBR_ID"), Nullable(rslt)},
                         {QStringLiteral("USL_ID_OSSID"), Nullable(c.UslIdOssid)},
                         {QStringLiteral("USLTP_ID"), Nullable(c.UslTpId)},
                         {QStringLiteral("PRGTP_ID"), Nullable(c.PrgTpId)},
                         {QStringLiteral("SELR_CD"), Nullable(c.SelrCd)},
                         {QStringLiteral("USLGRP_CD"), Nullable(c.UslGrpCd)},
                         {QStringLiteral("USL_ID_OSSID_DAY"), Nullable(c.UslIdOssidDay)},
                         {QStringLiteral("SELR_CD_DAY"), Nullable(c.SelrCdDay)},
                         {QStringLiteral("OPER_ROW"), operRow ? 1 : 0},
                         {QStringLiteral("POL_DT"), QVariant(polDt)}},
                        true)
            ->Close();
        operRow = false;
      };
      // Segments of other headers are skipped. A result of -1 stands for the Null passed into
      // PsyCourseSegments and is turned back into Null here.
      for (const TPrsCsSegm& s : segms)
        if (s.OssidHdId == item.OssidHdId)
          insert(s.DtBeg, s.DtEnd, s.DayCnt, c.HasUsl, s.Rslt == -1 ? VarNull() : QVariant(s.Rslt));
      // The operations come with the policy entry even without a segment here.
      if (operRow) insert(c.Beg, c.End, 0, false, c.Rslt);
    }
    // Called once after all courses are in the table, so the check covers them together and a
    // single failed case stops the writing for all of them.
    WriteCourseRows(item, 4, errors);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}
