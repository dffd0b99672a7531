// Persons by insurer through slots 29 and 30 on a real database: the insured
// on a date (latest policy, attachment or service), the treated patients of
// the registry periods, the sex and age columns and the insurer filter.
#include "RepPrsCntInsCmp.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
class RepPrsCntInsCmpTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    ExecCommitted({
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (1, '72001', 'СМО один', '72')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (2, '72002', 'СМО два', '72')",
        // A woman and a man of 57 on 01.03.2024, a person without a name
        // record, one of another payment type, one neither attached nor served.
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '15.06.1966')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_SRVCE_DT_BEG) VALUES (2, '15.06.1966', '01.01.2020')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (3, '01.01.1990')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (4, '01.01.1990')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (6, '01.01.1990')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'Ж', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (2, 2, 'Б', 'М', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (4, 4, 'Г', 'М', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (6, 6, 'Е', 'М', '01.01.2000')",
        // The woman's older policy with insurer 2 does not count.
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (10, 1, 2, 1, '01.01.2010')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (1, 1, 1, 1, '01.01.2020')",
        // Her paid policy of the same day, of a higher key, leaves her counted.
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (11, 1, 2, 2, '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (2, 2, 1, NULL, '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (3, 3, 2, 1, '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (4, 4, 1, 2, '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (6, 6, 1, 1, '01.01.2020')",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 1, 1, '01.01.2020')",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (3, 3, 1, '01.01.2020')",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (4, 4, 1, '01.01.2020')",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) VALUES (6, 6, 1, '01.01.2020', "
        "'01.01.2023')",
        // Registry rows of institution 5's items: the woman under both
        // insurers, the man under one.
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (1, 5, 202401)",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (2, 5, 202402)",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (3, 5, 202403)",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (4, 5, 202404)",
        "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, TPP_CD, PRS_CD, INSC_CD) VALUES (202401, 1, 1, 1, 1)",
        "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, TPP_CD, PRS_CD, INSC_CD) VALUES (202403, 3, 1, 1, 2)",
        "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, TPP_CD, PRS_CD, INSC_CD) VALUES (202402, 2, 1, 2, 1)",
        "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, TPP_CD, PRS_CD, INSC_CD) VALUES (202404, 4, 1, 2, 2)",
        "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, TPP_CD, PRS_CD, INSC_CD) VALUES (202402, 2, 2, 2, 2)",
    });
    Make();
    Prm.Dt = DateToPrm(QDate(2024, 3, 1));
    Prm.OssidHdIdBeg = 202401;
    Prm.OssidHdIdEnd = 202403;
    Prm.InsCmpIdSet.Set("-1");
    Prm.IsShowPrmDlg = true;
  }
  QStringList Counts() const {
    return Rows({"INSC_ID", "INSC_CD", "INSC_NAME", "CNT_00", "CNT_01", "CNT_02", "CNT_03", "CNT_04", "CNT_05",
                 "CNT_06", "CNT_07", "CNT_08"});
  }
};
}  // namespace

TEST_F(RepPrsCntInsCmpTest, InsuredOnADate) {
  ASSERT_TRUE(Run(29, "PrsCntInsCmp.fr3")) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "Сведения о численности застрахованных лиц на дату: 01.03.2024");
  // The woman of 57 in CNT_08, the man of 57 (no payment type) in CNT_05;
  // the person without sex only in CNT_00, under the insurer of one column.
  EXPECT_EQ(Counts(), (QStringList{"1|72001|СМО один|2|||||1|||1", "2|72002|СМО два|1||||||||"}));
  Prm.InsCmpIdSet.Set("2");
  ASSERT_TRUE(Run(29, "PrsCntInsCmp.fr3"));
  EXPECT_EQ(Counts(), QStringList{"2|72002|СМО два|1||||||||"});
}

TEST_F(RepPrsCntInsCmpTest, TreatedOverRegistryPeriods) {
  ASSERT_TRUE(Run(30, "PrsCntInsCmp.fr3")) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(),
            "Сведения о численности пролеченных пациентов за период: 2024.01 - 2024.03");
  // The woman counts under each of her insurers; ages on 31.03.2024.
  EXPECT_EQ(Counts(), (QStringList{"1|72001|СМО один|2|||||1|||1", "2|72002|СМО два|1||||||||1"}));
  TRepPrsCntInsCmp rep(QString(), Obj->DtMdObj(), 5, 202401, 202403, "-1", 1);
  EXPECT_EQ(rep.AgeDate(), QDate(2024, 3, 31));
  Prm.InsCmpIdSet.Set("1; 2");
  EXPECT_FALSE(Run(30, "PrsCntInsCmp.fr3"));
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Errors.Messages.size(), 1);
}
