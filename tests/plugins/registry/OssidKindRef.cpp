#include "OssidKindRef.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DTools2Date.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <vector>

namespace {
using TRow = std::vector<QVariant>;

// The rows of a select on the write transaction, read whole first (the
// updates share the connection's statements).
std::vector<TRow> Select(TDtMdObj* obj, const QString& sql, const TSqlParams& params) {
  std::vector<TRow> rows;
  TIBSQL* q = obj->RunShared(sql, params, true);
  for (; !q->Eof(); q->Next()) {
    TRow r;
    for (int i = 0; i < q->FieldCount(); ++i) r.push_back(q->Fields(i).AsVariant());
    rows.push_back(r);
  }
  q->Close();
  return rows;
}

void Update(TDtMdObj* obj, const QString& keys, const TSqlParams& params) {
  obj->RunShared(QStringLiteral("UPDATE REESTR SET OSSIDTP_CD = :KIND WHERE (OSSIDHDITM_ID = :ID) AND (TPP_CD = :TPP) "
                                "AND (RGNTP_CD = :RGNTP) AND (OSSIDTP_CD IS NULL) AND ") +
                     keys,
                 params, true)
      ->Close();
}

QDate DateOf(const QVariant& v) { return VarIsNull(v) ? QDate() : v.toDate(); }

// Criterion 2: candidates patient, service and status; the status's dates
// from the patient's first row of it; the closed rows of patient and service
// tested by their seller kind.
void ByScSt(TDtMdObj* obj, const TSqlParams& base, const QVariant& uslTp, bool snils) {
  TSqlParams p = base;
  p.push_back({QStringLiteral("USLTP"), uslTp});
  const auto candidates = Select(
      obj,
      QStringLiteral("SELECT DISTINCT R.PRS_CD, R.USL_ID_OSSID, S.SCST_ID FROM REESTR R JOIN USL U ON (U.USL_CD = "
                     "R.USL_ID_OSSID) JOIN PERSSOCST S ON (S.PRS_CD = R.PRS_CD) JOIN OSSIDTPPRM P ON (P.SCST_ID = "
                     "S.SCST_ID) AND (P.OSSIDTP_CD = :KIND) JOIN PERSON N ON (N.PRS_CD = R.PRS_CD) WHERE "
                     "(R.OSSIDHDITM_ID = :ID) AND (R.TPP_CD = :TPP) AND (R.RGNTP_CD = :RGNTP) AND (U.USLTP_ID = "
                     ":USLTP) AND ((CAST(:SNILS AS SMALLINT) = 0) OR (TRIM(N.PRS_SNILS) <> ''))"),
      [&] {
        TSqlParams q = p;
        q.push_back({QStringLiteral("SNILS"), snils ? 1 : 0});
        return q;
      }());
  for (const TRow& c : candidates) {
    const auto status = Select(obj,
                               QStringLiteral("SELECT FIRST 1 PRSSCST_DT_BEG, PRSSCST_DT_END FROM PERSSOCST WHERE "
                                              "(PRS_CD = :PRS) AND (SCST_ID = :SCST) ORDER BY PRSSCST_ID"),
                               {{QStringLiteral("PRS"), c[0]}, {QStringLiteral("SCST"), c[2]}});
    if (status.empty() || VarIsNull(status[0][0])) continue;
    const QDate beg = DateOf(status[0][0]), end = DateOf(status[0][1]);
    // As the database compares: a missing date fails every comparison.
    auto active = [&](const QDate& from, const QDate& to) {
      return from.isValid() && beg <= from && (!end.isValid() || (to.isValid() && end >= to));
    };
    const auto rows = Select(obj,
                             QStringLiteral("SELECT VIS_DT, DT_BEG, DT_END, SELR_CD, PRSCS_CD, PRSSL_ID FROM REESTR "
                                            "WHERE (OSSIDHDITM_ID = :ID) AND (PRS_CD = :PRS) AND (RGNTP_CD = :RGNTP) "
                                            "AND (USL_ID_OSSID = :USL) AND (PRSSL_CLOSED = 1)"),
                             {{QStringLiteral("ID"), base[1].second},
                              {QStringLiteral("PRS"), c[0]},
                              {QStringLiteral("RGNTP"), base[3].second},
                              {QStringLiteral("USL"), c[1]}});
    for (const TRow& r : rows) {
      TSqlParams u = base;
      u.push_back({QStringLiteral("USL"), c[1]});
      const int selr = int(VarToIntDef(r[3], -1));
      if (selr == 1) {
        const QDate day = VarIsNull(r[0]) ? QDate() : r[0].toDateTime().date();
        if (!active(day, day)) continue;
        u.push_back({QStringLiteral("PRS"), c[0]});
        u.push_back({QStringLiteral("DT"), r[0]});
        Update(obj, QStringLiteral("(PRS_CD = :PRS) AND (VIS_DT = :DT) AND (USL_ID_OSSID = :USL)"), u);
      } else if (selr == 2 || selr == 3) {
        if (!active(DateOf(r[1]), DateOf(r[2]))) continue;
        u.push_back({QStringLiteral("KEY"), r[selr == 2 ? 4 : 5]});
        Update(obj, selr == 2 ? QStringLiteral("(PRSCS_CD = :KEY) AND (USL_ID_OSSID = :USL)")
                              : QStringLiteral("(PRSSL_ID = :KEY) AND (USL_ID_OSSID = :USL)"),
               u);
      }
    }
  }
}

// Criterion 9: the rows whose visit's closing service, the patient's sex on
// the row's day and the visit goal match a parameter row; only cases, with
// the age on the row's end in that row's range.
void ByUslSexGoalAge(TDtMdObj* obj, const TSqlParams& base, const QVariant& uslTp) {
  TSqlParams p = base;
  p.push_back({QStringLiteral("USLTP"), uslTp});
  const auto rows = Select(
      obj,
      QStringLiteral("SELECT R.SELR_CD, R.PRSSL_ID, R.USL_ID_OSSID, R.DT_END, B.PRS_DT_BITH, P.VIS_AGE_EXT_BEG, "
                     "P.VIS_AGE_EXT_END FROM REESTR R JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) JOIN VISITUSL VU ON "
                     "(VU.VISMD_CD = R.VISMD_CD) AND (VU.PRSSL_CLOSED = 1) JOIN VISITMED VM ON (VM.VISMD_CD = "
                     "R.VISMD_CD) JOIN OSSIDTPPRM P ON (P.OSSIDTP_CD = :KIND) AND (P.USL_ID = VU.USL_CD) AND "
                     "(P.VISGL_CD = VM.VISGL_CD) JOIN PERSON B ON (B.PRS_CD = R.PRS_CD) LEFT JOIN "
                     "GET_PERSHIST(R.PRS_CD, CAST(R.VIS_DT AS DATE)) H ON (1 = 1) WHERE (R.OSSIDHDITM_ID = :ID) AND "
                     "(R.TPP_CD = :TPP) AND (R.RGNTP_CD = :RGNTP) AND (U.USLTP_ID = :USLTP) AND (H.PRS_SEX = "
                     "P.PRS_SEX)"),
      p);
  for (const TRow& r : rows) {
    if (VarToIntDef(r[0], -1) != 3 || VarIsNull(r[4]) || VarIsNull(r[3]) || VarIsNull(r[5]) || VarIsNull(r[6]))
      continue;
    const double age = YearsMonthsBetween(r[4].toDate(), r[3].toDate());
    if (age < r[5].toDouble() - 1e-9 || age > r[6].toDouble() + 1e-9) continue;
    TSqlParams u = base;
    u.push_back({QStringLiteral("KEY"), r[1]});
    u.push_back({QStringLiteral("USL"), r[2]});
    Update(obj, QStringLiteral("(PRSSL_ID = :KEY) AND (USL_ID_OSSID = :USL)"), u);
  }
}
}  // namespace

