// The referral list of a patient: the balance of a referral against the
// services rendered under it, and the window's edit and delete commands.
#include "PersFixture.h"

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
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class PersDirTest : public PersTest {
protected:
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
  void TearDown() override {
    Win.reset();
    List.reset();
    PersTest::TearDown();
  }
  // A visit of the date with one service of the referral.
  void AddService(int id, const QString& date, int dir, int usl, int tpp, double qty) {
    ExecCommitted({QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (%1, 100, '%2')").arg(id).arg(date),
                   QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSDIR_ID, USL_CD, TPP_CD, VISUSL_QTY) "
                                  "VALUES (%1, %1, %2, %3, %4, %5)")
                       .arg(id).arg(dir).arg(usl).arg(tpp).arg(qty)});
  }
  double Services(int dir) {
    EXPECT_TRUE(List->OpenPrsDirLst(cIvanova));
    EXPECT_TRUE(List->IBqryPersDir->Locate("PRSDIR_CD", dir));
    double sm = -1, usl = -1;
    EXPECT_TRUE(List->CalcPrsDirBalance(dir, sm, usl));
    return usl;
  }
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

TEST_F(PersDirTest, BalanceCountsServicesWithinTheDatesOfThePolicysPaymentAtThePriceOfTheVisitDate) {
  struct Case {
    const char* what;
    QString date;
    int dir, usl, tpp;
    double expected;
  } cases[] = {
      {"on the start date", "01.03.2024", 1, 50, 1, 200},
      {"on the end date", "31.03.2024", 1, 50, 1, 200},
      {"the 01.01 price on 15.03", "15.03.2024", 1, 50, 1, 200},
      {"after the end date", "01.04.2024", 1, 50, 1, 0},
      {"another payment type", "15.03.2024", 1, 50, 2, 0},
      {"only a later price", "15.03.2024", 1, 60, 1, 0},
      {"a referral without a policy", "15.03.2024", 2, 50, 1, 0},
      {"a referral without an end date", "15.03.2024", 3, 50, 1, 0},
  };
  int id = 1;
  for (const Case& c : cases) {
    ExecCommitted({"DELETE FROM VISITUSL", "DELETE FROM VISITMED"});
    AddService(id++, c.date, c.dir, c.usl, c.tpp, 2);
    EXPECT_DOUBLE_EQ(Services(c.dir), c.expected) << c.what;
  }
  double sm = 0, usl = 0;
  ASSERT_TRUE(List->IBqryPersDir->Locate("PRSDIR_CD", 1));
  EXPECT_TRUE(List->CalcPrsDirBalance(1, sm, usl));
  EXPECT_DOUBLE_EQ(sm, 1000);
}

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
  OnModal<TfrmPersDirEdt>([](TfrmPersDirEdt* f) {
    f->dbEdPrsDirDescr->setText("Повторно");
    f->dbEdPrsDirDescr->editingFinished();
    f->btnOk->click();
  });
  Win->actEditExecute();
  EXPECT_EQ(Count("PERSDIR", "PRSDIR_CD = 2 AND PRSDIR_DESCR = 'Повторно'"), 1);
  EXPECT_EQ(CurCode(), 2);
  EXPECT_EQ(Win->dbTxtPrsDirDescr->text(), "Повторно");
}

}  // namespace
