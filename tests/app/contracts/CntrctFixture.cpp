/*
 * Prepares the database, the global objects and the contract data module that contract tests work
 * on, and takes them down in reverse. SetUp seeds one institution with priced services and opens
 * no contract. A test then either starts a new contract with NewCntrct and adds lines through
 * AddItm, or has MakeSavedCntrct insert a stored one and open it. MakePayment builds on that
 * stored contract and adds a payment, so a test calls one of these two and not both. Global
 * pointers are replaced for the length of a test, which makes the order in SetUp and TearDown
 * matter.
 */
#include "CntrctFixture.h"

#include "CntrctNew.h"

#include "AppDef.h"
#include "CRMPrm.h"
#include "DMLookup.h"
#include "DMValidate.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "UnGlbVar.h"

namespace cntrcttest {

void CntrctTest::SetUp() {
  DbTest::SetUp();
  // The rows fit together: services 100, 101 and 102 belong to department 1 and cost 500, 200 and
  // 50 for institution 2 under payment type 3. These are the ids set on the globals and the data
  // module below, so a change on one side needs the same change on the other.
  ExecCommitted({
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (2, '720001', 'Поликлиника', '72')",
      "INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_SQNTL, DNMB_VAL_LAST) VALUES (2, 2024, 1, 1, 5)",
      "INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_SQNTL, DNMB_VAL_LAST) VALUES (2, 2025, 1, 0, 10)",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_CD_JOIN, PODR_NAME, PODR_NAME_JOIN) "
      "VALUES (1, 2, '01', '01', 'Терапия', 'Терапия')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (3, 'Платные')",
      "INSERT INTO PAYKIND (PKND_ID, PKND_CF, PKND_NAME) VALUES (1, 1, 'Полная')",
      "INSERT INTO PAYKIND (PKND_ID, PKND_CF, PKND_NAME) VALUES (2, 1.5, 'Срочная')",
      "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_IS_MED, USLGRP_CD, NDS_ID, "
      "USL_DT_BEG) VALUES (100, '1', '1.1', 'Осмотр', 'Осмотр', 1, 1, 5, '01.01.2020')",
      "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_IS_MED, USLGRP_CD, NDS_ID, "
      "USL_DT_BEG) VALUES (101, '2', '1.2', 'Анализ', 'Анализ', 1, 1, 4, '01.01.2020')",
      "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_IS_MED, USLGRP_CD, NDS_ID, "
      "USL_DT_BEG) VALUES (102, '3', '1.3', 'Справка', 'Справка', 0, 2, 1, '01.01.2020')",
      "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (1, 100, 1, '01.01.2020')",
      "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (2, 101, 1, '01.01.2020')",
      "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (3, 102, 1, '01.01.2020')",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, CLCR_CD, USLPR_DT, USLPR_PRICE) "
      "VALUES (1, 100, 2, 3, 1, '01.01.2020', 500)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, CLCR_CD, USLPR_DT, USLPR_PRICE) "
      "VALUES (2, 101, 2, 3, 1, '01.01.2020', 200)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, CLCR_CD, USLPR_DT, USLPR_PRICE) "
      "VALUES (3, 102, 2, 3, 1, '01.01.2020', 50)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '15.03.1980')",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
      "VALUES (1, 1, 'Иванова', 'Анна', 'Ж', '01.01.2000')",
  });
  // The previous object is kept, not deleted, and TearDown puts it back. The replacement fixes the
  // working date, so results do not depend on the day the tests run.
  FPrevPrivVar = gPrivVar;
  gPrivVar = new TPrivVar();
  gPrivVar->DtWork = cWorkDate;
  gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
  GlbVarGet(DtMdObj());
  // Has to follow GlbVarGet, which sets up the object written to here.
  gGlbVar->LpuId = 2;
  Boxes = std::make_unique<MsgRecorder>();
  // Created last, once the validator and the globals it may turn to are in place.
  Dm = std::make_unique<TDtMdCntrct>(nullptr, DtMdObj());
  Dm->SetPayTppId(3);
  Dm->SetPKndId(1);
}

void CntrctTest::TearDown() {
  // Only MakePayment creates the lookups and changes the device id, so the flag keeps the other
  // tests from overwriting the device id with a value that was never saved.
  if (FPayLookups) {
    gCRMPrm.CRMDevId = FPrevDev;
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    FPayLookups = false;
  }
  // The data module goes before the globals and the validator, since it was created on top of
  // them.
  Dm.reset();
  Boxes.reset();
  GlbVarFree();
  delete gDtMdValidate;
  gDtMdValidate = nullptr;
  delete gPrivVar;
  gPrivVar = FPrevPrivVar;
  DbTest::TearDown();
}

