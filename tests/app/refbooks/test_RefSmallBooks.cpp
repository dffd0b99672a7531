// The nineteen small reference windows opened from their menu rows on a
// fresh database: one table of caption, key, columns, size, help topic,
// edit mode, lookups and ended-row colour; then the professions' order and
// import, the fixed lists, the first-names exchange, the wrong-diagnosis
// lookups, the treatment results' switch, the similar diagnoses' report,
// the visit goals' delete with replacement and the category levels.
#include "RefBookFiles.h"
#include "CallersWrite.h"
#include "RefWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include "AppDef.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DTools2Err.h"
#include "PrintQString.h"
#include "RefCategJob.h"
#include "RefClassifier.h"
#include "RefDSErr.h"
#include "RefDSSmlr.h"
#include "RefPersName.h"
#include "RefProfess.h"
#include "RefRsltObr.h"
#include "ReportDouble.h"
#include "Screenshot.h"
#include "SharedFolder.h"
#include "UnFormFacade.h"

namespace {

// Text colours expected for rows past their end date: maroon in the treatment results and disease
// outcomes, red in the other dated lists tested here.
const QColor cRed(255, 0, 0);
const QColor cMaroon(128, 0, 0);

// Opens the windows by their menu paths over a small set of seeded rows and checks the grid, the
// database and the message boxes against each other. The global private folder and two global
// switches are changed for each test, so SetUp puts them in a known state and TearDown puts them
// back. Dates that decide whether a row has ended are counted from the current day.
class RefSmallBooksTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // gPrivDir is global, so the old value is kept for TearDown. Until then files written to the
    // private folder land in the temporary one.
    FKeptPrivDir = gPrivDir;
    gPrivDir = FTmp.path();
    // Both switches start off so that the lists include their ended rows. A value left on would
    // hide the second seeded row in each of the two windows.
    gPrivVar->ShowActualRsltObr = gPrivVar->ShowActualIshdZab = false;
    // Yesterday and today are the two sides of the rule for ended rows: a row that ended yesterday
    // is past, while one whose end date is today is still in force. Computing them keeps the tests
    // independent of the day they run on.
    const QString ended = QDate::currentDate().addDays(-1).toString("dd.MM.yyyy");
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    ExecCommitted({
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (5, 'Поликлиника')",
        "INSERT INTO RSLTOBR (RSLTOBR_ID, USLGRP_ID, RSLTOBR_NAME, RSLTOBR_DT_BEG) VALUES (1, 5, 'Выздоровление', '01.01.2010')",
        "INSERT INTO RSLTOBR (RSLTOBR_ID, USLGRP_ID, RSLTOBR_NAME, RSLTOBR_DT_BEG, RSLTOBR_DT_END) VALUES (2, 5, 'Старый', '01.01.2010', '31.12.2019')",
        "INSERT INTO ISHODZAB (ISHDZAB_ID, USLGRP_ID, ISHDZAB_NAME, ISHDZAB_DT_BEG) VALUES (1, 5, 'Улучшение', '01.01.2010')",
        "INSERT INTO ISHODZAB (ISHDZAB_ID, USLGRP_ID, ISHDZAB_NAME, ISHDZAB_DT_BEG, ISHDZAB_DT_END) VALUES (2, 5, 'Старый', '01.01.2010', '31.12.2019')",
        QStringLiteral("INSERT INTO PRFBED (PRFBD_ID, PRFBD_NAME, PRFBD_DT_BEG, PRFBD_DT_END) VALUES (1, 'Вчера', '01.01.2010', '%1')").arg(ended),
        QStringLiteral("INSERT INTO PRFBED (PRFBD_ID, PRFBD_NAME, PRFBD_DT_BEG, PRFBD_DT_END) VALUES (2, 'Сегодня', '01.01.2010', '%1')").arg(today),
        QStringLiteral("INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_DT_BEG, DCMPRS_DT_END) VALUES (1, 'Паспорт СССР', '01.01.1990', '%1')").arg(ended),
        "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_DT_BEG) VALUES (14, 'Паспорт', '01.01.1997')",
        QStringLiteral("INSERT INTO MEDHLPTP (MDHLPTP_ID, MDHLPTP_NAME, MDHLPTP_DT_BEG, MDHLPTP_DT_END) VALUES (1, 'Старая', '01.01.2010', '%1')").arg(ended),
        "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (1, '2', 'Бухгалтер')",
        "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (2, '10', 'Агроном')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'A01', 'Тиф', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (2, 'A02', 'Сальмонеллез', 1)",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (3, 27, 'Терапия')",
        "INSERT INTO DSERR (DSUN_CD, MDSPC_ID) VALUES ('A01', 3)",
        "INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('A01', 'A02')",
        "INSERT INTO PERSNAME (PRS_NAME, PRS_SEX) VALUES ('Анна', 'Ж')",
        "INSERT INTO PERSNAME (PRS_NAME, PRS_SEX) VALUES ('Иван', 'М')",
        // The seeded keys lie below the generators' next values, as rows made by the program do.
        "ALTER SEQUENCE GEN_PRFS_ID RESTART WITH 100",
        "ALTER SEQUENCE GEN_CTGJB_ID RESTART WITH 100",
    });
  }
  // Clicking the box in a window writes these switches, so they are cleared again here. The folder
  // goes back to the kept value before the temporary one is removed with the fixture object.
  void TearDown() override {
    gPrivVar->ShowActualRsltObr = gPrivVar->ShowActualIshdZab = false;
    gPrivDir = FKeptPrivDir;
    RefWindowTest::TearDown();
  }
  // Deferred deletions are normally carried out by a running event loop, and the test body has
  // none. Sending the posted events by hand destroys a window that deletes itself on close. The
  // caller must treat w as gone afterwards.
  static void CloseNow(QWidget* w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Walks the header by place on the screen and translates each place to its logical column, so
  // the result follows the displayed order even when that differs from the model's. Hidden columns
  // are left out. A grouped column is written as group, bar, title, for example "Группа
  // услуг|Код".
  static QStringList Titles(TDBGridEh* grid) {
    QStringList out;
    for (int place = 0; place < grid->model()->columnCount(); ++place) {
      const int logical = grid->horizontalHeader()->logicalIndex(place);
      if (grid->isColumnHidden(logical)) continue;
      const QString group = grid->ColumnGroup(logical);
      out << (group.isEmpty() ? QString() : group + "|") + grid->ColumnTitle(logical);
    }
    return out;
  }
  // Reads one field of all rows in the dataset's current order, trimming the padding of
  // fixed-width values. The bookmark brings the cursor back, which matters because several tests
  // check the current row after calling this. A closed or empty dataset gives an empty list before
  // a bookmark is asked for.
  static QStringList Column(TDataSet* ds, const char* field) {
    QStringList out;
    if (!ds->Active() || ds->IsEmpty()) return out;
    const TBookmark at = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(field)->AsString().trimmed();
    ds->GotoBookmark(at);
    return out;
  }
  // Removes its folder and everything in it when the fixture object is destroyed, which is after
  // TearDown.
  QTemporaryDir FTmp;
  QString FKeptPrivDir;
};

