// Dispensary observation lists: the journal on a date with its rows, colour
// and record editing; the patient's window with its records, plan items and
// accompanying diseases, the group keys and the notice at closing.
#include "Screenshot.h"
#include "VisitRecordsFixture.h"

#include "CaseForms.h"
#include "DBGridEh.h"
#include "DMPersDispLst.h"
#include "DMPersDsp.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DgnsEdt.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PersDispLst.h"
#include "PersDsp.h"
#include "PersDspEdt.h"
#include "PrsDspItmEdt.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WinMsg.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Records the freed-window notices of its children.
class TNoticeOwner : public QWidget {
public:
  // LParam of each cWmFormFree message, in order of arrival. The closing test compares the whole
  // list, so a repeated notice fails it just as a missing one does.
  QList<int> Codes;

protected:
  // The type is compared before the cast, since only a message of that type is taken to be a
  // TWinMsgEvent. The event then goes on to QWidget, so the owner otherwise behaves as a plain
  // widget.
  bool event(QEvent* e) override {
    if (e->type() == cWmFormFree) Codes << int(static_cast<TWinMsgEvent*>(e)->LParam);
    return QWidget::event(e);
  }
};

// Record 1: I10 of visit 500 (10.03.2024), ended by visit 501 (20.03.2024).
// Record 2: J06.9 of visit 507 (12.03.2024) whose staff set has two main
// specialists, a removal cause and no end. Record 3: the second patient,
// whose only district link ended on 01.03.2024.
class PersDspListsTest : public VisitRecordsTest {
protected:
  // The base SetUp has to run first: the records below point at rows this list does not insert,
  // such as diagnosis 701 and visit 501.
  void SetUp() override {
    VisitRecordsTest::SetUp();
    // Rows go in from parent to child. Record 2, for example, hangs on diagnosis 717, which
    // belongs to service 617 of visit 507, which names staff set 24.
    ExecCommitted({
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (24, 1, 'Акулова, Сердцев')",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID, LPU_ID) VALUES (24, 11, 1, 3, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID, LPU_ID) VALUES (24, 14, 1, 3, 1)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID, PODR_ID, USLGRP_ID) "
        "VALUES (507, 200, 1, '12.03.2024 10:00', 24, 3, 3)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (617, 507, 100, 1)",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (717, 617, 'J069', 1)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID, PODR_ID, USLGRP_ID) "
        "VALUES (508, 201, 1, '11.03.2024 10:00', 21, 3, 3)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (618, 508, 100, 1)",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (718, 618, 'I10', 1)",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) VALUES (1, 201, '01.01.2020', '01.03.2024')",
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END, DSPCS_CD, PRSDSP_HT_REQ, PRSDSP_HT_EXISTS) "
        "VALUES (1, 200, 701, 501, 1, 0, 0)",
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, DSPCS_CD, PRSDSP_HT_REQ, PRSDSP_HT_EXISTS) "
        "VALUES (2, 200, 717, 2, 0, 0)",
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, PRSDSP_HT_REQ, PRSDSP_HT_EXISTS) VALUES (3, 201, 718, 0, 0)",
    });
    RegisterCaseForms();
  }
  // The record ids of the journal's rows, in order.
  static QList<int> Ids(TDataSet* ds) {
    // Repeated ids are kept, so the result shows rows and not distinct records. The walk moves the
    // cursor and leaves it on the first row; a test that needs another record has to go there
    // again afterwards.
    QList<int> ids;
    for (ds->First(); !ds->Eof(); ds->Next()) ids << ds->FieldByName("PRSDSP_ID")->AsInteger();
    ds->First();
    return ids;
  }
};

