// The compressed service lists of the registry items through slots 43 and
// 44 on a real database: the items of the period, the calculation codes and
// prices, the quantities, counts and sums by region type and by insurer
// group, the department split, and the refusals.
#include "MsgRecorder.h"
#include "RepOssid11.h"
#include "UnGlbVar.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
class RepOssidLstTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    QStringList sql{
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'RGN_CD_MAIN', '72')",
        "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (1, 'пос.')",
        // service, external code, SELR_CD, counted for work
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, SIZE_ID_MAIN, SELR_CD, USL_CALC_FOR_WORK) VALUES (40000, "
        "'1.1', 'Посещение', 1, 2, 0)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, SIZE_ID_MAIN, SELR_CD, USL_CALC_FOR_WORK) VALUES (21, '1.2', "
        "'Профилактика', 1, 1, 0)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, SIZE_ID_MAIN, SELR_CD, USL_CALC_FOR_WORK) VALUES (22, '1.3', "
        "'Обращение', 1, 3, 1)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, SIZE_ID_MAIN, SELR_CD, USL_CALC_FOR_WORK) VALUES (23, '1.4', "
        "'Без кода', 1, 2, 0)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, SIZE_ID_MAIN, SELR_CD, USL_CALC_FOR_WORK) VALUES (24, '1.5', "
        "'Курс', 1, 2, 0)",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (1, '72001', '72')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (2, '72005', '72')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (3, '50001', '50')",
        "INSERT INTO PODR (PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, 'П1', 'Первое')",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) VALUES "
        "(1, 5, 202402, 1, '01.02.2024', '29.02.2024')",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) VALUES "
        "(2, 5, 202405, 1, '01.05.2024', '31.05.2024')",
        // A case of three visits for the work-counted service.
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) VALUES (1, 1, 7)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) VALUES (2, 2, 7)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) VALUES (3, 3, 7)",
    };
    // service, code, service price, course price, region type, case, visit,
    // course, quantity, sum, SELR_CD, insurer, department
    const char* const rows[] = {
        "40000, 1, 100, 150, 1, NULL, 11, NULL, 2, 200, 2, 1, 1",     // a visit service, territorial
        "40000, 1, 100, 150, 2, NULL, 12, NULL, 1, 100, 2, 3, NULL",  // another region
        "40000, 1, 100, 150, NULL, NULL, 13, NULL, 1, 100, 2, NULL, NULL",  // no policy, no insurer
        "40000, 1, 100, 150, 1, NULL, 14, NULL, 1, 100, 2, 2, NULL",  // home insurer outside the groups
        "21, 1, 50, 70, 1, NULL, 15, NULL, 3, 150, 1, 1, NULL",       // SELR_CD 1
        "22, 2, 30, 90, 1, 7, 1, NULL, 2, 90, 3, 1, NULL",            // the case of three visits
        "23, NULL, 10, 10, 1, NULL, 16, NULL, 1, 10, 2, 1, NULL",     // no calculation code
        "24, 1, 10, 500, 1, NULL, NULL, 1, 5, 500, 2, 1, NULL",       // a course, codes 1 and 2
        "24, 2, 10, 600, 1, NULL, NULL, 2, 6, 600, 2, 1, NULL",
    };
    for (const char* r : rows)
      sql << QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, TPP_CD, OSSIDACCTP_ID, PRSSL_CLOSED, USL_ID_OSSID, "
                            "CLCR_CD, USLPR_PRICE, PRSCS_PRICE, RGNTP_CD, PRSSL_ID, VISMD_CD, PRSCS_CD, VISUSL_QTY, "
                            "USL_SM, SELR_CD, INSC_CD, PODR_ID) VALUES (1, 1, 0, 1, %1)")
                 .arg(QString::fromLatin1(r));
    ExecCommitted(sql);
    Make();
    Prm.OssidHdIdBeg = 202401;
    Prm.OssidHdIdEnd = 202403;
    Prm.TppId = 1;
    Prm.OssidAccTpIdSet.Set("-1");
    Prm.IsShowPrmDlg = true;
  }
};
}  // namespace