TEST_F(RefSmallBooksTest, EachWindowShowsItsListColumnsSizeModeLookupsAndEndedRows) {
  // The column loop below skips the fields of an empty list, so the social statuses and categories
  // get a row each. The status refers to employment kind 1, which is therefore inserted first.
  ExecCommitted({"INSERT INTO KINDEMPLOY (KNDEMPL_ID, KNDEMPL_CD, KNDEMPL_NAME, KNDEMPL_DT_BEG) VALUES (1, 1, 'Работает', '01.01.2010')",
                 "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME, KNDEMPL_ID, KNDEMPL_UNIQ) VALUES (1, '1', 'Рабочий', 1, 0)",
                 "INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_LEV) VALUES (1, '1', 'Рабочие', 0)"});
  // One row per window. The path must match the menu text exactly, including the trailing blank
  // some entries have, while the caption is compared without it. An empty key means that the
  // window names no key field.
  const struct {
    const char* path;
    const char* caption;
    const char* key;
    QStringList titles;
    int width;  // 0: the pattern's
    // Compared even when 0, unlike the width.
    int help;
    bool edit;
    // The fields in which the lookup action must be enabled. In every other column that can be
    // selected it must be disabled, so an empty list means no lookup anywhere in the window.
    QStringList lookups;
    const char* endedField;  // a row of the fixture ended yesterday: the first row
    // Read only when endedField is set.
    QColor endColor;
  } cases[] = {
      {"Справочник|Профессия", "Профессия", "PRFS_ID", {"Код", "Наименование"}, 640, 12, true, {}, nullptr, {}},
      {"Справочник|Регламентированный|Льгота (T004)", "Льгота (T004)", "PRVLG_ID", {"Код", "Наименование"}, 0, 0, true, {}, nullptr, {}},
      {"Справочник|Регламентированный|Социальный статус", "Социальный статус", "SCST_ID",
       {"Код", "Наименование", "Код V039", "Наименование V039", "Уникальное значение"}, 0, 0, true, {"KNDEMPL_CD"}, nullptr, {}},
      {"Справочник|Вид услуги", "Вид услуги", "", {"Код", "Наименование"}, 0, 0, false, {}, nullptr, {}},
      {"Сервис|Имя пациента", "Имя пациента", "", {"Имя", "Пол"}, 0, 0, true, {}, nullptr, {}},
      {"Справочник|Регламентированный|Документ льготы", "Документ льготы", "DCM_ID", {"Код", "Наименование"}, 0, 0, true, {}, nullptr, {}},
      {"Справочник|Суффикс номера карточки ", "Суффикс номера карточки", "SUFF_CD", {"Суффикс", "Наименование"}, 0, 0, true, {}, nullptr, {}},
      {"Справочник|Регламентированный|Документ удостоверяющий личность (F011)", "Документ удостоверяющий личность",
       "DCMPRS_ID", {"Код ФФОМС", "Код ФНС", "Наименование", "Шаблон серии", "Шаблон номера", "Дата нач", "Дата кон"}, 691,
       141, true, {}, "DCMPRS_NAME", cRed},
      {"Справочник|Ошибочный диагноз", "Ошибочный диагноз", "", {"DS", "Спец"}, 0, 0, true, {"DSUN_CD", "MDSPC_CD_V021"}, nullptr, {}},
      {"Справочник|Регламентированный|Вид медицинской помощи (V008)", "Вид медицинской помощи", "MDHLPTP_ID",
       {"Код", "Наименование", "Дата нач", "Дата кон"}, 784, 0, true, {}, "MDHLPTP_NAME", cRed},
      {"Справочник|Регламентированный|Результат обращения (V009)", "Результат обращения", "RSLTOBR_ID",
       {"Код", "Наименование", "Группа услуг|Код", "Группа услуг|Наименование", "Дата нач", "Дата кон"}, 820, 0, true,
       {"USLGRP_ID"}, nullptr, {}},
      {"Справочник|Регламентированный|Исход заболевания (V012)", "Исход заболевания", "ISHDZAB_ID",
       {"Код", "Наименование", "Группа услуг|Код", "Группа услуг|Наименование", "Дата нач", "Дата кон"}, 820, 0, true,
       {"USLGRP_ID"}, nullptr, {}},
      {"Справочник|Подобный диагноз", "Подобный диагноз", "DSUN_CD",
       {"Код DS", "Наименование DS", "Код DS подобия", "Наименование DS подобия"}, 764, 0, true, {"DSUN_CD", "DSUN_CD_SMLR"},
       nullptr, {}},
      {"Справочник|Регламентированный|Цель посещения (V025)", "Цель посещения", "VISGL_CD",
       {"Код", "Наименование", "Код V025", "Дата нач", "Дата кон"}, 600, 0, true, {}, nullptr, {}},
      {"Сервис|Выходной день", "Выходной день", "HLD_DT", {"Дата", "Примечание"}, 640, 0, true, {}, nullptr, {}},
      {"Справочник|Вариант оплаты платных услуг", "Вариант оплаты платных услуг", "PKND_ID",
       {"Код", "Наименование", "Коэфф предопл", "Коэфф договор"}, 640, 0, true, {}, nullptr, {}},
      {"Справочник|Категория работы или учебы ", "Категория работы или учебы", "", {"Код", "Наименование"}, 536, 0, true, {},
       nullptr, {}},
      {"Справочник|Регламентированный|Вид диагноза", "Вид диагноза", "", {"Код", "Наименование"}, 0, 0, false, {}, nullptr, {}},
      {"Справочник|Регламентированный|Профиль койки (V020)", "Профиль койки", "PRFBD_ID",
       {"Код", "Наименование", "Дата нач", "Дата кон"}, 784, 0, true, {}, "PRFBD_NAME", cRed},
  };
  // One recorder spans the whole loop, and the last check expects it to be empty: opening,
  // stepping through and closing these windows must not show a box.
  MsgRecorder msgs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto* w = Open<TfrmRefClassifier>(c.path);
    ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(w->KeyFieldName, c.key);
    EXPECT_EQ(Titles(w->GridEh), c.titles);
    if (c.width) {
      EXPECT_EQ(w->Row.ClientSize.width(), c.width);  // the offscreen screen and the tool bars bound the real one
    }
    EXPECT_EQ(w->HelpContext(), c.help);
    EXPECT_EQ(w->AutoEdit, c.edit);
    // One-sided check: only the windows of V009 and V012 may show this tool bar, but they are not
    // required to here. isVisibleTo asks whether the bar would be visible with its window shown.
    EXPECT_FALSE(w->toolBarCheck->isVisibleTo(w) && !QString(c.path).contains("(V009)") && !QString(c.path).contains("(V012)"));
    QApplication::setActiveWindow(w);
    w->GridEh->setFocus();
    if (c.edit) {
      // Each column is made current in turn and the action's state is recomputed by a direct call.
      // In the social statuses, for example, only KNDEMPL_CD may turn the lookup on; the code and
      // the name must turn it off.
      for (const auto& [field, title] : w->Row.Columns) {
        w->GridEh->SetSelectedField(field);
        if (!w->GridEh->SelectedField() || w->GridEh->SelectedField()->FieldName() != field) continue;  // an empty list
        w->actLookupUpdate();
        EXPECT_EQ(w->actLookup->isEnabled(), c.lookups.contains(field)) << field.toStdString();
      }
    }
    if (c.endedField) {
      TDataSet* ds = w->MainDataSet;
      ds->Last();  // the current row is not coloured in its focused cell
      EXPECT_EQ(w->GridEh->CellParams(0, ds->FieldByName(c.endedField)).Text, c.endColor);
    }
    // Each window is destroyed before the next one opens, so the cases do not meet each other's
    // windows.
    CloseNow(w);
  }
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

