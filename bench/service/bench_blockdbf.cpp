// bench_blockdbf: the block DBF load of the service library (operation 27),
// first load into a database with the books and reload of the same file,
// against the floor of the same run.
// Layout B (the default): the registry tests' month of the round trip (its
// visits scaled, with cases and courses) is calculated into an account of
// format 4 and written by the registry's layout-B writer; each round loads
// the file into a fresh database with the same books. The floor of the
// first load: a raw TDbfTable read of the file plus bare prepared INSERTs of
// the rows the load wrote (copied into another fresh database, same keys);
// of the reload: the raw read plus one indexed SELECT per natural key of the
// rows written.
// Layout A with block Z ("z"): a generated month, a Z, S and U row per
// service, loaded by the block-Z loader; its floor the raw read plus bare
// INSERTs of the generated rows (or one SELECT per key for the reload).
// Printed: the medians and ratios, the peak resident memory of the loads
// (the whole file is one dataset), the statements per record and per
// service of both loads and the cores.
// Then the growth: the same file loaded into a database already holding
// twelve months of its shape against an empty one, alternate rounds (with
// CORVINA_BENCH_STMTS set, the costliest statements of each load), and its
// floor: the load's rows inserted bare into both.
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (3), the visit services (100000; 20000 with block Z), the
// patients (services / 5), and "z" for the layout with block Z.
#include "BenchCopyRows.h"
#include "BenchDb.h"
#include "BenchHistory.h"
#include "BenchMem.h"
#include "BenchRoundTripAccount.h"
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "DMFileDBF.h"
#include "DMLoadDBFToFDB.h"
#include "DMLoadDBFToFDBExt.h"
#include "DMAddr.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "DMOssidRslt.h"
#include "DbfTable.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RoundTripMonth.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QTemporaryDir>
#include <cstdio>
#include <algorithm>
#include <cstdlib>

namespace {

void FillBooks(TIBDatabase& db) {
  BenchFill(db, {
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', 1)",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (1, '39001', 'СМО 1')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (100, '1.1.1', '01.01.2020', 0, 1)",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (7, 'A16.01.001', 'Операция', '01.01.2012')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_ID_F033, PODR_OTD_CD) VALUES (31, 5, '1001', '01')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_ID_F033, PODR_OTD_CD) VALUES (32, 5, '10010000000000001', '01')",
      "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (32, 97)",
      "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (31, 97)",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (1, '12345', 'Петров', 'Петр')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (76, 76, 'Терапия')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 76)",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (1, 'J069')",
  });
}

// The generated month of layout A with block Z: a case per service (its Z,
// S and U rows), patient i % patients, visit day by row.
bool WriteMonthZ(const QString& path, int rows, int patients) {
  TClientDataSet ds;
  const std::pair<const char*, TFieldType> fields[] = {{"IDCASE", ftInteger}, {"DATE_OUT", ftDate},
      {"BLOCK_CD", ftString}, {"SL_ID", ftString},  {"CODE_MO", ftString},  {"FAM", ftString},     {"IM", ftString},
      {"W", ftInteger},       {"DR", ftDate},       {"SMO", ftString},      {"NPOLIS", ftString},  {"IDDOKT", ftString},
      {"PRVS", ftInteger},    {"CODE_USL", ftString}, {"USL_OK", ftInteger}, {"DATE_1", ftDate},   {"DATE_2", ftDate},
      {"DATE_IN", ftDate},    {"DS1", ftString},    {"PROFIL", ftInteger},  {"LPU_1", ftString},   {"PODR", ftString},
      {"VID_VME", ftString},  {"KOL_USL", ftInteger}};
  for (const auto& [name, type] : fields) ds.FieldDefs.Add(QLatin1String(name), type, type == ftString ? 40 : 0);
  ds.CreateDataSet();
  for (int i = 0; i < rows; ++i) {
    const int p = i % patients;
    const QDate day = QDate(2024, 3, 1).addDays((i / patients) % 28);
    for (const char* block : {"Z", "S", "U"}) {
      ds.Append();
      const std::pair<const char*, QVariant> values[] = {
          {"BLOCK_CD", block}, {"IDCASE", i + 1}, {"SL_ID", QString::number(i + 1)}, {"CODE_MO", "000005"},
          {"FAM", QStringLiteral("Пациент%1").arg(p)}, {"IM", QStringLiteral("Имя%1").arg(p)}, {"W", 1},
          {"DR", QDate(1970, 1, 1).addDays(p % 9000)}, {"SMO", "39001"}, {"NPOLIS", QStringLiteral("%1").arg(1000000 + p)},
          {"IDDOKT", "000000000012345"}, {"PRVS", 76}, {"CODE_USL", "1.1.1"}, {"USL_OK", 3}, {"DATE_1", day},
          {"DATE_2", day}, {"DATE_IN", day}, {"DATE_OUT", day}, {"DS1", "J06.9"}, {"PROFIL", 97},
          {"LPU_1", "10010000000000001"}, {"PODR", "01"}, {"VID_VME", "A16.01.001"}, {"KOL_USL", 1}};
      for (const auto& [name, v] : values) ds.FieldByName(QLatin1String(name))->SetValue(v);
      ds.Post();
    }
  }
  TDtMdFileDBF dbf;
  if (!dbf.WriteBlockDbfFile(path, &ds, false)) {
    std::printf("write failed: %s\n", qPrintable(dbf.LastError()));
    return false;
  }
  return true;
}

