// bench_regxml_load: the registry XML pair load of the service library
// (operation 28). A generated registry month (the registry tests' month of
// the round trip with its visits scaled; its six cases and six courses) is
// calculated into an account of
// format 0 and written by the registry's XML writer; the pair is loaded into
// a fresh database with the same books. The floor, in the same run: a raw
// parse of both files by the same streaming reader (every element's text
// read) plus bare prepared INSERTs of the rows the load wrote (copied from
// the loaded database into a third fresh one, same keys). Printed: both
// times and their ratio, the load's parse / prepare / post split,
// statements per "ZAP", and the peak resident memory of the load.
// Then the growth: the same load into a database already holding twelve
// months of the month's shape against an empty one, alternate rounds.
// Arguments: the reference script (found by itself when empty or absent),
// the number of visits (100000), the number of patients (visits / 5), the
// rounds of the growth (3).
#include "BenchCopyRows.h"
#include "BenchDb.h"
#include "BenchHistory.h"
#include "BenchMem.h"
#include "BenchRoundTripAccount.h"
#include "DMAddr.h"
#include "DMLoadXMLToFDB.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "DMOssidRslt.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RegXmlReader.h"
#include "RoundTripMonth.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {
// The books of a loading database.
QStringList BenchLoadBooksSql() {
  return VisitBooksSql(0) + RoundTripBooksSql(true) + CourseMonthSql(cRtLpu, 1, 0, 0, 1, true) + RoundTripCourseBooksSql() +
         RoundTripUetBooksSql();
}

