// bench_userreports: the user-report builders on generated registries.
// Stage "salary": registry rows of three months (300,000 rows, 400 doctors,
// 2,000 services, 50,000 pay-coefficient rows), the act of services for
// staff pay (OpenDoctSalaryDS) against its floor, the four bare pass
// statements with their rows read (target: within 3 x). It prints the
// checksum of the sums so that two runs can be compared. It prints also the
// ratio of a per-row coefficient query form (one coefficient query per
// registry row, as a per-pair lookup would run) to the builder on a slice of
// 20,000 rows.
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (5).
#include "BenchDb.h"
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "DMObj.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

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
  double s = 0;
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
  QElapsedTimer t;
  t.start();
  rows = 0;
  TIBQuery q(nullptr), cf(nullptr);
  for (TIBQuery* x : {&q, &cf}) {
    x->SetDatabase(obj.Database());
    x->SetTransaction(obj.IBTrRead());
  }
  cf.SetSQL(QStringLiteral("SELECT FIRST 1 DOCTUSLCF_SLRY, DOCTUSLCF_PREM, DOCTUSLCF_MDCM, DOCTUSLCF_DIR, "
                           "DOCTUSLCF_SLRY_ABS FROM DOCTUSLCF WHERE (DOCT_ID = :D) AND (USL_ID = :U) AND (DOCTUSLCF_DT <= "
                           "'01.01.2024') ORDER BY DOCTUSLCF_DT DESC"));
  for (int pass = 0; pass < 4; ++pass) {
    q.SetSQL(TDtMdBrindle::DoctSalaryPassSql(pass, QStringLiteral("-1")));
    q.ParamByName(QStringLiteral("HdBeg")).SetAsInteger(hdBeg);
    q.ParamByName(QStringLiteral("HdEnd")).SetAsInteger(hdEnd);
    q.ParamByName(QStringLiteral("Lpu")).SetAsInteger(1);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      for (int i = 0; i < q.FieldCount(); ++i) (void)q.Field(i)->Value();
      ++rows;
      if (perRow) {
        cf.Close();
        cf.ParamByName(QStringLiteral("D")).SetAsInteger(q.Field(0)->AsInteger());
        cf.ParamByName(QStringLiteral("U")).SetAsInteger(q.FieldByName(QStringLiteral("USL_ID_OSSID"))->AsInteger());
        cf.Open();
        for (int i = 0; i < cf.FieldCount() && !cf.Eof(); ++i) (void)cf.Field(i)->Value();
      }
    }
    q.Close();
  }
  cf.Close();
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  QApplication app(argc, argv);  // the progress form of the builders
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 5);
  QElapsedTimer fill;
  fill.start();
  FillBenchSalary(bench.Db);
  std::printf("fill: 320,000 registry rows, 400 doctors, 2,000 services, 50,000 coefficient rows in %.1f s\n",
              fill.nsecsElapsed() / 1e9);
  TDtMdObj obj(nullptr, &bench.Db);
  TDtMdBrindle dm(nullptr, &obj);
  std::vector<double> run, floor, slice, perRow;
  int rows = 0, sliceRows = 0;
  double checksum = 0;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    TClientDataSet* ds = dm.OpenDoctSalaryDS(202401, 202403, QStringLiteral("-1"), 1);
    run.push_back(t.nsecsElapsed() / 1e6);
    checksum = BenchSalarySum(ds);
    const int lines = ds ? ds->RecordCount() : -1;
    floor.push_back(BenchSalaryFloor(obj, 202401, 202403, false, rows));
    t.restart();
    dm.OpenDoctSalaryDS(202404, 202404, QStringLiteral("-1"), 1);
    slice.push_back(t.nsecsElapsed() / 1e6);
    perRow.push_back(BenchSalaryFloor(obj, 202404, 202404, true, sliceRows));
    std::printf("round %d: OpenDoctSalaryDS %.0f ms (%d lines, checksum %.2f), passes bare %.0f ms (%d rows); slice %.0f "
                "ms vs per-row form %.0f ms (%d rows)\n",
                r + 1, run.back(), lines, checksum, floor.back(), rows, slice.back(), perRow.back(), sliceRows);
  }
  const double a = Median(run), b = Median(floor), c = Median(slice), d = Median(perRow);
  std::printf("bench_userreports salary: checksum %.2f\n", checksum);
  std::printf("  OpenDoctSalaryDS (median)          %8.0f ms\n", a);
  std::printf("  four bare passes (median)          %8.0f ms\n", b);
  std::printf("  ratio                              %8.2f x (target: within 3 x)\n", b > 0 ? a / b : 0.0);
  std::printf("  slice of %d rows: per-row coefficient form %.0f ms vs the builder %.0f ms: %.2f x\n", sliceRows, d, c,
              c > 0 ? d / c : 0.0);
  return 0;
}
