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
const QString cSelected = QStringLiteral("FROM OSSID_CSSEL S INNER JOIN OSSID_CSLKP L ON (L.ROW_ID = S.ROW_ID)");

// The concomitant (type 2) or complication (type 3) set of the course with
// the diagnosis flag, as one value.
QString DgnsSetSql(const QString& course, const QString& flag, int type) {
  return QStringLiteral("SELECT LIST(X.CD, ', ') FROM (SELECT DISTINCT IIF(CHAR_LENGTH(X0.C4) > 3, LEFT(X0.C4, 3) || "
                        "'.' || SUBSTRING(X0.C4 FROM 4 FOR 1), X0.C4) AS CD FROM (SELECT LEFT(REPLACE(Dg.DSUN_CD, '.', "
                        "''), 4) AS C4 FROM GET_PRSCS_DGNS(%1, %2, %3) Dg) X0 ORDER BY 1) X")
      .arg(course, flag)
      .arg(type);
}

QString MainDgnsSql(const QString& course, int flag) {
  return QStringLiteral("SELECT FIRST 1 Dg.DSUN_CD FROM GET_PRSCS_DGNS(%1, %2, 1) Dg").arg(course).arg(flag);
}

// The lookups of each course row: the row payment type (the course's, Null
// under a contract) and the policy (on the course end, the window end for an
// open course; under a contract on the course begin with compulsory
// insurance when the contract asks for it, else the contract's payment type
// for a contract of kind 2), the special-occurrence set, the main diagnosis
// (re-read as the current one for a row running past the window) with its
// character, and the diagnosis sets of the row's flag.
QString LookUpSql() {
  const QString lt = QStringLiteral(
      "IIF(C.CNTRCTANNX_ID IS NULL, C.TPP_CD, IIF(K.CNTRCT_POLICY_OMS_REQ = 1, CAST(:TPP_OMS AS INTEGER), "
      "IIF(K.CNTRCTTP_ID = 2, K.TPP_ID, NULL)))");
  const QString polDt =
      QStringLiteral("IIF(C.CNTRCTANNX_ID IS NULL, COALESCE(C.PRSCS_DT_END, CAST(:WIN_END AS DATE)), C.PRSCS_DT_BEG)");
  const QString sets = QStringLiteral("IIF(S.DGNS_FLAG = 1, (%1), (%2)) AS SOP, IIF(S.DGNS_FLAG = 1, (%3), (%4)) AS OSL")
                           .arg(DgnsSetSql(QStringLiteral("S.PRSCS_CD"), QStringLiteral("1"), 2),
                                DgnsSetSql(QStringLiteral("S.PRSCS_CD"), QStringLiteral("0"), 2),
                                DgnsSetSql(QStringLiteral("S.PRSCS_CD"), QStringLiteral("1"), 3),
                                DgnsSetSql(QStringLiteral("S.PRSCS_CD"), QStringLiteral("0"), 3));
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
  const QStringList entry = PolicyEntryValues();
  const QString region = QStringLiteral("CASE C.RGNSELTP_ID WHEN 0 THEN %1 WHEN 1 THEN C.DIR_RGN END, "
                                        "CASE C.RGNSELTP_ID WHEN 0 THEN %2 WHEN 1 THEN C.DIR_RGNTP END")
                             .arg(entry[3], entry[4]);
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
  return QStringLiteral(
             "FROM %1 INNER JOIN OSSID_CSLKP L ON (L.ROW_ID = S.ROW_ID) "
             "INNER JOIN PERSCURS C ON (C.PRSCS_CD = S.PRSCS_CD) "
             "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = C.CNTRCTANNX_ID) "
             "LEFT OUTER JOIN PERSDIR DR ON (DR.PRSDIR_CD = C.PRSDIR_CD) "
             "LEFT OUTER JOIN OSSID_HLPMAP M ON ((M.PODR_ID = C.PODR_ID) AND (M.USLGRP_CD = S.USLGRP_CD) AND "
             "(M.USL_ID_OSSID = S.USL_ID_OSSID) AND (M.MDPRSSET_ID = C.MDPRSSET_ID) AND (C.USL_ID_DAY IS NULL)) "
             "WHERE %2 AND %3")
      .arg(head, where, PeriodCond(item, params, {dtEnd, "L.RGNTP_CD", "S.USLTP_ID", "S.PRGTP_ID", "C.OSSIDACCTP_ID"}));
}

enum class TCourseRow { Day, Closing, Oper };

// The value of each written column of a course row (beside the common ones).
QString CourseRowValue(const QString& column, TCourseRow kind) {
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
      {"DT_END", "C.PRSCS_DT_END"},
      {"SELR_CD", "2"},
      {"MDPRSSET_ID", "C.MDPRSSET_ID"},
      {"RSLTOBR_ID", "C.RSLTOBR_ID"},
      {"OSSID_REHAB", "0"},
      {"OSSID_USL_UUID", "O.PRSCSOP_UUID"},
  };
  if (kind == TCourseRow::Closing && closing.contains(column)) return closing.value(column);
  if (kind == TCourseRow::Oper && oper.contains(column)) return oper.value(column);
  return day.contains(column) ? day.value(column) : CommonRowValue(column);
}
}  // namespace

