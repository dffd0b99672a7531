// bench_datacheck: the data-check run's own cost (progress window, section
// header and the name look-up per hit) over a year of records for 100,000
// patients with about 1 % planted hits. Two checks of group 8 stand in for
// the group's checks: visits of completed cases without a service code, and
// completed cases whose begin date is not their first visit's date. Each
// round times ExecChecks with the group selected against the floor: the
// same two main SELECTs run bare on the same connection and fetched to the
// end. Prints the medians and the ratio (target: within 1.2 x).
// Then the checks of groups 1-7, 9, 10, 14 and 15, group by group, each against its
// own main SELECTs replayed bare (target: within 1.5 x), and the two checks
// with one query per row (2.7 and 7.1) against one set-based statement that
// gives the same hits.
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (5) and the patients (100000).
#include "BenchDb.h"
#include "BenchPatients.h"
#include "BenchStat.h"
#include "BenchVisits.h"
#include "CheckErr.h"
#include "DMDataCheckIB.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "PlugInPrm.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace {

const QString cBenchNoUslSql = QStringLiteral(
    "SELECT VisMd.PRS_CD, VisMd.VIS_DT, VisUsl.VISUSL_ID FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON "
    "(VisUsl.VISMD_CD = VisMd.VISMD_CD) WHERE (VisMd.VIS_DT BETWEEN %1 AND %2) AND (VisUsl.PRSSL_ID IS NOT NULL) AND "
    "(VisUsl.USL_CD IS NULL)%3 ORDER BY VisMd.PRS_CD, VisMd.VIS_DT");
const QString cBenchDtBegSql = QStringLiteral(
    "SELECT PrsSl.PRS_CD, PrsSl.PRSSL_ID, PrsSl.PRSSL_DT_BEG, MIN(VisMd.VIS_DT) AS VIS_DT FROM PERSSLUCH PrsSl INNER "
    "JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = "
    "VisUsl.VISMD_CD) WHERE (PrsSl.PRSSL_DT_BEG BETWEEN %1 AND %2) GROUP BY PrsSl.PRS_CD, PrsSl.PRSSL_ID, "
    "PrsSl.PRSSL_DT_BEG HAVING PrsSl.PRSSL_DT_BEG <> CAST(MIN(VisMd.VIS_DT) AS DATE) ORDER BY PrsSl.PRS_CD");

// The stand-in checks, written as a check of the group is: main SELECT on
// IBqryRead1, header before the first hit, a numbered name line per hit.
class TBenchDataCheck : public TDtMdDataCheckIB {
public:
  using TDtMdDataCheckIB::TDtMdDataCheckIB;
  void CheckNoUsl(const QString&, QStringList& lines, const QDate&, const QDate&) {
    Walk(cBenchNoUslSql.arg(DtBegSql(), DtEndSql(), DoctCond("VisMd")), lines,
         QStringLiteral("*** Ошибка 8.23 *** (Не указана медицинская услуга)"), "VIS_DT");
  }
  void CheckDtBeg(QStringList& lines, const QDate&, const QDate&) {
    Walk(cBenchDtBegSql.arg(DtBegSql(), DtEndSql()), lines,
         QStringLiteral("*** Ошибка 8.2 *** (Дата начала ЗС не равна дате первого посещения)"), "PRSSL_DT_BEG");
  }

private:
  void Walk(const QString& sql, QStringList& lines, const QString& header, const char* dateField) {
    TIBQuery* q = DtMdQry->IBqryRead1();
    q->Close();
    q->SetSQL(sql);
    q->Open();
    bool added = false;
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
      AddHeaderOnce(lines, added, header);
      lines << NameLine(++n, q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger()) + QStringLiteral(" Дата: ") +
                   q->FieldByName(QLatin1String(dateField))->AsString();
    }
    q->Close();
  }
};

// The statements a run issued, replayed bare and fetched to the end.
using TBenchSqlLog = std::vector<std::pair<QString, std::function<void(TIBQuery*)>>>;
double BenchReplay(TDtMdDataCheckIB& dm, const TBenchSqlLog& log, int& rows) {
  QElapsedTimer t;
  t.start();
  rows = 0;
  for (const auto& [sql, bind] : log) {
    TIBQuery* q = dm.DtMdQry->IBqryRead1();
    q->Close();
    q->SetSQL(sql);
    if (bind) bind(q);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) ++rows;
    q->Close();
  }
  return t.nsecsElapsed() / 1e6;
}

