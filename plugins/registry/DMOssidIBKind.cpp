// Registry kinds of the rows of a header item by the criteria of the kinds,
// set-based: each criterion routine stages, per seller-kind key, the rows
// without a kind (alias T) reached through a row the criterion selects
// (alias L) by the same key (a patient's day and service, a course, a
// case, a diagnosis and service, a policy) with the kind in one INSERT ...
// SELECT; criteria that test the row itself stage the row. A row staged
// keeps its first kind. The staged kinds are written into the rows in one
// pass at the end of the walk (or of a routine called alone), so that each
// row is written once and the rows in the order they are stored.
#include "DMOssidIB.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <algorithm>

namespace {
// The rows a kind may still be given: none yet, none staged.
const char* const cTarget =
    "(T.OSSIDHDITM_ID + 0 = :ID) AND (T.TPP_CD = :TPP) AND %RGN_T AND (T.OSSIDTP_CD IS NULL) AND NOT EXISTS (SELECT 1 "
    "FROM OSSID_KINDROW K WHERE K.ROW_KEY = T.RDB$DB_KEY)";

// How the rows a criterion selects reach the rows they give the kind to.
struct TKey {
  const char* Sellers;  // seller kinds of the selecting row
  const char* Match;    // the key, without the service
  const char* Given;    // what the reached row must have for the key
  bool Visit;           // the row's own date is VIS_DT, else its course or case dates
};
const TKey cVisit = {"1", "(L.PRS_CD = T.PRS_CD) AND (L.VIS_DT = T.VIS_DT)", "(T.VIS_DT IS NOT NULL)", true};
const TKey cVisit6 = {"1, 6", cVisit.Match, cVisit.Given, true};
const TKey cCourse = {"2", "(L.PRSCS_CD = T.PRSCS_CD)", "(T.PRSCS_CD IS NOT NULL)", false};
const TKey cCourse5 = {"2, 5", cCourse.Match, cCourse.Given, false};
const TKey cCase = {"3", "(L.PRSSL_ID = T.PRSSL_ID)", "(T.PRSSL_ID IS NOT NULL)", false};

// What a criterion selects: the joins after the selecting row L and its
// registry service U, and the condition, in which %DT stands for the date
// the criterion tests (by seller kind).
struct TSelect {
  QString Joins, Cond;      // joins by key only; the parameter rows in Cond
  bool Service = true;      // the service is part of the key
  bool AnyPayment = false;  // the selecting rows are of any payment type
  QString Extra;            // further key columns ("L.X = T.X" of each)
  QString Target;           // what the reached row must have besides
};

// A status or privilege row is its patient's first one for the status
// (the lowest key). The minimum of "key + 0": the patient's few rows come
// by their index, the key's index is not walked from its start.
QString FirstOf(const char* table, const char* key, const char* alias, const char* col) {
  return QStringLiteral("(%3.%2 = (SELECT MIN(F.%2 + 0) FROM %1 F WHERE (F.PRS_CD = %3.PRS_CD) AND (F.%4 = %3.%4)))")
      .arg(QLatin1String(table), QLatin1String(key), QLatin1String(alias), QLatin1String(col));
}
// A dated record begun on or before the date and not ended before it.
QString Active(const char* beg, const char* end, const QString& date) {
  return QStringLiteral("(%1 <= %3) AND ((%2 IS NULL) OR (%2 >= %3))")
      .arg(QLatin1String(beg), QLatin1String(end), date);
}
const char* const cSnils =
    "EXISTS (SELECT 1 FROM PERSON N WHERE (N.PRS_CD = L.PRS_CD) AND (TRIM(N.PRS_SNILS) <> ''))";
const char* const cAgeJoin = " JOIN PERSON B ON (B.PRS_CD = L.PRS_CD)";
const char* const cAge = "(OSSID_YEARS_MONTHS(B.PRS_DT_BITH, %DT) BETWEEN P.VIS_AGE_EXT_BEG AND P.VIS_AGE_EXT_END)";
const char* const cPolicyJoin = " JOIN PERSINS I ON (I.PRSINS_ID = L.PRSINS_ID)";
const char* const cNoPolicyNmb =
    "(COALESCE(TRIM(I.PRSINS_POLICY_SER), '') = '') AND (COALESCE(TRIM(I.PRSINS_POLICY_NMB), '') = '')";
// A parameter row P of the kind with the condition (and its joins): a
// subquery of its own per selecting row, so that the selecting row is
// found by its key first.
QString Param(const QString& cond, const QString& joins = QString()) {
  return QStringLiteral("EXISTS (SELECT 1 FROM OSSIDTPPRM P%1 WHERE (P.OSSIDTP_CD = :KIND) AND %2)").arg(joins, cond);
}
// The reached row's service (or diagnosis) is one the parameter rows name.
const char* const cParamUsl = "(T.USL_ID_OSSID IN (SELECT P2.USL_ID FROM OSSIDTPPRM P2 WHERE P2.OSSIDTP_CD = :KIND))";
const char* const cParamDgns = "(T.DSUN_CD IN (SELECT P2.DSUN_CD FROM OSSIDTPPRM P2 WHERE P2.OSSIDTP_CD = :KIND))";
const char* const cGroupUsl =
    "(T.USL_ID_OSSID IN (SELECT G2.USL_CD FROM USL G2 JOIN OSSIDTPPRM P2 ON (P2.USLGRP_CD = G2.USLGRP_CD) WHERE "
    "P2.OSSIDTP_CD = :KIND))";
const char* const cTargetNoPolicyNmb =
    "EXISTS (SELECT 1 FROM PERSINS I2 WHERE (I2.PRSINS_ID = T.PRSINS_ID) AND (COALESCE(TRIM(I2.PRSINS_POLICY_SER), "
    "'') = '') AND (COALESCE(TRIM(I2.PRSINS_POLICY_NMB), '') = ''))";
// The patient's first row of a status (S) or privilege (V) for which the
// kind has a parameter row (with paramCond) and the row test holds: the
// patient's rows found by their index, each with its parameter rows (a join
// of both would hash the parameter rows again for every registry row).
struct TFirstRow {
  const char *Table, *Alias, *Key, *Col;
};
const TFirstRow cStatus = {"PERSSOCST", "S", "PRSSCST_ID", "SCST_ID"};
const TFirstRow cPrvlg = {"PERSPRVLG", "V", "PRSPRVLG_ID", "PRVLG_ID"};
QString FirstRowParam(const TFirstRow& r, const QString& rowCond, const QString& paramCond = QString()) {
  return QStringLiteral("EXISTS (SELECT 1 FROM %1 %2 WHERE (%2.PRS_CD = L.PRS_CD) AND %3 AND %4 AND EXISTS (SELECT 1 "
                        "FROM OSSIDTPPRM P WHERE (P.OSSIDTP_CD = :KIND) AND (P.%5 = %2.%5)%6))")
      .arg(QLatin1String(r.Table), QLatin1String(r.Alias), FirstOf(r.Table, r.Key, r.Alias, r.Col), rowCond,
           QLatin1String(r.Col), paramCond.isEmpty() ? QString() : QLatin1String(" AND ") + paramCond);
}

// A key with the test of its selecting rows (%DT replaced).
struct TKeyCond {
  TKey Key;
  QString Cond;
};

// The statements of a criterion's keys: the rows without kind (T) reached
// by a selecting row (L) of the item, region type, service type and seller
// kinds of a key whose test holds on its date (visits VIS_DT; courses and
// cases the date given) are staged by their row keys with the kind in
// OSSID_KINDROW. The selecting rows' keys of all the criterion's keys come
// first, distinct with their seller kind, from one pass over the item's
// rows (the test a subquery of each row) into OSSID_KINDKEY; each key then
// reaches its rows through the key's index (the item of T is not looked up
// by its index).
QStringList KeyStmts(const TSelect& sel, const std::vector<TKeyCond>& keys) {
  QStringList sellers, conds, stmts;
  for (const TKeyCond& k : keys) {
    sellers << QLatin1String(k.Key.Sellers);
    conds << QStringLiteral("((L.SELR_CD IN (%1)) AND %2)").arg(QLatin1String(k.Key.Sellers), k.Cond);
  }
  stmts << QStringLiteral("INSERT INTO OSSID_KINDKEY (PRS_CD, VIS_DT, PRSCS_CD, PRSSL_ID, USL_ID_OSSID, DSUN_CD, "
                          "PRSINS_ID, RGNTP_CD, SELR_CD) SELECT DISTINCT L.PRS_CD, L.VIS_DT, L.PRSCS_CD, L.PRSSL_ID, "
                          "L.USL_ID_OSSID, L.DSUN_CD, L.PRSINS_ID, L.RGNTP_CD, L.SELR_CD FROM REESTR L WHERE "
                          "(L.OSSIDHDITM_ID = :ID) AND %1%RGN_L AND (L.SELR_CD IN (%2)) AND EXISTS (SELECT 1 FROM USL "
                          "U%3 WHERE (U.USL_CD = L.USL_ID_OSSID) AND (U.USLTP_ID = :USLTP) AND (%4))")
               .arg(sel.AnyPayment ? QString() : QStringLiteral("(L.TPP_CD = :TPP) AND "), sellers.join(QLatin1String(", ")),
                    sel.Joins, conds.join(QLatin1String(" OR ")));
  for (const TKeyCond& k : keys) {
    QString match = QLatin1String(k.Key.Match);
    QString given = QLatin1String(k.Key.Given);
    if (sel.Service) {
      match += QStringLiteral(" AND (L.USL_ID_OSSID = T.USL_ID_OSSID)");
      given += QStringLiteral(" AND (T.USL_ID_OSSID IN (SELECT G.USL_CD FROM USL G WHERE G.USLTP_ID = :USLTP))");
    }
    if (!sel.Extra.isEmpty()) match += QLatin1String(" AND ") + sel.Extra;
    if (!sel.Target.isEmpty()) given += QLatin1String(" AND ") + sel.Target;
    stmts << QStringLiteral("INSERT INTO OSSID_KINDROW (ROW_KEY, KIND) SELECT DISTINCT T.RDB$DB_KEY, :KIND FROM "
                            "OSSID_KINDKEY L JOIN REESTR T ON %1 WHERE (L.SELR_CD IN (%2)) AND %3 AND %4")
                 .arg(match, QLatin1String(k.Key.Sellers), QLatin1String(cTarget), given);
  }
  return stmts << QStringLiteral("DELETE FROM OSSID_KINDKEY");
}

// The keys of a criterion with its test, on the visit day or courseDate.
QStringList KeyUpdates(const TSelect& sel, std::initializer_list<TKey> keys, const QString& courseDate) {
  std::vector<TKeyCond> conds;
  for (const TKey& key : keys)
    conds.push_back({key, QString(sel.Cond).replace(QLatin1String("%DT"), key.Visit ? QStringLiteral("CAST(L.VIS_DT AS "
                                                                                                      "DATE)")
                                                                                    : courseDate)});
  return KeyStmts(sel, conds);
}

// The statement of a criterion whose key covers what it selects by: the
// row reached is itself a selecting row, so the test stands on it (alias L).
QString SelfUpdate(const QString& joins, const QString& cond) {
  return QStringLiteral(
             "INSERT INTO OSSID_KINDROW (ROW_KEY, KIND) SELECT L.RDB$DB_KEY, :KIND FROM REESTR L WHERE "
             "(L.OSSIDHDITM_ID = :ID) AND (L.TPP_CD = :TPP) AND %RGN_L AND (L.OSSIDTP_CD IS NULL) AND NOT EXISTS "
             "(SELECT 1 FROM OSSID_KINDROW K WHERE K.ROW_KEY = L.RDB$DB_KEY) AND EXISTS (SELECT 1 FROM USL U%1 WHERE "
             "(U.USL_CD = L.USL_ID_OSSID) AND (U.USLTP_ID = :USLTP) AND %2)")
      .arg(joins, cond);
}

QString Closed(const QString& cond) { return QStringLiteral("(L.PRSSL_CLOSED = 1) AND ") + cond; }
QString WithSnils(const QString& cond, bool snilsReq) {
  return snilsReq ? cond + QLatin1String(" AND ") + QLatin1String(cSnils) : cond;
}
}  // namespace

