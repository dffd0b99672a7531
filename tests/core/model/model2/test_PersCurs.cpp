// Treatment courses: day counts and the post with the course's children.
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DbFixture.h"
#include "UnOperation.h"
#include "UnPersCurs.h"
#include "UnUsl.h"
#include "VarUtils.h"

// Drives the course object through its setters and compares the result with hand-counted days or
// with rows read back by SQL. The count test works in memory on a null database object. The others
// save a course together with the diagnoses, operations and dates held in its lists, then query
// the child tables by the course id. The last test loads the saved course twice, before and after
// it becomes a paid one, to show where the two day-count flags come from.
TEST(PrsCsDays, Count) {
  // Both ends count, so 1 to 10 gives 10. With oneDay set it gives 9, but a course within one day
  // stays 1 and does not drop to 0. An open course gives 0. When days are picked, the number of
  // list rows decides and the dates do not matter: 3 rows on an open course give 3, and 2 rows on
  // 1 to 10 give 2.
  struct Case { int begDay; int endDay; bool open; bool oneDay; bool picked; int pickedCnt; int days; } cases[] = {
      {1, 1, false, false, false, 0, 1}, {1, 1, false, true, false, 0, 1},  {1, 10, false, false, false, 0, 10},
      {1, 10, false, true, false, 0, 9}, {1, 2, false, true, false, 0, 1},  {1, 0, true, false, false, 0, 0},
      {1, 0, true, false, true, 3, 3},   {1, 10, false, false, true, 2, 2},
  };
  for (const Case& c : cases) {
    TPrsCs cs(nullptr);
    cs.SetDtBeg(QDate(2024, 3, c.begDay));
    cs.SetDtEnd(c.open ? VarNull() : QVariant(QDate(2024, 3, c.endDay)));
    cs.SetFirstLastOneDay(c.oneDay);
    cs.SetPrsCsDtSel(c.picked);
    // The rows get no date, as only their number enters the count.
    for (int i = 0; i < c.pickedCnt; ++i) cs.DtLst()->AddNew(nullptr);
    EXPECT_EQ(cs.GetDaysCount(), c.days) << c.begDay << "-" << c.endDay << " " << c.oneDay << c.picked;
  }
}

namespace {
class PrsCsTest : public DbTest {
protected:
  // Reads through the read query, which sees committed rows only, so a count taken right after
  // Save also shows that Save has committed.
  int Count(const QString& sql) {
    TDtMdQry qry(nullptr, DtMdObj());
    return QryGetValue(qry.IBqryRead1(), sql, 0).toInt();
  }
};
}  // namespace

// A "%1" in a typed diagnosis code does not take the place of a later value.
TEST_F(PrsCsTest, PlaceholderInADiagnosisCodeIsStoredAsTyped) {
  ExecCommitted({"INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY, USLGRP_PRSCS_DT_SEL) VALUES (4, 'Дн', 0, 1)",
                 "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USLGRP_CD) VALUES (7, '07', 'Курс', 4)"});
  TPrsCs cs(DtMdObj());
  cs.SetPrsCd(100);
  cs.SetLpuId(1);
  cs.SetUslId(7);
  cs.SetDtBeg(QDate(2024, 3, 1));
  cs.SetDtEnd(QDate(2024, 3, 10));
  cs.SetDataSetState(dssInsert);
  auto* ds = static_cast<TPrsCsDiagnsEnd*>(cs.DiagnsEndLst()->GetItem(cs.DiagnsEndLst()->AddNew(DtMdObj())));
  // With chained QString::arg calls a later value would land in this %1, for example turning Z%1
  // into Z2 through the type id 2.
  ds->SetDsUnCd("Z%1");
  ds->SetDsTpId(2);
  ASSERT_TRUE(cs.Save()) << cs.LastError().toStdString();
  // The id is appended with + because arg would replace the %1 inside the literal.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURSDIAGNSEND WHERE DSUN_CD = 'Z%1' AND DSTP_ID = 2 AND PRSCS_ID = " +
                  QString::number(cs.Id())),
            1);
}

