// Clinical-statistical groups (V023) with attributes and coefficients, the
// yearly date operations, therapy schemes (V024), staff sets and inspection
// conclusions, on a fresh database, offscreen.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>

#include "DBGridEh.h"
#include "DMRefCSG.h"
#include "DMRefMedThrSch.h"
#include "IBQuery.h"
#include "PrintQString.h"
#include "PrmDelWithRepl.h"
#include "UframeCmbBox.h"
#include "PrmDtReplace.h"
#include "RefCSG.h"
#include "RefMedPersSet.h"
#include "RefMedThrSch.h"
#include "RefResInsp.h"
#include "Screenshot.h"
#include "UnGlbVar.h"
#include "RefWindowFixture.h"

namespace {

// Fixture for the groups window and the smaller windows after it. Win is used by tests that build
// the groups window directly through OpenWin; the others open theirs by menu path and leave Win
// null.
class CsgTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // Off at the start, so ended groups are listed until a test clicks the switch.
    gPrivVar->ShowActualClinStatGrp = false;
    // Builds one INSERT. %2 occurs twice, so the number also goes into the name, and a null end
    // becomes the bare word NULL while a date is quoted: grp(3, "5", "01.01.2018", "31.12.2018")
    // gives 'Группа 5' ending on '31.12.2018'.
    const auto grp = [](int id, const char* nmb, const char* beg, const char* end) {
      return QStringLiteral("INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_NAME, CSGTP_ID, CSG_DT_BEG, CSG_DT_END) VALUES "
                            "(%1, '%2', 'Группа %2', 1, '%3', %4)")
          .arg(id).arg(QLatin1String(nmb), QLatin1String(beg),
                       end ? QStringLiteral("'%1'").arg(QLatin1String(end)) : QStringLiteral("NULL"));
    };
    // Groups 1, 2 and 3 (numbers 10, 2 and 5) have a service each, group 4 (number 7) has none,
    // and group 3 has ended. The generator is set to 100, so the first row a test appends gets the
    // key 101.
    ExecCommitted({grp(1, "10", "01.01.2019", nullptr), grp(2, "2", "01.01.2019", nullptr),
                   grp(3, "5", "01.01.2018", "31.12.2018"), grp(4, "7", "01.01.2019", nullptr),
                   "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_CD_EXT, USL_NAME, USL_IN_OSSID, USL_DT_BEG, CSG_ID) "
                   "VALUES (10, '10', 'A01', 'E01', 'Прием', 1, '01.01.2000', 1)",
                   "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_CD_EXT, USL_NAME, USL_IN_OSSID, USL_DT_BEG, CSG_ID) "
                   "VALUES (11, '11', 'A02', 'E02', 'Осмотр', 1, '01.01.2000', 2)",
                   "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_CD_EXT, USL_NAME, USL_IN_OSSID, USL_DT_BEG, CSG_ID) "
                   "VALUES (12, '12', 'A03', 'E03', 'Ended', 1, '01.01.2000', 3)",
                   "SET GENERATOR GEN_CSG_ID TO 100"});
  }
  void TearDown() override {
    // The window was built on the fixture's data module object, so it is destroyed before the base
    // class tears down.
    Win.reset();
    RefWindowTest::TearDown();
  }
  // Shows the window and waits until it is active, as focus depends on that. A failed ASSERT here
  // returns from this helper alone, not from the calling test.
  void OpenWin() {
    Win = std::make_unique<TfrmRefCSG>(nullptr, DtMdObj());
    Win->show();
    Win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Win.get()));
  }
  // Reads the numbers in dataset order and leaves the cursor at the end, so tests call Locate
  // before they use a current row.
  QStringList Numbers() {
    QStringList out;
    TDataSet* q = Win->DtMdRefCSG->IBqryCSG;
    for (q->First(); !q->Eof(); q->Next()) out << q->FieldByName("CSG_NMB")->AsString();
    return out;
  }
  std::unique_ptr<TfrmRefCSG> Win;
};

