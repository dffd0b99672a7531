// bench_userreports: the user-report builders against the bare statements of
// the same figures. Stage "dspmove": the dispensary group movement by the
// rows of form 12 (TDtMdBrindle.OpenPrsCntDspMoveAsF12DS, a year) on 40,000
// records of 20,000 patients with 200,000 visits carrying health groups in 20
// districts, against its stage and group statements run bare once each
// without the row table (target: within 3x); and on a 2,000-record slice
// against the row-by-row reference (target: at least 10x faster), whose
// counters must be equal. Prints a checksum of the counters.
// Stage "kvd": the dispensary's form 12 (slot 49), form 14 (slot 48) and
// influenza table (slot 96) on a year of 1,000,000 visit services of 150,000
// patients and 30,000 hospital courses, each against its per-count
// reference form run in the same process (target: at least 5x faster).
// Stage "salary": registry rows of three months (300,000 rows, 400 doctors,
// 2,000 services, 50,000 pay-coefficient rows), the act of services for
// staff pay (OpenDoctSalaryDS) against its floor, the four bare pass
// statements with their rows read (target: within 3 x). It prints the
// checksum of the sums so that two runs can be compared. It prints also the
// ratio of a per-row coefficient query form (one coefficient query per
// registry row, as a per-pair lookup would run) to the builder on a slice of
// 20,000 rows.
// Stage "lists": a month of 100,000 visits of 40,000 patients, the patient
// list by doctor with the service sums (OpenPrsLstDoctDS) and the list by
// diagnosis (OpenPrsLstDgnsDS) against their floors, the main statement of
// each run bare with its rows read (target: within 3 x).
// Stage "prslst": the two patient lists by rendered services (slots 29 and
// 30) on a year of visit services (100,000 by default, argument 5) of a fifth
// as many patients, with 5,000 courses and 10,000 cases scaled alike, built
// without showing, with no filter and with four filters on, against the
// three bare source statements read to their end (target: within 4 x).
// Stage "prscnt": the patient counts by category (TRepPrsCnt, RepMode 2 and
// 7) on a year of 1,000,000 visit services of 150,000 patients, 40,000
// courses and cases, 10 service groups and 20 social statuses, each against
// the bare grouped statement of the same counts (target: within 3 x; the
// counts must be equal), and the distribution of cases (TRepPrsCaseDistrib).
// Stage "uslcnt": the service counts by payment type (TRepUslTpPayCnt) and
// the weekly visit chessboard (TRepVisMdCntDoctWeek) on a year of 1,000,000
// visit services of 150,000 patients, 40,000 courses and as many closed
// cases, policies of two region types and 400 doctors, each against its
// bare grouped statements read to their end (the three source aggregates;
// visits by main doctor and day; target: within 1.5 x); the totals must be
// equal. Argument 5: the visit services.
// Stage "obsl": the services by referral and age (TfrmObslR2, through its
// scratch rows) and by payment kind (TfrmUslLstR1) on a year of 1,000,000
// visit services of 150,000 patients, 40,000 courses and 100,000 closed
// cases, against the bare grouped statements of the same figures (the
// scratch sources as one derived table; the three source statements);
// targets 2 x and 1.5 x, the totals equal. Argument 5: the visit services.
// Arguments: the reference script, the rounds (3), the records (40000), the
// stage ("dspmove", "kvd", "salary", "lists", "prslst", "prscnt"; all but
// "lists", "prslst" and "prscnt" when absent), the visit services of "kvd" or
// "prscnt" (1000000), the visits of "lists" (100000) or the visit services of
// "prslst" (100000), the cases of
// "kvd" to run (a part of their names, e.g. "slot 49"; all when absent).
#include "BenchDb.h"
#include "BenchStat.h"
#include "BrindleDspRef.h"
#include "BrindleStatRef.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "DMObj.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PlugInPrm.h"
#include "RepPrsCaseDistrib.h"
#include "RepPrsCnt.h"
#include "RepPrsLstUsl.h"
#include "RepUslTpPayCnt.h"
#include "RepVisMdCntDoctWeek.h"
#include "ObslR2.h"
#include "UslLstR1.h"
#include "IBDatabase.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {
// Patients with ten visits each (every third without a health group), one
// attachment each to one of 20 districts, and two records per patient (the
// half of them closed by a later visit).
void FillDsp(TIBDatabase& db, int records) {
  // Two records go to a patient: 40,000 records give 20,000 patients and 200,000 visits, and the
  // slice of 2,000 gives 1,000 and 10,000. The lower bound of 1 keeps the patient count usable as
  // a divisor in the MOD and division terms of the statements below.
  const int patients = std::max(1, records / 2), visits = patients * 10;
  const QString numbers = QStringLiteral(
      "WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 999), "
      "K (I) AS (SELECT A.N * 1000 + B.N + 1 FROM R A CROSS JOIN R B) ");
  BenchFill(db, {
      QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) ") + numbers +
          QStringLiteral("SELECT I, CAST('01.01.1940' AS DATE) + MOD(I * 7919, 25000) FROM K WHERE I <= %1").arg(patients),
      QStringLiteral("INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) ") + numbers +
          QStringLiteral("SELECT I, I, MOD(I, 20) + 1, CAST('01.01.2015' AS DATE) + MOD(I, 3500), "
                         "IIF(MOD(I, 7) = 0, CAST('01.01.2024' AS DATE) + MOD(I, 300), NULL) FROM K WHERE I <= %1")
              .arg(patients),
      QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, GRPZD_ID, MDPRSSET_ID) ") + numbers +
          QStringLiteral("SELECT I, MOD(I - 1, %2) + 1, CAST('01.01.2022 09:00' AS TIMESTAMP) + ((I - 1) / %2) * 120 + "
                         "MOD(I * 7, 100), IIF(MOD(I, 3) = 0, NULL, MOD(I, 5) + 1), 1 FROM K WHERE I <= %1")
              .arg(visits)
              .arg(patients),
      QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) ") + numbers +
          QStringLiteral("SELECT I, I FROM K WHERE I <= %1").arg(visits),
      QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) ") + numbers +
          QStringLiteral("SELECT I, MOD(I * 3, 6) * %2 + MOD(I - 1, %2) + 1, DECODE(MOD(I, 12), 0, 'E03', 1, 'E10', "
                         "2, 'E11', 3, 'I10', 4, 'I21', 5, 'J45', 6, 'K29', 7, 'C50', 8, 'D66', 9, 'N18', 10, 'L400', "
                         "'A084'), 1 FROM K WHERE I <= %1")
              .arg(records)
              .arg(patients),
      QStringLiteral("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END, DSPCS_CD) ") + numbers +
          QStringLiteral("SELECT I, MOD(I - 1, %2) + 1, I, IIF(MOD(I, 2) = 0, (MOD(I * 3, 6) + 1 + MOD(I, 3)) * %2 + "
                         "MOD(I - 1, %2) + 1, NULL), IIF(MOD(I, 2) = 0, MOD(I, 6), NULL) FROM K WHERE I <= %1")
              .arg(records)
              .arg(patients),
  });
}

// The counters of the table as one number.
qint64 Checksum(TClientDataSet* ds) {
  // Each counter is weighted by its row and its place in the row, so counts that change places
  // normally change the sum, which a plain total would not show. A 5 in the second row's third
  // counter adds 2 * 3 * 5 = 30.
  qint64 sum = 0, row = 0;
  // Null counters enter as 0, so this number does not tell null from zero; the comparison with the
  // reference in main does. The walk leaves the table at its end, and a later reader has to call
  // First again.
  for (ds->First(); !ds->Eof(); ds->Next(), ++row)
    for (int k = 0; k < BrindleDspCounters().size(); ++k)
      sum += (row + 1) * (k + 1) * VarToIntDef(ds->FieldValue(BrindleDspCounters()[k]), 0);
  return sum;
}

// The statements run bare with their rows fetched; :DTBEG, :DTEND and the
// further named parameters are bound where a statement has them.
double TimeBare(TDtMdObj& d, const QStringList& sqls, const QDate& beg, const QDate& end, bool each,
                const std::vector<std::pair<QString, QVariant>>& binds = {}) {
  // One query object serves the whole list, on the same database and read transaction the
  // builder's module uses, so both sides are timed over the same connection.
  TIBQuery q(nullptr);
  q.SetDatabase(d.Database());
  q.SetTransaction(d.IBTrRead());
  // The clock runs over setting the text, binding, opening and fetching. It also covers the
  // printing asked for by each, which callers therefore turn on for one round only.
  QElapsedTimer t;
  t.start();
  for (const QString& sql : sqls) {
    const qint64 at = t.elapsed();
    q.Close();
    q.SetSQL(sql);
    // A parameter is bound only when its mark stands in the text, so statements with different
    // parameters can share one list. The test is a plain, case-sensitive text search.
    if (sql.contains(QLatin1String(":DTBEG"))) q.ParamByName(QStringLiteral("DTBEG")).SetAsVariant(beg);
    if (sql.contains(QLatin1String(":DTEND"))) q.ParamByName(QStringLiteral("DTEND")).SetAsVariant(end);
    // The search for a colon and the name also finds a longer mark that begins alike (GRP would be
    // found in :GRP_ID), so names passed in binds must not be the beginning of another mark in the
    // same statement.
    for (const auto& [name, value] : binds)
      if (sql.contains(QLatin1Char(':') + name)) q.ParamByName(name).SetAsVariant(value);
    q.Open();
    // The empty body is the point of the loop: moving to the end makes the server deliver the
    // whole result, where Open alone may return after the first rows. Column values are not read
    // here, unlike in BenchSalaryFloor.
    for (q.First(); !q.Eof(); q.Next()) {
    }
    q.Close();
    if (each) std::printf("  %6lld ms  %s\n", static_cast<long long>(t.elapsed() - at), qPrintable(sql.left(160)));
  }
  return double(t.elapsed());
}
// Runs fill, timed: "stage: filled count what in N s", or the failure said
// and false.
bool BenchTimedFill(const char* stage, int count, const char* what, const std::function<void()>& fill) {
  // The count and the words are used for the message alone; how much is written is decided inside
  // fill, so the caller has to pass the same number to both.
  QElapsedTimer t;
  t.start();
  // A failure derived from std::exception becomes a message and false, which the stages turn into
  // exit code 1. Anything else thrown passes through to the caller.
  try {
    fill();
  } catch (const std::exception& e) {
    std::printf("%s: the fill failed: %s\n", stage, e.what());
    return false;
  }
  std::printf("%s: filled %d %s in %.1f s\n", stage, count, what, t.elapsed() / 1000.0);
  return true;
}
// Runs one build, timed into times: its table, or null with
// "stage: name failed" said.
TClientDataSet* BenchTimedBuild(const char* stage, const char* name, const std::function<TClientDataSet*()>& build,
                                std::vector<double>& times) {
  // The clock covers the build call and nothing else, so a caller can read or check the table
  // afterwards without adding to the figure.
  QElapsedTimer t;
  t.start();
  TClientDataSet* ds = build();
  // The time is recorded before the null test, so a failed build leaves an entry in times as well.
  // The callers give up the stage on null, and no median is then taken over it.
  times.push_back(double(t.elapsed()));
  if (!ds) std::printf("%s: %s failed\n", stage, name);
  return ds;
}
}  // namespace

