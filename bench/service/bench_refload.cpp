// The identifier-keyed reference-book load over a generated bed-profile
// packet of 50,000 rows: the first load (inserts) and the reload (updates)
// through the dispatcher, against a floor of the raw parse of the same file
// by the row reader plus one bare MERGE of the same rows from a staging
// table. Then the dispensary examination kinds (V016: 5,000 kinds with 10
// results each, one look-up per result row) against the parse plus one bare
// MERGE per table. Then a versioned book (V024-shaped, 50,000 rows, a third
// of the codes with a second version) against the parse plus a bare MERGE
// plus one set-based UPDATE that closes the versions (target <= 4). Then an
// M001-shaped ICD book of 20,020 entries (chapters, categories,
// subcategories; two look-ups per entry, written through TDiagns) and a V001
// book of 20,000 operations merged through TOperLst, each against the parse
// plus bare MERGEs of the same rows (the ICD rows level by level, parents
// resolved by a join) (target <= 3).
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
#include "UnOperation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {
// The V020 generator and the row check after its parse both use this count, so changing it
// rescales the file and the check together.
constexpr int kRows = 50000;

// Fractional milliseconds from the nanosecond count. The timer keeps running, so the caller
// restarts it before the next measurement.
double BenchRefMs(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Runs one statement in a transaction of its own and commits it, so the next statement or load
// works on committed tables and rows. The floor timings therefore include one commit per
// statement. The function starts the object's write transaction itself, so call it only when that
// transaction is not already active.
void BenchRefRun(TDtMdObj& obj, const QString& sql) {
  TIBTransaction* tr = obj.IBTrWrite();
  tr->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(tr);
  BenchExec(q, sql);
  tr->Commit();
}

// The time of opening a book's file and reading its root element's content.
double BenchRefParseTimed(const QString& file, const QString& rootName, const std::function<void(TXmlNode*)>& read) {
  // The clock covers opening the document, finding the root, the callback and the close, so the
  // parse figure includes everything needed to get rows out of the file. The callback must not
  // keep the node, because the document is closed right after it returns.
  QElapsedTimer t;
  t.start();
  TXMLDocument doc;
  doc.SetFileName(file);
  read(XmlDocNode(doc, rootName));
  doc.Close();
  return BenchRefMs(t);
}

// Reads the rows with the same field table as the V020 book and throws them away, counting them
// only. A wrong count is printed but does not stop the run, so look for that line before relying
// on the ratios.
double BenchRefParse(const QString& file) {
  return BenchRefParseTimed(file, QStringLiteral("packet"), [&](TXmlNode* root) {
    int n = 0;
    RefReadRows(root, cRefBookV020.RowTag, false, cRefBookV020.Flds, file, [&](const TRefRow&) { ++n; });
    if (n != kRows) std::printf("parse read %d rows\n", n);
  });
}

// The codes made from the kind index have three base-36 digits, so this count must stay at or
// below 46,656 (36 * 36 * 36), or codes would repeat. With 10 results each, the 5,000 kinds give
// 50,000 result rows.
constexpr int kKinds = 5000;
constexpr int kResults = 10;

// Writes the index as three base-36 digits, the highest first, which fills the CHAR(3) key
// exactly. Index 0 gives "000", 1296 gives "100", and the last one, 4999, gives "3UV": 4999 / 1296
// = 3, 4999 / 36 % 36 = 30 (U), 4999 % 36 = 31 (V).
QString BenchRefKindCd(int i) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return QString(QLatin1Char(digits[i / 1296 % 36])) + QLatin1Char(digits[i / 36 % 36]) + QLatin1Char(digits[i % 36]);
}