TEST_F(CsgTest, GroupsListSortAndFilter) {
  OpenWin();
  EXPECT_TRUE(Win->chBxUslLink->isChecked());
  EXPECT_EQ(Numbers(), QStringList({"2", "5", "10"}));  // linked to services, by the padded number
  Win->chBxUslLink->click();
  // With the link filter off, number 7, the group without services, joins the list. Ordered as
  // plain text, "10" would come before "2".
  EXPECT_EQ(Numbers(), QStringList({"2", "5", "7", "10"}));
  TDataSet* q = Win->DtMdRefCSG->IBqryCSG;
  ASSERT_TRUE(q->Locate("CSG_ID", 3));
  // The focused cell may be coloured differently, so the focus is taken away before the colour is
  // read.
  Win->dbgEhCSG->clearFocus();
  // RecNo counts from 1 and grid rows from 0. Group 3 is second in the list, so RecNo 2 gives row
  // 1.
  EXPECT_EQ(Win->dbgEhCSG->CellParams(q->RecNo() - 1, q->FieldByName("CSG_NAME")).Text, QColor(128, 0, 0));
  EXPECT_EQ(q->FieldByName("C_CSGTP_NAME")->AsString(), "Терапевтическая");
  Win->chBxShowDataSetActual->click();
  EXPECT_TRUE(gPrivVar->ShowActualClinStatGrp);
  // The ended number 5 drops out, while 7 stays because the link filter is still off.
  EXPECT_EQ(Numbers(), QStringList({"2", "7", "10"}));
  // The services of a group.
  ASSERT_TRUE(q->Locate("CSG_ID", 1));
  // The services dataset follows the current group: group 1 owns the service with E01.
  EXPECT_EQ(Win->DtMdRefCSG->IBqryCSGUsl->FieldByName("USL_CD_EXT")->AsString(), "E01");
}

