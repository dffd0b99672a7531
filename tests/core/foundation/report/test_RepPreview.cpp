// The preview window, offscreen: lazy painting, navigation, zoom, find,
// export with the overwrite question, printing, the drill-down click.
#include "FileFailure.h"
#include "MsgRecorder.h"
#include "RepPreview.h"
#include "RepRecorder.h"
#include "RepRender.h"
#include "RepTestRows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RepPreviewTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::vector<QVariantList> data;
    for (int i = 1; i <= 1000; ++i)
      data.push_back({i, QStringLiteral("Услуга %1").arg(i), QStringLiteral("%1;%2").arg(i).arg(i % 3)});
    FRows = std::make_unique<TTestRows>(QStringList{"USL_ID", "USL_NAME", "TAG"}, std::move(data));
    FLink.SetRowSource(FRows.get());
    FReport.LoadFromText(TestTemplate(R"(
<Page name="Page">
  <ReportTitle name="Title" height="14"><Text name="memTitle" width="190" height="12" size="14" style="bold" align="center">Нагрузка медперсонала</Text></ReportTitle>
  <ColumnHeader name="ColumnHeader" height="6">
    <Text name="h1" width="20" height="6" frame="all" fill="#E0E0E0" style="bold" align="center">Код</Text>
    <Text name="h2" left="20" width="170" height="6" frame="all" fill="#E0E0E0" style="bold" align="center">Услуга</Text>
  </ColumnHeader>
  <MasterData name="MasterData" dataSet="L" height="5">
    <Text name="memUslCd" width="20" frame="all" align="right">[L."USL_ID"]</Text>
    <Text name="memUslDescr" left="20" width="170" frame="all">[L."USL_NAME"] — <b>жирно</b>, <i>курсив</i>, <u>подчёркнуто</u></Text>
  </MasterData>
  <PageFooter name="PageFooter" height="8">
    <Line name="lineFoot" width="190" height="0" frameWidth="0.2"/>
    <Text name="memPage" left="130" top="1" width="60" align="right">Страница [Page#] из [TotalPages#]</Text>
    <Barcode name="bc" top="1" width="40" height="6" type="Code128">RQST-[Page#]</Barcode>
  </PageFooter>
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

TEST_F(RepPreviewTest, ShowsFirstPageLazilyAndNavigates) {
  TRepPreview preview(FReport);
  preview.resize(820, 1000);
  preview.show();
  QApplication::processEvents();
  EXPECT_EQ(preview.PageCount(), 20);
  EXPECT_EQ(preview.PaintedPages(), 1);   // only the page on screen was drawn
  // The screenshot for review, in the build folder.
  const QString shot = QStringLiteral(CORVINA_TEST_OUT_DIR "/report-preview.png");
  EXPECT_TRUE(preview.grab().save(shot));
  preview.SetPage(5);
  EXPECT_EQ(preview.CurrentPage(), 5);
  preview.SetPage(10000);
  EXPECT_EQ(preview.CurrentPage(), preview.PageCount() - 1);
  preview.SetPage(-3);
  EXPECT_EQ(preview.CurrentPage(), 0);
  preview.SetZoom(1.5);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(preview.Zoom(), 1.5);
  EXPECT_LE(preview.PaintedPages(), 2);
}

TEST_F(RepPreviewTest, FindGoesToThePageOfTheText) {
  TRepPreview preview(FReport);
  MsgRecorder msgs;
  ASSERT_TRUE(preview.Find(QStringLiteral("Услуга 500 ")));
  const auto& page = FReport.PreparedPages()[size_t(preview.CurrentPage())];
  EXPECT_FALSE(page.FindText(QStringLiteral("Услуга 500 ")).empty());
  EXPECT_FALSE(preview.Find(QStringLiteral("нет такого текста")));
  EXPECT_EQ(msgs.Last(), QStringLiteral("Текст \"нет такого текста\" не найден"));
}

TEST_F(RepPreviewTest, ExportAsksBeforeOverwritingAndPrints) {
  TRepPreview preview(FReport);
  const QString file = FDir.filePath(QStringLiteral("out.pdf"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  MsgRecorder no(false);
  EXPECT_FALSE(preview.ExportTo(TRepPreview::ekPdf, file));
  ASSERT_EQ(no.Boxes().size(), 1u);
  EXPECT_EQ(no.Last(), QStringLiteral("Файл \"%1\" уже существует. Заменить его?").arg(file));
  EXPECT_EQ(QFileInfo(file).size(), 3);
  no.SetAnswer(true);
  EXPECT_TRUE(preview.ExportTo(TRepPreview::ekPdf, file));
  EXPECT_GT(QFileInfo(file).size(), 1000);
  EXPECT_TRUE(preview.ExportTo(TRepPreview::ekXlsx, FDir.filePath(QStringLiteral("out.xlsx"))));
  QPrinter& printer = preview.Printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(FDir.filePath(QStringLiteral("printed.pdf")));
  preview.Print(printer);
  EXPECT_GT(QFileInfo(FDir.filePath(QStringLiteral("printed.pdf"))).size(), 1000);
}

// The pages of a PDF file, by its page objects.
int PdfPageCount(const QString& file) {
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  return int(QString::fromLatin1(filefailure::FileBytes(file)).count(page));
}

// An export that cannot be written whole (a file-size limit below its
// size) is told in a box naming the file, keeps the older file byte for
// byte and leaves nothing beside it; the pictures of several pages are
// placed all or none. A print to a file is such an export.
TEST_F(RepPreviewTest, AFailedExportKeepsTheOlderFile) {
  using namespace filefailure;
  TRepPreview preview(FReport);
  const int ekPrint = -1;  // the print dialog's printer, set to a PDF file
  auto run = [&](int kind, const QString& file, const MsgRecorder& boxes) {
    if (kind != ekPrint) return preview.ExportTo(TRepPreview::TExportKind(kind), file);
    QPrinter& printer = preview.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setFromTo(0, 0);
    preview.Print(printer);
    return boxes.Boxes().empty();
  };
  struct TRow {
    int Kind;
    const char* Name;
    const char* Older;  // the file the export would replace
  };
  for (const TRow& row : {TRow{TRepPreview::ekPdf, "r.pdf", "r.pdf"}, TRow{TRepPreview::ekOdt, "r.odt", "r.odt"},
                          TRow{TRepPreview::ekXlsx, "r.xlsx", "r.xlsx"}, TRow{TRepPreview::ekPng, "r.png", "r_1.png"},
                          TRow{ekPrint, "print.pdf", "print.pdf"}}) {
    SCOPED_TRACE(row.Name);
    QTemporaryDir whole, dir;
    qint64 size = 0;
    {
      MsgRecorder boxes;
      ASSERT_TRUE(run(row.Kind, QDir(whole.path()).filePath(QLatin1String(row.Name)), boxes));
      for (const QFileInfo& f : QDir(whole.path()).entryInfoList(QDir::Files)) size = std::max(size, f.size());
    }
    const QString older = QDir(dir.path()).filePath(QLatin1String(row.Older));
    const TOlder kept = OlderFile(older, "older file");
    MsgRecorder boxes(true);
    bool ok;
    {
      const TFileSizeLimit limit(rlim_t(size / 2));
      ok = run(row.Kind, QDir(dir.path()).filePath(QLatin1String(row.Name)), boxes);
    }
    EXPECT_FALSE(ok) << size << " " << QFileInfo(older).size();
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().Kind, TMsgKind::Error);
    const QString failed = boxes.Last();
    EXPECT_TRUE(failed.contains(QStringLiteral("Не удалось записать файл "))) << failed.toStdString();
    // The system's reason, not the step of a library that met it.
    EXPECT_TRUE(failed.endsWith(QStringLiteral("превышен допустимый размер файла"))) << failed.toStdString();
    // The picture named is the one that did not fit, not always the first.
    ExpectNothingWritten(older, kept, row.Kind == TRepPreview::ekPng ? older : failed);
  }
  // Without a failure, a print to a file holds the pages asked for.
  QPrinter& printer = preview.Printer();
  const QString printed = FDir.filePath(QStringLiteral("print.pdf"));
  printer.setOutputFileName(printed);
  printer.setFromTo(2, 3);
  MsgRecorder boxes;
  preview.Print(printer);
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().toStdString();
  EXPECT_EQ(PdfPageCount(printed), 2);
  EXPECT_GT(preview.PageCount(), 3);
}

// A picture export of many pages keeps no file open per page: with eight
// descriptors to spare it writes every page.
TEST_F(RepPreviewTest, AManyPageImageExportKeepsFewFilesOpen) {
  using namespace filefailure;
  std::vector<QVariantList> data;
  for (int i = 1; i <= 2100; ++i) data.push_back({i, QStringLiteral("Услуга %1").arg(i), QString()});
  TTestRows rows(QStringList{"USL_ID", "USL_NAME", "TAG"}, std::move(data));
  FLink.SetRowSource(&rows);
  FReport.PrepareReport();
  const int pages = int(FReport.PreparedPages().size());
  ASSERT_GE(pages, 40);
  TRepPreview preview(FReport);
  MsgRecorder boxes;
  // The painting's own files (fonts) are opened before the limit.
  EXPECT_FALSE(RepRenderPage(FReport.PreparedPages()[0], 150).isNull());
  bool ok;
  {
    const TOpenFileLimit limit(8);
    ok = preview.ExportTo(TRepPreview::ekPng, FDir.filePath(QStringLiteral("r.png")));
  }
  EXPECT_TRUE(ok) << boxes.Last().toStdString();
  EXPECT_EQ(QDir(FDir.path()).entryList({QStringLiteral("r_*.png")}, QDir::Files).size(), pages);
}

TEST_F(RepPreviewTest, ClickOnObjectOpensSecondPreviewOverTheFirst) {
  QString clicked, tag;
  TfrxReport detail;
  detail.LoadFromText(TestTemplate(R"(<Page name="Page"><ReportTitle name="T"><Text name="t" width="100">Детализация [UslId]</Text></ReportTitle></Page>)"));
  int shownDetails = 0;
  const TRepShowHandler old = RepSetShowHandler([&](TfrxReport& r) {
    shownDetails += &r == &detail;
    EXPECT_EQ(PageTexts(r)[0], QStringList{"Детализация 3"});
  });
  FReport.OnClickObject = [&](const TRepPreparedObj& o) {
    clicked = o.Name;
    tag = o.TagStr;
    if (o.Name != u"memUslDescr") return;
    detail.OnGetValue = [&](const QString& n, QVariant& v) { if (n == u"UslId") v = 3; };
    detail.ShowReport();
  };
  FReport.FindView(QStringLiteral("memUslDescr"))->TagStr = QStringLiteral("3;0");
  FReport.PrepareReport();
  TRepPreview preview(FReport);
  const auto* obj = FReport.PreparedPages()[0].FindObject(QStringLiteral("memUslDescr"));
  ASSERT_NE(obj, nullptr);
  preview.ClickAt(obj->Rect.center());
  EXPECT_EQ(clicked, QStringLiteral("memUslDescr"));
  EXPECT_EQ(tag, QStringLiteral("3;0"));
  EXPECT_EQ(shownDetails, 1);
  preview.ClickAt(QPointF(1, 1));  // the margin: nothing there
  EXPECT_EQ(shownDetails, 1);
  RepSetShowHandler(old);
}
