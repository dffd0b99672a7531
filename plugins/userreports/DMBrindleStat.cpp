// The statistical tables of the skin and venereal dispensary in the data
// module: form 12 of the outpatient diagnoses, form 14 of the hospital
// courses, the influenza and acute respiratory disease counts in two
// layouts, and morbidity by diagnosis; and their slot entries.
//
// Each table comes from one grouped statement (conditional counts per column
// where a column is a condition), folded into its rows in memory; the names
// of the codes come from one statement over all codes met.
#include "AppProcObj.h"
#include "BrindleIntfObj.h"
#include "BrindleRepSlots.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "DMBrindleRows.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <map>
#include <set>

namespace {
// Opens the statement on q and leaves it open, so the caller reads the rows and closes q. The text
// is also kept in SqlText before the statement runs, so it stays there if opening fails.
void statOpen(TDtMdBrindle& dm, TIBQuery& q, const QString& sql,
              const std::vector<std::pair<QString, QVariant>>& binds) {
  q.Close();
  q.SetSQL(sql);
  dm.SqlText = sql;
  // One bind list serves several statements, so a name is bound only when the text holds it: SCST,
  // for instance, does not occur in the deaths statement. The test is a plain substring search, so
  // no bind name may be the beginning of another parameter's name.
  for (const auto& [name, value] : binds)
    if (sql.contains(QLatin1Char(':') + name)) q.ParamByName(name).SetAsVariant(value);
  q.Open();
}

// DS_NAME_JOIN of every code, read in one statement (in parts of 500).
std::map<QString, QString> statNames(TDtMdBrindle& dm, const std::set<QString>& codes) {
  // The result has no entry for a code that DIAGNS lacks, and callers must look it up with find.
  // The work is done on IBqryTmpDet, so whatever a caller had open there is lost.
  std::map<QString, QString> names;
  QStringList part;
  // Runs the statement for the codes collected so far and empties the part. It returns at once on
  // an empty part, since an empty IN list is not valid SQL.
  const auto flush = [&] {
    if (part.isEmpty()) return;
    TIBQuery& q = *dm.IBqryTmpDet;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT DSUN_CD, DS_NAME_JOIN FROM DIAGNS WHERE DSUN_CD IN (%1) ORDER BY DS_ID")
                 .arg(part.join(QStringLiteral(", "))));
    q.Open();
    for (; !q.Eof(); q.Next()) {
      const QString cd = VarToStr(q.FieldValue(QStringLiteral("DSUN_CD")));
      // A code may stand in several DIAGNS rows. Rows come in DS_ID order and only the first is
      // kept, so the name is the one with the lowest DS_ID.
      if (!names.count(cd)) names[cd] = VarToStr(q.FieldValue(QStringLiteral("DS_NAME_JOIN")));
    }
    q.Close();
    part.clear();
  };
  for (const QString& c : codes) {
    part << SqlQuotedOrNull(c);
    if (part.size() == 500) flush();
  }
  // Takes the remainder: 1200 codes give two parts of 500 in the loop and the last 200 here.
  flush();
  return names;
}

// The setting of the first-detection characters as an id list; a missing
// value stops the report with msg, a bad one with the list's message.
QString statFirstSet(const QVariant& setting, const QString& msg) {
  if (VarIsClear(setting) || setting.toString().trimmed().isEmpty()) throw Exception(msg);
  return CsvToIdList(setting.toString());
}

// Blank text and "-1" both mean that no filter was chosen. The empty result tells the caller to
// leave the IN condition out, as an IN with no items would not parse.
QString statIdsOrEmpty(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() || t == u"-1" ? QString() : CsvToIdList(t);
}

// A table row of counters kept in memory; a column nothing adds to is null.
struct TStatRow {
  // Non-counter values by name. SUM_REQ and PODR_NAME_JOIN go to fields of the table, while CD is
  // no field and only carries the undotted code for the name lookup.
  std::map<QString, QVariant> Values;
  std::map<int, std::optional<qint64>> Cols;
  // The first Add turns an absent column into a number, even when n is 0. A column is therefore
  // null only if Add was never called for it, which differs from a sum of zero.
  void Add(int col, qint64 n) { Cols[col] = Cols[col].value_or(0) + n; }
};

const QString cOrzMsg = QStringLiteral("Не указано значение СписокКодХарактЗаболев (+) (см. Серсис->Константы...)");
}  // namespace

// ------------------------------------------------------------ form 12

