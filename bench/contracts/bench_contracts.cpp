// bench_contracts: the contract list's page of a journal of N patient
// contracts (one in ten with an additional agreement): building the
// condition, counting and opening a middle page into the tree, against the
// bare SELECT of the contract rows of the same page (same condition, order
// and ROWS, no joins) on the same connection, read to the end. Alternating rounds; medians and their ratio printed.
// Usage: bench_contracts [script [rounds [contracts]]]
#include "AppDef.h"
#include "BenchDb.h"
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "DMCntrct.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

namespace {

double BenchCntrctMs(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Patients 1..100 with names; N top-level contracts of institution 1 spread
// over 2024, every tenth with one agreement.
void BenchCntrctFill(TIBDatabase& db, int n) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetTransaction(&tr);
  s.SetParamCheck(false);
  tr.StartTransaction();
  BenchExec(s, QStringLiteral("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (1, '720001', 'Поликлиника', '72')"));
  BenchExec(s, QStringLiteral("INSERT INTO PAYKIND (PKND_ID, PKND_CF, PKND_NAME) VALUES (1, 1, 'Полная')"));
  for (int p = 1; p <= 100; ++p) {
    BenchExec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (%1, '01.01.1980')").arg(p));
    BenchExec(s, QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                                "VALUES (%1, %1, 'Фамилия%1', 'Имя', 'Ж', '01.01.2000')")
                     .arg(p));
  }
  BenchExec(s, QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                   "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, "
                   "PRS_ID, LPU_ID, PKND_ID, CNTRCT_SM, CNTRCT_SM_DB) VALUES (:I, :I, :I, DATEADD(MOD(:I, 365) DAY TO DATE "
                   "'01.01.2024'), DATEADD(MOD(:I, 365) DAY TO DATE '01.01.2024'), 3, MOD(:I, 100) + 1, 1, 1, 100, 50); "
                   "IF (MOD(:I, 10) = 0) THEN INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_ID_PAR, CNTRCT_NMB, CNTRCT_DT_BEG, "
                   "CNTRCT_DT_END, CNTRCTTP_ID, PRS_ID, LPU_ID) VALUES (%1 + :I, :I, :I, DATE '01.06.2024', DATE '01.06.2024', 3, "
                   "MOD(:I, 100) + 1, 1); I = I + 1; END END")
                   .arg(n));
  tr.Commit();
}

// The bare page: the same statement text the module runs, read to the end.
double BenchCntrctBare(TIBDatabase& db, const QString& sql, int& rows) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetDatabase(&db);
  s.SetTransaction(&tr);
  tr.StartTransaction();
  QElapsedTimer t;
  t.start();
  s.SetSQL(sql);
  s.ExecQuery();
  rows = 0;
  for (; !s.Eof(); s.Next()) ++rows;
  s.Close();
  const double ms = BenchCntrctMs(t);
  tr.Commit();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 5);
  const int n = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100000;
  BenchCntrctFill(bench.Db, n);
  TDtMdObj d(nullptr, &bench.Db);
  gPrivVar = new TPrivVar();
  gPrivVar->UserName = QStringLiteral("SYSDBA");
  gDtMdValidate = new TDtMdValidate(nullptr, &d);
  gDtMdLookup = new TDtMdLookup(nullptr, &d);
  GlbVarGet(&d);
  gGlbVar->LpuId = 1;
  TDtMdCntrct dm(nullptr, &d);
  dm.SetCntrctTp(3);
  dm.SetJournalMode(true);
  dm.SetDetailShow(false);
  std::vector<double> module, bare;
  int pageRows = 0, bareRows = 0, page = 1;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    dm.BuildCntrctFltr();
    const int count = dm.GetCntrctCount();
    dm.BuildPageList(count);
    page = (dm.PageList().Count() + 1) / 2;
    TClientDataSet* tree = dm.OpenCntrctPage(page);
    module.push_back(BenchCntrctMs(t));
    pageRows = tree ? tree->RecordCount() : -1;
    const auto* rows = dynamic_cast<const TPageRows*>(dm.PageList().Objects(page - 1));
    const QString sql = QStringLiteral("SELECT Cntrct.* FROM CONTRACT Cntrct WHERE (Cntrct.LPU_ID = 1) AND "
                                       "(Cntrct.CNTRCT_ID_PAR IS NULL)") +
                        dm.CntrctFltr() +
                        QStringLiteral(" ORDER BY Cntrct.CNTRCT_DT_BEG, LPAD(Cntrct.CNTRCT_NMB_REG, 32, '0') ROWS %1 TO %2")
                            .arg(rows->FirstRow)
                            .arg(rows->LastRow);
    bare.push_back(BenchCntrctBare(bench.Db, sql, bareRows));
    std::printf("round %d: module %.1f ms (count %d, page %d, %d rows), bare page %.1f ms (%d rows)\n", r + 1,
                module.back(), count, page, pageRows, bare.back(), bareRows);
  }
  const double m = Median(module), b = Median(bare);
  std::printf("bench_contracts: %d contracts, page %d: module %.1f ms, bare %.1f ms, ratio %.2f (target <= 3)\n", n, page,
              m, b, b > 0 ? m / b : 0.0);
  return pageRows == bareRows ? 0 : 2;
}
