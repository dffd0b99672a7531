// Texts built around a name that comes from outside the program (a printer,
// a file, a field): a "%1" in that name stays as it is.
#include "AppDef.h"
#include "ClientDataSet.h"
#include "Exceptions.h"
#include "FakePrinter.h"
#include "RepExport.h"
#include "RepExpr.h"
#include "RepLoader.h"
#include "RepReport.h"
#include "ViewHspLst.h"

#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PlaceholderTexts, PrinterSettingsKeepThePrinterName) {
  auto fake = std::make_shared<TFakePrinterSystem>();
  fake->Printers = {TFakePrinterSystem::Make("HP %1 этаж %2", 300, 30)};
  // The printer system is global: the fake goes in before the object that asks for printers is
  // built, and is taken out before the check.
  SetPrinterSystem(fake);
  TPrnDetermination d;
  const QStringList list = d.SettingsToList();
  SetPrinterSystem(nullptr);
  EXPECT_EQ(list, QStringList{"HP %1 этаж %2=9"});
}

TEST(PlaceholderTexts, BlankViewerShowsTheFontNameAsSet) {
  auto fake = std::make_shared<TFakePrinterSystem>();
  fake->Printers = {TFakePrinterSystem::Make("Laser", 300, 20)};
  SetPrinterSystem(fake);
  const QString keptName = gPrivVar->BlankFontName;
  const int keptSize = gPrivVar->BlankFontSize;
  gPrivVar->BlankFontName = "Шрифт %1";
  gPrivVar->BlankFontSize = 11;
  QString shown;
  {
    // The viewer lives in its own block, so it is gone before the settings and the printer system
    // are put back; the label text is copied out first.
    TfrmViewHspLst viewer;
    viewer.show();
    shown = viewer.lbFont->text();
  }
  gPrivVar->BlankFontName = keptName;
  gPrivVar->BlankFontSize = keptSize;
  SetPrinterSystem(nullptr);
  // Filling a pattern in two steps would let the size land in the name's own "%1", giving "Шрифт
  // 11".
  EXPECT_EQ(shown, "Шрифт %1  11");
}

TEST(PlaceholderTexts, PageImagesAndTemplateErrorsKeepTheFileName) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("отчеты %1");
  ASSERT_TRUE(QDir().mkpath(folder));
  const TRepPreparedPages pages(2);
  // Both the folder and the file name carry a marker. The page number goes before the extension,
  // so page 2 ends in "_2.png".
  const QStringList files = RepExportImages(pages, folder + "/лист %2.png", "PNG", 10);
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(files[1], folder + "/лист %2_2.png");
  EXPECT_TRUE(QFileInfo::exists(files[1]));

  TfrxReport report;
  try {
    RepLoadTemplate(report, "<Nothing/>", "/Report/%1/Форма.fr3");
    FAIL() << "a damaged template was loaded";
  } catch (const ERepError& e) {
    // Only the start is compared, as the parser's own wording follows the line number.
    EXPECT_TRUE(e.Message().startsWith("Ошибка в шаблоне отчета /Report/%1/Форма.fr3, строка 1: ")) << e.Message().toStdString();
  }
}

TEST(PlaceholderTexts, FieldRangeErrorNamesTheField) {
  TClientDataSet ds;
  ds.FieldDefs.Add("N%1", ftSmallint);
  ds.CreateDataSet();
  ds.Append();
  try {
    // 99999 is above the smallint limit of 32767. The value is also part of the message, so it
    // must not slip into the "%1" of the field name.
    ds.FieldByName("N%1")->SetAsString("99999");
    FAIL() << "out of range stored";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Поле 'N%1': значение 99999 вне допустимого диапазона");
  }
}
