/*
 * Builds the SQL for a generated month of visits, cases and courses around March 2024 and runs it.
 * The builders only return statement texts; ExecVisitSql executes them in a transaction of the
 * caller, and FillVisitMonth wraps that in a committed one. Generated rows name services,
 * departments, staff sets and patients by the fixed numbers VisitBooksSql inserts, so the books
 * come first in a joined list and the patient count must be the same for every builder. Field
 * values derive from the row number through MOD, so equal arguments give equal rows and a test can
 * state exact results.
 */
#include "VisitMonth.h"

#include "DMObj.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "UnGlbVar.h"
#include "RowWriteCheck.h"

// Two loops share one id sequence: count ordinary courses from firstId, then psyCount courses of
// service 470 from firstId + count. The chained arg calls fill %1 to %5 in turn, and psyCount goes
// last there although it precedes patients in the signature. patients must be at least 1, since
// MOD by zero is an SQL error.
QStringList CourseMonthSql(int lpuId, int firstId, int count, int psyCount, int patients, bool books) {
  // Ordinary course 3 of 60 patients: patient 4, service 460 as the number is odd, begun 21 days
  // after 20 February (12 March) and ended 5 + 3 days later (20 March). As MOD(3, 10) is 3 it is
  // the child of course 1, so firstId should leave that parent inside the generated range. MOD(I *
  // 7, 35) takes only the values 0, 7, 14, 21 and 28, which gives five start dates from 20
  // February to 19 March.
  QStringList sql;
  // Only group 30 and services 460, 461 and 470 belong to this builder; the day service 402 and
  // the operation 400 come from VisitBooksSql. Pass books as false when an earlier list has
  // already inserted these rows, or they are inserted twice.
  if (books)
    sql << QStringLiteral("INSERT INTO USLGRP (USLGRP_CD, USLGRP_FIRST_LAST_ONE_DAY) VALUES (30, 2)")
        << QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID, PRGTP_ID) VALUES (460, 5, 30, 3, 1)")
        << QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID, PRGTP_ID) VALUES (461, 2, 30, 3, 1)")
        << QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID, PRGTP_ID) VALUES (470, 4, 30, 3, 1)");
  // I is the course, P its patient; a tenth are children of the course
  // before them, a twelfth open, one in seven with a day service.
  sql << QStringLiteral(
             "EXECUTE BLOCK AS DECLARE I INTEGER = %2; DECLARE P INTEGER; DECLARE DB DATE; BEGIN "
             "WHILE (I < %2 + %3) DO BEGIN "
             "P = MOD(I, %4) + 1; DB = DATEADD(MOD(I * 7, 35) DAY TO DATE '2024-02-20'); "
             "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, USL_ID, USL_ID_DAY, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, "
             "PRSCS_CLOSED, RGNSELTP_ID, PRSCS_ID_PAR, RSLTOBR_ID, PRSCS_NPL_CF, PRSCS_DSP_EXISTS, PRSCS_HIST_NMB) "
             "VALUES (:I, :P, %1, IIF(MOD(:I, 2) = 0, 461, 460), IIF(MOD(:I, 7) = 0, 402, NULL), "
             "IIF(MOD(:I, 5) = 0, 2, 1), :DB, IIF(MOD(:I, 12) = 0, NULL, DATEADD(5 + MOD(:I, 11) DAY TO :DB)), "
             "IIF(MOD(:I, 12) = 0, 0, 1), MOD(:I, 2), IIF(MOD(:I, 10) = 3, :I - 2, NULL), 305, "
             "IIF(MOD(:I, 6) = 0, 0.5, NULL), MOD(:I, 2), 'И' || :I); "
             "IF (MOD(I, 4) = 0) THEN INSERT INTO PERSCURSOPER (PRSCS_ID, USL_ID, PRSCSOP_DT_BEG, PRSCSOP_CNT) "
             "VALUES (:I, 400, DATEADD(1 DAY TO :DB), 1); "
             "IF (MOD(I, 3) = 0) THEN INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID, DSCH_CD) "
             "VALUES (:I, 'J18', 1, 2); "
             "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (:I, 'K297', 1); "
             "I = I + 1; END "
             "I = %2 + %3; WHILE (I < %2 + %3 + %5) DO BEGIN "
             "P = MOD(I, %4) + 1; DB = DATEADD(-40 - MOD(I * 13, 81) DAY TO DATE '2024-03-31'); "
             "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_CLOSED, "
             "RGNSELTP_ID, RSLTOBR_ID) VALUES (:I, :P, %1, 470, 1, :DB, IIF(MOD(:I, 5) = 0, NULL, "
             "DATEADD(-MOD(:I, 20) DAY TO DATE '2024-03-31')), IIF(MOD(:I, 5) = 0, 0, 1), 0, 305); "
             "I = I + 1; END END")
             .arg(lpuId)
             .arg(firstId)
             .arg(count)
             .arg(patients)
             .arg(psyCount);
  // The second loop starts courses 40 to 120 days before 31 March and ends them at most 19 days
  // before it, so a closed one lasts at least 21 days. With ids from 1 and 60 ordinary courses,
  // course 61 begins 40 + MOD(793, 81) = 104 days before 31 March, on 18 December 2023, and ends
  // on 30 March. Every fifth id stays open, without an end date.
  return sql;
}

