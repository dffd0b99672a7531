// The referral list of a patient: the balance of a referral against the
// services rendered under it, and the window's insert, edit, delete and
// balance commands and its list fresh on every activation.
#include "PersFixture.h"

#include "DTools2Msg.h"
#include "Screenshot.h"

#include "DMPersDir.h"
#include "DMPers.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PersDir.h"
#include "PersDirEdt.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Checks a patient's referrals from two sides: the data module is asked directly for the balance,
// and the window is driven through its actions and compared with the table and the current row.
// The three referrals from the set-up differ in policy, end date and amount, so each lacks
// something different that the balance depends on. Dialogs opened by an action are answered by a
// handler that is registered before the action runs. The window works with a person loaded
// beforehand, so it is built by a helper once a test has written its extra rows.
class PersDirTest : public PersTest {
protected:
  // Service 50 costs 100 from 1 January and 300 from 1 June, and service 60 has no price before 1
  // April. The amounts expected in the tests rest on these dates.
  void SetUp() override {
    PersTest::SetUp();
    // Referral 1 (01.03-31.03, policy 7 paid as 1), 2 without a policy, 3 without an end date.
    ExecCommitted({
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (7, 100, 1, 1, '123', '01.01.2015')",
        "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSDIR_DT_END, PRSDIR_SM, PRSINS_ID, RGN_CD, PRSDIR_MSE) "
        "VALUES (1, 100, '01.03.2024', '31.03.2024', 1000, 7, '72', 0)",
        "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSDIR_DT_END, PRSDIR_SM, RGN_CD, PRSDIR_MSE) "
        "VALUES (2, 100, '02.03.2024', '31.03.2024', 500, '72', 0)",
        "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSINS_ID, RGN_CD, PRSDIR_MSE) "
        "VALUES (3, 100, '03.03.2024', 7, '72', 0)",
        "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, USLPR_PRICE) VALUES (1, 50, 1, '01.01.2024', 100)",
        "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, USLPR_PRICE) VALUES (2, 50, 1, '01.06.2024', 300)",
        "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, USLPR_PRICE) VALUES (3, 60, 1, '01.04.2024', 70)",
    });
    List = std::make_unique<TDtMdPersDir>(nullptr, DtMdObj());
  }
  // The window and the list were both built on the shared object module, so they go before the
  // base class takes its part down.
  void TearDown() override {
    Win.reset();
    List.reset();
    PersTest::TearDown();
  }
  // A visit of the date with one service of the referral.
  void AddService(int id, const QString& date, int dir, int usl, int tpp, double qty) {
    // The visit and its service share one id, so a caller must pass a new id for each pair that is
    // to exist at the same time. The date may carry a time of day.
    ExecCommitted({QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (%1, 100, '%2')").arg(id).arg(date),
                   QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSDIR_ID, USL_CD, TPP_CD, VISUSL_QTY) "
                                  "VALUES (%1, %1, %2, %3, %4, %5)")
                       .arg(id).arg(dir).arg(usl).arg(tpp).arg(qty)});
  }
  // The sums start at -1, so a balance that leaves them untouched cannot pass for a service total
  // of 0.
  double Services(int dir) {
    EXPECT_TRUE(List->OpenPrsDirLst(cIvanova));
    EXPECT_TRUE(List->IBqryPersDir->Locate("PRSDIR_CD", dir));
    double sm = -1, usl = -1;
    EXPECT_TRUE(List->CalcPrsDirBalance(dir, sm, usl));
    return usl;
  }
  // The person is loaded before being handed to the window, and the window is shown last. A failed
  // load ends this helper but not the test that called it.
  void ShowWindow() {
    Win.reset(TFormBase::CreateObj<TfrmPersDir>(nullptr, DtMdObj()));
    Dm->Person->SetId(cIvanova);
    ASSERT_TRUE(Dm->Person->LoadOnDate(QDate::currentDate()));
    Win->SetPerson(Dm->Person);
    Win->show();
  }
  int CurCode() { return Win->dSrcActive->DataSet()->FieldByName("PRSDIR_CD")->AsInteger(); }

  std::unique_ptr<TDtMdPersDir> List;
  std::unique_ptr<TfrmPersDir> Win;
};