bool TDtMdOssidIB::RunKindStmts(const QStringList& stmts, int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd,
                                int ossidTpCd) {
  FLastError.clear();
  const TSqlParams params = {{QStringLiteral("KIND"), ossidTpCd},
                             {QStringLiteral("ID"), itemId},
                             {QStringLiteral("TPP"), tppCd},
                             {QStringLiteral("RGNTP"), rgnTpCd},
                             {QStringLiteral("USLTP"), VarIsNull(uslTpId) ? VarNull() : uslTpId}};
  // Region type 0 takes types 1 and 2 in one statement: each row is reached
  // only by rows of its own type, so the types do not meet.
  const bool both = rgnTpCd == 0;
  const QString rgnL = both ? QStringLiteral("(L.RGNTP_CD IN (1, 2))") : QStringLiteral("(L.RGNTP_CD = :RGNTP)");
  const QString rgnT = both ? QStringLiteral("(T.RGNTP_CD = L.RGNTP_CD)") : QStringLiteral("(T.RGNTP_CD = :RGNTP)");
  try {
    for (QString sql : stmts) {
      sql.replace(QLatin1String("%RGN_L"), rgnL).replace(QLatin1String("%RGN_T"), rgnT);
      RunOnWrite(sql, params)->Close();
    }
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    WriteStagedKinds(itemId);
    return false;
  }
  return FKindWalk || WriteStagedKinds(itemId);
}