// Leaves a contract whose service 101 is partly paid: 5 units are ordered at 200 and 3 are paid,
// so the payment sum is 3 × 200 = 600. An invalid cash value is stored as NULL, which keeps "no
// cash amount" apart from 0.
void CntrctTest::MakePayment(int rsltCd, const QVariant& cash) {
  gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
  FPrevDev = gCRMPrm.CRMDevId;
  gCRMPrm.CRMDevId = -1;
  // Set before the contract is built, so TearDown restores the device id even if a later step
  // fails.
  FPayLookups = true;
  // Comes before the inserts below, which refer to contract 50 and its annex 60.
  MakeSavedCntrct();
  ExecCommitted({"UPDATE CONTRACT SET PKND_ID = 1 WHERE CNTRCT_ID = 50",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 101, 200, 5)",
                 QStringLiteral("INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, "
                                "CNTRCTPY_RSLT_CD, CNTRCTPY_SM_CASH) VALUES (1, 60, '02.03.2024', 1, %1, %2)")
                     .arg(rsltCd)
                     .arg(cash.isValid() ? cash.toString() : QStringLiteral("NULL")),
                 "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (1, 101, 3)",
                 "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (1, 1, 600)"});
}

// A failed open is a fatal failure, but it ends only this helper; the calling test goes on.
void CntrctTest::NewCntrct(const QDate& dt, const QVariant& nmbReg) {
  ASSERT_TRUE(OpenNewCntrct(Dm.get(), dt, 2, 1, nmbReg));
}

// Adds a line the way an edit form would, through the dataset and not by SQL. An invalid date
// leaves the annex date untouched, while an invalid quantity is actively cleared to NULL,
// replacing whatever the new line holds by then.
void CntrctTest::AddItm(const QString& uslCd, const QVariant& qtty, int annxNmb, const QDate& annxDt) {
  TIBQuery* q = Dm->IBqryCntrctItmEdt;
  q->Append();
  Fld(q, "CNTRCTANNX_NMB")->SetValue(annxNmb);
  if (annxDt.isValid()) Fld(q, "CNTRCTANNX_DT")->SetValue(annxDt);
  Fld(q, "USL_CD_JOIN")->SetAsString(uslCd);
  if (qtty.isValid()) Fld(q, "CNTRCTITM_QTTY")->SetValue(qtty);
  else Fld(q, "CNTRCTITM_QTTY")->Clear();
  q->Post();
}

// Stores contract 50 with annexes 60 and 61, both for service 100 at 500. With qttyReq set the
// quantities are 1 and 2, which makes 500 and 1000; with 0 they are NULL. The ids are fixed, so a
// second call in one test would insert the same rows again.
void CntrctTest::MakeSavedCntrct(int qttyReq) {
  ExecCommitted({
      QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, PRS_ID, "
                     "LPU_ID, PKND_ID, USLPRICETP_ID, TPP_ID, CNTRCT_QTTY_REQ, CNTRCT_IS_MED, CNTRCT_ENABLED, "
                     "CNTRCT_PASP_EXISTS, CNTRCT_POLICY_OMS_REQ) VALUES (50, 3, '01.03.2024', '31.03.2024', 3, 1, 2, 1, 1, "
                     "3, %1, 1, 1, 1, 0)")
          .arg(qttyReq),
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB, CNTRCTANNX_DT) VALUES (60, 50, 1, '01.03.2024')",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB, CNTRCTANNX_DT) VALUES (61, 50, 2, '05.03.2024')",
      QStringLiteral("INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) "
                     "VALUES (60, 100, 500, %1)")
          .arg(qttyReq ? "1" : "NULL"),
      QStringLiteral("INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) "
                     "VALUES (61, 100, 500, %1)")
          .arg(qttyReq ? "2" : "NULL"),
  });
  // The id and type repeat the inserted row and are set before the contract is opened for editing.
  Dm->SetCntrctId(50);
  Dm->SetCntrctTp(3);
  ASSERT_TRUE(Dm->OpenCntrctEdt(50, cWorkDate));
}

}  // namespace cntrcttest
