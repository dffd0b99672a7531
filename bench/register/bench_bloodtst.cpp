// bench_bloodtst: the load of the positive blood test register from the
// earlier database (DBF tables of 20,000 VISIT rows, 6,000 patients, three
// methods a row) against a direct insert of the same BLOODTSTDATA and
// BLOODTSTMETHOD rows through prepared statements in one transaction, in
// alternating rounds; prints the median times and their ratio. The first
// load round also creates the patients; later rounds find them.
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (3) and the VISIT rows (20000).
#include "BenchDb.h"
#include "BenchStat.h"
#include "BloodTstDataLoad.h"
#include "BloodTstOuterFiles.h"
#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// The count sets the inner loop of the direct insert, the id step per row and the CDLMETHOD and
// CDLRESULT rows made in main. The VISIT rows of WriteOuterDb spell out their methods field by
// field and do not follow it, so a change here needs a matching change there.
constexpr int kMethods = 3;

void WriteOuterDb(const QString& folder, int visits, int patients) {
  TBloodTstOuterFiles files(folder);
  files.AddDiagnostic("A51.0", "Первичный сифилис");
  files.AddDiagnostic("REIN", "Реинфекция");
  for (int p = 1; p <= patients; ++p)
    files.AddPatient({{"AmbNumber", p}, {"Number", p}, {"Lastname", QStringLiteral("Фамилия%1").arg(p)},
                      {"Name", "Иван"}, {"Patronymic", "Петрович"}, {"Sex", "М"},
                      {"Birthday", QDate(1950, 1, 1).addDays(p)}, {"ADDRTERR", "Ишим"}, {"AddrStreet", "Ленина"},
                      {"AddrHouse", QString::number(p % 90 + 1)}, {"AddrFlat", QString::number(p % 40)}});
  // The modulo deals the visits to the patients in turn: with 6,000 patients, visits 0 and 6000
  // both belong to AmbNumber 1. TimeDirect uses the same patient and date formulas, so both ways
  // write the same spread of rows.
  for (int v = 0; v < visits; ++v) {
    const QDate dt = QDate(2010, 1, 1).addDays(v % 1000);
    files.AddVisit({{"AmbNumber", v % patients + 1}, {"RedealDate", dt}, {"Diagnostic", "А51.0 REIN"},
                    {"KSK", "+"}, {"IFA", "2"}, {"IFADate", dt}, {"IFAN", "12"}, {"RPGA", "1"}, {"RPGADate", dt},
                    {"RW", "3"}, {"RWDate", dt}, {"ISD1", dt}});
  }
  files.Save();
}

// The clock starts before the loader is built, so its construction counts. A failed load is
// reported on stderr, but its time is still returned and enters the median.
double TimeLoad(TDtMdObj& d, const QString& folder, int& rows) {
  QElapsedTimer t;
  t.start();
  TBloodTstDataLoad load(&d);
  if (!load.Run(folder)) std::fprintf(stderr, "load failed: %s\n", qPrintable(load.LastError()));
  rows = load.RowCount();
  return t.nsecsElapsed() / 1e6;
}

