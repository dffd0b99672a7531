// The out-patient service list of the registries on a real database through
// slot 42: the row texts, the out-patient group and visit date filters, an
// unknown account kind printed as its code, two differing rows of one visit.
#include "DMVantrel.h"
#include "UnGlbVar.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

TEST_F(VantrelTest, OssidServiceListThroughTheSlot) {
  ExecCommitted({
      "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('77', 'Москва', 'г')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (10, 'А01', 'Прием', 3)",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (11, 'С01', 'Койка', 1)",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (2, '1.0', 'Заболевание')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN) VALUES (1, 'J06', 'J06')",
      "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Терапевт Иванов')",
      // The registration address from the classifier, with house and flat.
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE) VALUES (1, '7700000000000', 'Москва', 'г', 1)",
      "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (2, '77000000000000100', 'Тверская', 'ул', 1)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, ADDR_ID_REG, STRT_ID_REG, PRS_HS_NMB_REG, PRS_KV_REG) VALUES (1, "
      "'15.05.1980', 1, 2, 5, '12')",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
      "VALUES (1, 1, 'Петров', 'Петр', 'Петрович', 'М', '01.01.2000')",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, VIS_DT, VISGL_CD) VALUES (1, 5, '10.03.2024 09:00', 2)",
      // period, account kind, service, visit date, quantity: two differing
      // rows of one visit, an unknown kind, a service of another group, no
      // visit date, a period outside the range.
      "INSERT INTO REESTR (OSSIDHD_ID, RGN_CD, TPP_CD, PRS_CD, OSSIDACCTP_ID, DSUN_CD, MDPRSSET_ID, VISMD_CD, "
      "USL_ID_OSSID, VIS_DT, VISUSL_QTY) VALUES (202403, '77', 1, 1, 0, 'J06', 1, 1, 10, '10.03.2024 09:00', 1)",
      "INSERT INTO REESTR (OSSIDHD_ID, RGN_CD, TPP_CD, PRS_CD, OSSIDACCTP_ID, DSUN_CD, MDPRSSET_ID, VISMD_CD, "
      "USL_ID_OSSID, VIS_DT, VISUSL_QTY) VALUES (202403, '77', 1, 1, 1, 'J06', 1, 1, 10, '10.03.2024 09:00', 1)",
      "INSERT INTO REESTR (OSSIDHD_ID, RGN_CD, TPP_CD, PRS_CD, OSSIDACCTP_ID, DSUN_CD, MDPRSSET_ID, VISMD_CD, "
      "USL_ID_OSSID, VIS_DT, VISUSL_QTY) VALUES (202404, '77', 1, 1, 7, 'J06', 1, 1, 10, '11.04.2024 09:00', 1)",
      "INSERT INTO REESTR (OSSIDHD_ID, RGN_CD, TPP_CD, PRS_CD, OSSIDACCTP_ID, USL_ID_OSSID, VIS_DT) VALUES (202403, "
      "'77', 1, 1, 0, 11, '10.03.2024 09:00')",
      "INSERT INTO REESTR (OSSIDHD_ID, RGN_CD, TPP_CD, PRS_CD, OSSIDACCTP_ID, USL_ID_OSSID, VIS_DT) VALUES (202403, "
      "'77', 1, 1, 0, 10, NULL)",
      "INSERT INTO REESTR (OSSIDHD_ID, RGN_CD, TPP_CD, PRS_CD, OSSIDACCTP_ID, USL_ID_OSSID, VIS_DT) VALUES (202405, "
      "'77', 1, 1, 0, 10, '10.05.2024 09:00')",
  });
  Make();
  gGlbVar->UslgrpCdAmbul = 3;
  Prm.OssidHdIdBeg = 202403;
  Prm.OssidHdIdEnd = 202404;
  Prm.IsShowPrmDlg = true;
  Prm.RepFileName.Set(ReportTemplate("OssidUslLst.fr3"));
  ASSERT_TRUE(Obj->RunSlot(42)) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  const QString common = "77|Москва г|1, ОМС|Петров Петр Петрович, М, 15.05.1980|J06|Терапевт Иванов|2, (1.0) Заболевание|"
                         "А01, Прием|";
  EXPECT_EQ(Rows({"RGN_CD", "RGN_DESCR", "TPP_DESCR", "PRS_DESCR", "DS_CD_JOIN", "MDPRSSET_DESCR", "VISGL_DESCR",
                  "USL_DESCR", "OSSIDACCTP_NAME"}),
            QStringList({common + "Первичный", common + "Корректирующий", common + "7"}));
  EXPECT_EQ(Rows({"PRS_ADDR_DESCR_REG"}).value(0), "Москва г., ул. Тверская, д.5, кв.12");
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "Список услуг АПП по реестру за период: 2024.03 - 2024.04");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown.front().contains("Петров Петр Петрович, М, 15.05.1980"));
  EXPECT_TRUE(Shown.front().contains("Корректирующий"));
}

