// The dispensary observation reports of the data module: the movement of
// the dispensary group over a period (by district and diagnosis, and by the
// rows of form 12) and the patient lists (under observation on a date, taken
// on or removed in a period, needing observation without a record); and
// their slot entries.
//
// The movement is counted set-wise: each of the four stages is one statement
// over all records, giving the distinct (district, diagnosis, patient)
// tuples; the health groups come from one windowed statement per kind of
// lookup; the tuples are then counted per table row in memory (for form 12
// each tuple goes to every row whose code list holds its diagnosis).
#include "AppProcObj.h"
#include "BrindleIntfObj.h"
#include "BrindleRepSlots.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMBrindle.h"
#include "DMBrindleRows.h"
#include "DMLookup.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <array>
#include <map>
#include <optional>

namespace {
// Counter positions (BrindleDspCounters order).
enum TDspCnt {
  // The order is part of the logic: AddGroup steps from a "_2" position to the next two, Sums
  // walks the first, second and third blocks of four in parallel, and the cause counters are
  // reached as dcCr1 + cause - 1. The same position also picks the column name in
  // BrindleDspCounters, so a counter moved here has to move there too. dcCount is the array size,
  // not a counter.
  dcBeg, dcBeg2, dcBeg3, dcBeg45, dcBegSm, dcBegSm2, dcBegSm3, dcBegSm45, dcDb, dcDb2, dcDb3, dcDb45,
  dcMove2, dcMove3, dcMove45, dcCr1, dcCr2, dcCr3, dcCr4, dcCr5, dcCr, dcEnd, dcEnd2, dcEnd3, dcEnd45, dcCount
};

// The counters of one table row. An empty value means that nothing was counted, and
// dspWriteCounters stores it as NULL instead of 0.
struct TDspCounters {
  std::array<std::optional<int>, dcCount> V;
  void Add(int i) { V[size_t(i)] = V[size_t(i)].value_or(0) + 1; }
  // The group counter of a stage (its "_2" position given): 2, 3, or 4 and 5.
  void AddGroup(int pos2, const std::optional<int>& grp) {
    // A patient without a known group, or with a group outside 2 to 5 such as 1, is counted in the
    // stage total but in no group column, so the group columns may add up to less than the total.
    if (!grp) return;
    if (*grp == 2) Add(pos2);
    else if (*grp == 3) Add(pos2 + 1);
    else if (*grp == 4 || *grp == 5) Add(pos2 + 2);
  }
  // Fills the four dcBegSm positions from the dcBeg and dcDb blocks, so it has to run after
  // counting is finished. An empty side counts as 0: with dcBeg 5 and dcDb empty the sum is 5, and
  // with both empty it is 0, so these four columns hold a number even in a row without tuples. It
  // assigns and does not accumulate, so a second call changes nothing.
  void Sums() {
    for (int k = 0; k < 4; ++k) V[size_t(dcBegSm + k)] = V[size_t(dcBeg + k)].value_or(0) + V[size_t(dcDb + k)].value_or(0);
  }
};

// One counted unit of a stage. Uch is 0 when the statement does not split by district, and Cause
// is filled in stage 3 alone.
struct TDspTuple {
  int Uch = 0;
  QString Ds;
  int Prs = 0;
  QVariant Cause;
};

// The code list of a form row as ranges (the rules of the diagnosis-list
// condition: points removed, a range's upper bound and a three-character
// rubric filled up with 9 to seven characters, any other item one code).
class TDspCodeList {
public:
  // For "I10-I15.9, I20, I21.1" the points go first, and the ranges become I10 to I159999, I20 to
  // I209999, and the single code I211. A four-character item is therefore matched exactly, while a
  // three-character one takes in its subcodes.
  explicit TDspCodeList(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('.'));
    for (const QString& raw : t.split(QLatin1Char(','))) {
      const QString item = raw.trimmed();
      const int dash = int(item.indexOf(QLatin1Char('-')));
      if (dash >= 0)
        FRanges.push_back({item.left(dash).trimmed(), Upper(item.mid(dash + 1).trimmed())});
      else if (item.size() == 3)
        FRanges.push_back({item, Upper(item)});
      else
        FRanges.push_back({item, item});
    }
  }
  // The bounds are compared as plain strings and both are included, so the code has to come
  // without its point, in the form the constructor gives the bounds. With the range I10 to
  // I159999, I119 is held and I16 is not.
  bool Holds(const QString& code) const {
    for (const auto& [lo, hi] : FRanges)
      if (code >= lo && code <= hi) return true;
    return false;
  }

private:
  // Without the fill-up, I151 would sort after the bound I15 and fall out of a range ending in
  // I15; against I159999 it is inside.
  static QString Upper(const QString& code) { return code.size() >= 7 ? code : code.leftJustified(7, QLatin1Char('9')); }
  std::vector<std::pair<QString, QString>> FRanges;
};

// An empty text and "-1" both mean no restriction and give an empty string, which the callers test
// before they build a condition. Any other text goes through CsvToIdList, because the result is
// pasted into an IN (...) list and not bound as a parameter.
QString dspIdList(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() || t == u"-1" ? QString() : CsvToIdList(t);
}

// The four stages and the group lookups of the movement count.
class TDspMove {
public:
  // The id lists are converted once here, so the statements below need only test them for being
  // empty. The module is kept by reference and lends its queries, so this object must not outlive
  // it.
  TDspMove(TDtMdBrindle& dm, const QString& uchCdSet, int doctId, const QDate& dtBeg, const QDate& dtEnd,
           const QString& mdSpcIdSet, bool isUchUnion)
      : Dm(dm), DoctId(doctId), DtBeg(dtBeg), DtEnd(dtEnd), UchList(dspIdList(uchCdSet)),
        SpcList(dspIdList(mdSpcIdSet)), Union(isUchUnion) {}