// Walks the rows by hand instead of through RefReadRows, because each kind also carries a nested
// list of results that has to be read from the same node.
double BenchRefParseV016(const QString& file) {
  return BenchRefParseTimed(file, QStringLiteral("packet"), [&](TXmlNode* root) {
    int n = 0;
    size_t results = 0;
    for (TXmlNode* node = XmlFirstChild(root); node; node = XmlNextSibling(node)) {
      // The zglv header is a sibling of the rows, so it is passed over here and does not count as
      // a kind.
      if (XmlNodeName(node) != QLatin1String("zap")) continue;
      // The row number goes up before it is passed, so the first kind is row 1 and the result list
      // read on the next line gets the same number.
      RefReadRow(node, false, cRefFldsV016, file, ++n);
      results += RefReadIntList(node, "DTRULE", "RULE", file, n).size();
    }
    // Both totals are checked: 5,000 kinds and 5,000 * 10 = 50,000 results. A list cut short would
    // otherwise make the parse look faster than it is.
    if (n != kKinds || results != size_t(kKinds) * kResults) std::printf("parse read %d kinds, %zu results\n", n, results);
  });
}

// One book timed as a first load (after clear) and a reload through the
// dispatcher, against parse + floor (the bare statements, after clear for
// the inserting round).
struct TBenchRefBook {
  // Code goes to the dispatcher to choose the book; Caption is only printed.
  QString Code, Caption;
  QString FloorCaption = QStringLiteral("bare MERGE");
  // The highest wanted ratio of load to floor. It is printed beside the measured ratio and not
  // enforced.
  int Target = 3;
  // Parse times itself and returns milliseconds, whereas the three functions below return nothing
  // and the runner times only FloorRun. The lambdas stored here capture locals of the calling
  // function by reference, so a book must not outlive that call.
  std::function<double()> Parse;
  std::function<void()> Clear, Stage, FloorRun;
};

// Each round goes from an empty table through parse, first load and reload, then empties the table
// again for the two floor runs. The order matters: the reload needs the rows of the first load,
// and staging copies what the loads have written.
void BenchRefBookRun(TDtMdInitDB& m, const QString& dir, int rounds, const TBenchRefBook& b, int rows) {
  std::vector<double> parse, first, reload, floorIns, floorUpd;
  long peak = 0;
  QStringList lines;
  for (int r = 0; r < rounds; ++r) {
    b.Clear();
    parse.push_back(b.Parse());
    // The peak is reset after the separate parse, so the memory of that parse's high-water mark is
    // not charged to the load.
    ResetPeakRss();
    QElapsedTimer t;
    t.start();
    // A failed load is reported, but its time still enters the median, so figures printed after a
    // failure message do not describe a full load.
    if (!m.LoadRefBook(dir, b.Code, lines, QDate::currentDate())) std::printf("%s load failed: %s\n", qPrintable(b.Code), qPrintable(m.LastError));
    first.push_back(BenchRefMs(t));
    // Read before the reload starts, so the peak covers first loads only; the largest of the
    // rounds is kept.
    peak = std::max(peak, PeakRssKb());
    t.restart();
    if (!m.LoadRefBook(dir, b.Code, lines, QDate::currentDate())) std::printf("%s reload failed: %s\n", qPrintable(b.Code), qPrintable(m.LastError));
    reload.push_back(BenchRefMs(t));
    // Staged once, from the table the first round has just loaded, and outside any timed span.
    // Most Stage functions only append, so a second call would double the staging rows and give
    // the MERGE two source rows for one target.
    if (r == 0) b.Stage();
    // The table is emptied so that the first floor run takes the inserting branch of the MERGE;
    // the second run then finds the same rows present and takes the updating branch.
    b.Clear();
    t.restart();
    b.FloorRun();
    floorIns.push_back(BenchRefMs(t));
    t.restart();
    b.FloorRun();
    floorUpd.push_back(BenchRefMs(t));
  }
  // The ratio sets a load against parse plus floor, since a load has to do both. With a parse of
  // 200 ms, a floor of 300 ms and a load of 1,200 ms, look-up and write is 1,000 ms and the ratio
  // is 1200 / 500 = 2.40. Each median is taken on its own, so the split is a difference of medians
  // and its parts may come from different rounds.
  const double p = Median(parse), f = Median(first), u = Median(reload), fi = Median(floorIns), fu = Median(floorUpd);
  std::printf("\n%d %s, median of %d rounds\n", rows, qPrintable(b.Caption), rounds);
  std::printf("parse                          %8.1f ms\n", p);
  std::printf("%-30s %8.1f / %8.1f ms (inserts / updates)\n", qPrintable(b.FloorCaption), fi, fu);
  std::printf("first load                     %8.1f ms  (parse %.1f, look-up and write %.1f; load / floor = %.2f, target <= %d)\n",
              f, p, f - p, f / (p + fi), b.Target);
  std::printf("reload                         %8.1f ms  (parse %.1f, look-up and write %.1f; load / floor = %.2f, target <= %d)\n",
              u, p, u - p, u / (p + fu), b.Target);
  std::printf("peak resident set of a load    %8ld kB\n", peak);
}


