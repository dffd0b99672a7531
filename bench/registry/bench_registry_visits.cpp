// The stages "visits" and "cases" on one generated month.
// "visits": the registry rows of a month's visit services gathered
// set-based (100,000 services of 40,000 patients, three insurers, two
// regions; the items of compulsory insurance, budget and contracts; target
// 3 s on 8 cores, 6 s on 2), with the rows' checksum, and on a slice of
// 10,000 services of another institution the speed ratio to the row-by-row
// form, whose checksum must be the same.
// "cases": the month's 3,000 cases paid per case of four services each
// gathered set-based with their header correction (target 2 s on 8 cores,
// 4 s on 2, which is the courses' and cases' together), and the ratio to
// the row-by-row form on a slice of 300 cases; with them the month's 2,000
// courses of seller kinds 2 and 5 (500 operations) and 200 psychiatric
// courses, and the ratio of the courses to the row-by-row form on a slice
// of 200.
#include "BenchDb.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "OssidCoursesRef.h"
#include "OssidVisitsRef.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "VisitMonth.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

namespace {
constexpr int cServices = 100000, cPatients = 40000, cSlice = 10000, cCases = 3000, cCaseSlice = 300;
constexpr int cCourses = 2000, cPsyCourses = 200, cCourseSlice = 200;
constexpr int cLpu = 5, cSliceLpu = 6;

// Rows and a checksum over every written column of the item's rows but the
// identifiers (new ones in every generated month).
QString Checksum(TDtMdObj& obj, int itemId) {
  QStringList cols;
  for (const QString& c : OssidRowColumns())
    if (!c.endsWith(QLatin1String("_UUID"))) cols << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(64)), '~')").arg(c);
  TIBSQL* q = obj.RunShared(QStringLiteral("SELECT COUNT(*), SUM(MOD(HASH(%1), 1000000007)) FROM REESTR WHERE "
                                           "OSSIDHDITM_ID = :ID")
                                .arg(cols.join(QStringLiteral(" || '|' || "))),
                            {{QStringLiteral("ID"), itemId}}, true);
  const QString sum = QStringLiteral("%1 rows, checksum %2").arg(q->Fields(0).AsString(), q->Fields(1).AsString());
  q->Close();
  return sum;
}

enum class TStep { Visits, Cases, Courses };

// One item gathered in its own transaction (kept, or rolled back), in ms.
double Gather(TDtMdObj& obj, TDtMdOssidIB& module, const TOssidHdItmParam& item, TStep step, bool byRow, bool keep,
              QString& checksum) {
  QStringList errors;
  int counter = 0;
  QString error;
  obj.IBTrWrite()->StartTransaction();
  QElapsedTimer t;
  t.start();
  bool ok = false;
  if (step == TStep::Visits)
    ok = byRow ? LoadVisitsByRow(module, &obj, item, errors, counter, error) : module.LoadVisits(item, errors, counter);
  else if (step == TStep::Cases)
    ok = (byRow ? LoadCasesByRow(module, &obj, item, errors, counter, error) : module.LoadCases(item, errors, counter)) &&
         module.CorrCaseHeaders(item.Id);
  else {
    ok = true;
    for (int selrCd : {2, 5})
      ok = ok && (byRow ? LoadCoursesByRow(module, &obj, item, selrCd, errors, counter, error)
                        : module.LoadCourses(item, selrCd, errors, counter));
    ok = ok && (byRow || module.LoadPsyCourses(item, counter, errors));
  }
  const double ms = t.nsecsElapsed() / 1e6;
  if (!ok) std::printf("failed: %s\n", qPrintable(byRow ? error : module.LastError()));
  checksum = Checksum(obj, item.Id) + QStringLiteral(", %1 error lines").arg(errors.size());
  if (keep)
    obj.IBTrWrite()->Commit();
  else
    obj.IBTrWrite()->Rollback();
  return ms;
}
}  // namespace

