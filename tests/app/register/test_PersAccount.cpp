// The personal account of a patient: the recalculation of its computed rows
// from payments, additional credits and service charges, the hand entries,
// the running balance and total, and the window with its editor, offscreen.
#include "PersFixture.h"
#include "SqlRows.h"

#include "ClientDataSet.h"
#include "DMPers.h"
#include "DMPersAccount.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "PersAccEdt.h"
#include "PersAccount.h"
#include "Screenshot.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Contract 30 of patient 100 with annexes 20 and 21, payment kind 1 with the coefficient 1.5.
const QStringList cContract = {
    "INSERT INTO PAYKIND (PKND_ID, PKND_CF, PKND_NAME) VALUES (1, 1.5, 'Срочно')",
    "INSERT INTO CONTRACT (CNTRCT_ID, PRS_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, PKND_ID) VALUES (30, 100, '15-П', '01.01.2024', 1)",
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (20, 30, 2)",
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (21, 30, 3)",
    // 10.03 on annex 20: 100, then 50 + 25 in two sums, then a refund of 30; 12.03 on annex 21: 1000.
    "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID) VALUES (1, 20, '10.03.2024', 1)",
    "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID) VALUES (2, 20, '10.03.2024', 1)",
    "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID) VALUES (3, 20, '10.03.2024', 2)",
    "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID) VALUES (4, 21, '12.03.2024', 1)",
    "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (1, 1, 100)",
    "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (2, 1, 50)",
    "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (2, 2, 25)",
    "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (3, 1, 30)",
    "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (4, 1, 1000)",
    // Additional credit on 11.03: 100 x 2 x 1.5; a service charge of 60 on 10.03 on annex 20.
    "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY) "
    "VALUES (30, '11.03.2024', 1, 100, 2)",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (40, 100, '10.03.2024 11:00')",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, CNTRCTANNX_ID, VISUSL_SM_CR) VALUES (50, 40, 20, 60)",
};

// The fixture puts the contract data on top of the PersTest database and gives a test two separate
// ways in: Acc, a data module used directly, and Win, the window with a data module of its own.
// Win exists only after ShowWindow, and Copy reads the window's rows, not those of Acc.
class PersAccountTest : public PersTest {
protected:
  // The base comes first because Dm, the connection and the database are its work. A failed ASSERT
  // here makes gtest skip the test body but still run TearDown, where resetting a null Acc does no
  // harm.
  void SetUp() override {
    PersTest::SetUp();
    ExecCommitted(cContract);
    Dm->Person->SetId(cIvanova);
    ASSERT_TRUE(Dm->Person->LoadOnDate(QDate::currentDate()));
    Acc = std::make_unique<TDtMdPersAccount>(nullptr, DtMdObj());
    Acc->SetPerson(Dm->Person);
  }
  // The window and the module were built on DtMdObj(), so both go before the base takes its own
  // objects down.
  void TearDown() override {
    Win.reset();
    Acc.reset();
    PersTest::TearDown();
  }
  // "nmb date db cr contract annex" of every row, by number.
  QString Rows() {
    // In SQL a NULL joined with || makes the whole string NULL, and LIST leaves NULLs out, so
    // without COALESCE a hand entry, which has no credit, contract or annex, would vanish from the
    // result. There is no filter by patient: rows of others would show too.
    return Scalar("SELECT LIST(R, '; ') FROM (SELECT PRSACC_NMB || ' ' || PRSACC_DT || ' ' || PRSACC_SM_DB || ' ' || "
                  "COALESCE(PRSACC_SM_CR, '-') || ' ' || COALESCE(CNTRCT_ID, '-') || ' ' || COALESCE(CNTRCTANNX_ID, '-') "
                  "AS R FROM PERSACCOUNT ORDER BY PRSACC_NMB DESC)")
        .toString();
  }
  // The entry gets its date, debit and description but no number: that is given on the way to the
  // database. An ASSERT that fails here leaves only this helper, and the calling test goes on.
  void AddHand(const QDate& dt, double sm, const QString& descr) {
    ASSERT_TRUE(Acc->OpenPersAcc());
    ASSERT_TRUE(Acc->OpenPersAccEdt(true));
    Acc->IBQryPersAccEdt->Append();
    Acc->IBQryPersAccEdt->FieldByName("PRSACC_DT")->SetValue(dt);
    Acc->IBQryPersAccEdt->FieldByName("PRSACC_SM_DB")->SetValue(sm);
    Acc->IBQryPersAccEdt->FieldByName("PRSACC_DESCR")->SetValue(descr);
    ASSERT_TRUE(Acc->ApplyPersAccEdt()) << Acc->ErrMsg().toStdString();
  }
  // Another patient is loaded into the shared Dm->Person, which then stays on him for the rest of
  // the test. The window gets its person before show(), so that it opens on his rows.
  void ShowWindow(int prsCd = cIvanova) {
    if (prsCd != cIvanova) {
      Dm->Person->SetId(prsCd);
      ASSERT_TRUE(Dm->Person->LoadOnDate(QDate::currentDate()));
    }
    Win.reset(TFormBase::CreateObj<TfrmPersAccount>(nullptr, DtMdObj()));
    Win->SetPerson(Dm->Person);
    Win->show();
  }
  // The row this data set stands on is the one the window's actions work with, so a test picks a
  // row by moving it.
  TDataSet* Copy() { return Win->DtMdPersAccount()->clDSTmp; }

