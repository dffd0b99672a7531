// bench_kladr: generates classifier DBF files the size of the whole country
// (85 regions, about 220,000 KLADR.DBF rows, 1,300,000 STREET.DBF rows, the
// abbreviations and some re-subordinated and retired objects), loads every
// region into a fresh database and prints the rows written per second beside
// the raw insert rate of the database layer (a prepared TIBSQL insert in one
// transaction, as bench_db measures it) in the same run; then loads the same
// files again, which must change nothing, and times UpdKladrDescr. Last it
// times the address browser's region list and the street list of one town
// of a large region against a direct select of the same rows by their code
// prefix (the unique index on CODE serves both).
//
//   bench_kladr [reference script]
//   CORVINA_BENCH_KLADR_REGIONS=<n> generates fewer regions (a quick run).
#include "BenchDb.h"
#include "DMKladr.h"
#include "DMKladrProc.h"
#include "IBQuery.h"
#include "DMObj.h"
#include "DbfTable.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

int kRegions = 85;
constexpr int kDistricts = 30, kTowns = 3, kSettlements = 82, kStreets = 6;
constexpr int kRawRows = 100000;

QString Num(int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

struct TWriter {
  TDbfTable Table;
  void Row(const QStringList& values) {
    const int r = Table.Append();
    for (int f = 0; f < values.size(); ++f) Table.SetValue(r, f, values[f]);
  }
};

TDbfFieldDef C(const char* name, int length) { return {QString::fromLatin1(name), 'C', length, 0}; }

// Every 100th settlement also has an old code (number 900 and up, actuality
// 51) that ALTNAMES.DBF leads to it; every 200th an old code retired (99);
// every 500th street an old code re-subordinated to it.
void GenerateFiles(const QString& dir, int& kladrRows, int& streetRows) {
  TWriter kladr, street, socr, alt;
  kladr.Table.Create(dir + "/KLADR.DBF", {C("NAME", 40), C("SOCR", 10), C("CODE", 13), C("STATUS", 1), C("OCATD", 11)});
  street.Table.Create(dir + "/STREET.DBF", {C("NAME", 40), C("SOCR", 10), C("CODE", 17)});
  socr.Table.Create(dir + "/SOCRBASE.DBF", {C("LEVEL", 5), C("SCNAME", 10), C("SOCRNAME", 29), C("KOD_T_ST", 3)});
  alt.Table.Create(dir + "/ALTNAMES.DBF", {C("OLDCODE", 19), C("NEWCODE", 19), C("LEVEL", 1)});
  for (const QStringList& r : std::vector<QStringList>{{"1", "обл", "Область", "101"}, {"2", "р-н", "Район", "201"},
                                                       {"3", "г", "Город", "301"}, {"4", "с", "Село", "401"},
                                                       {"4", "д", "Деревня", "402"}, {"5", "ул", "Улица", "501"},
                                                       {"5", "пер", "Переулок", "502"}})
    socr.Row(r);
  int settlementNo = 0, streetNo = 0;
  const auto streets = [&](const QString& place) {
    for (int s = 1; s <= kStreets; ++s) {
      const QString code = place + Num(s, 4);
      street.Row({QStringLiteral("Улица %1").arg(++streetNo), s % 2 ? "ул" : "пер", code + "00"});
      if (streetNo % 500 == 0) {
        street.Row({QStringLiteral("Старая %1").arg(streetNo), "ул", place + Num(9000 + s, 4) + "51"});
        alt.Row({place + Num(9000 + s, 4) + "00", code + "00", "5"});
      }
    }
  };
  for (int r = 1; r <= kRegions; ++r) {
    const QString rgn = Num(r, 2);
    kladr.Row({QStringLiteral("Регион %1").arg(r), "обл", rgn + "00000000000", "0", Num(r, 2) + "000000000"});
    for (int d = 1; d <= kDistricts; ++d) {
      const QString distr = rgn + Num(d, 3);
      kladr.Row({QStringLiteral("Район %1-%2").arg(r).arg(d), "р-н", distr + "00000000", "0", distr + "000000"});
      for (int t = 1; t <= kTowns; ++t) {
        const QString town = distr + Num(t, 3);
        kladr.Row({QStringLiteral("Город %1-%2-%3").arg(r).arg(d).arg(t), "г", town + "00000", t == 1 ? "1" : "0",
                   town + "000"});
        streets(town + "000");
      }
      for (int s = 1; s <= kSettlements; ++s) {
        const QString place = distr + "000" + Num(s, 3);
        kladr.Row({QStringLiteral("Село %1").arg(++settlementNo), s % 2 ? "с" : "д", place + "00", "0", place});
        streets(place);
        if (settlementNo % 100 == 0) {
          const QString old = distr + "000" + Num(900 + s % 100, 3);
          kladr.Row({QStringLiteral("Старое %1").arg(settlementNo), "с", old + "51", "0", old});
          alt.Row({old + "00", place + "00", "4"});
        }
        if (settlementNo % 200 == 0)
          kladr.Row({QStringLiteral("Бывшее %1").arg(settlementNo), "д", distr + "000" + Num(800 + s % 100, 3) + "99",
                     "0", ""});
      }
    }
  }
  for (TWriter* w : {&kladr, &street, &socr, &alt}) w->Table.Save();
  kladrRows = kladr.Table.RecordCount();
  streetRows = street.Table.RecordCount();
}

// Rows per second of a prepared insert of four columns in one transaction.
double RawInsertRate(TIBDatabase& db) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  tr.Params() << "read_committed" << "rec_version" << "nowait";
  TIBSQL q;
  q.SetTransaction(&tr);
  q.SetSQL("CREATE TABLE T_RAW (ID INTEGER NOT NULL, NAME VARCHAR(60), VAL DOUBLE PRECISION, DT DATE)");
  q.ExecQuery();
  tr.Commit();
  QElapsedTimer timer;
  timer.start();
  q.SetSQL("INSERT INTO T_RAW (ID, NAME, VAL, DT) VALUES (:ID, :NAME, :VAL, :DT)");
  q.Prepare();
  const QDate base(2024, 1, 1);
  for (int i = 0; i < kRawRows; ++i) {
    q.ParamByName("ID").SetAsInteger(i);
    q.ParamByName("NAME").SetAsString(QStringLiteral("Пациент %1").arg(i));
    q.ParamByName("VAL").SetAsDouble(i * 0.5);
    q.ParamByName("DT").SetAsDate(base.addDays(i % 1000));
    q.ExecQuery();
  }
  tr.Commit();
  return kRawRows * 1000.0 / double(timer.elapsed());
}

