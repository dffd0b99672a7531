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