// The books of a database that loads the registry month.
QStringList RegistryLoadBooksSql() {
  return VisitBooksSql(0) + RoundTripBooksSql(false) + CourseMonthSql(cRtLpu, 1, 0, 0, 1, true) + RoundTripCourseBooksSql();
}

// The registry month of layout B: the round trip's month with the visit
// services, cases and courses given, calculated into the account of
// format 4 and written by the registry's layout-B writer into folder; the
// file's path, empty on a failure.
QString WriteRegistryMonth(int argc, char** argv, const QString& folder, int visits, int patients) {
  TBenchDatabase send;
  if (!send.Open(argc, argv)) return {};
  TDtMdObj a(nullptr, &send.Db);
  // What the round trip's month (fewer cases and courses) does not have and
  // the load refuses: a case of a contract annex (every thirteenth) is billed
  // without a policy, so format 4 writes no SMO; the day service of a course
  // (every seventh) is billed as a row without a doctor. Here none has them.
  FillVisitMonth(a, RoundTripSql(visits, std::max(6, visits / 100), std::max(6, visits / 1000), patients) +
                        QStringList{"UPDATE PERSSLUCH SET CNTRCTANNX_ID = NULL", "UPDATE PERSCURS SET USL_ID_DAY = NULL"} +
                        RoundTripAccountSql(4));
  QString error;
  if (!BenchWriteRoundTripAccount(a, [&](TDtMdOssidRslt& rslt) { return rslt.WriteDbfMiac(folder); }, error)) {
    std::printf("writing the month failed: %s\n", qPrintable(error));
    return QString();
  }
  return QDir(folder).filePath(QStringLiteral("HM500.DBF"));
}

double LoadOnce(TDtMdObj& d, const QString& path, int& lines, bool z, qint64& statements) {
  TStatementTimes times;
  QElapsedTimer t;
  t.start();
  const qint64 before = TIBSQL::ExecutedCount();
  TDtMdLoadDBFToFDB loader(nullptr, &d);
  TDtMdLoadDBFToFDBExt loaderZ(nullptr, &d);
  TDtMdFileDBF dbf;
  if (!dbf.LoadDBFToDataSet(path, loader.cdsDBF)) std::printf("read failed: %s\n", qPrintable(dbf.LastError()));
  QStringList msgs;
  const bool ok = z ? loaderZ.LoadDataSet(loader.cdsDBF, false, msgs, false, false)
                    : loader.LoadDataSet(loader.cdsDBF, false, msgs, true, false, false);
  if (!ok) {
    std::printf("load failed: %s\n", qPrintable(msgs.value(0)));
    std::exit(1);  // the figures of a failed load mean nothing
  }
  lines = int(msgs.size());
  statements = TIBSQL::ExecutedCount() - before;
  return t.nsecsElapsed() / 1e6;
}

