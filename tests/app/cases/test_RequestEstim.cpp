// The service estimate of a request: groups by sex and age against the
// services of the items' working conditions and their parents, discounts
// kept and cut, the checks, the "not found" lines and the window's action.
#include "RequestFixture.h"

#include "AppProc.h"
#include "DMObj.h"
#include "DMRequestEdt.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "RequestEdt.h"
#include "Screenshot.h"
#include "UnRqst.h"

#include <QAction>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using rqsttest::RequestTest;

namespace {
// Node 11 (factor 1.1) under node 10 (factor 1); node 21 (work 2.1). Item 1:
// 7 men and 3 women of 40 and over under both sets; item 2: 2 women under
// 40, factor set only. Services: A01 on the parent node for all, A02 on
// 1.1 for women of 40 and over, A03 on 2.1 listed once per sex, A04 with a
// discount and no longer listed, A05 with a discount and listed on 2.1 for men.
const QStringList cEstim = {
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_DT_BEG, WRKENV_LEV) "
    "VALUES (10, 0, '1', '1', 'Химия', '01.01.2020', 1)",
    "UPDATE WORKENV SET WRKENV_ID_PAR = 10, WRKENV_LEV = 2 WHERE WRKENV_ID = 11",
    "UPDATE WORKENV SET WRKENV_LEV = 1 WHERE WRKENV_ID = 21",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (900, 'A01', 'Осмотр', 'Осмотр')",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (901, 'A02', 'Маммография', 'Маммография')",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (902, 'A03', 'Аудиометрия', 'Аудиометрия')",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (903, 'A04', 'Спирометрия', 'Спирометрия')",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (904, 'A05', 'ЭКГ', 'ЭКГ')",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (1, 10, 900)",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_SEX, WRKENVU_AGE_GE_40) VALUES (2, 11, 901, 'Ж', 1)",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_SEX) VALUES (3, 21, 902, 'М')",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_SEX) VALUES (4, 21, 902, 'Ж')",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_SEX) VALUES (5, 21, 904, 'М')",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID) VALUES (6, 21)",
    "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, USLPR_PRICE, LPU_ID, CLCR_CD) "
    "VALUES (1, 900, 3, '01.01.2024', 100, 2, 1)",
    "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, USLPR_PRICE, LPU_ID, CLCR_CD) "
    "VALUES (2, 902, 3, '01.01.2024', 50, 2, 1)",
    "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, RQST_DT_CALC, TPP_ID, RQST_SEX_AGE_IN_ITM) "
    "VALUES (1, 2, 1, '01.02.2024', '15.03.2024', 3, 1)",
    "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, RQSTI_REC_NMB, PRFS_ID, FCTHRMSET_ID, WRKKNDSET_ID) VALUES (1, 1, 1, 3, 1, 2)",
    "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, RQSTI_REC_NMB, PRFS_ID, FCTHRMSET_ID) VALUES (2, 1, 2, 4, 1)",
    "INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_SEX, RQSTIC_AGE_GE_40, RQSTIC_CNT) VALUES (1, 1, 'М', 0, 7)",
    "INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_SEX, RQSTIC_AGE_GE_40, RQSTIC_CNT) VALUES (2, 1, 'Ж', 1, 3)",
    "INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_SEX, RQSTIC_AGE_GE_40, RQSTIC_CNT) VALUES (3, 2, 'Ж', 0, 2)",
    "INSERT INTO REQUESTUSL (RQSTU_ID, RQST_ID, USL_ID, RQSTU_CNT_NORM, RQSTU_CNT_DISC) VALUES (1, 1, 903, 5, -2)",
    "INSERT INTO REQUESTUSL (RQSTU_ID, RQST_ID, USL_ID, RQSTU_CNT_NORM, RQSTU_CNT_DISC) VALUES (2, 1, 904, 9, -9)",
    "ALTER SEQUENCE GEN_RQSTU_ID RESTART WITH 10",
};

class RequestEstimTest : public RequestTest {
protected:
  void SetUp() override {
    RequestTest::SetUp();
    ExecCommitted(cEstim);
    Edt = std::make_unique<TDtMdRequestEdt>(nullptr, DtMdObj());
    ASSERT_TRUE(Edt->OpenRqst(1));
  }
  void TearDown() override {
    Edt.reset();
    RequestTest::TearDown();
  }
  // "code norm disc del price" of every stored service row, by code.
  QString Stored() {
    return Value("SELECT LIST(R, ' | ') FROM (SELECT U.USL_CD_JOIN || ' ' || R.RQSTU_CNT_NORM || ' ' || "
                 "COALESCE(R.RQSTU_CNT_DISC, '-') || ' ' || R.RQSTU_DEL || ' ' || COALESCE(R.RQSTU_PRICE, '-') AS R "
                 "FROM REQUESTUSL R INNER JOIN USL U ON (U.USL_CD = R.USL_ID) ORDER BY U.USL_CD_JOIN)")
        .toString();
  }
  std::unique_ptr<TDtMdRequestEdt> Edt;
};
}  // namespace

