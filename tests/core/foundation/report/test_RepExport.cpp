// Exports of prepared reports, read back with outside tools: PDF text
// (pdftotext), XLSX cells and ODT text (unzip), PNG pages, a PDF printer.
#include "RepBarcode.h"
#include "RepExport.h"
#include "RepTestRows.h"
#include "VarUtils.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns what the program wrote to its standard output. A program that does not start, runs over
// 30 seconds or ends with a nonzero code gives a text beginning with "<failed" instead, so a
// search for expected content fails, and a test can also check for the failure itself.
QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<failed: %1>").arg(program);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The last "-" sends the text to standard output. pdftotext ends each page with a form feed, which
// the tests count to get the number of pages.
QString PdfText(const QString& file) { return Run(QStringLiteral("pdftotext"), {"-layout", file, "-"}); }
// With -p unzip prints the bare entry; an entry that is not in the archive ends in a nonzero code
// and so in the "<failed" text.
QString ZipEntry(const QString& file, const QString& entry) { return Run(QStringLiteral("unzip"), {"-p", file, entry}); }

// Prepares one grouped report of 120 rows for each test, which then only reads its pages. The link
// takes a bare pointer to the rows; FRows is declared first and is therefore destroyed last, after
// the link and the report.
class RepExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::vector<QVariantList> data;
    // The rows come already ordered by PODR, 60 to a group. The first group adds up to 10.5 * (1 +
    // ... + 60) = 10.5 * 1830 = 19 215.
    for (int i = 1; i <= 120; ++i)
      data.push_back({i <= 60 ? QStringLiteral("Терапия") : QStringLiteral("Хирургия"), QStringLiteral("Пациент %1").arg(i), i * 10.5});
    FRows = std::make_unique<TTestRows>(QStringList{"PODR", "NAME", "SUMMA"}, std::move(data));
    FLink.SetRowSource(FRows.get());
    FReport.LoadFromText(TestTemplate(R"(
<Page name="Page">
  <ReportTitle name="Title" height="12"><Text name="memTitle" width="190" height="10" size="14" style="bold" align="center">Реестр услуг</Text></ReportTitle>
  <GroupHeader name="GroupHeader" condition='L."PODR"' height="7"><Text name="memGrp" width="100" height="6" style="bold">[L."PODR"]</Text></GroupHeader>
  <MasterData name="MasterData" dataSet="L" height="5">
    <Text name="memName" width="100" frame="all">[L."NAME"]</Text>
    <Text name="memSum" left="100" width="40" align="right" frame="all">[L."SUMMA"]</Text>
  </MasterData>
  <GroupFooter name="GroupFooter" height="6"><Text name="memTot" left="100" width="40" align="right">[SUM(L."SUMMA", MasterData)|#,###.00]</Text></GroupFooter>
  <PageFooter name="PageFooter" height="8"><Text name="memPage" left="130" width="60">Страница [Page#] из [TotalPages#]</Text></PageFooter>
</Page>)"));
    FReport.AddDataSet(&FLink);
    FReport.PrepareReport();
  }
  std::unique_ptr<TTestRows> FRows;
  TfrxDBDataset FLink{QStringLiteral("L")};
  TfrxReport FReport;
  QTemporaryDir FDir;
};

}  // namespace

TEST_F(RepExportTest, PdfKeepsTheTextOfEveryPage) {
  ASSERT_EQ(FReport.PreparedPages().size(), 3u);
  const QString file = FDir.filePath(QStringLiteral("rep.pdf"));
  RepExportPdf(FReport.PreparedPages(), file);
  const QString text = PdfText(file);
  EXPECT_TRUE(text.contains(QStringLiteral("Реестр услуг"))) << text.left(300).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Пациент 120")));
  EXPECT_TRUE(text.contains(QStringLiteral("Страница 3 из 3")));
  EXPECT_TRUE(text.contains(QStringLiteral("19 215.00")));  // the sum of the first group
  EXPECT_EQ(text.count(QChar(0x0C)), 3);                    // three pages
}

