// Prices and sums of a header item's rows: the price book's newest row,
// region types compared as values, contract prices, a compulsory-insurance
// case price less its deduction, the labour-unit formula per service, and
// the missing-price lines.
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "RegistryFixture.h"
#include "SqlRows.h"
#include "UnGlbVar.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
const int cLpu = 5;

class OssidPrice : public RegistryTest {
public:
  void SetUp() override {
    RegistryTest::SetUp();
    Module = std::make_unique<TDtMdOssidIB>(nullptr, DtMdObj());
    TGlbVar* glb = GlbVarGet(DtMdObj());
    glb->TppCdOms = 1;
    glb->TppCdBudget = 2;
    glb->LpuId = cLpu;
    Item.Id = 1;
    Item.Descr = QStringLiteral("ОМС март");
    Fix().Exec(QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_CALC_FOR_WORK) VALUES (300, 'A300', 0)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_CALC_FOR_WORK) VALUES (301, 'B301', 1)"));
  }
  void TearDown() override {
    Module.reset();
    RegistryTest::TearDown();
  }
  // The fixture builder for the table cases.
  TRegistryFixture F() { return Fix(); }
  // A price-book row of the institution.
  void Book(int usl, int tpp, const QString& rgnTp, const QString& dt, int kind, double price, double csPrice = 0) {
    Fix().Exec(QStringLiteral("INSERT INTO USLPRICE (USL_CD, TPP_CD, RGNTP_CD, LPU_ID, USLPR_DT, CLCR_CD, USLPR_PRICE, "
                              "PRSCS_PRICE) VALUES (%1, %2, %3, %4, '%5', %6, %7, %8)")
                   .arg(usl)
                   .arg(tpp)
                   .arg(rgnTp)
                   .arg(cLpu)
                   .arg(dt)
                   .arg(kind)
                   .arg(price)
                   .arg(csPrice));
  }
  // A billed visit row of item 1 with its patient (row order key), service,
  // payment type, region type, date, case, annex and quantities.
  void Row(int prs, int usl, int tpp, const QString& rgnTp, const QString& dt, const QString& case_ = "NULL",
           const QString& annex = "NULL", double qty = 1, double uet = 0) {
    Fix().Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, SELR_CD, PRS_CD, USL_ID, TPP_CD, "
                              "RGNTP_CD, VISMD_CD, VIS_DT, PRSSL_ID, CNTRCTANNX_ID, VISUSL_QTY, OSSID_PAY_CF, "
                              "OSSID_UET_CF, OSSID_UET_QTTY) VALUES (1, 1, 1, %1, %2, %3, %4, %1, '%5', %6, %7, %8, "
                              "1, 1, %9)")
                   .arg(prs)
                   .arg(usl)
                   .arg(tpp)
                   .arg(rgnTp, dt, case_, annex)
                   .arg(qty)
                   .arg(uet));
  }
  bool Run() {
    return OnWrite([this] { return Module->SetPrice(Item, Errors); });
  }
  QStringList Priced() {
    return SqlRows(Db(), QStringLiteral("SELECT PRS_CD, CLCR_CD, USLPR_PRICE, PRSCS_PRICE, USL_SM FROM REESTR "
                                        "ORDER BY PRS_CD, OSSID_UET_QTTY"));
  }
  std::unique_ptr<TDtMdOssidIB> Module;
  TOssidHdItmParam Item;
  QStringList Errors;
};

struct PriceCase {
  const char* Name;
  std::function<void(OssidPrice&)> Arrange;
  QStringList Expected;  // PRS_CD, CLCR_CD, USLPR_PRICE, PRSCS_PRICE, USL_SM
};

