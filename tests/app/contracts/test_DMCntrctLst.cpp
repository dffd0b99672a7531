// The contract list: condition, count and pages, a page in the tree with
// its agreements, the representative column and the balances, the doctor
// list of the settings kept to integers, and the refresh with relocation.
#include "CntrctFixture.h"

#include "CancelRow.h"
#include "ErrorCatcher.h"
#include "ClientDataSet.h"
#include "FieldAccess.h"
#include "StrList.h"
#include "UnPerson.h"

#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;

class CntrctLstTest : public CntrctTest {
protected:
  // Contracts of patient 1: 50 (paid 100, rendered 120, payer another
  // person, no representative) with agreement 51; 52 of an enterprise.
  void Seed() {
    ExecCommitted({
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (7, '000007', 'Завод')",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, PRS_ID, "
        "LPU_ID, CNTRCT_SM, CNTRCT_SM_DB, CNTRCT_SM_CR, CNTRCT_SM_CR_ADD, CNTRCT_PAR_SURNAME, CNTRCT_PAR_NAME) "
        "VALUES (50, 1, '1', '01.03.2024', '31.03.2024', 3, 1, 2, 150, 100, 100, 20, 'Петров', 'Петр')",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_ID_PAR, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, PRS_ID, "
        "LPU_ID) VALUES (51, 50, 2, '05.03.2024', '05.03.2024', 3, 1, 2)",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, JOB_ID, LPU_ID) "
        "VALUES (52, 3, '02.03.2024', '02.03.2024', 1, 7, 2)",
    });
  }
  int Load(int kind) {
    Dm->SetCntrctTp(kind);
    Dm->BuildCntrctFltr();
    const int n = Dm->GetCntrctCount();
    Dm->BuildPageList(n);
    EXPECT_NE(Dm->OpenCntrctPage(1), nullptr) << Dm->LastError().toStdString();
    return n;
  }
};

TEST_F(CntrctLstTest, PagesOfAThousand) {
  const struct {
    int Rows, Pages;
  } cases[] = {{0, 1}, {1, 1}, {1000, 1}, {1001, 2}, {2500, 3}};
  for (const auto& c : cases) {
    Dm->BuildPageList(c.Rows);
    EXPECT_EQ(Dm->PageList().Count(), c.Pages) << c.Rows;
  }
  Dm->BuildPageList(1001);
  const auto* p2 = dynamic_cast<const TPageRows*>(Dm->PageList().Objects(1));
  ASSERT_NE(p2, nullptr);
  EXPECT_EQ(p2->FirstRow, 1001);
  EXPECT_EQ(p2->LastRow, 2000);
  // No contract at all: count 0, one empty page.
  EXPECT_EQ(Load(0), 0);
  EXPECT_EQ(Dm->PageList().Count(), 1);
  EXPECT_TRUE(Dm->mtEhCntrct->IsEmpty());
}

TEST_F(CntrctLstTest, ThousandAndOneContractsGiveTwoPages) {
  ExecCommitted({"INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, PRS_ID, LPU_ID) "
                 "WITH RECURSIVE R AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R WHERE I < 1001) "
                 "SELECT 1000 + I, I, '01.03.2024', '01.03.2024', 3, 1, 2 FROM R"});
  Dm->SetPerson(nullptr);
  EXPECT_EQ(Load(3), 1001);
  EXPECT_EQ(Dm->PageList().Count(), 2);
  EXPECT_EQ(Dm->mtEhCntrct->RecordCount(), 1000);
  ASSERT_NE(Dm->OpenCntrctPage(2), nullptr);
  EXPECT_EQ(Dm->mtEhCntrct->RecordCount(), 1);
}

// "Отмена" on the page's progress panel: no page, the list as it was, the
// message of the stop.
TEST_F(CntrctLstTest, CancelStopsThePageLoad) {
  Seed();
  Dm->SetPerson(nullptr);
  EXPECT_EQ(Load(3), 1);
  ASSERT_EQ(Dm->mtEhCntrct->RecordCount(), 1);
  ErrorCatcher errors;
  const TCancelRow row("app/contracts/DMCntrctLst.cpp", "OpenCntrctPage");
  EXPECT_EQ(Dm->OpenCntrctPage(1), nullptr);
  EXPECT_EQ(row.Clicks(), 1);
  EXPECT_EQ(errors.Messages, QStringList{QStringLiteral("Процесс завершен по требованию пользователя!")});
  EXPECT_EQ(Dm->mtEhCntrct->RecordCount(), 1);
}