  // The distinct tuples of a stage (1 to 4).
  std::vector<TDspTuple> Stage(int stage) {
    // With a district list the statement also joins the attachments PrsU, and each stage then has
    // to say which attachment dates count. Without the list PrsU is not joined, and no condition
    // may name it.
    const bool byUch = !UchList.isEmpty();
    // The casts drop the time of day. Without them a visit at 14:30 on the last day of the period
    // would lie after :DTEND and be lost.
    const QString b = QStringLiteral("CAST(VisBeg.VIS_DT AS DATE)"), e = QStringLiteral("CAST(VisEnd.VIS_DT AS DATE)");
    // VisEnd comes from an outer join on the removing visit, so a missing row there marks a record
    // that is still open.
    const QString open = QStringLiteral("(VisEnd.VISMD_CD IS NULL)");
    const QString attEnd = QStringLiteral("(PrsU.PRSUCH_DT_END IS NULL OR PrsU.PRSUCH_DT_END >= :DTEND)");
    QString cond;
    switch (stage) {
      // Under observation at the start: begun before DTBEG and not removed before it. A record
      // removed on DTBEG itself is counted here and again in stage 3, so that it enters the period
      // and leaves it. With districts, the attachment must also have begun before DTBEG and not
      // have ended before it.
      case 1:
        cond = QStringLiteral("%1 < :DTBEG AND (%2 OR %3 >= :DTBEG)").arg(b, open, e);
        if (byUch)
          cond += QStringLiteral(" AND PrsU.PRSUCH_DT_BEG < :DTBEG AND (PrsU.PRSUCH_DT_END IS NULL OR "
                                 "PrsU.PRSUCH_DT_END >= :DTBEG)");
        break;
      // Taken on in the period. With districts there are two ways in: the record begins in the
      // period and the patient is still attached at DTEND, or the patient is attached in the
      // period while an open record begun by DTEND exists. The second way counts a patient who
      // arrives already under observation.
      case 2:
        cond = byUch ? QStringLiteral("((%1 BETWEEN :DTBEG AND :DTEND AND PrsU.PRSUCH_DT_BEG <= :DTEND AND %2) OR "
                                      "(PrsU.PRSUCH_DT_BEG BETWEEN :DTBEG AND :DTEND AND %3 AND %1 <= :DTEND))")
                           .arg(b, attEnd, open)
                     : QStringLiteral("%1 BETWEEN :DTBEG AND :DTEND").arg(b);
        break;
      // Removed in the period, the mirror of stage 2: either the removing visit lies in the
      // period, or the record is still open and the attachment ended in the period. The last
      // condition keeps out a record that began after the patient had left the district.
      case 3:
        cond = byUch ? QStringLiteral("((%1 BETWEEN :DTBEG AND :DTEND AND PrsU.PRSUCH_DT_BEG <= :DTEND AND %2) OR "
                                      "(%3 AND PrsU.PRSUCH_DT_END BETWEEN :DTBEG AND :DTEND AND "
                                      "%4 <= PrsU.PRSUCH_DT_END))")
                           .arg(e, attEnd, open, b)
                     : QStringLiteral("%1 BETWEEN :DTBEG AND :DTEND").arg(e);
        break;
      // Under observation at the end. The end date is compared with > here and with BETWEEN in
      // stage 3, so a record removed on DTEND counts as removed and not as remaining.
      default:
        cond = QStringLiteral("%1 <= :DTEND AND (%2 OR %3 > :DTEND)").arg(b, open, e);
        if (byUch) cond += QStringLiteral(" AND PrsU.PRSUCH_DT_BEG <= :DTEND AND ") + attEnd;
        break;
    }
    // "+ 0" keeps the district index out of the join (with it every record
    // would scan all attachments of the chosen districts).
    if (byUch) cond += QStringLiteral(" AND PrsU.UCH_CD + 0 IN (%1)").arg(UchList);
    // The staff are those of the visit that began the record, in every stage, the removal too.
    // EXISTS avoids one joined row per staff member. Doctor and specialty stand in the same
    // subquery, so one and the same member has to meet both.
    if (!SpcList.isEmpty() || DoctId != -1) {
      cond += QStringLiteral(" AND EXISTS (SELECT 1 FROM MEDPERSSETITM MdPrsI INNER JOIN DOCTSPEC DoctSpc ON "
                             "(DoctSpc.DOCTSPC_ID = MdPrsI.DOCTSPC_ID) WHERE MdPrsI.MDPRSSET_ID = VisBeg.MDPRSSET_ID");
      if (!SpcList.isEmpty()) cond += QStringLiteral(" AND DoctSpc.MDSPC_ID IN (%1)").arg(SpcList);
      if (DoctId != -1) cond += QStringLiteral(" AND DoctSpc.DOCT_ID = %1").arg(DoctId);
      cond += QLatin1Char(')');
    }
    // DISTINCT works on the selected columns, so they decide what is counted once. A patient
    // attached to districts 3 and 5 gives two tuples, but one when Union puts 0 in place of the
    // district. Stage 3 adds the cause, so two records of one diagnosis closed with causes 1 and 2
    // count as two removals. The multi-argument arg call fills the places in one pass, so the
    // inserted fragments are not searched for place marks again.
    const QString sql =
        QStringLiteral("SELECT DISTINCT %1 AS UCH_CD, VisDS.DSUN_CD, PrsDsp.PRS_CD%2 FROM PERSDISP PrsDsp "
                       "INNER JOIN VISITDS VisDS ON (VisDS.VISDS_ID = PrsDsp.VISDS_ID_BEG) "
                       "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDS.VISUSL_ID) "
                       "INNER JOIN VISITMED VisBeg ON (VisBeg.VISMD_CD = VisUsl.VISMD_CD) "
                       "LEFT OUTER JOIN VISITMED VisEnd ON (VisEnd.VISMD_CD = PrsDsp.VISMD_ID_END)%3 WHERE %4")
            .arg(byUch && !Union ? QStringLiteral("PrsU.UCH_CD") : QStringLiteral("CAST(0 AS SMALLINT)"),
                 stage == 3 ? QStringLiteral(", PrsDsp.DSPCS_CD") : QString(),
                 byUch ? QStringLiteral(" INNER JOIN PERSUCH PrsU ON (PrsU.PRS_CD = PrsDsp.PRS_CD)") : QString(), cond);
    TIBQuery& q = *Dm.IBqryTmp;
    q.Close();
    q.SetSQL(sql);
    Dm.SqlText = sql;
    // Count clears this list at its start; after a full count it holds seven texts, three for the
    // groups and four for the stages. SqlText keeps just the latest stage.
    Dm.DspMoveSqlTexts << sql;
    // Stage 1 names no :DTEND and stage 4 no :DTBEG, so a date is bound only where the text has
    // its parameter.
    if (sql.contains(QLatin1String(":DTBEG"))) q.ParamByName(QStringLiteral("DTBEG")).SetAsVariant(DtBeg);
    if (sql.contains(QLatin1String(":DTEND"))) q.ParamByName(QStringLiteral("DTEND")).SetAsVariant(DtEnd);
    q.Open();
    // The rows are read into memory and the query is closed before returning, so IBqryTmp is free
    // again while the tuples are being counted.
    std::vector<TDspTuple> out;
    for (; !q.Eof(); q.Next()) {
      TDspTuple t;
      t.Uch = int(VarToIntDef(q.FieldValue(QStringLiteral("UCH_CD")), 0));
      t.Ds = VarToStr(q.FieldValue(QStringLiteral("DSUN_CD")));
      t.Prs = int(VarToIntDef(q.FieldValue(QStringLiteral("PRS_CD")), 0));
      if (stage == 3) t.Cause = q.FieldValue(QStringLiteral("DSPCS_CD"));
      // A row with neither district nor diagnosis would have no table row to belong to. With
      // Union, or without a district list, Uch is 0 throughout, so there this test drops every
      // tuple without a diagnosis.
      if (t.Uch == 0 && t.Ds.isEmpty()) continue;
      out.push_back(t);
    }
    q.Close();
    return out;
  }

