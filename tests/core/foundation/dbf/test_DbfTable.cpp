// The DBF table: written types and widths, header bytes, hand-made dBase III
// and IV images (with memo), deleted rows, code pages and bad files.
#include "DbfTable.h"
#include "CodePage.h"
#include "DbfImage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& name) {
  QFile f(name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

void WriteAll(const QString& name, const QByteArray& bytes) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// One column for each of the types C, N, D, L and F, with N both whole and with decimals. The
// tests address them by position, so a new column belongs at the end. The widths add up to 42,
// which makes a record of 43 bytes with its flag.
const std::vector<TDbfFieldDef> KindsOfFields = {
    {"NAME", 'C', 10, 0}, {"CNT", 'N', 5, 0}, {"SUMV", 'N', 8, 2},
    {"DR", 'D', 8, 0},    {"OK", 'L', 1, 0},  {"RATE", 'F', 10, 3}};

}  // namespace

TEST(DbfTable, WrittenValuesReadBackWithNullsAndWidths) {
  QTemporaryDir dir;
  const QString path = dir.filePath("T.DBF");
  TDbfTable t;
  t.Create(path, KindsOfFields);
  int r = t.Append();
  t.SetValue(r, 0, QStringLiteral("Иванов"));
  t.SetValue(r, 1, 12345);
  t.SetValue(r, 2, -0.5);
  t.SetValue(r, 3, QDate(1980, 2, 29));
  t.SetValue(r, 4, true);
  // Has one digit more than the column keeps, chosen so that rounding (1.235) and cutting (1.234)
  // give different results.
  t.SetValue(r, 5, 1.2346);
  r = t.Append();  // all Null, and a text longer than its 10 bytes
  t.SetValue(r, 0, QStringLiteral("Константинопольский"));
  t.SetValue(r, 4, false);
  t.Save();

  // A second object reads the file, so the checks see what was saved and not what the first one
  // still holds in memory.
  TDbfTable b;
  b.Open(path);
  ASSERT_EQ(b.RecordCount(), 2);
  ASSERT_EQ(b.FieldCount(), 6);
  EXPECT_EQ(b.Field(2).Name, "SUMV");
  EXPECT_EQ(b.Field(2).Length, 8);
  EXPECT_EQ(b.Field(2).Decimals, 2);
  EXPECT_EQ(b.Value(0, 0).toString(), QStringLiteral("Иванов"));
  EXPECT_EQ(b.Value(0, 1).toLongLong(), 12345);
  EXPECT_DOUBLE_EQ(b.Value(0, 2).toDouble(), -0.5);
  EXPECT_EQ(b.Value(0, 3).toDate(), QDate(1980, 2, 29));
  EXPECT_EQ(b.Value(0, 4), QVariant(true));
  EXPECT_DOUBLE_EQ(b.Value(0, 5).toDouble(), 1.235);  // 3 decimals
  // Numbers are right-aligned with "."; text is blank-padded.
  EXPECT_EQ(b.RawValue(0, 2), QByteArray("   -0.50"));
  // Five digits fill the column exactly, with no room for a blank.
  EXPECT_EQ(b.RawValue(0, 1), QByteArray("12345"));
  EXPECT_EQ(b.RawValue(0, 0), ToCp866(QStringLiteral("Иванов    ")));
  EXPECT_EQ(b.RawValue(0, 3), QByteArray("19800229"));
  // Text that is too long is cut without an error: one byte a letter leaves ten letters. A number
  // that is too wide is refused instead, as the next test shows.
  EXPECT_EQ(b.Value(1, 0).toString(), QStringLiteral("Константин"));
  // Columns never set in the appended row read as Null. Column 4 is left out because it was set to
  // false, which must stay distinct from Null.
  for (int f : {1, 2, 3, 5}) EXPECT_TRUE(b.Value(1, f).isNull()) << f;
  EXPECT_EQ(b.Value(1, 4), QVariant(false));
  EXPECT_FALSE(b.Deleted(0));
  // Dates are written as their eight digits, a short year padded with zeros.
  for (const auto& [date, digits] : {std::pair{QDate(2024, 12, 31), "20241231"}, std::pair{QDate(987, 1, 2), "09870102"}}) {
    // Year 987 gives "0987", so the text keeps its eight digits and reads back as the same date.
    b.SetValue(0, 3, date);
    EXPECT_EQ(b.RawValue(0, 3), QByteArray(digits));
    EXPECT_EQ(b.Value(0, 3).toDate(), date);
  }
}

