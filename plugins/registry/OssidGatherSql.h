#pragma once
// SQL pieces the set-based gatherings of visits and cases share: the policy
// entry of each row, the dispensary records of a key and the parameters a
// statement names.
#include "DMObj.h"
#include "IBSQL.h"
#include "OssidHdItm.h"
#include "OssidLookupSql.h"
#include "UnPersSluch.h"
#include "VarUtils.h"

#include "DMOssidIB.h"
#include "Exceptions.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace OssidGather {
inline bool IsGiven(const QVariant& v) { return v.isValid() && !VarIsNull(v); }
// An unset value as Null.
inline QVariant Nullable(const QVariant& v) { return v.isValid() ? v : VarNull(); }

// The row payment type (a column) is compulsory insurance or budget.
inline QString OmsOrBudget(const char* column) {
  return QStringLiteral("(%1 IN (:TPP_OMS, :TPP_BUDGET))").arg(QLatin1String(column));
}

// The parameters a statement's text names.
inline TSqlParams Used(const QString& sql, const TSqlParams& all) {
  TSqlParams used;
  for (const auto& p : all)
    if (sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(p.first)))) used.push_back(p);
  return used;
}

// The columns of a base select the policy look-up needs, for the payment
// type lt (budget looked up as compulsory insurance), the patient and the
// date: TPP_LT, TPP_Q and POL_PRS, the patient's first policy (the base
// adds PRS_CD, PRS_ID_PAR and POL_DT).
inline QString PolicyBaseColumns(const QString& lt, const QString& prs, const QString& date) {
  const QString q = QStringLiteral("IIF(%1 = :TPP_BUDGET, CAST(:TPP_OMS AS INTEGER), %1)").arg(lt);
  return QStringLiteral("%1 AS TPP_LT, %2 AS TPP_Q, (%3) AS POL_PRS").arg(lt, q, PrsPolicySql(prs, q, date));
}

// The base with the patient's policy, else the representative's when the
// patient has none, and the policy's insurer, active on the date or its
// active successor: OWNER (the policy's patient), POL_ID, P_INSC, P_RGN,
// P_RGNTP, ACT_INSC (as the derived table's columns). The engine evaluates
// a derived table's column again at every reference, so each policy
// look-up stands once, in the join.
inline QString WithPolicy(const QString& base) {
  return QStringLiteral(
      "SELECT B.*, PI.PRS_CD AS OWNER, PI.PRSINS_ID AS POL_ID, "
      "PI.INSC_CD AS P_INSC, PC.RGN_CD AS P_RGN, PR.RGNTP_CD AS P_RGNTP, "
      "CASE WHEN PI.INSC_CD IS NULL THEN NULL WHEN (PC.INSC_DT_BEG <= B.POL_DT) AND "
      "((PC.INSC_DT_END IS NULL) OR (B.POL_DT <= PC.INSC_DT_END)) THEN PI.INSC_CD ELSE (%3) END AS ACT_INSC "
      "FROM (%1) B LEFT OUTER JOIN PERSINS PI ON (PI.PRSINS_ID = COALESCE(B.POL_PRS, IIF(B.PRS_ID_PAR IS NULL, NULL, (%2)))) "
      "LEFT OUTER JOIN INSCOMP PC ON (PC.INSC_CD = PI.INSC_CD) LEFT OUTER JOIN REGION PR ON (PR.RGN_CD = PC.RGN_CD)")
      .arg(base, PrsPolicySql(QStringLiteral("B.PRS_ID_PAR"), QStringLiteral("B.TPP_Q"), QStringLiteral("B.POL_DT")),
           ActiveSuccessorSql(QStringLiteral("PC.INSC_ID_DLG"), QStringLiteral("B.POL_DT")));
}

