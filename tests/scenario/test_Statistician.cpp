// The statistician: the month's registry calculated by the registry
// library's calculation, and the files of its accounts written.
#include "ClinicMonth.h"

#include <gtest/gtest.h>

namespace {
// What the registry gathers of the visits entered: the month's visits, as
// "patient,day,service" (26's after her policy ended too, unpriced).
QStringList BilledVisits() {
  QStringList out;
  for (const TClinicVisit& v : ClinicVisits()) {
    if (!v.InMonth()) continue;
    out << QStringLiteral("%1,%2,%3").arg(1000 + v.Patient).arg(v.At.date().toString(QStringLiteral("dd.MM.yyyy")), v.Service);
  }
  out.sort();
  return out;
}
}  // namespace

TEST_F(ClinicMonthTest, StatisticianCalculatesTheMonthsRegistry) {
  EnterTheMonth();
  StatisticianCalculatesTheRegistry();
  EXPECT_EQ(Rows("SELECT R.PRS_CD, CAST(R.VIS_DT AS DATE), U.USL_CD_JOIN FROM REESTR R JOIN USL U ON U.USL_CD = R.USL_ID "
                 "WHERE R.OSSIDHDITM_ID = 1 ORDER BY 1, 2, 3"),
            BilledVisits());
  // The sum is the price of each service of the month's visits whose
  // patient had a policy on the day.
  EXPECT_EQ(Value("SELECT SUM(P.USLPR_PRICE) FROM VISITUSL VU JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD JOIN USLPRICE P "
                  "ON P.USL_CD = VU.USL_CD AND P.TPP_CD = VU.TPP_CD WHERE CAST(V.VIS_DT AS DATE) BETWEEN '2024-03-01' AND "
                  "'2024-03-31' AND EXISTS (SELECT 1 FROM PERSINS I WHERE I.PRS_CD = V.PRS_CD AND I.TPP_CD = VU.TPP_CD AND "
                  "I.PRSINS_DT_BEG <= V.VIS_DT AND (I.PRSINS_DT_END IS NULL OR I.PRSINS_DT_END >= CAST(V.VIS_DT AS DATE)))"),
            Value("SELECT SUM(R.USL_SM) FROM REESTR R WHERE R.OSSIDHDITM_ID = 1"));
}