TEST_F(CntrctLstTest, KindsPatientsAndTheDoctorList) {
  Seed();
  // A patient list without a patient (-1) lists every patient contract.
  Dm->SetJournalMode(false);
  EXPECT_EQ(Load(3), 1);
  EXPECT_EQ(Dm->CntrctFltr(), " AND (Cntrct.PRS_ID IS NOT NULL)");
  EXPECT_EQ(Load(0), 2);
  EXPECT_EQ(Load(1), 1);
  EXPECT_EQ(Load(2), 0);
  EXPECT_EQ(Load(4), 0);
  // Journal mode lists every patient contract even with a patient set.
  TPerson prs(Dm->DtMdObj());
  prs.SetId(99);
  Dm->SetPerson(&prs);
  Dm->SetJournalMode(true);
  EXPECT_EQ(Load(3), 1);
  Dm->SetJournalMode(false);
  EXPECT_EQ(Load(3), 0);
  Dm->SetPerson(nullptr);
  // The doctor list keeps its integers only; the enterprise kind still runs with it.
  Dm->SetDoctFltr(true);
  Dm->SetDoctIdLst("3, 4); DROP TABLE CONTRACT; --, x, 5");
  EXPECT_EQ(Load(1), 0);
  EXPECT_TRUE(Dm->CntrctFltr().endsWith(" AND (GetDoctSpcDescr.DOCT_ID IN (3, 5))")) << Dm->CntrctFltr().toStdString();
  Dm->SetDoctIdLst("-1");
  EXPECT_EQ(Load(1), 1);
  Dm->SetDoctIdLst("abc");
  EXPECT_EQ(Load(1), 1);  // nothing left: no doctor condition
}

TEST_F(CntrctLstTest, TreeRepresentativeBalancesAndRefresh) {
  Seed();
  Dm->SetJournalMode(true);
  Load(3);
  TClientDataSet* t = Dm->mtEhCntrct;
  ASSERT_TRUE(t->Locate("CNTRCT_ID", 50));
  EXPECT_EQ(Txt(t, "C_PRS_ID_PAR"), "<Не задан>");
  EXPECT_DOUBLE_EQ(Fld(t, "C_CNTRCT_SM_SLD")->AsFloat(), -20.0);
  EXPECT_DOUBLE_EQ(Fld(t, "C_CNTRCT_SM_CR_DIFF")->AsFloat(), 30.0);
  EXPECT_DOUBLE_EQ(Fld(t, "C_CNTRCT_SM_DB_DIFF")->AsFloat(), 50.0);
  EXPECT_TRUE(Txt(t, "C_CNTRCT_INFO").startsWith("Иванова Анна")) << Txt(t, "C_CNTRCT_INFO").toStdString();
  EXPECT_EQ(t->RecordCount(), 1);
  Dm->ExpandAllCntrct();
  EXPECT_EQ(t->RecordCount(), 2);
  ASSERT_TRUE(t->Locate("CNTRCT_ID", 51));
  EXPECT_EQ(Txt(t, "C_PRS_ID_PAR"), "");
  // An editor's contract is found again after the refresh, its sums renewed.
  ExecCommitted({"INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (60, 50, 1)",
                 "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) "
                 "VALUES (1, 60, '02.03.2024', 1, 0)",
                 "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (1, 1, 70)"});
  Dm->SetCntrctId(51);
  ASSERT_TRUE(Dm->RefreshCntrctLst(1, true));
  EXPECT_EQ(Fld(t, "CNTRCT_ID")->AsInteger(), 51);
  Dm->SetCntrctId(50);
  ASSERT_TRUE(Dm->RefreshCntrctLst(1, true));
  EXPECT_EQ(Fld(t, "CNTRCT_ID")->AsInteger(), 50);
  EXPECT_DOUBLE_EQ(Fld(t, "CNTRCT_SM_DB")->AsFloat(), 70.0);
  EXPECT_EQ(Dm->CntrctId(), -1);
}

// With the detail flag the annexes follow the current contract and the
// payments its current annex; without it they stay closed.
TEST_F(CntrctLstTest, DetailsFollowTheCurrentContract) {
  Seed();
  ExecCommitted({"INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (60, 50, 1)",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 100, 500, 1)",
                 "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) "
                 "VALUES (1, 60, '02.03.2024', 1, 0)"});
  Dm->SetDetailShow(false);
  Load(0);
  EXPECT_FALSE(Dm->IBqryCntrctAnnx->Active());
  Dm->SetDetailShow(true);
  Load(0);
  TClientDataSet* t = Dm->mtEhCntrct;
  ASSERT_TRUE(t->Locate("CNTRCT_ID", 50));
  ASSERT_TRUE(Dm->IBqryCntrctAnnx->Active());
  EXPECT_EQ(Dm->IBqryCntrctAnnx->RecordCount(), 1);
  EXPECT_EQ(Dm->IBqryCntrctItm->RecordCount(), 1);
  EXPECT_EQ(Dm->IBqryCntrctPay->RecordCount(), 1);
  ASSERT_TRUE(t->Locate("CNTRCT_ID", 52));
  EXPECT_EQ(Dm->IBqryCntrctPay->RecordCount(), 0);
}

}  // namespace

namespace {
// The staff-set filter of a service: its departments; an unknown service fails with its error kept.
TEST_F(CntrctLstTest, ServiceDepartmentsForTheStaffSetChoice) {
  ASSERT_TRUE(Dm->LoadUslPodrIdLst(100)) << Dm->LastError().toStdString();
  EXPECT_EQ(Dm->UslPodrIdLst(), "1");
  EXPECT_FALSE(Dm->LoadUslPodrIdLst(999));
  EXPECT_FALSE(Dm->LastError().isEmpty());
}
}  // namespace