TEST_F(RepExportTest, XlsxHasOneSheetWithCellsFromTheGrid) {
  const QString file = FDir.filePath(QStringLiteral("rep.xlsx"));
  RepExportXlsx(FReport.PreparedPages(), file);
  const QString strings = ZipEntry(file, QStringLiteral("xl/sharedStrings.xml"));
  const QString sheet = ZipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml"));
  EXPECT_TRUE(strings.contains(QStringLiteral("Реестр услуг")));
  // The "<" of the closing tag keeps "Пациент 70" and the like from matching.
  EXPECT_TRUE(strings.contains(QStringLiteral("Пациент 7<")));
  // Row 7 holds 7 * 10.5 = 73.5.
  EXPECT_TRUE(sheet.contains(QStringLiteral("<v>73.5</v>")));  // numbers stay numbers
  // All three pages share the first sheet, so asking for a second one has to fail.
  EXPECT_TRUE(ZipEntry(file, QStringLiteral("xl/worksheets/sheet2.xml")).startsWith(QStringLiteral("<failed")));
}

TEST_F(RepExportTest, PngPerPageAndOdtText) {
  const QStringList files = RepExportImages(FReport.PreparedPages(), FDir.filePath(QStringLiteral("rep.png")), "PNG", 100);
  ASSERT_EQ(files.size(), 3);
  // The page number, counted from 1, goes between the base name and the extension.
  EXPECT_TRUE(files[2].endsWith(QStringLiteral("rep_3.png")));
  const QImage img(files[0]);
  // 210 / 25.4 * 100 = 826.8, rounded up.
  EXPECT_EQ(img.width(), 827);   // 210 mm at 100 dpi
  bool inked = false;
  // Looks for one dark pixel in a strip about 13 to 30 mm from the top edge, which a blank image
  // would not have.
  for (int y = 50; y < 120 && !inked; ++y)
    for (int x = 0; x < img.width() && !inked; ++x) inked = qGray(img.pixel(x, y)) < 128;
  EXPECT_TRUE(inked);
  const QString odt = FDir.filePath(QStringLiteral("rep.odt"));
  RepExportOdt(FReport.PreparedPages(), odt);
  EXPECT_EQ(ZipEntry(odt, QStringLiteral("mimetype")), QStringLiteral("application/vnd.oasis.opendocument.text"));
  const QString content = ZipEntry(odt, QStringLiteral("content.xml"));
  EXPECT_TRUE(content.contains(QStringLiteral("<text:span text:style-name=\"Tb\">Реестр услуг</text:span>")));
  EXPECT_EQ(content.count(QStringLiteral("fo:break-before")), 1);  // the style
  EXPECT_EQ(content.count(QStringLiteral("\"PBreak\">")), 2);     // pages 2 and 3
}

TEST_F(RepExportTest, PrintingToAPdfPrinter) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString file = FDir.filePath(QStringLiteral("printed.pdf"));
  printer.setOutputFileName(file);
  // Prints pages 2 to 3 only. The title stands on page 1 and must be absent, while the footer
  // still says "2 из 3", since the total was filled in when the report was prepared.
  RepPrint(FReport.PreparedPages(), printer, 2, 3);
  const QString text = PdfText(file);
  EXPECT_FALSE(text.contains(QStringLiteral("Реестр услуг")));
  EXPECT_TRUE(text.contains(QStringLiteral("Страница 2 из 3")));
  EXPECT_EQ(text.count(QChar(0x0C)), 2);
}

TEST(RepBarcodeTest, EncodesOrNamesTheFault) {
  const QImage code = RepBarcodeImage(QStringLiteral("Code128"), QStringLiteral("PRS-000123"));
  EXPECT_GT(code.width(), 50);
  EXPECT_TRUE(RepBarcodeImage(QStringLiteral("QRCode"), QStringLiteral("Корвина")).width() > 10);
  // Empty data is no fault and gives a null image; data the code cannot hold, such as letters in
  // EAN13, and an unknown kind of code both raise.
  EXPECT_TRUE(RepBarcodeImage(QStringLiteral("EAN13"), QString()).isNull());
  EXPECT_THROW(RepBarcodeImage(QStringLiteral("EAN13"), QStringLiteral("ABC")), ERepError);
  EXPECT_THROW(RepBarcodeImage(QStringLiteral("Nope"), QStringLiteral("1")), ERepError);
}
