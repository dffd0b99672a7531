// The doctor list opened from the main menu, offscreen: the time-sheet
// action follows the grid's selection, three selected doctors get their
// sheets, a doctor is deleted with a replacement, services are copied.
#include "BookingFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QHeaderView>
#include <QTest>
#include <stdexcept>

#include "BookingForms.h"
#include "DBGridEh.h"
#include "DMRef.h"
#include "FieldAccess.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "PrmDelWithRepl.h"
#include "PrmDoctTimeSheet.h"
#include "RefDoct.h"
#include "RefDoctEdt.h"
#include "Screenshot.h"
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include "UframeCmbBox.h"
#include "UframeDtBegDtEnd.h"
#include <QComboBox>
#include <QLabel>
#include "AppProc.h"
#include "CheckListBox.h"
#include "ClientDataSet.h"
#include "LookupEh.h"
#include "ReportDouble.h"
#include "RepPrmCheckLst.h"
#include "UframeChLstBox.h"
#include "UnGlbVar.h"

namespace {

// Gives the tests a main window, a reference data module and a third doctor on top of the booking
// fixture. Tests reach the doctor list through the menu command, then act on its actions and on
// the modal dialogs these open, and check the outcome both in the form's datasets and by counting
// rows in the database. The handlers passed to OnModal run while a dialog is open, so much of the
// checking happens inside a call to trigger().
class RefDoctTest : public BookingTest {
protected:
  // The base fixture goes first because DtMdObj() is handed to the data module and to the main
  // window. The global gDtMdRef is set before the window exists and borrows the object that Ref
  // owns.
  void SetUp() override {
    BookingTest::SetUp();
    Ref = std::make_unique<TDtMdRef>(nullptr, DtMdObj());
    gDtMdRef = Ref.get();
    RegisterBookingForms();
    Main = std::make_unique<TfrmMnCorvina>();
    Main->DtMdObj = DtMdObj();
    // Doctor 3 brings the count to three and owns speciality row 13, which later tests move, lock
    // by a contract or delete. The department link on speciality row 12 has no end date; it is
    // what the "active" filter finds for doctor 2.
    ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (3, '103', 'Волков', 'Иван')",
                   "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (13, 3, 2)",
                   "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (12, 10, '01.01.2000')"});
  }
  // Teardown runs backwards: the window goes while the data module is still reachable, then the
  // global is cleared before its object is freed, so it never points at a dead module.
  void TearDown() override {
    Main.reset();
    gDtMdRef = nullptr;
    Ref.reset();
    BookingTest::TearDown();
  }
  // Runs the menu entry by its path, then looks for the resulting form among the main window's
  // children. A hidden form doesn't count, and null comes back when no visible one is found, so
  // callers assert on the result before using it. The window is the form's parent, which means the
  // pointer must not be used after Main is reset.
  TfrmRefDoct* OpenFromMenu() {
    for (const TMenuCmd& cmd : MenuCmdTable())
      if (QString::fromUtf8(cmd.Path) == "Справочник|Врач") Main->RunCommand(cmd);
    for (TFormBase* w : Main->findChildren<TFormBase*>())
      if (auto* r = qobject_cast<TfrmRefDoct*>(w); r && r->isVisible()) return r;
    return nullptr;
  }
  std::unique_ptr<TDtMdRef> Ref;
  std::unique_ptr<TfrmMnCorvina> Main;
};

