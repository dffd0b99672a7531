// The request editor window offscreen: a new request and its number
// question, the status list, items added, changed and deleted through the
// working-conditions editor, read-only requests, the women panel, the
// contract editor stand-in, the footer counts, closing and the notice to
// the owner.
#include "RequestFixture.h"

#include "AppType.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DMRequestEdt.h"
#include "DMRequestItm.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "RequestEdt.h"
#include "RequestItmEdt.h"
#include "Screenshot.h"
#include "UnRqst.h"
#include "WinMsg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using rqsttest::RequestTest;

namespace {
// The owner window: keeps the request ids the editor posts.
class TOwner : public QWidget {
public:
  // LParam values in the order they arrive. The closing test compares the whole list, so a second
  // notice would fail as surely as a missing one.
  QList<long long> Posted;

protected:
  bool event(QEvent* e) override {
    // The cast below is unchecked, so whatever is posted under cWmUser has to be a TWinMsgEvent.
    // Returning true ends the handling here; other events keep the normal widget behaviour.
    if (e->type() == cWmUser) {
      Posted << static_cast<TWinMsgEvent*>(e)->LParam;
      return true;
    }
    return QWidget::event(e);
  }
};

// The contract editor stand-in: accepts at once with appendix 20.
struct TCntrctCall {
  // The defaults differ from the values the test expects (ids -1 and 30, modes 0 and 1), so a call
  // that never arrived cannot pass for a real one.
  int CntrctId = 0, Mode = -1, Kind = 0;
  QVariant CustomerId, ParentId;
};
TCntrctCall gCntrctCall;

class TCntrctEdtStandIn : public TFormBase, public ICntrctEdtForm {
public:
  explicit TCntrctEdtStandIn(QWidget* owner) : TFormBase(owner) {}
  void SetCntrct(int cntrctId, int mode, int customerKind, const QVariant& customerId, const QVariant& parentId) override {
    // The record is replaced as a whole, so nothing from an earlier call survives into the next
    // check.
    gCntrctCall = {cntrctId, mode, customerKind, customerId, parentId};
  }
  // Must match the CONTRACTANNX row from SetUp. That row belongs to contract 30, which is how the
  // later edit call comes to receive 30.
  QVariant ChosenCntrctAnnxId() override { return 20; }
  // Returns without an event loop, so trigger() comes back with the chosen appendix already taken
  // into the header.
  int exec() override { return Accepted; }
};

class RequestEdtTest : public RequestTest {
protected:
  void SetUp() override {
    RequestTest::SetUp();
    // Request 1 belongs to job 7 and starts without items and without an appendix. The id sequence
    // moves to 10 so that a request created by a test cannot collide with the row inserted here by
    // hand.
    ExecCommitted({"INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCTTP_ID, JOB_ID) "
                   "VALUES (30, 15, '01.01.2024', 1, 7)",
                   "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (20, 30, 2)",
                   "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, RQST_DT_CALC, JOB_ID, RQST_STAT_ID) "
                   "VALUES (1, 2, 1, '01.02.2024', '15.03.2024', 7, 2)",
                   "ALTER SEQUENCE GEN_RQST_ID RESTART WITH 10"});
    Owner = std::make_unique<TOwner>();
  }
  void TearDown() override {
    // Win is a raw pointer and is freed here, ahead of the owner it was given and of the base
    // fixture's teardown. Delete-on-close is switched off first so that a close during destruction
    // cannot schedule a second delete.
    if (Win) {
      Win->setAttribute(Qt::WA_DeleteOnClose, false);
      delete Win;
    }
    Owner.reset();
    RequestTest::TearDown();
  }
  // Keeps the window in Win, which Header(), Items() and TearDown depend on. Call it once per
  // test, since a second call would overwrite the pointer and leak the first window. An id of -1
  // starts a new request.
  TfrmRequestEdt* Open(int rqstId) {
    Win = rqsttest::ShowRequestEdt(DtMdObj(), rqstId, Owner.get());
    return Win;
  }
  TDataSet* Header() { return Win->DtMd()->IBqryRqstEdt; }
  TDataSet* Items() { return Win->DtMd()->IBqryRqstItmEdt; }
  // The working-conditions editor answered with a profession, both sets and counts.
  void AnswerItem(const QString& prfsCd, const QList<std::tuple<const char*, int, int>>& counts) {
    // Call this before triggering the action: the handler runs later, when the editor is shown.
    // That is why the arguments are captured by value and not by reference.
    OnModal<TfrmRequestItmEdt>([prfsCd, counts](TfrmRequestItmEdt* w) {
      w->edPrfsCd->setText(prfsCd);
      // The last two arguments are the kind and the set id: kind 0 takes set 1 and kind 1 takes
      // set 2, which are the ids later read back from REQUESTITM.
      w->FactHrm->FillChosen(w->DtMd(), 0, 1);
      w->WorkKnd->FillChosen(w->DtMd(), 1, 2);
      // A changed item arrives with its old counts, so they are emptied first. Otherwise the new
      // rows would be added to them and could meet an existing pair of sex and age.
      TClientDataSet* t = w->DtMd()->clDSRqstItmCnt;
      while (!t->IsEmpty()) t->Delete();
      for (const auto& [sex, ge40, n] : counts) {
        t->Append();
        t->FieldByName("RQSTIC_SEX")->SetValue(QString::fromUtf8(sex));
        t->FieldByName("RQSTIC_AGE_GE_40")->SetAsBoolean(ge40 == 1);
        t->FieldByName("RQSTIC_CNT")->SetValue(n);
        t->Post();
      }
      w->btnOk->click();
    });
  }
  std::unique_ptr<TOwner> Owner;
  TfrmRequestEdt* Win = nullptr;
};
}  // namespace