  // The health group of every patient at one visit: the latest before dt
  // (inclusive: on or before), or the first within the period.
  enum TGrpKind { gkBefore, gkAt, gkFirst };
  // Numbers each patient's visits in the wanted order and keeps number 1. Visits without a group
  // are filtered out before the numbering: with group 2 on 10 December and no group on 20
  // December, the latest before 1 January is still 2. A patient with no fitting visit is absent
  // from the map.
  std::map<int, int> Groups(TGrpKind kind) {
    const QString cond = kind == gkBefore ? QStringLiteral("CAST(V.VIS_DT AS DATE) < :DTBEG")
                         : kind == gkAt   ? QStringLiteral("CAST(V.VIS_DT AS DATE) <= :DTEND")
                                          : QStringLiteral("CAST(V.VIS_DT AS DATE) BETWEEN :DTBEG AND :DTEND");
    // The visit key decides between visits with the same date and time, so the chosen row does not
    // vary from run to run.
    const QString order = kind == gkFirst ? QStringLiteral("V.VIS_DT, V.VISMD_CD")
                                          : QStringLiteral("V.VIS_DT DESC, V.VISMD_CD DESC");
    TIBQuery& q = *Dm.IBqryTmpDet;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT PRS_CD, GRPZD_ID FROM (SELECT V.PRS_CD, V.GRPZD_ID, ROW_NUMBER() OVER "
                            "(PARTITION BY V.PRS_CD ORDER BY %1) AS RN FROM VISITMED V WHERE V.GRPZD_ID IS NOT NULL "
                            "AND %2 AND V.PRS_CD IN (SELECT PRS_CD FROM PERSDISP)) G WHERE G.RN = 1")
                 .arg(order, cond));
    Dm.DspMoveSqlTexts << q.SQL();
    // gkBefore uses DTBEG, gkAt uses DTEND and gkFirst uses both; these two tests have to follow
    // the conditions chosen above.
    if (kind != gkAt) q.ParamByName(QStringLiteral("DTBEG")).SetAsVariant(DtBeg);
    if (kind != gkBefore) q.ParamByName(QStringLiteral("DTEND")).SetAsVariant(DtEnd);
    q.Open();
    std::map<int, int> out;
    for (; !q.Eof(); q.Next())
      out[int(VarToIntDef(q.FieldValue(QStringLiteral("PRS_CD")), 0))] =
          int(VarToIntDef(q.FieldValue(QStringLiteral("GRPZD_ID")), 0));
    q.Close();
    return out;
  }

  // Counts the four stages into the counters counterOf gives for a tuple
  // (none, one or several), stepping the form after each.
  void Count(const std::function<void(const TDspTuple&, const std::function<void(TDspCounters&)>&)>& each,
             TfrmIndic& indic) {
    Dm.DspMoveSqlTexts.clear();
    // The three maps are loaded once for the whole count, so the tuples need a map lookup and no
    // query of their own.
    const std::map<int, int> before = Groups(gkBefore), at = Groups(gkAt), first = Groups(gkFirst);
    // An absent patient gives an empty optional, which keeps "no group known" apart from any group
    // number.
    const auto grp = [](const std::map<int, int>& m, int prs) -> std::optional<int> {
      const auto it = m.find(prs);
      return it == m.end() ? std::nullopt : std::optional<int>(it->second);
    };
    for (int stage = 1; stage <= 4; ++stage) {
      for (const TDspTuple& t : Stage(stage)) {
        // The caller's function picks the counters, and this lambda does the counting on them. It
        // refers to locals of the loop, so it has to be called before "each" returns and must not
        // be stored.
        each(t, [&](TDspCounters& c) {
          const std::optional<int> end = grp(at, t.Prs);
          switch (stage) {
            case 1: {
              c.Add(dcBeg);
              // The move columns record the group at the end of the period when it differs from
              // the one before it. From 2 to 3 adds to dcBeg2 and dcMove3; from 2 to 2 adds no
              // move. An empty optional differs from any group, so a patient whose first group is
              // set in the period also counts as moved.
              const std::optional<int> beg = grp(before, t.Prs);
              c.AddGroup(dcBeg2, beg);
              if (end && end != beg) c.AddGroup(dcMove2, end);
              break;
            }
            case 2: {
              c.Add(dcDb);
              // A patient newly taken on is compared with the first group found in the period,
              // since a group from before it says nothing about the state on entry. With first
              // group 2 and last group 3, dcDb2 and dcMove3 go up.
              const std::optional<int> f = grp(first, t.Prs);
              c.AddGroup(dcDb2, f);
              if (end && end != f) c.AddGroup(dcMove2, end);
              break;
            }
            case 3: {
              // A record without a cause counts under 3. This is also where a patient who left the
              // district with the record still open lands, as long as that record has no cause
              // set.
              const int cause = VarIsClear(t.Cause) ? 3 : t.Cause.toInt();
              // Causes 1 to 4 have their own columns, so cause 2 gives dcCr1 + 1, which is dcCr2.
              // Any other value goes to dcCr5. The total dcCr is raised separately, so it equals
              // the sum of the five.
              c.Add(cause >= 1 && cause <= 4 ? dcCr1 + cause - 1 : dcCr5);
              c.Add(dcCr);
              break;
            }
            default:
              c.Add(dcEnd);
              c.AddGroup(dcEnd2, end);
              break;
          }
        });
      }
      // Four steps are made here; the two callers announce five to RunBuilder and make the last
      // one after filling the table.
      indic.StepIt();
    }
  }

  // "Участок: %s; Врач: %s; Специализ: %s%s".
  QString Descr(const QString& uchCdSet, const QString& mdSpcIdSet) {
    // This text stays when no doctor is chosen, that is, when DoctId is -1.
    QString doct = QStringLiteral("Все");
    TIBQuery& q = *Dm.IBqryTmpDet;
    if (DoctId != -1) {
      q.Close();
      q.SetSQL(QStringLiteral("SELECT DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC FROM DOCT WHERE DOCT_ID = :ID"));
      q.ParamByName(QStringLiteral("ID")).SetAsVariant(DoctId);
      q.Open();
      doct = QStringLiteral("%1, %2 %3. %4.")
                 .arg(VarToStr(q.FieldValue(QStringLiteral("DOCT_CD"))),
                      VarToStr(q.FieldValue(QStringLiteral("DOCT_SURNAME"))),
                      VarToStr(q.FieldValue(QStringLiteral("DOCT_NAME"))).left(1),
                      VarToStr(q.FieldValue(QStringLiteral("DOCT_PATRONYMIC"))).left(1));
      q.Close();
    }
    q.Close();
    // The causes are listed as a key to the numbered cause columns of the report; when the table
    // has no rows, the whole part is left out of the text.
    q.SetSQL(QStringLiteral("SELECT DSPCS_CD, DSPCS_NAME FROM DISPCAUSE ORDER BY DSPCS_CD"));
    q.Open();
    QStringList causes;
    for (; !q.Eof(); q.Next())
      causes << QStringLiteral("%1 - %2").arg(VarToStr(q.FieldValue(QStringLiteral("DSPCS_CD"))),
                                              VarToStr(q.FieldValue(QStringLiteral("DSPCS_NAME"))));
    q.Close();
    const QString uch = uchCdSet.trimmed();
    // Districts and specialties appear as the raw lists passed in, not as names. Only the
    // districts have a replacement text for an empty list or "-1".
    return QStringLiteral("Участок: %1; Врач: %2; Специализ: %3%4")
        .arg(uch.isEmpty() || uch == u"-1" ? QStringLiteral("Все") : uch, doct, mdSpcIdSet,
             causes.isEmpty() ? QString()
                              : QStringLiteral("; Причина снятия с учета: %1").arg(causes.join(QStringLiteral(", "))));
  }

  TDtMdBrindle& Dm;
  int DoctId;
  QDate DtBeg, DtEnd;
  QString UchList, SpcList;
  // Has an effect only together with a district list; without one the district is 0 in any case.
  bool Union;
};