bool BenchVisits(int argc, char** argv) {
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return false;
  TDtMdObj obj(nullptr, &bench.Db);
  FillVisitMonth(obj, VisitBooksSql(cPatients) + VisitMonthSql(cLpu, 1, cServices, cPatients) +
                      VisitMonthSql(cSliceLpu, 200000, cSlice, cPatients) +
                      CaseMonthSql(cLpu, 1, cCases, cPatients, 300000) +
                      CaseMonthSql(cSliceLpu, 10000, cCaseSlice, cPatients, 400000) +
                      CourseMonthSql(cLpu, 1, cCourses, cPsyCourses, cPatients, true) +
                      CourseMonthSql(cSliceLpu, 100000, cCourseSlice, 0, cPatients, false));
  TDtMdOssidIB module(nullptr, &obj);
  const int cores = QThread::idealThreadCount();
  const double limit = cores >= 8 ? 3000 : 6000;
  std::printf("visits: %d services of %d patients, %d cores\n", cServices, cPatients, cores);
  double all = 0;
  int id = 0;
  for (const QVariant& tpp : {QVariant(cVisitMonthOms), QVariant(cVisitMonthBudget), VarNull()}) {
    QString sum;
    const double ms = Gather(obj, module, VisitMonthItem(++id, cLpu, tpp), TStep::Visits, false, true, sum);
    all += ms;
    std::printf("  item %-22s %10.1f ms  %s\n",
                qPrintable(VarIsNull(tpp) ? QStringLiteral("contracts") : QStringLiteral("payment type %1").arg(tpp.toInt())),
                ms, qPrintable(sum));
  }
  std::printf("%-46s %10.1f ms%s\n", "visits (the month's three items)", all, all <= limit ? "" : "  (over the target)");
  QString setSum, rowSum;
  const TOssidHdItmParam slice = VisitMonthItem(10, cSliceLpu, cVisitMonthOms);
  auto compare = [&](const char* what, int count, TStep step, int itemId) {
    QString setSum, rowSum;
    const TOssidHdItmParam slice = VisitMonthItem(itemId, cSliceLpu, cVisitMonthOms);
    const double setMs = Gather(obj, module, slice, step, false, false, setSum);
    const double rowMs = Gather(obj, module, slice, step, true, false, rowSum);
    std::printf("slice of %d %s: set-based %.1f ms, row by row %.1f ms, ratio %.1f; %s%s\n", count, what, setMs, rowMs,
                rowMs / setMs, qPrintable(setSum), setSum == rowSum ? " (equal)" : qPrintable(" DIFFERENT: " + rowSum));
    return setSum == rowSum;
  };
  const bool visitsEqual = compare("services", cSlice, TStep::Visits, 10);
  // The cases and the courses of the month: items of compulsory insurance and budget.
  auto month = [&](const char* what, TStep step) {
    double total = 0;
    for (const QVariant& tpp : {QVariant(cVisitMonthOms), QVariant(cVisitMonthBudget)}) {
      QString sum;
      const double ms = Gather(obj, module, VisitMonthItem(++id, cLpu, tpp), step, false, true, sum);
      total += ms;
      std::printf("  %s, payment type %-*d %10.1f ms  %s\n", what, int(16 - qstrlen(what)), tpp.toInt(), ms,
                  qPrintable(sum));
    }
    return total;
  };
  const double cases = month("cases", TStep::Cases);
  const double courses = month("courses", TStep::Courses);
  const double casesLimit = cores >= 8 ? 2000 : 4000;
  std::printf("%-46s %10.1f ms%s\n", "courses and cases (cases corrected)", cases + courses,
              cases + courses <= casesLimit ? "" : "  (over the target)");
  const bool casesEqual = compare("cases", cCaseSlice, TStep::Cases, 11);
  // The slice has no psychiatric courses: the row-by-row form covers kinds 2 and 5.
  const bool coursesEqual = compare("courses", cCourseSlice, TStep::Courses, 12);
  GlbVarFree();
  return all <= limit && cases + courses <= casesLimit && visitsEqual && casesEqual && coursesEqual;
}
