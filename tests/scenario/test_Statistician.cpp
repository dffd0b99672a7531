// The statistician: the month's registry calculated by the registry
// library's calculation, and the files of its accounts written.
#include "ClinicMonth.h"

#include <gtest/gtest.h>

namespace {
// What the registry bills of the visits entered: the month's visits (the
// one of 26 after her policy ended was refused), as "patient,day,service".
QStringList BilledVisits() {
  QStringList out;
  for (const TClinicVisit& v : ClinicVisits()) {
    if (!v.InMonth() || (v.Patient == 26 && v.At.date() > QDate(2024, 3, 10))) continue;
    out << QStringLiteral("%1,%2,%3").arg(1000 + v.Patient).arg(v.At.date().toString(QStringLiteral("dd.MM.yyyy")), v.Service);
  }
  out.sort();
  return out;
}
}  // namespace

TEST_F(ClinicMonthTest, StatisticianCalculatesTheMonthsRegistry) {
  AdministratorSetsUpTheClinic();
  RegistrarsRegisterThePatients();
  DoctorsRecordTheVisits();
  StatisticianCalculatesTheRegistry();
  EXPECT_EQ(Rows("SELECT R.PRS_CD, CAST(R.VIS_DT AS DATE), U.USL_CD_JOIN FROM REESTR R JOIN USL U ON U.USL_CD = R.USL_ID "
                 "WHERE R.OSSIDHDITM_ID = 1 ORDER BY 1, 2, 3"),
            BilledVisits());
  // The sum is the price of each billed service.
  EXPECT_EQ(Value("SELECT SUM(P.USLPR_PRICE) FROM REESTR R JOIN USLPRICE P ON P.USL_CD = R.USL_ID AND P.TPP_CD = 1 WHERE "
                  "R.OSSIDHDITM_ID = 1"),
            Value("SELECT SUM(R.USL_SM) FROM REESTR R WHERE R.OSSIDHDITM_ID = 1"));
}