TEST_F(RequestEstimTest, GroupsAgainstTheServicesOfTheConditionsAndTheirParents) {
  // An item without working conditions adds nothing.
  ExecCommitted({"INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, RQSTI_REC_NMB, PRFS_ID) VALUES (3, 1, 3, 4)",
                 "INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_SEX, RQSTIC_AGE_GE_40, RQSTIC_CNT) VALUES (4, 3, 'М', 0, 4)"});
  QStringList msgs;
  ASSERT_TRUE(Edt->CheckRqstItmSex(1, msgs));
  double sum = 0;
  // A04 is gone from the items: quantity 0, flagged, its discount cut to 0.
  // A05 results again with 7 men: its discount of 9 is cut to 7.
  ASSERT_TRUE(Edt->CalcRqstUsl(1, sum, msgs)) << msgs.join(" | ").toStdString();
  EXPECT_TRUE(Edt->IBqryRqstUslEdt->UpdatesPending());
  EXPECT_DOUBLE_EQ(sum, 12 * 100 + 10 * 50);
  int id = 0;
  ASSERT_TRUE(Edt->SaveRqst(id));
  EXPECT_EQ(Stored().toStdString(), "A01 12 - 0 100.00 | A02 3 - 0 - | A03 10 - 0 50.00 | A04 0 0 1 - | A05 7 -7 0 -");
  // Again: the row whose discount went to 0 has nothing left to keep.
  ASSERT_TRUE(Edt->CalcRqstUsl(1, sum, msgs));
  ASSERT_TRUE(Edt->SaveRqst(id));
  EXPECT_EQ(Stored().toStdString(), "A01 12 - 0 100.00 | A02 3 - 0 - | A03 10 - 0 50.00 | A05 7 -7 0 -");
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
}

TEST_F(RequestEstimTest, ChecksAndMessages) {
  QStringList msgs;
  // More than the request's workers (12 in all): A01 once more for the men gives 19.
  ExecCommitted({"INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_SEX) VALUES (7, 11, 900, 'М')"});
  double sum = 0;
  EXPECT_FALSE(Edt->CalcRqstUsl(1, sum, msgs));
  EXPECT_EQ(msgs.join(" | "), "Для услуги 'A01' расчетное количество больше количества пациентов!");
  // A group without a sex stops the estimate with the record numbers.
  ExecCommitted({"INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_AGE_GE_40, RQSTIC_CNT) VALUES (4, 2, 0, 1)"});
  EXPECT_FALSE(Edt->CheckRqstItmSex(1, msgs));
  EXPECT_EQ(msgs.join(" | "), "Не указан пол для записей с №: 2");
  // The discount: n is stored as -n, 0 and empty clear, more than computed is refused.
  CancelEditOrUpdates(Edt->IBqryRqstUslEdt);
  TIBQuery* u = Edt->IBqryRqstUslEdt;
  ASSERT_TRUE(u->Locate("USL_ID", 903));
  u->Edit();
  TField* disc = u->FieldByName("RQSTU_CNT_DISC");
  disc->SetText("3");
  EXPECT_EQ(disc->AsInteger(), -3);
  disc->SetText("-4");
  EXPECT_EQ(disc->AsInteger(), -4);
  disc->SetText("0");
  EXPECT_TRUE(disc->IsNull());
  disc->SetText(" ");
  EXPECT_TRUE(disc->IsNull());
  try {
    disc->SetText("6");
    ADD_FAILURE() << "a discount above the computed quantity";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Скидка не может быть больше расчетного значения!");
  }
  EXPECT_TRUE(disc->IsNull());
  u->Cancel();
}

TEST_F(RequestEstimTest, ConditionsWithoutTheService) {
  QString err, text;
  ASSERT_TRUE(Edt->GetRqstUslWrkEnvNotFound(1, 902, err, text)) << err.toStdString();
  EXPECT_EQ(text, "Фактор вредности: 1.1\r");  // its own nodes only, not the parent
  ASSERT_TRUE(Edt->GetRqstUslWrkEnvNotFound(1, 900, err, text));
  EXPECT_EQ(text, "Фактор вредности: 1.1\rВид работ: 2.1\r");
  ExecCommitted({"INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (8, 11, 902)"});
  ASSERT_TRUE(Edt->GetRqstUslWrkEnvNotFound(1, 902, err, text));
  EXPECT_EQ(text, "");
}

TEST_F(RequestEstimTest, TheWindowRefusesRequestLevelGroupsAndEstimates) {
  ExecCommitted({"UPDATE REQUEST SET RQST_SEX_AGE_IN_ITM = 0"});
  TfrmRequestEdt* w = rqsttest::ShowRequestEdt(DtMdObj(), 1);
  ASSERT_TRUE(w->actRqstUslCalc->isEnabled());
  w->actRqstUslCalc->trigger();
  EXPECT_EQ(Boxes->Last(), "Расчет заявки, где указаны пол и возраст общие для всей заявки отключен!\r"
                           "Поставьте галочку \"Пол и возраст в составе заявки\" на вкладке \"Состав\".");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REQUESTUSL").toInt(), 2);
  w->chBxSexAgeInItm->click();
  w->actApply->trigger();
  w->actRqstUslCalc->trigger();
  EXPECT_TRUE(Boxes->Last().startsWith("Расчет завершен.\rВремя расчета: 00:00:")) << Boxes->Last().toStdString();
  EXPECT_EQ(Value("SELECT RQST_SM_ESTIM FROM REQUEST").toDouble(), 1700.0);
  EXPECT_EQ(w->DtMd()->IBqryRqstUslEdt->RecordCount(), 5);
  w->PageControl->setCurrentIndex(1);
  w->PageControlCalc->setCurrentIndex(1);
  SaveScreenshot(*w, "RequestEdt_Estimate");
  w->DtMd()->IBqryRqstUslEdt->Locate("USL_ID", 902);
  w->actRqstUslNotFound->trigger();
  EXPECT_EQ(Boxes->Last(), "Услуга A03 не найдена для:\rФактор вредности: 1.1\r");
  delete w;
}
