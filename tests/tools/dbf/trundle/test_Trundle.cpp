// The DBF-to-XML converter, driven through its window over block DBFs
// written here: the names, the settings file, the run with its dialogs and
// messages, and the two prints.
#include "DMFileDBF.h"
#include "DMXML.h"
#include "DbfTable.h"
#include "FileNameXMLMaster.h"
#include "FmMnTrundle.h"
#include "IniFile.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PrmCheckXML.h"
#include "RegistryFixture.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The report templates come from the source tree, so CORVINA_SOURCE_DIR must be set for the print
// tests; unset, the path shrinks to "/Report".
QString SourceReportDir() { return QString::fromLocal8Bit(qgetenv("CORVINA_SOURCE_DIR")) + "/Report"; }

// A layout-A block DBF of the rows (dates of date-time fields as dates).
QString WriteBlockDbf(const QString& folder, const QString& name, const TRows& rows,
                      const std::function<void(std::vector<TDbfFieldDef>&)>& edit = {}) {
  // The edit callback changes the field list before the table is created, which lets a test drop a
  // column and get a file with a faulty structure.
  std::vector<TDbfFieldDef> fields = BlockDbfFields();
  if (edit) edit(fields);
  const QString path = QDir(folder).filePath(name + ".DBF");
  TDbfTable t;
  t.Create(path, fields);
  AppendBlockRows(t, rows, true);
  t.Save();
  return path;
}

// The rows of the second case follow those of the full case and carry case number 2 and another
// patient, so the two stay distinct in the run and in the prints.
TRows TwoCases() {
  TRows rows = FullCase();
  for (const QVariantMap& r : SmallCase(2, QStringLiteral("СИДОРОВ"), QStringLiteral("PAC-2"))) rows.push_back(r);
  return rows;
}

// The keys all go into the section CheckXML, in list order. UpdateFile must run before a window is
// built on this path, since the window takes its start values from the file.
void WriteIni(const QString& path, const QList<std::pair<const char*, QString>>& keys) {
  TIniFile ini(path);
  for (const auto& [k, v] : keys) ini.WriteString(QStringLiteral("CheckXML"), QLatin1String(k), v);
  ini.UpdateFile();
}

// Owns a temporary folder, the settings file in it and the window working on both. The settings
// are written first, because the window reads them as it starts. Without a reportDir the templates
// of the source tree are used.
struct TWindow {
  explicit TWindow(const QList<std::pair<const char*, QString>>& keys = {}, QString reportDir = QString()) {
    Ini = Dir.filePath("Trundle.ini");
    WriteIni(Ini, keys);
    W = new TfrmMnTrundle(nullptr, Ini, reportDir.isEmpty() ? SourceReportDir() : reportDir);
    W->DoCreate();
    W->show();
  }
  // The destructor body runs before the members are destroyed, so the window goes while the folder
  // with its settings file still exists. QTemporaryDir cannot be copied, hence neither can this
  // struct, and W is deleted once.
  ~TWindow() { delete W; }
  QTemporaryDir Dir;
  QString Ini;
  TfrmMnTrundle* W;
};

// Tests change entries by position, [1] for CustTpIndex and [5] for OssidTypeCd, so the order
// matters. The values build M250101S25016_2405013: LPUCd, the letter S for index 0, CustCd, then
// year 24, month 05, type 01 and pack 3.
const QList<std::pair<const char*, QString>> NameKeys = {
    {"LPUCd", "250101"}, {"CustTpIndex", "0"}, {"CustCd", "25016"}, {"Year", "24"},
    {"Month", "5"},      {"OssidTypeCd", "01"}, {"PackNmb", "3"}};

// Answers the check dialog: OK, or Cancel.
void AnswerCheck(bool ok, std::function<void(TfrmPrmCheckXML*)> look = {}) {
  // Call this before the click that opens the dialog, because that click does not return until the
  // dialog is answered. The handler runs after AnswerCheck has returned, so ok and look are
  // captured by value.
  OnModal<TfrmPrmCheckXML>([ok, look](TfrmPrmCheckXML* d) {
    if (look) look(d);
    (ok ? d->btnOk : d->btnCancel)->click();
  });
}