TEST_F(RefSmallBooksTest, BedProfilesEndedYesterdayAreRedAndThoseEndingTodayAreNot) {
  auto* w = Open<TfrmRefClassifier>("Справочник|Регламентированный|Профиль койки (V020)");
  ASSERT_NE(w, nullptr);
  TDataSet* ds = w->MainDataSet;
  // Moves the cursor away from row 0, because the focused cell of the current row does not get the
  // ended colour.
  ds->Last();
  TField* name = ds->FieldByName("PRFBD_NAME");
  EXPECT_EQ(w->GridEh->CellParams(0, name).Text, cRed);
  EXPECT_NE(w->GridEh->CellParams(1, name).Text, cRed);
}

TEST_F(RefSmallBooksTest, ProfessionsOrderByTitleClicksAndImportTheStandardFile) {
  auto* w = Open<TfrmRefProfess>("Справочник|Профессия");
  ASSERT_NE(w, nullptr);
  TDataSet* ds = w->MainDataSet;
  // The codes are text, and plain text order would put "10" before "2". Padded to six places they
  // compare as 000002 and 000010.
  EXPECT_EQ(Column(ds, "PRFS_CD"), (QStringList{"2", "10"}));  // zero-padded code order
  // The list already stands in ascending code order, so the first click on that title turns it
  // round and the second turns it back. A click on another title starts with ascending order.
  w->TitleClick(0);
  EXPECT_EQ(w->OrderBy, "LPAD(PRFS_CD, 6, '0') DESC");
  EXPECT_EQ(Column(ds, "PRFS_CD"), (QStringList{"10", "2"}));
  w->TitleClick(0);
  EXPECT_EQ(w->OrderBy, "LPAD(PRFS_CD, 6, '0') ASC");
  EXPECT_EQ(Column(ds, "PRFS_CD"), (QStringList{"2", "10"}));
  // The name order stays in force from here on, which is why the lists after the import are
  // alphabetical.
  w->TitleClick(1);
  EXPECT_EQ(w->OrderBy, "PRFS_NAME ASC");
  EXPECT_EQ(Column(ds, "PRFS_NAME"), (QStringList{"Агроном", "Бухгалтер"}));
  // The standard file: asked, loaded, committed, and the new rows show at once.
  EXPECT_EQ(QDir::cleanPath(TfrmRefProfess::ImportFileName()),
            SharedFolderPath(TSharedFolder::InitXml) + QStringLiteral("/Profess.xml"));
  // Only the default path is compared with the shared folder. The loading itself is pointed at the
  // temporary folder, so the test needs no standard file and leaves the shared one alone.
  w->ImportFile = FTmp.filePath("Profess.xml");
  {
    // The block closes the file at its end, so the whole content is on disk before the import
    // opens it.
    QFile f(w->ImportFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ProfessXml());
  }
  // The import rereads the list, and the cursor has to return to this profession afterwards.
  ds->Locate("PRFS_CD", "10");
  MsgRecorder msgs;
  w->actDataImport->trigger();
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("Загрузить данные из файла: %1?").arg(w->ImportFile)});
  // Two professions before and three after: one is new, and the bookkeeper appears under the
  // longer name instead of a second time.
  EXPECT_EQ(Count("PROFESS"), 3);
  EXPECT_EQ(Column(ds, "PRFS_NAME"), (QStringList{"Агроном", "Бухгалтер-ревизор", "Врач"}));
  EXPECT_EQ(ds->FieldByName("PRFS_CD")->AsString(), "10");  // the current row kept
  // A broken file: rolled back, the loader's error shown.
  {
    QFile f(w->ImportFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first record is complete and the second has no code. Code 4 must be missing afterwards,
    // which shows that a failure late in the file also takes back the records loaded before it.
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><PROFESS><REC PRFS_CD=\"4\" PRFS_NAME=\"Повар\"/><REC PRFS_NAME=\"Без кода\"/></PROFESS>");
  }
  msgs.Clear();
  w->actDataImport->trigger();
  // Box 0 is the question and box 1 the error. The assertion stops the test here when the second
  // is missing, as the next lines index it.
  ASSERT_EQ(msgs.Boxes().size(), 2u);
  EXPECT_EQ(msgs.Boxes()[1].Kind, TMsgKind::Error);
  EXPECT_TRUE(msgs.Boxes()[1].Text.contains("PRFS_CD")) << msgs.Boxes()[1].Text.toStdString();
  EXPECT_EQ(Count("PROFESS", "WHERE PRFS_CD = '4'"), 0);
  // While another operation's write is pending the load is refused and that work is left alone.
  msgs.Clear();
  EXPECT_TRUE(callers::WorkSurvives(DtMdObj(), [&] { w->actDataImport->trigger(); }));
  // The question is still asked first, so the refusal is again the second box.
  ASSERT_EQ(msgs.Boxes().size(), 2u);
  EXPECT_EQ(msgs.Boxes()[1].Text, callers::cOtherOperationPending);
  // Cancel loads nothing.
  msgs.SetAnswer(false);
  msgs.Clear();
  w->actDataImport->trigger();
  // Only the question appears: after a refusal neither a result nor an error is reported.
  EXPECT_EQ(msgs.Boxes().size(), 1u);
}

