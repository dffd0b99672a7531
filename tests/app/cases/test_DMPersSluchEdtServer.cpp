// Two workstations editing one case on a Firebird server: the second save
// may not overwrite what the first one wrote since it read the case.
#include "CaseEdtFixture.h"

#include "ServerPair.h"

using namespace casetest;

class DMPrsSlServerTest : public DMPrsSlTest {
protected:
  void SetUp() override {
    DMPrsSlTest::SetUp();
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
    DmB = std::make_unique<TDtMdPersSluchEdt>(nullptr, Pair.ObjB());
  }
  void TearDown() override {
    DmB.reset();
    Dm.reset();
    Pair.Stop();
    DMPrsSlTest::TearDown();
  }
  bool SaveB() {
    QVariant id;
    return DmB->SavePrsSl(id);
  }

  TServerPair Pair;
  std::unique_ptr<TDtMdPersSluchEdt> DmB;
};

TEST_F(DMPrsSlServerTest, SecondSaveOfACaseChangedMeanwhileIsRefusedAndKeepsItsEdits) {
  ExpectBoxes = true;
  TIBQuery* a = Edit(50);
  TIBQuery* b = DmB->OpenPrsSl(50);
  ASSERT_TRUE(a && b);
  b->Edit();
  Set(a, "DSUN_CD", "Z01.0");
  Set(b, "PRSSL_WORK_LENGTH", 7);
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_FALSE(SaveB());
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 50 AND DSUN_CD = 'Z01.0' AND PRSSL_WORK_LENGTH IS NULL"), 1);
  ASSERT_EQ(Boxes->Texts().size(), 1);
  EXPECT_TRUE(Boxes->Texts()[0].contains(QStringLiteral("Запись изменена или удалена другим пользователем\n"
                                                        "(Обновите данные и повторите изменение)")))
      << Boxes->Texts()[0].toStdString();
  EXPECT_EQ(Text(b, "PRSSL_WORK_LENGTH"), "7");
  EXPECT_TRUE(DmB->IsModified() || b->UpdatesPending());
  // After a refresh the second save goes through and keeps the first one's diagnosis.
  b = DmB->OpenPrsSl(50);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Text(b, "DSUN_CD"), "Z01.0");
  b->Edit();
  Set(b, "PRSSL_WORK_LENGTH", 7);
  EXPECT_TRUE(SaveB()) << DmB->LastError().toStdString();
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 50 AND DSUN_CD = 'Z01.0' AND PRSSL_WORK_LENGTH = 7"), 1);
  // The first workstation, refreshed, saves twice on its open case: no conflict with itself.
  a = Edit(50);
  ASSERT_NE(a, nullptr);
  for (const char* ds : {"Z02.0", "Z03.0"}) {
    if (a->State() != dsEdit) a->Edit();
    Set(a, "DSUN_CD", ds);
    EXPECT_TRUE(Save()) << Dm->LastError().toStdString();
  }
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 50 AND DSUN_CD = 'Z03.0' AND PRSSL_WORK_LENGTH = 7"), 1);
}