bool TDtMdOssidIB::WriteStagedKinds(int itemId) {
  // The item's rows in the order they are stored, each staged one looked
  // up by its key: each data page is changed in one visit. Nothing staged
  // (no kind reached a row): the pass is left out. In a recalculation with
  // kept accounts a row given a kind loses the account it was written with
  // (its combination changes): the attachment to the accounts decides it
  // again.
  try {
    TIBSQL* q = RunOnWrite(QStringLiteral("SELECT FIRST 1 1 FROM OSSID_KINDROW"));
    const bool staged = !q->Eof();
    q->Close();
    if (!staged) return true;
    RunOnWrite(QStringLiteral("UPDATE REESTR T SET T.OSSIDTP_CD = (SELECT K.KIND FROM OSSID_KINDROW K WHERE K.ROW_KEY = "
                              "T.RDB$DB_KEY)%1 WHERE (T.OSSIDHDITM_ID = :ID) AND (T.OSSIDTP_CD IS NULL) AND EXISTS "
                              "(SELECT 1 FROM OSSID_KINDROW K WHERE K.ROW_KEY = T.RDB$DB_KEY)")
                   .arg(FKeptAccounts.empty() ? QString() : QStringLiteral(", T.OSSIDACC_ID = NULL")),
               {{QStringLiteral("ID"), itemId}})
        ->Close();
    RunOnWrite(QStringLiteral("DELETE FROM OSSID_KINDROW"))->Close();
  } catch (const std::exception& e) {
    if (FLastError.isEmpty()) FLastError = ExceptionMessage(e);
    return false;
  }
  return true;
}

