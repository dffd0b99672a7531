#pragma once
// The registry row lookups as one-value selects, so that one row's lookup
// and the gathering of all rows at once use the same text: the patient,
// department, insurer and date are SQL expressions (":PRS_CD" for one row,
// a column of the gathering's tables for all of them).
#include <QString>
#include <QStringList>

// The privilege record valid on the date, the one begun last.
inline QString PrsPrvlgSql(const QString& prs, const QString& date) {
  return QStringLiteral("SELECT FIRST 1 PrsPrvlg.PRSPRVLG_ID FROM PERSPRVLG PrsPrvlg WHERE (PrsPrvlg.PRS_CD = %1) AND "
                        "(PrsPrvlg.PRSPRVLG_DT_BEG <= %2) AND ((PrsPrvlg.PRSPRVLG_DT_END IS NULL) OR "
                        "(PrsPrvlg.PRSPRVLG_DT_END >= %2)) ORDER BY PrsPrvlg.PRSPRVLG_DT_BEG DESC, "
                        "PrsPrvlg.PRSPRVLG_ID DESC")
      .arg(prs, date);
}

// The policy GET_PRS_POLICY lists first for the patient, payment type and
// date (the one begun last), read from PERSINS directly: a procedure call per
// row costs the gathering more than the look-up itself.
inline QString PrsPolicySql(const QString& prs, const QString& tpp, const QString& date) {
  return QStringLiteral("SELECT FIRST 1 PrsIns.PRSINS_ID FROM PERSINS PrsIns WHERE (PrsIns.PRS_CD = %1) AND "
                        "(PrsIns.TPP_CD = %2) AND (PrsIns.PRSINS_DT_BEG <= %3) AND ((PrsIns.PRSINS_DT_END IS NULL) OR "
                        "(PrsIns.PRSINS_DT_END >= %3)) ORDER BY PrsIns.PRSINS_DT_BEG DESC, PrsIns.PRSINS_ID DESC")
      .arg(prs, tpp, date);
}

// The card number of the patient in the department: the external number of
// the first card, or prefix "." number "." suffix (parts that are empty left
// out).
inline QString PrsCrdNmbSql(bool ext, const QString& prs, const QString& podr) {
  const QString value =
      ext ? QStringLiteral("PrsCrd.PRSCRD_NMB_EXT")
          : QStringLiteral("IIF(COALESCE(CrdPodr.PODR_CRD_PREF, '') = '', '', CrdPodr.PODR_CRD_PREF || '.') || "
                           "COALESCE(PrsCrd.PRSCRD_NMB, '') || IIF(COALESCE(PrsCrd.PRSCRD_SUFF_CD, '') = '', '', "
                           "'.' || PrsCrd.PRSCRD_SUFF_CD)");
  return QStringLiteral("SELECT FIRST 1 %1 FROM PERSCRD PrsCrd LEFT OUTER JOIN PODR CrdPodr ON "
                        "(CrdPodr.PODR_ID = PrsCrd.PODR_ID) WHERE (PrsCrd.PRS_CD = %2) AND (PrsCrd.PODR_ID = %3) "
                        "ORDER BY PrsCrd.PRSCRD_NMB, PrsCrd.PRSCRD_SUFF_CD")
      .arg(value, prs, podr);
}

// The insurer's successor when it is active on the date: begun on or
// before it (one without a begin date is not) and not ended before it.
inline QString ActiveSuccessorSql(const QString& dlg, const QString& date) {
  return QStringLiteral("SELECT InsDlg.INSC_CD FROM INSCOMP InsDlg WHERE (InsDlg.INSC_CD = %1) AND "
                        "(InsDlg.INSC_DT_BEG <= %2) AND "
                        "((InsDlg.INSC_DT_END IS NULL) OR (InsDlg.INSC_DT_END >= %2))")
      .arg(dlg, date);
}

// The labour units of the child services of a service, each rounded half
// away from zero to two decimals.
inline QString ChildUetSql(const QString& visUslId) {
  return QStringLiteral("SELECT SUM(DROUND(Chld.VISUSL_UET_CNT * Chld.VISUSL_UET_QTTY, 2)) FROM VISITUSL Chld "
                        "WHERE Chld.VISUSL_ID_PAR = %1")
      .arg(visUslId);
}

// The disease character of the main diagnosis of a case's closing service,
// the first found (its service's row is found by the case, then its
// diagnosis by the service).
inline QString CaseDschSql(const QString& prsSlId) {
  return QStringLiteral("SELECT FIRST 1 Ds.DSCH_CD FROM VISITUSL Cu INNER JOIN VISITDS Ds ON (Ds.VISUSL_ID = "
                        "Cu.VISUSL_ID + 0) WHERE (Cu.PRSSL_ID = %1) AND (Cu.PRSSL_CLOSED = 1) AND (Ds.DSTP_CD = 1) "
                        "ORDER BY Cu.VISUSL_ID + 0, Ds.VISDS_ID + 0")
      .arg(prsSlId);
}

// A test of column against the values as lists of at most 500 values each
// (the engine takes at most 1500 in one list); "(1 = 0)" when there are none.
inline QString InListsSql(const QString& column, const QStringList& values) {
  QStringList lists;
  for (qsizetype i = 0; i < values.size(); i += 500)
    lists << QStringLiteral("(%1 IN (%2))").arg(column, values.mid(i, 500).join(QStringLiteral(", ")));
  return lists.isEmpty() ? QStringLiteral("(1 = 0)") : QStringLiteral("(%1)").arg(lists.join(QStringLiteral(" OR ")));
}

// A key column's test that every non-Null integer passes, as a range: the
// engine can join that column's index to another's (IS NOT NULL reads no
// index), so a statement over an item's rows reads those with the key alone.
inline QString AnyKeySql(const QString& column) { return QStringLiteral("(%1 >= -2147483648)").arg(column); }