  std::unique_ptr<TDtMdPersAccount> Acc;
  std::unique_ptr<TfrmPersAccount> Win;
};

// Row 1 has the debit 100 + 50 + 25 - 30 = 145 and the credit 60, as the payments and the service
// charge share date, contract and annex. Row 3 is 100 x 2 x 1.5 = 300 without an annex. Numbers do
// not follow dates: the credit of 11.03 comes after the payment of 12.03.
const QString cComputed = "3 2024-03-11 0.00 300.00 30 -; 2 2024-03-12 1000.00 0.00 30 21; 1 2024-03-10 145.00 60.00 30 20";

TEST_F(PersAccountTest, RecalculationMergesPerDateContractAndAnnexAndRepeatsItself) {
  ASSERT_TRUE(Acc->CalcPersAcc()) << Acc->ErrMsg().toStdString();
  EXPECT_EQ(Rows(), cComputed);
  // The second run has to replace the computed rows; if it added to them, Rows() would list six.
  ASSERT_TRUE(Acc->CalcPersAcc());
  EXPECT_EQ(Rows(), cComputed);
  // Another patient's account is left alone.
  ExecCommitted({"INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB, PRSACC_DT, PRSACC_SM_DB) VALUES (200, 1, '01.01.2024', 5)"});
  // The foreign row has the number 1 as well, so a removal by number alone would take it. Count is
  // used because Rows() would mix both patients.
  ASSERT_TRUE(Acc->CalcPersAcc());
  EXPECT_EQ(Count("PERSACCOUNT", "PRS_ID = 200"), 1);
}

// The additional credit of a date adds each service's charge rounded to
// cents: two of 99.99 at 1.5 credit 299.98, as the contract counts them.
TEST_F(PersAccountTest, TheAdditionalCreditAddsEachItemsCharge) {
  // Each charge is 99.99 x 1.5 = 149.985, rounded to 149.99, and two make 299.98. Rounding only
  // the total of 299.97 would lose a cent.
  ExecCommitted({"INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY) "
                 "VALUES (30, '14.03.2024', 1, 99.99, 1)",
                 "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY) "
                 "VALUES (30, '14.03.2024', 2, 99.99, 1)"});
  ASSERT_TRUE(Acc->CalcPersAcc()) << Acc->ErrMsg().toStdString();
  EXPECT_EQ(Scalar("SELECT PRSACC_SM_CR FROM PERSACCOUNT WHERE PRSACC_DT = '14.03.2024'").toString(), "299.98");
}

TEST_F(PersAccountTest, HandEntriesCountDownAndSurviveRecalculation) {
  // The debits are 10, 20 and 30, and the apostrophes in the description show that the text
  // reaches the database as a value and does not break the statement.
  for (int i = 1; i <= 3; ++i) AddHand(QDate(2024, 4, i), 10 * i, QStringLiteral("Касса '%1'").arg(i));
  // Hand entries take -1, -2, -3, below zero, so they cannot meet the computed numbers, which run
  // up from 1.
  EXPECT_EQ(Acc->PrsAccNmb(), -3);
  ASSERT_TRUE(Acc->CalcPersAcc());
  ASSERT_TRUE(Acc->CalcPersAcc());
  // A hand entry has NULL for its credit, shown as a dash, while a computed row without a credit
  // has 0.00.
  EXPECT_EQ(Rows(), cComputed + "; -1 2024-04-01 10.00 - - -; -2 2024-04-02 20.00 - - -; -3 2024-04-03 30.00 - - -");
  EXPECT_EQ(Scalar("SELECT PRSACC_DESCR FROM PERSACCOUNT WHERE PRSACC_NMB = -2").toString(), "Касса '2'");
}

