// Measures the quick patient search on 300,000 patients: a three-letter
// surname prefix as typed into the contract window (no cards), and the same
// with the card numbers of the booking window.
// Usage: bench_appproc [reference script]
#include "AppDef.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "BenchDb.h"
#include "FbRoot.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// 300,000 patients with surnames made of 100 three-letter stems and a
// number (a typed prefix matches about 3,000 patients, as a common surname
// start does), each with a name record; every tenth has a second, later one.
void Fill(TDtMdObj& obj) {
  const char* block =
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE S VARCHAR(40); BEGIN WHILE (I <= 300000) DO BEGIN "
      "S = TRIM(SUBSTRING('АБВГДЕЖЗИК' FROM MOD(:I, 10) + 1 FOR 1) || "
      "SUBSTRING('аеиоу' FROM MOD(:I / 10, 5) + 1 FOR 1) || "
      "SUBSTRING('бм' FROM MOD(:I / 50, 2) + 1 FOR 1) || 'ов' || MOD(:I, 997)); "
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (:I, DATEADD(MOD(:I, 30000) DAY TO DATE '01.01.1940')); "
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_DT_UPDATE, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX) "
      "VALUES (:I, :I, '01.01.2000', :S, 'Имя', 'Отчество', 'М'); "
      "IF (MOD(:I, 10) = 0) THEN INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_DT_UPDATE, PRS_SURNAME, PRS_NAME, "
      "PRS_PATRONYMIC, PRS_SEX) VALUES (:I + 1000000, :I, '01.01.2015', :S || 'а', 'Имя', 'Отчество', 'Ж'); "
      "I = I + 1; END END";
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  q.SetSQL(block);
  q.ExecQuery();
  q.Close();
  obj.IBTrWrite()->Commit();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  SetFirebirdRoot();
  QTemporaryDir dir;
  TIBDatabase db;
  if (!OpenBenchDatabase(argc, argv, dir, db)) return 1;
  TDtMdObj obj(nullptr, &db);
  QElapsedTimer t;
  t.start();
  Fill(obj);
  std::printf("300000 patients, 330000 name records (%.0f s to fill)\n", Ms(t) / 1000);
  gPrivVar->DtWork = QDate(2024, 6, 1);

  TAppProcObj proc(&obj);
  TStringList list;
  const QVariant n = VarNull();
  const char* prefixes[] = {"Бим", "Гоб", "Кеб", "Аум", "Виб", "Даб"};
  for (bool withCard : {false, true}) {
    std::vector<double> times;
    int rows = 0;
    for (int round = 0; round < 3; ++round)
      for (const char* p : prefixes) {
        t.restart();
        proc.FindPrsLst(false, QString::fromUtf8(p), n, n, n, n, withCard, list);
        times.push_back(Ms(t));
        rows = std::max(rows, list.Count());
        StringsFreeObjects(list);
      }
    std::printf("FindPrsLst, 3-letter prefix%s   median %6.1f ms, max %6.1f ms (%d rows at most)\n",
                withCard ? ", cards" : "       ", Median(times), *std::max_element(times.begin(), times.end()),
                rows);
  }
  return 0;
}