TEST_F(RequestEdtTest, NewRequestNumberQuestionStatusListAndApply) {
  TfrmRequestEdt* w = Open(-1);
  EXPECT_EQ(Header()->State(), dsInsert);
  EXPECT_FALSE(w->actRqstItmIns->isEnabled());  // the header is being inserted
  EXPECT_TRUE(w->actApply->isEnabled());
  // The status list: an empty first item, then the five statuses.
  ASSERT_EQ(w->cmbBxRqstStatus->count(), 6);
  EXPECT_EQ(w->cmbBxRqstStatus->itemText(0), "");
  EXPECT_EQ(w->cmbBxRqstStatus->itemText(1), "Предварительный расчет");
  EXPECT_EQ(w->cmbBxRqstStatus->currentIndex(), 0);
  // The first key in the number asks; No swallows it and keeps numbering automatic.
  Boxes->QueueAnswer(false);
  // After No automatic numbering is still on, so the same key asks again below. That makes two
  // questions in all, and only Yes turns automatic numbering off.
  TypeKey(w->dbEdRqstNmb, Qt::Key_5, "5");
  EXPECT_EQ(Boxes->Last(), "Номер формируется автоматически при нажатии кнопки 'Применить'. \r"
                           "Желаете ввести номер самостоятельно?");
  EXPECT_EQ(w->dbEdRqstNmb->text(), "");
  EXPECT_TRUE(w->DtMd()->AutoNmb());
  Boxes->QueueAnswer(true);
  TypeKey(w->dbEdRqstNmb, Qt::Key_5, "5");
  EXPECT_FALSE(w->DtMd()->AutoNmb());
  EXPECT_EQ(Boxes->Texts().size(), 2);
  // Back to automatic with an empty field, so the 6 read after applying comes from the numbering
  // and not from the typed 5.
  w->DtMd()->SetAutoNmb(true);
  w->dbEdRqstNmb->clear();
  // The women panel only while sex and age are not given per item.
  EXPECT_FALSE(w->pnlRqstItmAdd->isHidden());
  w->chBxSexAgeInItm->click();
  EXPECT_TRUE(w->pnlRqstItmAdd->isHidden());
  w->chBxSexAgeInItm->click();
  EXPECT_FALSE(w->pnlRqstItmAdd->isHidden());
  // A status chosen goes into the header.
  w->cmbBxRqstStatus->setCurrentIndex(2);
  // The handler is called by hand with the item's index, as a selection made from code is not a
  // user's choice. Item 2 stores status 2, and the empty item 0 stores null instead of zero.
  w->cmbBxRqstStatusChange(2);
  EXPECT_EQ(Header()->FieldByName("RQST_STAT_ID")->AsInteger(), 2);
  w->cmbBxRqstStatusChange(0);
  EXPECT_TRUE(Header()->FieldByName("RQST_STAT_ID")->IsNull());
  SaveScreenshot(*w, "RequestEdt");
  w->actApply->trigger();
  EXPECT_EQ(Header()->State(), dsBrowse);
  // The id is read only after applying, when the header is back in browse state, and then used to
  // find the stored row.
  const int id = Header()->FieldByName("RQST_ID")->AsInteger();
  EXPECT_EQ(Value(QStringLiteral("SELECT RQST_NMB FROM REQUEST WHERE RQST_ID = %1").arg(id)).toInt(), 6);
  EXPECT_TRUE(w->actRqstItmIns->isEnabled());
  EXPECT_FALSE(w->actApply->isEnabled());
}

