// The contract record of the contract data module: numbering of a new
// contract, its save with the items and the sum, deletion with the release
// of its number, and the refusals.
#include "CntrctFixture.h"
#include "CallersWrite.h"

#include "DMObj.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "IBTransaction.h"

#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;
using cntrcttest::cWorkDate;

// Two saves in a row cover both ways to number a contract. With no registration number typed, the
// counter's value goes into both number columns; with one typed, only CNTRCT_NMB takes the
// counter's value.
TEST_F(CntrctTest, NewContractTakesKeyAndNumberAndKeepsTypedRegistrationNumber) {
  // Fixes the key in advance: the next value of the generator is 701, which the checks below use
  // literally.
  ExecCommitted({"SET GENERATOR GEN_CNTRCT_ID TO 700"});
  NewCntrct(cWorkDate);
  AddItm("1.1", 2);
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_EQ(Dm->CntrctId(), 701);
  // No registration number was typed, so it repeats the counter's 6; the sum is 2 x 500. In SQL a
  // NULL in any part of a || chain makes the whole result NULL, so one missing column fails the
  // comparison too.
  EXPECT_EQ(Value("SELECT CNTRCT_NMB || '|' || CNTRCT_NMB_REG || '|' || CNTRCT_SM || '|' || CNTRCT_PAR_SURNAME "
                  "FROM CONTRACT WHERE CNTRCT_ID = 701")
                .toString(),
            "6|6|1000.0000|Петров");
  // The item's annex 1 was made with the item's date.
  EXPECT_EQ(Value("SELECT A.CNTRCTANNX_NMB || '|' || A.CNTRCTANNX_DT || '|' || I.CNTRCTITM_QTTY FROM CONTRACTANNX A "
                  "INNER JOIN CONTRACTITM I ON (I.CNTRCTANNX_ID = A.CNTRCTANNX_ID) WHERE A.CNTRCT_ID = 701")
                .toString(),
            "1|2024-03-15|2.00");
  // A successful save leaves no cached change in either dataset; after the refused save in
  // MissingCounterStopsTheSaveAndKeepsTheChanges both are still pending.
  EXPECT_FALSE(Dm->IBqryCntrctEdt->UpdatesPending());
  EXPECT_FALSE(Dm->IBqryCntrctItmEdt->UpdatesPending());

  NewCntrct(cWorkDate, QStringLiteral("Р-15"));
  ASSERT_TRUE(Dm->ApplyCntrct());
  EXPECT_EQ(Value(QStringLiteral("SELECT CNTRCT_NMB || '|' || CNTRCT_NMB_REG FROM CONTRACT WHERE CNTRCT_ID = %1")
                      .arg(Dm->CntrctId()))
                .toString(),
            "7|Р-15");
  // The counter moved once for each contract, 6 and then 7: a typed registration number does not
  // spare a number.
  EXPECT_EQ(Count("SELECT DNMB_VAL_LAST FROM DOCNMB WHERE DNMB_YEAR = 2024 AND DNMBTP_ID = 1"), 7);
}

// Saved inside the caller's transaction, the contract and its item stay
// pending until his commit succeeds: a failed commit and a retry write them once.
TEST_F(CntrctTest, InTheCallersTransactionTheContractWaitsForHisCommit) {
  // The rows are counted as growth over this figure, so items already in the table do not matter;
  // the one added item must give exactly 1.
  const int before = Count("SELECT COUNT(*) FROM CONTRACTITM");
  NewCntrct(cWorkDate);
  AddItm("1.1", 2);
  EXPECT_TRUE(callers::WritesOnceAfterAFailedCommit(
      DtMdObj(), [&] { EXPECT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString(); },
      [&] { return Count("SELECT COUNT(*) FROM CONTRACTITM") - before; }, 1));
  EXPECT_FALSE(Dm->IBqryCntrctItmEdt->UpdatesPending());
}

// The contract starts in 2023, a year with no counter row until the test inserts one, so no number
// can be given and the save must fail as a whole.
TEST_F(CntrctTest, MissingCounterStopsTheSaveAndKeepsTheChanges) {
  NewCntrct(QDate(2023, 5, 1));
  AddItm("1.1", 1, 1, QDate(2023, 5, 1));
  EXPECT_FALSE(Dm->ApplyCntrct());
  ASSERT_FALSE(Boxes->Boxes().empty());
  EXPECT_TRUE(Boxes->Last().contains("Для вида документа 'Договор' не определена запись 2023 года для счетчика!"))
      << Boxes->Last().toStdString();
  // The refusal leaves no partial rows behind, neither the contract nor the annex its item would
  // need.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACT"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTANNX"), 0);
  EXPECT_TRUE(Dm->IBqryCntrctEdt->UpdatesPending());
  EXPECT_TRUE(Dm->IBqryCntrctItmEdt->UpdatesPending());
  // The record must look unsaved as well: no key, and an empty registration number, which lets the
  // retry below fill it from the counter.
  EXPECT_EQ(Dm->CntrctId(), -1);
  EXPECT_TRUE(Fld(Dm->IBqryCntrctEdt, "CNTRCT_NMB_REG")->IsNull());
  // Once the counter is set up the same changes are saved.
  ExecCommitted({"INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_SQNTL, DNMB_VAL_LAST) VALUES (2, 2023, 1, 1, 0)"});
  // No new record is made before this retry, so it saves the changes kept from the refusal. The
  // counter stands at 0 and gives 1; one item at 500 makes the sum.
  ASSERT_TRUE(Dm->ApplyCntrct());
  EXPECT_EQ(Value(QStringLiteral("SELECT CNTRCT_NMB || '|' || CNTRCT_NMB_REG || '|' || CNTRCT_SM FROM CONTRACT "
                                 "WHERE CNTRCT_ID = %1")
                      .arg(Dm->CntrctId()))
                .toString(),
            "1|1|500.0000");
}