TEST_F(CsgTest, RequiredMessagesAndCoefficientRules) {
  OpenWin();
  Win->chBxUslLink->click();  // the new group is linked to no service
  MsgRecorder boxes;
  TDtMdRefCSG* dm = Win->DtMdRefCSG;
  TDataSet* g = dm->IBqryCSG;
  g->Append();
  // Each Post stops at the first missing value, which is then filled in, so the next Post gets as
  // far as the next one. Three failures give three messages in the order of the checks, and the
  // Post after the loop succeeds. "(silent)" is what Raised returns when the user has already been
  // told by a message box.
  for (const auto& [field, text] : {std::pair{"CSG_NMB", "12"}, std::pair{"CSG_NAME", "Новая"}, std::pair{"CSGTP_ID", "2"}}) {
    EXPECT_EQ(Raised([g] { g->Post(); }), "(silent)");
    g->FieldByName(field)->SetText(text);
  }
  EXPECT_EQ(boxes.Texts(), QStringList({"Не указано значение поля '№'", "Не указано значение поля 'Наименование'",
                                        "Не указано значение поля 'Код вида КСГ'"}));
  // An unknown kind is refused on entry, not at Post, and the row can still be posted afterwards.
  EXPECT_FALSE(Raised([g] { g->FieldByName("CSGTP_ID")->SetText("9"); }).isEmpty());
  g->Post();
  EXPECT_EQ(Count("CLINSTATGRP", "WHERE CSG_NMB = '12' AND CSG_ID = 101"), 1);
  // Attributes: an unknown diagnosis is refused by the validator.
  TDataSet* a = dm->IBqryCSGAttr;
  a->Append();
  EXPECT_TRUE(Raised([a] { a->FieldByName("DSUN_CD_BEG")->SetText("Q99"); }).contains("не найдено"));
  // Drops the unfinished attribute row, so it is not left pending under the group.
  a->Cancel();
  // Coefficients: the defaults of a new row, then the required values in order.
  boxes.Clear();
  TDataSet* c = dm->IBqryCSGCf;
  c->Append();
  // A new coefficient row starts with today's date, the current year and zero coefficients.
  EXPECT_EQ(c->FieldByName("CSGCF_DT_BEG")->AsDate(), QDate::currentDate());
  EXPECT_EQ(c->FieldByName("CSGCF_VER_KSG")->AsInteger(), QDate::currentDate().year());
  for (const char* f : {"CSGCF_KSG_PG", "CSGCF_BZTSZ", "CSGCF_KOEF_Z", "CSGCF_SL_K"}) EXPECT_EQ(c->FieldByName(f)->AsFloat(), 0.0) << f;
  // These required fields have defaults, so they must be emptied before their messages can appear.
  for (const char* f : {"CSGCF_DT_BEG", "CSGCF_VER_KSG", "CSGCF_KSG_PG"}) c->FieldByName(f)->Clear();
  for (const auto& [field, text] : {std::pair{"CSGCF_DT_BEG", "01.01.2024"}, std::pair{"CSGCF_VER_KSG", "2024"},
                                    std::pair{"CSGCF_KSG_PG", "0"}}) {
    EXPECT_EQ(Raised([c] { c->Post(); }), "(silent)");
    c->FieldByName(field)->SetText(text);
  }
  EXPECT_EQ(boxes.Texts(), QStringList({"Не указано значение поля 'Дата нач'", "Не указано значение поля 'Год'",
                                        "Не указано значение поля 'Признак использования подгруппы КСГ'"}));
  c->FieldByName("CSGCF_DT_END")->SetText("31.12.2024");
  c->FieldByName("CSGCF_KOEF_Z")->SetText("1.23456");
  c->Post();
  // No service was entered, so USL_ID is stored as NULL, and the coefficient keeps its five
  // decimals.
  EXPECT_EQ(Count("CLINSTATGRPCOEFF", "WHERE CSG_ID = 101 AND USL_ID IS NULL AND CSGCF_KOEF_Z = 1.23456"), 1);
  // A row inside that period is an overlap, whatever its service; the same begin is none.
  boxes.Clear();
  c->Append();
  c->FieldByName("CSGCF_DT_BEG")->SetText("01.03.2024");
  c->FieldByName("USL_CD_JOIN")->SetText("A01");
  // 01.03.2024 lies within 01.01.2024 to 31.12.2024 of the first row. That row has no service and
  // this one has A01, yet the check still refuses it.
  EXPECT_EQ(Raised([c] { c->Post(); }), "(silent)");
  EXPECT_EQ(boxes.Texts(), QStringList{"Обнаружено пересечение дат!"});
  // The row is still being inserted after the failed Post, so changing the date is enough to try
  // again. The code A01 is stored as USL_ID 10.
  c->FieldByName("CSGCF_DT_BEG")->SetText("01.01.2024");
  c->Post();
  EXPECT_EQ(Count("CLINSTATGRPCOEFF", "WHERE CSG_ID = 101 AND USL_ID = 10"), 1);
  // The row without a service is found by "USL_ID IS NULL" when edited and deleted.
  ASSERT_TRUE(c->Locate("USL_ID", QVariant()));
  c->Edit();
  c->FieldByName("CSGCF_KOEF_U")->SetText("0.5");
  c->Post();
  EXPECT_EQ(Count("CLINSTATGRPCOEFF", "WHERE CSG_ID = 101 AND USL_ID IS NULL AND CSGCF_KOEF_U = 0.5"), 1);
  // The row for service 10 must keep its 0: the update may not spill over to the other row of the
  // same group and begin date.
  EXPECT_EQ(Count("CLINSTATGRPCOEFF", "WHERE CSG_ID = 101 AND USL_ID = 10 AND CSGCF_KOEF_U = 0"), 1);
  boxes.Clear();
  ASSERT_TRUE(c->Locate("USL_ID", QVariant()));
  // The recorder answers yes here, so the delete goes through. The message shows "?" in place of
  // the empty service code.
  c->Delete();
  EXPECT_EQ(boxes.Texts(), QStringList{"Удалить запись с Дата нач: 01.01.2024, Код услуги внутренний: ? "});
  EXPECT_EQ(Count("CLINSTATGRPCOEFF", "WHERE CSG_ID = 101"), 1);
}

