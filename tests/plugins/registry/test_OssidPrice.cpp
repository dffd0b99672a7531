// Prices and sums of a header item's rows: the price book's newest row,
// region types compared as values, contract prices, a compulsory-insurance
// case price less its deduction, a case priced by its parts, course prices
// by their day price, date and annex, the labour-unit formula per service,
// the missing-price lines, and the set-based step against its row-by-row
// form on a generated month.
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "OssidPriceRef.h"
#include "OssidVisitsRef.h"
#include "PriceMonth.h"
#include "OssidModuleTest.h"
#include "RegistryFixture.h"
#include "SqlRows.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "VisitMonth.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Runs the price and sum steps over rows inserted by hand and over a generated month. A test fills
// the price book, contracts, courses or cases, adds REESTR rows for a header item, runs the step
// on the write transaction and reads the rows back as comma-joined text. Rows without a price come
// back with kind -1, and the lines naming them gather in a list passed to the step. The sums and
// the generated month are also worked out by a row-by-row form, which must agree with the
// set-based one.
const int cLpu = 5;

class OssidPrice : public OssidModuleTest {
public:
  void SetUp() override {
    OssidModuleTest::SetUp();
    SetOmsAndBudget();
    GlbVarGet(DtMdObj())->LpuId = cLpu;
    // Row and Put write this id as a literal 1, so the two must change together.
    Item.Id = 1;
    Item.DtBeg = QDate(2024, 3, 1);
    Item.DtEnd = QDate(2024, 3, 31);
    Item.Descr = QStringLiteral("ОМС март");
    // Service 301 alone is counted by work: the sum of its closed row comes from labour units,
    // which Row sets to 0 by default. The joined codes are what the missing-price lines print.
    Fix().Exec(QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_CALC_FOR_WORK) VALUES (300, 'A300', 0)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_CALC_FOR_WORK) VALUES (301, 'B301', 1)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_CALC_FOR_WORK) VALUES (302, 'C302', 0)"));
  }
  // The fixture builder for the table cases.
  TRegistryFixture F() { return Fix(); }
  // A price-book row of the institution.
  void Book(int usl, int tpp, const QString& rgnTp, const QString& dt, int kind, double price, double csPrice = 0) {
    // The region type goes in without quotes, so callers pass "NULL" or a number as text, while
    // the date is quoted here. Kind 1 rows carry their price in the first price column; the case
    // and course rows of kind 2 use the second.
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
    // The patient number is also written as the visit, so two calls for one patient make two rows
    // of the same visit. Case and annex are raw SQL values, "NULL" when absent.
    Fix().Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, SELR_CD, PRS_CD, USL_ID, USL_ID_OSSID, "
                              "TPP_CD, RGNTP_CD, VISMD_CD, VIS_DT, PRSSL_ID, CNTRCTANNX_ID, VISUSL_QTY, OSSID_PAY_CF, "
                              "OSSID_UET_CF, OSSID_UET_QTTY) VALUES (1, 1, 1, %1, %2, %2, %3, %4, %1, '%5', %6, %7, %8, "
                              "1, 1, %9)")
                   .arg(prs)
                   .arg(usl)
                   .arg(tpp)
                   .arg(rgnTp, dt, case_, annex)
                   .arg(qty)
                   .arg(uet));
  }
  // A row of item 1 with the given columns (USL_ID as USL_ID_OSSID; both
  // coefficients 1, no labour units).
  void Put(const QString& columns, const QString& values) {
    // The four columns named here must not appear in the caller's list, or the insert would name a
    // column twice. The update fills USL_ID where it is null, so a caller may still give a
    // different one.
    Fix().Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSID_PAY_CF, OSSID_UET_CF, OSSID_UET_QTTY, %1) "
                              "VALUES (1, 1, 1, 0, %2)")
                   .arg(columns, values))
        .Exec(QStringLiteral("UPDATE REESTR SET USL_ID = USL_ID_OSSID WHERE USL_ID IS NULL"));
  }
  // A course of patient 1 with its payment type, dates (end: an SQL value)
  // and further "COLUMN = value" settings.
  void Course(int cd, int tpp, const QString& beg, const QString& end, const QString& more = QString()) {
    // The begin date is quoted here, but the end is not: an open course passes NULL, a closed one
    // a date with its own quotes.
    Fix().Exec(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES "
                              "(%1, 1, %2, '%3', %4)")
                   .arg(cd)
                   .arg(tpp)
                   .arg(beg, end));
    if (!more.isEmpty()) Fix().Exec(QStringLiteral("UPDATE PERSCURS SET %1 WHERE PRSCS_CD = %2").arg(more).arg(cd));
  }
  // Contract annex 11 (payment-kind factor 1.5) with an item for 300 at 12.3456.
  void Contract() {
    // The unit price is 12.3456 x 1.5 = 18.5184, rounded to 18.52. Cases that expect 18.52 rely on
    // rounding after the factor is applied.
    Fix().Exec("INSERT INTO PAYKIND (PKND_ID, PKND_CF) VALUES (1, 1.5)")
        .Exec("INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID) VALUES (1, 1)")
        .Exec("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (11, 1)")
        .Exec("INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (11, 300, 12.3456)");
  }
  bool Run() {
    // Errors is handed over as it stands, so a test that reads the lines should run the step once
    // or clear the list first.
    return OnWrite([this] { return Module->SetPrice(Item, Errors); });
  }
  QStringList Priced() {
    // A case row (closed = 1) sorts before its parts (closed = 0). Service, labour units and
    // quantity then separate rows of one patient, so the expected lists don't depend on insertion
    // order.
    return SqlRows(Db(), QStringLiteral("SELECT PRS_CD, CLCR_CD, USLPR_PRICE, PRSCS_PRICE, USL_SM FROM REESTR "
                                        "ORDER BY PRS_CD, PRSSL_CLOSED DESC, USL_ID_OSSID, OSSID_UET_QTTY, VISUSL_QTY"));
  }
  TOssidHdItmParam Item;
  QStringList Errors;
};