// The condensed list by territory: own and other insurers, the price over
// both, counting by quantity and by courses, the age limiting the sums only,
// a service without price category, and the required main region.
TEST_F(VantrelTest, ServiceListByTerritoryThroughTheSlot) {
  QStringList sql{
      "INSERT INTO INSCOMP (INSC_CD, RGN_CD) VALUES (1, '77')",
      "INSERT INTO INSCOMP (INSC_CD, RGN_CD) VALUES (2, '50')",
      "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (1, 'пос.')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN) VALUES (20, 'Б01', 'Прием', 1)",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (21, 'Б02', 'Без категории')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (22, 'Б03', 'Курс')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1980')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.01.2015')",
  };
  // service, counting kind, category, insurer, patient, course, quantity, sum
  const char* const rows[] = {
      "20, 1, 5, 1, 1, NULL, 2, 200",   "20, 1, 5, 2, 1, NULL, 1, 130", "20, 1, 6, 1, 2, NULL, 5, 500",  // a child
      "20, 1, NULL, NULL, 1, NULL, 9, 900",                                                           // no insurer
      "21, 1, NULL, 1, 1, NULL, 1, 50",  "22, 2, 7, 1, 1, 1, 10, 1000",   "22, 2, 7, 1, 1, 2, 4, 400",
      "22, 2, 7, 2, 1, 3, 3, 300",
  };
  // The rows of the current institution's item.
  sql << "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (5, 5, 202403)";
  for (const char* r : rows)
    sql << QStringLiteral("INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, TPP_CD, OSSIDACCTP_ID, PRSSL_CLOSED, DT_BEG, "
                          "USL_ID_OSSID, SELR_CD, CLCR_CD, INSC_CD, PRS_CD, PRSCS_CD, VISUSL_QTY, USL_SM) VALUES "
                          "(202403, 5, 1, 0, 1, '01.03.2024', %1)")
               .arg(QString::fromLatin1(r));
  ExecCommitted(sql);
  Make();
  Prm.OssidHdIdBeg = 202403;
  Prm.OssidHdIdEnd = 202403;
  Prm.TppId = 1;
  Prm.PodrId = -1;
  Prm.PrsAgeBeg = 18;
  Prm.PrsAgeEnd = 99;
  Prm.IsShowPrmDlg = true;
  Prm.RepFileName.Set(ReportTemplate("OssidPrfLst.fr3"));
  // Without the main region nothing runs.
  gGlbVar->RgnCdMain.clear();
  EXPECT_FALSE(Obj->RunSlot(40));
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_EQ(Errors.Messages.front(),
            "Не указано значение 'Код основного региона' (см. Главное меню -> Сервис -> Константы)");
  EXPECT_TRUE(Shown.empty());
  Errors.Messages.clear();
  gGlbVar->RgnCdMain = QStringLiteral("77");
  ASSERT_TRUE(Obj->RunSlot(40)) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rows({"USL_CD_JOIN", "SIZE_NAME_SH", "SELR_CD", "CLCR_CD_LST", "USLPR_PRICE", "QTTY_TERR", "CNT_TERR",
                  "SM_TERR", "QTTY_INOG", "CNT_INOG", "SM_INOG", "C_CNT", "C_QTTY", "C_SM"})
                .join('\n')
                .toStdString(),
            "Б01|пос.|1|5,6|110|2||200|1||130|0|3|330\nБ02||1|||||||||||\nБ03||2|7|566.67|2|14|1400|1|3|300|17|3|1700");
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(),
            "Сжатый услуг по профилю по данным реестра за период: 2024.03 - 2024.03");
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(),
            "Вид оплаты: 1; Вид счета: Первичный; Подразделение: Все; Возраст: 18 - 99 лет");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown.front().contains("566.67") || Shown.front().contains("566,67"));
}

