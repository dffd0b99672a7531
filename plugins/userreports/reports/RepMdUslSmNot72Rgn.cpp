/*
 * Builds a table of registry sums and counts for out-of-region patients with three statements over
 * one shared FROM and WHERE text. The grouped main statement is copied into clDSSel, the form
 * names are filled in row by row, and two further grouped statements then add visits and bed-days
 * to the rows with equal keys. All three run on the same query object, so the main result has to
 * be in clDSSel before the first merge starts.
 */
#include "RepMdUslSmNot72Rgn.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepMdUslSmNot643RCCW.h"
#include "VarUtils.h"

#include <cmath>

namespace {
// The registry rows of out-of-region patients of the institution's items:
// region type 2 or none, country Russia or none.
const char* const rgn72From =
    " FROM REESTR R INNER JOIN OSSIDHDITM Hi ON (Hi.OSSIDHDITM_ID = R.OSSIDHDITM_ID) INNER JOIN PERSON Prs ON "
    "(Prs.PRS_CD = R.PRS_CD) LEFT OUTER JOIN RCCW Rc ON (Rc.RCCW_CD = Prs.RCCW_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = "
    "R.USL_ID_OSSID) LEFT OUTER JOIN USLGRP UGrp ON (UGrp.USLGRP_CD = U.USLGRP_CD) LEFT OUTER JOIN REGION Rg ON "
    "(Rg.RGN_CD = R.RGN_CD) LEFT OUTER JOIN CONTRACT C ON (C.CNTRCT_ID = R.CNTRCT_ID) LEFT OUTER JOIN PRFMED Pm ON "
    "(Pm.PRFMD_ID = R.PRFMD_ID) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = R.TPP_CD) WHERE (Hi.OSSIDHD_ID BETWEEN "
    ":HD_BEG AND :HD_END) AND (Hi.LPU_ID = :LPU_ID) AND ((R.RGNTP_CD = 2) OR (R.RGNTP_CD IS NULL)) AND ((Prs.RCCW_CD = '643') OR (Prs.RCCW_CD IS "
    "NULL) OR (Prs.RCCW_CD = ''))";
// Grouping keys of the two merge statements. merge reads them by position, so their order has to
// stay that of keyFields, with the merged value following as column 6.
const char* const rgn72Keys = "U.USLGRP_CD, R.MDHLPFRM_ID, R.RGN_CD, C.CNTRCTTP_ID, R.PRFMD_ID, R.TPP_CD";
// Indexed by MDHLPFRM_ID less one: 2 takes entry 1.
const char* const rgn72Forms[] = {"Экстренная", "Неотложная", "Плановая"};
}  // namespace

TRepMdUslSmNot72Rgn::TRepMdUslSmNot72Rgn(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int ossidHdIdBeg,
                                         int ossidHdIdEnd)
    : TRepBase(repFileName, dtMdObj), LpuId(lpuId), OssidHdIdBeg(ossidHdIdBeg), OssidHdIdEnd(ossidHdIdEnd) {}

void TRepMdUslSmNot72Rgn::GetRepTitle(QString& title) {
  title = QStringLiteral("Объем оказанных медицинских услуг иногородним пациентам за период: %1")
              .arg(RepOssidPeriodText(OssidHdIdBeg, OssidHdIdEnd));
}

