/*
 * Counts dispensary movement for each diagnosis list in four stages: on record at the start, taken
 * on, removed, and on record at the end. One lambda builds the stage's SQL from the dates, the
 * district and staff filters and the list's condition; another looks up a patient's health group
 * while the stage's rows are still being read. The results go into one vector of counters per
 * list, and the sums are made last, when the cells they add are final.
 */
#include "BrindleDspRef.h"

#include "DTools2Sql.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <functional>

namespace {
// Positions in the counter vector. A starting position ending in 2 opens three group cells: rBeg2
// is 1 to 3, rDb2 9 to 11, rMove2 12 to 14, rEnd2 22 to 24. The sums take 4 to 7.
enum { rBeg = 0, rBeg2 = 1, rSm = 4, rDb = 8, rDb2 = 9, rMove2 = 12, rCr1 = 15, rCr5 = 19, rCr = 20, rEnd = 21,
       rEnd2 = 22 };

void refAdd(std::vector<QVariant>& c, int i) { c[size_t(i)] = VarIsClear(c[size_t(i)]) ? 1 : c[size_t(i)].toInt() + 1; }
// Groups 4 and 5 share the third cell: with pos2 = 9, group 5 raises cell 11. A null group, or one
// such as 1, changes nothing.
void refGroup(std::vector<QVariant>& c, int pos2, const QVariant& g) {
  if (VarIsClear(g)) return;
  const int v = g.toInt();
  if (v == 2) refAdd(c, pos2);
  if (v == 3) refAdd(c, pos2 + 1);
  if (v == 4 || v == 5) refAdd(c, pos2 + 2);
}
}  // namespace

