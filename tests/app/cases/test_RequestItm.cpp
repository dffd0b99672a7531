// Working-condition sets shared by their members, the head-count table of a
// request item and its description.
#include "CasesFixture.h"

#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMRequestItm.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "RequestItmCntEdt.h"
#include "UnRqst.h"
#include "VarUtils.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace {
// Nodes 11, 12 and 13 are of kind 0 (factors) and node 21 is of kind 1 (works). The tests refer to
// them by these ids.
const QStringList cSets = {
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_DT_BEG) "
    "VALUES (11, 0, '1.1', '001.001', 'Смолы', '01.01.2020')",
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_DT_BEG) "
    "VALUES (12, 0, '1.2', '001.002', 'Пыль', '01.01.2020')",
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_DT_BEG) "
    "VALUES (13, 0, '1.3', '001.003', 'Шум', '01.01.2020')",
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_DT_BEG) "
    "VALUES (21, 1, '2.1', '002.001', 'Высота', '01.01.2020')",
};

class RequestItmTest : public CasesTest {
protected:
  // The base fixture comes first because the rows and both objects need its database. The recorder
  // is in place before the data module, so every message the module shows is caught.
  void SetUp() override {
    CasesTest::SetUp();
    ExecCommitted(cSets);
    Boxes = std::make_unique<MsgRecorder>();
    Dm = std::make_unique<TDtMdRequestItm>(nullptr, DtMdObj());
    Item = std::make_unique<TRqstItm>(DtMdObj());
  }
  // Reverse order of SetUp: the item and the data module go while the recorder and the database
  // are still there.
  void TearDown() override {
    Item.reset();
    Dm.reset();
    Boxes.reset();
    CasesTest::TearDown();
  }
  // Counts the sets of both kinds together. A figure that stays the same after a call proves that
  // existing sets were reused.
  int Sets() { return Value("SELECT COUNT(*) FROM WORKENVSET").toInt(); }
  QString Members(const QVariant& setId) {
    // The inner query sorts the members, so the result does not depend on the order in which they
    // were written. A null set id becomes -1, which gives an empty text instead of broken SQL.
    return Value(QStringLiteral("SELECT LIST(WRKENV_ID) FROM (SELECT WRKENV_ID FROM WORKENVSETITM WHERE WRKENVSET_ID = %1 "
                                "ORDER BY WRKENV_ID)")
                     .arg(VarToIntDef(setId, -1)))
        .toString();
  }
  // Appends and posts a count row; the refusal's text, empty when posted.
  QString Row(const QVariant& cnt, const QVariant& sex, bool ge40) {
    TClientDataSet* t = Dm->clDSRqstItmCnt;
    // The whole sequence is inside the try because a rule may refuse a value when the field is set
    // or only when the row is posted.
    try {
      t->Append();
      t->FieldByName(QStringLiteral("RQSTIC_CNT"))->SetValue(cnt);
      t->FieldByName(QStringLiteral("RQSTIC_SEX"))->SetValue(sex);
      t->FieldByName(QStringLiteral("RQSTIC_AGE_GE_40"))->SetAsBoolean(ge40);
      t->Post();
      return QString();
    } catch (const std::exception& e) {
      // Drops the half-filled row, so that the next call starts from a browsing table and the
      // record count includes only posted rows.
      t->Cancel();
      return QString::fromUtf8(e.what());
    }
  }
  std::unique_ptr<MsgRecorder> Boxes;
  std::unique_ptr<TDtMdRequestItm> Dm;
  std::unique_ptr<TRqstItm> Item;
};
}  // namespace