// The raw read of every value of the file; its S rows (the block records)
// in records.
double RawRead(const QString& path, int& records) {
  QElapsedTimer t;
  t.start();
  TDbfTable table;
  table.Open(path);
  const int block = table.FieldIndex(QStringLiteral("BLOCK_CD"));
  qint64 sink = 0;
  records = 0;
  for (int rec = 0; rec < table.RecordCount(); ++rec) {
    for (int f = 0; f < table.FieldCount(); ++f) sink += table.Value(rec, f).isValid() ? 1 : 0;
    records += table.Value(rec, block).toString().trimmed() == QLatin1String("S") ? 1 : 0;
  }
  if (sink < 0) std::printf("-");
  return t.nsecsElapsed() / 1e6;
}

// The bare prepared INSERTs of the rows a first load writes (keys far above
// the load's), or one indexed SELECT per natural key of a reload.
double BareStatements(TDtMdObj& d, int rows, int patients, bool selects) {
  QElapsedTimer t;
  t.start();
  TIBTransaction* tr = d.IBTrWrite();
  tr->StartTransaction();
  const int base = 10000000;
  const auto run = [&d](const QString& sql, const TSqlParams& params) { d.RunShared(sql, params, true)->Close(); };
  for (int i = 0; i < rows; ++i) {
    const int p = i % patients;
    const QDate day = QDate(2024, 3, 1).addDays((i / patients) % 28);
    const QDateTime dt(day, QTime(0, 0));
    if (selects) {
      run("SELECT H.PRS_ID FROM PERSHIST H WHERE UPPER(TRIM(H.PRS_SURNAME)) = :S AND UPPER(TRIM(H.PRS_NAME)) = :N",
          {{"S", QStringLiteral("ПАЦИЕНТ%1").arg(p)}, {"N", QStringLiteral("ИМЯ%1").arg(p)}});
      run("SELECT PRSINS_ID FROM PERSINS WHERE PRS_CD = :P AND TPP_CD = 1 AND INSC_CD = 1", {{"P", p + 1}});
      run("SELECT VISMD_CD FROM VISITMED WHERE PRS_CD = :P AND VIS_DT = :D AND MDPRSSET_ID = 1 AND LPU_ID = 5",
          {{"P", p + 1}, {"D", dt}});
      run("SELECT VISUSL_ID FROM VISITUSL WHERE VISMD_CD = :V AND USL_CD = 100", {{"V", i + 1}});
      run("SELECT VISDS_ID FROM VISITDS WHERE VISUSL_ID = :V AND DSUN_CD = 'J069'", {{"V", i + 1}});
      continue;
    }
    if (i < patients) {
      run("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (:P, :B)", {{"P", base + p}, {"B", QDate(1970, 1, 1).addDays(p)}});
      run("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX) VALUES (:P, :P, :S, :N, 'М')",
          {{"P", base + p}, {"S", QStringLiteral("Пациент%1").arg(p)}, {"N", QStringLiteral("Имя%1").arg(p)}});
      run("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (:P, :P, 1, 1, :N, "
          "'01.01.2014')",
          {{"P", base + p}, {"N", QString::number(1000000 + p)}});
    }
    run("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, PODR_ID, LPU_ID, USLGRP_ID) VALUES (:V, :P, :D, 1, 31, 5, 3)",
        {{"V", base + i}, {"P", base + p}, {"D", dt}});
    run("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_QTY, TPP_CD, VISUSL_CNT, OPER_ID) VALUES (:V, :V, 100, 1, 1, 1, 7)",
        {{"V", base + i}});
    run("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (:V, :V, 'J069', 1)", {{"V", base + i}});
  }
  tr->Rollback();
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // progress shows through a pipe
  QApplication app(argc, argv);  // the progress forms
  const int rounds = BenchRounds(argc, argv, 2, 3);
  const bool z = argc > 5 && QByteArray(argv[5]) == "z";
  const int rows = argc > 3 ? std::max(1, std::atoi(argv[3])) : z ? 20000 : 100000;
  const int patients = argc > 4 ? std::max(1, std::atoi(argv[4])) : std::max(cRtPatients, rows / 5);
  QTemporaryDir files;
  QElapsedTimer prep;
  prep.start();
  QString path = files.filePath(QStringLiteral("R0001.DBF"));
  if (z ? !WriteMonthZ(path, rows, patients) : (path = WriteRegistryMonth(argc, argv, files.path(), rows, patients)).isEmpty())
    return 1;
  std::printf("month written in %.0f s: %lld kB\n", prep.nsecsElapsed() / 1e9, QFileInfo(path).size() / 1024);
  // Layout B: one fresh database with the books takes the floor's inserts of every round.
  TBenchDatabase bare;
  if (!z) {
    if (!bare.Open(argc, argv)) return 1;
    TDtMdObj c(nullptr, &bare.Db);
    FillVisitMonth(c, RegistryLoadBooksSql());
    GlbVarFree();
  }
  // A fresh database of the load: its books, the program's settings of it.
  const auto settings = [z](TDtMdObj& d) {
    GlbVarFree();
    TGlbVar* glb = GlbVarGet(&d);
    glb->LpuId = z ? 5 : cRtLpu;
    glb->LpuCd = QStringLiteral("000005");
    glb->TppCdOms = 1;
  };
  const auto books = [&](TDtMdObj& d) {
    if (z)
      FillBooks(*d.Database());
    else
      FillVisitMonth(d, RegistryLoadBooksSql());
    settings(d);
  };
  std::vector<double> first, reload, insertFloor, selectFloor, reads;
  long peak = 0;
  int lines = 0, records = 0;
  qint64 firstStmts = 0, reloadStmts = 0, written = 0, finds = 0;
  for (int r = 0; r < rounds; ++r) {
    TBenchDatabase bench;
    if (!bench.Open(argc, argv)) return 1;
    TDtMdObj d(nullptr, &bench.Db);
    books(d);
    ResetPeakRss();
    first.push_back(LoadOnce(d, path, lines, z, firstStmts));
    peak = std::max(peak, PeakRssKb());
    reload.push_back(LoadOnce(d, path, lines, z, reloadStmts));
    const double read = RawRead(path, records);
    reads.push_back(read);
    if (z) {
      insertFloor.push_back(read + BareStatements(d, rows, patients, false));
      selectFloor.push_back(read + BareStatements(d, rows, patients, true));
    } else {
      insertFloor.push_back(read + BenchCopyRows(bench.Db, bare.Db, written));
      selectFloor.push_back(read + BenchKeyFinds(bench.Db, finds));
    }
    std::printf("round %d: first load %.0f ms, reload %.0f ms (read %.0f ms); floors %.0f / %.0f ms\n", r + 1, first.back(),
                reload.back(), read, insertFloor.back(), selectFloor.back());
    GlbVarFree();
  }
  const double f = Median(first), rl = Median(reload), fi = Median(insertFloor), fs = Median(selectFloor);
  if (z)
    std::printf("bench_blockdbf: %d visit services of %d patients, layout A with block Z, %d rounds, %d cores\n", rows, patients,
                rounds, QThread::idealThreadCount());
  else
    std::printf("bench_blockdbf: registry month of %d visit services of %d patients written by the layout-B writer: %d "
                "records (S rows), %lld rows written, layout B, %d rounds, %d cores\n",
                rows, patients, records, written, rounds, QThread::idealThreadCount());
  std::printf("  first load (median)                 %8.0f ms\n", f);
  std::printf("  read + bare INSERTs (median)        %8.0f ms\n", fi);
  std::printf("  ratio                               %8.2f x (target: within 3 x)\n", fi > 0 ? f / fi : 0.0);
  std::printf("  reload (median)                     %8.0f ms\n", rl);
  std::printf("  read + one SELECT per key (median)  %8.0f ms\n", fs);
  std::printf("  ratio                               %8.2f x\n", fs > 0 ? rl / fs : 0.0);
  std::printf("  raw read (median)                   %8.0f ms (%.0f %% of the first load)\n", Median(reads),
              f > 0 ? 100.0 * Median(reads) / f : 0.0);
  std::printf("  peak resident memory of the loads   %8ld kB\n", peak);
  if (z) {
    // The floors run 3 + 3 / (services per patient) INSERTs and 5 SELECTs per service.
    std::printf("  statements per service: first load %.1f (bare INSERTs %.1f), reload %.1f (SELECTs 5)\n",
                double(firstStmts) / rows, 3.0 + 3.0 * patients / rows, double(reloadStmts) / rows);
  } else {
    const double recs = std::max(1, records);
    std::printf("  statements per record: first load %.1f (bare INSERTs %.1f), reload %.1f (SELECTs %.1f)\n",
                double(firstStmts) / recs, double(written) / recs, double(reloadStmts) / recs, double(finds) / recs);
  }
  // Growth: the same month loaded into a database already holding twelve
  // months of its shape (the month's rows copied 1..12 months back, other
  // patients and cards, then the month's own rows dropped again), in
  // alternate rounds with a fresh database of the books alone: target
  // 1.2 x. The month's rows of both must be the same (first load / reload
  // in each round's line).
  TBenchDatabase grownBench;
  if (!grownBench.Open(argc, argv)) return 1;
  TDtMdObj grown(nullptr, &grownBench.Db);
  books(grown);
  LoadOnce(grown, path, lines, z, firstStmts);
  BenchFillHistory(grown, 12, BenchLoadHistoryTables(), BenchLoadHistoryValues());
  BenchDropMonth(grown, BenchLoadHistoryTables());
  std::vector<std::vector<double>> alone, withHistory;
  const bool same = BenchGrowthRounds(argc, argv, grown, BenchLoadHistoryTables(), rounds, books, settings,
                                      [&](TDtMdObj& d) {
                                        return std::vector<double>{LoadOnce(d, path, lines, z, firstStmts),
                                                                   LoadOnce(d, path, lines, z, reloadStmts)};
                                      },
                                      alone, withHistory);
  // The floor of the growth (layout B): the rows of a first load inserted
  // bare into the empty database of the books and into the grown one (its
  // month dropped), each rolled back, alternate rounds.
  std::vector<double> floorAlone, floorGrown;
  if (!z) {
    TBenchDatabase src;
    if (!src.Open(argc, argv)) return 1;
    TDtMdObj s(nullptr, &src.Db);
    books(s);
    LoadOnce(s, path, lines, z, firstStmts);
    for (int r = 0; r < rounds; ++r) {
      qint64 rowsGrown = 0;
      floorAlone.push_back(BenchCopyRows(src.Db, bare.Db, written));
      // The grown database holds the load's staff sets already, as every month shares them.
      floorGrown.push_back(BenchCopyRows(src.Db, grownBench.Db, rowsGrown, BenchLoadHistoryTables()));
      std::printf("floor round %d: bare INSERTs, empty database %lld rows %.0f ms, twelve months stored %lld rows %.0f ms\n",
                  r + 1, written, floorAlone.back(), rowsGrown, floorGrown.back());
    }
  }
  GlbVarFree();
  const double af = BenchStageMedian(alone, 0), gf = BenchStageMedian(withHistory, 0);
  const double ar = BenchStageMedian(alone, 1), gr = BenchStageMedian(withHistory, 1);
  std::printf("  first load, empty database (median)  %8.0f ms\n", af);
  std::printf("  first load, twelve months stored     %8.0f ms  %.2f x (target: within 1.2 x)\n", gf, af > 0 ? gf / af : 0.0);
  if (!floorAlone.empty()) {
    const double fa = Median(floorAlone), fg = Median(floorGrown);
    std::printf("  bare INSERTs, empty database         %8.0f ms\n", fa);
    std::printf("  bare INSERTs, twelve months stored   %8.0f ms  %.2f x (the floor of the growth)\n", fg, fa > 0 ? fg / fa : 0.0);
  }
  std::printf("  reload, empty database (median)      %8.0f ms\n", ar);
  std::printf("  reload, twelve months stored         %8.0f ms  %.2f x (target: within 1.2 x)\n", gr, ar > 0 ? gr / ar : 0.0);
  std::printf("  the month's rows of both             %s\n", same ? "the same" : "DIFFERENT");
  return same ? 0 : 1;
}
