// The block rows of layout A: the builder's patient, policy, case and
// service values read from the output dataset, and the fill that writes
// per case its Z rows and then its S rows with their U rows.
#include "DMXML.h"
#include "MsgRecorder.h"
#include "OssidRsltTest.h"
#include "UnDBFPMH.h"
#include "UnRecOMS.h"
#include <tuple>

namespace {
class RecOMS : public OssidRslt {
protected:
  void SetUp() override {
    OssidRslt::SetUp();
    ASSERT_TRUE(Xml.CreateRecDataSet(&Rec)) << Xml.LastError().toStdString();
    Glb->LpuCd = QStringLiteral("510031");
    Glb->RgnCdMain = QStringLiteral("72");
    Head.RgnOkato = QStringLiteral("71000");
    Head.OssidHdIdFrom = 202403;
  }
  // A patient with his name record from 2000.
  void Named(int prsCd, const QString& surname, const QString& name, const QString& patr, const QString& sex,
             const QDate& birth) {
    Fix().Patient(prsCd);
    Fix().Exec(QStringLiteral("UPDATE PERSON SET PRS_DT_BITH = %1 WHERE PRS_CD = %2").arg(SqlDate(birth)).arg(prsCd));
    Fix().Exec(QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                              "PRS_DT_UPDATE) VALUES (NULL, %1, '%2', '%3', '%4', '%5', '01.01.2000')")
                   .arg(prsCd)
                   .arg(surname, name, patr, sex));
  }
  // Builds the output dataset and fills the block rows; false with the error.
  bool Fill(bool layoutB = false) {
    Rec.EmptyDataSet();
    if (!Build()) return false;
    return layoutB ? Module->FillBlockRowsRecFOMSPMH(Ds(), Rec) : Module->FillBlockRowsRecOMS(Ds(), Rec);
  }
  // The value of a column of the S row of the case.
  QString S(int idcase, const char* col) {
    for (Rec.First(); !Rec.Eof(); Rec.Next())
      if (Rec.FieldByName("BLOCK_CD")->AsString() == QLatin1String("S") && Rec.FieldByName("IDCASE")->AsInteger() == idcase)
        return Rec.FieldByName(QLatin1String(col))->AsString();
    ADD_FAILURE() << "no S row of case " << idcase;
    return QString();
  }
  // The values of a column over the rows of the block letter ("*": all), in row order.
  QStringList Col(const char* letter, const char* col) {
    QStringList out;
    for (Rec.First(); !Rec.Eof(); Rec.Next())
      if (qstrcmp(letter, "*") == 0 || Rec.FieldByName("BLOCK_CD")->AsString() == QLatin1String(letter))
        out << Rec.FieldByName(QLatin1String(col))->AsString();
    return out;
  }
  // The value of a column of the Z row of the case.
  QString Z(int idcase, const char* col) {
    for (Rec.First(); !Rec.Eof(); Rec.Next())
      if (Rec.FieldByName("BLOCK_CD")->AsString() == QLatin1String("Z") && Rec.FieldByName("IDCASE")->AsInteger() == idcase)
        return Rec.FieldByName(QLatin1String(col))->AsString();
    ADD_FAILURE() << "no Z row of case " << idcase;
    return QString();
  }
  TDtMdXML Xml;
  TClientDataSet Rec;
};

TEST_F(RecOMS, PatientsNewbornsAndRepresentatives) {
  Named(20, "Орлова", "Анна", "", "Ж", QDate(1990, 1, 1));
  Named(21, "Орлова", "Дочь2", "", "Ж", QDate(2024, 3, 5));  // a newborn twin under 22
  Named(23, "Орлов", "Сын1", "", "М", QDate(2024, 3, 5));
  Named(22, "Орлова", "Мария", "", "Ж", QDate(1995, 1, 1));  // the representative, no patronymic
  Named(24, "Петров", "Петр13", "Петрович", "М", QDate(2024, 2, 4));  // 40 days old on 15.03
  const QDate day(2024, 3, 15);
  Row(20, 50, day, 10, 1, "OSSID_CASE_ID = 1; OSSIDHD_ID = 3");
  Row(21, 50, day, 10, 1, "OSSID_CASE_ID = 2; OSSIDHD_ID = 3; PRS_CD_PAR = 22");
  Row(23, 50, day, 10, 1, "OSSID_CASE_ID = 3; OSSIDHD_ID = 3; PRS_CD_PAR = 22");
  Row(24, 50, day, 10, 1, "OSSID_CASE_ID = 4; OSSIDHD_ID = 3; PRS_CD_PAR = 8");
  Row(7, 50, day, 10, 1, "OSSID_CASE_ID = 5; OSSIDHD_ID = 3");
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  struct Case { int IdCase; const char* Col; const char* Value; };
  for (const Case& c : {Case{1, "DOST", "1"}, Case{1, "OS_SLUCH", "2"}, Case{1, "OT", ""}, Case{1, "W", "2"},
                        Case{2, "NOVOR", "205032402"}, Case{2, "DOST", "1, 2, 3"}, Case{2, "OS_SLUCH", "1, 2"},
                        Case{2, "FAM_P", "ОРЛОВА"}, Case{2, "DOST_P", "1"}, Case{3, "NOVOR", "105032401"},
                        Case{4, "IM", "ПЕТР"}, Case{4, "NOVOR", "0"}, Case{4, "OT", "ПЕТРОВИЧ"}, Case{4, "IM_P", "ИВАН"},
                        Case{5, "FAM", "ЯКОВЛЕВ"}, Case{5, "OS_SLUCH", ""}, Case{5, "SOC", "000"}})
    EXPECT_EQ(Z(c.IdCase, c.Col), QString::fromUtf8(c.Value)) << c.IdCase << " " << c.Col;
  // The children get new patient ids: upper-case texts of 36 characters.
  for (int idcase : {2, 4}) {
    const QString id = Z(idcase, "ID_PAC");
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());
  }
  EXPECT_NE(Z(2, "ID_PAC"), Z(3, "ID_PAC"));
  // Each row written gets its own: the S row of a case another than its Z row.
  EXPECT_EQ(S(2, "ID_PAC").size(), 36);
  EXPECT_NE(S(2, "ID_PAC"), Z(2, "ID_PAC"));
  EXPECT_EQ(S(1, "ID_PAC"), Z(1, "ID_PAC"));
}

TEST_F(RecOMS, PrivilegesAndPolicies) {
  Fix().Exec("INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD) VALUES (1, '508')");
  Fix().Exec("INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD) VALUES (2, '511')");
  Fix().Exec("INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD) VALUES (3, '700')");
  for (int i : {1, 2, 3}) Fix().Exec(QStringLiteral("INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRVLG_ID) VALUES (%1, %1)").arg(i));
  Fix().Policy(101, 8, 1, -1, QDate(2020, 1, 1));
  Fix().Exec("UPDATE PERSINS SET PRSINS_POLICY_NMB = '7200001', PLCYTP_ID = 3 WHERE PRSINS_ID = 101");
  Fix().Exec("INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME) VALUES (14, 'Паспорт')");
  Fix().Exec("UPDATE PERSON SET DCMPRS_ID = 14, PRS_PASP_SER = '7101', PRS_PASP_NMB = '123456', "
             "PRS_PASP_DT = '01.02.2015', PRS_PASP_DESCR = 'УВД'");
  Row(7, 50, cDay, 10, 1, "OSSID_CASE_ID = 1; PRSPRVLG_ID = 1");
  Row(7, 51, cDay, 10, 1, "OSSID_CASE_ID = 2; PRSPRVLG_ID = 2");
  Row(7, 52, cDay, 10, 1, "OSSID_CASE_ID = 3; PRSPRVLG_ID = 3");
  Row(8, 50, cDay, 10, 1, "OSSID_CASE_ID = 4; PRSINS_ID = 101");
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  EXPECT_EQ(Z(1, "SOC"), QStringLiteral("035"));
  EXPECT_EQ(Z(2, "SOC"), QStringLiteral("065"));
  EXPECT_EQ(Z(3, "SOC"), QStringLiteral("000"));
  // No policy in format 0: the placeholder policy of the main region.
  for (const auto& [col, value] : std::vector<std::pair<const char*, QString>>{
           {"VPOLIS", "1"}, {"SPOLIS", "0000"}, {"NPOLIS", "0000"}, {"SMO", "72"}, {"SMO_OK", "71000"}})
    EXPECT_EQ(Z(1, col), value) << col;
  EXPECT_EQ(Z(1, "DOCSER"), QStringLiteral("7101"));
  EXPECT_FALSE(Z(1, "DOCDATE").isEmpty());
  // Policy kind 3 drops the document's date and issuer.
  EXPECT_EQ(Z(4, "VPOLIS"), QStringLiteral("3"));
  EXPECT_EQ(Z(4, "NPOLIS"), QStringLiteral("7200001"));
  EXPECT_EQ(Z(4, "DOCNUM"), QStringLiteral("123456"));
  EXPECT_TRUE(Z(4, "DOCDATE").isEmpty());
  EXPECT_TRUE(Z(4, "DOCORG").isEmpty());
}

