// The request list with its filter, the deletion of a request that frees
// its number, and the request editing module: header rules, numbering,
// items written at once and the save of everything else in one transaction.
#include "RequestFixture.h"

#include "AppDef.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMRequest.h"
#include "DMRequestEdt.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnRqst.h"
#include "VarUtils.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using rqsttest::RequestTest;

namespace {
// Requests 1 to 3 belong to LPU 2 and differ in date, payment type and status, so a filter result
// names exactly the rows that passed. Request 4 belongs to LPU 3 and is dated 1 March 2024: it
// would turn up in the March period if the list stopped restricting by LPU.
const QStringList cRequests = {
    "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, TPP_ID, RQST_STAT_ID, JOB_ID) "
    "VALUES (1, 2, 1, '01.02.2024', 1, 0, 7)",
    "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, TPP_ID, RQST_STAT_ID, RQST_JOB_NAME) "
    "VALUES (2, 2, 2, '10.03.2024', 3, 2, 'ИП Сидоров')",
    "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, RQST_STAT_ID) VALUES (3, 2, 3, '01.05.2024', 5)",
    "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT) VALUES (4, 3, 1, '01.03.2024')",
};

// The list module and the editing module share one DtMdObj(), so a test can delete through Lst
// what it saved through Edt and see the effect on the numbering.
class DMRequestTest : public RequestTest {
protected:
  void SetUp() override {
    RequestTest::SetUp();
    Lst = std::make_unique<TDtMdRequest>(nullptr, DtMdObj());
    Edt = std::make_unique<TDtMdRequestEdt>(nullptr, DtMdObj());
  }
  // The modules were built on DtMdObj(), so they are destroyed before the base fixture is torn
  // down.
  void TearDown() override {
    Edt.reset();
    Lst.reset();
    RequestTest::TearDown();
  }
  // Joins the ids in the order the list delivers them, so a comparison checks the sorting as well
  // as the selection. The cursor is left at the end.
  QString Ids() {
    QStringList ids;
    TDataSet* q = Lst->IBqryRqst;
    for (q->First(); !q->Eof(); q->Next()) ids << q->FieldByName("RQST_ID")->AsString();
    return ids.join(',');
  }
  TField* H(const char* name) { return Edt->IBqryRqstEdt->FieldByName(QLatin1String(name)); }
  // A new request dated dt, saved; its id or -1.
  int NewRqst(const QDate& dt, const QVariant& nmb = QVariant()) {
    // A failed open is only recorded here and the method goes on. Callers see a failed save as -1,
    // which is why they check that the id is greater than 0.
    EXPECT_TRUE(Edt->OpenRqst(-1));
    H("RQST_DT")->SetValue(dt);
    if (nmb.isValid()) {
      // Automatic numbering goes off before the number is set, so that the save stores nmb instead
      // of drawing from the counter.
      Edt->SetAutoNmb(false);
      H("RQST_NMB")->SetValue(nmb);
    }
    int id = -1;
    return Edt->SaveRqst(id) ? id : -1;
  }
  // Draws a number as a save would, and the draw has effect: a freed number handed out here is
  // gone from DOCNMBDEL afterwards. The error text is dropped, and n stays -1 if the lambda does
  // not run.
  int NextNmb(const QDate& dt) {
    int n = -1;
    InWrite(DtMdObj(), [&] {
      QString err;
      n = GetNextDocNmb(2, 2, DtMdObj()->IBTrWrite(), err, dt);
      return true;
    });
    return n;
  }
  std::unique_ptr<TDtMdRequest> Lst;
  std::unique_ptr<TDtMdRequestEdt> Edt;
};
}  // namespace

