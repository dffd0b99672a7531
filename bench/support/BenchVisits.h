#pragma once
// Benchmarks of the data checks: a year of records for the patients of
// FillBenchPatients (1..patients): three doctor visits each, 120 days
// apart, with one service (compulsory insurance, service 1..50, doctor
// staff set 1..20) and its main diagnosis; every tenth patient a completed case
// over its visits, every twentieth a treatment course. About 1 % are planted
// hits: visits whose service has no service code (the visits of every
// hundredth patient's second visit and of every 300th visit), and completed
// cases whose begin date lies after their first visit (every hundredth).
#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QString>
#include <QStringList>

// The statements in order on the write transaction of obj, committed.
inline void BenchFillWrite(TDtMdObj& obj, const QStringList& sqls) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  for (const QString& sql : sqls) {
    q.SetSQL(sql);
    q.ExecQuery();
    q.Close();
  }
  obj.IBTrWrite()->Commit();
}

inline void FillBenchVisits(TDtMdObj& obj, int patients, int year) {
  const QString block = QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; DECLARE V INTEGER; DECLARE D DATE; BEGIN "
      "WHILE (I <= %1) DO BEGIN "
      "K = 0; WHILE (K < 3) DO BEGIN "
      "V = I * 3 + K; D = DATEADD(MOD(I * 7, 125) + K * 120 DAY TO DATE '01.01.%2'); "
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID) VALUES (:V, :I, :D, MOD(:V, 20) + 1, 1); "
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, PRSSL_ID, PRSSL_CLOSED) VALUES (:V, :V, "
      "IIF((MOD(:I, 100) = 0 AND :K = 1) OR MOD(:V, 300) = 0, NULL, MOD(:V, 50) + 1), 1, "
      "IIF(MOD(:I, 10) = 0, :I, NULL), IIF(MOD(:I, 10) = 0 AND :K = 2, 1, 0)); "
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (:V, :V, :I, "
      "'J0' || MOD(:V, 7), 1); "
      "K = K + 1; END "
      "IF (MOD(I, 10) = 0) THEN INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (:I, :I, "
      "DATEADD(MOD(:I * 7, 125) + IIF(MOD(:I, 100) = 0, 1, 0) DAY TO DATE '01.01.%2'), "
      "DATEADD(MOD(:I * 7, 125) + 240 DAY TO DATE '01.01.%2')); "
      "IF (MOD(I, 20) = 0) THEN INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, PRSCS_HIST_NMB, PRSCS_DT_BEG, "
      "PRSCS_DT_END) VALUES (:I, :I, 1, :I, DATEADD(MOD(:I, 300) DAY TO DATE '01.01.%2'), "
      "DATEADD(MOD(:I, 300) + 10 DAY TO DATE '01.01.%2')); "
      "I = I + 1; END END")
      .arg(patients).arg(year);
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  q.SetSQL(block);
  q.ExecQuery();
  q.Close();
  obj.IBTrWrite()->Commit();
}

