// The identifier-keyed reference-book load over a generated bed-profile
// packet of 50,000 rows: the first load (inserts) and the reload (updates)
// through the dispatcher, against a floor of the raw parse of the same file
// by the row reader plus one bare MERGE of the same rows from a staging
// table. Medians of rounds (3 by default, or the second argument); prints
// the parse / look-up and write split, the ratios (target <= 3) and the
// peak memory of a load.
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
  return 0;
}
