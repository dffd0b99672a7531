// The stage "calc": the month of the stage "visits" (100,000 visit services
// of 40,000 patients and 3,000 cases paid per case) calculated with
// CalcOssidHdItmLst over its three items (compulsory insurance, budget,
// contracts), each item in its own transaction, with every step's time as
// the run logs it (target 10 s on 8 cores, 20 s on 2); then again with the
// rows attached to an account, which the rerun must attach again.
// With "--reference" the month is then calculated again by the row-by-row
// forms of the tests (gathering, prices and sums, kinds of criteria 2 and
// 9), item by item as the run does, and the checksums of both forms' rows
// must be equal.
#include "BenchDb.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidCoursesRef.h"
#include "OssidHdItm.h"
#include "OssidKindRef.h"
#include "OssidPriceRef.h"
#include "OssidVisitsRef.h"
#include "UnGlbVar.h"
#include "VisitMonth.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr int cServices = 100000, cPatients = 40000, cCases = 3000, cLpu = 5;

// Prints the run's log lines as they close, with the milliseconds.
class TPrintProgress : public TOssidProgress {
public:
  void AddLogLine(const QString& text) override {
    FLast = text;
    FStep.start();
  }
  void CloseLogLine(const QString& elapsed) override {
    // Padded as text: the step names are Cyrillic, several bytes a letter.
    const QString name = FLast.endsWith(QLatin1String("...")) ? FLast.chopped(3) : FLast;
    std::printf("    %s %9.1f ms (%s)\n", qPrintable(name.leftJustified(46)), FStep.nsecsElapsed() / 1e6,
                qPrintable(elapsed.mid(2)));
  }
  void SetItemLabel(const QString& text) override { std::printf("  %s\n", qPrintable(text)); }
  void StepItem() override {}
  void StepAll() override {}

private:
  QString FLast;
  QElapsedTimer FStep;
};

double Run(TDtMdOssidIB& module, bool& ok) {
  QStringList errors;
  QElapsedTimer t;
  t.start();
  ok = module.CalcOssidHdItmLst(QStringLiteral("1,2,3"), true, errors);
  const double ms = t.nsecsElapsed() / 1e6;
  std::printf("  %d error lines\n", int(errors.size()));
  return ms;
}

// The rows of the month's items and a checksum over every written column
// but the generated identifiers.
QString Checksum(TDtMdObj& obj) {
  QStringList cols;
  for (const QString& c : OssidRowColumns())
    if (!c.endsWith(QLatin1String("_UUID"))) cols << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(64)), '~')").arg(c);
  obj.IBTrWrite()->StartTransaction();
  TIBSQL* q = obj.RunShared(QStringLiteral("SELECT COUNT(*), SUM(MOD(HASH(%1), 1000000007)) FROM REESTR WHERE "
                                           "OSSIDHDITM_ID IN (1, 2, 3)")
                                .arg(cols.join(QStringLiteral(" || '|' || "))),
                            {}, true);
  const QString sum = QStringLiteral("%1 rows, checksum %2").arg(q->Fields(0).AsString(), q->Fields(1).AsString());
  q->Close();
  obj.IBTrWrite()->Commit();
  return sum;
}

void Exec(TDtMdObj& obj, const QString& sql, const TSqlParams& params) { obj.RunShared(sql, params, true)->Close(); }

// The rows of one item made anew by the row-by-row forms in the order of
// the run's steps (no accounts kept); false with the text.
bool ReferenceItem(TDtMdObj& obj, TDtMdOssidIB& module, int id, QString& error) {
  TOssidHdItmParam item;
  if (!module.LoadOssidHdItmParam(id, item)) {
    error = module.LastError();
    return false;
  }
  const TSqlParams key = {{QStringLiteral("ID"), id}};
  QStringList errors;
  int counter = 0;
  obj.IBTrWrite()->StartTransaction();
  Exec(obj, QStringLiteral("DELETE FROM REESTR WHERE OSSIDHDITM_ID = :ID"), key);
  Exec(obj, QStringLiteral("EXECUTE PROCEDURE SET_NULL_OSSIDHDITM_ID(:ID)"), key);
  std::vector<int> sellers;
  TIBSQL* q = obj.RunShared(QStringLiteral("SELECT DISTINCT SELR_CD FROM USL WHERE SELR_CD IS NOT NULL ORDER BY 1"), {},
                            true);
  for (; !q->Eof(); q->Next()) sellers.push_back(q->Fields(0).AsInteger());
  q->Close();
  bool ok = true;
  for (int seller : sellers) {
    if (seller == 1) ok = ok && LoadVisitsByRow(module, &obj, item, errors, counter, error);
    else if (seller == 2 || seller == 5) ok = ok && LoadCoursesByRow(module, &obj, item, seller, errors, counter, error);
    else if (seller == 4) ok = ok && LoadPsyCoursesByRow(module, &obj, item, counter, errors, error);
    else if (seller == 3) {
      ok = ok && LoadCasesByRow(module, &obj, item, errors, counter, error);
      if (ok && !module.CorrCaseHeaders(id)) {
        error = module.LastError();
        ok = false;
      }
    }
  }
  if (ok) {
    Exec(obj, QStringLiteral("UPDATE REESTR SET DT_BEG = CAST(VIS_DT AS DATE), DT_END = CAST(VIS_DT AS DATE) WHERE "
                             "(OSSIDHDITM_ID = :ID) AND (SELR_CD = 1) AND (RGNTP_CD = 2)"),
         key);
    ok = SetPriceByRow(module, &obj, item, errors, error);
  }
  if (ok) {
    Exec(obj, QStringLiteral("UPDATE REESTR SET OSSIDTP_CD = NULL WHERE OSSIDHDITM_ID = :ID"), key);
    ok = SetOssidTpByCritByRow(&obj, id, 1, error) && SetOssidTpByCritByRow(&obj, id, 2, error);
  }
  if (ok)
    obj.IBTrWrite()->Commit();
  else
    obj.IBTrWrite()->Rollback();
  return ok;
}