TEST_F(DMRequestTest, ListFilterTails) {
  ExecCommitted(cRequests);
  struct Case {
    bool Dt, Tpp;
    const char* TppSet;
    bool Stat;
    const char* StatSet;
    const char* Ids;
  } cases[] = {
      {false, false, "1", false, "5", "1,2,3"},  // every switch off: the sets do not count
      {true, false, "-1", false, "-1", "2"},     // the period of March
      {false, true, "1, 3", false, "-1", "1,2"},
      {false, true, "-1", false, "-1", "1,2,3"},  // "-1": no restriction
      {false, false, "-1", true, "0,5", "1,3"},
      {false, false, "-1", true, "-1", "1,2,3"},
      {true, true, "3", true, "2", "2"},
  };
  for (const Case& c : cases) {
    // The period and both sets are filled in for every row, also where their switch is off. The
    // first row relies on this: sets "1" and "5" with the switches off must still give all three
    // requests. In the third row "1, 3" keeps requests 1 and 2, while request 3, which has no
    // payment type, drops out; "-1" brings it back.
    TPrmRequest prm;
    prm.IsPrmDtChecked = c.Dt;
    prm.DtBeg = QDate(2024, 3, 1);
    prm.DtEnd = QDate(2024, 3, 31);
    prm.IsPrmTpPayChecked = c.Tpp;
    prm.TppIdSet = QString::fromUtf8(c.TppSet);
    prm.IsPrmRqstStatusChecked = c.Stat;
    prm.RqstStatusIdSet = QString::fromUtf8(c.StatSet);
    ASSERT_TRUE(Lst->RefreshRqstLst(2, prm));
    EXPECT_EQ(Ids(), QString::fromUtf8(c.Ids)) << c.TppSet << " " << c.StatSet << " " << c.Dt;
  }
  TPrmRequest all;
  ASSERT_TRUE(Lst->RefreshRqstLst(2, all));
  // With nothing switched on, the statement has no second condition to join, so the absence of AND
  // shows that no filter tail was added.
  EXPECT_FALSE(Lst->LastSql().contains("AND"));
  TDataSet* q = Lst->IBqryRqst;
  // Locate moves the shared cursor and its result is not checked, so id has to be one of the
  // listed requests; otherwise the text of some other row would be compared.
  const auto text = [q](int id, const char* f) {
    q->Locate("RQST_ID", id);
    return q->FieldByName(QLatin1String(f))->DisplayText();
  };
  // Request 1 points to enterprise 7 and shows its code and name, whereas request 2 has no JOB_ID
  // and shows the name typed into RQST_JOB_NAME. Status 0 has an empty display name.
  EXPECT_EQ(text(1, "C_JOB_DESCR"), "001, Завод");
  EXPECT_EQ(text(2, "C_JOB_DESCR"), "ИП Сидоров");
  EXPECT_EQ(text(1, "C_RQST_STAT_NAME"), "");
  EXPECT_EQ(text(2, "C_RQST_STAT_NAME"), "Окончательный расчет");
  EXPECT_EQ(text(3, "C_RQST_STAT_NAME"), "Закрыта");
  EXPECT_EQ(text(3, "RQST_READONLY"), "");
  // An id set that is not a list of numbers never reaches the statement: it restricts nothing.
  all.IsPrmTpPayChecked = true;
  all.IsPrmRqstStatusChecked = true;
  for (const char* bad : {"1) OR (1 = 1", "1,a"}) {
    all.TppIdSet = all.RqstStatusIdSet = QString::fromUtf8(bad);
    ASSERT_TRUE(Lst->RefreshRqstLst(2, all)) << bad;
    EXPECT_EQ(Ids(), "1,2,3") << bad;
    // The ids alone would not settle it: the first text, if pasted into a condition, could also
    // return all three rows. The statement itself has to be free of a filter.
    EXPECT_FALSE(Lst->LastSql().contains("AND")) << Lst->LastSql().toStdString();
  }
}