TEST_F(RecOMS, CourseDaysAndTheirLimits) {
  Fix().Exec("UPDATE USL SET USLGRP_CD = 1 WHERE USL_CD = 50");
  Fix().Exec("UPDATE USL SET USLGRP_CD = 2 WHERE USL_CD = 51");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG, PRSCSINPTP_ID, USL_ID) VALUES (80, '10.03.2024', 4, 50)");
  Fix().Exec("UPDATE USL SET PYMETH_ID = 33 WHERE USL_CD = 50");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG) VALUES (81, '01.03.2024')");
  const QString same = "OSSID_CASE_ID = 1; PRSCS_CD = 80; DT_BEG = '10.03.2024'; DT_END = '10.03.2024'";
  Row(7, 50, QDate(2024, 3, 10), 10, 1, same);
  for (int d : {1, 3, 3, 8})
    Row(8, 51, QDate(2024, 3, d), 10, 1,
        QStringLiteral("OSSID_CASE_ID = 2; PRSCS_CD = 81; DT_BEG = '01.03.2024'; DT_END = '08.03.2024'; VISUSL_QTY = %1").arg(d));
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  EXPECT_EQ(Z(1, "KD"), QStringLiteral("1"));
  EXPECT_EQ(Z(2, "KD"), QStringLiteral("3"));
  EXPECT_EQ(Z(1, "VB_P"), QStringLiteral("1"));  // a transfer paid by method 33
  EXPECT_EQ(Z(2, "VB_P"), QString());
  // One Z row per row of the case (the two rows of the 3rd merged), the
  // cases in the order of the dataset's index (Андреев first).
  EXPECT_EQ(Col("Z", "IDCASE"), (QStringList{"2", "2", "2", "1"}));
  EXPECT_EQ(Col("S", "IDCASE"), (QStringList{"2", "2", "2", "1"}));
  // Begin after end, and more than 999 bed days.
  Fix().Exec("UPDATE REESTR SET DT_BEG = '11.03.2024' WHERE PRSCS_CD = 80");
  EXPECT_FALSE(Fill());
  EXPECT_EQ(Module->LastError(), QStringLiteral("Proc: TRecOMS.Read (PrsId = 7, Дата начальная больше даты конечной!)"));
  Fix().Exec("UPDATE REESTR SET DT_BEG = '01.01.2021' WHERE PRSCS_CD = 80");
  EXPECT_FALSE(Fill());
  EXPECT_TRUE(Module->LastError().contains(QStringLiteral("Количество койко-дней больше чем 999!")))
      << Module->LastError().toStdString();
}

// The cases are built in parts on several threads: of two failing cases
// the first in row order is reported, with the rows of the cases before it.
TEST_F(RecOMS, TheFirstFailingCaseInRowOrderIsReported) {
  Fix().Exec("UPDATE USL SET USLGRP_CD = 1 WHERE USL_CD = 50");
  for (int i = 1; i <= 30; ++i) {
    Person(100 + i, QStringLiteral("Иванов%1").arg(i, 2, 10, QLatin1Char('0')), QDate(2000, 1, 1));
    Fix().Exec(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG) VALUES (%1, '10.03.2024')").arg(200 + i));
    const bool bad = i == 12 || i == 25;
    Row(100 + i, 50, QDate(2024, 3, 10), 10, 1,
        QStringLiteral("OSSID_CASE_ID = %1; PRSCS_CD = %2; DT_BEG = '%3'; DT_END = '10.03.2024'")
            .arg(i)
            .arg(200 + i)
            .arg(bad ? "11.03.2024" : "10.03.2024"));
  }
  for (int round = 0; round < 5; ++round) {
    EXPECT_FALSE(Fill());
    EXPECT_EQ(Module->LastError(), QStringLiteral("Proc: TRecOMS.Read (PrsId = 112, Дата начальная больше даты конечной!)"));
    EXPECT_EQ(Col("Z", "IDCASE").size(), 11);
  }
}

TEST_F(RecOMS, EmploymentDisabilityMseAndTherapyScheme) {
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3 WHERE USL_CD = 50");
  Fix().Exec("UPDATE USL SET USLGRP_CD = 1 WHERE USL_CD = 51");
  Fix().Exec("INSERT INTO SOCST (SCST_ID, KNDEMPL_CD) VALUES (1, 5)");
  Fix().Exec("INSERT INTO SOCST (SCST_ID, KNDEMPL_CD) VALUES (2, 7)");
  // An ended status and the one valid on the visit date.
  Fix().Exec("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) "
             "VALUES (NULL, 7, 1, '01.01.2020', '31.12.2023')");
  Fix().Exec("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (NULL, 7, 2, '01.01.2024')");
  // A disability begun before the row and one begun on its date.
  Fix().Exec("INSERT INTO PERSINV (PRSINV_ID, PRS_CD, INV_ID, PRSINV_DT_BEG) VALUES (NULL, 7, 1, '01.01.2020')");
  Fix().Exec("INSERT INTO PERSINV (PRSINV_ID, PRS_CD, INV_ID, PRSINV_DT_BEG) VALUES (NULL, 7, 2, '15.03.2024')");
  // A referral to the expert commission in the account's period; patient 8's is outside it.
  Fix().Exec("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_MSE, PRSDIR_DT) VALUES (NULL, 7, 1, '10.03.2024')");
  Fix().Exec("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_MSE, PRSDIR_DT) VALUES (NULL, 8, 1, '10.02.2024')");
  Fix().Exec("INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD) VALUES (4, 'sh0123')");
  // A closed hospital course with result 105: its first diagnosis is DS0.
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG, MDTHRSCH_ID, PRSCS_CLOSED, RSLTOBR_ID) "
             "VALUES (80, '15.03.2024', 4, 1, 105)");
  Fix().Exec("INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (80, 'I210', 1)");
  Fix().Exec("INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (80, 'J180', 1)");
  // The mother's children born in the period: below the norm, premature, of
  // normal weight; and one below the norm born before the period.
  Fix().Exec("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'WEIGHT_BITH_MIN_NORM', '2500')");
  struct Birth { int PrsCd, Weight, Premature; const char* End; };
  for (const Birth& b : {Birth{30, 2100, 0, "15.03.2024"}, Birth{31, 3500, 1, "16.03.2024"},
                         Birth{32, 3400, 0, "15.03.2024"}, Birth{33, 1900, 0, "20.02.2024"}}) {
    Fix().Patient(b.PrsCd);
    Fix().Exec(QStringLiteral("UPDATE PERSON SET PRS_WEIGHT_BITH = %1, PRS_IMMATURE = %2 WHERE PRS_CD = %3")
                   .arg(b.Weight).arg(b.Premature).arg(b.PrsCd));
    Fix().Exec(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_END) VALUES (%1, '%2')").arg(b.PrsCd + 100).arg(b.End));
    Fix().Exec(QStringLiteral("INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, PRSCS_ID_BITH) VALUES (%1, 8, %2)")
                   .arg(b.PrsCd).arg(b.PrsCd + 100));
  }
  Head.DtBeg = QDate(2024, 3, 1);
  Head.DtEnd = QDate(2024, 3, 31);
  Row(7, 50, cDay, 10, 1, "OSSID_CASE_ID = 1");
  Row(8, 50, cDay, 10, 1, "OSSID_CASE_ID = 2");
  Row(8, 51, cDay, 10, 1, "OSSID_CASE_ID = 3; PRSCS_CD = 80");
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  for (const auto& [col, v7, v8] : std::vector<std::tuple<const char*, QString, QString>>{
           {"VZ", "7", ""}, {"INV", "2", ""}})
    EXPECT_EQ(std::make_pair(Z(1, col), Z(2, col)), std::make_pair(v7, v8)) << col;
  EXPECT_EQ(S(1, "MSE"), QStringLiteral("1"));
  EXPECT_EQ(S(2, "MSE"), QString());
  EXPECT_EQ(S(3, "DS0"), QStringLiteral("I21.0"));
  EXPECT_EQ(S(2, "DS0"), QString());
  EXPECT_EQ(Z(3, "VNOV_M"), QStringLiteral("2100, 3500"));
  // The older layout reads the disability and the referral alike.
  ASSERT_TRUE(Fill(true)) << Module->LastError().toStdString();
  EXPECT_EQ(std::make_pair(S(1, "INV"), S(1, "MSE")), std::make_pair(QStringLiteral("2"), QStringLiteral("1")));
  EXPECT_EQ(std::make_pair(S(2, "INV"), S(2, "MSE")), std::make_pair(QString(), QString()));
  // The therapy scheme of the course, read by the builder.
  TRecOMSLookups lk(Module.get());
  TRecOMS rec(DtMdObj(), lk);
  At(8, 51);
  ASSERT_TRUE(rec.Read(Ds(), Head, 3)) << rec.LastError().toStdString();
  EXPECT_EQ(rec.Values().value("CRIT").toString(), QStringLiteral("sh0123"));
}

