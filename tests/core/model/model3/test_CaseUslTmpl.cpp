// The services of an examination case built from the templates: the age by
// which templates are chosen, the template services added once each, their
// prices from the price list, and the list posted.
#include "DMObj.h"
#include "DbFixture.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "UnPersSluchUsl.h"
#include "UnUsl.h"
#include "UnVisitMed.h"

#include <QScopeGuard>
#include <memory>

namespace {
class CaseUslTmplTest : public DbTest {
protected:
  std::unique_ptr<TPrsSlUslLst> NewList() {
    auto lst = std::make_unique<TPrsSlUslLst>(true, &ObjModelCreate<TPrsSlUsl>, DtMdObj());
    lst->SetOwnerId(77);
    return lst;
  }
  static TPrsSlUsl* At(TPrsSlUslLst& lst, int i) { return static_cast<TPrsSlUsl*>(lst.GetItem(i)); }
};
}  // namespace

TEST(CaseUslDDAge, ByPeriod) {
  TPrsSlUslLst lst(true, &ObjModelCreate<TPrsSlUsl>, nullptr);
  struct {
    int Period;
    const char* Set;
    QDate Birth, Dt;
    int Age;
  } const cases[] = {
      {1, "10, 20", QDate(2004, 6, 15), QDate(2021, 3, 10), 16},   // under 18: the plain age
      {-1, "", QDate(1980, 6, 15), QDate(2021, 3, 10), 41},        // the age at the year's end
      {1, "39, 42, 45", QDate(1981, 1, 5), QDate(2021, 3, 10), 39},  // 40 y 2 m: nearest 39
      {1, "25, 26", QDate(1990, 1, 1), QDate(2015, 7, 1), 26},    // 25 y 6 m: half to the even 26
      {1, "26, 27", QDate(1990, 1, 1), QDate(2016, 7, 1), 26},    // 26 y 6 m: half to the even 26
      {1, "40, 42", QDate(1980, 1, 1), QDate(2021, 1, 1), 40},    // 41: equally near, the first wins
      {1, "", QDate(1980, 1, 1), QDate(2021, 8, 1), 42},          // no set: the rounded age
      {3, "40, 42", QDate(1980, 6, 15), QDate(2021, 3, 10), 40},  // 40 in the set: stays
      {3, "40, 42", QDate(1980, 6, 15), QDate(2022, 3, 10), 42},  // 41 not in the set: 42 at the year's end
      {3, "40, 41", QDate(1980, 6, 15), QDate(2022, 3, 10), 41},  // 41 in the set: stays
      {0, "", QDate(1980, 6, 15), QDate(2021, 3, 10), 40},
      {2, "", QDate(1980, 6, 15), QDate(2021, 3, 10), 40},
  };
  for (const auto& c : cases) {
    lst.SetDDPeriod(qint16(c.Period));
    EXPECT_EQ(lst.GetDDAge(-1, c.Set, TBirthDate(c.Birth), c.Dt), c.Age) << c.Period << " " << c.Set << " " << c.Dt.toString().toStdString();
  }
}

TEST_F(CaseUslTmplTest, LoadDDPeriod) {
  ExecCommitted({"INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRSPRVLG_DT_BEG, PRSPRVLG_DD_PERIOD) VALUES (1, 900, "
                 "'01.01.2020', 3)",
                 "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRSPRVLG_DT_BEG, PRSPRVLG_DD_PERIOD) VALUES (2, 901, "
                 "'01.01.2020', NULL)"});
  auto lst = NewList();
  EXPECT_EQ(lst->DDPeriod(), -1);
  ASSERT_TRUE(lst->LoadDDPeriod(900, QDate(2024, 3, 1))) << lst->LastError().toStdString();
  EXPECT_EQ(lst->DDPeriod(), 3);
  ASSERT_TRUE(lst->LoadDDPeriod(901, QDate(2024, 3, 1)));
  EXPECT_EQ(lst->DDPeriod(), 0);  // NULL reads as 0
}