TEST_F(DMRequestTest, DeletionReleasesTheNumberOfASequentialCounter) {
  ExecCommitted({"INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT) VALUES (10, 2, 4, '10.03.2024')",
                 "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT) VALUES (11, 2, 1, '10.03.2025')"});
  ASSERT_TRUE(Lst->DelRqst(2, 10));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUEST WHERE RQST_ID = 10"), 0);
  EXPECT_EQ(Value("SELECT DNMBD_VAL || ' ' || DNMBD_DT FROM DOCNMBDEL WHERE DNMBTP_ID = 2").toString(), "4 2024-03-10");
  // The order of the two draws matters. The counter of 2024 stands at 5, so 11 March gets 6 and
  // leaves the freed 4 alone; 10 March then takes the 4 and uses up its DOCNMBDEL row.
  EXPECT_EQ(NextNmb(QDate(2024, 3, 11)), 6);  // another date: the counter
  EXPECT_EQ(NextNmb(QDate(2024, 3, 10)), 4);  // the freed number on its date
  // A counter that is not sequential frees nothing.
  ASSERT_TRUE(Lst->DelRqst(2, 11));
  // Zero rows prove two things: the freed 4 was consumed by the draw above, and deleting the
  // request of 2025 added no row of its own.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DOCNMBDEL"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUEST"), 0);
  // One transaction: a number that cannot be released keeps the request.
  ExecCommitted({"INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT) VALUES (12, 2, 3, '10.03.2024')",
                 "INSERT INTO DOCNMBDEL (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMBD_VAL, DNMBD_DT) VALUES (2, 2, 2024, 3, "
                 "'01.01.2024')"});
  // DOCNMBDEL already holds number 3 of 2024 under another date, so releasing 3 fails and the
  // deletion of request 12 is undone with it.
  EXPECT_FALSE(Lst->DelRqst(2, 12));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUEST WHERE RQST_ID = 12"), 1);
  EXPECT_EQ(Boxes->Texts().size(), 1);
}

TEST_F(DMRequestTest, NewHeaderDefaultsAndFieldRules) {
  ASSERT_TRUE(Edt->OpenRqst(-1));
  TIBQuery* q = Edt->IBqryRqstEdt;
  EXPECT_EQ(q->State(), dsInsert);
  // The id stays -1 until a save gives the request a real one.
  EXPECT_EQ(H("RQST_ID")->AsInteger(), -1);
  EXPECT_EQ(H("RQST_DT")->AsDate(), QDate(2024, 3, 15));
  EXPECT_EQ(H("RQST_DT_CALC")->AsDate(), QDate(2024, 3, 15));
  EXPECT_EQ(H("RQST_READONLY")->AsInteger(), 0);
  EXPECT_DOUBLE_EQ(H("RQST_CF_CNTRCT")->AsFloat(), 1.0);
  EXPECT_TRUE(H("RQST_SM_CNTRCT")->IsNull());
  EXPECT_EQ(H("RQST_SEX_AGE_IN_ITM")->AsInteger(), 0);
  EXPECT_EQ(H("RQST_STAT_ID")->AsInteger(), 0);
  EXPECT_EQ(H("LPU_ID")->AsInteger(), 2);
  // Enterprise and payment type with their names; unknown codes keep the old values.
  H("JOB_CD_JOIN")->SetText("001");
  // SetText acts like typing into the field: the code is looked up and fills the id and the name.
  // An unknown code throws before anything is replaced, so the previous code remains.
  EXPECT_EQ(H("JOB_ID")->AsInteger(), 7);
  EXPECT_EQ(H("RQST_JOB_NAME")->AsString(), "Завод");
  EXPECT_ANY_THROW(H("JOB_CD_JOIN")->SetText("999"));
  EXPECT_EQ(H("JOB_CD_JOIN")->AsString(), "001");
  H("TPP_ID")->SetText("3");
  EXPECT_EQ(H("TPP_NAME")->AsString(), "ДМС");
  EXPECT_ANY_THROW(H("TPP_ID")->SetText("9"));
  EXPECT_EQ(H("TPP_ID")->AsInteger(), 3);
  // The contract sum and its coefficient.
  struct Case {
    // The coefficient is the contract sum divided by the calculated sum: 100 / 200 = 0.5. When the
    // calculated sum is null or 0, or the contract sum is null, there is nothing to divide and it
    // is 1.
    QVariant Calc, Sum;
    double Cf;
  } cases[] = {{QVariant(), 100, 1.0}, {0, 150, 1.0}, {200, 100, 0.5}, {200, QVariant(), 1.0}};
  for (const Case& c : cases) {
    // The reset keeps one row from inheriting the coefficient of the row before, such as the 0.5
    // of the third.
    H("RQST_CF_CNTRCT")->SetValue(1.0);
    H("RQST_SM_CALC")->SetValue(c.Calc);
    H("RQST_SM_CNTRCT")->SetValue(c.Sum);
    EXPECT_DOUBLE_EQ(H("RQST_CF_CNTRCT")->AsFloat(), c.Cf) << c.Calc.toString().toStdString();
  }
  // "-1" turns automatic numbering back on; a text that is no number is refused.
  Edt->SetAutoNmb(false);
  H("RQST_NMB")->SetText("-1");
  EXPECT_TRUE(Edt->AutoNmb());
  EXPECT_ANY_THROW(H("RQST_NMB")->SetText("12А"));
  EXPECT_EQ(H("RQST_NMB")->AsInteger(), -1);
  // The read-only flag follows into the request object.
  H("RQST_READONLY")->SetValue(1);
  EXPECT_TRUE(Edt->Rqst()->ReadOnly());
  // No date: refused, nothing written.
  H("RQST_DT")->Clear();
  int id = 0;
  EXPECT_FALSE(Edt->SaveRqst(id));
  EXPECT_EQ(Boxes->Last(), "Не указано значение поля 'Дата'");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUEST"), 0);
}