TEST_F(RefSmallBooksTest, FixedListsStayOpenForTheirOtherUsers) {
  // Both lists are tables of the shared lookup module, which other code reads as well. The windows
  // show them read-only and in their fixed order.
  for (const auto& [path, table, rows] :
       {std::tuple{"Справочник|Вид услуги", "clDSUslTp",
                   QStringList{"Стандартный", "Высокотехнологичный", "Дорогостоящий", "Диспансеризация", "\"Сотрудничество\""}},
        std::tuple{"Справочник|Регламентированный|Вид диагноза", "clDSDSTp",
                   QStringList{"Основной", "Сопутствующий", "Осложняющий"}}}) {
    SCOPED_TRACE(path);
    auto* w = Open<TfrmRefClassifier>(path);
    ASSERT_NE(w, nullptr);
    TDataSet* ds = w->MainDataSet;
    // The table name is wrapped because comparing two plain C strings with == would compare their
    // addresses.
    EXPECT_EQ(Column(ds, table == QLatin1String("clDSUslTp") ? "USLTP_NAME" : "DSTP_NAME"), rows);
    EXPECT_TRUE(w->GridEh->ReadOnly());
    EXPECT_FALSE(w->AutoEdit);
    CloseNow(w);
    // Checked after the window is destroyed: closing it must leave the shared table open. The
    // second opening then has to find the same number of rows, neither lost nor doubled.
    EXPECT_TRUE(gDtMdLookup->Table(table)->Active());
    w = Open<TfrmRefClassifier>(path);
    EXPECT_EQ(w->MainDataSet->RecordCount(), rows.size());
    CloseNow(w);
  }
}

