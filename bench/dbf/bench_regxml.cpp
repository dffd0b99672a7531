// The registry XML writer on a registry month: closed cases of one Z, one S
// and four U rows each (50,000 cases, 300,000 rows by default; the first
// argument gives the cases, the second the rounds). Each round writes the
// pair with WriteXmlFiles and, alternating with it, a bare pass that writes
// every field of every row as a text line; prints the medians, their ratio
// (target <= 3), the peak memory of writing against the memory of the loaded
// rows, and the time of a tenth of the cases (linear: about 10x).
#include "BenchMem.h"
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "CodePage.h"
#include "DMXML.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Works on the row being edited, so each call belongs between Append and Post. The field is looked
// up by name on every call, a cost that falls on the filling and not on the timed writes.
void Set(TClientDataSet& ds, const char* name, const QVariant& v) { ds.FieldByName(QString::fromLatin1(name))->SetValue(v); }

// Appends the rows of a case together, in the order Z, S, then four U. The Z and S rows share
// IDCASE, and the S and U rows share SL_ID: case 7 has IDCASE 7 on its first two rows and SL7 on
// the last five.
void FillMonth(TDtMdXML& xml, TClientDataSet& ds, int cases) {
  xml.CreateRecDataSet(&ds);
  const QDateTime d1(QDate(2024, 3, 1), QTime(0, 0));
  // Repeats the person on every row of the case. The modulus makes patients return: cases 1 and
  // 20001 get the same surname, birth date and ID_PAC, so the default 50,000 cases hold 20,000
  // different patients.
  auto person = [&](int c) {
    Set(ds, "FAM", QStringLiteral("ИВАНОВ%1").arg(c % 20000));
    Set(ds, "IM", QStringLiteral("ПЕТР"));
    Set(ds, "OT", QStringLiteral("СЕРГЕЕВИЧ"));
    Set(ds, "W", 1);
    Set(ds, "DR", QDate(1950, 1, 1).addDays(c % 20000));
    Set(ds, "ID_PAC", QStringLiteral("PAC%1").arg(c % 20000));
  };
  for (int c = 1; c <= cases; ++c) {
    const QString sl = QStringLiteral("SL%1").arg(c);
    ds.Append();
    person(c);
    Set(ds, "BLOCK_CD", "Z"); Set(ds, "IDCASE", c); Set(ds, "CODE_MO", "250101"); Set(ds, "YEAR", 2024);
    Set(ds, "MONTH", 3); Set(ds, "NSCHET", "12"); Set(ds, "DSCHET", QDate(2024, 3, 31)); Set(ds, "PR_NOV", 0);
    Set(ds, "VPOLIS", 3); Set(ds, "NPOLIS", QStringLiteral("25500000%1").arg(c % 20000)); Set(ds, "SMO", "25016");
    Set(ds, "NOVOR", "0"); Set(ds, "SOC", "000"); Set(ds, "USL_OK", 3); Set(ds, "VIDPOM", 13); Set(ds, "FOR_POM", 3);
    Set(ds, "DATE_1", d1); Set(ds, "DATE_2", d1); Set(ds, "RSLT", 301); Set(ds, "ISHOD", 304); Set(ds, "IDSP", 29);
    ds.Post();
    ds.Append();
    person(c);
    Set(ds, "BLOCK_CD", "S"); Set(ds, "IDCASE", c); Set(ds, "SL_ID", sl); Set(ds, "LPU_1", "25010101");
    Set(ds, "PODR", "101"); Set(ds, "PROFIL", 97); Set(ds, "DET", 0); Set(ds, "P_CEL", "1.0");
    Set(ds, "NHISTORY", QStringLiteral("H%1").arg(c)); Set(ds, "DATE_1", d1); Set(ds, "DATE_2", d1);
    Set(ds, "DS1", "J06.9"); Set(ds, "DS2", "J45.0, I10"); Set(ds, "PRVS", 76); Set(ds, "IDDOKT", "250101 00001234");
    // SUM_M is the sum of the four U rows below: 4 x 400.5 = 1602. WriteRun uses the same figure
    // for its total, so a change of the tariff or of the number of U rows has to be made in all
    // these places.
    Set(ds, "ED_COL", 1); Set(ds, "TARIF", 400.5); Set(ds, "SUM_M", 1602); Set(ds, "OS_T002", "3");
    ds.Post();
    for (int u = 1; u <= 4; ++u) {
      ds.Append();
      person(c);
      // IDSERV joins the case and the service number, as in U7-3, so it stays unique over the
      // whole month while REC_NMB restarts at 1 in each case.
      Set(ds, "BLOCK_CD", "U"); Set(ds, "SL_ID", sl); Set(ds, "IDSERV", QStringLiteral("U%1-%2").arg(c).arg(u));
      Set(ds, "REC_NMB", u); Set(ds, "LPU_1", "25010101"); Set(ds, "PROFIL", 97); Set(ds, "DET", 0);
      Set(ds, "DATE_IN", d1); Set(ds, "DATE_OUT", d1); Set(ds, "DS1", "J06.9");
      Set(ds, "CODE_USL", QStringLiteral("B01.%1").arg(u)); Set(ds, "KOL_USL", 1); Set(ds, "TARIF", 400.5);
      Set(ds, "SUMV", 400.5); Set(ds, "MR_USL_N", "1/76/250101 00001234"); Set(ds, "KOL_UET", 1.25);
      ds.Post();
    }
  }
}