// Runs the statements in list order inside the given transaction, which the caller starts and
// commits; nothing is visible to other transactions until then. An exception from a statement
// leaves the loop, so the later ones are not run.
void ExecVisitSql(TIBTransaction* tr, const QStringList& sqls) {
  const TFixtureWrites fixture;
  TIBSQL q;
  q.SetDatabase(tr->DefaultDatabase());
  q.SetTransaction(tr);
  q.SetParamCheck(false);
  for (const QString& sql : sqls) {
    q.SetSQL(sql);
    q.ExecQuery();
    q.Close();
  }
}

// Header items for March 2024 with the fixed ids 1, 2 and 3 for payment types 1, 2 and none. The
// ids do not depend on lpuId, so lists for two institutions would repeat them in one database.
QStringList VisitMonthItemsSql(int lpuId) {
  QStringList items;
  int id = 0;
  // The payment type is put into the statement as bare text, not as a quoted value, so the third
  // entry becomes an SQL NULL.
  for (const char* tpp : {"1", "2", "NULL"})
    items += QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, "
                            "OSSIDHDITM_DT_END, OSSIDHDITM_LEV) VALUES (%1, %2, %3, %4, '2024-03-01', '2024-03-31', 0)")
                 .arg(++id)
                 .arg(cVisitMonthHd)
                 .arg(lpuId)
                 .arg(QLatin1String(tpp));
  return items;
}

// Expects the write transaction to be idle, since it starts and commits one of its own. The
// payment type codes are set only after the commit, so a failing statement leaves the global
// variables as they were.
void FillVisitMonth(TDtMdObj& obj, const QStringList& sqls) {
  obj.IBTrWrite()->StartTransaction();
  ExecVisitSql(obj.IBTrWrite(), sqls);
  obj.IBTrWrite()->Commit();
  // The global variables belong to this data module: a test that calculates through another module
  // has to set the two codes there as well.
  TGlbVar* glb = GlbVarGet(&obj);
  glb->TppCdOms = cVisitMonthOms;
  glb->TppCdBudget = cVisitMonthBudget;
}

// The in-memory counterpart of a row from VisitMonthItemsSql, with the same header and the same
// March dates. Nothing is read from the database, so the caller must pair id and payment type as
// that list does: 1 with 1, 2 with 2, and 3 with a null value.
TOssidHdItmParam VisitMonthItem(int id, int lpuId, const QVariant& tppCd) {
  TOssidHdItmParam item;
  item.Id = id;
  item.OssidHdId = cVisitMonthHd;
  item.LpuId = lpuId;
  item.TppCd = tppCd;
  item.DtBeg = QDate(2024, 3, 1);
  item.DtEnd = QDate(2024, 3, 31);
  item.Descr = QStringLiteral("Вид расчета %1").arg(id);
  return item;
}

