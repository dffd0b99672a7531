// Re-pricing of the service programmes: RecalcPrices over 200 programmes of
// 50 items (one price look-up per item, changed rows written by bound
// updates, one commit) against one set-based UPDATE that reads the same
// prices; and the per-item price look-ups alone, the floor of the first.
// Medians of alternating rounds (3 by default, or the number given as the
// second argument); target within 5 times. Both must leave the same prices.
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMRefProgramUsl.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// The cross join in Fill makes 200 * 50 = 10,000 item rows, so each timed pass prices 10,000
// items.
constexpr int kPrograms = 200, kItems = 50;

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Opens and commits its own write transaction, so no write transaction may be open at the call.
// Timed around kSetBased, the figure covers the commit as well as the statement.
void Run(TDtMdObj& obj, const QString& sql) {
  TIBTransaction* tr = obj.IBTrWrite();
  tr->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(tr);
  BenchExec(q, sql);
  tr->Commit();
}

// 50 services with two dated prices each; programmes dated over 2020.
void Fill(TDtMdObj& obj) {
  TIBTransaction* tr = obj.IBTrWrite();
  tr->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(tr);
  BenchExec(q, "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')");
  for (int u = 1; u <= kItems; ++u) {
    BenchExec(q, QStringLiteral("INSERT INTO USL (USL_CD, USL_LEV, USL_CDE, USL_NAME, SELR_CD, USL_DT_BEG) VALUES (%1, 0, '%1', "
                                "'Услуга %1', 1, '01.01.2000')")
                     .arg(u));
    // The price encodes service and period: u * 10 from 1 January and u * 10 + 1 from 1 July, so
    // service 7 costs 70, then 71. A wrongly chosen period therefore shifts the total that Prices
    // compares.
    for (int k = 0; k < 2; ++k)
      BenchExec(q, QStringLiteral("INSERT INTO USLPRICE (USL_CD, TPP_CD, LPU_ID, CLCR_CD, USLPR_DT, USLPR_PRICE) VALUES (%1, 1, 1, "
                                  "1, '%2', %3)")
                       .arg(u)
                       .arg(k == 0 ? "01.01.2020" : "01.07.2020")
                       .arg(u * 10 + k));
  }
  q.SetSQL("INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_CD, PRGUSL_NAME, PRGUSL_DT) VALUES (:ID, :CD, 'Программа', :DT)");
  // Dates run from 2 January (p = 1) to 19 July 2020 (p = 200). Programme 182 falls on 1 July, so
  // programmes 1 to 181 take the first price and the last 19 the second.
  for (int p = 1; p <= kPrograms; ++p) {
    q.ParamByName("ID").SetAsInteger(p);
    q.ParamByName("CD").SetAsString(QString::number(p));
    q.ParamByName("DT").SetAsDate(QDate(2020, 1, 1).addDays(p));
    q.ExecQuery();
  }
  q.Close();
  // Every programme gets every service once, with payment type 1. The price column is not filled
  // here; the passes in main set it.
  BenchExec(q, QStringLiteral("INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, TPP_ID, PRGUSLITM_QTTY) SELECT P.PRGUSL_ID, U.USL_CD, "
                              "1, 1 FROM PROGRAMUSL P CROSS JOIN USL U"));
  tr->Commit();
}

// Condenses the outcome into "rows/sum" for comparing the two methods. SUM skips NULLs, so an item
// left without a price lowers the total but not the row count.
QString Prices(TDtMdObj& obj) {
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrRead());
  if (!obj.IBTrRead()->InTransaction()) obj.IBTrRead()->StartTransaction();
  q.SetSQL("SELECT COUNT(*), SUM(PRGUSLITM_PRICE) FROM PROGRAMUSLITM");
  q.ExecQuery();
  const QString r = q.Fields(0).AsString() + "/" + q.Fields(1).AsString();
  q.Close();
  // Ending the read transaction makes the next call start a new one, which sees the prices
  // committed in between.
  obj.IBTrRead()->Commit();
  return r;
}