// 1: the row's diagnosis and registry service are a parameter pair.
bool TDtMdOssidIB::SetOssidTpByDgnsUsl(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd) {
  return RunKindStmts(
      {SelfUpdate(QString(), Param(QStringLiteral("(P.DSUN_CD = L.DSUN_CD) AND (P.USL_ID = L.USL_ID_OSSID)")))},
      itemId, tppCd, uslTpId, rgnTpCd, ossidTpCd);
}

// 2: the patient's first row of a parameter status covers the visit day,
// or the course's or case's begin through its end.
bool TDtMdOssidIB::SetOssidTpByScSt(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd,
                                    bool snilsReq) {
  TSelect sel;
  sel.AnyPayment = true;
  const QString visit = WithSnils(Closed(FirstRowParam(cStatus, Active("S.PRSSCST_DT_BEG", "S.PRSSCST_DT_END",
                                                                     QStringLiteral("CAST(L.VIS_DT AS DATE)")))),
                                  snilsReq);
  const QString span = WithSnils(
      Closed(FirstRowParam(cStatus, QStringLiteral("(S.PRSSCST_DT_BEG <= L.DT_BEG) AND ((S.PRSSCST_DT_END IS NULL) OR "
                                                   "(S.PRSSCST_DT_END >= L.DT_END))"))),
      snilsReq);
  return RunKindStmts(KeyStmts(sel, {{cVisit, visit}, {cCourse, span}, {cCase, span}}), itemId, tppCd, uslTpId,
                      rgnTpCd, ossidTpCd);
}

