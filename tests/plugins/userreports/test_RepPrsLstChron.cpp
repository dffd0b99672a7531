// The register of patients with chronic diseases (slot 131): the class
// tables, the four modes on visits and dispensary records, the class list,
// and the workbook written by the program itself, re-read from its parts and
// opened headless in the spreadsheet program.
#include "BrindleReportTest.h"
#include "MsgRecorder.h"
#include "PlugInPrm.h"
#include "RepPrsLstChron.h"
#include "RepXlsxBook.h"
#include "Exceptions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// One part of a workbook (a zip entry) as text.
QString chronZipEntry(const QString& file, const char* entry) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QLatin1String(entry)});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class RepPrsLstChron : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    QStringList sql = {
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE) VALUES (1, '7200000000000', 'Тюменская', 'обл', 1)",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE) VALUES (2, '7200000100000', 'Тюмень', 'г', 1)",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (8, '72001', 'Страховая')",
        "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (1, '081A', 'Льгота')",
        "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID) VALUES (1, 1, 1)",
        // Compulsory policies: an older and the latest of patient 1; none of patient 4.
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, "
        "PRSINS_DT_BEG) VALUES (1, 1, 1, 8, 1, 'OLD', '1', '01.01.2010')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, "
        "PRSINS_DT_BEG) VALUES (2, 1, 1, 8, 3, NULL, '7200000000000011', '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (3, "
        "2, 1, 8, 3, '22', '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (4, "
        "3, 1, 8, 3, '33', '01.01.2020')",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 2, 7, '01.01.2000')",
    };
    sql << Person(1, "01.05.1970", "Иванов", "М",
                  "ADDR_ID_PLC, PRSPRVLG_ID, PRS_HS_NMB_PLC, PRS_HS_LIT_PLC, PRS_KV_PLC, PRS_SNILS=2, 1, 12, 'А', '5', "
                  "'11122233344'")
        << Person(2, "10.10.1960", "Петрова", "Ж", "PRS_DT_DEATH='01.04.2024'")
        << Person(3, "01.06.2015", "Сидоров", "М") << Person(4, "01.01.1980", "Без полиса", "М")
        << "UPDATE PERSHIST SET PRS_PATRONYMIC = NULL WHERE PRS_ID = 2";
    // Patient 1: C50 twice, I200 with a time on the last day, C34; patient 2:
    // E10; the child C50 and Q21; patient 4 without a policy C50.
    sql << Visit(10, 1, "05.03.2024", "C50") << Visit(11, 1, "06.03.2024", "C50")
        << Visit(12, 1, "31.03.2024 15:30", "I200") << Visit(13, 1, "07.03.2024", "C34")
        << Visit(14, 2, "10.03.2024", "E10") << Visit(15, 3, "11.03.2024", "C50") << Visit(16, 3, "11.03.2024", "Q21")
        << Visit(17, 4, "12.03.2024", "C50") << Visit(18, 1, "01.04.2024", "K25");
    // Observations: patient 1's open one on K25, patient 2's closed in the
    // period on E10 and one closed before it on J45, the child's open on G40.
    sql << "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 1, 18)"
        << "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END) VALUES (2, 2, 14, 14)"
        << Visit(19, 2, "01.01.2024", "J45") << Visit(20, 3, "01.01.2024", "G40")
        << "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END) VALUES (3, 2, 19, 19)"
        << "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (4, 3, 20)";
    ExecCommitted(sql);
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Prm.UchCdSet.Set("-1");
    Prm.RegChronIdSet.Set("-1");
    Make();
  }
  // Slot 131 run as the preview (the file prompt left empty).
  const TRepRecordedLink* Preview(std::int16_t mode, bool expected = true) {
    MsgRecorder boxes;
    boxes.QueueInput(QString());
    Prm.PrsLstChronKnd = mode;
    return Run(131, "PrsLstChron.fr3", expected);
  }
  static std::string Main(const TRepRecordedLink* link) {
    return Rows(link, {"TYPE", "FAM", "OT", "DS", "PRVS", "LETAL", "W", "CODE_L"});
  }
};
}  // namespace

