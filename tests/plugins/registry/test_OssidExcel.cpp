// The registry workbooks read back from their .xlsx parts: sheet names,
// head cells, merges, widths, texts and numbers, and the request list in
// parts of 1000 patients.
#include "ClientDataSet.h"
#include "DMObj.h"
#include "RegistryFixture.h"
#include "UnExportExcel.h"
#include "UnGlbVar.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs the external unzip tool, whose -p option writes one part of the archive to standard output,
// so the tests need unzip on the path. A failed start, a run longer than 30 seconds or a non-zero
// exit code gives the text <failed>, which holds none of the texts the tests look for.
QString ZipEntry(const QString& file, const QString& entry) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {"-p", file, entry});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<failed>");
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The XML of one cell of a sheet ("" when the sheet has no such cell).
QString Cell(const QString& sheet, const QString& ref) {
  // The closing quote belongs to the pattern: without it a search for A2 would also hit A20.
  const int at = sheet.indexOf(QStringLiteral("<c r=\"%1\"").arg(ref));
  if (at < 0) return QString();
  // The slice ends at the next cell's opening tag; the space in the pattern keeps <col and <cols
  // out. The last cell of a row therefore also carries the next row's opening tag, and the sheet's
  // last cell runs to the end of the text (length -1).
  const int end = sheet.indexOf(QLatin1String("<c "), at + 1);
  return sheet.mid(at, end < 0 ? -1 : end - at);
}

// A dataset of the output fields the workbooks read.
void DefineRows(TClientDataSet& ds) {
  for (const char* f : {"PRS_NAME", "PRS_PATRONYMIC", "PRS_SURNAME", "PRS_SEX", "PRSINS_POLICY_NMB",
                        "PRSINS_POLICY_SER", "DSUN_CD", "USL_NAME", "USL_CD_EXT", "PRS_SNILS"})
    ds.FieldDefs.Add(QLatin1String(f), ftString, 64);
  for (const char* f : {"PRS_DT_BITH", "DT_BEG", "VIS_DT"}) ds.FieldDefs.Add(QLatin1String(f), ftDateTime);
  for (const char* f : {"CUST_NAME", "USL_CD_NOM", "C_DSUN_CD"}) ds.FieldDefs.Add(QLatin1String(f), ftString, 64);
  ds.FieldDefs.Add("DOCT_ID", ftInteger);
  ds.FieldDefs.Add("USLGRP_CD", ftInteger);
  ds.FieldDefs.Add("PLCYTP_ID", ftInteger);
  ds.FieldDefs.Add("C_USL_PRICE", ftBCD, 2);
  ds.FieldDefs.Add("USL_SM", ftBCD, 2);
  // Comes after all the definitions, because the dataset is built from them.
  ds.CreateDataSet();
}

// GoogleTest builds a new fixture object for each test, so Rows starts empty and Dir is a new
// directory that is deleted with the fixture.
class OssidExcel : public RegistryTest {
protected:
  void SetUp() override {
    RegistryTest::SetUp();
    DefineRows(Rows);
  }
  // Appends one posted row. Only the arguments vary; the other values are fixed, and fields such
  // as CUST_NAME, DOCT_ID and PRS_PATRONYMIC stay unset until a test fills them. The quantity is
  // no argument: the workbooks derive it as sm / price.
  void Add(const QString& surname, const QString& sex, double price, double sm, const QString& policy) {
    Rows.Append();
    Rows.FieldByName("PRS_SURNAME")->SetAsString(surname);
    Rows.FieldByName("PRS_NAME")->SetAsString(QStringLiteral("Иван"));
    Rows.FieldByName("PRS_SEX")->SetAsString(sex);
    Rows.FieldByName("PRSINS_POLICY_NMB")->SetAsString(policy);
    // Stored without a dot; the registry workbook is expected to show it as J06.9.
    Rows.FieldByName("DSUN_CD")->SetAsString(QStringLiteral("J069"));
    Rows.FieldByName("USLGRP_CD")->SetAsInteger(3);
    // With a valid date, Qt turns the null time into midnight.
    Rows.FieldByName("VIS_DT")->SetAsDateTime(QDateTime(QDate(2024, 3, 15), QTime()));
    Rows.FieldByName("C_USL_PRICE")->SetAsFloat(price);
    Rows.FieldByName("USL_SM")->SetAsFloat(sm);
    Rows.Post();
  }
  QTemporaryDir Dir;
  TClientDataSet Rows;
};

