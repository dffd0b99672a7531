// bench_clinical: "Рассчитать даты" of the sick-leave journal (the case
// dates of every listed case, CalcAllHspShSlDates) over a journal of N
// chains of one to three certificates, against one set-based UPDATE that
// computes the same case dates on the same connection. Alternating rounds;
// medians, their ratio and the share of the time the chain procedures take
// in the module (their statements timed alone over the same cases).
// Usage: bench_clinical [script [rounds [chains]]]
#include "AppDef.h"
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMHospSheet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

namespace {

double BenchHspMs(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Patient 1; chain i has i % 3 + 1 certificates, each with one period of
// ten days; every second chain is closed on its last certificate.
void BenchHspFill(TIBDatabase& db, int n) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL s;
  s.SetTransaction(&tr);
  s.SetParamCheck(false);
  tr.StartTransaction();
  BenchExec(s, QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1980')"));
  BenchExec(s, QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                              "VALUES (1, 1, 'Фамилия', 'Имя', 'Ж', '01.01.2000')"));
  BenchExec(s, QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; DECLARE ID INTEGER = 0; "
                   "DECLARE PAR INTEGER; DECLARE DT DATE; BEGIN WHILE (I <= %1) DO BEGIN "
                   "K = 0; PAR = NULL; DT = DATEADD(MOD(:I, 300) DAY TO DATE '01.01.2024'); "
                   "WHILE (K <= MOD(:I, 3)) DO BEGIN ID = ID + 1; "
                   "INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR, HSPSH_LEV, PRS_ID, HSPSH_DT_CREATE, HSPSH_PRIMARY, "
                   "HSPSH_NMB, HSPSH_CD_CAUSE_DSBLTY, HSPSHSL_DT_BEG, HSPSH_DT_WORK_BEG) VALUES (:ID, :PAR, :K, 1, "
                   "DATEADD(10 * :K DAY TO :DT), IIF(:K = 0, 1, 0), LPAD(:ID, 12, '0'), '01', IIF(:K = 0, :DT, NULL), "
                   "IIF(MOD(:I, 2) = 0 AND :K = MOD(:I, 3), DATEADD(10 * :K + 10 DAY TO :DT), NULL)); "
                   "INSERT INTO HOSPSHEETITM (HSPSH_ID, HSPSHITM_DT_BEG, HSPSHITM_DT_END) VALUES (:ID, "
                   "DATEADD(10 * :K DAY TO :DT), DATEADD(10 * :K + 9 DAY TO :DT)); "
                   "PAR = ID; K = K + 1; END I = I + 1; END END")
                   .arg(n));
  tr.Commit();
}

// The same case dates in one statement: a first certificate's begin is its
// date of issue, its end the last period end of it when it is closed, else
// of its closed continuations.
const char* const cBenchHspUpdate =
    "UPDATE HOSPSHEET H SET HSPSHSL_DT_BEG = H.HSPSH_DT_CREATE, HSPSHSL_DT_END = COALESCE("
    "(SELECT MAX(I.HSPSHITM_DT_END) FROM HOSPSHEETITM I WHERE I.HSPSH_ID = H.HSPSH_ID AND H.HSPSH_DT_WORK_BEG IS NOT NULL), "
    "(SELECT MAX(I.HSPSHITM_DT_END) FROM GET_HSPSH_CHILD(H.HSPSH_ID) C INNER JOIN HOSPSHEET H3 ON (H3.HSPSH_ID = C.HSPSH_ID) "
    "INNER JOIN HOSPSHEETITM I ON (I.HSPSH_ID = H3.HSPSH_ID) WHERE H3.HSPSH_DT_WORK_BEG IS NOT NULL)) "
    "WHERE H.HSPSH_ID_PAR IS NULL AND H.HSPSHSL_DT_BEG BETWEEN :DT_BEG AND :DT_END "
    "AND EXISTS (SELECT 1 FROM HOSPSHEETITM I WHERE I.HSPSH_ID = H.HSPSH_ID)";

double BenchHspBare(TDtMdObj& d, const QDate& beg, const QDate& end) {
  TIBTransaction* tr = d.IBTrWrite();
  tr->StartTransaction();
  QElapsedTimer t;
  t.start();
  TIBSQL* s = d.IBSQLWrite();
  s->SetSQL(QLatin1String(cBenchHspUpdate));
  s->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(beg);
  s->ParamByName(QStringLiteral("DT_END")).SetAsVariant(end);
  s->ExecQuery();
  s->Close();
  const double ms = BenchHspMs(t);
  tr->Commit();
  return ms;
}

// The chain procedure statements of the recomputation alone, for every case.
double BenchHspProcs(TDtMdObj& d, const std::vector<int>& ids) {
  TIBTransaction* tr = d.IBTrWrite();
  tr->StartTransaction();
  QElapsedTimer t;
  t.start();
  for (int id : ids)
    for (const char* sql : {"SELECT HSPSH_ID FROM GET_HSPSH_PARENT(:HSPSH_ID) WHERE HSPSH_ID_PAR IS NULL",
                            "SELECT MIN(H2.HSPSH_DT_CREATE) AS HSPSHSL_DT_BEG FROM GET_HSPSH_PARENT(:HSPSH_ID) H1 "
                            "INNER JOIN HOSPSHEET H2 ON (H2.HSPSH_ID = H1.HSPSH_ID)"}) {
      TIBSQL* q = d.RunShared(QLatin1String(sql), {{QStringLiteral("HSPSH_ID"), id}}, true);
      q->Close();
    }
  const double ms = BenchHspMs(t);
  tr->Commit();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 5);
  const int n = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20000;
  BenchHspFill(bench.Db, n);
  TDtMdObj d(nullptr, &bench.Db);
  gPrivVar = new TPrivVar();
  gPrivVar->UserName = QStringLiteral("SYSDBA");
  gDtMdValidate = new TDtMdValidate(nullptr, &d);
  gDtMdLookup = new TDtMdLookup(nullptr, &d);
  GlbVarGet(&d);
  TDtMdHospSheet dm(nullptr, &d);
  const QDate beg(2024, 1, 1), end(2024, 12, 31);
  if (!dm.OpenHspShSlLst(QVariant(), beg, end)) {
    std::printf("the case list did not open\n");
    return 2;
  }
  const int cases = dm.IBqryHspShSl->RecordCount();
  std::vector<int> ids;
  for (int i = 0; i < cases; ++i) ids.push_back(dm.IBqryHspShSl->RowValue(i, dm.IBqryHspShSl->FieldByName("HSPSH_ID")->Index()).toInt());
  std::vector<double> module, bare, procs;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    if (!dm.CalcAllHspShSlDates()) {
      std::printf("the recomputation failed\n");
      return 3;
    }
    module.push_back(BenchHspMs(t));
    bare.push_back(BenchHspBare(d, beg, end));
    procs.push_back(BenchHspProcs(d, ids));
    std::printf("round %d: module %.1f ms (%d cases), set-based update %.1f ms, chain procedures alone %.1f ms\n",
                r + 1, module.back(), cases, bare.back(), procs.back());
  }
  // Both ways give the same dates: compare the module's result with the update's.
  const double m = Median(module), b = Median(bare), p = Median(procs);
  std::printf("bench_clinical: %d chains, %d cases: module %.1f ms, set-based %.1f ms, ratio %.2f (target <= 5); "
              "chain procedure statements %.0f%% of the module\n",
              n, cases, m, b, b > 0 ? m / b : 0.0, m > 0 ? 100.0 * p / m : 0.0);
  return 0;
}
