// The services print and the service-group print through slots 50 and 51 on
// a real database: current prices by region type, the operation codes of
// the date, the filters, the one-row-per-price group print, its title and a
// group key above 32767.
#include "DMVantrel.h"
#include "RepRefUsl.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
class RepRefUslTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    ExecCommitted({
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_CDE, USL_NAME, USLGRP_CD, USL_DT_BEG) VALUES (40000, "
        "'Г1', 'Группа', 'Г1', 'Группа', 7, '01.01.2020')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_CDE, USL_NAME, USLGRP_CD, USL_DT_BEG) VALUES (40001, "
        "'Г2', 'Группа 2', 'Г2', 'Группа 2', 7, '01.01.2020')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_CDE, USL_NAME, USLGRP_CD, USL_DT_BEG, USL_ID_PAR) "
        "VALUES (10, 'А01', 'Прием', 'А01', 'Прием', 3, '01.01.2020', 40000)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_CDE, USL_NAME, USLGRP_CD, USL_DT_BEG, USL_ID_PAR) "
        "VALUES (11, 'А02', 'Без цены', 'А02', 'Без цены', 3, '01.01.2020', 40000)",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (1, 'A01', 'Операция 1')",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (2, 'A02', 'Операция 2')",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (3, 'B01', 'Операция группы')",
        "INSERT INTO USLOPERATION (USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (10, 1, '01.01.2020')",
        "INSERT INTO USLOPERATION (USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (10, 2, '01.01.2020')",
        "INSERT INTO USLOPERATION (USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (40000, 3, '01.01.2020')",
        // An older and the current price of region type 1, the current of 2.
        "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, RGNTP_CD, CLCR_CD, USLPR_PRICE, USLPR_DT) VALUES (1, "
        "10, 5, 1, 1, 1, 100, '01.01.2023')",
        "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, RGNTP_CD, CLCR_CD, USLPR_PRICE, USLPR_DT) VALUES (2, "
        "10, 5, 1, 1, 1, 120, '01.01.2024')",
        "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, RGNTP_CD, CLCR_CD, USLPR_PRICE, USLPR_DT) VALUES (3, "
        "10, 5, 1, 2, 1, 150, '01.01.2024')",
    });
    Make();
    Prm.IsShowPrmDlg = true;
    Prm.Dt = DateToPrm(QDate(2024, 3, 1));
  }
};
}  // namespace

TEST_F(RepRefUslTest, ServicesWithTheirCurrentPrices) {
  Prm.IsPrmUslGrpChecked = true;
  Prm.UslGrpIdSet.Set("-1");
  ASSERT_TRUE(Run(50, "RefUsl.fr3")) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  // Two region types, two rows; the service without price is absent.
  EXPECT_EQ(Rows({"USL_ID", "USL_CD_JOIN", "OPER_CD_SET", "RGNTP_CD", "USLPR_PRICE", "TPP_NAME"}),
            (QStringList{"10|А01|A01, A02|1|120|ОМС", "10|А01|A01, A02|2|150|ОМС"}));
  Prm.UslGrpIdSet.Set("7");
  ASSERT_TRUE(Run(50, "RefUsl.fr3"));
  EXPECT_TRUE(Rows({"USL_ID"}).isEmpty());
  Prm.UslGrpIdSet.Set("7; 3");
  EXPECT_FALSE(Run(50, "RefUsl.fr3"));
  EXPECT_EQ(Errors.Messages.size(), 1);
}

TEST_F(RepRefUslTest, ServiceGroupOneRowPerPrice) {
  Prm.UslGrpId = 40000;
  ASSERT_TRUE(Run(51, "RefUslGrp.fr3")) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "Список услуг для группы: Г1, Группа(B01)");
  // The service's columns on its first row; two operations: no nomenclature code.
  EXPECT_EQ(Rows({"USL_CD_JOIN", "USL_CD_NOM", "RGNTP_CD", "USLPR_PRICE"}),
            (QStringList{"А01||1|120", "||2|150", "А02|||"}));
  Prm.UslGrpId = 40001;
  ASSERT_TRUE(Run(51, "RefUslGrp.fr3"));
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "Список услуг для группы: Г2, Группа 2");
  EXPECT_TRUE(Rows({"USL_CD_JOIN"}).isEmpty());
}
