#include "AppProcAcc.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QStringList>

namespace {

struct TGroupCond {
  QString Group;   // every condition of the group, the attachment last
  QString Attach;  // the attachment condition alone
};

TGroupCond GroupCond(quint16 onc, const QString& uslTpIds, const QVariant& cntrctId, const QVariant& ossidTpCd,
                     const QVariant& prgTpId, const QVariant& uslGrpCd, const QVariant& rgnCd, const QVariant& inscCd,
                     const QVariant& accId, int accTpId, const QVariant& tppCd) {
  TGroupCond c;
  // "+ 0": nearly every row of an item is (un)attached, so the account
  // index must not drive these statements.
  c.Attach = VarIsClear(accId) ? QStringLiteral(" AND (Ossid.OSSIDACC_ID + 0 IS NOT NULL)")
                               : QStringLiteral(" AND (Ossid.OSSIDACC_ID + 0 IS NULL)");
  QString insc;
  if (VarIsClear(inscCd))
    insc = QStringLiteral(" AND (Ossid.INSC_CD IS NULL)");
  else if (VarToInt(inscCd) != std::optional<qint64>(-1))
    insc = QStringLiteral(" AND (Ossid.INSC_CD %1)").arg(SqlEqIntOrIsNull(inscCd));
  QString rgn;
  if (VarIsClear(rgnCd))
    rgn = QStringLiteral(" AND (Ossid.RGN_CD IS NULL)");
  else if (VarToStr(rgnCd) != QLatin1String("-1"))
    rgn = QStringLiteral(" AND (Ossid.RGN_CD = %1)").arg(SqlQuotedOrNull(VarToStr(rgnCd)));
  const QString prg =
      QStringLiteral(" AND (Ossid.USL_ID_OSSID + 0 IN (SELECT U3.USL_CD FROM USL U3 WHERE U3.PRGTP_ID %1))").arg(SqlEqIntOrIsNull(prgTpId));
  const QString grp =
      QStringLiteral(" AND (Ossid.USL_ID_OSSID + 0 IN (SELECT U2.USL_CD FROM USL U2 WHERE U2.USLGRP_CD %1))").arg(SqlEqIntOrIsNull(uslGrpCd));
  const QString tps = uslTpIds.trimmed();
  const QString uslTp =
      tps.isEmpty() || tps == QLatin1String("-1")
          ? QString()
          : QStringLiteral(" AND (Ossid.USL_ID_OSSID + 0 IN (SELECT U.USL_CD FROM USL U WHERE U.USLTP_ID + 0 IN (%1)))").arg(CsvToIdList(tps));
  const QString oncCond =
      onc == 1 ? QStringLiteral(" AND (Ossid.PRSSLONC_ID IS NOT NULL)") : QStringLiteral(" AND (Ossid.PRSSLONC_ID IS NULL)");
  c.Group = QStringLiteral(" AND (Ossid.TPP_CD %1)%2%3 AND (Ossid.OSSIDTP_CD %4)%5%6%7%8 AND (Ossid.OSSIDACCTP_ID = %9)")
                .arg(SqlEqIntOrIsNull(tppCd), insc, rgn, SqlEqIntOrIsNull(ossidTpCd), prg, grp, uslTp, oncCond,
                     QString::number(accTpId)) +
            QStringLiteral(" AND (Ossid.CNTRCT_ID %1)%2").arg(SqlEqIntOrIsNull(cntrctId), c.Attach);
  return c;
}

void Exec(TIBSQL* sql, const QString& text) {
  QString err;
  if (!SqlExec(sql, text, err)) throw Exception(err);
}

// Moves every row of the item whose column (a course or a case) is one of
// those the group has: the keys staged in OSSID_ACCKEY by one pass over the
// group's rows, then merged by the column's index (the item's index would
// read all the item's rows again for each key).
void MoveWhole(TIBSQL* sql, int itemId, const QString& column, const QString& accLit, const TGroupCond& c) {
  Exec(sql, QStringLiteral("DELETE FROM OSSID_ACCKEY"));
  Exec(sql, QStringLiteral("INSERT INTO OSSID_ACCKEY (KEY_ID) SELECT DISTINCT Ossid.%1 FROM REESTR Ossid WHERE "
                           "(Ossid.OSSIDHDITM_ID = %2) AND (Ossid.%1 IS NOT NULL) AND (Ossid.PRSSL_CLOSED = 1)%3")
                .arg(column)
                .arg(itemId)
                .arg(c.Group));
  Exec(sql, QStringLiteral("MERGE INTO REESTR Ossid USING OSSID_ACCKEY K ON (Ossid.%1 = K.KEY_ID) AND "
                           "(Ossid.OSSIDHDITM_ID + 0 = %2)%3 WHEN MATCHED THEN UPDATE SET Ossid.OSSIDACC_ID = %4")
                .arg(column)
                .arg(itemId)
                .arg(c.Attach, accLit));
  Exec(sql, QStringLiteral("DELETE FROM OSSID_ACCKEY"));
}

// A row's own attributes the groups test, as the combinations of
// OSSID_ACCCMB hold them (the service stands for its programme type,
// service group and service type).
#define ACC_CMB_MATCH                                                                                            \
  "(M.USL_ID = Ossid.USL_ID_OSSID) AND (M.TPP_CD IS NOT DISTINCT FROM Ossid.TPP_CD) AND (M.OSSIDACCTP_ID = "    \
  "Ossid.OSSIDACCTP_ID) AND (M.INSC_CD IS NOT DISTINCT FROM Ossid.INSC_CD) AND (M.RGN_CD IS NOT DISTINCT FROM " \
  "Ossid.RGN_CD) AND (M.OSSIDTP_CD IS NOT DISTINCT FROM Ossid.OSSIDTP_CD) AND (M.CNTRCT_ID IS NOT DISTINCT "    \
  "FROM Ossid.CNTRCT_ID) AND (M.ONC = IIF(Ossid.PRSSLONC_ID IS NULL, 0, 1))"

// The first group (in their order) that each distinct combination (%1, its
// columns in the order of C below) matches, under the same conditions as
// GroupCond; combinations no group takes are left out. The groups are
// searched once per combination, not once per row.
const char* const cAccCmbStage =
    "INSERT INTO OSSID_ACCCMB (USL_ID, TPP_CD, OSSIDACCTP_ID, INSC_CD, RGN_CD, OSSIDTP_CD, CNTRCT_ID, ONC, GRP_NO, "
    "OSSIDACC_ID) SELECT C.USL_ID_OSSID, C.TPP_CD, C.OSSIDACCTP_ID, C.INSC_CD, C.RGN_CD, C.OSSIDTP_CD, C.CNTRCT_ID, "
    "C.ONC, C.GRP_NO, G.OSSIDACC_ID FROM (SELECT C.*, (SELECT MIN(G.GRP_NO) FROM OSSID_ACCGRP G WHERE (C.TPP_CD IS "
    "NOT DISTINCT FROM G.TPP_CD) AND (G.INSC_ANY = 1 OR C.INSC_CD IS NOT DISTINCT FROM G.INSC_CD) AND (G.RGN_ANY = 1 "
    "OR C.RGN_CD IS NOT DISTINCT FROM G.RGN_CD) AND (C.OSSIDTP_CD IS NOT DISTINCT FROM G.OSSIDTP_CD) AND "
    "(U.PRGTP_ID IS NOT DISTINCT FROM G.PRGTP_ID) AND (U.USLGRP_CD IS NOT DISTINCT FROM G.USLGRP_CD) AND "
    "(G.USLTP_ID IS NULL OR U.USLTP_ID = G.USLTP_ID) AND (C.ONC = G.ONC) AND (C.OSSIDACCTP_ID = G.OSSIDACCTP_ID) "
    "AND (C.CNTRCT_ID IS NOT DISTINCT FROM G.CNTRCT_ID)) AS GRP_NO FROM (%1) C (USL_ID_OSSID, TPP_CD, "
    "OSSIDACCTP_ID, INSC_CD, RGN_CD, OSSIDTP_CD, CNTRCT_ID, ONC) INNER JOIN USL U ON (U.USL_CD = C.USL_ID_OSSID)) C "
    "INNER JOIN OSSID_ACCGRP G ON (G.GRP_NO = C.GRP_NO)";

// The combinations of the item's closed rows without an account.
const char* const cAccRowCombinations =
    "SELECT DISTINCT Ossid.USL_ID_OSSID, Ossid.TPP_CD, Ossid.OSSIDACCTP_ID, Ossid.INSC_CD, Ossid.RGN_CD, "
    "Ossid.OSSIDTP_CD, Ossid.CNTRCT_ID, IIF(Ossid.PRSSLONC_ID IS NULL, 0, 1) FROM REESTR Ossid WHERE "
    "(Ossid.OSSIDHDITM_ID = %1) AND (Ossid.PRSSL_CLOSED = 1) AND (Ossid.OSSIDACC_ID + 0 IS NULL) AND "
    "(Ossid.OSSIDACCTP_ID IS NOT NULL)";

// The item's rows of a case or a course without an account, each with the
// first group it matches by itself.
const char* const cAccRowStage =
    "INSERT INTO OSSID_ACCROW (ROW_KEY, PRSCS_CD, PRSSL_ID, GRP_NO) SELECT Ossid.RDB$DB_KEY, Ossid.PRSCS_CD, "
    "Ossid.PRSSL_ID, IIF(Ossid.PRSSL_CLOSED = 1, (SELECT M.GRP_NO FROM OSSID_ACCCMB M WHERE " ACC_CMB_MATCH "), NULL) "
    "FROM REESTR Ossid WHERE (Ossid.OSSIDHDITM_ID = %1) AND (Ossid.OSSIDACC_ID + 0 IS NULL) AND ((Ossid.PRSSL_ID IS "
    "NOT NULL) OR (Ossid.PRSCS_CD IS NOT NULL))";

// Each staged row of a case or a course goes to the earliest of: the group
// it matches itself, the group that takes its case, the group that takes its
// course. Group by group, courses move before cases, so a row with a course
// is always taken with its course and only rows without one take their case;
// a row takes its course only while its case has not gone to an earlier
// group.
const char* const cAccRowPick =
    "INSERT INTO OSSID_ACCSET (ROW_KEY, OSSIDACC_ID) SELECT R.ROW_KEY, (SELECT G.OSSIDACC_ID FROM OSSID_ACCGRP G "
    "WHERE G.GRP_NO = MINVALUE(COALESCE(R.GRP_NO, 2147483647), COALESCE(R.CASE_NO, 2147483647), "
    "COALESCE(R.COURSE_NO, 2147483647))) FROM (SELECT ROW_KEY, GRP_NO, CASE_NO, IIF(PRSCS_CD IS NULL, NULL, "
    "MIN(IIF(GRP_NO <= COALESCE(CASE_NO, GRP_NO), GRP_NO, NULL)) OVER (PARTITION BY PRSCS_CD)) AS COURSE_NO FROM "
    "(SELECT ROW_KEY, PRSCS_CD, GRP_NO, IIF(PRSSL_ID IS NULL, NULL, MIN(IIF(PRSCS_CD IS NULL, GRP_NO, NULL)) OVER "
    "(PARTITION BY PRSSL_ID)) AS CASE_NO FROM OSSID_ACCROW) C) R "
    "WHERE (R.GRP_NO IS NOT NULL) OR (R.CASE_NO IS NOT NULL) OR (R.COURSE_NO IS NOT NULL)";

// The accounts written: the closed rows of neither a case nor a course,
// read in the order they are stored, each with the account of its
// combination looked up once (Null, as it was, for a combination no group
// takes); then the rows picked for a case or a course, each fetched by its
// key. (A MERGE of both by the row key costs more than the update itself:
// the rows are mostly of neither.)
const char* const cAccRowWrite =
    "UPDATE REESTR Ossid SET Ossid.OSSIDACC_ID = (SELECT M.OSSIDACC_ID FROM OSSID_ACCCMB M WHERE " ACC_CMB_MATCH
    ") WHERE (Ossid.OSSIDHDITM_ID = %1) AND (Ossid.OSSIDACC_ID + 0 IS NULL) AND (Ossid.PRSSL_ID + 0 IS NULL) AND "
    "(Ossid.PRSCS_CD + 0 IS NULL) AND (Ossid.PRSSL_CLOSED = 1)";
const char* const cAccSetWrite =
    "MERGE INTO REESTR T USING OSSID_ACCSET K ON (T.RDB$DB_KEY = K.ROW_KEY) WHEN MATCHED THEN UPDATE SET "
    "T.OSSIDACC_ID = K.OSSIDACC_ID";

#undef ACC_CMB_MATCH

QString AccGroupInsert(int no, const TOssidAccGroup& g) {
  if (VarIsClear(g.AccId)) throw Exception(QStringLiteral("Не задан счет группы записей реестра"));
  const bool anyInsc = !VarIsClear(g.InscCd) && VarToInt(g.InscCd) == std::optional<qint64>(-1);
  const bool anyRgn = !VarIsClear(g.RgnCd) && VarToStr(g.RgnCd) == QLatin1String("-1");
  const bool anyUslTp = VarIsClear(g.UslTpId) || VarToInt(g.UslTpId) == std::optional<qint64>(-1);
  return QStringLiteral("INSERT INTO OSSID_ACCGRP (GRP_NO, OSSIDACC_ID, TPP_CD, INSC_ANY, INSC_CD, RGN_ANY, RGN_CD, "
                        "OSSIDTP_CD, PRGTP_ID, USLGRP_CD, USLTP_ID, ONC, OSSIDACCTP_ID, CNTRCT_ID) VALUES "
                        "(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14)")
      .arg(no)
      .arg(SqlIntOrNull(g.AccId), SqlIntOrNull(g.TppCd), anyInsc ? QStringLiteral("1") : QStringLiteral("0"),
           anyInsc ? QStringLiteral("NULL") : SqlIntOrNull(g.InscCd), anyRgn ? QStringLiteral("1") : QStringLiteral("0"),
           anyRgn ? QStringLiteral("NULL") : SqlQuotedOrNull(g.RgnCd), SqlIntOrNull(g.OssidTpCd),
           SqlIntOrNull(g.PrgTpId), SqlIntOrNull(g.UslGrpCd))
      .arg(anyUslTp ? QStringLiteral("NULL") : SqlIntOrNull(g.UslTpId), g.Onc == 1 ? QStringLiteral("1") : QStringLiteral("0"))
      .arg(int(VarToIntDef(g.AccTpId, 0)))
      .arg(SqlIntOrNull(g.CntrctId));
}

}  // namespace

