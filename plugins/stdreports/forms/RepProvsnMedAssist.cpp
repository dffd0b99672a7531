/*
 * Fills the handed dataset with one row per REPPRM line and spreads visits, cases, treatment
 * courses and service quantities over the insurance groups of the patients. A derived constructor
 * has InitLines create the table and load the lines; CalcDataSet then walks them, builds grouped
 * statements and has Accumulate turn each into five sums. Accumulate goes one of two ways, a
 * single statement in AccumulateJoined or a PatientGroup call per row, and both must apply the
 * same group rules. QryTmp runs the main statements, QryDet the policy and address lookups, whose
 * answers are kept for the life of the object.
 */
#include "RepProvsnMedAssist.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <cmath>

namespace {
// Binds a parameter only when its name occurs in the statement, so callers can offer one full set:
// the case statements have no :DT_NEXT, the visit statements no :DT_END. The SQL text must
// therefore be set first. The test is a plain substring search, so ":DT" is also found inside
// ":DT_BEG"; a new name should not be the beginning of another one.
void ProvsnBind(TIBQuery& q, const QString& name, const QVariant& value) {
  if (q.SQL().contains(QLatin1Char(':') + name)) q.ParamByName(name).SetAsVariant(value);
}

// The policy of the payment type valid on the date; an empty end is open.
const char* const cProvsnPolicySql =
    "SELECT InsCmp.RGN_CD, PrsIns.PRSINS_POLICY_SER, PrsIns.PRSINS_POLICY_NMB FROM PERSINS PrsIns INNER JOIN INSCOMP "
    "InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD)%1 WHERE %2 (PrsIns.TPP_CD = :TPP_CD) AND (PrsIns.PRSINS_DT_BEG <= "
    ":DT) AND ((PrsIns.PRSINS_DT_END IS NULL) OR (PrsIns.PRSINS_DT_END >= :DT)) ORDER BY PrsIns.PRSINS_ID";

// The first policy of a grouped row G on its date (own, or the
// representative's), as "region|1" (series or number given) or "region|0".
const char* const cProvsnJoinedPolicySql =
    "(SELECT FIRST 1 COALESCE(TRIM(InsCmp.RGN_CD), '') || '|' || IIF((TRIM(COALESCE(PrsIns.PRSINS_POLICY_SER, '')) = "
    "'') AND (TRIM(COALESCE(PrsIns.PRSINS_POLICY_NMB, '')) = ''), '0', '1') FROM PERSINS PrsIns INNER JOIN INSCOMP "
    "InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD)%1 WHERE %2 (PrsIns.TPP_CD = :TPP_CD) AND (PrsIns.PRSINS_DT_BEG <= "
    "G.DT) AND ((PrsIns.PRSINS_DT_END IS NULL) OR (PrsIns.PRSINS_DT_END >= G.DT)) ORDER BY PrsIns.PRSINS_ID)";
}  // namespace

TRepProvsnMedAssist::TRepProvsnMedAssist(TClientDataSet* ds, TIBQuery* qryTmp, TIBQuery* qryDet, int repId,
                                         const QDate& dtBeg, const QDate& dtEnd, std::int16_t tppCd,
                                         const QString& rgnCdMain)
    : RepId(repId), DtBeg(dtBeg), DtEnd(dtEnd), TppCd(tppCd), RgnCdMain(rgnCdMain), QryTmp(qryTmp), QryDet(qryDet),
      DS(ds) {
  frmIndic = std::make_unique<TfrmIndic>(nullptr);
  frmIndic->show();
  // Painted at once, because the queries that follow block the thread and a normal paint event
  // would have to wait for the event loop.
  frmIndic->repaint();
}

// The queries belong to the caller but are still used here, so they must outlive this object.
TRepProvsnMedAssist::~TRepProvsnMedAssist() {
  frmIndic.reset();
  if (QryTmp) QryTmp->Unprepare();  // closes it too
  if (QryDet && QryDet->Active()) QryDet->Close();
}

bool TRepProvsnMedAssist::Failed(const std::exception& e) {
  // A row left in insert or edit state would keep half-written values, so it is dropped. Rows
  // posted before the failure keep their figures, which is why callers must heed the false result.
  if (DS->State() == dsInsert || DS->State() == dsEdit) DS->Cancel();
  ErrText = ExceptionMessage(e);
  return false;
}