struct PriceCase {
  const char* Name;
  // A free function outside the class, so it reaches the fixture through public members only;
  // helpers it uses must stay public.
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
         // The February row is the newest not after 5 March: 2 x 20 = 40. The April row would show
         // as 99.
         t.Row(1, 300, 1, "NULL", "2024-03-05", "NULL", "NULL", 2);
       },
       {"1,1,20,0,40"}},
      {"equal dates: the highest row key wins",
       [](OssidPrice& t) {
         // The rows differ in price and in the key they get on insertion, so the order of these
         // two calls decides the expected 25.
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
         // Empty must match empty, although in SQL NULL = NULL is not true; a plain equality on
         // region types would lose this row's price.
         t.Row(3, 300, 1, "NULL", "2024-03-05");
       },
       {"1,-1,0,0,0", "2,-1,0,0,0", "3,1,10,0,10"}},
      {"a contract row is kind 1, price 0 without an item",
       [](OssidPrice& t) {
         t.Contract();
         t.Row(1, 300, 3, "NULL", "2024-03-05", "NULL", "11");
         // The annex has no item for service 301, yet the row gets kind 1 with price 0, which
         // keeps it apart from a row with no price source, kind -1.
         t.Row(2, 301, 3, "NULL", "2024-03-05", "NULL", "11");
       },
       {"1,1,18.52,0,18.52", "2,1,0,0,0"}},
      {"a compulsory-insurance case of kind 2: the book price less the deduction, on the case's end",
       [](OssidPrice& t) {
         t.F().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END, PRSSL_SM_DESC) VALUES "
                      "(30, 1, '2024-02-20', '2024-03-10', 150)");
         t.Book(300, 1, "NULL", "2024-01-01", 2, 0, 900);
         t.Book(300, 1, "NULL", "2024-03-01", 2, 0, 1000);
         // The visit date of 25 February would pick 900, but the case ends on 10 March, so 1000
         // applies, less 150 = 850. The quantity of 0 doesn't clear the sum, because a case price
         // counts once.
         t.Row(1, 300, 1, "NULL", "2024-02-25", "30", "NULL", 0);
       },
       {"1,2,0,850,850"}},
      {"a case priced by its parts: each part on its visit date, two rows of one visit and service count once",
       [](OssidPrice& t) {
         t.F().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES "
                    "(31, 1, '2024-03-05', '2024-03-06')");
         t.Book(300, 1, "NULL", "2024-01-01", 3, 0);
         t.Book(301, 1, "NULL", "2024-01-01", 1, 70);
         t.Book(301, 1, "NULL", "2024-03-06", 1, 75);
         t.Book(302, 1, "NULL", "2024-01-01", 2, 0, 40);
         const QString cols = "PRS_CD, PRSSL_CLOSED, USL_ID_OSSID, TPP_CD, VISMD_CD, VIS_DT, PRSSL_ID, VISUSL_QTY";
         // The closed row stands for the case: its service's kind 3 book row makes the sum come
         // from the parts below, while its own quantity is 0.
         t.Put(cols, "1, 1, 300, 1, 102, NULL, 31, 0");
         t.Put(cols, "1, 0, 301, 1, 101, '2024-03-05', 31, 1");
         // Same visit and service as the row above, so 70 enters the case once despite quantities
         // 1 and 2. With 40 for service 302 the case comes to 110. The parts show their price in
         // the unit column and keep a null sum.
         t.Put(cols, "1, 0, 301, 1, 101, '2024-03-05', 31, 2");
         t.Put(cols, "1, 0, 302, 1, 102, '2024-03-06', 31, 1");
       },
       {"1,3,0,110,110", "1,1,70,0,NULL", "1,1,70,0,NULL", "1,2,40,0,NULL"}},
      {"a case priced by its parts whose only part has a contract: kind 1 and the contract price, summed into the "
       "case",
       [](OssidPrice& t) {
         t.Contract();
         t.F().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES "
                    "(32, 1, '2024-03-05', '2024-03-06')");
         // The kind 3 book row belongs to the case's service. The part's service 300 has no book
         // row here, so its price can come only from the annex on the part's row.
         t.Book(302, 1, "NULL", "2024-01-01", 3, 0);
         const QString cols =
             "PRS_CD, PRSSL_CLOSED, USL_ID_OSSID, TPP_CD, VISMD_CD, VIS_DT, PRSSL_ID, VISUSL_QTY, CNTRCTANNX_ID";
         t.Put(cols, "1, 1, 302, 1, 102, NULL, 32, 0, NULL");
         t.Put(cols, "1, 0, 300, 1, 101, '2024-03-05', 32, 1, 11");
       },
       {"1,3,0,18.52,18.52", "1,1,18.52,0,NULL"}},
      {"a course with a day price: kind 1, the day price as unit price",
       [](OssidPrice& t) {
         t.Course(20, 1, "2024-03-01", "'2024-03-10'", "PRSCS_PRICE_DAY = 150");
         // A competing book row: had it been used, the result would be kind 2 with 999. The
         // course's own day price gives 5 x 150 = 750 instead.
         t.Book(300, 1, "NULL", "2024-01-01", 2, 0, 999);
         t.Put("PRS_CD, PRSSL_CLOSED, USL_ID_OSSID, TPP_CD, PRSCS_CD, VISUSL_QTY", "1, 1, 300, 1, 20, 5");
       },
       {"1,1,150,0,750"}},
      {"an open course under compulsory insurance: the book row of the item's latest end, as course price",
       [](OssidPrice& t) {
         auto except = std::make_unique<TOssidHdItmExcept>();
         except->RgnTpId = 2;
         except->DtBeg = QDate(2024, 3, 1);
         // Later than the item's own end of 31 March, so the open course is priced on 10 April:
         // the row of 5 April (1200) applies and the one of 11 April doesn't. The exception's end
         // counts although the course row has no region type.
         except->DtEnd = QDate(2024, 4, 10);
         t.Item.Excepts.push_back(std::move(except));
         t.Course(21, 1, "2024-03-01", "NULL");
         t.Book(300, 1, "NULL", "2024-03-01", 2, 0, 1000);
         t.Book(300, 1, "NULL", "2024-04-05", 2, 0, 1200);
         t.Book(300, 1, "NULL", "2024-04-11", 2, 0, 1300);
         t.Put("PRS_CD, PRSSL_CLOSED, USL_ID_OSSID, TPP_CD, PRSCS_CD, VISUSL_QTY", "1, 1, 300, 1, 21, 7");
       },
       {"1,2,0,1200,1200"}},
      {"a course priced on its child's later end; another payment type on the course's begin",
       [](OssidPrice& t) {
         t.Course(22, 1, "2024-03-01", "'2024-03-10'");
         // The child ends on 25 March and the parent on 10 March, so the parent's row takes the
         // book price of 20 March, 1100.
         t.Course(23, 1, "2024-03-05", "'2024-03-25'", "PRSCS_ID_PAR = 22");
         // With payment type 3 the begin, 15 February, decides: 500 applies, although the course
         // ends after the 600 row starts.
         t.Course(24, 3, "2024-02-15", "'2024-03-20'");
         t.Book(300, 1, "NULL", "2024-03-01", 2, 0, 1000);
         t.Book(300, 1, "NULL", "2024-03-20", 2, 0, 1100);
         t.Book(300, 3, "NULL", "2024-02-01", 1, 500);
         t.Book(300, 3, "NULL", "2024-03-01", 1, 600);
         const QString cols = "PRS_CD, PRSSL_CLOSED, USL_ID_OSSID, TPP_CD, PRSCS_CD, VISUSL_QTY";
         t.Put(cols, "1, 1, 300, 1, 22, 1");
         t.Put(cols, "2, 1, 300, 3, 24, 1");
       },
       {"1,2,0,1100,1100", "2,1,0,500,500"}},
      {"course rows: an operation row or a day service with an annex take the unit price, else the course price",
       [](OssidPrice& t) {
         t.Contract();
         t.Course(25, 1, "2024-03-01", "'2024-03-10'", "CNTRCTANNX_ID = 11");
         t.Course(26, 1, "2024-03-01", "'2024-03-10'", "CNTRCTANNX_ID = 11, USL_ID_DAY = 301");
         t.Course(27, 1, "2024-03-01", "'2024-03-10'", "USL_ID_DAY = 301");
         t.Book(300, 1, "NULL", "2024-01-01", 2, 0, 1000);
         const QString cols = "PRS_CD, PRSSL_CLOSED, USL_ID_OSSID, TPP_CD, PRSCS_CD, VISUSL_QTY, CNTRCTANNX_ID, PRSCSOP_ID";
         // The operation makes 18.52 a unit price: 2 x 18.52 = 37.04. The next row, on the same
         // course without an operation, takes 18.52 as course price, once for its quantity of 10.
         t.Put(cols, "1, 1, 300, NULL, 25, 2, 11, 5");
         t.Put(cols, "2, 1, 300, NULL, 25, 10, 11, NULL");
         // A day service together with an annex multiplies: 3 x 18.52 = 55.56. Course 27 below has
         // the day service but no annex, so the book's course price of 1000 counts once for its
         // quantity of 4.
         t.Put(cols, "3, 1, 300, NULL, 26, 3, 11, NULL");
         t.Put(cols, "4, 1, 300, 1, 27, 4, NULL, NULL");
       },
       {"1,1,18.52,0,37.04", "2,1,0,18.52,18.52", "3,1,18.52,0,55.56", "4,2,0,1000,1000"}},
      {"a service counted by work: labour units times price on all its rows",
       [](OssidPrice& t) {
         t.Book(301, 1, "NULL", "2024-01-01", 1, 100);
         // Zero labour units give a sum of 0; the quantity of 1 is no substitute. The second row
         // gives 1.5 x 100 = 150.
         t.Row(1, 301, 1, "NULL", "2024-03-05", "NULL", "NULL", 1, 0);
         t.Row(1, 301, 1, "NULL", "2024-03-05", "NULL", "NULL", 1, 1.5);
       },
       {"1,1,100,0,0", "1,1,100,0,150"}},
      {"a book row without kind or price: kind -1, price 0",
       [](OssidPrice& t) {
         // Kind and price are left null, so the book row is found but has nothing to give; the
         // result must read -1 and 0, not null.
         t.F().Exec("INSERT INTO USLPRICE (USL_CD, TPP_CD, LPU_ID, USLPR_DT) VALUES (300, 1, 5, '2024-01-01')");
         t.Row(1, 300, 1, "NULL", "2024-03-05");
       },
       {"1,-1,0,0,0"}},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases reuse the same services and fixed ids, such as annex 11, so rows left by one case
    // would clash with the next or price its rows. The USL rows from SetUp stay.
    for (const char* table : {"REESTR", "USLPRICE", "CONTRACTITM", "CONTRACTANNX", "CONTRACT", "PAYKIND", "PERSCURS",
                              "PERSSLUCH"})
      Fix().Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // The exception added by the open-course case would otherwise move the item's latest end for
    // the cases after it.
    Item.Excepts.clear();
    c.Arrange(*this);
    // A step that fails ends the whole loop, while a mismatch in the rows below is recorded and
    // the next case still runs.
    ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
    EXPECT_EQ(Priced(), c.Expected);
  }
}

