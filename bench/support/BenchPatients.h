#pragma once
// Benchmarks: patients whose surnames are made of 100 three-letter stems and
// a number (a typed prefix matches about 1 % of them, as a common surname
// start does), each with a name record; every tenth has a second, later one.
// With records, each also has a policy and an open district attachment.
#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QString>

inline void FillBenchPatients(TDtMdObj& obj, int patients, bool withRecords) {
  const QString records = withRecords
      ? QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                       "VALUES (:I, :I, 1, :I, '01.01.2010'); "
                       "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) "
                       "VALUES (:I, :I, MOD(:I, 50) + 1, '01.01.2010'); ")
      : QString();
  const QString block = QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE S VARCHAR(40); BEGIN WHILE (I <= %1) DO BEGIN "
      "S = TRIM(SUBSTRING('АБВГДЕЖЗИК' FROM MOD(:I, 10) + 1 FOR 1) || "
      "SUBSTRING('аеиоу' FROM MOD(:I / 10, 5) + 1 FOR 1) || "
      "SUBSTRING('бм' FROM MOD(:I / 50, 2) + 1 FOR 1) || 'ов' || MOD(:I, 997)); "
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRSUCH_ID) "
      "VALUES (:I, DATEADD(MOD(:I, 30000) DAY TO DATE '01.01.1940'), 0, %2); "
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_DT_UPDATE, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX) "
      "VALUES (:I, :I, '01.01.2000', :S, 'Имя', 'Отчество', 'М'); "
      "IF (MOD(:I, 10) = 0) THEN INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_DT_UPDATE, PRS_SURNAME, PRS_NAME, "
      "PRS_PATRONYMIC, PRS_SEX) VALUES (:I + 1000000, :I, '01.01.2015', :S || 'а', 'Имя', 'Отчество', 'Ж'); "
      "%3I = I + 1; END END")
      .arg(patients).arg(withRecords ? QStringLiteral(":I") : QStringLiteral("NULL"), records);
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  q.SetSQL(block);
  q.ExecQuery();
  q.Close();
  obj.IBTrWrite()->Commit();
}