// The steps build on each other and can't be reordered freely: the service copied to doctor 3 is
// the same row that must turn up under doctor 2 after the deletion with replacement.
TEST_F(RefDoctTest, MenuListTimeSheetsDeleteAndCopy) {
  MsgRecorder rec;
  TfrmRefDoct* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Врач");
  TDataSet* d = w->DtMdRefDoct->IBqryDoct;
  ASSERT_EQ(d->RecordCount(), 3);
  SaveScreenshot(*w, "RefDoct");
  // With no row selected the time-sheet action is off, while adding a doctor needs no selection.
  EXPECT_FALSE(w->actDoctTimeSheet->isEnabled());
  EXPECT_TRUE(w->actDoctIns->isEnabled());
  // Rows picked by their row headers.
  for (int r = 0; r < 3; ++r) Q_EMIT w->dbgEhDoct->verticalHeader()->sectionClicked(r);
  // Each header click adds its row to the selection instead of replacing the previous one, so
  // three clicks give three rows.
  EXPECT_EQ(w->dbgEhDoct->SelectedRows().size(), 3u);
  ASSERT_TRUE(w->actDoctTimeSheet->isEnabled());
  // The handler is registered before the action is triggered, because the dialog opens inside
  // trigger() and has to be answered from there.
  OnModal<TfrmPrmDoctTimeSheet>([](TfrmPrmDoctTimeSheet* p) {
    p->frameDtBegDtEnd->SetDtBeg(QDate(2020, 3, 2));
    p->frameDtBegDtEnd->SetDtEnd(QDate(2020, 3, 2));
    p->frameDtBegDtEnd->FrameEnter();
    p->btnOk->click();
  });
  w->actDoctTimeSheet->trigger();
  // Start and end are the same day, so 3 doctors x 1 day gives 3 sheets; the next check expects
  // one segment from 08:00 to 20:00 in each.
  EXPECT_EQ(Count("TIMETRACK", "WHERE TMTR_DT = '02.03.2020'"), 3);
  EXPECT_EQ(Count("TIMESEGM", "WHERE PODR_ID = 10 AND TMSGM_TM_BEG = '08:00' AND TMSGM_TM_END = '20:00'"), 3);

  // "Показать активные": only the doctor with a running link.
  w->chBxShowActive->click();
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(Val(d, "DOCT_ID").toInt(), 2);
  // The second click takes the filter off again; the steps below need doctor 3, which the filter
  // hides.
  w->chBxShowActive->click();
  ASSERT_EQ(d->RecordCount(), 3);

  // Copying services into the current doctor from a typed code.
  ExecCommitted({"INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 100, '01.01.2020')"});
  ASSERT_TRUE(d->Locate("DOCT_ID", 3));
  // The typed value is a doctor's code, not an id: 101 leads to doctor 1, who was just given
  // service 100. The target is the list's current row, hence the Locate on doctor 3 first.
  rec.QueueInput(QString("101"));
  w->actDoctUslCopy->trigger();
  EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 3 AND USL_ID = 100"), 1);

  // Deleting doctor 3 ticked with no replacement chosen: nothing deleted.
  ASSERT_TRUE(d->Locate("DOCT_ID", 3));
  OnModal<TfrmPrmDelWithRepl>([](TfrmPrmDelWithRepl* p) {
    p->chBxDelWithReplace->setChecked(true);
    // Index -1 leaves the combo box with no choice at all, which together with the ticked box is
    // the refused combination.
    p->cmbBxLstRepl->setCurrentIndex(-1);
    p->btnOk->click();
  });
  w->actDoctDel->trigger();
  EXPECT_EQ(rec.Last(), "Код замены не указан");
  EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 3"), 1);
  // Replaced by doctor 2 (the one working today): its rows move.
  OnModal<TfrmPrmDelWithRepl>([](TfrmPrmDelWithRepl* p) {
    p->chBxDelWithReplace->setChecked(true);
    // The replacement is found by surname, so the test doesn't depend on the order of the list.
    for (int i = 0; i < p->cmbBxLstRepl->count(); ++i)
      if (p->cmbBxLstRepl->itemText(i).contains("Быков")) p->cmbBxLstRepl->setCurrentIndex(i);
    p->btnOk->click();
  });
  w->actDoctDel->trigger();
  EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 3"), 0);
  // This is the service copied above, now under doctor 2. Speciality row 13 likewise keeps its own
  // id and only changes its doctor.
  EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 2 AND USL_ID = 100"), 1);
  EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCTSPC_ID = 13 AND DOCT_ID = 2"), 1);
  EXPECT_EQ(d->RecordCount(), 2);
}