// A year of visit services (one diagnosis each, characters 1 to 4 or none,
// services of the outpatient group and another) and hospital courses.
void FillKvd(TIBDatabase& db, int services) {
  // The default 1,000,000 services give 150,000 patients and 30,000 courses. The smallest size
  // main lets through, 100, gives 15 patients and 3 courses; the lower bound of 1 protects the MOD
  // by the patient count.
  const int patients = std::max(1, services * 3 / 20), courses = std::max(1, services * 3 / 100);
  // K ends at 1,000,000, which is also the default number of services, so a larger argument adds
  // patients and courses by its share but no further visit rows.
  const QString numbers = QStringLiteral(
      "WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 999), "
      "K (I) AS (SELECT A.N * 1000 + B.N + 1 FROM R A CROSS JOIN R B) ");
  // Different divisors mix the properties independently. Service 35 is of service 8 (35 divides by
  // 5), diagnosis L20 (remainder 11 of 12) and has no character (35 divides by 7); service 36 is
  // of service 7 with A510 and character 1. Adding MOD(I, 366) to 1 January covers the leap year
  // 2024 to 31 December. Courses begin from 15 December 2023 and every ninth has no end date, so
  // the period's edges and open courses occur in the data.
  BenchFill(db, {
      QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE, USLGRP_CD, SELR_CD) VALUES (7, 'A7', 3, NULL)"),
      QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE, USLGRP_CD, SELR_CD) VALUES (8, 'A8', 4, NULL)"),
      QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE, USLGRP_CD, SELR_CD) VALUES (20, 'S5', NULL, 5)"),
      QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE, USLGRP_CD, SELR_CD) VALUES (21, 'S2', NULL, 2)"),
      QStringLiteral("INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, 1, '01', 'Отд. 1')"),
      QStringLiteral("INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (2, 1, '02', 'Отд. 2')"),
      QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) ") + numbers +
          QStringLiteral("SELECT I, CAST('01.01.1937' AS DATE) + MOD(I * 7919, 32000), MOD(I, 2) + 1 FROM K WHERE I <= %1")
              .arg(patients),
      QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) ") + numbers +
          QStringLiteral("SELECT I, I, 'П', IIF(MOD(I, 2) = 0, 'М', 'Ж'), CAST('01.01.1900' AS DATE) FROM K WHERE I <= %1")
              .arg(patients),
      QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) ") + numbers +
          QStringLiteral("SELECT I, 1, MOD(I * 31, %2) + 1, CAST('01.01.2024 08:00' AS TIMESTAMP) + MOD(I, 366) FROM K "
                         "WHERE I <= %1")
              .arg(services)
              .arg(patients),
      QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) ") + numbers +
          QStringLiteral("SELECT I, I, IIF(MOD(I, 5) = 0, 8, 7) FROM K WHERE I <= %1").arg(services),
      QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) ") + numbers +
          QStringLiteral("SELECT I, I, DECODE(MOD(I, 12), 0, 'A510', 1, 'A53', 2, 'L400', 3, 'B35', 4, 'Z000', 5, 'J02', "
                         "6, 'J03', 7, 'J06', 8, 'J10', 9, 'J111', 10, 'J18', 'L20'), IIF(MOD(I, 7) = 0, NULL, MOD(I, 4) "
                         "+ 1) FROM K WHERE I <= %1")
              .arg(services),
      QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PODR_ID, PRSCS_DT_BEG, PRSCS_DT_END, USL_ID) ") + numbers +
          QStringLiteral("SELECT I, MOD(I * 17, %2) + 1, MOD(I, 2) + 1, CAST('15.12.2023' AS DATE) + MOD(I, 360), "
                         "IIF(MOD(I, 9) = 0, NULL, CAST('15.12.2023' AS DATE) + MOD(I, 360) + MOD(I, 20)), "
                         "IIF(MOD(I, 3) = 0, 21, 20) FROM K WHERE I <= %1")
              .arg(courses)
              .arg(patients),
      QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) ") + numbers +
          QStringLiteral("SELECT I, DECODE(MOD(I, 6), 0, 'A510', 1, 'A53', 2, 'L400', 3, 'L401', 4, 'B35', 'A519'), 1 "
                         "FROM K WHERE I <= %1")
              .arg(courses),
  });
}

// Compares the built table with the reference by key, so the order in which rows were produced
// does not matter, while the columns must stand in the same order on both sides because cells are
// matched by position.
bool SameTable(const TStatRefTable& a, const TStatRefTable& b) {
  // Equal sizes together with every key of a being found in b mean that the key sets are the same,
  // so no second walk over b is needed.
  if (a.size() != b.size()) return false;
  for (const auto& [k, row] : a) {
    const auto it = b.find(k);
    if (it == b.end() || it->second.size() != row.size()) return false;
    for (size_t i = 0; i < row.size(); ++i)
      if (row[i].isNull() != it->second[i].isNull() || std::abs(row[i].toDouble() - it->second[i].toDouble()) > 1e-9)
        return false;
  }
  return true;
}

// Condenses a table into one number for comparing two runs by eye; the equality with the reference
// is decided by SameTable, not by this.
qint64 TableChecksum(const TStatRefTable& t) {
  qint64 sum = 0, r = 0;
  for (const auto& [k, row] : t) {
    ++r;
    // Values are taken in hundredths and cut to whole numbers, then weighted by row and column:
    // 1.5 in the third column of the second row adds 2 * 3 * 150 = 900. A null adds 0, the same as
    // a zero.
    for (size_t i = 0; i < row.size(); ++i) sum += r * qint64(i + 1) * qint64(row[i].toDouble() * 100);
  }
  return sum;
}

// The two grouped statements of form 12 (group 1: diagnoses with a
// character, group 2: Z codes), taken from the statement the builder ran
// last (group 2) with the group's fragments turned to group 1's. Empty when
// the builder's statement no longer has them.
QStringList KvdF12Statements(const QString& group2) {
  // The floor is derived from the builder's own text instead of being kept as a copy, so a change
  // in the builder's joins or conditions reaches the floor without an edit here. Only the two
  // fragments below tie this function to the wording.
  QString group1 = group2;
  const QString ch2 = QStringLiteral("CAST(NULL AS INTEGER) AS DSCH_CD"), ch1 = QStringLiteral("VisDS.DSCH_CD AS DSCH_CD");
  // The two conditions do not cover every diagnosis: a code outside Z without a character belongs
  // to neither group. In the data of FillKvd that is service 35, with L20 and no character.
  const QString cd2 = QStringLiteral("AND VisDS.DSUN_CD LIKE 'Z%'"),
                cd1 = QStringLiteral("AND VisDS.DSUN_CD NOT LIKE 'Z%' AND VisDS.DSCH_CD IS NOT NULL");
  // Each fragment must occur exactly once. With none, the replacement would do nothing and the
  // same statement would be timed twice; with two, a part of the text that has another role would
  // be turned as well. The empty list makes RunKvd stop with a message instead of printing a wrong
  // floor.
  if (group2.count(ch2) != 1 || group2.count(cd2) != 1) return {};
  group1.replace(ch2, ch1).replace(cd2, cd1);
  return {group1, group2};
}

// Stage "kvd": each builder and its reference, median of the rounds; form 12
// also against its floor, its two grouped statements run bare. only (when
// not empty) picks the cases whose name contains it ("slot 49").
int RunKvd(int argc, char** argv, int rounds, int services, const QString& only = QString()) {
  // Exit codes: 1 when the database, the fill, a build or the floor's statements fail, 2 when a
  // table differs from its reference, 0 otherwise. The speed targets are printed and do not change
  // the code.
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  if (!BenchTimedFill("kvd", services, "visit services", [&] { FillKvd(bench.Db, services); })) return 1;
  // The modules are declared after the database they work on, so they are destroyed before it.
  TDtMdObj d(nullptr, &bench.Db);
  TDtMdBrindle dm(nullptr, &d);
  const QDate beg(2024, 1, 1), end(2024, 12, 31);
  // The value columns in the order in which the references give them, since SameTable matches
  // cells by position: 11 for form 12, 10 for form 14 and 9 for the influenza table. The last are
  // padded to two digits, CNT_04 to CNT_12.
  QStringList c12, c14, c96;
  for (int i = 1; i <= 10; ++i) c12 << QStringLiteral("COL_%1").arg(i);
  c12 << QStringLiteral("SUM_REQ");
  for (int i = 3; i <= 10; ++i) c14 << QStringLiteral("COL_%1").arg(i);
  c14 << QStringLiteral("DAY_CNT_MIDDLE") << QStringLiteral("SUM_REQ");
  for (int i = 4; i <= 12; ++i) c96 << QStringLiteral("CNT_%1").arg(i, 2, 10, QLatin1Char('0'));
  // Holds what one case needs to run through the common loop: the build, how its rows are keyed
  // and which columns count, and the reference. Floor stays false unless a case sets it, because
  // the floor is derived from statements that only form 12 has.
  struct TCase {
    const char* Name;
    std::function<TClientDataSet*()> Build;
    QStringList Key, Cols;
    std::function<TStatRefTable()> Ref;
    bool Floor = false;
  };
  // The closures hold references to the locals above and are run within this function, so they
  // must not be kept past its return. Build and Ref of a case have to be given the same period and
  // the same filters, or the tables would differ for a reason that has nothing to do with the
  // builder.
  const TCase cases[] = {
      {"slot 49 OpenRepF12KVDDS", [&] { return dm.OpenRepF12KVDDS(3, QStringLiteral("1,2"), beg, end); },
       {QStringLiteral("GRP_ID"), QStringLiteral("DSUN_CD")}, c12,
       [&] { return BrindleF12KvdReference(&bench.Db, d.IBTrRead(), 3, QStringLiteral("1,2"), beg, end); }, true},
      {"slot 48 OpenRepF14KVDDS", [&] { return dm.OpenRepF14KVDDS(beg, end); },
       {QStringLiteral("PODR_CD_JOIN"), QStringLiteral("DSUN_CD")}, c14,
       [&] { return BrindleF14KvdReference(&bench.Db, d.IBTrRead(), -1, beg, end); }},
      {"slot 96 OpenZabolOrzDS", [&] { return dm.OpenZabolOrzDS(QVariant(), QStringLiteral("1,2"), beg, end, QString(), QString()); },
       {QStringLiteral("STR_NMB")}, c96,
       [&] {
         return BrindleOrzReference(&bench.Db, d.IBTrRead(), false, QVariant(), QStringLiteral("1, 2"), beg, end,
                                    QString(), QString());
       }},
  };
  // Collects over the cases, while equal in the loop collects over the rounds of one case; a
  // single differing round is enough for exit code 2, even when later rounds agree.
  bool allEqual = true;
  for (const TCase& c : cases) {
    // The name is matched by a case-sensitive part, so "slot 4" picks both slot 49 and slot 48. A
    // text found in no name runs nothing, and the stage ends with 0.
    if (!only.isEmpty() && !QString::fromLatin1(c.Name).contains(only)) continue;
    std::vector<double> tb, tr, tf;
    bool equal = true;
    qint64 sum = 0;
    for (int r = 0; r < rounds; ++r) {
      TClientDataSet* ds = BenchTimedBuild("kvd", c.Name, c.Build, tb);
      if (!ds) return 1;
      // The table is copied into its keyed form outside both timers, so neither the builder's nor
      // the reference's time includes the reading.
      const TStatRefTable got = BrindleStatKeyed(ds, c.Key, c.Cols);
      if (c.Floor) {
        // SqlText holds the statement the builder ran last, so it is read straight after this
        // build and before the module builds anything else.
        const QStringList sqls = KvdF12Statements(dm.SqlText);
        if (sqls.isEmpty()) {
          std::printf("kvd: %s: its grouped statements were not found\n", c.Name);
          return 1;
        }
        // GRP gets the same 3 that was passed to OpenRepF12KVDDS above; the two have to be changed
        // together for the floor to measure the same rows. The time of each statement is listed in
        // the first round only.
        tf.push_back(TimeBare(d, sqls, beg, end, r == 0, {{QStringLiteral("GRP"), 3}}));
      }
      // The reference's clock starts here, after the floor has run, so the round's three times do
      // not overlap.
      QElapsedTimer t;
      t.start();
      const TStatRefTable ref = c.Ref();
      tr.push_back(double(t.elapsed()));
      equal = equal && SameTable(got, ref);
      sum = TableChecksum(got);
      std::printf("  %s round %d: %.0f ms, reference %.0f ms", c.Name, r + 1, tb.back(), tr.back());
      if (c.Floor) std::printf(", floor %.0f ms", tf.back());
      std::printf("\n");
    }
    // This ratio is the builder over the floor, so 1 is the best to hope for and smaller is
    // better. In the line printed after it the ratio is turned round, and larger is better.
    if (c.Floor) {
      const double b = Median(tb), f = Median(tf);
      std::printf("bench_userreports kvd %s: %.0f ms, its floor (the two grouped statements bare, rows fetched) "
                  "%.0f ms, %.2f x the floor\n",
                  c.Name, b, f, f > 0 ? b / f : 0.0);
    }
    // Medians are taken so that one disturbed round, such as the first with cold caches, does not
    // decide the figure. A build measured as 0 ms prints a ratio of 0 instead of dividing by zero.
    const double b = Median(tb), rf = Median(tr);
    std::printf("bench_userreports kvd %s: %.0f ms, per-count reference %.0f ms, %.1f x faster (target: at least 5x), "
                "checksum %lld, equal to the reference: %s\n",
                c.Name, b, rf, b > 0 ? rf / b : 0.0, static_cast<long long>(sum), equal ? "yes" : "NO");
    allEqual = allEqual && equal;
  }
  return allEqual ? 0 : 2;
}