// 3: the patient's first row of a parameter privilege is active on the
// visit day, or on the course's or case's begin.
bool TDtMdOssidIB::SetOssidTpByPrvlg(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd,
                                     bool snilsReq) {
  TSelect sel;
  sel.AnyPayment = true;
  sel.Cond = WithSnils(
      Closed(FirstRowParam(cPrvlg, Active("V.PRSPRVLG_DT_BEG", "V.PRSPRVLG_DT_END", QStringLiteral("%DT")))), snilsReq);
  return RunKindStmts(KeyUpdates(sel, {cVisit, cCourse, cCase}, QStringLiteral("L.DT_BEG")), itemId, tppCd, uslTpId,
                      rgnTpCd, ossidTpCd);
}

// 4: the row's diagnosis is a parameter diagnosis.
bool TDtMdOssidIB::SetOssidTpByDgns(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd) {
  return RunKindStmts({SelfUpdate(QString(), Param(QStringLiteral("(P.DSUN_CD = L.DSUN_CD)")))}, itemId, tppCd,
                      uslTpId, rgnTpCd, ossidTpCd);
}

// 5: a closed row of a parameter service.
bool TDtMdOssidIB::SetOssidTpByUsl(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd) {
  TSelect sel;
  sel.Cond = Closed(Param(QStringLiteral("(P.USL_ID = L.USL_ID_OSSID)")));
  sel.Target = QLatin1String(cParamUsl);
  return RunKindStmts(KeyUpdates(sel, {cVisit6, cCourse, cCase}, QString()), itemId, tppCd, uslTpId, rgnTpCd,
                      ossidTpCd);
}

// 6: the row's policy has neither series nor number.
bool TDtMdOssidIB::SetOssidTpByNoPolicyNmb(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd,
                                           int ossidTpCd) {
  return RunKindStmts({SelfUpdate(QLatin1String(cPolicyJoin), QLatin1String(cNoPolicyNmb))}, itemId, tppCd, uslTpId,
                      rgnTpCd, ossidTpCd);
}

// 7: a closed row with a policy whose patient's age on the visit day or
// the course's or case's end lies in an age range of the kind; no service
// in the key.
bool TDtMdOssidIB::SetOssidTpByAge(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd) {
  TSelect sel;
  sel.Joins = QLatin1String(cPolicyJoin) + QLatin1String(cAgeJoin);
  sel.Cond = Closed(Param(QLatin1String(cAge)));
  sel.Service = false;
  return RunKindStmts(KeyUpdates(sel, {cVisit, cCourse, cCase}, QStringLiteral("L.DT_END")), itemId, tppCd, uslTpId,
                      rgnTpCd, ossidTpCd);
}

// 8: a closed row under the patient's own policy of a parameter service
// group.
bool TDtMdOssidIB::SetOssidTpByUslGrp(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd) {
  TSelect sel;
  sel.Cond = Closed(QStringLiteral("(L.PRS_CD = L.PRS_CD_PAR) AND ") + Param(QStringLiteral("(P.USLGRP_CD = "
                                                                                            "U.USLGRP_CD)")));
  sel.Target = QLatin1String(cGroupUsl);
  return RunKindStmts(KeyUpdates(sel, {cVisit, cCourse, cCase}, QString()), itemId, tppCd, uslTpId, rgnTpCd,
                      ossidTpCd);
}

