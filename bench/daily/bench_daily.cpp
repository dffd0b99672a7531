// Each daily window opened from its menu row (and closed) in a main window
// of this process, on a database of one year of an institution's daily
// work and on one of five years (BenchYears.h in the shape of a clinic:
// 10 doctors' tracks a day with three bookings a segment, 110 visits, 27
// contracts and 11 certificates a day; the third argument gives the larger
// number of years). Alternating rounds (3 by default, or the number given
// as the second argument): each window opened on both databases in turn.
// Prints each window's medians, its five-to-one-year ratio (target at most
// 1.15) and its open at five years (target at most 300 ms).
#include "BenchDb.h"
#include "BenchStat.h"
#include "BenchYears.h"
#include "DMObj.h"
#include "DailyWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {
// One database of the years kept with its data module.
struct TYearsDb {
  TBenchDatabase Bench;
  std::unique_ptr<TDtMdObj> Obj;
  bool Open(int argc, char** argv, int years) {
    if (!Bench.Open(argc, argv)) return false;
    TBenchYearsShape shape;
    shape.Days = 365 * years;
    shape.Doctors = 10;
    shape.BookingsPerSegment = 3;
    shape.VisitsPerDay = 110;
    shape.ContractsPerDay = 27;
    shape.CertificatesPerDay = 11;
    TIBTransaction tr;
    tr.SetDefaultDatabase(&Bench.Db);
    TIBSQL q;
    q.SetDatabase(&Bench.Db);
    q.SetTransaction(&tr);
    q.SetParamCheck(false);
    tr.StartTransaction();
    for (const QString& sql : BenchYearsFill(shape)) BenchExec(q, sql);
    tr.Commit();
    Obj = std::make_unique<TDtMdObj>(nullptr, &Bench.Db);
    return true;
  }
};

// The time of opening one window from its menu row on db.
double OpenMs(TYearsDb& db, const QString& privDir, const char* path, bool& opened) {
  TDailyMain main(db.Obj.get(), privDir, QStringLiteral(CORVINA_BIN_DIR));
  double ms = 0;
  opened = main.Open(path, [&ms](const std::function<void()>& run) {
    QElapsedTimer t;
    t.start();
    run();
    ms = t.nsecsElapsed() / 1e6;
  });
  return ms;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = BenchRounds(argc, argv, 2, 3);
  const int years = argc > 3 ? std::max(2, std::atoi(argv[3])) : 5;
  QTemporaryDir priv;
  TYearsDb one, more;
  if (!one.Open(argc, argv, 1) || !more.Open(argc, argv, years)) return 1;
  std::printf("%-32s %12s %12s %8s\n", "window", "1 year, ms", "N years, ms", "ratio");
  for (const auto& [path, cls] : DailyWindowRows()) {
    std::vector<double> a, b;
    bool openedA = true, openedB = true;
    for (int i = 0; i < rounds; ++i) {
      a.push_back(OpenMs(one, priv.path(), path, openedA));
      b.push_back(OpenMs(more, priv.path(), path, openedB));
    }
    const double ma = Median(a), mb = Median(b);
    std::printf("%-32s %12.1f %12.1f %8.2f%s%s\n", cls, ma, mb, mb / ma, mb > 300 ? "  (over 300 ms)" : "",
                openedA && openedB ? "" : "  (no window opened)");
  }
  std::printf("%d years against 1, medians of %d alternating rounds; targets: ratio <= 1.15, open <= 300 ms\n", years,
              rounds);
  return 0;
}