// Stage "lists": a month (March 2024) of 100,000 visits of 40,000 patients,
// one service each (every fourth by a contract item), one diagnosis each,
// 20 staff sets, one policy and one attachment per patient.
void FillBenchLists(TIBDatabase& db, int visits) {
  // Two patients for five visits: 100,000 visits give 40,000 patients, 2.5 visits each on average,
  // so the lists have to put several visits of one patient together.
  const int patients = std::max(1, visits * 2 / 5);
  // The same number source as in the other fills, with its end at 1,000,000; the staff sets take
  // the first 20 numbers of it.
  const QString numbers = QStringLiteral(
      "WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 999), "
      "K (I) AS (SELECT A.N * 1000 + B.N + 1 FROM R A CROSS JOIN R B) ");
  // The price of service 7 changes from 100 to 150 on 15 March, inside the month, so a service sum
  // depends on the visit's date. Every fourth visit is of service 8 by a contract item at 200 with
  // a pay kind of factor 1.5. Visit 20 falls on 21 March, belongs to patient 621, staff set 1 and
  // diagnosis L400, and goes by the contract.
  BenchFill(db, {
      QStringLiteral("INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')"),
      QStringLiteral("INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('72', 1, 'Тюменская')"),
      QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD) VALUES (1, 'СМО', '72')"),
      QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (7, 'A7', 'Прием')"),
      QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (8, 'A8', 'Анализ')"),
      QStringLiteral("INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_NAME) VALUES (1, 'A', 'Острое')"),
      QStringLiteral("INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, USLPR_PRICE) VALUES "
                     "(1, 1, 7, 1, 1, '01.01.2024', 100)"),
      QStringLiteral("INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, USLPR_PRICE) VALUES "
                     "(2, 1, 7, 1, 1, '15.03.2024', 150)"),
      QStringLiteral("INSERT INTO PAYKIND (PKND_ID, PKND_CF) VALUES (1, 1.5)"),
      QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID) VALUES (1, 1)"),
      QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (1, 1)"),
      QStringLiteral("INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (1, 8, 200)"),
      QStringLiteral("INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) ") + numbers +
          QStringLiteral("SELECT I, 1, 'Врач ' || I FROM K WHERE I <= 20"),
      QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) ") + numbers +
          QStringLiteral("SELECT I, CAST('01.01.1937' AS DATE) + MOD(I * 7919, 32000) FROM K WHERE I <= %1").arg(patients),
      QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) ") + numbers +
          QStringLiteral("SELECT I, I, 'П' || MOD(I, 997), 'И', IIF(MOD(I, 2) = 0, 'М', 'Ж'), CAST('01.01.1900' AS DATE) "
                         "FROM K WHERE I <= %1")
              .arg(patients),
      QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) ") + numbers +
          QStringLiteral("SELECT I, I, 1, 1, CAST('01.01.2020' AS DATE) FROM K WHERE I <= %1").arg(patients),
      QStringLiteral("INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) ") + numbers +
          QStringLiteral("SELECT I, I, MOD(I, 20) + 1, CAST('01.01.2015' AS DATE) FROM K WHERE I <= %1").arg(patients),
      QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, MDPRSSET_ID) ") + numbers +
          QStringLiteral("SELECT I, 1, MOD(I * 31, %2) + 1, CAST('01.03.2024 08:00' AS TIMESTAMP) + MOD(I, 31), "
                         "MOD(I, 20) + 1 FROM K WHERE I <= %1")
              .arg(visits)
              .arg(patients),
      QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, CNTRCTANNX_ID) ") +
          numbers +
          QStringLiteral("SELECT I, I, IIF(MOD(I, 4) = 0, 8, 7), 1, 1, 1, IIF(MOD(I, 4) = 0, 1, NULL) FROM K WHERE I <= %1")
              .arg(visits),
      QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) ") + numbers +
          QStringLiteral("SELECT I, I, DECODE(MOD(I, 6), 0, 'J00', 1, 'I10', 2, 'L400', 3, 'E11', 4, 'K29', 'J06'), 1 "
                         "FROM K WHERE I <= %1")
              .arg(visits),
  });
}

// Stage "lists": the patient list by doctor with the service sums and the
// list by diagnosis (grouping 0), each against its floor, its main statement
// run bare with its rows read (target: within 3 x), median of the rounds.
int RunLists(int argc, char** argv, int rounds, int visits) {
  // Exit code 1 stands for a failed opening, fill or build. There is no reference in this stage: a
  // finished run gives 0 and its result is judged by the printed checksum and ratio.
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  if (!BenchTimedFill("lists", visits, "visits", [&] { FillBenchLists(bench.Db, visits); })) return 1;
  TDtMdObj d(nullptr, &bench.Db);
  TDtMdBrindle dm(nullptr, &d);
  const QDate beg(2024, 3, 1), end(2024, 3, 31);
  // One set of parameters serves both lists; the grouping kind 0 is the one named in the second
  // case. Both cases receive the same object, so a setting added for one reaches the other too.
  TReportPrm prm{};
  prm.DtBeg = DateToPrm(beg);
  prm.DtEnd = DateToPrm(end);
  prm.IsReportEnabled = true;
  prm.RepGroupKindId = 0;
  struct TCase {
    const char* Name;
    std::function<TClientDataSet*()> Build;
  };
  const TCase cases[] = {
      {"slot 31 OpenPrsLstDoctDS (IsReportEnabled)", [&] { return dm.OpenPrsLstDoctDS(1, prm); }},
      {"slot 38 OpenPrsLstDgnsDS (grouping 0)", [&] { return dm.OpenPrsLstDgnsDS(prm); }},
  };
  // Rows and checksum are kept outside the loop over rounds and started again in each, so the
  // printed ones belong to the last round while the times are medians over the rounds.
  for (const TCase& c : cases) {
    std::vector<double> tb, tf;
    qint64 rows = 0, sum = 0;
    for (int r = 0; r < rounds; ++r) {
      TClientDataSet* ds = BenchTimedBuild("lists", c.Name, c.Build, tb);
      if (!ds) return 1;
      rows = sum = 0;
      // The sum field is looked for instead of assumed, so one loop can read a list with service
      // sums and a list without them.
      const bool sums = ds->FindField(QStringLiteral("VISUSL_SM")) != nullptr;
      // The patient's key is weighted 1 to 97 by its row, in a cycle, so a changed order normally
      // shows; the cycle keeps the weights small on long lists. Sums enter in rounded hundredths.
      // The third row with patient 621 and 150.00 adds 3 * 621 + 15,000 = 16,863.
      for (ds->First(); !ds->Eof(); ds->Next(), ++rows)
        sum += (rows % 97 + 1) * VarToIntDef(ds->FieldValue(QStringLiteral("PRS_CD")), 0) +
               (sums ? qint64(std::llround(ds->FieldValue(QStringLiteral("VISUSL_SM")).toDouble() * 100)) : 0);
      // SqlText is the main statement of the build just done, so the floor must follow that build
      // directly. LPU is bound to 1, the institution of the fill, where the statement asks for it.
      tf.push_back(TimeBare(d, {dm.SqlText}, beg, end, r == 0, {{QStringLiteral("LPU"), 1}}));
      std::printf("  %s round %d: %.0f ms, floor %.0f ms\n", c.Name, r + 1, tb.back(), tf.back());
    }
    const double b = Median(tb), f = Median(tf);
    std::printf("bench_userreports lists %s: %lld rows, checksum %lld, %.0f ms, its floor (the main statement bare, "
                "rows read) %.0f ms, %.2f x the floor (target: at most 3x)\n",
                c.Name, static_cast<long long>(rows), static_cast<long long>(sum), b, f, f > 0 ? b / f : 0.0);
  }
  return 0;
}

namespace {

// 400 doctors (one staff set each, every tenth specialty of education kind
// 2), 2,000 services, registries 202401-202403 of 100,000 rows each and
// 202404 of 20,000 (the slice); every fifth row has a prescribing set, 2 %
// are returns and 1 % of another account kind; 25,000 doctor-service pairs
// with two coefficient rows each (one of them after the period's begin).
void FillBenchSalary(TIBDatabase& db) {
  BenchFill(db, {
      QStringLiteral("INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 27, 'Терапия', 1)"),
      QStringLiteral("INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (2, 76, 'Сестры', 2)"),
      QStringLiteral("INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')"),
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2000) DO BEGIN "
          "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (:I, 'U' || :I, 'Услуга ' || :I); "
          "IF (I <= 400) THEN BEGIN INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (:I, :I, 'Врач' || :I); "
          "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (:I, :I, IIF(MOD(:I, 10) = 0, 2, 1)); "
          "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (:I, 'Врач ' || :I); "
          "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (:I, :I); END "
          "I = I + 1; END END"),
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE M INTEGER = 1; BEGIN WHILE (M <= 4) DO BEGIN "
          "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) VALUES (:M, "
          "202400 + :M, 1, DATEADD(:M - 1 MONTH TO DATE '01.01.2024'), DATEADD(-1 DAY TO DATEADD(:M MONTH TO DATE "
          "'01.01.2024'))); M = M + 1; END END"),
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE M INTEGER; BEGIN WHILE (I <= 320000) DO BEGIN "
          "M = IIF(I > 300000, 4, 1 + MOD(I, 3)); "
          "INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, MDPRSSET_ID, MDPRSSET_ID_DIR, USL_ID_OSSID, USLPR_PRICE, "
          "VISUSL_QTY, USL_SM, OSSIDACCTP_ID, TPP_CD, VIS_DT) VALUES (:M, 202400 + :M, 1 + MOD(:I, 400), "
          "IIF(MOD(:I, 5) = 0, 1 + MOD(:I * 7, 400), NULL), 1 + MOD(:I * 13, 2000), 100 + MOD(:I, 7) * 10, 1 + MOD(:I, "
          "3), (1 + MOD(:I, 3)) * (100 + MOD(:I, 7) * 10), IIF(MOD(:I, 50) = 0, 1, IIF(MOD(:I, 100) = 1, 5, 0)), 1, "
          "DATEADD(MOD(:I, 28) DAY TO DATE '01.01.2024')); I = I + 1; END END"),
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 25000) DO BEGIN "
          "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT, DOCTUSLCF_SLRY, DOCTUSLCF_PREM, DOCTUSLCF_MDCM, "
          "DOCTUSLCF_DIR, DOCTUSLCF_SLRY_ABS) VALUES (1 + MOD(:I, 400), 1 + MOD(:I / 400 * 13 + :I, 2000), '01.01.2023', "
          "IIF(MOD(:I, 4) = 0, NULL, 0.3), 0.1, 0.5, 0.05, 12.5); "
          "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT, DOCTUSLCF_SLRY) VALUES (1 + MOD(:I, 400), 1 + MOD(:I / "
          "400 * 13 + :I, 2000), '15.01.2024', 0.9); I = I + 1; END END"),
  });
}

