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
