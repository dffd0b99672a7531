// The code-page program, driven through its window: the header check, the
// plain copy and the block-layout restructure, and a failed run.
#include "AppHandlers.h"
#include "ErrorCatcher.h"
#include "CodePage.h"
#include "DbfImage.h"
#include "DbfTable.h"
#include "FmMnLumbra.h"
#include "MsgRecorder.h"
#include "Screenshot.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WriteAll(const QString& name, const QByteArray& bytes) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray ReadAll(const QString& name) {
  QFile f(name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

// The window as it stands, to a PNG under the build tree's screenshots/ (for review).
void Shoot(QWidget& w, const char* name) {
  w.show();
  EXPECT_TRUE(w.grab().save(ScreenshotDir() + "/" + name + ".png")) << name;
}

void Click(TfrmMnLumbra& w, const char* name) { w.findChild<QPushButton*>(name)->click(); }
void Check(TfrmMnLumbra& w, const char* name) { w.findChild<QCheckBox*>(name)->setChecked(true); }

// Text of a field of the output, trimmed.
QString Out(const TDbfTable& t, int rec, const char* field) {
  const int i = t.FieldIndex(field);
  EXPECT_GE(i, 0) << field;
  return i < 0 ? QString() : t.Value(rec, i).toString().trimmed();
}

}  // namespace

TEST(Lumbra, HeaderCheckPassesOnlyAtTheExactSize) {
  QTemporaryDir dir;
  QByteArray h(32, '\0');
  h[4] = 10;
  h[8] = char(353 & 0xFF);
  h[9] = char(353 >> 8);
  h[10] = 100;
  h[29] = 38;
  for (int size : {1353, 1354, 1355}) {
    const QString path = dir.filePath(QStringLiteral("H%1.DBF").arg(size));
    WriteAll(path, h + QByteArray(size - 32, ' '));
    TfrmMnLumbra w;
    MsgRecorder msgs;
    w.SetInputFile(path);
    Click(w, "btnCheck");
    ASSERT_EQ(msgs.Boxes().size(), 1u);
    if (size == 1354) {
      EXPECT_EQ(msgs.Boxes()[0].Kind, TMsgKind::Info);
      EXPECT_EQ(msgs.Last(), QStringLiteral("Размер записи: 100 байт(а). Размер заголовка: 353 байт. Номер драйвера языка: 38"));
    } else {
      EXPECT_EQ(msgs.Boxes()[0].Kind, TMsgKind::Error);
      EXPECT_EQ(msgs.Last(), QStringLiteral("Size = 1354, FileSize = %1").arg(size));
    }
  }
}

TEST(Lumbra, EmptyNameIsRefusedByBothButtons) {
  TfrmMnLumbra w;
  MsgRecorder msgs;
  Click(w, "btnCheck");
  Click(w, "btnRun");
  EXPECT_EQ(msgs.Texts(), QStringList({QStringLiteral("Имя файла не указано!"), QStringLiteral("Имя файла не указано!")}));
}

TEST(Lumbra, PlainCopyKeepsTextBytesAndMarks866) {
  QTemporaryDir dir;
  const QString path = dir.filePath("R0001.DBF");
  const QByteArray fam = ToCp866(QStringLiteral("Сидоров   "));
  WriteAll(path, DbfImage(0x03, {{"FAM", 'C', 10, 0}, {"W", 'N', 1, 0}, {"DR", 'D', 8, 0}},
                          {QByteArray(" ") + fam + "2" + "19800229", QByteArray("*") + "GONE      " + "1" + "        "},
                          0x57));
  TfrmMnLumbra w;
  MsgRecorder msgs;
  w.SetInputFile(path);
  EXPECT_EQ(w.OutputFileName(), dir.filePath("R0001_cp866.DBF"));
  Click(w, "btnRun");
  EXPECT_EQ(msgs.Last(), QStringLiteral("Обработка успешно завершена."));
  const QByteArray out = ReadAll(w.OutputFileName());
  EXPECT_EQ(uchar(out[29]), 38);
  TDbfTable t;
  t.Open(w.OutputFileName());
  ASSERT_EQ(t.RecordCount(), 1);  // the deleted row stays behind
  EXPECT_EQ(t.RawValue(0, 0), fam);
  EXPECT_EQ(t.Value(0, 1).toInt(), 2);
  EXPECT_EQ(t.Value(0, 2).toDate(), QDate(1980, 2, 29));
  EXPECT_EQ(w.findChild<QLabel*>("lbStatus")->text(), QStringLiteral("Обработано: 2 из 2"));
}

namespace {

const std::vector<TImageField> OldFields = {
    {"BLOCK_CD", 'C', 1, 0}, {"SL_ID", 'C', 3, 0},  {"IDSERV", 'C', 3, 0},   {"SUMV", 'N', 8, 2},
    {"PRVS", 'N', 4, 0},     {"CODE_MD", 'C', 6, 0}, {"CODE_USL", 'C', 5, 0}, {"MR_USL_N", 'C', 10, 0},
    {"CRIT", 'C', 30, 0}};

QByteArray OldRow(const char* block, const char* sl, const char* sumv, const char* prvs, const char* code,
                  const char* mrUslN, const char* crit = "") {
  auto pad = [](const QByteArray& s, int n, bool right) {
    return right ? QByteArray(n - s.size(), ' ') + s : s + QByteArray(n - s.size(), ' ');
  };
  return QByteArray(" ") + pad(block, 1, false) + pad(sl, 3, false) + pad("X", 3, false) + pad(sumv, 8, true) +
         pad(prvs, 4, true) + pad("1234", 6, false) + pad(code, 5, false) + pad(mrUslN, 10, false) +
         pad(crit, 30, false);
}

}  // namespace