TEST_F(RecOMS, CourseServicesPricedAndOneUPerOperation) {
  Fix().Exec("UPDATE USL SET USLGRP_CD = 1, USL_CD_EXT = 'st01' WHERE USL_CD = 50");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, CSG_ID, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (80, 9, '01.03.2024', '05.03.2024')");
  Fix().Coeff(9, 50, QDate(2024, 1, 1), QDate(), 0.5);
  Fix().Exec("UPDATE CLINSTATGRPCOEFF SET CSGCF_BZTSZ = 30000");
  // Two difficulty coefficients of the course, stored out of number order.
  Fix().Exec("INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB) VALUES (9, 'st01.001')");
  Fix().Exec("INSERT INTO COEFFDIFFTREAT2 (CFDFTR2_ID, CFDFTR2_NMB, CFDFTR2_VAL) VALUES (1, 'sl007', 0.2)");
  Fix().Exec("INSERT INTO COEFFDIFFTREAT2 (CFDFTR2_ID, CFDFTR2_NMB, CFDFTR2_VAL) VALUES (2, 'sl003', 1.05)");
  for (int cf : {1, 2}) Fix().Exec(QStringLiteral("INSERT INTO PERSCURSCFDFTR2 (CFDFTR2_ID, PRSCS_ID) VALUES (%1, 80)").arg(cf));
  for (const auto& [id, oper, main] : std::vector<std::tuple<int, int, int>>{{1, 3, 0}, {2, 1, 1}, {3, 2, 0}})
    Fix().Exec(QStringLiteral("INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID, PRSCSOP_MAIN, PRSCSOP_DT_BEG, "
                              "PRSCSOP_CNT) VALUES (%1, 80, %2, %3, '0%1.03.2024', 2)")
                   .arg(id).arg(oper).arg(main));
  // An oncology record ends a suspicion with the course.
  Fix().Exec("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_ONCSUSP_END, SPCOCCUR_DT_BEG) "
             "VALUES (1, '7', 1, '01.01.2024')");
  Fix().Exec("INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSCS_ONCSUSP_END_ID) VALUES (1, 7, 80)");
  Row(7, 50, QDate(2024, 3, 1), 1500, 1,
      "OSSID_CASE_ID = 1; PRSCS_CD = 80; USLPR_PRICE = 1500; CFDFTR_VAL = 0.1; OSSID_PAY_CF = 1; "
      "DT_BEG = '01.03.2024'; DT_END = '05.03.2024'");
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  EXPECT_EQ(Col("S", "OS_T002"), QStringList{"7"});
  // 1500 + 30000 x 0.5 x 0.1; the main operation first, the others unpriced.
  EXPECT_EQ(Col("U", "TARIF"), (QStringList{"3000", "", ""}));
  EXPECT_EQ(Col("U", "SUMV"), (QStringList{"3000", "0", "0"}));
  EXPECT_EQ(Col("U", "VID_VME"), (QStringList{"A16.01", "A16.03", "A16.02"}));
  EXPECT_EQ(Col("U", "KOL_USL"), (QStringList{"1", "2", "2"}));
  EXPECT_EQ(Col("U", "REC_NMB"), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(Col("S", "SUM_M"), QStringList{"3000"});
  EXPECT_EQ(Col("U", "IDDOKT").size(), 3);
  EXPECT_EQ(Col("S", "SL_KOEF"), QStringList{"sl003/1.05000, sl007/0.20000"});
  EXPECT_EQ(Col("S", "SL_K"), QStringList{"1"});
}

TEST_F(RecOMS, CaseVisitWithMobileTeam) {
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3 WHERE USL_CD = 50");
  Fix().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG, PRSSL_MOBILE) VALUES (70, '01.03.2024', 1)");
  // The case's visit services: the closing one and an open one before it.
  Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (1, '15.03.2024')");
  Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (2, '11.03.2024')");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID, PRSSL_CLOSED, VISUSL_IN_OSSID, OPER_ID) "
             "VALUES (1, 1, 50, 70, 1, 1, 1)");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID, PRSSL_CLOSED, VISUSL_IN_OSSID, OPER_ID) "
             "VALUES (2, 2, 50, 70, 0, 1, 2)");
  Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (1, 1, 'A011', 2, 3)");
  Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (2, 1, 'J06', 1, 1)");
  // The pillow service adds its special-occurrence code after a comma.
  Fix().Exec("UPDATE USL SET USL_IS_PODUSH = 1");
  Fix().Exec("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_PODUSH, SPCOCCUR_DT_BEG) VALUES (1, '5', 1, '01.01.2024')");
  // An oncology record ends a suspicion with the case; one naming Андреев's
  // visit service also names a case and counts for neither, one naming it
  // alone ends his suspicion.
  Fix().Exec("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_ONCSUSP_END, SPCOCCUR_DT_BEG) "
             "VALUES (2, '7', 1, '01.01.2024')");
  Fix().Exec("INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSSL_ONCSUSP_END_ID) VALUES (1, 7, 70)");
  Fix().Exec("INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, VISUSL_ONCSUSP_END_ID, PRSSL_ONCSUSP_END_ID) VALUES (2, 8, 3, 71)");
  Fix().Exec("INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, VISUSL_ONCSUSP_END_ID) VALUES (3, 8, 3)");
  Row(7, 50, cDay, 333.33, 1,
      "OSSID_CASE_ID = 1; PRSSL_ID = 70; USLPR_PRICE = 333.33; VISUSL_QTY = 1; PRSDSP_STATE = 2; SPCOCCUR_CD_SET = '1'");
  // Андреев's single visit service.
  Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (3, '15.03.2024')");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (3, 3, 50)");
  Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (3, 3, 'J06', 1)");
  Row(8, 50, cDay, 10, 1, "OSSID_CASE_ID = 2; USLPR_PRICE = 10; VISUSL_ID = 3; OSSID_UET_CF = 1");
  Head.FmtOutId = 4;
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  // Андреев's single visit, then the case: the closing service priced with
  // the mobile team, the open one unpriced.
  EXPECT_EQ(Col("U", "NPL_CF"), (QStringList{"", "1.05", ""}));
  EXPECT_EQ(Col("U", "SUMV"), (QStringList{"10", "350", "0"}));  // 333.33 x 1.05 = 349.9965
  EXPECT_EQ(Col("U", "VID_VME"), (QStringList{"", "A16.01", "A16.02"}));
  EXPECT_EQ(Col("U", "REC_NMB"), (QStringList{"1", "1", "2"}));
  EXPECT_EQ(Col("S", "SUM_M"), (QStringList{"10", "350"}));
  EXPECT_EQ(Col("S", "PR_D_N"), (QStringList{"3", "2"}));
  EXPECT_EQ(Col("S", "DS2_N"), (QStringList{"", "A01.1//2"}));
  EXPECT_EQ(Col("S", "DS1_PR"), (QStringList{"", "1"}));  // the closed case's main diagnosis
  EXPECT_EQ(Col("S", "OS_T002"), (QStringList{"5,7", "1,5,7"}));
  EXPECT_EQ(Col("S", "KP"), (QStringList{"1", "1"}));
  EXPECT_EQ(Z(1, "VBR"), QStringLiteral("1"));
  EXPECT_EQ(Z(1, "YEAR"), QStringLiteral("2024"));
  EXPECT_EQ(Z(1, "MONTH"), QStringLiteral("3"));
}