bool StageOssidAccGroups(TIBSQL* sql, const std::vector<TOssidAccGroup>& groups, QString& errMsg) {
  errMsg.clear();
  try {
    for (const char* table : {"OSSID_ACCGRP", "OSSID_ACCCMB", "OSSID_ACCROW", "OSSID_ACCSET"})
      Exec(sql, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    for (size_t i = 0; i < groups.size(); ++i) Exec(sql, AccGroupInsert(int(i) + 1, groups[i]));
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

QString OssidAccCmbStageSql(const QString& combinations) { return QString::fromLatin1(cAccCmbStage).arg(combinations); }

bool SetOssidRowsAccLst(TIBSQL* sql, int itemId, const std::vector<TOssidAccGroup>& groups, QString& errMsg) {
  errMsg.clear();
  if (groups.empty()) return true;
  if (!StageOssidAccGroups(sql, groups, errMsg)) return false;
  try {
    Exec(sql, OssidAccCmbStageSql(QString::fromLatin1(cAccRowCombinations).arg(itemId)));
    Exec(sql, QString::fromLatin1(cAccRowStage).arg(itemId));
    Exec(sql, QString::fromLatin1(cAccRowPick));
    Exec(sql, QString::fromLatin1(cAccRowWrite).arg(itemId));
    Exec(sql, QString::fromLatin1(cAccSetWrite));
    // The staging tables empty themselves at commit; a later call of the
    // same transaction empties them first.
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

bool SetOssidRowsAcc(TIBQuery* query, TIBSQL* sql, int itemId, QString& errMsg, quint16 onc, const QString& uslTpIds,
                     const QVariant& cntrctId, const QVariant& ossidTpCd, const QVariant& prgTpId,
                     const QVariant& uslGrpCd, const QVariant& rgnCd, const QVariant& inscCd, const QVariant& accId,
                     int accTpId, const QVariant& tppCd) {
  errMsg.clear();
  try {
    const TGroupCond c =
        GroupCond(onc, uslTpIds, cntrctId, ossidTpCd, prgTpId, uslGrpCd, rgnCd, inscCd, accId, accTpId, tppCd);
    const QString accLit = SqlIntOrNull(accId);
    MoveWhole(sql, itemId, QStringLiteral("PRSCS_CD"), accLit, c);
    MoveWhole(sql, itemId, QStringLiteral("PRSSL_ID"), accLit, c);
    Exec(sql, QStringLiteral("UPDATE REESTR Ossid SET Ossid.OSSIDACC_ID = %1 WHERE (Ossid.OSSIDHDITM_ID = %2) AND "
                             "(Ossid.PRSSL_CLOSED = 1)%3")
                  .arg(accLit)
                  .arg(itemId)
                  .arg(c.Group));
    return true;
  } catch (const std::exception& e) {
    query->Close();
    errMsg = ExceptionMessage(e);
    return false;
  }
}

bool UpdOssidAccSm(TIBSQL* sql, int itemId, QString& errMsg) {
  return SqlExec(sql,
                 QStringLiteral("UPDATE OSSIDACCOUNT OssidAcc SET OssidAcc.OSSIDACC_SM = (SELECT SUM(Ossid.USL_SM) FROM "
                                "REESTR Ossid WHERE (Ossid.OSSIDACC_ID = OssidAcc.OSSIDACC_ID)) WHERE "
                                "(OssidAcc.OSSIDHDITM_ID = %1)")
                     .arg(itemId),
                 errMsg);
}

bool FillOssidAccLst(TStringList& items, TIBQuery* query, int itemId, int accTpId) {
  try {
    if (!items.OwnsObjects())
      for (int i = 0; i < items.Count(); ++i) delete items.Objects(i);
    items.Clear();
    query->Close();
    query->SetSQL(QStringLiteral("SELECT DISTINCT OSSIDACC_ID, OSSIDACC_NMB, OSSIDACC_DT, RGN_CD, OSSIDACC_NAME FROM "
                                 "OSSIDACCOUNT WHERE (OSSIDHDITM_ID = %1) AND (OSSIDACCTP_ID = %2) ORDER BY OSSIDACC_NMB")
                      .arg(itemId)
                      .arg(accTpId));
    query->Open();
    for (; !query->Eof(); query->Next()) {
      auto f = [query](int i) { return VarToStr(query->Field(i)->Value()); };
      items.AddObject(QStringLiteral("Рег: %1, № %2 от %3 Наимен: %4").arg(f(3), f(1), f(2), f(4)),
                      new TCdVar(query->Field(0)->Value()));
    }
    query->Close();
    return true;
  } catch (const std::exception& e) {
    query->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}

void SetOssidHdDescrField(TDataSet* dataSet) {
  TField* id = dataSet->FieldByName(QStringLiteral("OSSIDHD_ID"));
  dataSet->FieldByName(QStringLiteral("C_OSSIDHD_ID"))
      ->SetAsString(id->IsNull() ? QString() : QStringLiteral("%1").arg(id->AsInteger() / 100.0, 7, 'f', 2, QLatin1Char('0')));
}