// Gives the text after the first from up to the next to. The search for to starts behind from, so
// an earlier "\r" does not cut the result. A missing from gives a null string, a missing to the
// rest of the text.
QString Between(const QString& text, const QString& from, const QString& to) {
  const int a = int(text.indexOf(from));
  if (a < 0) return QString();
  const int b = int(text.indexOf(to, a + from.size()));
  return text.mid(a + from.size(), b < 0 ? -1 : b - a - from.size());
}

}  // namespace

// ------------------------------------------------------------- names

TEST(Trundle, RuleAPadsTheMonthAndTheRecipientKindChoosesTheLetter) {
  {
    TWindow t(NameKeys);
    EXPECT_EQ(t.W->edFileNameBaseOut->text(), QStringLiteral("M250101S25016_2405013"));
    EXPECT_EQ(t.W->Settings().Month, QStringLiteral("05"));
    EXPECT_EQ(t.W->FilePrefix(), QStringLiteral("H"));
    EXPECT_EQ(t.W->cmbBxOssidType->count(), 43);
    EXPECT_EQ(t.W->cmbBxXMLFileVersion->currentText(), QStringLiteral("3.2.4"));
    // Another type: prefix, kind and name follow.
    t.W->cmbBxOssidType->setCurrentIndex(11);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it to make the window react.
    emit t.W->cmbBxOssidType->activated(11);
    EXPECT_EQ(t.W->FilePrefix(), QStringLiteral("DP"));
    EXPECT_EQ(t.W->Xml()->ReestrKind(), 4);
    // Only the type part of the name changes, from 01 to 16: 24, 05, 16, 3.
    EXPECT_EQ(t.W->edFileNameBaseOut->text(), QStringLiteral("M250101S25016_2405163"));
  }
  auto keys = NameKeys;
  // Index 1 turns the letter S into T. The unknown type 05 leaves its part out, so the tail is 24,
  // 05, 3, with no prefix and kind 0.
  keys[1].second = "1";
  keys[5].second = "05";  // not a registry type
  TWindow fund(keys);
  EXPECT_EQ(fund.W->edFileNameBaseOut->text(), QStringLiteral("M250101T25016_24053"));
  EXPECT_EQ(fund.W->cmbBxOssidType->currentIndex(), -1);
  EXPECT_EQ(fund.W->FilePrefix(), QString());
  EXPECT_EQ(fund.W->Xml()->ReestrKind(), 0);
}

TEST(Trundle, AnUnknownRecipientKindGivesNoNameAndTheRunIsRefused) {
  auto keys = NameKeys;
  // Only 0 and 1 lead to a letter in these tests; 2 leaves the name empty. The DBF itself is the
  // ordinary full case, so the missing name is what stops the run.
  keys[1].second = "2";
  TWindow t(keys);
  EXPECT_EQ(t.W->edFileNameBaseOut->text(), QString());
  const QString dbf = WriteBlockDbf(t.Dir.path(), "R1", FullCase());
  t.W->edFileNameDBF->setText(dbf);
  MsgRecorder boxes;
  t.W->RunClick();
  EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Не задано имя выходного файла")});
  EXPECT_EQ(QDir(t.Dir.path()).entryList({"*.XML"}, QDir::Files), QStringList());
  EXPECT_TRUE(t.W->btnRun->isEnabled());
}