// Set-based forms of the checks that query once per row, giving their hits.
const QString cBench2_7Sql = QStringLiteral(
    "SELECT Pi.PRS_CD, Pi.PRSINS_ID, P2.PRSINS_ID AS PRSINS_ID_DBL FROM PERSINS Pi INNER JOIN PERSINS P2 ON "
    "((P2.PRS_CD = Pi.PRS_CD) AND (P2.TPP_CD = Pi.TPP_CD) AND (P2.PRSINS_ID <> Pi.PRSINS_ID) AND (P2.PRSINS_DT_BEG "
    "BETWEEN Pi.PRSINS_DT_BEG AND Pi.PRSINS_DT_END)) WHERE (Pi.PRSINS_DT_END IS NOT NULL) AND (EXISTS (SELECT 1 FROM "
    "VISITMED Vm WHERE (Vm.PRS_CD = Pi.PRS_CD) AND (Vm.VIS_DT BETWEEN %1 AND %2)) OR EXISTS (SELECT 1 FROM PERSSLUCH "
    "Ps WHERE (Ps.PRS_CD = Pi.PRS_CD) AND (Ps.PRSSL_DT_END BETWEEN %1 AND %2)) OR EXISTS (SELECT 1 FROM PERSCURS Pc "
    "WHERE (Pc.PRS_CD = Pi.PRS_CD) AND (Pc.PRSCS_DT_END BETWEEN %1 AND %2)))");
const QString cBench7_1Sql = QStringLiteral(
    "SELECT Pc.PRS_CD, Pc.PRSCS_CD, COUNT(*) AS CNT FROM PERSCURS Pc INNER JOIN PERSCURS P2 ON ((P2.PRS_CD = "
    "Pc.PRS_CD) AND (P2.PRSCS_CD <> Pc.PRSCS_CD) AND (P2.PRSCS_NMB = COALESCE(Pc.PRSCS_NMB, 0)) AND (P2.PRSCS_DT_END "
    "BETWEEN Pc.PRSCS_DT_BEG AND Pc.PRSCS_DT_END)) WHERE (Pc.PRSCS_DT_END BETWEEN %1 AND %2) AND (Pc.OSSIDACCTP_ID IN "
    "(0, 1)) GROUP BY Pc.PRS_CD, Pc.PRSCS_CD ORDER BY Pc.PRS_CD");