TClientDataSet* TDtMdBrindle::OpenRepF12KVDDS(int uslGrpCd, const QString& dsChFirstSet, const QDate& dtBeg,
                                             const QDate& dtEnd) {
  // Reads grouped counts for two groups of codes, folds them in memory into rubric rows and
  // full-code rows, and writes the table at the end. The 4 matches the StepIt calls: one after
  // opening and one after reading, for each of the two groups.
  return RunBuilder(4, [&](TfrmIndic& indic) {
    indic.SetPosValue(0);
    // First detection: the character is one of the codes of the setting.
    std::set<int> first;
    for (const QString& c : CsvToIdList(dsChFirstSet).split(QStringLiteral(", "))) first.insert(c.toInt());
    // clDSSel is shared by the builders, so the fields and sort order of the previous report must
    // go before new fields are defined.
    BrindleClearTable(*clDSSel);
    clDSSel->FieldDefs.Add(QStringLiteral("GRP_ID"), ftInteger);
    clDSSel->FieldDefs.Add(QStringLiteral("DSUN_CD"), ftString, 8);
    clDSSel->FieldDefs.Add(QStringLiteral("DS_NAME_JOIN"), ftString, 400);
    for (int i = 1; i <= 10; ++i) clDSSel->FieldDefs.Add(QStringLiteral("COL_%1").arg(i), ftInteger);
    clDSSel->FieldDefs.Add(QStringLiteral("SUM_REQ"), ftInteger);
    clDSSel->CreateDataSet();
    clDSSel->SetLogChanges(false);
    // The (patient, visit day) pairs per code, character, sex and age: the
    // distinct pairs first, the name record and the age once per pair.
    const QString pairsOf = QStringLiteral(
        "SELECT DISTINCT VisDS.DSUN_CD, %1 AS DSCH_CD, Vis.PRS_CD, CAST(Vis.VIS_DT AS DATE) AS VIS_DAY "
        "FROM VISITMED Vis INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = Vis.VISMD_CD) "
        "INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
        "INNER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) "
        "WHERE CAST(Vis.VIS_DT AS DATE) BETWEEN :DTBEG AND :DTEND AND U.USLGRP_CD = :GRP AND %2");
    const std::vector<std::pair<QString, QVariant>> binds{
        {QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}, {QStringLiteral("GRP"), uslGrpCd}};
    std::map<std::pair<int, QString>, TStatRow> rows;
    std::set<QString> codes;
    // Group 1 takes codes outside Z that have a character; group 2 takes Z codes whatever their
    // character. In group 1 the character is part of the distinct pair, so one code on one day
    // under two characters counts twice. In group 2 it is replaced by NULL, so it cannot split a
    // pair.
    for (int grp = 1; grp <= 2; ++grp) {
      // The age is taken on the visit day, not at the end of the period. The name record is joined
      // with LEFT OUTER JOIN on a true condition, so a patient without one is still counted, with
      // an empty sex.
      statOpen(*this, *IBqryTmp,
               QStringLiteral("SELECT P.DSUN_CD, P.DSCH_CD, GetPrsHist.PRS_SEX, CALCVISAGE(Prs.PRS_DT_BITH, P.VIS_DAY) AS "
                              "PRS_AGE, COUNT(*) AS CNT FROM (%1) P INNER JOIN PERSON Prs ON (Prs.PRS_CD = P.PRS_CD) "
                              "LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, P.VIS_DAY) GetPrsHist ON (1 = 1) GROUP BY 1, 2, 3, 4")
                   .arg(pairsOf.arg(grp == 1 ? QStringLiteral("VisDS.DSCH_CD") : QStringLiteral("CAST(NULL AS INTEGER)"),
                                    grp == 1 ? QStringLiteral("VisDS.DSUN_CD NOT LIKE 'Z%' AND VisDS.DSCH_CD IS NOT NULL")
                                             : QStringLiteral("VisDS.DSUN_CD LIKE 'Z%'"))),
               binds);
      indic.StepIt();
      for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
        const QString cd = VarToStr(IBqryTmp->FieldValue(QStringLiteral("DSUN_CD")));
        const QVariant ageV = IBqryTmp->FieldValue(QStringLiteral("PRS_AGE"));
        // An unknown age becomes -1, which would pass the test for under 18. The flag known below
        // keeps such patients out of the age columns, and they count only in columns 1 and 2.
        const int a = int(VarToIntDef(ageV, -1));
        const bool male = VarToStr(IBqryTmp->FieldValue(QStringLiteral("PRS_SEX"))) == u"М";
        // The default for an empty character is a number not expected among the setting's codes,
        // so a missing character is not taken for a first detection. Group 2 has no first
        // detections at all.
        const bool isFirst =
            grp == 1 && first.count(int(VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("DSCH_CD")), -1000000))) > 0;
        const qint64 n = VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("CNT")), 0);
        const bool known = !VarIsClear(ageV);
        // The bands overlap on purpose of the columns: 15 to 17 lies inside under 18. At 14 only
        // under18 holds, at 16 both under18 and teen, at 18 only adult.
        const bool under18 = known && a < 18, teen = known && a >= 15 && a <= 17, adult = known && a > 17;
        // Odd columns take all cases and the even column after each takes the first detections
        // among them. For 3 first-detected cases of boys aged 16, columns 1 to 8 each grow by 3,
        // while 9 and 10 are untouched.
        const auto fold = [&](TStatRow& r) {
          r.Add(1, n);
          if (under18) r.Add(3, n);
          if (teen) r.Add(5, n);
          if (teen && male) r.Add(7, n);
          if (adult) r.Add(9, n);
          if (isFirst) {
            r.Add(2, n);
            if (under18) r.Add(4, n);
            if (teen) r.Add(6, n);
            if (teen && male) r.Add(8, n);
            if (adult) r.Add(10, n);
          }
        };
        // Each count goes to the rubric, the first three characters, and a longer code also gets
        // its own row. "L20" feeds one row, "L201" feeds the rows of L20 and of itself.
        const QString rubric = cd.left(3);
        TStatRow& rr = rows[{grp, rubric}];
        // SUM_REQ is 1 on rubric rows and 0 on full-code rows. The rubric already contains its
        // longer codes, so adding up all rows would count those cases twice.
        rr.Values[QStringLiteral("SUM_REQ")] = 1;
        fold(rr);
        codes.insert(rubric);
        if (cd.size() > 3) {
          TStatRow& cr = rows[{grp, DgnsCdDotted(cd)}];
          cr.Values[QStringLiteral("SUM_REQ")] = 0;
          // The row key holds the dotted code for display and sorting, but DIAGNS is searched by
          // the code as stored, so that form is kept beside it.
          cr.Values[QStringLiteral("CD")] = cd;
          fold(cr);
          codes.insert(cd);
        }
      }
      IBqryTmp->Close();
      indic.StepIt();
    }
    // The names are read only now, when all codes of both groups are known, so that they need few
    // statements instead of one per row.
    const std::map<QString, QString> names = statNames(*this, codes);
    for (const auto& [key, r] : rows) {
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("GRP_ID"))->SetValue(key.first);
      clDSSel->FieldByName(QStringLiteral("DSUN_CD"))->SetValue(key.second);
      // Rubric rows carry no CD, since for them the key is already the code as stored.
      const auto cdIt = r.Values.find(QStringLiteral("CD"));
      const QString cd = cdIt == r.Values.end() ? key.second : cdIt->second.toString();
      const auto nm = names.find(cd);
      clDSSel->FieldByName(QStringLiteral("DS_NAME_JOIN"))->SetValue(nm == names.end() ? QString() : nm->second.left(400));
      // Columns missing from the map are not set, so they stay null in the table instead of
      // showing 0.
      for (const auto& [col, v] : r.Cols)
        if (v) clDSSel->FieldByName(QStringLiteral("COL_%1").arg(col))->SetValue(*v);
      clDSSel->FieldByName(QStringLiteral("SUM_REQ"))->SetValue(r.Values.at(QStringLiteral("SUM_REQ")));
      clDSSel->Post();
    }
    clDSSel->SetIndexFieldNames(QStringLiteral("GRP_ID;DSUN_CD"));
    clDSSel->First();
    RepTitle = QStringLiteral("Форма №12 КВД за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
  });
}

