// bench_courses: the check of each course's service against its CSG as the
// patient register runs it over many courses (a course edit data module of
// its own for every course: created, opened as stored, checked, freed),
// against one set-based SELECT of the same courses with their services,
// groups and main discharge diagnoses; in alternating rounds, printing the
// medians and the milliseconds per course.
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (3) and the courses (1000).
#include "AppDef.h"
#include "AppType.h"
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPersCursEdt.h"
#include "DMValidate.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Writes a small reference set and the requested number of closed courses, then times two ways of
// reading them in every round. FillDatabase has to finish first, because both timers rely on the
// rows it commits under course keys 1 to courses. The globals are set up between the fill and the
// first round. Each timer returns milliseconds and hands back a count by reference; main keeps the
// times for the medians and prints the counts beside them.
constexpr int kPatients = 100;

void Exec(TIBSQL& s, const QString& sql) {
  s.SetSQL(sql);
  s.ExecQuery();
}

// Two CSG of group 1 chosen by the main diagnosis, a service of each, and
// the courses: every third one names the group of the other diagnosis.
void FillDatabase(TIBDatabase& db, int courses) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetTransaction(&tr);
  tr.StartTransaction();
  // Service 110 belongs to CSG 1 and 112 to CSG 2; the attribute row of each CSG spans a single
  // diagnosis, DS_ID 1 (J069) or 2 (I10).
  for (const char* sql : {
           "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (1, '720001', 'Больница')",
           "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY) VALUES (1, 'Стационар', 1)",
           "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'J069', 'Инфекция', 1)",
           "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (2, 'I10', 'Гипертензия', 1)",
           "INSERT INTO CLINSTATGRP (CSG_ID, USLGRP_ID, CSG_NMB, CSG_NAME, CSGTP_ID, CSG_DT_BEG) "
           "VALUES (1, 1, 'st01.001', 'Инфекции', 1, '01.01.2020')",
           "INSERT INTO CLINSTATGRP (CSG_ID, USLGRP_ID, CSG_NMB, CSG_NAME, CSGTP_ID, CSG_DT_BEG) "
           "VALUES (2, 1, 'st02.001', 'Гипертензия', 1, '01.01.2020')",
           "INSERT INTO CLINSTATGRPATTR (CSGA_ID, CSG_ID, DS_ID_BEG, DS_ID_END) VALUES (1, 1, 1, 1)",
           "INSERT INTO CLINSTATGRPATTR (CSGA_ID, CSG_ID, DS_ID_BEG, DS_ID_END) VALUES (2, 2, 2, 2)",
           "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, SELR_CD, CSG_ID, USL_DT_BEG) "
           "VALUES (110, '2.110', 'Лечение инфекции', 1, 2, 1, '01.01.2020')",
           "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, SELR_CD, CSG_ID, USL_DT_BEG) "
           "VALUES (112, '2.112', 'Лечение гипертензии', 1, 2, 2, '01.01.2020')"})
    Exec(s, QString::fromUtf8(sql));
  for (int p = 1; p <= kPatients; ++p) {
    Exec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (%1, '01.02.1970', 0, 0)").arg(p));
    Exec(s, QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                           "VALUES (%1, 'Петров', 'Иван', 'М', '01.01.2000')").arg(p));
  }
  for (int c = 1; c <= courses; ++c) {
    // Courses 1 and 2 get CSG 1 with J069, course 3 gets CSG 2 with I10. The service is 110 in
    // every course, so course 3 names a group other than its service's own.
    const bool infection = c % 3 != 0;
    Exec(s, QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, "
                           "USLGRP_ID, USL_ID, CSG_ID, PRSCS_DAY_CNT, PRSCS_CLOSED) "
                           "VALUES (%1, %2, 1, '10.03.2024', '15.03.2024', 1, 1, 110, %3, 5, 1)")
                .arg(c)
                .arg(c % kPatients + 1)
                .arg(infection ? 1 : 2));
    // One main diagnosis per course keeps the set-based select at one row per course; a second row
    // with DSTP_ID 1 would add to its count.
    Exec(s, QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (%1, '%2', 1)")
                .arg(c)
                .arg(infection ? "J069" : "I10"));
  }
  // The timed select runs in a read-committed transaction of its own, which sees these rows only
  // once they are committed.
  tr.Commit();
}

