// The stage "kinds": the registry kinds of the gathered month of the stage
// "visits" (100,000 visit services of 40,000 patients, 3,000 cases paid per
// case, 2,000 courses and 200 psychiatric ones, all of one compulsory-
// insurance item) under 10 registry kinds on 8 criteria, cleared and
// assigned for region types 1 and 2 as the calculation does (the median of
// the rounds, each rolled back); then, on a slice of 10,000 services of
// another institution with only the kinds of criteria 2 and 9 enabled, the
// ratio to the row-by-row form, whose kinds must be the same.
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "OssidKindRef.h"
#include "UnGlbVar.h"
#include "VisitMonth.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <iterator>

namespace {
constexpr int cServices = 100000, cPatients = 40000, cSlice = 10000, cCases = 3000, cCourses = 2000, cPsy = 200;
constexpr int cLpu = 5, cSliceLpu = 6;

// Kinds: code, criterion, priority, service type, SNILS flag, parameter
// columns and values.
struct TBenchKind {
  // Cols and Values are pasted into the SQL as they stand, so both lists need the same length and
  // order, and text values bring their own quotes. A null Cols means the kind gets no parameter
  // row.
  int Code, Crit, Prty, UslTp, Snils;
  const char *Cols, *Values;
};
// Kinds of one criterion must repeat its priority, since the criterion row is written once per
// kind and the last one wins: 8 and 9 both give criterion 7 priority 6.
const TBenchKind cKinds[] = {
    {1, 2, 1, 3, 0, "SCST_ID", "1"},
    {2, 2, 1, 1, 1, "SCST_ID", "2"},
    {3, 9, 2, 3, 0, "USL_ID, PRS_SEX, VISGL_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "401, 'Ж', 1, 0, 99"},
    {4, 3, 3, 3, 0, "PRVLG_ID", "7"},
    {5, 1, 4, 3, 0, "DSUN_CD, USL_ID", "'I10', 400"},
    {6, 4, 4, 2, 0, "DSUN_CD", "'E11.9'"},
    {7, 5, 5, 1, 0, "USL_ID", "404"},
    {8, 7, 6, 3, 0, "VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "0, 17.11"},
    {9, 7, 6, 2, 0, "VIS_AGE_EXT_BEG, VIS_AGE_EXT_END", "65, 120"},
    {10, 6, 7, 3, 0, nullptr, nullptr},
};

// Gives two statements per kind and a third where it has parameters, 29 for the ten kinds. The
// criterion comes first, then the kind, then its parameters, so each row follows the one it refers
// to.
QStringList KindsSql() {
  QStringList sql;
  for (const TBenchKind& k : cKinds) {
    // Criteria 2 and 7 occur twice in the table; the second pass updates the row where a plain
    // INSERT would add it again.
    sql << QStringLiteral("UPDATE OR INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) "
                          "VALUES (%1, %2, 1) MATCHING (OSSIDTPCRT_ID)")
               .arg(k.Crit)
               .arg(k.Prty)
        << QStringLiteral("INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTPCRT_ID, USLTP_ID, OSSIDTP_SNILS_REQ, "
                          "OSSIDTP_ENABLED) VALUES (%1, %2, %3, %4, 1)")
               .arg(k.Code)
               .arg(k.Crit)
               .arg(k.UslTp)
               .arg(k.Snils);
    // Kind 8 becomes (OSSIDTP_CD, VIS_AGE_EXT_BEG, VIS_AGE_EXT_END) VALUES (8, 0, 17.11). The
    // values are read as UTF-8 because kind 3 holds a Cyrillic letter.
    if (k.Cols)
      sql << QStringLiteral("INSERT INTO OSSIDTPPRM (OSSIDTP_CD, %1) VALUES (%2, %3)")
                 .arg(QLatin1String(k.Cols))
                 .arg(k.Code)
                 .arg(QString::fromUtf8(k.Values));
  }
  return sql;
}

// Runs in the write transaction the caller has started, so the caller's rollback undoes it.
void Exec(TDtMdObj& obj, const QString& sql) { obj.RunShared(sql, {}, true)->Close(); }

// Rows with a kind and a checksum of every row's kind, on the write transaction.
QString KindSum(TDtMdObj& obj, int itemId) {
  // A NULL in a concatenation makes the whole text NULL, and SUM would skip that row; hence the
  // COALESCE on the nullable parts. The sum doesn't depend on row order, and the modulus keeps
  // 100,000 terms below about 1e14.
  TIBSQL* q = obj.RunShared(
      QStringLiteral("SELECT COUNT(*), COUNT(OSSIDTP_CD), SUM(MOD(HASH(OSSID_CASE_ID || '|' || SELR_CD || '|' || "
                     "PRSSL_CLOSED || '|' || COALESCE(VISUSL_ID, 0) || '|' || COALESCE(PRSCSOP_ID, 0) || '|' || "
                     "COALESCE(CAST(DT_BEG AS VARCHAR(10)), '') || '|' || COALESCE(USL_ID_OSSID, 0) || '|' || "
                     "COALESCE(OSSIDTP_CD, 0)), 1000000007)) FROM REESTR WHERE OSSIDHDITM_ID = :ID"),
      {{QStringLiteral("ID"), itemId}}, true);
  const QString sum = QStringLiteral("%1 of %2 rows with a kind, checksum %3")
                          .arg(q->Fields(1).AsString(), q->Fields(0).AsString(), q->Fields(2).AsString());
  q->Close();
  return sum;
}
}  // namespace

// The result depends on the steps succeeding and on equal checksums; the timings are only printed.
bool BenchKinds(int argc, char** argv) {
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return false;
  TDtMdObj obj(nullptr, &bench.Db);
  FillVisitMonth(obj, VisitBooksSql(cPatients) + VisitMonthSql(cLpu, 1, cServices, cPatients) +
                      VisitMonthSql(cSliceLpu, 200000, cSlice, cPatients) +
                      CaseMonthSql(cLpu, 1, cCases, cPatients, 300000) +
                      CourseMonthSql(cLpu, 1, cCourses, cPsy, cPatients, true) + KindMonthSql() +
                      KindsSql());
  TDtMdOssidIB module(nullptr, &obj);
  const TOssidHdItmParam month = VisitMonthItem(1, cLpu, cVisitMonthOms), slice = VisitMonthItem(2, cSliceLpu, cVisitMonthOms);
  QStringList errors;
  int counter = 0;
  obj.IBTrWrite()->StartTransaction();
  // The chain stops at the first step that fails, so LastError below belongs to that step. The
  // slice gets visits only.
  bool ok = module.LoadVisits(month, errors, counter) && module.LoadCases(month, errors, counter) &&
            module.CorrCaseHeaders(month.Id) && module.LoadCourses(month, 2, errors, counter) &&
            module.LoadCourses(month, 5, errors, counter) && module.LoadPsyCourses(month, counter, errors) &&
            module.LoadVisits(slice, errors, counter);
  if (!ok) std::printf("gathering failed: %s\n", qPrintable(module.LastError()));
  // The gathered rows must be committed here, as every later run rolls back to this state.
  obj.IBTrWrite()->Commit();

  const int cores = QThread::idealThreadCount();
  const int rounds = BenchRounds(argc, argv, 3);
  std::printf("kinds: %d registry kinds, %d cores\n", int(std::size(cKinds)), cores);
  std::vector<double> times;
  QString sum;
  for (int r = 0; r < rounds && ok; ++r) {
    obj.IBTrWrite()->StartTransaction();
    QElapsedTimer t;
    t.start();
    try {
      module.SetOssidTp(month);
    } catch (const std::exception& e) {
      std::printf("failed: %s\n", e.what());
      ok = false;
    }
    // Taken before KindSum, so the checksum query isn't timed.
    times.push_back(t.nsecsElapsed() / 1e6);
    sum = KindSum(obj, month.Id);
    // Puts the rows back without their new kinds, so that each round does the same work.
    obj.IBTrWrite()->Rollback();
  }
  const double all = Median(times);
  std::printf("%-46s %10.1f ms (median of %d; %s)\n", "kinds (the gathered month)", all, rounds, qPrintable(sum));

  // The slice under the kinds of criteria 2 and 9 alone.
  auto run = [&](bool byRow, QString& slicesum) {
    obj.IBTrWrite()->StartTransaction();
    // Done before the timer starts and undone by the rollback; it leaves both forms the same kinds
    // to assign.
    Exec(obj, QStringLiteral("UPDATE OSSIDTYPE SET OSSIDTP_ENABLED = 0 WHERE OSSIDTPCRT_ID NOT IN (2, 9)"));
    QElapsedTimer t;
    t.start();
    QString err;
    try {
      if (byRow) {
        // The row-by-row calls need the old kinds cleared first, and this counts in their time.
        // The 2 is the slice's item number and must change with it.
        Exec(obj, QStringLiteral("UPDATE REESTR SET OSSIDTP_CD = NULL WHERE OSSIDHDITM_ID = 2 AND OSSIDTP_CD IS NOT NULL"));
        // A failure in the first call skips the second, so err keeps the message of the one that
        // failed.
        if (!SetOssidTpByCritByRow(&obj, slice.Id, 1, err) || !SetOssidTpByCritByRow(&obj, slice.Id, 2, err))
          std::printf("row by row failed: %s\n", qPrintable(err));
      } else {
        module.SetOssidTp(slice);
      }
    } catch (const std::exception& e) {
      std::printf("failed: %s\n", e.what());
    }
    const double ms = t.nsecsElapsed() / 1e6;
    slicesum = KindSum(obj, slice.Id);
    obj.IBTrWrite()->Rollback();
    return ms;
  };
  QString setSum, rowSum;
  const double setMs = run(false, setSum);
  const double rowMs = run(true, rowSum);
  // The floor of 0.1 ms avoids a division by zero: 40 ms against 0 prints a ratio of 400.
  std::printf("slice of %d services, criteria 2 and 9: set-based %.1f ms, row by row %.1f ms, ratio %.1f; %s%s\n",
              cSlice, setMs, rowMs, rowMs / std::max(setMs, 0.1), qPrintable(setSum),
              setSum == rowSum ? " (equal)" : qPrintable(" DIFFERENT: " + rowSum));
  GlbVarFree();
  return ok && setSum == rowSum;
}