TEST_F(OssidExcel, RegistryWorkbookOfFormatSeven) {
  Add(QStringLiteral("Петров"), QStringLiteral("Ж"), 500, 1000, QStringLiteral("0012345"));
  Add(QStringLiteral("Сидоров"), QStringLiteral("М"), 0, 300, QStringLiteral("77"));
  const QString file = QDir(Dir.path()).filePath(QStringLiteral("ACC1.xlsx"));
  // A file of the same name already exists, so the export has to replace it. Were the old content
  // still there, unzip would fail and the checks below with it.
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  ASSERT_TRUE(ExportExcelExtern(&Rows, DtMdObj(), file, QDate(2024, 3, 1), QDate(2024, 3, 31)));
  // An exact list: it also shows that no temporary or backup file stays beside the workbook.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ACC1.xlsx")});
  const QString book = ZipEntry(file, "xl/workbook.xml");
  const QString strings = ZipEntry(file, "xl/sharedStrings.xml");
  const QString sheet = ZipEntry(file, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(book.contains(QStringLiteral("name=\"Реестр по ДМС\"")));
  // Shared strings prove that a text is in the workbook, not in which cell. The search is
  // case-sensitive, so "Famale" does not satisfy the check for "Male". 2.00 is 1000 / 500,
  // 15.03.2024 the visit date and 01.03.2024 the begin of the period.
  for (const char* s : {"Версия формата реестра", "Реестр оказанных услуг", "Счет-фактура", "Сумма с НДС",
                        "Номер страхового полиса", "Famale", "Male", "0012345", "J06.9", "2.00", "15.03.2024",
                        "01.03.2024"})
    EXPECT_TRUE(strings.contains(QString::fromUtf8(s))) << s;
  // Compares the whole cell including its style index, so adding or reordering styles in the
  // export can break this line although the value stays 7.
  EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B1\" s=\"2\"><v>7</v></c>")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"A2:B2\"/>")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"A13:B13\"/>")));
  // Widths as the file stores them (with the cell padding): A 12, E 34.29.
  EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"12.7109375\"")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"5\" max=\"5\" width=\"35\"")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("r=\"AQ19\"")));  // column 43 numbered
  // Price 0: no quantity, price and sum as numbers.
  EXPECT_TRUE(Cell(sheet, "AF20").contains(QStringLiteral("t=\"s\"")));  // 1000 / 500 as text "2.00"
  // The quantity would be 300 / 0 here, so the cell has no value. The check also holds when the
  // cell is absent, as Cell then returns an empty text.
  EXPECT_FALSE(Cell(sheet, "AF21").contains(QStringLiteral("<v>")));
  EXPECT_TRUE(Cell(sheet, "AG21").contains(QStringLiteral("<v>0</v>")));
  EXPECT_TRUE(Cell(sheet, "AN21").contains(QStringLiteral("<v>300</v>")));
  EXPECT_TRUE(Cell(sheet, "H20").contains(QStringLiteral("t=\"s\"")));  // the policy as text
  // One of the two rows has the sex Ж, so the word is expected once.
  EXPECT_EQ(strings.count(QStringLiteral("Famale")), 1);
}