// ------------------------------------------------------------ form 14

int TDtMdBrindle::CalcPrsCsDayCnt(qint16 selrCd, const QVariant& csEnd, const QDate& csBeg, const QDate& dtBeg,
                                  const QDate& dtEnd) {
  // Gives the days of one course by the care condition selrCd; a null csEnd means the course is
  // still open. Values other than 2 and 5, including the -1 passed for a missing one, give 0 days.
  const bool open = VarIsClear(csEnd);
  const QDate end = open ? QDate() : csEnd.toDate();
  // The whole length counts here, even the part before dtBeg. A course from 1 to 10 March gives 9
  // days, and one that begins and ends on the same day gives 1.
  if (selrCd == 2) {
    if (open) return 0;
    if (end == csBeg) return 1;
    return int(csBeg.daysTo(end));
  }
  if (selrCd == 5) {
    // Days before the period are cut off. With a period of 1 to 31 March, a course from 25
    // February to 10 March gives 9 days. If it is still open it gives 30 + 1 = 31, because the
    // last day of the period is then counted too.
    const QDate start = csBeg > dtBeg ? csBeg : dtBeg;
    if (open) return int(start.daysTo(dtEnd)) + 1;
    return int(start.daysTo(end));
  }
  return 0;
}

// Works in two passes: all courses are first read into memory, then folded into rows by department
// and code. The passes cannot be merged, because a course is counted only if its rubric is among
// those of courses with a service, and that set is complete only after the last row.
TClientDataSet* TDtMdBrindle::OpenRepF14KVDDS(const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuilder(3, [&](TfrmIndic& indic) {
    BrindleClearTable(*clDSSel);
    clDSSel->FieldDefs.Add(QStringLiteral("PODR_CD_JOIN"), ftString, 32);
    clDSSel->FieldDefs.Add(QStringLiteral("PODR_NAME_JOIN"), ftString, 240);
    clDSSel->FieldDefs.Add(QStringLiteral("DSUN_CD"), ftString, 8);
    clDSSel->FieldDefs.Add(QStringLiteral("DS_NAME_JOIN"), ftString, 400);
    // The columns form pairs: an odd one holds the number of courses and the even one after it
    // their days. The pairs are all courses, rural patients, ages up to 14 and ages 15 to 17.
    for (int i = 3; i <= 10; ++i) clDSSel->FieldDefs.Add(QStringLiteral("COL_%1").arg(i), ftInteger);
    clDSSel->FieldDefs.Add(QStringLiteral("DAY_CNT_MIDDLE"), ftFloat);
    clDSSel->FieldDefs.Add(QStringLiteral("SUM_REQ"), ftInteger);
    clDSSel->CreateDataSet();
    clDSSel->SetLogChanges(false);
    // Every course taken once (an open one only when begun by DtEnd), with its main final diagnosis (the first of
    // them), department, dates, care condition, service group, day rows,
    // population category and age at the end of the period.
    statOpen(*this, *IBqryTmp,
             QStringLiteral(
                 "SELECT C.PRSCS_CD, C.PRSCS_DT_BEG, C.PRSCS_DT_END, D.PODR_CD_JOIN, D.PODR_NAME_JOIN, U.USL_CD, "
                 "U.SELR_CD, U.USLGRP_CD, Prs.CTGNAS_ID, CALCVISAGE(Prs.PRS_DT_BITH, :DTEND) AS PRS_AGE, "
                 "(SELECT MIN(G.DSUN_CD) FROM GET_PRSCS_DGNS(C.PRSCS_CD, 1, 1) G) AS DSUN_CD, "
                 "(SELECT COUNT(T.PRSCSDT_DT) FROM PERSCURSDT T WHERE T.PRSCS_ID = C.PRSCS_CD) AS DAY_ROWS "
                 "FROM PERSCURS C LEFT OUTER JOIN USL U ON (U.USL_CD = C.USL_ID) "
                 "LEFT OUTER JOIN PODR D ON (D.PODR_ID = C.PODR_ID) "
                 "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = C.PRS_CD) "
                 "WHERE (C.PRSCS_DT_END BETWEEN :DTBEG AND :DTEND OR (C.PRSCS_DT_END IS NULL AND U.SELR_CD = 5 AND "
                 "C.PRSCS_DT_BEG <= :DTEND)) "
                 "AND (C.LPU_ID_OUT IS NULL OR C.LPU_ID_OUT <> :LPU)"),
             {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd},
              {QStringLiteral("LPU"), gGlbVar ? gGlbVar->LpuId : -1}});
    indic.StepIt();
    // What the second pass needs of one course. Age is 0 when unknown, so AgeKnown must be tested
    // with it, or the course would fall among the children up to 14.
    struct TCourse {
      QString Podr, PodrName, Ds;
      bool HasUsl, Rural;
      int Age;
      bool AgeKnown;
      int Days;
    };
    std::vector<TCourse> courses;
    std::set<QString> rubrics;
    for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
      const QString ds = VarToStr(IBqryTmp->FieldValue(QStringLiteral("DSUN_CD"))).trimmed();
      if (ds.isEmpty()) continue;  // no main final diagnosis: not counted
      TCourse c;
      c.Ds = ds;
      c.Podr = VarToStr(IBqryTmp->FieldValue(QStringLiteral("PODR_CD_JOIN")));
      c.PodrName = VarToStr(IBqryTmp->FieldValue(QStringLiteral("PODR_NAME_JOIN"))).left(240);
      c.HasUsl = !VarIsClear(IBqryTmp->FieldValue(QStringLiteral("USL_CD")));
      c.Rural = VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("CTGNAS_ID")), -1) == 2;
      const QVariant age = IBqryTmp->FieldValue(QStringLiteral("PRS_AGE"));
      c.AgeKnown = !VarIsClear(age);
      c.Age = int(VarToIntDef(age, 0));
      // For service group 2 the days are the number of the course's PERSCURSDT rows. Other
      // courses, also those without a group, are counted from their dates by CalcPrsCsDayCnt.
      c.Days = VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("USLGRP_CD")), -1) == 2
                   ? int(VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("DAY_ROWS")), 0))
                   : CalcPrsCsDayCnt(qint16(VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("SELR_CD")), -1)),
                                     IBqryTmp->FieldValue(QStringLiteral("PRSCS_DT_END")),
                                     IBqryTmp->FieldValue(QStringLiteral("PRSCS_DT_BEG")).toDate(), dtBeg, dtEnd);
      // The rubrics are those of the courses with a service.
      if (c.HasUsl) rubrics.insert(ds.left(3));
      courses.push_back(c);
    }
    IBqryTmp->Close();
    indic.StepIt();
    std::map<std::pair<QString, QString>, TStatRow> rows;
    std::set<QString> codes;
    for (const TCourse& c : courses) {
      const QString r = c.Ds.left(3);
      // A course without a service is not lost outright: it counts if some course with a service
      // has the same rubric, and is dropped otherwise.
      if (!rubrics.count(r)) continue;
      const auto fold = [&](TStatRow& row) {
        // Rows are keyed by department code, so the name is simply overwritten by each course, and
        // the last one folded decides it.
        row.Values[QStringLiteral("PODR_NAME_JOIN")] = c.PodrName;
        // Adds one course to the column and its days to the next. A course of 0 days still sets
        // the day column, so the two columns of a pair are either both filled or both null.
        const auto add = [&](int col) {
          row.Add(col, 1);
          row.Add(col + 1, c.Days);
        };
        // A rural patient aged 16 with 12 days adds 1 to columns 3, 5 and 9 and 12 to columns 4, 6
        // and 10. Columns 7 and 8 stay as they were.
        add(3);
        if (c.Rural) add(5);
        if (c.AgeKnown && c.Age <= 14) add(7);
        if (c.AgeKnown && c.Age >= 15 && c.Age <= 17) add(9);
      };
      // The rubric row: the code between R and R9999; the full-code row:
      // between R0 and R9999.
      if (c.Ds >= r && c.Ds <= r + QStringLiteral("9999")) {
        TStatRow& row = rows[{c.Podr, r}];
        row.Values[QStringLiteral("SUM_REQ")] = 1;
        row.Values[QStringLiteral("CD")] = r;
        fold(row);
        codes.insert(r);
      }
      // The comparison is by text. "L208" lies between "L200" and "L209999" and gets its own row;
      // plain "L20" sorts before "L200" and has only the rubric row. A code with a letter in
      // fourth place, such as "L20X", sorts after the upper bound and gets neither row.
      if (c.Ds >= r + QLatin1Char('0') && c.Ds <= r + QStringLiteral("9999")) {
        TStatRow& row = rows[{c.Podr, DgnsCdDotted(c.Ds)}];
        row.Values[QStringLiteral("SUM_REQ")] = 0;
        row.Values[QStringLiteral("CD")] = c.Ds;
        fold(row);
        codes.insert(c.Ds);
      }
    }
    const std::map<QString, QString> names = statNames(*this, codes);
    for (const auto& [key, r] : rows) {
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("PODR_CD_JOIN"))->SetValue(key.first);
      clDSSel->FieldByName(QStringLiteral("PODR_NAME_JOIN"))->SetValue(r.Values.at(QStringLiteral("PODR_NAME_JOIN")));
      clDSSel->FieldByName(QStringLiteral("DSUN_CD"))->SetValue(key.second);
      const auto nm = names.find(r.Values.at(QStringLiteral("CD")).toString());
      clDSSel->FieldByName(QStringLiteral("DS_NAME_JOIN"))->SetValue(nm == names.end() ? QString() : nm->second.left(400));
      for (const auto& [col, v] : r.Cols)
        if (v) clDSSel->FieldByName(QStringLiteral("COL_%1").arg(col))->SetValue(*v);
      // The average stay is days over courses of all patients: 40 days in 3 courses give about
      // 13.33. Column 4 can be read with at because add(3) fills columns 3 and 4 together.
      const auto c3 = r.Cols.find(3);
      if (c3 != r.Cols.end() && c3->second && *c3->second != 0)
        clDSSel->FieldByName(QStringLiteral("DAY_CNT_MIDDLE"))
            ->SetValue(double(r.Cols.at(4).value_or(0)) / double(*c3->second));
      clDSSel->FieldByName(QStringLiteral("SUM_REQ"))->SetValue(r.Values.at(QStringLiteral("SUM_REQ")));
      clDSSel->Post();
    }
    // The order is set once all rows are in, and it puts each rubric before its longer codes
    // within a department.
    clDSSel->SetIndexFieldNames(QStringLiteral("PODR_CD_JOIN;DSUN_CD"));
    clDSSel->First();
    RepTitle = QStringLiteral("Форма №14 КВД за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}

// ------------------------------------------------------------ influenza

namespace {
// One fixed row of the influenza tables. Nmb links the two sides: the statement returns it as
// STR_NMB, and the table row is found by it. CdSet is both shown in the table and turned into the
// SQL condition, so it must stay in the form DgnsCdLstCond reads.
struct TOrzRow {
  const char* Nmb;
  const char* CdSet;
  const char* Name;
};
const TOrzRow cOrzRows[] = {{"01", "J02", "Фарингит"},
                            {"02", "J03", "Ангина"},
                            {"03", "J06", "ОРЗ"},
                            {"04", "J10-J11", "Грипп"},
                            {"05", "J18", "Пневмония"}};

// The row number of a code of the column (the rows' code lists do not overlap).
QString orzRowCase(const QString& column) {
  QString text = QStringLiteral("CASE");
  for (const TOrzRow& r : cOrzRows) {
    QString cond;
    DgnsCdLstCond(column, QString::fromUtf8(r.CdSet), cond);
    text += QStringLiteral(" WHEN %1 THEN '%2'").arg(cond.mid(5), QLatin1String(r.Nmb));  // without " AND "
  }
  // There is no ELSE, so a code outside all five rows gives NULL. The statements rely on this and
  // drop such rows with IS NOT NULL.
  return text + QStringLiteral(" END");
}

// Both layouts: the five rows, then the counts of one grouped statement
// (one conditional count per column), and with deaths a second one.
TClientDataSet* orzBuild(TDtMdBrindle& dm, const QStringList& colConds, const QVariant* scStIdOrganiz,
                         const QVariant& dschCdFirstSet, const QDate& dtBeg, const QDate& dtEnd, const QString& uslIdSet,
                         const QString& uchCdSet, bool deaths) {
  return dm.RunBuilder(2, [&](TfrmIndic& indic) {
    TClientDataSet* ds = dm.clDSSel;
    // Fields are numbered from CNT_04 on, with two digits. Eight conditions with deaths give
    // CNT_04 to CNT_12; six without deaths give CNT_04 to CNT_09.
    const int cols = int(colConds.size()) + (deaths ? 1 : 0);
    BrindleClearTable(*ds);
    ds->FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 8);
    ds->FieldDefs.Add(QStringLiteral("DSUN_CD_SET"), ftString, 24);
    ds->FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 255);
    for (int i = 0; i < cols; ++i) ds->FieldDefs.Add(QStringLiteral("CNT_%1").arg(4 + i, 2, 10, QLatin1Char('0')), ftInteger);
    ds->IndexDefs.Add(QStringLiteral("STR_NMB"), QStringLiteral("STR_NMB"));
    ds->CreateDataSet();
    // The index must be active before the counts are filled in, because FindKey searches by it.
    ds->SetIndexName(QStringLiteral("STR_NMB"));
    for (const TOrzRow& r : cOrzRows) {
      ds->Append();
      ds->FieldByName(QStringLiteral("STR_NMB"))->SetValue(QString::fromUtf8(r.Nmb));
      ds->FieldByName(QStringLiteral("DSUN_CD_SET"))->SetValue(QString::fromUtf8(r.CdSet));
      ds->FieldByName(QStringLiteral("STR_NAME"))->SetValue(QString::fromUtf8(r.Name));
      // The statement returns no line for a disease without cases, so the zeros set here are what
      // the report shows for it.
      for (int i = 0; i < cols; ++i) ds->FieldByName(QStringLiteral("CNT_%1").arg(4 + i, 2, 10, QLatin1Char('0')))->SetValue(0);
      ds->Post();
    }
    const QString first = statFirstSet(dschCdFirstSet, cOrzMsg);
    const QString usl = statIdsOrEmpty(uslIdSet), uch = statIdsOrEmpty(uchCdSet);
    // Adding 0 leaves the value as it is but makes the column an expression, which keeps the
    // InterBase optimizer from choosing a plain index on it.
    QString filter = usl.isEmpty() ? QStringLiteral(" AND (VisUsl.USL_CD + 0 IS NOT NULL)")
                                   : QStringLiteral(" AND (VisUsl.USL_CD + 0 IN (%1))").arg(usl);
    // The district is the one the patient belongs to at the end of the period, not on the visit
    // day. An attachment that ends exactly on DTEND no longer counts.
    if (!uch.isEmpty())
      filter += QStringLiteral(" AND EXISTS (SELECT 1 FROM PERSUCH PrsU WHERE PrsU.PRS_CD = Vis.PRS_CD AND "
                               "PrsU.PRSUCH_DT_BEG <= :DTEND AND (PrsU.PRSUCH_DT_END IS NULL OR PrsU.PRSUCH_DT_END > "
                               ":DTEND) AND PrsU.UCH_CD + 0 IN (%1))")
                    .arg(uch);
    const QString from = QStringLiteral(
        "FROM VISITMED Vis INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = Vis.VISMD_CD) "
        "INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
        "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Vis.PRS_CD) ");
    // A count is of distinct (code, patient, visit day).
    const QString key = QStringLiteral("CAST(VisDS.DSUN_CD AS CHAR(7)) || CAST(Vis.PRS_CD AS CHAR(10)) || "
                                       "CAST(CAST(Vis.VIS_DT AS DATE) AS CHAR(24))");
    QStringList counts;
    // An empty condition counts everything. Otherwise the CASE without ELSE gives NULL for visits
    // that do not fit, and COUNT skips NULL. Two visits of one patient with J06 on the same day
    // count as 1, on two days as 2. The fixed CHAR widths keep the joined parts of the key from
    // running into each other.
    for (const QString& c : colConds)
      counts << (c.isEmpty() ? QStringLiteral("COUNT(DISTINCT %1)").arg(key)
                             : QStringLiteral("COUNT(DISTINCT CASE WHEN %1 THEN %2 END)").arg(c, key));
    std::vector<std::pair<QString, QVariant>> binds{{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}};
    // SCST is bound only when a status is given, the same test by which OpenZabolOrzDS puts :SCST
    // into its condition. The two must change together, or the parameter would stay unbound.
    if (scStIdOrganiz && !VarIsClear(*scStIdOrganiz)) binds.push_back({QStringLiteral("SCST"), *scStIdOrganiz});
    // Runs one statement and copies its columns C0, C1 and so on into n fields from CNT_<firstCol>
    // on. The rows exist already, so they are only edited, and a number not found in the table is
    // passed over.
    const auto fill = [&](const QString& sql, int firstCol, int n) {
      statOpen(dm, *dm.IBqryTmp, sql, binds);
      for (; !dm.IBqryTmp->Eof(); dm.IBqryTmp->Next()) {
        if (!ds->FindKey(dm.IBqryTmp->FieldValue(QStringLiteral("STR_NMB")))) continue;
        ds->Edit();
        for (int i = 0; i < n; ++i)
          ds->FieldByName(QStringLiteral("CNT_%1").arg(firstCol + i, 2, 10, QLatin1Char('0')))
              ->SetValue(dm.IBqryTmp->FieldValue(QStringLiteral("C%1").arg(i)));
        ds->Post();
      }
      dm.IBqryTmp->Close();
      indic.StepIt();
    };
    QStringList named;
    // The alias number is the position of the condition in colConds, and fill relies on it to find
    // the field.
    for (int i = 0; i < counts.size(); ++i) named << QStringLiteral("%1 AS C%2").arg(counts[i]).arg(i);
    fill(QStringLiteral("SELECT %1 AS STR_NMB, %2 %3 LEFT OUTER JOIN GET_PERSHIST(Vis.PRS_CD, CAST(Vis.VIS_DT AS DATE)) "
                        "GetPrsHist ON (1 = 1) WHERE CAST(Vis.VIS_DT AS DATE) BETWEEN :DTBEG AND :DTEND AND %1 IS NOT "
                        "NULL AND VisDS.DSCH_CD + 0 IN (%4)%5 GROUP BY 1")
             .arg(orzRowCase(QStringLiteral("VisDS.DSUN_CD")), named.join(QStringLiteral(", ")), from, first, filter),
         4, int(counts.size()));
    // Counts patients, not cases: those who died in the period and also had a visit in it that
    // passes the service and district filters. The row comes from the code in PRS_DT_DEATH's
    // companion column DSUN_CD_PATAL_ANATOM, not from the visit's diagnosis, and the disease
    // character is not tested. The result goes to the last column.
    if (deaths)
      fill(QStringLiteral("SELECT %1 AS STR_NMB, COUNT(DISTINCT Prs.PRS_CD) AS C0 %2 WHERE CAST(Vis.VIS_DT AS DATE) "
                          "BETWEEN :DTBEG AND :DTEND AND Prs.PRS_DT_DEATH BETWEEN :DTBEG AND :DTEND AND %1 IS NOT "
                          "NULL%3 GROUP BY 1")
               .arg(orzRowCase(QStringLiteral("Prs.DSUN_CD_PATAL_ANATOM")), from, filter),
           4 + int(counts.size()), 1);
    ds->First();
    dm.RepTitle = QStringLiteral("Отчет о заболеваниях гриппом и другими острыми респираторными заболеваниями за период: "
                                 "%1 - %2")
                      .arg(DateToStr(dtBeg), DateToStr(dtEnd));
  });
}