TEST_F(DMRequestTest, AutomaticAndTypedNumbers) {
  // Automatic: the counter's next number of the year of the request date.
  const int first = NewRqst(QDate(2024, 3, 10));
  ASSERT_GT(first, 0);
  // Count returns the first column as a number, so it also serves to read a single stored value
  // such as RQST_NMB. The counter starts at 5, hence 6.
  EXPECT_EQ(Count(QStringLiteral("SELECT RQST_NMB FROM REQUEST WHERE RQST_ID = %1").arg(first)), 6);
  EXPECT_EQ(Counter(2024), 6);
  // A number freed on the date is taken again on that date.
  ASSERT_TRUE(Lst->DelRqst(2, first));
  const int again = NewRqst(QDate(2024, 3, 10));
  EXPECT_EQ(Count(QStringLiteral("SELECT RQST_NMB FROM REQUEST WHERE RQST_ID = %1").arg(again)), 6);
  // No counter for the year: the message, nothing written.
  EXPECT_EQ(NewRqst(QDate(2023, 5, 1)), -1);
  EXPECT_EQ(Boxes->Last(), "Для вида документа 'Заявка' не определена запись 2023 года для счетчика! "
                           "(см. Сервис - Нумератор)");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUEST WHERE EXTRACT(YEAR FROM RQST_DT) = 2023"), 0);
  // Typed numbers raise the counter to the greatest number and never lower it.
  ASSERT_GT(NewRqst(QDate(2024, 4, 1), 3), 0);
  // The typed 3 is below 6, so the counter stays; the typed 9 further down lifts it to 9.
  EXPECT_EQ(Counter(2024), 6);
  const int typed = NewRqst(QDate(2024, 4, 2), 9);
  ASSERT_GT(typed, 0);
  EXPECT_EQ(Counter(2024), 9);
  // Only the date changed: the new year's counter follows the typed number.
  ASSERT_TRUE(Edt->OpenRqst(typed));
  // Set after OpenRqst so that the stored 9 is kept through the change of date. The request moves
  // to 2025, whose counter rises to 9, and the counter of 2024 stays at 9 although the request has
  // left that year.
  Edt->SetAutoNmb(false);
  Edt->IBqryRqstEdt->Edit();
  H("RQST_DT")->SetValue(QDate(2025, 1, 20));
  int id = 0;
  ASSERT_TRUE(Edt->SaveRqst(id));
  EXPECT_EQ(Counter(2025), 9);
  EXPECT_EQ(Counter(2024), 9);
  // "-1" on a stored request draws the next number of its year.
  ASSERT_TRUE(Edt->OpenRqst(typed));
  Edt->IBqryRqstEdt->Edit();
  H("RQST_NMB")->SetText("-1");
  ASSERT_TRUE(Edt->SaveRqst(id));
  // The request is dated 2025 by now, so the number is that year's 9 plus 1.
  EXPECT_EQ(Count(QStringLiteral("SELECT RQST_NMB FROM REQUEST WHERE RQST_ID = %1").arg(typed)), 10);
  // The one message of the whole test is the missing counter of 2023; every other save was silent.
  EXPECT_EQ(Boxes->Texts().size(), 1);
}

