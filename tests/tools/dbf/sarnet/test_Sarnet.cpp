// The merge program: the merge over block DBFs written here, its refusals,
// and the window's year-month, list and run.
#include "DMFileDBF.h"
#include "DMMerge.h"
#include "DbfTable.h"
#include "MnMerge.h"
#include "MsgRecorder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QThread>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using TFileRows = std::vector<QVariantMap>;

// A QVariant for idcase lets a row carry a null case number, as the row of КУЗИН does. IM and DR
// are the same in every row, so persons differ here only by FAM and W, whatever idPac says.
QVariantMap Row(const char* block, QVariant idcase, const char* fam, int w, const char* idPac) {
  return {{"BLOCK_CD", block}, {"IDCASE", idcase}, {"FAM", fam},  {"IM", "ИВАН"},
          {"W", w},            {"DR", QDate(1980, 5, 17)}, {"ID_PAC", idPac}};
}

// A block DBF of layout A (or B with mo) in the folder.
void WriteFile(const QString& folder, const QString& name, const TFileRows& rows, bool mo = false,
               const char* extraField = nullptr) {
  TDtMdFileDBF dbf;
  // ASSERT_TRUE returns from this helper only: a failed create is recorded, but the calling test
  // runs on.
  ASSERT_TRUE(mo ? dbf.CreateBlockDbfV1(folder, name) : dbf.CreateBlockDbf(folder, name));
  const QString path = QDir(folder).filePath(name + ".DBF");
  TDbfTable t;
  if (extraField) {
    // An extra field rebuilds the table from BlockDbfFields at the same path, so mo has no effect
    // on the layout once extraField is given.
    std::vector<TDbfFieldDef> fields = BlockDbfFields();
    fields.push_back({QString::fromLatin1(extraField), 'C', 10, 0});
    t.Create(path, fields);
  } else {
    t.Open(path);
  }
  for (const QVariantMap& row : rows) {
    const int r = t.Append();
    // Keys without a column in this table are skipped, so one Row fits either layout.
    for (auto it = row.begin(); it != row.end(); ++it)
      if (t.FieldIndex(it.key()) >= 0) t.SetValue(r, t.FieldIndex(it.key()), it.value());
  }
  t.Save();
}

// Period packs year and month into one number: 2024.05 is May 2024. The version picks the output
// layout: "3.2.3" gives the columns of BlockDbfFields, "1.0.0" the one with 168 columns.
TPrmMerge Prm(const QString& folder, const QStringList& files, const char* version = "3.2.3") {
  TPrmMerge prm;
  prm.Folder = folder;
  prm.Files = files;
  prm.FileNameOut = "OUT";
  prm.AccNmb = "77";
  prm.AccDate = QDate(2024, 5, 31);
  prm.Period = 2024.05;
  prm.DbfVersion = QString::fromLatin1(version);
  return prm;
}

QStringList Column(const TDbfTable& t, const char* field) {
  QStringList out;
  // A missing field puts "-" in each row, while a null or blank value gives "", so the expected
  // lists tell an absent column from an empty one.
  const int f = t.FieldIndex(field);
  for (int r = 0; r < t.RecordCount(); ++r) out << (f < 0 ? QStringLiteral("-") : t.Value(r, f).toString().trimmed());
  return out;
}

}  // namespace

// One input keeps its own IDCASE and ID_PAC. Several inputs get cases renumbered across the files,
// a null staying empty and taking no number, and patients numbered by person on the Z rows. In
// "two files" the first ПЕТРОВ of B, with B7, shares number 1 with A1, while the one with W 2
// becomes 3.
TEST(Sarnet, MergeCases) {
  const TFileRows a = {Row("Z", 1, "ПЕТРОВ", 1, "A1"), Row("S", 1, "ПЕТРОВ", 1, "A1"), Row("Z", QVariant(), "КУЗИН", 1, "A9")};
  const TFileRows b = {Row("Z", 1, "ПЕТРОВ", 1, "B7"), Row("U", 1, "ПЕТРОВ", 1, "B7"), Row("Z", 5, "ПЕТРОВ", 2, "B8")};
  const struct {
    const char* Name;
    QStringList Files;
    QStringList IdCase, IdPac;
  } cases[] = {
      {"one file is copied", {"A.DBF"}, {"1", "1", ""}, {"A1", "A1", "A9"}},
      {"two files", {"A.DBF", "B.DBF"}, {"1", "1", "", "2", "2", "3"}, {"1", "", "2", "1", "", "3"}},
      {"one file twice", {"A.DBF", "A.DBF"}, {"1", "1", "", "2", "2", ""}, {"1", "", "2", "1", "", "2"}},
  };
  for (const auto& c : cases) {
    // A new folder per case keeps the OUT.DBF of one case from passing for the next one's. Both
    // inputs are written each time; Files decides which are merged.
    QTemporaryDir dir;
    WriteFile(dir.path(), "A", a);
    WriteFile(dir.path(), "B", b);
    TDtMdMerge merge;
    MsgRecorder boxes;
    ASSERT_TRUE(merge.Merge(Prm(dir.path(), c.Files))) << c.Name << boxes.Last().toStdString();
    TDbfTable out;
    out.Open(dir.filePath("OUT.DBF"));
    EXPECT_EQ(out.FieldCount(), int(BlockDbfFields().size())) << c.Name;
    EXPECT_EQ(Column(out, "IDCASE"), c.IdCase) << c.Name;
    EXPECT_EQ(Column(out, "ID_PAC"), c.IdPac) << c.Name;
    // The input rows hold none of these four fields, so the values must come from the parameters,
    // also where a single file is copied. YEAR and MONTH are the two halves of Period.
    for (int r = 0; r < out.RecordCount(); ++r) {
      EXPECT_EQ(Column(out, "NSCHET")[r], QStringLiteral("77")) << c.Name;
      EXPECT_EQ(out.Value(r, out.FieldIndex("DSCHET")).toDate(), QDate(2024, 5, 31)) << c.Name;
      EXPECT_EQ(Column(out, "YEAR")[r], QStringLiteral("2024")) << c.Name;
      EXPECT_EQ(Column(out, "MONTH")[r], QStringLiteral("5")) << c.Name;
    }
  }
}