void TDtMdOssidIB::GetCourseDgnsSets(int prsCsCd, int flag, QVariant& sop, QVariant& osl) {
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT (%1), (%2) FROM RDB$DATABASE")
                                      .arg(DgnsSetSql(QStringLiteral(":PRSCS_CD"), QStringLiteral(":FLAG"), 2),
                                           DgnsSetSql(QStringLiteral(":PRSCS_CD"), QStringLiteral(":FLAG"), 3)),
                                  {{QStringLiteral("PRSCS_CD"), prsCsCd}, {QStringLiteral("FLAG"), flag}}, OnWrite());
  sop = q->Fields(0).AsVariant();
  osl = q->Fields(1).AsVariant();
  q->Close();
}

void TDtMdOssidIB::LookUpCourseRows(const TOssidHdItmParam& item) {
  const TGlbVar* glb = GlbVarGet(FDtMdObj);
  RunOnWrite(LookUpSql(), {{QStringLiteral("TPP_OMS"), int(glb->TppCdOms)},
                           {QStringLiteral("TPP_BUDGET"), int(glb->TppCdBudget)},
                           {QStringLiteral("WIN_END"), GetOssidHdItmEnd(item)}})
      ->Close();
}

void TDtMdOssidIB::MapCourseHelpKinds() {
  // The closing rows of compulsory-insurance and budget course rows without
  // a day service.
  static const QString keys = QStringLiteral(
      "SELECT DISTINCT C.PODR_ID, S.USLGRP_CD, S.USL_ID_OSSID, C.MDPRSSET_ID %1 INNER JOIN PERSCURS C ON "
      "(C.PRSCS_CD = S.PRSCS_CD) WHERE (S.WRITE_DAYS = 1) AND (C.USL_ID_DAY IS NULL) AND %2 AND "
      "(C.PODR_ID IS NOT NULL) AND (S.USLGRP_CD IS NOT NULL) AND (S.USL_ID_OSSID IS NOT NULL) AND "
      "(C.MDPRSSET_ID IS NOT NULL)")
      .arg(cSelected, OmsOrBudget("L.TPP_CD"));
  FillHelpKindMap(keys,
                  QStringLiteral("SELECT DISTINCT C.MDPRSSET_ID FROM OSSID_CSSEL S INNER JOIN PERSCURS C ON "
                                 "(C.PRSCS_CD = S.PRSCS_CD) WHERE C.MDPRSSET_ID IS NOT NULL"),
                  QStringLiteral("SELECT DISTINCT USL_ID_OSSID FROM OSSID_CSSEL WHERE USL_ID_OSSID IS NOT NULL"));
}

bool TDtMdOssidIB::LoadCourses(const TOssidHdItmParam& item, int selrCd, QStringList& errors, int& caseCounter) {
  FLastError.clear();
  try {
    if (selrCd != 2 && selrCd != 5)
      throw Exception(QStringLiteral("Недопустимый вид продавца курсов лечения: %1").arg(selrCd));
    ClearTables({"OSSID_CSSEL", "OSSID_CSLKP", "OSSID_HLPMAP"});
    FillSelection("OSSID_CSSEL_FILL", item, caseCounter, selrCd);
    LookUpCourseRows(item);
    MapCourseHelpKinds();
    TSqlParams params = GatherParams(item);
    params.push_back({QStringLiteral("SELR"), selrCd});
    const QString cSel = QStringLiteral("OSSID_CSSEL S");
    const QString closings = CourseRows(item, params, cSel, QStringLiteral("(S.WRITE_DAYS = 1)"), "S.DT_END");
    QString error;
    const int failedCase = CheckGatheredRows(closings, params, false, error);
    AddLostInsurerLines(cSelected, errors, failedCase ? failedCase : INT_MAX);
    if (failedCase) {
      TIBSQL* q = RunOnWrite(QStringLiteral("SELECT FIRST 1 L.PRS_CD %1 WHERE S.OSSID_CASE_ID = :CASE_ID").arg(cSelected),
                             {{QStringLiteral("CASE_ID"), failedCase}});
      FLastError = QStringLiteral("%1 (PrsId = %2)").arg(error).arg(q->Fields(0).AsInteger());
      q->Close();
      return false;
    }
    const QString days = CourseRows(
        item, params, QStringLiteral("OSSID_CSSEL_DAYS D INNER JOIN OSSID_CSSEL S ON (S.ROW_ID = D.ROW_ID)"),
        QStringLiteral("(1 = 1)"), "S.DT_END");
    const QString opers =
        CourseRows(item, params, cSel, QStringLiteral("(C.USL_ID IS NULL) AND (O.USL_ID IS NOT NULL)"), "C.PRSCS_DT_END")
            .replace(QStringLiteral("LEFT OUTER JOIN OSSID_HLPMAP"),
                     QStringLiteral("INNER JOIN PERSCURSOPER O ON (O.PRSCS_ID = S.PRSCS_CD) "
                                    "LEFT OUTER JOIN GET_USL_ID_OSSID(O.USL_ID) GO ON (1 = 1) LEFT OUTER JOIN OSSID_HLPMAP"));
    for (const auto& [kind, rows] : {std::pair{TCourseRow::Day, days}, std::pair{TCourseRow::Closing, closings},
                                     std::pair{TCourseRow::Oper, opers}}) {
      QStringList values;
      for (const QString& c : OssidRowColumns()) values << CourseRowValue(c, kind);
      RunOnWrite(RowsInsertSql(values, rows), params)->Close();
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}
