// bench_service: the care-profile substitution of the service library over
// a year of visit services (one per visit, 300 staff sets whose main
// specialists share one speciality), against one set-based UPDATE ... SET
// PRFMD_ID = (subselect) of the same rows on the same data; the operation
// with its profile kept per staff set and with it read for every row; in
// alternating rounds, printing the medians and the ratios.
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (3) and the visit services (200000).
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMServiceDLL.h"
#include "DMValidate.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kStaffSets = 300;
const QDate kBeg(2024, 1, 1);
const QDate kEnd(2024, 12, 31);

// Speciality 7 (profile 97), a doctor with 300 specialities of it, a staff
// set per speciality, and the visits with one compulsory-insurance service
// each, spread over the year and the sets.
void FillDatabase(TIBDatabase& db, int rows) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetTransaction(&tr);
  tr.StartTransaction();
  BenchExec(s, QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')"));
  BenchExec(s, QStringLiteral("INSERT INTO MEDSPEC (MDSPC_ID, PRFMD_ID) VALUES (7, 97)"));
  BenchExec(s, QStringLiteral("INSERT INTO DOCT (DOCT_ID, DOCT_CD) VALUES (1, '1')"));
  BenchExec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '1970-01-01')"));
  // The blocks' own variables are no parameters of the statement.
  s.SetParamCheck(false);
  BenchExec(s, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                              "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (:I, 1, 7); "
                              "INSERT INTO MEDPERSSET (MDPRSSET_ID) VALUES (:I); "
                              "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (:I, :I, 1); "
                              "I = I + 1; END END")
                   .arg(kStaffSets));
  BenchExec(s, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                              "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID) "
                              "VALUES (:I, 1, 1, DATEADD(MOD(:I, 366) DAY TO TIMESTAMP '2024-01-01 00:00'), MOD(:I, %2) + 1); "
                              "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, PRSSL_CLOSED) VALUES (:I, :I, 1, 1, 0); "
                              "I = I + 1; END END")
                   .arg(rows)
                   .arg(kStaffSets));
  tr.Commit();
}

void Reset(TIBDatabase& db) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetTransaction(&tr);
  tr.StartTransaction();
  BenchExec(s, QStringLiteral("UPDATE VISITUSL SET PRFMD_ID = NULL"));
  tr.Commit();
}

int Filled(TIBDatabase& db) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetTransaction(&tr);
  tr.StartTransaction();
  s.SetSQL(QStringLiteral("SELECT COUNT(*) FROM VISITUSL WHERE PRFMD_ID = 97"));
  s.ExecQuery();
  const int n = s.Fields(0).AsInteger();
  s.Close();
  tr.Commit();
  return n;
}

double TimeOperation(TDtMdServiceDLL& dm, bool cache, int& changed) {
  dm.PrfMdCache = cache;
  QString result;
  QElapsedTimer t;
  t.start();
  if (!dm.SetVisPrfMd(kBeg, kEnd, 7, result)) std::printf("operation failed: %s\n", qPrintable(dm.LastErrMsg));
  const double ms = t.nsecsElapsed() / 1e6;
  changed = Filled(*dm.DtMdObj->Database());
  return ms;
}

double TimeSetBased(TIBDatabase& db, int& changed) {
  QElapsedTimer t;
  t.start();
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetTransaction(&tr);
  tr.StartTransaction();
  s.SetSQL(QStringLiteral(
      "UPDATE VISITUSL VU SET PRFMD_ID = (SELECT FIRST 1 M.PRFMD_ID FROM VISITMED V INNER JOIN MEDPERSSETITM I ON "
      "(I.MDPRSSET_ID = V.MDPRSSET_ID) AND (I.DOCTSPC_MAIN = 1) INNER JOIN DOCTSPEC DS ON (DS.DOCTSPC_ID = I.DOCTSPC_ID) "
      "INNER JOIN MEDSPEC M ON (M.MDSPC_ID = DS.MDSPC_ID) WHERE V.VISMD_CD = VU.VISMD_CD) "
      "WHERE (VU.TPP_CD = :TPP) AND EXISTS (SELECT 1 FROM VISITMED V INNER JOIN MEDPERSSETITM I ON "
      "(I.MDPRSSET_ID = V.MDPRSSET_ID) AND (I.DOCTSPC_MAIN = 1) INNER JOIN DOCTSPEC DS ON (DS.DOCTSPC_ID = I.DOCTSPC_ID) "
      "WHERE (V.VISMD_CD = VU.VISMD_CD) AND ") + TDtMdServiceDLL::VisPeriodCond(QStringLiteral("V.VIS_DT")) +
           QStringLiteral(" AND (DS.MDSPC_ID = 7))"));
  s.ParamByName(QStringLiteral("TPP")).SetAsInteger(1);
  s.ParamByName(QStringLiteral("DTBEG")).SetAsDate(kBeg);
  s.ParamByName(QStringLiteral("DTEND")).SetAsDate(kEnd);
  s.ExecQuery();
  tr.Commit();
  const double ms = t.nsecsElapsed() / 1e6;
  changed = Filled(db);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the progress form of the operation
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 3);
  const int rows = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200000;
  FillDatabase(bench.Db, rows);
  TDtMdObj d(nullptr, &bench.Db);
  GlbVarGet(&d)->LoadSysKeys();
  gDtMdValidate = new TDtMdValidate(nullptr, &d);
  TDtMdServiceDLL dm(nullptr, &d);
  std::vector<double> cached, uncached, direct;
  for (int r = 0; r < rounds; ++r) {
    int a = 0, b = 0, c = 0;
    Reset(bench.Db);
    cached.push_back(TimeOperation(dm, true, a));
    Reset(bench.Db);
    uncached.push_back(TimeOperation(dm, false, b));
    Reset(bench.Db);
    direct.push_back(TimeSetBased(bench.Db, c));
    std::printf("round %d: operation %.0f ms (%d rows), without the cache %.0f ms (%d rows), set-based update %.0f ms (%d rows)\n",
                r + 1, cached.back(), a, uncached.back(), b, direct.back(), c);
  }
  const double m = Median(cached), u = Median(uncached), s = Median(direct);
  std::printf("bench_service: SetVisPrfMd over %d visit services of %d staff sets\n", rows, kStaffSets);
  std::printf("  operation, profile per staff set (median)  %8.0f ms\n", m);
  std::printf("  operation, profile per row (median)        %8.0f ms\n", u);
  std::printf("  set-based update (median)                  %8.0f ms\n", s);
  std::printf("  ratio, per staff set                       %8.2f x (target: within 2 x)\n", s > 0 ? m / s : 0.0);
  std::printf("  ratio, per row                             %8.2f x\n", s > 0 ? u / s : 0.0);
  GlbVarFree();
  delete gDtMdValidate;
  return 0;
}
