// The identifier-keyed reference-book load over a generated bed-profile
// packet of 50,000 rows: the first load (inserts) and the reload (updates)
// through the dispatcher, against a floor of the raw parse of the same file
// by the row reader plus one bare MERGE of the same rows from a staging
// table. Then the dispensary examination kinds (V016: 5,000 kinds with 10
// results each, one look-up per result row) against the parse plus one bare
// MERGE per table. Then a versioned book (V024-shaped, 50,000 rows, a third
// of the codes with a second version) against the parse plus a bare MERGE
// plus one set-based UPDATE that closes the versions (target <= 4).
// Medians of rounds (3 by default, or the second argument);
// prints the parse / look-up and write split, the ratios (target <= 3) and
// the peak memory of a load.
#include "BenchDb.h"
#include "BenchMem.h"
#include "BenchStat.h"
#include "DMInitDB.h"
#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefRowReader.h"
#include "RefBookFields.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr int kRows = 50000;

double BenchRefMs(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void BenchRefRun(TDtMdObj& obj, const QString& sql) {
  TIBTransaction* tr = obj.IBTrWrite();
  tr->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(tr);
  BenchExec(q, sql);
  tr->Commit();
}

double BenchRefParse(const QString& file) {
  QElapsedTimer t;
  t.start();
  TXMLDocument doc;
  doc.SetFileName(file);
  TXmlNode* root = XmlDocNode(doc, QStringLiteral("packet"));
  int n = 0;
  RefReadRows(root, cRefBookV020.RowTag, false, cRefBookV020.Flds, file, [&](const TRefRow&) { ++n; });
  doc.Close();
  if (n != kRows) std::printf("parse read %d rows\n", n);
  return BenchRefMs(t);
}

constexpr int kKinds = 5000;
constexpr int kResults = 10;

QString BenchRefKindCd(int i) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return QString(QLatin1Char(digits[i / 1296 % 36])) + QLatin1Char(digits[i / 36 % 36]) + QLatin1Char(digits[i % 36]);
}

double BenchRefParseV016(const QString& file) {
  QElapsedTimer t;
  t.start();
  TXMLDocument doc;
  doc.SetFileName(file);
  TXmlNode* root = XmlDocNode(doc, QStringLiteral("packet"));
  int n = 0;
  size_t results = 0;
  for (TXmlNode* node = XmlFirstChild(root); node; node = XmlNextSibling(node)) {
    if (XmlNodeName(node) != QLatin1String("zap")) continue;
    RefReadRow(node, false, cRefFldsV016, file, ++n);
    results += RefReadIntList(node, "DTRULE", "RULE", file, n).size();
  }
  doc.Close();
  if (n != kKinds || results != size_t(kKinds) * kResults) std::printf("parse read %d kinds, %zu results\n", n, results);
  return BenchRefMs(t);
}

