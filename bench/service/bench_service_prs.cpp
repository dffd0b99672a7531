// bench_service_prs: the house-key rebuild of the service library over
// patients with registration and residence addresses and district houses,
// against one set-based UPDATE of the same columns (PERSON, then
// UCHADDRHS) on the same data; and the SNILS layout against a set-based
// UPDATE PERSON SET PRS_SNILS = PRS_SNILS; in alternating rounds, printing
// the medians and the ratios.
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (3), the patients (100000) and the district houses (20000).
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMServiceDLL.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Patients with house, building and letter in both addresses and a SNILS
// of eleven digits; district houses with their numbers.
void FillDatabase(TIBDatabase& db, int patients, int houses) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetTransaction(&tr);
  tr.StartTransaction();
  s.SetParamCheck(false);
  BenchExec(s, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                              "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_HS_NMB_REG, PRS_HS_LIT_REG, PRS_CRPS_NMB_REG, "
                              "PRS_HS_NMB_PLC, PRS_STRN_NMB_PLC, PRS_SNILS) VALUES (:I, '1970-01-01', MOD(:I, 200) + 1, "
                              "'А', MOD(:I, 5), MOD(:I, 90) + 1, MOD(:I, 3), LPAD(:I, 11, '0')); "
                              "I = I + 1; END END")
                   .arg(patients));
  BenchExec(s, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                              "INSERT INTO UCHADDRHS (UCHAH_ID, ADDR_ID, UCH_CD, UCHAH_HS_NMB, UCHAH_CRPS_NMB, UCHAH_HS_LIT) "
                              "VALUES (:I, MOD(:I, 500), 1, MOD(:I, 200) + 1, MOD(:I, 4), 'Б'); I = I + 1; END END")
                   .arg(houses));
  tr.Commit();
}

double TimeSetBased(TIBDatabase& db, const QStringList& statements) {
  QElapsedTimer t;
  t.start();
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetTransaction(&tr);
  tr.StartTransaction();
  for (const QString& sql : statements) BenchExec(s, sql);
  tr.Commit();
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the progress form of the operations
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 3);
  const int patients = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100000;
  const int houses = argc > 4 ? std::max(1, std::atoi(argv[4])) : 20000;
  FillDatabase(bench.Db, patients, houses);
  TDtMdObj d(nullptr, &bench.Db);
  GlbVarGet(&d)->LoadSysKeys();
  TDtMdServiceDLL dm(nullptr, &d);
  const QStringList keysSetBased{
      QStringLiteral("UPDATE PERSON SET PRS_HS_KEY_REG = PRS_HS_KEY_REG, PRS_HS_KEY_PLC = PRS_HS_KEY_PLC"),
      QStringLiteral("UPDATE UCHADDRHS SET UCHAH_HS_KEY = UCHAH_HS_KEY")};
  const QStringList snilsSetBased{QStringLiteral("UPDATE PERSON SET PRS_SNILS = PRS_SNILS")};
  std::vector<double> keys, keysDirect, snils, snilsDirect;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    if (!dm.UpdAddrHouseNmb()) std::printf("house keys failed\n");
    keys.push_back(t.nsecsElapsed() / 1e6);
    keysDirect.push_back(TimeSetBased(bench.Db, keysSetBased));
    int count = 0;
    t.restart();
    if (!dm.FormatSNILS(count)) std::printf("SNILS failed\n");
    snils.push_back(t.nsecsElapsed() / 1e6);
    snilsDirect.push_back(TimeSetBased(bench.Db, snilsSetBased));
    std::printf("round %d: house keys %.0f ms, set-based %.0f ms; SNILS %.0f ms (%d rows), set-based %.0f ms\n", r + 1,
                keys.back(), keysDirect.back(), snils.back(), count, snilsDirect.back());
  }
  const double k = Median(keys), kd = Median(keysDirect), s = Median(snils), sd = Median(snilsDirect);
  std::printf("bench_service_prs: UpdAddrHouseNmb over %d patients and %d district houses; FormatSNILS\n", patients, houses);
  std::printf("  house keys, operation (median)     %8.0f ms\n", k);
  std::printf("  house keys, set-based (median)     %8.0f ms\n", kd);
  std::printf("  ratio                              %8.2f x (target: within 3 x)\n", kd > 0 ? k / kd : 0.0);
  std::printf("  SNILS, operation (median)          %8.0f ms\n", s);
  std::printf("  SNILS, set-based (median)          %8.0f ms\n", sd);
  std::printf("  ratio                              %8.2f x\n", sd > 0 ? s / sd : 0.0);
  GlbVarFree();
  return 0;
}