// The raw parse: every element of both files streamed and its text read.
double RawParse(const QStringList& files, qint64& elements) {
  QElapsedTimer t;
  t.start();
  elements = 0;
  std::vector<TXmlNode*> stack;
  for (const QString& f : files) {
    TRegXmlReader rd(f);
    while (TXmlNode* node = rd.Next()) {
      stack.assign(1, node);
      while (!stack.empty()) {
        TXmlNode* n = stack.back();
        stack.pop_back();
        TXmlNode* c = XmlFirstChild(n);
        if (!c) (void)XmlNodeText(n);
        for (; c; c = XmlNextSibling(c)) stack.push_back(c);
        ++elements;
      }
    }
  }
  return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the progress forms
  const int visits = argc > 2 ? std::max(10, std::atoi(argv[2])) : 100000;
  const int patients = argc > 3 ? std::max(1, std::atoi(argv[3])) : std::max(12, visits / 5);
  QTemporaryDir files;
  // The sending database: the month, its account of format 0, the pair.
  TBenchDatabase send;
  if (!send.Open(argc, argv)) return 1;
  TDtMdObj a(nullptr, &send.Db);
  QElapsedTimer prep;
  prep.start();
  FillVisitMonth(a, RoundTripSql(visits, 6, 6, patients) + RoundTripUetBooksSql() + RoundTripUetMonthSql() +
                        RoundTripAccountSql(0));
  QString error;
  if (!BenchWriteRoundTripAccount(a, [&](TDtMdOssidRslt& rslt) { return rslt.WriteXmlTfoms(files.path()); }, error)) {
    std::printf("writing the month failed: %s\n", qPrintable(error));
    return 1;
  }
  const QString lFile = QDir(files.path()).filePath(QStringLiteral("LHM500.XML"));
  const QString hFile = QDir(files.path()).filePath(QStringLiteral("HM500.XML"));
  std::printf("month of %d visits written in %.0f s: H %lld kB, L %lld kB\n", visits, prep.nsecsElapsed() / 1e9,
              QFileInfo(hFile).size() / 1024, QFileInfo(lFile).size() / 1024);

  // The load into a fresh database with the books.
  TBenchDatabase load;
  if (!load.Open(argc, argv)) return 1;
  TDtMdObj b(nullptr, &load.Db);
  FillVisitMonth(b, BenchLoadBooksSql());
  TGlbVar* glb = GlbVarGet(&b);
  glb->LpuId = cRtLpu;
  glb->LpuCd = QStringLiteral("000005");
  glb->TppCdOms = 1;
  QStringList lines;
  ResetPeakRss();
  const long rssBefore = RssKb();
  const qint64 stmtBefore = TIBSQL::ExecutedCount();
  QElapsedTimer t;
  t.start();
  TDtMdLoadXMLToFDB loader(nullptr, &b);
  loader.SetMsgLst(&lines);
  loader.SetLFileName(lFile);
  const bool ok = loader.LoadLFile() && loader.LoadHFile();
  const double loadMs = double(t.nsecsElapsed()) / 1e6;
  const qint64 statements = TIBSQL::ExecutedCount() - stmtBefore;
  const long peak = PeakRssKb();
  if (!ok) {
    std::printf("load failed: %s\n%s\n", qPrintable(loader.LastErrMsg), qPrintable(lines.mid(0, 5).join('\n')));
    if (qEnvironmentVariableIsSet("BENCH_KEEP")) {
      QFile::copy(hFile, QStringLiteral("/tmp/a/bench_h.xml"));
      QFile::copy(lFile, QStringLiteral("/tmp/a/bench_l.xml"));
    }
    return 1;
  }
  const TDtMdLoadXMLToFDB::TTimes times = loader.Times;
  loader.SetMsgLst(nullptr);
  GlbVarFree();
  qint64 zaps = 0;
  {
    TRegXmlReader rd(hFile);
    while (TXmlNode* node = rd.Next()) zaps += XmlNodeName(node) == QLatin1String("ZAP") ? 1 : 0;
  }

  // The floor: the raw parse and the bare inserts of the rows written.
  qint64 elements = 0, rows = 0;
  const double parseMs = RawParse({lFile, hFile}, elements);
  TBenchDatabase bare;
  if (!bare.Open(argc, argv)) return 1;
  {
    TDtMdObj c(nullptr, &bare.Db);
    FillVisitMonth(c, BenchLoadBooksSql());
    GlbVarFree();
  }
  const double insertMs = BenchCopyRows(load.Db, bare.Db, rows);
  const double floor = parseMs + insertMs;
  std::printf("bench_regxml_load: %lld ZAP (%d visits of %d patients in the month), %lld rows written\n", zaps, visits, patients,
              rows);
  std::printf("  load (L and H, both passes)          %9.0f ms\n", loadMs);
  std::printf("    parse %.0f ms, prepare %.0f ms, post %.0f ms\n", times.ParseMs, times.PrepareMs, times.PostMs);
  std::printf("  raw parse of both files              %9.0f ms (%lld elements)\n", parseMs, elements);
  std::printf("  bare prepared INSERTs of the rows    %9.0f ms\n", insertMs);
  std::printf("  ratio load / floor                   %9.2f x (target: within 4 x)\n", floor > 0 ? loadMs / floor : 0.0);
  std::printf("  statements per ZAP                   %9.1f\n", zaps > 0 ? double(statements) / double(zaps) : 0.0);
  std::printf("  peak resident memory of the load     %9ld kB (%ld kB before)\n", peak, rssBefore);

  // Growth: the same pair loaded into a database already holding twelve
  // months of its shape (the loaded month's rows copied 1..12 months back,
  // other patients, policies and cards, then the month's own rows dropped
  // again), in alternate rounds with a fresh database of the books alone:
  // target 1.2 x; the month's rows of both the same.
  const auto settings = [](TDtMdObj& d) {
    GlbVarFree();
    TGlbVar* g = GlbVarGet(&d);
    g->LpuId = cRtLpu;
    g->LpuCd = QStringLiteral("000005");
    g->TppCdOms = 1;
  };
  BenchFillHistory(b, 12, BenchLoadHistoryTables(), BenchLoadHistoryValues());
  BenchDropMonth(b, BenchLoadHistoryTables());
  std::vector<std::vector<double>> alone, withHistory;
  const bool same = BenchGrowthRounds(
      argc, argv, b, BenchLoadHistoryTables(), BenchRounds(argc, argv, 4, 3),
      [&](TDtMdObj& d) {
        FillVisitMonth(d, BenchLoadBooksSql());
        settings(d);
      },
      settings,
      [&](TDtMdObj& d) {
        QStringList msgs;
        QElapsedTimer clock;
        clock.start();
        TDtMdLoadXMLToFDB l(nullptr, &d);
        l.SetMsgLst(&msgs);
        l.SetLFileName(lFile);
        if (!(l.LoadLFile() && l.LoadHFile())) std::printf("load failed: %s\n", qPrintable(l.LastErrMsg));
        l.SetMsgLst(nullptr);
        return std::vector<double>{double(clock.nsecsElapsed()) / 1e6};
      },
      alone, withHistory);
  GlbVarFree();
  const double a1 = BenchStageMedian(alone, 0), g1 = BenchStageMedian(withHistory, 0);
  std::printf("  load, empty database (median)        %9.0f ms\n", a1);
  std::printf("  load, twelve months stored           %9.0f ms  %.2f x (target: within 1.2 x)\n", g1, a1 > 0 ? g1 / a1 : 0.0);
  std::printf("  the month's rows of both             %s\n", same ? "the same" : "DIFFERENT");
  return same ? 0 : 1;
}