// V016: the first load and the reload through the dispatcher against the
// parse plus a bare MERGE of each table from its staging copy.
void BenchRefV016(TDtMdObj& obj, TDtMdInitDB& m, int rounds) {
  QTemporaryDir dir;
  {
    QFile f(dir.filePath(QStringLiteral("V016.xml")));
    f.open(QIODevice::WriteOnly);
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><packet><zglv><date>01.01.2024</date></zglv>");
    for (int i = 0; i < kKinds; ++i) {
      QString rules;
      for (int r = 1; r <= kResults; ++r) rules += QStringLiteral("<RULE>%1</RULE>").arg(r);
      f.write(QStringLiteral("<zap><IDDT>%1</IDDT><DTNAME>Вид диспансеризации № %2</DTNAME><DATEBEG>01.01.2013</DATEBEG>"
                             "<DATEEND></DATEEND><DTRULE>%3</DTRULE></zap>\n")
                  .arg(BenchRefKindCd(i))
                  .arg(i)
                  .arg(rules)
                  .toUtf8());
    }
    f.write("</packet>");
  }
  const QString file = dir.filePath(QStringLiteral("V016.xml"));
  BenchRefRun(obj, QStringLiteral("CREATE TABLE STG_DISPTP (ID CHAR(3), NAME VARCHAR(240), DT_BEG DATE, DT_END DATE)"));
  BenchRefRun(obj, QStringLiteral("CREATE TABLE STG_DISPTPRSLT (ID CHAR(3), RSLT INTEGER, DT_BEG DATE, DT_END DATE)"));
  const QString mergeKinds = QStringLiteral(
      "MERGE INTO DISPTP P USING STG_DISPTP S ON (P.DSPTP_ID = S.ID) "
      "WHEN MATCHED THEN UPDATE SET P.DSPTP_NAME = S.NAME, P.DSPTP_DT_BEG = S.DT_BEG, P.DSPTP_DT_END = S.DT_END "
      "WHEN NOT MATCHED THEN INSERT (DSPTP_ID, DSPTP_NAME, DSPTP_DT_BEG, DSPTP_DT_END) VALUES (S.ID, S.NAME, S.DT_BEG, S.DT_END)");
  const QString mergeResults = QStringLiteral(
      "MERGE INTO DISPTPRSLT P USING STG_DISPTPRSLT S ON (P.DSPTP_ID = S.ID AND P.RSLTSLDSP_ID = S.RSLT) "
      "WHEN MATCHED THEN UPDATE SET P.DSPTPRSLT_DT_END = S.DT_END "
      "WHEN NOT MATCHED THEN INSERT (DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_BEG, DSPTPRSLT_DT_END) VALUES (S.ID, S.RSLT, S.DT_BEG, S.DT_END)");
  std::vector<double> parse, first, reload, mergeIns, mergeUpd;
  long peak = 0;
  QStringList lines;
  for (int r = 0; r < rounds; ++r) {
    BenchRefRun(obj, QStringLiteral("DELETE FROM DISPTPRSLT"));
    BenchRefRun(obj, QStringLiteral("DELETE FROM DISPTP"));
    parse.push_back(BenchRefParseV016(file));
    ResetPeakRss();
    QElapsedTimer t;
    t.start();
    if (!m.LoadRefBook(dir.path(), QStringLiteral("V016"), lines, QDate::currentDate()))
      std::printf("V016 load failed: %s\n", qPrintable(m.LastError));
    first.push_back(BenchRefMs(t));
    peak = std::max(peak, PeakRssKb());
    t.restart();
    if (!m.LoadRefBook(dir.path(), QStringLiteral("V016"), lines, QDate::currentDate()))
      std::printf("V016 reload failed: %s\n", qPrintable(m.LastError));
    reload.push_back(BenchRefMs(t));
    if (r == 0) {
      BenchRefRun(obj, QStringLiteral("INSERT INTO STG_DISPTP SELECT DSPTP_ID, DSPTP_NAME, DSPTP_DT_BEG, DSPTP_DT_END FROM DISPTP"));
      BenchRefRun(obj, QStringLiteral("INSERT INTO STG_DISPTPRSLT SELECT DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_BEG, DSPTPRSLT_DT_END "
                                      "FROM DISPTPRSLT"));
    }
    BenchRefRun(obj, QStringLiteral("DELETE FROM DISPTPRSLT"));
    BenchRefRun(obj, QStringLiteral("DELETE FROM DISPTP"));
    t.restart();
    BenchRefRun(obj, mergeKinds);
    BenchRefRun(obj, mergeResults);
    mergeIns.push_back(BenchRefMs(t));
    t.restart();
    BenchRefRun(obj, mergeKinds);
    BenchRefRun(obj, mergeResults);
    mergeUpd.push_back(BenchRefMs(t));
  }
  const double p = Median(parse), f = Median(first), u = Median(reload), mi = Median(mergeIns), mu = Median(mergeUpd);
  std::printf("\n%d dispensary kinds with %d results each, median of %d rounds\n", kKinds, kResults, rounds);
  std::printf("parse by the row reader        %8.1f ms\n", p);
  std::printf("bare MERGE of both tables      %8.1f / %8.1f ms (inserts / updates)\n", mi, mu);
  std::printf("first load                     %8.1f ms  (parse %.1f, look-up and write %.1f; load / floor = %.2f, target <= 3)\n",
              f, p, f - p, f / (p + mi));
  std::printf("reload                         %8.1f ms  (parse %.1f, look-up and write %.1f; load / floor = %.2f, target <= 3)\n",
              u, p, u - p, u / (p + mu));
  std::printf("peak resident set of a load    %8ld kB\n", peak);
}
constexpr int kVersRows = 50000;

double BenchRefParseV024(const QString& file) {
  QElapsedTimer t;
  t.start();
  TXMLDocument doc;
  doc.SetFileName(file);
  TXmlNode* root = XmlDocNode(doc, QStringLiteral("packet"));
  int n = 0;
  RefReadRows(root, "zap", false, cRefFldsV024, file, [&](const TRefRow&) { ++n; });
  doc.Close();
  if (n != kVersRows) std::printf("parse read %d rows\n", n);
  return BenchRefMs(t);
}