TEST_F(PersDspListsTest, JournalListsRecordsOpenOnTheDateOncePerMainSpecialist) {
  TDtMdPersDispLst dm(nullptr, DtMdObj());
  const struct {
    QDate dt;
    QList<int> ids;
  } cases[] = {
      {QDate(2024, 3, 9), {}},
      {QDate(2024, 3, 10), {1}},
      {QDate(2024, 3, 19), {1, 2, 2}},  // ends the day after: listed
      {QDate(2024, 3, 20), {2, 2}},     // ends on the date: gone
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(dm.OpenPersDispLst(c.dt));
    EXPECT_EQ(Ids(dm.IBqryPersDispLst), c.ids) << c.dt.toString().toStdString();
  }
  // A link of the second patient valid on the date lists the record.
  ExecCommitted({"INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, PRSUCH_DT_BEG) VALUES (2, 201, '05.03.2024')"});
  // The date is that of the last table row, so the change from {2, 2} to {2, 2, 3} comes from the
  // new link alone. That link has no end date.
  ASSERT_TRUE(dm.OpenPersDispLst(QDate(2024, 3, 20)));
  EXPECT_EQ(Ids(dm.IBqryPersDispLst), QList<int>({2, 2, 3}));
  TDataSet* ds = dm.IBqryPersDispLst;
  ds->First();
  EXPECT_EQ(ds->FieldByName("C_PRS_DESCR")->AsString(), "Петров Иван Сергеевич");
  // The code is stored without the dot, as J069; only the display text of the field puts it in.
  EXPECT_EQ(ds->FieldByName("DSUN_CD")->DisplayText(), "J06.9");
  EXPECT_EQ(ds->FieldByName("C_DSPCS_DESCR")->AsString(), "2, Выбыл");
  QStringList doctors;
  // There is no Eof check: the loop ends at the row of record 3, which the link added above has
  // put after the two rows of record 2.
  for (; ds->FieldByName("PRSDSP_ID")->AsInteger() == 2; ds->Next())
    doctors << ds->FieldByName("C_DOCT_DESCR")->AsString() + " / " + ds->FieldByName("C_MDSPC_DESCR")->AsString();
  // Sorted because the order of the two rows within one record is not part of what is checked.
  doctors.sort();
  EXPECT_EQ(doctors, QStringList({"101, Акулова А. Б. / 76, Терапия", "104, Сердцев О. И. / 12, Кардиология"}));
}