// The checksum of the sums of the result: every sum field of every row.
double BenchSalarySum(TClientDataSet* ds) {
  // The fields are added without weights, so this number shows a changed amount but not amounts
  // that have moved between rows or fields.
  double s = 0;
  // A failed build gives -1 and not 0, which an empty result gives, so the two can be told apart
  // in the printed line.
  if (!ds) return -1;
  for (ds->First(); !ds->Eof(); ds->Next())
    for (const char* f : {"SUM_QTY", "SUM_USL", "SUM_RETURN", "SUM_REALIZ", "SUM_SLRY", "SUM_PREM", "SUM_DIR",
                          "SUM_MDCM", "SUM_DOCT"})
      s += ds->FieldByName(QLatin1String(f))->AsFloat();
  return s;
}

// The four pass statements of the pay act, run bare with their rows read;
// with perRow, one coefficient query per row as well.
double BenchSalaryFloor(TDtMdObj& obj, int hdBeg, int hdEnd, bool perRow, int& rows) {
  // The clock starts before the queries are set up, so the time includes preparing the four
  // statements, as the builder's own time does for its work. It returns milliseconds with a
  // fraction.
  QElapsedTimer t;
  t.start();
  rows = 0;
  // The coefficient query is separate from the pass query because it is opened while the pass is
  // still being read. Both are on the read transaction and see the same data.
  TIBQuery q(nullptr), cf(nullptr);
  for (TIBQuery* x : {&q, &cf}) {
    x->SetDatabase(obj.Database());
    x->SetTransaction(obj.IBTrRead());
  }
  // The text is set once and only its parameters change from row to row, so the per-row form is
  // not charged with a new statement each time. Taking the newest row not after 1 January 2024
  // picks the one of 2023 (0.3, or null for every fourth pair) and passes over the 0.9 dated 15
  // January 2024.
  cf.SetSQL(QStringLiteral("SELECT FIRST 1 DOCTUSLCF_SLRY, DOCTUSLCF_PREM, DOCTUSLCF_MDCM, DOCTUSLCF_DIR, "
                           "DOCTUSLCF_SLRY_ABS FROM DOCTUSLCF WHERE (DOCT_ID = :D) AND (USL_ID = :U) AND (DOCTUSLCF_DT <= "
                           "'01.01.2024') ORDER BY DOCTUSLCF_DT DESC"));
  // The texts come from the builder's own function, so the floor follows changes made there. The
  // same query object is used for the four passes and closed at the end of each, before the next
  // text is set.
  for (int pass = 0; pass < 4; ++pass) {
    q.SetSQL(TDtMdBrindle::DoctSalaryPassSql(pass, QStringLiteral("-1")));
    q.ParamByName(QStringLiteral("HdBeg")).SetAsInteger(hdBeg);
    q.ParamByName(QStringLiteral("HdEnd")).SetAsInteger(hdEnd);
    q.ParamByName(QStringLiteral("Lpu")).SetAsInteger(1);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      // Reading every value makes the floor pay for fetching and converting the columns, which the
      // builder cannot avoid either. The values themselves are dropped.
      for (int i = 0; i < q.FieldCount(); ++i) (void)q.Field(i)->Value();
      ++rows;
      // Parameters are changed on a closed query. The doctor is taken from the first column and
      // the service by its name, so a pass statement must keep the doctor in first place.
      if (perRow) {
        cf.Close();
        cf.ParamByName(QStringLiteral("D")).SetAsInteger(q.Field(0)->AsInteger());
        cf.ParamByName(QStringLiteral("U")).SetAsInteger(q.FieldByName(QStringLiteral("USL_ID_OSSID"))->AsInteger());
        cf.Open();
        // The test for the end belongs in the condition: the fill gives coefficients to 25,000 of
        // the 800,000 possible doctor and service pairs, so many rows find none and there is no
        // value to read.
        for (int i = 0; i < cf.FieldCount() && !cf.Eof(); ++i) (void)cf.Field(i)->Value();
      }
    }
    q.Close();
  }
  cf.Close();
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

// Stage "salary": the act of services for staff pay against its four bare
// pass statements, and the per-row coefficient form on a slice.
int RunSalary(int argc, char** argv, int rounds) {
  // The builder's sums are not checked against anything here: the floor gives times and row
  // counts, and the checksum is meant for comparing two runs. Apart from a database that does not
  // open, the stage returns 0.
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  QElapsedTimer fill;
  fill.start();
  FillBenchSalary(bench.Db);
  std::printf("fill: 320,000 registry rows, 400 doctors, 2,000 services, 50,000 coefficient rows in %.1f s\n",
              fill.nsecsElapsed() / 1e9);
  // Both modules are shared by the rounds and by the slice, so whatever they keep between calls is
  // warm from the second build on; the medians lessen the weight of the first.
  TDtMdObj obj(nullptr, &bench.Db);
  TDtMdBrindle dm(nullptr, &obj);
  std::vector<double> run, floor, slice, perRow;
  int rows = 0, sliceRows = 0;
  double checksum = 0;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    // The three full months hold 300,000 rows, 100,000 each. A null result does not end the stage:
    // it is printed as -1 lines with the checksum -1.00.
    TClientDataSet* ds = dm.OpenDoctSalaryDS(202401, 202403, QStringLiteral("-1"), 1);
    run.push_back(t.nsecsElapsed() / 1e6);
    // The sums are read after the time has been taken, so the walk over the result is not counted
    // as building.
    checksum = BenchSalarySum(ds);
    const int lines = ds ? ds->RecordCount() : -1;
    floor.push_back(BenchSalaryFloor(obj, 202401, 202403, false, rows));
    // Month 202404 holds the 20,000 rows that the fill keeps apart. The per-row form runs a query
    // for each row read, so it is measured on this slice and not on the 300,000 rows.
    t.restart();
    dm.OpenDoctSalaryDS(202404, 202404, QStringLiteral("-1"), 1);
    slice.push_back(t.nsecsElapsed() / 1e6);
    perRow.push_back(BenchSalaryFloor(obj, 202404, 202404, true, sliceRows));
    std::printf("round %d: OpenDoctSalaryDS %.0f ms (%d lines, checksum %.2f), passes bare %.0f ms (%d rows); slice %.0f "
                "ms vs per-row form %.0f ms (%d rows)\n",
                r + 1, run.back(), lines, checksum, floor.back(), rows, slice.back(), perRow.back(), sliceRows);
  }
  // The two ratios read in opposite ways: the builder over the bare passes should be small, while
  // the per-row form over the builder tells how many times slower that form is.
  const double a = Median(run), b = Median(floor), c = Median(slice), d = Median(perRow);
  std::printf("bench_userreports salary: checksum %.2f\n", checksum);
  std::printf("  OpenDoctSalaryDS (median)          %8.0f ms\n", a);
  std::printf("  four bare passes (median)          %8.0f ms\n", b);
  std::printf("  ratio                              %8.2f x (target: within 3 x)\n", b > 0 ? a / b : 0.0);
  std::printf("  slice of %d rows: per-row coefficient form %.0f ms vs the builder %.0f ms: %.2f x\n", sliceRows, d, c,
              c > 0 ? d / c : 0.0);
  return 0;
}

// Stage "prslst": visit services of a year over a fifth as many patients,
// with courses and cases at a twentieth and a tenth of the services.
void FillBenchPrsLst(TIBDatabase& db, int services) {
  // The default 100,000 services give 20,000 patients, 5,000 courses and 10,000 cases. The lower
  // bounds keep the counts at 1 or more for the MOD terms below.
  const int patients = std::max(1, services / 5), courses = std::max(1, services / 20), cases = std::max(1, services / 10);
  BenchFill(db, {
      QStringLiteral("INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')"),
      QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 60) DO BEGIN "
                     "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, SELR_CD) VALUES (:I, 'U' || :I, 'Услуга ' || :I, "
                     "IIF(:I <= 40, 1, IIF(:I <= 50, 2, 3))); I = I + 1; END END"),
      QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                     "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (:I, DATEADD(-MOD(:I, 80) "
                     "YEAR TO DATE '01.06.2023'), 0, 0); INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, "
                     "PRS_SEX, PRS_DT_UPDATE) VALUES (:I, :I, 'Фамилия' || :I, 'Имя', IIF(MOD(:I, 2) = 0, 'М', 'Ж'), "
                     "'01.01.2000'); I = I + 1; END END").arg(patients),
      QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                     "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, PODR_ID, VISGL_CD, RSLTOBR_ID) VALUES (:I, 1 + MOD(:I, "
                     "%2), DATEADD(MOD(:I, 365) DAY TO DATE '01.01.2024'), 1 + MOD(:I, 3), 1 + MOD(:I, 4), 1 + MOD(:I, 5)); "
                     "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, "
                     "PRSSL_CLOSED) VALUES (:I, :I, 1 + MOD(:I, 40), 1, 1, 1, IIF(:I <= %3, :I, NULL), 1); "
                     "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (:I, :I, 1 + "
                     "MOD(:I, %2), IIF(MOD(:I, 2) = 0, 'J069', 'I10'), 1, 1 + MOD(:I, 3)); I = I + 1; END END")
          .arg(services).arg(patients).arg(cases),
      QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                     "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, DSUN_CD, PODR_ID) "
                     "VALUES (:I, 1 + MOD(:I, %2), 51 + MOD(:I, 10), 1, DATEADD(MOD(:I, 365) DAY TO DATE '01.01.2024'), "
                     "DATEADD(MOD(:I, 365) DAY TO DATE '01.01.2024'), 'I10', 1 + MOD(:I, 3)); I = I + 1; END END")
          .arg(cases).arg(patients),
      QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                     "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_NMB, PRSCS_DT_BEG, PRSCS_DT_END, "
                     "PRSCS_DAY_CNT, RSLTOBR_ID, PODR_ID) VALUES (:I, 1 + MOD(:I, %2), 41 + MOD(:I, 10), 1, 1, DATEADD(MOD(:I, "
                     "300) DAY TO DATE '01.01.2024'), DATEADD(MOD(:I, 300) + 10 DAY TO DATE '01.01.2024'), 10, 1, 1 + "
                     "MOD(:I, 3)); I = I + 1; END END").arg(courses).arg(patients),
  });
}

// One build without showing: its milliseconds and its rows.
template <class TRep>
double BenchPrsLstBuild(TDtMdObj& obj, const TReportPrm& prm, int& rows) {
  // Construction and build are timed together. The report object, and the table with it, is gone
  // after the return, so just the row count is handed out, -1 for a failed build; the time is
  // computed before the object is destroyed.
  QElapsedTimer t;
  t.start();
  TRep rep(&obj, &prm);
  TDataSet* ds = rep.BuildDataSet();
  rows = ds ? ds->RecordCount() : -1;
  return t.nsecsElapsed() / 1e6;
}

