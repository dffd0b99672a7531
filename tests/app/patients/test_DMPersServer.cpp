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

// Edits of different columns both stand; when both change one phone the later save is refused,
// keeps its edits, and goes through once refreshed.
TEST_F(DMPersServerTest, SecondSaveOfACardChangedMeanwhileIsRefusedAndKeepsItsEdits) {
  TIBQuery* a = Dm->OpenPrsEdt(cIvanova);
  TIBQuery* b = DmB->OpenPrsEdt(cIvanova);
  ASSERT_TRUE(a && b);
  a->Edit();
  a->FieldByName("PRS_PHONE_HOME")->SetValue("111");
  b->Edit();
  b->FieldByName("PRS_PHONE_WORK")->SetValue("222");
  ASSERT_TRUE(Dm->SavePrs()) << Errors.Messages.join('\n').toStdString();
  ASSERT_TRUE(DmB->SavePrs()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Count("PERSON", "PRS_CD = 100 AND PRS_PHONE_HOME = '111' AND PRS_PHONE_WORK = '222'"), 1);
  EXPECT_TRUE(Boxes.Texts().isEmpty());

  a = Dm->OpenPrsEdt(cIvanova);
  b = DmB->OpenPrsEdt(cIvanova);
  ASSERT_TRUE(a && b);
  a->Edit();
  a->FieldByName("PRS_PHONE_WORK")->SetValue("555");
  b->Edit();
  b->FieldByName("PRS_PHONE_WORK")->SetValue("222-2");
  ASSERT_TRUE(Dm->SavePrs()) << Errors.Messages.join('\n').toStdString();
  EXPECT_FALSE(DmB->SavePrs());
  EXPECT_EQ(Count("PERSON", "PRS_CD = 100 AND PRS_PHONE_HOME = '111' AND PRS_PHONE_WORK = '555'"), 1);
  ASSERT_EQ(Boxes.Texts().size(), 1);
  EXPECT_EQ(Boxes.Texts()[0], QStringLiteral("Ошибка: <Пациент> Запись изменена или удалена другим пользователем\n"
                                             "(Обновите данные и повторите изменение)"));
  EXPECT_EQ(b->State(), dsEdit);
  EXPECT_EQ(b->FieldValue("PRS_PHONE_WORK").toString(), "222-2");
  // After a refresh the second workstation sees the first one's value and its save goes through.
  b = DmB->OpenPrsEdt(cIvanova);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->FieldValue("PRS_PHONE_WORK").toString(), "555");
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

// The fund identification closes or corrects a policy while the card is open: an edit of
// another column of it keeps the identification's change; an edit of the same column is
// refused and keeps what was typed.
TEST_F(DMPersServerTest, APolicyEditKeepsTheIdentificationsChange) {
  ExecCommitted({"INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (100, 2, 2, 'АБ', '777', '01.01.2020')"});
  const auto edit = [&](const char* field, const char* value, const QString& identification) {
    EXPECT_NE(Dm->OpenPrsEdt(cIvanova), nullptr);
    ExecCommittedOn(Pair.B(), {identification});
    TIBQuery* ins = Dm->IBqryPersInsEdt;
    EXPECT_TRUE(ins->Locate("PRS_CD", cIvanova));
    ins->Edit();
    ins->FieldByName(field)->SetValue(QString::fromUtf8(value));
    ins->Post();
    return Dm->SavePrs();
  };
  EXPECT_TRUE(edit("PRSINS_POLICY_SER", "ВГ", "UPDATE PERSINS SET PRSINS_DT_END = '31.12.2024' WHERE PRS_CD = 100"))
      << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Count("PERSINS", "PRS_CD = 100 AND PRSINS_POLICY_SER = 'ВГ' AND PRSINS_DT_END = '31.12.2024'"), 1);

  EXPECT_FALSE(edit("PRSINS_POLICY_NMB", "999", "UPDATE PERSINS SET PRSINS_POLICY_NMB = '888' WHERE PRS_CD = 100"));
  EXPECT_EQ(Count("PERSINS", "PRS_CD = 100 AND PRSINS_POLICY_NMB = '888' AND PRSINS_POLICY_SER = 'ВГ'"), 1);
  EXPECT_TRUE((Errors.Messages + Boxes.Texts()).join('\n').contains(cRowChangedByAnother))
      << (Errors.Messages + Boxes.Texts()).join('\n').toStdString();
  EXPECT_EQ(Dm->IBqryPersInsEdt->FieldValue("PRSINS_POLICY_NMB").toString(), "999");
  EXPECT_TRUE(Dm->IBqryPersInsEdt->UpdatesPending());
}
