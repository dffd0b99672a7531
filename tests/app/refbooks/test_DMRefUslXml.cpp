// The services transfer files: the export of chosen codes as an entity
// list, the import of a tree of up to three levels with its prefix, and the
// refusal of a malformed file with nothing written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "StrList.h"
#include "UslFixture.h"
#include "UslImport.h"

namespace {

// Each case turns nested ITEM strings into a file in a temporary folder, hands its path to the
// module behind Usl, and then compares the USL table and the message boxes with what the file
// should have caused. Item builds an element around its children, so a tree is written from the
// inside out, and Write adds the declaration and the root. The export case goes the other way and
// reads back the file the module wrote.
class DMRefUslXmlTest : public UslTest {
protected:
  // A service element with every required attribute; extra replaces or adds some.
  static QString Item(int lev, const QString& cd, const QString& name, const QString& inner = QString(),
                      const QString& extra = QString()) {
    QString attrs = QStringLiteral("USL_LEV=\"%1\" USL_CD=\"%2\" USL_NAME=\"%3\" USL_CD_EXT=\"\"").arg(lev).arg(cd, name);
    // Every numeric attribute gets 0, and USL_IS_MED gets 1, unless extra already names it. Giving
    // a name twice in one element would make the XML ill-formed, so the default has to step aside.
    for (const QString& n : UslImportNumberNames())
      if (!extra.contains(n + "=")) attrs += QStringLiteral(" %1=\"%2\"").arg(n, n == "USL_IS_MED" ? "1" : "0");
    return QStringLiteral("<ITEM %1 %2>%3</ITEM>").arg(attrs, extra, inner);
  }
  QString Write(const QString& body) {
    const QString path = Dir.filePath("Import.xml");
    // The local QFile closes when Write returns, so the text is on disk before the import opens
    // the path. Each call truncates the file of the call before.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<USL>" + body + "</USL>").toUtf8());
    return path;
  }
  QString ThreeLevels() {
    // Five items on four levels: A, then 01, then 001 and 002, with 9 below 001. The apostrophe in
    // the name of 002 would end an SQL literal that was pasted together without doubling it.
    return Item(0, "A", "Корень",
                Item(1, "01", "Ветвь",
                     Item(2, "001", "Лист", Item(3, "9", "Слишком глубоко")) + Item(2, "002", "Д'Арт")));
  }
  QTemporaryDir Dir;
};

TEST_F(DMRefUslXmlTest, ExportWritesTheChosenCodesOnce) {
  TStringList roots(true);
  Usl->FillUslRootLst(roots, QDate(2020, 1, 1));
  ASSERT_EQ(roots.Count(), 1);  // 02 starts in 2021
  EXPECT_EQ(roots.Strings(0), "01, Терапия");
  EXPECT_EQ(static_cast<TCdVar*>(roots.Objects(0))->Value.toString(), "01");
  MsgRecorder boxes;
  const QString file = Dir.filePath("UslData.xml");
  ASSERT_TRUE(Usl->ExportToXml({"01", "O'1"}, file));
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
  // The name asked for ends in .xml and the file found in .XML. Comparing the whole listing also
  // shows that no second file is left beside it.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"UslData.XML"});
  QFile f(Dir.filePath("UslData.XML"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(f.readAll());
  EXPECT_TRUE(text.contains("Windows-1251", Qt::CaseInsensitive));
  EXPECT_TRUE(text.contains("<UslLst>"));
  EXPECT_EQ(text.count("<UslObj>"), 3);  // every level's own code "01"
}

TEST_F(DMRefUslXmlTest, ImportKeepsFoundServicesAndAddsAnotherPrefixAsATree) {
  MsgRecorder boxes;
  const QString file = Write(ThreeLevels());
  ASSERT_TRUE(Usl->LoadFromXml(file, "R_", QDate(2024, 5, 1)));
  EXPECT_EQ(Usl->LastImportCount, 4);  // the fourth level is not read
  // The five services of the fixture plus the four imported ones.
  EXPECT_EQ(Count("USL"), 9);
  EXPECT_EQ(Text("SELECT LIST(TRIM(USL_CD_JOIN) || '=' || USL_LEV, ' ') FROM (SELECT * FROM USL WHERE USL_CD >= 100 ORDER BY "
                 "USL_CD)"),
            "R_A=0 R_A.01=1 R_A.01.001=2 R_A.01.002=2");
  EXPECT_EQ(Text("SELECT USL_NAME_JOIN || '|' || USL_DT_BEG || '|' || USL_IS_MED FROM USL WHERE USL_CD_JOIN = 'R_A.01.002'"),
            "Корень.Ветвь.Д'Арт|2024-05-01|1");
  // The same file with the same prefix finds its four codes and adds none. With S_ the joined
  // codes are new, so four more rows make 9 + 4 = 13.
  ASSERT_TRUE(Usl->LoadFromXml(file, "R_", QDate(2024, 5, 1)));
  EXPECT_EQ(Usl->LastImportCount, 0);
  EXPECT_EQ(Count("USL"), 9);
  ASSERT_TRUE(Usl->LoadFromXml(file, "S_", QDate(2024, 5, 1)));
  EXPECT_EQ(Count("USL"), 13);
  EXPECT_EQ(Count("USL", "WHERE USL_CD_JOIN = 'S_A.01.001'"), 1);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

TEST_F(DMRefUslXmlTest, MalformedFilesWriteNothing) {
  const struct {
    const char* name;
    QString body;
    const char* start;  // the message begins so
  } cases[] = {
      {"empty root", QString(), "Не найден корневой сегмент <USL>."},
      {"missing attribute", Item(0, "A", "Корень", Item(1, "01", "x").replace("USL_NAME=\"x\"", "")),
       "В элементе <ITEM> нет атрибута USL_NAME."},
      {"not a number", Item(0, "A", "Корень", Item(1, "01", "Ветвь", QString(), "SELR_CD=\"два\"")),
       "Значение атрибута SELR_CD элемента <ITEM> не является целым числом: 'два'."},
      {"failing insert", Item(0, "A", "Корень", Item(1, "01234567890123456789", "Длинный код")), "INSERT INTO USL"},
      {"not XML", "<ITEM", ""},
  };
  // All cases share one database, so the count of 5 must hold after each. In the failing insert
  // the parent A is acceptable by itself, so an unchanged count shows that it is not kept without
  // its child.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MsgRecorder boxes;
    EXPECT_FALSE(Usl->LoadFromXml(Write(c.body), "R_", QDate(2024, 5, 1)));
    // The size is asserted, not just expected, because the next line indexes the first text.
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QString::fromUtf8(c.start))) << boxes.Texts()[0].toStdString();
    EXPECT_EQ(Count("USL"), 5);
  }
}

}  // namespace