TEST_F(RecOMS, LayoutBPatientsPoliciesAndHead) {
  Named(21, "Орлова", "Дочь2", "", "Ж", QDate(2024, 1, 7));
  Named(22, "Орлова", "Мария", "Ивановна", "Ж", QDate(1995, 1, 1));
  Named(24, "Петров", "Петр1", "", "М", QDate(2024, 2, 14));  // 30 days on 15.03
  Fix().Exec("UPDATE USL SET USL_CD_EXT = 'B01.1', USL_CD_MIAC = 'M50' WHERE USL_CD = 50");
  Fix().Exec("UPDATE USL SET USL_CD_EXT = 'B01.2' WHERE USL_CD = 51");
  // The visit services 5 (service 51) and 6 (service 50) with their main diagnoses.
  for (const auto& [v, usl] : std::vector<std::pair<int, int>>{{5, 51}, {6, 50}}) {
    Fix().Exec(QStringLiteral("INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (%1, '15.03.2024')").arg(v));
    Fix().Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (%1, %1, %2)").arg(v).arg(usl));
    Fix().Exec(QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (%1, %1, 'J06', 1)").arg(v));
  }
  Row(21, 50, QDate(2024, 1, 10), 10, 1, "OSSID_CASE_ID = 1; OSSIDHD_ID = 3; PRS_CD_PAR = 22; DT_BEG = '10.01.2024'");
  Row(24, 51, cDay, 10, 1, "OSSID_CASE_ID = 2; OSSIDHD_ID = 3; PRS_CD_PAR = 22; VISUSL_ID = 5");
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3");
  for (const int fmt : {0, 4}) {
    Head.FmtOutId = fmt;
    ASSERT_TRUE(Fill(true)) << Module->LastError().toStdString();
    EXPECT_TRUE(Col("Z", "IDCASE").isEmpty());
    EXPECT_EQ(S(1, "NOVOR"), QStringLiteral("207012402"));
    EXPECT_EQ(S(1, "DOST"), QStringLiteral("1, 2, 3"));
    EXPECT_EQ(S(1, "OS_SLUCH"), QStringLiteral("1"));  // two children of one representative with a patronymic
    EXPECT_EQ(S(2, "NOVOR"), QStringLiteral("0"));
    EXPECT_EQ(S(2, "IM"), QStringLiteral("ПЕТР"));
    EXPECT_EQ(S(2, "ID_PAC").size(), 36);
    EXPECT_EQ(S(1, "YEAR"), QStringLiteral("2024"));
    EXPECT_EQ(S(1, "MONTH"), QStringLiteral("3"));
    // No policy data: the placeholder in format 0, nothing in format 4.
    EXPECT_EQ(S(1, "SPOLIS"), fmt == 0 ? QStringLiteral("0000") : QString());
    EXPECT_EQ(S(1, "SMO"), fmt == 0 ? QStringLiteral("72") : QString());
    // The regional code first; a row without case or visit service has no service.
    EXPECT_EQ(S(2, "CODE_USL"), QStringLiteral("B01.2"));
    EXPECT_TRUE(S(1, "SL_ID").isEmpty());
    EXPECT_TRUE(S(1, "IDDOKT").isEmpty());
    EXPECT_EQ(S(1, "SUM_M"), QStringLiteral("0"));
  }
  Fix().Exec("UPDATE REESTR SET VISUSL_ID = 6 WHERE OSSID_CASE_ID = 1");
  ASSERT_TRUE(Fill(true)) << Module->LastError().toStdString();
  EXPECT_EQ(S(1, "CODE_USL"), QStringLiteral("M50"));
  EXPECT_EQ(S(1, "IDDOKT"), QStringLiteral("510031 00000000"));
  EXPECT_TRUE(S(1, "PRVS").isEmpty());  // no specialty: empty, never -1
}

TEST_F(RecOMS, LayoutBCourseOperationsAndMobileTeam) {
  Fix().Exec("UPDATE USL SET USLGRP_CD = 1 WHERE USL_CD = 50");
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3 WHERE USL_CD = 51");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG) VALUES (80, '01.03.2024')");
  for (const auto& [id, oper, main] : std::vector<std::tuple<int, int, int>>{{1, 3, 0}, {2, 1, 1}, {3, 2, 0}})
    Fix().Exec(QStringLiteral("INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID, PRSCSOP_MAIN, PRSCSOP_DT_BEG, "
                              "PRSCSOP_CNT) VALUES (%1, 80, %2, %3, '0%1.03.2024', 2)")
                   .arg(id).arg(oper).arg(main));
  Row(7, 50, QDate(2024, 3, 1), 2500, 1, "OSSID_CASE_ID = 1; PRSCS_CD = 80; USLPR_PRICE = 2500");
  // A case priced by case with a mobile team: the closing visit and two more.
  Fix().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG, PRSSL_MOBILE) VALUES (70, '01.03.2024', 1)");
  for (int v : {1, 2, 3}) {
    Fix().Exec(QStringLiteral("INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (%1, '0%1.03.2024')").arg(v));
    Fix().Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID, PRSSL_CLOSED, VISUSL_IN_OSSID, "
                              "VISUSL_QTY, VISUSL_CNT) VALUES (%1, %1, 51, 70, %2, 1, 1, 1)")
                   .arg(v).arg(v == 3 ? 1 : 0));
  }
  Row(8, 51, QDate(2024, 3, 3), 333.33, 1, "OSSID_CASE_ID = 2; PRSSL_ID = 70; USLPR_PRICE = 333.33");
  Head.FmtOutId = 4;
  ASSERT_TRUE(Fill(true)) << Module->LastError().toStdString();
  // One S row with the first operation and the course sum, a U row for each further one.
  EXPECT_EQ(S(1, "SUM_M"), QStringLiteral("2500"));
  EXPECT_EQ(S(1, "KOL_USL"), QStringLiteral("1"));
  EXPECT_EQ(S(1, "VID_VME"), QStringLiteral("A16.01"));
  EXPECT_EQ(S(2, "SUMV"), QStringLiteral("350"));  // 333.33 x 1.05
  EXPECT_EQ(S(2, "NPL_CF"), QStringLiteral("1.05"));
  EXPECT_EQ(S(2, "VBR"), QStringLiteral("1"));
  EXPECT_EQ(Col("U", "SUMV"), (QStringList{"0", "0", "0", "0"}));
  // Rows in the dataset's order: Андреев's case visits, then Яковлев's operations.
  EXPECT_EQ(Col("U", "VID_VME"), (QStringList{"", "", "A16.03", "A16.02"}));
  EXPECT_EQ(Col("U", "KOL_USL"), (QStringList{"1", "1", "2", "2"}));
  EXPECT_EQ(Col("U", "TARIF"), (QStringList{"", "", "", ""}));
}

// The tables of a visit's COVID drug therapy: a scheme of group 3 that
// requires the named drug, and one of group 4 that does not.
void CovidSchemes(TRegistryFixture fix) {
  fix.Exec("INSERT INTO DRUGGRP (DRGGRP_ID, DRGGRP_CD, DRGGRP_MNN_REQ) VALUES (1, 3, 1)");
  fix.Exec("INSERT INTO DRUGGRP (DRGGRP_ID, DRGGRP_CD, DRGGRP_MNN_REQ) VALUES (2, 4, 0)");
  fix.Exec("INSERT INTO DRUGGRPSCH (DRGGRPSCH_ID, DGRSVRT_CD, SCH_CD, DRGGRP_ID) VALUES (1, 1, 2, 1)");
  fix.Exec("INSERT INTO DRUGGRPSCH (DRGGRPSCH_ID, DGRSVRT_CD, SCH_CD, DRGGRP_ID) VALUES (2, 2, 1, 2)");
  fix.Exec("INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD) VALUES (1, '004512')");
  fix.Exec("INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD) VALUES (1, '111')");
  fix.Exec("INSERT INTO METHINJ (MTHINJ_ID, MTHINJ_CD) VALUES (1, 2)");
}