TEST_F(RepPrsLstChron, TheClassTablesLastMatchWinning) {
  struct TCase {
    const char* Code;
    const char* Adult;
    const char* Child;
  } cases[] = {{"C34", "", ""},    {"C50", "011", "012"}, {"C97", "011", ""},  {"C05", "", ""},
               {"I200", "003", ""}, {"C09", "011", "012"}, {"Q21", "", "004"}, {"G40", "", "008"},
               {"N181", "009", "010"}, {"H472", "013", ""}, {"C95", "", "012"}, {"C88", "011", "012"}};
  for (const TCase& c : cases)
    for (std::int16_t mode : {0, 1, 2, 3, 4}) {
      QString type;
      int prvs = -1;
      const QString expected = QLatin1String(mode == 4 ? "" : mode % 2 == 0 ? c.Adult : c.Child);
      EXPECT_EQ(TRepPrsLstChron::Classify(mode, QLatin1String(c.Code), type, prvs), !expected.isEmpty()) << c.Code;
      EXPECT_EQ(type, expected) << c.Code << " mode " << mode;
    }
  QString type;
  int prvs = 0;
  TRepPrsLstChron::Classify(0, QStringLiteral("C50"), type, prvs);
  EXPECT_EQ(prvs, 17);
  TRepPrsLstChron::Classify(1, QStringLiteral("C50"), type, prvs);
  EXPECT_EQ(prvs, 82);
}

TEST_F(RepPrsLstChron, TheFourModes) {
  // Adults from visits: one row per class and diagnosis, I20.0 of the last
  // day's afternoon counted, C34 and the patient without a policy left out,
  // the death after the period not lethal.
  const TRepRecordedLink* link = Preview(0);
  EXPECT_EQ(Main(link),
            "003|Иванов|Отчество|I20.0|118|0|1|081\n"
            "011|Иванов|Отчество|C50|17|0|1|081\n"
            "019|Петрова||E10|31|0|2|");
  EXPECT_EQ(Var("RepTitle"), "Реестр пациентов (взрослые) с хроническими заболеваниями за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Rows(link, {"MO", "DATE", "SS", "VPOLIS", "SPOLIS", "NPOLIS", "SMO"}),
            "000005|2024-03-31T00:00:00.000|11122233344|3||7200000000000011|72001\n"
            "000005|2024-03-31T00:00:00.000|11122233344|3||7200000000000011|72001\n"
            "000005|2024-03-31T00:00:00.000||3||22|72001");
  EXPECT_EQ(Rows(link, {"ADRES_SRF", "ADRES_R", "ADRES_GOROD", "ADRES_DOM", "ADRES_KV", "DATE_B"}),
            "Тюменская обл||Тюмень г|12А|5|\nТюменская обл||Тюмень г|12А|5|\n|||||");
  EXPECT_TRUE(PageText().contains("Иванов Имя Отчество"));
  // Children from visits.
  EXPECT_EQ(Main(Preview(1)), "004|Сидоров|Отчество|Q21|81|0|1|\n012|Сидоров|Отчество|C50|82|0|1|");
  EXPECT_EQ(Var("RepTitle"), "Реестр пациентов (дети) с хроническими заболеваниями за период: 01.03.2024 - 31.03.2024");
  // Under observation: open, or closed within the period; no title.
  EXPECT_EQ(Main(Preview(2)), "001|Иванов|Отчество|K25|114|0|1|081\n019|Петрова||E10|31|0|2|");
  EXPECT_EQ(Var("RepTitle"), "");
  EXPECT_EQ(Main(Preview(3)), "008|Сидоров|Отчество|G40|14|0|1|");
  EXPECT_EQ(Var("RepTitle"), "");
  // Another mode classifies nothing.
  EXPECT_EQ(Main(Preview(-1)), "");
}

TEST_F(RepPrsLstChron, ClassListDistrictsAndBadInput) {
  Prm.RegChronIdSet.Set("1,3");
  EXPECT_EQ(Rows(Preview(2), {"TYPE", "FAM"}), "001|Иванов");
  EXPECT_EQ(Rows(Preview(0), {"TYPE", "FAM"}), "003|Иванов");
  Prm.RegChronIdSet.Set("-1");
  Prm.UchCdSet.Set("7");
  EXPECT_EQ(Rows(Preview(0), {"TYPE", "FAM"}), "019|Петрова");
  // An empty period gives an empty register.
  Prm.UchCdSet.Set("-1");
  Prm.DtBeg = DateToPrm(QDate(2023, 3, 1));
  Prm.DtEnd = DateToPrm(QDate(2023, 3, 31));
  EXPECT_EQ(Rows(Preview(0), {"TYPE"}), "");
  // A malformed list: its message, no statement, no preview.
  for (const char* uch : {"7, x", "-1"}) {
    Prm.UchCdSet.Set(uch);
    Prm.RegChronIdSet.Set(QByteArray(uch) == "-1" ? "1;3" : "-1");
    TRepPrsLstChron report(Report("PrsLstChron.fr3"), Obj->DtMdObj(), PrmToDate(Prm.DtBeg), PrmToDate(Prm.DtEnd), 0,
                           Prm.UchCdSet.Get(), Prm.RegChronIdSet.Get());
    Errors.Messages.clear();
    EXPECT_FALSE(report.Execute(true));
    EXPECT_TRUE(report.SqlText.isEmpty()) << uch;
    ASSERT_EQ(Errors.Messages.size(), 1) << uch;
  }
}

