// The registrars: the thirty patients of data/patients.csv with their
// policies, one of which ends in the middle of the month.
#include "ClinicMonth.h"

#include <gtest/gtest.h>

TEST_F(ClinicMonthTest, RegistrarsRegisterThePatients) {
  AdministratorSetsUpTheClinic();
  RegistrarsRegisterThePatients();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSON"), QStringLiteral("30"));
  // The policy of the day: 26's only until 10 March.
  EXPECT_EQ(Rows("SELECT P.PRS_CD, (SELECT COUNT(*) FROM PERSINS I WHERE I.PRS_CD = P.PRS_CD AND I.PRSINS_DT_BEG <= "
                 "'2024-03-20' AND (I.PRSINS_DT_END IS NULL OR I.PRSINS_DT_END >= '2024-03-20')) FROM PERSON P WHERE "
                 "P.PRS_CD IN (1025, 1026) ORDER BY 1"),
            (QStringList{"1025,1", "1026,0"}));
}
