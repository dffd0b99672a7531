/*
 * Each lookup is answered by a query of its own, sent for one row or key when it is asked. Where
 * turns a peer rule into conditions on REESTR whose parameters carry the names of the dataset's
 * fields, and Run binds them by those names from the current record. The lookups read the first
 * row or walk the cursor, then close the statement so that the next call with the same text can
 * use it again. Coefficients go another way, through the one FCoeff object that every Coeff call
 * reloads.
 */
#include "OssidRowLookups.h"

#include "ClientDataSet.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

TOssidRowLookups::TOssidRowLookups(TDtMdObj* obj) : FStmts(obj), FCoeff(obj) {}
TOssidRowLookups::~TOssidRowLookups() = default;

// A value given by the caller wins over a field of the same name. Without a dataset the caller has
// to name every parameter of the text, since any other name is looked up in ds. The caller closes
// the returned statement.
TIBSQL& TOssidRowLookups::Run(const QString& sql, TClientDataSet* ds, const QVariantMap& values) {
  TIBSQL& q = FStmts.Closed(sql);
  for (int i = 0; i < q.ParamCount(); ++i) {
    const QString name = q.Params(i).Name();
    if (values.contains(name)) {
      q.Params(i).SetAsVariant(values.value(name));
      continue;
    }
    TField* f = ds->FieldByName(name);
    // Date-time fields are bound as plain dates, so a time of day in the row takes no part in the
    // comparison. A null goes the variant way.
    if (f->DataType() == ftDateTime && !f->IsNull()) q.Params(i).SetAsDate(f->AsDate());
    else q.Params(i).SetAsVariant(f->AsVariant());
  }
  q.ExecQuery();
  return q;
}

// "The same value as the row" (Null matching Null) and the period of the rule on REESTR R.
QString TOssidRowLookups::Where(const TOssidPeerRule& rule) const {
  // For Same = {PRS_CD} with InPeriod and OpenOnly the result is the PRS_CD comparison, the period
  // test and PRSSL_CLOSED = 0, joined by AND. The callers put the text straight after WHERE or
  // AND, so a rule has to yield at least one term.
  QStringList terms;
  for (const QString& c : rule.Same) terms << QStringLiteral("(R.%1 IS NOT DISTINCT FROM :%1)").arg(c);
  // The cast drops the time, so a visit in the afternoon of DT_END still counts. A null VIS_DT
  // fails the test.
  const QString inPeriod = QStringLiteral("(CAST(R.VIS_DT AS DATE) BETWEEN :DT_BEG AND :DT_END)");
  if (rule.Period == TOssidPeerRule::InPeriod) terms << inPeriod;
  // Rows with OSSIDACCTP_ID = 1 match whatever their visit date, even without one.
  if (rule.Period == TOssidPeerRule::InPeriodOrAccKind1) terms << QStringLiteral("((R.OSSIDACCTP_ID = 1) OR %1)").arg(inPeriod);
  if (rule.OpenOnly) terms << QStringLiteral("(R.PRSSL_CLOSED = 0)");
  return terms.join(QStringLiteral(" AND "));
}

TOssidOutputLookups::TNames TOssidRowLookups::Names(int prsCd, const QDate& date) {
  TIBSQL& q = Run(QStringLiteral("SELECT PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX FROM GET_PERSHIST(:P, :D)"),
                  nullptr, {{"P", prsCd}, {"D", date.isValid() ? QVariant(date) : QVariant()}});
  TNames n;
  if (!q.Eof()) n = {q.Fields(0).AsVariant(), q.Fields(1).AsVariant(), q.Fields(2).AsVariant(), q.Fields(3).AsVariant()};
  q.Close();
  return n;
}

QVariant TOssidRowLookups::ContractTpp(const QVariant& cntrctId) {
  TIBSQL& q = Run(QStringLiteral("SELECT TPP_ID FROM CONTRACT WHERE CNTRCT_ID = :C"), nullptr, {{"C", cntrctId}});
  const QVariant v = q.Eof() ? QVariant() : q.Fields(0).AsVariant();
  q.Close();
  return v;
}

