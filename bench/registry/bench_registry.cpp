// The registry output: the output datasets of a month's 12 accounts of
// 10,000 closed rows each (120,000 rows: 5,000 patients with their name
// records, every third row of a course of three rows, every fourth of a
// case, the rest single visits; two services with operations), built one
// account after another, and one
// account of 5,000 rows alone, also with the completion that asks its
// lookups row by row (the ratio is printed); the months' build, which
// includes each account's closing check of the registry state, is printed
// against the output statement read once over the accounts in the same
// rounds (target: within 2 x that statement). Each figure is the median of
// the rounds. Then the block rows of layouts A and B built from every
// account's output dataset (target: 3 s on 8 cores, 6 s on 2), and every
// account written as the XML pair and a layout-A DBF by the module's runs,
// both files of an account in one run sharing its output dataset (target:
// 2.5 x F_out2, the output statement read once by one statement and files
// of the same sizes written, in the same rounds; F_out, the accounts' rows
// read once instead of the statement, is printed too). Each prints a checksum of what it
// made: the datasets' values, the files (generated identifiers and the DBF
// header date left out). With "--reference" the first account's files are
// written once more with the row-by-row lookups and must be the same.
// Then the stage "visits" (bench_registry_visits.cpp) on a database of its own.
// Then the stage "calc" (bench_registry_calc.cpp), the calculation run.
// The stage "prices" (bench_registry_prices.cpp) runs only when named.
// The stage "kinds" (bench_registry_kinds.cpp) runs only when named.
// Usage: bench_registry [reference script [stage [rounds]]] [--reference]; stage "output",
// "visits" or "calc" runs that one alone, "block" only the block rows of
// the stage "output", "path" only its XML pair and DBF against their
// floors, anything else all of them.
#include "BenchDb.h"
#include "BenchStat.h"
#include "DMObj.h"
#include "DMOssidRslt.h"
#include "DMXML.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidRowLookups.h"
#include "RecOMSRowLookups.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

// The stages "visits" and "calc": true when within their targets.
bool BenchVisits(int argc, char** argv);
bool BenchCalc(int argc, char** argv);
bool BenchPrices(int argc, char** argv);
bool BenchKinds(int argc, char** argv);

namespace {
constexpr int cAccounts = 12;
constexpr int cRowsPerAccount = 10000;

void Fill(TDtMdObj& obj) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetTransaction(obj.IBTrWrite());
  q.SetParamCheck(false);
  BenchExec(q, "INSERT INTO USL (USL_CD, USLGRP_CD, USLTP_ID, USL_NAME) VALUES (1, 1, 1, 'Прием')");
  BenchExec(q, "INSERT INTO USL (USL_CD, USLGRP_CD, USLTP_ID, USL_NAME) VALUES (2, 3, 1, 'Осмотр')");
  BenchExec(q, "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (1, 'B01.001')");
  BenchExec(q, "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (2, 'B01.002')");
  BenchExec(q, "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (1, 2, 1)");
  BenchExec(q, "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (2, 2, 2)");
  BenchExec(q, "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5000) DO BEGIN "
          "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (:I, DATEADD(:I DAY TO DATE '1950-01-01')); "
          "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
          "VALUES (:I, 'Фамилия' || :I, 'Имя', 'Отчество', 'М', DATE '2000-01-01'); I = I + 1; END END");
  BenchExec(q, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE D DATE; BEGIN "
                         "WHILE (I <= %1) DO BEGIN "
                         "D = DATEADD(MOD(:I, 28) DAY TO DATE '2024-03-01'); "
                         "IF (MOD(:I, %2) = 1) THEN INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDACC_NMB) "
                         "VALUES ((:I - 1) / %2 + 1, 'С' || :I); "
                         "IF (MOD(:I, 3) = 0) THEN INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG) VALUES (:I, DATE '2024-03-01'); "
                         "IF (MOD(:I, 4) = 0) THEN INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG) VALUES (:I, DATE '2024-03-01'); "
                         "INSERT INTO REESTR (OSSIDACC_ID, OSSIDHD_ID, PRSSL_CLOSED, PRS_CD, PRS_CD_PAR, USL_ID_OSSID, "
                         "VIS_DT, DT_BEG, DT_END, TPP_CD, RGN_CD, SELR_CD, RGNTP_CD, MDPRSSET_ID, USL_SM, VISUSL_QTY, "
                         "USLPR_PRICE, DSUN_CD, OSSID_CASE_ID, PRSCS_CD, PRSSL_ID) VALUES ((:I - 1) / %2 + 1, 1, 1, "
                         "MOD(:I, 5000) + 1, MOD(:I, 5000) + 1, MOD(:I, 2) + 1, :D, DATE '2024-03-01', DATE '2024-03-31', "
                         "1, '72', 1, 1, 1, 100, 1, 100, 'J069', :I, IIF(MOD(:I, 3) = 0, :I - MOD(:I, 9), NULL), "
                         "IIF(MOD(:I, 4) = 0, :I - MOD(:I, 8), NULL)); I = I + 1; END END")
              .arg(cAccounts * cRowsPerAccount)
              .arg(cRowsPerAccount));
  obj.IBTrWrite()->Commit();
}