double TimeDirect(TIBDatabase& db, int visits, int patients, int round) {
  QElapsedTimer t;
  t.start();
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL data, method, clear;
  for (TIBSQL* s : {&data, &method, &clear}) s->SetTransaction(&tr);
  tr.StartTransaction();
  // The direct insert starts from an empty BLOODTSTDATA. The DELETE also takes out the rows that
  // the load of this round wrote, and its cost counts in the direct time.
  clear.SetSQL("DELETE FROM BLOODTSTDATA");
  clear.ExecQuery();
  data.SetSQL("INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_REC_NMB, BLDTD_DT_INP, DSUN_CD_OUT, BLDTD_CSC, "
              "AMBNUMBER, LASTNAME_OLD, NAME_OLD) VALUES (:ID, :PRS, :NMB, :DT, 'A510', 1, :AMB, :SN, 'Иван')");
  method.SetSQL("INSERT INTO BLOODTSTMETHOD (BLDTM_ID, BLDTD_ID, CDLM_ID, CDLR_ID, BLDTM_DT, BLDTM_NOTES) "
                "VALUES (:ID, :DATA, :M, :R, :DT, '12')");
  data.Prepare();
  method.Prepare();
  // Each round gets its own id range. With 20,000 visits round 0 uses 10000000 to 10079999 and
  // round 1 starts at 10080004. The sum is an int, so rounds times visits times four has to stay
  // under about 2.1 billion.
  const int base = 10000000 + round * (visits + 1) * (kMethods + 1);
  for (int v = 0; v < visits; ++v) {
    const QDate dt = QDate(2010, 1, 1).addDays(v % 1000);
    // The three ids after the row's own are left for its methods: v = 2 in round 0 gives row
    // 10000008 and methods 10000009 to 10000011.
    const int id = base + v * (kMethods + 1);
    data.ParamByName("ID").SetAsInteger(id);
    data.ParamByName("PRS").SetAsInteger(v % patients + 1);
    data.ParamByName("NMB").SetAsInteger(v % patients + 1);
    data.ParamByName("DT").SetAsDate(dt);
    data.ParamByName("AMB").SetAsInteger(v % patients + 1);
    data.ParamByName("SN").SetAsString(QStringLiteral("Фамилия%1").arg(v % patients + 1));
    data.ExecQuery();
    for (int m = 1; m <= kMethods; ++m) {
      method.ParamByName("ID").SetAsInteger(id + m);
      method.ParamByName("DATA").SetAsInteger(id);
      method.ParamByName("M").SetAsInteger(m);
      method.ParamByName("R").SetAsInteger(m);
      method.ParamByName("DT").SetAsDate(dt);
      method.ExecQuery();
    }
  }
  tr.Commit();
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBenchDatabase bench;
  // An empty first argument counts as absent, which lets a caller set the rounds and the visits
  // without naming a script. Open then gets a count of 1.
  char* scriptArg[] = {argv[0], argc > 1 && argv[1][0] ? argv[1] : nullptr};
  if (!bench.Open(scriptArg[1] ? 2 : 1, scriptArg)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 3);
  const int visits = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20000;
  // One visit would give 0 by integer division; the lower bound of 1 keeps the modulo by patients
  // valid.
  const int patients = std::max(1, visits * 3 / 10);
  TDtMdObj d(nullptr, &bench.Db);
  {
    TIBTransaction tr;
    tr.SetDefaultDatabase(&bench.Db);
    TIBSQL s;
    s.SetTransaction(&tr);
    tr.StartTransaction();
    s.SetSQL("INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'A510', 'Первичный сифилис', 1)");
    s.ExecQuery();
    // The direct insert's methods and results: ids 1 to 3 of the book.
    for (int m = 1; m <= kMethods; ++m) {
      s.SetSQL(QStringLiteral("INSERT INTO CDLMETHOD (CDLM_ID, CDLM_NAME) VALUES (%1, 'Метод %1')").arg(m));
      s.ExecQuery();
      s.SetSQL(QStringLiteral("INSERT INTO CDLRESULT (CDLR_ID, CDLM_ID, CDLR_NAME) VALUES (%1, %1, 'Результат')").arg(m));
      s.ExecQuery();
    }
    // Ids drawn from the two generators from now on lie above 100 and cannot meet the fixed ids 1
    // to 3.
    s.SetSQL("SET GENERATOR GEN_CDLM_ID TO 100");
    s.ExecQuery();
    s.SetSQL("SET GENERATOR GEN_CDLR_ID TO 100");
    s.ExecQuery();
    tr.Commit();
  }
  const QString folder = bench.Dir.path() + "/outer";
  QDir().mkpath(folder);
  WriteOuterDb(folder, visits, patients);
  std::vector<double> load, direct;
  int rows = 0;
  for (int r = 0; r < rounds; ++r) {
    load.push_back(TimeLoad(d, folder, rows));
    direct.push_back(TimeDirect(bench.Db, visits, patients, r));
    std::printf("round %d: load %.0f ms (%d rows), direct insert %.0f ms\n", r + 1, load.back(), rows, direct.back());
  }
  const double l = Median(load), dd = Median(direct);
  std::printf("bench_bloodtst: %d VISIT rows, %d patients, %d methods a row\n", visits, patients, kMethods);
  std::printf("  load (median)           %8.0f ms\n", l);
  std::printf("  direct insert (median)  %8.0f ms\n", dd);
  // A direct time of 0 prints a ratio of 0.0 instead of dividing by it. The targets are only
  // printed; missing them does not change the exit code.
  std::printf("  ratio                   %8.1f x (target: at most 10 x; load under 60 s)\n", dd > 0 ? l / dd : 0.0);
  return 0;
}
