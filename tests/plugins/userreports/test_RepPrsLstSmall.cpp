// The smaller patient lists: by payment type (slot 136), the control visits
// not made (slot 90), the dispensary patients needing high-technology care
// (slot 148) and the compressed course list of a department (slot 34).
#include "BrindleReportTest.h"
#include "PlugInPrm.h"
#include "RepPrsLstComprPodr.h"
#include "RepPrsLstTpPay.h"

namespace {
// One fixture serves all four reports, so the tests depend on each other's rows: courses 21 and 22
// make up the quantity 2 in the payment list and are also two separate rows of the department
// list. Before adding or moving a seeded row, check the expected text of every test below.
class RepPrsLstSmall : public BrindleReportTest {
protected:
  // GoogleTest runs this before each test. The base SetUp comes first, then the rows and the
  // period, and Make() last.
  void SetUp() override {
    BrindleReportTest::SetUp();
    // The rows are tied together by literal ids. Doctor 100 leads through DOCTSPEC 11 to staff set
    // 1 and so to visit 40, whose diagnosis row 40 opens observations 1, 4 and 6. Service 1 is in
    // group 1, service 2 in group 2 and service 3 in group 3, which gives each day rule its own
    // service. Course 27 lies in April and must stay out of both the payment list and the
    // department list.
    QStringList sql = {
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (1, 'посещ')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY) VALUES (1, 'Один день', 1)",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY) VALUES (2, 'Каждый день', 0)",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_PRSCS_DT_SEL) VALUES (3, 'По датам', 1)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN, USLGRP_CD, USL_CD_EXT) "
        "VALUES (1, 'A01', 'Прием', 'A01', 'Прием', 1, 1, 'A01')",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT) VALUES (2, 'S01', "
        "'Случай', 'S01', 'Случай', 2, 'S01')",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD, USL_CD_EXT) VALUES (3, 'D01', "
        "'По датам', 'D01', 'По датам', 3, 'D01')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'Платно')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (8, '72001', 'Страховая 72', '72')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (9, '45001', 'Страховая 45', '45')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (1, 1, 1, 8, 'С1', '111', '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (2, 2, 1, 9, "
        "'222', '01.01.2020')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME) VALUES (1, 'I200', 'Стенокардия')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME) VALUES (2, 'E110', 'Диабет')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Терапевт Иванова')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (11, 100)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (1, 11)",
        "INSERT INTO PODR (PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (5, 'Т1', 'Терапия')",
        // Payment type: one service on three visits (one on the last day's
        // afternoon), one inside a case, a course of it and the case.
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (10, 1, '05.03.2024', 1)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (11, 1, '06.03.2024', 1)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (12, 1, '31.03.2024 16:00', 1)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (13, 1, '07.03.2024', 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY) VALUES (10, 10, 1, 1, 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY) VALUES (11, 11, 1, 1, 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY) VALUES (12, 12, 1, 1, 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY, PRSSL_ID) VALUES (13, 13, 1, 1, 1, 30)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (30, 1, 2, 2, "
        "'07.03.2024', '20.03.2024')",
        // Courses of department 5: one-day and two-day of both day rules, one
        // counted by its dates, one of patient 2 with patient 1 representing.
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PODR_ID, MDHLPFRM_ID) VALUES "
        "(21, 1, 1, 1, '10.03.2024', '10.03.2024', 5, 3)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PODR_ID) VALUES (22, 1, 1, 1, "
        "'12.03.2024', '13.03.2024', 5)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PODR_ID) VALUES (23, 1, 2, 1, "
        "'14.03.2024', '14.03.2024', 5)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PODR_ID) VALUES (24, 1, 2, 1, "
        "'15.03.2024', '16.03.2024', 5)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PODR_ID) VALUES (25, 1, 3, 1, "
        "'01.03.2024', '05.03.2024', 5)",
        "INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (25, '01.03.2024')",
        "INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (25, '03.03.2024')",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PODR_ID, PRS_ID_PAR) VALUES "
        "(26, 2, 2, 1, '20.03.2024', '22.03.2024', 5, 1)",
        "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (21, 'I200', 1)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PODR_ID) VALUES (27, 1, 1, 1, "
        "'10.04.2024', '11.04.2024', 5)",
        // Dispensary observations: patient 1's opened on I20.0 by the staff
        // set's visit with two more diagnoses; patient 2's on J45.
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (40, 1, '01.02.2024', 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (40, 40, 1, 1)",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (40, 40, 1, 'I200', 1)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (41, 2, '01.02.2024')",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (41, 41, 1, 1)",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (41, 41, 2, 'J45', 1)",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (42, 40, 1, 'E110', 2)",
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 1, 40)",
        "INSERT INTO PERSDISPDS (PRSDSP_ID, DSUN_CD) VALUES (1, 'I251')",
        "INSERT INTO PERSDISPDS (PRSDSP_ID, DSUN_CD) VALUES (1, 'E110')",
        "INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN) VALUES (1, '10.03.2024')",
        "INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN, PRSDSPITM_DT_FACT) VALUES (1, '15.03.2024', '15.03.2024')",
        "INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN) VALUES (1, '10.05.2024')",
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (2, 3, 41)",
        "INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN) VALUES (2, '12.03.2024')",
        // High-technology care: patient 1's two open observations, only the
        // second with the care given; patient 2's closed one and one not needing it.
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, PRSDSP_HT_REQ, PRSDSP_HT_EXISTS) VALUES (3, 1, 42, 1, 0)",
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, PRSDSP_HT_REQ, PRSDSP_HT_EXISTS) VALUES (4, 1, 40, 1, 1)",
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END, PRSDSP_HT_REQ) VALUES (5, 2, 42, 41, 1)",
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, PRSDSP_HT_REQ) VALUES (6, 2, 40, 0)",
        "INSERT INTO PERSINV (PRSINV_ID, PRS_CD, INV_ID, PRSINV_DT_BEG) VALUES (1, 1, 2, '01.01.2020')",
        "INSERT INTO PERSINV (PRSINV_ID, PRS_CD, INV_ID, PRSINV_DT_BEG, PRSINV_DT_END) VALUES (2, 1, 1, '01.01.2010', "
        "'01.01.2019')",
    };
    // The text after the sex names extra columns before the equals sign and their values after it,
    // in the same order. House number 7 is looked for in the address later. The birth dates fix
    // the expected ages, and patient 3 has no PERSINS row, so his policy columns must come out
    // empty.
    sql << Person(1, "01.05.1970", "Иванов", "М", "PRS_HS_NMB_PLC, PRS_KV_PLC=7, '3'")
        << Person(2, "10.10.2010", "Петрова", "Ж") << Person(3, "01.01.1980", "Сидоров", "М");
    ExecCommitted(sql);
    // The bounds are bare dates, while visit 12 is stamped 31.03.2024 16:00. It must still count,
    // so the last day has to be taken whole; cutting at midnight would turn the quantity 3 into 2.
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    // The tests go on changing Prm after this call and expect each later run to follow the new
    // values.
    Make();
  }
};
}  // namespace

