// The service counts by payment type (slot 143) and the weekly visit
// chessboard (slot 132): the three sources and the case merge, the region
// type of the policy, the filters on every source, the ISO weeks and the
// weekday variables.
#include "BrindleReportTest.h"
#include "PlugInPrm.h"
#include "RepVisMdCntDoctWeek.h"

namespace {
// Both tests share this fixture: three patients, their March 2024 rows and the period set to that
// month. A test changes Prm step by step and each step inherits what the one before left, so the
// order of the steps matters.
class RepUslCnt : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    // The numbers can be added up by hand. Patient 1 has services 10, 11, 14 and 16 with
    // VISUSL_CNT 1 + 2 + 1 + 1 = 5, the closed case 30 and the course 20 of 5 days. Patient 2 has
    // one service and a policy of region type 2, patient 3 one service and no policy. Visit 15 has
    // no VISITUSL row. Row 11 has a VISUSL_QTY of 1.5 against a count of 2, so a sum over the
    // wrong column would give 4.5 and show.
    QStringList sql = {
        "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (1, 'посещ')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Поликлиника')",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN, USLGRP_CD) VALUES (1, 'A01', "
        "'Прием', 'A01', 'Прием', 1, 1)",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('72', 'Тюменская', 1)",
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('45', 'Курганская', 2)",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (8, '72001', 'Страховая 72', '72')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (9, '45001', 'Страховая 45', '45')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (1, 1, 1, 8, "
        "'1', '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (2, 2, 1, 9, "
        "'2', '01.01.2020')",
        // Visits outside cases (one on the last day's evening), one without
        // a service, two in cases (one closed, one open), a course.
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (10, 1, '05.03.2024')",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (11, 1, '31.03.2024 17:00')",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (12, 2, '06.03.2024')",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (13, 3, '07.03.2024')",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (14, 1, '08.03.2024')",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (15, 1, '09.03.2024')",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (16, 1, '10.03.2024')",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (10, 10, 1, 1, 1, 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (11, 11, 1, 1, 2, 1.5)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (12, 12, 1, 1, 1, 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (13, 13, 1, 1, 1, 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, PRSSL_CLOSED) "
        "VALUES (14, 14, 1, 1, 1, 1, 30, 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, PRSSL_CLOSED) "
        "VALUES (16, 16, 1, 1, 1, 1, 31, 0)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (30, 1, 1, 1, "
        "'08.03.2024', '08.03.2024')",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (31, 1, 1, 1, "
        "'10.03.2024', '10.03.2024')",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT) VALUES (20, 1, "
        "1, 1, '01.03.2024', '05.03.2024', 5)",
    };
    // Ages for the filter steps: on 01.01.2024 patient 1 is 43, patient 2 is 13 and patient 3 is
    // 34.
    sql << Person(1, "01.05.1980", "Иванов", "М") << Person(2, "10.10.2010", "Петрова", "Ж")
        << Person(3, "01.01.1990", "Сидоров", "М");
    ExecCommitted(sql);
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    // The end is a date without a time, yet visit 11 at 17:00 on the 31st is among the expected
    // counts, so the whole last day belongs to the period.
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Make();
  }
  // Runs report 143 anew with the current Prm and gives its rows as text, a missing value leaving
  // nothing between two bars. The Var() checks after a call read what this latest run left.
  std::string Counts() {
    return Rows(Run(143, "UslTpPayCnt.fr3"), {"USLGRP_ID", "USL_CD_JOIN", "SIZE_NAME_SH", "TPP_ID", "RGNTP_ID",
                                              "RGNTP_NAME", "VISUSL_QTTY_CNT", "PRSSL_CNT", "PRSCS_CNT", "PRSCS_DAY_CNT"});
  }
};
}  // namespace