// Generated identifiers (new on every run) stand as one text.
const QRegularExpression& GuidPattern() {
  static const QRegularExpression guid(
      QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
  return guid;
}

// The checksum of a dataset: every value (with its type) of every row in
// the order of its view, generated identifiers left out.
void AddDataSet(QCryptographicHash& h, TClientDataSet& ds) {
  for (int r = 0; r < ds.RecordCount(); ++r)
    for (int f = 0; f < ds.FieldCount(); ++f) {
      const QVariant& v = ds.RowValue(r, f);
      QString text = VarToStr(v);
      if (text.size() == 36) text.replace(GuidPattern(), QStringLiteral("GUID"));
      h.addData(QByteArray::number(v.typeId()) + ':' + text.toUtf8() + '\x1f');
    }
}
QString Hex(QCryptographicHash& h) { return QString::fromLatin1(h.result().toHex().left(16)); }

// The checksum of the files of a folder by name, without the generated
// identifiers and a DBF's header date.
QString FolderSum(const QString& path) {
  QCryptographicHash h(QCryptographicHash::Md5);
  const QDir dir(path);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    QByteArray data = f.readAll();
    if (name.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive) && data.size() > 4) data[1] = data[2] = data[3] = 0;
    data = QString::fromLatin1(data).replace(GuidPattern(), QStringLiteral("GUID")).toLatin1();
    h.addData(name.toUtf8() + '\x1f' + data);
  }
  return Hex(h);
}

// Builds the dataset of the accounts, with the row-by-row lookups when given.
double Build(TDtMdOssidRslt& rslt, const QString& accIds, int& rows, TOssidOutputLookups* perRow = nullptr,
             QCryptographicHash* sum = nullptr) {
  TOssidAccSetParams head;
  head.AccIdList = accIds;
  head.FmtOutId = 0;
  rslt.SetAccHead(head);
  double total = 0;
  QElapsedTimer t;
  t.start();
  TClientDataSet& ds = rslt.clDSReestr;
  const bool ok = perRow ? rslt.DefineOutputDS(ds) && rslt.SelectOutputRows(ds) && rslt.CompleteOutputRows(ds, total, *perRow)
                         : rslt.BuildOutputDS(ds, total);
  if (!ok) std::printf("failed: %s\n", qPrintable(rslt.LastError()));
  const double ms = t.nsecsElapsed() / 1e6;
  rows = rslt.clDSReestr.RecordCount();
  if (sum) AddDataSet(*sum, rslt.clDSReestr);
  rslt.CloseOutputDS();
  return ms;
}
// Writes every account's XML pair and layout-A DBF into a temporary folder
// through the module's runs; the milliseconds of all of them.
// The accounts first..last written as the XML pair and a layout-A DBF by
// the module's runs, in ms; byRow: each run with the row-by-row lookups.
// The sizes of the files of a folder.
std::vector<qint64> FileSizes(const QString& path) {
  std::vector<qint64> sizes;
  for (const QFileInfo& f : QDir(path).entryInfoList(QDir::Files, QDir::Name)) sizes.push_back(f.size());
  return sizes;
}

