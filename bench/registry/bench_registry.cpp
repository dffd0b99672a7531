// The registry output: the output datasets of a month's 12 accounts of
// 10,000 closed rows each (120,000 rows: 5,000 patients with their name
// records, every third row of a course of three rows, every fourth of a
// case, the rest single visits; two services with operations), built one
// account after another (target: 4 s on 8 cores, 8 s on 2), and one
// account of 5,000 rows alone.
// Then the stage "visits" (bench_registry_visits.cpp) on a database of its own.
// Then the stage "calc" (bench_registry_calc.cpp), the calculation run.
// Usage: bench_registry [reference script [stage: "output", "visits" or "calc"]]
#include "BenchDb.h"
#include "DMObj.h"
#include "DMOssidRslt.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

// The stages "visits" and "calc": true when within their targets.
bool BenchVisits(int argc, char** argv);
bool BenchCalc(int argc, char** argv);

namespace {
constexpr int cAccounts = 12;
constexpr int cRowsPerAccount = 10000;

void Fill(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  BenchExec(q, "INSERT INTO USL (USL_CD, USLGRP_CD, USLTP_ID, USL_NAME) VALUES (1, 1, 1, 'Прием')");
  BenchExec(q, "INSERT INTO USL (USL_CD, USLGRP_CD, USLTP_ID, USL_NAME) VALUES (2, 3, 1, 'Осмотр')");
  BenchExec(q, "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (1, 'B01.001')");
  BenchExec(q, "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (2, 'B01.002')");
  BenchExec(q, "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (1, 2, 1)");
  BenchExec(q, "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (2, 2, 2)");
  BenchExec(q, "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5000) DO BEGIN "
          "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (:I, DATEADD(:I DAY TO DATE '1950-01-01')); "
          "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
          "VALUES (:I, 'Фамилия' || :I, 'Имя', 'Отчество', 'М', DATE '2000-01-01'); I = I + 1; END END");
  BenchExec(q, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE D DATE; BEGIN "
                         "WHILE (I <= %1) DO BEGIN "
                         "D = DATEADD(MOD(:I, 28) DAY TO DATE '2024-03-01'); "
                         "IF (MOD(:I, %2) = 1) THEN INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDACC_NMB) "
                         "VALUES ((:I - 1) / %2 + 1, 'С' || :I); "
                         "IF (MOD(:I, 3) = 0) THEN INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG) VALUES (:I, DATE '2024-03-01'); "
                         "IF (MOD(:I, 4) = 0) THEN INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG) VALUES (:I, DATE '2024-03-01'); "
                         "INSERT INTO REESTR (OSSIDACC_ID, OSSIDHD_ID, PRSSL_CLOSED, PRS_CD, PRS_CD_PAR, USL_ID_OSSID, "
                         "VIS_DT, DT_BEG, DT_END, TPP_CD, RGN_CD, SELR_CD, RGNTP_CD, MDPRSSET_ID, USL_SM, VISUSL_QTY, "
                         "USLPR_PRICE, DSUN_CD, OSSID_CASE_ID, PRSCS_CD, PRSSL_ID) VALUES ((:I - 1) / %2 + 1, 1, 1, "
                         "MOD(:I, 5000) + 1, MOD(:I, 5000) + 1, MOD(:I, 2) + 1, :D, DATE '2024-03-01', DATE '2024-03-31', "
                         "1, '72', 1, 1, 1, 100, 1, 100, 'J069', :I, IIF(MOD(:I, 3) = 0, :I - MOD(:I, 9), NULL), "
                         "IIF(MOD(:I, 4) = 0, :I - MOD(:I, 8), NULL)); I = I + 1; END END")
              .arg(cAccounts * cRowsPerAccount)
              .arg(cRowsPerAccount));
  obj.IBTrWrite()->Commit();
}

double Build(TDtMdOssidRslt& rslt, const QString& accIds, int& rows) {
  TOssidAccSetParams head;
  head.AccIdList = accIds;
  head.FmtOutId = 0;
  rslt.SetAccHead(head);
  double total = 0;
  QElapsedTimer t;
  t.start();
  if (!rslt.BuildOutputDS(rslt.clDSReestr, total)) std::printf("failed: %s\n", qPrintable(rslt.LastError()));
  const double ms = t.nsecsElapsed() / 1e6;
  rows = rslt.clDSReestr.RecordCount();
  rslt.CloseOutputDS();
  return ms;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString stage = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  if (stage == QLatin1String("visits")) return BenchVisits(argc, argv) ? 0 : 2;
  if (stage == QLatin1String("calc")) return BenchCalc(argc, argv) ? 0 : 2;
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  Fill(obj);
  TGlbVar* glb = GlbVarGet(&obj);
  glb->TppCdOms = 1;
  glb->RgnCdMain = QStringLiteral("72");
  TDtMdOssidRslt rslt(nullptr, &obj);
  const int cores = QThread::idealThreadCount();
  const double limit = cores >= 8 ? 4000 : 8000;
  std::printf("output dataset: %d accounts of %d closed rows, %d cores\n", cAccounts, cRowsPerAccount, cores);
  double all = 0;
  int rows = 0, n = 0;
  for (int a = 1; a <= cAccounts; ++a) {
    all += Build(rslt, QString::number(a), n);
    rows += n;
  }
  std::printf("%-46s %10.1f ms%s (%d output rows)\n", "output dataset (the month's accounts)", all,
              all <= limit ? "" : "  (over the target)", rows);
  // One account of half the rows: the first half of account 1 alone.
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrWrite());
  BenchExec(q, QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = 99 WHERE OSSIDACC_ID = 1 AND OSSID_CASE_ID <= 5000"));
  obj.IBTrWrite()->Commit();
  const double one = Build(rslt, QStringLiteral("99"), n);
  std::printf("%-46s %10.1f ms (%d output rows)\n", "output dataset (one account of 5000 rows)", one, n);
  GlbVarFree();
  const bool visits = stage == QLatin1String("output") || BenchVisits(argc, argv);
  const bool calc = stage == QLatin1String("output") || BenchCalc(argc, argv);
  return all <= limit && visits && calc ? 0 : 2;
}