TEST_F(CsgTest, YearlyDateOperations) {
  // Replaces the fixture's groups with three cases: number 12 has two open rows, number 13 has
  // three, and number 14 has one open row and one already ended.
  ExecCommitted({"DELETE FROM CLINSTATGRP",
                 "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG) VALUES (1, '12', '01.01.2023')",
                 "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG) VALUES (2, '12', '01.01.2024')",
                 "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG) VALUES (3, '13', '01.01.2022')",
                 "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG) VALUES (4, '13', '01.01.2023')",
                 "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG) VALUES (5, '13', '01.07.2024')",
                 "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG) VALUES (6, '14', '01.01.2024')",
                 "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG, CSG_DT_END) VALUES (7, '14', '01.01.2020', "
                 "'31.12.2023')"});
  // The operations are first called on a data module without a window, then through the window's
  // menu.
  TDtMdRefCSG dm(nullptr, DtMdObj());
  MsgRecorder boxes;
  // Puts all the end dates into one string, such as "1=2023-12-31,2=-", where "-" stands for NULL.
  // The inner ORDER BY fixes the order of the keys, and the cast gives the dates in year-month-day
  // form.
  const auto ends = [this] {
    return Text("SELECT LIST(CSG_ID || '=' || COALESCE(CAST(CSG_DT_END AS VARCHAR(10)), '-'), ',') FROM "
                "(SELECT * FROM CLINSTATGRP ORDER BY CSG_ID)");
  };
  // A failure changes nothing.
  {
    // Holds row 3 until the end of the block, so closing the duplicates must fail. Row 1 has to
    // stay open as well, which shows that the operation is kept or dropped as a whole.
    auto lock = LockRowsBy("UPDATE CLINSTATGRP SET CSG_NAME = 'x' WHERE CSG_ID = 3");
    EXPECT_FALSE(dm.CloseOpenDuplicates());
  }
  EXPECT_EQ(ends(), "1=-,2=-,3=-,4=-,5=-,6=-,7=2023-12-31");
  ASSERT_TRUE(dm.CloseOpenDuplicates());
  // Each open row ends on the day before the next row of its number begins: row 1 on 2023-12-31
  // because row 2 begins on 01.01.2024, and row 4 on 2024-06-30 because row 5 begins on
  // 01.07.2024. The latest row of each number stays open, and row 7 keeps its own end.
  EXPECT_EQ(ends(), "1=2023-12-31,2=-,3=2022-12-31,4=2024-06-30,5=-,6=-,7=2023-12-31");
  // The new date comes first, the old one second. Rows 2 and 6 move their begin from 01.01.2024 to
  // 01.02.2024, and rows 1 and 7, which ended on the day before the old begin, move to 31.01.2024,
  // so that no gap opens between the periods.
  ASSERT_TRUE(dm.ReplaceBeginDate(QDate(2024, 2, 1), QDate(2024, 1, 1)));
  EXPECT_EQ(Text("SELECT LIST(CSG_ID, ',') FROM (SELECT * FROM CLINSTATGRP WHERE CSG_DT_BEG = '01.02.2024' ORDER BY CSG_ID)"), "2,6");
  EXPECT_EQ(Text("SELECT LIST(CSG_ID, ',') FROM (SELECT * FROM CLINSTATGRP WHERE CSG_DT_END = '31.01.2024' ORDER BY CSG_ID)"),
            "1,7");
  EXPECT_TRUE(boxes.Texts().size() == 1) << boxes.Texts().join('|').toStdString();  // the locked row's error
  // Through the window's menu with the date dialog.
  OpenWin();
  boxes.Clear();
  ASSERT_TRUE(Win->DtMdRefCSG->IBqryCSG->Locate("CSG_ID", 2));
  // Set up before the trigger, because the dialog is modal and trigger() returns after it has
  // closed. The dialog offers the begin date of the current group, here that of group 2.
  OnModal<TfrmPrmDtReplace>([](TfrmPrmDtReplace* d) {
    EXPECT_EQ(d->windowTitle(), "Замена даты");
    EXPECT_EQ(d->dtpDtInp->date(), QDate(2024, 2, 1));
    d->dtpDtOut->setDate(QDate(2024, 3, 1));
    d->btnOk->click();
  });
  Win->mnItmReplaceDtBeg->trigger();
  EXPECT_EQ(Count("CLINSTATGRP", "WHERE CSG_DT_BEG = '01.03.2024'"), 2);
  // The day before 01.03.2024 is 29 February, since 2024 is a leap year.
  EXPECT_EQ(Count("CLINSTATGRP", "WHERE CSG_DT_END = '29.02.2024'"), 2);
  // No open duplicates are left by now; the operation still reports success.
  Win->mnItmCloseDuplicates->trigger();
  EXPECT_EQ(boxes.Last(), "Закрытие дубликатов записей завершено успешно!");
}

// Opens the window by its menu path, unlike OpenWin, which builds it directly.
TEST_F(CsgTest, MenuAndScreenshot) {
  auto* w = Open<TfrmRefCSG>("Справочник|Регламентированный|Клинико-статистическая группа (V023)");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Клинико-статистическая группа");
  SaveScreenshot(*w, "frmRefCSG");
}

// --------------------------------------------------------------- V024

