// The block DBF files written from the record dataset: layouts, widths,
// code page, replacement of an old file, refused values and names, packing.
#include "ClientDataSet.h"
#include "DMFileDBF.h"
#include "DMXML.h"
#include "DbfTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each test gets its own temporary directory, removed with the fixture, and an empty record
// dataset, so a test may check the whole directory listing for files left behind.
class OssidBlockDbf : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(Xml.CreateRecDataSet(&Rows)) << Xml.LastError().toStdString();
  }
  // One row of the record dataset; the letter and values by column name.
  void AddRow(const QVariantHash& values) {
    Rows.Append();
    // The hash gives its columns in no fixed order, so a row must not depend on which value is set
    // first. Columns that are not named are left as Append made them.
    for (auto it = values.begin(); it != values.end(); ++it) Rows.FieldByName(it.key())->SetAsVariant(it.value());
    Rows.Post();
  }
  QString File(const QString& name = QStringLiteral("HM720001")) const {
    return QDir(Dir.path()).filePath(name + QStringLiteral(".DBF"));
  }
  QTemporaryDir Dir;
  TDtMdXML Xml;
  TClientDataSet Rows;
  TDtMdFileDBF Dbf;
};

// Thirty characters, longer than CRIT in either layout: the first 20 end at the second hyphen, the
// first 10 at the digit 0. The Cyrillic start shows that the cut counts characters.
const QString cCrit30 = QStringLiteral("КРИТЕРИЙ-0123456789-ABCDEFGHIJ");

TEST_F(OssidBlockDbf, BothLayoutsReadBackByteByByte) {
  AddRow({{"BLOCK_CD", "S"}, {"FAM", "ИВАНОВ"}, {"W", 1}, {"DR", QDate(1990, 5, 7)}, {"CRIT", cCrit30},
          {"CODE_MO", "720001"}, {"NAZ_SP", 27}, {"KD_Z", 5}});
  struct Case { bool Mo; int Fields, RecSize, CritLen; };
  // The image size follows from these figures: the wide layout has a header of 32 + 32 * 187 + 1 =
  // 6017 bytes, then one record of 3974 and the end byte, 9992 in all; the other comes to 5409 +
  // 3517 + 1 = 8927. Adding or resizing a column changes them.
  for (const Case& c : {Case{false, 187, 3974, 20}, Case{true, 168, 3517, 10}}) {
    ASSERT_TRUE(Dbf.WriteBlockDbf(Dir.path(), "HM720001", &Rows, c.Mo)) << Dbf.LastError().toStdString();
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray image = f.readAll();
    EXPECT_EQ(quint8(image[0]), 0x03);
    EXPECT_EQ(quint8(image[29]), 38);
    TDbfTable t;
    t.Open(File());
    EXPECT_EQ(t.FieldCount(), c.Fields);
    EXPECT_EQ(t.RecordSize(), c.RecSize);
    EXPECT_EQ(t.HeaderSize(), 32 + 32 * c.Fields + 1);
    EXPECT_EQ(image.size(), t.HeaderSize() + c.RecSize + 1);  // and the end byte
    ASSERT_EQ(t.RecordCount(), 1);
    const std::vector<TDbfFieldDef>& layout = c.Mo ? BlockDbfMoFields() : BlockDbfFields();
    for (int i = 0; i < t.FieldCount(); ++i) {
      EXPECT_EQ(t.Field(i).Name, layout[size_t(i)].Name);
      EXPECT_EQ(t.Field(i).Type, layout[size_t(i)].Type);
      EXPECT_EQ(t.Field(i).Length, layout[size_t(i)].Length);
    }
    EXPECT_EQ(t.Value(0, t.FieldIndex("CRIT")).toString(), cCrit30.left(c.CritLen));
    EXPECT_EQ(t.RawValue(0, t.FieldIndex("DR")), QByteArray("19900507"));
    EXPECT_EQ(t.RawValue(0, t.FieldIndex("W")), QByteArray("1"));
    EXPECT_EQ(t.Value(0, t.FieldIndex("FAM")).toString(), QStringLiteral("ИВАНОВ"));
    if (c.Mo) {
      // The row sets CODE_MO but not LPU, so equal bytes mean that the writer fills LPU from
      // CODE_MO in this layout.
      EXPECT_EQ(t.RawValue(0, t.FieldIndex("LPU")), t.RawValue(0, t.FieldIndex("CODE_MO")));
      EXPECT_EQ(t.Value(0, t.FieldIndex("NAZ_SP")).toInt(), 27);
    } else {
      // The row holds values for both columns, yet this layout has no such fields; the writer has
      // to pass over them without an error.
      EXPECT_EQ(t.FieldIndex("NAZ_SP"), -1);
      EXPECT_EQ(t.FieldIndex("KD_Z"), -1);
    }
  }
}

TEST_F(OssidBlockDbf, AnExistingFileIsReplaced) {
  AddRow({{"BLOCK_CD", "Z"}});
  AddRow({{"BLOCK_CD", "S"}});
  ASSERT_TRUE(Dbf.WriteBlockDbf(Dir.path(), "HM720001", &Rows, false));
  // The second write has one row less than the first, so a record count of 1 tells replacing from
  // appending or from leaving the old file.
  Rows.Last();
  Rows.Delete();
  ASSERT_TRUE(Dbf.WriteBlockDbf(Dir.path(), "HM720001", &Rows, false));
  TDbfTable t;
  t.Open(File());
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left
}