TEST_F(CaseUslTmplTest, TemplateServicesAddedOnceAndPriced) {
  TGlbVar* prevGlb = gGlbVar;
  auto glb = std::make_unique<TGlbVar>(DtMdObj());
  glb->LpuId = 5;
  gGlbVar = glb.get();
  const auto restoreGlb = qScopeGuard([prevGlb] { gGlbVar = prevGlb; });
  // Kind 3: 40001 by step (flag 0), 40002 by range (flag 1), 40003 out of
  // range, 40004 only for the other sex. Kind 4 names 40001 by range (flag
  // 1) and 40002 by step (flag 0) again, and 40006 by range.
  ExecCommitted({"INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (3, 'Диспансеризация')",
                 "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (4, 'Профосмотр')",
                 "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (1, 3, 40001, 0)",
                 "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (2, 3, 40002, 1)",
                 "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (3, 3, 40003, 1)",
                 "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (4, 3, 40004, 1)",
                 "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (5, 4, 40001, 1)",
                 "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (6, 4, 40002, 0)",
                 "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (7, 4, 40006, 0)",
                 "INSERT INTO TMPLMEDEXMAGE VALUES (1, 'М', NULL, NULL, '36, 39, 42', 3)",
                 "INSERT INTO TMPLMEDEXMAGE VALUES (2, 'М', 18, 65, NULL, 0)",
                 "INSERT INTO TMPLMEDEXMAGE VALUES (3, 'М', 50, 65, NULL, 0)",
                 "INSERT INTO TMPLMEDEXMAGE VALUES (4, 'Ж', 18, 65, NULL, 0)",
                 "INSERT INTO TMPLMEDEXMAGE VALUES (5, 'М', 30, 50, NULL, 0)",
                 "INSERT INTO TMPLMEDEXMAGE VALUES (6, 'М', NULL, NULL, '39', 3)",
                 "INSERT INTO TMPLMEDEXMAGE VALUES (7, 'М', 30, 50, NULL, 0)",
                 "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, USLPR_DT, CLCR_CD, USLPR_PRICE) VALUES "
                 "(1, 40001, 1, 5, '01.01.2024', 1, 310.5)",
                 "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, USLPR_DT, CLCR_CD, USLPR_PRICE) VALUES "
                 "(2, 40002, 1, 5, '01.01.2024', 1, 99)",
                 "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, USLPR_DT, CLCR_CD, PRSCS_PRICE) VALUES "
                 "(3, 40002, 1, 5, '01.02.2024', 2, 500)"});
  auto lst = NewList();
  lst->SetDDPeriod(0);
  // 39 years on the date.
  const TBirthDate birth(QDate(1984, 6, 15));
  const QDate on(2024, 3, 10);
  ASSERT_TRUE(lst->AddTmplUsl(3, 900, birth, "М", on)) << lst->LastError().toStdString();
  ASSERT_TRUE(lst->AddTmplUsl(4, 900, birth, "М", on)) << lst->LastError().toStdString();
  ASSERT_EQ(lst->Count(), 3);
  // Each service once, with the flag of the first row that named it.
  EXPECT_EQ(At(*lst, 0)->UslKey(), 40001);
  EXPECT_FALSE(At(*lst, 0)->UslPay());
  EXPECT_EQ(At(*lst, 1)->UslKey(), 40002);
  EXPECT_TRUE(At(*lst, 1)->UslPay());
  EXPECT_EQ(At(*lst, 2)->UslKey(), 40006);
  EXPECT_TRUE(lst->HasUsl(40002));
  EXPECT_FALSE(lst->HasUsl(40003));
  // 40 years: the step set of kind 3 has no 40; only the range row fits.
  auto older = NewList();
  older->SetDDPeriod(0);
  ASSERT_TRUE(older->AddTmplUsl(3, 900, TBirthDate(QDate(1984, 3, 1)), "М", on));
  ASSERT_EQ(older->Count(), 1);
  EXPECT_EQ(At(*older, 0)->UslKey(), 40002);

  lst->AddUsl(40005, true);  // no price row
  ASSERT_TRUE(lst->CalcPrices(1, -1, QDate(2024, 1, 15))) << lst->LastError().toStdString();
  EXPECT_DOUBLE_EQ(At(*lst, 0)->Price(), 310.5);
  EXPECT_DOUBLE_EQ(At(*lst, 1)->Price(), 99);
  EXPECT_DOUBLE_EQ(At(*lst, 2)->Price(), 0);
  EXPECT_DOUBLE_EQ(At(*lst, 3)->Price(), 0);  // no price row
  ASSERT_TRUE(lst->CalcPrices(1, -1, QDate(2024, 3, 10)));
  EXPECT_DOUBLE_EQ(At(*lst, 1)->Price(), 0);  // the newest is a course price

  DtMdObj()->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(lst->PostAll(nullptr)) << lst->LastError().toStdString();
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(ValueCommitted("SELECT LIST(USL_ID || ':' || PRSSLU_USL_PAY || ':' || CAST(PRSSLU_PRICE AS NUMERIC(18,2)), '|') "
                           "FROM (SELECT * FROM PERSSLUCHUSL WHERE PRSSL_ID = 77 ORDER BY USL_ID)")
                .toString(),
            "40001:0:310.50|40002:1:0.00|40005:1:0.00|40006:0:0.00");
}