// Checks how three sources, single services, courses and cases, are grouped into rows, and then
// how the payment type list affects both the rows and the description line.
TEST_F(RepPrsLstSmall, ByPaymentType) {
  // The three visits outside the case sum to one row; the two courses of
  // that service give a second row, the case of the period its own.
  const TRepRecordedLink* link = Run(136, "PrsLstTpPay.fr3");
  // Visits 10, 11 and 12 give 1+1+1=3; visit 13 carries PRSSL_ID 30 and is represented only by its
  // case, the last row. For courses the quantity is the number of courses, not of days: 21 and 22
  // give 2, and 23 and 24 give 2 although they cover three days. Visits and courses of A01 stay
  // apart even with the same payment type, service and patient.
  EXPECT_EQ(Rows(link, {"TPP_CD", "USL_CD_JOIN", "PRS_CD", "PRS_SURNAME", "SIZE_NAME_SH", "TPP_NAME", "QTY"}),
            "1|A01|1|Иванов|посещ|ОМС|3\n"
            "1|A01|1|Иванов|посещ|ОМС|2\n"
            "1|D01|1|Иванов||ОМС|1\n"
            "1|S01|1|Иванов||ОМС|2\n"
            "1|S01|2|Петрова||ОМС|1\n"
            "2|S01|1|Иванов||Платно|1");
  EXPECT_EQ(Var("RepTitle"), "Список пациентов по виду оплаты за период: 01.03.2024 - 31.03.2024");
  // With the parameter unchecked the description says it is not set, which differs from a checked
  // parameter holding -1, tested further down.
  EXPECT_EQ(Var("RepPrmDescr"), "Вид оплаты: Не задано");
  EXPECT_EQ(Texts(link, "PRS_ADDR_DESCR_PLC")[0].contains("7"), true);
  Prm.IsPrmTpPayChecked = true;
  // The space and the reversed order are deliberate input: the list must still be accepted, and
  // the description names the types in code order, 1 before 2.
  Prm.TppIdSet.Set("2, 1");
  Run(136, "PrsLstTpPay.fr3");
  EXPECT_EQ(Var("RepPrmDescr"), "Вид оплаты: 1 ОМС; 2 Платно");
  Prm.TppIdSet.Set("2");
  // Only case 30 has payment type 2. Visit 13 inside it has type 1, so the filter must go by the
  // case's own type.
  EXPECT_EQ(Rows(Run(136, "PrsLstTpPay.fr3"), {"TPP_CD", "USL_CD_JOIN", "QTY"}), "2|S01|1");
  // While the parameter is checked, -1 means no restriction: all six rows return and the
  // description reads "Все".
  Prm.TppIdSet.Set("-1");
  EXPECT_EQ(Texts(Run(136, "PrsLstTpPay.fr3"), "QTY").size(), 6);
  EXPECT_EQ(Var("RepPrmDescr"), "Вид оплаты: Все");
  // A malformed list: its message, no statement.
  Prm.TppIdSet.Set("2; 1");
  // The report is built directly instead of through its slot, so that SqlText can be read after
  // the failed run.
  TRepPrsLstTpPay report(Report("PrsLstTpPay.fr3"), Obj->DtMdObj(), PrmToDate(Prm.DtBeg), PrmToDate(Prm.DtEnd), true,
                         Prm.TppIdSet.Get());
  // Clearing first makes the count of one below belong to this run alone.
  Errors.Messages.clear();
  EXPECT_FALSE(report.Execute(true));
  EXPECT_TRUE(report.SqlText.isEmpty());
  EXPECT_EQ(Errors.Messages.size(), 1);
}