TEST_F(RequestEdtTest, ItemsAddedChangedAndDeleted) {
  TfrmRequestEdt* w = Open(1);
  w->PageControl->setCurrentIndex(1);
  EXPECT_TRUE(w->CurListCalc());
  EXPECT_FALSE(w->actRqstItmEdt->isEnabled());  // no items yet
  // Code 100 resolves to profession 3. The two rows, 7 men and 3 women, give the total of 10 seen
  // in the database, the description and the footer.
  AnswerItem("100", {{"М", 0, 7}, {"Ж", 1, 3}});
  w->actRqstItmIns->trigger();
  ASSERT_EQ(Items()->RecordCount(), 1);
  // One concatenated value checks four columns at once: record number 1, profession 3, factor set
  // 1, work set 2. In SQL a null in any of them would make the whole result null, so a missing
  // value fails too.
  EXPECT_EQ(Value("SELECT RQSTI_REC_NMB || ' ' || PRFS_ID || ' ' || FCTHRMSET_ID || ' ' || WRKKNDSET_ID "
                  "FROM REQUESTITM")
                .toString(),
            "1 3 1 2");
  EXPECT_EQ(Value("SELECT SUM(RQSTIC_CNT) FROM REQUESTITMCNT").toInt(), 10);
  // Women come first although the men's row was appended first: the order is the count table's,
  // not that of entry.
  EXPECT_EQ(Items()->FieldByName("C_RQSTI_CNT")->DisplayText(), "Всего: 10; Ж(>=40)=3; М=7");
  EXPECT_TRUE(w->lblRqstItmFooter->text().contains("<b>10</b>"));
  // An added item is written at once and leaves nothing to apply. Deleting, further down, behaves
  // differently and waits for the apply action.
  EXPECT_FALSE(w->actApply->isEnabled());
  EXPECT_TRUE(w->actRqstItmEdt->isEnabled());
  SaveScreenshot(*w, "RequestEdt_Items");
  // A second item takes the next record number.
  AnswerItem("200", {{"", 0, 4}});
  w->actRqstItmIns->trigger();
  EXPECT_EQ(Value("SELECT LIST(RQSTI_REC_NMB) FROM (SELECT RQSTI_REC_NMB FROM REQUESTITM ORDER BY 1)").toString(), "1,2");
  // Changed: the count rows are written anew.
  Items()->Locate("RQSTI_REC_NMB", 1);
  // Kept to prove that the change updates this row instead of replacing it, and that the cursor is
  // still on it afterwards.
  const int itmId = Items()->FieldByName("RQSTI_ID")->AsInteger();
  AnswerItem("200", {{"Ж", 0, 5}});
  w->actRqstItmEdt->trigger();
  EXPECT_EQ(Value(QStringLiteral("SELECT PRFS_ID FROM REQUESTITM WHERE RQSTI_ID = %1").arg(itmId)).toInt(), 4);
  // A list of just one entry shows that the earlier rows of 7 and 3 are gone and not merely joined
  // by the new one.
  EXPECT_EQ(Value(QStringLiteral("SELECT LIST(RQSTIC_SEX || RQSTIC_CNT) FROM REQUESTITMCNT WHERE RQSTI_ID = %1")
                      .arg(itmId))
                .toString(),
            "Ж5");
  EXPECT_EQ(Items()->FieldByName("RQSTI_ID")->AsInteger(), itmId);
  // Deleted after the question, written by "Применить".
  Boxes->QueueAnswer(false);
  w->actRqstItmDel->trigger();
  EXPECT_EQ(Boxes->Last(), "Удалить запись?\rПрофессия: 200, Токарь\rФактор вредности: 1.1 Шум\rВид работ: 2.1 Высота\r");
  EXPECT_EQ(Items()->RecordCount(), 2);
  // No answer is queued this time and the row goes, so the recorder's default counts as Yes.
  w->actRqstItmDel->trigger();
  EXPECT_EQ(Items()->RecordCount(), 1);
  EXPECT_TRUE(w->actApply->isEnabled());
  // The grid already shows one item while the database still holds two: the delete is only
  // pending. Applying removes the item together with its count rows.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REQUESTITM").toInt(), 2);
  w->actApply->trigger();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REQUESTITM").toInt(), 1);
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM REQUESTITMCNT WHERE RQSTI_ID = %1").arg(itmId)).toInt(), 0);
}