// The recorder is built with false, so a question with no queued answer is taken as No; a Yes has
// to be queued just before the step that asks.
TEST_F(RefDoctTest, EditorWritesFirstAsksOnCloseOnlyForOwnFields) {
  MsgRecorder rec(false);
  TfrmRefDoct* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  // The checks live in the handler and would be skipped silently if the editor never opened. The
  // flag, asserted after the trigger, turns that into a failure.
  bool ran = false;
  // A new doctor: a page tab asks to write first; No keeps the focus on "Код:".
  OnModal<TfrmRefDoctEdt>([&](TfrmRefDoctEdt* e) {
    EXPECT_EQ(e->windowTitle(), "Новая запись");
    Q_EMIT e->PageControl->tabBar()->tabBarClicked(1);
    EXPECT_TRUE(rec.Last().startsWith("Данные еще не записаны.\rПереход к 'Расписание'")) << rec.Last().toStdString();
    EXPECT_EQ(e->focusWidget(), e->dbEdDoctCd);
    // Typed and left, as the user finishes each field.
    for (auto [ed, text] : {std::pair{e->dbEdDoctCd, "104"}, std::pair{e->dbEdDoctSurname, "Гусев"},
                            std::pair{e->dbEdDoctName, "Пётр"}}) {
      // setText() alone doesn't emit editingFinished in Qt, so the signal is sent by hand to make
      // the editor take the value as if the user had left the field.
      ed->setText(QString::fromUtf8(text));
      Q_EMIT ed->editingFinished();
    }
    // Yes writes the doctor; specialities can then be added.
    rec.QueueAnswer(true);
    Q_EMIT e->PageControl->tabBar()->tabBarClicked(0);
    ran = true;
    // The doctor is already in the database while the editor is still open. The speciality
    // appended next depends on that, since its row refers to the doctor's id.
    EXPECT_EQ(Count("DOCT", "WHERE DOCT_CD = '104' AND DOCT_SURNAME = 'Гусев'"), 1);
    EXPECT_FALSE(e->btnApply->isEnabled());
    TDataSet* s = w->DtMdRefDoct->IBqryDoctSpecEdt;
    s->Append();
    Fld(s, "MDSPC_CD_V021")->SetText("27");
    s->Post();
    // Only a detail row changed: "Применить" stays off and closing asks nothing.
    EXPECT_FALSE(e->btnApply->isEnabled());
    // Emptying the recorder here makes the check after close() speak for the closing alone, not
    // for the two earlier questions about writing first.
    rec.Clear();
    e->close();
    EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();
  });
  w->actDoctIns->trigger();
  ASSERT_TRUE(ran);
  EXPECT_EQ(Count("DOCTSPEC S INNER JOIN DOCT D ON D.DOCT_ID = S.DOCT_ID", "WHERE D.DOCT_CD = '104'"), 1);

  // An own-field change makes closing ask; No keeps the editor.
  ASSERT_TRUE(w->DtMdRefDoct->IBqryDoct->Locate("DOCT_ID", 1));
  ran = false;
  OnModal<TfrmRefDoctEdt>([&](TfrmRefDoctEdt* e) {
    EXPECT_EQ(e->windowTitle(), "Изменение");
    e->dbEdDoctSurname->setText("Акулова-Петрова");
    Q_EMIT e->dbEdDoctSurname->editingFinished();
    EXPECT_TRUE(e->btnApply->isEnabled());
    rec.Clear();
    // Nothing is queued, so the question is answered No and the editor must still be visible; the
    // page screenshots and the OK click below rely on it.
    e->close();
    EXPECT_EQ(rec.Last(), "Изменения не записаны. Закрыть все равно?");
    EXPECT_TRUE(e->isVisible());
    const char* const pages[] = {"RefDoctEdtMdSpc", "RefDoctEdtTimeTrack", "RefDoctEdtUsl"};
    for (int i = 0; i < 3; ++i) {
      e->PageControl->setCurrentIndex(i);
      SaveScreenshot(*e, pages[i]);
    }
    e->btnOk->click();
    ran = true;
  });
  w->actDoctEdt->trigger();
  ASSERT_TRUE(ran);
  EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 1 AND DOCT_SURNAME = 'Акулова-Петрова'"), 1);
  // After the save the list still stands on the edited doctor.
  EXPECT_EQ(Val(w->DtMdRefDoct->IBqryDoct, "DOCT_ID").toInt(), 1);
}

