// The care summary and the two patient lists of the registries through
// slots 45 to 47 on a real database: the left-out service codes, the
// unclosed cases, the insurer filter, the visit dates of a dispensary case,
// the population category by OKATO code and the visit and course dates.
#include "RepOssidPrs.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
// Seeds one set of registry rows and checks three reports against it, each test choosing its rows
// by the period it asks for: 202402 for the care summary, 202405 for the dispensary list, 202407
// for the patient list. SetUp commits the rows before it makes the report object; a test then
// fills Prm, calls Run with a slot and a template, and reads back the data rows, the answered
// variables and the shown page. Prm keeps its values between the runs of one test, so a filter set
// for one run also holds for the next.
class RepOssidPrsTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    QStringList sql{
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (1, '72001', 'СМО один', '72')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (2, '72002', 'СМО два', '72')",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, USLGRP_CD) VALUES (30, '1.1.3.097', 'Исключенная', 3)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, USLGRP_CD) VALUES (31, '1.1.3.100', 'Прием', 3)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, USLGRP_CD) VALUES (32, '2.1', 'Дневной', 2)",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, OKATO) VALUES (1, '7200000100000', 'Город', 'г', '71401000000')",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, OKATO) VALUES (2, '7200100000100', 'Село', 'с', '71401000123')",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD) VALUES (1, 5, 202402, 1)",
        // The dispensary case: three visits on three dates.
        "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (21, 5, 4, '05.05.2024 09:00')",
        "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (22, 5, 4, '06.05.2024 09:00')",
        "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (23, 5, 4, '07.05.2024 09:00')",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) VALUES (21, 21, 9)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) VALUES (22, 22, 9)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) VALUES (23, 23, 9)",
        "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (1, 5, 6, '01.02.2024', "
        "'10.02.2024')",
        "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, PRSCS_DT_BEG) VALUES (2, 5, 7, '01.02.2024')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Иванов', "
        "'Иван', 'Петрович')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 76, 'Терапия')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 11, 1)",
    };
    // patient, registration address, category
    const char* const persons[] = {"1, NULL, NULL", "2, NULL, NULL", "3, NULL, NULL", "4, NULL, NULL",
                                   "6, 1, NULL",    "7, 2, NULL",    "8, NULL, 2"};
    // The pieces go into the SQL unquoted, so the word NULL becomes a real NULL. Patient 6 gets
    // address 1 and no category, patient 8 no address and category 2, which is what the category
    // test needs.
    for (const char* p : persons) {
      const QStringList v = QString::fromLatin1(p).split(", ");
      sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, ADDR_ID_REG, CTGNAS_ID) VALUES (%1, "
                            "'01.01.1980', %2, %3)")
                 .arg(v[0], v[1], v[2])
          << QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                            "PRS_DT_UPDATE) VALUES (%1, %1, 'Фамилия%1', 'Имя', 'Отчество', 'М', '01.01.2000')")
                 .arg(v[0]);
    }
    // header, payment type, patient, service, care kind, case, visit, course,
    // quantity, sum, closed, insurer, dispensary state, visit date, diagnosis
    const char* const rows[] = {
        "202402, 1, 1, 31, 11, NULL, 1, NULL, 1, 100, 1, 1, NULL, '01.02.2024', 'J06'",
        "202402, 1, 2, 30, 11, NULL, 2, NULL, 2, 50, 1, 1, NULL, '01.02.2024', 'J06'",   // left out of the out-patient rows
        "202402, 1, 3, 31, 12, 5, 3, NULL, 1, 70, 0, 1, NULL, '01.02.2024', 'J06'",      // an unclosed case
        "202402, 1, 1, 32, 13, NULL, NULL, 3, 5, 1000, 1, 2, NULL, '01.02.2024', 'J06'",  // specialised day care
        "202405, 1, 4, 31, 11, 9, NULL, NULL, 1, 10, 1, 1, 1, NULL, 'I100'",             // the dispensary case
        "202407, 1, 6, 31, 11, NULL, 31, NULL, 1, 10, 1, 1, NULL, '03.07.2024', 'J06'",
        "202407, 1, 7, 31, 11, NULL, 32, NULL, 1, 10, 1, 1, NULL, '04.07.2024', 'J06'",
        "202407, 2, 8, 31, 11, NULL, 33, NULL, 1, 10, 1, 1, NULL, '05.07.2024', 'J06'",
        "202407, 1, 6, 32, 11, NULL, NULL, 1, 1, 10, 1, 1, NULL, NULL, 'J06'",
        "202407, 1, 7, 32, 11, NULL, NULL, 2, 1, 10, 1, 1, NULL, NULL, 'J06'",
    };
    // A row string fills fifteen columns at once, so its values must keep the order of the column
    // list. Every row hangs on item 1, whose own period is 202402; the rows of 202405 and 202407
    // are therefore found by the period in REESTR itself. Staff set 1 leads through DOCTSPC 11 to
    // doctor 101.
    for (const char* r : rows)
      sql << QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRS_CD, USL_ID_OSSID, MDHLPTP_ID, "
                            "PRSSL_ID, VISMD_CD, PRSCS_CD, VISUSL_QTY, USL_SM, PRSSL_CLOSED, INSC_CD, PRSDSP_STATE, "
                            "VIS_DT, DSUN_CD, MDPRSSET_ID) VALUES (1, %1, 1)")
                 .arg(QString::fromLatin1(r));
    ExecCommitted(sql);
    Make();
    // The tests that look into Shown need this, as the page is shown on request.
    Prm.IsShowPrmDlg = true;
  }
};
}  // namespace