TEST(Trundle, RuleBReadsTheFirstRowAndRuleCTakesTheFileName) {
  TWindow t(NameKeys);
  TRows rows = FullCase();
  // PLAT of the first row supplies the recipient: 72 gives T72 here, while the unchanged row of
  // SMO.DBF gives S25001.
  rows[0]["PLAT"] = "72";
  const QString fund = WriteBlockDbf(t.Dir.path(), "FUND", rows);
  t.W->SetDbfFromOpen(fund);
  EXPECT_EQ(t.W->edFileNameBaseOut->text(), QStringLiteral("M250101T72_240312"));
  EXPECT_EQ(t.W->AccDate(), QDate(2024, 3, 31));
  EXPECT_EQ(t.W->Settings().CustCd, QStringLiteral("72"));
  EXPECT_EQ(t.W->Settings().Month, QStringLiteral("03"));
  // The stored pack number stays 3 although the name built from the row ends in 12, so the name's
  // tail is not taken from this setting.
  EXPECT_EQ(t.W->Settings().PackNmb, QStringLiteral("3"));
  const QString smo = WriteBlockDbf(t.Dir.path(), "SMO", FullCase());
  t.W->SetDbfFromOpen(smo);
  EXPECT_EQ(t.W->edFileNameBaseOut->text(), QStringLiteral("M250101S25001_240312"));
  // No such file exists in the folder: leaving the field needs just the typed path, and its base
  // name becomes the output name as it stands.
  t.W->edFileNameDBF->setText(t.Dir.filePath("HM250101S25016_24031.DBF"));
  t.W->FileNameDBFExit();
  EXPECT_EQ(t.W->edFileNameBaseOut->text(), QStringLiteral("HM250101S25016_24031"));
  // A file that cannot be opened changes nothing.
  MsgRecorder boxes;
  // The failed open gives one message and keeps the 25001 read from SMO.DBF, so the settings are
  // not half changed.
  t.W->SetDbfFromOpen(t.Dir.filePath("NONE.DBF"));
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(t.W->Settings().CustCd, QStringLiteral("25001"));
}

TEST(Trundle, TheNameDialogNeedsAnExistingFileAndRebuildsTheName) {
  TWindow t(NameKeys);
  MsgRecorder boxes;
  // No dialog handler is set for these two clicks: an empty name and a missing file must each end
  // in a message before any dialog opens.
  t.W->edFileNameDBF->setText(QString());
  t.W->FileNameMasterClick();
  const QString missing = t.Dir.filePath("NONE.DBF");
  t.W->edFileNameDBF->setText(missing);
  t.W->FileNameMasterClick();
  EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Не указано имя файла"),
                                        QStringLiteral("Файл: %1 не найден!").arg(missing)}));
  t.W->edFileNameDBF->setText(WriteBlockDbf(t.Dir.path(), "R1", FullCase()));
  OnModal<TfrmFileNameXMLMaster>([](TfrmFileNameXMLMaster* d) {
    EXPECT_EQ(d->edLPUCd->text(), QStringLiteral("250101"));
    EXPECT_EQ(d->edCustCd->text(), QStringLiteral("25016"));
    // The month is 3 although the settings say 5: it comes from the DBF, while the recipient code
    // is still that of the settings.
    EXPECT_EQ(d->edMonth->text(), QStringLiteral("3"));
    d->cmbBxCustTp->setCurrentIndex(1);
    // The test never types 72. Choosing kind 1 replaces 25016 with it, and the new name is T72
    // followed by 24, 03, type 01 and the typed pack 9.
    emit d->cmbBxCustTp->activated(1);
    d->edPackNmb->setText("9");
    d->btnOk->click();
  });
  t.W->FileNameMasterClick();
  EXPECT_EQ(t.W->edFileNameBaseOut->text(), QStringLiteral("M250101T72_2403019"));
}

// ------------------------------------------------------------- settings file