TEST(DbfTable, NumberTooWideIsRefusedNamingFieldAndRow) {
  TDbfTable t;
  t.Create("W.DBF", KindsOfFields);
  t.Append();
  const int r = t.Append();
  // The largest whole number that fits five places. The next one, 100000, needs six.
  t.SetValue(r, 1, 99999);
  try {
    t.SetValue(r, 1, 100000);
    FAIL() << "no error";
  } catch (const EDbfError& e) {
    EXPECT_TRUE(e.Message().contains("CNT")) << e.Message().toStdString();
    // The message counts rows from 1, so index 1 is told as record 2.
    EXPECT_TRUE(e.Message().contains("запись 2")) << e.Message().toStdString();
  }
  EXPECT_THROW(t.SetValue(r, 2, 123456.0), EDbfError);  // "123456.00" is 9 bytes
  EXPECT_THROW(t.SetValue(r, 2, QStringLiteral("abc")), EDbfError);
  EXPECT_EQ(t.RawValue(r, 1), QByteArray("99999"));  // the refused value left it as it was
}

TEST(DbfTable, HeaderBytesOfWrittenFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("H.DBF");
  TDbfTable t;
  t.Create(path, KindsOfFields);
  for (int i = 0; i < 3; ++i) t.Append();
  t.Save();
  const QByteArray b = ReadAll(path);
  const int headerSize = 32 + 32 * 6 + 1;
  const int recordSize = 1 + 10 + 5 + 8 + 8 + 1 + 10;
  // 225 bytes of header, three records of 43 and the end byte make 355. Rows with no value set
  // still take their full width.
  ASSERT_EQ(b.size(), headerSize + 3 * recordSize + 1);
  const QDate today = QDate::currentDate();
  EXPECT_EQ(b[0], 3);
  // The year is stored as its distance from 1900, so 2024 is 124. The cast matters from 128 on,
  // where a signed char would turn negative.
  EXPECT_EQ(QDate(1900 + uchar(b[1]), uchar(b[2]), uchar(b[3])), today);
  EXPECT_EQ(Le16(b, 4), 3);
  // The record count takes four bytes, and this is its upper half, zero for a small table.
  EXPECT_EQ(Le16(b, 6), 0);
  EXPECT_EQ(Le16(b, 8), headerSize);
  EXPECT_EQ(Le16(b, 10), recordSize);
  EXPECT_EQ(uchar(b[29]), 38);
  EXPECT_EQ(b[headerSize - 1], '\x0D');
  EXPECT_EQ(b[b.size() - 1], '\x1A');
  // The name takes 11 bytes, filled up with zeros. The length is given explicitly because a
  // literal without it would end at its first zero.
  EXPECT_EQ(b.mid(32, 11), QByteArray("NAME\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(b[32 + 11], 'C');
  EXPECT_EQ(b[headerSize], ' ');  // not deleted
}

TEST(DbfTable, ManyFieldsAndLongRecords) {
  std::vector<TDbfFieldDef> fields;
  // Makes both sizes need their second byte: the header is 32 + 200 * 32 + 1 = 6433 bytes, the
  // record 1 + 200 * 20 = 4001.
  for (int i = 0; i < 200; ++i) fields.push_back({QStringLiteral("F%1").arg(i), 'C', 20, 0});
  TDbfTable t;
  t.Create("M.DBF", fields);
  const int r = t.Append();
  // The last column starts at byte 3981 of the record, so an error in adding up the offsets before
  // it would surface here.
  t.SetValue(r, 199, QStringLiteral("последнее"));
  TDbfTable b;
  // Goes from image to table without touching the disk. The empty second argument is the memo
  // content, which a table with no memo column does not need.
  b.OpenImage(t.Image(), {}, "M.DBF");
  EXPECT_EQ(b.FieldCount(), 200);
  EXPECT_EQ(b.RecordSize(), 4001);
  EXPECT_EQ(b.Value(0, 199).toString(), QStringLiteral("последнее"));
}

TEST(DbfTable, HandMadeDBase3ImageReadFieldByField) {
  // The bytes do not come from the table's own writer, so a mistake made alike in writing and
  // reading cannot hide. The rows are a normal one, a deleted one and a blank one, 33 bytes each.
  const QByteArray image = DbfImage(
      0x03, {{"NAME", 'C', 6, 0}, {"QTY", 'N', 4, 0}, {"PRICE", 'N', 7, 2}, {"DT", 'D', 8, 0},
             {"FLAG", 'L', 1, 0}, {"K", 'F', 6, 1}},
      {QByteArray(" ") + ToCp866(QStringLiteral("Пётр  ")) + "  17" + "  12.50" + "20240131" + "T" + "  -2.5",
       QByteArray("*") + "DELETE" + "   1" + "   1.00" + "20240101" + "F" + "   1.0",
       QByteArray(" ") + "      " + "    " + "       " + "        " + "?" + "      "});
  TDbfTable t;
  t.OpenImage(image, {}, "D3.DBF");
  ASSERT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(t.CodePage(), 866);
  EXPECT_EQ(t.Version(), 3);
  // The date DbfImage puts into its header: bytes 124, 3 and 15, the year counted from 1900.
  EXPECT_EQ(t.LastUpdate(), QDate(2024, 3, 15));
  EXPECT_EQ(t.Value(0, 0).toString(), QStringLiteral("Пётр"));
  EXPECT_EQ(t.Value(0, 1).toLongLong(), 17);
  EXPECT_DOUBLE_EQ(t.Value(0, 2).toDouble(), 12.5);
  EXPECT_EQ(t.Value(0, 3).toDate(), QDate(2024, 1, 31));
  EXPECT_EQ(t.Value(0, 4), QVariant(true));
  EXPECT_DOUBLE_EQ(t.Value(0, 5).toDouble(), -2.5);
  EXPECT_FALSE(t.Deleted(0));
  EXPECT_TRUE(t.Deleted(1));
  // The flag only marks the row; its values can still be read.
  EXPECT_EQ(t.Value(1, 0).toString(), "DELETE");
  EXPECT_EQ(t.Value(2, 0).toString(), "");
  // Starts at 1 because the blank text is checked above as an empty string. The "?" in the logical
  // column stands for a value not set and reads as Null too.
  for (int f = 1; f < 6; ++f) EXPECT_TRUE(t.Value(2, f).isNull()) << f;
}

TEST(DbfTable, HandMadeMemoFilesOfDBase3AndDBase4) {
  // The line break is part of the text, to show that it comes through both memo formats.
  const QByteArray text = ToCp866(QStringLiteral("Примечание\r\nвторая строка"));
  // dBase IV: block size at memo header offset 20, blocks FF FF 08 00 + length.
  QByteArray memo4(512, '\0');
  // Low byte first: 0x0200 is 512. Block 0 is the header, so the block appended below at offset
  // 512 is number 1.
  memo4[20] = char(0x00);
  memo4[21] = char(0x02);  // 512
  // The length 4 is needed because the literal holds a zero byte, at which it would otherwise end.
  QByteArray block("\xFF\xFF\x08\x00", 4);
  // The stored length counts the 8 bytes of the block's own head too: 25 bytes of text give 33.
  const int len = 8 + int(text.size());
  block.append(char(len & 0xFF)).append(char(len >> 8)).append('\0').append('\0').append(text);
  memo4.append(block);
  // A memo column holds a block number as right-aligned text. The first record points to block 1.
  // The second has blanks there, which means no memo and reads as Null.
  const QByteArray image4 = DbfImage(0x8B, {{"ID", 'N', 3, 0}, {"NOTE", 'M', 10, 0}},
                                     {QByteArray("   1         1"), QByteArray("   2          ")});
  TDbfTable t4;
  t4.OpenImage(image4, memo4, "D4.DBF");
  EXPECT_EQ(t4.Value(0, 1).toString(), QStringLiteral("Примечание\r\nвторая строка"));
  EXPECT_TRUE(t4.Value(1, 1).isNull());

  // dBase III: 512-byte blocks, text up to the end byte.
  QByteArray memo3(512, '\0');
  memo3.append(text).append("\x1A\x1A");
  // Fills block 1 up to offset 1024, where block 2 starts: 512 + 25 + 2 bytes are there, so 485
  // blanks follow.
  memo3.append(QByteArray(1024 - memo3.size(), ' '));
  // The last block is left short, without padding, and must still be read.
  memo3.append("second\x1A\x1A");
  const QByteArray image3 = DbfImage(0x83, {{"NOTE", 'M', 10, 0}},
                                     {QByteArray("          1"), QByteArray("          2")});
  TDbfTable t3;
  t3.OpenImage(image3, memo3, "D3M.DBF");
  EXPECT_EQ(t3.Value(0, 0).toString(), QStringLiteral("Примечание\r\nвторая строка"));
  EXPECT_EQ(t3.Value(1, 0).toString(), "second");
}

TEST(DbfTable, MemoFileBesideTheTableIsRead) {
  QTemporaryDir dir;
  QByteArray memo(512, '\0');
  memo.append("beside\x1A");
  // The memo file is found by the table's own base name with the extension DBT. Its text ends with
  // a single end byte here, and that is enough.
  WriteAll(dir.filePath("MEMO.DBT"), memo);
  WriteAll(dir.filePath("MEMO.DBF"), DbfImage(0x83, {{"NOTE", 'M', 10, 0}}, {QByteArray("          1")}));
  TDbfTable t;
  t.Open(dir.filePath("MEMO.DBF"));
  EXPECT_EQ(t.Value(0, 0).toString(), "beside");
}

TEST(DbfTable, DeletedRowsKeptUntilPacked) {
  QTemporaryDir dir;
  const QString path = dir.filePath("P.DBF");
  TDbfTable t;
  t.Create(path, {{"N", 'N', 3, 0}});
  // Append returns the index of the new row, so rows 0 to 3 hold the values 1 to 4.
  for (int i = 1; i <= 4; ++i) t.SetValue(t.Append(), 0, i);
  t.Delete(1);
  // Deleting only sets a flag and moves nothing, so index 3 is still the fourth row after row 1
  // was deleted.
  t.Delete(3);
  t.Save();
  TDbfTable b;
  b.Open(path);
  ASSERT_EQ(b.RecordCount(), 4);
  EXPECT_TRUE(b.Deleted(1));
  EXPECT_TRUE(b.Deleted(3));
  // The records start at byte 65 and take 4 bytes each, so this is the flag of row 1.
  EXPECT_EQ(ReadAll(path)[32 + 32 + 1 + 4], '*');
  b.Pack();
  ASSERT_EQ(b.RecordCount(), 2);
  EXPECT_EQ(b.Value(0, 0).toInt(), 1);
  // Pack closes the gaps: the value 3 moves from index 2 to index 1. Indexes taken before it no
  // longer hold.
  EXPECT_EQ(b.Value(1, 0).toInt(), 3);
  EXPECT_FALSE(b.Deleted(1));
  b.Save();
  // Two records fewer make the file 74 bytes instead of 82, so saving must also drop the old tail.
  EXPECT_EQ(ReadAll(path).size(), 32 + 32 + 1 + 2 * 4 + 1);
}

TEST(DbfTable, CyrillicIn866And1251) {
  // Ё and № lie outside the alphabet's main run in both code pages and at different places in
  // each, so a conversion by a plain shift would fail on them.
  const QString text = QStringLiteral("Ёлкин Щукарь №1");
  for (int cp : {866, 1251}) {
    TDbfTable t;
    t.Create("C.DBF", {{"FAM", 'C', 20, 0}}, cp);
    t.SetValue(t.Append(), 0, text);
    const QByteArray image = t.Image();
    EXPECT_EQ(uchar(image[29]), cp == 866 ? 38 : 0xC9);
    const QByteArray expected = cp == 866 ? ToCp866(text) : ToCp1251(text);
    // 65 bytes of header and the deleted flag come before the first column.
    EXPECT_EQ(image.mid(32 + 32 + 1 + 1, expected.size()), expected) << cp;
    TDbfTable b;
    b.OpenImage(image, {}, "C.DBF");
    EXPECT_EQ(b.CodePage(), cp);
    EXPECT_EQ(b.Value(0, 0).toString(), text) << cp;
  }
  // Raw bytes go in untranslated.
  TDbfTable t;
  t.Create("R.DBF", {{"FAM", 'C', 4, 0}});
  // A QByteArray is stored as it is and only padded with blanks, while a QString is converted to
  // the table's code page first.
  t.SetValue(t.Append(), 0, QByteArray("\xC9\xC0"));
  EXPECT_EQ(t.RawValue(0, 0), QByteArray("\xC9\xC0  "));
}

TEST(DbfTable, LanguageDriverBytes) {
  // 0 is the answer both for an unmarked file and for a mark that is not known, so a caller cannot
  // tell the two apart by it.
  const struct { unsigned char Ldid; int CodePage; } cases[] = {
      {38, 866}, {0x65, 866}, {0xC9, 1251}, {0, 0}, {0x57, 0}};
  for (const auto& c : cases) EXPECT_EQ(DbfLdidToCodePage(c.Ldid), c.CodePage) << int(c.Ldid);
  // Two marks read as 866, but 38 is the one given back, so 0x65 does not survive a round trip
  // through the code page.
  EXPECT_EQ(DbfCodePageToLdid(866), 38);
  EXPECT_EQ(DbfCodePageToLdid(1251), 0xC9);
  EXPECT_EQ(DbfCodePageToLdid(0), 0);
  EXPECT_EQ(DbfCodePageToLdid(437), 0);
}

TEST(DbfTable, BadFilesNameTheFileAndTheReason) {
  // A sound table of two columns with a header of 97 bytes and one record of 6. The broken images
  // made from it differ in one place each, so the reason told can be matched to the change.
  const QByteArray good = DbfImage(0x03, {{"A", 'C', 3, 0}, {"B", 'N', 2, 0}}, {QByteArray(" abc 1")});
  QByteArray headerSize = good;
  headerSize[8] = char(32 + 32 + 1);  // one field short of the descriptors
  QByteArray recordSize = good;
  // Claims 7 bytes a record, while the flag and the columns make 1 + 3 + 2 = 6.
  recordSize[10] = char(7);
  QByteArray unknownType = good;
  unknownType[32 + 11] = 'X';
  QByteArray tooMany = good;
  // Claims two records where the bytes hold one.
  tooMany[4] = char(2);
  const QByteArray memoNoFile = DbfImage(0x83, {{"NOTE", 'M', 10, 0}}, {QByteArray("          1")});
  // The two cuts fall in different parts: 20 bytes end inside the fixed 32-byte header, 50 inside
  // the first column's descriptor.
  const struct { const char* What; QByteArray Image; const char* Reason; } cases[] = {
      {"empty", QByteArray(), "файл пуст"},
      {"truncated header", good.left(20), "заголовок обрезан"},
      {"header shorter than it says", good.left(50), "заголовок обрезан"},
      {"header size not matching the fields", headerSize, "не соответствует числу полей"},
      {"record size not matching", recordSize, "длина записи 7 не равна сумме длин полей 6"},
      {"unknown field type", unknownType, "неизвестный тип поля A: X"},
      {"record count beyond the file", tooMany, "в заголовке 2 записей"},
      {"missing memo file", memoNoFile, "нет файла мемо-полей"},
  };
  for (const auto& c : cases) {
    TDbfTable t;
    try {
      t.OpenImage(c.Image, {}, "BAD.DBF");
      // ADD_FAILURE does not leave the function as FAIL would, so the remaining cases still run.
      ADD_FAILURE() << c.What << ": no error";
    } catch (const EDbfError& e) {
      const QString m = e.Message();
      EXPECT_TRUE(m.startsWith(QStringLiteral("Файл BAD.DBF не является таблицей DBF: "))) << c.What << ": " << m.toStdString();
      EXPECT_TRUE(m.contains(QString::fromUtf8(c.Reason))) << c.What << ": " << m.toStdString();
    }
  }
  // The same from disk: a memo table without its memo file.
  QTemporaryDir dir;
  const QString path = dir.filePath("NOMEMO.DBF");
  WriteAll(path, memoNoFile);
  TDbfTable t;
  try {
    t.Open(path);
    ADD_FAILURE() << "no error";
  } catch (const EDbfError& e) {
    // Opened from disk, the message also names the memo file that was looked for.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("нет файла мемо-полей NOMEMO.DBT"))) << e.Message().toStdString();
  }
}

TEST(DbfTable, BadValuesInsideRecordsRaiseNotCrash) {
  // The number "x12" is no number, and "20241399" has month 13 and day 99. The widths are right,
  // so the structure itself is sound.
  const QByteArray image = DbfImage(0x03, {{"N", 'N', 3, 0}, {"D", 'D', 8, 0}}, {QByteArray(" x1220241399")});
  TDbfTable t;
  // Opening must succeed: values are checked when they are read, so a bad one raises at its own
  // cell and does not keep the table from being opened.
  t.OpenImage(image, {}, "V.DBF");
  EXPECT_THROW(t.Value(0, 0), EDbfError);
  EXPECT_THROW(t.Value(0, 1), EDbfError);
  EXPECT_THROW(t.Value(1, 0), EDbfError);  // no such row
}