TEST_F(CntrctTest, SaveWithoutChangesWritesNothing) {
  MakeSavedCntrct();
  // Plants a sum the items do not support: they come to 500 x 1 + 500 x 2 = 1500. If the save
  // recalculated without a change, the 1 would be lost.
  ExecCommitted({"UPDATE CONTRACT SET CNTRCT_SM = 1 WHERE CNTRCT_ID = 50"});
  EXPECT_TRUE(Dm->ApplyCntrct());
  EXPECT_EQ(Value("SELECT CNTRCT_SM FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 1.0);
  // A change of an item recalculates the sum: 500 x 1 + 500 x 2 + 200 x 3.
  AddItm("1.2", 3, 2, QDate(2024, 3, 5));
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_EQ(Value("SELECT CNTRCT_SM FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 2100.0);
  // A record still being edited is not saved.
  Dm->IBqryCntrctEdt->Edit();
  EXPECT_FALSE(Dm->ApplyCntrct());
}

TEST_F(CntrctTest, DeletionReleasesTheNumberUnderACounterWithoutGaps) {
  NewCntrct(cWorkDate);
  ASSERT_TRUE(Dm->ApplyCntrct());
  // The key is kept here because the next save makes CntrctId() return the second contract's key.
  const int first = Dm->CntrctId();
  NewCntrct(cWorkDate);
  ASSERT_TRUE(Dm->ApplyCntrct());
  ASSERT_EQ(Count("SELECT MAX(CNTRCT_NMB) FROM CONTRACT"), 7);
  ASSERT_TRUE(Dm->DelCntrct(2, first));
  // The released number is stored with the start date of the deleted contract, and that date
  // decides who may take it again.
  EXPECT_EQ(Value("SELECT DNMBD_VAL || '|' || DNMBD_DT FROM DOCNMBDEL").toString(), "6|2024-03-15");
  // Another start date does not take it; the same date does.
  NewCntrct(QDate(2024, 3, 16));
  // The counter goes on from 7 to 8, and the released 6 stays in DOCNMBDEL.
  ASSERT_TRUE(Dm->ApplyCntrct());
  EXPECT_EQ(Count(QStringLiteral("SELECT CNTRCT_NMB FROM CONTRACT WHERE CNTRCT_ID = %1").arg(Dm->CntrctId())), 8);
  NewCntrct(cWorkDate);
  ASSERT_TRUE(Dm->ApplyCntrct());
  EXPECT_EQ(Count(QStringLiteral("SELECT CNTRCT_NMB FROM CONTRACT WHERE CNTRCT_ID = %1").arg(Dm->CntrctId())), 6);
  // Reuse consumes the released row, so the number cannot be given out twice. The empty table is
  // also the starting point for the last check of this test.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DOCNMBDEL"), 0);
  // A counter that allows gaps releases nothing.
  NewCntrct(QDate(2025, 2, 1));
  ASSERT_TRUE(Dm->ApplyCntrct());
  EXPECT_EQ(Count(QStringLiteral("SELECT CNTRCT_NMB FROM CONTRACT WHERE CNTRCT_ID = %1").arg(Dm->CntrctId())), 11);
  ASSERT_TRUE(Dm->DelCntrct(2, Dm->CntrctId()));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DOCNMBDEL"), 0);
}

TEST_F(CntrctTest, DeletionRemovesAccountRowsAnnexesAndItemsOrIsRefused) {
  MakeSavedCntrct();
  Dm->IBqryCntrctEdt->Close();
  // Contract 51 names 50 as its parent and is the obstacle of the first refusal, whose Setup is
  // empty. The account row blocks nothing; it is there to be deleted along with the contract.
  ExecCommitted({"INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB, CNTRCT_ID, CNTRCTANNX_ID) VALUES (1, 1, 50, 60)",
                 "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_ID_PAR, CNTRCT_DT_BEG) VALUES (51, 50, '01.03.2024')"});
  struct TCase {
    QStringList Setup;
    QString Message;
  };
  // The order matters: the cases share one database, and each later Setup removes the previous
  // obstacle before adding its own, so only one reason to refuse exists at a time.
  const TCase refusals[] = {
      {{}, "Для договора существует подчиненный договор!"},
      {{"DELETE FROM CONTRACT WHERE CNTRCT_ID = 51",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_RSLT_CD) VALUES (1, 61, 1, 0)"},
       "Для приложения к договору введена оплата! Удалите сначала записи об оплате."},
      {{"DELETE FROM CONTRACTPAY",
        "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_QTTY) VALUES (50, '02.03.2024', 101, 1)"},
       "Для договора введены дополнительно оказанные услуги! Удалите сначала записи дополнительной реализации."},
  };
  for (const TCase& c : refusals) {
    ExecCommitted(c.Setup);
    // Without this, a message left from the previous case could be taken for the answer to this
    // one.
    Boxes->Clear();
    EXPECT_FALSE(Dm->DelCntrct(2, 50));
    EXPECT_TRUE(Boxes->Last().contains(c.Message)) << Boxes->Last().toStdString();
    // A refused deletion must leave the contract and both its items in place.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACT WHERE CNTRCT_ID = 50"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTITM"), 2);
  }
  ExecCommitted({"DELETE FROM CONTRACTCRADD"});
  ASSERT_TRUE(Dm->DelCntrct(2, 50)) << Boxes->Last().toStdString();
  // Whole tables can be counted because contract 51 was already removed by the Setup of the second
  // case.
  for (const char* table : {"CONTRACT", "CONTRACTANNX", "CONTRACTITM", "PERSACCOUNT"})
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;
}

TEST_F(CntrctTest, RecordShowsLookupTextsAndContractValues) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_PASP_SER, PRS_PASP_NMB, PRS_ADDR_PLC, PRS_E_MAIL, "
                 "PRS_PHONE_WORK) VALUES (2, '01.02.1970', '7100', '123456', 'Тюмень', 'a@b.ru', '45-67')",
                 "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (2, 2, 'Петров', 'Иван', 'М', '01.01.2000')"});
  MakeSavedCntrct();
  // The surname stored in the contract differs on purpose from that of the linked person, so the
  // check below shows which of the two is displayed.
  ExecCommitted({"UPDATE CONTRACT SET PRS_ID_PAR = 2, PODR_ID = 1, CNTRCT_PAR_SURNAME = 'Сидоров' WHERE CNTRCT_ID = 50"});
  // The row was changed by direct SQL after the record had been set up, so it is opened again
  // before its fields are read.
  ASSERT_TRUE(Dm->OpenCntrctEdt(50, cWorkDate));
  TIBQuery* r = Dm->IBqryCntrctEdt;
  EXPECT_EQ(Txt(r, "C_PRS_DESCR"), "Иванова Анна , Ж, 15.03.1980");
  // A linked representative shows the person's own values.
  EXPECT_EQ(Txt(r, "CNTRCT_PAR_SURNAME"), "Петров");
  EXPECT_EQ(Txt(r, "CNTRCT_PAR_PASP_NMB"), "123456");
  EXPECT_EQ(Txt(r, "CNTRCT_PAR_ADDR_DESCR"), "Тюмень");
  EXPECT_EQ(Txt(r, "PODR_CD_JOIN"), "01");
  EXPECT_EQ(Dm->IBqryCntrctItmEdt->RecordCount(), 2);
  QVariant v;
  Dm->GetCntrctTppId(50, v);
  EXPECT_EQ(v.toInt(), 3);
  Dm->GetCntrctUslPriceTpId(50, v);
  EXPECT_EQ(v.toInt(), 1);
  // v still holds 1 from the call before, so a null here shows that the call itself cleared it.
  Dm->GetCntrctDoctSpcId(50, v);
  EXPECT_TRUE(VarIsNull(v));
  QString mail, phone;
  Dm->GetPrsContacts(2, mail, phone);
  EXPECT_EQ(mail + "|" + phone, "a@b.ru|45-67");
}

}  // namespace