TEST_F(RepPrsLstChron, TheWorkbook) {
  const QString file = QDir(Dir.path()).filePath(QStringLiteral("PrsLstChron.xlsx"));
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("older file");
  old.close();
  MsgRecorder boxes;
  boxes.QueueInput(file);
  Prm.PrsLstChronKnd = 0;
  Shown.clear();
  EXPECT_TRUE(Obj->RunSlot(131)) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(boxes.Texts(), QStringList{"Файл " + file + " успешно сформирован"});
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"PrsLstChron.xlsx"});

  // Its parts: the sheet's name, every cell of one text format.
  EXPECT_TRUE(chronZipEntry(file, "xl/workbook.xml").contains(QStringLiteral("name=\"Список хронических больных\"")));
  const QString sheet = chronZipEntry(file, "xl/worksheets/sheet1.xml");
  const QString styles = chronZipEntry(file, "xl/styles.xml");
  QStringList cellStyles;
  for (const auto& m : QRegularExpression(QStringLiteral("<c r=\"[A-Z]+\\d+\" s=\"(\\d+)\"")).globalMatch(sheet))
    cellStyles << m.captured(1);
  cellStyles.removeDuplicates();
  ASSERT_EQ(cellStyles.size(), 1) << sheet.left(400).toStdString();
  const QString xfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
  const QStringList xf = xfs.split(QStringLiteral("<xf "), Qt::SkipEmptyParts);
  ASSERT_GT(xf.size(), cellStyles[0].toInt() + 1);
  EXPECT_TRUE(xf[cellStyles[0].toInt() + 1].contains(QStringLiteral("numFmtId=\"49\""))) << xfs.toStdString();

  // Opened headless by the spreadsheet program and saved as text.
  QTemporaryDir out, profile;
  QProcess lo;
  lo.start(QStringLiteral("soffice"),
           {QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
            QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1"),
            QStringLiteral("--outdir"), out.path(), file});
  ASSERT_TRUE(lo.waitForFinished(120000));
  QFile csv(QDir(out.path()).filePath(QStringLiteral("PrsLstChron.csv")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << lo.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(csv.readAll()).remove(QLatin1Char('\r')).remove(QLatin1Char('"')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], TRepPrsLstChron::SheetHeader().join(QLatin1Char(';')));
  EXPECT_EQ(lines[1],
            "000005;31.03.2024;003;Иванов;Имя;Отчество;01.05.1970;1;0;11122233344;3;;7200000000000011;72001;"
            "Тюменская обл;;Тюмень г;;;12А;;5;I20.0;118;;;081;;");
  // An empty patronymic and privilege are written as "НЕТ" and "000".
  EXPECT_EQ(lines[3], "000005;31.03.2024;019;Петрова;Имя;НЕТ;10.10.1960;2;0;;3;;22;72001;;;;;;;;;E10;31;;;000;;");
}

TEST_F(RepPrsLstChron, AFailedWriteLeavesNoFile) {
  Prm.PrsLstChronKnd = 0;
  // A missing folder, and a target that cannot be replaced (a folder of
  // that name): the message, false, no file.
  const QString blocked = QDir(Dir.path()).filePath(QStringLiteral("Chron.xlsx"));
  ASSERT_TRUE(QDir().mkpath(blocked));
  for (const QString& file : {QDir(Dir.path()).filePath(QStringLiteral("нет/Chron.xlsx")), blocked}) {
    MsgRecorder boxes;
    boxes.QueueInput(file);
    Errors.Messages.clear();
    EXPECT_FALSE(Obj->RunSlot(131));
    EXPECT_EQ(Errors.Messages.size(), 1) << file.toStdString();
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty()) << QDir(Dir.path()).entryList(QDir::Files).join(' ').toStdString();
  }
}

// A cell text over the spreadsheet's limit: the book refuses it with a
// Russian reason (no text of the writer library), and leaves no file.
TEST_F(RepPrsLstChron, AnOverlongCellGivesARussianReason) {
  const QString file = QDir(Dir.path()).filePath(QStringLiteral("Long.xlsx"));
  QString message;
  try {
    TRepXlsxBook book(file, QStringLiteral("Лист"), 1);
    book.AddRow({QString(40000, QLatin1Char('x'))});
  } catch (const Exception& e) {
    message = e.Message();
  }
  ASSERT_TRUE(message.startsWith(QStringLiteral("Ошибка при записи файла: "))) << message.toStdString();
  const QString reason = message.mid(message.lastIndexOf(QStringLiteral(" (")) + 2).chopped(1);
  EXPECT_EQ(reason, QStringLiteral("текст ячейки длиннее 32767 символов"));
  EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << reason.toStdString();
  EXPECT_FALSE(QFile::exists(file));
}
