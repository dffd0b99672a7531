// Measures the buffered dataset and the memory table against the raw fetch
// of the client layer: a 100,000-row, 20-column table in a fresh embedded
// database; indexed locates at 10,000 and 100,000 rows; 10,000 cached
// modifications applied in one transaction; memory per row. The fetch and
// the open alternate over several rounds and the medians are printed.
// Then the memory of registry block rows: 300,000 synthetic rows of the
// 189-field input record (two fields in five given, then every field) in a
// memory table, bytes per row and peak memory, against the same values
// held as arrays of QVariant. "block" as the argument runs that stage alone.
#include "AppProc.h"
#include "BenchMem.h"
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "DbConnect.h"
#include "DMXML.h"
#include "DTools2DataSet.h"
#include "FbRoot.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

void Exec(TIBTransaction& tr, const QString& sql) {
  TIBSQL q;
  q.SetTransaction(&tr);
  q.SetParamCheck(false);
  q.SetSQL(sql);
  q.ExecQuery();
  q.Close();
}

const char* kSelect =
    "SELECT ID, S1, S2, S3, S4, S5, S6, I1, I2, I3, I4, I5, F1, F2, F3, F4, D1, D2, N1, N2 FROM BENCH";

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Processor time of this thread: on a shared machine it hides the waits for
// a processor that wall time includes.
double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double LocateMs(TClientDataSet& cds, int rows) {
  QElapsedTimer t;
  t.start();
  int found = 0;
  for (int i = 0; i < 10000; ++i) found += cds.Locate("ID", (i * 7919) % rows) ? 1 : 0;
  const double ms = Ms(t);
  if (found != 10000) std::printf("  (only %d found)\n", found);
  return ms;
}

// A value of a block field as a month's rows carry it; texts differ from
// row to row, as texts read from a file do.
QVariant BlockValue(const TField* f, int row) {
  static const QString kWords[] = {QStringLiteral("Иванова"), QStringLiteral("Петровна"), QStringLiteral("ул. Садовая"),
                                   QStringLiteral("ГБУЗ Поликлиника №3"), QStringLiteral("K12.1"),
                                   QStringLiteral("000123")};
  const int k = f->Index();
  switch (f->DataType()) {
    case ftString: return (kWords[k % 6] + QLatin1Char(' ') + QString::number(row + k)).left(f->Size());
    case ftSmallint: return (row + k) % 100;
    case ftInteger: return row * 7 + k;
    case ftBCD: return double((row % 100000) * 100 + k % 100) / 100.0;
    case ftFloat: return (row % 1000) * 0.37;
    case ftDate: return QDate(2026, 11, 1).addDays((row + k) % 30);
    case ftDateTime: return QDateTime(QDate(2026, 11, 1).addDays(row % 30), QTime(8 + k % 10, (row * 7) % 60));
    default: return QVariant();
  }
}

// Fills table (the block's fields) with rows whose fields given are those
// with place % 5 < given; bytes per row and the peak, in the table and as
// arrays of QVariant.
void BlockStage(TClientDataSet& table, int rows, int given) {
  std::vector<int> fields;
  for (int i = 0; i < table.FieldCount(); ++i)
    if (i % 5 < given) fields.push_back(i);
  std::vector<QVariant> values(fields.size());
  std::vector<const QVariant*> refs;
  for (const QVariant& v : values) refs.push_back(&v);
  const auto rowValues = [&](int r) {
    for (size_t k = 0; k < fields.size(); ++k) values[k] = BlockValue(table.Field(fields[k]), r);
  };
  // The same values as arrays of QVariant, one per row.
  ResetPeakRss();
  long rss0 = RssKb();
  QElapsedTimer t;
  t.start();
  {
    std::vector<TRowValues> arrays;
    arrays.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
      rowValues(r);
      arrays.push_back(TRowValues::Heap(size_t(table.FieldCount())));
      for (size_t k = 0; k < fields.size(); ++k) arrays.back()[size_t(fields[k])] = values[k];
    }
    std::printf("  as arrays of QVariant                 %8ld bytes per row, peak %ld MB, filled in %.0f ms\n",
                (RssKb() - rss0) * 1024 / rows, (PeakRssKb() - rss0) / 1024, Ms(t));
  }
  ResetPeakRss();
  rss0 = RssKb();
  t.restart();
  table.DisableControls();
  for (int r = 0; r < rows; ++r) {
    rowValues(r);
    table.Append();
    table.SetFieldValues(fields, refs);
    table.Post();
  }
  table.EnableControls();
  const double ms = Ms(t);
  std::printf("  in the memory table                   %8ld bytes per row, peak %ld MB, filled in %.0f ms\n",
              (RssKb() - rss0) * 1024 / rows, (PeakRssKb() - rss0) / 1024, ms);
  table.EmptyDataSet();
}