TEST_F(PrsCsTest, PostWithChildrenAndLoadRules) {
  ExecCommitted({"INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'A01.01.001', 'Сбор', '01.01.2012')",
                 "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY, USLGRP_PRSCS_DT_SEL) VALUES (4, 'Дн', 0, 1)",
                 "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USLGRP_CD) VALUES (7, '07', 'Курс', 4)"});
  TPrsCs cs(DtMdObj());
  cs.SetPrsCd(100);
  cs.SetLpuId(1);
  cs.SetUslId(7);
  cs.SetHistNmb("И'1");
  cs.SetDtBeg(QDate(2024, 3, 1));
  cs.SetDataSetState(dssInsert);
  EXPECT_FALSE(cs.Save());  // an open course cannot be inserted
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSCURS"), 0);

  // The same object is saved again without setting its state, so the refused Save must leave it
  // ready for insert.
  cs.SetDtEnd(QDate(2024, 3, 10));
  auto* ds = static_cast<TPrsCsDiagnsEnd*>(cs.DiagnsEndLst()->GetItem(cs.DiagnsEndLst()->AddNew(DtMdObj())));
  ds->SetDsUnCd("J06.9");
  ds->SetDsTpId(1);
  auto* op = static_cast<TPrsCsOper*>(cs.OperLst()->GetItem(cs.OperLst()->AddNew(DtMdObj())));
  op->Oper()->SetId(1);
  op->SetDtBeg(QDate(2024, 3, 2));
  op->SetDtEnd(QDate(2024, 3, 2));
  for (int d : {3, 4}) {
    auto* dt = static_cast<TPrsCsDt*>(cs.DtLst()->GetItem(cs.DtLst()->AddNew(DtMdObj())));
    dt->SetDt(QDate(2024, 3, d));
  }
  ASSERT_TRUE(cs.Save()) << cs.LastError().toStdString();
  const int id = cs.Id();
  EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM PERSCURSDIAGNSEND WHERE PRSCS_ID = %1 AND DSCH_CD IS NULL").arg(id)), 1);
  EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM PERSCURSOPER WHERE PRSCS_ID = %1 AND USL_ID IS NULL").arg(id)), 1);
  EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM PERSCURSDT WHERE PRSCS_ID = %1").arg(id)), 2);
  EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM PERSCURS WHERE PRSCS_HIST_NMB = 'И''1'")), 1);

  TPrsCs back(DtMdObj());
  back.SetId(id);
  back.AddDetail(odPersCursOper);
  back.AddDetail(odPersCursDt);
  ASSERT_TRUE(back.Load()) << back.LastError().toStdString();
  EXPECT_TRUE(back.PrsCsDtSel());  // from the service's group
  // The two picked dates count here; the range itself would give 10.
  EXPECT_EQ(back.GetDaysCount(), 2);
  ASSERT_EQ(back.OperLst()->Count(), 1);
  EXPECT_EQ(static_cast<TPrsCsOper*>(back.OperLst()->GetItem(0))->Oper()->OperCd(), "A01.01.001");

  // A paid course counts first and last day as one whatever the group says.
  ExecCommitted({QString("UPDATE PERSCURS SET CNTRCTANNX_ID = 5 WHERE PRSCS_CD = %1").arg(id)});
  TPrsCs paid(DtMdObj());
  paid.SetId(id);
  ASSERT_TRUE(paid.Load());
  EXPECT_TRUE(paid.FirstLastOneDay());
  // The group still has its flag at 1, so the paid course overrides it, and the count goes back to
  // the range: 10 days less one.
  EXPECT_FALSE(paid.PrsCsDtSel());
  EXPECT_EQ(paid.GetDaysCount(), 9);
}
