// Measures the patient register search on 300,000 patients, each with a
// policy and a district: a three-letter surname prefix opened and fetched
// whole, its count, and the all-patients search, beside the quick patient
// search of the same run and one plain statement of the prefix's rows
// without the procedure joins.
// Usage: bench_patients [patients [reference script]]
#include "AppDef.h"
#include "AppProcObj.h"
#include "BenchDb.h"
#include "BenchPatients.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DataSet.h"
#include "FbRoot.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }


const char* const cPrefixes[] = {"Бим", "Гоб", "Кеб", "Аум", "Виб", "Даб"};

// Median of three rounds over the prefixes (each after its untimed
// prepare); rows: the most any run gave.
double Measure(const std::function<int(const QString&)>& run, int& rows,
               const std::function<void(const QString&)>& prepare = {}) {
  std::vector<double> times;
  QElapsedTimer t;
  rows = 0;
  for (int round = 0; round < 3; ++round)
    for (const char* p : cPrefixes) {
      if (prepare) prepare(QString::fromUtf8(p));
      t.start();
      rows = std::max(rows, run(QString::fromUtf8(p)));
      times.push_back(Ms(t));
    }
  return Median(times);
}

// A query fetches every row at its open; moving through the register list
// would reopen its details at each row, which a grid showing it does not.
int FetchAll(TDataSet* ds) { return ds->RecordCount(); }

void Print(const char* what, double ms, int rows, double base, const char* baseName) {
  std::printf("%-44s median %7.1f ms (%6d rows)  %5.2fx %s\n", what, ms, rows, ms / base, baseName);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetFirebirdRoot();
  const int patients = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 300000;
  QTemporaryDir dir;
  TIBDatabase db;
  if (!OpenBenchDatabase(argc > 1 ? argc - 1 : argc, argc > 1 ? argv + 1 : argv, dir, db)) return 1;
  TDtMdObj obj(nullptr, &db);
  QElapsedTimer t;
  t.start();
  FillBenchPatients(obj, patients, true);
  std::printf("%d patients with a policy and a district each (%.0f s to fill)\n", patients, Ms(t) / 1000);
  gPrivVar->DtWork = QDate(2024, 6, 1);
  gPrivVar->PrsSearchMode = 0;

  TAppProcObj proc(&obj);
  TStringList list;
  const QVariant n = VarNull();
  int rows = 0;
  const double quick = Measure(
      [&](const QString& p) {
        proc.FindPrsLst(false, p, n, n, n, n, false, list);
        const int c = list.Count();
        StringsFreeObjects(list);
        return c;
      },
      rows);
  std::printf("%-44s median %7.1f ms (%6d rows)\n", "FindPrsLst, 3-letter prefix", quick, rows);

  TDtMdPers dm(nullptr, &obj);
  // The plain statement: the search's own, its procedure joins dropped (the
  // name records dated on or before the work date stand for the one in force).
  gPrivVar->PrsSurname = QString::fromUtf8(cPrefixes[0]);
  dm.BuildSearchSql();
  QString plainSql = dm.SqlText;
  for (const char* join : {"LEFT OUTER JOIN GET_PERSHIST_CNT(Prs.PRS_CD) GetPrsHistCnt ON (GetPrsHistCnt.PRS_ID_OUT = "
                           "Prs.PRS_CD) ",
                           "LEFT OUTER JOIN GET_PRSDSP_EXISTS(Prs.PRS_CD) GetPrsDspExists ON "
                           "(GetPrsDspExists.PRS_ID_OUT = Prs.PRS_CD) ",
                           "LEFT OUTER JOIN GET_PERSHIST_DT_MAX(Prs.PRS_CD, :DT_WORK) GetPrsHistDtMax ON "
                           "(GetPrsHistDtMax.PRS_ID_OUT = Prs.PRS_CD) "})
    plainSql.remove(QString::fromUtf8(join));
  plainSql.replace(QStringLiteral("GetPrsHistCnt.PRSHIST_CNT"), QStringLiteral("CAST(NULL AS INTEGER) AS PRSHIST_CNT"))
      .replace(QStringLiteral("GetPrsDspExists.PRS_ID_DSP"), QStringLiteral("CAST(NULL AS INTEGER) AS PRS_ID_DSP"))
      .replace(QStringLiteral("= GetPrsHistDtMax.DT_MAX"), QStringLiteral("<= :DT_WORK"));
  TIBQuery plain;
  plain.SetDatabase(&db);
  plain.SetTransaction(obj.IBTrRead());
  plain.SetSQL(plainSql);
  const double bare = Measure(
      [&](const QString& p) {
        plain.Close();
        plain.ParamByName(QStringLiteral("PRS_SURNAME")).SetAsVariant(p.toUpper());
        plain.ParamByName(QStringLiteral("DT_WORK")).SetAsVariant(gPrivVar->DtWork);
        plain.Open();
        const int c = FetchAll(&plain);
        plain.Close();
        return c;
      },
      rows);
  std::printf("%-44s median %7.1f ms (%6d rows)\n", "plain statement, same prefix", bare, rows);

  const double search = Measure(
      [&](const QString& p) {
        gPrivVar->PrsSurname = p;
        dm.BuildSearchSql();
        return FetchAll(dm.IBqryPers);
      },
      rows);
  Print("BuildSearchSql, 3-letter prefix, fetched", search, rows, quick, "FindPrsLst");
  Print("", search, rows, bare, "plain");
  // The fixed part: the statement built, prepared and opened empty.
  const double empty = Measure(
      [&](const QString&) {
        gPrivVar->PrsSurname = QStringLiteral("Ъъъ");
        dm.BuildSearchSql();
        return FetchAll(dm.IBqryPers);
      },
      rows);
  Print("BuildSearchSql, prefix matching nobody", empty, rows, quick, "FindPrsLst");
  const double count = Measure([&](const QString&) { return int(dm.GetPrsCount()); }, rows,
                               [&](const QString& p) {
                                 gPrivVar->PrsSurname = p;
                                 dm.BuildSearchSql();
                               });
  Print("GetPrsCount, 3-letter prefix", count, rows, quick, "FindPrsLst");
  gPrivVar->PrsSurname.clear();
  std::vector<double> all;
  for (int round = 0; round < 3; ++round) {
    t.restart();
    dm.BuildSearchSql();
    int c = 0;
    for (dm.IBqryPers->First(); !dm.IBqryPers->Eof() && c < 100; dm.IBqryPers->Next()) ++c;
    all.push_back(Ms(t));
  }
  Print("BuildSearchSql, all patients, first 100", Median(all), dm.IBqryPers->RecordCount(), quick, "FindPrsLst");
  return 0;
}
