// The simple reference windows opened from the main menu on a fresh
// database: each shows its columns and writes a row typed into its
// dataset; the units of measure and the special cases colour their ended
// rows; the lookups work in their own columns only; "Актуальные записи"
// narrows the special cases to the working date.
#include "RefWindowFixture.h"

#include <QAction>
#include <QCheckBox>

#include "DBGridEh.h"
#include "FormRegistry.h"
#include "MenuCmd.h"
#include "Screenshot.h"
#include "MnCorvina.h"
#include "MsgRecorder.h"
#include "ErrorCatcher.h"
#include "RefBookForms.h"
#include "RefDispCause.h"
#include "RefPattern.h"
#include "RefSizeQtty.h"
#include "RefSpcOccur.h"

namespace {

// The text colour expected on ended rows; the tests compare it exactly.
const QColor cMaroon(128, 0, 0);

class RefBooksTest : public RefWindowTest {
protected:
  // Builds each heading as group and title joined by a bar, such as "Вид услуги|Код", or the title
  // alone when the column has no group. The order is that of the grid's model, so a moved column
  // fails the comparison too.
  static QStringList Titles(TDBGridEh* grid) {
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
      const QString group = grid->ColumnGroup(c);
      out << (group.isEmpty() ? QString() : group + "|") + grid->ColumnTitle(c);
    }
    return out;
  }
};

TEST_F(RefBooksTest, EachWindowShowsItsColumnsAndWritesARow) {
  // Code 1 is taken here, which is why the USLGRP case below types code 2.
  ExecCommitted({"INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Поликлиника')"});
  struct Case {
    const char* path;
    const char* table;
    QStringList titles;
    // A vector of pairs keeps the order in which the fields are set.
    std::vector<std::pair<QString, QString>> typed;
  };
  // Only some columns are typed. The SIZEQTTY row, for instance, leaves out SIZE_ID, which the
  // colour test below fills by hand, and must still be accepted.
  const Case cases[] = {
      {"Справочник|Вид оплаты", "TYPEPAY",
       {"Код", "Наименование", "Требуется полис", "Начало отчетного периода|Число", "Начало отчетного периода|Месяц"},
       {{"TPP_CD", "3"}, {"TPP_NAME", "ОМС"}}},
      {"Справочник|Регламентированный|Контрацепция", "CONTR", {"Код", "Наименование"},
       {{"CONTR_CD", "2"}, {"CONTR_NAME", "Спираль"}}},
      {"Справочник|Регламентированный|Единица измерения", "SIZEQTTY",
       {"Код", "Полное наименование", "Наименование", "Код процедуры", "Дата нач", "Дата кон", "Наименование процедуры"},
       {{"SIZE_CD", "шт"}, {"SIZE_DT_BEG", "01.01.2020"}}},
      {"Справочник|Регламентированный|Особый случай (T002)", "SPCOCCURENCE",
       {"Вид услуги|Код", "Код", "Наименование", "Дата нач", "Дата кон", "Значение обязательно",
        "Снятие подозрения на ЗНО", "Подушевой норматив", "Вид услуги|Наименование"},
       {{"USLTP_ID", "1"}, {"SPCOCCUR_CD", "5"}, {"SPCOCCUR_NAME", "Случай"}, {"SPCOCCUR_DT_BEG", "01.01.2020"}}},
      {"Справочник|Регламентированный|Характер заболевания (V027)", "DSCHAR",
       {"Код", "Наименование", "Усл обознач", "Дата нач", "Дата кон"},
       {{"DSCH_CD", "1"}, {"DSCH_NAME", "Острое"}, {"DSCH_DT_BEG", "01.01.2020"}}},
      {"Справочник|Регламентированный|Цель госпитализации", "HOSPGOAL", {"Код", "Наименование"},
       {{"HSPGL_CD", "1"}, {"HSPGL_NAME", "Плановая"}}},
      {"Справочник|Возрастная категория", "CATEGAGE", {"Код", "Наименование", "Возраст нач", "Возраст кон"},
       {{"CTGAGE_CD", "1"}, {"CTGAGE_NAME", "Дети"}, {"CTGAGE_MORE_EQ", "0"}, {"CTGAGE_LESS_EQ", "17"}}},
      {"Справочник|Регламентированный|Группа услуг (V006)", "USLGRP", {"Код", "Наименование", "КФСР"},
       {{"USLGRP_CD", "2"}, {"USLGRP_NAME", "Стационар"}}},
  };
  // One recorder spans all the cases, so a box shown by any of the windows fails the check after
  // the loop.
  MsgRecorder msgs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The common base class is enough here, as the grid and the main dataset are reached through
    // it.
    TfrmRefPattern* w = Open(c.path);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Titles(w->GridEh), c.titles);
    EXPECT_TRUE(w->MainDataSet->Active());
    // The count is compared with the one before the append, so rows already in a table do not
    // matter.
    const int before = Count(c.table);
    w->MainDataSet->Append();
    // SetText takes the value as a user would type it, so the conversion is tested as well, such
    // as "01.01.2020" into a date.
    for (const auto& [field, text] : c.typed) w->MainDataSet->FieldByName(field)->SetText(text);
    ASSERT_NO_THROW(w->MainDataSet->Post());
    EXPECT_EQ(Count(c.table), before + 1);
  }
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
  // The windows that set no caption of their own keep the menu's.
  EXPECT_EQ(Open("Справочник|Вид оплаты")->windowTitle(), "Вид оплаты");
  // This window has a caption of its own, without the (T002) of its menu row.
  EXPECT_EQ(Open("Справочник|Регламентированный|Особый случай (T002)")->windowTitle(), "Особый случай");
}