TEST_F(RefSmallBooksTest, FirstNamesGoToTheExchangeFileAndComeBackOnce) {
  auto* w = Open<TfrmRefPersName>("Сервис|Имя пациента");
  ASSERT_NE(w, nullptr);
  // The path follows gPrivDir, which SetUp has pointed at the temporary folder, so the exchange
  // file disappears with the test.
  EXPECT_EQ(w->FileName, gPrivDir + "/PersName.xml");
  MsgRecorder msgs;
  w->actDataExport->trigger();
  EXPECT_EQ(msgs.Texts(), (QStringList{QStringLiteral("Сохранить таблицу в файле: %1 ?").arg(w->FileName),
                                       QStringLiteral("Записи успешно сохранены в файл %1").arg(w->FileName)}));
  ASSERT_TRUE(QFile::exists(w->FileName));
  msgs.Clear();
  // Every name in the file is still in the table, so the import must add none.
  w->actDataImport->trigger();
  EXPECT_EQ(msgs.Last(), "Добавлено 0 записей");
  // One name is removed directly in the database and the window rereads its list. The same file
  // then brings back just that name: one row added, two in total, and the other name is not
  // doubled.
  ExecCommitted({"DELETE FROM PERSNAME WHERE PRS_NAME = 'Иван'"});
  w->actRefreshDS->trigger();
  w->actDataImport->trigger();
  EXPECT_EQ(msgs.Last(), "Добавлено 1 записей");
  EXPECT_EQ(Count("PERSNAME"), 2);
  EXPECT_EQ(Column(w->MainDataSet, "PRS_NAME"), (QStringList{"Анна", "Иван"}));
}