// 9: a case row whose visit's closing service, the patient's sex on the
// row's day and the visit goal match a parameter row, with the age on the
// row's end in that row's range.
bool TDtMdOssidIB::SetOssidTpByUslSexGoalAge(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd,
                                             int ossidTpCd) {
  TSelect sel;
  sel.Joins = QStringLiteral(" JOIN VISITUSL VU ON (VU.VISMD_CD = L.VISMD_CD) AND (VU.PRSSL_CLOSED = 1) JOIN VISITMED "
                             "VM ON (VM.VISMD_CD = L.VISMD_CD)") +
              QLatin1String(cAgeJoin) +
              QStringLiteral(" LEFT JOIN GET_PERSHIST(L.PRS_CD, CAST(L.VIS_DT AS DATE)) H ON (1 = 1)");
  sel.Cond = Param(QStringLiteral("(P.USL_ID = VU.USL_CD) AND (P.VISGL_CD = VM.VISGL_CD) AND (P.PRS_SEX = H.PRS_SEX) "
                                  "AND ") +
                   QLatin1String(cAge));
  return RunKindStmts(KeyUpdates(sel, {cCase}, QStringLiteral("L.DT_END")), itemId, tppCd, uslTpId, rgnTpCd, ossidTpCd);
}

// 10: a closed row of a service of a parameter group with the age in that
// parameter row's range.
bool TDtMdOssidIB::SetOssidTpByUslGrpAge(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd) {
  TSelect sel;
  sel.Joins = QLatin1String(cAgeJoin);
  sel.Cond = Closed(Param(QStringLiteral("(P.USLGRP_CD = U.USLGRP_CD) AND ") + QLatin1String(cAge)));
  sel.Target = QLatin1String(cGroupUsl);
  return RunKindStmts(KeyUpdates(sel, {cVisit, cCourse, cCase}, QStringLiteral("L.DT_END")), itemId, tppCd, uslTpId,
                      rgnTpCd, ossidTpCd);
}

// 11: a closed row whose service group is paired with a status of the
// patient, the patient's first row of it active on the visit day or the
// course's or case's begin.
bool TDtMdOssidIB::SetOssidTpByScStUslGrp(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd,
                                          bool snilsReq) {
  TSelect sel;
  sel.Cond = WithSnils(Closed(FirstRowParam(cStatus,
                                            Active("S.PRSSCST_DT_BEG", "S.PRSSCST_DT_END", QStringLiteral("%DT")),
                                            QStringLiteral("(P.USLGRP_CD = U.USLGRP_CD)"))),
                       snilsReq);
  sel.Target = QLatin1String(cGroupUsl);
  return RunKindStmts(KeyUpdates(sel, {cVisit, cCourse, cCase}, QStringLiteral("L.DT_BEG")), itemId, tppCd, uslTpId,
                      rgnTpCd, ossidTpCd);
}

// 12: a closed row whose service group is paired with a privilege of the
// patient, dated on or after the begin of the patient's first row of it
// (its end is not tested).
bool TDtMdOssidIB::SetOssidTpByPrvlgUslGrp(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd,
                                           int ossidTpCd, bool snilsReq) {
  TSelect sel;
  sel.Cond = WithSnils(Closed(FirstRowParam(cPrvlg, QStringLiteral("(V.PRSPRVLG_DT_BEG <= %DT)"),
                                            QStringLiteral("(P.USLGRP_CD = U.USLGRP_CD)"))),
                       snilsReq);
  sel.Target = QLatin1String(cGroupUsl);
  return RunKindStmts(KeyUpdates(sel, {cVisit, cCourse, cCase}, QStringLiteral("L.DT_BEG")), itemId, tppCd, uslTpId,
                      rgnTpCd, ossidTpCd);
}

// 13: a parameter diagnosis under a policy with neither series nor number.
bool TDtMdOssidIB::SetOssidTpByDgnsNoPolicyNmb(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd,
                                               int ossidTpCd) {
  return RunKindStmts({SelfUpdate(QLatin1String(cPolicyJoin), QLatin1String(cNoPolicyNmb) + QLatin1String(" AND ") +
                                                                  Param(QStringLiteral("(P.DSUN_CD = L.DSUN_CD)")))},
                      itemId, tppCd, uslTpId, rgnTpCd, ossidTpCd);
}