TEST_F(RepUslCnt, ServiceCountsByPaymentAndRegionType) {
  // The visit row takes the closed case; the course is a row of its own;
  // the open case is not counted; no policy: "Не указано"; the visit
  // without a service gives its empty row.
  EXPECT_EQ(Counts(),
            "|||||Не указано||||\n"
            "1|A01|посещ|1||Не указано|1|||\n"
            "1|A01|посещ|1|1|Территориальный ФОМС|5|1||\n"
            "1|A01|посещ|1|1|Территориальный ФОМС|||1|5\n"
            "1|A01|посещ|1|2|Межтерриториальные расчеты|1|||");
  EXPECT_EQ(Var("RepTitle"), "Количество услуг по виду оплаты за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Var("RepPrmDescr"), "Вид оплаты: Не задано; Услуга: Не задано; Возраст: Не задано; Пол: Не задано");
  // The fixed-date age on every source: patient 1 (43) in, then out.
  Prm.IsPrsAgeChecked = true;
  // With this flag the age is taken on DtCalcAge, not on the date of the visit, case or course. At
  // 40 - 50 that leaves patient 1 alone, together with his empty row, since the filter goes by the
  // patient and not by the service.
  Prm.IsPrmDtCalcAge = true;
  Prm.DtCalcAge = DateToPrm(QDate(2024, 1, 1));
  Prm.PrsAgeBeg = 40;
  Prm.PrsAgeEnd = 50;
  EXPECT_EQ(Counts(),
            "|||||Не указано||||\n1|A01|посещ|1|1|Территориальный ФОМС|5|1||\n1|A01|посещ|1|1|Территориальный ФОМС|||1|5");
  EXPECT_EQ(Var("RepPrmDescr"), "Вид оплаты: Не задано; Услуга: Не задано; Возраст: 40 - 50 на дату: 01.01.2024; Пол: Не задано");
  // Bounds 0 and 17 let in patient 2, aged 13, so the one row left is that of region type 2.
  Prm.PrsAgeBeg = 0;
  Prm.PrsAgeEnd = 17;
  EXPECT_EQ(Counts(), "1|A01|посещ|1|2|Межтерриториальные расчеты|1|||");
  // The age on each source's own date (patient 1's service-less visit kept).
  Prm.IsPrmDtCalcAge = false;
  // Patient 3 is 34 on his visit of 07.03.2024, while patient 1 is 43 on his own dates and drops
  // out with his case and course.
  Prm.PrsAgeBeg = 30;
  Prm.PrsAgeEnd = 40;
  EXPECT_EQ(Counts(), "1|A01|посещ|1||Не указано|1|||");
  EXPECT_EQ(Var("RepPrmDescr"), "Вид оплаты: Не задано; Услуга: Не задано; Возраст: 30 - 40; Пол: Не задано");
  // The sex on every source.
  Prm.IsPrsAgeChecked = false;
  Prm.IsPrmPrsSexChecked = true;
  Prm.PrsSex.Set("Ж");
  EXPECT_EQ(Counts(), "1|A01|посещ|1|2|Межтерриториальные расчеты|1|||");
  Prm.PrsSex.Set("М");
  EXPECT_EQ(Counts(),
            "|||||Не указано||||\n"
            "1|A01|посещ|1||Не указано|1|||\n"
            "1|A01|посещ|1|1|Территориальный ФОМС|5|1||\n"
            "1|A01|посещ|1|1|Территориальный ФОМС|||1|5");
  EXPECT_EQ(Var("RepPrmDescr"), "Вид оплаты: Не задано; Услуга: Не задано; Возраст: Не задано; Пол: М");
  // Lists: "-1" is all; a list narrows; a malformed one stops the report.
  Prm.IsPrmPrsSexChecked = false;
  Prm.IsPrmTpPayChecked = true;
  Prm.TppIdSet.Set("-1");
  Prm.IsPrmUslChecked = true;
  Prm.UslIdSet.Set("1");
  // Run for its variables alone; the rows are not compared here.
  Counts();
  EXPECT_TRUE(Var("RepPrmDescr").startsWith("Вид оплаты: Все; Услуга: ")) << Var("RepPrmDescr").toStdString();
  EXPECT_NE(Var("RepPrmDescr"), "Вид оплаты: Все; Услуга: Не задано; Возраст: Не задано; Пол: Не задано");
  // No USL row has code 2. The empty row of visit 15 must go as well: a service list also shuts
  // out visits without a service.
  Prm.UslIdSet.Set("2");
  EXPECT_EQ(Counts(), "");
  // Taken into a query as it stands, this text would make the condition true for any row. The run
  // must end in exactly one message instead.
  Prm.UslIdSet.Set("1 OR 1=1");
  Run(143, "UslTpPayCnt.fr3", false);
  EXPECT_EQ(Errors.Messages.size(), 1);
}

// The ISO week of a visit gives its row and the weekday its column, and the period is chosen so
// that the first week begins in the old year.
TEST_F(RepUslCnt, TheWeeklyChessboard) {
  // Staff set 1 has two members, and its rows must name the one whose DOCTSPC_MAIN is 1; the other
  // doctor appears through set 2, where he is the main one. Visit 56 shares its Friday and staff
  // set with visit 53 but has LPU_ID 6, so DAY_5 stays 1 instead of 2.
  ExecCommitted({
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 27, 'Терапия')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (100, 'Д1', 'Иванова', 'Анна', "
      "'Петровна')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (101, 'Д2', 'Борисов', 'Олег', "
      "'Ильич')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 100, 1)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 101, 1)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 11, 1)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 12, 0)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 12, 1)",
      // Week 1 of 2020: Monday twice (morning and afternoon), Tuesday
      // 31.12.2019, Friday; the other doctor on Thursday; week 2 on Monday;
      // another institution's visit.
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (50, 5, 1, '30.12.2019 09:00', 1)",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (51, 5, 2, '30.12.2019 15:00', 1)",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (52, 5, 1, '31.12.2019', 1)",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (53, 5, 1, '03.01.2020', 1)",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (54, 5, 1, '02.01.2020', 2)",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (55, 5, 1, '06.01.2020 23:00', 1)",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (56, 6, 1, '03.01.2020', 1)",
  });
  Prm.DtBeg = DateToPrm(QDate(2019, 12, 30));
  Prm.DtEnd = DateToPrm(QDate(2020, 1, 6));
  const TRepRecordedLink* link = Run(132, "VisMdCntDoctWeek.fr3");
  // YR_WEEK_NMB is year * 100 + week, so 2020 and 1 give 202001. YR is the ISO year: 30.12.2019
  // counts to 2020 because the Thursday of its week is 02.01.2020. The first row adds up as Monday
  // 2 + Tuesday 1 + Friday 1 = DAY_SM 4.
  EXPECT_EQ(Rows(link, {"YR_WEEK_NMB", "YR", "WEEK_NMB", "DAY_1", "DAY_2", "DAY_3", "DAY_4", "DAY_5", "DAY_6", "DAY_7",
                        "DAY_SM", "MDPRSSET_DESCR"}),
            "202001|2020|1|2|1|||1|||4|Д1, Иванова Анна Петровна, (27, Терапия)\n"
            "202001|2020|1||||1||||1|Д2, Борисов Олег Ильич, (27, Терапия)\n"
            "202002|2020|2|1|||||||1|Д1, Иванова Анна Петровна, (27, Терапия)");
  EXPECT_EQ(Var("RepTitle"), "Количество посещений по врачу и дате (шахматка) за период: 30.12.2019 - 06.01.2020");
  EXPECT_TRUE(PageText().contains("пн 30.12, вт 31.12, ср 01.01, чт 02.01, пт 03.01, сб 04.01, вс 05.01"))
      << PageText().toStdString();
  EXPECT_TRUE(PageText().contains("пн 06.01")) << PageText().toStdString();
  // The weekday dates of a row's week.
  TRepVisMdCntDoctWeek report(Report("VisMdCntDoctWeek.fr3"), Obj->DtMdObj(), 5, QDate(2019, 12, 30), QDate(2020, 1, 6));
  TDataSet* ds = report.BuildDataSet();
  ASSERT_NE(ds, nullptr);
  // The DT_ values follow the current row of this data set. The last row is week 2 and the first
  // is week 1, so moving the cursor must change DT_1 from 06.01 to 30.12.
  ds->Last();
  QVariant v;
  report.frxReportGetValue("DT_1", v);
  EXPECT_EQ(v.toString(), "06.01");
  ds->First();
  for (const auto& [name, text] : {std::pair{"DT_1", "30.12"}, {"DT_2", "31.12"}, {"DT_7", "05.01"}}) {
    report.frxReportGetValue(name, v);
    EXPECT_EQ(v.toString(), text);
  }
  // 2020 has 53 ISO weeks. Week 53 starts on Monday 28.12.2020, and four days on is Friday
  // 01.01.2021.
  EXPECT_EQ(TRepVisMdCntDoctWeek::WeekDay(2020, 53, 5), QDate(2021, 1, 1));
  // As 1 January still belongs to week 53, week 1 of 2021 starts on Monday the 4th.
  EXPECT_EQ(TRepVisMdCntDoctWeek::WeekDay(2021, 1, 1), QDate(2021, 1, 4));
  // An empty period gives an empty chessboard.
  Prm.DtBeg = DateToPrm(QDate(2021, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2021, 1, 31));
  EXPECT_EQ(Rows(Run(132, "VisMdCntDoctWeek.fr3"), {"YR_WEEK_NMB"}), "");
}