// Each case has a quantity of 2, so a counted service gives 2 x 100 = 200. The end date covers its
// whole day: 23:59:30 on 31 March counts, 00:00 on 1 April does not. Service 60 gives 0 on 15
// March because its price starts later.
TEST_F(PersDirTest, BalanceCountsServicesWithinTheDatesOfThePolicysPaymentAtThePriceOfTheVisitDate) {
  struct Case {
    const char* what;
    QString date;
    int dir, usl, tpp;
    double expected;
  } cases[] = {
      {"on the start date", "01.03.2024", 1, 50, 1, 200},
      {"on the end date", "31.03.2024", 1, 50, 1, 200},
      {"at 10:00 of the end date", "31.03.2024 10:00:00", 1, 50, 1, 200},
      {"at 23:59:30 of the end date", "31.03.2024 23:59:30", 1, 50, 1, 200},
      {"at 00:00 after the end date", "01.04.2024 00:00:00", 1, 50, 1, 0},
      {"the 01.01 price on 15.03", "15.03.2024", 1, 50, 1, 200},
      {"after the end date", "01.04.2024", 1, 50, 1, 0},
      {"another payment type", "15.03.2024", 1, 50, 2, 0},
      {"only a later price", "15.03.2024", 1, 60, 1, 0},
      {"a referral without a policy", "15.03.2024", 2, 50, 1, 0},
      {"a referral without an end date", "15.03.2024", 3, 50, 1, 0},
  };
  int id = 1;
  for (const Case& c : cases) {
    // Without this, services of earlier cases would add to the sum. Services go before the visits
    // they refer to.
    ExecCommitted({"DELETE FROM VISITUSL", "DELETE FROM VISITMED"});
    AddService(id++, c.date, c.dir, c.usl, c.tpp, 2);
    EXPECT_DOUBLE_EQ(Services(c.dir), c.expected) << c.what;
  }
  double sm = 0, usl = 0;
  ASSERT_TRUE(List->IBqryPersDir->Locate("PRSDIR_CD", 1));
  EXPECT_TRUE(List->CalcPrsDirBalance(1, sm, usl));
  EXPECT_DOUBLE_EQ(sm, 1000);
}

// Deleting 2 leaves the list on 1, the row before it. Deleting 1, which has no row before it,
// leaves the list on 3.
TEST_F(PersDirTest, DeleteKeepsTheListOnTheRowBeforeOrOnTheNewFirstRow) {
  ShowWindow();
  ASSERT_TRUE(Win->dSrcActive->DataSet()->Locate("PRSDIR_CD", 2));
  Win->actDeleteExecute();
  EXPECT_EQ(Count("PERSDIR", "PRSDIR_CD = 2"), 0);
  EXPECT_EQ(CurCode(), 1);
  Win->actDeleteExecute();
  EXPECT_EQ(Count("PERSDIR", "PRSDIR_CD = 1"), 0);
  EXPECT_EQ(CurCode(), 3);
  EXPECT_EQ(Boxes.Texts(), (QStringList{"Удалить запись с Код: 2?", "Удалить запись с Код: 1?"}));
}

TEST_F(PersDirTest, EditReopensTheListOnTheReferral) {
  ShowWindow();
  ASSERT_TRUE(Win->dSrcActive->DataSet()->Locate("PRSDIR_CD", 2));
  // Registered first, because the edit action does not return until the dialog is closed.
  OnModal<TfrmPersDirEdt>([](TfrmPersDirEdt* f) {
    f->dbEdPrsDirDescr->setText("Повторно");
    // Setting the text from code does not emit this signal, so it is raised by hand as if the user
    // had left the field.
    f->dbEdPrsDirDescr->editingFinished();
    f->btnOk->click();
  });
  Win->actEditExecute();
  EXPECT_EQ(Count("PERSDIR", "PRSDIR_CD = 2 AND PRSDIR_DESCR = 'Повторно'"), 1);
  EXPECT_EQ(CurCode(), 2);
  EXPECT_EQ(Win->dbTxtPrsDirDescr->text(), "Повторно");
}