QList<QDate> TOssidRowLookups::PeerDates(TClientDataSet& ds, const TOssidPeerRule& rule) {
  // Dates are not made distinct: two matching rows of one day give that day twice.
  TIBSQL& q = Run(QStringLiteral("SELECT R.VIS_DT FROM REESTR R WHERE (R.VIS_DT IS NOT NULL) AND %1 ORDER BY R.VIS_DT")
                      .arg(Where(rule)),
                  &ds);
  QList<QDate> dates;
  for (; !q.Eof(); q.Next()) dates << q.Fields(0).AsDate();
  q.Close();
  return dates;
}

bool TOssidRowLookups::PeerPeriod(TClientDataSet& ds, const TOssidPeerRule& rule, QDate& beg, QDate& end) {
  TIBSQL& q = Run(QStringLiteral("SELECT MIN(R.VIS_DT), MAX(R.VIS_DT) FROM REESTR R WHERE %1").arg(Where(rule)), &ds);
  // An aggregate without grouping returns one row even when nothing matches, so a null minimum,
  // not Eof, tells that there are no dated peers. beg and end then keep the caller's values.
  const bool found = !q.Fields(0).IsNull();
  if (found) {
    beg = q.Fields(0).AsDate();
    end = q.Fields(1).AsDate();
  }
  q.Close();
  return found;
}

bool TOssidRowLookups::PeerFirstPeriod(TClientDataSet& ds, const TOssidPeerRule& rule, QDate& beg, QDate& end) {
  // This reads the stored period of one matching row, not the span of visit dates as PeerPeriod
  // does. No order is asked for, so the answer is settled only when the matching rows share one
  // period.
  TIBSQL& q = Run(QStringLiteral("SELECT FIRST 1 R.DT_BEG, R.DT_END FROM REESTR R WHERE %1").arg(Where(rule)), &ds);
  const bool found = !q.Eof();
  if (found) {
    beg = q.Fields(0).AsDate();
    end = q.Fields(1).AsDate();
  }
  q.Close();
  return found;
}

QStringList TOssidRowLookups::DiagnosisCodes(TClientDataSet& ds, const TOssidPeerRule& rule) {
  // Diagnoses are reached through the visit and the service code together, so another service of
  // the same visit adds none of its own.
  TIBSQL& q = Run(QStringLiteral("SELECT DISTINCT D.DSUN_CD FROM REESTR R "
                                 "INNER JOIN VISITUSL V ON ((V.VISMD_CD = R.VISMD_CD) AND (V.USL_CD = R.USL_ID_OSSID)) "
                                 "INNER JOIN VISITDS D ON (D.VISUSL_ID = V.VISUSL_ID) "
                                 "WHERE (D.DSUN_CD IS NOT NULL) AND %1 ORDER BY D.DSUN_CD")
                      .arg(Where(rule)),
                  &ds);
  QStringList codes;
  for (; !q.Eof(); q.Next()) codes << q.Fields(0).AsString().trimmed();
  q.Close();
  return codes;
}

bool TOssidRowLookups::CourseOperPeriod(int prscsopId, QDate& beg, QDate& end) {
  TIBSQL& q = Run(QStringLiteral("SELECT PRSCSOP_DT_BEG, PRSCSOP_DT_END FROM PERSCURSOPER WHERE PRSCSOP_ID = :I"), nullptr,
                  {{"I", prscsopId}});
  const bool found = !q.Eof();
  if (found) {
    beg = q.Fields(0).AsDate();
    end = q.Fields(1).AsDate();
  }
  q.Close();
  return found;
}

void TOssidRowLookups::JobAndProfession(int prsCd, const QDate& date, QVariant& job, QVariant& prfs) {
  // A null end date means the entry is still in force. An invalid date is bound as null, which
  // makes the comparison unknown for every entry, so nothing is found and job and prfs stay as the
  // caller set them.
  TIBSQL& q = Run(QStringLiteral("SELECT FIRST 1 J.JOB_NAME_JOIN, P.PRFS_NAME FROM PERSSOCST S "
                                 "LEFT OUTER JOIN JOB J ON (J.JOB_ID = S.JOB_ID) "
                                 "LEFT OUTER JOIN PROFESS P ON (P.PRFS_ID = S.PRFS_ID) "
                                 "WHERE (S.PRS_CD = :P) AND (S.PRSSCST_DT_BEG <= :D) AND "
                                 "((S.PRSSCST_DT_END IS NULL) OR (S.PRSSCST_DT_END >= :D))"),
                  nullptr, {{"P", prsCd}, {"D", date.isValid() ? QVariant(date) : QVariant()}});
  if (!q.Eof()) {
    job = q.Fields(0).AsVariant();
    prfs = q.Fields(1).AsVariant();
  }
  q.Close();
}