// A speciality row a contract names stays (and shows) on a plain delete;
// once nothing names it, it goes with its department link.
TEST_F(RefDoctTest, ASpecialityRowInUseIsNotDeletedPlainly) {
  // Speciality row 13 now has a contract that blocks its deletion and a department link that
  // should go along with it.
  ExecCommitted({"INSERT INTO CONTRACT (CNTRCT_ID, DOCTSPC_ID) VALUES (1, 13)",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (13, 10, '01.01.2000')"});
  MsgRecorder rec(false);
  TfrmRefDoct* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->DtMdRefDoct->IBqryDoct->Locate("DOCT_ID", 3));
  bool ran = false;
  OnModal<TfrmRefDoctEdt>([&](TfrmRefDoctEdt* e) {
    TDataSet* s = w->DtMdRefDoct->IBqryDoctSpecEdt;
    // Each deletion opens its own dialog, so the handler is registered anew on every call. The
    // unticked box asks for deletion without a replacement. A failed ASSERT inside leaves only
    // this lambda, and the caller goes on to its own checks.
    const auto plainDelete = [s] {
      ASSERT_TRUE(s->Locate("DOCTSPC_ID", 13));
      OnModal<TfrmPrmDelWithRepl>([](TfrmPrmDelWithRepl* d) {
        d->chBxDelWithReplace->setChecked(false);
        d->btnOk->click();
      });
      s->Delete();
    };
    rec.Clear();
    plainDelete();
    EXPECT_TRUE(rec.Last().contains("Для текущей записи существует зависимая запись в таблице CONTRACT."))
        << rec.Texts().join("|").toStdString();
    EXPECT_TRUE(s->Locate("DOCTSPC_ID", 13));
    // One speciality row plus one department link make 2: the refused deletion must not have taken
    // the link away either. After the contract is gone the same sum has to be 0.
    EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCTSPC_ID = 13") + Count("DOCTPODR", "WHERE DOCTSPC_ID = 13"), 2);
    ExecCommitted({"DELETE FROM CONTRACT"});
    rec.Clear();
    plainDelete();
    EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();
    EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCTSPC_ID = 13") + Count("DOCTPODR", "WHERE DOCTSPC_ID = 13"), 0);
    e->btnOk->click();
    ran = true;
  });
  w->actDoctEdt->trigger();
  ASSERT_TRUE(ran);
}

// Look-ups of the editor's columns, F2/F9/Esc on a grid row, clearing the
// end date of a department link, the category box, and "Применить" back on
// the remembered day and segment.
TEST_F(RefDoctTest, EditorLookupsKeysAndApplyReturn) {
  // Doctor 1 gets three days, with both segments on the middle one, 101. The editor opens on the
  // last day, 102, so finding 101 and segment 201 again after "Применить" can't be mistaken for
  // the opening position.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG) VALUES (200, 'U200', 'B01', "
                 "'Приём терапевта', '01.01.2000')",
                 "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 200, '01.01.2020')",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG, DOCTPODR_DT_END) VALUES (11, 10, "
                 "'01.01.2020', '31.12.2020')",
                 "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '02.03.2020', 1)",
                 "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (101, 1, '03.03.2020', 1)",
                 "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (102, 1, '04.03.2020', 1)",
                 "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END) VALUES (200, 101, '08:00', '10:00')",
                 "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END) VALUES (201, 101, '11:00', '12:00')"});
  // The global outlives this test, so its values are kept here and put back at the end. It may be
  // null, and each use is guarded.
  const QString keptCd = gGlbVar ? gGlbVar->LpuCd : QString(), keptName = gGlbVar ? gGlbVar->LpuName : QString();
  if (gGlbVar) {
    gGlbVar->LpuCd = "0101";
    gGlbVar->LpuName = "Поликлиника №1";
  }
  MsgRecorder rec(false);
  TfrmRefDoct* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->DtMdRefDoct->IBqryDoct->Locate("DOCT_ID", 1));
  TDtMdRefDoct* dm = w->DtMdRefDoct;
  bool ran = false;
  OnModal<TfrmRefDoctEdt>([&](TfrmRefDoctEdt* e) {
    if (gGlbVar) {
      EXPECT_EQ(e->lblLPUDescr->text(), "ЛПУ: 0101, Поликлиника №1");
    }
    // The category box lists the categories; choosing one edits the doctor's row.
    ASSERT_GT(e->dbLEhMedCtg->count(), 1);
    // Choosing an index in code doesn't emit activated(), which Qt reserves for the user's choice,
    // so it is emitted separately. Entry 0 is the empty one, to which the clear button returns;
    // that is why more than one entry is required.
    e->dbLEhMedCtg->setCurrentIndex(1);
    Q_EMIT e->dbLEhMedCtg->activated(1);
    EXPECT_EQ(Val(dm->IBqryDoctEdt, "MEDCTG_ID").toInt(), e->dbLEhMedCtg->itemData(1).toInt());
    e->btnMedCtgClear->click();
    EXPECT_TRUE(Fld(dm->IBqryDoctEdt, "MEDCTG_ID")->IsNull());
    EXPECT_EQ(e->dbLEhMedCtg->currentIndex(), 0);
    // Drops the category edit so that the look-ups start with the doctor's row unchanged.
    dm->IBqryDoctEdt->Cancel();

    // Look-ups: the column decides; each dialog has its caption.
    struct LookupCase {
      TDBGridEh* grid;
      const char* field;
      const char* caption;  // null: no look-up in that column
      // A code expected in the first column of the look-up; after OK the same code must stand in
      // the grid's field.
      const char* pick;
    } cases[] = {
        {e->dbgEhDoctSpec, "MDSPC_CD_V021", "Медицинская специальность", "76"},
        {e->dbgEhDoctSpec, "MDSPC_NAME", nullptr, nullptr},
        {e->dbgEhDoctPodr, "PODR_CD_JOIN", "Подразделение ЛПУ", "02"},
        {e->dbgEhDoctUsl, "USL_CD_JOIN", "Услуга для вида услуги: ", "B01"},
        {e->dbgEhDoctUsl, "DOCTU_DT_BEG", nullptr, nullptr},
    };
    for (const LookupCase& c : cases) {
      SCOPED_TRACE(c.field);
      // The services grid sits on page 2, the speciality and department grids on page 0; a grid is
      // brought to the front before it takes the focus.
      e->PageControl->setCurrentIndex(c.grid == e->dbgEhDoctUsl ? 2 : 0);
      c.grid->setFocus();
      c.grid->SetSelectedField(c.field);
      // Called directly so that the action's state reflects the column just selected. Columns
      // without a caption end at the check that the action is off.
      e->actLookupUpdate();
      EXPECT_EQ(e->actLookup->isEnabled(), c.caption != nullptr);
      if (!c.caption) continue;
      QString caption;
      QStringList offered;
      OnModal<TfrmLookupEh>([&](TfrmLookupEh* d) {
        caption = d->windowTitle();
        TDataSet* l = d->LookupDataSet();
        for (l->First(); !l->Eof(); l->Next()) offered << l->Field(0)->AsString();
        EXPECT_TRUE(l->Locate(l->Field(0)->FieldName(), c.pick));
        d->btnOk->click();
      });
      e->actLookup->trigger();
      // Only the beginning is compared, as the service look-up's caption may go on after the
      // colon.
      EXPECT_TRUE(caption.startsWith(QString::fromUtf8(c.caption))) << caption.toStdString();
      EXPECT_TRUE(offered.contains(c.pick)) << offered.join(",").toStdString();
      EXPECT_EQ(c.grid->DataSet()->FieldByName(c.field)->AsString(), c.pick);
      // The chosen code has put the row into editing; cancelling it leaves the data as it was for
      // the next case.
      c.grid->DataSet()->Cancel();
    }
    // The segment's look-ups: the doctor's departments of the day and its own specialities.
    e->PageControl->setCurrentIndex(1);
    EXPECT_EQ(Val(dm->IBqryTimeTrackEdt, "TMTR_ID").toInt(), 102);  // the last day
    // The day comes before the segment, because the segments listed are those of the current day
    // and 201 belongs to 101.
    ASSERT_TRUE(dm->IBqryTimeTrackEdt->Locate("TMTR_ID", 101));
    ASSERT_TRUE(dm->clDSTimeSegm->Locate("TMSGM_ID", 201));
    // These lists are narrower than the ones above. Department 02 and speciality 76 could be
    // picked there, but here only 01 and 27 are offered. The link to department 10 runs from
    // 01.01.2020 to 31.12.2020 and so covers this day, 03.03.2020.
    for (auto [field, expected] : {std::pair{"PODR_CD_JOIN", QStringList{"01"}}, std::pair{"MDSPC_CD_V021", QStringList{"27"}}}) {
      QStringList offered;
      OnModal<TfrmLookupEh>([&](TfrmLookupEh* d) {
        TDataSet* l = d->LookupDataSet();
        for (l->First(); !l->Eof(); l->Next()) offered << l->Field(0)->AsString();
        d->btnCancel->click();
      });
      Q_EMIT e->dbgEhTimeSegm->EditButtonClick(Fld(dm->clDSTimeSegm, field));
      EXPECT_EQ(offered, expected) << field;
    }

    // F9 edits the service row, Esc cancels it (the editor stays), F2 posts it.
    e->PageControl->setCurrentIndex(2);
    TDataSet* u = dm->IBqryDoctUslEdt;
    EXPECT_EQ(e->btnOk->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(e->btnCancel->shortcut(), QKeySequence(Qt::Key_Escape));
    QTest::keyClick(e->dbgEhDoctUsl, Qt::Key_F9);
    EXPECT_EQ(u->State(), dsEdit);
    // While a row is being edited, the buttons give up F2 and Esc so that the grid receives them.
    // If Esc still belonged to the cancel button, it would close the whole editor instead of
    // undoing the row. Once the row is back in browse state, the shortcuts return.
    EXPECT_TRUE(e->btnOk->shortcut().isEmpty());
    EXPECT_TRUE(e->btnCancel->shortcut().isEmpty());
    QTest::keyClick(e->dbgEhDoctUsl, Qt::Key_Escape);
    EXPECT_EQ(u->State(), dsBrowse);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->btnCancel->shortcut(), QKeySequence(Qt::Key_Escape));
    QTest::keyClick(e->dbgEhDoctUsl, Qt::Key_F9);
    Fld(u, "DOCTU_DT_END")->SetText("31.12.2020");
    QTest::keyClick(e->dbgEhDoctUsl, Qt::Key_F2);
    EXPECT_EQ(u->State(), dsBrowse);
    EXPECT_TRUE(e->isVisible());
    // F2 must have written the row to the database, not just ended the editing.
    EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 1 AND USL_ID = 200 AND DOCTU_DT_END = '31.12.2020'"), 1);

    // "Очистить поле" clears the link's end date.
    e->PageControl->setCurrentIndex(0);
    ASSERT_TRUE(dm->clDSDoctPodr->Locate("PODR_ID", 10));
    Q_EMIT e->dbgEhDoctPodr->EditButtonClick(Fld(dm->clDSDoctPodr, "DOCTPODR_DT_END"));
    EXPECT_TRUE(Fld(dm->clDSDoctPodr, "DOCTPODR_DT_END")->IsNull());
    // Clearing the field only changes the row being edited; the null reaches the table with this
    // Post.
    dm->clDSDoctPodr->Post();
    EXPECT_EQ(Count("DOCTPODR", "WHERE DOCTSPC_ID = 11 AND PODR_ID = 10 AND DOCTPODR_DT_END IS NULL"), 1);

    // "Применить" on "Расписание" comes back to the day and the segment.
    e->PageControl->setCurrentIndex(1);
    ASSERT_TRUE(dm->IBqryTimeTrackEdt->Locate("TMTR_ID", 101));
    ASSERT_TRUE(dm->clDSTimeSegm->Locate("TMSGM_ID", 201));
    // A change to the doctor's own field is needed here, as "Применить" is enabled by those and
    // not by detail rows.
    e->dbEdDoctPatronymic->setText("Петровна");
    Q_EMIT e->dbEdDoctPatronymic->editingFinished();
    ASSERT_TRUE(e->btnApply->isEnabled());
    e->btnApply->click();
    EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 1 AND DOCT_PATRONYMIC = 'Петровна'"), 1);
    EXPECT_EQ(Val(dm->IBqryTimeTrackEdt, "TMTR_ID").toInt(), 101);
    EXPECT_EQ(Val(dm->clDSTimeSegm, "TMSGM_ID").toInt(), 201);
    ran = true;
    e->btnCancel->click();
  });
  // A double click on the list opens the editor.
  Q_EMIT w->dbgEhDoct->doubleClicked(w->dbgEhDoct->currentIndex());
  // An EXPECT lets the test continue after a failure, so the global values below are still
  // restored.
  EXPECT_TRUE(ran);
  if (gGlbVar) {
    gGlbVar->LpuCd = keptCd;
    gGlbVar->LpuName = keptName;
  }
}

