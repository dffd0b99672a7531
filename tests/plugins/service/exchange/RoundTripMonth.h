#pragma once
// The registry month of the exchange round trips: the registry tests' month
// of visits, cases and courses with what the exchange needs beside the
// registry's books, in both databases (the one that writes and the one that
// loads).
#include "../../registry/VisitMonth.h"

#include <QStringList>
#include <algorithm>

inline constexpr int cRtLpu = 5, cRtPatients = 12;

// What the exchange needs beside the registry's books, in both databases:
// the institution's code, insurer codes, doctors with five-character codes
// for the staff sets, departments with a licence code (layout B's LPU_1)
// and a 17-character F033 code (layout A's; the database that loads layout
// B has the licence code there too, as its load matches F033), diagnoses,
// results and outcomes.
inline QStringList RoundTripBooksSql(bool f033Long) {
  return {
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', 1)",
      "UPDATE INSCOMP SET INSC_CDE = '7200' || INSC_CD",
      // The insurer that hands over mid-month would be loaded as its
      // successor for the later visits: here it keeps working.
      "UPDATE INSCOMP SET INSC_DT_END = NULL, INSC_ID_DLG = NULL WHERE INSC_CD = 2",
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 4) DO BEGIN "
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (:I, '1000' || :I, 'Врач' || :I, 'Имя'); "
      "UPDATE DOCTSPEC SET DOCT_ID = :I WHERE DOCTSPC_ID = :I * 10; I = I + 1; END END",
      // Services by the code the registry writes; the month has no tele visits.
      "UPDATE USL SET USL_CD_EXT = COALESCE(USL_CD_EXT, 'U' || USL_CD), USL_IS_TELE = 0, USL_DT_BEG = '01.01.2020'",
      "UPDATE USL SET USL_CD_MIAC = USL_CD_EXT",
      // The block layout's USL_OK is the service group: visits and cases outpatient (3).
      "UPDATE USL SET USLGRP_CD = 3 WHERE SELR_CD IN (1, 3)",
      QStringLiteral("UPDATE PODR SET LPU_ID = 5, PODR_LIC_CD = 'L' || PODR_ID, PODR_ID_F033 = %1")
          .arg(f033Long ? QStringLiteral("'7200050000000000' || PODR_ID") : QStringLiteral("'L' || PODR_ID")),
      "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) SELECT PODR_ID, 3 FROM PODR",
      // The staff sets are the institution's; new ones take ids above them.
      "UPDATE MEDPERSSET SET LPU_ID = 5",
      "UPDATE MEDPERSSETITM SET LPU_ID = 5",
      "SET GENERATOR GEN_MDPRSSET_ID TO 100",
      "EXECUTE BLOCK AS DECLARE I INTEGER = 301; BEGIN WHILE (I <= 310) DO BEGIN "
      "INSERT INTO RSLTOBR (RSLTOBR_ID) VALUES (:I); I = I + 1; END END",
      "UPDATE SPCOCCURENCE SET USLTP_ID = 1, SPCOCCUR_DT_BEG = '01.01.2020'",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD) SELECT 900 + DS_ID, DSUN_CD FROM (SELECT 1 DS_ID, 'J069' DSUN_CD FROM RDB$DATABASE "
      "UNION ALL SELECT 2, 'I10' FROM RDB$DATABASE UNION ALL SELECT 3, 'I11' FROM RDB$DATABASE UNION ALL SELECT 4, 'E119' "
      "FROM RDB$DATABASE UNION ALL SELECT 5, 'K297' FROM RDB$DATABASE UNION ALL SELECT 6, 'Z000' FROM RDB$DATABASE "
      "UNION ALL SELECT 7, 'R51' FROM RDB$DATABASE UNION ALL SELECT 8, 'J18' FROM RDB$DATABASE)",
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5) DO BEGIN "
      "INSERT INTO ISHODZAB (ISHDZAB_ID) VALUES (:I); I = I + 1; END END",
      // The operations of the courses (by their codes in VID_VME).
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (801, 'A16.01.010', 'Операция 1', '01.01.2012')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (802, 'A16.01.011', 'Операция 2', '01.01.2012')",
  };
}

// The sending month's courses with operations: the month's operation rows
// get an operation, and every other course an operation of its own on its
// last day (so one course has two: the block's S row and a U row).
inline QStringList RoundTripCourseOperSql() {
  return {"UPDATE PERSCURSOPER SET OPER_ID = 801",
          "INSERT INTO PERSCURSOPER (PRSCS_ID, OPER_ID, PRSCSOP_DT_BEG, PRSCSOP_CNT) SELECT PRSCS_CD, 802, PRSCS_DT_END, 2 "
          "FROM PERSCURS WHERE PRSCS_DT_END IS NOT NULL AND MOD(PRSCS_CD, 2) = 0"};
}

