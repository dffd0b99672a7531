/*
 * Gives the rows of one item their registry kind, taking the kinds in order of priority and
 * writing one UPDATE per matching row or candidate. SetOssidTpByCritByRow reads rows, statuses and
 * privileges once and then sends each kind to its criterion. Criteria 2, 3 and 9 have functions
 * with selects of their own; the others are described by a TMember, which MemberOf fills and
 * ByMember carries out. All writing goes through Update, which touches only rows still without a
 * kind, so the first kind to reach a row keeps it. KindMonthSql supplies patient data on which the
 * criteria can differ.
 */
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

#include <algorithm>
#include <functional>
#include <map>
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
    // Values are kept by position, so the indexes used by the callers, such as r[4], have to
    // follow any change to the column list of their select.
    for (int i = 0; i < q->FieldCount(); ++i) r.push_back(q->Fields(i).AsVariant());
    rows.push_back(r);
  }
  q->Close();
  return rows;
}

// The condition on an empty OSSIDTP_CD makes the order of the kinds count and makes repeating the
// same UPDATE harmless. params has to hold the four base values plus one for each name used in
// keys.
void Update(TDtMdObj* obj, const QString& keys, const TSqlParams& params) {
  obj->RunShared(QStringLiteral("UPDATE REESTR SET OSSIDTP_CD = :KIND WHERE (OSSIDHDITM_ID = :ID) AND (TPP_CD = :TPP) "
                                "AND (RGNTP_CD = :RGNTP) AND (OSSIDTP_CD IS NULL) AND ") +
                     keys,
                 params, true)
      ->Close();
}

// A Null date becomes an invalid one, which the tests below treat as missing.
QDate DateOf(const QVariant& v) { return VarIsNull(v) ? QDate() : v.toDate(); }

// The closed rows of the candidate's patient and service (c: patient,
// service) that active takes, by their seller kind: a visit row on its visit
// day, a course's or case's rows on their begin and end; each one marked.
void MarkClosedRows(TDtMdObj* obj, const TSqlParams& base, const TRow& c,
                    const std::function<bool(const QDate& from, const QDate& to)>& active) {
  // Takes the item and the region type from base by position, so base must keep the order KIND,
  // ID, TPP, RGNTP. The payment type is not tested here; Update does that.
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
      // The status is tested on the calendar day, but the key below uses the full VIS_DT with its
      // time, so another visit on the same day is not reached by this UPDATE.
      const QDate day = VarIsNull(r[0]) ? QDate() : r[0].toDateTime().date();
      if (!active(day, day)) continue;
      u.push_back({QStringLiteral("PRS"), c[0]});
      u.push_back({QStringLiteral("DT"), r[0]});
      Update(obj, QStringLiteral("(PRS_CD = :PRS) AND (VIS_DT = :DT) AND (USL_ID_OSSID = :USL)"), u);
    } else if (selr == 2 || selr == 3) {
      if (!active(DateOf(r[1]), DateOf(r[2]))) continue;
      // The closed row decides, but the key does not ask for closed rows: the day rows of the same
      // course or case and service get the kind along with it. Rows of other seller kinds are left
      // alone.
      u.push_back({QStringLiteral("KEY"), r[selr == 2 ? 4 : 5]});
      Update(obj, selr == 2 ? QStringLiteral("(PRSCS_CD = :KEY) AND (USL_ID_OSSID = :USL)")
                            : QStringLiteral("(PRSSL_ID = :KEY) AND (USL_ID_OSSID = :USL)"),
             u);
    }
  }
}