TEST_F(RecOMS, SingleVisitWithSubServicesAndCovidDrugs) {
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3, USL_CD_EXT = 'B01.1' WHERE USL_CD = 50");
  for (const auto& [id, cd] : std::vector<std::pair<int, const char*>>{{4, "C03"}, {5, "A01"}, {6, "B02"}})
    Fix().Exec(QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (%1, '%2')").arg(id).arg(cd));
  Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT, VISMD_WEIGHT, PRFMD_ID) VALUES (1, '15.03.2024', 71.5, 97)");
  // The service (2 x 1 units, 1.5 UET) and its sub-services, stored out of code order.
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, OPER_ID, VISUSL_QTY, VISUSL_CNT, VISUSL_UET_CNT, "
             "VISUSL_UET_QTTY, VISUSL_TOOTH_NMB) VALUES (1, 1, 50, 4, 2, 1, 1, 1.5, 11)");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, VISUSL_ID_PAR, OPER_ID, VISUSL_UET_CNT, VISUSL_UET_QTTY, "
             "VISUSL_TOOTH_NMB) VALUES (2, 1, 1, 6, 2, 0.5, 12)");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, VISUSL_ID_PAR, OPER_ID, VISUSL_UET_CNT, VISUSL_UET_QTTY, "
             "VISUSL_TOOTH_NMB) VALUES (3, 1, 1, 5, 1, 0.25, 13)");
  Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (1, 1, 'K021', 1)");
  CovidSchemes(Fix());
  // Two injections in the visit, the later one stored first.
  Fix().Exec("INSERT INTO DRUGCOVID (DRGCVD_ID, VISMD_ID, DRGGRPSCH_ID, DRGCVD_DT_INJ) VALUES (2, 1, 2, '15.03.2024')");
  Fix().Exec("INSERT INTO DRUGCOVID (DRGCVD_ID, VISMD_ID, DRGGRPSCH_ID, DRGCVD_DT_INJ, MDPREP_ID, SIZE_ID, DRGCVD_DOSE, "
             "MTHINJ_ID, DRGCVD_CNT_INJ) VALUES (1, 1, 1, '14.03.2024', 1, 1, 2.5, 1, 2)");
  Row(7, 50, cDay, 100, 1, "VISUSL_ID = 1; VISMD_CD = 1; OSSID_UET_CF = 1; OSSID_UET_QTTY = 2.75; USLPR_PRICE = 100");
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  // The service with the codes of the service and its sub-services, then
  // the sub-services by operation code, unpriced (not priced by work).
  EXPECT_EQ(Col("U", "OPERCDSET"), (QStringList{"C03,A01,B02", "", ""}));
  EXPECT_EQ(Col("U", "VID_VME"), (QStringList{"C03", "A01", "B02"}));
  EXPECT_EQ(Col("U", "KOL_UET"), (QStringList{"2.75", "0.25", "1"}));
  EXPECT_EQ(Col("U", "TOOTHNMB"), (QStringList{"11", "13", "12"}));
  EXPECT_EQ(Col("U", "KOL_USL"), (QStringList{"2", "2", "2"}));
  EXPECT_EQ(Col("U", "TARIF"), (QStringList{"100", "", ""}));
  EXPECT_EQ(Col("U", "SUMV"), (QStringList{"200", "0", "0"}));
  EXPECT_EQ(Col("U", "DS1"), (QStringList{"K02.1", "K02.1", "K02.1"}));
  EXPECT_EQ(Col("U", "PROFIL"), (QStringList{"97", "97", "97"}));
  EXPECT_EQ(Col("S", "SUM_M"), QStringList{"200"});
  EXPECT_EQ(Col("S", "ED_COL"), QStringList{"1"});  // units count only when priced by work
  // The drug rows in injection-date order, the named drug only where the group requires it.
  EXPECT_EQ(Col("D", "DATA_INJ"), (QStringList{"14.03.2024", "15.03.2024"}));
  EXPECT_EQ(Col("D", "CODE_SH"), (QStringList{"1-2-3", "2-1-4"}));
  EXPECT_EQ(Col("D", "REGNUM"), (QStringList{"004512", ""}));
  EXPECT_EQ(Col("D", "ED_IZM"), (QStringList{"111", ""}));
  EXPECT_EQ(Col("D", "DOSE_INJ"), (QStringList{"2.5", ""}));
  EXPECT_EQ(Col("D", "METHOD_INJ"), (QStringList{"2", ""}));
  EXPECT_EQ(Col("D", "COL_INJ"), (QStringList{"2", ""}));
  EXPECT_EQ(Col("S", "WEI"), QStringList{"71.5"});
  // Row order: Z, S, its D rows, then its U rows.
  EXPECT_EQ(Col("*", "BLOCK_CD"), (QStringList{"Z", "S", "D", "D", "U", "U", "U"}));
  // Priced by work: the service and the sub-services at the price per UET.
  Fix().Exec("UPDATE USL SET USL_CALC_FOR_WORK = 1 WHERE USL_CD = 50");
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  EXPECT_EQ(Col("U", "TARIF"), (QStringList{"275", "25", "100"}));
  EXPECT_EQ(Col("U", "SUMV"), (QStringList{"275", "25", "100"}));
  EXPECT_EQ(Col("S", "SUM_M"), QStringList{"400"});
  EXPECT_EQ(Col("S", "ED_COL"), QStringList{"6"});
  // A visit service without its main diagnosis is none.
  Fix().Exec("UPDATE VISITDS SET DSTP_CD = 2");
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  EXPECT_TRUE(Col("U", "IDSERV").isEmpty());
}

TEST_F(RecOMS, CaseServicesByUetAndPrescriptions) {
  // The row's price is the service's sum (300), its registry price 120.
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3 WHERE USL_CD = 50");
  Fix().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG) VALUES (70, '01.03.2024')");
  Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT, VISMD_WEIGHT) VALUES (1, '15.03.2024', 70)");
  Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT, VISMD_WEIGHT) VALUES (2, '11.03.2024', 72)");
  // The closing service of 2 UET and an open one of 0.5 UET.
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID, PRSSL_CLOSED, VISUSL_IN_OSSID, VISUSL_QTY, "
             "VISUSL_UET_CNT, VISUSL_UET_QTTY) VALUES (1, 1, 50, 70, 1, 1, 1, 1, 2)");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID, PRSSL_CLOSED, VISUSL_IN_OSSID, VISUSL_QTY, "
             "VISUSL_UET_CNT, VISUSL_UET_QTTY) VALUES (2, 2, 50, 70, 0, 1, 1, 1, 0.5)");
  CovidSchemes(Fix());
  Fix().Exec("INSERT INTO DRUGCOVID (DRGCVD_ID, VISMD_ID, DRGGRPSCH_ID, DRGCVD_DT_INJ) VALUES (1, 1, 2, '15.03.2024')");
  // Two prescriptions of the case; the second's staff set has a main doctor of specialty 27.
  Fix().Exec("INSERT INTO LPU (LPU_ID, LPU_CD) VALUES (90, '510099')");
  Fix().Exec("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSDIR_NMB, LPU_ID_TO, OPER_ID, DIRKND_ID) "
             "VALUES (60, 7, '16.03.2024', 'Н-1', 90, 2, 3)");
  Fix().Exec("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT) VALUES (61, 7, '17.03.2024')");
  Fix().Exec("INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021) VALUES (5, 27)");
  Fix().Exec("INSERT INTO DOCT (DOCT_ID, DOCT_CD) VALUES (5, '77')");
  Fix().Exec("INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (5, 5, 5)");
  Fix().Exec("INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (40, 5, 1)");
  Fix().Exec("INSERT INTO PERSSLDIR (PRSSLDIR_ID, PRSSL_ID, PRSDIR_ID, NZN_ID, MTHDGNSTD_ID, PRFMD_ID, PRFBD_ID) "
             "VALUES (1, 70, 60, 3, 2, 97, 12)");
  Fix().Exec("INSERT INTO PERSSLDIR (PRSSLDIR_ID, PRSSL_ID, PRSDIR_ID, NZN_ID, MDPRSSET_ID, MDSPC_ID) "
             "VALUES (2, 70, 61, 1, 40, 5)");
  Row(7, 50, cDay, 300, 1, "PRSSL_ID = 70; USLPR_PRICE = 120; CLCR_CD = 3; OSSID_UET_CF = 1.5; OSSID_UET_QTTY = 2.5");
  Head.FmtOutId = 4;
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  // Not priced by work: the row's price x quantity x UET coefficient for each.
  EXPECT_EQ(Col("U", "KOL_UET"), (QStringList{"2", "0.5"}));
  EXPECT_EQ(Col("U", "TARIF"), (QStringList{"300", "300"}));
  EXPECT_EQ(Col("U", "SUMV"), (QStringList{"450", "450"}));
  EXPECT_EQ(Col("S", "SUM_M"), QStringList{"900"});
  EXPECT_EQ(Col("S", "WEI"), QStringList{"72"});  // the largest visit weight of the case
  EXPECT_EQ(Col("D", "CODE_SH"), QStringList{"2-1-4"});
  // The prescriptions after the services.
  EXPECT_EQ(Col("*", "BLOCK_CD"), (QStringList{"Z", "S", "D", "U", "U", "N", "N"}));
  EXPECT_EQ(Col("N", "NAZ_R"), (QStringList{"3", "1"}));
  EXPECT_EQ(Col("N", "NAZ_IDDOKT"), (QStringList{"", "27"}));
  EXPECT_EQ(Col("N", "NAZ_V"), (QStringList{"2", ""}));
  EXPECT_EQ(Col("N", "NAPR_USL"), (QStringList{"A16.02", ""}));
  EXPECT_EQ(Col("N", "NAPR_DATE"), (QStringList{"16.03.2024", "17.03.2024"}));
  EXPECT_EQ(Col("N", "NAPR_NUM"), (QStringList{"Н-1", ""}));
  EXPECT_EQ(Col("N", "NAPR_MO"), (QStringList{"510099", ""}));
  EXPECT_EQ(Col("N", "NAZ_PMP"), (QStringList{"97", ""}));
  EXPECT_EQ(Col("N", "NAZ_PK"), (QStringList{"12", ""}));
  EXPECT_EQ(Col("N", "SL_ID"), Col("S", "SL_ID") + Col("S", "SL_ID"));
  // Priced by work: the closing one at the row's price, the other at the
  // registry price, each per UET; the units are the quantities.
  Fix().Exec("UPDATE USL SET USL_CALC_FOR_WORK = 1 WHERE USL_CD = 50");
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  EXPECT_EQ(Col("U", "SUMV"), (QStringList{"600", "60"}));
  EXPECT_EQ(Col("S", "SUM_M"), QStringList{"660"});
  EXPECT_EQ(Col("S", "ED_COL"), QStringList{"2"});
  // Layout B: the referrals with the specialty of the referral itself.
  ASSERT_TRUE(Fill(true)) << Module->LastError().toStdString();
  EXPECT_EQ(Col("N", "NAZ_SP"), (QStringList{"", "27"}));
  EXPECT_EQ(Col("N", "NAPR_MO"), (QStringList{"510099", ""}));
  Head.FmtOutId = 0;
  ASSERT_TRUE(Fill(true)) << Module->LastError().toStdString();
  EXPECT_TRUE(Col("N", "NAZ_R").isEmpty());
}

