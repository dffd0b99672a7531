// Contract structures: the loaded tree and the receipt check.
#include "DbFixture.h"
#include "UnCntrct.h"

// Checks the receipt check ValidatePay() first on a contract tree built by hand, then on one that
// TCntrctMap fills from the database, and finally the loading of the contract's representative. In
// the hand-built case one payment is changed step by step, so each expectation rests on the state
// left by the previous one. The database cases commit their rows first and set the contract id
// before loading.
TEST(CntrctValidatePay, MessagesInOrder) {
  TCntrct c;
  TCntrctAnnx* a1 = c.Annxs().Add();
  a1->Itms.Add()->UslId = 7;
  TCntrctAnnx* a2 = c.Annxs().Add();
  a2->Itms.Add()->UslId = 8;
  TCntrctPay* pay = a1->Pays.Add();
  pay->CntrctPyId = 1;
  pay->RsltCd = 0;
  pay->PaySmItms.Add()->Sm = 100;
  TCntrctPayItm* itm = pay->PayItms.Add();
  itm->UslId = 7;
  itm->UslCdJoin = "01.07";
  QString err;
  // The sums and the service of this payment are in order, so the refusal comes from the result
  // code 0 alone. With -1 the same receipt passes.
  EXPECT_FALSE(c.ValidatePay(1, err));
  EXPECT_EQ(err, "Чек уже пробит!");
  pay->RsltCd = -1;
  EXPECT_TRUE(c.ValidatePay(1, err));
  // True here means that nothing speaks against the receipt, not that the payment exists. An
  // unknown id gives true as well.
  EXPECT_TRUE(c.ValidatePay(99, err));  // no such payment
  // Service 8 is part of the contract, but in annex a2, while the payment belongs to a1. The
  // search is therefore limited to the payment's own annex, although the message speaks of the
  // contract.
  itm->UslId = 8;  // a service of the other annex
  itm->UslCdJoin = "01.08";
  EXPECT_FALSE(c.ValidatePay(1, err));
  EXPECT_EQ(err, "Услуга '01.08' из состава чека не найдена в составе договора!");
  pay->PayItms.Clear();
  EXPECT_FALSE(c.ValidatePay(1, err));
  EXPECT_EQ(err, "Не введен состав чека!");
  // Both lists are empty now and the payment message wins, so the sums are tested before the
  // receipt's items.
  pay->PaySmItms.Clear();
  EXPECT_FALSE(c.ValidatePay(1, err));
  EXPECT_EQ(err, "Не введена оплата чека!");
}

class CntrctTest : public DbTest {};

TEST_F(CntrctTest, MapLoadsTree) {
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN) VALUES (7, '07', 'У', '01.07')",
                 "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_QTTY_REQ) VALUES (1, 12, 'Р-12', 0)",
                 "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB, CNTRCTANNX_DT) VALUES (2, 1, 1, '01.03.2024')",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID) VALUES (2, 7)",
                 "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_RSLT_CD) VALUES (3, 2, NULL)",
                 "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID) VALUES (3, 7)",
                 "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (3, 1, 50)"});
  TCntrct c;
  c.SetCntrctId(1);
  TCntrctMap map(DtMdObj(), &c);
  QString err;
  ASSERT_TRUE(map.Load(err)) << err.toStdString();
  EXPECT_EQ(c.Nmb(), 12);
  EXPECT_EQ(c.NmbReg(), "Р-12");
  EXPECT_FALSE(c.QttyReq());
  ASSERT_EQ(c.Annxs().Count(), 1);
  const TCntrctAnnx* a = c.Annxs().Items(0);
  EXPECT_EQ(a->Itms.Count(), 1);
  ASSERT_EQ(a->Pays.Count(), 1);
  EXPECT_EQ(a->Pays.Items(0)->PaySmItms.Count(), 1);
  EXPECT_EQ(a->Pays.Items(0)->PayItms.Items(0)->UslCdJoin, "01.07");
  // CNTRCTPY_RSLT_CD is NULL in the row. It must not turn into 0 on loading, or this payment would
  // be refused as already receipted.
  EXPECT_TRUE(c.ValidatePay(3, err)) << err.toStdString();
}

// Contract 1 refers to a person with two history rows, from 1990 and from 2020. It begins in 2015,
// so the 1990 surname applies. Contract 2 has no person id and the names come from its own
// columns.
TEST_F(CntrctTest, RepresentativeOnContractDate) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (7, '01.01.1980')",
                 "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 7, 'Сидорова', 'Анна', 'Ж', '01.01.1990')",
                 "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (2, 7, 'Новикова', 'Анна', 'Ж', '01.01.2020')",
                 "INSERT INTO CONTRACT (CNTRCT_ID, PRS_ID_PAR, CNTRCT_DT_BEG) VALUES (1, 7, '01.06.2015')",
                 "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_PAR_SURNAME, CNTRCT_PAR_NAME) VALUES (2, 'Петров', 'Иван')"});
  TCntrctRec rec(DtMdObj());
  ASSERT_TRUE(rec.LoadRepres(1));
  EXPECT_EQ(rec.Surname.toString(), "Сидорова");  // the name valid on the contract's begin date
  EXPECT_TRUE(rec.FamRelName.isNull() || rec.FamRelName.toString().isEmpty());
  TCntrctRec typed(DtMdObj());
  ASSERT_TRUE(typed.LoadRepres(2));
  EXPECT_EQ(typed.Surname.toString(), "Петров");
  EXPECT_EQ(typed.Name.toString(), "Иван");
}