TEST_F(RequestItmTest, SetsAreReusedByTheirMembers) {
  // The first list is for factors and the second for works. Each non-empty list gets a set of its
  // own, hence two sets after this call.
  ASSERT_TRUE(Dm->ApplyWorkEnvSets(Item.get(), {11, 12}, {21}));
  const QVariant fct = Item->FctHrmSetId();
  const QVariant knd = Item->WrkKndSetId();
  EXPECT_EQ(Members(fct), "11,12");
  EXPECT_EQ(Members(knd), "21");
  EXPECT_EQ(Sets(), 2);
  // The same members in another order: the same sets, none new.
  ASSERT_TRUE(Dm->ApplyWorkEnvSets(Item.get(), {12, 11}, {21}));
  EXPECT_EQ(Item->FctHrmSetId(), fct);
  EXPECT_EQ(Item->WrkKndSetId(), knd);
  EXPECT_EQ(Sets(), 2);
  // A subset and a superset are other sets.
  ASSERT_TRUE(Dm->ApplyWorkEnvSets(Item.get(), {11}, {}));
  EXPECT_NE(Item->FctHrmSetId(), fct);
  EXPECT_EQ(Members(Item->FctHrmSetId()), "11");
  // An empty list clears the item's id for that kind; no empty set is created for it.
  EXPECT_TRUE(VarIsClear(Item->WrkKndSetId()));
  ASSERT_TRUE(Dm->ApplyWorkEnvSets(Item.get(), {11, 12, 13}, {21}));
  EXPECT_EQ(Members(Item->FctHrmSetId()), "11,12,13");
  // The four are {11,12}, {21}, {11} and {11,12,13}. The last call found {21} again and added only
  // the set of three.
  EXPECT_EQ(Sets(), 4);
  // The member lines of a set, in code order with their ids.
  TStringList lines(false);
  // The set is read for one kind only. Asking for the wrong kind is not an error: the call below
  // succeeds and leaves the list empty.
  ASSERT_TRUE(Dm->FillWorkEnvList(0, fct, &lines));
  EXPECT_EQ(lines.Count(), 2);
  EXPECT_EQ(lines.Strings(0), "1.1 Смолы");
  EXPECT_EQ(TDtMdRequestItm::WorkEnvIds(&lines), QList<int>({11, 12}));
  TDtMdRequestItm::ClearWorkEnvList(&lines);
  EXPECT_EQ(lines.Count(), 0);
  ASSERT_TRUE(Dm->FillWorkEnvList(1, fct, &lines));  // another kind: nothing
  EXPECT_EQ(lines.Count(), 0);
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
}

TEST_F(RequestItmTest, NothingChosenOrAFailureWritesNothing) {
  // 7 is a marker and no real set. It has to survive both refused calls, which shows that the item
  // is touched only on success.
  Item->SetFctHrmSetId(7);
  EXPECT_FALSE(Dm->ApplyWorkEnvSets(Item.get(), {}, {}));
  EXPECT_EQ(Dm->LastError(), "Условия труда не выбраны!");
  EXPECT_EQ(Item->FctHrmSetId(), 7);
  // A member that breaks the key of the set items: the new factor set made
  // before it is rolled back with it.
  EXPECT_FALSE(Dm->ApplyWorkEnvSets(Item.get(), {11}, {21, 21}));
  EXPECT_EQ(Sets(), 0);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM WORKENVSETITM").toInt(), 0);
  EXPECT_EQ(Item->FctHrmSetId(), 7);
  // One message for each refused call.
  EXPECT_EQ(Boxes->Texts().size(), 2);
}

TEST_F(RequestItmTest, CountRowsRulesAndTheCancelledWindow) {
  // Sex and age flag together form the key of a row, so these two rows can stand side by side
  // while another row for men of 40 and over cannot.
  EXPECT_EQ(Row(10, QStringLiteral("М"), true), "");
  EXPECT_EQ(Row(5, QStringLiteral("Ж"), false), "");
  const struct {
    QVariant Cnt, Sex;
    bool Ge40;
    const char* Error;
  } refused[] = {
      {0, QStringLiteral("М"), false, "Недопустимое значение количества (значение должно быть >= 1)!"},
      {VarNull(), QStringLiteral("М"), false, "Недопустимое значение количества (значение должно быть >= 1)!"},
      {3, QStringLiteral("Х"), false, "Недопустимое значение поля 'Пол'!"},
  };
  // Missing and zero counts get the same refusal. Each refused row is cancelled inside Row(), so
  // the next one is judged on its own.
  for (const auto& r : refused) EXPECT_EQ(Row(r.Cnt, r.Sex, r.Ge40), QString::fromUtf8(r.Error));
  // Only the presence of a refusal is checked, not its wording.
  EXPECT_NE(Row(2, QStringLiteral("М"), true), "");  // the pair once
  EXPECT_EQ(Dm->clDSRqstItmCnt->RecordCount(), 2);

  QString error, text;
  // Copies the posted rows into the item's own list, which from then on is independent of the
  // table. The total is 10 + 5 = 15.
  ASSERT_TRUE(Item->CntLst()->AssignFromDataSet(Dm->clDSRqstItmCnt, error)) << error.toStdString();
  Item->CntLst()->GetDescr(text);
  EXPECT_EQ(text, "Всего: 15; Ж=5; М(>=40)=10");  // the table keeps the order of its key

  // Rows posted in a window that is then cancelled go away with it.
  Dm->KeepCntState();
  // An absent sex is accepted for a single row, unlike an unknown letter. Whether it may stand
  // beside other rows is decided later, in TakeCounts.
  EXPECT_EQ(Row(4, VarNull(), false), "");
  EXPECT_EQ(Dm->clDSRqstItmCnt->RecordCount(), 3);
  Dm->RestoreCntState();
  EXPECT_EQ(Dm->clDSRqstItmCnt->RecordCount(), 2);

  // Loading replaces the table's content with the item's list: two rows before and two after, not
  // four.
  Dm->LoadCnt(Item.get());
  EXPECT_EQ(Dm->clDSRqstItmCnt->RecordCount(), 2);
}