// What the checks of the visit, policy and course groups read besides the
// records of FillBenchVisits (with FillBenchPatients' policies): the 20
// staff sets of one doctor each (speciality V021 code 2), the 50 services,
// the policy requirement of payment type 1, eight days off, the account
// kinds 0 and the payment type 1 of the records, results, goal, department,
// card number and form of care on the visits (every hundredth visit
// without), a second, overlapping policy of every
// hundredth patient and a second course with the same number of every
// hundredth course patient.
inline void FillBenchCheckRefs(TDtMdObj& obj, int patients, int year) {
  const QStringList sqls = {
      QStringLiteral("INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021) VALUES (1, 2)"),
      QStringLiteral("INSERT INTO TYPEPAY (TPP_CD, TPP_POLICY_REQ) VALUES (1, 1)"),
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50) DO BEGIN "
          "IF (I <= 20) THEN BEGIN INSERT INTO DOCT (DOCT_ID, DOCT_CD) VALUES (:I, :I); "
          "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (:I, :I, 1); "
          "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (:I, 'Врач ' || :I); "
          "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (:I, :I, 1); END "
          "IF (I <= 8) THEN INSERT INTO HOLIDAY (HLD_DT) VALUES (DATEADD(:I * 40 DAY TO DATE '01.01.%1')); "
          "INSERT INTO USL (USL_CD, USLGRP_CD, USL_SRVCE_EVERY_DAY) VALUES (:I, 1, 0); I = I + 1; END END")
          .arg(year),
      QStringLiteral("UPDATE VISITUSL SET OSSIDACCTP_ID = 0"),
      QStringLiteral("UPDATE PERSSLUCH SET OSSIDACCTP_ID = 0, TPP_CD = 1"),
      QStringLiteral("UPDATE PERSCURS SET OSSIDACCTP_ID = 0, TPP_CD = 1, MDPRSSET_ID = MOD(PRSCS_CD, 20) + 1, "
                     "PRSCS_NMB = 1, RSLTOBR_ID = 301, ISHDZAB_ID = 304"),
      QStringLiteral("INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_DT_BEG) VALUES (1, '1.0', '01.01.2000')"),
      QStringLiteral("INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, 1, '01', 'Отделение')"),
      QStringLiteral("UPDATE VISITMED SET RSLTOBR_ID = 301, ISHDZAB_ID = 304, VISGL_CD = 1, PODR_ID = 1, PRSCRD_NMB = "
                     "'1', MDHLPFRM_ID = 1 WHERE MOD(VISMD_CD, 100) <> 0"),
      QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG, "
                     "PRSINS_DT_END) SELECT PRS_CD + %1, PRS_CD, 1, PRS_CD + %1, '01.06.2009', '31.12.2010' FROM "
                     "PERSON WHERE MOD(PRS_CD, 100) = 0")
          .arg(patients),
      QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, PRSCS_NMB, PRSCS_DT_BEG, PRSCS_DT_END, TPP_CD, "
                     "OSSIDACCTP_ID, MDPRSSET_ID, RSLTOBR_ID, ISHDZAB_ID) SELECT PRSCS_CD + %1, PRS_CD, USL_ID, 1, "
                     "PRSCS_DT_BEG, PRSCS_DT_END, 1, 0, MDPRSSET_ID, 301, 304 FROM PERSCURS WHERE MOD(PRSCS_CD, 2000) "
                     "= 0")
          .arg(patients),
  };
  BenchFillWrite(obj, sqls);
}