TEST_F(OssidPrice, RowsGetTheirPrices) {
  const std::vector<PriceCase> cases = {
      {"the later book row before the date wins, one after is ignored",
       [](OssidPrice& t) {
         t.Book(300, 1, "NULL", "2024-01-01", 1, 10);
         t.Book(300, 1, "NULL", "2024-02-01", 1, 20);
         t.Book(300, 1, "NULL", "2024-04-01", 1, 99);
         t.Row(1, 300, 1, "NULL", "2024-03-05", "NULL", "NULL", 2);
       },
       {"1,1,20,0,40"}},
      {"equal dates: the highest row key wins",
       [](OssidPrice& t) {
         t.Book(300, 1, "NULL", "2024-02-01", 1, 20);
         t.Book(300, 1, "NULL", "2024-02-01", 1, 25);
         t.Row(1, 300, 1, "NULL", "2024-03-05");
       },
       {"1,1,25,0,25"}},
      {"region type 2 and empty do not match each other",
       [](OssidPrice& t) {
         t.Book(300, 1, "NULL", "2024-01-01", 1, 10);
         t.Book(301, 1, "2", "2024-01-01", 1, 10);
         t.Row(1, 300, 1, "2", "2024-03-05");
         t.Row(2, 301, 1, "NULL", "2024-03-05");
         t.Row(3, 300, 1, "NULL", "2024-03-05");
       },
       {"1,-1,0,0,0", "2,-1,0,0,0", "3,1,10,0,10"}},
      {"a contract row is kind 1, price 0 without an item",
       [](OssidPrice& t) {
         t.F().Exec("INSERT INTO PAYKIND (PKND_ID, PKND_CF) VALUES (1, 1.5)")
             .Exec("INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID) VALUES (1, 1)")
             .Exec("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (11, 1)")
             .Exec("INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (11, 300, 12.3456)");
         t.Row(1, 300, 3, "NULL", "2024-03-05", "NULL", "11");
         t.Row(2, 301, 3, "NULL", "2024-03-05", "NULL", "11");
       },
       {"1,1,18.52,0,18.52", "2,1,0,0,0"}},
      {"a compulsory-insurance case of kind 2: the book price less the deduction, on the case's end",
       [](OssidPrice& t) {
         t.F().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END, PRSSL_SM_DESC) VALUES "
                      "(30, 1, '2024-02-20', '2024-03-10', 150)");
         t.Book(300, 1, "NULL", "2024-01-01", 2, 0, 900);
         t.Book(300, 1, "NULL", "2024-03-01", 2, 0, 1000);
         t.Row(1, 300, 1, "NULL", "2024-02-25", "30", "NULL", 0);
       },
       {"1,2,0,850,850"}},
      {"a service counted by work: labour units times price on all its rows",
       [](OssidPrice& t) {
         t.Book(301, 1, "NULL", "2024-01-01", 1, 100);
         t.Row(1, 301, 1, "NULL", "2024-03-05", "NULL", "NULL", 1, 0);
         t.Row(1, 301, 1, "NULL", "2024-03-05", "NULL", "NULL", 1, 1.5);
       },
       {"1,1,100,0,0", "1,1,100,0,150"}},
      {"a book row without kind or price: kind -1, price 0",
       [](OssidPrice& t) {
         t.F().Exec("INSERT INTO USLPRICE (USL_CD, TPP_CD, LPU_ID, USLPR_DT) VALUES (300, 1, 5, '2024-01-01')");
         t.Row(1, 300, 1, "NULL", "2024-03-05");
       },
       {"1,-1,0,0,0"}},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Fix().Exec("DELETE FROM REESTR").Exec("DELETE FROM USLPRICE").Exec("DELETE FROM CONTRACTITM");
    c.Arrange(*this);
    ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
    EXPECT_EQ(Priced(), c.Expected);
  }
}

TEST_F(OssidPrice, MissingPricesAreListed) {
  Book(300, 1, "NULL", "2024-04-01", 1, 10);  // after the date
  Row(8, 300, 1, "2", "2024-03-05");
  Row(7, 301, 1, "NULL", "2024-03-06");
  ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
  EXPECT_EQ(Errors, (QStringList{QString(), QStringLiteral("***** Вид расчета: ОМС март *****"), QString(),
                                 QStringLiteral("*** Ошибка *** (Список отсутствующих цен в справочнике \"Услуга\")"),
                                 QString(),
                                 QStringLiteral("1 Код услуги: B301 Вид оплаты: 1 Вид региона: <пусто>; Пациент: 7"),
                                 QStringLiteral("2 Код услуги: A300 Вид оплаты: 1 Вид региона: 2; Пациент: 8")}));
}
// Course sums against figures by hand: (qty x unit + course price + base x
// coefficient x factor) x pay factor; the service's own coefficient row
// wins over the one without service; no group adds nothing.
TEST_F(OssidPrice, CourseSums) {
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, CSG_ID) VALUES (20, 1, 9)")
      .Exec("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD) VALUES (21, 2)")
      .Coeff(9, -1, QDate(2024, 1, 1), QDate(), 5)
      .Coeff(9, 300, QDate(2024, 1, 1), QDate(2024, 3, 31), 0.8)
      .Coeff(9, 300, QDate(2024, 4, 1), QDate(), 9);
  Fix().Exec("UPDATE CLINSTATGRPCOEFF SET CSGCF_BZTSZ = 1000");
  for (const char* values : {"1, 20, 2, 10, 100, 1.5, 1.2", "2, 21, 3, 10, 100, 1.5, 1.2"})
    Fix().Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, SELR_CD, USL_ID, DT_END, PRS_CD, "
                              "PRSCS_CD, VISUSL_QTY, USLPR_PRICE, PRSCS_PRICE, CFDFTR_VAL, OSSID_PAY_CF) VALUES "
                              "(1, 1, 2, 300, '2024-03-20', %1)")
                   .arg(QLatin1String(values)));
  ASSERT_TRUE(OnWrite([this] { return Module->CalcUslSm(1); })) << qPrintable(Module->LastError());
  // (2 x 10 + 100 + 1000 x 0.8 x 1.5) x 1.2 = 1584; (3 x 10 + 100) x 1.2 = 156.
  EXPECT_EQ(SqlRows(Db(), "SELECT USL_SM FROM REESTR ORDER BY PRS_CD"), (QStringList{"1584", "156"}));
}
// Overlapping coefficient periods of a course's group stop the price step.
TEST_F(OssidPrice, OverlappingCoefficientPeriodsStop) {
  Fix().Exec("INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB) VALUES (9, 'st12.003')")
      .Exec("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, CSG_ID) VALUES (20, 1, 9)")
      .Exec("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, SELR_CD, USL_ID, PRS_CD, PRSCS_CD) "
            "VALUES (1, 1, 2, 300, 1, 20)")
      .Coeff(9, 300, QDate(2024, 1, 1), QDate(2024, 3, 31), 0.8);
  ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
  Fix().Coeff(9, 300, QDate(2024, 3, 1), QDate(), 0.9);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Module->LastError().startsWith(QStringLiteral("Коэффициенты КСГ: st12.003; ")))
      << qPrintable(Module->LastError());
  EXPECT_TRUE(Module->LastError().endsWith(QStringLiteral(" (Выполните проверку 15.2)")));
}
}  // namespace