TEST(Sarnet, LayoutByVersionAndFieldsByName) {
  QTemporaryDir dir;
  // Inputs of unlike layouts show that values are matched by field name: FAM arrives intact from
  // both, and FOREIGN, unknown to the output layout, is dropped.
  WriteFile(dir.path(), "A", {Row("Z", 1, "ПЕТРОВ", 1, "A1")}, false, "FOREIGN");
  WriteFile(dir.path(), "B", {Row("Z", 1, "ПЕТРОВ", 1, "A1")}, true);
  TDtMdMerge merge;
  ASSERT_TRUE(merge.Merge(Prm(dir.path(), {"A.DBF", "B.DBF"}, "1.0.0")));
  TDbfTable out;
  out.Open(dir.filePath("OUT.DBF"));
  EXPECT_EQ(out.FieldCount(), 168);
  EXPECT_EQ(out.Field(1).Name, QStringLiteral("CODE_MO"));
  EXPECT_EQ(out.FieldIndex("FOREIGN"), -1);
  EXPECT_EQ(Column(out, "FAM"), (QStringList{"ПЕТРОВ", "ПЕТРОВ"}));
  EXPECT_EQ(Column(out, "ID_PAC"), (QStringList{"1", "1"}));
  // The rows never fill SNILS: "" and not "-" means that the column exists and is blank.
  EXPECT_EQ(Column(out, "SNILS"), (QStringList{"", ""}));
}