void BlockRows() {
  constexpr int kBlockRows = 300000;
  TDtMdXML xml;
  TClientDataSet table;
  if (!xml.CreateRecDataSet(&table)) {
    std::printf("block layout: %s\n", qPrintable(xml.LastError()));
    return;
  }
  std::printf("block rows: %d rows of %d fields, two fields in five given\n", kBlockRows, table.FieldCount());
  BlockStage(table, kBlockRows, 2);
  std::printf("block rows: %d rows of %d fields, every field given\n", kBlockRows, table.FieldCount());
  BlockStage(table, kBlockRows, 5);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc > 1 && QByteArray(argv[1]) == "block") {
    BlockRows();
    return 0;
  }
  SetFirebirdRoot();
  QTemporaryDir dir;
  TIBDatabase db;
  db.SetDatabaseName(dir.path() + "/bench.fdb");
  db.Params() = ConnectParams("SYSDBA");
  db.CreateDatabase();
  TIBTransaction trRead, trWrite;
  trRead.SetDefaultDatabase(&db);
  trRead.Params() << "read_committed" << "rec_version" << "nowait" << "read";
  trRead.SetAllowAutoStart(true);
  trWrite.SetDefaultDatabase(&db);
  trWrite.Params() << "read_committed" << "rec_version" << "nowait";

  const int kRows = 100000;
  trWrite.StartTransaction();
  Exec(trWrite,
       "CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, S1 VARCHAR(40), S2 VARCHAR(40), S3 VARCHAR(40), "
       "S4 VARCHAR(40), S5 VARCHAR(40), S6 VARCHAR(40), I1 INTEGER, I2 INTEGER, I3 INTEGER, I4 INTEGER, "
       "I5 INTEGER, F1 DOUBLE PRECISION, F2 DOUBLE PRECISION, F3 DOUBLE PRECISION, F4 DOUBLE PRECISION, "
       "D1 DATE, D2 DATE, N1 NUMERIC(15,2), N2 NUMERIC(15,2))");
  trWrite.Commit();
  trWrite.StartTransaction();
  Exec(trWrite, QString("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                        "INSERT INTO BENCH VALUES (:I, 'Иванов ' || :I, 'Петр', 'Сергеевич', 'ул. Ленина', "
                        "'д. ' || MOD(:I, 100), NULL, :I * 2, MOD(:I, 7), MOD(:I, 1000), 5, NULL, :I / 3.0, "
                        "1.5, 2.5, NULL, DATEADD(MOD(:I, 3000) DAY TO DATE '01.01.2000'), NULL, :I / 100.0, "
                        "12.34); I = I + 1; END END")
                    .arg(kRows));
  trWrite.Commit();
  std::printf("rows %d, columns 20\n", kRows);

  // Raw fetch (every value of every row read through the client layer)
  // against TIBQuery's open and FetchAll, in alternating rounds; the medians.
  constexpr int kRounds = 7;
  std::vector<double> raw, rawCpu, open, openCpu, ratio, ratioCpu;
  TIBQuery qry;
  qry.SetDatabase(&db);
  qry.SetTransaction(&trRead);
  qry.SetSQL(kSelect);
  long rowBytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer t;
    double cpu0 = CpuMs();
    t.start();
    {
      TIBSQL q;
      q.SetTransaction(&trRead);
      q.SetSQL(kSelect);
      long long n = 0;
      for (q.ExecQuery(); !q.Eof(); q.Next())
        for (int i = 0; i < q.FieldCount(); ++i) n += q.Fields(i).AsVariant().isValid() ? 1 : 0;
      q.Close();
    }
    raw.push_back(Ms(t));
    rawCpu.push_back(CpuMs() - cpu0);
    qry.Close();
    const long rss0 = RssKb();
    cpu0 = CpuMs();
    t.restart();
    qry.Open();
    qry.FetchAll();
    open.push_back(Ms(t));
    openCpu.push_back(CpuMs() - cpu0);
    if (round == 0) rowBytes = (RssKb() - rss0) * 1024 / kRows;
    ratio.push_back(open.back() / raw.back());
    ratioCpu.push_back(openCpu.back() / rawCpu.back());
  }
  std::printf("raw fetch (TIBSQL, every value)     %8.1f ms  (processor %.1f ms; medians of %d rounds)\n",
              Median(raw), Median(rawCpu), kRounds);
  std::printf("TIBQuery open + FetchAll            %8.1f ms  = %.2f x raw  (processor %.1f ms = %.2f x raw; "
              "median ratios)\n", Median(open), Median(ratio), Median(openCpu), Median(ratioCpu));
  std::printf("memory per row (20 columns)         %8ld bytes\n", rowBytes);
  {
    // The same rows as arrays of QVariant, one per row.
    qry.Close();
    ResetPeakRss();
    const long rss0 = RssKb();
    std::vector<TRowValues> arrays;
    arrays.reserve(kRows);
    TIBSQL q;
    q.SetTransaction(&trRead);
    q.SetSQL(kSelect);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      arrays.push_back(TRowValues::Heap(size_t(q.FieldCount())));
      q.ReadRow(arrays.back().get());
    }
    q.Close();
    std::printf("  as arrays of QVariant               %8ld bytes per row\n", (RssKb() - rss0) * 1024 / kRows);
    arrays.clear();
    qry.Open();
    qry.FetchAll();
  }
  QElapsedTimer t;

  TClientDataSet cds;
  t.restart();
  QryToCds(&qry, &cds);
  const double copy = Ms(t);
  std::printf("memory table copy of the query      %8.1f ms\n", copy);
  t.restart();
  cds.SetIndexFieldNames("ID");
  std::printf("index on ID (100,000 rows)          %8.1f ms\n", Ms(t));

  TIBQuery small;
  small.SetDatabase(&db);
  small.SetTransaction(&trRead);
  small.SetSQL(QString(kSelect) + " WHERE ID < 10000");
  small.Open();
  TClientDataSet cds10;
  QryToCds(&small, &cds10);
  cds10.SetIndexFieldNames("ID");
  const double l10 = LocateMs(cds10, 10000), l100 = LocateMs(cds, kRows);
  std::printf("10,000 indexed locates, 10,000 rows %8.2f ms (%.2f us each)\n", l10, l10 / 10.0);
  std::printf("10,000 indexed locates, 100,000 rows%8.2f ms (%.2f us each)\n", l100, l100 / 10.0);
  t.restart();
  int scanned = 0;
  for (int i = 0; i < 100; ++i) scanned += qry.Locate("I1", (i * 7919) % kRows * 2) ? 1 : 0;
  std::printf("100 unindexed locates, 100,000 rows %8.2f ms\n", Ms(t));

  // 10,000 cached modifications written through the update object.
  TIBUpdateSQL upd;
  upd.SetModifySQL("UPDATE BENCH SET S1 = :S1, I2 = :I2 WHERE ID = :OLD_ID");
  UpdateSqlSetTransaction(&upd, &trWrite);
  qry.SetUpdateObject(&upd);
  qry.SetCachedUpdates(true);
  t.restart();
  qry.First();
  for (int i = 0; i < 10000; ++i) {
    qry.Edit();
    qry.FieldByName("S1")->SetAsString(QString("Изменено %1").arg(i));
    qry.FieldByName("I2")->SetAsInteger(i);
    qry.Post();
    qry.MoveBy(10);
  }
  std::printf("10,000 cached edits (Edit/Post)     %8.1f ms\n", Ms(t));
  t.restart();
  ApplyUpdatesInTrans(&qry, &trWrite);
  std::printf("apply 10,000 modifications + commit %8.1f ms\n", Ms(t));
  (void)scanned;
  qry.Close();
  small.Close();
  if (trRead.InTransaction()) trRead.Commit();
  db.Close();
  BlockRows();
  return 0;
}