std::vector<std::vector<QVariant>> BrindleDspF12Reference(TIBDatabase* db, TIBTransaction* tr, const TDspRefArgs& a,
                                                          const QStringList& codeLists) {
  // Two queries, because g looks up groups while q is still open on the stage's rows.
  TIBQuery q, g;
  q.SetDatabase(db);
  q.SetTransaction(tr);
  g.SetDatabase(db);
  g.SetTransaction(tr);
  const QString dtBeg = QStringLiteral("'%1'").arg(a.DtBeg.toString(QStringLiteral("dd.MM.yyyy")));
  const QString dtEnd = QStringLiteral("'%1'").arg(a.DtEnd.toString(QStringLiteral("dd.MM.yyyy")));
  const QString uch = a.UchCdSet.trimmed() == u"-1" ? QString() : a.UchCdSet.trimmed();
  const QString spc = a.MdSpcIdSet.trimmed() == u"-1" ? QString() : a.MdSpcIdSet.trimmed();
  const bool staff = !spc.isEmpty() || a.DoctId != -1;
  QString staffCond;
  if (!spc.isEmpty()) staffCond += QStringLiteral(" AND (DoctSpc.MDSPC_ID IN (%1))").arg(spc);
  if (a.DoctId != -1) staffCond += QStringLiteral(" AND (DoctSpc.DOCT_ID = %1)").arg(a.DoctId);
  const QString b = QStringLiteral("CAST(VisBeg.VIS_DT AS DATE)"), e = QStringLiteral("CAST(VisEnd.VIS_DT AS DATE)");
  const QString attValidEnd = QStringLiteral("PrsU.PRSUCH_DT_BEG <= %1 AND (PrsU.PRSUCH_DT_END IS NULL OR "
                                             "PrsU.PRSUCH_DT_END >= %1)").arg(dtEnd);
  const auto stageSql = [&](int stage, const QString& dsCond) {
    QString cond;
    if (stage == 1) {
      // A record that ended on dtBeg itself still counts as on record at the start.
      cond = QStringLiteral("%1 < %2 AND (PrsDsp.VISMD_ID_END IS NULL OR %3 >= %2)").arg(b, dtBeg, e);
      if (!uch.isEmpty())
        cond += QStringLiteral(" AND PrsU.PRSUCH_DT_BEG < %1 AND (PrsU.PRSUCH_DT_END IS NULL OR PrsU.PRSUCH_DT_END >= "
                               "%1)").arg(dtBeg);
    } else if (stage == 2) {
      // With a district filter, joining the district within the period also counts as being taken
      // on, if the record has no end, however long ago it began.
      cond = uch.isEmpty()
                 ? QStringLiteral("%1 BETWEEN %2 AND %3").arg(b, dtBeg, dtEnd)
                 : QStringLiteral("((%1 BETWEEN %2 AND %3 AND %4) OR (PrsU.PRSUCH_DT_BEG BETWEEN %2 AND %3 AND "
                                  "PrsDsp.VISMD_ID_END IS NULL AND %1 <= %3))")
                       .arg(b, dtBeg, dtEnd, attValidEnd);
    } else if (stage == 3) {
      // The mirror of stage 2: leaving the district in the period removes a patient whose record
      // is still open, if it had begun by the day the attachment ended.
      cond = uch.isEmpty()
                 ? QStringLiteral("%1 BETWEEN %2 AND %3").arg(e, dtBeg, dtEnd)
                 : QStringLiteral("((%1 BETWEEN %2 AND %3 AND %4) OR (PrsDsp.VISMD_ID_END IS NULL AND "
                                  "PrsU.PRSUCH_DT_END BETWEEN %2 AND %3 AND %5 <= PrsU.PRSUCH_DT_END))")
                       .arg(e, dtBeg, dtEnd, attValidEnd, b);
    } else {
      // The strict > leaves out a record that ended on dtEnd, which stage 3 counts as removed.
      cond = QStringLiteral("%1 <= %2 AND (PrsDsp.VISMD_ID_END IS NULL OR %3 > %2)").arg(b, dtEnd, e);
      if (!uch.isEmpty()) cond += QStringLiteral(" AND ") + attValidEnd;
    }
    if (!uch.isEmpty()) cond += QStringLiteral(" AND (PrsU.UCH_CD + 0 IN (%1))").arg(uch);
    // DISTINCT merges repeated records of one patient and diagnosis. A patient attached to two
    // chosen districts gives two rows, but one with IsUchUnion. Stage 3 adds the cause, so endings
    // with different causes count separately.
    return QStringLiteral("SELECT DISTINCT %1 AS UCH_CD, VisDS.DSUN_CD, PrsDsp.PRS_CD%2 FROM PERSDISP PrsDsp "
                          "INNER JOIN VISITDS VisDS ON (VisDS.VISDS_ID = PrsDsp.VISDS_ID_BEG) "
                          "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDS.VISUSL_ID) "
                          "INNER JOIN VISITMED VisBeg ON (VisBeg.VISMD_CD = VisUsl.VISMD_CD) "
                          "LEFT OUTER JOIN VISITMED VisEnd ON (VisEnd.VISMD_CD = PrsDsp.VISMD_ID_END)%3%4 "
                          "WHERE %5%6%7")
        .arg(!uch.isEmpty() && !a.IsUchUnion ? QStringLiteral("PrsU.UCH_CD") : QStringLiteral("CAST(0 AS SMALLINT)"),
             stage == 3 ? QStringLiteral(", PrsDsp.DSPCS_CD") : QString(),
             uch.isEmpty() ? QString() : QStringLiteral(" INNER JOIN PERSUCH PrsU ON (PrsU.PRS_CD = PrsDsp.PRS_CD)"),
             staff ? QStringLiteral(" INNER JOIN MEDPERSSETITM MdPrsI ON (MdPrsI.MDPRSSET_ID = VisBeg.MDPRSSET_ID) "
                                    "INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsI.DOCTSPC_ID)")
                   : QString(),
             cond, staffCond, dsCond);
  };
  // One statement per looked-up group.
  const auto group = [&](int prs, const QString& cond, bool first) {
    g.Close();
    // The diagnosis plays no part here: the group comes from the patient's first or last visit
    // that has one, and VISMD_CD decides between visits of the same time.
    g.SetSQL(QStringLiteral("SELECT FIRST 1 GRPZD_ID FROM VISITMED WHERE PRS_CD = %1 AND GRPZD_ID IS NOT NULL AND %2 "
                            "ORDER BY VIS_DT%3, VISMD_CD%3")
                 .arg(prs)
                 .arg(cond, first ? QString() : QStringLiteral(" DESC")));
    g.Open();
    const QVariant v = g.IsEmpty() ? QVariant() : g.FieldValue(QStringLiteral("GRPZD_ID"));
    g.Close();
    return v;
  };
  std::vector<std::vector<QVariant>> out;
  for (const QString& list : codeLists) {
    std::vector<QVariant> c(25);
    QString dsCond;
    DgnsCdLstCond(QStringLiteral("VisDS.DSUN_CD"), list, dsCond);
    for (int stage = 1; stage <= 4; ++stage) {
      q.Close();
      q.SetSQL(stageSql(stage, dsCond));
      q.Open();
      for (; !q.Eof(); q.Next()) {
        if (VarToIntDef(q.FieldValue(QStringLiteral("UCH_CD")), 0) == 0 &&
            VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))).isEmpty())
          continue;
        const int prs = int(VarToIntDef(q.FieldValue(QStringLiteral("PRS_CD")), 0));
        const QString at = QStringLiteral("CAST(VIS_DT AS DATE) <= %1").arg(dtEnd);
        if (stage == 1) {
          refAdd(c, rBeg);
          const QVariant beg = group(prs, QStringLiteral("CAST(VIS_DT AS DATE) < %1").arg(dtBeg), false);
          refGroup(c, rBeg2, beg);
          const QVariant end = group(prs, at, false);
          // Only a changed group is a move: 2 before the period and 3 by its end raise cells 1 and
          // 13. A patient who had no group before and gets one by the end is counted as a move
          // too.
          if (!VarIsClear(end) && (VarIsClear(beg) || beg.toInt() != end.toInt())) refGroup(c, rMove2, end);
        } else if (stage == 2) {
          refAdd(c, rDb);
          const QVariant f =
              group(prs, QStringLiteral("CAST(VIS_DT AS DATE) BETWEEN %1 AND %2").arg(dtBeg, dtEnd), true);
          refGroup(c, rDb2, f);
          const QVariant end = group(prs, at, false);
          if (!VarIsClear(end) && (VarIsClear(f) || f.toInt() != end.toInt())) refGroup(c, rMove2, end);
        } else if (stage == 3) {
          const QVariant cs = q.FieldValue(QStringLiteral("DSPCS_CD"));
          // A null cause counts as 3, cell 17. Codes outside 1 to 4 go to cell 19, and cell 20
          // takes every row of the stage.
          const int cause = VarIsClear(cs) ? 3 : cs.toInt();
          refAdd(c, cause >= 1 && cause <= 4 ? rCr1 + cause - 1 : rCr5);
          refAdd(c, rCr);
        } else {
          refAdd(c, rEnd);
          refGroup(c, rEnd2, group(prs, at, false));
        }
      }
      q.Close();
    }
    // Start plus taken on, cell by cell: c[0] = 5 and c[8] null give c[4] = 5.
    for (int k = 0; k < 4; ++k)
      c[size_t(rSm + k)] = int(VarToIntDef(c[size_t(rBeg + k)], 0) + VarToIntDef(c[size_t(rDb + k)], 0));
    out.push_back(c);
  }
  return out;
}
