// The stage "calc": the month of the stage "visits" (100,000 visit services
// of 40,000 patients and 3,000 cases paid per case) calculated with
// CalcOssidHdItmLst over its three items (compulsory insurance, budget,
// contracts), each item in its own transaction, with every step's time as
// the run logs it (target 10 s on 8 cores, 20 s on 2); then again with the
// rows attached to an account, which the rerun must attach again.
#include "BenchDb.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "VisitMonth.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

namespace {
constexpr int cServices = 100000, cPatients = 40000, cCases = 3000, cLpu = 5;

// Prints the run's log lines as they close.
class TPrintProgress : public TOssidProgress {
public:
  void AddLogLine(const QString& text) override { FLast = text; }
  void CloseLogLine(const QString& elapsed) override {
    std::printf("    %s%s\n", qPrintable(FLast.endsWith(QLatin1String("...")) ? FLast.chopped(3) : FLast),
                qPrintable(elapsed));
  }
  void SetItemLabel(const QString& text) override { std::printf("  %s\n", qPrintable(text)); }
  void StepItem() override {}
  void StepAll() override {}

private:
  QString FLast;
};

double Run(TDtMdOssidIB& module, bool& ok) {
  QStringList errors;
  QElapsedTimer t;
  t.start();
  ok = module.CalcOssidHdItmLst(QStringLiteral("1,2,3"), true, errors);
  const double ms = t.nsecsElapsed() / 1e6;
  std::printf("  %d error lines\n", int(errors.size()));
  return ms;
}

int Count(TDtMdObj& obj, const QString& sql) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL* q = obj.RunShared(sql, {}, true);
  const int n = q->Fields(0).AsInteger();
  q->Close();
  obj.IBTrWrite()->Commit();
  return n;
}
}  // namespace

bool BenchCalc(int argc, char** argv) {
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return false;
  TDtMdObj obj(nullptr, &bench.Db);
  obj.IBTrWrite()->StartTransaction();
  QStringList items;
  int id = 0;
  for (const char* tpp : {"1", "2", "NULL"})
    items += QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, "
                            "OSSIDHDITM_DT_END, OSSIDHDITM_LEV) VALUES (%1, %2, %3, %4, '2024-03-01', '2024-03-31', 0)")
                 .arg(++id)
                 .arg(cVisitMonthHd)
                 .arg(cLpu)
                 .arg(QLatin1String(tpp));
  ExecVisitSql(obj.IBTrWrite(), VisitBooksSql(cPatients) + VisitMonthSql(cLpu, 1, cServices, cPatients) +
                                    CaseMonthSql(cLpu, 1, cCases, cPatients, 300000) + items +
                                    QStringList{QStringLiteral("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, "
                                                               "OSSIDACCTP_ID) VALUES (500, 1, 0)")});
  obj.IBTrWrite()->Commit();
  TGlbVar* glb = GlbVarGet(&obj);
  glb->TppCdOms = cVisitMonthOms;
  glb->TppCdBudget = cVisitMonthBudget;
  TDtMdOssidIB module(nullptr, &obj);
  TPrintProgress progress;
  module.SetProgressWnd(&progress);
  const int cores = QThread::idealThreadCount();
  const double limit = cores >= 8 ? 10000 : 20000;
  std::printf("calculation: %d services and %d cases of %d patients, %d cores\n", cServices, cCases, cPatients, cores);
  bool ok = false;
  const double first = Run(module, ok);
  std::printf("%-46s %10.1f ms%s\n", "calculation (the month's three items)", first,
              first <= limit ? "" : "  (over the target)");
  const int rows = Count(obj, QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 1 AND PRSSL_CLOSED = 1"));
  obj.IBTrWrite()->StartTransaction();
  obj.RunShared(QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = 500 WHERE OSSIDHDITM_ID = 1 AND PRSSL_CLOSED = 1"), {},
                true)
      ->Close();
  obj.IBTrWrite()->Commit();
  bool again = false;
  const double second = Run(module, again);
  const int rerun = Count(obj, QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 1 AND PRSSL_CLOSED = 1"));
  const int attached = Count(obj, QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDACC_ID = 500 AND PRSSL_CLOSED = 1"));
  std::printf("%-46s %10.1f ms%s; %d of %d rows (%d before) attached again\n", "recalculation with an account",
              second, second <= limit ? "" : "  (over the target)", attached, rerun, rows);
  GlbVarFree();
  return ok && again && first <= limit && second <= limit && attached == rows && rerun == rows;
}