// V024: first load and reload against the parse, a bare MERGE of the rows
// and one UPDATE closing every open version that has a later one.
void BenchRefV024(TDtMdObj& obj, TDtMdInitDB& m, int rounds) {
  QTemporaryDir dir;
  {
    QFile f(dir.filePath(QStringLiteral("V024.xml")));
    f.open(QIODevice::WriteOnly);
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><packet><zglv><date>01.01.2024</date></zglv>");
    for (int i = 0, rows = 0; rows < kVersRows; ++i) {
      for (int v = 0; v < (i % 3 == 0 ? 2 : 1) && rows < kVersRows; ++v, ++rows)
        f.write(QStringLiteral("<zap><IDDKK>sh%1</IDDKK><DKKNAME>Критерий № %1, версия %2</DKKNAME><DATEBEG>%3</DATEBEG>"
                               "<DATEEND></DATEEND></zap>\n")
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(v + 1)
                    .arg(v == 0 ? QStringLiteral("01.01.2020") : QStringLiteral("01.01.2022"))
                    .toUtf8());
    }
    f.write("</packet>");
  }
  const QString file = dir.filePath(QStringLiteral("V024.xml"));
  BenchRefRun(obj, QStringLiteral("CREATE TABLE STG_MEDTHRSCH (ID INTEGER, CD VARCHAR(24), NAME VARCHAR(1024), DT_BEG DATE, DT_END DATE)"));
  const QString merge = QStringLiteral(
      "MERGE INTO MEDTHRSCH P USING STG_MEDTHRSCH S ON (P.MDTHRSCH_CD = S.CD AND P.MDTHRSCH_DT_BEG = S.DT_BEG) "
      "WHEN MATCHED THEN UPDATE SET P.MDTHRSCH_NAME = S.NAME, P.MDTHRSCH_DT_END = S.DT_END "
      "WHEN NOT MATCHED THEN INSERT (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG, MDTHRSCH_DT_END) "
      "VALUES (S.ID, S.CD, S.NAME, S.DT_BEG, S.DT_END)");
  const QString close = QStringLiteral(
      "UPDATE MEDTHRSCH M SET M.MDTHRSCH_DT_END = (SELECT MIN(N.MDTHRSCH_DT_BEG) - 1 FROM MEDTHRSCH N WHERE "
      "N.MDTHRSCH_CD = M.MDTHRSCH_CD AND N.MDTHRSCH_DT_BEG > M.MDTHRSCH_DT_BEG) WHERE M.MDTHRSCH_DT_END IS NULL AND EXISTS "
      "(SELECT 1 FROM MEDTHRSCH N WHERE N.MDTHRSCH_CD = M.MDTHRSCH_CD AND N.MDTHRSCH_DT_BEG > M.MDTHRSCH_DT_BEG)");
  std::vector<double> parse, first, reload, floorIns, floorUpd;
  long peak = 0;
  QStringList lines;
  for (int r = 0; r < rounds; ++r) {
    BenchRefRun(obj, QStringLiteral("DELETE FROM MEDTHRSCH"));
    parse.push_back(BenchRefParseV024(file));
    ResetPeakRss();
    QElapsedTimer t;
    t.start();
    if (!m.LoadRefBook(dir.path(), QStringLiteral("V024"), lines, QDate::currentDate()))
      std::printf("V024 load failed: %s\n", qPrintable(m.LastError));
    first.push_back(BenchRefMs(t));
    peak = std::max(peak, PeakRssKb());
    t.restart();
    if (!m.LoadRefBook(dir.path(), QStringLiteral("V024"), lines, QDate::currentDate()))
      std::printf("V024 reload failed: %s\n", qPrintable(m.LastError));
    reload.push_back(BenchRefMs(t));
    if (r == 0) {
      // The staging rows as the file has them: every version open.
      BenchRefRun(obj, QStringLiteral("INSERT INTO STG_MEDTHRSCH SELECT MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG, "
                                      "NULL FROM MEDTHRSCH"));
    }
    BenchRefRun(obj, QStringLiteral("DELETE FROM MEDTHRSCH"));
    t.restart();
    BenchRefRun(obj, merge);
    BenchRefRun(obj, close);
    floorIns.push_back(BenchRefMs(t));
    t.restart();
    BenchRefRun(obj, merge);
    BenchRefRun(obj, close);
    floorUpd.push_back(BenchRefMs(t));
  }
  const double p = Median(parse), f = Median(first), u = Median(reload), fi = Median(floorIns), fu = Median(floorUpd);
  std::printf("\n%d versioned rows (a third of the codes twice), median of %d rounds\n", kVersRows, rounds);
  std::printf("parse by the row reader        %8.1f ms\n", p);
  std::printf("bare MERGE + closing UPDATE    %8.1f / %8.1f ms (inserts / updates)\n", fi, fu);
  std::printf("first load                     %8.1f ms  (parse %.1f, look-up, write and chains %.1f; load / floor = %.2f, target <= 4)\n",
              f, p, f - p, f / (p + fi));
  std::printf("reload                         %8.1f ms  (parse %.1f, look-up, write and chains %.1f; load / floor = %.2f, target <= 4)\n",
              u, p, u - p, u / (p + fu));
  std::printf("peak resident set of a load    %8ld kB\n", peak);
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TDtMdObj obj(nullptr, &bench.Db);
  TDtMdInitDB m(nullptr, &obj);
  QTemporaryDir dir;
  {
    QFile f(dir.filePath(QStringLiteral("V020.xml")));
    f.open(QIODevice::WriteOnly);
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><packet><zglv><date>01.01.2024</date></zglv>");
    for (int i = 1; i <= kRows; ++i)
      f.write(QStringLiteral("<zap><IDK_PR>%1</IDK_PR><K_PRNAME>Профиль койки № %1</K_PRNAME><DATEBEG>01.01.2013</DATEBEG>"
                             "<DATEEND></DATEEND></zap>\n")
                  .arg(i)
                  .toUtf8());
    f.write("</packet>");
  }
  const QString file = dir.filePath(QStringLiteral("V020.xml"));
  BenchRefRun(obj, QStringLiteral("CREATE TABLE STG_PRFBED (ID INTEGER, NAME VARCHAR(240), DT_BEG DATE, DT_END DATE)"));
  BenchRefRun(obj, QStringLiteral("INSERT INTO STG_PRFBED SELECT PRFBD_ID, PRFBD_NAME, PRFBD_DT_BEG, PRFBD_DT_END FROM PRFBED"));
  const int rounds = BenchRounds(argc, argv, 2, 3);
  std::vector<double> parse, first, reload, mergeIns, mergeUpd;
  long peak = 0;
  QStringList lines;
  for (int r = 0; r < rounds; ++r) {
    BenchRefRun(obj, QStringLiteral("DELETE FROM PRFBED"));
    parse.push_back(BenchRefParse(file));
    ResetPeakRss();
    QElapsedTimer t;
    t.start();
    if (!m.LoadRefBook(dir.path(), QStringLiteral("V020"), lines, QDate::currentDate()))
      std::printf("load failed: %s\n", qPrintable(m.LastError));
    first.push_back(BenchRefMs(t));
    peak = std::max(peak, PeakRssKb());
    t.restart();
    if (!m.LoadRefBook(dir.path(), QStringLiteral("V020"), lines, QDate::currentDate()))
      std::printf("reload failed: %s\n", qPrintable(m.LastError));
    reload.push_back(BenchRefMs(t));
    if (r == 0) {
      BenchRefRun(obj, QStringLiteral("DELETE FROM STG_PRFBED"));
      BenchRefRun(obj, QStringLiteral("INSERT INTO STG_PRFBED SELECT PRFBD_ID, PRFBD_NAME, PRFBD_DT_BEG, PRFBD_DT_END FROM PRFBED"));
    }
    const QString merge = QStringLiteral(
        "MERGE INTO PRFBED P USING STG_PRFBED S ON (P.PRFBD_ID = S.ID) "
        "WHEN MATCHED THEN UPDATE SET P.PRFBD_NAME = S.NAME, P.PRFBD_DT_END = S.DT_END "
        "WHEN NOT MATCHED THEN INSERT (PRFBD_ID, PRFBD_NAME, PRFBD_DT_BEG, PRFBD_DT_END) VALUES (S.ID, S.NAME, S.DT_BEG, S.DT_END)");
    BenchRefRun(obj, QStringLiteral("DELETE FROM PRFBED"));
    t.restart();
    BenchRefRun(obj, merge);
    mergeIns.push_back(BenchRefMs(t));
    t.restart();
    BenchRefRun(obj, merge);
    mergeUpd.push_back(BenchRefMs(t));
  }
  const double p = Median(parse), f = Median(first), u = Median(reload), mi = Median(mergeIns), mu = Median(mergeUpd);
  std::printf("%d bed profiles, median of %d rounds\n", kRows, rounds);
  std::printf("parse by the row reader        %8.1f ms\n", p);
  std::printf("bare MERGE (inserts / updates) %8.1f / %8.1f ms\n", mi, mu);
  std::printf("first load                     %8.1f ms  (parse %.1f, look-up and write %.1f; load / floor = %.2f, target <= 3)\n",
              f, p, f - p, f / (p + mi));
  std::printf("reload                         %8.1f ms  (parse %.1f, look-up and write %.1f; load / floor = %.2f, target <= 3)\n",
              u, p, u - p, u / (p + mu));
  std::printf("peak resident set of a load    %8ld kB\n", peak);
  BenchRefV016(obj, m, rounds);
  BenchRefV024(obj, m, rounds);
  return 0;
}