TEST(Trundle, TheSettingsFileGetsItsTenKeysInOrderAndKeepsUslCdExtStom) {
  QTemporaryDir dir;
  auto keys = NameKeys;
  // Three extra keys, three outcomes: a version that is not in the list falls back to 3.2.4,
  // UslCdExtStom is kept although no control here sets it, and Obsolete disappears.
  keys << std::pair<const char*, QString>{"XMLFileVersion", "9.9.9"}
       << std::pair<const char*, QString>{"UslCdExtStom", "B01.064.003"}
       << std::pair<const char*, QString>{"Obsolete", "x"};
  {
    TWindow t(keys);
    EXPECT_EQ(t.W->cmbBxXMLFileVersion->currentText(), QStringLiteral("3.2.4"));
    // Closing the window writes the settings. The file is read inside this scope because its
    // folder is deleted together with t.
    t.W->close();
    QFile f(t.Ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList names;
    // Names are collected in file order, so the comparison checks the sequence as well as the set.
    // The section header has no "=" and is skipped.
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.contains('=')) names << QString::fromLatin1(line.left(line.indexOf('=')).trimmed());
    EXPECT_EQ(names, (QStringList{"FileNameDBF", "LPUCd", "CustTpIndex", "CustCd", "Year", "Month", "OssidTypeCd",
                                  "PackNmb", "XMLFileVersion", "UslCdExtStom"}));
    TIniFile ini(t.Ini);
    EXPECT_EQ(ini.ReadString("CheckXML", "UslCdExtStom", ""), QStringLiteral("B01.064.003"));
    EXPECT_EQ(ini.ReadString("CheckXML", "XMLFileVersion", ""), QStringLiteral("3.2.0"));  // no run
    EXPECT_EQ(ini.ReadString("CheckXML", "Month", ""), QStringLiteral("05"));
    EXPECT_EQ(ini.ReadString("CheckXML", "OssidTypeCd", ""), QStringLiteral("01"));
  }
}

// ------------------------------------------------------------- the run

TEST(Trundle, ARunWithTheCheckWritesThePairAndReportsFourTimes) {
  TWindow t(NameKeys);
  const QString dbf = WriteBlockDbf(t.Dir.path(), "R1", TwoCases());
  t.W->edFileNameDBF->setText(dbf);
  // The recorder answers Yes to the question about errors, so the run goes on to write in spite of
  // them.
  MsgRecorder boxes(true);
  AnswerCheck(true, [](TfrmPrmCheckXML* d) {
    EXPECT_EQ(d->ModeIndex(), 0);
    EXPECT_TRUE(d->chBxPrsIdDouble->isEnabled());
  });
  t.W->RunClick();
  // Both files share the base name and differ in the first letter, H or L.
  const QString h = t.Dir.filePath("HM250101S25016_2405013.XML"), l = t.Dir.filePath("LM250101S25016_2405013.XML");
  EXPECT_EQ(t.W->FileH(), h);
  EXPECT_TRUE(QFile::exists(h));
  EXPECT_TRUE(QFile::exists(l));
  // The full case lacks fields of the basic kind: the pane and the question.
  EXPECT_TRUE(t.W->ErrorPaneShown());
  EXPECT_TRUE(t.W->memErrLst->toPlainText().startsWith(QStringLiteral("Блок: 'Z'")));
  // An ASSERT, because the next line reads Boxes()[0] and the text after it assumes that a closing
  // message followed the question.
  ASSERT_GE(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].Text, QStringLiteral("При проверке обнаружены ошибки. Выполнить подготовку файла XML?"));
  const QString info = boxes.Last();
  EXPECT_TRUE(info.startsWith(QStringLiteral("Файлы: %1 и %2 успешно сформированы.\rВремя загрузки: ").arg(h, l)))
      << info.toStdString();
  for (const char* part : {"\rВремя проверки: ", "\rВремя преобразования: ", "\rОбщее время: "})
    EXPECT_TRUE(info.contains(QString::fromUtf8(part))) << part;
  EXPECT_EQ(t.W->pgBrStep->value(), 3);
  EXPECT_TRUE(t.W->btnRun->isEnabled());
  EXPECT_FALSE(t.W->btnCancel->isEnabled());
  EXPECT_FALSE(t.W->Xml()->RunFlag());
  // The tick is called directly, so the label is refreshed from the final counters without waiting
  // for the timer.
  t.W->TimerTick();
  EXPECT_EQ(t.W->lbRecord->text(), QStringLiteral("Запись: %1 из %1 (100%)").arg(t.W->Xml()->RecTotal()));
}