// Measures both lists under both sets of parameters, each against its own sources read bare. Row
// counts are printed for the reader and not compared, and a finished run returns 0 whatever the
// ratios are. The lists have more work than their sources, such as merging and ordering, which is
// what the ratio shows.
int RunPrsLst(int argc, char** argv, int rounds, int services) {
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  QElapsedTimer fill;
  fill.start();
  FillBenchPrsLst(bench.Db, services);
  std::printf("prslst: filled %d visit services in %.1f s\n", services, fill.nsecsElapsed() / 1e9);
  TDtMdObj obj(nullptr, &bench.Db);
  // The period covers the year of the fill. Its check mark has to be set along with the dates, as
  // each filter below has a mark beside its values.
  TReportPrm plain;
  plain.IsPrmDtChecked = true;
  plain.DtBeg = DateToPrm(QDate(2024, 1, 1));
  plain.DtEnd = DateToPrm(QDate(2024, 12, 31));
  // A copy of the plain parameters, so the period stays the same and the two runs differ by the
  // four filters alone.
  TReportPrm four = plain;
  four.IsPrmPodrChecked = true;
  // Two of the three departments are let through, so this filter cuts about a third of the rows.
  four.PodrIdSet.Set("1,2");
  four.IsPrmUslChecked = true;
  // The numbers come from each of the three ranges of the fill, 1 to 10, 41 to 43 and 51 to 53. A
  // list taken from one range would leave two sources empty and the comparison would say little
  // about them.
  four.UslIdSet.Set("1,2,3,4,5,6,7,8,9,10,41,42,43,51,52,53");
  four.IsPrsAgeChecked = true;
  // Patients are born 0 to 79 years before June 2023, so the limit of 60 leaves out roughly a
  // quarter of them.
  four.PrsAgeBeg = 0;
  four.PrsAgeEnd = 60;
  four.IsPrmDSBegDSEndChecked = true;
  // Both codes that the fill gives to visits and cases, J069 and I10, lie between these bounds, so
  // the filter adds its condition to the statement without removing those rows.
  four.DSUnCdBeg.Set("A00");
  four.DSUnCdEnd.Set("J99");
  // The pair is spelled out for the first element, which sets the element type of the list; the
  // second follows it. Pointers are held, so plain and four must outlive the loop.
  for (const auto& [name, prm] : {std::pair<const char*, const TReportPrm*>{"no filter", &plain}, {"four filters", &four}}) {
    std::vector<double> lst, usl, bareLst, bareUsl;
    int rowsLst = 0, rowsUsl = 0, rowsBare = 0;
    // The three source statements of a list, bound and read bare.
    auto bareSources = [&obj](TRepPrsLst& rep, int& rows) {
      // The clock covers the three statements together, including the making of their texts, and
      // rows is their total. It starts anew at each call, so the lambda can serve both lists.
      QElapsedTimer t;
      t.start();
      rows = 0;
      for (TPrsLstSrc src : {plsVis, plsCurs, plsCase}) {
        TIBQuery q(nullptr);
        q.SetDatabase(obj.Database());
        q.SetTransaction(obj.IBTrRead());
        // The parameter list is emptied before the text is made, so the values handed to
        // QryOpenSql are those of this source and not also those of the source before it.
        rep.SqlPrms.clear();
        const QString sql = rep.SourceSql(src);
        QString err;
        // A statement that does not open ends the stage by an exception with its message. Going on
        // would time two sources against a list made of three.
        if (!QryOpenSql(&q, sql, rep.SqlPrms, err)) throw Exception(err);
        for (q.First(); !q.Eof(); q.Next()) {
          // The values are read as well as the rows, since the list has to take them over into its
          // own table.
          for (int i = 0; i < q.FieldCount(); ++i) (void)q.Field(i)->Value();
          ++rows;
        }
        q.Close();
      }
      return t.nsecsElapsed() / 1e6;
    };
    // The reports used for the bare sources are separate objects from the built ones, made outside
    // the timer, so nothing a build has prepared is reused by the floor.
    for (int r = 0; r < rounds; ++r) {
      lst.push_back(BenchPrsLstBuild<TRepPrsLst>(obj, *prm, rowsLst));
      usl.push_back(BenchPrsLstBuild<TRepPrsLstUsl>(obj, *prm, rowsUsl));
      TRepPrsLst repLst(&obj, prm);
      bareLst.push_back(bareSources(repLst, rowsBare));
      TRepPrsLstUsl repUsl(&obj, prm);
      // The count of the second list's sources is needed only to call the lambda; the printed line
      // shows the bare rows of the first list.
      int rowsBareUsl = 0;
      bareUsl.push_back(bareSources(repUsl, rowsBareUsl));
    }
    // Each list is set against its own sources, a over c and b over d, because the two may ask for
    // different columns.
    const double a = Median(lst), b = Median(usl), c = Median(bareLst), d = Median(bareUsl);
    std::printf("bench_userreports prslst, %s: TRepPrsLst %.0f ms (%d rows) vs its three bare sources %.0f ms (%d rows): "
                "%.2f x; TRepPrsLstUsl %.0f ms (%d rows) vs its own bare sources %.0f ms: %.2f x (target: within 4 x)\n",
                name, a, rowsLst, c, rowsBare, c > 0 ? a / c : 0.0, b, rowsUsl, d, d > 0 ? b / d : 0.0);
  }
  return 0;
}

// Stage "prscnt": a year of visit services (1,000,000 by default) of
// 150,000 patients (three twentieths of the services), 40,000 courses and as
// many cases (a twenty-fifth), 10 service groups, 20 social statuses and
// three payment types; every seventh patient without a social status.
void FillBenchPrsCnt(TIBDatabase& db, int services) {
  // 1,000,000 services give 150,000 patients and 40,000 courses; the number of cases is the same
  // as that of the courses, so one variable serves both.
  const int patients = std::max(1, services * 3 / 20), courses = std::max(1, services / 25);
  const QString numbers = QStringLiteral(
      "WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 999), "
      "K (I) AS (SELECT A.N * 1000 + B.N + 1 FROM R A CROSS JOIN R B) ");
  // Gaps are put in on purpose to fill the category "none": every seventh patient has no social
  // status and every eleventh service no payment type. Visit service 77 is of patient 2,388
  // (status 9) on 18 March, service 8, without a payment type. Some courses already end in
  // December 2023, so the period's lower bound has rows to reject.
  BenchFill(db, {
      QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10) DO BEGIN "
                     "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (:I, 'Группа ' || :I); "
                     "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USLGRP_CD) VALUES (:I, 'U' || :I, 'Услуга ' || :I, :I); "
                     "I = I + 1; END END"),
      QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
                     "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (:I, :I, 'Положение ' || :I); "
                     "I = I + 1; END END"),
      QStringLiteral("INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')"),
      QStringLiteral("INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'ДМС')"),
      QStringLiteral("INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (3, 'Платно')"),
      QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) ") + numbers +
          QStringLiteral("SELECT I, CAST('01.01.1937' AS DATE) + MOD(I * 7919, 32000) FROM K WHERE I <= %1").arg(patients),
      QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) ") + numbers +
          QStringLiteral("SELECT I, I, 'П', IIF(MOD(I, 2) = 0, 'М', 'Ж'), CAST('01.01.1900' AS DATE) FROM K WHERE I <= %1")
              .arg(patients),
      QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) ") + numbers +
          QStringLiteral("SELECT I, I, MOD(I, 20) + 1, CAST('01.01.2020' AS DATE) FROM K WHERE I <= %1 AND MOD(I, 7) <> 0")
              .arg(patients),
      QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) ") + numbers +
          QStringLiteral("SELECT I, 1, MOD(I * 31, %2) + 1, CAST('01.01.2024 08:00' AS TIMESTAMP) + MOD(I, 366) FROM K "
                         "WHERE I <= %1")
              .arg(services)
              .arg(patients),
      QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) ") + numbers +
          QStringLiteral("SELECT I, I, MOD(I, 10) + 1, IIF(MOD(I, 11) = 0, NULL, MOD(I, 3) + 1) FROM K WHERE I <= %1")
              .arg(services),
      QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END) ") +
          numbers +
          QStringLiteral("SELECT I, 1, MOD(I * 17, %2) + 1, MOD(I, 3) + 1, MOD(I, 3) + 1, CAST('15.12.2023' AS DATE) + "
                         "MOD(I, 360), CAST('15.12.2023' AS DATE) + MOD(I, 360) + MOD(I, 20) FROM K WHERE I <= %1")
              .arg(courses)
              .arg(patients),
      QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, DSUN_CD) ") +
          numbers +
          QStringLiteral("SELECT I, MOD(I * 13, %2) + 1, MOD(I, 10) + 1, MOD(I, 3) + 1, CAST('01.01.2024' AS DATE) + "
                         "MOD(I, 360), CAST('01.01.2024 10:00' AS TIMESTAMP) + MOD(I, 360) + MOD(I, 5), "
                         "IIF(MOD(I, 2) = 0, 'J069', 'I10') FROM K WHERE I <= %1")
              .arg(courses)
              .arg(patients),
  });
}

// The bare grouped statement of the same figures: distinct patients by
// service group and category (-1: none) over the sources of the breakdown.
QString PrsCntBareSql(int mode) {
  // %1 is the category's expression and %2 an extra join. Visit dates carry a time (08:00 in the
  // fill), so the upper bound is the start of the day after the period; with <= the last date, the
  // visits of 31 December would be lost. The names GRP, ID and PRS_CD are given here alone,
  // because a union takes its column names from its first part, so this text has to stay first.
  const QString visits = QStringLiteral(
      "SELECT U.USLGRP_CD AS GRP, %1 AS ID, VisMd.PRS_CD AS PRS_CD FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON "
      "(VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD)%2 WHERE (VisMd.VIS_DT >= "
      ":DTBEG) AND (VisMd.VIS_DT < :DTNEXT)");
  // A course counts by its end date. The end is stored without a time, so the inclusive BETWEEN
  // takes in the last day; a course without an end date is in no period.
  const QString courses = QStringLiteral(
      "SELECT U.USLGRP_CD, %1, PrsCs.PRS_CD FROM PERSCURS PrsCs INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID)%2 WHERE "
      "(PrsCs.PRSCS_DT_END BETWEEN :DTBEG AND :DTEND)");
  // Cases end with a time of day, 10:00 in the fill, so they need the same open upper bound as the
  // visits.
  const QString cases = QStringLiteral(
      "SELECT U.USLGRP_CD, %1, PrsSl.PRS_CD FROM PERSSLUCH PrsSl INNER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD)%2 WHERE "
      "(PrsSl.PRSSL_DT_END >= :DTBEG) AND (PrsSl.PRSSL_DT_END < :DTNEXT)");
  QStringList parts;
  // Mode 2 goes by social status over visits and courses, and the other mode by payment type over
  // cases as well. The choice of sources must stay the same as in the report, or the counts would
  // differ.
  if (mode == 2) {
    // The status is the one valid on the day of the visit, or at the beginning of the course, so
    // one patient may be counted under two statuses in a year. The outer join keeps patients
    // without a status, who get -1.
    parts << visits.arg(QStringLiteral("COALESCE(Sc.SCST_ID, -1)"),
                        QStringLiteral(" LEFT OUTER JOIN GET_PRSSCST_ID(VisMd.PRS_CD, CAST(VisMd.VIS_DT AS DATE)) Sc ON "
                                       "(Sc.PRS_ID_OUT = VisMd.PRS_CD)"))
          << courses.arg(QStringLiteral("COALESCE(Sc.SCST_ID, -1)"),
                         QStringLiteral(" LEFT OUTER JOIN GET_PRSSCST_ID(PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG) Sc ON "
                                        "(Sc.PRS_ID_OUT = PrsCs.PRS_CD)"));
  } else {
    // The payment type stands in the source row itself, so no join is needed and %2 is replaced by
    // an empty text; passing it is still required, or the mark would stay in the statement.
    parts << visits.arg(QStringLiteral("COALESCE(VisUsl.TPP_CD, -1)"), QString())
          << cases.arg(QStringLiteral("COALESCE(PrsSl.TPP_CD, -1)"), QString())
          << courses.arg(QStringLiteral("COALESCE(PrsCs.TPP_CD, -1)"), QString());
  }
  // UNION ALL keeps repeated patients and leaves their removal to COUNT(DISTINCT): a patient with
  // three visits and a course in the same group and category counts once. A patient seen in two
  // groups counts in both.
  return QStringLiteral("SELECT X.GRP, X.ID, COUNT(DISTINCT X.PRS_CD) FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
         QStringLiteral(") X GROUP BY X.GRP, X.ID");
}

using TPrsCntCounts = std::map<std::pair<int, int>, int>;  // (group, category key) -> patients, zeros left out

// The statement opened with its parameters (bind) on the read transaction,
// each row handed to row: its milliseconds.
double BenchTimedRead(TDtMdObj& obj, const QString& sql, const std::function<void(TIBQuery*)>& bind,
                      const std::function<void(TIBQuery&)>& row) {
  // The time includes what the row callback does, so callbacks should stay as light as collecting
  // a count. The parameters are bound after the text is set, since they come from it.
  QElapsedTimer t;
  t.start();
  TIBQuery q(nullptr);
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrRead());
  q.SetSQL(sql);
  // bind may be empty for a statement without parameters; row has no such test and must be given.
  if (bind) bind(&q);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) row(q);
  q.Close();
  return t.nsecsElapsed() / 1e6;
}

