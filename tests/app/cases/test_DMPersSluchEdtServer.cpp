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

// Edits of different columns both stand; when both change the diagnosis the later save is
// refused, keeps its edits, and goes through once refreshed.
TEST_F(DMPrsSlServerTest, SecondSaveOfACaseChangedMeanwhileIsRefusedAndKeepsItsEdits) {
  ExpectBoxes = true;
  TIBQuery* a = Edit(50);
  TIBQuery* b = DmB->OpenPrsSl(50);
  ASSERT_TRUE(a && b);
  b->Edit();
  Set(a, "DSUN_CD", "Z01.0");
  Set(b, "PRSSL_WORK_LENGTH", 7);
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  ASSERT_TRUE(SaveB()) << DmB->LastError().toStdString();
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 50 AND DSUN_CD = 'Z01.0' AND PRSSL_WORK_LENGTH = 7"), 1);
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();

  a = Edit(50);
  b = DmB->OpenPrsSl(50);
  ASSERT_TRUE(a && b);
  b->Edit();
  Set(a, "DSUN_CD", "Z02.0");
  Set(b, "DSUN_CD", "Z03.0");
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_FALSE(SaveB());
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 50 AND DSUN_CD = 'Z02.0' AND PRSSL_WORK_LENGTH = 7"), 1);
  ASSERT_EQ(Boxes->Texts().size(), 1);
  EXPECT_TRUE(Boxes->Texts()[0].contains(QStringLiteral("Запись изменена или удалена другим пользователем\n"
                                                        "(Обновите данные и повторите изменение)")))
      << Boxes->Texts()[0].toStdString();
  EXPECT_EQ(Text(b, "DSUN_CD"), "Z03.0");
  EXPECT_TRUE(DmB->IsModified() || b->UpdatesPending());
  b = DmB->OpenPrsSl(50);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Text(b, "DSUN_CD"), "Z02.0");
  b->Edit();
  Set(b, "DSUN_CD", "Z03.0");
  EXPECT_TRUE(SaveB()) << DmB->LastError().toStdString();
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 50 AND DSUN_CD = 'Z03.0' AND PRSSL_WORK_LENGTH = 7"), 1);
  // The first workstation, refreshed, saves twice on its open case: no conflict with itself.
  a = Edit(50);
  ASSERT_NE(a, nullptr);
  for (const char* ds : {"Z02.0", "Z01.0"}) {
    if (a->State() != dsEdit) a->Edit();
    Set(a, "DSUN_CD", ds);
    EXPECT_TRUE(Save()) << Dm->LastError().toStdString();
  }
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 50 AND DSUN_CD = 'Z01.0' AND PRSSL_WORK_LENGTH = 7"), 1);
}

// What other paths write into a case while its editor is open (a contract save's annex, the
// service operations' special case, another user's examination kind) stays when the editor saves
// its diagnosis; a code it removes goes alone; an annex both pick refuses the later save.
TEST_F(DMPrsSlServerTest, ACaseSaveKeepsWhatOtherPathsWrote) {
  ExpectBoxes = true;
  ExecCommitted({"INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (22, 30, 4)",
                 "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (4, 'Периодический')"});
  const auto list = [this](const char* table, const char* column) {
    return Value(QStringLiteral("SELECT LIST(%2) FROM (SELECT %2 FROM %1 WHERE PRSSL_ID = 50 ORDER BY %2)")
                     .arg(QLatin1String(table), QLatin1String(column)))
        .toString();
  };
  ASSERT_NE(Edit(51), nullptr);
  ExecCommittedOn(Pair.B(), {"UPDATE PERSSLUCH SET CNTRCTANNX_ID = 22 WHERE PRSSL_ID = 51"});
  Set(Dm->IBqryPrsSlEdt, "DSUN_CD", "Z01.0");
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString() << Boxes->Texts().join('|').toStdString();
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 51 AND CNTRCTANNX_ID = 22 AND DSUN_CD = 'Z01.0'"), 1);

  ASSERT_NE(Edit(50), nullptr);
  ExecCommittedOn(Pair.B(), {"INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (50, 4)",
                             "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (50, 4)"});
  Set(Dm->IBqryPrsSlEdt, "DSUN_CD", "Z01.0");
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString() << Boxes->Texts().join('|').toStdString();
  EXPECT_EQ(list("PERSSLUCHSPCOCCUR", "SPCOCCUR_ID"), "4,5");
  EXPECT_EQ(list("PERSSLUCHMDEXMTP", "MDEXMTP_ID"), "3,4");

  ExecCommitted({"DELETE FROM PERSSLUCHSPCOCCUR WHERE PRSSL_ID = 50 AND SPCOCCUR_ID = 4"});
  ASSERT_NE(Edit(50), nullptr);
  ExecCommittedOn(Pair.B(), {"INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (50, 4)"});
  Dm->SpcOccurSet()->Clear();
  Set(Dm->IBqryPrsSlEdt, "DSUN_CD", "Z02.0");
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString() << Boxes->Texts().join('|').toStdString();
  EXPECT_EQ(list("PERSSLUCHSPCOCCUR", "SPCOCCUR_ID"), "4");
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join('|').toStdString();

  ExecCommitted({"UPDATE PERSSLUCH SET CNTRCTANNX_ID = NULL WHERE PRSSL_ID = 51"});
  ASSERT_NE(Edit(51), nullptr);
  ExecCommittedOn(Pair.B(), {"UPDATE PERSSLUCH SET CNTRCTANNX_ID = 22 WHERE PRSSL_ID = 51"});
  Set(Dm->IBqryPrsSlEdt, "CNTRCTANNX_ID", 21);
  EXPECT_FALSE(Save());
  EXPECT_EQ(Count("PERSSLUCH WHERE PRSSL_ID = 51 AND CNTRCTANNX_ID = 22"), 1);
  EXPECT_TRUE(Boxes->Texts().join('|').contains(cRowChangedByAnother)) << Boxes->Texts().join('|').toStdString();
  EXPECT_EQ(Text(Dm->IBqryPrsSlEdt, "CNTRCTANNX_ID"), "21");
}

// A and B, each with the exclusions of case 50 read, exclude different nodes: both stand.
TEST_F(DMPrsSlServerTest, TwoExclusionSavesKeepBoth) {
  ExecCommitted(cWrkEnv);
  TStringList a(true), b(true);
  ASSERT_TRUE(Dm->FillWrkEnvExclLst(50, &a));
  ASSERT_TRUE(DmB->FillWrkEnvExclLst(50, &b));
  const auto exclude = [](TStringList& list, int wrkEnvId) {
    for (int i = 0; i < list.Count(); ++i)
      if (auto* item = dynamic_cast<TPrsSlWorkEnvExcl*>(list.Objects(i)); item->WrkEnvId == wrkEnvId) item->Excluded = true;
  };
  exclude(a, 102);
  exclude(b, 201);
  ASSERT_TRUE(Dm->SaveWrkEnvExcl(50, &a));
  ASSERT_TRUE(DmB->SaveWrkEnvExcl(50, &b));
  EXPECT_EQ(Value("SELECT LIST(WRKENV_ID) FROM (SELECT WRKENV_ID FROM PERSSLWORKENVEXCL WHERE PRSSL_ID = 50 ORDER BY WRKENV_ID)")
                .toString(),
            "102,103,201");
}