TEST_F(CsgTest, TherapySchemes) {
  ExecCommitted({"INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG) VALUES (1, 'sh001', "
                 "'Схема 1', '01.01.2024')",
                 "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG, MDTHRSCH_DT_END) VALUES "
                 "(2, 'sh002', 'Схема 2', '01.01.2019', '31.12.2023')",
                 "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG) VALUES (3, 'sh003', "
                 "'Схема 3', '01.01.2019')",
                 "SET GENERATOR GEN_MDTHRSCH_ID TO 100"});
  // Set before the window opens, as its list is filtered by the working date from the start: on
  // 01.06.2023 schemes 2 and 3 are in force and scheme 1 has yet to begin.
  gPrivVar->DtWork = QDate(2023, 6, 1);
  auto* w = Open<TfrmRefMedThrSch>("Справочник|Регламентированный|Дополнительный классификационный критерий (V024)");
  ASSERT_NE(w, nullptr);
  TDataSet* q = w->DtMdRefMedThrSch->IBqryMedThrSch;
  EXPECT_TRUE(w->chBxShowDataSetActual->isChecked());
  EXPECT_EQ(q->RecordCount(), 2);  // the future one hidden
  gPrivVar->DtWork = QDate(2024, 6, 1);
  // The new working date takes effect with the refresh. On 01.06.2024 scheme 1 has begun and
  // scheme 2 has ended, so the count is again 2 but the rows differ.
  w->actRefreshDS->trigger();
  EXPECT_EQ(q->RecordCount(), 2);  // now the ended one is hidden
  w->chBxShowDataSetActual->click();
  EXPECT_EQ(q->RecordCount(), 3);
  MsgRecorder boxes;
  q->Append();
  // Emptied so that the check for a missing begin date is reached too, after those for code and
  // name.
  q->FieldByName("MDTHRSCH_DT_BEG")->Clear();
  for (const auto& [field, text] : {std::pair{"MDTHRSCH_CD", "sh004"}, std::pair{"MDTHRSCH_NAME", "Схема 4"},
                                    std::pair{"MDTHRSCH_DT_BEG", "01.01.2024"}}) {
    EXPECT_FALSE(Raised([q] { q->Post(); }).isEmpty());
    q->FieldByName(field)->SetText(text);
  }
  q->Post();
  EXPECT_EQ(Count("MEDTHRSCH", "WHERE MDTHRSCH_ID = 101"), 1);
  // The user now answers no, so Delete stops with the silent exception and scheme 1 stays for the
  // date replacement below.
  boxes.SetAnswer(false);
  ASSERT_TRUE(q->Locate("MDTHRSCH_ID", 1));
  EXPECT_EQ(Raised([q] { q->Delete(); }), "(silent)");
  EXPECT_EQ(boxes.Last(), "Удалить запись ?\rКод: sh001\rДата нач: 01.01.2024");
  // Schemes 1 and 101 begin on 01.01.2024 and both move. Scheme 2 ended on 31.12.2023, the day
  // before, so its end moves along to 29.02.2024.
  ASSERT_TRUE(w->DtMdRefMedThrSch->ReplaceDtBeg(QDate(2024, 3, 1), QDate(2024, 1, 1)));
  EXPECT_EQ(Count("MEDTHRSCH", "WHERE MDTHRSCH_DT_BEG = '01.03.2024'"), 2);
  EXPECT_EQ(Text("SELECT MDTHRSCH_DT_END FROM MEDTHRSCH WHERE MDTHRSCH_ID = 2"), "29.02.2024");
  SaveScreenshot(*w, "frmRefMedThrSch");
}

// --------------------------------------------------------------- staff sets, conclusions