// The data set must already be in insert or edit state, and posting is left to the caller. Columns
// are found by name, with the name taken from the counter's position.
void dspWriteCounters(TClientDataSet* ds, const TDspCounters& c) {
  const QStringList& names = BrindleDspCounters();
  for (int i = 0; i < dcCount; ++i)
    ds->FieldByName(names[i])->SetValue(c.V[size_t(i)] ? QVariant(*c.V[size_t(i)]) : VarNull());
}

QString dspTitle(const QDate& dtBeg, const QDate& dtEnd) {
  return QStringLiteral("Движение диспансерной группы больных за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
}
}  // namespace

TClientDataSet* TDtMdBrindle::OpenPrsCntDspMoveDS(const QString& uchCdSet, int doctId, const QDate& dtBeg,
                                                  const QDate& dtEnd, const QString& mdSpcIdSet, bool isUchUnion) {
  return RunBuilder(5, [&](TfrmIndic& indic) {
    TDspMove move(*this, uchCdSet, doctId, dtBeg, dtEnd, mdSpcIdSet, isUchUnion);
    // The map key is the same pair as the primary index of the table below, so no two rows can
    // collide on it.
    std::map<std::pair<int, QString>, TDspCounters> rows;
    // Every tuple belongs to one row here, and the row comes into being with its first tuple. A
    // district and diagnosis without tuples therefore has no line in the report.
    move.Count([&](const TDspTuple& t, const std::function<void(TDspCounters&)>& add) { add(rows[{t.Uch, t.Ds}]); },
               indic);
    // The old fields and indexes have to be gone before the new definitions are added, and
    // CreateDataSet can follow only when the definitions are complete.
    BrindleClearTable(*clDSSel);
    clDSSel->FieldDefs.Add(QStringLiteral("UCH_CD"), ftSmallint);
    clDSSel->FieldDefs.Add(QStringLiteral("DSUN_CD"), ftString, 7);
    clDSSel->FieldDefs.Add(QStringLiteral("DS_DESCR"), ftString, 240);
    for (const QString& c : BrindleDspCounters()) clDSSel->FieldDefs.Add(c, ftInteger);
    clDSSel->IndexDefs.Add(QStringLiteral("UCH_CD_DSUN_CD"), QStringLiteral("UCH_CD;DSUN_CD"), ixPrimary);
    clDSSel->CreateDataSet();
    clDSSel->SetIndexFieldNames(QStringLiteral("UCH_CD;DSUN_CD"));
    for (auto& [key, c] : rows) {
      // Sums has to come before dspWriteCounters; otherwise the four sum columns would be written
      // as NULL.
      c.Sums();
      QString name;
      if (AppProc) AppProc->GetDgnsName(key.second, name);
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("UCH_CD"))->SetValue(key.first);
      clDSSel->FieldByName(QStringLiteral("DSUN_CD"))->SetValue(key.second);
      // Cut to the width the field was defined with above. Without AppProc the name stays empty
      // and the row is still written.
      clDSSel->FieldByName(QStringLiteral("DS_DESCR"))->SetValue(name.left(240));
      dspWriteCounters(clDSSel, c);
      clDSSel->Post();
    }
    clDSSel->First();
    RepTitle = dspTitle(dtBeg, dtEnd);
    RepPrmDescr = move.Descr(uchCdSet, mdSpcIdSet);
    indic.StepIt();
  }, TBuilderText::Keep);
}

TClientDataSet* TDtMdBrindle::OpenPrsCntDspMoveAsF12DS(const QString& uchCdSet, int doctId, const QDate& dtBeg,
                                                       const QDate& dtEnd, const QString& mdSpcIdSet,
                                                       bool isUchUnion) {
  return RunBuilder(5, [&](TfrmIndic& indic) {
    QString err;
    // This fills clDSSel with the rows of the form, so it has to come before the code lists are
    // read. On failure its message is raised as the exception and nothing is counted.
    if (!InitF12RowsDS(err)) throw Exception(err);
    // The rows' code lists, and for each diagnosis met the rows holding it.
    std::vector<TDspCodeList> lists;
    // A code list, its counters and its record are tied together by position alone. The order of
    // clDSSel must therefore stay the same until the second pass below has written the counters
    // back.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next())
      lists.emplace_back(VarToStr(clDSSel->FieldValue(QStringLiteral("DSUN_CD_LST"))));
    std::vector<TDspCounters> rows(lists.size());
    // Remembers which rows hold a diagnosis, so the lists are searched once per distinct code and
    // not once per patient. A code that no row holds is remembered with an empty list and is
    // counted nowhere.
    std::map<QString, std::vector<size_t>> rowsOf;
    TDspMove move(*this, uchCdSet, doctId, dtBeg, dtEnd, mdSpcIdSet, isUchUnion);
    move.Count(
        [&](const TDspTuple& t, const std::function<void(TDspCounters&)>& add) {
          auto it = rowsOf.find(t.Ds);
          if (it == rowsOf.end()) {
            std::vector<size_t> hold;
            for (size_t i = 0; i < lists.size(); ++i)
              if (lists[i].Holds(t.Ds)) hold.push_back(i);
            it = rowsOf.emplace(t.Ds, std::move(hold)).first;
          }
          // Rows may overlap: a diagnosis held by a wide row and by a narrower one inside it is
          // counted in both. The district of the tuple plays no part in choosing the row, so
          // without isUchUnion a patient attached to two chosen districts counts twice.
          for (size_t i : it->second) add(rows[i]);
        },
        indic);
    size_t i = 0;
    // The same walk as the one that read the lists, with i kept in step. Rows that received no
    // tuples are written too, with 0 in the four sums and NULL elsewhere.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next(), ++i) {
      rows[i].Sums();
      clDSSel->Edit();
      dspWriteCounters(clDSSel, rows[i]);
      clDSSel->Post();
    }
    clDSSel->First();
    RepTitle = dspTitle(dtBeg, dtEnd);
    RepPrmDescr = move.Descr(uchCdSet, mdSpcIdSet);
    indic.StepIt();
  }, TBuilderText::Keep);
}

// ------------------------------------------------------------ patient lists

namespace {
// The patient filters the three lists share, as statement fragments on the
// aliases PrsDsp (record, when there is one), Vis (the list's visit), VisDS,
// VisUsl, Prs, GetPrsHist, PrsUchD (the attachment on the reference date) and
// GetPrsPrvlg; their values bound, id lists checked.
struct TDspListFilter {
  // Either empty or a chain of parts that each start with " AND ", so it can follow a complete
  // WHERE condition directly.
  QString Cond;
  QString Descr;  // "DS: ...; Участок: ...; ..."
  std::vector<std::pair<QString, QVariant>> Binds;