// Criterion 2: candidates patient, service and status; the status's dates
// from the patient's first row of it; the closed rows of patient and service
// tested by their seller kind.
void ByScSt(TDtMdObj* obj, const TSqlParams& base, const QVariant& uslTp, bool snils) {
  TSqlParams p = base;
  p.push_back({QStringLiteral("USLTP"), uslTp});
  // If the kind requires a SNILS, patients with an empty or Null number drop out, since comparing
  // Null with '' is not true. DISTINCT leaves one candidate per patient, service and status,
  // however many rows share them.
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
    // Only the status row with the lowest key is looked at. If it has expired, a later row for the
    // same status does not help the patient.
    const auto status = Select(obj,
                               QStringLiteral("SELECT FIRST 1 PRSSCST_DT_BEG, PRSSCST_DT_END FROM PERSSOCST WHERE "
                                              "(PRS_CD = :PRS) AND (SCST_ID = :SCST) ORDER BY PRSSCST_ID"),
                               {{QStringLiteral("PRS"), c[0]}, {QStringLiteral("SCST"), c[2]}});
    if (status.empty() || VarIsNull(status[0][0])) continue;
    const QDate beg = DateOf(status[0][0]), end = DateOf(status[0][1]);
    // As the database compares: a missing date fails every comparison.
    auto active = [&](const QDate& from, const QDate& to) {
      // The whole stay must lie within the status. For a status from 5 to 20 March a course from
      // 10 to 20 March passes, while 4 to 10 and 10 to 25 March both fail. A status without an end
      // needs only the begin to fit.
      return from.isValid() && beg <= from && (!end.isValid() || (to.isValid() && end >= to));
    };
    MarkClosedRows(obj, base, c, active);
  }
}

// Criterion 9: the rows whose visit's closing service, the patient's sex on
// the row's day and the visit goal match a parameter row; only cases, with
// the age on the row's end in that row's range.
void ByUslSexGoalAge(TDtMdObj* obj, const TSqlParams& base, const QVariant& uslTp) {
  TSqlParams p = base;
  p.push_back({QStringLiteral("USLTP"), uslTp});
  // The sex is compared in the WHERE clause, so a row without patient history drops out despite
  // the left join. One registry row may come back several times, for several parameter rows; the
  // second UPDATE then finds nothing left to set.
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
    // Only seller kind 3 goes on, and a missing birth date, end date or age bound means no match
    // instead of an open range.
    if (VarToIntDef(r[0], -1) != 3 || VarIsNull(r[4]) || VarIsNull(r[3]) || VarIsNull(r[5]) || VarIsNull(r[6]))
      continue;
    const std::optional<double> age = YearsMonthsBetween(TBirthDate(r[4].toDate()), r[3].toDate());
    // Both bounds belong to the range; the small tolerance keeps an age equal to a bound from
    // falling out through floating-point rounding.
    if (!age || *age < r[5].toDouble() - 1e-9 || *age > r[6].toDouble() + 1e-9) continue;
    TSqlParams u = base;
    u.push_back({QStringLiteral("KEY"), r[1]});
    u.push_back({QStringLiteral("USL"), r[2]});
    Update(obj, QStringLiteral("(PRSSL_ID = :KEY) AND (USL_ID_OSSID = :USL)"), u);
  }
}

// ---- the other criteria, row by row over the item's rows read once.

// A registry row of the item as the criteria read it, with its service's
// type and group, the patient's birth date and SNILS and the row's policy.
struct TKindRow {
  int Selr = -1, Closed = 0, RgnTp = -1;
  QVariant Prs, PrsPar, Vis, Beg, End, Cs, Sl, Usl, Dsun, Ins, Tpp, UslTp, UslGrp;
  QDate Birth;
  bool Snils = false, Policy = false, NoPolicyNmb = false;
};