TEST_F(PersAccountTest, FailingRecalculationKeepsTheOldRowsAndNamesTheStatement) {
  // This run supplies the old rows that the failing one must leave in place.
  ASSERT_TRUE(Acc->CalcPersAcc());
  // The database refuses the third row written: a large payment of 13.03.
  ExecCommitted({"CREATE EXCEPTION E_TEST_LIMIT 'too much'",
                 "CREATE TRIGGER PERSACCOUNT_TEST FOR PERSACCOUNT BEFORE INSERT AS BEGIN "
                 "IF (NEW.PRSACC_SM_DB > 5000) THEN EXCEPTION E_TEST_LIMIT; END",
                 "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID) VALUES (5, 21, '13.03.2024', 1)",
                 "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (5, 1, 6000)"});
  // The payment of 6000 trips the trigger when earlier rows of the same run are already written.
  // Removal and inserts therefore have to share one transaction: the rollback brings back the old
  // rows and drops the new ones.
  EXPECT_FALSE(Acc->CalcPersAcc());
  EXPECT_TRUE(Acc->ErrMsg().contains("(INSERT INTO PERSACCOUNT(PRS_ID, PRSACC_NMB")) << Acc->ErrMsg().toStdString();
  EXPECT_EQ(Rows(), cComputed);
}

TEST_F(PersAccountTest, HandEntryNeedsDateAndDebit) {
  ASSERT_TRUE(Acc->OpenPersAcc());
  // Each case leaves out one required field and keeps the other filled, so the message can only
  // come from the field named.
  const std::pair<const char*, QString> cases[] = {{"PRSACC_DT", "Не указано значение поля 'Дата'"},
                                                   {"PRSACC_SM_DB", "Не указано значение поля 'Сумма Дб'"}};
  for (const auto& [field, error] : cases) {
    ASSERT_TRUE(Acc->OpenPersAccEdt(true));
    Acc->IBQryPersAccEdt->Append();
    // Append fills in the date itself, which is why the date case has to clear it to get a
    // refusal.
    EXPECT_EQ(Acc->IBQryPersAccEdt->FieldByName("PRSACC_DT")->AsDate(), QDate(2024, 6, 1));
    Acc->IBQryPersAccEdt->FieldByName("PRSACC_SM_DB")->SetValue(5);
    Acc->IBQryPersAccEdt->FieldByName(field)->Clear();
    EXPECT_FALSE(Acc->ApplyPersAccEdt());
    EXPECT_EQ(Acc->ErrMsg(), error);
    // The refused row is still pending in the query; cancelling drops it before the next case
    // opens the editor query again.
    Acc->CancelPersAccEdt();
  }
  EXPECT_EQ(Count("PERSACCOUNT"), 0);
}

TEST_F(PersAccountTest, RunningBalanceFromTheOldestRowAndTheTotal) {
  ASSERT_TRUE(Acc->CalcPersAcc());
  AddHand(QDate(2024, 6, 1), 1500, "Касса");
  // AddHand opened the account before its row was written, so it is opened again to have that row
  // in the copy.
  ASSERT_TRUE(Acc->OpenPersAcc());
  // The copy is put on a middle row, since the calculation passes through all rows and must come
  // back to where it began.
  ASSERT_TRUE(Acc->clDSTmp->Locate("PRSACC_NMB", 2));
  EXPECT_DOUBLE_EQ(Acc->CalcSaldo(), 2285);
  EXPECT_EQ(Acc->clDSTmp->FieldByName("PRSACC_NMB")->AsInteger(), 2);  // the copy keeps its row
  QStringList sld;
  for (Acc->clDSTmp->First(); !Acc->clDSTmp->Eof(); Acc->clDSTmp->Next())
    sld << Acc->clDSTmp->FieldByName("PRSACC_DT")->AsString() + ":" +
               QString::number(Acc->clDSTmp->FieldByName("C_PRSACC_SM_SLD")->AsFloat());
  // The copy lists the newest date first but the balance grows from the bottom: 145 - 60 = 85,
  // then 85 - 300 = -215, then -215 + 1000 = 785, then 785 + 1500 = 2285. The top row thus equals
  // the total.
  EXPECT_EQ(sld, (QStringList{"01.06.2024:2285", "12.03.2024:785", "11.03.2024:-215", "10.03.2024:85"}));
  const std::pair<double, QString> totals[] = {{0, "0.00"}, {2285, "2,285.00"}, {-1234567.5, "-1,234,567.50"}, {0.4, "0.40"}};
  for (const auto& [v, text] : totals) EXPECT_EQ(TfrmPersAccount::SaldoText(v), text) << v;
}

