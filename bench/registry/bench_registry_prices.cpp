// The stage "prices": the month of the stage "visits" (100,000 visit
// services of 40,000 patients, 3,000 cases paid per case, 2,000 courses of
// seller kinds 2 and 5 and 200 psychiatric courses) gathered set-based into
// the items of compulsory insurance and budget, with the price books of the
// tests' generated month; then the price step (prices, coefficient periods
// and sums) over both items, each round rolled back, the median of the
// rounds (target, with the stage "kinds": 2 s on 8 cores, 4 s on 2); and on
// a slice of about 10,000 rows of another institution the ratio to the
// row-by-row form, whose rows must be the same.
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "OssidPriceRef.h"
#include "PriceMonth.h"
#include "UnGlbVar.h"
#include "VisitMonth.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <vector>

namespace {
constexpr int cServices = 100000, cPatients = 40000, cCases = 3000, cCourses = 2000, cPsyCourses = 200;
constexpr int cSliceServices = 8000, cSliceCases = 200, cSliceCourses = 100;
constexpr int cLpu = 5, cSliceLpu = 6, cSliceItem = 10;

// The item's rows gathered and kept.
bool Gather(TDtMdObj& obj, TDtMdOssidIB& module, const TOssidHdItmParam& item) {
  QStringList errors;
  int counter = 0;
  obj.IBTrWrite()->StartTransaction();
  const bool ok = module.LoadVisits(item, errors, counter) && module.LoadCases(item, errors, counter) &&
                  module.CorrCaseHeaders(item.Id) && module.LoadCourses(item, 2, errors, counter) &&
                  module.LoadCourses(item, 5, errors, counter) && module.LoadPsyCourses(item, counter, errors);
  if (!ok) std::printf("gathering failed: %s\n", qPrintable(module.LastError()));
  obj.IBTrWrite()->Commit();
  return ok;
}

// The rows of the items with a checksum over their keys and priced values.
QString Checksum(TDtMdObj& obj, const QString& items) {
  TIBSQL* q = obj.RunShared(
      QStringLiteral("SELECT COUNT(*), SUM(MOD(HASH(COALESCE(CAST(PRS_CD AS VARCHAR(12)), '~') || '|' || "
                     "COALESCE(CAST(USL_ID_OSSID AS VARCHAR(12)), '~') || '|' || COALESCE(CAST(VISMD_CD AS "
                     "VARCHAR(12)), '~') || '|' || COALESCE(CAST(PRSCS_CD AS VARCHAR(12)), '~') || '|' || "
                     "COALESCE(CAST(PRSSL_ID AS VARCHAR(12)), '~') || '|' || PRSSL_CLOSED || '|' || "
                     "COALESCE(CAST(CLCR_CD AS VARCHAR(12)), '~') || '|' || COALESCE(CAST(USLPR_PRICE AS VARCHAR(24)), "
                     "'~') || '|' || COALESCE(CAST(PRSCS_PRICE AS VARCHAR(24)), '~') || '|' || COALESCE(CAST(USL_SM AS "
                     "VARCHAR(24)), '~')), 1000000007)) FROM REESTR WHERE OSSIDHDITM_ID IN (%1)")
          .arg(items),
      {}, true);
  const QString sum = QStringLiteral("%1 rows, checksum %2").arg(q->Fields(0).AsString(), q->Fields(1).AsString());
  q->Close();
  return sum;
}

// The price step over the items in one transaction rolled back, in ms.
double Price(TDtMdObj& obj, TDtMdOssidIB& module, const std::vector<const TOssidHdItmParam*>& items, bool byRow,
             QString& checksum, int& errorLines) {
  QStringList errors;
  QStringList ids;
  obj.IBTrWrite()->StartTransaction();
  QElapsedTimer t;
  t.start();
  for (const TOssidHdItmParam* item : items) {
    QString error;
    const bool ok = byRow ? SetPriceByRow(module, &obj, *item, errors, error) : module.SetPrice(*item, errors);
    if (!ok) std::printf("prices failed: %s\n", qPrintable(byRow ? error : module.LastError()));
    ids << QString::number(item->Id);
  }
  const double ms = t.nsecsElapsed() / 1e6;
  checksum = Checksum(obj, ids.join(QLatin1Char(',')));
  errorLines = int(errors.size());
  obj.IBTrWrite()->Rollback();
  return ms;
}
}  // namespace

bool BenchPrices(int argc, char** argv) {
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return false;
  TDtMdObj obj(nullptr, &bench.Db);
  FillVisitMonth(obj, VisitBooksSql(cPatients) + VisitMonthSql(cLpu, 1, cServices, cPatients) +
                      CaseMonthSql(cLpu, 1, cCases, cPatients, 300000) +
                      CourseMonthSql(cLpu, 1, cCourses, cPsyCourses, cPatients, true) +
                      VisitMonthSql(cSliceLpu, 200000, cSliceServices, cPatients) +
                      CaseMonthSql(cSliceLpu, 10000, cSliceCases, cPatients, 400000) +
                      CourseMonthSql(cSliceLpu, 100000, cSliceCourses, 0, cPatients, false) +
                      PriceCoursesSql() + PriceBookSql(cLpu) + PriceBookSql(cSliceLpu));
  TDtMdOssidIB module(nullptr, &obj);
  const TOssidHdItmParam oms = VisitMonthItem(1, cLpu, cVisitMonthOms), budget = VisitMonthItem(2, cLpu, cVisitMonthBudget);
  const TOssidHdItmParam slice = VisitMonthItem(cSliceItem, cSliceLpu, cVisitMonthOms);
  if (!Gather(obj, module, oms) || !Gather(obj, module, budget) || !Gather(obj, module, slice)) return false;
  const int cores = QThread::idealThreadCount();
  const double limit = cores >= 8 ? 2000 : 4000;
  std::printf("prices: the gathered month of %d services, %d cases and %d courses, %d cores\n", cServices, cCases,
              cCourses + cPsyCourses, cores);
  GlbVarGet(&obj)->LpuId = cLpu;
  const int rounds = BenchRounds(argc, argv, 3, 3);
  std::vector<double> times;
  QString sum;
  int lines = 0;
  for (int r = 0; r < rounds; ++r) times.push_back(Price(obj, module, {&oms, &budget}, false, sum, lines));
  const double all = Median(times);
  std::printf("%-46s %10.1f ms%s (%s, %d error lines, median of %d)\n", "prices (the month's two items)", all,
              all <= limit ? "" : "  (over the target alone)", qPrintable(sum), lines, rounds);
  GlbVarGet(&obj)->LpuId = cSliceLpu;
  QString setSum, rowSum;
  int setLines = 0, rowLines = 0;
  const double setMs = Price(obj, module, {&slice}, false, setSum, setLines);
  const double rowMs = Price(obj, module, {&slice}, true, rowSum, rowLines);
  const bool equal = setSum == rowSum && setLines == rowLines;
  std::printf("slice: set-based %.1f ms, row by row %.1f ms, ratio %.1f; %s, %d error lines%s\n", setMs, rowMs,
              rowMs / setMs, qPrintable(setSum), setLines,
              equal ? " (equal)" : qPrintable(QStringLiteral(" DIFFERENT: %1, %2 error lines").arg(rowSum).arg(rowLines)));
  GlbVarFree();
  return all <= limit && equal;
}