TEST_F(OssidExcel, InsurerActWithTheTotalInWords) {
  Fix().Exec("INSERT INTO LPU (LPU_ID, LPU_NAME, LPU_TITLE_HEAD, LPU_HEAD_SURNAME, LPU_HEAD_NAME, "
             "LPU_HEAD_PATRONYMIC) VALUES (1, 'Поликлиника №1', 'Главный врач', 'Сидоров', 'Петр', 'Ильич')");
  Fix().Exec("INSERT INTO DOCT (DOCT_ID, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC, DOCT_CD) "
             "VALUES (4, 'Лебедев', 'Олег', 'Юрьевич', '0042')");
  // Selects the LPU row inserted above, whose name and head appear in the act.
  GlbVarGet(DtMdObj())->LpuId = 1;
  Add(QStringLiteral("Петров"), QStringLiteral("М"), 617.25, 1234.5, QStringLiteral("0012345"));
  // The insurer and the doctor are put on the first row only; the second row, added afterwards,
  // has neither.
  Rows.First();
  Rows.Edit();
  Rows.FieldByName("CUST_NAME")->SetAsString(QStringLiteral("СК Надежда"));
  Rows.FieldByName("DOCT_ID")->SetAsInteger(4);
  Rows.Post();
  // A row with price and sum 0 leaves the total at 1234.5 and tests the missing quantity in row 7.
  Add(QStringLiteral("Орлов"), QStringLiteral("М"), 0, 0, QStringLiteral("1"));
  const QString file = QDir(Dir.path()).filePath(QStringLiteral("ACC1.xlsx"));
  ASSERT_TRUE(ExportExcelInsurer(&Rows, DtMdObj(), file, QDate(2024, 3, 1), QDate(2024, 3, 31)));
  const QString strings = ZipEntry(file, "xl/sharedStrings.xml");
  const QString sheet = ZipEntry(file, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(ZipEntry(file, "xl/workbook.xml").contains(QStringLiteral("name=\"Реестр по ДМС\"")));
  // "Петров Иван " ends with a space because the patronymic after it is empty. The doctor's text
  // joins surname, initials and code of DOCT row 4.
  for (const char* s : {"Реестр оказанных медицинских услуг с 01.03.2024 по 31.03.2024",
                        "Лечебно-профилактическое учреждение: Поликлиника №1", "Страховщик: СК Надежда",
                        "Петров Иван ", "АМБ", "Лебедев О.Ю. / 0042", "0012345", "2.00",
                        "рубля 50 копеек.", "От Заказчика _____________________________ Главный врач Сидоров Петр Ильич"})
    EXPECT_TRUE(strings.contains(QString::fromUtf8(s))) << s;
  // 1234.5 becomes 1234 in words and 50 kopecks in digits; the currency word follows the last
  // digit, 4, hence "рубля".
  EXPECT_TRUE(strings.contains(QStringLiteral("Сумма прописью: Одна тысяча двести тридцать четыре рубля 50 копеек.")))
      << strings.toStdString();
  EXPECT_TRUE(sheet.contains(QStringLiteral("ht=\"66\"")));
  EXPECT_TRUE(Cell(sheet, "I6").contains(QStringLiteral("<v>1234.5</v>")));
  EXPECT_FALSE(Cell(sheet, "G7").contains(QStringLiteral("<v>")));  // price 0: no count
  EXPECT_TRUE(Cell(sheet, "H7").contains(QStringLiteral("<v>0</v>")));
}

TEST_F(OssidExcel, RequestListInPartsOfAThousand) {
  // 2500 needs a shorter last part; 1000 is the exact limit and must not produce an empty second
  // file.
  for (int n : {2500, 1000}) {
    Rows.EmptyDataSet();
    for (int i = 0; i < n; ++i) Add(QStringLiteral("П%1").arg(i), QStringLiteral("М"), 1, 1, QStringLiteral("0012345"));
    // A directory for each run, so the second listing does not see the three files of the first.
    QTemporaryDir dir;
    QString err;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("QRY"));
    ASSERT_TRUE(ExportExcelIdentQry(&Rows, path, err, QDate(2024, 4, 1))) << err.toStdString();
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    const QStringList expected = n == 2500 ? QStringList{"QRY_0.xlsx", "QRY_1.xlsx", "QRY_2.xlsx"}
                                           : QStringList{"QRY_0.xlsx"};
    EXPECT_EQ(files, expected);
    const int rows[] = {1000, 1000, 500};
    for (int p = 0; p < files.size(); ++p) {
      const QString sheet = ZipEntry(QDir(dir.path()).filePath(files[p]), "xl/worksheets/sheet1.xml");
      // One row more than the patients for the head: 1001, 1001 and 501 rows for 2500 patients.
      EXPECT_EQ(sheet.count(QStringLiteral("<row ")), (n == 1000 ? 1000 : rows[p]) + 1) << files[p].toStdString();
    }
    EXPECT_TRUE(ZipEntry(QDir(dir.path()).filePath(files[0]), "xl/workbook.xml").contains(QStringLiteral("name=\"Запрос\"")));
  }
}

TEST_F(OssidExcel, ABadNameLeavesNoFile) {
  Add(QStringLiteral("Петров"), QStringLiteral("М"), 1, 1, QStringLiteral("1"));
  QString err;
  // The name starts with two dots and is refused; the reason comes back in err, and the directory
  // stays empty.
  EXPECT_FALSE(ExportExcelIdentQry(&Rows, QDir(Dir.path()).filePath(QStringLiteral("..QRY")), err, QDate(2024, 4, 1)));
  EXPECT_TRUE(err.contains(QStringLiteral("Недопустимое имя файла"))) << err.toStdString();
  EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
}
}  // namespace
