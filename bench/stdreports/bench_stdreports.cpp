// bench_stdreports: the standard reports against the bare statements of the
// same figures. Stage "f12": form 12 over a year of visit services
// (TRepF12.CalcDataSet: 45 statements, every returned code mapped to its
// rows) against its statements run bare in the same run (grouped on the
// server, the rows only fetched); prints both, their ratio (target: within
// 2x) and checks that row 1.0 of each disease table equals the bare total.
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (3), the visit services (1000000), the patients (150000).
#include "BenchDb.h"
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "RepF12.h"
#include "RepF12Rows.h"
#include "VarUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {
// Visits of a year with one service each, a second diagnosis on every fifth,
// the codes drawn from a small list of diseases and factors, and dispensary
// records begun at every 25th visit.
void FillF12(TDtMdObj& obj, int services, int patients) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL s;
  s.SetTransaction(obj.IBTrWrite());
  // The numbers 1 to 1000000.
  const QString numbers = QStringLiteral(
      "WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 999), "
      "K (I) AS (SELECT A.N * 1000 + B.N + 1 FROM R A CROSS JOIN R B) ");
  BenchExec(s, "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (1, '720001', 'Поликлиника', 1)");
  BenchExec(s, "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (7, 'A01', 'Прием', 3)");
  BenchExec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) ") + numbers +
                   QStringLiteral("SELECT I, CAST('01.01.1937' AS DATE) + MOD(I * 7919, 32000) FROM K WHERE I <= %1")
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) ") +
                   numbers +
                   QStringLiteral("SELECT I, I, 'П', IIF(MOD(I, 2) = 0, 'М', 'Ж'), CAST('01.01.2000' AS DATE) FROM K "
                                  "WHERE I <= %1")
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) ") + numbers +
                   QStringLiteral("SELECT I, 1, MOD(I * 31, %2) + 1, CAST('01.01.2024 08:00' AS TIMESTAMP) + "
                                  "MOD(I, 366) + MOD(I, 600) / 1440.0 FROM K WHERE I <= %1")
                       .arg(services)
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) ") + numbers +
                   QStringLiteral("SELECT I, I, 7 FROM K WHERE I <= %1").arg(services));
  BenchExec(s, QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD) ") + numbers +
                   QStringLiteral("SELECT I, I, MOD(I * 31, %2) + 1, DECODE(MOD(I, 10), 0, 'J06', 1, 'I10', 2, 'E113', "
                                  "3, 'K29', 4, 'Z00', 5, 'M54', 6, 'J20', 7, 'N39', 8, 'H52', 'L30'), "
                                  "IIF(MOD(I, 7) = 0, NULL, MOD(I, 3) + 1) FROM K WHERE I <= %1")
                       .arg(services)
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD) ") + numbers +
                   QStringLiteral("SELECT %1 + I / 5, I, MOD(I * 31, %2) + 1, 'I11', 2 FROM K WHERE (I <= %1) AND "
                                  "(MOD(I, 5) = 0)")
                       .arg(services)
                       .arg(patients));
  BenchExec(s, QStringLiteral("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) ") + numbers +
                   QStringLiteral("SELECT I, MOD(I * 31, %2) + 1, I FROM K WHERE (I <= %1) AND (MOD(I, 25) = 0)")
                       .arg(services)
                       .arg(patients));
  obj.IBTrWrite()->Commit();
}

// The statements run bare; the rows of the first step of each group, whose
// codes lie in row 1.0, are summed for the check.
double TimeBare(TDtMdObj& d, const QStringList& sqls, std::vector<int>& totals) {
  TIBQuery q(nullptr);
  q.SetDatabase(d.Database());
  q.SetTransaction(d.IBTrRead());
  totals.assign(5, 0);
  const TF12Row& total = F12Rows().front();
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < sqls.size(); ++i) {
    q.Close();
    q.SetSQL(sqls[i]);
    q.Open();
    const bool first = i % 9 == 0;
    for (q.First(); !q.Eof(); q.Next())
      if (first && total.Holds(VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))))) ++totals[size_t(i / 9)];
    q.Close();
  }
  return double(t.elapsed());
}
}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  QApplication app(argc, argv);  // the class shows its progress window
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 3);
  const int services = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1000000;
  const int patients = argc > 4 ? std::max(1, std::atoi(argv[4])) : 150000;
  QElapsedTimer fill;
  fill.start();
  TDtMdObj d(nullptr, &bench.Db);
  try {
    FillF12(d, services, patients);
  } catch (const std::exception& e) {
    std::printf("f12: the fill failed: %s\n", e.what());
    return 1;
  }
  std::printf("f12: filled %d visit services of %d patients in %.1f s\n", services, patients, fill.elapsed() / 1000.0);
  TClientDataSet sel(QStringLiteral("clDSSel"));
  std::vector<double> calc, bare;
  bool checked = true;
  for (int r = 0; r < rounds; ++r) {
    QStringList sqls;
    QElapsedTimer t;
    t.start();
    {
      TRepF12 rep(&sel, &d);
      if (!rep.CalcDataSet(1, false, QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("-1"), 3, false,
                           QStringLiteral("-1"), false, QStringLiteral("-1"), QStringLiteral("1, 2"))) {
        std::printf("f12: %s\n", qPrintable(rep.ErrText));
        return 1;
      }
      sqls = rep.SqlTexts;
    }
    calc.push_back(double(t.elapsed()));
    std::vector<int> totals;
    bare.push_back(TimeBare(d, sqls, totals));
    for (int g = 1; g <= 5; ++g) {
      sel.FindKey(QVariantList{F12DisTable(g), F12RowKey(QStringLiteral("1.0"))});
      const int cnt = sel.FieldValue(QStringLiteral("CNT_4")).toInt();
      if (cnt != totals[size_t(g - 1)]) {
        checked = false;
        std::printf("f12: table %s row 1.0: %d, bare %d\n", qPrintable(F12DisTable(g)), cnt, totals[size_t(g - 1)]);
      }
    }
    std::printf("round %d: CalcDataSet %.0f ms, bare statements %.0f ms\n", r + 1, calc.back(), bare.back());
  }
  const double c = Median(calc), b = Median(bare);
  std::printf("bench_stdreports f12: %d visit services, %d patients\n", services, patients);
  std::printf("  CalcDataSet (median)       %8.0f ms\n", c);
  std::printf("  bare statements (median)   %8.0f ms\n", b);
  std::printf("  ratio                      %8.2f x (target: within 2x)\n", b > 0 ? c / b : 0.0);
  std::printf("  row 1.0 equals the bare totals: %s\n", checked ? "yes" : "NO");
  return checked ? 0 : 2;
}