// Saved inside the caller's transaction, the request stays pending until his
// commit succeeds: a failed commit and a retry write it once.
TEST_F(DMRequestTest, InTheCallersTransactionTheRowsWaitForHisCommit) {
  // The trigger divides by zero at commit as long as a FAIL_COMMIT row is visible. The test
  // inserts that row in the same transaction as the request, so the first commit fails, and the
  // rollback removes the row and lets the second one through.
  ExecCommitted({"CREATE TRIGGER TEST_COMMIT_FAILS ON TRANSACTION COMMIT AS DECLARE X INTEGER; BEGIN "
                 "IF (EXISTS (SELECT 1 FROM GLBVAR WHERE GLBV_CD = 'FAIL_COMMIT')) THEN X = 1 / 0; END"});
  ASSERT_TRUE(Edt->OpenRqst(-1));
  H("RQST_DT")->SetValue(QDate(2024, 3, 10));
  Edt->SetAutoNmb(false);
  H("RQST_NMB")->SetValue(5);
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (-7, 'FAIL_COMMIT')"));
  int id = -1;
  ASSERT_TRUE(Edt->SaveRqst(id)) << Edt->LastError().toStdString();
  // SaveRqst finds the transaction already started and leaves the commit to the caller. The rows
  // must stay pending, or the retry after the rollback would have nothing left to write.
  EXPECT_TRUE(Edt->IBqryRqstEdt->UpdatesPending());
  EXPECT_ANY_THROW(tr->Commit());
  tr->Rollback();
  EXPECT_TRUE(Edt->IBqryRqstEdt->UpdatesPending());
  tr->StartTransaction();
  ASSERT_TRUE(Edt->SaveRqst(id)) << Edt->LastError().toStdString();
  tr->Commit();
  EXPECT_FALSE(Edt->IBqryRqstEdt->UpdatesPending());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUEST"), 1);
  EXPECT_EQ(Count("SELECT RQST_NMB FROM REQUEST"), 5);
}

TEST_F(DMRequestTest, ItemsAreWrittenAtOnceTheRestAtTheSave) {
  const int id = NewRqst(QDate(2024, 3, 10));
  ASSERT_GT(id, 0);
  ASSERT_TRUE(Edt->OpenRqst(id));
  TIBQuery* itm = Edt->IBqryRqstItmEdt;
  itm->Append();
  itm->FieldByName("RQSTI_REC_NMB")->SetValue(1);
  itm->FieldByName("PRFS_CD")->SetText("100");
  EXPECT_EQ(itm->FieldByName("PRFS_ID")->AsInteger(), 3);
  itm->FieldByName("FCTHRMSET_ID")->SetValue(1);
  itm->FieldByName("WRKKNDSET_ID")->SetValue(2);
  EXPECT_EQ(itm->FieldByName("FCTHRMSET_DESCR")->AsString(), "1.1 Шум");
  itm->Post();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUESTITM"), 1);  // at once
  // Post has already given the item its real id, which the count rows refer to later in the test.
  const int itmId = itm->FieldByName("RQSTI_ID")->AsInteger();
  EXPECT_EQ(itm->State(), dsBrowse);
  EXPECT_FALSE(Edt->IsModified());
  EXPECT_EQ(itm->FieldByName("C_PRFS_DESCR")->AsString(), "100, Сварщик");
  itm->Edit();
  EXPECT_ANY_THROW(itm->FieldByName("PRFS_CD")->SetText("555"));
  EXPECT_EQ(itm->FieldByName("PRFS_CD")->AsString(), "100");
  itm->Cancel();
  // Counts and the header wait for the save.
  TIBQuery* cnt = Edt->IBqryRqstItmCntEdt;
  // The count rows are appended without an item id: they go to the current item of itm. They add
  // up to 7 + 3 = 10 under itmId.
  for (const auto& [sex, n] : {std::pair{"М", 7}, std::pair{"Ж", 3}}) {
    cnt->Append();
    cnt->FieldByName("RQSTIC_SEX")->SetValue(QString::fromUtf8(sex));
    cnt->FieldByName("RQSTIC_AGE_GE_40")->SetValue(0);
    cnt->FieldByName("RQSTIC_CNT")->SetValue(n);
    cnt->Post();
  }
  Edt->IBqryRqstEdt->Edit();
  H("RQST_DESCR")->SetValue("Осмотр");
  EXPECT_TRUE(Edt->IsModified());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUESTITMCNT"), 0);
  // A failing header (no counter for the new year) writes none of them, silently after its message.
  H("RQST_DT")->SetValue(QDate(2023, 1, 1));
  H("RQST_NMB")->SetText("-1");
  int saved = 0;
  EXPECT_FALSE(Edt->SaveRqst(saved));
  EXPECT_EQ(Boxes->Texts().size(), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUESTITMCNT"), 0);
  EXPECT_EQ(Value(QStringLiteral("SELECT RQST_DESCR FROM REQUEST WHERE RQST_ID = %1").arg(id)).toString(), "");
  // The failed save leaves -1 in the field, so the corrected save still draws its number
  // automatically.
  EXPECT_EQ(H("RQST_NMB")->AsInteger(), -1);
  // Corrected, everything goes in.
  Edt->IBqryRqstEdt->Edit();
  H("RQST_DT")->SetValue(QDate(2024, 3, 10));
  ASSERT_TRUE(Edt->SaveRqst(saved));
  EXPECT_EQ(saved, id);
  EXPECT_EQ(Count(QStringLiteral("SELECT SUM(RQSTIC_CNT) FROM REQUESTITMCNT WHERE RQSTI_ID = %1").arg(itmId)), 10);
  EXPECT_EQ(Value(QStringLiteral("SELECT RQST_DESCR FROM REQUEST WHERE RQST_ID = %1").arg(id)).toString(), "Осмотр");
  EXPECT_FALSE(Edt->IsModified());
  ASSERT_TRUE(Edt->OpenRqst(id));
  // The summary is ordered by sex, not by entry: М was appended first but Ж is shown first.
  EXPECT_EQ(itm->FieldByName("C_RQSTI_CNT")->DisplayText(), "Всего: 10; Ж=3; М=7");
  // A deleted item waits for the save and takes its counts along.
  itm->Delete();
  // Unlike a posted item, a deletion is held back, so the row is still in the table until
  // SaveRqst.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUESTITM"), 1);
  ASSERT_TRUE(Edt->SaveRqst(saved));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUESTITM"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUESTITMCNT"), 0);
}

