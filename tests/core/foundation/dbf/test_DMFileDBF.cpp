// The block DBF layouts and the loading of a DBF into a memory table with
// the code-page rule.
#include "DMFileDBF.h"
#include "AppHandlers.h"
#include "ErrorCatcher.h"
#include "ClientDataSet.h"
#include "CodePage.h"
#include "DbfImage.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT because the ASSERT macros need a void function. A failed open is recorded and the
// caller goes on with an empty array.
QByteArray DbfReadAll(const QString& name) {
  QFile f(name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

// Replaces what the file held. It is closed on return, so the bytes are on hand for the code under
// test. A failed ASSERT ends this helper, not the test that called it.
void DbfWriteAll(const QString& name, const QByteArray& bytes) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Starts at 1 for the deleted flag that stands before the fields of a record, so the sum can be
// compared with the record size in a file header.
int RecordSizeOf(const std::vector<TDbfFieldDef>& fields) {
  int n = 1;
  for (const TDbfFieldDef& f : fields) n += f.Length;
  return n;
}

// Gives a column as one text to compare, such as "SUMV N 15,2" for a number 15 wide with 2
// decimals. Name and type are filled in by one arg call, so a percent sign in the name could not
// be taken for a placeholder.
QString Describe(const TDbfFieldDef& f) {
  return QStringLiteral("%1 %2 %3,%4").arg(f.Name, QString(QChar(f.Type))).arg(f.Length).arg(f.Decimals);
}

}  // namespace

TEST(DMFileDBF, LayoutAHas187ColumnsInItsOrder) {
  QTemporaryDir dir;
  TDtMdFileDBF dm;
  // The name is passed without its extension. The file is then opened as R0001.DBF, and the upper
  // case matters on a file system that tells cases apart.
  ASSERT_TRUE(dm.CreateBlockDbf(dir.path(), "R0001"));
  TDbfTable t;
  t.Open(dir.filePath("R0001.DBF"));
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_EQ(t.Ldid(), 38);
  ASSERT_EQ(t.FieldCount(), 187);
  EXPECT_EQ(t.RecordSize(), 3974);
  const struct { int Pos; const char* Text; } probes[] = {
      {1, "BLOCK_CD C 1,0"},  {2, "FAM C 40,0"},      {6, "DR D 8,0"},        {43, "IDCASE N 11,0"},
      {61, "SUMV N 15,2"},    {62, "SL_ID C 36,0"},   {65, "LPU_1 C 17,0"},   {94, "ED_COL N 5,2"},
      {108, "MR_USL_N C 64,0"}, {114, "KOEF_Z N 7,5"}, {119, "CRIT C 20,0"},   {136, "STAD N 4,0"},
      {143, "WEI N 5,1"},     {159, "DATE_INJ D 8,0"}, {162, "S_INJ N 15,6"}, {166, "CODE_MO C 6,0"},
      {167, "YEAR N 4,0"},    {168, "MONTH N 2,0"},   {185, "OS_T002 C 32,0"}, {186, "OPERCDSET C 254,0"},
      {187, "REC_NMB N 5,0"}};
  // Positions in the table count from 1, the fields from 0. The probes are spread along the row,
  // so a column added or lost near the front shows up in the later ones too.
  for (const auto& p : probes) EXPECT_EQ(Describe(t.Field(p.Pos - 1)), QString::fromLatin1(p.Text)) << p.Pos;
  // These two columns belong to layout B, where the next test finds them at positions 98 and 43. A
  // missing name gives -1, not an error.
  EXPECT_EQ(t.FieldIndex("NAZ_SP"), -1);
  EXPECT_EQ(t.FieldIndex("KD_Z"), -1);
}

TEST(DMFileDBF, LayoutBHas168ColumnsWithCodeMoSecond) {
  QTemporaryDir dir;
  TDtMdFileDBF dm;
  ASSERT_TRUE(dm.CreateBlockDbfV1(dir.path(), "OLD"));
  TDbfTable t;
  t.Open(dir.filePath("OLD.DBF"));
  ASSERT_EQ(t.FieldCount(), 168);
  EXPECT_EQ(t.RecordSize(), 3517);
  const struct { int Pos; const char* Text; } probes[] = {
      {1, "BLOCK_CD C 1,0"}, {2, "CODE_MO C 6,0"},    {3, "FAM C 40,0"},     {22, "IDCASE N 11,0"},
      {29, "LPU C 6,0"},     {30, "LPU_1 C 8,0"},     {43, "KD_Z N 3,0"},    {48, "DS2_N C 100,0"},
      {58, "CODE_MD C 25,0"}, {60, "OS_T002 C 24,0"}, {98, "NAZ_SP N 4,0"},  {127, "CRIT C 10,0"},
      {133, "STAD N 3,0"},   {153, "DATE_INJ C 254,0"}, {168, "ADRES C 154,0"}};
  for (const auto& p : probes) EXPECT_EQ(Describe(t.Field(p.Pos - 1)), QString::fromLatin1(p.Text)) << p.Pos;
  // B is A without the 28 columns of the newer records, plus its own nine.
  QSet<QString> a, b;
  // The sets hold names alone. Differences in order or width, such as LPU_1 with 17 bytes in A and
  // 8 in B, are left to the probes. The counts agree: 187 - 28 + 9 = 168.
  for (const TDbfFieldDef& f : BlockDbfFields()) a << f.Name;
  for (const TDbfFieldDef& f : t.Fields()) b << f.Name;
  const QSet<QString> onlyA = {"CN", "SOC", "NEXT_D", "MO_PR", "VZ", "NPR_NUM", "MOP", "TELEMED", "UET_CF",
                               "KOL_UET", "MR_USL_N", "TOOTHNMB", "BIOPSY", "IT_SL", "SL_KOEF", "PR_PR",
                               "KOEF_PR", "NAZ_IDDOKT", "NAPR_NUM", "REGNUM_DOP", "KV_INJ", "KIZ_INJ",
                               "S_INJ", "SV_INJ", "SIZ_INJ", "RED_INJ", "OPERCDSET", "REC_NMB"};
  const QSet<QString> onlyB = {"LPU", "KD_Z", "CODE_MD", "V_TP", "REP_U", "N_PROT", "D_PROT", "NAZ_SP", "P_DISP2"};
  // QSet::subtract changes the set it is called on, so copies are used. Otherwise the second
  // comparison would start from a reduced set a.
  EXPECT_EQ(QSet<QString>(a).subtract(b), onlyA);
  EXPECT_EQ(QSet<QString>(b).subtract(a), onlyB);
  // Ties the field list to the file made above: its widths plus the flag byte come to the record
  // size read from the header.
  EXPECT_EQ(RecordSizeOf(BlockDbfMoFields()), 3517);
}

TEST(DMFileDBF, CreateReplacesAnExistingFileAndReportsFailure) {
  QTemporaryDir dir;
  // The old content is longer than the new table, 10000 bytes against 6018, so a tail left from it
  // would show in the size.
  DbfWriteAll(dir.filePath("R.DBF"), QByteArray(10000, 'x'));
  TDtMdFileDBF dm;
  ASSERT_TRUE(dm.CreateBlockDbf(dir.path(), "R"));
  // An empty table is the 32-byte header, 187 descriptors of 32 bytes, the header's end byte and
  // the file's end byte.
  EXPECT_EQ(DbfReadAll(dir.filePath("R.DBF")).size(), 32 + 32 * 187 + 1 + 1);
  // Has to exist before the failing call, since it gathers the message reported during it. The
  // failure is told by a false result and one message, not by an exception.
  ErrorCatcher caught;
  EXPECT_FALSE(dm.CreateBlockDbfMo(dir.filePath("no/such/folder"), "R"));
  EXPECT_EQ(caught.Messages.size(), 1);
  EXPECT_FALSE(QFile::exists(dir.filePath("no/such/folder/R.DBF")));
}

namespace {

// Three records of 12 bytes: flag, ten bytes of text, one digit. They cover a Cyrillic name in
// code page 866, a deleted row and a blank number. The argument sets nothing but the
// language-driver byte, so results that differ between images come from that byte.
QByteArray SmallImage(unsigned char ldid) {
  return DbfImage(0x03, {{"FAM", 'C', 10, 0}, {"W", 'N', 1, 0}},
                  {QByteArray(" ") + ToCp866(QStringLiteral("Сидоров   ")) + "2",
                   QByteArray("*") + "GONE      " + "1",
                   QByteArray(" ") + "PETROV    " + " "},
                  ldid);
}

}  // namespace

TEST(DMFileDBF, LoadFollowsTheCodePageRule) {
  // An unmarked file (0) and both marks of code page 866 (38 and 0x65) load. The mark 0xC9 is
  // refused here although the table class itself maps it to 1251, so the rule belongs to the
  // loader.
  const struct { unsigned char Ldid; bool Copied; bool Loads; } cases[] = {
      {0, false, true}, {0x65, false, true}, {38, false, true}, {0x57, false, false}, {0xC9, false, false}};
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString path = dir.filePath("R0001.DBF");
    const QString copy = dir.filePath("R0001_cp866OEM.DBF");
    const QByteArray original = SmallImage(c.Ldid);
    DbfWriteAll(path, original);
    TDtMdFileDBF dm;
    TClientDataSet ds;
    EXPECT_EQ(dm.LoadDBFToDataSet(path, &ds), c.Loads) << int(c.Ldid) << dm.LastError().toStdString();
    // Checked before the cases part, because the source must stay the same byte for byte whether
    // it is loaded or refused.
    EXPECT_EQ(DbfReadAll(path), original) << int(c.Ldid);
    EXPECT_EQ(QFile::exists(copy), c.Copied) << int(c.Ldid);
    if (c.Copied) {
      QByteArray expected = original;
      expected[29] = char(38);
      EXPECT_EQ(DbfReadAll(copy), expected);
    }
    if (!c.Loads) {
      EXPECT_EQ(dm.LastError(), QStringLiteral("Кодовая страница исходного файла отличается от 38 Russian OEM"));
      // A refused file must not leave the data set open, so there are no rows to look at for these
      // cases.
      EXPECT_FALSE(ds.Active());
      continue;
    }
    ASSERT_EQ(ds.RecordCount(), 2);  // the deleted row is skipped
    ds.First();
    // The padding blanks are gone, and the bytes are read as code page 866 even when the file
    // carries no mark.
    EXPECT_EQ(ds.FieldByName("FAM")->AsString(), QStringLiteral("Сидоров"));
    EXPECT_EQ(ds.FieldByName("W")->AsInteger(), 2);
    ds.Next();
    EXPECT_EQ(ds.FieldByName("FAM")->AsString(), "PETROV");
    // A blank number loads as Null, not as 0.
    EXPECT_TRUE(ds.FieldByName("W")->IsNull());
  }
}