TEST_F(RefBooksTest, Screenshots) {
  SaveScreenshot(*Open("Справочник|Вид оплаты"), "frmRefTypePay");
  SaveScreenshot(*Open("Справочник|Регламентированный|Особый случай (T002)"), "frmRefSpcOccur");
}

TEST_F(RefBooksTest, TheirMenuCommandsAreEnabled) {
  for (const char* caption : {"Вид оплаты", "Возрастная категория", "Единица измерения", "Особый случай (T002)",
                              "Характер заболевания (V027)", "Цель госпитализации", "Группа услуг (V006)",
                              "Предприятие", "Страховая компания (F002)"}) {
    bool enabled = false;
    // Several actions may carry the same caption, and one enabled among them is enough. A caption
    // that is not found leaves the flag false and fails.
    for (QAction* a : Main->findChildren<QAction*>())
      if (a->text() == QString::fromUtf8(caption)) enabled = enabled || a->isEnabled();
    EXPECT_TRUE(enabled) << caption;
  }
}

TEST_F(RefBooksTest, UnitsEndedBeforeTheWorkingDateAreMaroonAndTheLookupIsOnlyInTheProcedureColumn) {
  // The three units lie around the working date 01.01.2020: one has no end, one ended the day
  // before and one ends on that very day.
  ExecCommitted({"INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_DT_BEG) VALUES (1, 'a', '2019-01-01')",
                 "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_DT_BEG, SIZE_DT_END) VALUES (2, 'b', '2019-01-01', '2019-12-31')",
                 "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_DT_BEG, SIZE_DT_END) VALUES (3, 'c', '2019-01-01', '2020-01-01')"});
  auto* w = Open<TfrmRefSizeQtty>("Справочник|Регламентированный|Единица измерения");
  ASSERT_NE(w, nullptr);
  TDataSet* ds = w->MainDataSet;
  // Being current hides a row's own colour, so the first row is made current and the rows below it
  // are checked.
  ds->First();  // the current row is drawn as selected
  TField* cd = ds->FieldByName("SIZE_CD");
  // Rows count from 0, so row 1 is unit b. It ended on 31.12.2019 and is coloured, while unit c in
  // row 2 is still valid on its last day.
  EXPECT_EQ(w->GridEh->CellParams(1, cd).Text, cMaroon);
  EXPECT_NE(w->GridEh->CellParams(2, cd).Text, cMaroon);  // ends on the working date
  w->GridEh->setFocus();
  for (const auto& [field, enabled] : {std::pair{"PROCSZ_ID", true}, {"SIZE_CD", false}, {"C_PROCSZ_NAME", false}}) {
    w->GridEh->SetSelectedField(field);
    w->actLookupUpdate();
    EXPECT_EQ(w->actLookup->isEnabled(), enabled) << field;
  }
  // The size at opening is also the smallest one, so the window cannot be shrunk below it.
  EXPECT_EQ(w->minimumSize(), w->size());
}

TEST_F(RefBooksTest, SpecialCasesWithAnEndAreMaroonAndActualOnlyNarrowsToTheWorkingDate) {
  // One case has no end, one ends in 2030 and one ended in 2019. The filter and the colour treat
  // the second differently: it is still actual, yet it is coloured.
  ExecCommitted({"INSERT INTO SPCOCCURENCE (USLTP_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG) VALUES (1, '1', 'Открыт', '2019-01-01')",
                 "INSERT INTO SPCOCCURENCE (USLTP_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END) "
                 "VALUES (1, '2', 'Кончится', '2019-01-01', '2030-01-01')",
                 "INSERT INTO SPCOCCURENCE (USLTP_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END) "
                 "VALUES (1, '3', 'Кончился', '2019-01-01', '2019-06-30')"});
  auto* w = Open<TfrmRefSpcOccur>("Справочник|Регламентированный|Особый случай (T002)");
  ASSERT_NE(w, nullptr);
  TDataSet* ds = w->MainDataSet;
  // This window opens with the filter on, so only the cases with no end and with the end in 2030
  // are listed.
  EXPECT_TRUE(w->chBxShowDataSetActual->isChecked());
  EXPECT_EQ(ds->RecordCount(), 2);
  ds->First();
  TField* cd = ds->FieldByName("SPCOCCUR_CD");
  // Row 1 is case 2. Unlike the units of measure, having an end date at all is enough for the
  // colour.
  EXPECT_EQ(w->GridEh->CellParams(1, cd).Text, cMaroon);  // a future end too
  w->chBxShowDataSetActual->click();
  EXPECT_EQ(ds->RecordCount(), 3);
  // Unticking changes the set of rows, so the current row is put back to the top before the
  // colours are read by row number.
  ds->First();
  EXPECT_NE(w->GridEh->CellParams(0, cd).Text, cMaroon);  // the current row
  EXPECT_EQ(w->GridEh->CellParams(2, cd).Text, cMaroon);
  w->GridEh->setFocus();
  for (const auto& [field, enabled] : {std::pair{"USLTP_ID", true}, {"SPCOCCUR_CD", false}}) {
    w->GridEh->SetSelectedField(field);
    w->actLookupUpdate();
    EXPECT_EQ(w->actLookup->isEnabled(), enabled) << field;
  }
}