  // Builds condition, values and description side by side, so the text shown for a filter follows
  // the same switch as its condition. A given code list takes the place of the diagnosis range in
  // the parameters. refDt is the day for which age is calculated.
  TDspListFilter(const TReportPrm& p, const QStringList* codes, const QDate& refDt, TAppProcObj* appProc,
                 bool withCtgPrvlg) {
    const QString notSet = QStringLiteral("Не задано");
    QString ds = notSet, uch = notSet, doct = notSet, spc = notSet, age = notSet, sex = notSet, ctg = notSet,
            prvlg = notSet;
    // Always present in the list, though not every statement names it; Bind leaves out what the
    // text lacks.
    Binds.push_back({QStringLiteral("REFDT"), refDt});
    if (codes) {
      QString eq;
      TDtMdBrindle::OrEqCondition(QStringLiteral("VisDS.DSUN_CD"), *codes, eq);
      if (!eq.isEmpty()) Cond += QStringLiteral(" AND (%1)").arg(eq);
      QStringList dotted;
      for (const QString& c : *codes) dotted << DgnsCdDotted(c);
      ds = dotted.join(QStringLiteral(", "));
    } else if (p.IsPrmDSBegDSEndChecked) {
      Cond += QStringLiteral(" AND (VisDS.DSUN_CD BETWEEN :DSBEG AND :DSEND)");
      Binds.push_back({QStringLiteral("DSBEG"), p.DSUnCdBeg.Get()});
      Binds.push_back({QStringLiteral("DSEND"), p.DSUnCdEnd.Get()});
      ds = QStringLiteral("%1 - %2").arg(p.DSUnCdBeg.Get(), p.DSUnCdEnd.Get());
    }
    if (p.PrmUchSetChecked) {
      const QString ids = dspIdList(p.UchCdSet.Get());
      // A checked filter without ids still requires some attachment on the reference date, so
      // patients with none drop out. The wording of both forms matters: OpenPrsLstDspMoveDS finds
      // this exact text in Cond and removes it, so a change here has to be made there as well.
      Cond += ids.isEmpty() ? QStringLiteral(" AND (PrsUchD.UCH_CD IS NOT NULL)")
                            : QStringLiteral(" AND (PrsUchD.UCH_CD IN (%1))").arg(ids);
      uch = ids.isEmpty() ? QStringLiteral("Все") : p.UchCdSet.Get();
    }
    // Adds one EXISTS per call, on the staff of the list's visit. Doctor and specialty are
    // separate conditions here, so two different members of the same staff set can meet them,
    // unlike in TDspMove::Stage.
    const auto staff = [&](const QString& col, const QString& ids) {
      Cond += QStringLiteral(" AND EXISTS (SELECT 1 FROM MEDPERSSETITM MdPrsI INNER JOIN DOCTSPEC DoctSpc ON "
                             "(DoctSpc.DOCTSPC_ID = MdPrsI.DOCTSPC_ID) WHERE MdPrsI.MDPRSSET_ID = Vis.MDPRSSET_ID "
                             "AND DoctSpc.%1 IN (%2))")
                  .arg(col, ids);
    };
    if (p.IsPrmDoctChecked) {
      const QString ids = dspIdList(p.DoctIdSet.Get());
      if (!ids.isEmpty()) staff(QStringLiteral("DOCT_ID"), ids);
      if (appProc) appProc->GetFilterPrmDescr(10, p.DoctIdSet.Get(), doct);
    }
    if (p.IsPrmMdSpc) {
      const QString ids = dspIdList(p.MdSpcIdSet.Get());
      if (!ids.isEmpty()) staff(QStringLiteral("MDSPC_ID"), ids);
      if (appProc) appProc->GetFilterPrmDescr(22, p.MdSpcIdSet.Get().trimmed().isEmpty() ? QStringLiteral("-1")
                                                                                           : p.MdSpcIdSet.Get(), spc);
    }
    if (p.IsPrsAgeChecked) {
      // The ages are whole numbers and are written into the text directly; both ends belong to the
      // range.
      Cond += QStringLiteral(" AND (CALCVISAGE(Prs.PRS_DT_BITH, :REFDT) BETWEEN %1 AND %2)")
                  .arg(int(p.PrsAgeBeg))
                  .arg(int(p.PrsAgeEnd));
      age = QStringLiteral("%1 - %2 лет").arg(int(p.PrsAgeBeg)).arg(int(p.PrsAgeEnd));
    }
    if (p.IsPrmPrsSexChecked) {
      // Sex is read from the patient history joined by each list, and that join is an outer one. A
      // patient without a history row has NULL here and drops out once this filter is on.
      Cond += QStringLiteral(" AND (GetPrsHist.PRS_SEX = :SEX)");
      Binds.push_back({QStringLiteral("SEX"), p.PrsSex.Get()});
      sex = p.PrsSex.Get();
    }
    QStringList parts{QStringLiteral("DS: ") + ds, QStringLiteral("Участок: ") + uch, QStringLiteral("Врач: ") + doct,
                      QStringLiteral("Специализ: ") + spc, QStringLiteral("Возраст: ") + age,
                      QStringLiteral("Пол: ") + sex};
    // A caller may pass true only if its statement joins GetPrsPrvlg. OpenPrsLstDspOpenReqDS does
    // not, so it passes false, and both the conditions and their part of the description stay out.
    if (withCtgPrvlg) {
      if (p.IsPrmCtgNasChecked) {
        Cond += QStringLiteral(" AND (Prs.CTGNAS_ID = %1)").arg(int(p.CtgNasId));
        // The lookup table serves the description alone: when it is missing or closed the name is
        // empty, while the condition above still applies.
        TClientDataSet* t = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSCategNas")) : nullptr;
        ctg = t && t->Active() ? VarToStr(t->Lookup(QStringLiteral("CTGNAS_ID"), int(p.CtgNasId),
                                                    QStringLiteral("CTGNAS_NAME")))
                               : QString();
      }
      if (p.IsPrmPrvlgChecked) {
        const QString ids = dspIdList(p.PrvlgIdSet.Get());
        Cond += ids.isEmpty() ? QStringLiteral(" AND (GetPrsPrvlg.PRVLG_ID IS NOT NULL)")
                              : QStringLiteral(" AND (GetPrsPrvlg.PRVLG_ID IN (%1))").arg(ids);
        if (appProc) appProc->GetFilterPrmDescr(31, ids.isEmpty() ? QStringLiteral("-1") : p.PrvlgIdSet.Get(), prvlg);
      }
      parts << QStringLiteral("Катег. нас.: ") + ctg << QStringLiteral("Льгота: ") + prvlg;
    }
    Descr = parts.join(QStringLiteral("; "));
  }

  void Bind(TIBQuery& q, const QString& sql) const {
    // The test is a plain text search, so no bound name may be the beginning of another: a value
    // called DT would be found in ":DTBEG". The search is needed because, for example, the
    // movement list names :REFDT only when the age filter is on.
    for (const auto& [name, value] : Binds)
      if (sql.contains(QLatin1Char(':') + name)) q.ParamByName(name).SetAsVariant(value);
  }
};

// For statements that join GET_MEDPERS_MAIN under the alias MdPrsMain. dspListComplete reads these
// columns when withMain is set, so the two have to change together.
const QString cDspMainCols = QStringLiteral(
    "MdPrsMain.DOCT_CD, MdPrsMain.DOCT_SURNAME, MdPrsMain.DOCT_NAME, MdPrsMain.DOCT_PATRONYMIC, "
    "MdPrsMain.MDSPC_CD_V021, MdPrsMain.MDSPC_NAME");
}  // namespace