TEST(Lumbra, RestructureAddsZAndSplitsURows) {
  QTemporaryDir dir;
  const QString path = dir.filePath("OLD.DBF");
  WriteAll(path, DbfImage(0x03, OldFields,
                          {OldRow("S", "A", "10.00", "76", "K1", "", "123456789012345678901234567890"),
                           OldRow("S", "A", "20.00", "76", "X", ""),
                           OldRow("S", "A", "30.00", "76", "X", ""),
                           OldRow("S", "B", "5.00", "76", "K2", "2/1/77"),
                           OldRow("N", "B", "", "", "", "")}));
  TfrmMnLumbra w;
  MsgRecorder msgs;
  w.SetInputFile(path);
  Check(w, "chBxModifyStructure");
  Check(w, "chBxCreateBlockZ");
  Check(w, "chBxExcludeBlockU");
  w.findChild<QLineEdit*>("edUslCdSet")->setText(" K1 , K2 ");
  Click(w, "btnRun");
  ASSERT_EQ(msgs.Last(), QStringLiteral("Обработка успешно завершена.")) << msgs.Texts().join("|").toStdString();
  Shoot(w, "frmMnLumbra");
  TDbfTable t;
  t.Open(w.OutputFileName());
  ASSERT_EQ(t.FieldCount(), 187);
  ASSERT_EQ(t.RecordCount(), 13);
  QString blocks;
  for (int r = 0; r < 13; ++r) blocks += Out(t, r, "BLOCK_CD");
  EXPECT_EQ(blocks, "ZSUZSUZSUZSUN");
  const char* services[] = {"1", "2", "3", "1"};
  const char* sums[] = {"10", "20", "30", "5"};
  for (int k = 0; k < 4; ++k) {
    const int z = 3 * k, s = z + 1, u = z + 2;
    EXPECT_EQ(Out(t, z, "SUMV"), "") << k;
    EXPECT_EQ(Out(t, z, "IDSERV"), "") << k;
    EXPECT_EQ(Out(t, z, "SL_ID"), "") << k;
    EXPECT_EQ(Out(t, z, "SOC"), "000") << k;
    EXPECT_EQ(Out(t, s, "SOC"), "000") << k;
    EXPECT_EQ(Out(t, s, "IDSERV"), "") << k;
    EXPECT_EQ(Out(t, s, "SUMV"), "") << k;  // the sum stays on the U row alone
    EXPECT_EQ(Out(t, u, "SUMV"), sums[k]) << k;
    EXPECT_EQ(Out(t, u, "IDSERV"), services[k]) << k;
    EXPECT_EQ(Out(t, u, "SL_ID"), k < 3 ? "A" : "B") << k;
  }
  EXPECT_EQ(Out(t, 1, "MR_USL_N"), "1/76/1234");
  EXPECT_EQ(Out(t, 2, "MR_USL_N"), "1/76/1234");
  EXPECT_EQ(Out(t, 10, "MR_USL_N"), "2/1/77");  // an existing one is kept
  EXPECT_EQ(Out(t, 1, "CRIT"), "12345678901234567890");
  // ED_COL: the S rows of a case with a listed code get its U rows' count.
  for (int s : {1, 4, 7}) EXPECT_EQ(Out(t, s, "ED_COL"), "3") << s;
  EXPECT_EQ(Out(t, 10, "ED_COL"), "1");
}

TEST(Lumbra, MrUslNNeedsPrvsAndCodeMd) {
  QTemporaryDir dir;
  const QString path = dir.filePath("NOMD.DBF");
  WriteAll(path, DbfImage(0x03, {{"BLOCK_CD", 'C', 1, 0}, {"PRVS", 'N', 4, 0}}, {QByteArray(" U  76")}));
  TfrmMnLumbra w;
  MsgRecorder msgs;
  w.SetInputFile(path);
  Check(w, "chBxModifyStructure");
  Click(w, "btnRun");
  TDbfTable t;
  t.Open(w.OutputFileName());
  ASSERT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(Out(t, 0, "MR_USL_N"), "");
  EXPECT_EQ(Out(t, 0, "IDSERV"), "1");
}

TEST(Lumbra, FailedRunLeavesNoOutput) {
  QTemporaryDir dir;
  const QString path = dir.filePath("WIDE.DBF");
  // W is one digit in the block layout.
  WriteAll(path, DbfImage(0x03, {{"BLOCK_CD", 'C', 1, 0}, {"W", 'N', 3, 0}}, {QByteArray(" S  1"), QByteArray(" S123")}));
  WriteAll(dir.filePath("WIDE_cp866.DBF"), "old output");
  TfrmMnLumbra w;
  MsgRecorder msgs;
  ErrorCatcher caught;
  w.SetInputFile(path);
  Check(w, "chBxModifyStructure");
  Click(w, "btnRun");
  ASSERT_EQ(caught.Messages.size(), 1);
  EXPECT_TRUE(caught.Messages[0].contains("W")) << caught.Messages[0].toStdString();
  EXPECT_TRUE(caught.Messages[0].contains(QStringLiteral("запись 2"))) << caught.Messages[0].toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"WIDE.DBF"}));
  EXPECT_TRUE(msgs.Texts().isEmpty());
}