// 14: a closed row of a parameter diagnosis with the age in that parameter
// row's range; the diagnosis is part of the key.
bool TDtMdOssidIB::SetOssidTpByDgnsAge(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd) {
  TSelect sel;
  sel.Joins = QLatin1String(cAgeJoin);
  sel.Cond = Closed(Param(QStringLiteral("(P.DSUN_CD = L.DSUN_CD) AND ") + QLatin1String(cAge)));
  sel.Extra = QStringLiteral("(L.DSUN_CD = T.DSUN_CD)");
  sel.Target = QLatin1String(cParamDgns);
  return RunKindStmts(KeyUpdates(sel, {cVisit, cCourse, cCase}, QStringLiteral("L.DT_END")), itemId, tppCd, uslTpId,
                      rgnTpCd, ossidTpCd);
}

// 16: a row (open ones too) of a parameter service with the age in that
// parameter row's range.
bool TDtMdOssidIB::SetOssidTpByUslAge(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd, int ossidTpCd) {
  TSelect sel;
  sel.Joins = QLatin1String(cAgeJoin);
  sel.Cond = Param(QStringLiteral("(P.USL_ID = L.USL_ID_OSSID) AND ") + QLatin1String(cAge));
  sel.Target = QLatin1String(cParamUsl);
  return RunKindStmts(KeyUpdates(sel, {cVisit6, cCourse5, cCase}, QStringLiteral("L.DT_END")), itemId, tppCd, uslTpId,
                      rgnTpCd, ossidTpCd);
}

// 17: a closed row under a policy with neither series nor number, with the
// age in an age range of the kind; the policy, not the service, is part of
// the key.
bool TDtMdOssidIB::SetOssidTpByAgeNoPolicyNmb(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd,
                                              int ossidTpCd) {
  TSelect sel;
  sel.Joins = QLatin1String(cPolicyJoin) + QLatin1String(cAgeJoin);
  sel.Cond = Closed(QLatin1String(cNoPolicyNmb) + QLatin1String(" AND ") + Param(QLatin1String(cAge)));
  sel.Service = false;
  sel.Extra = QStringLiteral("(L.PRSINS_ID = T.PRSINS_ID)");
  sel.Target = QLatin1String(cTargetNoPolicyNmb);
  return RunKindStmts(KeyUpdates(sel, {cVisit, cCourse, cCase}, QStringLiteral("L.DT_END")), itemId, tppCd, uslTpId,
                      rgnTpCd, ossidTpCd);
}

// 18: as 16, under a policy with neither series nor number.
bool TDtMdOssidIB::SetOssidTpByUslAgeNoPolicyNmb(int itemId, int tppCd, const QVariant& uslTpId, int rgnTpCd,
                                                 int ossidTpCd) {
  TSelect sel;
  sel.Joins = QLatin1String(cPolicyJoin) + QLatin1String(cAgeJoin);
  sel.Cond = QLatin1String(cNoPolicyNmb) + QLatin1String(" AND ") +
             Param(QStringLiteral("(P.USL_ID = L.USL_ID_OSSID) AND ") + QLatin1String(cAge));
  sel.Target = QLatin1String(cParamUsl);
  return RunKindStmts(KeyUpdates(sel, {cVisit6, cCourse5, cCase}, QStringLiteral("L.DT_END")), itemId, tppCd, uslTpId,
                      rgnTpCd, ossidTpCd);
}

