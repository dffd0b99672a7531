/*
 * Counts the distinct visits of one institution in a period twice: per service group for the
 * denominators, and per group and goal for the printed rows. A last pass over clDSRep finds the
 * group of each row in the hash and writes its percentage. Both statements are built on the same
 * text, so a changed join or filter reaches the shares and their totals alike.
 */
#include "VisGoalR1.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QHash>

bool TfrmVisGoalR1::PrepareData(int lpuId, const QDate& dtBeg, const QDate& dtEnd) {
  try {
    // A visit with three services of one group gives three joined rows, hence the distinct count
    // of VISMD_CD. With services of two groups it counts once in each. The left joins keep visits
    // without a service or goal.
    const QString from = QStringLiteral(
                             " FROM VISITMED VisMd LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) "
                             "LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) LEFT OUTER JOIN USLGRP UGrp ON "
                             "(UGrp.USLGRP_CD = U.USLGRP_CD) LEFT OUTER JOIN VISGOAL Vg ON (Vg.VISGL_CD = VisMd.VISGL_CD) "
                             "WHERE (VisMd.LPU_ID = :LPUID) AND ") +
                         QrRepPeriodCond(QStringLiteral("VisMd.VIS_DT"));
    // The visits of each group, for the shares.
    QHash<QString, int> groupCnt;
    BrindleEach(Qry2(), QStringLiteral("SELECT U.USLGRP_CD, COUNT(DISTINCT VisMd.VISMD_CD) AS CNT") + from +
                            QStringLiteral(" GROUP BY 1"),
                [&](TIBQuery* x) {
                  x->ParamByName(QStringLiteral("LPUID")).SetAsVariant(lpuId);
                  QrRepBindPeriod(x, dtBeg, dtEnd);
                },
                [&](TIBQuery* r) { groupCnt.insert(BrindleText(r, "USLGRP_CD"), r->Field(1)->AsInteger()); });
    TIBQuery* q = Qry();
    q->Close();
    // C_PERCENT_CNT is selected as a typed NULL so that the loaded table has a column for the loop
    // below to fill.
    q->SetSQL(QStringLiteral("SELECT U.USLGRP_CD, UGrp.USLGRP_NAME, Vg.VISGL_CD_V025, Vg.VISGL_NAME, "
                             "COUNT(DISTINCT VisMd.VISMD_CD) AS CNT, CAST(NULL AS DOUBLE PRECISION) AS C_PERCENT_CNT") +
              from + QStringLiteral(" GROUP BY 1, 2, 3, 4 ORDER BY 1, 3"));
    q->ParamByName(QStringLiteral("LPUID")).SetAsVariant(lpuId);
    QrRepBindPeriod(q, dtBeg, dtEnd);
    q->Open();
    BrindleLoadTable(*clDSRep, q);
    for (clDSRep->First(); !clDSRep->Eof(); clDSRep->Next()) {
      const auto at = groupCnt.constFind(BrindleText(clDSRep.get(), "USLGRP_CD"));
      if (at == groupCnt.constEnd()) continue;
      clDSRep->Edit();
      // 30 visits of a group's 120 give 30 * 100.0 / 120 = 25.0. The zero test prevents a division
      // by zero.
      BrindleSet(*clDSRep, "C_PERCENT_CNT",
                 *at == 0 ? 0.0 : VarToFloatDef(clDSRep->FieldValue(QStringLiteral("CNT")), 0) * 100.0 / *at);
      clDSRep->Post();
    }
    clDSRep->First();
    return true;
  } catch (const std::exception& e) {
    return Failed(e);
  }
}