TEST_F(RepOssidPrsTest, CareSummary) {
  Prm.OssidHdIdBeg = Prm.OssidHdIdEnd = 202402;
  Prm.IsInsCmpChecked = true;
  // With the filter switched on, -1 stands for all insurers, and the description answers "Все".
  Prm.InsCmpIdSet.Set("-1");
  ASSERT_TRUE(Run(45, "OssidMedHlpTpUsl.fr3")) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(), "СМО: Все");
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(),
            "Сведения об оказанной медицинской помощи по ОМС за период: 2024.02 - 2024.02");
  // 1.1.3.097 only in the dental row; the unclosed case only in the patients.
  const QStringList rows = Rows({"MDHLP_NAME", "SIZE_NAME_SH", "USL_CNT", "PRS_CNT", "USL_SM"});
  // The table has nine rows even where nothing was done, and the indexes below rely on that.
  ASSERT_EQ(rows.size(), 9);
  // Patients 1 and 3 give the 2, but quantity and sum come from patient 1 alone: the case of
  // patient 3 is not closed, and the service of patient 2 is left out here.
  EXPECT_EQ(rows[0], "амбулаторная помощь|посещение|1|2|100");
  // Here the left-out service counts: quantity 1 + 2 = 3, sum 100 + 50 = 150, patients 1, 2 and 3.
  // The 70 of the unclosed case stays out of the sum.
  EXPECT_EQ(rows[1], "стоматологическая|УЕТ|3|3|150");
  EXPECT_EQ(rows[2], "ДС|пациенто-день|0|0|0");
  // The row of care kind 13: quantity 5, one patient, sum 1000.
  EXPECT_EQ(rows[6], "ДС|пациенто-день|5|1|1000");
  EXPECT_EQ(rows[8], "|вызов|0|0|0");
  // Insurer 2 has just the day care row in this period, so its 5 remains and the other rows drop
  // to 0 without disappearing.
  Prm.InsCmpIdSet.Set("2");
  ASSERT_TRUE(Run(45, "OssidMedHlpTpUsl.fr3"));
  EXPECT_EQ(Rows({"USL_CNT"}), (QStringList{"0", "0", "0", "0", "0", "0", "5", "0", "0"}));
}