// V020: the bed profiles, keyed by the book's identifier.
void BenchRefV020(TDtMdObj& obj, TDtMdInitDB& m, int rounds) {
  // The directory must live until the rounds are over, because the loader reads the book from it
  // each time; it is removed on return.
  QTemporaryDir dir;
  {
    // The inner block destroys the file object before any reading starts, which flushes the
    // buffered rows and closes the file.
    QFile f(dir.filePath(QStringLiteral("V020.xml")));
    f.open(QIODevice::WriteOnly);
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><packet><zglv><date>01.01.2024</date></zglv>");
    // Identifiers run from 1 to 50,000 without repeats, so the first load inserts each row and the
    // reload finds each one again.
    for (int i = 1; i <= kRows; ++i)
      f.write(QStringLiteral("<zap><IDK_PR>%1</IDK_PR><K_PRNAME>Профиль койки № %1</K_PRNAME><DATEBEG>01.01.2013</DATEBEG>"
                             "<DATEEND></DATEEND></zap>\n")
                  .arg(i)
                  .toUtf8());
    f.write("</packet>");
  }
  const QString file = dir.filePath(QStringLiteral("V020.xml"));
  // The staging table has no key or index, so the bare MERGE reads it by a plain scan. It is
  // created once per run, outside the timed rounds.
  BenchRefRun(obj, QStringLiteral("CREATE TABLE STG_PRFBED (ID INTEGER, NAME VARCHAR(240), DT_BEG DATE, DT_END DATE)"));
  TBenchRefBook b;
  b.Code = QStringLiteral("V020");
  b.Caption = QStringLiteral("bed profiles");
  b.Parse = [&] { return BenchRefParse(file); };
  b.Clear = [&] { BenchRefRun(obj, QStringLiteral("DELETE FROM PRFBED")); };
  b.Stage = [&] {
    // Emptying the staging table first lets this Stage be repeated without doubling its rows.
    BenchRefRun(obj, QStringLiteral("DELETE FROM STG_PRFBED"));
    BenchRefRun(obj, QStringLiteral("INSERT INTO STG_PRFBED SELECT PRFBD_ID, PRFBD_NAME, PRFBD_DT_BEG, PRFBD_DT_END FROM PRFBED"));
  };
  // A matched row gets its name and end date rewritten even when they are unchanged, so the second
  // run costs a real update of all the rows. The begin date is set on insert only.
  b.FloorRun = [&] {
    BenchRefRun(obj, QStringLiteral("MERGE INTO PRFBED P USING STG_PRFBED S ON (P.PRFBD_ID = S.ID) "
                                    "WHEN MATCHED THEN UPDATE SET P.PRFBD_NAME = S.NAME, P.PRFBD_DT_END = S.DT_END "
                                    "WHEN NOT MATCHED THEN INSERT (PRFBD_ID, PRFBD_NAME, PRFBD_DT_BEG, PRFBD_DT_END) "
                                    "VALUES (S.ID, S.NAME, S.DT_BEG, S.DT_END)"));
  };
  BenchRefBookRun(m, dir.path(), rounds, b, kRows);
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
      // Each kind gets the same result numbers, 1 to 10, so a result row is identified only by the
      // pair of kind and result.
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
  // Unlike the V020 floor, a matched kind has its begin date rewritten as well as its name and end
  // date.
  const QString mergeKinds = QStringLiteral(
      "MERGE INTO DISPTP P USING STG_DISPTP S ON (P.DSPTP_ID = S.ID) "
      "WHEN MATCHED THEN UPDATE SET P.DSPTP_NAME = S.NAME, P.DSPTP_DT_BEG = S.DT_BEG, P.DSPTP_DT_END = S.DT_END "
      "WHEN NOT MATCHED THEN INSERT (DSPTP_ID, DSPTP_NAME, DSPTP_DT_BEG, DSPTP_DT_END) VALUES (S.ID, S.NAME, S.DT_BEG, S.DT_END)");
  // Matches on both kind and result; matching on the kind alone would hit ten target rows for each
  // staging row.
  const QString mergeResults = QStringLiteral(
      "MERGE INTO DISPTPRSLT P USING STG_DISPTPRSLT S ON (P.DSPTP_ID = S.ID AND P.RSLTSLDSP_ID = S.RSLT) "
      "WHEN MATCHED THEN UPDATE SET P.DSPTPRSLT_DT_END = S.DT_END "
      "WHEN NOT MATCHED THEN INSERT (DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_BEG, DSPTPRSLT_DT_END) VALUES (S.ID, S.RSLT, S.DT_BEG, S.DT_END)");
  TBenchRefBook b;
  b.Code = QStringLiteral("V016");
  b.Caption = QStringLiteral("dispensary kinds with %1 results each").arg(kResults);
  b.FloorCaption = QStringLiteral("bare MERGE of both tables");
  b.Parse = [&] { return BenchRefParseV016(file); };
  b.Clear = [&] {
    // Result rows go before the kinds they belong to, so no result is left pointing at a deleted
    // kind between the two commits.
    BenchRefRun(obj, QStringLiteral("DELETE FROM DISPTPRSLT"));
    BenchRefRun(obj, QStringLiteral("DELETE FROM DISPTP"));
  };
  b.Stage = [&] {
    BenchRefRun(obj, QStringLiteral("INSERT INTO STG_DISPTP SELECT DSPTP_ID, DSPTP_NAME, DSPTP_DT_BEG, DSPTP_DT_END FROM DISPTP"));
    BenchRefRun(obj, QStringLiteral("INSERT INTO STG_DISPTPRSLT SELECT DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_BEG, DSPTPRSLT_DT_END "
                                    "FROM DISPTPRSLT"));
  };
  b.FloorRun = [&] {
    // Kinds are merged before their results, the reverse of the clearing order, so that each
    // result's kind already exists.
    BenchRefRun(obj, mergeKinds);
    BenchRefRun(obj, mergeResults);
  };
  // The row count printed is that of the kinds, although each kind also brings ten result rows to
  // write.
  BenchRefBookRun(m, dir.path(), rounds, b, kKinds);
}
// Counts rows, not codes. Three codes in a row take 2 + 1 + 1 = 4 rows, so 50,000 rows hold 37,500
// codes, of which 12,500 have two versions.
constexpr int kVersRows = 50000;