int Count(TDtMdObj& obj, const QString& sql) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL* q = obj.RunShared(sql, {}, true);
  const int n = q->Fields(0).AsInteger();
  q->Close();
  obj.IBTrWrite()->Commit();
  return n;
}
}  // namespace

bool BenchCalc(int argc, char** argv) {
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return false;
  TDtMdObj obj(nullptr, &bench.Db);
  QStringList items;
  int id = 0;
  for (const char* tpp : {"1", "2", "NULL"})
    items += QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, "
                            "OSSIDHDITM_DT_END, OSSIDHDITM_LEV) VALUES (%1, %2, %3, %4, '2024-03-01', '2024-03-31', 0)")
                 .arg(++id)
                 .arg(cVisitMonthHd)
                 .arg(cLpu)
                 .arg(QLatin1String(tpp));
  FillVisitMonth(obj, VisitBooksSql(cPatients) + VisitMonthSql(cLpu, 1, cServices, cPatients) +
                      CaseMonthSql(cLpu, 1, cCases, cPatients, 300000) + items +
                      QStringList{QStringLiteral("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, "
                                                 "OSSIDACCTP_ID) VALUES (500, 1, 0)")});
  TDtMdOssidIB module(nullptr, &obj);
  TPrintProgress progress;
  module.SetProgressWnd(&progress);
  const int cores = QThread::idealThreadCount();
  const double limit = cores >= 8 ? 10000 : 20000;
  std::printf("calculation: %d services and %d cases of %d patients, %d cores\n", cServices, cCases, cPatients, cores);
  bool ok = false;
  const double first = Run(module, ok);
  std::printf("%-46s %10.1f ms%s\n", "calculation (the month's three items)", first,
              first <= limit ? "" : "  (over the target)");
  bool same = true;
  if (std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--reference") == 0; })) {
    const QString setSum = Checksum(obj);
    QElapsedTimer t;
    t.start();
    QString error;
    for (int item = 1; item <= 3 && same; ++item)
      if (!ReferenceItem(obj, module, item, error)) {
        std::printf("row by row failed: %s\n", qPrintable(error));
        same = false;
      }
    const QString rowSum = Checksum(obj);
    same = same && setSum == rowSum;
    std::printf("row-by-row forms %.1f ms; set-based %s, row by row %s%s\n", t.nsecsElapsed() / 1e6,
                qPrintable(setSum), qPrintable(rowSum), same ? " (equal)" : " (DIFFERENT)");
  }
  const int rows = Count(obj, QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 1 AND PRSSL_CLOSED = 1"));
  obj.IBTrWrite()->StartTransaction();
  obj.RunShared(QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = 500 WHERE OSSIDHDITM_ID = 1 AND PRSSL_CLOSED = 1"), {},
                true)
      ->Close();
  obj.IBTrWrite()->Commit();
  bool again = false;
  const double second = Run(module, again);
  const int rerun = Count(obj, QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID = 1 AND PRSSL_CLOSED = 1"));
  const int attached = Count(obj, QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDACC_ID = 500 AND PRSSL_CLOSED = 1"));
  std::printf("%-46s %10.1f ms%s; %d of %d rows (%d before) attached again%s\n", "recalculation with an account",
              second, second <= limit ? "" : "  (over the target)", attached, rerun, rows,
              again ? "" : " (THE RUN FAILED)");
  GlbVarFree();
  return ok && again && same && first <= limit && second <= limit && attached == rows && rerun == rows;
}