// Covers which planned visits count as not made, and how the doctor and diagnosis filters pick
// observations.
TEST_F(RepPrsLstSmall, ControlVisitsNotMade) {
  // The made visit and the one after the period are not listed; patient 3
  // has no policy on the plan date.
  const TRepRecordedLink* link = Run(90, "PrsDspVisPlanLst.fr3");
  // Patient 3 comes from observation 2, opened by visit 41, which has no staff set, hence the
  // empty doctor. His row is first although its date is later, so the order is not by plan date.
  // In the other row the opening diagnosis I20.0 leads and the added ones follow by code: E11.0
  // precedes I25.1 though it was inserted after it. Codes are stored without the dot and shown
  // with it.
  EXPECT_EQ(Rows(link, {"PRSDSPITM_DT_PLAN", "PRS_CD", "MDPRSSET_DESCR", "DSUN_CD_SET", "INSC_CD", "PRSINS_POLICY_SER",
                        "PRSINS_POLICY_NMB"}),
            "2024-03-12|3||J45|||\n"
            "2024-03-10|1|Терапевт Иванова|I20.0; E11.0; I25.1|72001|С1|111");
  EXPECT_EQ(Var("RepTitle"), "Список контрольных явок на период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Var("RepPrmDescr"), "Врач: Не задано; Участок: Не задано; Диагноз: Не задано");
  // The staff set's doctor; a single bound of the diagnosis range applies alone.
  Prm.IsPrmDoctChecked = true;
  // This is a doctor's id, not a staff set's: 100 matches only through the set's members.
  // Observation 2 has no set on its opening visit, so patient 3 drops out.
  Prm.DoctIdSet.Set("100");
  EXPECT_EQ(Texts(Run(90, "PrsDspVisPlanLst.fr3"), "PRS_CD"), QStringList{"1"});
  // The doctor filter has to be off again, or patient 3 could never appear for the range starting
  // at J00.
  Prm.IsPrmDoctChecked = false;
  Prm.IsPrmDSBegDSEndChecked = true;
  // Observation 1 holds I200, E110 and I251; observation 2 holds J45. An empty bound leaves that
  // side open. Patient 1 is found up to E99 only by the added E110, and in I251 to I251 only by
  // the added I251, so the filter must look beyond the opening diagnosis. No observation falls in
  // K00 to K99.
  const std::pair<const char*, const char*> ranges[] = {{"J00", ""}, {"", "E99"}, {"I251", "I251"}, {"K00", "K99"}};
  const QStringList expected[] = {{"3"}, {"1"}, {"1"}, {}};
  for (int i = 0; i < 4; ++i) {
    Prm.DSUnCdBeg.Set(ranges[i].first);
    Prm.DSUnCdEnd.Set(ranges[i].second);
    EXPECT_EQ(Texts(Run(90, "PrsDspVisPlanLst.fr3"), "PRS_CD"), expected[i]) << ranges[i].first << ranges[i].second;
  }
  // The description reflects the last pair of the loop, so reordering the ranges changes this
  // text.
  EXPECT_EQ(Var("RepPrmDescr"), "Врач: Не задано; Участок: Не задано; Диагноз: K00 - K99");
}

// Several observations of one patient must merge into a single row, with closed ones and those not
// needing the care left out.
TEST_F(RepPrsLstSmall, HighTechnologyCare) {
  const TRepRecordedLink* link = Run(148, "PrsLstHtReq.fr3");
  // Observations 3 (E110, care not given) and 4 (I200, care given) become one row: the codes are
  // joined, and one observation with the care given is enough for "Да". I25.1 is absent because it
  // belongs to observation 1, which is not marked as needing the care. The group 1 disability
  // ended in 2019, so group 2 is shown.
  EXPECT_EQ(Rows(link, {"PRS_ID", "PRS_SURNAME", "DSUN_CD_SET", "PRSDSP_HT_EXISTS", "INV_NAME"}),
            "1|Иванов|E11.0; I20.0|Да|Инвалид 2 группы");
  EXPECT_EQ(Var("RepTitle"), "Реестр пациентов, состоящих на ДУ и нуждающихся в ВМП");
  EXPECT_TRUE(PageText().contains("E11.0; I20.0"));
}

// Checks the day count under each service group's rule, and whose policy and age a represented
// patient's row carries.
TEST_F(RepPrsLstSmall, TheCompressedDepartmentList) {
  const TRepRecordedLink* link = Run(34, "PrsCsLstComprPodr.fr3");
  // In group 1 the first and last day count as one: 12 to 13 March gives 1. In group 2 both count:
  // 15 to 16 March gives 2, and 20 to 22 March gives 3. Course 25 counts its two PERSCURSDT dates,
  // and only there is DAY_CNT_CALC filled, with the 5 calendar days. Course 26 shows region 72,
  // the insurer of representing patient 1, not patient 2's own 45, yet the age 13 is patient 2's.
  // Patient 1 is 53 because his birthday falls in May, after the period.
  EXPECT_EQ(Rows(link, {"PRSCS_CD", "USL_CD_EXT", "DAY_CNT", "DAY_CNT_CALC", "DSUN_CD_OUT", "MDHLPFRM_NAME", "RGN_CD",
                        "INSC_NAME", "PRS_AGE"}),
            "21|A01|1||I20.0|Плановая|72|Страховая 72|53\n"
            "22|A01|1||||72|Страховая 72|53\n"
            "25|D01|2|5|||72|Страховая 72|53\n"
            "23|S01|1||||72|Страховая 72|53\n"
            "24|S01|2||||72|Страховая 72|53\n"
            "26|S01|3||||72|Страховая 72|13");
  EXPECT_EQ(Var("RepTitle"), "Список пациентов по отделению (сжатый) за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Var("RepPrmDescr"), "Подразделение: Не задано");
  EXPECT_EQ(Texts(link, "PRS_DESCR")[0], "1, Иванов Имя Отчество, М, 01.05.1970");
  Prm.IsPrmPodrChecked = true;
  // All seeded courses belong to department 5, so choosing 6 must empty the list; any row here
  // would mean the filter was ignored.
  Prm.PodrIdSet.Set("6");
  EXPECT_TRUE(Texts(Run(34, "PrsCsLstComprPodr.fr3"), "PRSCS_CD").isEmpty());
}