// The entry over WithPolicy as C: PRS_CD_PAR, PRSINS_ID, INSC_CD, RGN_CD,
// RGNTP_CD (for compulsory insurance and budget only) and INSC_LOST (a
// policy whose insurer nor successor is active: the patient alone).
inline QStringList PolicyEntryValues() {
  const QString entry = QStringLiteral("((C.POL_ID IS NOT NULL) AND ((C.P_INSC IS NULL) OR (C.ACT_INSC IS NOT NULL)))");
  return {QStringLiteral("IIF(%1, C.OWNER, C.PRS_CD)").arg(entry),
          QStringLiteral("IIF(%1, C.POL_ID, NULL)").arg(entry),
          QStringLiteral("IIF(%1, C.ACT_INSC, NULL)").arg(entry),
          QStringLiteral("IIF(%1 AND (C.ACT_INSC IS NOT NULL), C.P_RGN, NULL)").arg(entry),
          QStringLiteral("IIF(%1 AND (C.ACT_INSC IS NOT NULL) AND %2, C.P_RGNTP, NULL)").arg(entry, OmsOrBudget("C.TPP_LT")),
          QStringLiteral("IIF((C.P_INSC IS NOT NULL) AND (C.ACT_INSC IS NULL), 1, 0)")};
}

// RGN_CD and RGNTP_CD of a row by its region selection C.RGNSELTP_ID over
// the entry of PolicyEntryValues: 0 the policy's, 1 the referral's
// (C.DIR_RGN, C.DIR_RGNTP); any other leaves them Null.
inline QString RegionBySelection(const QStringList& entry) {
  return QStringLiteral("CASE C.RGNSELTP_ID WHEN 0 THEN %1 WHEN 1 THEN C.DIR_RGN END, "
                        "CASE C.RGNSELTP_ID WHEN 0 THEN %2 WHEN 1 THEN C.DIR_RGNTP END")
      .arg(entry[3], entry[4]);
}

// The patient's dispensary records (alias Dsp, begin visit DspVis) of the
// key K (PRS_CD, DSUN_CD) for that diagnosis or a similar one begun by the
// end date: joins and condition. The begin visit is reached by its key; its
// date test is kept off any date index ("+ 0"), so that an index on the
// visit date alone never makes the engine read every earlier visit.
inline QString DspRecordsSql(const QString& dtEnd) {
  return QStringLiteral(
             "INNER JOIN PERSDISP Dsp ON (Dsp.PRS_CD = K.PRS_CD) "
             "INNER JOIN VISITDS DspDs ON (DspDs.VISDS_ID = Dsp.VISDS_ID_BEG) "
             "INNER JOIN VISITUSL DspUsl ON (DspUsl.VISUSL_ID = DspDs.VISUSL_ID) "
             "INNER JOIN VISITMED DspVis ON (DspVis.VISMD_CD = DspUsl.VISMD_CD) "
             "WHERE (DspVis.VIS_DT + 0 < DATEADD(1 DAY TO %1)) AND ((DspDs.DSUN_CD = K.DSUN_CD) OR "
             "EXISTS (SELECT 1 FROM DSSMLR Sm WHERE (Sm.DSUN_CD = DspDs.DSUN_CD) AND (Sm.DSUN_CD_SMLR = K.DSUN_CD)) OR "
             "EXISTS (SELECT 1 FROM DSSMLR Sm WHERE (Sm.DSUN_CD_SMLR = DspDs.DSUN_CD) AND (Sm.DSUN_CD = K.DSUN_CD)))")
      .arg(dtEnd);
}
// The record's columns DspStateOf reads, and the state of the record at
// column from of the row for the case begin.
inline const char* const cDspRecordColumns = "Dsp.VISMD_ID_END, Dsp.DSPCS_CD, DspVis.VIS_DT";
inline qint16 DspStateOf(const TIBSQL& q, int from, const QDate& dtBeg) {
  return TPrsDspMap::StateOf(!q.Fields(from).IsNull(), q.Fields(from + 1).AsInteger(), q.Fields(from + 2).AsDate(), dtBeg);
}
// The columns of a gathered row the period test reads.
struct TPeriodCols {
  const char *Date, *RgnTp, *UslTp, *PrgTp, *AccTp;
};

