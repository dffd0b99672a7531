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
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '15.05.1980')",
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
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "Список услуг АПП по реестру за период: 2024.03 - 2024.04");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown.front().contains("Петров Петр Петрович, М, 15.05.1980"));
  EXPECT_TRUE(Shown.front().contains("Корректирующий"));
}
