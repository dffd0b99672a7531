// The administrator before the month: the constants, the active
// institution, its two departments and four doctors, the month's services
// with their prices and the small books (data/clinic.sql).
#include "ClinicMonth.h"

#include "UnGlbVar.h"

#include <gtest/gtest.h>

TEST_F(ClinicMonthTest, AdministratorSetsUpTheClinic) {
  AdministratorSetsUpTheClinic();
  EXPECT_EQ(gGlbVar->TppCdOms, 1);
  EXPECT_EQ(gGlbVar->TppCdBudget, 2);
  EXPECT_EQ(gGlbVar->LpuId, cLpuId);
  EXPECT_EQ(Rows("SELECT P.PODR_CD_JOIN, COUNT(*) FROM MEDPERSSETITM I JOIN PODR P ON P.PODR_ID = I.PODR_ID "
                 "GROUP BY 1 ORDER BY 1"),
            (QStringList{"01,3", "02,1"}));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM USL U WHERE EXISTS (SELECT 1 FROM USLPRICE P WHERE P.USL_CD = U.USL_CD AND "
                  "P.TPP_CD = 1)"),
            QStringLiteral("5"));
}