// Times one write of the file pair. A failed write ends the program with code 1, so its time never
// reaches a median.
double WriteRun(TDtMdXML& xml, TClientDataSet& ds, const QTemporaryDir& dir) {
  QElapsedTimer t;
  t.start();
  // The total is 1602 for each case of six rows: 300,000 rows give 50,000 x 1602 = 80,100,000. The
  // leading 1602.0 keeps the whole product in floating point.
  if (!xml.WriteXmlFiles(&ds, dir.filePath("HM250101S25016_24031.XML"), dir.filePath("LM250101S25016_24031.XML"),
                         1602.0 * ds.RecordCount() / 6, QDate(2024, 4, 1))) {
    std::fprintf(stderr, "write failed: %s\n", xml.LastError().toUtf8().constData());
    std::exit(1);
  }
  return Ms(t);
}

// Every field of every row as text, one line a row, in Windows-1251.
double BarePass(TClientDataSet& ds, const QTemporaryDir& dir) {
  QElapsedTimer t;
  t.start();
  QFile f(dir.filePath("BARE.TXT"));
  f.open(QIODevice::WriteOnly);
  QString line;
  for (int r = 0; r < ds.RecordCount(); ++r) {
    line.clear();
    for (int i = 0; i < ds.FieldCount(); ++i) {
      line += VarToStr(ds.RowValue(r, i));
      line += QLatin1Char(';');
    }
    line += QLatin1String("\r\n");
    // Each row is converted and written by itself, so the pass never holds more than one row's
    // text of its own.
    f.write(ToCp1251(line));
  }
  // Closing flushes the file's buffer, so it comes before the time is read.
  f.close();
  return Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int cases = argc > 1 ? std::atoi(argv[1]) : 50000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  QTemporaryDir dir;

  // Taken before the data set exists, so that the later difference covers the loaded rows.
  const long rss0 = RssKb();
  TDtMdXML xml;
  xml.SetRunFlag(true);
  TClientDataSet ds;
  FillMonth(xml, ds, cases);
  const long loadedKb = RssKb() - rss0;
  std::printf("cases %d, rows %d, loaded rows %.1f MB\n", cases, ds.RecordCount(), loadedKb / 1024.0);

  std::vector<double> writes, bares;
  long peakKb = 0;
  for (int i = 0; i < rounds; ++i) {
    // The peak is reset and the starting level read just before the write, and the peak is read
    // before BarePass runs, so memory used by the filling or by the bare pass is not counted as
    // the writer's. The largest round is kept.
    ResetPeakRss();
    const long before = RssKb();
    writes.push_back(WriteRun(xml, ds, dir));
    peakKb = std::max(peakKb, PeakRssKb() - before);
    bares.push_back(BarePass(ds, dir));
  }
  const double w = Median(writes), b = Median(bares);
  // Has to be read before the smaller month is written below, because that run uses the same file
  // names in the same directory.
  const double mb = QFile(dir.filePath("HM250101S25016_24031.XML")).size() / 1e6;
  std::printf("WriteXmlFiles %9.1f ms  (H file %.1f MB)\n", w, mb);
  std::printf("bare pass     %9.1f ms  (write / bare = %.2f, target <= 3)\n", b, w / b);
  std::printf("peak memory of writing %.1f MB above the loaded rows (%.1f MB)\n", peakKb / 1024.0, loadedKb / 1024.0);

  TDtMdXML small;
  small.SetRunFlag(true);
  TClientDataSet tenth;
  // At least one case is made, so an argument of 5 gives one case and not an empty month. The
  // default gives 5,000 cases, or 30,000 rows.
  FillMonth(small, tenth, std::max(1, cases / 10));
  std::vector<double> smallWrites;
  for (int i = 0; i < rounds; ++i) smallWrites.push_back(WriteRun(small, tenth, dir));
  const double s = Median(smallWrites);
  std::printf("a tenth of the cases %9.1f ms  (ratio %.1f, linear ~10)\n", s, w / s);
  return 0;
}
