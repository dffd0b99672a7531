// bench_admin [script] [rounds]: over a database of 100,000 patients,
//  - stage "scripts": an update script (a column added to PERSON, filled by
//    an UPDATE, an index, a procedure) run by RunSelectedScripts against
//    isql-fb -i of the same file, each on its own copy of the database;
//  - stage "update": the whole RunUpdate (copy, full validation, the script)
//    against a bare file copy, gfix -v -full and isql-fb -i, with the shares
//    of the bare steps;
//  - stage "backup": BackupDB (gbak -b checked by a test restore) against
//    bare gbak -b plus gbak -c of the same file.
// Medians of the rounds; the ratio ours / theirs.
#include "AdmVars.h"
#include "BenchDb.h"
#include "BenchPatients.h"
#include "BenchStat.h"
#include "DMAdm.h"
#include "DMObj.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace {
const char* const cBenchAdmScript =
    "ALTER TABLE PERSON ADD BENCH_COL INTEGER;\n"
    "COMMIT;\n"
    "UPDATE PERSON SET BENCH_COL = MOD(PRS_CD, 1000);\n"
    "COMMIT;\n"
    "CREATE INDEX PERSON_BENCH_IDX ON PERSON (BENCH_COL);\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE BENCH_PRS_CNT (V INTEGER) RETURNS (N INTEGER) AS\n"
    "BEGIN\n"
    "  SELECT COUNT(*) FROM PERSON WHERE BENCH_COL = :V INTO :N;\n"
    "  SUSPEND;\n"
    "END^\n"
    "SET TERM ; ^\n";

// Runs a server tool on the database (embedded, SYSDBA); its time in ms.
double benchAdmTool(const QString& program, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
  p.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  if (!p.waitForFinished(-1) || p.exitCode() != 0) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
    std::exit(1);
  }
  return double(t.nsecsElapsed()) / 1e6;
}

bool benchAdmCopy(const QString& from, const QString& to) {
  QFile::remove(to);
  return QFile::copy(from, to);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 3);
  {
    TDtMdObj obj(nullptr, &bench.Db);
    FillBenchPatients(obj, 100000, false);
  }
  BenchFill(bench.Db, {QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', '1.0.0')")});
  const QString base = bench.Db.DatabaseName();
  bench.Db.Close();
  const QDir dir(bench.Dir.path());
  dir.mkpath(QStringLiteral("upd"));
  dir.mkpath(QStringLiteral("arch"));
  const QString script = dir.filePath(QStringLiteral("upd/Result_1_0_1.sql"));
  {
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(cBenchAdmScript);
  }
  const QString fbDir = AdmVars().FirebirdDir;
  const QString isql = QDir(fbDir).filePath(QStringLiteral("isql-fb"));
  const QString gfix = QDir(fbDir).filePath(QStringLiteral("gfix"));
  const QString ours = dir.filePath(QStringLiteral("ours.fdb")), theirs = dir.filePath(QStringLiteral("theirs.fdb"));
  AdmVars().DBArchCopyDir = dir.filePath(QStringLiteral("arch"));

  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.UpdateScriptDir = dir.filePath(QStringLiteral("upd"));
  const auto load = [&] {
    mgr.DBVersion = QStringLiteral("1.0.0");
    QString message;
    if (!mgr.LoadUpdateScripts(message)) {
      std::fprintf(stderr, "%s\n", qPrintable(message));
      std::exit(1);
    }
    mgr.Scripts.front()->Selected = true;
    mgr.ValidateSelectedScripts();
    mgr.SetConnection(QString(), QString(), ours, QStringLiteral("SYSDBA"), QString());
  };
  std::vector<double> runOurs, runTheirs, updOurs, updTheirs, shCopy, shCheck, shScript, bkOurs, bkTheirs;
  for (int r = 0; r < rounds; ++r) {
    // Stage "scripts".
    if (!benchAdmCopy(base, ours) || !benchAdmCopy(base, theirs)) return 1;
    load();
    QElapsedTimer t;
    t.start();
    if (mgr.RunSelectedScripts() != 1) {
      std::fprintf(stderr, "%s\n", qPrintable(mgr.Log.Lines().join('\n')));
      return 1;
    }
    runOurs.push_back(double(t.nsecsElapsed()) / 1e6);
    mgr.EndOperation();
    runTheirs.push_back(benchAdmTool(isql, {QStringLiteral("-q"), QStringLiteral("-i"), script, theirs}));

    // Stage "update".
    if (!benchAdmCopy(base, ours) || !benchAdmCopy(base, theirs)) return 1;
    for (const QString& f : QDir(AdmVars().DBArchCopyDir).entryList(QDir::Files)) QDir(AdmVars().DBArchCopyDir).remove(f);
    load();
    t.restart();
    QString outcome;
    if (!mgr.RunUpdate(outcome)) {
      std::fprintf(stderr, "%s\n%s\n", qPrintable(outcome), qPrintable(mgr.Log.Lines().join('\n')));
      return 1;
    }
    updOurs.push_back(double(t.nsecsElapsed()) / 1e6);
    mgr.EndOperation();
    t.restart();
    const QString bare = dir.filePath(QStringLiteral("arch/bare.fdb"));
    if (!benchAdmCopy(theirs, bare)) return 1;
    const double copy = double(t.nsecsElapsed()) / 1e6;
    const double check = benchAdmTool(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), theirs});
    const double run = benchAdmTool(isql, {QStringLiteral("-q"), QStringLiteral("-i"), script, theirs});
    updTheirs.push_back(copy + check + run);
    shCopy.push_back(copy);
    shCheck.push_back(check);
    shScript.push_back(run);

    // Stage "backup".
    for (const QString& f : QDir(AdmVars().DBArchCopyDir).entryList(QDir::Files)) QDir(AdmVars().DBArchCopyDir).remove(f);
    mgr.SetConnection(QString(), QString(), base, QStringLiteral("SYSDBA"), QString());
    t.restart();
    QString error;
    if (!mgr.BackupDB(error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
    bkOurs.push_back(double(t.nsecsElapsed()) / 1e6);
    mgr.EndOperation();
    const QString fbk = dir.filePath(QStringLiteral("bare.fbk")), back = dir.filePath(QStringLiteral("bare_check.fdb"));
    QFile::remove(fbk);
    QFile::remove(back);
    const double b1 = benchAdmTool(QDir(fbDir).filePath(QStringLiteral("gbak")), {QStringLiteral("-b"), base, fbk});
    const double b2 = benchAdmTool(QDir(fbDir).filePath(QStringLiteral("gbak")), {QStringLiteral("-c"), fbk, back});
    QFile::remove(back);
    bkTheirs.push_back(b1 + b2);
  }
  const double a = Median(runOurs), b = Median(runTheirs), c = Median(updOurs), d = Median(updTheirs);
  std::printf("stage scripts: RunSelectedScripts %.1f ms, isql-fb -i %.1f ms, ratio %.2f (target 1.2)\n", a, b, a / b);
  std::printf("stage update: RunUpdate %.1f ms, copy + gfix -v -full + isql-fb -i %.1f ms, ratio %.2f (target 1.3)\n", c, d,
              c / d);
  std::printf("  bare shares: copy %.1f ms, validation %.1f ms, script %.1f ms\n", Median(shCopy), Median(shCheck),
              Median(shScript));
  const double e = Median(bkOurs), f = Median(bkTheirs);
  std::printf("stage backup: BackupDB %.1f ms, gbak -b + gbak -c %.1f ms, ratio %.2f (target 1.1)\n", e, f, e / f);
  return 0;
}
