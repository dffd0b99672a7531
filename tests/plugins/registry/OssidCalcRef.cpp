// The calculation of header items by the row-by-row forms of the tests.
#include "OssidCalcRef.h"

#include "AppProcAcc.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidCoursesRef.h"
#include "OssidHdItm.h"
#include "OssidKindRef.h"
#include "OssidPriceRef.h"
#include "OssidVisitsRef.h"
#include "VarUtils.h"

#include <QStringList>
#include <vector>

namespace {
// For statements with no rows to fetch, so the query is closed as soon as it has run.
void calcRefExec(TDtMdObj& obj, const QString& sql, const TSqlParams& params) {
  obj.RunShared(sql, params, true)->Close();
}

// The identifiers of the rows (from the source records or, without one
// there, by the insert trigger): hashed by value with the row, and counted.
bool IsRunIdentifier(const QString& column) { return column.endsWith(QLatin1String("_UUID")); }
}  // namespace

// Row hashes are summed, so two calculations agree whatever order their rows were written in.
// itemIds is put straight into the IN list and must name at least one item.
QString OssidItemsChecksum(TDtMdObj& obj, const QString& itemIds, TRunIds runIds) {
  QStringList cols, ids;
  QStringList hashed = OssidRowColumns();
  hashed << QStringLiteral("USL_SM") << QStringLiteral("OSSIDTP_CD") << QStringLiteral("OSSIDACC_ID");
  for (const QString& c : hashed) {
    // COUNT of a column skips nulls: five rows with one null and two equal identifiers give "1
    // without, 3 distinct". Identifiers newly made by each run can thus be compared by their
    // figures alone.
    if (IsRunIdentifier(c)) {
      ids << QStringLiteral("COUNT(*) - COUNT(%1), COUNT(DISTINCT %1)").arg(c);
      if (runIds == TRunIds::ByValue) cols << QStringLiteral("COALESCE(UUID_TO_CHAR(%1), '~')").arg(c);
    } else {
      // A null would turn the whole concatenation into null, so '~' takes its place. The '|'
      // between columns keeps 1 and 23 apart from 12 and 3.
      cols << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(64)), '~')").arg(c);
    }
  }
  obj.IBTrWrite()->StartTransaction();
  // MOD keeps each hash small enough for the sum not to overflow. An aggregate without GROUP BY
  // returns one row, so the fields are read without testing for the end.
  TIBSQL* q = obj.RunShared(QStringLiteral("SELECT COUNT(*), SUM(MOD(HASH(%1), 1000000007)), %2 FROM REESTR WHERE "
                                           "OSSIDHDITM_ID IN (%3)")
                                .arg(cols.join(QStringLiteral(" || '|' || ")), ids.join(QStringLiteral(", ")), itemIds),
                            {}, true);
  QStringList idFigures;
  // Fields 0 and 1 are the row count and the checksum; after them each identifier has a pair, so
  // the second one is in fields 4 and 5.
  for (int i = 0; i < ids.size(); ++i)
    idFigures << QStringLiteral("%1 without, %2 distinct").arg(q->Fields(2 + 2 * i).AsString(),
                                                               q->Fields(3 + 2 * i).AsString());
  const QString sum = QStringLiteral("%1 rows, checksum %2, identifiers %3")
                          .arg(q->Fields(0).AsString(), q->Fields(1).AsString(), idFigures.join(QStringLiteral("; ")));
  q->Close();
  obj.IBTrWrite()->Commit();
  return sum;
}