TEST_F(PersAccountTest, WindowShowsTheRowsAndKeepsComputedRowsFromChanges) {
  ASSERT_TRUE(Acc->CalcPersAcc());
  AddHand(QDate(2024, 6, 1), 1500, "Касса");
  ShowWindow();
  EXPECT_EQ(Win->lblSaldo->text(), "2,285.00");
  EXPECT_EQ(Copy()->RecordCount(), 4);
  // The window opens on the newest row, the hand entry of 01.06, so editing is allowed at once.
  EXPECT_EQ(Copy()->FieldByName("PRSACC_NMB")->AsInteger(), -1);
  EXPECT_TRUE(Win->actEdit->isEnabled());
  ASSERT_TRUE(Copy()->Locate("PRSACC_NMB", 1));
  EXPECT_EQ(Copy()->FieldByName("C_CNTRCT_DESCR")->AsString(), "№ 15-П от 01.01.2024 , прил № 2");
  // Moving the copy is enough to switch the actions; no other call tells the window that the row
  // has changed.
  EXPECT_FALSE(Win->actEdit->isEnabled());
  EXPECT_FALSE(Win->actDelete->isEnabled());
  ASSERT_TRUE(Copy()->Locate("PRSACC_NMB", 3));
  // Without an annex the text stops after the contract date, and the trailing space belongs to the
  // expected value.
  EXPECT_EQ(Copy()->FieldByName("C_CNTRCT_DESCR")->AsString(), "№ 15-П от 01.01.2024 ");
  SaveScreenshot(*Win, "frmPersAccount");
}

TEST_F(PersAccountTest, EmptyAccountTotalsZero) {
  ShowWindow(cPetrov);
  EXPECT_EQ(Copy()->RecordCount(), 0);
  EXPECT_EQ(Win->lblSaldo->text(), "0.00");
  // With no rows there is no current entry to edit, so the action is off just as on a computed
  // row.
  EXPECT_FALSE(Win->actEdit->isEnabled());
}

TEST_F(PersAccountTest, WindowAddsChangesAndDeletesHandEntries) {
  ShowWindow();
  // The total is refreshed by the action itself: debits 1145 less credits 360 give 785.
  Win->actCalc->trigger();
  EXPECT_EQ(Win->lblSaldo->text(), "785.00");
  // A refused OK keeps the editor open; "Отмена" writes nothing.
  bool open = false;
  // The handler is set before the trigger because the editor is modal: the line after the trigger
  // runs only once it has closed. Visibility is therefore noted inside the handler, between the
  // refused OK and the cancel.
  OnModal<TfrmPersAccEdt>([&open, this](TfrmPersAccEdt* f) {
    EXPECT_EQ(f->lblDSStatus->text(), "Новая запись");
    Win->DtMdPersAccount()->IBQryPersAccEdt->FieldByName("PRSACC_DT")->Clear();
    f->btnOk->click();
    open = f->isVisible();
    f->btnCancel->click();
  });
  Win->actInsert->trigger();
  EXPECT_TRUE(open);
  EXPECT_EQ(Boxes.Last(), "Не указано значение поля 'Дата'");
  EXPECT_EQ(Count("PERSACCOUNT", "PRSACC_NMB < 0"), 0);
  OnModal<TfrmPersAccEdt>([this](TfrmPersAccEdt* f) {
    // Only the debit is set, as the date is prefilled; 785 + 15.50 = 800.50.
    Win->DtMdPersAccount()->IBQryPersAccEdt->FieldByName("PRSACC_SM_DB")->SetValue(15.5);
    f->btnOk->click();
  });
  Win->actInsert->trigger();
  // The cancelled attempt used up no number, and after the save the copy stands on the new row,
  // which the next edit relies on.
  EXPECT_EQ(Copy()->FieldByName("PRSACC_NMB")->AsInteger(), -1);
  EXPECT_EQ(Win->lblSaldo->text(), "800.50");
  OnModal<TfrmPersAccEdt>([this](TfrmPersAccEdt* f) {
    EXPECT_EQ(f->lblDSStatus->text(), "Изменение");
    // The new debit replaces 15.50 and is not added to it: 785 + 1215 = 2000.
    Win->DtMdPersAccount()->IBQryPersAccEdt->FieldByName("PRSACC_SM_DB")->SetValue(1215);
    f->btnOk->click();
  });
  Win->actEdit->trigger();
  EXPECT_EQ(Copy()->FieldByName("PRSACC_NMB")->AsInteger(), -1);
  EXPECT_EQ(Win->lblSaldo->text(), "2,000.00");
  Win->actDelete->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с Дата: 01.06.2024 ?");
  EXPECT_EQ(Count("PERSACCOUNT", "PRSACC_NMB < 0"), 0);
  EXPECT_EQ(Win->lblSaldo->text(), "785.00");
}

}  // namespace