// The bare statement run with its rows read: its milliseconds and counts.
double BenchPrsCntBare(TDtMdObj& obj, const QString& sql, const QDate& beg, const QDate& end, TPrsCntCounts& counts) {
  // The map is emptied first, because a pair left from an earlier statement would look like a
  // count that the report lacks.
  counts.clear();
  return BenchTimedRead(
      obj, sql,
      [&](TIBQuery* q) {
        // The three marks are bound without a test: both modes read visits (DTBEG, DTNEXT) and
        // courses (DTBEG, DTEND), so each mark is in either text. DTNEXT is 1 January 2025 for a
        // period ending on 31 December 2024.
        q->ParamByName(QStringLiteral("DTBEG")).SetAsVariant(beg);
        q->ParamByName(QStringLiteral("DTNEXT")).SetAsVariant(end.addDays(1));
        q->ParamByName(QStringLiteral("DTEND")).SetAsVariant(end);
      },
      [&](TIBQuery& q) {
        // Zero counts are left out here and in the report's map alike. The report may have a row
        // for a pair without patients where a grouped statement has none, and that is not a
        // difference.
        if (q.Field(2)->AsInteger() != 0)
          counts[{q.Field(0)->AsInteger(), q.Field(1)->AsInteger()}] = q.Field(2)->AsInteger();
      });
}

// Runs the two breakdowns against the bare statement of the same counts, then times the
// distribution of cases. Returns 1 when a step fails and 2 when the counts of a breakdown differ
// in a round; a missed speed target changes the output and not the code.
int RunPrsCnt(int argc, char** argv, int rounds, int services) {
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  if (!BenchTimedFill("prscnt", services, "visit services", [&] { FillBenchPrsCnt(bench.Db, services); })) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  const QDate beg(2024, 1, 1), end(2024, 12, 31);
  bool allEqual = true;
  for (int mode : {2, 7}) {
    const QString sql = PrsCntBareSql(mode);
    std::vector<double> tr, tb;
    bool equal = true;
    int rows = 0;
    qint64 total = 0;
    for (int r = 0; r < rounds; ++r) {
      // The clock starts before the report is constructed and stops before its rows are read, so
      // reading the counts for the check is not charged to it.
      QElapsedTimer t;
      t.start();
      TRepPrsCnt rep(QStringLiteral("PrsCnt.fr3"), &obj, beg, end, mode, false);
      TDataSet* ds = rep.BuildDataSet();
      tr.push_back(t.nsecsElapsed() / 1e6);
      if (!ds) {
        std::printf("prscnt: TRepPrsCnt RepMode %d failed\n", mode);
        return 1;
      }
      TPrsCntCounts got, bare;
      // Rows and total start again in each round, so the summary line shows those of the last one.
      rows = 0;
      total = 0;
      for (ds->First(); !ds->Eof(); ds->Next()) {
        ++rows;
        const int n = ds->FieldByName(QStringLiteral("PRS_CNT"))->AsInteger();
        // STR_NMB counts from 1 and Categories from 0, so row number 1 is category 0. The bounds
        // are tested before the lookup, and a row outside them still adds to total but not to the
        // map that is compared.
        const int i = ds->FieldByName(QStringLiteral("STR_NMB"))->AsInteger() - 1;
        total += n;
        if (n != 0 && i >= 0 && i < int(rep.Categories.size()))
          got[{ds->FieldByName(QStringLiteral("USLGRP_ID"))->AsInteger(), rep.Categories[size_t(i)].second.toInt()}] = n;
      }
      tb.push_back(BenchPrsCntBare(obj, sql, beg, end, bare));
      // Whole maps are compared: the same pairs with the same numbers. For patients without a
      // category the bare statement gives the key -1, so the report's category for them must carry
      // -1 too.
      if (got != bare) {
        equal = false;
        // Only the first differing pair found from the bare side is printed, to keep the output
        // short. A pair that the report alone has does not appear in this loop; it shows in the
        // two sizes printed after it.
        for (const auto& [k, n] : bare)
          if (got.count(k) == 0 || got.at(k) != n) {
            std::printf("prscnt: MISMATCH RepMode %d, group %d, category %d: report %d, bare %d\n", mode, k.first,
                        k.second, got.count(k) ? got.at(k) : 0, n);
            break;
          }
        std::printf("prscnt: MISMATCH RepMode %d: %zu nonzero counts in the report, %zu in the bare statement\n", mode,
                    got.size(), bare.size());
      }
      std::printf("  RepMode %d round %d: TRepPrsCnt %.0f ms, bare grouped statement %.0f ms\n", mode, r + 1, tr.back(),
                  tb.back());
    }
    allEqual = allEqual && equal;
    const double a = Median(tr), b = Median(tb);
    std::printf("bench_userreports prscnt RepMode %d: TRepPrsCnt %.0f ms (%d rows, %lld patients counted), bare grouped "
                "statement %.0f ms, %.2f x (target: within 3 x), counts %s\n",
                mode, a, rows, static_cast<long long>(total), b, b > 0 ? a / b : 0.0, equal ? "equal" : "NOT EQUAL");
    // The statement for its plan (isql SET PLAN) when the target is missed.
    if (b > 0 && a / b > 3.0) std::printf("  the bare statement: %s\n", qPrintable(sql));
  }
  // This report has no bare statement to stand against, so it gets a time and a row count and
  // takes no part in the exit code unless its build fails.
  std::vector<double> td;
  int rowsD = 0;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    TRepPrsCaseDistrib rep(QStringLiteral("PrsCaseDistrib.fr3"), &obj, beg, end, false, QString(), false, QString());
    TDataSet* ds = rep.BuildDataSet();
    td.push_back(t.nsecsElapsed() / 1e6);
    if (!ds) {
      std::printf("prscnt: TRepPrsCaseDistrib failed\n");
      return 1;
    }
    rowsD = ds->RecordCount();
    std::printf("  TRepPrsCaseDistrib round %d: %.0f ms\n", r + 1, td.back());
  }
  std::printf("bench_userreports prscnt TRepPrsCaseDistrib: %.0f ms (%d rows)\n", Median(td), rowsD);
  return allEqual ? 0 : 2;
}

// Stage "uslcnt": the data of "prscnt" with counts and quantities on the
// visit services, every twenty-fifth of them in a closed case, course days,
// compulsory policies of two region types for two patients in three, and
// 400 staff sets each with a main doctor.
void FillBenchUslCnt(TIBDatabase& db, int services) {
  // The earlier fill must come first: the UPDATE statements below work on the services, courses
  // and visits it has written.
  FillBenchPrsCnt(db, services);
  // The same share as in FillBenchPrsCnt, repeated here so that the policies go to patients who
  // exist. The two expressions have to be changed together.
  const int patients = std::max(1, services * 3 / 20);
  const QString numbers = QStringLiteral(
      "WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 999), "
      "K (I) AS (SELECT A.N * 1000 + B.N + 1 FROM R A CROSS JOIN R B) ");
  // Case numbers are the service's number divided by 25, and the earlier fill has written services
  // / 25 cases, so each case gets one service: service 50 goes to case 2 with count 1 and quantity
  // 3. Patients whose number divides by 3 have no policy; the others alternate between two
  // companies, whose regions are of types 1 and 2. Each staff set has exactly one main doctor, so
  // the join by the main mark does not multiply visits.
  BenchFill(db, {
      QStringLiteral("INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (1, 'посещ')"),
      QStringLiteral("UPDATE USL SET SIZE_ID_MAIN = 1, USL_CD_JOIN = USL_CDE, USL_NAME_JOIN = USL_NAME"),
      QStringLiteral("INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('72', 'Тюменская', 1)"),
      QStringLiteral("INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('45', 'Курганская', 2)"),
      QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD) VALUES (1, 'СМО 72', '72')"),
      QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD) VALUES (2, 'СМО 45', '45')"),
      QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) ") + numbers +
          QStringLiteral("SELECT I, I, 1, MOD(I, 2) + 1, CAST('01.01.2020' AS DATE) FROM K WHERE I <= %1 AND MOD(I, 3) <> 0")
              .arg(patients),
      QStringLiteral("UPDATE VISITUSL SET VISUSL_CNT = 1 + MOD(VISUSL_ID, 2), VISUSL_QTY = 1 + MOD(VISUSL_ID, 3), "
                     "PRSSL_ID = IIF(MOD(VISUSL_ID, 25) = 0, VISUSL_ID / 25, NULL), "
                     "PRSSL_CLOSED = IIF(MOD(VISUSL_ID, 25) = 0, 1, NULL)"),
      QStringLiteral("UPDATE PERSCURS SET PRSCS_DAY_CNT = 1 + MOD(PRSCS_CD, 20)"),
      QStringLiteral("UPDATE VISITMED SET MDPRSSET_ID = MOD(VISMD_CD, 400) + 1"),
      QStringLiteral("INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 27, 'Терапия')"),
      QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 400) DO BEGIN "
                     "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (:I, 'Д' || :I, 'Врач', 'И'); "
                     "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (:I, :I, 1); "
                     "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (:I, :I, 1); "
                     "I = I + 1; END END"),
  });
}

// The rows of the bare statement read to their end: its milliseconds; the
// sums of the columns from the second on (by name) into totals.
double BenchUslCntBare(TDtMdObj& obj, const QString& sql, const std::function<void(TIBQuery*)>& bind,
                       std::map<QString, double>& totals, int& rows) {
  // Rows and totals are added to and not cleared, so that the three sources of one report can be
  // summed by three calls. The caller has to reset both before the first of them.
  return BenchTimedRead(obj, sql, bind, [&](TIBQuery& q) {
    ++rows;
    // The names cover the statements of several stages. A name that a statement does not have is
    // passed over without an entry in totals, which matters where two maps are compared as a
    // whole; a null value does make an entry, adding 0.
    for (const char* f : {"QTY", "PRSSL_CNT", "PRSCS_CNT", "PRSCS_DAY_CNT", "VIS_CNT", "PRS_CNT", "SM_VISUSL_QTY",
                          "CNT_PRSSL_ID", "CNT_PRSCS_CD"})
      if (TField* fld = q.FindField(QLatin1String(f))) totals[QLatin1String(f)] += VarToFloatDef(fld->Value(), 0);
  });
}