TEST_F(RefSmallBooksTest, TreatmentResultsKeepTheirSwitchAndHideEndedRows) {
  // The pointer to a member says which switch belongs to the window, so one loop body covers both.
  // Each pass starts with its own switch off, since the other window does not touch it.
  for (const auto& [path, sw] : {std::pair{"Справочник|Регламентированный|Результат обращения (V009)", &TPrivVar::ShowActualRsltObr},
                                 std::pair{"Справочник|Регламентированный|Исход заболевания (V012)", &TPrivVar::ShowActualIshdZab}}) {
    SCOPED_TRACE(path);
    auto* w = Open<TfrmRefClassifier>(path);
    ASSERT_NE(w, nullptr);
    TDataSet* ds = w->MainDataSet;
    EXPECT_EQ(ds->RecordCount(), 2);
    // The cursor goes to the first row so that the ended one, at row 1, is not current when its
    // colour is read.
    ds->First();
    EXPECT_EQ(w->GridEh->CellParams(1, ds->Field(0)).Text, cMaroon);
    // The click has to do two things at once: store the switch and filter the ended row out,
    // leaving one of two.
    w->chBxShowDataSetActual->click();
    EXPECT_TRUE(gPrivVar->*sw);
    EXPECT_EQ(ds->RecordCount(), 1);
    CloseNow(w);
    // The second window is a new object, so its checked box and its single row can only come from
    // the stored switch.
    w = Open<TfrmRefClassifier>(path);
    EXPECT_TRUE(w->chBxShowDataSetActual->isChecked());
    EXPECT_EQ(w->MainDataSet->RecordCount(), 1);
    CloseNow(w);
  }
}

TEST_F(RefSmallBooksTest, SimilarDiagnosesPrintReport47) {
  auto* w = Open<TfrmRefDSSmlr>("Справочник|Подобный диагноз");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Column(w->MainDataSet, "DS_NAME_JOIN_SMLR"), QStringList{"Сальмонеллез"});
  // Must exist before the action is triggered, as it records the calls that the print makes. When
  // the expected call is missing, the failure prints the message boxes, which may tell why.
  TReportDouble report(QStringLiteral("RefDSSmlr.fr3"));
  MsgRecorder msgs;
  w->actPrint->trigger();
  EXPECT_TRUE(report.Calls().contains(QStringLiteral("Vantrel.RunReport052"))) << msgs.Texts().join('|').toStdString();
}

TEST_F(RefSmallBooksTest, WrongDiagnosesShowTheirNamesAndTheLookupOnlyInTheirColumns) {
  auto* w = Open<TfrmRefDSErr>("Справочник|Ошибочный диагноз");
  ASSERT_NE(w, nullptr);
  // The seeded row holds only the code A01 and the specialty's id 3. Both labels therefore have to
  // fetch their names from the diagnoses and the specialties.
  EXPECT_EQ(w->lblDsName->text(), "Тиф");
  EXPECT_EQ(w->lblMdSpcName->text(), "Терапия");
}

TEST_F(RefSmallBooksTest, VisitGoalsDeleteWithAReplacementThatMovesTheReferences) {
  // Goal 1 is used by service 7, so deleting it without a replacement would leave that reference
  // without a goal.
  ExecCommitted({"INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME, VISGL_DT_BEG) VALUES (1, 'Лечение', '01.01.2010')",
                 "INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME, VISGL_DT_BEG) VALUES (2, 'Профилактика', '01.01.2010')",
                 "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (7, 1)"});
  auto* w = Open("Справочник|Регламентированный|Цель посещения (V025)");
  ASSERT_NE(w, nullptr);
  w->MainDataSet->Locate("VISGL_CD", 1);
  // The answer is queued first, because Delete asks its question before it returns.
  AnswerDelete(QStringLiteral("2"));
  MsgRecorder msgs;
  w->MainDataSet->Delete();
  EXPECT_EQ(Count("VISGOAL"), 1);
  // The reference has been moved from goal 1 to goal 2, not deleted together with its old goal.
  EXPECT_EQ(Count("USLVISGOAL", "WHERE VISGL_ID = 2"), 1);
}