TEST(DMFileDBF, AnUnmarkedFileIsReadInPlaceAndAFileBesideItLeftAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath("A.DBF");
  const QString copy = dir.filePath("A_cp866OEM.DBF");
  DbfWriteAll(path, SmallImage(0));
  // These bytes are no DBF. Reading them in place of the source would fail the load, and writing a
  // copy over them would change them.
  DbfWriteAll(copy, QByteArray("stale"));
  TDtMdFileDBF dm;
  TClientDataSet ds;
  ASSERT_TRUE(dm.LoadDBFToDataSet(path, &ds)) << dm.LastError().toStdString();
  EXPECT_EQ(DbfReadAll(copy), QByteArray("stale"));
  // The loader takes the unmarked file as code page 866 but does not write that mark into it.
  EXPECT_EQ(uchar(DbfReadAll(path)[29]), 0);
  EXPECT_EQ(ds.RecordCount(), 2);
  ds.First();
  EXPECT_EQ(ds.FieldByName("FAM")->AsString(), QStringLiteral("Сидоров"));
}

TEST(DMFileDBF, LoadMapsFieldTypes) {
  QTemporaryDir dir;
  const QString path = dir.filePath("T.DBF");
  DbfWriteAll(path, DbfImage(0x03,
                          {{"S", 'C', 5, 0}, {"N4", 'N', 4, 0}, {"N9", 'N', 9, 0}, {"N10", 'N', 10, 0},
                           {"N52", 'N', 5, 2}, {"F", 'F', 6, 0}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}},
                          {QByteArray(" ") + "abc  " + "1234" + "123456789" + "1234567890" + " 1.25" + "12.000" + "20240229" + "T"}));
  TDtMdFileDBF dm;
  TClientDataSet ds;
  ASSERT_TRUE(dm.LoadDBFToDataSet(path, &ds)) << dm.LastError().toStdString();
  // A whole number gets its type by width. Four digits fit 16 bits and nine fit 32 bits (999999999
  // is below 2147483647), but ten may not, so N10 becomes a float. A number with decimals is a
  // float, and so is type F even with 0 decimals.
  const struct { const char* Name; TFieldType Type; QVariant Value; } cases[] = {
      {"S", ftString, QStringLiteral("abc")},   {"N4", ftSmallint, 1234},       {"N9", ftInteger, 123456789},
      {"N10", ftFloat, 1234567890.0},           {"N52", ftFloat, 1.25},         {"F", ftFloat, 12.0},
      {"D", ftDate, QDate(2024, 2, 29)},        {"L", ftBoolean, true}};
  for (const auto& c : cases) {
    TField* f = ds.FieldByName(c.Name);
    // The type is checked apart from the value, since QVariant compares numbers across numeric
    // types and 1234 would also equal 1234.0.
    EXPECT_EQ(f->DataType(), c.Type) << c.Name;
    EXPECT_EQ(f->Value(), c.Value) << c.Name;
  }
  // The size is the column's width, not the length of the stored "abc".
  EXPECT_EQ(ds.FieldByName("S")->Size(), 5);
}

TEST(DMFileDBF, LoadFailuresKeepTheReason) {
  QTemporaryDir dir;
  TDtMdFileDBF dm;
  TClientDataSet ds;
  EXPECT_FALSE(dm.LoadDBFToDataSet(dir.filePath("NONE.DBF"), &ds));
  EXPECT_TRUE(dm.LastError().contains("NONE.DBF")) << dm.LastError().toStdString();
  // The mark 38 passes the code-page rule, so the failure has to come from the structure. The
  // header now claims records of 99 bytes while the flag and fields make 12.
  QByteArray bad = SmallImage(38);
  bad[10] = char(99);
  DbfWriteAll(dir.filePath("BAD.DBF"), bad);
  EXPECT_FALSE(dm.LoadDBFToDataSet(dir.filePath("BAD.DBF"), &ds));
  EXPECT_TRUE(dm.LastError().contains(QStringLiteral("не является таблицей DBF"))) << dm.LastError().toStdString();
}