namespace {
// Opens the statement on IBqryTmp and copies its rows into clDSSel; then
// completes each row: the patient's description and residence address, and
// the main staff member's description where the list has one.
void dspListOpen(TDtMdBrindle& dm, const QString& sql, const TDspListFilter& f, TfrmIndic& indic) {
  dm.OpenSelBound(sql, [&](TIBQuery& q) { f.Bind(q, sql); }, &indic);
}

void dspListComplete(TDtMdBrindle& dm, bool withAge, bool withMain,
                     const std::function<bool(TClientDataSet*)>& drop = nullptr) {
  TClientDataSet* ds = dm.clDSSel;
  // The changes below complete a result and are not meant to be sent back, so the data set does
  // not keep a log of them.
  ds->SetLogChanges(false);
  ds->First();
  while (!ds->Eof()) {
    // Runs before the row is edited, so a dropped row costs no person or address lookup. After
    // Delete the next record is already the current one; a call to Next here would skip it.
    if (drop && drop(ds)) {
      ds->Delete();
      continue;
    }
    ds->Edit();
    QString descr;
    // A row without a patient code asks for -1. If the person cannot be loaded, the description is
    // written empty. The load is made for today's date and not for the report's, so the text shows
    // the person's present data.
    dm.Person->SetId(int(VarToIntDef(ds->FieldValue(QStringLiteral("PRS_CD")), -1)));
    if (dm.Person->LoadOnDate(QDate::currentDate())) dm.Person->GetDescrText(withAge, descr);
    ds->FieldByName(QStringLiteral("PRS_DESCR"))->SetValue(descr.left(240));
    // The address is put together from the "_PLC" columns of the current row, so a list that uses
    // this function has to select BrindleAddrCols("_PLC").
    if (gDtMdAddr)
      ds->FieldByName(QStringLiteral("PRS_ADDR_DESCR_PLC"))
          ->SetValue(gDtMdAddr->GetPrsAddrText(ds, QStringLiteral("_PLC"), true).left(240));
    if (withMain) {
      const auto s = [&](const char* f) { return VarToStr(ds->FieldValue(QLatin1String(f))); };
      ds->FieldByName(QStringLiteral("C_MDPRSSET_MAIN_DESCR"))
          ->SetValue(s("DOCT_SURNAME").isEmpty()
                         ? QString()
                         : QStringLiteral("%1, %2 %3 %4 (%5, %6)")
                               .arg(s("DOCT_CD"), s("DOCT_SURNAME"), s("DOCT_NAME"), s("DOCT_PATRONYMIC"),
                                    s("MDSPC_CD_V021"), s("MDSPC_NAME"))
                               .left(80));
    }
    ds->Post();
    ds->Next();
  }
  ds->First();
}
}  // namespace

TClientDataSet* TDtMdBrindle::OpenPrsLstDspExistsDS(const TReportPrm& prm, const QStringList* codeList) {
  return RunBuilder(3, [&](TfrmIndic& indic) {
    const QDate dt = PrmToDate(prm.Dt);
    const TDspListFilter f(prm, codeList, dt, AppProc, true);
    // A record counts when it began on or before the date and is open or was removed after it, so
    // one removed on the date itself is not listed; this is the rule of stage 4 of the movement.
    // ORDER BY goes by column number, so a column added before the eighteenth, also inside
    // BrindleAddrCols, shifts the sort. The empty PRS_DESCR and PRS_ADDR_DESCR_PLC columns reserve
    // room for dspListComplete.
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT %1 AS UCH_CD, PrsDsp.PRS_CD, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, GetPrsHist.PRS_SURNAME, "
            "GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, %2, VisDS.DSUN_CD, Vis.VIS_DT AS PRSDSP_DT_BEG, "
            "Vis.MDPRSSET_ID, MdPrsSet.MDPRSSET_DESCR, PrsUchD.PRSUCH_DT_BEG, PrsUchD.PRSUCH_DT_END, "
            "CAST(NULL AS VARCHAR(240)) AS PRS_DESCR, CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC "
            "FROM PERSDISP PrsDsp INNER JOIN VISITDS VisDS ON (VisDS.VISDS_ID = PrsDsp.VISDS_ID_BEG) "
            "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDS.VISUSL_ID) "
            "INNER JOIN VISITMED Vis ON (Vis.VISMD_CD = VisUsl.VISMD_CD) "
            "LEFT OUTER JOIN VISITMED VisEnd ON (VisEnd.VISMD_CD = PrsDsp.VISMD_ID_END) "
            "INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsDsp.PRS_CD) "
            "LEFT OUTER JOIN GET_PERSHIST(PrsDsp.PRS_CD, CAST(Vis.VIS_DT AS DATE)) GetPrsHist ON (1 = 1) "
            "LEFT OUTER JOIN GET_PRSUCH_ID(PrsDsp.PRS_CD, :REFDT) GetPrsU ON (1 = 1) "
            "LEFT OUTER JOIN PERSUCH PrsUchD ON (PrsUchD.PRSUCH_ID = GetPrsU.PRSUCH_ID) "
            "LEFT OUTER JOIN GET_PRSPRVLG_ID(PrsDsp.PRS_CD, :REFDT) GetPrsPrvlg ON (1 = 1) "
            "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = Vis.MDPRSSET_ID) "
            "WHERE CAST(Vis.VIS_DT AS DATE) <= :REFDT AND (VisEnd.VISMD_CD IS NULL OR CAST(VisEnd.VIS_DT AS DATE) > "
            ":REFDT)%3 ORDER BY 5, 6, 7, 18")
            .arg(prm.PrmUchSetChecked ? QStringLiteral("PrsUchD.UCH_CD") : QStringLiteral("CAST(NULL AS SMALLINT)"),
                 BrindleAddrCols("_PLC"), f.Cond);
    dspListOpen(*this, sql, f, indic);
    // The statement selects no main staff columns, so withMain has to be false.
    dspListComplete(*this, true, false);
    indic.StepIt();
    RepTitle = QStringLiteral("Список пациентов, состоящих на диспансерном учете на дату: %1").arg(DateToStr(dt));
    RepPrmDescr = f.Descr;
    indic.StepIt();
  }, TBuilderText::Keep);
}