double WriteAccounts(TDtMdObj& obj, TDtMdOssidRslt& rslt, int first, int last, bool byRow, QString& checksum,
                     std::vector<qint64>* sizes = nullptr) {
  QTemporaryDir dir;
  QElapsedTimer t;
  t.start();
  // Each run with lookups of its own, as the module's own are.
  auto run = [&](auto write) {
    TOssidRowLookups output(&obj);
    TRecOMSRowLookups block(&rslt, &obj);
    if (byRow) rslt.SetRunLookups(&output, &block);
    const bool ok = write();
    rslt.SetRunLookups(nullptr, nullptr);
    return ok;
  };
  for (int a = first; a <= last; ++a) {
    // Both files of the account in one run: its output dataset built once.
    TDtMdOssidRslt::TSharedOutput shared(rslt);
    const bool ok = rslt.LoadOssidAccHead(QString::number(a), QStringLiteral("-1")) &&
                    run([&] { return rslt.WriteXmlTfoms(dir.path()); }) &&
                    run([&] { return rslt.WriteDbfTfoms(dir.path()); });
    if (!ok) std::printf("account %d failed: %s\n", a, qPrintable(rslt.LastError()));
  }
  const double ms = t.nsecsElapsed() / 1e6;
  checksum = FolderSum(dir.path());
  if (sizes) *sizes = FileSizes(dir.path());
  return ms;
}

// One statement read once in the write transaction, every column of every
// row taken; the count of the values that are not null.
qint64 ReadEveryValue(TDtMdObj& obj, const QString& sql, const std::function<void(TIBSQL&)>& bind = {}) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrWrite());
  q.SetSQL(sql);
  if (bind) bind(q);
  q.ExecQuery();
  qint64 touched = 0;
  for (; !q.Eof(); q.Next())
    for (int i = 0; i < q.FieldCount(); ++i) touched += q.Fields(i).AsVariant().isNull() ? 0 : 1;
  q.Close();
  obj.IBTrWrite()->Commit();
  return touched;
}

// F_out: the accounts' rows read once by one statement (every column of
// every row taken) and files of the given sizes written.
double OutputFloor(TDtMdObj& obj, const std::vector<qint64>& sizes, double& writeMs) {
  QTemporaryDir dir;
  QElapsedTimer t;
  t.start();
  const qint64 touched =
      ReadEveryValue(obj, QStringLiteral("SELECT * FROM REESTR WHERE OSSIDACC_ID BETWEEN 1 AND %1").arg(cAccounts));
  const double readMs = t.nsecsElapsed() / 1e6;
  const QByteArray block(65536, 'x');
  for (size_t i = 0; i < sizes.size(); ++i) {
    QFile f(dir.filePath(QStringLiteral("F%1").arg(i)));
    if (!f.open(QIODevice::WriteOnly)) continue;
    for (qint64 left = sizes[i]; left > 0; left -= block.size()) f.write(block.constData(), std::min<qint64>(left, block.size()));
  }
  const double ms = t.nsecsElapsed() / 1e6;
  writeMs = ms - readMs;
  if (touched == 0) std::printf("the floor read no values\n");
  return ms;
}

// The second floor: the output statement itself (the joined selection of
// the output dataset's columns) over every account's rows, read once by one
// statement, every column of every row taken.
double StatementFloor(TDtMdObj& obj, TDtMdOssidRslt& rslt) {
  TOssidAccSetParams head;
  QStringList ids;
  for (int a = 1; a <= cAccounts; ++a) ids << QString::number(a);
  head.AccIdList = ids.join(QLatin1Char(','));
  head.FmtOutId = 0;
  rslt.SetAccHead(head);
  QElapsedTimer t;
  t.start();
  const qint64 touched = ReadEveryValue(obj, rslt.OutputRowsSql(), [&](TIBSQL& q) { rslt.BindAccountRows(q); });
  const double ms = t.nsecsElapsed() / 1e6;
  if (touched == 0) std::printf("the statement floor read no values\n");
  return ms;
}