TEST_F(RecOMS, CompanionAndPrematureNewborn) {
  // A course with coefficient sl002: the accompanying person stands as the representative.
  Fix().Exec("UPDATE USL SET USLGRP_CD = 1 WHERE USL_CD = 50");
  Named(40, "Смирнова", "Ольга", "Петровна", "Ж", QDate(1985, 6, 1));
  Fix().Exec("INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB) VALUES (9, 'st01.001')");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG, PRS_ID_PAR, CSG_ID) VALUES (80, '01.03.2024', 40, 9)");
  Fix().Exec("INSERT INTO COEFFDIFFTREAT2 (CFDFTR2_ID, CFDFTR2_NMB, CFDFTR2_VAL) VALUES (1, 'sl002', 0.2)");
  Fix().Exec("INSERT INTO PERSCURSCFDFTR2 (CFDFTR2_ID, PRSCS_ID) VALUES (1, 80)");
  Row(7, 50, QDate(2024, 3, 1), 1000, 1, "OSSID_CASE_ID = 1; PRSCS_CD = 80");
  // A premature newborn below the norm, and one of normal weight.
  Fix().Exec("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'WEIGHT_BITH_MIN_NORM', '2500')");
  Named(21, "Орлова", "Дочь", "", "Ж", QDate(2024, 3, 10));
  Named(23, "Орлов", "Сын", "", "М", QDate(2024, 3, 10));
  Named(22, "Орлова", "Мария", "Ивановна", "Ж", QDate(1995, 1, 1));
  Fix().Exec("UPDATE PERSON SET PRS_WEIGHT_BITH = 2100, PRS_IMMATURE = 1 WHERE PRS_CD = 21");
  Fix().Exec("UPDATE PERSON SET PRS_WEIGHT_BITH = 3100, PRS_IMMATURE = 1 WHERE PRS_CD = 23");
  Row(21, 51, cDay, 10, 1, "OSSID_CASE_ID = 2; PRS_CD_PAR = 22");
  Row(23, 51, cDay, 10, 1, "OSSID_CASE_ID = 3; PRS_CD_PAR = 22");
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  EXPECT_EQ(Z(1, "FAM_P"), QStringLiteral("СМИРНОВА"));
  EXPECT_EQ(Z(1, "IM_P"), QStringLiteral("ОЛЬГА"));
  EXPECT_EQ(Z(1, "W_P"), QStringLiteral("2"));
  EXPECT_EQ(Z(1, "DR_P"), QStringLiteral("01.06.1985"));
  EXPECT_EQ(Z(2, "VNOV_D"), QStringLiteral("2100"));
  EXPECT_EQ(Z(3, "VNOV_D"), QString());
  ASSERT_TRUE(Fill(true)) << Module->LastError().toStdString();
  EXPECT_EQ(S(2, "VNOV_D"), QStringLiteral("2100"));
  // Another coefficient: no accompanying person.
  Fix().Exec("UPDATE COEFFDIFFTREAT2 SET CFDFTR2_NMB = 'sl003'");
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  EXPECT_EQ(Z(1, "FAM_P"), QString());
}

TEST_F(RecOMS, LayoutBDispensaryStateCourseValuesAndVisitStaff) {
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3 WHERE USL_CD = 50");
  Fix().Exec("UPDATE USL SET USLGRP_CD = 1 WHERE USL_CD = 51");
  // Patient 7's observations: I10 opened 01.03 and still open; J45 (similar
  // to J45.9 stored as J459) opened in 2023 and ended with cause 1.
  Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT, PRS_CD) VALUES (10, '01.03.2024', 7)");
  Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT, PRS_CD) VALUES (11, '01.02.2023', 7)");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (10, 10)");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (11, 11)");
  Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (10, 10, 'I10', 1)");
  Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (11, 11, 'J45', 1)");
  Fix().Exec("INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('J459', 'J45')");
  Fix().Exec("INSERT INTO DISPCAUSE (DSPCS_CD) VALUES (1)");
  Fix().Exec("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 7, 10)");
  Fix().Exec("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END, DSPCS_CD) VALUES (2, 7, 11, 10, 1)");
  Row(7, 50, QDate(2024, 3, 1), 10, 1, "OSSID_CASE_ID = 1; DSUN_CD = 'I10'");
  Row(7, 50, QDate(2024, 3, 5), 10, 1, "OSSID_CASE_ID = 2; DSUN_CD = 'I10'");
  Row(7, 50, QDate(2024, 3, 6), 10, 1, "OSSID_CASE_ID = 3; DSUN_CD = 'J459'");
  Row(8, 50, QDate(2024, 3, 6), 10, 1, "OSSID_CASE_ID = 4; DSUN_CD = 'I10'");
  // A closed hospital course with result 105 and a therapy scheme; a course
  // with a dispensary flag and no observation.
  Fix().Exec("INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD) VALUES (4, 'sh0123')");
  Fix().Exec("INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB) VALUES (9, 'st01.001')");
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG, MDTHRSCH_ID, PRSCS_DSP_EXISTS, CSG_ID) "
             "VALUES (80, '15.03.2024', 4, 1, 9)");
  Fix().Exec("INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (80, 'I210', 1)");
  Row(8, 51, cDay, 10, 1, "OSSID_CASE_ID = 5; PRSCS_CD = 80; RSLTOBR_ID = 105; DSUN_CD = 'I21'");
  ASSERT_TRUE(Fill(true)) << Module->LastError().toStdString();
  struct Case { int IdCase; const char* Col; const char* Value; };
  for (const Case& c : {Case{1, "DN", "2"}, Case{2, "DN", "1"}, Case{3, "DN", "4"}, Case{4, "DN", ""}, Case{5, "DN", "1"},
                        Case{5, "DS0", "I21.0"}, Case{5, "CRIT", "sh0123"}, Case{1, "DS0", ""}})
    EXPECT_EQ(S(c.IdCase, c.Col), QString::fromUtf8(c.Value)) << c.IdCase << " " << c.Col;
}