TEST_F(DMRequestTest, ServiceRowsAreTheEstimatesOnly) {
  ExecCommitted({"INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT) VALUES (1, 2, 1, '01.02.2024')",
                 "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (900, 'A01', 'Осмотр', 'Осмотр')",
                 "INSERT INTO REQUESTUSL (RQST_ID, USL_ID, RQSTU_CNT_NORM, RQSTU_CNT_DISC, RQSTU_PRICE) "
                 "VALUES (1, 900, 10, -2, 150)"});
  ASSERT_TRUE(Edt->OpenRqst(1)) << Edt->LastError().toStdString();
  TIBQuery* u = Edt->IBqryRqstUslEdt;
  ASSERT_EQ(u->RecordCount(), 1);
  // Each sum is a count times the price of 150: 10 gives 1500, the discount count of -2 gives
  // -300, and together they make 1200.
  EXPECT_DOUBLE_EQ(u->FieldByName("C_RQSTU_SM_NORM")->AsFloat(), 1500);
  EXPECT_DOUBLE_EQ(u->FieldByName("C_RQSTU_SM_DISC")->AsFloat(), -300);
  EXPECT_DOUBLE_EQ(u->FieldByName("C_RQSTU_SM_CALC")->AsFloat(), 1200);
  EXPECT_ANY_THROW(u->Append());
  EXPECT_ANY_THROW(u->Delete());
  EXPECT_EQ(u->RecordCount(), 1);
  EXPECT_EQ(u->State(), dsBrowse);
  // An edited row is written by the save.
  u->Edit();
  // No Post follows: SaveRqst itself takes in the row that is still being edited.
  u->FieldByName("RQSTU_PRICE")->SetValue(200);
  int id = 0;
  ASSERT_TRUE(Edt->SaveRqst(id));
  EXPECT_EQ(Count("SELECT RQSTU_PRICE FROM REQUESTUSL"), 200);
}

