/*
 * Commits institutions, settings and departments ahead of each test and points the parameter block
 * at institution 5. A derived fixture calls this SetUp first, since its own rows build on these.
 */
#include "ServiceTest.h"

void ServiceTest::SetUp() {
  LoadedLibraryTest::SetUp();
  // Institutions go in ahead of the settings and departments that name them by LPU_ID; the setting
  // under -1 belongs to neither of the two.
  ExecCommitted({
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', 1)",
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST', '3')",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'GLBV_DAY_BEG', '15')",
      "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (6, 'GLBV_DAY_BEG', '20')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (31, 5, '01', 'Терапия')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (32, 5, '02', 'Хирургия')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (61, 6, '01', 'Приемное')",
  });
  Prm = TReportPrm();
  Prm.LPUId = 5;
  Prm.IsShowPrmDlg = true;
}

int ServiceTest::Transactions() {
  return ValueCommitted(
             QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
      .toInt();
}