TEST(Sarnet, RefusalsAndFailuresLeaveTheFilesAsTheyWere) {
  QTemporaryDir dir;
  WriteFile(dir.path(), "A", {Row("Z", 1, "ПЕТРОВ", 1, "A1")});
  // An older OUT.DBF with a row of its own makes a write by a failed merge visible in the byte
  // comparison below.
  WriteFile(dir.path(), "OUT", {Row("Z", 9, "СТАРЫЙ", 1, "X")});
  QFile bad(dir.filePath("BAD.DBF"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a table");
  bad.close();
  const QByteArray old = [&] {
    QFile f(dir.filePath("OUT.DBF"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  TDtMdMerge merge;
  MsgRecorder boxes;
  // The lower-case out.dbf is matched with the output name OUT, so the comparison ignores case.
  EXPECT_FALSE(merge.Merge(Prm(dir.path(), {"A.DBF", "out.dbf"})));
  EXPECT_EQ(boxes.Last(), QStringLiteral("Объединение файлов не выполнено\nИмя выходного файла совпадает с входным: out.dbf"));
  // The first input is readable and the second is not, so the old output must survive a failure on
  // a later file too.
  EXPECT_FALSE(merge.Merge(Prm(dir.path(), {"A.DBF", "BAD.DBF"})));
  EXPECT_TRUE(boxes.Last().contains("BAD.DBF")) << boxes.Last().toStdString();
  TPrmMerge month = Prm(dir.path(), {"A.DBF"});
  // The fraction .15 reads as month 15.
  month.Period = 2024.15;
  EXPECT_FALSE(merge.Merge(month));
  EXPECT_EQ(boxes.Last(), QStringLiteral("Объединение файлов не выполнено\nМесяц должен быть в диапазоне 1..12"));
  EXPECT_EQ(boxes.Boxes().size(), 3u);
  QFile f(dir.filePath("OUT.DBF"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), old);
  // A, OUT and BAD: a failed merge leaves no extra file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST(Sarnet, TheWindowStepsTheYearMonthListsTheFilesAndRuns) {
  QTemporaryDir dir;
  WriteFile(dir.path(), "A", {Row("Z", 1, "ПЕТРОВ", 1, "A1")});
  TfrmMnMerge w;
  w.show();
  w.dtTmPckOssidAccDt->setDate(QDate(2024, 5, 3));
  EXPECT_EQ(w.mEdYrMn->text(), QStringLiteral("2024.05"));
  // December is the edge case: a step forward must carry into the next year, and a step back must
  // undo it.
  w.mEdYrMn->setText("2023.12");
  w.YearMonthStep(true);
  EXPECT_EQ(w.mEdYrMn->text(), QStringLiteral("2024.01"));
  w.YearMonthStep(false);
  EXPECT_EQ(w.mEdYrMn->text(), QStringLiteral("2023.12"));
  EXPECT_FALSE(w.btnRun->isEnabled());
  EXPECT_FALSE(w.btnClearList->isEnabled());
  w.SetFolder(dir.path());
  // The file list fills in the background: wait for the file, select it and add it twice.
  QAbstractItemModel* files = w.lvFiles->model();
  // The wait ends after 200 rounds of 10 ms, about two seconds plus event handling, so an empty
  // list fails the test and does not hang it.
  for (int i = 0; i < 200 && files->rowCount(w.lvFiles->rootIndex()) == 0; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  ASSERT_EQ(files->rowCount(w.lvFiles->rootIndex()), 1);
  EXPECT_FALSE(w.btnAddFiles->isEnabled());
  w.lvFiles->selectionModel()->select(files->index(0, 0, w.lvFiles->rootIndex()), QItemSelectionModel::Select);
  EXPECT_TRUE(w.btnAddFiles->isEnabled());
  w.btnAddFiles->click();
  // A second click adds the same name again. Duplicates count as separate inputs, which is why the
  // single case of A comes out as IDCASE 1 and 2.
  w.btnAddFiles->click();
  EXPECT_EQ(w.memFileSelected->toPlainText(), QStringLiteral("A.DBF\nA.DBF"));
  EXPECT_TRUE(w.btnRun->isEnabled());
  EXPECT_TRUE(w.btnClearList->isEnabled());
  EXPECT_EQ(w.cmbBxDBFFileVersion->currentText(), QStringLiteral("1.0.0"));
  EXPECT_EQ(w.edFileNameOut->text(), QStringLiteral("FileResult"));
  MsgRecorder boxes;
  w.RunClick();
  EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Файл: %1/FileResult.DBF создан.").arg(dir.path())});
  TDbfTable out;
  out.Open(dir.filePath("FileResult.DBF"));
  EXPECT_EQ(out.FieldCount(), 168);
  EXPECT_EQ(Column(out, "IDCASE"), (QStringList{"1", "2"}));
  EXPECT_EQ(Column(out, "MONTH"), (QStringList{"12", "12"}));
  // Text that yields no year and month adds one message, the second in this recorder.
  w.mEdYrMn->setText("abcd.ef");
  w.RunClick();
  EXPECT_EQ(boxes.Boxes().size(), 2u);
  w.ClearListClick();
  EXPECT_FALSE(w.btnRun->isEnabled());
  QString opened;
  // OpenHelpFile returns a reference to a shared hook. The replacement captures the local variable
  // opened, so the old hook has to go back before the test ends.
  const auto old = TfrmMnMerge::OpenHelpFile();
  TfrmMnMerge::OpenHelpFile() = [&](const QString& p) { opened = p; };
  w.HelpClick();
  TfrmMnMerge::OpenHelpFile() = old;
  EXPECT_TRUE(opened.endsWith("Hlp/Sarnet.txt")) << opened.toStdString();
}

// The output name is a bare file name of the working folder: an empty name
// and names with a path are refused before anything is written.
TEST(Sarnet, OutputNameStaysInTheFolder) {
  // The working folder lies one level below the temporary root, so "../ESCAPED" would land in the
  // root, where the check at the end can see it.
  QTemporaryDir root;
  const QString dir = root.filePath("work");
  ASSERT_TRUE(QDir().mkpath(dir));
  WriteFile(dir, "A", {Row("Z", 1, "ПЕТРОВ", 1, "A1")});
  struct Case {
    QString Name;
    bool Ok;
  };
  const Case cases[] = {{"", false}, {"../ESCAPED", false}, {"sub/OUT", false}, {"..", false}, {"RESULT", true}};
  TDtMdMerge merge;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name.toStdString());
    // A recorder per case ensures that Last() cannot return the message of an earlier name.
    MsgRecorder boxes;
    TPrmMerge prm = Prm(dir, {"A.DBF"});
    prm.FileNameOut = c.Name;
    EXPECT_EQ(merge.Merge(prm), c.Ok);
    if (!c.Ok) {
      EXPECT_EQ(boxes.Last(), QStringLiteral("Объединение файлов не выполнено\nНедопустимое имя файла: %1").arg(c.Name));
    }
  }
  EXPECT_FALSE(QFile::exists(root.filePath("ESCAPED.DBF")));
  // This is the file an empty name plus the extension would have produced.
  EXPECT_FALSE(QFile::exists(dir + "/.DBF"));
  EXPECT_TRUE(QFile::exists(dir + "/RESULT.DBF"));
}
