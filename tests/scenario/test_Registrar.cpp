// The registrars: the thirty patients of data/patients.csv with their
// policies, cards and attachment; after the visits, the end of a policy in
// the month that the fund has told them.
#include "ClinicMonth.h"

#include <gtest/gtest.h>

TEST_F(ClinicMonthTest, RegistrarsRegisterThePatients) {
  AdministratorSetsUpTheClinic();
  RegistrarsRegisterThePatients();
  EXPECT_EQ(Value("SELECT COUNT(*) || '/' || COUNT(DISTINCT I.PRSINS_ID) || '/' || COUNT(DISTINCT L.PRSLPU_ID) FROM PERSON P "
                  "JOIN PERSINS I ON I.PRS_CD = P.PRS_CD JOIN PERSLPU L ON L.PRS_ID = P.PRS_CD"),
            QStringLiteral("30/30/30"));
  // The policy of 27 March: 26's has ended on the 25th.
  const char* const onTheDay = "SELECT P.PRS_CD, (SELECT COUNT(*) FROM PERSINS I WHERE I.PRS_CD = P.PRS_CD AND I.PRSINS_DT_BEG <= "
                               "'2024-03-27' AND (I.PRSINS_DT_END IS NULL OR I.PRSINS_DT_END >= '2024-03-27')) FROM PERSON P "
                               "WHERE P.PRS_CD IN (1025, 1026) ORDER BY 1";
  EXPECT_EQ(Rows(onTheDay), (QStringList{"1025,1", "1026,1"}));
  RegistrarsRecordTheEndedPolicies();
  EXPECT_EQ(Rows(onTheDay), (QStringList{"1025,1", "1026,0"}));
}