TEST_F(DMRequestTest, FactCountsOfItemsAndOfTheRequest) {
  ExecCommitted({"INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, RQST_DT_CALC) "
                 "VALUES (1, 2, 1, '01.02.2024', '15.03.2024')",
                 "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, RQSTI_REC_NMB, PRFS_ID, FCTHRMSET_ID, WRKKNDSET_ID) "
                 "VALUES (1, 1, 1, 3, 1, 2)",
                 "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, RQSTI_REC_NMB, PRFS_ID, FCTHRMSET_ID) VALUES (2, 1, 2, 3, 1)",
                 "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID, RQSTI_REC_NMB, PRFS_ID, FCTHRMSET_ID, WRKKNDSET_ID) "
                 "VALUES (3, 1, 3, 4, 1, 2)",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, FCTHRMSET_ID, WRKKNDSET_ID, PRSSL_DT_CREATE) "
                 "VALUES (1, 1, 1, 1, 2, '01.03.2024')",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, FCTHRMSET_ID, WRKKNDSET_ID, PRSSL_DT_CREATE) "
                 "VALUES (2, 2, 1, 1, 2, '01.03.2024')",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, FCTHRMSET_ID, PRSSL_DT_CREATE) "
                 "VALUES (3, 2, 1, 1, '01.03.2024')",
                 // before the patient's profession began: not under the item
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, FCTHRMSET_ID, WRKKNDSET_ID, PRSSL_DT_CREATE) "
                 "VALUES (4, 1, 1, 1, 2, '01.03.2019')"});
  ASSERT_TRUE(Edt->OpenRqst(1));
  TIBQuery* itm = Edt->IBqryRqstItmEdt;
  QStringList fact;
  for (itm->First(); !itm->Eof(); itm->Next()) fact << itm->FieldByName("C_PRSSL_CNT")->AsString();
  // Item 1 matches cases 1 and 2 by factor set and work kind. Item 2 has no work kind and matches
  // only case 3, which has none either. Item 3 asks for profession 4, which neither patient has.
  EXPECT_EQ(fact.join(' '), "2 1 0");
  // Patients are counted, not cases: four cases belong to two patients.
  EXPECT_EQ(Edt->GetPrsCnt(), 2);
  EXPECT_EQ(Edt->GetWomanCnt(false, QDate(2024, 3, 15)), 0);
  // The flag selects women of 40 and over, with the age taken at the given date. The same woman is
  // 39 in March 2019 and so moves to the younger group there.
  EXPECT_EQ(Edt->GetWomanCnt(true, QDate(2024, 3, 15)), 1);
  EXPECT_EQ(Edt->GetWomanCnt(false, QDate(2019, 3, 15)), 1);  // 39 then
}

TEST_F(DMRequestTest, CopyDataSetRecsCopiesTheFieldsOfTheSameName) {
  ExecCommitted({"INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT) VALUES (1, 2, 1, '01.02.2024')"});
  ASSERT_TRUE(Edt->OpenRqst(1));
  TIBQuery src;
  src.SetDatabase(DtMdObj()->Database());
  src.SetTransaction(DtMdObj()->IBTrRead());
  // OTHER has no counterpart in the target and is skipped. The item id is missing from the source
  // on purpose of the check below: the copied row has to get it from the current item.
  src.SetSQL("SELECT 'Ж' AS RQSTIC_SEX, 5 AS RQSTIC_CNT, 0 AS RQSTIC_AGE_GE_40, 'x' AS OTHER FROM RDB$DATABASE");
  src.Open();
  TIBQuery* itm = Edt->IBqryRqstItmEdt;
  itm->Append();
  itm->FieldByName("PRFS_CD")->SetText("100");
  // The item is posted before the copy so that it has an id for the count row to take over.
  itm->Post();
  TDtMdRequestEdt::CopyDataSetRecs(&src, Edt->IBqryRqstItmCntEdt);
  TIBQuery* cnt = Edt->IBqryRqstItmCntEdt;
  ASSERT_EQ(cnt->RecordCount(), 1);
  EXPECT_EQ(cnt->FieldByName("RQSTIC_SEX")->AsString(), "Ж");
  EXPECT_EQ(cnt->FieldByName("RQSTIC_CNT")->AsInteger(), 5);
  EXPECT_EQ(cnt->FieldByName("RQSTI_ID")->AsInteger(), itm->FieldByName("RQSTI_ID")->AsInteger());
}
