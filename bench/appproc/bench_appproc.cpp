// Measures the quick patient search on 300,000 patients: a three-letter
// surname prefix as typed into the contract window (no cards), and the same
// with the card numbers of the booking window.
// Usage: bench_appproc [reference script]
#include "AppDef.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "BenchDb.h"
#include "BenchPatients.h"
#include "BenchStat.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }


}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TIBDatabase& db = bench.Db;
  TDtMdObj obj(nullptr, &db);
  QElapsedTimer t;
  t.start();
  FillBenchPatients(obj, 300000, false);
  std::printf("300000 patients, 330000 name records (%.0f s to fill)\n", Ms(t) / 1000);
  gPrivVar->DtWork = QDate(2024, 6, 1);

  TAppProcObj proc(&obj);
  TStringList list;
  const QVariant n = VarNull();
  const char* prefixes[] = {"Бим", "Гоб", "Кеб", "Аум", "Виб", "Даб"};
  for (bool withCard : {false, true}) {
    std::vector<double> times;
    int rows = 0;
    for (int round = 0; round < 3; ++round)
      for (const char* p : prefixes) {
        t.restart();
        proc.FindPrsLst(false, QString::fromUtf8(p), n, n, n, n, withCard, list);
        times.push_back(Ms(t));
        rows = std::max(rows, list.Count());
        StringsFreeObjects(list);
      }
    std::printf("FindPrsLst, 3-letter prefix%s   median %6.1f ms, max %6.1f ms (%d rows at most)\n",
                withCard ? ", cards" : "       ", Median(times), *std::max_element(times.begin(), times.end()),
                rows);
  }
  return 0;
}
