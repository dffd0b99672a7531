// The realisation of a whole contract on the visits' fixture: one visit
// service per entry in one transaction, the contract's sums renewed, and an
// entry that fails leaves nothing of the run.
#include "VisitsFixture.h"

#include "DMCntrct.h"
#include "MsgRecorder.h"
#include "StrList.h"

#include <gtest/gtest.h>

namespace {

class CntrctCrRunTest : public VisitsTest {
protected:
  int Count(const QString& sql) const { return Value(sql).toInt(); }
  static TCntrctItmUsl* Entry(int uslId, const char* ds) {
    auto* e = new TCntrctItmUsl();
    e->CntrctAnnxId = cAnnxId;
    e->UslId = uslId;
    e->DsCd = QString::fromUtf8(ds);
    e->MdPrsSetId = int(cSetAkulova);
    return e;
  }
};

TEST_F(CntrctCrRunTest, WritesOneVisitServicePerEntryOrNothing) {
  MsgRecorder boxes;
  TDtMdCntrct dm(nullptr, DtMdObj());
  const int before = Count("SELECT COUNT(*) FROM VISITUSL WHERE CNTRCTANNX_ID = 20");
  TStringList entries(true);
  entries.AddObject("100", Entry(100, "J069"));
  ASSERT_TRUE(dm.RunCntrctCr(30, cPrsId, QDate(2024, 3, 14), entries)) << boxes.Texts().join("\n").toStdString();
  EXPECT_EQ(boxes.Last(), "Записи об услугах успешно добавлены в БД");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL WHERE CNTRCTANNX_ID = 20"), before + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITMED WHERE CAST(VIS_DT AS DATE) = '14.03.2024'"), 1);
  EXPECT_GT(Value("SELECT CNTRCT_SM_CR FROM CONTRACT WHERE CNTRCT_ID = 30").toDouble(), 0.0);
  // A second entry whose visit cannot be written takes the first one of the run with it.
  // (the visit services' second write of the run is refused by a trigger of the test)
  ExecCommitted({"CREATE EXCEPTION E_VISITUSL_TEST 'Запись запрещена'", "CREATE SEQUENCE G_VISITUSL_TEST",
                 "CREATE TRIGGER VISITUSL_TEST FOR VISITUSL BEFORE INSERT OR UPDATE AS BEGIN "
                 "IF (GEN_ID(G_VISITUSL_TEST, 1) >= 2) THEN EXCEPTION E_VISITUSL_TEST; END"});
  TStringList bad(true);
  bad.AddObject("100", Entry(100, "J069"));
  bad.AddObject("100", Entry(100, "I10"));
  boxes.Clear();
  EXPECT_FALSE(dm.RunCntrctCr(30, cPrsId, QDate(2024, 3, 13), bad));
  EXPECT_FALSE(boxes.Boxes().empty());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL WHERE CNTRCTANNX_ID = 20"), before + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITMED WHERE CAST(VIS_DT AS DATE) = '13.03.2024'"), 0);
}

// The rendered sum is the sum of the page of rendered services: visit
// services and group-1 courses alike, each with the payment kind's
// coefficient; each item's charge is rounded to cents before the contract
// sum, as each rendered charge is, so a fully rendered contract shows no rest.
TEST_F(CntrctCrRunTest, RenderedSumCountsCoursesAndTheCoefficient) {
  struct Case {
    double Cf, Price, Qty, Want;  // the visit service's item (service 100); the course's item is 200 x 1
  };
  for (const Case& c : {Case{1.0, 100, 2, 400}, Case{1.5, 100, 2, 600}, Case{1.5, 99.99, 1, 449.99}}) {
    SCOPED_TRACE(testing::Message() << c.Cf << " " << c.Price << " x " << c.Qty);
    ExecCommitted({
        "DELETE FROM PERSCURS WHERE PRSCS_CD = 700", "DELETE FROM VISITUSL WHERE VISUSL_ID = 601",
        "DELETE FROM VISITMED WHERE VISMD_CD = 501", "DELETE FROM CONTRACTITM WHERE CNTRCTANNX_ID = 21",
        "DELETE FROM CONTRACTANNX WHERE CNTRCTANNX_ID = 21", "DELETE FROM CONTRACT WHERE CNTRCT_ID = 31",
        "DELETE FROM PAYKIND WHERE PKND_ID = 9",
        QStringLiteral("INSERT INTO PAYKIND (PKND_ID, PKND_CF, PKND_NAME) VALUES (9, %1, 'Вид')").arg(c.Cf),
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, USLPRICETP_ID, PRS_ID, PODR_ID, LPU_ID, "
        "CNTRCT_ENABLED, PKND_ID, CNTRCT_QTTY_REQ) VALUES (31, 16, '01.01.2024', '31.12.2024', 2, 200, 3, 1, 1, 9, 1)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (21, 31, 1)",
        QStringLiteral("INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (21, 100, %1, %2)")
            .arg(c.Qty)
            .arg(c.Price),
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (21, 101, 1, 200)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID, PODR_ID, USLGRP_ID, VISMD_REHAB) "
        "VALUES (501, 200, 1, '11.03.2024 09:30', 21, 3, 3, 0)",
        QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, CNTRCTANNX_ID, TPP_CD, VISUSL_CNT, VISUSL_QTY) "
                       "VALUES (601, 501, 100, 21, 1, 1, %1)")
            .arg(c.Qty),
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, USLGRP_ID, CNTRCTANNX_ID, PRSCS_DT_BEG, LPU_ID) "
        "VALUES (700, 200, 101, 1, 21, '12.03.2024', 1)",
        "EXECUTE PROCEDURE UPD_CONTRACT_SM(31)",
        "EXECUTE PROCEDURE UPD_CONTRACT_SM_CR(31)",
    });
    const double page = Value("SELECT SUM(VISUSL_SM_CR) FROM GET_CNTRCT_CR(31)").toDouble();
    EXPECT_DOUBLE_EQ(page, c.Want);
    EXPECT_DOUBLE_EQ(Value("SELECT CNTRCT_SM FROM CONTRACT WHERE CNTRCT_ID = 31").toDouble(), c.Want);
    EXPECT_DOUBLE_EQ(Value("SELECT CNTRCT_SM_CR FROM CONTRACT WHERE CNTRCT_ID = 31").toDouble(), page);
    // The rest of the contract: nothing.
    EXPECT_EQ(Value("SELECT CNTRCT_SM - CNTRCT_SM_CR FROM CONTRACT WHERE CNTRCT_ID = 31").toDouble(), 0.0);
  }
}

}  // namespace