// The age is taken on the visit day, so a patient whose birthday falls between two visits can
// count in two age columns of one report.
const QString cOrzAge = QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, CAST(Vis.VIS_DT AS DATE))");
}  // namespace

TClientDataSet* TDtMdBrindle::OpenZabolOrzDS(const QVariant& scStIdOrganiz, const QVariant& dschCdFirstSet,
                                            const QDate& dtBeg, const QDate& dtEnd, const QString& uslIdSet,
                                            const QString& uchCdSet) {
  // Organised: a social status valid at DtEnd (of the setting's status when it has one).
  const QString org =
      QStringLiteral("EXISTS (SELECT 1 FROM PERSSOCST S WHERE S.PRS_CD = Vis.PRS_CD AND S.PRSSCST_DT_BEG <= :DTEND AND "
                     "(S.PRSSCST_DT_END IS NULL OR S.PRSSCST_DT_END > :DTEND)%1)")
          .arg(VarIsClear(scStIdOrganiz) ? QString() : QStringLiteral(" AND S.SCST_ID = :SCST"));
  const QString a = cOrzAge;
  // The position in the list decides the field, from CNT_04 on, so an insertion shifts all later
  // columns. An organised child of 5 counts in CNT_04, CNT_06, CNT_10 and CNT_11. With an unknown
  // age only the first column, which has no condition, takes the visit.
  const QStringList cols{QString(),
                         QStringLiteral("GetPrsHist.PRS_SEX = 'Ж' AND %1 >= 15").arg(a),
                         QStringLiteral("%1 <= 14").arg(a),
                         QStringLiteral("%1 = 0").arg(a),
                         QStringLiteral("%1 BETWEEN 1 AND 2").arg(a),
                         QStringLiteral("%1 BETWEEN 1 AND 2 AND %2").arg(a, org),
                         QStringLiteral("%1 BETWEEN 3 AND 6").arg(a),
                         QStringLiteral("%1 BETWEEN 3 AND 6 AND %2").arg(a, org)};
  return orzBuild(*this, cols, &scStIdOrganiz, dschCdFirstSet, dtBeg, dtEnd, uslIdSet, uchCdSet, true);
}