bool TDtMdOssidIB::SetOssidTpByCrit(const TOssidHdItmParam& item, int rgnTpCd) {
  FLastError.clear();
  struct TKind {
    int Code, Crit;
    QVariant UslTpId;
    bool SnilsReq;
  };
  std::vector<TKind> kinds;
  try {
    TIBSQL* q = RunOnWrite(QStringLiteral(
        "SELECT T.OSSIDTP_CD, T.OSSIDTPCRT_ID, T.USLTP_ID, T.OSSIDTP_SNILS_REQ FROM OSSIDTYPE T JOIN OSSIDTPCRIT C ON "
        "(C.OSSIDTPCRT_ID = T.OSSIDTPCRT_ID) WHERE (T.OSSIDTP_ENABLED = 1) AND (C.OSSIDTPCRT_CHECKED = 1) "
        "ORDER BY C.OSSIDTPCRT_PRTY, T.OSSIDTP_CD"));
    for (; !q->Eof(); q->Next())
      kinds.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsVariant(),
                       !q->Fields(3).IsNull() && q->Fields(3).AsInteger() == 1});
    q->Close();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  const int tpp = GlbVarGet(FDtMdObj)->TppCdOms;
  using TRoutine = bool (TDtMdOssidIB::*)(int, int, const QVariant&, int, int);
  using TSnilsRoutine = bool (TDtMdOssidIB::*)(int, int, const QVariant&, int, int, bool);
  static const std::vector<std::pair<int, TRoutine>> routines = {
      {1, &TDtMdOssidIB::SetOssidTpByDgnsUsl},         {4, &TDtMdOssidIB::SetOssidTpByDgns},
      {5, &TDtMdOssidIB::SetOssidTpByUsl},             {6, &TDtMdOssidIB::SetOssidTpByNoPolicyNmb},
      {7, &TDtMdOssidIB::SetOssidTpByAge},             {8, &TDtMdOssidIB::SetOssidTpByUslGrp},
      {9, &TDtMdOssidIB::SetOssidTpByUslSexGoalAge},   {10, &TDtMdOssidIB::SetOssidTpByUslGrpAge},
      {13, &TDtMdOssidIB::SetOssidTpByDgnsNoPolicyNmb}, {14, &TDtMdOssidIB::SetOssidTpByDgnsAge},
      {16, &TDtMdOssidIB::SetOssidTpByUslAge},         {17, &TDtMdOssidIB::SetOssidTpByAgeNoPolicyNmb},
      {18, &TDtMdOssidIB::SetOssidTpByUslAgeNoPolicyNmb}};
  static const std::vector<std::pair<int, TSnilsRoutine>> snilsRoutines = {
      {2, &TDtMdOssidIB::SetOssidTpByScSt},
      {3, &TDtMdOssidIB::SetOssidTpByPrvlg},
      {11, &TDtMdOssidIB::SetOssidTpByScStUslGrp},
      {12, &TDtMdOssidIB::SetOssidTpByPrvlgUslGrp}};
  // The walk stages the kinds of all routines and writes them at its end;
  // the flag is down again however the walk ends.
  FKindWalk = true;
  struct TWalkEnd {
    bool& Flag;
    ~TWalkEnd() { Flag = false; }
  } walkEnd{FKindWalk};
  bool ok = true;
  for (const TKind& k : kinds) {
    auto plain = std::find_if(routines.begin(), routines.end(), [&](const auto& r) { return r.first == k.Crit; });
    auto snils =
        std::find_if(snilsRoutines.begin(), snilsRoutines.end(), [&](const auto& r) { return r.first == k.Crit; });
    if (plain != routines.end())
      ok = (this->*plain->second)(item.Id, tpp, k.UslTpId, rgnTpCd, k.Code);
    else if (snils != snilsRoutines.end())
      ok = (this->*snils->second)(item.Id, tpp, k.UslTpId, rgnTpCd, k.Code, k.SnilsReq);
    if (!ok) break;
  }
  return ok && WriteStagedKinds(item.Id);
}

void TDtMdOssidIB::SetOssidTp(const TOssidHdItmParam& item, bool rowsGathered) {
  // Only the rows that have a kind: an update writes a row version even
  // when the value stays.
  if (!rowsGathered)
    RunOnWrite(
        QStringLiteral("UPDATE REESTR SET OSSIDTP_CD = NULL WHERE (OSSIDHDITM_ID = :ID) AND (OSSIDTP_CD IS NOT NULL)"),
        {{QStringLiteral("ID"), item.Id}})
        ->Close();
  // Region types 1 and 2 together (see RunKindStmts).
  if (!SetOssidTpByCrit(item, 0)) throw Exception(FLastError);
}