double BenchRefParseV024(const QString& file) {
  return BenchRefParseTimed(file, QStringLiteral("packet"), [&](TXmlNode* root) {
    int n = 0;
    RefReadRows(root, "zap", false, cRefFldsV024, file, [&](const TRefRow&) { ++n; });
    if (n != kVersRows) std::printf("parse read %d rows\n", n);
  });
}

// V024: first load and reload against the parse, a bare MERGE of the rows
// and one UPDATE closing every open version that has a later one.
void BenchRefV024(TDtMdObj& obj, TDtMdInitDB& m, int rounds) {
  QTemporaryDir dir;
  {
    QFile f(dir.filePath(QStringLiteral("V024.xml")));
    f.open(QIODevice::WriteOnly);
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><packet><zglv><date>01.01.2024</date></zglv>");
    // The outer loop steps through codes and the inner one through versions, both stopping at the
    // row limit. If the limit were not a multiple of four, the last code could get one version
    // where it should have two.
    for (int i = 0, rows = 0; rows < kVersRows; ++i) {
      // Codes whose index divides by three get two versions, from 01.01.2020 and 01.01.2022, and
      // the others only the first. The end date is left empty in the file, so both versions arrive
      // open.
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
  // The key is code plus begin date, because the code alone would match both versions. On a match
  // the end date is set back to the staged NULL, which reopens closed versions and gives the
  // UPDATE the same work in the second floor run as in the first.
  const QString merge = QStringLiteral(
      "MERGE INTO MEDTHRSCH P USING STG_MEDTHRSCH S ON (P.MDTHRSCH_CD = S.CD AND P.MDTHRSCH_DT_BEG = S.DT_BEG) "
      "WHEN MATCHED THEN UPDATE SET P.MDTHRSCH_NAME = S.NAME, P.MDTHRSCH_DT_END = S.DT_END "
      "WHEN NOT MATCHED THEN INSERT (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG, MDTHRSCH_DT_END) "
      "VALUES (S.ID, S.CD, S.NAME, S.DT_BEG, S.DT_END)");
  // An open version ends the day before the next one of its code begins: the one from 01.01.2020
  // gets 31.12.2021 when the next starts on 01.01.2022. MIN picks the nearest later version if
  // there are several. The EXISTS test leaves the latest version alone, so it stays open.
  const QString close = QStringLiteral(
      "UPDATE MEDTHRSCH M SET M.MDTHRSCH_DT_END = (SELECT MIN(N.MDTHRSCH_DT_BEG) - 1 FROM MEDTHRSCH N WHERE "
      "N.MDTHRSCH_CD = M.MDTHRSCH_CD AND N.MDTHRSCH_DT_BEG > M.MDTHRSCH_DT_BEG) WHERE M.MDTHRSCH_DT_END IS NULL AND EXISTS "
      "(SELECT 1 FROM MEDTHRSCH N WHERE N.MDTHRSCH_CD = M.MDTHRSCH_CD AND N.MDTHRSCH_DT_BEG > M.MDTHRSCH_DT_BEG)");
  TBenchRefBook b;
  b.Code = QStringLiteral("V024");
  b.Caption = QStringLiteral("versioned rows (a third of the codes twice)");
  b.FloorCaption = QStringLiteral("bare MERGE + closing UPDATE");
  b.Target = 4;
  b.Parse = [&] { return BenchRefParseV024(file); };
  b.Clear = [&] { BenchRefRun(obj, QStringLiteral("DELETE FROM MEDTHRSCH")); };
  // The staging rows as the file has them: every version open.
  b.Stage = [&] {
    // NULL replaces whatever end dates the load has left. With those dates copied, the closing
    // UPDATE would find nothing open to close and the floor would come out too low.
    BenchRefRun(obj, QStringLiteral("INSERT INTO STG_MEDTHRSCH SELECT MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG, "
                                    "NULL FROM MEDTHRSCH"));
  };
  b.FloorRun = [&] {
    // The MERGE goes first, since the UPDATE can close a version only when the later one is
    // already in the table.
    BenchRefRun(obj, merge);
    BenchRefRun(obj, close);
  };
  BenchRefBookRun(m, dir.path(), rounds, b, kVersRows);
}

void BenchRefM001(TDtMdObj& obj, TDtMdInitDB& m, int rounds) {
  QTemporaryDir dir;
  // The loader is given only the directory and the book's code, so it has to find the file by
  // itself; keep the name in the form it looks for.
  const QString file = dir.filePath(QStringLiteral("1.2.643.5.1.13.13.11.1005_2.27.xml"));
  // Counted while writing: 20 chapters * (1 + 100 + 900) = 20,020 entries. The total is used only
  // for the printed row count.
  int rows = 0;
  {
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><book><entries>");
    // All four values are put in by one arg call, so a percent sign inside a value is not taken
    // for another place marker.
    const auto entry = [&](const QString& parent, const QString& rec, const QString& mkb, const QString& name) {
      f.write(QStringLiteral("<entry><ID_PARENT>%1</ID_PARENT><REC_CODE>%2</REC_CODE><MKB_CODE>%3</MKB_CODE><MKB_NAME>%4</MKB_NAME>"
                             "<ACTUAL>1</ACTUAL></entry>\n")
                  .arg(parent, rec, mkb, name)
                  .toUtf8());
      ++rows;
    };
    for (int c = 0; c < 20; ++c) {
      const QString chapter = QStringLiteral("%1").arg(c + 1, 2, 10, QLatin1Char('0'));
      const QChar letter(QLatin1Char(char('A' + c)));
      entry(QString(), chapter, QStringLiteral("%100-%199").arg(letter), QStringLiteral("Класс %1").arg(chapter));
      for (int k = 0; k < 100; ++k) {
        // A letter and two digits: chapter 01 with k = 5 gives category A05, record code 01.A05,
        // and its subcategory 3 is A05.3 with record code 01.A05.3.
        const QString cat = QStringLiteral("%1%2").arg(letter).arg(k, 2, 10, QLatin1Char('0'));
        // The parent field holds the same value for each category, whatever its chapter, so only
        // the record code shows which chapter an entry lies under.
        entry(QStringLiteral("1"), chapter + QStringLiteral(".") + cat, cat, QStringLiteral("Рубрика %1").arg(cat));
        for (int d = 0; d < 9; ++d)
          entry(QStringLiteral("2"), chapter + QStringLiteral(".") + cat + QStringLiteral(".%1").arg(d), cat + QStringLiteral(".%1").arg(d),
                QStringLiteral("Подрубрика %1.%2").arg(cat).arg(d));
      }
    }
    f.write("</entries></book>");
  }
  // PCODE keeps the parent's code instead of its identifier, so the floor has to resolve parents
  // by a join, as a load has to look them up.
  BenchRefRun(obj, QStringLiteral("CREATE TABLE STG_DS (ID INTEGER, LEV SMALLINT, DS_CD VARCHAR(4), DSUN_CD VARCHAR(7), PCODE VARCHAR(7), "
                                  "NAME VARCHAR(128), HEADER SMALLINT, ENABLED SMALLINT)"));
  // Merges one level, taking the parent's identifier from the rows of DIAGNS already there. The
  // LEFT JOIN keeps rows that have no parent, with a NULL PID. The parent is written on insert
  // only; a match updates code, name, level and the two flags.
  const auto merge = [&](int lev, const char* join) {
    BenchRefRun(obj, QStringLiteral("MERGE INTO DIAGNS D USING (SELECT S.ID, S.DS_CD, S.DSUN_CD, S.NAME, S.LEV, S.HEADER, S.ENABLED, "
                                    "P.DS_ID AS PID FROM STG_DS S LEFT JOIN DIAGNS P ON (%1) WHERE S.LEV = %2) X ON (D.DS_ID = X.ID) "
                                    "WHEN MATCHED THEN UPDATE SET D.DS_CD = X.DS_CD, D.DS_NAME = X.NAME, D.DS_LEV = X.LEV, "
                                    "D.DS_HEADER = X.HEADER, D.DS_ENABLED = X.ENABLED WHEN NOT MATCHED THEN INSERT (DS_ID, DS_ID_PAR, "
                                    "DS_CD, DSUN_CD, DS_NAME, DS_LEV, DS_DSP_UCH, DS_HEADER, DS_ENABLED) VALUES (X.ID, X.PID, X.DS_CD, "
                                    "X.DSUN_CD, X.NAME, X.LEV, 0, X.HEADER, X.ENABLED)")
                              .arg(QLatin1String(join))
                              .arg(lev));
  };
  TBenchRefBook b;
  b.Code = QStringLiteral("M001");
  b.Caption = QStringLiteral("ICD entries (20 chapters, 2,000 categories, 18,000 subcategories)");
  // The rows are discarded and, unlike in the other books, not counted, so an incomplete read
  // would show here only as a shorter time.
  b.Parse = [&] {
    return BenchRefParseTimed(file, QStringLiteral("book"), [&](TXmlNode* root) {
      for (TXmlNode* e = XmlFirstChild(root); e; e = XmlNextSibling(e))
        RefReadRows(e, nullptr, false, cRefFldsM001, file, [](const TRefRow&) {});
    });
  };
  b.Clear = [&] { BenchRefRun(obj, QStringLiteral("DELETE FROM DIAGNS")); };
  b.Stage = [&] {
    // The parent's code comes from DS_CD for level 1 and from DSUN_CD for the deeper level, the
    // same columns the floor joins on. Chapters have no parent row and get a NULL code but are
    // still staged, thanks to the LEFT JOIN.
    BenchRefRun(obj, QStringLiteral("INSERT INTO STG_DS SELECT D.DS_ID, D.DS_LEV, D.DS_CD, D.DSUN_CD, IIF(D.DS_LEV = 1, P.DS_CD, P.DSUN_CD), "
                                    "D.DS_NAME, D.DS_HEADER, D.DS_ENABLED FROM DIAGNS D LEFT JOIN DIAGNS P ON (P.DS_ID = D.DS_ID_PAR)"));
  };
  b.FloorRun = [&] {
    // The levels must run from the top down, because each one finds its parents among rows the
    // previous call has committed. A chapter has no parent, and the condition that is never true
    // gives it a NULL one.
    merge(0, "1 = 0");
    // The NULL parent test limits the join to chapters, so a deeper row with the same DS_CD cannot
    // be taken for the parent.
    merge(1, "P.DS_ID_PAR IS NULL AND P.DS_CD = S.PCODE");
    merge(2, "P.DSUN_CD = S.PCODE");
  };
  BenchRefBookRun(m, dir.path(), rounds, b, rows);
}

void BenchRefV001(TDtMdObj& obj, TDtMdInitDB& m, int rounds) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("1.2.643.5.1.13.13.11.1070_2.10.xml"));
  // Also the count that the parse checks against the length of the list.
  constexpr int kOpers = 20000;
  {
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><book><entries>");
    // The code is built from the index so that it never repeats: i = 12345 gives A13.04.046, from
    // 12345 / 1000 + 1 = 13, 123 % 10 + 1 = 4 and 45 + 1 = 46. The last one is A20.10.100. Unique
    // codes matter because the floor matches on the code.
    for (int i = 0; i < kOpers; ++i)
      f.write(QStringLiteral("<entry><data><S_CODE>A%1.%2.%3</S_CODE><NAME>Услуга № %4</NAME><DATEOUT></DATEOUT></data></entry>\n")
                  .arg(i / 1000 + 1, 2, 10, QLatin1Char('0'))
                  .arg(i / 100 % 10 + 1, 2, 10, QLatin1Char('0'))
                  .arg(i % 100 + 1, 3, 10, QLatin1Char('0'))
                  .arg(i)
                  .toUtf8());
    f.write("</entries></book>");
  }
  BenchRefRun(obj, QStringLiteral("CREATE TABLE STG_OPER (ID INTEGER, CD VARCHAR(19), NAME VARCHAR(240), DT_BEG DATE, DT_END DATE)"));
  TBenchRefBook b;
  b.Code = QStringLiteral("V001");
  b.Caption = QStringLiteral("V001 operations through TOperLst");
  b.Parse = [&] {
    return BenchRefParseTimed(file, QStringLiteral("book"), [&](TXmlNode* root) {
      // The list has no data object here, so this time is the reading of the XML into the list
      // alone. The second measurement below passes the object, and the gap between the two is what
      // the connection adds.
      TOperLst lst(true, nullptr);
      lst.LoadFromXmlNode(XmlFirstChild(root));
      if (lst.Count() != kOpers) std::printf("parse read %d operations\n", lst.Count());
    });
  };
  b.Clear = [&] { BenchRefRun(obj, QStringLiteral("DELETE FROM OPERATION")); };
  b.Stage = [&] {
    BenchRefRun(obj, QStringLiteral("INSERT INTO STG_OPER SELECT OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG, OPER_DT_END FROM OPERATION"));
  };
  b.FloorRun = [&] {
    // Rows are matched by operation code; the staged identifier is used only when a row is
    // inserted.
    BenchRefRun(obj, QStringLiteral("MERGE INTO OPERATION O USING STG_OPER S ON (O.OPER_CD = S.CD) WHEN MATCHED THEN UPDATE SET "
                                    "O.OPER_NAME = S.NAME, O.OPER_DT_END = S.DT_END WHEN NOT MATCHED THEN INSERT (OPER_ID, OPER_CD, "
                                    "OPER_NAME, OPER_DT_BEG, OPER_DT_END) VALUES (S.ID, S.CD, S.NAME, S.DT_BEG, S.DT_END)"));
  };
  BenchRefBookRun(m, dir.path(), rounds, b, kOpers);
  // The split: the list read with its entities on the connection, the rest
  // of a load is the merge.
  std::vector<double> withItems;
  long peak = 0;
  for (int r = 0; r < rounds; ++r) {
    // Reset in each round, so the figure belongs to this list and not to the loads before it. The
    // list is gone when the peak is read, but a high-water mark still includes it.
    ResetPeakRss();
    withItems.push_back(BenchRefParseTimed(file, QStringLiteral("book"), [&](TXmlNode* root) {
      TOperLst lst(true, &obj);
      lst.LoadFromXmlNode(XmlFirstChild(root));
    }));
    peak = std::max(peak, PeakRssKb());
  }
  std::printf("list read with its entities    %8.1f ms  (peak resident set %ld kB); the rest of a load is the per-item merge\n",
              Median(withItems), peak);
}
}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is created, which is when Qt chooses its platform. The offscreen one
  // lets the benchmark run without a display; a value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  // The dispatcher uses this object and the object uses the bench database, so they are declared
  // in that order and destroyed in reverse.
  TDtMdObj obj(nullptr, &bench.Db);
  TDtMdInitDB m(nullptr, &obj);
  const int rounds = BenchRounds(argc, argv, 2, 3);
  // The third argument names one book to measure (V020, V016, V024, M001, V001); all by default.
  const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  // The comparison is exact and case-sensitive. A name that matches no book measures nothing, and
  // the program still returns 0.
  const auto want = [&](const char* code) { return only.isEmpty() || only == QLatin1String(code); };
  // Each book has its own target and staging tables, so any one of them can be run alone.
  if (want("V020")) BenchRefV020(obj, m, rounds);
  if (want("V016")) BenchRefV016(obj, m, rounds);
  if (want("V024")) BenchRefV024(obj, m, rounds);
  if (want("M001")) BenchRefM001(obj, m, rounds);
  if (want("V001")) BenchRefV001(obj, m, rounds);
  return 0;
}
