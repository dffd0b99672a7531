// The doctors: every visit of data/visits.csv through the visit editor,
// the first of the month at 00:10 on the 1st, the last at 23:30 on the
// 31st, and one on either side just outside the month.
#include "ClinicMonth.h"

#include <gtest/gtest.h>

TEST_F(ClinicMonthTest, DoctorsRecordTheVisitsOfTheMonth) {
  AdministratorSetsUpTheClinic();
  RegistrarsRegisterThePatients();
  DoctorsRecordTheVisits();
  const QString entered = QString::number(ClinicVisits().size());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITMED"), entered);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITMED V WHERE (SELECT COUNT(*) FROM VISITUSL U WHERE U.VISMD_CD = V.VISMD_CD) = 1 "
                  "AND (SELECT COUNT(*) FROM VISITDS D JOIN VISITUSL U ON U.VISUSL_ID = D.VISUSL_ID WHERE U.VISMD_CD = "
                  "V.VISMD_CD AND D.DSTP_CD = 1) = 1"),
            entered);
  // The times at the month's edges are stored as the doctor typed them.
  EXPECT_EQ(Rows("SELECT VIS_DT FROM VISITMED WHERE CAST(VIS_DT AS TIME) IN ('00:10', '23:30') ORDER BY 1"),
            (QStringList{"29.02.2024 23:30:00", "01.03.2024 00:10:00", "31.03.2024 23:30:00", "01.04.2024 00:10:00"}));
}