// The order matters: the old definition is cleared, the fields are defined, the table is created,
// and only then is it sorted and filled. The counters of the loaded lines stay null until
// CalcDataSet writes them. A report id without REPPRM rows gives an empty table and still counts
// as success.
bool TRepProvsnMedAssist::InitLines(const QStringList& intFields, const QStringList& floatFields) {
  try {
    TClientDataSet& ds = *DS;
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 3);
    ds.FieldDefs.Add(QStringLiteral("STR_PRM_LST"), ftString, 64);
    ds.FieldDefs.Add(QStringLiteral("STR_DESCR"), ftString, 128);
    // intFields names every counter to create; floatFields only picks those of them that hold
    // fractions, so a name given in floatFields alone creates no field.
    for (const QString& f : intFields) ds.FieldDefs.Add(f, floatFields.contains(f) ? ftFloat : ftInteger);
    ds.CreateDataSet();
    ds.SetIndexFieldNames(QStringLiteral("STR_NMB"));
    ds.SetLogChanges(false);
    TIBQuery& q = *QryTmp;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT STR_NMB, STR_PRM_LST, STR_DESCR FROM REPPRM WHERE REP_ID = :REP_ID"));
    q.ParamByName(QStringLiteral("REP_ID")).SetAsInteger(RepId);
    q.Open();
    for (; !q.Eof(); q.Next()) {
      ds.Append();
      for (const char* f : {"STR_NMB", "STR_PRM_LST", "STR_DESCR"})
        ds.FieldByName(QString::fromLatin1(f))->SetValue(q.FieldValue(QString::fromLatin1(f)));
      ds.Post();
    }
    q.Close();
    ds.First();
    return true;
  } catch (const std::exception& e) {
    return Failed(e);
  }
}

// The result is pasted into an IN (...) list. A blank list has to stay an empty string, which
// callers read as "no filter", since IN () is not valid SQL.
QString TRepProvsnMedAssist::LineServices(const QString& prmLst) {
  return prmLst.trimmed().isEmpty() ? QString() : CsvToIdList(prmLst);
}

bool TRepProvsnMedAssist::Listed(const QVariant& addrId) {
  // A missing address gets the key "-", which no number can produce, so it never shares an entry
  // with a real id.
  const QString key = addrId.isNull() ? QStringLiteral("-") : QString::number(addrId.toInt());
  auto it = FListed.find(key);
  if (it != FListed.end()) return *it;
  TIBQuery& q = *QryDet;
  q.Close();
  // An address without a value needs its own statement, because "= NULL" matches nothing in SQL.
  // The joined form gets the same result with IS NOT DISTINCT FROM.
  q.SetSQL(addrId.isNull() ? QStringLiteral("SELECT ADDR_ID FROM NASTPADDR WHERE ADDR_ID IS NULL")
                           : QStringLiteral("SELECT ADDR_ID FROM NASTPADDR WHERE ADDR_ID = :ADDR_ID"));
  if (!addrId.isNull()) q.ParamByName(QStringLiteral("ADDR_ID")).SetAsInteger(addrId.toInt());
  q.Open();
  const bool listed = !q.Eof();
  q.Close();
  return *FListed.insert(key, listed);
}