// Mode 1 lists the records taken on, mode -1 those removed. The mode decides which visit stands
// under the alias Vis, and with it what the staff and examination filters refer to.
TClientDataSet* TDtMdBrindle::OpenPrsLstDspMoveDS(const TReportPrm& prm, const QStringList* codeList, int mode) {
  return RunBuilder(3, [&](TfrmIndic& indic) {
    const QDate dtBeg = PrmToDate(prm.DtBeg), dtEnd = PrmToDate(prm.DtEnd);
    // The beginning of the period is the reference date for attachment, privilege and age.
    TDspListFilter f(prm, codeList, dtBeg, AppProc, true);
    f.Binds.push_back({QStringLiteral("DTBEG"), dtBeg});
    f.Binds.push_back({QStringLiteral("DTEND"), dtEnd});
    QString exmTp = QStringLiteral("Не задано");
    // For mode 1 the service row is the one that carries the diagnosis the record began with;
    // otherwise any service of the removing visit will do. Without ids, an examination of any kind
    // is enough.
    if (prm.IsPrmMdExmTpChecked) {
      const QString ids = dspIdList(prm.MdExmTpIdSet.Get());
      // The case of the list's service rows has one of the kinds (each record once).
      f.Cond += QStringLiteral(" AND EXISTS (SELECT 1 FROM VISITUSL U2 INNER JOIN PERSSLUCHMDEXMTP PrsSlMdExmTp ON "
                               "(PrsSlMdExmTp.PRSSL_ID = U2.PRSSL_ID) WHERE %1%2)")
                    .arg(mode == 1 ? QStringLiteral("U2.VISUSL_ID = VisUsl.VISUSL_ID")
                                   : QStringLiteral("U2.VISMD_CD = Vis.VISMD_CD"),
                         ids.isEmpty() ? QString() : QStringLiteral(" AND PrsSlMdExmTp.MDEXMTP_ID IN (%1)").arg(ids));
      if (AppProc) AppProc->GetFilterPrmDescr(21, ids.isEmpty() ? QStringLiteral("-1") : prm.MdExmTpIdSet.Get(), exmTp);
    }
    const QString visDt = QStringLiteral("CAST(Vis.VIS_DT AS DATE)");
    const QString inPeriod = visDt + QStringLiteral(" BETWEEN :DTBEG AND :DTEND");
    QString period = inPeriod, uchCol = QStringLiteral("CAST(NULL AS SMALLINT)");
    if (prm.PrmUchSetChecked) {
      // The district filter (already in f.Cond) holds for the attachment on
      // DtBeg; a patient attached within the period while under observation
      // (taken on) or who left the district within it (removed) counts too.
      const QString ids = dspIdList(prm.UchCdSet.Get());
      const QString uchCond = ids.isEmpty() ? QStringLiteral("PrsUchD.UCH_CD IS NOT NULL")
                                            : QStringLiteral("PrsUchD.UCH_CD IN (%1)").arg(ids);
      // The district condition moves into the period condition, where it is one side of an OR.
      // Left in Cond as well, it would still be demanded of everyone and shut out the patients who
      // arrived during the period.
      f.Cond.replace(QStringLiteral(" AND (%1)").arg(uchCond), QString());
      // Gives the district of the latest attachment begun in the period, limited to the chosen
      // ones if there are any, or NULL. It serves both as a test and as the value shown.
      const QString movedIn = QStringLiteral("(SELECT FIRST 1 U3.UCH_CD FROM PERSUCH U3 WHERE U3.PRS_CD = PrsDsp.PRS_CD "
                                             "AND U3.PRSUCH_DT_BEG BETWEEN :DTBEG AND :DTEND%1 ORDER BY "
                                             "U3.PRSUCH_DT_BEG DESC)")
                                  .arg(ids.isEmpty() ? QString() : QStringLiteral(" AND U3.UCH_CD IN (%1)").arg(ids));
      if (mode == 1) {
        // For January to March, a patient under open observation for years who is attached to a
        // chosen district on 10 February is listed, although the begin visit lies before the
        // period. The outer brackets are needed because f.Cond is appended with AND.
        period = QStringLiteral("((%1 AND %2) OR (PrsDsp.VISMD_ID_END IS NULL AND %3 <= :DTEND AND %4 IS NOT NULL))")
                     .arg(uchCond, inPeriod, visDt, movedIn);
        // The district entered during the period goes before the one held on DtBeg.
        uchCol = QStringLiteral("COALESCE(%1, PrsUchD.UCH_CD)").arg(movedIn);
      } else {
        // Here the attachment on DtBeg is required in both cases. A record that is still open has
        // no removing visit, so Vis is empty for it, and it cannot pass the staff or examination
        // filters when those are on.
        period = QStringLiteral("(%1 AND ((%2) OR (PrsDsp.VISMD_ID_END IS NULL AND PrsUchD.PRSUCH_DT_END BETWEEN "
                                ":DTBEG AND :DTEND)))")
                     .arg(uchCond, QStringLiteral("CAST(VisEnd.VIS_DT AS DATE) BETWEEN :DTBEG AND :DTEND"));
        uchCol = QStringLiteral("PrsUchD.UCH_CD");
      }
    }
    // Taken on: the visit is the begin visit; removed: the removing visit
    // (left open for a patient who left the district under observation).
    const QString visJoin =
        mode == 1 ? QStringLiteral("INNER JOIN VISITMED Vis ON (Vis.VISMD_CD = VisUsl.VISMD_CD) "
                                   "LEFT OUTER JOIN VISITMED VisEnd ON (VisEnd.VISMD_CD = PrsDsp.VISMD_ID_END) ")
                  : QStringLiteral("LEFT OUTER JOIN VISITMED Vis ON (Vis.VISMD_CD = PrsDsp.VISMD_ID_END) "
                                   "LEFT OUTER JOIN VISITMED VisEnd ON (VisEnd.VISMD_CD = PrsDsp.VISMD_ID_END) ");
    // With a district filter the removal condition has already been built above, so this covers
    // just the case without one.
    if (!prm.PrmUchSetChecked && mode == -1) period = QStringLiteral("CAST(VisEnd.VIS_DT AS DATE) BETWEEN :DTBEG AND :DTEND");
    // No DISTINCT here: the rows stand for observation records, and a patient with two of them
    // appears twice. The record key at the end of ORDER BY settles the order of rows with equal
    // names and diagnosis.
    const QString sql =
        QStringLiteral(
            "SELECT %1 AS UCH_CD, PrsDsp.PRS_CD, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, GetPrsHist.PRS_SURNAME, "
            "GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, %2, VisDS.DSUN_CD, Vis.VIS_DT AS PRSDSP_DT_BEG, "
            "Vis.MDPRSSET_ID, MdPrsSet.MDPRSSET_DESCR, %3, VisEnd.VIS_DT AS PRSDSP_DT_END, DspCs.DSPCS_NAME, "
            "PrsUchD.PRSUCH_DT_BEG, PrsUchD.PRSUCH_DT_END, CAST(NULL AS VARCHAR(80)) AS C_MDPRSSET_MAIN_DESCR, "
            "CAST(NULL AS VARCHAR(240)) AS PRS_DESCR, CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC "
            "FROM PERSDISP PrsDsp INNER JOIN VISITDS VisDS ON (VisDS.VISDS_ID = PrsDsp.VISDS_ID_BEG) "
            "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDS.VISUSL_ID) %4"
            "INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsDsp.PRS_CD) "
            "LEFT OUTER JOIN GET_PERSHIST(PrsDsp.PRS_CD, :DTBEG) GetPrsHist ON (1 = 1) "
            "LEFT OUTER JOIN GET_PRSUCH_ID(PrsDsp.PRS_CD, :DTBEG) GetPrsU ON (1 = 1) "
            "LEFT OUTER JOIN PERSUCH PrsUchD ON (PrsUchD.PRSUCH_ID = GetPrsU.PRSUCH_ID) "
            "LEFT OUTER JOIN GET_PRSPRVLG_ID(PrsDsp.PRS_CD, :DTBEG) GetPrsPrvlg ON (1 = 1) "
            "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = Vis.MDPRSSET_ID) "
            "LEFT OUTER JOIN GET_MEDPERS_MAIN(Vis.MDPRSSET_ID) MdPrsMain ON (1 = 1) "
            "LEFT OUTER JOIN DISPCAUSE DspCs ON (DspCs.DSPCS_CD = PrsDsp.DSPCS_CD) "
            "WHERE %5%6 ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
            "VisDS.DSUN_CD, PrsDsp.PRSDSP_ID")
            .arg(uchCol, BrindleAddrCols("_PLC"), cDspMainCols, visJoin, period, f.Cond);
    dspListOpen(*this, sql, f, indic);
    dspListComplete(*this, true, true);
    indic.StepIt();
    RepTitle = (mode == -1 ? QStringLiteral("Список пациентов, снятых с диспансерного учета за период: %1 - %2")
                           : QStringLiteral("Список пациентов, взятых на диспансерный учет за период: %1 - %2"))
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = f.Descr + QStringLiteral("; Вид обследования: ") + exmTp;
    indic.StepIt();
  }, TBuilderText::Keep);
}