// The month's course services as day-hospital services (group 2) with codes.
inline QStringList RoundTripCourseBooksSql() {
  return {"UPDATE USL SET USLGRP_CD = 2, USL_CD_EXT = 'C' || USL_CD, USL_CD_MIAC = 'C' || USL_CD, USL_DT_BEG = '01.01.2020' "
          "WHERE USL_CD IN (460, 461)"};
}

// The patients' names and policy numbers of the first database.
inline QStringList RoundTripNamesSql(int patients = cRtPatients) {
  return {QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                         "UPDATE PERSON SET PRS_DT_BITH = DATEADD(MOD(:I, 50) * 400 + :I / 50 DAY TO DATE '1950-01-01') WHERE PRS_CD = :I; "
                         "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
                         "VALUES (:I, 'Фамилия' || :I, 'Имя' || :I, 'Отчество', IIF(MOD(:I, 2) = 0, 'Ж', 'М'), "
                         "DATE '2000-01-01'); I = I + 1; END END")
              .arg(patients),
          // Every patient with a policy of the home region's insurers.
          QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) SELECT PRS_CD + %1, PRS_CD, 1, "
                         "1, '01.01.2023' FROM PERSON P WHERE NOT EXISTS (SELECT 1 FROM PERSINS I WHERE I.PRS_CD = P.PRS_CD)")
              .arg(std::max(500, patients * 10)),
          "UPDATE PERSINS SET INSC_CD = 1 WHERE INSC_CD = 3",
          "UPDATE PERSINS SET PLCYTP_ID = 3, PRSINS_POLICY_NMB = '720000000' || (1000 + PRSINS_ID)"};
}

// The month of the round trips (the benchmark's is larger: more visits,
// cases, courses and patients).
inline QStringList RoundTripSql(int visits = 40, int cases = 6, int courses = 6, int patients = cRtPatients) {
  return VisitBooksSql(patients) + RoundTripBooksSql(true) + RoundTripNamesSql(patients) +
         VisitMonthSql(cRtLpu, 1, visits, patients) + CaseMonthSql(cRtLpu, 1, cases, patients, std::max(1000, visits + 1000)) +
         CourseMonthSql(cRtLpu, 1, courses, 0, patients, true) +
         RoundTripCourseBooksSql() +
         QStringList{
             // A course of its own doctor, department and profile, no parent course, with a final diagnosis.
             "UPDATE PERSCURS SET MDPRSSET_ID = 1, PODR_ID = 1, PRFMD_ID = 3, PRSCS_ID_PAR = NULL",
             "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID, DSCH_CD) SELECT C.PRSCS_CD, 'K297', 1, 2 FROM PERSCURS C "
             "WHERE NOT EXISTS (SELECT 1 FROM PERSCURSDIAGNSEND E WHERE E.PRSCS_ID = C.PRSCS_CD)",
             // A record names its department: every visit has one.
             "UPDATE VISITMED SET PODR_ID = 1 WHERE PODR_ID IS NULL",
             // A second main diagnosis of a service makes a second registry row; the
             // load keeps one main diagnosis a service (a stored one stops new ones).
             "DELETE FROM VISITDS WHERE DSUN_CD = 'Z00.0'"};
}

// The sending month's head item and its account of the output format.
inline QStringList RoundTripAccountSql(int fmtOut) {
  return {QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, "
                         "OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_LEV) VALUES "
                         "(1, %1, %2, 1, '2024-03-01', '2024-03-31', 0)")
              .arg(cVisitMonthHd)
              .arg(cRtLpu),
          QStringLiteral("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID, "
                         "OSSIDACC_FMTOUT_ID, OSSIDACC_FILENAME, OSSIDACC_DT, OSSIDACC_NMB) "
                         "VALUES (500, 1, 0, %1, 'HM500', '2024-04-01', 'С-500')")
              .arg(fmtOut)};
}

// The UET operation of the pair's visit services, in both databases.
inline QStringList RoundTripUetBooksSql() {
  return {"INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (901, 'A16.07.002', 'УЕТ', '01.01.2012')",
          "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY) VALUES (901, 901, 0, 200, "
          "0.25)"};
}

// The sending month's UET services outside cases are of that operation (the
// pair carries a visit service's UET as its operation's code and amount;
// sub-services of another service are not in the pair).
inline QStringList RoundTripUetMonthSql() {
  return {"DELETE FROM VISITUSL WHERE VISUSL_ID_PAR IS NOT NULL",
          "UPDATE VISITUSL SET OPER_ID = 901, VISUSL_UET_QTTY = 0.25 WHERE PRSSL_ID IS NULL AND VISUSL_UET_CNT > 0 AND "
          "VISUSL_UET_QTTY > 0",
          "UPDATE VISITUSL SET VISUSL_UET_QTTY = 0, VISUSL_UET_CNT = 1 WHERE OPER_ID IS NULL OR PRSSL_ID IS NOT NULL"};
}