std::vector<TKindRow> KindRows(TDtMdObj* obj, int itemId) {
  std::vector<TKindRow> rows;
  // The left joins keep rows whose service, patient or policy is not found; their columns are Null
  // and fail the tests that need them. The kind itself is not read, so the list stays true while
  // kinds are being written.
  for (const TRow& r : Select(obj,
                              QStringLiteral(
                                  "SELECT R.SELR_CD, R.PRSSL_CLOSED, R.RGNTP_CD, R.PRS_CD, R.PRS_CD_PAR, R.VIS_DT, "
                                  "R.DT_BEG, R.DT_END, R.PRSCS_CD, R.PRSSL_ID, R.USL_ID_OSSID, R.DSUN_CD, R.PRSINS_ID, "
                                  "R.TPP_CD, U.USLTP_ID, U.USLGRP_CD, B.PRS_DT_BITH, B.PRS_SNILS, I.PRSINS_ID, "
                                  "I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB FROM REESTR R LEFT JOIN USL U ON (U.USL_CD = "
                                  "R.USL_ID_OSSID) LEFT JOIN PERSON B ON (B.PRS_CD = R.PRS_CD) LEFT JOIN PERSINS I ON "
                                  "(I.PRSINS_ID = R.PRSINS_ID) WHERE R.OSSIDHDITM_ID = :ID"),
                              {{QStringLiteral("ID"), itemId}})) {
    TKindRow k;
    k.Selr = int(VarToIntDef(r[0], -1));
    k.Closed = int(VarToIntDef(r[1], 0));
    k.RgnTp = int(VarToIntDef(r[2], -1));
    k.Prs = r[3];
    k.PrsPar = r[4];
    k.Vis = r[5];
    k.Beg = r[6];
    k.End = r[7];
    k.Cs = r[8];
    k.Sl = r[9];
    k.Usl = r[10];
    k.Dsun = r[11];
    k.Ins = r[12];
    k.Tpp = r[13];
    k.UslTp = r[14];
    k.UslGrp = r[15];
    k.Birth = DateOf(r[16]);
    k.Snils = !VarIsNull(r[17]) && !r[17].toString().trimmed().isEmpty();
    k.Policy = !VarIsNull(r[18]);
    // Needs a policy record whose series and number are both blank. A row with no policy record at
    // all does not count, and neither does one with only a series.
    k.NoPolicyNmb = k.Policy && (VarIsNull(r[19]) || r[19].toString().trimmed().isEmpty()) &&
                    (VarIsNull(r[20]) || r[20].toString().trimmed().isEmpty());
    rows.push_back(k);
  }
  return rows;
}

// A parameter row of a kind.
struct TKindParam {
  QVariant Dsun, Usl, Scst, Prvlg, UslGrp, AgeBeg, AgeEnd;
};
std::vector<TKindParam> KindParams(TDtMdObj* obj, const QVariant& kind) {
  std::vector<TKindParam> params;
  // The columns are selected in the order of the fields of TKindParam, which are filled by
  // position below.
  for (const TRow& r : Select(obj,
                              QStringLiteral("SELECT DSUN_CD, USL_ID, SCST_ID, PRVLG_ID, USLGRP_CD, VIS_AGE_EXT_BEG, "
                                             "VIS_AGE_EXT_END FROM OSSIDTPPRM WHERE OSSIDTP_CD = :KIND"),
                              {{QStringLiteral("KIND"), kind}}))
    params.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6]});
  return params;
}

// Equal as the database compares: Null equals nothing.
bool Same(const QVariant& a, const QVariant& b) {
  if (VarIsNull(a) || VarIsNull(b) || !a.isValid() || !b.isValid()) return false;
  // Compared as trimmed text, so the number 5 equals the string "5 " and padded character columns
  // match. Leading zeros still count: "05" is not 5.
  return a.toString().trimmed() == b.toString().trimmed();
}

// The dates of the patient's first row (lowest key) of each status or
// privilege: (patient, status) -> begin, end.
using TFirstRows = std::map<std::pair<qint64, qint64>, std::pair<QDate, QDate>>;
TFirstRows FirstRows(TDtMdObj* obj, const char* table, const char* key, const char* col, const char* beg,
                     const char* end) {
  TFirstRows first;
  // Rows come with the highest key first and each later one overwrites the entry. With keys 12 and
  // 7 for one patient and status, 12 is stored and then replaced by 7.
  for (const TRow& r : Select(obj,
                              QStringLiteral("SELECT PRS_CD, %2, %3, %4 FROM %1 ORDER BY %5 DESC")
                                  .arg(QLatin1String(table), QLatin1String(col), QLatin1String(beg), QLatin1String(end),
                                       QLatin1String(key)),
                              {}))
    first[{r[0].toLongLong(), r[1].toLongLong()}] = {DateOf(r[2]), DateOf(r[3])};  // the lowest key comes last
  return first;
}

// The age on the date within the parameter row's range, both bounds in.
bool AgeIn(const TKindRow& r, const QDate& on, const TKindParam& p) {
  // Any missing part, be it birth date, day or one of the bounds, means no match. A parameter row
  // without an age range therefore fits nobody here.
  if (!r.Birth.isValid() || !on.isValid() || VarIsNull(p.AgeBeg) || VarIsNull(p.AgeEnd)) return false;
  const std::optional<double> age = YearsMonthsBetween(TBirthDate(r.Birth), on);
  return age && *age >= p.AgeBeg.toDouble() - 1e-9 && *age <= p.AgeEnd.toDouble() + 1e-9;
}