// Reads the patient's own policy first, then the representative's, and derives the group from the
// region, the address and the policy number. The CASE in AccumulateJoined holds the same rules in
// SQL; a change to one must be made in the other.
int TRepProvsnMedAssist::PatientGroup(const QVariant& addrIdReg, int prsCd, const QDate& dt,
                                      const QVariant& prsIdPar) {
  // The address is not part of the key, so a patient must come with the same one each time; the
  // statements here take it from PERSON by the patient's code. TppCd and RgnCdMain are not in the
  // key either, so changing them between calls would still return the old groups.
  const QString key = QStringLiteral("%1|%2|%3").arg(prsCd).arg(dt.toJulianDay()).arg(VarToStr(prsIdPar));
  auto it = FGroups.find(key);
  if (it != FGroups.end()) return *it;
  TIBQuery& q = *QryDet;
  QString rgn, ser, nmb;
  const auto read = [&](bool representative) {
    q.Close();
    q.SetSQL(QString::fromLatin1(cProvsnPolicySql)
                 .arg(representative ? QStringLiteral(" INNER JOIN PERSPAR PrsPar ON (PrsPar.PRS_CD_PAR = PrsIns.PRS_CD)")
                                     : QString(),
                      representative ? QStringLiteral("(PrsPar.PRS_CD = :PRS_CD) AND (PrsPar.PRS_CD_PAR = :PRS_PAR) AND")
                                     : QStringLiteral("(PrsIns.PRS_CD = :PRS_CD) AND")));
    ProvsnBind(q, QStringLiteral("PRS_CD"), prsCd);
    ProvsnBind(q, QStringLiteral("PRS_PAR"), prsIdPar);
    ProvsnBind(q, QStringLiteral("TPP_CD"), int(TppCd));
    ProvsnBind(q, QStringLiteral("DT"), dt);
    q.Open();
    // Only the first row counts, the one with the lowest PRSINS_ID. Without a row the three texts
    // keep their former values.
    if (!q.Eof()) {
      rgn = VarToStr(q.Field(0)->Value()).trimmed();
      ser = VarToStr(q.Field(1)->Value()).trimmed();
      nmb = VarToStr(q.Field(2)->Value()).trimmed();
    }
    q.Close();
  };
  read(false);
  // The representative is asked only when the own policy is missing or has no region. A found row
  // replaces region, series and number together, so the three always come from one policy.
  if (rgn.isEmpty() && !prsIdPar.isNull()) read(true);
  int group = 0;
  if (!rgn.isEmpty()) {
    // The tests run from the outside in: another region decides at once, and the address is looked
    // up only for the main region. With main region "12", a "12" policy and a listed address give
    // 2, or 3 when both series and number are blank; an address not listed gives 4 whatever the
    // number.
    if (rgn != RgnCdMain.trimmed())
      group = 5;
    else if (!Listed(addrIdReg))
      group = 4;
    else
      group = (ser.isEmpty() && nmb.isEmpty()) ? 3 : 2;
  }
  return *FGroups.insert(key, group);
}

// Does in one statement what Accumulate otherwise does row by row: the grouped statement becomes
// the derived table G, and two correlated subqueries fetch the policies on the row's own date.
void TRepProvsnMedAssist::AccumulateJoined(const QString& sql, double (&acc)[5]) {
  const QString own = QString::fromLatin1(cProvsnJoinedPolicySql).arg(QString(), QStringLiteral("(PrsIns.PRS_CD = G.PRS_CD) AND"));
  const QString par = QString::fromLatin1(cProvsnJoinedPolicySql)
                          .arg(QStringLiteral(" INNER JOIN PERSPAR PrsPar ON (PrsPar.PRS_CD_PAR = PrsIns.PRS_CD)"),
                               QStringLiteral("(PrsPar.PRS_CD = G.PRS_CD) AND (PrsPar.PRS_CD_PAR = G.PRS_ID_PAR) AND"));
  // An own policy without a region gives way to the representative's; a
  // row still without a region is in no group (0).
  TIBQuery& q = *QryTmp;
  q.Close();
  // Read from the inside: O holds both policy texts, P picks one, X turns it into a group. With
  // main region "12" and a listed address, "12|0" has its bar at position 3, so the first two
  // characters are compared, the region matches, and the ending "|0" gives group 3. A text such as
  // "|1" has no region and gives way to the representative's. The order of the WHEN branches
  // matters, since the first true one wins.
  q.SetSQL(QStringLiteral(
               "SELECT X.GRP, SUM(X.QTTY) FROM (SELECT P.QTTY, CASE WHEN (P.POL = '') OR (P.POL STARTING WITH '|') "
               "THEN 0 WHEN SUBSTRING(P.POL FROM 1 FOR POSITION('|' IN P.POL) - 1) <> :RGN_MAIN THEN 5 WHEN NOT "
               "EXISTS (SELECT N.ADDR_ID FROM NASTPADDR N WHERE N.ADDR_ID IS NOT DISTINCT FROM P.ADDR_ID_REG) THEN 4 "
               "WHEN RIGHT(P.POL, 2) = '|0' THEN 3 ELSE 2 END AS GRP FROM (SELECT O.ADDR_ID_REG, O.QTTY, "
               "IIF((O.OWN IS NULL) OR (O.OWN STARTING WITH '|'), COALESCE(O.PAR, ''), O.OWN) AS POL FROM (SELECT "
               "G.ADDR_ID_REG, G.QTTY, %1 AS OWN, IIF(G.PRS_ID_PAR IS NULL, NULL, %2) AS PAR FROM (%3) G "
               "(ADDR_ID_REG, PRS_CD, DT, PRS_ID_PAR, QTTY) WHERE G.DT IS NOT NULL) O) P) X GROUP BY X.GRP")
               .arg(own, par, sql));
  ProvsnBind(q, QStringLiteral("DT_BEG"), DtBeg);
  ProvsnBind(q, QStringLiteral("DT_END"), DtEnd);
  ProvsnBind(q, QStringLiteral("DT_NEXT"), DtEnd.addDays(1));
  ProvsnBind(q, QStringLiteral("TPP_CD"), int(TppCd));
  ProvsnBind(q, QStringLiteral("RGN_MAIN"), RgnCdMain.trimmed());
  SqlTexts << q.SQL();
  q.Open();
  for (; !q.Eof(); q.Next()) {
    const int group = q.Field(0)->AsInteger();
    const double qtty = q.Field(1)->IsNull() ? 0.0 : q.Field(1)->AsFloat();
    // Group 0 comes back as a row of its own and is dropped here; it must count neither in the
    // total nor as an index into acc.
    if (group < 2 || group > 5) continue;
    acc[0] += qtty;
    acc[group - 1] += qtty;
  }
  q.Close();
}

