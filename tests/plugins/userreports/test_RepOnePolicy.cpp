// A patient with two valid compulsory policies (insurer A from 2020, B from
// 2024): every report that joins the patient's policy takes one, B's, and
// counts the visit, the course and the case once.
#include "BrindleReportTest.h"
#include "PlugInPrm.h"

#include <functional>

namespace {
// Loads one patient whose visit, course and case all fall while both policies hold, so a join that
// let both policies through would repeat rows and raise the counts. The single test then runs each
// report slot against this data and compares chosen fields with the expected text. The base class
// supplies the parameters in Prm and the calls that load data and run a report.
class RepOnePolicy : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    // Neither policy row has an end date, so on any day of March 2024 both are in force under
    // payment type 1, the value stored for TPP_CD_OMS. The insurers differ in region and region
    // type (72 with type 1, 45 with type 2), so a single field of a result row tells which policy
    // was taken.
    QStringList sql = {
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (1, 'посещ')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY) VALUES (1, 'Поликлиника', 1)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN, USLGRP_CD, USL_CD_EXT) "
        "VALUES (1, 'A01', 'Прием', 'A01', 'Прием', 1, 1, 'A01')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('72', 'Тюменская', 1)",
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('45', 'Курганская', 2)",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (8, '72001', 'Страховая А', '72')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (9, '45001', 'Страховая Б', '45')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (1, 1, 1, 8, 'А', '111', '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (2, 1, 1, 9, 'Б', '222', '01.01.2024')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_NAME) VALUES (1, 'E66', 'E66', 'Ожирение', "
        "'Ожирение')",
        "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Профосмотр')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Терапевт')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (11, 100)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (1, 11)",
        "INSERT INTO PODR (PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (5, 'Т1', 'Терапия')",
        // The visit inside the closed case, the case of an examination.
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (10, 1, '05.03.2024', 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, PRSSL_CLOSED) "
        "VALUES (10, 10, 1, 1, 1, 1, 30, 1)",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (10, 10, 1, 'E66', 1)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_CREATE, PRSSL_DT_BEG, PRSSL_DT_END) VALUES "
        "(30, 1, 1, 1, '01.03.2024 10:00:00', '01.03.2024', '20.03.2024')",
        "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (30, 1)",
        // The course of department 5 with its diagnoses.
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, PODR_ID) "
        "VALUES (20, 1, 1, 1, '01.03.2024', '05.03.2024', 5, 5)",
        "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (20, 'E66', 1)",
        "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (20, 'E66', 1)",
        // A dispensary observation with a control visit not made.
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 1, 10)",
        "INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN) VALUES (1, '10.03.2024')",
    };
    // The last argument adds a column to the patient's row; this date has to lie inside the period
    // below, as the visit does.
    sql << Person(1, "01.05.1970", "Иванов", "М", "PRS_SRVCE_DT_BEG='05.03.2024'");
    ExecCommitted(sql);
    // March encloses the visit of 05.03, the course of 01.03 to 05.03, the case ending 20.03 and
    // the control visit planned for 10.03.
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Make();
  }
};
}  // namespace

TEST_F(RepOnePolicy, EveryReportTakesOnePolicy) {
  // Fields refers to an array it does not own. Brace initialisation of the local array below keeps
  // those arrays alive as long as the cases; a copy of a TCase that outlives them, as in a vector,
  // would be left with a dangling list.
  struct TCase {
    int Slot;
    const char* Templ;
    std::function<void(TReportPrm&)> Set;
    std::initializer_list<const char*> Fields;
    const char* Expected;
  };
  const auto none = [](TReportPrm&) {};
  const auto insurer = [](const char* id) {
    // The lambda keeps only the pointer, which is enough because the ids passed are string
    // literals.
    return [id](TReportPrm& p) {
      p.IsInsCmpChecked = true;
      p.InsCmpIdSet.Set(id);
    };
  };
  // 30: B's insurer lists the patient, A's does not; 102 lists each
  // qualifying policy's insurer once, with that policy's own number.
  const TCase cases[] = {
      {143, "UslTpPayCnt.fr3", none, {"USL_CD_JOIN", "RGNTP_ID", "VISUSL_QTTY_CNT", "PRSSL_CNT", "PRSCS_CNT"}, "A01|2|1|1|1"},
      {99, "UslLstR1.fr3", none, {"USL_CD_JOIN", "SM_VISUSL_QTY", "CNT_PRS_CD", "CNT_VISMD_CD", "CNT_PRSCS_CD"}, "A01|5|1||1\nA01|1|1|1|"},
      {34, "PrsCsLstComprPodr.fr3", none, {"PRSCS_CD", "RGN_CD", "INSC_NAME"}, "20|45|Страховая Б"},
      {118, "PrsSlDspRiskLst.fr3", none, {"PRSSL_ID", "E66_CNT", "CNT", "PRSINS_POLICY_NMB", "INSC_NAME"}, "30|1|1|222|Страховая Б"},
      {30, "PrsLstUsl.fr3", insurer("9"), {"PRS_CD", "USL_CDE"}, "1|A01\n1|A01"},
      {30, "PrsLstUsl.fr3", insurer("8"), {"PRS_CD", "USL_CDE"}, ""},
      {33, "PersLstPodr.fr3", none, {"PRSCS_CD", "INSC_NAME"}, "20|Страховая Б"},
      {100, "UslCntDoctTpPay.fr3", none, {"USL_CD_JOIN", "SM_VISUSL_QTY"}, "|\nA01|1"},
      {102, "PrsSrvceBegLst.fr3", none, {"PRS_CD", "INSC_CDE", "PRSINS_POLICY_NMB"}, "1|45001|222\n1|72001|111"},
      {90, "PrsDspVisPlanLst.fr3", none, {"PRS_CD", "INSC_CD", "PRSINS_POLICY_SER", "PRSINS_POLICY_NMB"}, "1|45001|Б|222"},
      {134, "VisCntSluchR1.fr3", none, {"USL_CD_JOIN", "INSC_CD", "PRS_CNT", "PRSSL_CNT", "VISMD_CNT"}, "A01|9|1|1|1"},
  };
  // Taken after SetUp, so it holds the period and no filter. Each case starts from it; otherwise
  // the insurer set for slot 30 would also narrow slot 33 and those after it.
  const TReportPrm base = Prm;
  for (const TCase& c : cases) {
    Prm = base;
    c.Set(Prm);
    const TRepRecordedLink* link = Run(c.Slot, c.Templ);
    // A missing result ends the whole test here, so the slots after it are not run.
    ASSERT_NE(link, nullptr) << c.Slot;
    // The expected text has fields parted by a bar and rows by a line break. For slot 99 the first
    // row is the course with its 5 days, the second the visit with quantity 1, and the count that
    // does not apply to a row is empty.
    EXPECT_EQ(Rows(link, c.Fields), c.Expected) << c.Slot;
  }
  // The risk register counts the case once: no case of two codes.
  Prm = base;
  // The loop ended with slot 134, so slot 118 runs again before its variable is read.
  Run(118, "PrsSlDspRiskLst.fr3");
  EXPECT_EQ(Rec.VariableAnswer("PrsCnt2").toInt(), 0);
}