enum TDateOf { cOnVisEnd, cOnVisBeg };  // the visit's day, else the course's or case's end / begin
QDate RowDate(const TKindRow& r, TDateOf d) {
  // Seller kinds 1 and 6 are dated by their visit whichever end is asked for; without a visit date
  // the result is invalid and the age test fails.
  if (r.Selr == 1 || r.Selr == 6) return DateOf(r.Vis).isValid() ? r.Vis.toDateTime().date() : QDate();
  return DateOf(d == cOnVisEnd ? r.End : r.Beg);
}

// The row-by-row members other than 2 and 9: which rows a member selects
// and tests, and by which key its UPDATE reaches the rows. Keys: visit
// (patient and VIS_DT; seller kinds 1, with six also 6), course (PRSCS_CD;
// 2, with five also 5), case (PRSSL_ID; 3); or one UPDATE by the
// diagnosis or the policy. Service: USL_ID_OSSID is part of the key.
struct TMember {
  bool Closed = true;     // closed rows only
  bool Six = false;       // visit keys for seller kinds 1 and 6, course keys for 2 and 5
  bool Service = true;    // the row's service in the key
  bool BySellers = true;  // keys by seller kind, else the one key of Own
  QString Own;            // the key of a member without seller kinds
  QString Extra;          // a column beside the seller key (DSUN_CD or PRSINS_ID)
  // Says whether a row earns the kind. It is asked after region, service type, payment type and,
  // where set, the closed mark have been checked.
  std::function<bool(const TKindRow&)> Test;
};

// A row that passes the test is not updated by itself: its values form a key, and every row of the
// item with that key and still without a kind is marked, including rows that would not pass the
// test.
void ByMember(TDtMdObj* obj, const TSqlParams& base, const std::vector<TKindRow>& rows, const QVariant& uslTp,
              const TMember& m) {
  const int tpp = base[2].second.toInt(), rgnTp = base[3].second.toInt();
  for (const TKindRow& r : rows) {
    if (r.RgnTp != rgnTp || !Same(r.UslTp, uslTp) || !Same(r.Tpp, tpp)) continue;
    if (m.Closed && r.Closed != 1) continue;
    if (!m.Test(r)) continue;
    TSqlParams u = base;
    QStringList keys;
    if (m.Service) {
      u.push_back({QStringLiteral("USL"), r.Usl});
      keys << QStringLiteral("(USL_ID_OSSID = :USL)");
    }
    if (!m.BySellers) {
      // Each name in the list serves both as column and as parameter name, and the blank after the
      // comma has to be trimmed off for that. Names other than DSUN_CD take the row's policy. A
      // Null value matches no row, as the key is a plain equality.
      for (const QString& col : m.Own.split(QLatin1Char(','))) {
        u.push_back({col.trimmed(), col.trimmed() == QLatin1String("DSUN_CD") ? r.Dsun : r.Ins});
        keys << QStringLiteral("(%1 = :%1)").arg(col.trimmed());
      }
    } else {
      // With Six unset, seller kinds 5 and 6 find no key in these branches and are passed over;
      // with it set they share the course key and the visit key.
      if (r.Selr == 1 || (m.Six && r.Selr == 6)) {
        u.push_back({QStringLiteral("PRS"), r.Prs});
        u.push_back({QStringLiteral("DT"), r.Vis});
        keys << QStringLiteral("(PRS_CD = :PRS) AND (VIS_DT = :DT)");
      } else if (r.Selr == 2 || (m.Six && r.Selr == 5)) {
        u.push_back({QStringLiteral("KEY"), r.Cs});
        keys << QStringLiteral("(PRSCS_CD = :KEY)");
      } else if (r.Selr == 3) {
        u.push_back({QStringLiteral("KEY"), r.Sl});
        keys << QStringLiteral("(PRSSL_ID = :KEY)");
      } else {
        continue;
      }
      // Narrows the key, so that rows of the same visit, course or case with another diagnosis or
      // policy stay untouched.
      if (!m.Extra.isEmpty()) {
        u.push_back({QStringLiteral("EXTRA"), m.Extra == QLatin1String("DSUN_CD") ? r.Dsun : r.Ins});
        keys << QStringLiteral("(%1 = :EXTRA)").arg(m.Extra);
      }
    }
    Update(obj, keys.join(QStringLiteral(" AND ")), u);
  }
}