TEST_F(RequestEdtTest, ReadOnlyRequestAndHeaderEditsDisableAdding) {
  // The item is inserted so that changing and deleting would have something to act on. Without it
  // those actions would be disabled anyway, and the read-only flag would not be tested.
  ExecCommitted({"UPDATE REQUEST SET RQST_READONLY = 1 WHERE RQST_ID = 1",
                 "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, RQSTI_REC_NMB, PRFS_ID) VALUES (1, 1, 1, 3)"});
  TfrmRequestEdt* w = Open(1);
  for (QAction* a : {w->actRqstItmIns, w->actRqstItmEdt, w->actRqstItmDel}) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_TRUE(w->chBxRqstReadOnly->isChecked());
  // Unticking the box lifts the lock at once for existing items, but it also puts the header into
  // edit state, and adding stays blocked until that edit is applied.
  w->chBxRqstReadOnly->click();
  EXPECT_EQ(Header()->State(), dsEdit);
  EXPECT_FALSE(w->actRqstItmIns->isEnabled());  // the header is being edited
  EXPECT_TRUE(w->actRqstItmEdt->isEnabled());
  w->actApply->trigger();
  EXPECT_TRUE(w->actRqstItmIns->isEnabled());
  EXPECT_EQ(Value("SELECT RQST_READONLY FROM REQUEST").toInt(), 0);
}

TEST_F(RequestEdtTest, BadCodesKeepTheFieldAndTheStatusIsShown) {
  TfrmRequestEdt* w = Open(1);
  EXPECT_EQ(w->cmbBxRqstStatus->currentText(), "Окончательный расчет");
  EXPECT_EQ(w->dbEdJobCdJoin->text(), "001");
  w->dbEdJobCdJoin->setText("999");
  // setText does not emit editingFinished, so the test emits it to run the lookup. The unknown
  // code gives one message, and both the stored job 7 and the shown 001 come back.
  w->dbEdJobCdJoin->editingFinished();
  EXPECT_EQ(Boxes->Texts().size(), 1);
  EXPECT_EQ(Header()->FieldByName("JOB_ID")->AsInteger(), 7);
  EXPECT_EQ(w->dbEdJobCdJoin->text(), "001");
  w->dbEdTppId->setText("3");
  // A known code fills in the name without a message, which is why the count of messages reaches 2
  // only with the bad number after it.
  w->dbEdTppId->editingFinished();
  EXPECT_EQ(w->dbEdTppName->text(), "ДМС");
  w->dbEdRqstNmb->setText("7x");
  w->dbEdRqstNmb->editingFinished();
  EXPECT_EQ(Boxes->Texts().size(), 2);
  EXPECT_EQ(Header()->FieldByName("RQST_NMB")->AsInteger(), 1);
}