// Checks two reports, each in a block of its own so that the names can repeat. The totals are
// compared after the rounds, so the comparison is about the last round; differing totals give exit
// code 2, a failed step 1.
int RunUslCnt(int argc, char** argv, int rounds, int services) {
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  if (!BenchTimedFill("uslcnt", services, "visit services", [&] { FillBenchUslCnt(bench.Db, services); })) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  const QDate beg(2024, 1, 1), end(2024, 12, 31);
  bool allEqual = true;
  {
    std::vector<double> tr, tb;
    std::map<QString, double> got, bare;
    int rows = 0, bareRows = 0;
    for (int r = 0; r < rounds; ++r) {
      // The report is made outside the timer and lives to the end of the round, because both its
      // table and its source statements are used further down.
      TRepUslTpPayCnt rep(QStringLiteral("UslTpPayCnt.fr3"), &obj, beg, end, false, QString(), false, QString(), false, 0,
                          0, false, QDate(), false, QString());
      // BuildDataSet is declared to return the base type; the cast relies on these reports
      // building a TClientDataSet, and a null result stays null and is caught below.
      TClientDataSet* ds = BenchTimedBuild("uslcnt", "TRepUslTpPayCnt", [&] {
        return static_cast<TClientDataSet*>(rep.BuildDataSet());
      }, tr);
      if (!ds) return 1;
      got.clear();
      rows = 0;
      for (ds->First(); !ds->Eof(); ds->Next(), ++rows) {
        // The report's quantity column has another name than the bare statements' one, so it is
        // stored under QTY. The four keys must be the ones BenchUslCntBare finds in the sources,
        // since the maps are compared with their keys.
        got[QStringLiteral("QTY")] += VarToFloatDef(ds->FieldValue(QStringLiteral("VISUSL_QTTY_CNT")), 0);
        for (const char* f : {"PRSSL_CNT", "PRSCS_CNT", "PRSCS_DAY_CNT"})
          got[QLatin1String(f)] += VarToFloatDef(ds->FieldValue(QLatin1String(f)), 0);
      }
      // Reset for each round, as BenchUslCntBare adds to what it is given; otherwise the second
      // round would hold twice the totals.
      bare.clear();
      bareRows = 0;
      double ms = 0;
      // The three sources are timed one by one and added up. Text and parameters come from the
      // same report object that was built, so they carry its period and filters.
      for (int src = 0; src < 3; ++src)
        ms += BenchUslCntBare(obj, rep.SourceSql(src), [&](TIBQuery* q) { rep.BindSource(q); }, bare, bareRows);
      tb.push_back(ms);
      std::printf("  round %d: TRepUslTpPayCnt %.0f ms, bare source aggregates %.0f ms\n", r + 1, tr.back(), tb.back());
    }
    // The maps are compared exactly, which holds for whole numbers kept in doubles. The comparison
    // has to come before the output below, where reading got by a key would add an absent key with
    // 0.
    const bool equal = got == bare;
    allEqual = allEqual && equal;
    const double a = Median(tr), b = Median(tb);
    std::printf("bench_userreports uslcnt TRepUslTpPayCnt: %.0f ms (%d rows; quantity %.0f, cases %.0f, courses %.0f, "
                "days %.0f) vs its three bare source aggregates %.0f ms (%d rows): %.2f x (target: within 1.5 x), totals %s\n",
                a, rows, got[QStringLiteral("QTY")], got[QStringLiteral("PRSSL_CNT")], got[QStringLiteral("PRSCS_CNT")],
                got[QStringLiteral("PRSCS_DAY_CNT")], b, bareRows, b > 0 ? a / b : 0.0, equal ? "equal" : "NOT EQUAL");
  }
  {
    std::vector<double> tr, tb;
    double got = 0;
    std::map<QString, double> bare;
    int rows = 0, bareRows = 0;
    for (int r = 0; r < rounds; ++r) {
      // Institution 1 here and LPU_ID = 1 in the bare statement belong together, as does the
      // period bound below.
      TRepVisMdCntDoctWeek rep(QStringLiteral("VisMdCntDoctWeek.fr3"), &obj, 1, beg, end);
      TClientDataSet* ds = BenchTimedBuild("uslcnt", "TRepVisMdCntDoctWeek", [&] {
        return static_cast<TClientDataSet*>(rep.BuildDataSet());
      }, tr);
      if (!ds) return 1;
      // The sum of DAY_SM over the rows is the total number of visits, which is set against the
      // sum of VIS_CNT over doctors and days.
      got = 0;
      rows = 0;
      for (ds->First(); !ds->Eof(); ds->Next(), ++rows) got += VarToFloatDef(ds->FieldValue(QStringLiteral("DAY_SM")), 0);
      bare.clear();
      bareRows = 0;
      // The outer join keeps visits whose staff set has no main doctor, under a null doctor.
      // DISTINCT counts a visit once within a doctor's day even if the join repeats it. As the
      // visit time is cut to a date for grouping, the period is still tested on the full time.
      tb.push_back(BenchUslCntBare(
          obj,
          QStringLiteral("SELECT MpsI.DOCTSPC_ID, CAST(VisMd.VIS_DT AS DATE) AS VIS_DAY, COUNT(DISTINCT VisMd.VISMD_CD) "
                         "AS VIS_CNT FROM VISITMED VisMd LEFT OUTER JOIN MEDPERSSETITM MpsI ON ((MpsI.MDPRSSET_ID = "
                         "VisMd.MDPRSSET_ID) AND (MpsI.DOCTSPC_MAIN = 1)) WHERE (VisMd.LPU_ID = 1) AND (VisMd.VIS_DT >= "
                         ":DTBEG) AND (VisMd.VIS_DT < :DTNEXT) GROUP BY 1, 2"),
          [&](TIBQuery* q) {
            // DTNEXT is the day after the period's end, with a strict comparison, so visits at
            // 08:00 on 31 December are counted.
            q->ParamByName(QStringLiteral("DTBEG")).SetAsVariant(beg);
            q->ParamByName(QStringLiteral("DTNEXT")).SetAsVariant(end.addDays(1));
          },
          bare, bareRows));
      std::printf("  round %d: TRepVisMdCntDoctWeek %.0f ms, bare visits by doctor and day %.0f ms\n", r + 1, tr.back(),
                  tb.back());
    }
    // The lookup gives 0 when the bare statement returned no rows, which then equals an empty
    // report. Both numbers are whole, so they can be compared exactly.
    const bool equal = got == bare[QStringLiteral("VIS_CNT")];
    allEqual = allEqual && equal;
    const double a = Median(tr), b = Median(tb);
    std::printf("bench_userreports uslcnt TRepVisMdCntDoctWeek: %.0f ms (%d rows, %.0f visits) vs the bare grouped "
                "statement %.0f ms (%d rows): %.2f x (target: within 1.5 x), totals %s\n",
                a, rows, got, b, bareRows, b > 0 ? a / b : 0.0, equal ? "equal" : "NOT EQUAL");
  }
  return allEqual ? 0 : 2;
}

// Stage "obsl": the data of "uslcnt" with every tenth visit service in one
// of 100,000 closed cases of their own case services, courses of course
// services, 1,000 referrals to two institutions and four age categories.
void FillBenchObsl(TIBDatabase& db, int services) {
  // Builds on the data of the two fills before it, and replaces some of their links further down,
  // so it has to run after them.
  FillBenchUslCnt(db, services);
  // The courses figure is also the number of cases already written by FillBenchPrsCnt. The new
  // cases start after it: with 1,000,000 services, cases 40,001 to 100,000 are added to the 40,000
  // present.
  const int cases = std::max(1, services / 10), courses = std::max(1, services / 25);
  const int patients = std::max(1, services * 3 / 20);
  const QString numbers = QStringLiteral(
      "WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 999), "
      "K (I) AS (SELECT A.N * 1000 + B.N + 1 FROM R A CROSS JOIN R B) ");
  // Order matters. The existing services are marked as kind 1 before the case services 11 to 13
  // and course services 21 to 23 arrive with kinds of their own. The last update rewrites every
  // service's case link: service 25 loses its case, 50 moves to case 5, and 70 gets case 7 and
  // referral 71, to institution 3. The age categories leave no gap and do not overlap, so the join
  // by age finds one for each age from 0 to 120.
  BenchFill(db, {
      QStringLiteral("UPDATE USL SET SELR_CD = 1"),
      QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3) DO BEGIN "
                     "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, SELR_CD, "
                     "SIZE_ID_MAIN) VALUES (10 + :I, 'S' || :I, 'Случай ' || :I, 'S' || :I, 'Случай ' || :I, 1, 3, 1); "
                     "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, SELR_CD, "
                     "SIZE_ID_MAIN) VALUES (20 + :I, 'K' || :I, 'Курс ' || :I, 'K' || :I, 'Курс ' || :I, 2, 2, 1); "
                     "I = I + 1; END END"),
      QStringLiteral("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (2, '000002', 'Больница 2')"),
      QStringLiteral("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (3, '000003', 'Больница 3')"),
      QStringLiteral("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, LPU_ID) ") + numbers +
          QStringLiteral("SELECT I, I, MOD(I, 2) + 2 FROM K WHERE I <= 1000"),
      QStringLiteral("INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (1, 0, 17, 'Дети')"),
      QStringLiteral("INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (2, 18, 39, '18-39')"),
      QStringLiteral("INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (3, 40, 59, '40-59')"),
      QStringLiteral("INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (4, 60, 120, '60+')"),
      QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END) ") + numbers +
          QStringLiteral("SELECT I, MOD(I * 13, %2) + 1, 11, 1, CAST('01.01.2024' AS DATE) + MOD(I, 360), "
                         "CAST('01.01.2024 10:00' AS TIMESTAMP) + MOD(I, 360) + MOD(I, 5) FROM K WHERE I > %3 AND I <= %1")
              .arg(cases)
              .arg(patients)
              .arg(courses),
      QStringLiteral("UPDATE PERSSLUCH SET USL_CD = 11 + MOD(PRSSL_ID, 3), PRSDIR_CD = IIF(MOD(PRSSL_ID, 4) = 0, "
                     "MOD(PRSSL_ID, 1000) + 1, NULL)"),
      QStringLiteral("UPDATE PERSCURS SET USL_ID = 21 + MOD(PRSCS_CD, 3), PRSDIR_CD = IIF(MOD(PRSCS_CD, 3) = 0, "
                     "MOD(PRSCS_CD, 1000) + 1, NULL)"),
      QStringLiteral("UPDATE VISITUSL SET PRSSL_ID = IIF(MOD(VISUSL_ID, 10) = 0, VISUSL_ID / 10, NULL), "
                     "PRSSL_CLOSED = IIF(MOD(VISUSL_ID, 10) = 0, 1, NULL), "
                     "PRSDIR_ID = IIF(MOD(VISUSL_ID, 7) = 0, MOD(VISUSL_ID, 1000) + 1, NULL)"),
  });
}

// The bare statement of the services by referral and age: the scratch
// sources as one derived table, grouped as the form groups its rows.
QString BenchObslBareSql() {
  // The form's own INSERT statements are cut from their first "SELECT " on, so the sources are
  // exactly those that feed the scratch rows, and a change in the form is followed here.
  QStringList parts;
  for (const QString& insert : TfrmObslR2::InsertSql()) parts << insert.mid(insert.indexOf(QLatin1String("SELECT ")));
  // The list after T names the sources' columns by position, so each of them must give eight in
  // this order. The outer joins keep rows without a referral, an age category or a service. QTY,
  // PRS_CNT and VIS_CNT are names that BenchUslCntBare looks for; another name would be left out
  // of the totals.
  return QStringLiteral(
             "SELECT SzQt, Lpu.LPU_NAME, Ca.CTGAGE_NAME, U.USL_CD_JOIN, U.USL_NAME, CAST(SUM(T.QTY) AS NUMERIC(18, 2)) "
             "AS QTY, COUNT(DISTINCT T.PRS) AS PRS_CNT, CAST(SUM(T.VIS) AS INTEGER) AS VIS_CNT FROM (") +
         parts.join(QStringLiteral(" UNION ALL ")) +
         QStringLiteral(") AS T (USR, PRS, DIR, AGE, USL, QTY, SzQt, VIS) LEFT OUTER JOIN PERSDIR Dir ON (Dir.PRSDIR_CD = "
                        "T.DIR) LEFT OUTER JOIN LPU Lpu ON (Lpu.LPU_ID = Dir.LPU_ID) LEFT OUTER JOIN CATEGAGE Ca ON "
                        "((Ca.CTGAGE_MORE_EQ <= T.AGE) AND (T.AGE <= Ca.CTGAGE_LESS_EQ)) LEFT OUTER JOIN USL U ON "
                        "(U.USL_CD = T.USL) GROUP BY 1, 2, 3, 4, 5");
}