TDataSet* TRepMdUslSmNot72Rgn::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    StartIndic(4, QStringLiteral("Подготовка отчета..."));
    const auto bind = [&](TIBQuery* x) {
      x->ParamByName(QStringLiteral("HD_BEG")).SetAsVariant(OssidHdIdBeg);
      x->ParamByName(QStringLiteral("HD_END")).SetAsVariant(OssidHdIdEnd);
      x->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LpuId);
    };
    // Distinct counts hold within one group only: a patient treated under two profiles counts in
    // both rows, so PRS_CNT can't be added up to a number of patients. The NULL casts reserve
    // typed columns for values set later in clDSSel.
    SqlText = QStringLiteral(
                  "SELECT U.USLGRP_CD, R.MDHLPFRM_ID, R.RGN_CD, Rg.RGN_NAME, C.CNTRCTTP_ID, R.PRFMD_ID, Pm.PRFMD_NAME, "
                  "R.TPP_CD, Tpp.TPP_NAME, UGrp.USLGRP_NAME, CAST(NULL AS VARCHAR(32)) AS C_MDHLPFRM_NAME, "
                  "COUNT(DISTINCT R.PRS_CD) AS PRS_CNT, COUNT(DISTINCT R.PRSCS_CD) AS PRSCS_CNT, CAST(NULL AS INTEGER) "
                  "AS VISMD_CNT, CAST(NULL AS INTEGER) AS PRSCS_DAY_CNT, SUM(R.USL_SM) AS USL_SM") +
              QLatin1String(rgn72From) +
              QStringLiteral(" AND (R.PRSSL_CLOSED = 1) GROUP BY U.USLGRP_CD, R.MDHLPFRM_ID, R.RGN_CD, Rg.RGN_NAME, "
                             "C.CNTRCTTP_ID, R.PRFMD_ID, Pm.PRFMD_NAME, R.TPP_CD, Tpp.TPP_NAME, UGrp.USLGRP_NAME "
                             "ORDER BY U.USLGRP_CD, R.MDHLPFRM_ID, R.PRFMD_ID, R.RGN_CD, R.TPP_CD");
    q->Close();
    q->SetSQL(SqlText);
    bind(q);
    q->Open();
    BrindleLoadTable(*clDSSel, q);
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      const int form = VarToIntDef(clDSSel->FieldValue(QStringLiteral("MDHLPFRM_ID")), 0);
      // Null or an unlisted form keeps the name empty, and the check also keeps the index within 0
      // to 2.
      if (form < 1 || form > 3) continue;
      clDSSel->Edit();
      BrindleSet(*clDSSel, "C_MDHLPFRM_NAME", QString::fromUtf8(rgn72Forms[form - 1]));
      clDSSel->Post();
    }
    frmIndic->StepIt();
    // The visits and the bed-days of the same keys; a key without a row is skipped.
    const char* const keyFields = "USLGRP_CD;MDHLPFRM_ID;RGN_CD;CNTRCTTP_ID;PRFMD_ID;TPP_CD";
    // The round flag settles two things: which rows are taken (with PRSCS_CD for true, without it
    // for false) and whether the value becomes an integer.
    const auto merge = [&](const QString& value, const char* field, bool round) {
      SqlText = QStringLiteral("SELECT %1, %2").arg(QLatin1String(rgn72Keys), value) + QLatin1String(rgn72From) +
                QStringLiteral(" AND (R.PRSSL_CLOSED = 1) AND (R.PRSCS_CD IS %1) GROUP BY %2")
                    .arg(round ? QStringLiteral("NOT NULL") : QStringLiteral("NULL"), QLatin1String(rgn72Keys));
      BrindleEach(q, SqlText, bind, [&](TIBQuery* r) {
        QVariantList keys;
        for (int i = 0; i < 6; ++i) keys << r->Field(i)->Value();
        if (!clDSSel->Locate(QLatin1String(keyFields), keys)) return;
        const QVariant v = r->Field(6)->Value();
        clDSSel->Edit();
        // lround takes halves away from zero, so 12.5 days become 13. A null sum is passed on as
        // it is, since converting it would show 0.
        BrindleSet(*clDSSel, field, round && !VarIsClear(v) ? QVariant(int(std::lround(v.toDouble()))) : v);
        clDSSel->Post();
      });
      frmIndic->StepIt();
    };
    merge(QStringLiteral("COUNT(DISTINCT R.VISMD_CD)"), "VISMD_CNT", false);
    merge(QStringLiteral("SUM(R.VISUSL_QTY)"), "PRSCS_DAY_CNT", true);
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}