// The item's period test of a row as SQL (IsRowInOssidHdItm): without
// exceptions every row; else the first applying exception in id order
// decides by its window, and without one the item's dates or account kind
// 1. The exceptions' values go into params.
inline QString PeriodCond(const TOssidHdItmParam& item, TSqlParams& params, const TPeriodCols& c) {
  if (item.Excepts.empty()) return QStringLiteral("(1 = 1)");
  QString period = QStringLiteral("(CASE");
  int n = 0;
  for (const auto& e : item.Excepts) {
    ++n;
    QStringList applies;
    auto type = [&](const QVariant& value, const char* column, const char* name) {
      if (!IsGiven(value)) return;
      const QString param = QStringLiteral("%1%2").arg(QLatin1String(name)).arg(n);
      applies << QStringLiteral("(%1 = :%2)").arg(QLatin1String(column), param);
      params.push_back({param, value.toInt()});
    };
    type(e->RgnTpId, c.RgnTp, "XR");
    type(e->UslTpId, c.UslTp, "XU");
    type(e->PrgTpId, c.PrgTp, "XP");
    params.push_back({QStringLiteral("XB%1").arg(n), e->DtBeg});
    params.push_back({QStringLiteral("XE%1").arg(n), e->DtEnd});
    period += QStringLiteral(" WHEN %1 THEN IIF(%2 BETWEEN :XB%3 AND :XE%3, 1, 0)")
                  .arg(applies.isEmpty() ? QStringLiteral("(1 = 1)") : applies.join(QStringLiteral(" AND ")),
                       QLatin1String(c.Date))
                  .arg(n);
  }
  return period + QStringLiteral(" ELSE IIF((%1 BETWEEN :DT_BEG AND :DT_END) OR (COALESCE(%2, 0) = 1), 1, 0) END = 1)")
                      .arg(QLatin1String(c.Date), QLatin1String(c.AccTp));
}
// The value of a written column that visit and case rows take alike, over
// the aliases of the case rows (L the lookups, U the visit service, V its
// visit, A the contract annex); the gatherers give the others, the visit
// rows also those of the service, visit and annex from their lookups.
inline QString CommonRowValue(const QString& column) {
  static const QHash<QString, QString> values = {
      {"OSSIDHD_ID", "CAST(:OSSIDHD_ID AS INTEGER)"},
      {"OSSIDHDITM_ID", "CAST(:OSSIDHDITM_ID AS INTEGER)"},
      {"PRS_CD", "L.PRS_CD"},
      {"PRS_CD_PAR", "L.PRS_CD_PAR"},
      {"SPCOCCUR_CD_SET", "L.SPCOCCUR_CD_SET"},
      {"VISUSL_QTY", "U.VISUSL_CNT * U.VISUSL_QTY"},
      {"TPP_CD", "L.TPP_CD"},
      {"INSC_CD", "L.INSC_CD"},
      {"RGN_CD", "L.RGN_CD"},
      {"RGNTP_CD", "L.RGNTP_CD"},
      {"VISMD_CD", "U.VISMD_CD"},
      {"MDPRSSET_ID", "V.MDPRSSET_ID"},
      {"PRSCS_CD", "NULL"},
      {"PRSCS_ID_PAR", "NULL"},
      {"VISMD_CNT", "1"},
      {"PRSCS_NMB", "1"},
      {"PRSPRVLG_ID", "L.PRSPRVLG_ID"},
      {"USLPR_PRICE", "NULL"},
      {"PRSCS_PRICE", "0"},
      {"PRSINS_ID", "L.PRSINS_ID"},
      {"CNTRCT_ID", "A.CNTRCT_ID"},
      {"MDPRSSET_ID_DIR", "U.MDPRSSET_ID_DIR"},
      {"CLCR_CD", "IIF(A.CNTRCT_ID IS NULL, NULL, 1)"},
      {"PRSCSOP_ID", "NULL"},
      {"DSUN_CD_SET_SOP", "NULL"},
      {"DSUN_CD_SET_OSL", "NULL"},
      {"OSSID_NPL", "NULL"},
      {"OSSID_UET_CF", "1"},
      {"OSSID_UET_QTTY", "L.OSSID_UET_QTTY"},
      {"PODR_ID", "V.PODR_ID"},
      {"PRSCRD_NMB_EXT", QStringLiteral("LEFT(L.PRSCRD_NMB_EXT, %1)").arg(cPrsCrdNmbExtMax)},
      {"OSSID_CASE_ID", "S.OSSID_CASE_ID"},
      {"CFDFTR_VAL", "0"},
      {"OSSID_USL_UUID", "U.VISUSL_UUID"},
  };
  const auto it = values.constFind(column);
  if (it == values.constEnd()) throw Exception(QStringLiteral("Нет значения столбца %1 строки реестра").arg(column));
  return *it;
}
}  // namespace OssidGather
