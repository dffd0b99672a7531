// Two workstations editing one treatment course on a Firebird server: the
// second save may not overwrite what the first one wrote since it read the course.
#include "CoursesFixture.h"

#include "ClientDataSet.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "ServerPair.h"
#include "VarUtils.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class DMPersCursServerTest : public CoursesTest {
protected:
  void SetUp() override {
    CoursesTest::SetUp();
    CompleteStoredCourse();
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
  }
  void TearDown() override {
    B.reset();
    Dm.reset();
    Pair.Stop();
    CoursesTest::TearDown();
  }
  bool OpenB() {
    B.reset();
    PrmB = Prm;
    PrmB.PrsCsId = cCourseId;
    B = std::make_unique<TDtMdPersCursEdt>(nullptr, &PrmB, Pair.ObjB());
    return B->OpenPrsCsEdt(4);
  }
  static void Edit(TIBQuery* q, const char* field, const QVariant& v) {
    q->Edit();
    q->FieldByName(QLatin1String(field))->SetValue(v);
    q->Post();
  }
  QString Row() const {
    return VarToStr(Value("SELECT COALESCE(PRSCS_HIST_NMB, '-') || '|' || PRSCS_NMB FROM PERSCURS WHERE PRSCS_CD = 800"));
  }
  QString Shown() const { return Boxes->Texts().join('|') + Errors->Messages.join('|'); }

  TServerPair Pair;
  TPrmPrsCsEdt PrmB;
  std::unique_ptr<TDtMdPersCursEdt> B;
};

// Edits of different columns both stand; when both change the number the later save is
// refused, keeps its edit, and goes through once refreshed; a workstation's own saves one after
// another are no conflict.
TEST_F(DMPersCursServerTest, SecondSaveOfACourseChangedMeanwhileIsRefusedAndKeepsItsEdits) {
  ASSERT_TRUE(Open(4));
  ASSERT_TRUE(OpenB());
  Edit(Cs(), "PRSCS_HIST_NMB", QStringLiteral("И-16"));
  Edit(B->IBqryPrsCsEdt(), "PRSCS_NMB", 7);
  ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString() << Shown().toStdString();
  ASSERT_TRUE(B->ApplyPrsCs()) << B->LastError().toStdString() << Shown().toStdString();
  EXPECT_EQ(Row(), QStringLiteral("И-16|7"));

  ASSERT_TRUE(Open(4));
  ASSERT_TRUE(OpenB());
  Edit(Cs(), "PRSCS_NMB", 8);
  Edit(B->IBqryPrsCsEdt(), "PRSCS_NMB", 9);
  ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString() << Shown().toStdString();
  EXPECT_FALSE(B->ApplyPrsCs());
  EXPECT_EQ(Row(), QStringLiteral("И-16|8"));
  EXPECT_TRUE((B->LastError() + Shown()).contains(QStringLiteral("Запись изменена или удалена другим пользователем")))
      << (B->LastError() + Shown()).toStdString();
  EXPECT_TRUE(B->IBqryPrsCsEdt()->UpdatesPending());
  EXPECT_EQ(B->IBqryPrsCsEdt()->FieldByName("PRSCS_NMB")->AsInteger(), 9);
  ASSERT_TRUE(OpenB());
  Edit(B->IBqryPrsCsEdt(), "PRSCS_NMB", 9);
  EXPECT_TRUE(B->ApplyPrsCs()) << B->LastError().toStdString() << Shown().toStdString();
  EXPECT_EQ(Row(), QStringLiteral("И-16|9"));
  ASSERT_TRUE(Open(4));
  for (const char* hist : {"И-17", "И-18"}) {
    Edit(Cs(), "PRSCS_HIST_NMB", QString::fromUtf8(hist));
    EXPECT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString() << Shown().toStdString();
  }
  EXPECT_EQ(Row(), QStringLiteral("И-18|9"));
}

// A removes a discharge diagnosis while B, having read the course before, adds another to it
// and saves first: the course keeps B's diagnosis and loses only the one A removed.
TEST_F(DMPersCursServerTest, DischargeDiagnosesKeepAnotherWorkstationsOne) {
  ASSERT_TRUE(Open(4));
  ExecCommittedOn(Pair.B(), {"INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (800, 'U071', 3)"});
  TClientDataSet* end = Dm->clDSPrsCsDgnsEnd();
  ASSERT_TRUE(end->Locate("DSUN_CD", "I10"));
  end->Delete();
  ASSERT_TRUE(Dm->ApplyPrsCs()) << Dm->LastError().toStdString() << Shown().toStdString();
  EXPECT_EQ(VarToStr(Value("SELECT LIST(DSUN_CD) FROM (SELECT DSUN_CD FROM PERSCURSDIAGNSEND WHERE PRSCS_ID = 800 ORDER BY "
                           "DSUN_CD)")),
            "J069,U071");
}

}  // namespace