TEST(Trundle, AnsweringNoToTheErrorsWritesNothing) {
  TWindow t(NameKeys);
  t.W->edFileNameDBF->setText(WriteBlockDbf(t.Dir.path(), "R1", FullCase()));
  // The recorder answers No. The question must stay the only message, with no report of success
  // after it, and the pane keeps the errors on view.
  MsgRecorder boxes(false);
  AnswerCheck(true);
  t.W->RunClick();
  EXPECT_EQ(QDir(t.Dir.path()).entryList({"*.XML"}, QDir::Files), QStringList());
  EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("При проверке обнаружены ошибки. Выполнить подготовку файла XML?")});
  EXPECT_TRUE(t.W->ErrorPaneShown());
}

TEST(Trundle, CancellingTheCheckDialogStillWritesWithACheckTimeOfZero) {
  TWindow t(NameKeys);
  // With generated UUIDs the duplicate check on person ids is switched off, so its box must be
  // both disabled and unchecked.
  t.W->chBxGenUUID->setChecked(true);
  t.W->edFileNameDBF->setText(WriteBlockDbf(t.Dir.path(), "R1", FullCase()));
  MsgRecorder boxes;
  // Cancel skips the check, not the conversion. The same full case that raises the question when
  // checked gives here one information box and a check time of 00:00:00.
  AnswerCheck(false, [](TfrmPrmCheckXML* d) {
    EXPECT_FALSE(d->chBxPrsIdDouble->isEnabled());
    EXPECT_FALSE(d->chBxPrsIdDouble->isChecked());
  });
  t.W->RunClick();
  ASSERT_EQ(boxes.Boxes().size(), 1u) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Info);
  EXPECT_EQ(Between(boxes.Last(), QStringLiteral("Время проверки: "), QStringLiteral("\r")), QStringLiteral("00:00:00"));
  EXPECT_TRUE(QFile::exists(t.W->FileH()));
  EXPECT_TRUE(QFile::exists(t.W->FileL()));
  EXPECT_FALSE(t.W->ErrorPaneShown());
}