// The work summary of period 2024.03 on the Report folder's template, with
// the compulsory insurer kind 1 and outcomes 5 and 6 as deaths.
class VantrelWorkSummaryTest : public VantrelTest {
protected:
  // Makes the object and runs the summary; accTpSet, when given, the chosen account kinds.
  bool RunWorkSummary(const char* accTpSet) {
    Make();
    gGlbVar->TppCdOms = 1;
    gGlbVar->IshdzabIdDeathStac = 5;
    gGlbVar->IshdzabIdDeathDaystac = 6;
    Prm.OssidHdIdBeg = 202403;
    Prm.OssidHdIdEnd = 202403;
    if (accTpSet) {
      Prm.PrmOssidAccTpSetChecked = true;
      Prm.OssidAccTpIdSet.Set(accTpSet);
    }
    Prm.IsShowPrmDlg = true;
    Prm.RepFileName.Set(ReportTemplate("RepF14Med_2.fr3"));
    return Obj->RunSlot(25);
  }
};

// The work summary: courses and visits of 17-year-olds both in "0_17", the
// edges of working age, a course without outcome counted and a death not,
// identical service lines of one visit once, labour units apart, a case's
// goal for its open rows, and region type 3 as "Без полиса".
TEST_F(VantrelWorkSummaryTest, WorkSummaryThroughTheSlot) {
  QStringList sql{
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (1, 5, 202403)",
      "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Стационар')",
      "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (3, 'АПП')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USLGRP_CD, PRGTP_ID, USL_CD_EXT, USL_NAME) VALUES (30, 'К', 1, 1, 'K1', "
      "'Койко-день')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USLGRP_CD, PRGTP_ID, USL_CD_EXT, USL_NAME) VALUES (31, 'П', 3, 1, 'P1', "
      "'Посещение')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USLGRP_CD, PRGTP_ID, USL_CD_EXT, USL_NAME, USL_CALC_FOR_WORK) VALUES (32, "
      "'С', 3, 1, 'S1', 'Стоматология', 1)",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (2, '1.0', 'Заболевание')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDEDCTNTP_ID) VALUES (10, 2)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, MDSPC_ID) VALUES (1, 10)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (7, 1, 1)",
      "INSERT INTO PERSSLUCH (PRSSL_ID, VISGL_ID) VALUES (1, 2)",
  };
  // patient, birth date, sex: 17, a man of 60, a man of 59, a woman of 55, a woman of 54 (in March 2024)
  const char* const persons[][3] = {{"1", "01.01.2007", "М"}, {"2", "01.01.1964", "М"}, {"3", "01.06.1964", "М"},
                                    {"4", "01.01.1969", "Ж"}, {"5", "01.06.1969", "Ж"}};
  for (const auto& p : persons)
    sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (%1, '%2')").arg(p[0], p[1])
        << QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (%1, "
                          "%1, 'Ф', '%2', '01.01.1990')")
               .arg(p[0], QString::fromUtf8(p[2]));
  // course, patient, outcome, days: no outcome, a death, a woman of 55
  const char* const courses[] = {"1, 1, NULL, 10", "2, 2, 5, 5", "3, 4, 1, 7"};
  for (const char* c : courses) {
    const QStringList f = QString::fromLatin1(c).split(", ");
    sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, ISHDZAB_ID, USL_ID) VALUES (%1, %2, "
                          "'01.03.2024', %3, 30)")
               .arg(f[0], f[1], f[2])
        << QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, OSSIDACCTP_ID, PRSSL_CLOSED, "
                          "PRSCS_CD, USL_ID_OSSID, RGNTP_CD, VISUSL_QTY) VALUES (1, 202403, 1, 0, 1, %1, 30, 1, %2)")
               .arg(f[0], f[3]);
  }
  // visit, patient, staff set, region type, case, closed; service lines: service, count, quantity
  const struct {
    int vis, prs;
    const char* set;
    int rgnTp;
    const char* sl;
    int closed;
    const char* lines;
  } visits[] = {
      {1, 1, "NULL", 1, "NULL", 1, "31,1,1;31,1,1"},  // two identical lines
      {2, 2, "7", 1, "NULL", 1, "31,1,1"},            // by a specialist of education type 2
      {3, 3, "NULL", 1, "NULL", 1, "31,1,1"},
      {4, 4, "NULL", 1, "NULL", 1, "31,1,1"},
      {5, 5, "NULL", 3, "NULL", 1, "31,1,1"},  // no policy
      {6, 1, "NULL", 1, "NULL", 1, "32,2,1.5"},  // labour units
      {7, 2, "NULL", 1, "1", 0, "31,1,1"},     // open row of a case: the case's goal
  };
  int line = 0;
  for (const auto& v : visits) {
    sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, VISGL_CD, MDPRSSET_ID) VALUES (%1, %2, "
                          "'05.03.2024 10:00', %3, %4)")
               .arg(v.vis)
               .arg(v.prs)
               .arg(v.sl == QLatin1String("NULL") ? QStringLiteral("2") : QStringLiteral("NULL"))
               .arg(QString::fromLatin1(v.set))
        << QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, OSSIDACCTP_ID, PRSSL_CLOSED, "
                          "PRSSL_ID, VISMD_CD, RGNTP_CD) VALUES (1, 202403, 1, 0, %1, %2, %3, %4)")
               .arg(v.closed)
               .arg(QString::fromLatin1(v.sl))
               .arg(v.vis)
               .arg(v.rgnTp);
    for (const QString& l : QString::fromLatin1(v.lines).split(';')) {
      const QStringList f = l.split(',');
      sql << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_CNT, VISUSL_QTY) VALUES (%1, "
                            "%2, %3, %4, %5)")
                 .arg(++line)
                 .arg(v.vis)
                 .arg(f[0], f[1], f[2]);
    }
  }
  ExecCommitted(sql);
  ASSERT_TRUE(RunWorkSummary("0, 1")) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rows({"USLGRP_ID", "RGNTP_ID", "VISGL_CD_V025", "USL_CD_EXT", "VISMD_CNT_ALL", "VISMD_CNT_0_17",
                  "VISMD_CNT_55_60", "VISMD_CNT_MDEDCTN_2", "UET_QTY_ALL", "UET_QTY_0_17", "PRSCS_CNT_ALL",
                  "PRSCS_CNT_0_17", "PRSCS_CNT_55_60", "PRSCS_DAY_ALL", "PRSCS_DAY_0_17", "PRSCS_DAY_55_60"})
                .join('\n')
                .toStdString(),
            "1|1||K1|0|0|0|0|0|0|2|1|1|17|10|7\n3|1|1.0|P1|5|1|3|1|0|0|0|0|0|0|0|0\n"
            "3|1|1.0|S1|0|0|0|0|3|3|0|0|0|0|0|0\n3|3|1.0|P1|1|0|0|0|0|0|0|0|0|0|0|0");
  EXPECT_TRUE(Rows({"RGNTP_ID", "RGNTP_NAME"}).contains("3|Без полиса"));
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(),
            "Сведения о работе медицинской организации в системе ОМС за период: 2024.03 - 2024.03");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown.front().contains("Без полиса"));
  // A bad account-kind list runs nothing.
  Shown.clear();
  Errors.Messages.clear();
  Prm.OssidAccTpIdSet.Set("0, x");
  EXPECT_FALSE(Obj->RunSlot(25));
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Shown.empty());
}