// patients sets how many persons are made, and it also offsets the ids of the older policies: with
// 60 patients, patient 7 has policy 7 from 2023 and policy 67 from 2019, and no two ids meet. The
// insurer is MOD(I, 3) + 1, so patient 1 has insurer 2, patient 2 insurer 3 and patient 3 insurer
// 1.
QStringList VisitBooksSql(int patients) {
  // Dates written with dots are read day first by Firebird, so '10.03.2024' is 10 March. Insurer 2
  // ends on 15 March with insurer 1 as successor, insurer 3 ends on 20 March without one, and
  // privileges begin on 10 March, so visits of one month fall on both sides of each date.
  return {
      "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('72', 1, 'Свой')",
      "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('45', 2, 'Другой')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD, INSC_DT_BEG) VALUES (1, 'СМО 1', '72', '01.01.2020')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD, INSC_DT_BEG, INSC_DT_END, INSC_ID_DLG) "
      "VALUES (2, 'СМО 2', '72', '01.01.2020', '15.03.2024', 1)",
      "INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD, INSC_DT_BEG, INSC_DT_END) "
      "VALUES (3, 'СМО 3', '45', '01.01.2020', '20.03.2024')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_DAY_BEG, MONTHTP_ID) VALUES (1, 'ОМС', 1, -1)",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_DAY_BEG, MONTHTP_ID) VALUES (2, 'Бюджет', 1, -1)",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_DAY_BEG, MONTHTP_ID) VALUES (3, 'Платно', 1, -1)",
      "INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID, PRGTP_ID, USL_CD_EXT) VALUES (400, 1, 2, 3, 1, '2.1')",
      "INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID, PRGTP_ID, USL_CD_EXT, USL_IS_TELE) "
      "VALUES (401, 1, 1, 1, 1, '1.2.1.012', 1)",
      "INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID) VALUES (402, 2, 2, 3)",
      "INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID, PRGTP_ID, USL_CD_EXT, HTV_ID, USL_CALC_FOR_WORK) "
      "VALUES (403, 1, 3, 2, 2, '3.3', 'ВМП', 1)",
      "INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID, PRGTP_ID, USL_CD_EXT) VALUES (404, 1, 4, 1, 1, '9.4.1')",
      "INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (405, 1, 2)",
      "INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID, PRGTP_ID, USL_CD_EXT) VALUES (450, 3, 2, 3, 1, '3.1')",
      "INSERT INTO PODR (PODR_ID, PODR_CRD_PREF) VALUES (1, 'Т')",
      "INSERT INTO PODR (PODR_ID) VALUES (2)",
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 4) DO BEGIN "
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021) VALUES (:I, DECODE(:I, 1, 39, 2, 206, 3, 76, 100)); "
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, MDSPC_ID) VALUES (:I * 10, :I); "
      "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (:I, 'Бригада ' || :I); "
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (:I, :I * 10, 1); "
      "I = I + 1; END END",
      "INSERT INTO MEDHLPTPVAR (MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID, MDSPC_USE, USL_USE) VALUES (1, 1, 2, 77, 1, -1)",
      "INSERT INTO MEDHLPTPMDSPC (MDHLPTPV_ID, MDSPC_ID) VALUES (1, 1)",
      "INSERT INTO MEDHLPTPVAR (MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID, MDSPC_USE, USL_USE) VALUES (2, 1, 2, 78, -1, -1)",
      "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, TPP_ID) VALUES (1, 2, 1)",
      "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID) VALUES (2, 1)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (1, 1)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (2, 2)",
      "INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('I10', 'I11')",
      "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (1, '1', 'Первый')",
      "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (2, '4', 'Четвертый')",
      // Every tenth patient has no policy (a representative, the next one,
      // has); every seventh an older one too; the insurer by the code.
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
          "INSERT INTO PERSON (PRS_CD) VALUES (:I); "
          "IF (MOD(:I, 10) <> 0) THEN INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) "
          "VALUES (:I, :I, 1, MOD(:I, 3) + 1, '01.01.2023'); "
          "IF (MOD(:I, 7) = 0) THEN INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) "
          "VALUES (:I + %1, :I, 1, 1, '01.01.2019'); "
          "IF (MOD(:I, 6) = 0) THEN INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRSPRVLG_DT_BEG) "
          "VALUES (:I, :I, '10.03.2024'); "
          "IF (MOD(:I, 2) = 0) THEN INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_NMB_EXT) "
          "VALUES (:I, 1, :I, IIF(MOD(:I, 4) = 0, 'А', NULL), 'E' || :I); "
          "I = I + 1; END END")
          .arg(patients),
  };
}