TEST_F(RequestItmTest, CountDescriptions) {
  TRqstItmCntLst lst(DtMdObj());
  QString text;
  lst.GetDescr(text);
  EXPECT_EQ(text, "<Не задано>");
  auto* c = new TRqstItmCnt(DtMdObj());
  // With neither sex nor age to tell apart, the description is the total alone.
  c->SetCnt(3);
  lst.Add(c);
  lst.GetDescr(text);
  EXPECT_EQ(text, "Всего: 3");
  // Emptied so that the 3 from above does not enter the next total, which would then be 18 and not
  // 15.
  lst.Clear();
  for (const auto& [sex, ge40, cnt] : {std::tuple{"М", true, 10}, std::tuple{"Ж", false, 5}}) {
    auto* item = new TRqstItmCnt(DtMdObj());
    item->SetSex(QString::fromUtf8(sex));
    item->SetAgeGe40(ge40);
    item->SetCnt(cnt);
    lst.Add(item);
  }
  lst.GetDescr(text);
  // A list filled by hand keeps the order of adding, so men come first here, whereas rows taken
  // from the table come out in key order.
  EXPECT_EQ(text, "Всего: 15; М(>=40)=10; Ж=5");
}

TEST_F(RequestItmTest, StoredCountsLoad) {
  ExecCommitted({"INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID) VALUES (9, 1)",
                 "INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_SEX, RQSTIC_AGE_GE_40, RQSTIC_CNT) "
                 "VALUES (1, 9, 'Ж', 1, 4)",
                 "INSERT INTO REQUESTITMCNT (RQSTIC_ID, RQSTI_ID, RQSTIC_SEX, RQSTIC_AGE_GE_40, RQSTIC_CNT) "
                 "VALUES (2, 9, 'М', 0, 6)"});
  TRqstItmCntLst lst(DtMdObj());
  // The owner id selects the rows and must be set before LoadAll.
  lst.SetOwnerId(9);
  ASSERT_TRUE(lst.LoadAll()) << lst.LastError().toStdString();
  QString text;
  lst.GetDescr(text);
  EXPECT_EQ(text, "Всего: 10; Ж(>=40)=4; М=6");
}

TEST_F(RequestItmTest, CountsTakenAtOkAndTheRecordNumber) {
  QString error;
  EXPECT_EQ(Row(3, VarNull(), false), "");
  EXPECT_TRUE(Dm->TakeCounts(Item.get(), error)) << error.toStdString();  // one row without a sex
  EXPECT_EQ(Row(2, QStringLiteral("М"), false), "");
  // The same row without a sex was accepted a moment ago. The second row makes it invalid, so the
  // check has to look at the whole set and cannot be made row by row.
  EXPECT_FALSE(Dm->TakeCounts(Item.get(), error));
  EXPECT_EQ(error, "Если набор количества состоит из нескольких записей, то пол должен быть указан обязательно!");

  const struct {
    const char* Text;
    // Zero and -3 are numbers but below 1; 40000 is refused because it does not fit a qint16,
    // whose largest value is 32767.
    int Value;  // -1: refused
  } cases[] = {{"12", 12}, {"1", 1}, {"0", -1}, {"", -1}, {"abc", -1}, {"-3", -1}, {"40000", -1}};
  for (const auto& c : cases) {
    qint16 v = 0;
    // Cleared for each case, so that a message left by the previous one cannot satisfy the check.
    error.clear();
    const bool ok = TDtMdRequestItm::ParseRecNmb(QString::fromUtf8(c.Text), v, error);
    EXPECT_EQ(ok, c.Value != -1) << c.Text;
    if (ok)
      EXPECT_EQ(v, c.Value) << c.Text;
    else
      EXPECT_EQ(error, "Недопустимое значение № записи (значение должно быть >= 1)") << c.Text;
  }
}