double WritePath(TDtMdObj& obj, TDtMdOssidRslt& rslt, QString& checksum, std::vector<qint64>& sizes) {
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrWrite());
  BenchExec(q, "UPDATE OSSIDACCOUNT SET OSSIDACC_FILENAME = 'HM' || OSSIDACC_ID, OSSIDACC_FMTOUT_ID = 0, "
               "OSSIDACC_DT = DATE '2024-04-01'");
  obj.IBTrWrite()->Commit();
  return WriteAccounts(obj, rslt, 1, cAccounts, false, checksum, &sizes);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString stage = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  if (stage == QLatin1String("visits")) return BenchVisits(argc, argv) ? 0 : 2;
  if (stage == QLatin1String("calc")) return BenchCalc(argc, argv) ? 0 : 2;
  if (stage == QLatin1String("prices")) return BenchPrices(argc, argv) ? 0 : 2;
  if (stage == QLatin1String("kinds")) return BenchKinds(argc, argv) ? 0 : 2;
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  Fill(obj);
  TGlbVar* glb = GlbVarGet(&obj);
  glb->TppCdOms = 1;
  glb->RgnCdMain = QStringLiteral("72");
  TDtMdOssidRslt rslt(nullptr, &obj);
  const int cores = QThread::idealThreadCount();
  std::printf("output dataset: %d accounts of %d closed rows, %d cores\n", cAccounts, cRowsPerAccount, cores);
  const int rounds = BenchRounds(argc, argv, 3);
  const bool blockOnly = stage == QLatin1String("block"), pathOnly = stage == QLatin1String("path");
  int rows = 0, n = 0;
  std::vector<double> months, monthStmts;
  QString outSum;
  for (int r = 0; r < (blockOnly || pathOnly ? 0 : rounds); ++r) {
    double all = 0;
    rows = 0;
    QCryptographicHash h(QCryptographicHash::Md5);
    for (int a = 1; a <= cAccounts; ++a) {
      all += Build(rslt, QString::number(a), n, nullptr, &h);
      rows += n;
    }
    months.push_back(all);
    outSum = Hex(h);
    monthStmts.push_back(StatementFloor(obj, rslt));
  }
  const double all = blockOnly || pathOnly ? 0 : Median(months);
  const double limit = blockOnly || pathOnly ? 0 : 2 * Median(monthStmts);
  if (!blockOnly && !pathOnly)
    std::printf("%-46s %10.1f ms  %.2f x the output statement (%.1f ms)%s (%d output rows, median of %d, checksum %s)\n",
                "output dataset (the month's accounts)", all, all / std::max(limit / 2, 1.0), limit / 2,
                all <= limit ? "" : "  (over the target)", rows, rounds, qPrintable(outSum));
  // Block rows: both builders over every account's output dataset.
  const double blockLimit = cores >= 8 ? 3000 : 6000;
  std::vector<double> blocks(size_t(rounds), 0.0);
  TDtMdXML xml;
  TClientDataSet recA, recB;
  int blockRows = 0;
  QCryptographicHash blockSum(QCryptographicHash::Md5);
  for (int a = 1; a <= (pathOnly ? 0 : cAccounts); ++a) {
    TOssidAccSetParams head;
    head.AccIdList = QString::number(a);
    head.FmtOutId = 0;
    head.OssidHdIdFrom = 202403;
    rslt.SetAccHead(head);
    double total = 0;
    if (!rslt.BuildOutputDS(rslt.clDSReestr, total)) std::printf("failed: %s\n", qPrintable(rslt.LastError()));
    for (int r = 0; r < rounds; ++r) {
      xml.CreateRecDataSet(&recA);
      xml.CreateRecDataSet(&recB);
      QElapsedTimer t;
      t.start();
      if (!rslt.FillBlockRowsRecOMS(rslt.clDSReestr, recA) || !rslt.FillBlockRowsRecFOMSPMH(rslt.clDSReestr, recB))
        std::printf("failed: %s\n", qPrintable(rslt.LastError()));
      blocks[size_t(r)] += t.nsecsElapsed() / 1e6;
    }
    blockRows += recA.RecordCount() + recB.RecordCount();
    AddDataSet(blockSum, recA);
    AddDataSet(blockSum, recB);
    rslt.CloseOutputDS();
  }
  const double block = pathOnly ? 0 : Median(blocks);
  if (!pathOnly)
    std::printf("%-46s %10.1f ms%s (%d block rows of layouts A and B, checksum %s)\n",
              "block rows (the month's accounts)", block, block <= blockLimit ? "" : "  (over the target)", blockRows,
              qPrintable(Hex(blockSum)));
  if (blockOnly) {
    GlbVarFree();
    return block <= blockLimit ? 0 : 2;
  }
  // The whole output path: every account as the XML pair and a layout-A
  // DBF in one run, against its floors F_out and F_out2 in the same rounds
  // (target 2.5 x F_out2).
  QString pathSum;
  std::vector<double> paths, outFloors, stmtFloors, writeFloors;
  std::vector<qint64> sizes;
  bool pathSame = true;  // the same files in every round
  for (int r = 0; r < rounds; ++r) {
    stmtFloors.push_back(StatementFloor(obj, rslt));
    QString roundSum;
    paths.push_back(WritePath(obj, rslt, roundSum, sizes));
    pathSame = pathSame && (r == 0 || roundSum == pathSum);
    pathSum = roundSum;
    double writeMs = 0;
    outFloors.push_back(OutputFloor(obj, sizes, writeMs));
    writeFloors.push_back(writeMs);
  }
  const double path = Median(paths), fOut = Median(outFloors), fStmt = Median(stmtFloors),
               fWrite = Median(writeFloors);
  qint64 bytes = 0;
  for (qint64 b : sizes) bytes += b;
  std::printf("%-46s %10.1f ms (%d files, %lld bytes)\n", "F_out (the rows read once, files of that size)", fOut,
              int(sizes.size()), (long long)bytes);
  std::printf("%-46s %10.1f ms  %.2f x F_out (checksum %s%s)\n", "XML pair and layout-A DBF (the month's accounts)",
              path, path / std::max(fOut, 1.0), qPrintable(pathSum), pathSame ? " in every round" : ", rounds DIFFERENT");
  // The second floor: the output statement itself read once, and the same
  // files written (the write part of F_out).
  const double fOut2 = fStmt + fWrite;
  std::printf("%-46s %10.1f ms (the statement %.1f ms = %.2f x F_out, the files %.1f ms)\n",
              "F_out2 (the output statement read once, files)", fOut2, fStmt, fStmt / std::max(fOut, 1.0), fWrite);
  std::printf("%-46s %10.2f x F_out2%s\n", "XML pair and layout-A DBF against F_out2", path / std::max(fOut2, 1.0),
              path <= 2.5 * fOut2 ? "" : "  (over the target)");
  if (pathOnly) {
    GlbVarFree();
    return 0;
  }
  // With --reference the first account once more, its runs with the
  // row-by-row lookups: the files must be the same.
  bool same = true;
  if (std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--reference") == 0; })) {
    QString setSum, rowSum;
    const double setMs = WriteAccounts(obj, rslt, 1, 1, false, setSum);
    const double rowMs = WriteAccounts(obj, rslt, 1, 1, true, rowSum);
    same = setSum == rowSum;
    std::printf("  account 1 row by row: %.1f ms, %.0f times the batched %.1f ms, files %s\n", rowMs,
                rowMs / std::max(setMs, 1.0), setMs, same ? "equal" : "DIFFERENT");
  }
  // One account of half the rows: the first half of account 1 alone.
  obj.IBTrWrite()->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrWrite());
  BenchExec(q, QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = 99 WHERE OSSIDACC_ID = 1 AND OSSID_CASE_ID <= 5000"));
  obj.IBTrWrite()->Commit();
  std::vector<double> ones;
  QString oneSum;
  for (int r = 0; r < rounds; ++r) {
    QCryptographicHash h(QCryptographicHash::Md5);
    ones.push_back(Build(rslt, QStringLiteral("99"), n, nullptr, &h));
    oneSum = Hex(h);
  }
  const double one = Median(ones);
  std::printf("%-46s %10.1f ms (%d output rows, checksum %s)\n", "output dataset (one account of 5000 rows)", one, n,
              qPrintable(oneSum));
  TOssidRowLookups perRow(&obj);
  QCryptographicHash slowSum(QCryptographicHash::Md5);
  const double slow = Build(rslt, QStringLiteral("99"), n, &perRow, &slowSum);
  std::printf("%-46s %10.1f ms (%.0f times the batched completion, checksum %s)\n", "  the same, lookups row by row",
              slow, slow / std::max(one, 1.0), qPrintable(Hex(slowSum)));
  GlbVarFree();
  const bool visits = stage == QLatin1String("output") || BenchVisits(argc, argv);
  const bool calc = stage == QLatin1String("output") || BenchCalc(argc, argv);
  return all <= limit && path <= 2.5 * fOut2 && pathSame && same && visits && calc ? 0 : 2;
}