// Criterion 3: as 2 with the privileges, active on the visit day or on the
// course's or case's begin.
void ByPrvlg(TDtMdObj* obj, const TSqlParams& base, const QVariant& uslTp, bool snils) {
  TSqlParams p = base;
  p.push_back({QStringLiteral("USLTP"), uslTp});
  p.push_back({QStringLiteral("SNILS"), snils ? 1 : 0});
  const auto candidates = Select(
      obj,
      QStringLiteral("SELECT DISTINCT R.PRS_CD, R.USL_ID_OSSID, V.PRVLG_ID FROM REESTR R JOIN USL U ON (U.USL_CD = "
                     "R.USL_ID_OSSID) JOIN PERSPRVLG V ON (V.PRS_CD = R.PRS_CD) JOIN OSSIDTPPRM P ON (P.PRVLG_ID = "
                     "V.PRVLG_ID) AND (P.OSSIDTP_CD = :KIND) JOIN PERSON N ON (N.PRS_CD = R.PRS_CD) WHERE "
                     "(R.OSSIDHDITM_ID = :ID) AND (R.TPP_CD = :TPP) AND (R.RGNTP_CD = :RGNTP) AND (U.USLTP_ID = "
                     ":USLTP) AND ((CAST(:SNILS AS SMALLINT) = 0) OR (TRIM(N.PRS_SNILS) <> ''))"),
      p);
  for (const TRow& c : candidates) {
    // As with the statuses, the row with the lowest key alone decides for the privilege, even if a
    // later one would be active.
    const auto first = Select(obj,
                              QStringLiteral("SELECT FIRST 1 PRSPRVLG_DT_BEG, PRSPRVLG_DT_END FROM PERSPRVLG WHERE "
                                             "(PRS_CD = :PRS) AND (PRVLG_ID = :PRVLG) ORDER BY PRSPRVLG_ID"),
                              {{QStringLiteral("PRS"), c[0]}, {QStringLiteral("PRVLG"), c[2]}});
    if (first.empty()) continue;
    const QDate beg = DateOf(first[0][0]), end = DateOf(first[0][1]);
    auto active = [&](const QDate& d) { return d.isValid() && beg.isValid() && beg <= d && (!end.isValid() || end >= d); };
    // Only the begin of the stay is tested. With a privilege from 1 to 15 March a course from 10
    // to 25 March passes, while a status with these dates would refuse it in ByScSt.
    MarkClosedRows(obj, base, c, [&](const QDate& from, const QDate&) { return active(from); });
  }
}