double TimeModules(TDtMdObj& d, int courses, int& failed) {
  QElapsedTimer t;
  t.start();
  // Reset on each call, so the caller gets the count of one round and not a sum.
  failed = 0;
  for (int c = 1; c <= courses; ++c) {
    TPrmPrsCsEdt prm;
    // Must give the same patient as FillDatabase: course 99 belongs to patient 100, course 100 to
    // patient 1.
    prm.PrsId = c % kPatients + 1;
    prm.PrsCsId = c;
    prm.UslGrpId = 1;
    // Lives for one pass of the loop, so its construction and destruction are part of the measured
    // time; prm is declared first and so outlives it.
    TDtMdPersCursEdt dm(nullptr, &prm, &d);
    // A failed opening skips the check, and either failure counts the course once.
    if (!dm.OpenPrsCsEdt(4) || !dm.CheckPrsCsUslCsg(c)) ++failed;
  }
  return t.nsecsElapsed() / 1e6;
}

double TimeSetBased(TIBDatabase& db, int& rows) {
  QElapsedTimer t;
  t.start();
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  tr.Params() = QStringList{"read_committed", "rec_version", "nowait", "read"};
  TIBSQL s;
  s.SetTransaction(&tr);
  tr.StartTransaction();
  // Left joins keep a course that lacks a service, group or diagnosis. DSTP_ID = 1 stands in the
  // join condition because in a WHERE clause it would drop courses with no main diagnosis.
  s.SetSQL("SELECT PrsCs.PRSCS_CD, U.USL_CD_JOIN, Csg.CSG_NMB, CsgU.CSG_NMB, Dgns.DSUN_CD FROM PERSCURS PrsCs "
           "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) "
           "LEFT OUTER JOIN CLINSTATGRP Csg ON (Csg.CSG_ID = PrsCs.CSG_ID) "
           "LEFT OUTER JOIN CLINSTATGRP CsgU ON (CsgU.CSG_ID = U.CSG_ID) "
           "LEFT OUTER JOIN PERSCURSDIAGNSEND Dgns ON (Dgns.PRSCS_ID = PrsCs.PRSCS_CD) AND (Dgns.DSTP_ID = 1) "
           "ORDER BY PrsCs.PRSCS_CD");
  rows = 0;
  for (s.ExecQuery(); !s.Eof(); s.Next()) ++rows;
  s.Close();
  tr.Commit();
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 3);
  // Text that is not a number becomes 0 in atoi and so gives 1 course; 1000 applies only when the
  // argument is absent.
  const int courses = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1000;
  FillDatabase(bench.Db, courses);
  TDtMdObj d(nullptr, &bench.Db);
  gPrivVar = new TPrivVar();
  gPrivVar->UserName = QStringLiteral("SYSDBA");
  gPrivVar->DtWork = QDate(2024, 3, 20);
  gDtMdValidate = new TDtMdValidate(nullptr, &d);
  gDtMdLookup = new TDtMdLookup(nullptr, &d);
  GlbVarGet(&d);
  gGlbVar->LpuId = 1;
  std::vector<double> modules, direct;
  int failed = 0, rows = 0;
  for (int r = 0; r < rounds; ++r) {
    modules.push_back(TimeModules(d, courses, failed));
    direct.push_back(TimeSetBased(bench.Db, rows));
    std::printf("round %d: modules %.0f ms (%d failing), set-based select %.1f ms (%d rows)\n", r + 1, modules.back(),
                failed, direct.back(), rows);
  }
  const double m = Median(modules), s = Median(direct);
  std::printf("bench_courses: %d courses of %d patients\n", courses, kPatients);
  std::printf("  module per course (median)  %8.0f ms, %.2f ms a course (target: under 20 ms a course)\n", m,
              m / courses);
  std::printf("  set-based select (median)   %8.1f ms\n", s);
  std::printf("  ratio                       %8.1f x\n", s > 0 ? m / s : 0.0);
  // The lookup and validation modules were built on d, so they are deleted while d, a local of
  // main, still exists.
  GlbVarFree();
  delete gDtMdLookup;
  delete gDtMdValidate;
  delete gPrivVar;
  return 0;
}