// Service 65 of 60 patients is patient 6 on 22 March with I10; the same patient's service 5 has
// J06.9, because I / 60 shifts the choice. The shift needs patients + 1 not divisible by 5. Ids
// must stay below 10000000, or the ranges from 20000000 up overlap. Every 50th service moves to
// February under the header with account kind 1, while a 47th moves without a header. PERSDISP
// skips multiples of 17 because every 34th service has no main diagnosis row to point to.
QStringList VisitMonthSql(int lpuId, int firstId, int count, int patients) {
  // I is the service (and visit) id, P its patient; child services, second
  // and non-main diagnoses take ids of their own ranges above.
  return {QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = %2; DECLARE P INTEGER; DECLARE DT TIMESTAMP; DECLARE DS VARCHAR(7); BEGIN "
      "WHILE (I < %2 + %3) DO BEGIN "
      "P = MOD(I, %4) + 1; "
      // The same patient's visits have different diagnoses, similar ones too.
      "DS = DECODE(MOD(I + I / %4, 5), 0, 'J06.9', 1, 'I10', 2, 'I11', 3, 'E11.9', 'K29.7'); "
      "DT = DATEADD(MOD(I, 5) HOUR TO CAST(DATEADD(MOD(I * 7, 31) DAY TO DATE '2024-03-01') AS TIMESTAMP)); "
      "IF (MOD(I, 47) = 0 OR MOD(I, 50) = 0) THEN DT = TIMESTAMP '2024-02-10 09:00:00'; "
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, PRS_ID_PAR, LPU_ID, VIS_DT, PODR_ID, MDPRSSET_ID, PLCVIS_ID, "
      "PRSCRD_NMB, VISMD_REHAB, MDHLPFRM_ID, RSLTOBR_ID, ISHDZAB_ID, PRFMD_ID, VISGL_CD) VALUES (:I, :P, "
      "IIF(MOD(:P, 10) = 0, MOD(:P, %4) + 1, NULL), %1, :DT, IIF(MOD(:I, 13) = 0, NULL, MOD(:I, 2) + 1), "
      "MOD(:I, 4) + 1, MOD(:I, 3) + 1, IIF(MOD(:I, 11) = 0, 'К' || :I, NULL), IIF(MOD(:I, 9) = 0, 1, 0), 1, "
      "MOD(:I, 4) + 301, 2, 3, MOD(:I, 2) + 1); "
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, CNTRCTANNX_ID, OSSIDACCTP_ID, OSSIDHD_ID, "
      "VISUSL_IN_OSSID, VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY, PRSDSP_STATE, PRSDIR_ID, "
      "MDPRSSET_ID_DIR, VISUSL_EDIT_CLOSED) VALUES (:I, :I, "
      "DECODE(MOD(:I, 20), 0, 402, 1, 401, 2, 401, 3, 403, 4, 403, 5, 403, 6, 404, 400), "
      "IIF(MOD(:I, 17) = 0, NULL, IIF(MOD(:I, 6) = 0, 2, IIF(MOD(:I, 23) = 0, 3, 1))), "
      "IIF(MOD(:I, 17) = 0, MOD(:I, 2) + 1, NULL), IIF(MOD(:I, 50) = 0, 1, 0), IIF(MOD(:I, 50) = 0, %5, NULL), "
      "1, 1 + MOD(:I, 2), 1 + MOD(:I, 3) * 0.5, MOD(:I, 4), 0.25 * MOD(:I, 5), "
      "IIF(MOD(:I, 19) = 0, 4, NULL), IIF(MOD(:I, 9) = 0, :I, NULL), IIF(MOD(:I, 7) = 0, 2, NULL), 1); "
      "IF (MOD(I, 9) = 0) THEN INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, LPU_ID) VALUES (:I, :P, 77); "
      "IF (MOD(I, 8) = 0) THEN INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_IN_OSSID, "
      "VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY, VISUSL_ID_PAR) VALUES "
      "(:I + 20000000, :I, 405, 1, 1, 1, 1, 3, 0.33, :I); "
      "IF (NOT (MOD(I, 17) = 0 AND MOD(I, 2) = 0)) THEN INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, "
      "DSCH_CD, DSTP_CD) VALUES (:I, :I, :P, :DS, MOD(:I, 3) + 1, 1); "
      "IF (MOD(I, 29) = 0) THEN INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD, DSTP_CD) "
      "VALUES (:I + 30000000, :I, :P, 'Z00.0', 1, 1); "
      "IF (MOD(I, 3) = 0) THEN INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD, DSTP_CD) "
      "VALUES (:I + 40000000, :I, :P, 'R51', 1, 2); "
      "IF (MOD(I, 31) = 0) THEN INSERT INTO PERSSLONC (PRSSLONC_ID, VISUSL_ID, PRS_ID) VALUES (:I, :I, :P); "
      "IF (MOD(I + I / %4, 5) IN (0, 1) AND MOD(I, 3) = 0 AND MOD(I, 17) <> 0) THEN INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, "
      "VISMD_ID_END, DSPCS_CD) VALUES (:I, :P, :I, IIF(MOD(:I, 15) = 0, :I, NULL), MOD(:I, 2)); "
      "IF (MOD(I, 13) = 0) THEN BEGIN "
      "INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (:I, 1); "
      "INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (:I, 2); END "
      "I = I + 1; END END")
              .arg(lpuId)
              .arg(firstId)
              .arg(count)
              .arg(patients)
              .arg(cVisitMonthHd)};
}