// Adds to acc without clearing it, so the caller hands in zeros. A quantity of 3 in group 4 raises
// acc[0] and acc[3] by 3, which makes acc[0] the sum of the other four.
void TRepProvsnMedAssist::Accumulate(const QString& sql, double (&acc)[5]) {
  if (!PerStatement) return AccumulateJoined(sql, acc);
  TIBQuery& q = *QryTmp;
  q.Close();
  q.SetSQL(sql);
  ProvsnBind(q, QStringLiteral("DT_BEG"), DtBeg);
  ProvsnBind(q, QStringLiteral("DT_END"), DtEnd);
  ProvsnBind(q, QStringLiteral("DT_NEXT"), DtEnd.addDays(1));
  ProvsnBind(q, QStringLiteral("TPP_CD"), int(TppCd));
  q.Open();
  struct TProvsnRow {
    QVariant Addr, Par;
    int Prs;
    QDate Dt;
    double Qtty;
  };
  // The rows are copied out and QryTmp is closed before the first lookup, so no cursor stays open
  // over the many QryDet statements.
  std::vector<TProvsnRow> rows;
  for (; !q.Eof(); q.Next()) {
    const QVariant dt = q.Field(2)->Value();
    // Without a date no policy can be matched; the joined form leaves such rows out with G.DT IS
    // NOT NULL.
    if (dt.isNull()) continue;
    rows.push_back({q.Field(0)->Value(), q.Field(3)->Value(), q.Field(1)->Value().toInt(), dt.toDate(),
                    q.Field(4)->Value().isNull() ? 0.0 : q.Field(4)->Value().toDouble()});
  }
  q.Close();
  for (const TProvsnRow& r : rows) {
    const int group = PatientGroup(r.Addr, r.Prs, r.Dt, r.Par);
    if (group == 0) continue;
    acc[0] += r.Qtty;
    acc[group - 1] += r.Qtty;
  }
}

TRepProvsnMedAssistAmbul::TRepProvsnMedAssistAmbul(TClientDataSet* ds, TIBQuery* qryTmp, TIBQuery* qryDet, int repId,
                                                   const QDate& dtBeg, const QDate& dtEnd, std::int16_t tppCd,
                                                   const QString& rgnCdMain)
    : TRepProvsnMedAssist(ds, qryTmp, qryDet, repId, dtBeg, dtEnd, tppCd, rgnCdMain) {
  // If this fails, CalcDataSet returns at once and ErrText still holds the reason from InitLines.
  FReady = InitDataSet();
  // Five steps a line, one for each kind of figure; the lower bound of 1 covers a report without
  // lines.
  if (FReady) frmIndic->SetMaxValue(std::max(5 * DS->RecordCount(), 1));
}

bool TRepProvsnMedAssistAmbul::InitDataSet() {
  QStringList all, floats;
  // Field names are group, then kind: QTY_24 is group 2, kind 4. The C_ fields hold the sums over
  // two kinds.
  for (int g = 1; g <= 5; ++g) {
    all << QStringLiteral("CNT_%1%2").arg(g).arg(1) << QStringLiteral("CNT_%1%2").arg(g).arg(2)
        << QStringLiteral("CNT_%1%2").arg(g).arg(3) << QStringLiteral("QTY_%1%2").arg(g).arg(4)
        << QStringLiteral("QTY_%1%2").arg(g).arg(5) << QStringLiteral("C_CNT_%1").arg(g)
        << QStringLiteral("C_QTY_%1").arg(g);
    floats << QStringLiteral("QTY_%1%2").arg(g).arg(4) << QStringLiteral("QTY_%1%2").arg(g).arg(5)
           << QStringLiteral("C_QTY_%1").arg(g);
  }
  return InitLines(all, floats);
}