TEST_F(RequestItmTest, CountWindowOkPostsAndCancelRestores) {
  EXPECT_EQ(Row(10, QStringLiteral("М"), true), "");
  TClientDataSet* t = Dm->clDSRqstItmCnt;
  {
    TfrmRequestItmCntEdt f;
    // The window works on the data module's own table, not on a copy, so it needs the module
    // before it is shown. This is also why Row() can post into the open window's data.
    f.SetDtMdRequestItm(Dm.get());
    f.show();
    EXPECT_EQ(f.windowTitle(), "Количество");
    EXPECT_TRUE(f.btnOk->isEnabled());
    EXPECT_EQ(Row(5, QStringLiteral("Ж"), false), "");  // posted in the window
    f.btnCancel->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
  }
  EXPECT_EQ(t->RecordCount(), 1);  // the posted row went with the cancel
  {
    TfrmRequestItmCntEdt f;
    f.SetDtMdRequestItm(Dm.get());
    f.show();
    // A pending row that breaks a rule: shown, the window stays open.
    t->Append();
    t->FieldByName(QStringLiteral("RQSTIC_CNT"))->SetValue(0);
    f.btnOk->click();
    EXPECT_TRUE(f.isVisible());
    // The row stays in insert state after the refusal, so the corrected count below goes into the
    // same row and nothing has to be entered again.
    EXPECT_EQ(t->State(), dsInsert);
    ASSERT_EQ(Boxes->Texts().size(), 1);
    EXPECT_TRUE(Boxes->Texts()[0].contains(QStringLiteral("Недопустимое значение количества")));
    t->FieldByName(QStringLiteral("RQSTIC_CNT"))->SetValue(2);
    f.btnOk->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  // The first row and the corrected one. The latter has no sex, and the window accepts it: the
  // rule for several rows is not applied at this point.
  EXPECT_EQ(t->RecordCount(), 2);
}

TEST_F(RequestItmTest, ItemOfTheRequestPreselectedAndSearched) {
  // Item 4 belongs to another request and must not be listed, which leaves three. Item 1 shares
  // the factor set with item 2 and item 3 shares its profession, so only all three values together
  // identify item 2.
  ExecCommitted({"INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (1, '100', 'Сварщик')",
                 "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (2, '200', 'Маляр')",
                 "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, PRFS_ID, FCTHRMSET_ID) VALUES (1, 5, 1, 7)",
                 "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, PRFS_ID, FCTHRMSET_ID, WRKKNDSET_ID) VALUES (2, 5, 2, 7, 8)",
                 "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, PRFS_ID, FCTHRMSET_ID) VALUES (3, 5, 2, 9)",
                 "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, PRFS_ID) VALUES (4, 6, 1)"});
  ASSERT_TRUE(Dm->OpenRqstItm(5, QStringLiteral("200"), 7, 8));
  TIBQuery* q = Dm->IBqryRqstItm;
  EXPECT_EQ(q->RecordCount(), 3);
  EXPECT_EQ(q->FieldByName(QStringLiteral("PRFS_CD"))->AsString(), "200");
  EXPECT_EQ(q->FieldByName(QStringLiteral("WRKKNDSET_ID"))->AsInteger(), 8);
  // The search ignores the surrounding spaces and the letter case, accepts part of a name, and
  // moves the cursor from profession 200 to 100.
  EXPECT_TRUE(Dm->FindRqstItm(QStringLiteral(" сварщ "), true));
  EXPECT_EQ(q->FieldByName(QStringLiteral("PRFS_CD"))->AsString(), "100");
  EXPECT_FALSE(Dm->FindRqstItm(QStringLiteral("Токарь"), true));
  // A failed search returns false and also tells the user, quoting the text that was looked for.
  EXPECT_EQ(Boxes->Texts().value(0), "Текст 'Токарь' не найден.");
}