TEST_F(OssidBlockDbf, ANumberThatDoesNotFitLeavesNoFile) {
  // W takes a single character in the file, so 12 cannot be stored. The message must name the
  // person, the column and the value, to let a user find the row.
  AddRow({{"BLOCK_CD", "Z"}, {"FAM", "ПЕТРОВ"}, {"W", 12}});
  EXPECT_FALSE(Dbf.WriteBlockDbf(Dir.path(), "HM720001", &Rows, false));
  const QString err = Dbf.LastError();
  EXPECT_TRUE(err.contains(QStringLiteral("ПЕТРОВ")) && err.contains(QStringLiteral("W")) &&
              err.contains(QStringLiteral("12")))
      << err.toStdString();
  EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
}

// Thousands of rows are written in parts at once: every record holds its
// row in the order of the dataset's view (here an index, not the order of
// appending), and of two rows that do not fit, the first in that order is
// the one reported, with no file left.
TEST_F(OssidBlockDbf, ManyRowsGoInTheOrderOfTheViewAndTheFirstBadRowIsReported) {
  constexpr int cRows = 3000;
  // The number is padded to five digits so that sorting by text equals sorting by number: 00009
  // comes before 00010, as the index on FAM needs.
  auto name = [](int i) { return QStringLiteral("ФАМИЛИЯ%1").arg(i, 5, 10, QLatin1Char('0')); };
  // Rows are appended from the last name to the first, the reverse of the index, so a writer that
  // followed the order of appending would fail at once.
  for (int i = cRows - 1; i >= 0; --i)
    AddRow({{"BLOCK_CD", i % 3 ? "S" : "Z"}, {"FAM", name(i)}, {"W", 1 + i % 2}, {"DR", QDate(1950, 1, 1).addDays(i)},
            {"CODE_MO", QStringLiteral("72%1").arg(i % 10000, 4, 10, QLatin1Char('0'))}, {"NAZ_SP", i % 100}});
  Rows.SetIndexFieldNames(QStringLiteral("FAM"));
  for (bool mo : {false, true}) {
    SCOPED_TRACE(mo);
    ASSERT_TRUE(Dbf.WriteBlockDbf(Dir.path(), "HM720001", &Rows, mo)) << Dbf.LastError().toStdString();
    TDbfTable t;
    t.Open(File());
    ASSERT_EQ(t.RecordCount(), cRows);
    const int fam = t.FieldIndex("FAM"), w = t.FieldIndex("W"), dr = t.FieldIndex("DR"), block = t.FieldIndex("BLOCK_CD");
    int wrong = 0;
    for (int i = 0; i < cRows; ++i) {
      const bool same = t.Value(i, fam).toString() == name(i) && t.Value(i, w).toInt() == 1 + i % 2 &&
                        t.Value(i, dr).toDate() == QDate(1950, 1, 1).addDays(i) &&
                        t.Value(i, block).toString() == QLatin1String(i % 3 ? "S" : "Z") &&
                        (!mo || (t.RawValue(i, t.FieldIndex("LPU")) == t.RawValue(i, t.FieldIndex("CODE_MO")) &&
                                 t.Value(i, t.FieldIndex("NAZ_SP")).toInt() == i % 100));
      // Only the first three wrong records are printed, while all are counted for the check after
      // the loop.
      if (!same && wrong++ < 3) ADD_FAILURE() << "record " << i;
    }
    EXPECT_EQ(wrong, 0);
  }
  // The file of the passes above has to go first, or the final check for an empty directory would
  // find it.
  QFile::remove(File());
  // Row 2900 is spoilt before row 1700, so the order of editing differs from the order of the
  // view, and only the latter makes 1700 the one reported.
  for (int bad : {2900, 1700}) {
    ASSERT_TRUE(Rows.Locate(QStringLiteral("FAM"), name(bad)));
    Rows.Edit();
    Rows.FieldByName(QStringLiteral("W"))->SetAsInteger(12);
    Rows.Post();
  }
  EXPECT_FALSE(Dbf.WriteBlockDbf(Dir.path(), "HM720001", &Rows, false));
  EXPECT_TRUE(Dbf.LastError().contains(name(1700))) << Dbf.LastError().toStdString();
  EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(OssidBlockDbf, UnsafeFileNamesAreRefused) {
  // With a row present, the refusal can come only from the name, and the exact message is compared
  // to prove it.
  AddRow({{"BLOCK_CD", "Z"}});
  for (const QString& name : {QStringLiteral("../HM"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                              QStringLiteral("HM\x01")}) {
    EXPECT_FALSE(Dbf.WriteBlockDbf(Dir.path(), name, &Rows, false)) << name.toStdString();
    EXPECT_EQ(Dbf.LastError(), QStringLiteral("Недопустимое имя файла: %1").arg(name));
  }
}

TEST_F(OssidBlockDbf, PackingNeedsAnExclusivelyOpenTable) {
  TDbfOpenTable t;
  t.Table.Create(File(), BlockDbfFields());
  // The first case breaks both conditions and expects the message about opening, so PackTable must
  // test Active before Exclusive. A case that expects an error also fails when nothing is thrown,
  // through the check right after the call.
  const struct { bool Active, Exclusive; const char* Error; } cases[] = {
      {false, false, "Таблица должна быть открыта для упаковки"},
      {true, false, "Table must be opened exclusively to pack"},
      {true, true, ""}};
  for (const auto& c : cases) {
    t.Active = c.Active;
    t.Exclusive = c.Exclusive;
    try {
      PackTable(t);
      EXPECT_STREQ(c.Error, "");
    } catch (const EDbfError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Error));
    }
  }
}
}  // namespace