TEST_F(RefBooksTest, RemovalCausesOnTheStandardForm) {
  // The codes 1, 12 and 120 share their first digits, so typing 12 has to stop at 12 and not at 1
  // or 120.
  ExecCommitted({"INSERT INTO DISPCAUSE (DSPCS_CD, DSPCS_NAME) VALUES (1, 'Выздоровление')",
                 "INSERT INTO DISPCAUSE (DSPCS_CD, DSPCS_NAME) VALUES (5, 'Выбытие')",
                 "INSERT INTO DISPCAUSE (DSPCS_CD, DSPCS_NAME) VALUES (12, 'Смерть')",
                 "INSERT INTO DISPCAUSE (DSPCS_CD, DSPCS_NAME) VALUES (120, 'Прочее')"});
  const QString path = "Справочник|Регламентированный|Причина снятия с диспансерного учета";
  auto* w = Open<TfrmRefDispCause>(path);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Причина снятия с учета");
  EXPECT_EQ(Titles(w->dbgRef), (QStringList{"Код", "Наименование"}));
  EXPECT_EQ(w->StatusBar1->PanelText(2), "Зап: 4");
  // The dataset belongs to the shared data module and not to the window, so it can still be
  // reached after the window is closed.
  TDataSet* ds = gDtMdRef->IBqryDispCause;
  // Incremental search in the code column: "12" finds code 12; a letter is refused with a message.
  w->dbgRef->setFocus();
  w->dbgRef->SetSelectedField("DSPCS_CD");
  // While the search is on, the refresh is disabled; it comes back when the search is switched
  // off.
  w->actIncLocate->setChecked(true);
  EXPECT_FALSE(w->actRefreshDS->isEnabled());
  // Backspace with nothing typed yet must leave the search text empty.
  TypeKey(w->dbgRef, Qt::Key_Backspace);
  EXPECT_EQ(w->IncText, "");
  // The digits add up to one search text, which the status bar shows after the prompt.
  TypeKey(w->dbgRef, Qt::Key_1, "1");
  TypeKey(w->dbgRef, Qt::Key_2, "2");
  EXPECT_EQ(ds->FieldByName("DSPCS_CD")->AsInteger(), 12);
  EXPECT_EQ(w->StatusBar1->PanelText(0), w->IncPrompt + "12");
  {
    // The catcher lives only for this key press, so exactly one error has to come from the letter.
    ErrorCatcher errors;
    TypeKey(w->dbgRef, Qt::Key_A, "a");
    EXPECT_EQ(errors.Messages.size(), 1);
  }
  w->actIncLocate->setChecked(false);
  // F9 edits, the refresh waits for the post; F2 posts.
  EXPECT_TRUE(w->actRefreshDS->isEnabled());
  TypeKey(w->dbgRef, Qt::Key_F9);
  EXPECT_EQ(ds->State(), dsEdit);
  EXPECT_FALSE(w->actRefreshDS->isEnabled());
  ds->FieldByName("DSPCS_NAME")->SetText("Умер");
  TypeKey(w->dbgRef, Qt::Key_F2);
  EXPECT_EQ(ds->State(), dsBrowse);
  // The new name is read from the table, which shows that F2 saved the edit and did not merely end
  // it.
  EXPECT_EQ(Text("SELECT DSPCS_NAME FROM DISPCAUSE WHERE DSPCS_CD = 12"), "Умер");
  w->actRefreshDS->trigger();
  // The refresh rereads the rows and must come back to code 12, not to the first one.
  EXPECT_EQ(ds->FieldByName("DSPCS_CD")->AsInteger(), 12);
  w->close();
  // A dataset that cannot be opened: one error and no window.
  gDtMdRef->IBqryDispCause->SetSQL("SELECT DSPCS_CD, DSPCS_NAME FROM NO_SUCH_TABLE");
  // The window is opened from a new main window, which has to be given the data module again
  // before its menu is used.
  Main = std::make_unique<TfrmMnCorvina>();
  Main->DtMdObj = DtMdObj();
  ErrorCatcher errors;
  MsgRecorder msgs;
  EXPECT_EQ(Open<TfrmRefDispCause>(path), nullptr);
  // The failure may come as an exception or as a message box, so both are added up. Zero would be
  // a silent failure, and two would tell the user twice.
  EXPECT_EQ(errors.Messages.size() + msgs.Boxes().size(), 1u);
}

}  // namespace