QString Counts(TIBDatabase& db) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  tr.Params() << "read_committed" << "rec_version" << "nowait" << "read";
  TIBSQL q;
  q.SetTransaction(&tr);
  q.SetSQL("SELECT (SELECT COUNT(*) FROM KLADR), (SELECT COUNT(*) FROM STRT), (SELECT COUNT(*) FROM SOCRBASE), "
           "GEN_ID(GEN_ADDR_ID, 0), GEN_ID(GEN_STRT_ID, 0) FROM RDB$DATABASE");
  q.ExecQuery();
  const QString out = QStringLiteral("KLADR %1, STRT %2, SOCRBASE %3, GEN_ADDR_ID %4, GEN_STRT_ID %5")
                          .arg(q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(),
                               q.Fields(3).AsString(), q.Fields(4).AsString());
  q.Close();
  tr.Commit();
  return out;
}

// Milliseconds per run of work, over runs runs.
double PerRun(int runs, const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < runs; ++i) work();
  return double(timer.nsecsElapsed()) / 1e6 / runs;
}

// The browser's lists beside direct selects of the same rows.
void BenchBrowser(TDtMdObj& obj) {
  constexpr int kRuns = 200;
  TDtMdKladr browser(nullptr, &obj);
  TIBQuery direct;
  direct.SetDatabase(obj.Database());
  direct.SetTransaction(obj.IBTrRead());
  const auto select = [&](const QString& sql, const QString& prefix) {
    direct.Close();
    direct.SetSQL(sql);
    direct.ParamByName(QStringLiteral("PREFIX")).SetAsString(prefix);
    direct.Open();
  };
  browser.Open();
  const int regions = browser.Query(TDtMdKladr::lvRgn)->RecordCount();
  const double list = PerRun(kRuns, [&] { browser.RefreshKladrLevel(TDtMdKladr::lvRgn); });
  const QString regionSql = QStringLiteral(
      "SELECT CODE, STATUS, NAME, SOCR FROM KLADR WHERE (CODE STARTING WITH :PREFIX) AND (CODE LIKE '__00000000000') "
      "AND (KLADR_ACTIVE = 1)");
  const double plain = PerRun(kRuns, [&] { select(regionSql, QString()); });
  std::printf("region list: %d rows, browser %.2f ms, direct %.2f ms: %.2f of the direct time\n", regions, list, plain,
              list / plain);
  // The street list of the first town of the last (largest-numbered) region.
  const QString rgn = Num(kRegions, 2);
  browser.Query(TDtMdKladr::lvRgn)->Locate(QStringLiteral("CODE"), rgn + QStringLiteral("00000000000"));
  browser.SetShown(TDtMdKladr::lvTown, true);
  browser.SetShown(TDtMdKladr::lvStrt, true);
  browser.Query(TDtMdKladr::lvTown)->Locate(QStringLiteral("CODE"), rgn + QStringLiteral("00100100000"));
  const int streets = browser.Query(TDtMdKladr::lvStrt)->RecordCount();
  const double strt = PerRun(kRuns, [&] { browser.RefreshKladrLevel(TDtMdKladr::lvStrt); });
  const QString streetSql = QStringLiteral(
      "SELECT STRT_ID, CODE, NAME, SOCR FROM STRT WHERE (CODE STARTING WITH :PREFIX) AND (STRT_ACTIVE = 1) "
      "AND (CODE LIKE '%____00')");
  const double plainStrt = PerRun(kRuns, [&] { select(streetSql, rgn + QStringLiteral("001001")); });
  std::printf("street list of a town: %d rows, browser %.2f ms, direct %.2f ms: %.2f of the direct time\n", streets, strt,
              plainStrt, strt / plainStrt);
  direct.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (const int n = qEnvironmentVariableIntValue("CORVINA_BENCH_KLADR_REGIONS"); n > 0 && n < 100) kRegions = n;
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TIBDatabase& db = bench.Db;
  const QString files = bench.Dir.filePath("kladr");
  QDir().mkpath(files);
  QElapsedTimer t;
  t.start();
  int kladrRows = 0, streetRows = 0;
  GenerateFiles(files, kladrRows, streetRows);
  std::printf("files: KLADR.DBF %d rows, STREET.DBF %d rows (%.1f s to write)\n", kladrRows, streetRows,
              double(t.elapsed()) / 1000);
  const double raw = RawInsertRate(db);
  std::printf("raw insert rate of the database layer: %.0f rows/s\n", raw);

  TDtMdObj obj(nullptr, &db);
  TDtMdKladrProc proc(nullptr, &obj);
  QStringList regions;
  for (int r = 1; r <= kRegions; ++r) regions << Num(r, 2);
  int added = 0, changed = 0, deleted = 0;
  QStringList log;
  t.restart();
  if (!proc.LoadKladr(files, regions, added, changed, deleted, log)) return 1;
  const double first = double(t.elapsed()) / 1000;
  std::printf("first load:  %.1f s, added %d, changed %d, deleted %d: %.0f rows/s (%.2f of the raw rate)\n", first,
              added, changed, deleted, added / first, added / first / raw);
  const QString before = Counts(db);
  std::printf("             %s\n", qPrintable(before));
  log.clear();
  t.restart();
  if (!proc.LoadKladr(files, regions, added, changed, deleted, log)) return 1;
  const QString after = Counts(db);
  std::printf("second load: %.1f s, added %d, changed %d, deleted %d; %s\n", double(t.elapsed()) / 1000, added,
              changed, deleted, after == before ? "nothing changed" : qPrintable("CHANGED: " + after));
  t.restart();
  if (!proc.UpdKladrDescr()) return 1;
  std::printf("UpdKladrDescr: %.1f s\n", double(t.elapsed()) / 1000);
  BenchBrowser(obj);
  return after == before ? 0 : 2;
}