// The member of a criterion (not 2, 3, 9 or 15) over the kind's parameter rows.
bool MemberOf(int crit, const std::vector<TKindParam>& ps, bool snils, const TFirstRows& statuses,
              const TFirstRows& prvlgs, TMember& m) {
  // m must come in fresh, as each case sets only what differs from the defaults. The tests copy
  // this helper, but it still points to the caller's parameter rows.
  const auto any = [&ps](const std::function<bool(const TKindParam&)>& f) {
    return std::any_of(ps.begin(), ps.end(), f);
  };
  // Returns false when the patient has no such status or privilege; beg and end are then left as
  // they were.
  const auto first = [](const TFirstRows& rows, const QVariant& prs, const QVariant& id, QDate& beg, QDate& end) {
    if (VarIsNull(prs) || VarIsNull(id)) return false;
    const auto it = rows.find({prs.toLongLong(), id.toLongLong()});
    if (it == rows.end()) return false;
    beg = it->second.first;
    end = it->second.second;
    return true;
  };
  switch (crit) {
    // Diagnosis and service must match the same parameter row. The key names no patient, so one
    // UPDATE marks the rows of all patients in the item who share that diagnosis and service.
    case 1:
      m.Closed = false;
      m.BySellers = false;
      m.Own = QStringLiteral("DSUN_CD");
      m.Test = [=](const TKindRow& r) { return any([&](const TKindParam& p) { return Same(p.Dsun, r.Dsun) && Same(p.Usl, r.Usl); }); };
      return true;
    // The service is not tested here but is still part of the key, so each service with the
    // diagnosis gets its own UPDATE.
    case 4:
      m.Closed = false;
      m.BySellers = false;
      m.Own = QStringLiteral("DSUN_CD");
      m.Test = [=](const TKindRow& r) { return any([&](const TKindParam& p) { return Same(p.Dsun, r.Dsun); }); };
      return true;
    case 5:
      m.Six = true;
      m.Test = [=](const TKindRow& r) { return any([&](const TKindParam& p) { return Same(p.Usl, r.Usl); }); };
      return true;
    // Depends on the policy alone; the parameter rows of the kind are not consulted, so it works
    // for a kind that has none.
    case 6:
      m.Closed = false;
      m.BySellers = false;
      m.Own = QStringLiteral("PRSINS_ID");
      m.Test = [](const TKindRow& r) { return r.NoPolicyNmb; };
      return true;
    // Without the service in the key, one closed row of the right age marks the rows of the whole
    // visit, course or case. The age is taken on the visit day or on the end of the stay.
    case 7:
      m.Service = false;
      m.Test = [=](const TKindRow& r) {
        return r.Policy && any([&](const TKindParam& p) { return AgeIn(r, RowDate(r, cOnVisEnd), p); });
      };
      return true;
    // Applies only where the patient is also the person in PRS_CD_PAR; a row written under someone
    // else's code is passed over.
    case 8:
      m.Test = [=](const TKindRow& r) {
        return Same(r.Prs, r.PrsPar) && any([&](const TKindParam& p) { return Same(p.UslGrp, r.UslGrp); });
      };
      return true;
    case 10:
      m.Test = [=](const TKindRow& r) {
        return any([&](const TKindParam& p) { return Same(p.UslGrp, r.UslGrp) && AgeIn(r, RowDate(r, cOnVisEnd), p); });
      };
      return true;
    // The service group and the status must come from the same parameter row, and the status must
    // hold on the visit day or on the day the stay began. Later days of the stay are not tested,
    // in contrast to criterion 2.
    case 11:
      m.Test = [=, &statuses](const TKindRow& r) {
        if (snils && !r.Snils) return false;
        const QDate on = RowDate(r, cOnVisBeg);
        return any([&](const TKindParam& p) {
          QDate beg, end;
          return Same(p.UslGrp, r.UslGrp) && first(statuses, r.Prs, p.Scst, beg, end) && on.isValid() &&
                 beg.isValid() && beg <= on && (!end.isValid() || end >= on);
        });
      };
      return true;
    // A privilege holds here from its begin onward, with no test of its end; one that starts on
    // the very day already counts.
    case 12:
      m.Test = [=, &prvlgs](const TKindRow& r) {
        if (snils && !r.Snils) return false;
        const QDate on = RowDate(r, cOnVisBeg);
        return any([&](const TKindParam& p) {
          QDate beg, end;
          return Same(p.UslGrp, r.UslGrp) && first(prvlgs, r.Prs, p.Prvlg, beg, end) && on.isValid() &&
                 beg.isValid() && beg <= on;
        });
      };
      return true;
    // The only member with two columns in its own key: rows must share both the policy and the
    // diagnosis, besides the service.
    case 13:
      m.Closed = false;
      m.BySellers = false;
      m.Own = QStringLiteral("PRSINS_ID, DSUN_CD");
      m.Test = [=](const TKindRow& r) {
        return r.NoPolicyNmb && any([&](const TKindParam& p) { return Same(p.Dsun, r.Dsun); });
      };
      return true;
    // The diagnosis was tested, so it also goes into the key; otherwise rows of the same stay with
    // another diagnosis would be marked too.
    case 14:
      m.Extra = QStringLiteral("DSUN_CD");
      m.Test = [=](const TKindRow& r) {
        return any([&](const TKindParam& p) { return Same(p.Dsun, r.Dsun) && AgeIn(r, RowDate(r, cOnVisEnd), p); });
      };
      return true;
    // Both test service and age in the same way and take rows that are not closed as well; 18
    // additionally demands a policy without series and number.
    case 16:
    case 18:
      m.Closed = false;
      m.Six = true;
      m.Test = [=](const TKindRow& r) {
        if (crit == 18 && !r.NoPolicyNmb) return false;
        return any([&](const TKindParam& p) { return Same(p.Usl, r.Usl) && AgeIn(r, RowDate(r, cOnVisEnd), p); });
      };
      return true;
    // Like 7 without the service in the key, but for policies without a number, and limited by the
    // policy so that rows of the same stay under another policy are not marked.
    case 17:
      m.Service = false;
      m.Extra = QStringLiteral("PRSINS_ID");
      m.Test = [=](const TKindRow& r) {
        return r.NoPolicyNmb && any([&](const TKindParam& p) { return AgeIn(r, RowDate(r, cOnVisEnd), p); });
      };
      return true;
    // For a criterion not listed here the caller skips the kind without an error.
    default: return false;
  }
}
}  // namespace