bool SetOssidTpByCritByRow(TDtMdObj* dtMdObj, int itemId, int rgnTpCd, QString& lastError) {
  lastError.clear();
  try {
    const auto kinds = Select(
        dtMdObj,
        QStringLiteral("SELECT T.OSSIDTP_CD, T.OSSIDTPCRT_ID, T.USLTP_ID, T.OSSIDTP_SNILS_REQ FROM OSSIDTYPE T JOIN "
                       "OSSIDTPCRIT C ON (C.OSSIDTPCRT_ID = T.OSSIDTPCRT_ID) WHERE (T.OSSIDTP_ENABLED = 1) AND "
                       "(C.OSSIDTPCRT_CHECKED = 1) ORDER BY C.OSSIDTPCRT_PRTY, T.OSSIDTP_CD"),
        {});
    const int tpp = GlbVarGet(dtMdObj)->TppCdOms;
    for (const TRow& k : kinds) {
      const TSqlParams base = {{QStringLiteral("KIND"), k[0]},
                               {QStringLiteral("ID"), itemId},
                               {QStringLiteral("TPP"), tpp},
                               {QStringLiteral("RGNTP"), rgnTpCd}};
      const int crit = int(VarToIntDef(k[1], -1));
      if (crit == 2) ByScSt(dtMdObj, base, k[2], VarToIntDef(k[3], 0) == 1);
      else if (crit == 9) ByUslSexGoalAge(dtMdObj, base, k[2]);
    }
  } catch (const std::exception& e) {
    lastError = ExceptionMessage(e);
    return false;
  }
  return true;
}

QStringList KindMonthSql() {
  return {QStringLiteral("UPDATE PERSON SET PRS_DT_BITH = DATEADD(-MOD(PRS_CD * 997, 36500) DAY TO DATE '2024-03-20'), "
                         "PRS_SNILS = IIF(MOD(PRS_CD, 4) = 0, NULL, 'S' || PRS_CD)"),
          QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SEX, PRS_DT_UPDATE) SELECT PRS_CD, IIF(MOD(PRS_CD, 2) = 0, "
                         "'М', 'Ж'), DATE '2000-01-01' FROM PERSON"),
          QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) SELECT "
                         "PRS_CD, PRS_CD, MOD(PRS_CD, 3) + 1, IIF(MOD(PRS_CD, 11) = 0, NULL, DATEADD(MOD(PRS_CD * 5, "
                         "40) DAY TO DATE '2024-02-15')), IIF(MOD(PRS_CD, 2) = 0, NULL, DATEADD(MOD(PRS_CD * 3, 30) "
                         "DAY TO DATE '2024-03-05')) FROM PERSON"),
          QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) SELECT PRS_CD + 10000000, "
                         "PRS_CD, MOD(PRS_CD, 3) + 1, DATE '2020-01-01' FROM PERSON WHERE MOD(PRS_CD, 5) = 0"),
          QStringLiteral("UPDATE PERSPRVLG SET PRVLG_ID = 7"),
          QStringLiteral("UPDATE VISITMED SET VISGL_CD = MOD(VISMD_CD, 3) WHERE VISGL_CD IS NULL")};
}