TClientDataSet* TDtMdBrindle::OpenPrsLstDspOpenReqDS(const TReportPrm& prm, const QStringList* codeList) {
  return RunBuilder(3, [&](TfrmIndic& indic) {
    const QDate dtBeg = PrmToDate(prm.DtBeg), dtEnd = PrmToDate(prm.DtEnd);
    // REFDT doubles as the start of the period in this statement, so DTEND is the one value still
    // to be added.
    TDspListFilter f(prm, codeList, dtBeg, AppProc, false);
    f.Binds.push_back({QStringLiteral("DTEND"), dtEnd});
    // The attachment is the one valid on DtBeg, as in the other lists.
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT %1 AS UCH_CD, Vis.PRS_CD, Vis.MDPRSSET_ID, %2, VisDS.DSUN_CD, VisDS.DSCH_CD, "
            "MdPrsSet.MDPRSSET_DESCR, %3, CAST(NULL AS DATE) AS PRSDSP_DT_BEG, CAST(NULL AS DATE) AS PRSDSP_DT_END, "
            "CAST(NULL AS VARCHAR(80)) AS C_MDPRSSET_MAIN_DESCR, CAST(NULL AS VARCHAR(240)) AS PRS_DESCR, "
            "CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
            "GetPrsHist.PRS_PATRONYMIC "
            "FROM VISITMED Vis INNER JOIN PERSON Prs ON (Prs.PRS_CD = Vis.PRS_CD) "
            "LEFT OUTER JOIN GET_PERSHIST(Vis.PRS_CD, CAST(Vis.VIS_DT AS DATE)) GetPrsHist ON (1 = 1) "
            "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = Vis.VISMD_CD) "
            "INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
            "INNER JOIN DIAGNS Dgns ON (Dgns.DSUN_CD = VisDS.DSUN_CD) "
            "LEFT OUTER JOIN GET_PRSUCH_ID(Vis.PRS_CD, :REFDT) GetPrsU ON (1 = 1) "
            "LEFT OUTER JOIN PERSUCH PrsUchD ON (PrsUchD.PRSUCH_ID = GetPrsU.PRSUCH_ID) "
            "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = Vis.MDPRSSET_ID) "
            "LEFT OUTER JOIN GET_MEDPERS_MAIN(Vis.MDPRSSET_ID) MdPrsMain ON (1 = 1) "
            "WHERE CAST(Vis.VIS_DT AS DATE) BETWEEN :REFDT AND :DTEND AND Dgns.DS_DSP_UCH = 1 AND "
            "Dgns.DS_ENABLED = 1%4 ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
            "VisDS.DSUN_CD")
            .arg(prm.PrmUchSetChecked ? QStringLiteral("PrsUchD.UCH_CD") : QStringLiteral("CAST(NULL AS SMALLINT)"),
                 BrindleAddrCols("_PLC"), cDspMainCols, f.Cond);
    dspListOpen(*this, sql, f, indic);
    // A patient with an open record of the diagnosis is left out.
    IBqryTmp->Close();
    IBqryTmp->SetSQL(QStringLiteral("SELECT FIRST 1 PrsDsp.PRSDSP_ID FROM PERSDISP PrsDsp INNER JOIN VISITDS VisDS ON "
                                    "(VisDS.VISDS_ID = PrsDsp.VISDS_ID_BEG) WHERE PrsDsp.PRS_CD = :PRS_CD AND "
                                    "VisDS.DSUN_CD = :DSUN_CD AND PrsDsp.VISMD_ID_END IS NULL"));
    // The test looks at records open now, without regard to the dates of the period, and for the
    // exact diagnosis of the row. A patient under observation for another diagnosis stays in the
    // list.
    dspListComplete(*this, false, true, [this](TClientDataSet* ds) {
      IBqryTmp->Close();
      IBqryTmp->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(ds->FieldValue(QStringLiteral("PRS_CD")));
      IBqryTmp->ParamByName(QStringLiteral("DSUN_CD")).SetAsVariant(ds->FieldValue(QStringLiteral("DSUN_CD")));
      IBqryTmp->Open();
      const bool open = !IBqryTmp->IsEmpty();
      IBqryTmp->Close();
      return open;
    });
    indic.StepIt();
    RepTitle = QStringLiteral("Список пациентов, подлежащих постановке на диспансерный учет за период: %1 - %2")
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = f.Descr;
    indic.StepIt();
  }, TBuilderText::Keep);
}

// ------------------------------------------------------------ slots

void RegisterBrindleDspSlots(TBrindleRepSlotTable& table) {
  // Makes the slot for either table. The flag is captured by value because the slot is called long
  // after this function has returned; the parameters are read from obj at the time of the call.
  const auto move = [](bool f12) {
    return TBrindleIntfObj::BuilderSlot([f12](TBrindleIntfObj& obj) {
      const TReportPrm& p = obj.ReportPrm();
      TDtMdBrindle& dm = *obj.DtMdBrindle();
      const QDate beg = PrmToDate(p.DtBeg), end = PrmToDate(p.DtEnd);
      return f12 ? dm.OpenPrsCntDspMoveAsF12DS(p.UchCdSet.Get(), p.DoctId, beg, end, p.MdSpcIdSet.Get(), p.IsUchUnion)
                 : dm.OpenPrsCntDspMoveDS(p.UchCdSet.Get(), p.DoctId, beg, end, p.MdSpcIdSet.Get(), p.IsUchUnion);
    });
  };
  table[87] = move(false);
  table[88] = move(true);
  // With kvd the diagnoses come from the object's own list; without it the null pointer makes
  // TDspListFilter fall back on the diagnosis range of the parameters.
  const auto exists = [](bool kvd) {
    return TBrindleIntfObj::BuilderSlot([kvd](TBrindleIntfObj& obj) {
      return obj.DtMdBrindle()->OpenPrsLstDspExistsDS(obj.ReportPrm(), kvd ? &obj.KvdDgnsLst() : nullptr);
    });
  };
  table[80] = exists(false);
  table[85] = exists(true);
  // Four slots share one builder: kvd picks the source of the diagnoses, and mode picks removed
  // (-1) or taken on (1).
  const auto moveLst = [](bool kvd, int mode) {
    return TBrindleIntfObj::BuilderSlot([kvd, mode](TBrindleIntfObj& obj) {
      return obj.DtMdBrindle()->OpenPrsLstDspMoveDS(obj.ReportPrm(), kvd ? &obj.KvdDgnsLst() : nullptr, mode);
    });
  };
  table[81] = moveLst(false, -1);
  table[82] = moveLst(false, 1);
  table[84] = moveLst(true, 1);
  table[86] = moveLst(true, -1);
  // This list has a single slot, without a code list, so the diagnosis range of the parameters
  // applies if it is checked.
  table[83] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& obj) { return obj.DtMdBrindle()->OpenPrsLstDspOpenReqDS(obj.ReportPrm(), nullptr); });
}
