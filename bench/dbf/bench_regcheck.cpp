// The data check of a block DBF's rows (CheckObligFields, kind 0, with the
// duplicate patient codes) against a bare loop that reads the same fields
// of every row and tests them for null. Rows in cases of one Z, one S and
// four U rows (300,000 rows by default; the first argument gives the rows,
// the second the rounds), the checked fields filled but in every 100th
// case. Prints the medians and their ratio (target <= 3),
// the ticks of a 100 ms timer during a check (the window stays responsive)
// and the time a cancel takes to stop the check.
#include "BenchStat.h"
#include "ClientDataSet.h"
#include "DMXML.h"
#include "DTools2Msg.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <set>
#include <string>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

void Set(TClientDataSet& ds, const char* name, const QVariant& v) { ds.FieldByName(QString::fromLatin1(name))->SetValue(v); }

// The fields the check reads of a row of each block for kind 0.
const char* const ZFields[] = {"NSCHET", "CODE_MO", "YEAR", "MONTH", "DSCHET", "PR_NOV", "VPOLIS", "NPOLIS",
                               "IDCASE", "VIDPOM", "DATE_1", "DATE_2", "IDSP", "W", "DR", "NOVOR", "USL_OK",
                               "FOR_POM", "RSLT", "ISHOD", "DS_ONK", "ONK_SL"};
const char* const SFields[] = {"IDCASE", "SL_ID", "NHISTORY", "DATE_1", "DATE_2", "DS1", "ED_COL", "LPU_1", "W",
                               "DR", "PROFIL", "DET", "PRVS", "IDDOKT", "USL_OK", "P_CEL", "DN", "C_ZAB"};
const char* const UFields[] = {"SL_ID", "CODE_USL", "SUMV", "PROFIL", "DET", "KOL_USL", "DATE_IN", "DATE_OUT",
                               "DS1", "PRVS", "IDDOKT"};

// A value of the field's type, so that the field is not empty.
QVariant Filled(const TField* f, const QDateTime& d1) {
  switch (f->DataType()) {
    case ftString: return QStringLiteral("1");
    case ftDate: return d1.date();
    case ftDateTime: return d1;
    default: return 1;
  }
}

// Every checked field is filled but in every 100th case, whose S row lacks
// NHISTORY and DN.
void FillRows(TDtMdXML& xml, TClientDataSet& ds, int rows) {
  xml.CreateRecDataSet(&ds);
  const QDateTime d1(QDate(2024, 3, 1), QTime(0, 0));
  for (int r = 0; r < rows; ++r) {
    const int c = r / 6 + 1, k = r % 6;
    ds.Append();
    auto fill = [&](const auto& names) {
      for (const char* n : names) {
        TField* f = ds.FieldByName(QLatin1String(n));
        f->SetValue(Filled(f, d1));
      }
    };
    fill(ZFields);
    fill(SFields);
    fill(UFields);
    Set(ds, "BLOCK_CD", k == 0 ? "Z" : k == 1 ? "S" : "U");
    Set(ds, "FAM", QStringLiteral("ИВАНОВ%1").arg(c % 20000));
    Set(ds, "IM", QStringLiteral("ПЕТР"));
    Set(ds, "W", 1);
    Set(ds, "DR", QDate(1950, 1, 1).addDays(c % 20000));
    Set(ds, "ID_PAC", QStringLiteral("PAC%1").arg(c));
    Set(ds, "IDCASE", c);
    Set(ds, "SL_ID", QStringLiteral("SL%1").arg(c));
    Set(ds, "USL_OK", 3);
    Set(ds, "DS_ONK", 0);
    Set(ds, "ONK_SL", 0);
    Set(ds, "DATE_1", d1);
    Set(ds, "DATE_IN", d1);
    Set(ds, "DS1", "J06.9");
    Set(ds, "P_CEL", "1.3");
    Set(ds, "CODE_USL", "B01.1");
    Set(ds, "SUMV", 400.5);
    if (c % 100 == 0 && k == 1) {
      Set(ds, "NHISTORY", QVariant());
      Set(ds, "DN", QVariant());
    }
    ds.Post();
  }
}

template <size_t N>
std::vector<int> Indexes(TDataSet& ds, const char* const (&names)[N]) {
  std::vector<int> out;
  for (const char* n : names) out.push_back(ds.FieldByName(QLatin1String(n))->Index());
  return out;
}

// The same reads without the check: every field tested for null, the
// person fields read as text, the patient codes grouped.
double BareLoop(TClientDataSet& ds, int& empty) {
  QElapsedTimer t;
  t.start();
  const std::vector<int> z = Indexes(ds, ZFields), s = Indexes(ds, SFields), u = Indexes(ds, UFields);
  const int block = ds.FieldByName("BLOCK_CD")->Index(), fam = ds.FieldByName("FAM")->Index();
  const int pac = ds.FieldByName("ID_PAC")->Index();
  std::set<std::pair<std::string, std::string>> ids;
  empty = 0;
  for (int r = 0; r < ds.RecordCount(); ++r) {
    const QString cd = VarToStr(ds.RowValue(r, block));
    const std::vector<int>& fields = cd == QLatin1String("Z") ? z : cd == QLatin1String("S") ? s : u;
    for (int f : fields) empty += VarIsClear(ds.RowValue(r, f)) ? 1 : 0;
    ids.emplace(VarToStr(ds.RowValue(r, fam)).toStdString(), VarToStr(ds.RowValue(r, pac)).toStdString());
  }
  return Ms(t);
}

double CheckRun(TDtMdXML& xml, TClientDataSet& ds, int& lines) {
  QStringList errors;
  QElapsedTimer t;
  t.start();
  xml.SetRunFlag(true);
  xml.CheckObligFields(&ds, errors, true);
  lines = int(errors.size());
  return Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 300000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  SetMsgHandler([](TMsgKind, const QString&, const QString& text) {
    std::printf("box: %s\n", text.toUtf8().constData());
    return true;
  });
  TDtMdXML xml;
  TClientDataSet ds;
  FillRows(xml, ds, rows);
  std::printf("rows %d\n", ds.RecordCount());

  std::vector<double> checks, bares;
  int lines = 0, empty = 0;
  for (int i = 0; i < rounds; ++i) {
    checks.push_back(CheckRun(xml, ds, lines));
    bares.push_back(BareLoop(ds, empty));
  }
  const double c = Median(checks), b = Median(bares);
  std::printf("CheckObligFields %9.1f ms  (%d lines)\n", c, lines);
  std::printf("bare loop        %9.1f ms  (%d empty values; check / bare = %.2f, target <= 3)\n", b, empty, c / b);

  // Responsiveness: a 100 ms timer ticks during a check; a cancel stops it.
  int ticks = 0;
  QTimer timer;
  timer.setInterval(100);
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start();
  const double timed = CheckRun(xml, ds, lines);
  timer.stop();
  std::printf("timer ticks during a check: %d in %.1f ms (expected about %d)\n", ticks, timed, int(timed / 100));
  QElapsedTimer sinceCancel;
  QTimer::singleShot(50, [&] {
    xml.SetRunFlag(false);
    sinceCancel.start();
  });
  QStringList errors;
  xml.SetRunFlag(true);
  xml.CheckObligFields(&ds, errors, true);
  std::printf("a cancel after 50 ms stopped the check in %.1f ms, at record %d of %d\n",
              sinceCancel.isValid() ? Ms(sinceCancel) : -1.0, xml.CurRecord(), ds.RecordCount());
  return 0;
}