TEST_F(CsgTest, StaffSetsDeleteAndLists) {
  auto glb = std::make_unique<TGlbVar>(DtMdObj());
  glb->LpuId = 1;
  // gGlbVar borrows the local object, which keeps ownership. It is set before the window opens,
  // with the LPU_ID that the three sets carry.
  gGlbVar = glb.get();
  ExecCommitted({"INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (1, 1, 'Один')",
                 "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (2, 1, 'Два')",
                 "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (3, 1, 'Три')"});
  auto* w = Open<TfrmRefMedPersSet>("Справочник|Набор медперсонала");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Набор медперсонала");
  TDataSet* q = gDtMdRef->IBqryMdPrsSet;
  ASSERT_EQ(q->RecordCount(), 3);
  MsgRecorder boxes;
  w->mnItmFindDoubles->trigger();
  w->mnItmFindIncomplete->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList({"Дубликаты не найдены!", "Неполные наборы не найдены!"}));
  // The descriptions differ and there are no duplicates, so the filter empties the list; the
  // second click brings all three back.
  w->chBxShowDouble->click();
  EXPECT_EQ(q->RecordCount(), 0);
  w->chBxShowDouble->click();
  EXPECT_EQ(q->RecordCount(), 3);
  // Three chosen with one of them as the replacement: refused before anything goes.
  boxes.Clear();
  // Select without Clear adds to the selection, so the loop ends with all three rows chosen.
  for (int r = 0; r < 3; ++r)
    w->dbgEhMdPrsSet->selectionModel()->select(w->dbgEhMdPrsSet->model()->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
  OnModal<TfrmPrmDelWithRepl>([](TfrmPrmDelWithRepl* d) {
    EXPECT_EQ(d->windowTitle(), "Параметры удаления");
    d->chBxDelWithReplace->setChecked(true);
    // All the sets are chosen for deletion, so the first entry of the replacement list is one of
    // them.
    d->cmbBxLstRepl->setCurrentIndex(0);
    d->btnOk->click();
  });
  w->actMdPrsSetDel->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"Код замены не может быть равен удаляемому коду!"});
  EXPECT_EQ(Count("MEDPERSSET"), 3);
  boxes.Clear();
  OnModal<TfrmPrmDelWithRepl>([](TfrmPrmDelWithRepl* d) {
    d->chBxDelWithReplace->setChecked(true);
    // Index -1 leaves the box without a choice although replacement is ticked.
    d->cmbBxLstRepl->setCurrentIndex(-1);
    d->btnOk->click();
  });
  w->actMdPrsSetDel->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"Код замены не указан"});
  // A failure in the middle stops the loop, and the list still follows.
  boxes.Clear();
  // By description the rows are "Два", "Один", "Три": the second one is held.
  auto lock = LockRowsBy("UPDATE MEDPERSSET SET MDPRSSET_DESCR = 'x' WHERE MDPRSSET_ID = 1");
  w->dbgEhMdPrsSet->ClearSelection();
  for (int r = 0; r < 3; ++r)
    w->dbgEhMdPrsSet->selectionModel()->select(w->dbgEhMdPrsSet->model()->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // Accepted without a replacement, so this is a plain delete.
  OnModal<TfrmPrmDelWithRepl>([](TfrmPrmDelWithRepl* d) { d->btnOk->click(); });
  w->actMdPrsSetDel->trigger();
  // Releases the held row before the table is read and the window is saved.
  lock.reset();
  EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join('|').toStdString();
  // Set 2 was deleted first, set 1 failed and set 3 was never tried, so 1 and 3 remain. Unlike
  // closing duplicates of groups, this operation keeps what was done before the failure.
  EXPECT_EQ(Text("SELECT LIST(MDPRSSET_ID, ',') FROM (SELECT * FROM MEDPERSSET ORDER BY MDPRSSET_ID)"), "1,3");
  EXPECT_EQ(q->RecordCount(), 2);
  SaveScreenshot(*w, "frmRefMedPersSet");
  // The local object is destroyed when the test ends, so the global pointer is cleared first.
  gGlbVar = nullptr;
}

TEST_F(CsgTest, InspectionConclusions) {
  ExecCommitted({"INSERT INTO RESINSP (RESIN_CD, RESIN_NAME) VALUES (1, 'Здоров')"});
  auto* w = Open<TfrmRefResInsp>("Справочник|Электронная медицинская карта|Заключение при обследовании");
  ASSERT_NE(w, nullptr);
  TDataSet* q = gDtMdRef->IBqryResInsp;
  EXPECT_EQ(q->RecordCount(), 1);
  MsgRecorder boxes;
  q->Append();
  // The value is refused on entry, before any Post.
  EXPECT_FALSE(Raised([q] { q->FieldByName("RESIN_CD")->SetText("40000"); }).isEmpty());
  // Gives up the new row, so the Delete below works on the existing conclusion 1.
  q->Cancel();
  boxes.SetAnswer(false);
  // With the answer no, Delete raises the silent exception after the question has been shown.
  EXPECT_EQ(Raised([q] { q->Delete(); }), "(silent)");
  EXPECT_EQ(boxes.Last(), "Удалить запись Заключ: 1 ?");
  SaveScreenshot(*w, "frmRefResInsp");
}

}  // namespace