TEST_F(RequestEdtTest, ContractEditorStandInAndClearing) {
  TfrmRequestEdt* w = Open(1);
  // Without a contract editor the two actions stay disabled with the hint.
  EXPECT_FALSE(w->actCntrctIns->isEnabled());
  EXPECT_EQ(w->actCntrctIns->toolTip(), NotImplementedHint());
  // Registration has to follow the checks above, which need the form to be absent. UpdateActions
  // then makes the actions look at the registry again.
  RegisterFormClass<TCntrctEdtStandIn>(QStringLiteral("TfrmCntrctEdt"));
  w->UpdateActions();
  ASSERT_TRUE(w->actCntrctIns->isEnabled());
  EXPECT_FALSE(w->actCntrctEdt->isEnabled());  // no appendix yet
  w->actCntrctIns->trigger();
  // A new contract is asked for with id -1 and mode 0. The customer is the request's job 7, and
  // there is no parent contract.
  EXPECT_EQ(gCntrctCall.CntrctId, -1);
  EXPECT_EQ(gCntrctCall.Mode, 0);
  EXPECT_EQ(gCntrctCall.Kind, 1);
  EXPECT_EQ(gCntrctCall.CustomerId.toInt(), 7);
  EXPECT_FALSE(gCntrctCall.ParentId.isValid());
  EXPECT_EQ(Header()->FieldByName("CNTRCTANNX_ID")->AsInteger(), 20);
  EXPECT_FALSE(w->dbEdCntrctAnnx->text().isEmpty());
  EXPECT_FALSE(w->actCntrctIns->isEnabled());  // waits for "Применить"
  w->actApply->trigger();
  ASSERT_TRUE(w->actCntrctEdt->isEnabled());
  w->actCntrctEdt->trigger();
  // The window passes the contract that owns appendix 20, not the appendix id itself, and mode 1
  // marks the change of an existing contract.
  EXPECT_EQ(gCntrctCall.CntrctId, 30);
  EXPECT_EQ(gCntrctCall.Mode, 1);
  // Clearing the contract field.
  w->dbEdCntrctAnnx->setFocus();
  w->actCntrctAnnxClear->trigger();
  // Clearing stores null in the header and leaves it in edit state, so the change still has to be
  // applied.
  EXPECT_TRUE(Header()->FieldByName("CNTRCTANNX_ID")->IsNull());
  EXPECT_EQ(Header()->State(), dsEdit);
}

TEST_F(RequestEdtTest, FooterCountsClosingAndTheNoticeToTheOwner) {
  // Visits 2 and 3 belong to the same person, so the footer must count people and not rows: 2 in
  // all, made up of no younger women, one woman of 40 and over, and one man.
  ExecCommitted({"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID) VALUES (1, 1, 1)",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID) VALUES (2, 2, 1)",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID) VALUES (3, 2, 1)"});
  TfrmRequestEdt* w = Open(1);
  EXPECT_EQ(w->lblPrsFactCnt->text(), "2");
  EXPECT_EQ(w->lblWmnBef40FactCnt->text(), "0");
  EXPECT_EQ(w->lblWmnAft40FactCnt->text(), "1");
  EXPECT_EQ(w->lblMenFactCnt->text(), "1");
  // Pending changes: closing asks, No keeps the window.
  w->dbEdRqstDescr->setText("Осмотр");
  w->dbEdRqstDescr->editingFinished();
  EXPECT_TRUE(w->actApply->isEnabled());
  Boxes->QueueAnswer(false);
  EXPECT_FALSE(w->close());
  EXPECT_EQ(Boxes->Last(), "Изменения не записаны. Закрыть все равно?");
  EXPECT_TRUE(w->isVisible());
  // "Применить и закрыть": written, closed, the owner told the id.
  w->actApplyAndClose->trigger();
  EXPECT_FALSE(w->isVisible());
  // The notice is posted, not sent, so it reaches the owner only when the event queue is
  // processed.
  QCoreApplication::processEvents();
  EXPECT_EQ(Owner->Posted, QList<long long>({1}));
  EXPECT_EQ(Value("SELECT RQST_DESCR FROM REQUEST").toString(), "Осмотр");
  // Still just the one question from the refused close: applying and closing leaves nothing
  // pending to ask about.
  EXPECT_EQ(Boxes->Texts().size(), 1);
}
