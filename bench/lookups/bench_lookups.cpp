// Measures the lookup module on a reference database of realistic size
// (10,000 services with two prices each, 15,000 diagnoses, 500 doctors):
// the module's start-up, the price lookup over every service (one call of
// GET_USL_PRICE_RQST per row), and the diagnosis and doctor lookups.
// Usage: bench_lookups [reference script]
#include "DMLookup.h"
#include "DMObj.h"
#include "BenchDb.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// The loops run inside the server, one statement for each block, so the filling needs no round
// trip per row. All blocks share one transaction, and other transactions see the rows only after
// the commit at the end.
void Fill(TDtMdObj& obj) {
  const char* blocks[] = {
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10000) DO BEGIN "
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLTP_ID, SELR_CD, USL_IN_OSSID, USL_DT_BEG) "
      "VALUES (:I, 'A' || LPAD(:I, 5, '0') || '.001', 'Услуга номер ' || :I, MOD(:I, 5) + 1, MOD(:I, 3), 1, "
      "'01.01.2020'); "
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, USLPR_DT, USLPR_PRICE) "
      "VALUES (2 * :I, :I, 1, 1, '01.01.2023', 100 + MOD(:I, 50)); "
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, USLPR_DT, USLPR_PRICE) "
      "VALUES (2 * :I + 1, :I, 1, 2, '01.01.2024', 200 + MOD(:I, 50)); I = I + 1; END END",
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 15000) DO BEGIN "
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_HEADER, DS_ENABLED) "
      "VALUES (:I, 'D' || LPAD(:I, 5, '0'), 'D' || :I, 'Диагноз номер ' || :I, 0, 1); I = I + 1; END END",
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500) DO BEGIN "
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) "
      "VALUES (:I, :I, 'Фамилия' || :I, 'Имя', 'Отчество'); "
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (:I, :I, MOD(:I, 20) + 1); "
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (:I, 1, '01.01.2020'); I = I + 1; END END",
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (:I, :I, 'Специальность ' || :I, 1); "
      "I = I + 1; END END"};
  // The blocks use their own :I variable, so parameters are not parsed.
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  for (const char* b : blocks) {
    q.SetSQL(b);
    q.ExecQuery();
    q.Close();
  }
  obj.IBTrWrite()->Commit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TIBDatabase& db = bench.Db;
  TDtMdObj obj(nullptr, &db);
  Fill(obj);
  std::printf("10000 services (20000 prices), 15000 diagnoses, 500 doctors\n");

  QElapsedTimer t;
  const int kStarts = 20;
  t.start();
  // The module is destroyed at the end of each pass, so the mean covers building it and tearing it
  // down.
  for (int i = 0; i < kStarts; ++i) TDtMdLookup lkp(nullptr, &obj);
  std::printf("module start-up (42 tables)         %8.2f ms (mean of %d)\n", Ms(t) / kStarts, kStarts);

  // A separate instance serves the lookups, so none of the timed start-ups includes their work.
  TDtMdLookup lkp(nullptr, &obj);
  // Later than the start dates of both prices, 1 January 2023 and 1 January 2024, so both have
  // begun on this day.
  const QDate dt(2024, 6, 1);
  // The first pass gives no payment kind and the second gives kind 1, which half of the inserted
  // prices have.
  for (const QVariant& tpp : {VarNull(), QVariant(1)}) {
    t.restart();
    TIBQuery* q = lkp.GetUslPriceLookupQry(1, "", "", tpp, false, "", VarNull(), VarNull(), VarNull(), VarNull(), dt);
    // Read before the rows are counted and the line is printed, so neither is part of the time.
    const double ms = Ms(t);
    // A null result means that the lookup failed: the line then shows -1 rows and the module's
    // error text, and the run goes on.
    std::printf("price lookup, payment kind %-6s   %8.1f ms, %d rows%s\n", qPrintable(VarToStr(tpp).isEmpty() ? "NULL" : VarToStr(tpp)),
                ms, q ? q->RecordCount() : -1, q ? "" : qPrintable(" " + lkp.LastErrMsg()));
    if (q) q->Close();
  }
  // Both lookups below need these as arguments; their values are not used here.
  Word k;
  QString c;
  t.restart();
  TIBQuery* q = lkp.GetDgnsLookupQry("", k, c);
  std::printf("diagnosis lookup                    %8.1f ms, %d rows\n", Ms(t), q ? q->RecordCount() : -1);
  t.restart();
  q = lkp.GetDoctLookupQry("", -1, k, c);
  std::printf("doctor lookup                       %8.1f ms, %d rows\n", Ms(t), q ? q->RecordCount() : -1);
  return 0;
}
