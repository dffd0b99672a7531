/*
 * Counts patients, cases and visits for each service and insurer, and derives visits per case at
 * three levels: the row, the service and the whole report. The group and report ratios need sums
 * that are complete only after the last row, so clDSRep is walked twice, first to add up and then
 * to write. The service code is the key that links a row to its group in both passes.
 */
#include "VisCntSluchR1.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RepFormat.h"
#include "VarUtils.h"

#include <QHash>
#include <cmath>

QString TfrmVisCntSluchR1::RatioText(qint64 visits, qint64 cases) {
  // Without cases the text is empty, which also avoids a division by zero; 7 visits in 2 cases
  // give 3.5 before formatting.
  return cases == 0 ? QString() : RepFormatFloat(QStringLiteral("#.00"), double(visits) / double(cases));
}

bool TfrmVisCntSluchR1::PrepareData(const QDate& dtBeg, const QDate& dtEnd) {
  try {
    TIBQuery* q = Qry();
    q->Close();
    // The inner join leaves out cases without a visit, while the outer joins keep cases without a
    // policy, under an empty insurer.
    q->SetSQL(QStringLiteral(
                  "SELECT U.USL_CD_JOIN, U.USL_NAME_JOIN, Ins.INSC_CD, InsC.INSC_NAME, COUNT(DISTINCT PrsSl.PRS_CD) AS "
                  "PRS_CNT, COUNT(DISTINCT PrsSl.PRSSL_ID) AS PRSSL_CNT, COUNT(DISTINCT VisUsl.VISMD_CD) AS VISMD_CNT, "
                  "CAST(NULL AS DOUBLE PRECISION) AS C_VISMD_PRSSL, CAST(NULL AS VARCHAR(16)) AS C_GRP_RATIO, "
                  "CAST(NULL AS VARCHAR(16)) AS C_TOTAL_RATIO "
                  "FROM PERSSLUCH PrsSl INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) "
                  "INNER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD) "
                  "LEFT OUTER JOIN GET_PRS_POLICY_ONE(PrsSl.PRS_CD, PrsSl.TPP_CD, PrsSl.PRSSL_DT_BEG) Ins ON (1 = 1) "
                  "LEFT OUTER JOIN INSCOMP InsC ON (InsC.INSC_CD = Ins.INSC_CD) WHERE ") +
              QrRepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END")) + QStringLiteral(" GROUP BY 1, 2, 3, 4 ORDER BY 1, 3"));
    QrRepBindPeriod(q, dtBeg, dtEnd);
    q->Open();
    BrindleLoadTable(*clDSRep, q);
    // The sums of each service group and of the report, for their ratios.
    QHash<QString, std::pair<qint64, qint64>> groups;
    qint64 visits = 0, cases = 0;
    for (clDSRep->First(); !clDSRep->Eof(); clDSRep->Next()) {
      const qint64 v = VarToIntDef(clDSRep->FieldValue(QStringLiteral("VISMD_CNT")), 0);
      const qint64 c = VarToIntDef(clDSRep->FieldValue(QStringLiteral("PRSSL_CNT")), 0);
      // The first access to a service creates its pair with zeros. The ratio is taken from sums,
      // not averaged: rows of 10 visits in 2 cases and 3 in 3 give 13 / 5 = 2.6, not the mean of 5
      // and 1.
      auto& g = groups[BrindleText(clDSRep.get(), "USL_CD_JOIN")];
      g.first += v;
      g.second += c;
      visits += v;
      cases += c;
    }
    for (clDSRep->First(); !clDSRep->Eof(); clDSRep->Next()) {
      const qint64 v = VarToIntDef(clDSRep->FieldValue(QStringLiteral("VISMD_CNT")), 0);
      const qint64 c = VarToIntDef(clDSRep->FieldValue(QStringLiteral("PRSSL_CNT")), 0);
      const auto& g = groups[BrindleText(clDSRep.get(), "USL_CD_JOIN")];
      clDSRep->Edit();
      // c is a whole number, so the tolerance catches only zero; the row then gets 0.0, where
      // RatioText would give an empty text.
      BrindleSet(*clDSRep, "C_VISMD_PRSSL", std::abs(double(c)) < 0.001 ? 0.0 : double(v) / double(c));
      BrindleSet(*clDSRep, "C_GRP_RATIO", RatioText(g.first, g.second));
      BrindleSet(*clDSRep, "C_TOTAL_RATIO", RatioText(visits, cases));
      clDSRep->Post();
    }
    clDSRep->First();
    return true;
  } catch (const std::exception& e) {
    return Failed(e);
  }
}