namespace {
using cntrcttest::CntrctTest;
using cntrcttest::cWorkDate;

// The examination case whose services filled the items is bound to annex 1
// of the saved contract, unless it has an annex already.
TEST_F(CntrctTest, SaveBindsTheCaseOfTheItemFill) {
  // Case 5 has no annex and can be bound; case 6 already points to annex 999, a value that would
  // visibly change if the save overwrote it.
  ExecCommitted({"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD) VALUES (5, 1)",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, CNTRCTANNX_ID) VALUES (6, 1, 999)"});
  NewCntrct(cWorkDate);
  AddItm("1.1", 1);
  Dm->SetPrsSlId(5);
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  // The contract has a single annex, made for its one item, so the query by contract gives one key
  // to compare with.
  EXPECT_EQ(Value("SELECT CNTRCTANNX_ID FROM PERSSLUCH WHERE PRSSL_ID = 5").toInt(),
            Value(QStringLiteral("SELECT CNTRCTANNX_ID FROM CONTRACTANNX WHERE CNTRCT_ID = %1").arg(Dm->CntrctId())).toInt());
  Dm->SetPrsSlId(6);
  NewCntrct(cWorkDate);
  AddItm("1.1", 1);
  ASSERT_TRUE(Dm->ApplyCntrct());
  EXPECT_EQ(Value("SELECT CNTRCTANNX_ID FROM PERSSLUCH WHERE PRSSL_ID = 6").toInt(), 999);
}
}  // namespace