QVariant TOssidRowLookups::ExamType(int prsslId) {
  TIBSQL& q = Run(QStringLiteral("SELECT FIRST 1 M.DSPTP_ID FROM PERSSLUCHMDEXMTP S "
                                 "INNER JOIN MEDEXMTP M ON (M.MDEXMTP_ID = S.MDEXMTP_ID) WHERE S.PRSSL_ID = :I"),
                  nullptr, {{"I", prsslId}});
  const QVariant v = q.Eof() ? QVariant() : q.Fields(0).AsVariant();
  q.Close();
  return v;
}

QDate TOssidRowLookups::CourseEnd(const QVariant& prscsCd) {
  // The latest end among the course, its children and its parent; siblings are left out. For
  // course 5 under parent 3 with sibling 6, courses 5 and 3 and the children of 5 count, but 6
  // does not. MAX skips null ends, so an open course does not hide a dated one.
  TIBSQL& q = Run(QStringLiteral("SELECT MAX(C.PRSCS_DT_END) FROM PERSCURS C WHERE (C.PRSCS_CD = :C) "
                                 "OR (C.PRSCS_ID_PAR = :C) OR (C.PRSCS_CD = (SELECT P.PRSCS_ID_PAR "
                                 "FROM PERSCURS P WHERE P.PRSCS_CD = :C))"),
                  nullptr, {{"C", prscsCd}});
  const QDate end = q.Fields(0).AsDate();
  q.Close();
  return end;
}

// The reference points to the shared FCoeff, so the values have to be used or copied before the
// next call. A failed load throws with the loader's text.
const TClinStatGrpCoeff& TOssidRowLookups::Coeff(int csgId, int uslId, const QDate& date) {
  FCoeff.SetId(csgId);
  if (!FCoeff.LoadCoeff(uslId, date)) throw Exception(FCoeff.LastError());
  return FCoeff;
}

void TOssidRowLookups::Warrant(const QVariant& visuslId, const QVariant& prscsCd, QVariant& nmb, QVariant& dtBeg) {
  QString sql;
  QVariant id;
  // The visit's service goes before the course: once visuslId is given, the course is not asked,
  // even if the service has no warrant. Both texts name their key I, so one binding serves either.
  // A missing row or an empty number leaves both outputs untouched.
  if (!VarIsClear(visuslId)) {
    sql = QStringLiteral("SELECT W.PRSINSW_NMB, W.PRSINSW_DT_BEG FROM VISITUSL V INNER JOIN PERSINSWARR W "
                         "ON (W.PRSINSW_ID = V.PRSINSW_ID) WHERE V.VISUSL_ID = :I");
    id = visuslId;
  } else if (!VarIsClear(prscsCd)) {
    sql = QStringLiteral("SELECT W.PRSINSW_NMB, W.PRSINSW_DT_BEG FROM PERSCURS C INNER JOIN PERSINSWARR W "
                         "ON (W.PRSINSW_ID = C.PRSINSW_ID) WHERE C.PRSCS_CD = :I");
    id = prscsCd;
  } else {
    return;
  }
  TIBSQL& q = Run(sql, nullptr, {{"I", id}});
  if (!q.Eof() && !q.Fields(0).AsString().isEmpty()) {
    nmb = q.Fields(0).AsVariant();
    dtBeg = q.Fields(1).AsVariant();
  }
  q.Close();
}

QString TOssidRowLookups::OperCodes(int uslId) {
  TIBSQL& q = Run(QStringLiteral("SELECT O.OPER_CD FROM USLOPERATION UO INNER JOIN OPERATION O "
                                 "ON (O.OPER_ID = UO.OPER_ID) WHERE UO.USL_ID = :U ORDER BY O.OPER_CD"),
                  nullptr, {{"U", uslId}});
  QStringList codes;
  for (; !q.Eof(); q.Next()) codes << q.Fields(0).AsString();
  q.Close();
  return codes.join(QStringLiteral(", "));
}