TEST_F(RepOssidLstTest, ByRegionType) {
  ASSERT_TRUE(Run(43, "ReestrR11.fr3")) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "Сжатый список услуг по региону за период: 01.02.2024 - 29.02.2024");
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(), "Вид оплаты: 1; Вид счета: -1; Подразделение: Не задано");
  EXPECT_EQ(Rec.VariableAnswer("IsPrmPodrChecked").toBool(), false);
  const QStringList cols{"USL_ID_OSSID", "CLCR_CD_LST", "USLPR_PRICE_1", "USLPR_PRICE_2", "QTTY_TERR", "CNT_TERR",
                         "SM_TERR", "QTTY_PLCY_IS_NULL", "CNT_PLCY_IS_NULL", "SM_PLCY_IS_NULL", "QTTY_INOG",
                         "CNT_INOG", "SM_INOG", "C_QTTY", "C_CNT", "C_SM"};
  EXPECT_EQ(Rows(cols), (QStringList{
                            // price by the service price for the code list "1"; a key above 32767
                            "40000|1|100|100|3|0|300|1|0|100|1|0|100|5|0|500",
                            // SELR_CD 1: no counts
                            "21|1|50|0|3||150|0||0|0||0|3|0|150",
                            // three visits, quantity 2, sum 30 x 2
                            "22|2|90|0|2|3|60|0|0|0|0|0|0|2|3|60",
                            // no calculation code: an empty row
                            QStringLiteral("23") + QString(15, QChar('|')),
                            // codes "1,2": the course prices; a course counts 1 and its quantity
                            "24|1,2|1100|0|2|11|1100|0|0|0|0|0|0|2|11|1100",
                        }));
}

TEST_F(RepOssidLstTest, ByInsurerAndDepartment) {
  Prm.IsPrmPodrChecked = true;
  Prm.PodrIdSet.Set("-1");
  ASSERT_TRUE(Run(44, "ReestrR12.fr3")) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rec.VariableAnswer("IsPrmPodrChecked").toBool(), true);
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(), "Вид оплаты: 1; Вид счета: -1; Подразделение: Все");
  // Rows without a department together, first; the home insurer outside the
  // groups and the row without an insurer in no column.
  EXPECT_EQ(Rows({"PODR_CD_JOIN", "USL_ID_OSSID", "QTTY_TERR_U", "CNT_TERR_U", "SM_TERR_U", "QTTY_INOG", "SM_INOG",
                  "C_QTTY", "C_SM"}),
            (QStringList{"|40000|0|0|0|1|100|1|100", "|21|3|0|150|0|0|3|150", "|22|2|3|60|0|0|2|60",
                         QStringLiteral("|23") + QString(7, QChar('|')), "|24|2|11|1100|0|0|2|1100",
                         "П1|40000|2|0|200|0|0|2|200"}));
}

TEST_F(RepOssidLstTest, NoItemsAndRefusals) {
  Prm.OssidHdIdBeg = Prm.OssidHdIdEnd = 202412;
  for (const auto& [slot, text] : {std::pair{43, "За указанный период нет расчетных данных!"},
                                   std::pair{44, "За указанный период нет расчетный данных!"}}) {
    MsgRecorder boxes;
    EXPECT_FALSE(Run(slot, slot == 43 ? "ReestrR11.fr3" : "ReestrR12.fr3"));
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(text)});
    EXPECT_TRUE(Shown.empty());
  }
  // A malformed account-kind list: its message, nothing shown.
  Prm.OssidHdIdBeg = 202401;
  Prm.OssidHdIdEnd = 202403;
  Prm.OssidAccTpIdSet.Set("0) OR (1=1");
  EXPECT_FALSE(Run(43, "ReestrR11.fr3"));
  EXPECT_TRUE(Shown.empty());
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains("1=1")) << Errors.Messages[0].toStdString();
  // A list of one kind filters the rows.
  Prm.OssidAccTpIdSet.Set("3");
  ASSERT_TRUE(Run(43, "ReestrR11.fr3"));
  EXPECT_TRUE(Rows({"USL_ID_OSSID"}).isEmpty());
}