QStringList CaseMonthSql(int lpuId, int firstId, int count, int patients, int firstServiceId) {
  // I is the case, P its patient, K the first of its services; services 0
  // and 1 are on the first visit (the case begin), 2 and 3 on the second
  // (the case end); 3 closes the case.
  return {QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = %2; DECLARE P INTEGER; DECLARE K INTEGER; DECLARE J INTEGER; "
      "DECLARE DE DATE; DECLARE DS VARCHAR(7); BEGIN "
      "WHILE (I < %2 + %3) DO BEGIN "
      "P = MOD(I, %4) + 1; K = %5 + (I - %2) * 4; "
      "DE = DATEADD(MOD(I * 3, 28) DAY TO DATE '2024-03-02'); "
      "IF (MOD(I, 17) = 0) THEN DE = DATE '2024-02-12'; "
      "DS = DECODE(MOD(I, 5), 0, 'J06.9', 1, 'I10', 2, 'I11', 3, 'E11.9', 'K29.7'); "
      "IF (MOD(I, 3) > 0) THEN INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, LPU_ID, RGN_CD) "
      "VALUES (:I, :P, 78, IIF(MOD(:I, 2) = 0, '45', NULL)); "
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, USL_CD, DSUN_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, "
      "PRSSL_USL_PAY, OSSIDACCTP_ID, OSSIDHD_ID, CNTRCTANNX_ID, RGNSELTP_ID, PRSDIR_CD, PLCVIS_ID, VISGL_ID, "
      "PRSSL_REHAB, PRSSL_EDIT_CLOSED) VALUES (:I, :P, %1, IIF(MOD(:I, 11) = 0, 999, 450), :DS, "
      "IIF(MOD(:I, 5) = 0, 2, 1), DATEADD(-MOD(:I, 10) DAY TO :DE), :DE, 1, IIF(MOD(:I, 17) = 0, 1, 0), "
      "IIF(MOD(:I, 17) = 0, %6, NULL), IIF(MOD(:I, 13) = 0, 1, NULL), MOD(:I, 3), IIF(MOD(:I, 3) > 0, :I, NULL), "
      "MOD(:I, 3) + 1, 2, IIF(MOD(:I, 8) = 0, 1, 0), 1); "
      "IF (MOD(I, 9) = 0) THEN INSERT INTO PERSSLONC (PRSSLONC_ID, PRSSL_ID, PRS_ID) VALUES (:I + 50000000, :I, :P); "
      "IF (MOD(I, 7) = 0) THEN BEGIN "
      "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (:I, 1); "
      "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (:I, 2); END "
      "J = 0; WHILE (J < 4) DO BEGIN "
      "IF (J = 0 OR J = 2) THEN INSERT INTO VISITMED (VISMD_CD, PRS_CD, PRS_ID_PAR, LPU_ID, VIS_DT, PODR_ID, "
      "MDPRSSET_ID, PRSCRD_NMB, MDHLPFRM_ID, RSLTOBR_ID, ISHDZAB_ID, PRFMD_ID) VALUES (:K + :J, :P, "
      "IIF(MOD(:P, 10) = 0, MOD(:P, %4) + 1, NULL), %1, DATEADD(IIF(:J = 0, -MOD(:I, 10), 0) DAY TO :DE), "
      "IIF(MOD(:I, 13) = 1, NULL, MOD(:I, 2) + 1), MOD(:I + :J, 4) + 1, IIF(MOD(:I, 12) = 0, 'С' || :I, NULL), "
      "2, 305 + :J, 2, 3); "
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, PRSSL_ID, PRSSL_CLOSED, VISUSL_IN_OSSID, VISUSL_CNT, "
      "VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY, PRSDSP_STATE, MDPRSSET_ID_DIR) VALUES (:K + :J, "
      ":K + IIF(:J < 2, 0, 2), IIF(MOD(:J, 2) = 0, 400, 401), 1, :I, IIF(:J = 3, 1, 0), "
      "IIF(MOD(:I + :J, 23) = 0, 0, 1), 1 + MOD(:J, 2), 1, MOD(:I + :J, 3), 0.5, "
      "IIF(:J = 3 AND MOD(:I, 19) = 0, 6, NULL), IIF(MOD(:I, 4) = 0, 3, NULL)); "
      "IF (J = 3) THEN INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD, DSTP_CD) "
      "VALUES (:K + :J + 60000000, :K + :J, :P, :DS, MOD(:I, 3) + 1, 1); "
      "IF (J = 3 AND MOD(I, 6) = 0) THEN INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_IN_OSSID, "
      "VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY, VISUSL_ID_PAR) VALUES (:K + :J + 70000000, :K + 2, "
      "405, 1, 1, 1, 2, 0.25, :K + :J); "
      "J = J + 1; END "
      "I = I + 1; END END")
              .arg(lpuId)
              .arg(firstId)
              .arg(count)
              .arg(patients)
              .arg(firstServiceId)
              .arg(cVisitMonthHd)};
}