// Runs up to five statements for each line and posts the row after each. Kinds 1 to 3 are case
// visits, visits outside cases and cases; 4 and 5 are quantities outside and within cases, the
// reverse of the order of 1 and 2.
bool TRepProvsnMedAssistAmbul::CalcDataSet() {
  if (!FReady) return false;
  try {
    ErrText.clear();
    TClientDataSet& ds = *DS;
    // Cases ended in the period (begin date); visits outside a case (visit date).
    const QString caseFrom = QStringLiteral(
        " FROM PERSSLUCH PrsSl LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) WHERE (PrsSl.PRSSL_DT_END "
        "BETWEEN :DT_BEG AND :DT_END) AND (PrsSl.TPP_CD = :TPP_CD)");
    // The inner join leaves out cases without services, which caseFrom still counts. The outer
    // joins keep rows whose visit or person record is missing.
    const QString caseVisFrom = QStringLiteral(
        " FROM PERSSLUCH PrsSl INNER JOIN VISITUSL VU ON (VU.PRSSL_ID = PrsSl.PRSSL_ID) LEFT OUTER JOIN VISITMED "
        "VisMed ON (VisMed.VISMD_CD = VU.VISMD_CD) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) WHERE "
        "(PrsSl.PRSSL_DT_END BETWEEN :DT_BEG AND :DT_END) AND (PrsSl.TPP_CD = :TPP_CD)");
    // The upper bound is the day after DtEnd, exclusive, so a visit at 15:00 on the last day is
    // still counted.
    const QString visFrom = QStringLiteral(
        " FROM VISITUSL VU INNER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = VU.VISMD_CD) LEFT OUTER JOIN PERSON Prs "
        "ON (Prs.PRS_CD = VisMed.PRS_CD) WHERE (VU.PRSSL_ID IS NULL) AND (VisMed.VIS_DT >= :DT_BEG) AND "
        "(VisMed.VIS_DT < :DT_NEXT) AND (VU.TPP_CD = :TPP_CD)");
    const QString caseGroup = QStringLiteral(" GROUP BY Prs.ADDR_ID_REG, PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG, VisMed.PRS_ID_PAR");
    const QString visGroup =
        QStringLiteral(" GROUP BY Prs.ADDR_ID_REG, VisMed.PRS_CD, CAST(VisMed.VIS_DT AS DATE), VisMed.PRS_ID_PAR");
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const QString usl = LineServices(VarToStr(ds.FieldValue(QStringLiteral("STR_PRM_LST"))));
      // Case figures are filtered by the service of the case itself, visit figures by the service
      // of the visit.
      const QString caseUsl = usl.isEmpty() ? QString() : QStringLiteral(" AND (PrsSl.USL_CD IN (%1))").arg(usl);
      const QString visUsl = usl.isEmpty() ? QString() : QStringLiteral(" AND (VU.USL_CD IN (%1))").arg(usl);
      const QString sqls[5] = {
          QStringLiteral("SELECT Prs.ADDR_ID_REG, PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG, VisMed.PRS_ID_PAR, COUNT(DISTINCT "
                         "VU.VISMD_CD)") + caseVisFrom + caseUsl + caseGroup,
          QStringLiteral("SELECT Prs.ADDR_ID_REG, VisMed.PRS_CD, CAST(VisMed.VIS_DT AS DATE), VisMed.PRS_ID_PAR, "
                         "COUNT(DISTINCT VU.VISMD_CD)") + visFrom + visUsl + visGroup,
          QStringLiteral("SELECT Prs.ADDR_ID_REG, PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG, CAST(NULL AS INTEGER), "
                         "COUNT(DISTINCT PrsSl.PRSSL_ID)") + caseFrom + caseUsl +
              QStringLiteral(" GROUP BY Prs.ADDR_ID_REG, PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG"),
          QStringLiteral("SELECT Prs.ADDR_ID_REG, VisMed.PRS_CD, CAST(VisMed.VIS_DT AS DATE), VisMed.PRS_ID_PAR, "
                         "SUM(VU.VISUSL_QTY)") + visFrom + visUsl + visGroup,
          QStringLiteral("SELECT Prs.ADDR_ID_REG, PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG, VisMed.PRS_ID_PAR, "
                         "SUM(VU.VISUSL_QTY)") + caseVisFrom + caseUsl + caseGroup,
      };
      for (int kind = 1; kind <= 5; ++kind) {
        // Fresh zeros for each kind: when the quantities are skipped, 0 is written instead of
        // null.
        double acc[5] = {0, 0, 0, 0, 0};
        // Quantities only for a line with its own services.
        if (kind <= 3 || !usl.isEmpty()) Accumulate(sqls[kind - 1], acc);
        ds.Edit();
        for (int g = 1; g <= 5; ++g) {
          if (kind <= 3)
            ds.FieldByName(QStringLiteral("CNT_%1%2").arg(g).arg(kind))->SetValue(int(std::lround(acc[g - 1])));
          else
            ds.FieldByName(QStringLiteral("QTY_%1%2").arg(g).arg(kind))->SetValue(acc[g - 1]);
          // The sums are rebuilt after every kind, while later fields may still be null; these
          // count as 0, and the last pass leaves the full totals. Kind 3 enters neither sum, as it
          // counts cases and not visits.
          const auto num = [&ds](const QString& f) {
            const QVariant v = ds.FieldValue(f);
            return v.isNull() ? 0.0 : v.toDouble();
          };
          ds.FieldByName(QStringLiteral("C_CNT_%1").arg(g))
              ->SetValue(int(num(QStringLiteral("CNT_%1%2").arg(g).arg(1)) + num(QStringLiteral("CNT_%1%2").arg(g).arg(2))));
          ds.FieldByName(QStringLiteral("C_QTY_%1").arg(g))
              ->SetValue(num(QStringLiteral("QTY_%1%2").arg(g).arg(4)) + num(QStringLiteral("QTY_%1%2").arg(g).arg(5)));
        }
        ds.Post();
        frmIndic->StepIt();
      }
    }
    ds.First();
    return true;
  } catch (const std::exception& e) {
    return Failed(e);
  }
}

