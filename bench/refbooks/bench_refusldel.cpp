// The merge of a service into another: the deleted service has 200,000
// visit services and 50,000 cases (and the replacement a tenth as many of
// its own). The services module's delete with replacement (its 32 steps,
// 22 dependency tests and the delete, in one write transaction) against
// the bare UPDATEs of the same two columns, each on freshly made rows;
// both must leave the same references. Medians of alternating rounds (3 by
// default, or the number given as the second argument); target: the merge
// within 1.5 times the bare UPDATEs.
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMRefUsl.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kVisits = 200000, kCases = 50000;
constexpr int kDel = 1, kRepl = 2;

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void Run(TDtMdObj& obj, const QString& sql) {
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  q.SetSQL(sql);
  q.ExecQuery();
}

void InWrite(TDtMdObj& obj, const std::function<void()>& work) {
  obj.IBTrWrite()->StartTransaction();
  work();
  obj.IBTrWrite()->Commit();
}

void Fill(TDtMdObj& obj) {
  InWrite(obj, [&] {
    Run(obj, "DELETE FROM VISITUSL");
    Run(obj, "DELETE FROM PERSSLUCH");
    Run(obj, "DELETE FROM USL");
    Run(obj, QStringLiteral("INSERT INTO USL (USL_CD, USL_LEV, USL_CDE, USL_NAME, USL_CD_JOIN) VALUES (%1, 0, '01', "
                            "'Удаляемая', '01')").arg(kDel));
    Run(obj, QStringLiteral("INSERT INTO USL (USL_CD, USL_LEV, USL_CDE, USL_NAME, USL_CD_JOIN) VALUES (%1, 0, '02', "
                            "'Замена', '02')").arg(kRepl));
    Run(obj, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                            "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (:I, :I, IIF(MOD(:I, 11) = 0, %2, %3)); "
                            "I = I + 1; END END")
                 .arg(kVisits + kVisits / 10)
                 .arg(kRepl)
                 .arg(kDel));
    Run(obj, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                            "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD) VALUES (:I, :I, IIF(MOD(:I, 11) = 0, %2, %3)); "
                            "I = I + 1; END END")
                 .arg(kCases + kCases / 10)
                 .arg(kRepl)
                 .arg(kDel));
  });
}

QString Result(TDtMdObj& obj) {
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrRead());
  if (!obj.IBTrRead()->InTransaction()) obj.IBTrRead()->StartTransaction();
  q.SetSQL(QStringLiteral("SELECT (SELECT COUNT(*) FROM VISITUSL WHERE USL_CD = %1), (SELECT COUNT(*) FROM PERSSLUCH WHERE "
                          "USL_CD = %1) FROM RDB$DATABASE").arg(kRepl));
  q.ExecQuery();
  const QString text = QStringLiteral("%1/%2").arg(q.Fields(0).AsString(), q.Fields(1).AsString());
  q.Close();
  obj.IBTrRead()->Commit();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  GlbVarGet(&obj);
  TDtMdRefUsl dm(nullptr, &obj);
  const int rounds = BenchRounds(argc, argv, 2, 3);
  std::vector<double> merges, bares;
  QString mergeResult, bareResult;
  for (int i = 0; i < rounds; ++i) {
    Fill(obj);
    QElapsedTimer t;
    t.start();
    InWrite(obj, [&] {
      Run(obj, QStringLiteral("UPDATE VISITUSL SET USL_CD = %1 WHERE USL_CD = %2").arg(kRepl).arg(kDel));
      Run(obj, QStringLiteral("UPDATE PERSSLUCH SET USL_CD = %1 WHERE USL_CD = %2").arg(kRepl).arg(kDel));
    });
    bares.push_back(Ms(t));
    bareResult = Result(obj);

    Fill(obj);
    t.restart();
    if (!dm.DeleteWithReplace(kDel, kRepl)) std::printf("merge failed: %s\n", qPrintable(dm.ErrMsg));
    merges.push_back(Ms(t));
    mergeResult = Result(obj);
  }
  const double m = Median(merges), b = Median(bares);
  std::printf("%d visit services and %d cases of the deleted service, median of %d rounds\n", kVisits, kCases, rounds);
  std::printf("same references: %s (%s)\n", mergeResult == bareResult ? "yes" : "NO", qPrintable(mergeResult));
  std::printf("bare UPDATEs of the two columns   %8.1f ms\n", b);
  std::printf("DeleteWithReplace (merge)         %8.1f ms  (merge / bare = %.2f, target <= 1.5)\n", m, m / b);
  GlbVarFree();
  return 0;
}