// Recalculates an item in one write transaction: notes which accounts its rows had, deletes the
// rows, loads them again by seller, sets prices and kinds, then gives the accounts back. A failed
// step skips the rest, and its text is left in error.
bool CalcItemByRow(TDtMdObj& obj, TDtMdOssidIB& module, int id, QString& error) {
  TOssidHdItmParam item;
  // Returns before the transaction starts, so there is nothing to roll back.
  if (!module.LoadOssidHdItmParam(id, item)) {
    error = module.LastError();
    return false;
  }
  const TSqlParams key = {{QStringLiteral("ID"), id}};
  QStringList errors;
  int counter = 0;
  obj.IBTrWrite()->StartTransaction();
  // The accounts of the billed rows as combinations of payment type,
  // account kind, service group, service type, region, insurer, registry
  // kind, programme type, account, contract and oncology flag, by account
  // and service group.
  std::vector<TOssidAccGroup> kept;
  // Has to run before the DELETE below, since the accounts of the old rows are known only from
  // those rows.
  TIBSQL* q = obj.RunShared(
      QStringLiteral("SELECT DISTINCT R.TPP_CD, R.OSSIDACCTP_ID, U.USLGRP_CD, U.USLTP_ID, R.RGN_CD, R.INSC_CD, "
                     "R.OSSIDTP_CD, U.PRGTP_ID, R.OSSIDACC_ID, R.CNTRCT_ID, IIF(R.PRSSLONC_ID IS NULL, 0, 1) FROM REESTR "
                     "R LEFT OUTER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) WHERE (R.OSSIDHDITM_ID = :ID) AND "
                     "(R.PRSSL_CLOSED = 1) AND (R.OSSIDACC_ID IS NOT NULL) ORDER BY 9, 3"),
      key, true);
  for (; !q->Eof(); q->Next()) {
    auto f = [q](int i) { return q->Fields(i).AsVariant(); };
    // The columns go into the fields of the group by position, so the SELECT list and
    // TOssidAccGroup must keep the same order.
    kept.push_back({f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9), q->Fields(10).AsInteger()});
  }
  q->Close();
  calcRefExec(obj, QStringLiteral("DELETE FROM REESTR WHERE OSSIDHDITM_ID = :ID"), key);
  calcRefExec(obj, QStringLiteral("EXECUTE PROCEDURE SET_NULL_OSSIDHDITM_ID(:ID)"), key);
  std::vector<int> sellers;
  // The codes are copied and the query closed before the loaders, which get the same obj, start
  // their own work.
  q = obj.RunShared(QStringLiteral("SELECT DISTINCT SELR_CD FROM USL WHERE SELR_CD IS NOT NULL ORDER BY 1"), {}, true);
  for (; !q->Eof(); q->Next()) sellers.push_back(q->Fields(0).AsInteger());
  q->Close();
  bool ok = true;
  for (int seller : sellers) {
    // ok stands first in each condition, so after one failure no other loader runs. A seller code
    // outside 1 to 5 matches no branch and adds no rows.
    if (seller == 1) ok = ok && LoadVisitsByRow(module, &obj, item, errors, counter, error);
    else if (seller == 2 || seller == 5) ok = ok && LoadCoursesByRow(module, &obj, item, seller, errors, counter, error);
    else if (seller == 4) ok = ok && LoadPsyCoursesByRow(module, &obj, item, counter, errors, error);
    else if (seller == 3) {
      ok = ok && LoadCasesByRow(module, &obj, item, errors, counter, error);
      // Works on the cases just loaded, so it must follow them. It reports through the module,
      // hence the copy of LastError.
      if (ok && !module.CorrCaseHeaders(id)) {
        error = module.LastError();
        ok = false;
      }
    }
  }
  if (ok) {
    // The cast drops the time of the visit, so both dates hold the bare day before the prices are
    // set.
    calcRefExec(obj, QStringLiteral("UPDATE REESTR SET DT_BEG = CAST(VIS_DT AS DATE), DT_END = CAST(VIS_DT AS DATE) "
                                    "WHERE (OSSIDHDITM_ID = :ID) AND (SELR_CD = 1) AND (RGNTP_CD = 2)"),
                key);
    ok = SetPriceByRow(module, &obj, item, errors, error);
  }
  if (ok) {
    // Both passes start from rows without a kind, so nothing set during loading can remain.
    calcRefExec(obj, QStringLiteral("UPDATE REESTR SET OSSIDTP_CD = NULL WHERE OSSIDHDITM_ID = :ID"), key);
    ok = SetOssidTpByCritByRow(&obj, id, 1, error) && SetOssidTpByCritByRow(&obj, id, 2, error);
  }
  if (ok) {
    // Both objects use the open write transaction; in another one they would not see the new rows,
    // and a rollback would not undo their changes.
    TIBQuery query;
    query.SetDatabase(obj.Database());
    query.SetTransaction(obj.IBTrWrite());
    TIBSQL sql;
    sql.SetDatabase(obj.Database());
    sql.SetTransaction(obj.IBTrWrite());
    for (const TOssidAccGroup& g : kept) {
      // A null service type is passed as the text "-1" and a null account kind as 0. With no kept
      // groups the loop does nothing and the rows stay without these accounts.
      ok = SetOssidRowsAcc(&query, &sql, id, error, quint16(g.Onc), VarIsNull(g.UslTpId) ? QStringLiteral("-1")
                                                                                          : VarToStr(g.UslTpId),
                           g.CntrctId, g.OssidTpCd, g.PrgTpId, g.UslGrpCd, g.RgnCd, g.InscCd, g.AccId,
                           int(VarToIntDef(g.AccTpId, 0)), g.TppCd);
      if (!ok) break;
    }
    // The sums come last, once all the groups have their accounts.
    ok = ok && UpdOssidAccSm(&sql, id, error);
  }
  // A rollback also brings back the rows deleted at the start.
  if (ok)
    obj.IBTrWrite()->Commit();
  else
    obj.IBTrWrite()->Rollback();
  return ok;
}