// A doctor not written yet has no departments or specialities to offer a segment.
TEST_F(RefDoctTest, SegmentLookupOfANewDoctorAsksToApplyFirst) {
  MsgRecorder rec(false);
  TfrmRefDoct* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  bool ran = false;
  OnModal<TfrmRefDoctEdt>([&](TfrmRefDoctEdt* e) {
    // Both look-up columns depend on data of a written doctor, so each must stop at the notice.
    for (const char* field : {"PODR_CD_JOIN", "MDSPC_CD_V021"}) {
      rec.Clear();
      Q_EMIT e->dbgEhTimeSegm->EditButtonClick(Fld(w->DtMdRefDoct->clDSTimeSegm, field));
      // Exactly one message is expected per click. The assertion also protects the access to the
      // first box below.
      ASSERT_EQ(rec.Boxes().size(), 1u) << field;
      EXPECT_EQ(rec.Last(), "Объект еще не создан. Для создания нажмите кнопку 'Применить'!");
      EXPECT_EQ(rec.Boxes()[0].Kind, TMsgKind::Info);
    }
    ran = true;
    e->actCancelExecute();
  });
  w->actDoctIns->trigger();
  EXPECT_TRUE(ran);
}

// "Создать услуги" offers today's services without the composite and close
// boxes and adds every ticked one; reports 48 and 49 go to the standard-report
// launcher with their templates, which names a missing one.
TEST_F(RefDoctTest, CreateServicesAndPrints) {
  // Services 200 and 201 have no end date, while 202 ended on 01.01.2001 and must not be offered,
  // which leaves the 2 expected below.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG) VALUES (200, 'U200', 'B01', "
                 "'Приём терапевта', '01.01.2000')",
                 "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG) VALUES (201, 'U201', 'B02', "
                 "'Приём педиатра', '01.01.2000')",
                 "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG, USL_DT_END) VALUES (202, "
                 "'U202', 'B03', 'Отменённая', '01.01.2000', '01.01.2001')"});
  MsgRecorder rec;
  TfrmRefDoct* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->DtMdRefDoct->IBqryDoct->Locate("DOCT_ID", 3));
  // Filled inside the handler because the dialog is finished by the time of the check. It stays 0
  // if the dialog never opens, so the comparison with 2 catches that too.
  int offered = 0;
  OnModal<TfrmRepPrmCheckLst>([&](TfrmRepPrmCheckLst* d) {
    EXPECT_FALSE(d->chBxCompositeReport->isVisible());
    EXPECT_FALSE(d->chBxCloseAfterExecute->isVisible());
    TCheckListBox* box = d->frameChLstBox->chLstBox;
    offered = box->Count();
    for (int i = 0; i < box->Count(); ++i) box->SetChecked(i, true);
    d->btnOk->click();
  });
  w->actDoctUslCreate->trigger();
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 3"), 2);
  EXPECT_EQ(rec.Last(), "Услуги сформированы успешно!");

  // Each entry ties an action to its template file and to the call expected in the report log.
  for (auto [act, file, op] : {std::tuple{w->actPrint, "DoctR1.fr3", "Vantrel.RunReport053 file="},
                               std::tuple{w->actDoctUslPrint, "RefDoctUsl.fr3", "Vantrel.RunReport054 file="}}) {
    SCOPED_TRACE(file);
    {
      // The double exists only within this block, so the calls are read before it ends. The same
      // action triggered after the block runs without it and must end in a message naming the
      // template.
      TReportDouble report(QString::fromUtf8(file));
      act->trigger();
      const QString calls = report.Calls();
      EXPECT_TRUE(calls.contains(QString::fromUtf8(op))) << calls.toStdString();
      EXPECT_TRUE(calls.contains(QString::fromUtf8(file))) << calls.toStdString();
    }
    // Clears earlier messages, so the text checked next can only come from the second trigger.
    rec.Clear();
    act->trigger();
    EXPECT_TRUE(rec.Last().contains(QString::fromUtf8(file))) << rec.Last().toStdString();
  }
}

}  // namespace