TClientDataSet* TDtMdBrindle::OpenZabolOrzExtDS(const QVariant& dschCdFirstSet, const QString& uslIdSet,
                                               const QDate& dtBeg, const QDate& dtEnd, const QString& uchCdSet) {
  const QString a = cOrzAge;
  // The last band lies inside the one before it: a patient of 19 counts in CNT_04, in CNT_08 for
  // 18 and over, and in CNT_09 for 18 to 21.
  const QStringList cols{QString(),
                         QStringLiteral("%1 <= 3").arg(a),
                         QStringLiteral("%1 BETWEEN 4 AND 7").arg(a),
                         QStringLiteral("%1 BETWEEN 8 AND 17").arg(a),
                         QStringLiteral("%1 >= 18").arg(a),
                         QStringLiteral("%1 BETWEEN 18 AND 21").arg(a)};
  // This layout has no column for organised patients, so no status is passed and SCST is not
  // bound; it has no deaths column either.
  return orzBuild(*this, cols, nullptr, dschCdFirstSet, dtBeg, dtEnd, uslIdSet, uchCdSet, false);
}

// ------------------------------------------------------------ morbidity

TClientDataSet* TDtMdBrindle::OpenZabolDS(int lpuId, const TReportPrm& prm, const std::vector<quint8>& frameKinds) {
  // Runs the same statement twice, first for all cases and then only for first detections, and
  // joins the two counts by diagnosis code in clDSSel.
  return RunBuilder(3, [&](TfrmIndic& indic) {
    // Without gGlbVar an empty value is passed, so statFirstSet stops the report before the table
    // is touched.
    const QString first = statFirstSet(gGlbVar ? gGlbVar->DschCdFirstSet : QVariant(),
                                       QStringLiteral("Не указано значение СписокКодХарактЗаболев (+) (см. "
                                                      "Сервис->Константы...)"));
    BrindleClearTable(*clDSSel);
    clDSSel->FieldDefs.Add(QStringLiteral("DSUN_CD"), ftString, 8);
    clDSSel->FieldDefs.Add(QStringLiteral("DS_NAME_JOIN"), ftString, 400);
    clDSSel->FieldDefs.Add(QStringLiteral("QTTY_ALL"), ftInteger);
    clDSSel->FieldDefs.Add(QStringLiteral("QTTY_FIRST"), ftInteger);
    clDSSel->IndexDefs.Add(QStringLiteral("DSUN_CD"), QStringLiteral("DSUN_CD"));
    clDSSel->CreateDataSet();
    // The second pass finds rows through this index. The key is the dotted code, so both passes
    // must convert the code before storing or searching.
    clDSSel->SetIndexName(QStringLiteral("DSUN_CD"));
    const QString notSet = QStringLiteral("Не задано");
    QString cond, ds = notSet, age = notSet, sex = notSet, doct = notSet, usl = notSet;
    std::vector<std::pair<QString, QVariant>> binds{{QStringLiteral("LPU"), lpuId},
                                                    {QStringLiteral("DTBEG"), PrmToDate(prm.DtBeg)},
                                                    {QStringLiteral("DTEND"), PrmToDate(prm.DtEnd)}};
    // A filter works only if its kind is in frameKinds and its own flag in prm is set. Each branch
    // adds to cond, binds what it needs and replaces the "not set" text in the parameter
    // description. Kinds without a branch are ignored.
    for (quint8 kind : frameKinds) {
      switch (kind) {
        case 5:
          if (prm.IsPrmDSBegDSEndChecked) {
            // Codes are compared as text, so an end of "L20" includes L20 itself but not "L201".
            cond += QStringLiteral(" AND (VisDS.DSUN_CD BETWEEN :DSBEG AND :DSEND)");
            binds.push_back({QStringLiteral("DSBEG"), prm.DSUnCdBeg.Get()});
            binds.push_back({QStringLiteral("DSEND"), prm.DSUnCdEnd.Get()});
            ds = QStringLiteral("%1 - %2").arg(DgnsCdDotted(prm.DSUnCdBeg.Get()), DgnsCdDotted(prm.DSUnCdEnd.Get()));
          }
          break;
        case 11:
          if (prm.IsPrmDoctChecked) {
            const QString ids = statIdsOrEmpty(prm.DoctIdSet.Get());
            if (!ids.isEmpty())
              cond += QStringLiteral(" AND EXISTS (SELECT 1 FROM MEDPERSSETITM MdPrsI INNER JOIN DOCTSPEC DoctSpc ON "
                                     "(DoctSpc.DOCTSPC_ID = MdPrsI.DOCTSPC_ID) WHERE MdPrsI.MDPRSSET_ID = "
                                     "Vis.MDPRSSET_ID AND DoctSpc.DOCT_ID IN (%1))")
                          .arg(ids);
            // The description is made even when the id list is empty and adds no condition.
            // Without AppProc the filter still works, but the text stays "not set".
            if (AppProc) AppProc->GetFilterPrmDescr(10, prm.DoctIdSet.Get(), doct);
          }
          break;
        case 25:
          if (prm.IsPrsAgeChecked) {
            cond += QStringLiteral(" AND (CALCVISAGE(Prs.PRS_DT_BITH, CAST(Vis.VIS_DT AS DATE)) BETWEEN %1 AND %2)")
                        .arg(int(prm.PrsAgeBeg))
                        .arg(int(prm.PrsAgeEnd));
            age = QStringLiteral("%1 - %2 лет").arg(int(prm.PrsAgeBeg)).arg(int(prm.PrsAgeEnd));
          }
          break;
        case 30:
          if (prm.IsPrmPrsSexChecked) {
            cond += QStringLiteral(" AND (GetPrsHist.PRS_SEX = :SEX)");
            binds.push_back({QStringLiteral("SEX"), prm.PrsSex.Get()});
            sex = prm.PrsSex.Get();
          }
          break;
        case 46:
          if (prm.IsPrmUslChecked) {
            const QString ids = statIdsOrEmpty(prm.UslIdSet.Get());
            if (!ids.isEmpty())
              cond += QStringLiteral(" AND (((VisUsl.USL_CD + 0) IN (%1)) OR ((PrsSl.USL_CD + 0) IN (%1)))").arg(ids);
            if (AppProc) AppProc->GetFilterPrmDescr(46, prm.UslIdSet.Get(), usl);
          }
          break;
        case 58:
          // The job must be valid on the visit day, with both ends included and an empty date
          // taken as unbounded. A patient who changed jobs can thus count for some visits only.
          if (prm.IsOnlyBranch)
            cond += QStringLiteral(" AND EXISTS (SELECT 1 FROM PERSSOCST S INNER JOIN JOB J ON (J.JOB_ID = S.JOB_ID) "
                                   "WHERE S.PRS_CD = Vis.PRS_CD AND (S.PRSSCST_DT_BEG IS NULL OR S.PRSSCST_DT_BEG <= "
                                   "CAST(Vis.VIS_DT AS DATE)) AND (S.PRSSCST_DT_END IS NULL OR S.PRSSCST_DT_END >= "
                                   "CAST(Vis.VIS_DT AS DATE)) AND J.JOB_BRANCH = 1)");
          break;
        default: break;
      }
    }
    // %1 takes the chosen filters and %2 the extra condition of the second run. The test on
    // DSCH_CD drops visits without a diagnosis despite the outer joins. Several DIAGNS rows for
    // one code multiply the joined rows but not the distinct count, and MAX picks one name.
    const QString sql = QStringLiteral(
        "SELECT VisDS.DSUN_CD, MAX(Dgns.DS_NAME_JOIN) AS DS_NAME_JOIN, COUNT(DISTINCT CAST(VisDS.DSUN_CD AS CHAR(7)) || "
        "CAST(Vis.PRS_CD AS CHAR(10)) || CAST(CAST(Vis.VIS_DT AS DATE) AS CHAR(24))) AS CNT FROM VISITMED Vis "
        "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Vis.PRS_CD) "
        "LEFT OUTER JOIN GET_PERSHIST(Vis.PRS_CD, CAST(Vis.VIS_DT AS DATE)) GetPrsHist ON (1 = 1) "
        "LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = Vis.VISMD_CD) "
        "LEFT OUTER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = VisUsl.PRSSL_ID) "
        "LEFT OUTER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
        "LEFT OUTER JOIN DIAGNS Dgns ON (Dgns.DSUN_CD = VisDS.DSUN_CD) "
        "WHERE Vis.LPU_ID = :LPU AND CAST(Vis.VIS_DT AS DATE) BETWEEN :DTBEG AND :DTEND AND VisDS.DSCH_CD IS NOT NULL%1%2 "
        "GROUP BY VisDS.DSUN_CD");
    // Grouping gives one line per code, so rows are appended without a search. Both texts are put
    // in by one arg call, so a percent sign inside cond would not be taken for a placeholder.
    statOpen(*this, *IBqryTmp, sql.arg(cond, QString()), binds);
    for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("DSUN_CD"))
          ->SetValue(DgnsCdDotted(VarToStr(IBqryTmp->FieldValue(QStringLiteral("DSUN_CD")))));
      clDSSel->FieldByName(QStringLiteral("DS_NAME_JOIN"))
          ->SetValue(VarToStr(IBqryTmp->FieldValue(QStringLiteral("DS_NAME_JOIN"))).left(400));
      clDSSel->FieldByName(QStringLiteral("QTTY_ALL"))->SetValue(IBqryTmp->FieldValue(QStringLiteral("CNT")));
      clDSSel->Post();
    }
    IBqryTmp->Close();
    indic.StepIt();
    statOpen(*this, *IBqryTmp, sql.arg(cond, QStringLiteral(" AND (VisDS.DSCH_CD + 0 IN (%1))").arg(first)), binds);
    for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
      const QString cd = DgnsCdDotted(VarToStr(IBqryTmp->FieldValue(QStringLiteral("DSUN_CD"))));
      // The second run only narrows the first, so the code is normally present and its row is
      // edited. If it is not found, a row is added whose QTTY_ALL stays null.
      if (clDSSel->FindKey(cd)) {
        clDSSel->Edit();
      } else {
        clDSSel->Append();
        clDSSel->FieldByName(QStringLiteral("DSUN_CD"))->SetValue(cd);
        clDSSel->FieldByName(QStringLiteral("DS_NAME_JOIN"))
            ->SetValue(VarToStr(IBqryTmp->FieldValue(QStringLiteral("DS_NAME_JOIN"))).left(400));
      }
      // Both branches leave the row open for changes, so the count is set and posted here for
      // either. Codes without first detections are not visited and keep a null QTTY_FIRST.
      clDSSel->FieldByName(QStringLiteral("QTTY_FIRST"))->SetValue(IBqryTmp->FieldValue(QStringLiteral("CNT")));
      clDSSel->Post();
    }
    IBqryTmp->Close();
    indic.StepIt();
    clDSSel->First();
    RepTitle = QStringLiteral("Заболеваемость за период: %1 - %2")
                   .arg(DateToStr(PrmToDate(prm.DtBeg)), DateToStr(PrmToDate(prm.DtEnd)));
    // All six texts go in by one call, so names taken from the database may contain a percent sign
    // without disturbing the later places.
    RepPrmDescr = QStringLiteral("DS: %1; КодХарактераЗабол (+): %2; Возраст: %3; Пол: %4; Врач: %5; Услуга: %6")
                      .arg(ds, gGlbVar ? gGlbVar->DschCdFirstSet.toString() : QString(), age, sex, doct, usl);
    indic.StepIt();
  });
}

