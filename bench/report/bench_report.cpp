// Measures the report engine: a 5-column list over a memory table of
// 10,000 and of 100,000 rows, prepared into pages and exported to PDF and
// XLSX; prints the times, the growth ratio of preparing, and the time the
// preview needs to show its first page of the larger report.
#include "ClientDataSet.h"
#include "RepExport.h"
#include "RepPreview.h"
#include "RepReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The dataSet name and the bracketed field names must match the link made in Run and the fields
// defined in Fill. Each left is the sum of the widths before it: 15 + 25 + 90 = 130 for VIS_DT,
// and all five widths add up to the header's 190.
const char* kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report><Page name="Page">
  <PageHeader name="PageHeader" height="8"><Text name="h" width="190" style="bold">Список услуг</Text></PageHeader>
  <MasterData name="MasterData" dataSet="frxDBDSSel" height="5">
    <Text name="mem_N" width="15" frame="all" align="right">[frxDBDSSel."N"]</Text>
    <Text name="mem_CD" left="15" width="25" frame="all">[frxDBDSSel."USL_CD"]</Text>
    <Text name="mem_NAME" left="40" width="90" frame="all">[frxDBDSSel."USL_NAME"]</Text>
    <Text name="mem_DT" left="130" width="25" frame="all" format="dd.MM.yyyy">[frxDBDSSel."VIS_DT"]</Text>
    <Text name="mem_SUM" left="155" width="35" frame="all" align="right" format="#,###.00">[frxDBDSSel."SUMMA"]</Text>
  </MasterData>
  <PageFooter name="PageFooter" height="6"><Text name="p" left="130" width="60">Страница [Page#] из [TotalPages#]</Text></PageFooter>
</Page></Report>)";

// Expects a dataset without fields: the definitions have to stand before CreateDataSet builds the
// table from them.
void Fill(TClientDataSet& ds, int rows) {
  ds.FieldDefs.Add("N", ftInteger);
  ds.FieldDefs.Add("USL_CD", ftString, 15);
  ds.FieldDefs.Add("USL_NAME", ftString, 160);
  ds.FieldDefs.Add("VIS_DT", ftDate);
  ds.FieldDefs.Add("SUMMA", ftFloat);
  ds.CreateDataSet();
  const QDate d0(2024, 1, 1);
  for (int i = 1; i <= rows; ++i) {
    ds.Append();
    ds.FieldByName("N")->SetAsInteger(i);
    // Codes are padded to five digits and repeat after 9,973 rows: row 9973 gives A00000, row
    // 10000 gives A00027.
    ds.FieldByName("USL_CD")->SetAsString(QStringLiteral("A%1").arg(i % 9973, 5, 10, QLatin1Char('0')));
    ds.FieldByName("USL_NAME")->SetAsString(QStringLiteral("Прием врача-терапевта участкового %1").arg(i));
    // Dates stay within 2024: row 364 gives 30 December, row 365 is back at 1 January.
    ds.FieldByName("VIS_DT")->SetValue(d0.addDays(i % 365));
    ds.FieldByName("SUMMA")->SetAsFloat(i * 1.25);
    ds.Post();
  }
}

struct TTimes { double Prepare, Pdf, Xlsx; size_t Pages; };

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

TTimes Run(int rows, const QString& dir, bool preview) {
  // Declared in order of dependence: destruction runs in reverse, so the report goes before the
  // link and the link before the dataset.
  TClientDataSet ds;
  Fill(ds, rows);
  TfrxDBDataset link(QStringLiteral("frxDBDSSel"));
  link.SetDataSet(&ds);
  TfrxReport rep;
  rep.LoadFromText(QString::fromUtf8(kTemplate), QStringLiteral("bench"));
  rep.AddDataSet(&link);
  TTimes t{};
  QElapsedTimer timer;
  // Started after the filling and the template's parsing, so Prepare covers PrepareReport alone.
  timer.start();
  rep.PrepareReport();
  t.Prepare = Ms(timer);
  t.Pages = rep.PreparedPages().size();
  timer.restart();
  // Both exports read the pages already prepared, so their times hold no preparing.
  RepExportPdf(rep.PreparedPages(), QStringLiteral("%1/list%2.pdf").arg(dir).arg(rows));
  t.Pdf = Ms(timer);
  timer.restart();
  RepExportXlsx(rep.PreparedPages(), QStringLiteral("%1/list%2.xlsx").arg(dir).arg(rows));
  t.Xlsx = Ms(timer);
  if (preview) {
    timer.restart();
    TRepPreview view(rep);
    view.show();
    // No event loop runs here, so the pending show and paint events must be processed by hand
    // before the time is read.
    QApplication::processEvents();
    std::printf("preview of %zu pages: first page shown in %.1f ms, pages painted: %d\n", t.Pages, Ms(timer),
                view.PaintedPages());
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to precede QApplication, which picks its platform plugin when constructed. A platform set
  // by the caller is kept; unset or empty means offscreen.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const TTimes small = Run(10000, dir.path(), false);
  const TTimes large = Run(100000, dir.path(), true);
  for (const auto& [rows, t] : {std::pair{10000, small}, std::pair{100000, large}})
    std::printf("%6d rows, %5zu pages: prepare %8.1f ms, PDF %8.1f ms, XLSX %8.1f ms\n", rows, t.Pages, t.Prepare,
                t.Pdf, t.Xlsx);
  // Linear growth over ten times the rows gives about 10: from 400 ms to 4,000 ms, with up to
  // 4,800 ms still passing.
  const double ratio = large.Prepare / small.Prepare;
  std::printf("prepare growth 100,000 / 10,000 rows: %.2fx (target at most 12x); 100,000 rows %s 10 s\n", ratio,
              large.Prepare < 10000 ? "under" : "OVER");
  // Only preparing decides the exit code; export and preview times are just printed.
  return ratio <= 12 && large.Prepare < 10000 ? 0 : 1;
}