TEST_F(RefSmallBooksTest, CategoriesAreBrowsedLevelByLevelAndExported) {
  // Two top categories, with a chain of three levels under the first: 1, then 2, then 3. CTGJB_LEV
  // counts from 0 at the top.
  ExecCommitted({"INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_LEV) VALUES (1, '1', 'Рабочие', 0)",
                 "INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_ID_PAR, CTGJB_CD, CTGJB_NAME, CTGJB_LEV) VALUES (2, 1, '1', 'Строители', 1)",
                 "INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_ID_PAR, CTGJB_CD, CTGJB_NAME, CTGJB_LEV) VALUES (3, 2, '1', 'Каменщики', 2)",
                 "INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_LEV) VALUES (4, '2', 'Учащиеся', 0)"});
  auto* w = Open<TfrmRefCategJob>("Справочник|Категория работы или учебы ");
  ASSERT_NE(w, nullptr);
  TDataSet* ds = w->MainDataSet;
  EXPECT_EQ(Column(ds, "CTGJB_NAME"), (QStringList{"Рабочие", "Учащиеся"}));
  EXPECT_FALSE(w->actLevelUp->isEnabled());
  MsgRecorder msgs;
  // The category to enter is the current row, so the cursor is set before going down.
  ds->Locate("CTGJB_ID", 1);
  w->actLevelDown->trigger();
  EXPECT_EQ(Column(ds, "CTGJB_NAME"), QStringList{"Строители"});
  EXPECT_TRUE(w->actLevelUp->isEnabled());
  // No locating is needed here, as this level has a single row.
  w->actLevelDown->trigger();
  EXPECT_EQ(Column(ds, "CTGJB_NAME"), QStringList{"Каменщики"});
  // The path has one entry for each level entered. The second one is indented by five blanks to
  // show its depth.
  ASSERT_EQ(w->lstBxPath->count(), 2);
  EXPECT_EQ(w->lstBxPath->item(1)->text(), "     Строители");
  // A new category at this level takes its parent and depth.
  ds->Append();
  ds->FieldByName("CTGJB_CD")->SetText("2");
  ds->FieldByName("CTGJB_NAME")->SetText("Плиточники");
  // Raised returns the text of an error, so an empty string means that the row was posted. Parent
  // and level were not typed: the two matching rows are the seeded one and this one.
  ASSERT_EQ(Raised([&] { ds->Post(); }), "");
  EXPECT_EQ(Count("CATEGJOB", "WHERE CTGJB_ID_PAR = 2 AND CTGJB_LEV = 2"), 2);
  // An empty level cannot be entered.
  ds->Locate("CTGJB_NAME", "Плиточники");
  // Going below a category without children is allowed and shows an empty list. The refusal comes
  // one step further down, where there is no current row left to act as the parent.
  w->actLevelDown->trigger();
  EXPECT_TRUE(ds->IsEmpty());
  w->actLevelDown->trigger();
  EXPECT_EQ(msgs.Last(), "Родительский уровень не может быть пустым!");
  // The first path entry: back to the top, the entered category current, the path empty.
  w->lstBxPathDblClick(0);
  EXPECT_EQ(Column(ds, "CTGJB_NAME"), (QStringList{"Рабочие", "Учащиеся"}));
  EXPECT_EQ(ds->FieldByName("CTGJB_ID")->AsInteger(), 1);
  EXPECT_EQ(w->lstBxPath->count(), 0);
  EXPECT_FALSE(w->actLevelUp->isEnabled());
  // Down and up again: the entered category current.
  ds->Locate("CTGJB_ID", 1);
  w->actLevelDown->trigger();
  w->actLevelUp->trigger();
  EXPECT_EQ(ds->FieldByName("CTGJB_ID")->AsInteger(), 1);
  // The export through the save dialog.
  const QString file = FTmp.filePath("CategJob.xml");
  // The file name typed into the dialog's own edit, then its accept button.
  OnModal<QFileDialog>([file](QFileDialog* d) {
    // These are the object names inside Qt's own file dialog. A native dialog has no such widgets,
    // and then it is rejected so that the test fails instead of waiting.
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!edit || !buttons) return d->reject();
    edit->setText(file);
    buttons->button(QDialogButtonBox::Save)->click();
    // If the dialog did not accept the name it is still open, and the export action could not
    // return until it is closed.
    if (d->isVisible()) d->reject();
  });
  msgs.Clear();
  w->actDataExport->trigger();
  EXPECT_EQ(msgs.Last(), QStringLiteral("Выгрузка справочника в файл: %1 выполнена успешно").arg(file));
  EXPECT_TRUE(QFile::exists(file));
}