QString NumberedSql(const char* insert, const char* values) {
  return QStringLiteral("%1 WITH RECURSIVE N (I) AS (SELECT 1001 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
                        "WHERE I < 1600) SELECT %2 FROM N")
      .arg(QLatin1String(insert), QLatin1String(values));
}

QStringList LabourServicesSql(int visits, int patients) {
  // Spreads the services over visits 1 to the given number, which must not be 0: with 10 visits, I
  // = 1001 goes to visit 2.
  const QString visit = QStringLiteral("MOD(I, %1) + 1").arg(visits);
  // The patient is worked out from the visit, so all services of a visit share one: with 4
  // patients visit 2 gives patient 3. The diagnoses name the visit services by 1000000 + I, so
  // they come after them. For I = 1002 the group is 2, TPP_CD is 2 and the last quantity 0.25.
  return {NumberedSql("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID, PRGTP_ID, USL_CALC_FOR_WORK)",
                      "I, 1, 2 + MOD(I, 2), 3, 1, 1"),
          NumberedSql("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, OSSIDACCTP_ID, VISUSL_IN_OSSID, "
                      "VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY)",
                      "1000000 + I, %1, I, IIF(MOD(I, 6) = 0, 2, 1), 0, 1, 1, 1, 1, 0.25 * MOD(I, 7)")
              .arg(visit),
          NumberedSql("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD, DSTP_CD)",
                      "1000000 + I, 1000000 + I, MOD(%1, %2) + 1, 'J06.9', 1, 1")
              .arg(visit)
              .arg(patients)};
}

QStringList CalcKindsSql() {
  QStringList sql = KindMonthSql();
  // The criterion may exist already, hence the update or insert, and it comes before the kind that
  // refers to it. The kind is a plain insert, so codes 20 and 22 must still be free.
  for (const auto& [code, crit] : std::vector<std::pair<int, int>>{{20, 2}, {22, 9}})
    sql << QStringLiteral("UPDATE OR INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) "
                          "VALUES (%1, %1, 1) MATCHING (OSSIDTPCRT_ID)")
               .arg(crit)
        << QStringLiteral("INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTPCRT_ID, USLTP_ID, OSSIDTP_SNILS_REQ, "
                          "OSSIDTP_ENABLED) VALUES (%1, %2, 3, 0, 1)")
               .arg(code)
               .arg(crit);
  sql << QStringLiteral("INSERT INTO OSSIDTPPRM (OSSIDTP_CD, SCST_ID) VALUES (20, 1)");
  return sql;
}

// Changes the row that CalcKindsSql adds for kind 20; without that row it updates nothing.
QString MoveKindSql(int status) {
  return QStringLiteral("UPDATE OSSIDTPPRM SET SCST_ID = %1 WHERE OSSIDTP_CD = 20").arg(status);
}

QStringList SpreadAccountsSql(const QString& itemIds) {
  // Item 7, insurer 12, group 3 and person 5 give account 700000 + 12000 + 30 + 2 = 712032.
  // Insurer and group codes below 100 keep the parts from running into each other. The second
  // statement relies on the first: it adds a row for each number used that has none yet, so it can
  // be repeated.
  return {QStringLiteral("UPDATE REESTR R SET R.OSSIDACC_ID = R.OSSIDHDITM_ID * 100000 + COALESCE(R.INSC_CD, 0) * 1000 + "
                         "COALESCE((SELECT U.USLGRP_CD FROM USL U WHERE U.USL_CD = R.USL_ID_OSSID), 0) * 10 + "
                         "MOD(R.PRS_CD, 3) WHERE (R.OSSIDHDITM_ID IN (%1)) AND (R.PRSSL_CLOSED = 1)")
              .arg(itemIds),
          QStringLiteral("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID) SELECT DISTINCT "
                         "R.OSSIDACC_ID, R.OSSIDHDITM_ID, 0 FROM REESTR R WHERE (R.OSSIDHDITM_ID IN (%1)) AND "
                         "(R.OSSIDACC_ID IS NOT NULL) AND NOT EXISTS (SELECT 1 FROM OSSIDACCOUNT A WHERE "
                         "A.OSSIDACC_ID = R.OSSIDACC_ID)")
              .arg(itemIds)};
}