TEST_F(RecOMS, LayoutBVisitStaffAndCasePricedByWork) {
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3, USL_CD_EXT = 'B01.1' WHERE USL_CD = 50");
  // Visit 1's staff set has a main doctor (specialty 27, code 77) in department 3.
  Fix().Exec("INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021) VALUES (5, 27)");
  Fix().Exec("INSERT INTO DOCT (DOCT_ID, DOCT_CD) VALUES (5, '77')");
  Fix().Exec("INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (5, 5, 5)");
  Fix().Exec("INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (40, 5, 1)");
  Fix().Exec("INSERT INTO PODR (PODR_ID, PODR_LIC_CD) VALUES (3, 'L3')");
  Fix().Exec("INSERT INTO VISITMED (VISMD_CD, VIS_DT, MDPRSSET_ID, PODR_ID, PRFMD_ID) VALUES (1, '15.03.2024', 40, 3, 97)");
  Fix().Exec("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, OPER_ID, VISUSL_QTY, VISUSL_CNT) VALUES (1, 1, 50, 1, 2, 1)");
  Fix().Exec("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (1, 1, 'K021', 1)");
  Row(7, 50, cDay, 100, 1, "OSSID_CASE_ID = 1; VISUSL_ID = 1; VISMD_CD = 1; USLPR_PRICE = 100");
  // A case priced by work: the visit services with an operation, each priced.
  Fix().Exec("INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG) VALUES (70, '01.03.2024')");
  for (int v : {2, 3, 4}) {
    Fix().Exec(QStringLiteral("INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (%1, '0%1.03.2024')").arg(v));
    Fix().Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID, PRSSL_CLOSED, VISUSL_IN_OSSID, "
                              "VISUSL_QTY, VISUSL_CNT, OPER_ID) VALUES (%1, %1, 51, 70, %2, 1, 1, 1, %3)")
                   .arg(v).arg(v == 4 ? 1 : 0).arg(v == 3 ? QStringLiteral("NULL") : QString::number(v - 1)));
  }
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3, USL_CALC_FOR_WORK = 1 WHERE USL_CD = 51");
  Row(8, 51, QDate(2024, 3, 4), 40, 1, "OSSID_CASE_ID = 2; PRSSL_ID = 70; USLPR_PRICE = 40");
  ASSERT_TRUE(Fill(true)) << Module->LastError().toStdString();
  EXPECT_EQ(S(1, "PRVS"), QStringLiteral("27"));
  EXPECT_EQ(S(1, "IDDOKT"), QStringLiteral("510031 00000077"));
  EXPECT_EQ(S(1, "LPU_1"), QStringLiteral("L3"));
  EXPECT_EQ(S(1, "DS1"), QStringLiteral("K02.1"));
  EXPECT_EQ(S(1, "PROFIL"), QStringLiteral("97"));
  EXPECT_EQ(S(1, "KOL_USL"), QStringLiteral("2"));
  EXPECT_EQ(S(1, "SUMV"), QStringLiteral("200"));
  EXPECT_EQ(S(1, "SUM_M"), QStringLiteral("200"));
  // The case: the visits of 02.03 and 04.03 (the one of 03.03 has no operation).
  EXPECT_EQ(S(2, "VID_VME"), QStringLiteral("A16.01"));
  EXPECT_EQ(S(2, "SUM_M"), QStringLiteral("80"));
  EXPECT_EQ(S(2, "ED_COL"), QStringLiteral("2"));
  EXPECT_EQ(Col("U", "VID_VME"), QStringList{"A16.03"});
  EXPECT_EQ(Col("U", "SUMV"), QStringList{"40"});
}

TEST_F(RecOMS, OncologyRecordServicesMedicinesAndInjections) {
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3 WHERE USL_CD = 50");
  Fix().Exec("INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSSLONC_DT, PRSSLONC_SUSP, ONCRSN_ID, ONCSTG_ID, ONCTMR_ID, "
             "ONCND_ID, ONCMTS_ID, PRSSLONC_MTSS_RMT, PRSSLONC_DOSE, PRSSLONC_FRAC_CNT, PRSSLONC_WEIGHT, PRSSLONC_HEIGHT, "
             "PRSSLONC_BSA) VALUES (5, 7, '10.03.2024', 0, 1, 12, 21, 31, 41, 1, 2.5, 3, 70.5, 172, 1.85)");
  Fix().Exec("INSERT INTO PERSSLONCCONSIL (PRSSLONCCNSL_ID, PRSSLONC_ID, ONCCNSL_ID, PRSSLONCCNSL_DT) VALUES (1, 5, 2, '01.03.2024')");
  Fix().Exec("INSERT INTO PERSSLONCCNTR (PRSSLONC_ID, PRSSLONCCNTR_DT, ONCCNTR_ID) VALUES (5, '02.03.2024', 4)");
  // A histology, a marker and a diagnostic of another kind.
  Fix().Exec("INSERT INTO PERSSLONCDIAGNST (PRSSLONCDGNST_ID, PRSSLONC_ID, DGNSTINDTP_ID, PRSSLONCDGNST_DT, ONCHIST_ID, "
             "ONCHISTRSLT_ID, PRSSLONCDGNST_EXISTS) VALUES (1, 5, 1, '03.03.2024', 7, 8, 1)");
  Fix().Exec("INSERT INTO PERSSLONCDIAGNST (PRSSLONCDGNST_ID, PRSSLONC_ID, DGNSTINDTP_ID, PRSSLONCDGNST_DT, ONCMARK_ID, "
             "ONCMARKRSLT_ID, PRSSLONCDGNST_EXISTS) VALUES (2, 5, 2, '04.03.2024', 9, 10, 0)");
  Fix().Exec("INSERT INTO PERSSLONCDIAGNST (PRSSLONCDGNST_ID, PRSSLONC_ID, DGNSTINDTP_ID) VALUES (3, 5, 3)");
  // A surgery and a drug therapy with one medicine of two injections.
  Fix().Exec("INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, ONCUSLHTP_ID) VALUES (1, 5, 1, 2)");
  Fix().Exec("INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, ONCLNMDTHR_ID, ONCCLMDTHR_ID) "
             "VALUES (2, 5, 2, 3, 4)");
  Fix().Exec("INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD) VALUES (1, '000764')");
  Fix().Exec("INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD) VALUES (4, 'sh0123')");
  Fix().Exec("INSERT INTO MEDPREPSCH (MDPREPSCH_ID, MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG) "
             "VALUES (1, 1, 'sh0123', 'EXT-1', '01.01.2024')");
  // The price of the drug changes between the injections.
  Fix().Exec("INSERT INTO MEDPREPPRICE (MDPREPPR_ID, MDPREP_ID, MDPREPPR_PRICE, MDPREPPR_DT_BEG, MDPREPPR_DT_END) "
             "VALUES (1, 1, 100.5, '01.01.2024', '09.03.2024')");
  Fix().Exec("INSERT INTO MEDPREPPRICE (MDPREPPR_ID, MDPREP_ID, MDPREPPR_PRICE, MDPREPPR_DT_BEG) VALUES (2, 1, 200, '10.03.2024')");
  Fix().Exec("INSERT INTO PERSSLONCUSLMED (PRSSLONCUSLMD_ID, PRSSLONCUSL_ID, MDPREP_ID, MDTHRSCH_ID) VALUES (1, 2, 1, 4)");
  Fix().Exec("INSERT INTO PERSSLONCUSLMEDINJ (PRSSLONCUSLMDINJ_ID, PRSSLONCUSLMD_ID, PRSSLONCUSLMDINJ_DT, "
             "PRSSLONCUSLMDINJ_INP_QTTY, PRSSLONCUSLMDINJ_ALL_QTTY, PRSSLONCUSLMDINJ_RED) VALUES (1, 1, '11.03.2024', 1.5, 2, '1')");
  Fix().Exec("INSERT INTO PERSSLONCUSLMEDINJ (PRSSLONCUSLMDINJ_ID, PRSSLONCUSLMD_ID, PRSSLONCUSLMDINJ_DT, "
             "PRSSLONCUSLMDINJ_INP_QTTY, PRSSLONCUSLMDINJ_ALL_QTTY) VALUES (2, 1, '05.03.2024', 0.5, 1)");
  // A referral of the record.
  Fix().Exec("INSERT INTO LPU (LPU_ID, LPU_CD) VALUES (90, '510099')");
  Fix().Exec("INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSSLONC_ID, PRSDIR_DT, PRSDIR_NMB, LPU_ID_TO, DIRKND_ID, "
             "MTHDGNSTD_ID, OPER_ID) VALUES (60, 7, 5, '12.03.2024', '77', 90, 3, 2, 1)");
  Row(7, 50, cDay, 10, 1, "PRSSLONC_ID = 5");
  Row(8, 50, cDay, 10, 1, "OSSID_CASE_ID = 2");
  Head.FmtOutId = 5;
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  struct Case { int IdCase; const char* Col; const char* Value; };
  for (const Case& c : {Case{1, "ONK_SL", "1"}, Case{1, "DS_ONK", "0"}, Case{1, "DS1_T", "1"}, Case{1, "STAD", "12"},
                        Case{1, "ONK_T", "21"}, Case{1, "ONK_N", "31"}, Case{1, "ONK_M", "41"}, Case{1, "MTSTZ", "1"},
                        Case{1, "SOD", "2.5"}, Case{1, "K_FR", "3"}, Case{1, "WEI", "70.5"}, Case{1, "HEI", "172"},
                        Case{1, "BSA", "1.85"}, Case{1, "CONS", "2/01.03.2024"}, Case{1, "B_PROT", "4/02.03.2024"},
                        Case{1, "B_DIAG", "03.03.2024/1/7/8/1, 04.03.2024/2/9/10/0"}, Case{2, "ONK_SL", "0"},
                        Case{2, "CONS", ""}})
    EXPECT_EQ(S(c.IdCase, c.Col), QString::fromUtf8(c.Value)) << c.IdCase << " " << c.Col;
  // Андреев's S row, then Яковлев's S row with its N, O, L and J rows.
  EXPECT_EQ(Col("*", "BLOCK_CD").mid(3), (QStringList{"S", "N", "O", "O", "L", "J", "J"}));
  EXPECT_EQ(Col("N", "NAPR_V"), QStringList{"3"});
  EXPECT_EQ(Col("N", "NAPR_USL"), QStringList{"A16.01"});
  EXPECT_EQ(Col("N", "NAPR_MO"), QStringList{"510099"});
  EXPECT_EQ(Col("O", "ONKUSL_ID"), (QStringList{"1", "2"}));
  EXPECT_EQ(Col("O", "USL_TIP"), (QStringList{"1", "2"}));
  EXPECT_EQ(Col("O", "HIR_TIP"), (QStringList{"2", ""}));
  EXPECT_EQ(Col("O", "LEK_TIP_L"), (QStringList{"", "3"}));
  EXPECT_EQ(Col("O", "LEK_TIP_V"), (QStringList{"", "4"}));
  EXPECT_EQ(Col("L", "REGNUM"), QStringList{"000764"});
  EXPECT_EQ(Col("L", "REGNUM_DOP"), QStringList{"EXT-1"});
  EXPECT_EQ(Col("L", "CODE_SH"), QStringList{"sh0123"});
  EXPECT_EQ(Col("L", "ONKUSL_ID"), QStringList{"2"});
  // The injections by date, each at the price valid then.
  EXPECT_EQ(Col("J", "DATE_INJ"), (QStringList{"05.03.2024", "11.03.2024"}));
  EXPECT_EQ(Col("J", "S_INJ"), (QStringList{"100.5", "200"}));
  EXPECT_EQ(Col("J", "SV_INJ"), (QStringList{"50.25", "300"}));
  EXPECT_EQ(Col("J", "SIZ_INJ"), (QStringList{"100.5", "400"}));
  EXPECT_EQ(Col("J", "RED_INJ"), (QStringList{"0", "1"}));
  // Format 4 writes the record's values but no O, L, J rows and no referral rows from it.
  Head.FmtOutId = 4;
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  EXPECT_EQ(S(1, "ONK_SL"), QStringLiteral("1"));
  EXPECT_TRUE(Col("O", "ONKUSL_ID").isEmpty());
  EXPECT_TRUE(Col("N", "NAPR_DATE").isEmpty());
  // Format 0 reads no oncology record.
  Head.FmtOutId = 0;
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  EXPECT_EQ(S(1, "ONK_SL"), QStringLiteral("0"));
}