// The floor: the same statements fetched to the end, nothing else.
double BenchBare(TDtMdDataCheckIB& dm, int& rows) {
  QElapsedTimer t;
  t.start();
  rows = 0;
  for (const QString& sql : {cBenchNoUslSql.arg(dm.DtBegSql(), dm.DtEndSql(), QString()),
                             cBenchDtBegSql.arg(dm.DtBegSql(), dm.DtEndSql())}) {
    TIBQuery* q = dm.DtMdQry->IBqryRead1();
    q->Close();
    q->SetSQL(sql);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) ++rows;
    q->Close();
  }
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the progress window of the run
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 5);
  const int patients = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100000;
  TDtMdObj d(nullptr, &bench.Db);
  QElapsedTimer fill;
  fill.start();
  FillBenchPatients(d, patients, true);
  FillBenchVisits(d, patients, 2024);
  FillBenchCheckRefs(d, patients, 2024);
  std::printf("fill: %d patients with a year of records in %.1f s\n", patients, fill.nsecsElapsed() / 1e9);
  TBenchDataCheck dm(nullptr, &d);
  TGlbVar* glb = GlbVarGet(&d);  // the payment types and service groups of the generated records
  glb->TppCdOms = 1;
  glb->TppCdBudget = 2;
  glb->UslgrpCdStac = 1;
  glb->UslgrpCdDaystac = 1;
  dm.Checks = {{8, 2, static_cast<TCheckPeriod>(&TBenchDataCheck::CheckDtBeg)},
               {8, 23, static_cast<TCheckPeriodDoct>(&TBenchDataCheck::CheckNoUsl)}};
  TCheckErrLst cat;
  for (int j = 0; j < cat.Grp(7)->Count(); ++j) cat.Grp(7)->Det(j)->Checked = true;
  TReportPrm prm{};
  prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
  prm.DoctIdSet.Set(QStringLiteral("-1"));
  std::vector<double> run, bare;
  int hits = 0, rows = 0;
  for (int r = 0; r < rounds; ++r) {
    QStringList lines;
    QElapsedTimer t;
    t.start();
    if (!dm.ExecChecks(&prm, &cat, lines)) std::printf("run failed: %s\n", qPrintable(dm.LastErrMsg));
    run.push_back(t.nsecsElapsed() / 1e6);
    hits = int(lines.size());
    bare.push_back(BenchBare(dm, rows));
    std::printf("round %d: ExecChecks %.0f ms (%d lines), bare SELECTs %.0f ms (%d rows)\n", r + 1, run.back(), hits,
                bare.back(), rows);
  }
  const double a = Median(run), b = Median(bare);
  std::printf("bench_datacheck: group 8 (two stand-in checks) over %d patients, %d hits\n", patients, rows);
  std::printf("  ExecChecks (median)                %8.0f ms\n", a);
  std::printf("  bare main SELECTs (median)         %8.0f ms\n", b);
  std::printf("  ratio                              %8.2f x (target: within 1.2 x)\n", b > 0 ? a / b : 0.0);

  // The built checks, group by group, against their own main SELECTs.
  dm.Checks = TDtMdDataCheckIB::BuiltChecks();
  auto select = [&cat](const std::function<bool(int, int)>& on) {
    for (int i = 0; i < cat.Count(); ++i)
      for (int j = 0; j < cat.Grp(i)->Count(); ++j)
        cat.Grp(i)->Det(j)->Checked = on(cat.Grp(i)->Nmb, cat.Grp(i)->Det(j)->Nmb);
  };
  auto measure = [&](const char* title, double target, const std::function<bool(int, int)>& on,
                     const QString& setBased) {
    select(on);
    TBenchSqlLog log;
    if (setBased.isEmpty()) {
      QStringList warm;
      dm.SqlLog = &log;
      if (!dm.ExecChecks(&prm, &cat, warm)) std::printf("run failed: %s\n", qPrintable(dm.LastErrMsg));
      dm.SqlLog = nullptr;
    } else {
      log.emplace_back(setBased.arg(dm.DtBegSql(), dm.DtEndSql()), std::function<void(TIBQuery*)>());
    }
    std::vector<double> runs, floors;
    int lines = 0, rows = 0;
    for (int r = 0; r < rounds; ++r) {
      QStringList l;
      QElapsedTimer t;
      t.start();
      if (!dm.ExecChecks(&prm, &cat, l)) std::printf("run failed: %s\n", qPrintable(dm.LastErrMsg));
      runs.push_back(t.nsecsElapsed() / 1e6);
      lines = int(l.size());
      floors.push_back(BenchReplay(dm, log, rows));
    }
    const double x = Median(runs), y = Median(floors);
    std::printf("  %-34s %8.0f ms vs %8.0f ms (%6d lines, %6d rows): %5.2f x (target: within %.1f x)\n", title, x, y,
                lines, rows, y > 0 ? x / y : 0.0, target);
  };
  std::printf("bench_datacheck: the groups against their main SELECTs (medians)\n");
  for (int g : {1, 2, 3, 4, 6, 7})
    measure(qPrintable(QStringLiteral("group %1").arg(g)), 1.5, [g](int gg, int dd) {
      return gg == g && !(gg == 2 && dd == 7) && !(gg == 7 && dd == 1);
    }, QString());
  for (int g : {5, 9, 10, 14, 15})
    measure(qPrintable(QStringLiteral("group %1").arg(g)), 1.5, [g](int gg, int) { return gg == g; }, QString());
  measure("2.7 vs the set-based statement", 3.0, [](int g, int d) { return g == 2 && d == 7; }, cBench2_7Sql);
  measure("7.1 vs the set-based statement", 3.0, [](int g, int d) { return g == 7 && d == 1; }, cBench7_1Sql);
  return 0;
}