// On failure the text goes to lastError and false is returned; kinds set before that stay in the
// transaction, as nothing is rolled back here.
bool SetOssidTpByCritByRow(TDtMdObj* dtMdObj, int itemId, int rgnTpCd, QString& lastError) {
  lastError.clear();
  try {
    // The order is what settles conflicts: if kinds 20 and 22 both fit a row, the one whose
    // criterion has the lower OSSIDTPCRT_PRTY gets it, and with equal priority the lower code.
    const auto kinds = Select(
        dtMdObj,
        QStringLiteral("SELECT T.OSSIDTP_CD, T.OSSIDTPCRT_ID, T.USLTP_ID, T.OSSIDTP_SNILS_REQ FROM OSSIDTYPE T JOIN "
                       "OSSIDTPCRIT C ON (C.OSSIDTPCRT_ID = T.OSSIDTPCRT_ID) WHERE (T.OSSIDTP_ENABLED = 1) AND "
                       "(C.OSSIDTPCRT_CHECKED = 1) ORDER BY C.OSSIDTPCRT_PRTY, T.OSSIDTP_CD"),
        {});
    const int tpp = GlbVarGet(dtMdObj)->TppCdOms;
    // Read once for all kinds, which holds because the updates below change only OSSIDTP_CD and
    // none of the columns read here.
    const std::vector<TKindRow> rows = KindRows(dtMdObj, itemId);
    const TFirstRows statuses =
        FirstRows(dtMdObj, "PERSSOCST", "PRSSCST_ID", "SCST_ID", "PRSSCST_DT_BEG", "PRSSCST_DT_END");
    const TFirstRows prvlgs =
        FirstRows(dtMdObj, "PERSPRVLG", "PRSPRVLG_ID", "PRVLG_ID", "PRSPRVLG_DT_BEG", "PRSPRVLG_DT_END");
    for (const TRow& k : kinds) {
      // The order of these four is fixed: MarkClosedRows and ByMember pick the item, payment type
      // and region type out by index.
      const TSqlParams base = {{QStringLiteral("KIND"), k[0]},
                               {QStringLiteral("ID"), itemId},
                               {QStringLiteral("TPP"), tpp},
                               {QStringLiteral("RGNTP"), rgnTpCd}};
      const int crit = int(VarToIntDef(k[1], -1));
      const bool snils = VarToIntDef(k[3], 0) == 1;
      TMember m;
      const std::vector<TKindParam> params = KindParams(dtMdObj, k[0]);  // the member's test refers to them
      if (crit == 2) ByScSt(dtMdObj, base, k[2], snils);
      else if (crit == 3) ByPrvlg(dtMdObj, base, k[2], snils);
      else if (crit == 9) ByUslSexGoalAge(dtMdObj, base, k[2]);
      else if (MemberOf(crit, params, snils, statuses, prvlgs, m))
        ByMember(dtMdObj, base, rows, k[2], m);
    }
  } catch (const std::exception& e) {
    lastError = ExceptionMessage(e);
    return false;
  }
  return true;
}

// Every value is computed from the patient code, so two databases filled with the same patients
// get the same data. The PERSON rows must exist before these statements run, and the PERSPRVLG and
// VISITMED rows to be changed as well.
QStringList KindMonthSql() {
  // Patient 1 is born 997 days before 20 March 2024 and has status 2 from 20 February to 8 March.
  // Patient 4 has no SNILS, and patient 11 has a status without a begin. Patient 5 gets a second
  // row for the same status, valid from 2020 but with key 10000005, so its first row, from 11 to
  // 20 March, still decides.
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