TEST(Trundle, AStructureOrLoadFailureWritesNothingAndShowsItsText) {
  TWindow t(NameKeys);
  // Removing DS0 from the field list makes a table that opens normally but fails the structure
  // check.
  const QString noDs0 = WriteBlockDbf(t.Dir.path(), "R1", FullCase(), [](std::vector<TDbfFieldDef>& f) {
    std::erase_if(f, [](const TDbfFieldDef& d) { return d.Name == QLatin1String("DS0"); });
  });
  t.W->edFileNameDBF->setText(noDs0);
  MsgRecorder boxes;
  t.W->RunClick();
  EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Обработка не выполнена\nОтсутствует поле: DS0.\r")});
  // The same file, still without DS0, now reports its code page instead, so the code page is
  // tested before the fields.
  DbfWriteLdid(noDs0, 0xC9);
  t.W->RunClick();
  EXPECT_EQ(boxes.Last(), QStringLiteral("Кодовая страница исходного файла отличается от 38 Russian OEM"));
  QFile damaged(t.Dir.filePath("BAD.DBF"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not a table");
  damaged.close();
  t.W->edFileNameDBF->setText(damaged.fileName());
  t.W->RunClick();
  EXPECT_EQ(boxes.Boxes().size(), 3u);
  EXPECT_EQ(boxes.Boxes().back().Kind, TMsgKind::Error);
  EXPECT_EQ(QDir(t.Dir.path()).entryList({"*.XML"}, QDir::Files), QStringList());
  EXPECT_TRUE(t.W->btnRun->isEnabled());
  // After three failed runs the flag is down and the button enabled, so a failure does not block
  // the next attempt.
  EXPECT_FALSE(t.W->Xml()->RunFlag());
}

TEST(Trundle, ANonNumberRowHeightIsReportedAndTheHeightKept) {
  TWindow t(NameKeys);
  t.W->edNullRowHeight->setText("4.5");
  t.W->NullRowHeightExit();
  EXPECT_DOUBLE_EQ(t.W->Xml()->NullRowHeight(), 4.5);
  MsgRecorder boxes;
  // A text that is no number is quoted in the message, and the last good value, 4.5, stays in
  // force.
  t.W->edNullRowHeight->setText("abc");
  t.W->NullRowHeightExit();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_TRUE(boxes.Last().contains("abc"));
  EXPECT_DOUBLE_EQ(t.W->Xml()->NullRowHeight(), 4.5);
}

// ------------------------------------------------------------- prints

TEST(Trundle, ThePrintsBindTheCasesAndTheAccountItems) {
  TWindow t(NameKeys);
  t.W->edFileNameDBF->setText(WriteBlockDbf(t.Dir.path(), "R1", TwoCases()));
  t.W->edNullRowHeight->setText("2");
  TRepRecorder recorder;
  RepSetRecorder(&recorder);
  int shown = 0;
  // The handler counts the reports in place of showing them, so no preview window holds up the
  // test.
  const TRepShowHandler old = RepSetShowHandler([&](TfrxReport&) { ++shown; });
  MsgRecorder boxes;
  t.W->PrintRegistryClick();
  EXPECT_EQ(recorder.TemplatePath, SourceReportDir() + "/OssidFOMS_DBF.fr3");
  const TRepRecordedLink* cases = recorder.Link("frxDBDataset");
  ASSERT_NE(cases, nullptr);
  // One row per case: two cases give two rows, all from block S, although the file holds rows of
  // other blocks too.
  ASSERT_EQ(cases->Rows.size(), 2u);
  const int block = int(cases->Fields.indexOf("BLOCK_CD"));
  for (const QVariantList& row : cases->Rows) EXPECT_EQ(row.value(block).toString(), QStringLiteral("S"));
  EXPECT_EQ(recorder.VariableAnswer("NullRowHeight"), QVariant(QStringLiteral("8")));
  // Clearing drops what the first print recorded, so the link found next belongs to the second
  // print. The pointer cases is not used after this.
  recorder.Clear();
  t.W->PrintAccItemsClick();
  EXPECT_EQ(recorder.TemplatePath, SourceReportDir() + "/OssidFOMSItm_DBF.fr3");
  const TRepRecordedLink* items = recorder.Link("frxDBDataset");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->Fields, (QStringList{"CODE_USL", "TARIF", "S_ED_COL", "S_SUMV", "QTTY"}));
  EXPECT_GE(items->Rows.size(), 2u);
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join("|").toStdString();
  // The handler and the recorder refer to locals of this test, so both are taken out before it
  // ends.
  RepSetShowHandler(old);
  RepSetRecorder(nullptr);
}

TEST(Trundle, AMissingTemplateIsNamed) {
  QTemporaryDir empty;
  // The report folder exists but is empty, and the DBF is a valid one, so the template is all that
  // is missing. Each print must name its own file.
  TWindow t(NameKeys, empty.path());
  t.W->edFileNameDBF->setText(WriteBlockDbf(t.Dir.path(), "R1", FullCase()));
  MsgRecorder boxes;
  t.W->PrintRegistryClick();
  t.W->PrintAccItemsClick();
  EXPECT_EQ(boxes.Texts(),
            (QStringList{QStringLiteral("Не удалось напечатать реестр\nФайл отчета: %1 не найден")
                             .arg(empty.filePath("OssidFOMS_DBF.fr3")),
                         QStringLiteral("Не удалось напечатать позиции счета\nФайл отчета: %1 не найден")
                             .arg(empty.filePath("OssidFOMSItm_DBF.fr3"))}));
}

TEST(Trundle, Screenshot) {
  // grab() renders the window into a pixmap; save returns false when the picture cannot be
  // written, which fails the test.
  TWindow t(NameKeys);
  EXPECT_TRUE(t.W->grab().save(ScreenshotDir() + "/trundle.png"));
}