TEST_F(PersDirTest, InsertAddsTheReferralAndLocatesItAndCancelLeavesTheList) {
  // The set-up wrote codes 1 to 3 without the generator. From 10 the next code is 11, which the
  // test expects.
  ExecCommitted({"SET GENERATOR GEN_PRSDIR_CD TO 10"});  // past the fixture's codes
  ShowWindow();
  ASSERT_TRUE(Win->dSrcActive->DataSet()->Locate("PRSDIR_CD", 2));
  OnModal<TfrmPersDirEdt>([](TfrmPersDirEdt* f) { f->btnCancel->click(); });
  Win->actInsert->trigger();
  EXPECT_EQ(Count("PERSDIR"), 3);
  EXPECT_EQ(CurCode(), 2);
  OnModal<TfrmPersDirEdt>([this](TfrmPersDirEdt* f) {
    f->dbEdPrsDirDescr->setText("Новое");
    f->dbEdPrsDirDescr->editingFinished();
    f->btnOk->click();
    // Still visible after OK means the dialog refused to save. The messages are reported and the
    // dialog is cancelled, as otherwise the modal loop would not end and the test would hang.
    if (f->isVisible()) {
      ADD_FAILURE() << Boxes.Texts().join(" | ").toStdString() << Errors.Messages.join(" | ").toStdString();
      f->btnCancel->click();
    }
  });
  Win->actInsert->trigger();
  ASSERT_EQ(Count("PERSDIR"), 4);
  EXPECT_EQ(Scalar("SELECT PRSDIR_CD FROM PERSDIR WHERE PRSDIR_DESCR = 'Новое'").toInt(), 11);
  EXPECT_EQ(CurCode(), 11);
  EXPECT_EQ(Win->dbTxtPrsDirDescr->text(), "Новое");
  EXPECT_EQ(Win->dSrcActive->DataSet()->RecordCount(), 4);
}

TEST_F(PersDirTest, EveryActivationListsTheReferralsWrittenElsewhere) {
  ShowWindow();
  EXPECT_EQ(Win->dSrcActive->DataSet()->RecordCount(), 3);
  ExecCommitted({"INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, RGN_CD, PRSDIR_MSE) "
                 "VALUES (4, 100, '04.03.2024', '72', 0)"});
  // The event is sent directly, so the test does not depend on the window system giving the window
  // focus. It is handled before sendEvent returns, and the count can be checked at once.
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(Win.get(), &activate);
  EXPECT_EQ(Win->dSrcActive->DataSet()->RecordCount(), 4);
  EXPECT_TRUE(Win->dSrcActive->DataSet()->Locate("PRSDIR_CD", 4));
}

// Referral 3 has no amount, so the action is disabled there. Referral 1 shows 1000 - 2 x 100 =
// 800. Referral 2 has no services and keeps its full 500.
TEST_F(PersDirTest, BalanceIsOfferedForAReferralWithAnAmountAndShowsItsThreeLines) {
  AddService(1, "15.03.2024", 1, 50, 1, 2);
  ShowWindow();
  TDataSet* ds = Win->dSrcActive->DataSet();
  ASSERT_TRUE(ds->Locate("PRSDIR_CD", 3));
  EXPECT_FALSE(Win->actPersDirBalance->isEnabled());
  // The window computes the balance for the current day, so the expected text is built from that
  // day too.
  const QString today = QDate::currentDate().toString("dd.MM.yyyy");
  const QString cr(QChar(13));
  struct Case {
    int dir;
    QString text;
  } cases[] = {
      {1, "Сумма направления: 1000.00 руб.коп" + cr + "Сумма услуг на " + today + " равна: 200.00 руб.коп" + cr +
              "Остаток суммы на " + today + " равен: 800.00 руб.коп"},
      {2, "Сумма направления: 500.00 руб.коп" + cr + "Сумма услуг на " + today + " равна: 0.00 руб.коп" + cr +
              "Остаток суммы на " + today + " равен: 500.00 руб.коп"},
  };
  for (const Case& c : cases) {
    Boxes.Clear();
    ASSERT_TRUE(ds->Locate("PRSDIR_CD", c.dir));
    EXPECT_TRUE(Win->actPersDirBalance->isEnabled());
    Win->actPersDirBalance->trigger();
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Kind, TMsgKind::Info);
    EXPECT_EQ(Boxes.Last(), c.text);
  }
  // Amounts below one rouble keep their leading zero.
  EXPECT_EQ(TfrmPersDir::BalanceText(0.5, 0.25, QDate(2024, 3, 5)),
            "Сумма направления: 0.50 руб.коп" + cr + "Сумма услуг на 05.03.2024 равна: 0.25 руб.коп" + cr +
                "Остаток суммы на 05.03.2024 равен: 0.25 руб.коп");
}

// Saves a picture of the filled window and compares nothing.
TEST_F(PersDirTest, Screenshot) {
  ShowWindow();
  SaveScreenshot(*Win, QStringLiteral("frmPersDir"));
}

}  // namespace
