// Two workstations editing one patient card on a Firebird server: the second
// save may not overwrite what the first one wrote since it read the card.
#include "PersFixture.h"

#include "DMObj.h"
#include "DMPers.h"
#include "DataSet.h"
#include "GarvioProc.h"
#include "IBQuery.h"
#include "ServerPair.h"

#include <gtest/gtest.h>

class DMPersServerTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
    gGarvioIntf->SetDBHandle(Db()->Handle());
    DmB = std::make_unique<TDtMdPers>(nullptr, Pair.ObjB());
  }
  void TearDown() override {
    DmB.reset();
    Dm.reset();
    Pair.Stop();
    PersTest::TearDown();
  }

  TServerPair Pair;
  std::unique_ptr<TDtMdPers> DmB;
};

TEST_F(DMPersServerTest, SecondSaveOfACardChangedMeanwhileIsRefusedAndKeepsItsEdits) {
  TIBQuery* a = Dm->OpenPrsEdt(cIvanova);
  TIBQuery* b = DmB->OpenPrsEdt(cIvanova);
  ASSERT_TRUE(a && b);
  a->Edit();
  a->FieldByName("PRS_PHONE_HOME")->SetValue("111");
  b->Edit();
  b->FieldByName("PRS_PHONE_WORK")->SetValue("222");
  ASSERT_TRUE(Dm->SavePrs()) << Errors.Messages.join('\n').toStdString();
  EXPECT_FALSE(DmB->SavePrs());
  EXPECT_EQ(Count("PERSON", "PRS_CD = 100 AND PRS_PHONE_HOME = '111' AND PRS_PHONE_WORK IS NULL"), 1);
  ASSERT_EQ(Boxes.Texts().size(), 1);
  EXPECT_EQ(Boxes.Texts()[0], QStringLiteral("Ошибка: <Пациент> Запись изменена или удалена другим пользователем\n"
                                             "(Обновите данные и повторите изменение)"));
  EXPECT_EQ(b->State(), dsEdit);
  EXPECT_EQ(b->FieldValue("PRS_PHONE_WORK").toString(), "222");
  // After a refresh the second workstation sees the first one's value and its save goes through.
  b = DmB->OpenPrsEdt(cIvanova);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->FieldValue("PRS_PHONE_HOME").toString(), "111");
  b->Edit();
  b->FieldByName("PRS_PHONE_WORK")->SetValue("222");
  EXPECT_TRUE(DmB->SavePrs()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Count("PERSON", "PRS_CD = 100 AND PRS_PHONE_HOME = '111' AND PRS_PHONE_WORK = '222'"), 1);
  // A workstation's own saves one after another never conflict with themselves.
  a = Dm->OpenPrsEdt(cIvanova);
  for (const char* phone : {"333", "444"}) {
    a->Edit();
    a->FieldByName("PRS_PHONE_HOME")->SetValue(phone);
    EXPECT_TRUE(Dm->SavePrs()) << Errors.Messages.join('\n').toStdString();
  }
  EXPECT_EQ(Count("PERSON", "PRS_CD = 100 AND PRS_PHONE_HOME = '444' AND PRS_PHONE_WORK = '222'"), 1);
}
