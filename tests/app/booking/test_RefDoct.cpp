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

namespace {

class RefDoctTest : public BookingTest {
protected:
  void SetUp() override {
    BookingTest::SetUp();
    Ref = std::make_unique<TDtMdRef>(nullptr, DtMdObj());
    gDtMdRef = Ref.get();
    RegisterBookingForms();
    Main = std::make_unique<TfrmMnCorvina>();
    Main->DtMdObj = DtMdObj();
    ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (3, '103', 'Волков', 'Иван')",
                   "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (13, 3, 2)",
                   "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (12, 10, '01.01.2000')"});
  }
  void TearDown() override {
    Main.reset();
    gDtMdRef = nullptr;
    Ref.reset();
    BookingTest::TearDown();
  }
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

TEST_F(RefDoctTest, MenuListTimeSheetsDeleteAndCopy) {
  MsgRecorder rec;
  TfrmRefDoct* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Врач");
  TDataSet* d = w->DtMdRefDoct->IBqryDoct;
  ASSERT_EQ(d->RecordCount(), 3);
  SaveScreenshot(*w, "RefDoct");
  EXPECT_FALSE(w->actDoctTimeSheet->isEnabled());
  EXPECT_TRUE(w->actDoctIns->isEnabled());
  // Rows picked by their row headers.
  for (int r = 0; r < 3; ++r) Q_EMIT w->dbgEhDoct->verticalHeader()->sectionClicked(r);
  EXPECT_EQ(w->dbgEhDoct->SelectedRows().size(), 3u);
  ASSERT_TRUE(w->actDoctTimeSheet->isEnabled());
  OnModal<TfrmPrmDoctTimeSheet>([](TfrmPrmDoctTimeSheet* p) {
    p->frameDtBegDtEnd->SetDtBeg(QDate(2020, 3, 2));
    p->frameDtBegDtEnd->SetDtEnd(QDate(2020, 3, 2));
    p->frameDtBegDtEnd->FrameEnter();
    p->btnOk->click();
  });
  w->actDoctTimeSheet->trigger();
  EXPECT_EQ(Count("TIMETRACK", "WHERE TMTR_DT = '02.03.2020'"), 3);
  EXPECT_EQ(Count("TIMESEGM", "WHERE PODR_ID = 10 AND TMSGM_TM_BEG = '08:00' AND TMSGM_TM_END = '20:00'"), 3);

  // "Показать активные": only the doctor with a running link.
  w->chBxShowActive->click();
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(Val(d, "DOCT_ID").toInt(), 2);
  w->chBxShowActive->click();
  ASSERT_EQ(d->RecordCount(), 3);

  // Copying services into the current doctor from a typed code.
  ExecCommitted({"INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 100, '01.01.2020')"});
  ASSERT_TRUE(d->Locate("DOCT_ID", 3));
  rec.QueueInput(QString("101"));
  w->actDoctUslCopy->trigger();
  EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 3 AND USL_ID = 100"), 1);

  // Deleting doctor 3 ticked with no replacement chosen: nothing deleted.
  ASSERT_TRUE(d->Locate("DOCT_ID", 3));
  OnModal<TfrmPrmDelWithRepl>([](TfrmPrmDelWithRepl* p) {
    p->chBxDelWithReplace->setChecked(true);
    p->cmbBxLstRepl->setCurrentIndex(-1);
    p->btnOk->click();
  });
  w->actDoctDel->trigger();
  EXPECT_EQ(rec.Last(), "Код замены не указан");
  EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 3"), 1);
  // Replaced by doctor 2 (the one working today): its rows move.
  OnModal<TfrmPrmDelWithRepl>([](TfrmPrmDelWithRepl* p) {
    p->chBxDelWithReplace->setChecked(true);
    for (int i = 0; i < p->cmbBxLstRepl->count(); ++i)
      if (p->cmbBxLstRepl->itemText(i).contains("Быков")) p->cmbBxLstRepl->setCurrentIndex(i);
    p->btnOk->click();
  });
  w->actDoctDel->trigger();
  EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 3"), 0);
  EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 2 AND USL_ID = 100"), 1);
  EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCTSPC_ID = 13 AND DOCT_ID = 2"), 1);
  EXPECT_EQ(d->RecordCount(), 2);
}

TEST_F(RefDoctTest, EditorWritesFirstAsksOnCloseOnlyForOwnFields) {
  MsgRecorder rec(false);
  TfrmRefDoct* w = OpenFromMenu();
  ASSERT_NE(w, nullptr);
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
      ed->setText(QString::fromUtf8(text));
      Q_EMIT ed->editingFinished();
    }
    // Yes writes the doctor; specialities can then be added.
    rec.QueueAnswer(true);
    Q_EMIT e->PageControl->tabBar()->tabBarClicked(0);
    ran = true;
    EXPECT_EQ(Count("DOCT", "WHERE DOCT_CD = '104' AND DOCT_SURNAME = 'Гусев'"), 1);
    EXPECT_FALSE(e->btnApply->isEnabled());
    TDataSet* s = w->DtMdRefDoct->IBqryDoctSpecEdt;
    s->Append();
    Fld(s, "MDSPC_CD_V021")->SetText("27");
    s->Post();
    // Only a detail row changed: "Применить" stays off and closing asks nothing.
    EXPECT_FALSE(e->btnApply->isEnabled());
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
    e->close();
    EXPECT_EQ(rec.Last(), "Изменения не записаны. Закрыть все равно?");
    EXPECT_TRUE(e->isVisible());
    const char* const pages[] = {"RefDoctEdtSpec", "RefDoctEdtTimeTrack", "RefDoctEdtUsl"};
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
  EXPECT_EQ(Val(w->DtMdRefDoct->IBqryDoct, "DOCT_ID").toInt(), 1);
}

}  // namespace
