// Two institutions in one database: registry header 202403 has an item of
// institution 5 and one of 6, each with the closed cases of a foreign and an
// out-of-region patient. Run as a user of 5, the treated patients by insurer
// (slot 30) and the printed register (slot 41) count 5's rows only (6's sums
// are ten times 5's, so a leak shows).
#include "AppProc.h"
#include "VantrelTest.h"

#include <gtest/gtest.h>

namespace {
class RepCurrentLpuTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/"));
    QStringList sql = {
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO RCCW (RCCW_CD, RCCW_NAME_SH) VALUES ('112', 'Беларусь')",
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR, RGNTP_CD) VALUES ('72', 'Тюменская', 'обл', 1)",
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR, RGNTP_CD) VALUES ('45', 'Курганская', 'обл', 2)",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (1, '72001', 'СМО один', '72')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME) VALUES (10, 'А01', 'Прием')",
    };
    // Institution, its foreign and out-of-region patients, the price.
    for (const auto& [lpu, a, b, price] : {std::tuple{5, 1, 2, 100}, std::tuple{6, 11, 12, 1000}}) {
      sql << QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (%1, %1, 202403)").arg(lpu);
      for (const auto& [prs, rccw, rgn, rgnTp] : {std::tuple{a, "'112'", "NULL", "NULL"}, std::tuple{b, "'643'", "'45'", "2"}})
        sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, RCCW_CD) VALUES (%1, '01.01.1980', %2)")
                   .arg(prs)
                   .arg(QLatin1String(rccw))
            << QStringLiteral("INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, PRSSL_CLOSED, TPP_CD, INSC_CD, PRS_CD, "
                              "USL_ID_OSSID, VISUSL_QTY, USLPR_PRICE, RGN_CD, RGNTP_CD) VALUES (202403, %1, 1, 1, 1, %2, "
                              "10, 1, %3, %4, %5)")
                   .arg(lpu)
                   .arg(prs)
                   .arg(price)
                   .arg(QLatin1String(rgn), QLatin1String(rgnTp));
    }
    ExecCommitted(sql);
    Make();
    Prm.OssidHdIdBeg = Prm.OssidHdIdEnd = 202403;
    Prm.InsCmpIdSet.Set("-1");
    Prm.IsShowPrmDlg = true;
  }
  void TearDown() override {
    SetReportDir(QString());
    VantrelTest::TearDown();
  }
};
}  // namespace

TEST_F(RepCurrentLpuTest, RegistryReportsCountTheCurrentInstitution) {
  struct TCase {
    int Slot;
    const char* Templ;
    QStringList Columns;
    QStringList Expected;
  };
  const TCase cases[] = {
      {30, "PrsCntInsCmp.fr3", {"INSC_ID", "CNT_00"}, {"1|2"}},
      {41, "ReestrR6.fr3", {"CNT_PERSON", "VISUSL_QTY", "VISUSL_SM"}, {"2|2|200"}},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(Run(c.Slot, c.Templ)) << c.Slot << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(Rows(c.Columns), c.Expected) << c.Slot;
  }
}

// The condensed service list by profile (slot 40) over the same rows as
// primary closed rows of price category 1 with their sums: 5's sum only.
TEST_F(RepCurrentLpuTest, ServicesByProfileCountTheCurrentInstitution) {
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'RGN_CD_MAIN', '72')",
                 "UPDATE REESTR SET OSSIDACCTP_ID = 0, CLCR_CD = 1, SELR_CD = 1, USL_SM = USLPR_PRICE, DT_BEG = "
                 "'05.03.2024'"});
  Make();
  Prm.TppId = 1;
  Prm.PodrId = -1;
  Prm.PrsAgeBeg = 0;
  Prm.PrsAgeEnd = 100;
  ASSERT_TRUE(Run(40, "OssidPrfLst.fr3")) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rows({"USL_CD_JOIN", "C_SM"}), QStringList{"А01|200"});
}
