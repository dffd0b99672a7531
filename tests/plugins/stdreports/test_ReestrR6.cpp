// The printed register of rendered services through slot 41 on a real
// database: the title of the header range, the groups by payment type and
// region with their sums, and the empty range with its "0.00" total.
#include "AppProc.h"
#include "ReestrR6.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
class ReestrR6Test : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/"));
    // A row's region comes from its insurer: insurer 1 belongs to region 72 and insurer 2 to
    // region 50. The OSSIDHDITM rows tie the three months to institution 5, the one set in Prm.
    // The fourth REESTR row differs from the third in PRSSL_CLOSED = 0 and a price of 1000, so a
    // sum that wrongly included it would stand out. The course price is NULL throughout, which
    // leaves quantity times service price as the amount.
    ExecCommitted({
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('72', 'Тюменская', 'обл')",
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('50', 'Московская', 'обл')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'Платно')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (1, '72001', '72')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (2, '50001', '50')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME) VALUES (10, 'А01', 'Прием')",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (3, 5, 202403)",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (4, 5, 202404)",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (5, 5, 202405)",
        // institution 5's item, payment type, insurer, patient, quantity,
        // service price, course price
        "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, PRSSL_CLOSED, TPP_CD, INSC_CD, PRS_CD, USL_ID_OSSID, VISUSL_QTY, "
        "USLPR_PRICE, PRSCS_PRICE) VALUES (202403, 3, 1, 1, 1, 1, 10, 2, 100.25, NULL)",
        "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, PRSSL_CLOSED, TPP_CD, INSC_CD, PRS_CD, USL_ID_OSSID, VISUSL_QTY, "
        "USLPR_PRICE, PRSCS_PRICE) VALUES (202404, 4, 1, 1, 2, 2, 10, 1, 100.25, NULL)",
        "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, PRSSL_CLOSED, TPP_CD, INSC_CD, PRS_CD, USL_ID_OSSID, VISUSL_QTY, "
        "USLPR_PRICE, PRSCS_PRICE) VALUES (202405, 5, 1, 2, 1, 3, 10, 1, 0.5, NULL)",
        "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, PRSSL_CLOSED, TPP_CD, INSC_CD, PRS_CD, USL_ID_OSSID, VISUSL_QTY, "
        "USLPR_PRICE, PRSCS_PRICE) VALUES (202405, 5, 0, 2, 1, 3, 10, 1, 1000, NULL)",
    });
    Make();
    Prm.IsShowPrmDlg = true;
  }
  // The report folder is a setting outside the fixture, so it is emptied here and does not carry
  // over to later tests.
  void TearDown() override {
    SetReportDir(QString());
    VantrelTest::TearDown();
  }
};
}  // namespace

TEST_F(ReestrR6Test, GroupsAndTheirSums) {
  // Periods are numbers of the form year * 100 + month. This range spans the whole of 2024 and so
  // takes in the rows of 202403, 202404 and 202405.
  Prm.OssidHdIdBeg = 202401;
  Prm.OssidHdIdEnd = 202412;
  ASSERT_TRUE(Obj->RunSlot(41)) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  const QString text = Shown[0].join('\n');
  EXPECT_TRUE(text.contains("Реестр оказанных услуг за период: с 2024.01 по 2024.12")) << text.toStdString();
  // Payment type 1 has 2 * 100.25 = 200.50 in region 72 and 1 * 100.25 = 100.25 in region 50,
  // together 300.75. Payment type 2 adds 1 * 0.5 = 0.50, which makes the grand total 301.25.
  for (const char* s : {"Вид оплаты: 1 ОМС", "Регион: 50 Московская обл", "Регион: 72 Тюменская обл",
                        "Итого по: Вид оплаты: 2 Платно", "200.50", "100.25", "300.75", "0.50", "301.25"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
  // The unclosed row of 1000 counts nowhere.
  EXPECT_FALSE(text.contains("1,000.00")) << text.toStdString();
}

TEST_F(ReestrR6Test, AnEmptyRangePrintsItsHeadersAndAZeroTotal) {
  // Both ends are the same month, and it lies before the earliest row, so the selection is empty.
  Prm.OssidHdIdBeg = Prm.OssidHdIdEnd = 202301;
  // An empty range is no failure: the slot still succeeds and shows one report.
  ASSERT_TRUE(Obj->RunSlot(41)) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  const QString text = Shown[0].join('\n');
  EXPECT_TRUE(text.contains("Колич курсов")) << text.toStdString();
  // The column headings are printed without data, while a line for a service needs at least one
  // row.
  EXPECT_FALSE(text.contains("Услуга: ")) << text.toStdString();
  EXPECT_TRUE(text.contains("0.00")) << text.toStdString();
  // Title needs no form or database: it splits each period into year and month, so 202401 becomes
  // 2024.01.
  EXPECT_EQ(TfrmReestrR6::Title(202401, 202412), "Реестр оказанных услуг за период: с 2024.01 по 2024.12");
}