// For each item the inner MAX finds the latest price date not after the programme's date, and the
// outer select takes the price of that date. A date equal to the programme's counts. The select
// must yield at most one row, which holds because Fill writes one price per service and date; an
// item with no match would get NULL.
const QString kSetBased = QStringLiteral(
    "UPDATE PROGRAMUSLITM I SET PRGUSLITM_PRICE = (SELECT PR.USLPR_PRICE FROM USLPRICE PR WHERE (PR.USL_CD = I.USL_ID) AND "
    "(PR.TPP_CD = I.TPP_ID) AND (PR.RGNTP_CD IS NULL) AND (PR.LPU_ID = 1) AND (PR.CLCR_CD = 1) AND (PR.USLPR_DT = (SELECT "
    "MAX(P2.USLPR_DT) FROM USLPRICE P2 WHERE (P2.USL_CD = I.USL_ID) AND (P2.TPP_CD = I.TPP_ID) AND (P2.RGNTP_CD IS NULL) AND "
    "(P2.LPU_ID = 1) AND (P2.USLPR_DT <= (SELECT PRGUSL_DT FROM PROGRAMUSL G WHERE G.PRGUSL_ID = I.PRGUSL_ID)))))");

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  Fill(obj);
  GlbVarGet(&obj);
  // Must agree with the LPU_ID of 1 that Fill writes and kSetBased has fixed in its text, or the
  // two methods would not be pricing from the same rows.
  gGlbVar->LpuId = 1;
  TDtMdRefProgramUsl dm(nullptr, &obj);
  const int rounds = BenchRounds(argc, argv, 2, 3);
  std::vector<double> recalc, setBased, lookups;
  QString recalcPrices, setPrices;
  for (int i = 0; i < rounds; ++i) {
    // Clearing is untimed and gives both methods the same start. Without it, prices left by the
    // previous pass would already be right, and RecalcPrices, which writes only changed rows,
    // would have nothing to write.
    Run(obj, "UPDATE PROGRAMUSLITM SET PRGUSLITM_PRICE = NULL");
    QElapsedTimer t;
    t.start();
    if (!dm.RecalcPrices()) {
      std::printf("RecalcPrices failed: %s\n", qPrintable(dm.LastError()));
      return 1;
    }
    recalc.push_back(Ms(t));
    recalcPrices = Prices(obj);

    Run(obj, "UPDATE PROGRAMUSLITM SET PRGUSLITM_PRICE = NULL");
    t.restart();
    Run(obj, kSetBased);
    setBased.push_back(Ms(t));
    setPrices = Prices(obj);

    t.restart();
    // Repeats the services, payment type and dates of Fill, 10,000 look-ups in all, and drops the
    // results since only the time matters.
    for (int p = 1; p <= kPrograms; ++p)
      for (int u = 1; u <= kItems; ++u) dm.ItemPrice(u, 1, QDate(2020, 1, 1).addDays(p));
    lookups.push_back(Ms(t));
  }
  GlbVarFree();
  const double r = Median(recalc), s = Median(setBased), l = Median(lookups);
  std::printf("%d programmes of %d items, median of %d rounds\n", kPrograms, kItems, rounds);
  // Compares the totals of the last round only; each round overwrites both strings.
  std::printf("same prices after both: %s (%s)\n", recalcPrices == setPrices ? "yes" : "NO", qPrintable(recalcPrices));
  std::printf("set-based UPDATE                 %8.1f ms\n", s);
  std::printf("RecalcPrices                     %8.1f ms  (recalc / set-based = %.2f, target <= 5)\n", r, r / s);
  std::printf("per-item price look-ups alone    %8.1f ms  (%.0f%% of RecalcPrices)\n", l, 100.0 * l / r);
  return 0;
}
