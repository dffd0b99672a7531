// The message-log report over the shipped template "MsgLog.fr3".
#include "DMMsgLog.h"
#include "RepExport.h"
#include "RepPreview.h"
#include "RepRecorder.h"
#include "RepTestRows.h"

#include <QApplication>
#include <algorithm>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString MsgLogTemplate() { return QStringLiteral(CORVINA_DIST_REPORT_DIR "/MsgLog.fr3"); }

}  // namespace

TEST(DMMsgLogTest, LinesPrintUnderTheTitleAndExportToPdf) {
  TDtMdMsgLog log;
  QStringList lines;
  for (int i = 1; i <= 120; ++i) lines << QStringLiteral("Пациент %1: не указан СНИЛС").arg(i);
  // Index 4 is the fifth line. Its two leading blanks must survive the layout, since the search
  // below finds the cell by them, and the run of forty letters makes it too long for one row.
  lines[4] = QStringLiteral("  Длинная строка с отступом, ") + QString(40, QChar(0x0416)) + QStringLiteral(" продолжение");
  log.PrepareMsgLst(MsgLogTemplate(), QStringLiteral("Проверка реестра"), lines);
  log.frxReport.PrepareReport();
  const auto texts = PageTexts(log.frxReport);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0][0], QStringLiteral("Проверка реестра"));
  EXPECT_TRUE(texts[0].contains(QStringLiteral("Пациент 1: не указан СНИЛС")));
  EXPECT_TRUE(texts[0].contains(QStringLiteral("1")));
  EXPECT_TRUE(texts.back().contains(QStringLiteral("Пациент 120: не указан СНИЛС")));
  // One arg call fills both places of %1, so with 4 pages the text sought is "Стр. 4 из 4": the
  // last page's number equals the total.
  EXPECT_TRUE(texts.back().contains(QStringLiteral("Стр. %1 из %1").arg(texts.size())));
  // The long fifth line wraps; its number cell grows with the row.
  const auto& objs = log.frxReport.PreparedPages()[0].Objects;
  const auto fifth = std::find_if(objs.begin(), objs.end(), [](const auto& o) { return o.Text.startsWith(QStringLiteral("  Длинная")); });
  ASSERT_NE(fifth, objs.end());
  EXPECT_GT(fifth->Rect.height(), 7);
  // The number cell is placed just before its text, so the object in front of the found one
  // belongs to the same row.
  EXPECT_EQ((fifth - 1)->Name, QStringLiteral("memLineNo"));
  EXPECT_DOUBLE_EQ((fifth - 1)->Rect.height(), fifth->Rect.height());
  QTemporaryDir dir;
  RepExportPdf(log.frxReport.PreparedPages(), dir.filePath(QStringLiteral("log.pdf")));
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("log.pdf")), QStringLiteral("-")});
  // This is also false when pdftotext cannot be started, so the test needs that program on the
  // path.
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString pdf = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(pdf.contains(QStringLiteral("Проверка реестра")));
  EXPECT_TRUE(pdf.contains(QStringLiteral("Пациент 77: не указан СНИЛС")));
  // The preview of the log, for review, in the build folder.
  TRepPreview preview(log.frxReport);
  preview.resize(820, 700);
  preview.show();
  // Lets the pending layout and paint events run before the window is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(preview.grab().save(QStringLiteral(CORVINA_TEST_OUT_DIR "/msglog-preview.png")));
}

TEST(DMMsgLogTest, ShowsOnceAndAnEmptyListHasNoRows) {
  TRepRecorder recorder;
  RepSetRecorder(&recorder);
  int shown = 0;
  // Starts at a value the count cannot give here, so the 0 expected below must come from the
  // handler.
  size_t rows = 99;
  // The handler stands in for showing the report and counts the line cells of the first page. It
  // holds references to the two locals above, so the earlier handler, returned here, has to be put
  // back before they go.
  const TRepShowHandler old = RepSetShowHandler([&](TfrxReport& r) {
    ++shown;
    rows = 0;
    for (const auto& o : r.PreparedPages()[0].Objects) rows += o.Name == u"memStr";
  });
  TDtMdMsgLog log;
  const QStringList none;
  log.ShowMsgLst(MsgLogTemplate(), QStringLiteral("Загрузка"), none);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(rows, 0u);
  EXPECT_EQ(recorder.TemplatePath, MsgLogTemplate());
  EXPECT_EQ(recorder.VariableAnswer(QStringLiteral("RepTitle")), QVariant(QStringLiteral("Загрузка")));
  // The data band is recorded even though it had no rows to print.
  ASSERT_EQ(recorder.Bands.size(), 1u);
  EXPECT_EQ(recorder.Bands[0].BandName, QStringLiteral("MasterData"));
  EXPECT_EQ(recorder.Bands[0].LinkName, QStringLiteral("frxUserDataSet"));
  // The log drops its pointer to the caller's list once the show is over.
  EXPECT_EQ(log.MsgLines, nullptr);
  RepSetShowHandler(old);
  RepSetRecorder(nullptr);
}

TEST(DMMsgLogTest, TemplateWithoutPageShowsItsOwnDataAndMissingOneIsAnError) {
  QTemporaryDir dir;
  const QString own = dir.filePath(QStringLiteral("Own.fr3"));
  {
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The page has another name and only a title band, so neither "a" nor "b" is printed, yet
    // [RepTitle] still gets its value.
    f.write(TestTemplate(R"(<Page name="Other"><ReportTitle name="T"><Text name="t" width="90">[RepTitle]</Text></ReportTitle></Page>)").toUtf8());
  }
  TDtMdMsgLog log;
  const QStringList lines{"a", "b"};
  log.PrepareMsgLst(own, QStringLiteral("Свой"), lines);
  log.frxReport.PrepareReport();
  EXPECT_EQ(PageTexts(log.frxReport)[0], QStringList{"Свой"});
  // A missing template raises already while the report is being set up, before anything is
  // prepared.
  EXPECT_THROW(log.PrepareMsgLst(dir.filePath(QStringLiteral("None.fr3")), QString(), lines), ERepError);
}