TEST_F(RepOssidPrsTest, DispensaryPatients) {
  Prm.OssidHdIdBeg = Prm.OssidHdIdEnd = 202405;
  ASSERT_TRUE(Run(46, "OssidPrsDspLst.fr3")) << Errors.Messages.join('\n').toStdString();
  // One registry row becomes three: its VIS_DT is NULL, and the dates come from visits 21 to 23,
  // which carry case 9 in VISITUSL.
  EXPECT_EQ(Rows({"PRS_SURNAME", "VIS_DT", "DSUN_CD", "USL_CD_EXT", "DOCT_DESCR"}).size(), 3);
  // The diagnosis is stored as I100 and printed with a point after the third character; the
  // doctor's first name and patronymic shrink to initials.
  EXPECT_EQ(Rows({"DSUN_CD", "DOCT_DESCR"}).first(), "I10.0|101, Иванов И. П.");
  // The patient counts once although the list has three rows for him.
  EXPECT_EQ(Rec.VariableAnswer("PrsCnt").toInt(), 1);
  EXPECT_EQ(Rec.VariableAnswer("VisMdCnt").toInt(), 3);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown[0].join('\n').contains("Пациентов: 1; посещений: 3")) << Shown[0].join('\n').toStdString();
}

// The dispensary case's visits at 09:00 and 14:00 of one day and on another
// day: a row a date.
TEST_F(RepOssidPrsTest, DispensaryVisitsOfOneDayOneRow) {
  // Visit 22 moves from 06.05 to 05.05, which leaves the dates 05.05 and 07.05 for three visits.
  ExecCommitted({"UPDATE VISITMED SET VIS_DT = '05.05.2024 14:00' WHERE VISMD_CD = 22"});
  Prm.OssidHdIdBeg = Prm.OssidHdIdEnd = 202405;
  ASSERT_TRUE(Run(46, "OssidPrsDspLst.fr3")) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rows({"VIS_DT"}).size(), 2);
  // The visit count follows the dates: 2, though three VISITMED records remain.
  EXPECT_EQ(Rec.VariableAnswer("VisMdCnt").toInt(), 2);
  EXPECT_EQ(Rec.VariableAnswer("PrsCnt").toInt(), 1);
}

TEST_F(RepOssidPrsTest, PatientListByCategoryAndDates) {
  Prm.OssidHdIdBeg = Prm.OssidHdIdEnd = 202407;
  // No filter: every closed row, whatever its payment type.
  ASSERT_TRUE(Run(47, "OssidPrsLst.fr3")) << Errors.Messages.join('\n').toStdString();
  // The two course rows have no VIS_DT and show the begin and end from PERSCURS. Course 2 has no
  // end, so its text stops after the dash and the blank.
  EXPECT_EQ(Rows({"PRS_CD", "VIS_DT_SET"}),
            (QStringList{"6|01.02.2024 - 10.02.2024", "6|03.07.2024", "7|01.02.2024 - ", "7|04.07.2024", "8|05.07.2024"}));
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(),
            "<b>Вид оплаты:</b> Не задано;\r<b>Подразделение:</b> Не задано;\r<b>СМО:</b> Не задано\r<b>Категория "
            "населения:</b> Не задано");
  Prm.IsPrmCtgNasChecked = true;
  // Patient 8 is kept by the stated category 2. Patients 6 and 7 state none and are placed by the
  // OKATO code of their registration address: 71401000000 gives 1, 71401000123 gives 2. Patients 6
  // and 7 appear twice, for a visit and a course.
  for (const auto& [ctg, kept] : {std::pair{1, QStringList{"6", "6"}}, std::pair{2, QStringList{"7", "7", "8"}}}) {
    Prm.CtgNasId = std::int16_t(ctg);
    ASSERT_TRUE(Run(47, "OssidPrsLst.fr3"));
    EXPECT_EQ(Rows({"PRS_CD"}), kept) << ctg;
  }
  // The rule called directly, with no stated category and category 1 wanted. An empty code is not
  // kept, whichever value the first argument has.
  EXPECT_TRUE(TRepOssidPrsLst::KeepByCategory(true, QVariant(), "71401000000", 1));
  EXPECT_FALSE(TRepOssidPrsLst::KeepByCategory(true, QVariant(), "", 1));
  EXPECT_FALSE(TRepOssidPrsLst::KeepByCategory(false, QVariant(), "", 1));
  // CtgNasId still holds 2 from the loop, so the category filter goes off to let the payment type
  // work alone. Patient 8 has the one row of type 2.
  Prm.IsPrmCtgNasChecked = false;
  Prm.IsPrmTpPayChecked = true;
  Prm.TppIdSet.Set("2");
  ASSERT_TRUE(Run(47, "OssidPrsLst.fr3"));
  EXPECT_EQ(Rows({"PRS_CD"}), QStringList{"8"});
}
