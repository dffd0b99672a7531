// Realisation of contract items: the view of rendered services, an annex
// paid by any of its payments, an item already realised, and the diagnoses
// of the patient's last visit offered for the realisation.
#include "CntrctFixture.h"

#include "FieldAccess.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "ModalDriver.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;
using cntrcttest::cWorkDate;

TEST_F(CntrctTest, RealisationViewPaidAnnexAndLastVisitDiagnoses) {
  MakeSavedCntrct();
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (40, 1, '05.03.2024 10:00')",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (41, 1, '01.03.2024 10:00')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, CNTRCTANNX_ID, USL_CD, VISUSL_QTY, VISUSL_SM_CR) "
                 "VALUES (1, 40, 60, 100, 1, 500)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_QTY) VALUES (2, 41, 101, 1)",
                 "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN) VALUES (1, 'J06', 'J06', 'ОРВИ')",
                 "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN) VALUES (2, 'I10', 'I10', 'Гипертензия')",
                 "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (1, 1, 'J06')",
                 "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (2, 2, 'I10')"});
  ASSERT_TRUE(Dm->OpenCntrctCrLst(50));
  TIBQuery* v = Dm->IBqryCntrctCr;
  ASSERT_EQ(v->RecordCount(), 1);
  EXPECT_EQ(Txt(v, "C_PRS_DESCR"), "1, Иванова Анна , Ж, 15.03.1980");
  EXPECT_EQ(Txt(v, "USL_CD_JOIN"), "1.1");
  EXPECT_TRUE(Dm->ExistsCntrctItmCr(60, 100));
  EXPECT_FALSE(Dm->ExistsCntrctItmCr(61, 100));
  // Any payment that took the money makes the annex paid, not only the first.
  EXPECT_FALSE(Dm->IsCntrctAnnxPaid(60));
  ExecCommitted({"INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_RSLT_CD) VALUES (1, 60, 17)"});
  EXPECT_FALSE(Dm->IsCntrctAnnxPaid(60));
  ExecCommitted({"INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_RSLT_CD) VALUES (2, 60, 0)"});
  EXPECT_TRUE(Dm->IsCntrctAnnxPaid(60));
  // The last visit before 06.03 is the one of 05.03 with J06.
  int rows = -1;
  OnModal<TfrmLookupEh>([&](TfrmLookupEh* d) {
    rows = d->findChild<QAbstractItemView*>() ? d->findChild<QAbstractItemView*>()->model()->rowCount() : -1;
    d->accept();
  });
  QString cd;
  Dm->SelectLastVisDgns(1, cd, QDate(2024, 3, 6));
  EXPECT_EQ(rows, 1);
}

}  // namespace