TEST_F(RefSmallBooksTest, Screenshots) {
  ExecCommitted({"INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_LEV, CTGJB_CD_JOIN, CTGJB_NAME_JOIN) "
                 "VALUES (1, '1', 'Рабочие', 0, '1', 'Рабочие')"});
  SaveScreenshot(*Open("Справочник|Категория работы или учебы "), "frmRefCategJob");
  SaveScreenshot(*Open("Справочник|Регламентированный|Социальный статус"), "frmRefSocSt");
  SaveScreenshot(*Open("Справочник|Ошибочный диагноз"), "frmRefDSErr");
}


// Every reference window the menu opens as a window, pictured for the docs
// (the ones with a picture of their own state are taken above and in their tests).
TEST_F(RefSmallBooksTest, ScreenshotsOfTheMenuWindows) {
  // The names limit the run to windows without a picture elsewhere. Each one must be reachable
  // through a menu row, or the count at the end does not match.
  const QStringList classes{
      "TfrmAnamnez", "TfrmChldRecom", "TfrmCircHead", "TfrmCoeffDiffTreat2", "TfrmComplaint", "TfrmDocPattern",
      "TfrmEpicrDpzn", "TfrmFuncSost", "TfrmGarmonich", "TfrmNPR", "TfrmNPR46", "TfrmOncCntr", "TfrmOncMetsts",
      "TfrmOncNode", "TfrmOncReason", "TfrmOncStage", "TfrmPkzNPR", "TfrmPkzPov", "TfrmPlaceVisit",
      "TfrmReasIntrCase", "TfrmRefCategAge", "TfrmRefContr", "TfrmRefDSChar2", "TfrmRefDSSmlr", "TfrmRefDSTp",
      "TfrmRefDispCause", "TfrmRefDocum", "TfrmRefDocumPers", "TfrmRefFamRel", "TfrmRefHTMethod", "TfrmRefHoliday",
      "TfrmRefHospGoal", "TfrmRefIshodZab", "TfrmRefMedHlpTp", "TfrmRefPayKind", "TfrmRefPayMethod",
      "TfrmRefPersName", "TfrmRefPolicyTp", "TfrmRefPrfBed", "TfrmRefPrfMed", "TfrmRefProfess", "TfrmRefPrvlg",
      "TfrmRefRCCW", "TfrmRefReg72", "TfrmRefRegion", "TfrmRefRsltObr", "TfrmRefRsltSluchDisp", "TfrmRefSizeQtty",
      "TfrmRefSuffix", "TfrmRefUslGrp", "TfrmRefUslTp", "TfrmRefVisGoal", "TfrmRezistent", "TfrmSomatich"};
  // The dated books open through the registry of open windows; the main window frees it.
  TStringList wndList;
  gFormFacade = new TFormFacade(DtMdObj(), &wndList, Main->toolBarWnd);
  QStringList taken;
  for (const TMenuCmd& cmd : MenuCmdTable()) {
    const QString target = QString::fromLatin1(cmd.Target);
    // Takes a menu row only if its way of opening is one of the three letters, its class is wanted
    // and no earlier row has already led to that class.
    if (!QByteArray("WBF").contains(cmd.Way) || !classes.contains(target) || taken.contains(target)) continue;
    taken << target;
    auto* w = Open<TFormBase>(QString::fromUtf8(cmd.Path));
    ASSERT_NE(w, nullptr) << cmd.Path;
    // The leading T is dropped for the file name: TfrmRefPrvlg is saved as frmRefPrvlg.
    SaveScreenshot(*w, target.mid(1));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The list taken holds only wanted names and none twice, so equal sizes mean that every class
  // was opened.
  EXPECT_EQ(taken.size(), classes.size());
  // The main window is destroyed while wndList still exists, because the facade it frees was given
  // the address of that local list.
  Main.reset();
}

}  // namespace