// Consilia that cannot be read only inform: one box for the run, shown by
// the run's own thread while the cases are built on several, and CONS left
// empty in every case.
TEST_F(RecOMS, ALookupThatOnlyInformsFailsWithOneBox) {
  Fix().Exec("DROP TABLE PERSSLONCCONSIL");
  Fix().Exec("UPDATE USL SET USLGRP_CD = 3 WHERE USL_CD = 50");
  for (int i = 1; i <= 20; ++i) {
    Person(100 + i, QStringLiteral("Иванов%1").arg(i, 2, 10, QLatin1Char('0')), QDate(2000, 1, 1));
    Fix().Exec(QStringLiteral("INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSSLONC_DT, PRSSLONC_SUSP) "
                              "VALUES (%1, %2, '10.03.2024', 0)").arg(i).arg(100 + i));
    Row(100 + i, 50, cDay, 10, 1, QStringLiteral("OSSID_CASE_ID = %1; PRSSLONC_ID = %1").arg(i));
  }
  Head.FmtOutId = 5;
  MsgRecorder msgs;
  ASSERT_TRUE(Fill()) << Module->LastError().toStdString();
  EXPECT_EQ(Col("S", "ONK_SL"), QStringList(20, QStringLiteral("1")));
  EXPECT_EQ(Col("S", "CONS"), QStringList(20, QString()));
  ASSERT_EQ(msgs.Boxes().size(), 1u);
  EXPECT_TRUE(msgs.Boxes()[0].MainThread);
  EXPECT_TRUE(msgs.Last().contains(QStringLiteral("PERSSLONCCONSIL"))) << msgs.Last().toStdString();
}

TEST(RecOMSServices, AccompanyingDiagnosesOfTheCase) {
  EXPECT_EQ(Ds2N({{"A011", 3}}, 2), QStringLiteral("A01.1//2"));
  EXPECT_EQ(Ds2N({{"A011", 1}}, -1), QStringLiteral("A01.1/1/3"));
  EXPECT_EQ(Ds2N({{"I10", QVariant()}, {"A011", 2}}, 1), QStringLiteral("I10//1, A01.1/1/1"));
  EXPECT_EQ(Ds2N({}, 1), QString());
}

TEST(RecOMSServices, DoctorIdentStaffAndChildFlag) {
  EXPECT_EQ(DoctorIdent("510031", "123"), QStringLiteral("510031 00000123"));
  EXPECT_EQ(DoctorIdent("510031", "1234567890"), QStringLiteral("510031 1234567890"));
  ::RecOMS::TUsl u;
  u.Staff.push_back({76, DoctorIdent("510031", "123")});
  EXPECT_EQ(u.StaffText(), QStringLiteral("1/76/510031 00000123"));
  const QDate at(2024, 3, 1);
  struct Case { int Age; int Profil; int Det; };
  for (const Case& c : {Case{17, 68, 1}, Case{17, 97, 0}, Case{18, 68, 0}, Case{10, -1, 1}})
    EXPECT_EQ(ChildFlag(at.addYears(-c.Age).addDays(-1), at, c.Profil, true), c.Det) << c.Age << " " << c.Profil;
  EXPECT_EQ(ChildFlag(at.addYears(-10), at, 83, true), 1);
  EXPECT_EQ(ChildFlag(at.addYears(-10), at, 83, false), 0);
}
}  // namespace

// The fields found for the builders' columns follow a record dataset made
// anew with other fields: a column it no longer has is an error.
TEST(RecOMSServices, RecordFieldsFollowADatasetMadeAnew) {
  TClientDataSet rec;
  rec.FieldDefs.Add("FAM", ftString, 40);
  rec.FieldDefs.Add("IM", ftString, 40);
  rec.CreateDataSet();
  TRecFields cols;
  EXPECT_EQ(cols.Of(rec, Col("FAM")), rec.FieldByName("FAM"));
  EXPECT_EQ(cols.Of(rec, Col("IM"))->Index(), 1);
  rec.Close();
  rec.FieldDefs.Clear();
  rec.FieldDefs.Add("IM", ftString, 40);
  rec.FieldDefs.Add("OT", ftString, 40);
  rec.CreateDataSet();
  EXPECT_EQ(cols.Of(rec, Col("IM"))->Index(), 0);
  EXPECT_EQ(cols.Of(rec, Col("OT")), rec.FieldByName("OT"));
  EXPECT_THROW(cols.Of(rec, Col("FAM")), EDatabaseError);
}