// A department takes its rows and those of the departments below it, and
// names itself in the description.
TEST_F(VantrelTest, ServiceListByTerritoryOfADepartment) {
  QStringList sql{
      "INSERT INTO INSCOMP (INSC_CD, RGN_CD) VALUES (1, '77')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, 5, '01', 'Терапия')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_ID_PAR, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (2, 5, 1, '01.1', "
      "'Кабинет')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (3, 5, '02', 'Хирургия')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (20, 'Б01', 'Прием')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (21, 'Б02', 'Операция')",
      // A service id beyond 16 bits.
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (40000, 'Б03', 'Осмотр')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1980')",
  };
  // service, department, quantity, sum; of the current institution's item
  sql << "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (5, 5, 202403)";
  for (const char* r : {"20, 2, 2, 200", "21, 3, 1, 500", "40000, 1, 3, 330"})
    sql << QStringLiteral("INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, TPP_CD, OSSIDACCTP_ID, PRSSL_CLOSED, DT_BEG, "
                          "SELR_CD, CLCR_CD, INSC_CD, PRS_CD, USL_ID_OSSID, PODR_ID, VISUSL_QTY, USL_SM) VALUES "
                          "(202403, 5, 1, 0, 1, '01.03.2024', 1, 5, 1, 1, %1)")
               .arg(QString::fromLatin1(r));
  ExecCommitted(sql);
  Make();
  gGlbVar->RgnCdMain = QStringLiteral("77");
  Prm.OssidHdIdBeg = Prm.OssidHdIdEnd = 202403;
  Prm.TppId = 1;
  Prm.PodrId = 1;
  Prm.PrsAgeBeg = 0;
  Prm.PrsAgeEnd = 120;
  Prm.IsShowPrmDlg = true;
  Prm.RepFileName.Set(ReportTemplate("OssidPrfLst.fr3"));
  ASSERT_TRUE(Obj->RunSlot(40)) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rows({"USL_ID", "USL_CD_JOIN", "QTTY_TERR", "SM_TERR", "USLPR_PRICE"}),
            (QStringList{"20|Б01|2|200|100", "40000|Б03|3|330|110"}));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  // The print: prices and sums with two decimals, the total count in its column.
  ASSERT_EQ(Shown.size(), 1u);
  const int row = int(Shown[0].indexOf("Б03"));
  ASSERT_GE(row, 0);
  const QStringList cells = Shown[0].mid(row, 14);
  EXPECT_EQ(cells[4], "110.00");
  EXPECT_EQ(cells[7], "330.00");
  EXPECT_EQ(cells[12], Rows({"C_CNT"}).value(1));
  EXPECT_EQ(cells[13], "330.00");
  EXPECT_TRUE(Shown[0].contains("Число всего"));
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(),
            "Вид оплаты: 1; Вид счета: Первичный; Подразделение: 01: Терапия; Возраст: 0 - 120 лет");
}