// A visit, a course and the part of a case priced by its parts without a
// price: one line each in the rows' order, the part with its case row's
// payment type; the rows keep kind -1.
TEST_F(OssidPrice, MissingPricesAreListed) {
  Book(300, 1, "NULL", "2024-04-01", 1, 10);  // after the dates
  Book(302, 1, "NULL", "2024-01-01", 3, 0);
  // Patients go in as 8, 7, 6 and 9, but the lines are expected from 6 to 9, so their order has to
  // come from the step and not from insertion.
  Row(8, 300, 1, "2", "2024-03-05");
  Row(7, 301, 1, "NULL", "2024-03-06");
  Course(20, 1, "2024-03-01", "'2024-03-10'");
  Put("PRS_CD, PRSSL_CLOSED, USL_ID_OSSID, TPP_CD, PRSCS_CD, VISUSL_QTY", "6, 1, 300, 1, 20, 1");
  Fix().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (31, 9, '2024-03-05', "
             "'2024-03-06')");
  const QString cols = "PRS_CD, PRSSL_CLOSED, USL_ID_OSSID, TPP_CD, VISMD_CD, VIS_DT, PRSSL_ID, VISUSL_QTY";
  Put(cols, "9, 1, 302, 1, 91, NULL, 31, 0");
  // The part has payment type 2 while its case row has 1; the fourth line must print 1.
  Put(cols, "9, 0, 301, 2, 90, '2024-03-05', 31, 1");
  ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
  EXPECT_EQ(Errors, (QStringList{QString(), QStringLiteral("***** Вид расчета: ОМС март *****"), QString(),
                                 QStringLiteral("*** Ошибка *** (Список отсутствующих цен в справочнике \"Услуга\")"),
                                 QString(),
                                 QStringLiteral("1 Код услуги: A300 Вид оплаты: 1 Вид региона: <пусто>; Пациент: 6"),
                                 QStringLiteral("2 Код услуги: B301 Вид оплаты: 1 Вид региона: <пусто>; Пациент: 7"),
                                 QStringLiteral("3 Код услуги: A300 Вид оплаты: 1 Вид региона: 2; Пациент: 8"),
                                 QStringLiteral("4 Код услуги: B301 Вид оплаты: 1 Вид региона: <пусто>; Пациент: 9")}));
  // The case row of patient 9 has kind 3, since its own book row was found. Its part has no price,
  // so the case sums to 0 and the part keeps kind -1 with a null sum.
  EXPECT_EQ(Priced(), (QStringList{"6,-1,0,0,0", "7,-1,0,0,0", "8,-1,0,0,0", "9,3,0,0,0", "9,-1,0,0,NULL"}));
}
// Course sums against figures by hand: (qty x unit + course price + base x
// coefficient x factor) x pay factor; the service's own coefficient row
// wins over the one without service; no group adds nothing.
TEST_F(OssidPrice, CourseSums) {
  // The rows end on 20 March, inside the 0.8 period. Taking the row without a service (5) would
  // give (20 + 100 + 7500) x 1.2 = 9144 instead of 1584. Course 21 has no group, so its rows get
  // no coefficient term.
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, CSG_ID) VALUES (20, 1, 9)")
      .Exec("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD) VALUES (21, 2)")
      .Coeff(9, -1, QDate(2024, 1, 1), QDate(), 5)
      .Coeff(9, 300, QDate(2024, 1, 1), QDate(2024, 3, 31), 0.8)
      .Coeff(9, 300, QDate(2024, 4, 1), QDate(), 9);
  // Replaces the base that the fixture builder stores, to keep the figures easy to work out by
  // hand.
  Fix().Exec("UPDATE CLINSTATGRPCOEFF SET CSGCF_BZTSZ = 1000");
  // Course 21 twice under one service (gathered under two seller kinds):
  // each closing row keeps the sum of its own quantity.
  for (const char* values : {"1, 20, 2, 10, 100, 1.5, 1.2", "2, 21, 3, 10, 100, 1.5, 1.2", "3, 21, 5, 10, 100, 1.5, 1.2"})
    Fix().Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, SELR_CD, USL_ID, USL_ID_OSSID, DT_END, "
                              "PRS_CD, PRSCS_CD, VISUSL_QTY, USLPR_PRICE, PRSCS_PRICE, CFDFTR_VAL, OSSID_PAY_CF) VALUES "
                              "(1, 1, 2, 300, 300, '2024-03-20', %1)")
                   .arg(QLatin1String(values)));
  // The sum step runs on its own here: prices and factors come straight from the insert, so an
  // error in choosing prices can't affect these figures.
  ASSERT_TRUE(OnWrite([this] { return Module->CalcUslSm(1); })) << qPrintable(Module->LastError());
  // (2 x 10 + 100 + 1000 x 0.8 x 1.5) x 1.2 = 1584; (3 x 10 + 100) x 1.2 = 156; (5 x 10 + 100) x 1.2 = 180.
  const QStringList sums = {"1584", "156", "180"};
  EXPECT_EQ(SqlRows(Db(), "SELECT USL_SM FROM REESTR ORDER BY PRS_CD"), sums);
  // Clears the first form's sums, so the second can't pass on values it never wrote.
  Fix().Exec("UPDATE REESTR SET USL_SM = NULL");
  QString error;
  ASSERT_TRUE(OnWrite([&] { return CalcUslSmByRow(DtMdObj(), 1, error); })) << qPrintable(error);
  EXPECT_EQ(SqlRows(Db(), "SELECT USL_SM FROM REESTR ORDER BY PRS_CD"), sums);
}
// Overlapping coefficient periods of a course's group stop the price step.
TEST_F(OssidPrice, OverlappingCoefficientPeriodsStop) {
  Fix().Exec("INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB) VALUES (9, 'st12.003')")
      .Exec("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, CSG_ID) VALUES (20, 1, 9)")
      .Exec("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, SELR_CD, USL_ID, USL_ID_OSSID, PRS_CD, PRSCS_CD) "
            "VALUES (1, 1, 2, 300, 300, 1, 20)")
      .Coeff(9, 300, QDate(2024, 1, 1), QDate(2024, 3, 31), 0.8);
  // The same data with one coefficient period must succeed first, which ties the later failure to
  // the added period. It also shows that a course without a price doesn't fail the step.
  ASSERT_TRUE(Run()) << qPrintable(Module->LastError());
  // Overlaps the first period from 1 to 31 March, for the same group and service.
  Fix().Coeff(9, 300, QDate(2024, 3, 1), QDate(), 0.9);
  EXPECT_FALSE(Run());
  // The group's number comes from the CLINSTATGRP row inserted above. The start and end of the
  // message are fixed here, while the text between them is left open.
  EXPECT_TRUE(Module->LastError().startsWith(QStringLiteral("Коэффициенты КСГ: st12.003; ")))
      << qPrintable(Module->LastError());
  EXPECT_TRUE(Module->LastError().endsWith(QStringLiteral(" (Выполните проверку 15.2)")));
}
// A generated month gathered (visits, cases paid per case, courses of seller
// kinds 2 and 5) into the items of compulsory insurance, budget, contracts
// and a paid payment type: the set-based step and its row-by-row form give
// every row the same kind, prices and sum, and the same error lines.
TEST_F(OssidPrice, SetBasedEqualsRowByRow) {
  const int patients = 60;
  DtMdObj()->IBTrWrite()->StartTransaction();
  ExecVisitSql(DtMdObj()->IBTrWrite(), VisitBooksSql(patients) + VisitMonthSql(cLpu, 1, 300, patients) +
                                           CaseMonthSql(cLpu, 1, 40, patients, 300000) +
                                           CourseMonthSql(cLpu, 1, 150, 0, patients, true) + PriceCoursesSql() +
                                           PriceBookSql(cLpu));
  // The books and the month must be committed, as the rollbacks in the loop below would otherwise
  // undo them too.
  DtMdObj()->IBTrWrite()->Commit();
  int id = 0, counter = 0, rowCount = 0;
  // The null payment type stands for contracts. The items get ids 1 to 4 in this order, and the
  // trace shows the id.
  for (const QVariant& tpp : {QVariant(1), QVariant(2), VarNull(), QVariant(3)}) {
    const TOssidHdItmParam item = VisitMonthItem(++id, cLpu, tpp);
    SCOPED_TRACE(id);
    QStringList lines;
    DtMdObj()->IBTrWrite()->StartTransaction();
    ASSERT_TRUE(Module->LoadVisits(item, lines, counter) && Module->LoadCases(item, lines, counter) &&
                Module->CorrCaseHeaders(item.Id) && Module->LoadCourses(item, 2, lines, counter) &&
                Module->LoadCourses(item, 5, lines, counter))
        << qPrintable(Module->LastError());
    // The gathered rows are committed before pricing, so both forms start from the same unpriced
    // rows.
    DtMdObj()->IBTrWrite()->Commit();
    QStringList rows[2], errors[2];
    for (int byRow = 0; byRow < 2; ++byRow) {
      DtMdObj()->IBTrWrite()->StartTransaction();
      QString error;
      const bool ok = byRow ? SetPriceByRow(*Module, DtMdObj(), item, errors[1], error) : Module->SetPrice(item, errors[0]);
      EXPECT_TRUE(ok) << qPrintable(byRow ? error : Module->LastError());
      // Read on the write transaction, because the prices are never committed. Sorting by all
      // fifteen columns makes the order repeatable: rows that still tie are identical, so the
      // comparison by position holds.
      rows[byRow] = WriteTransRows(DtMdObj(),
                                   QStringLiteral("SELECT PRS_CD, USL_ID_OSSID, VISMD_CD, PRSCS_CD, PRSCSOP_ID, PRSSL_ID, "
                                                  "PRSSL_CLOSED, VIS_DT, TPP_CD, RGNTP_CD, VISUSL_QTY, CLCR_CD, "
                                                  "USLPR_PRICE, PRSCS_PRICE, USL_SM FROM REESTR WHERE OSSIDHDITM_ID = :ID "
                                                  "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15"),
                                   {{QStringLiteral("ID"), item.Id}}, QLatin1Char('|'));
      // Takes back this form's prices, so the second form doesn't start from rows the first one
      // has already priced.
      DtMdObj()->IBTrWrite()->Rollback();
    }
    rowCount += int(rows[0].size());
    EXPECT_EQ(rows[0].size(), rows[1].size());
    // Goes up to the shorter list, since a difference in length is already reported above, and
    // stops at the first unequal pair: one extra row would shift the rest and flood the output.
    for (int i = 0; i < std::min(rows[0].size(), rows[1].size()); ++i)
      if (rows[0][i] != rows[1][i]) {
        ADD_FAILURE() << "set-based: " << qPrintable(rows[0][i]) << "\nrow by row: " << qPrintable(rows[1][i]);
        break;
      }
    EXPECT_EQ(errors[0], errors[1]);
  }
  // Two empty results would also be equal, so the test demands that the four items together gave
  // enough rows to compare.
  EXPECT_GT(rowCount, 500);
}
}  // namespace