// Runs the two forms on one filled database and compares the totals of the last round. Exit codes
// are as in the other checked stages: 1 for a failed step, 2 for unequal totals.
int RunObsl(int argc, char** argv, int rounds, int services) {
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  if (!BenchTimedFill("obsl", services, "visit services", [&] { FillBenchObsl(bench.Db, services); })) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  const QDate beg(2024, 1, 1), end(2024, 12, 31);
  // The forms' statements name their marks DT_BEG and DT_END, unlike the other stages, and take
  // the last day itself, not the day after. The lambda serves the statements of both forms.
  const auto bindPeriod = [&](TIBQuery* q) {
    q->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(beg);
    q->ParamByName(QStringLiteral("DT_END")).SetAsVariant(end);
  };
  // Each pair gives a field of the form's table and the key under which the bare statement's
  // column is summed, so that both maps can be compared key by key. A null adds 0.
  const auto sums = [](TClientDataSet* ds, std::initializer_list<std::pair<const char*, const char*>> fields) {
    std::map<QString, double> out;
    for (ds->First(); !ds->Eof(); ds->Next())
      for (const auto& [field, key] : fields) out[QLatin1String(key)] += VarToFloatDef(ds->FieldValue(QLatin1String(field)), 0);
    return out;
  };
  bool allEqual = true;
  {
    std::vector<double> tr, tb;
    std::map<QString, double> got, bare;
    int rows = 0, bareRows = 0;
    for (int r = 0; r < rounds; ++r) {
      // A new form for each round, so no round finds rows prepared by an earlier one. It is
      // constructed and given its database before the clock starts; PrepareData alone is timed,
      // scratch rows included.
      TfrmObslR2 form(QStringLiteral("ObslR2.fr3"));
      form.SetDatabase(&bench.Db);
      QElapsedTimer t;
      t.start();
      if (!form.PrepareData(beg, end)) {
        std::printf("obsl: TfrmObslR2 failed\n");
        return 1;
      }
      tr.push_back(double(t.elapsed()));
      // Row count and sums are taken before CloseData, after which the table should not be counted
      // on.
      rows = form.clDSRep->RecordCount();
      got = sums(form.clDSRep.get(), {{"USL_CNT", "QTY"}, {"PRS_CNT", "PRS_CNT"}, {"VISMD_CNT", "VIS_CNT"}});
      form.CloseData();
      // BenchUslCntBare adds to both, so they start from nothing in every round.
      bare.clear();
      bareRows = 0;
      tb.push_back(BenchUslCntBare(obj, BenchObslBareSql(), bindPeriod, bare, bareRows));
      std::printf("  round %d: TfrmObslR2 %.0f ms, bare grouped statement %.0f ms\n", r + 1, tr.back(), tb.back());
    }
    bool equal = true;
    // Totals are compared in rounded hundredths, because fractional quantities may add up to
    // slightly different doubles in a different order. PRS_CNT adds distinct patients per group,
    // so a patient in two groups counts twice, on both sides alike. A key without a bare total is
    // compared with 0.
    for (const auto& [key, value] : got) equal = equal && std::llround(value * 100) == std::llround(bare[key] * 100);
    allEqual = allEqual && equal;
    const double a = Median(tr), b = Median(tb);
    std::printf("bench_userreports obsl TfrmObslR2: %.0f ms (%d rows; services %.0f, patients %.0f, visits %.0f) vs the "
                "bare grouped statement %.0f ms (%d rows): %.2f x (target: within 2 x), totals %s\n",
                a, rows, got[QStringLiteral("QTY")], got[QStringLiteral("PRS_CNT")], got[QStringLiteral("VIS_CNT")], b,
                bareRows, b > 0 ? a / b : 0.0, equal ? "equal" : "NOT EQUAL");
  }
  {
    // The second form's totals go by the names of its own columns, so the map from field to key
    // repeats each name.
    std::vector<double> tr, tb;
    std::map<QString, double> got, bare;
    int rows = 0, bareRows = 0;
    for (int r = 0; r < rounds; ++r) {
      TfrmUslLstR1 form(QStringLiteral("UslLstR1.fr3"));
      form.SetDatabase(&bench.Db);
      QElapsedTimer t;
      t.start();
      // The three switches are off here and in the SourceSql call below; they have to agree, or
      // the bare statements would cover other rows than the form.
      if (!form.PrepareData(false, false, beg, end, false)) {
        std::printf("obsl: TfrmUslLstR1 failed\n");
        return 1;
      }
      tr.push_back(double(t.elapsed()));
      rows = form.clDSRep->RecordCount();
      got = sums(form.clDSRep.get(),
                 {{"SM_VISUSL_QTY", "SM_VISUSL_QTY"}, {"CNT_PRSSL_ID", "CNT_PRSSL_ID"}, {"CNT_PRSCS_CD", "CNT_PRSCS_CD"}});
      form.CloseData();
      bare.clear();
      bareRows = 0;
      double ms = 0;
      // The form's three sources are run one after another into the same totals, and their times
      // are added.
      for (int src = 0; src < 3; ++src)
        ms += BenchUslCntBare(obj, TfrmUslLstR1::SourceSql(src, false, false, false), bindPeriod, bare, bareRows);
      tb.push_back(ms);
      std::printf("  round %d: TfrmUslLstR1 %.0f ms, bare source statements %.0f ms\n", r + 1, tr.back(), tb.back());
    }
    bool equal = true;
    // The same comparison in hundredths as for the first form, over the three keys that sums has
    // filled.
    for (const auto& [key, value] : got) equal = equal && std::llround(value * 100) == std::llround(bare[key] * 100);
    allEqual = allEqual && equal;
    const double a = Median(tr), b = Median(tb);
    std::printf("bench_userreports obsl TfrmUslLstR1: %.0f ms (%d rows; quantity %.0f, cases %.0f, courses %.0f) vs its "
                "three bare source statements %.0f ms (%d rows): %.2f x (target: within 1.5 x), totals %s\n",
                a, rows, got[QStringLiteral("SM_VISUSL_QTY")], got[QStringLiteral("CNT_PRSSL_ID")],
                got[QStringLiteral("CNT_PRSCS_CD")], b, bareRows, b > 0 ? a / b : 0.0, equal ? "equal" : "NOT EQUAL");
  }
  return allEqual ? 0 : 2;
}

int main(int argc, char** argv) {
  // Without buffering each line appears as soon as it is printed, so a long run shows its progress
  // and a crash does not swallow the last lines.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // The platform must be chosen before QApplication is constructed, which reads it. A value
  // already set is respected, so the windows can be watched on a real screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the builder shows its progress window
  const int rounds = BenchRounds(argc, argv, 2, 3);
  // Arguments go by position: to name a stage, the reference script, the rounds and the records
  // must be given before it, even where the stage does not use them.
  const QString stage = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
  // The stages named here run alone and return their own exit code. "dspmove" and any unknown name
  // fall through to the code below.
  if (stage == u"salary") return RunSalary(argc, argv, rounds);
  // atoi gives 0 for a text that is not a number, so such an argument becomes the minimum of 100
  // and not the default; the default applies when the argument is absent.
  if (stage == u"lists") return RunLists(argc, argv, rounds, argc > 5 ? std::max(100, std::atoi(argv[5])) : 100000);
  if (stage == u"prslst") return RunPrsLst(argc, argv, rounds, argc > 5 ? std::max(100, std::atoi(argv[5])) : 100000);
  if (stage == u"obsl") return RunObsl(argc, argv, rounds, argc > 5 ? std::max(100, std::atoi(argv[5])) : 1000000);
  if (stage == u"uslcnt") return RunUslCnt(argc, argv, rounds, argc > 5 ? std::max(100, std::atoi(argv[5])) : 1000000);
  if (stage == u"prscnt") return RunPrsCnt(argc, argv, rounds, argc > 5 ? std::max(100, std::atoi(argv[5])) : 1000000);
  if (stage == u"kvd")
    return RunKvd(argc, argv, rounds, argc > 5 ? std::max(100, std::atoi(argv[5])) : 1000000,
                  argc > 6 ? QString::fromLocal8Bit(argv[6]) : QString());
  // At least two records, which make one patient with ten visits.
  const int records = argc > 3 ? std::max(2, std::atoi(argv[3])) : 40000;
  const QDate beg(2024, 1, 1), end(2024, 12, 31);
  // The 20 districts of FillDsp, where a patient's district is MOD(I, 20) + 1, so the filter is
  // part of the statement but leaves no district out.
  const QString uch = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");

  // The full data: the builder against its statements run bare.
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  if (!BenchTimedFill("dspmove", records, "records", [&] { FillDsp(bench.Db, records); })) return 1;
  TDtMdObj d(nullptr, &bench.Db);
  TDtMdBrindle dm(nullptr, &d);
  std::vector<double> calc, bare;
  qint64 checksum = 0;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    // The table belongs to this round's build; its checksum is taken below, outside the timer.
    TClientDataSet* ds = dm.OpenPrsCntDspMoveAsF12DS(uch, -1, beg, end, QString(), false);
    calc.push_back(double(t.elapsed()));
    if (!ds) {
      std::printf("dspmove: the build failed\n");
      return 1;
    }
    checksum = Checksum(ds);
    // DspMoveSqlTexts holds the statements of the build just done, so they are run after it and
    // with the same period. The list of single times is printed in the first round only.
    bare.push_back(TimeBare(d, dm.DspMoveSqlTexts, beg, end, r == 0));
    std::printf("round %d: builder %.0f ms, bare statements %.0f ms\n", r + 1, calc.back(), bare.back());
  }
  const double c = Median(calc), b = Median(bare);

  // A slice of 2,000 records: the builder against the row-by-row reference.
  TBenchDatabase slice;
  if (!slice.Open(argc, argv)) return 1;
  // 2,000 records mean 1,000 patients and 10,000 visits. The reference counts row by row, so it is
  // run on this size and not on the full one.
  FillDsp(slice.Db, 2000);
  TDtMdObj ds2(nullptr, &slice.Db);
  TDtMdBrindle dm2(nullptr, &ds2);
  std::vector<double> sliceCalc, sliceRef;
  bool equal = true;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    TClientDataSet* ds = dm2.OpenPrsCntDspMoveAsF12DS(uch, -1, beg, end, QString(), false);
    sliceCalc.push_back(double(t.elapsed()));
    if (!ds) return 1;
    // The diagnosis lists of the built rows are handed to the reference, which counts for the same
    // rows in the same order. The rows can then be compared by position, without a key.
    QStringList lists;
    std::vector<std::vector<QVariant>> got;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      lists << VarToStr(ds->FieldValue(QStringLiteral("DSUN_CD_LST")));
      std::vector<QVariant> row;
      for (const QString& c : BrindleDspCounters()) row.push_back(ds->FieldValue(c));
      got.push_back(row);
    }
    // The reference gets the same districts, period and switches as the builder above. Reading the
    // built table into got has been done before the restart and is in neither time.
    t.restart();
    const auto ref = BrindleDspF12Reference(&slice.Db, ds2.IBTrRead(), TDspRefArgs{uch, -1, beg, end, QString(), false},
                                            lists);
    sliceRef.push_back(double(t.elapsed()));
    // Besides the number, the null state must agree, since a null counter reads as 0 and would
    // otherwise pass for a zero. One difference in a round settles equal for the whole run.
    for (size_t i = 0; i < ref.size() && i < got.size(); ++i)
      for (size_t k = 0; k < ref[i].size(); ++k)
        if (VarToIntDef(ref[i][k], 0) != VarToIntDef(got[i][k], 0) || ref[i][k].isNull() != got[i][k].isNull())
          equal = false;
    std::printf("slice round %d: builder %.0f ms, row-by-row reference %.0f ms\n", r + 1, sliceCalc.back(),
                sliceRef.back());
  }
  const double sc = Median(sliceCalc), sr = Median(sliceRef);
  std::printf("bench_userreports dspmove: %d records, 20 districts, a year\n", records);
  std::printf("  OpenPrsCntDspMoveAsF12DS (median)   %8.0f ms\n", c);
  std::printf("  bare statements (median)            %8.0f ms\n", b);
  std::printf("  ratio                               %8.2f x (target: within 3x)\n", b > 0 ? c / b : 0.0);
  std::printf("  checksum of the counters            %lld\n", static_cast<long long>(checksum));
  std::printf("  slice of 2000: builder %.0f ms, reference %.0f ms, %.1f x faster (target: at least 10x)\n", sc, sr,
              sc > 0 ? sr / sc : 0.0);
  std::printf("  slice counters equal the reference: %s\n", equal ? "yes" : "NO");
  // Unequal counters end the run here with 2: the longer stages are not started, as their times
  // would not matter then.
  if (!equal) return 2;
  // A named stage is finished at this point. Without one, or with an empty text in its place, the
  // run goes on to "kvd" and "salary"; the empty text allows argument 5 to set the size of "kvd"
  // in a full run.
  if (!stage.isEmpty()) return 0;
  const int kvd = RunKvd(argc, argv, rounds, argc > 5 ? std::max(100, std::atoi(argv[5])) : 1000000);
  // The first failing stage gives the exit code, and "salary" is run only when "kvd" has returned
  // 0.
  return kvd != 0 ? kvd : RunSalary(argc, argv, rounds);
}