// A course and a visit of the same service share a summary row only when the
// visit has no goal.
TEST_F(VantrelWorkSummaryTest, WorkSummaryCourseAndVisitShareARowWithoutGoal) {
  ExecCommitted({
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (1, 5, 202403)",
      "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Стационар')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USLGRP_CD, PRGTP_ID, USL_CD_EXT, USL_NAME) VALUES (30, 'К', 1, 1, 'K1', "
      "'Койко-день')",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (2, '1.0', 'Заболевание')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1980')",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'Ф', 'М', "
      "'01.01.1990')",
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, USL_ID) VALUES (1, 1, '01.03.2024', 30)",
      "INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, OSSIDACCTP_ID, PRSSL_CLOSED, PRSCS_CD, USL_ID_OSSID, "
      "RGNTP_CD, VISUSL_QTY) VALUES (1, 202403, 1, 0, 1, 1, 30, 1, 4)",
      // Visit 1 without a goal, visit 2 with one.
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, VISGL_CD) VALUES (1, 1, '05.03.2024 10:00', NULL)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, VISGL_CD) VALUES (2, 1, '06.03.2024 10:00', 2)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_CNT, VISUSL_QTY) VALUES (1, 1, 30, 1, 1)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_CNT, VISUSL_QTY) VALUES (2, 2, 30, 1, 1)",
      "INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, OSSIDACCTP_ID, PRSSL_CLOSED, VISMD_CD, RGNTP_CD) VALUES "
      "(1, 202403, 1, 0, 1, 1, 1)",
      "INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, OSSIDACCTP_ID, PRSSL_CLOSED, VISMD_CD, RGNTP_CD) VALUES "
      "(1, 202403, 1, 0, 1, 2, 1)",
  });
  ASSERT_TRUE(RunWorkSummary(nullptr)) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rows({"USLGRP_ID", "VISGL_CD_V025", "USL_CD_EXT", "VISMD_CNT_ALL", "PRSCS_CNT_ALL", "PRSCS_DAY_ALL"}),
            (QStringList{"1||K1|1|1|4", "1|1.0|K1|1|0|0"}));
}