// What the checks of the service, notification, visit, dispensary and
// reference-book groups read besides FillBenchVisits and FillBenchCheckRefs,
// with about 1-2 % planted hits each: quantities on the services (every
// hundredth without), services with the codes, bounds, chains, goals, age
// rows and requirements the checks look for (services 3-15), a second visit
// on the same day of every hundredth visit outside cases, an ended care
// profile, forms of care and malignant, COVID and dispensary diagnoses on
// some visits, the goal 1.3 on every tenth visit with registrations for most
// of their diagnoses, goal, diagnosis and service on every hundredth case,
// one main diagnosis and an operation on the services of every case but
// every hundredth, oncology records without referrals, emergency notifications of every
// tenth patient (one in twenty of them a hit), examination cases (every fiftieth case) with a planned
// service, and reference books of 1,000 CSG numbers, their
// coefficients and 1,000 operations' age ranges (every hundredth overlapping).
inline void FillBenchUslVisRefs(TDtMdObj& obj, int patients, int year) {
  const int dup = 4 * patients;  // key offset of the same-day visit copies
  const QStringList sqls = {
      QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, RSLTOBR_ID, ISHDZAB_ID, "
                     "VISGL_CD, PODR_ID, PRSCRD_NMB, MDHLPFRM_ID) SELECT Vm.VISMD_CD + %1, Vm.PRS_CD, Vm.VIS_DT, "
                     "Vm.MDPRSSET_ID, Vm.LPU_ID, Vm.RSLTOBR_ID, Vm.ISHDZAB_ID, Vm.VISGL_CD, Vm.PODR_ID, Vm.PRSCRD_NMB, "
                     "Vm.MDHLPFRM_ID FROM VISITMED Vm WHERE (MOD(Vm.VISMD_CD, 100) = 50) AND (MOD(Vm.PRS_CD, 10) <> 0)")
          .arg(dup),
      QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, PRSSL_CLOSED, OSSIDACCTP_ID) SELECT "
                     "Vu.VISUSL_ID + %1, Vu.VISMD_CD + %1, Vu.USL_CD, Vu.TPP_CD, 0, 0 FROM VISITUSL Vu WHERE "
                     "(MOD(Vu.VISMD_CD, 100) = 50) AND EXISTS (SELECT 1 FROM VISITMED M WHERE M.VISMD_CD = "
                     "Vu.VISMD_CD + %1)")
          .arg(dup),
      QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) SELECT Vd.VISDS_ID + %1, "
                     "Vd.VISUSL_ID + %1, Vd.PRS_CD, Vd.DSUN_CD, Vd.DSTP_CD FROM VISITDS Vd WHERE (MOD(Vd.VISUSL_ID, 100) = "
                     "50) AND EXISTS (SELECT 1 FROM VISITUSL U WHERE U.VISUSL_ID = Vd.VISUSL_ID + %1)")
          .arg(dup),
      QStringLiteral("UPDATE VISITUSL SET VISUSL_QTY = IIF(MOD(VISUSL_ID, 100) = 7, NULL, 1)"),
      QStringLiteral("UPDATE VISITUSL SET VISUSL_UET_QTTY = IIF(MOD(VISUSL_ID, 2) = 0, 3, 1.5), OPER_ID = 1 + "
                     "MOD(VISUSL_ID, 3) WHERE USL_CD = 3"),
      QStringLiteral("UPDATE VISITUSL SET OPER_ID = NULLIF(MOD(VISUSL_ID, 3), 0) WHERE USL_CD = 13"),
      QStringLiteral("UPDATE USL SET USL_UET_MIN = 1, USL_UET_MAX = 2 WHERE USL_CD = 3"),
      QStringLiteral("UPDATE USL SET USL_CD_EXT = DECODE(USL_CD, 4, '1.1.3.158', 5, '1.1.3.159', 6, '1.1.3.031', 7, "
                     "'1.1.3.145', 11, '1.1.3.039') WHERE USL_CD IN (4, 5, 6, 7, 11)"),
      QStringLiteral("UPDATE USL SET USL_PRSDIR_REQ = 1 WHERE USL_CD = 12"),
      QStringLiteral("UPDATE USL SET USL_OPER_REQ = 1 WHERE USL_CD = 13"),
      QStringLiteral("INSERT INTO USLCHAIN (USL_ID, USL_ID_CHN) VALUES (8, 9)"),
      QStringLiteral("INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (14, 2)"),
      QStringLiteral("INSERT INTO USLAGE (USLAG_ID, USL_ID, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END) VALUES (1, 15, 0, "
                     "17.11)"),
      QStringLiteral("INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (1, 13, 1, '01.01.2000')"),
      QStringLiteral("INSERT INTO PRFMED (PRFMD_ID, PRFMD_DT_END) VALUES (1, '01.01.2000')"),
      QStringLiteral("INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_DT_BEG) VALUES (2, '1.3', '01.01.2000')"),
      QStringLiteral("INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_DSP_UCH) VALUES (1, 'I110', 1)"),
      QStringLiteral("UPDATE VISITMED SET PRFMD_ID = IIF(MOD(VISMD_CD, 100) = 3, 1, NULL), MDHLPFRM_ID = "
                     "IIF(MOD(VISMD_CD, 100) = 9, 4, MDHLPFRM_ID), VISGL_CD = IIF(MOD(VISMD_CD, 10) = 1, 2, VISGL_CD)"),
      QStringLiteral("UPDATE VISITDS SET DSUN_CD = 'J01' WHERE VISUSL_ID IN (SELECT VISUSL_ID FROM VISITUSL WHERE "
                     "MOD(PRSSL_ID, 100) <> 0)"),
      QStringLiteral("UPDATE VISITUSL SET OPER_ID = IIF(MOD(PRSSL_ID, 50) = 0 AND MOD(PRSSL_ID, 1000) <> 0, 1, 2) WHERE "
                     "MOD(PRSSL_ID, 100) <> 0"),
      QStringLiteral("UPDATE VISITDS SET DSUN_CD = DECODE(MOD(VISDS_ID, 100), 1, 'I110', 5, 'C501', 9, 'U071') WHERE "
                     "MOD(VISDS_ID, 100) IN (1, 5, 9)"),
      QStringLiteral("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, DSPCS_CD, PRSDSP_DT_BEG) SELECT "
                     "Vd.VISDS_ID, Vd.PRS_CD, Vd.VISDS_ID, 1, CAST(Vm.VIS_DT AS DATE) FROM VISITDS Vd INNER JOIN "
                     "VISITUSL Vu ON (Vu.VISUSL_ID = Vd.VISUSL_ID) INNER JOIN VISITMED Vm ON (Vm.VISMD_CD = "
                     "Vu.VISMD_CD) WHERE (Vm.VISGL_CD = 2) AND (MOD(Vd.VISDS_ID, 100) NOT IN (1, 11))"),
      QStringLiteral("UPDATE PERSSLUCH SET VISGL_ID = 2, DSUN_CD = 'I48', USL_CD = 7 WHERE MOD(PRSSL_ID, 100) = 0"),
      QStringLiteral("INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Профосмотр')"),
      QStringLiteral("INSERT INTO TMPLMEDEXM (MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_REQ) VALUES (1, 13, 1, 1)"),
      QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) SELECT PRSSL_ID, 1 FROM PERSSLUCH WHERE "
                     "MOD(PRSSL_ID, 50) = 0"),
      QStringLiteral("INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_PRICE) SELECT PRSSL_ID, PRSSL_ID, 13, "
                     "100 FROM PERSSLUCH WHERE MOD(PRSSL_ID, 50) = 0"),
      QStringLiteral("INSERT INTO PERSSLONC (PRSSLONC_ID, VISUSL_ID, DSUN_CD) SELECT VISUSL_ID, VISUSL_ID, 'C501' FROM "
                     "VISITUSL WHERE MOD(VISUSL_ID, 100) = 13"),
      QStringLiteral("INSERT INTO EXTRANOTIF (EXNTF_ID, PRS_ID, DSUN_CD, EXNTF_DT, EXNTF_NMB, DTSRCINF_ID, USLGRP_ID, "
                     "MEDVWTP_ID) SELECT PRS_CD, PRS_CD, 'A01', DATEADD(MOD(PRS_CD, 360) DAY TO DATE '01.01.%1'), "
                     "MOD(PRS_CD, 1000), 1 + MOD(PRS_CD / 10, 2), 3, IIF(MOD(PRS_CD / 10, 20) = 0, 5, NULL) FROM "
                     "PERSON WHERE MOD(PRS_CD, 10) = 0")
          .arg(year),
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE N INTEGER = 1; BEGIN WHILE (N <= 1000) DO BEGIN "
          "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG, CSG_DT_END) VALUES (2 * :N - 1, :N, '01.01.2023', "
          "'31.12.2023'); "
          "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG) VALUES (2 * :N, :N, IIF(MOD(:N, 100) = 0, "
          "'01.06.2023', '01.01.2024')); "
          "INSERT INTO CLINSTATGRPCOEFF (CSG_ID, USL_ID, CSGCF_DT_BEG, CSGCF_DT_END) VALUES (2 * :N, IIF(MOD(:N, 2) "
          "= 0, NULL, MOD(:N, 50) + 1), '01.01.2023', '31.12.2023'); "
          "INSERT INTO CLINSTATGRPCOEFF (CSG_ID, USL_ID, CSGCF_DT_BEG) VALUES (2 * :N, IIF(MOD(:N, 2) = 0, NULL, "
          "MOD(:N, 50) + 1), IIF(MOD(:N, 100) = 50, '01.06.2023', '01.01.2024')); "
          "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_DT_BEG) VALUES (:N, 'A' || :N, '01.01.2000'); "
          "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END) VALUES (2 * :N - 1, :N, 0, "
          "17.99); "
          "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG) VALUES (2 * :N, :N, IIF(MOD(:N, 100) = 0, "
          "17, 18)); "
          "N = N + 1; END END"),
  };
  BenchFillWrite(obj, sqls);
}