TEST_F(PersDspListsTest, JournalWindowShowsTodayColoursAndEditsARecord) {
  // The menu row follows the registered class.
  ASSERT_NE(FindFormClass("TfrmPersDispLst"), nullptr);
  TNoticeOwner owner;
  // A QPointer, because the window is destroyed by its own closing; the pointer turns null then,
  // and the last check relies on that.
  QPointer<TfrmPersDispLst> w(TFormBase::CreateObj<TfrmPersDispLst>(&owner, DtMdObj()));
  SaveScreenshot(*w, "frmPersDispLst");
  EXPECT_EQ(w->windowTitle(), "Список пациентов состоящих на ДУ на дату: " + Today().toString("dd.MM.yyyy"));
  TIBQuery* lst = w->DtMdPersDispLst()->IBqryPersDispLst;
  // Record 1 has ended and the only link of record 3 is over by today, which leaves the two rows
  // of record 2.
  EXPECT_EQ(Ids(lst), QList<int>({2, 2}));
  // The removal cause without an end date is red.
  EXPECT_TRUE(w->IsRowRed(0));
  // The update goes straight to the database, so the window shows the new state only after
  // actRefresh has read the rows again.
  ExecCommitted({"UPDATE PERSDISP SET DSPCS_CD = NULL WHERE PRSDSP_ID = 2"});
  w->actRefresh->trigger();
  EXPECT_FALSE(w->IsRowRed(0));
  w->actRecCount->trigger();
  // The panel counts rows: the one record listed gives 2.
  EXPECT_EQ(w->stBar->PanelText(1), "Зап: 2");
  lst->Next();
  // The handler has to be set before the action is triggered, since trigger() does not return
  // until the modal editor is closed.
  OnModal<TfrmPersDspEdt>([](TfrmPersDspEdt* e) {
    e->dbChBxPrsDspHtReq->click();
    e->btnOk->click();
    // If OK is refused the editor would stay open and hold the test in its modal loop. Rejecting
    // it lets the checks below report the failure instead.
    if (e->isVisible()) e->reject();
  });
  w->actEdit->trigger();
  EXPECT_EQ(Value("SELECT PRSDSP_HT_REQ FROM PERSDISP WHERE PRSDSP_ID = 2").toInt(), 1);
  EXPECT_EQ(lst->FieldByName("PRSDSP_ID")->AsInteger(), 2);
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join("; ").toStdString();
  w->close();
  // Qt carries out a deferred delete from the event loop, and none is running here, so the pending
  // delete is sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// Adds the patient's window on top of the journal's records. The window gets a bare pointer to
// Person and has Owner as its parent, so both have to outlive it.
class PersDspWindowTest : public PersDspListsTest {
protected:
  void SetUp() override {
    PersDspListsTest::SetUp();
    // The patient's list takes the record once per main specialist as well: one here.
    ExecCommitted({"UPDATE MEDPERSSETITM SET DOCTSPC_MAIN = 0 WHERE (MDPRSSET_ID = 24) AND (DOCTSPC_ID = 14)"});
    Person = std::make_unique<TPerson>(DtMdObj());
    Person->SetId(cPrsId);
    ASSERT_TRUE(Person->LoadOnDate(cWorkDate));
    Win = TFormBase::CreateObj<TfrmPersDsp>(&Owner, DtMdObj());
    Win->SetPerson(Person.get());
    Win->show();
  }
  void TearDown() override {
    // The window is deleted here, before the members go: otherwise Person would be freed first and
    // the window only later, by Owner as its parent. After a test that closed the window the
    // pointer is null, and the delete does nothing.
    delete Win.data();
    PersDspListsTest::TearDown();
  }
  TDtMdPersDsp* Dm() const { return Win->DtMdPersDsp(); }
  // Goes to the record with the id.
  void ToRecord(int id) { ASSERT_TRUE(Dm()->IBqryPersDsp()->Locate("PRSDSP_ID", id)); }

  TNoticeOwner Owner;
  std::unique_ptr<TPerson> Person;
  QPointer<TfrmPersDsp> Win;
};

TEST_F(PersDspWindowTest, PlanItemsAreAddedChangedAndDeletedAndAFailedWriteKeepsTheList) {
  EXPECT_TRUE(Win->lblPersDescr->text().contains("Петров"));
  // Ids leaves the cursor on record 1, so the test has to move to record 2 before it adds items.
  EXPECT_EQ(Ids(Dm()->IBqryPersDsp()), QList<int>({1, 2}));
  ToRecord(2);
  // An empty description stores a null one.
  SaveScreenshot(*Win, "frmPersDsp");
  OnModal<TfrmPrsDspItmEdt>([this](TfrmPrsDspItmEdt* e) {
    // Only the planned date is set, through the dataset behind the editor; the description is left
    // untouched.
    Dm()->IBqryPrsDspItmEdt()->FieldByName("PRSDSPITM_DT_PLAN")->SetValue(QDate(2024, 6, 1));
    SaveScreenshot(*e, "frmPrsDspItmEdt");
    e->btnOk->click();
  });
  Win->grpPrsDspItm.Ins->trigger();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSDISPITM WHERE PRSDSP_ID = 2 AND PRSDSPITM_DESCR IS NULL").toInt(), 1);
  EXPECT_EQ(Dm()->IBqryPrsDspItm()->RecordCount(), 1);
  OnModal<TfrmPrsDspItmEdt>([](TfrmPrsDspItmEdt* e) {
    EXPECT_EQ(e->memDescr->toPlainText(), "");
    e->memDescr->setPlainText("Осмотр\nкардиолога");
    e->btnOk->click();
  });
  Win->grpPrsDspItm.Edt->trigger();
  EXPECT_EQ(Value("SELECT PRSDSPITM_DESCR FROM PERSDISPITM WHERE PRSDSP_ID = 2").toString(), "Осмотр\nкардиолога");
  // A second item on the same planned date is refused by the database: the
  // editor stays open, Cancel drops the row and the list is as it was.
  bool stayed = false;
  OnModal<TfrmPrsDspItmEdt>([this, &stayed](TfrmPrsDspItmEdt* e) {
    Dm()->IBqryPrsDspItmEdt()->FieldByName("PRSDSPITM_DT_PLAN")->SetValue(QDate(2024, 6, 1));
    e->btnOk->click();
    // Taken inside the handler, because the editor can no longer be asked once trigger() has
    // returned.
    stayed = e->isVisible();
    // Without Cancel the refused editor would stay open and trigger() would not return.
    e->btnCancel->click();
  });
  Win->grpPrsDspItm.Ins->trigger();
  EXPECT_TRUE(stayed);
  EXPECT_FALSE(Boxes->Texts().isEmpty());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSDISPITM").toInt(), 1);
  EXPECT_EQ(Dm()->IBqryPrsDspItm()->RecordCount(), 1);
  // The refused item must not move the list of records above it off record 2.
  EXPECT_EQ(Dm()->IBqryPersDsp()->FieldByName("PRSDSP_ID")->AsInteger(), 2);
  // Clears the text of the refusal, so that Last() below is the question of the delete. No answer
  // is set here and the row goes, so the question is answered with yes by default.
  Boxes->Clear();
  Win->grpPrsDspItm.Del->trigger();
  EXPECT_EQ(Boxes->Last(), "Удалить запись с Дата план: 01.06.2024?");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSDISPITM").toInt(), 0);
  EXPECT_TRUE(Dm()->IBqryPrsDspItm()->IsEmpty());
  EXPECT_FALSE(Win->grpPrsDspItm.Edt->isEnabled());
}

TEST_F(PersDspWindowTest, DiseasesAreAddedAndDeletedAndADuplicateIsCancelled) {
  ToRecord(1);
  // The handler presses only OK, also for the duplicate, where the plan item test has to press
  // Cancel.
  const auto addJ069 = [this] {
    OnModal<TfrmDgnsEdt>([this](TfrmDgnsEdt* e) {
      Dm()->IBqryPrsDspDSEdt()->FieldByName("DSUN_CD")->SetAsString("J069");
      e->btnOk->click();
    });
    Win->grpPrsDspDS.Ins->trigger();
  };
  addJ069();
  EXPECT_EQ(Value("SELECT DSUN_CD FROM PERSDISPDS WHERE PRSDSP_ID = 1").toString(), "J069");
  EXPECT_EQ(Dm()->IBqryPrsDspDS()->FieldByName("C_DS_DESCR")->AsString(), "J06.9, Сопутствующий");
  addJ069();  // the same disease again: refused, nothing more stored
  EXPECT_FALSE(Boxes->Texts().isEmpty());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSDISPDS").toInt(), 1);
  EXPECT_EQ(Dm()->IBqryPrsDspDS()->RecordCount(), 1);
  // The refused row must not stay pending in the edit dataset, or it would still be there at the
  // next insert.
  EXPECT_NE(Dm()->IBqryPrsDspDSEdt()->State(), dsInsert);
  Boxes->Clear();
  // First the answer is no: the question appears but the row stays. The same action with yes then
  // removes it.
  Boxes->SetAnswer(false);
  Win->grpPrsDspDS.Del->trigger();
  EXPECT_EQ(Boxes->Last(), "Удалить запись с DS: J06.9?");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSDISPDS").toInt(), 1);
  Boxes->SetAnswer(true);
  Win->grpPrsDspDS.Del->trigger();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSDISPDS").toInt(), 0);
}

TEST_F(PersDspWindowTest, RecordsAreChangedAndDeletedAndARefusedDeleteShowsItsText) {
  ToRecord(1);
  OnModal<TfrmPersDspEdt>([](TfrmPersDspEdt* e) {
    e->dbChBxPrsDspHtReq->click();
    e->btnOk->click();
    if (e->isVisible()) e->reject();
  });
  Win->grpPrsDsp.Edt->trigger();
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join("; ").toStdString();
  EXPECT_EQ(Value("SELECT PRSDSP_HT_REQ FROM PERSDISP WHERE PRSDSP_ID = 1").toInt(), 1);
  EXPECT_EQ(Dm()->IBqryPersDsp()->FieldByName("PRSDSP_ID")->AsInteger(), 1);
  // A cancelled editor leaves the record as it was.
  OnModal<TfrmPersDspEdt>([](TfrmPersDspEdt* e) {
    // The flag is 1 by now, so this click would turn it back to 0. Reading 1 afterwards shows that
    // Cancel dropped the change.
    e->dbChBxPrsDspHtReq->click();
    e->btnCancel->click();
  });
  Win->grpPrsDsp.Edt->trigger();
  EXPECT_EQ(Value("SELECT PRSDSP_HT_REQ FROM PERSDISP WHERE PRSDSP_ID = 1").toInt(), 1);
  // The database refuses a delete: its text is shown and nothing goes.
  ExecCommitted({"CREATE EXCEPTION E_TEST_KEEP 'Запись ДУ удалять нельзя'",
                 "CREATE TRIGGER TEST_PERSDISP_KEEP FOR PERSDISP BEFORE DELETE AS BEGIN "
                 "IF (OLD.PRSDSP_ID = 2) THEN EXCEPTION E_TEST_KEEP; END"});
  // Gives record 2 a detail row. The count of 1 after the refused delete shows that the details
  // stay together with their record.
  ExecCommitted({"INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN) VALUES (2, '01.06.2024')"});
  Win->actRefreshDS->trigger();
  ToRecord(2);
  Win->grpPrsDsp.Del->trigger();
  EXPECT_EQ(Boxes->Last(), "Удалить запись с DS: J06.9 и ДатаНач: 12.03.2024 10:00:00?");
  // The question goes to Boxes and the database's refusal to Errors. The size is asserted first
  // because first() needs a non-empty list.
  ASSERT_EQ(Errors->Messages.size(), 1);
  EXPECT_TRUE(Errors->Messages.first().contains("Запись ДУ удалять нельзя"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSDISPITM").toInt(), 1);
  // The trigger refuses only id 2, so record 1 can still be deleted.
  ToRecord(1);
  Win->grpPrsDsp.Del->trigger();
  EXPECT_EQ(Ids(Dm()->IBqryPersDsp()), QList<int>({2}));
}

TEST_F(PersDspWindowTest, InsFollowsTheFocusedGroupAndClosingTellsTheOwner) {
  EXPECT_EQ(Win->grpPrsDsp.Ins->shortcut(), QKeySequence(Qt::Key_Insert));
  Win->activateWindow();
  Win->grpPrsDspItm.Grid->setFocus();
  // Lets the focus change be handled before the shortcuts are read.
  QCoreApplication::processEvents();
  // Whether the grid gets the focus depends on the window being activated. If it does not, the
  // else branch says so, rather than leaving a row of misleading shortcut failures.
  if (QApplication::focusWidget() == Win->grpPrsDspItm.Grid) {
    EXPECT_EQ(Win->grpPrsDspItm.Ins->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(Win->grpPrsDspItm.Del->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_TRUE(Win->grpPrsDsp.Ins->shortcut().isEmpty());
    // This grid belongs to none of the three groups, so Insert must then be bound to none of them.
    Win->dbgEhPrsCs->setFocus();
    QCoreApplication::processEvents();
    for (QAction* a : {Win->grpPrsDsp.Ins, Win->grpPrsDspItm.Ins, Win->grpPrsDspDS.Ins})
      EXPECT_TRUE(a->shortcut().isEmpty());
  } else {
    ADD_FAILURE() << "the plan grid took no focus";
  }
  // The close action has its door picture.
  EXPECT_FALSE(Win->actClose->icon().isNull());
  Win->actClose->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Win.isNull());
  // One notice exactly, carrying 2.
  EXPECT_EQ(Owner.Codes, QList<int>({2}));
}

}  // namespace