TRepProvsnMedAssistStac::TRepProvsnMedAssistStac(TClientDataSet* ds, TIBQuery* qryTmp, TIBQuery* qryDet, int repId,
                                                 const QDate& dtBeg, const QDate& dtEnd, std::int16_t tppCd,
                                                 const QString& rgnCdMain)
    : TRepProvsnMedAssist(ds, qryTmp, qryDet, repId, dtBeg, dtEnd, tppCd, rgnCdMain) {
  FReady = InitDataSet();
  if (FReady) frmIndic->SetMaxValue(std::max(5 * DS->RecordCount(), 1));
}

bool TRepProvsnMedAssistStac::InitDataSet() {
  return InitLines({"CNT_1", "CNT_2", "CNT_3", "CNT_4", "CNT_5"}, {});
}

// One statement a line: courses ended in the period, both ends included, with the policy looked up
// on the day the course began. The representative is taken from the course itself.
bool TRepProvsnMedAssistStac::CalcDataSet() {
  if (!FReady) return false;
  try {
    ErrText.clear();
    TClientDataSet& ds = *DS;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const QString usl = LineServices(VarToStr(ds.FieldValue(QStringLiteral("STR_PRM_LST"))));
      double acc[5] = {0, 0, 0, 0, 0};
      Accumulate(QStringLiteral("SELECT Prs.ADDR_ID_REG, PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG, PrsCs.PRS_ID_PAR, "
                                "COUNT(DISTINCT PrsCs.PRSCS_CD) FROM PERSCURS PrsCs LEFT OUTER JOIN PERSON Prs ON "
                                "(Prs.PRS_CD = PrsCs.PRS_CD) WHERE (PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END) "
                                "AND (PrsCs.TPP_CD = :TPP_CD)") +
                     (usl.isEmpty() ? QString() : QStringLiteral(" AND (PrsCs.USL_ID IN (%1))").arg(usl)) +
                     QStringLiteral(" GROUP BY Prs.ADDR_ID_REG, PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG, PrsCs.PRS_ID_PAR"),
                 acc);
      ds.Edit();
      for (int g = 1; g <= 5; ++g) ds.FieldByName(QStringLiteral("CNT_%1").arg(g))->SetValue(int(std::lround(acc[g - 1])));
      ds.Post();
      frmIndic->StepIt();
    }
    ds.First();
    return true;
  } catch (const std::exception& e) {
    return Failed(e);
  }
}