// ------------------------------------------------------------ slots

void RegisterBrindleStatSlots(TBrindleRepSlotTable& table) {
  // The entries read the report parameters when the slot is run, not when it is registered, so one
  // table serves every run.
  table[48] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    return obj.DtMdBrindle()->OpenRepF14KVDDS(PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
  });
  table[49] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    return obj.DtMdBrindle()->OpenRepF12KVDDS(gGlbVar->UslgrpCdAmbul, gGlbVar->DschCdFirstSet.toString(),
                                              PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
  });
  table[79] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& obj) {
    // The list names the filter kinds this report accepts. Kind 9 has no branch in OpenZabolDS and
    // adds nothing; the period is applied there in any case.
    return obj.DtMdBrindle()->OpenZabolDS(gGlbVar ? gGlbVar->LpuId : -1, obj.ReportPrm(), {9, 5, 25, 30, 11, 46, 58});
  });
  table[96] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    // Without gGlbVar both settings are passed empty. The empty character list then makes orzBuild
    // stop with its message instead of counting without that condition.
    return obj.DtMdBrindle()->OpenZabolOrzDS(gGlbVar ? gGlbVar->ScstIdOrganiz : QVariant(),
                                             gGlbVar ? gGlbVar->DschCdFirstSet : QVariant(), PrmToDate(p.DtBeg),
                                             PrmToDate(p.DtEnd), p.UslIdSet.Get(), p.UchCdSet.Get());
  });
  table[97] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    return obj.DtMdBrindle()->OpenZabolOrzExtDS(gGlbVar ? gGlbVar->DschCdFirstSet : QVariant(), p.UslIdSet.Get(),
                                                PrmToDate(p.DtBeg), PrmToDate(p.DtEnd), p.UchCdSet.Get());
  });
}