// A hand entry saved inside the caller's transaction stays pending until his
// commit succeeds: a failed commit and a retry write it once.
TEST_F(PersAccountTest, InTheCallersTransactionTheEntryWaitsForHisCommit) {
  // A failing commit is made on demand: the trigger divides by zero while the marker row is
  // visible to the committing transaction, and an error in such a trigger stops the commit.
  ExecCommitted({"CREATE TRIGGER TEST_COMMIT_FAILS ON TRANSACTION COMMIT AS DECLARE X INTEGER; BEGIN "
                 "IF (EXISTS (SELECT 1 FROM GLBVAR WHERE GLBV_CD = 'FAIL_COMMIT')) THEN X = 1 / 0; END"});
  ASSERT_TRUE(Acc->OpenPersAcc());
  ASSERT_TRUE(Acc->OpenPersAccEdt(true));
  TIBQuery* q = Acc->IBQryPersAccEdt;
  q->Append();
  q->FieldByName("PRSACC_DT")->SetValue(QDate(2024, 4, 1));
  q->FieldByName("PRSACC_SM_DB")->SetValue(10);
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  // The marker goes into the same transaction as the entry, so the rollback removes it and the
  // second commit passes.
  ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (-7, 'FAIL_COMMIT')"));
  ASSERT_TRUE(Acc->ApplyPersAccEdt()) << Acc->ErrMsg().toStdString();
  // Applying inside a transaction that is already active writes the row but leaves commit to the
  // caller. Were the pending mark dropped now, the rollback would lose the entry with nothing left
  // to write again.
  EXPECT_TRUE(q->UpdatesPending());
  EXPECT_ANY_THROW(tr->Commit());
  tr->Rollback();
  EXPECT_TRUE(q->UpdatesPending());
  tr->StartTransaction();
  // The same pending row is applied once more, with no new Append, so one row in the table proves
  // that nothing was doubled.
  ASSERT_TRUE(Acc->ApplyPersAccEdt()) << Acc->ErrMsg().toStdString();
  tr->Commit();
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(Count("PERSACCOUNT"), 1);
}

// A second workstation holding the patient's rows: "Рассчитать" and
// "Удалить" are refused with the Russian line of the lock above the
// server's text, and nothing changes.
TEST_F(PersAccountTest, ARowHeldByAnotherWorkstationIsToldInRussianFirst) {
  AddHand(QDate(2024, 6, 1), 15.5, QStringLiteral("Вручную"));
  ShowWindow();
  Win->actCalc->trigger();
  const QString before = Rows();
  auto other = OpenConnection();
  // The update sets the column to its own value: it changes no data but holds every row of the
  // patient until Release.
  SqlRowLock holder(other.get(), QStringLiteral("UPDATE PERSACCOUNT SET PRSACC_DESCR = PRSACC_DESCR WHERE PRS_ID = %1").arg(cIvanova));
  const QString lock =
      QStringLiteral("Конфликт блокировок на транзакции без ожидания (Повторите процедуру через некоторое время)");
  const auto firstLine = [](const QString& text) { return text.section(QLatin1Char('\n'), 0, 0); };
  // The count is taken first so that exactly one new box can be checked, not a text left over from
  // before.
  const qsizetype boxes = Boxes.Texts().size();
  Win->actCalc->trigger();
  ASSERT_EQ(Boxes.Texts().size(), boxes + 1);
  EXPECT_EQ(firstLine(Boxes.Last()), lock) << Boxes.Last().toStdString();
  EXPECT_TRUE(Boxes.Last().contains(QStringLiteral("update conflicts with concurrent update"))) << Boxes.Last().toStdString();
  // The hand entry chosen, "Удалить" answered, refused alike.
  TDataSet* copy = Copy();
  // Computed rows have positive numbers, so the walk stops at the hand entry. Eof is tested first,
  // before a field is read.
  for (copy->First(); !copy->Eof() && copy->FieldByName("PRSACC_NMB")->AsInteger() > 0;) copy->Next();
  ASSERT_FALSE(copy->Eof());
  Win->actDelete->trigger();
  EXPECT_TRUE(Boxes.Last().startsWith(lock)) << Boxes.Texts().join("\n").toStdString();
  holder.Release();
  EXPECT_EQ(Rows(), before);
}
