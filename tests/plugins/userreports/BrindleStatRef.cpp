/*
 * Recomputes three statistical reports with direct SQL, each as a table from a text key to a row
 * of values, and brings a data set into the same shape so that the two can be compared. The first
 * two reports fetch detail rows and add them up here, under three-character rubrics and under full
 * codes. The third leaves the counting to the server, one statement per cell. Each report function
 * makes its own query object, which holds one open result at a time.
 */
#include "BrindleStatRef.h"

#include "DMBrindle.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "DTools2Text.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QStringList>
#include <set>

namespace {
// One query reused for statement after statement. Open drops the previous result, so rows still
// needed must be read out first.
struct TRefQuery {
  TIBQuery Q;
  TRefQuery(TIBDatabase* db, TIBTransaction* tr) {
    Q.SetDatabase(db);
    Q.SetTransaction(tr);
  }
  void Open(const QString& sql) {
    Q.Close();
    Q.SetSQL(sql);
    Q.Open();
  }
};
QString refDt(const QDate& d) { return QStringLiteral("'%1'").arg(d.toString(QStringLiteral("dd.MM.yyyy"))); }
// A null cell starts at n, so a cell that nothing was added to stays null and differs from a zero.
void refAdd(std::vector<QVariant>& row, size_t i, qint64 n) {
  row[i] = VarIsClear(row[i]) ? QVariant(n) : QVariant(row[i].toLongLong() + n);
}
}  // namespace

// Columns 0, 2, 4, 6 and 8 are the total, under 18, 15 to 17, males of 15 to 17, and over 17. The
// odd column after each holds the same count limited to the DSCH_CD values of firstSet. Column 10
// is 1 for a rubric row and 0 for a full code.
TStatRefTable BrindleF12KvdReference(TIBDatabase* db, TIBTransaction* tr, int uslGrpCd, const QString& firstSet,
                                     const QDate& dtBeg, const QDate& dtEnd) {
  TRefQuery q(db, tr);
  std::set<int> first;
  for (const QString& c : firstSet.split(QLatin1Char(','))) first.insert(c.trimmed().toInt());
  TStatRefTable out;  // columns COL_1 .. COL_10, SUM_REQ
  for (int grp = 1; grp <= 2; ++grp) {
    // Group 1 takes codes outside Z that have a DSCH_CD, group 2 the Z codes. The visit date is
    // part of the grouping, so a patient seen on two days counts twice, while two services with
    // the same diagnosis data on one day count once.
    q.Open(QStringLiteral(
               "SELECT VisDS.DSUN_CD, %1 AS DSCH_CD, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, CAST(Vis.VIS_DT AS DATE) AS "
               "VIS_DT, CALCVISAGE(Prs.PRS_DT_BITH, CAST(Vis.VIS_DT AS DATE)) AS PRS_AGE, COUNT(DISTINCT Vis.PRS_CD) AS CNT "
               "FROM VISITMED Vis INNER JOIN PERSON Prs ON (Prs.PRS_CD = Vis.PRS_CD) "
               "LEFT OUTER JOIN GET_PERSHIST(Vis.PRS_CD, CAST(Vis.VIS_DT AS DATE)) GetPrsHist ON (1 = 1) "
               "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = Vis.VISMD_CD) "
               "INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) INNER JOIN USL U ON (U.USL_CD = "
               "VisUsl.USL_CD) WHERE CAST(Vis.VIS_DT AS DATE) BETWEEN %2 AND %3 AND U.USLGRP_CD = %4 AND %5 "
               "GROUP BY 1, 2, 3, 4, 5, 6")
               .arg(grp == 1 ? "VisDS.DSCH_CD" : "CAST(NULL AS INTEGER)", refDt(dtBeg), refDt(dtEnd))
               .arg(uslGrpCd)
               .arg(grp == 1 ? "VisDS.DSUN_CD NOT LIKE 'Z%' AND VisDS.DSCH_CD IS NOT NULL" : "VisDS.DSUN_CD LIKE 'Z%'"));
    for (; !q.Q.Eof(); q.Q.Next()) {
      const QString cd = VarToStr(q.Q.FieldValue("DSUN_CD"));
      const QVariant ageV = q.Q.FieldValue("PRS_AGE");
      const int a = int(VarToIntDef(ageV, -1));
      // An unknown age becomes -1, which would pass a < 18, so k keeps such rows out of the age
      // columns. They still reach columns 0 and 1.
      const bool k = !VarIsClear(ageV), male = VarToStr(q.Q.FieldValue("PRS_SEX")) == u"М";
      const bool f = grp == 1 && first.count(int(VarToIntDef(q.Q.FieldValue("DSCH_CD"), -1000000)));
      const qint64 n = VarToIntDef(q.Q.FieldValue("CNT"), 0);
      for (int pass = 0; pass < 2; ++pass) {
        // J060 feeds the rubric row 1/J06 and a row of its own; a plain J06 feeds the rubric row
        // alone.
        if (pass == 1 && cd.size() <= 3) break;
        std::vector<QVariant>& r =
            out[QStringLiteral("%1/%2").arg(grp).arg(pass == 0 ? cd.left(3) : DgnsCdDotted(cd))];
        if (r.empty()) r.resize(11);
        r[10] = pass == 0 ? 1 : 0;
        // A male of 16 with n = 2 and a DSCH_CD in firstSet adds 2 to each of columns 0 to 7.
        refAdd(r, 0, n);
        if (k && a < 18) refAdd(r, 2, n);
        if (k && a >= 15 && a <= 17) refAdd(r, 4, n);
        if (k && a >= 15 && a <= 17 && male) refAdd(r, 6, n);
        if (k && a > 17) refAdd(r, 8, n);
        if (f) {
          refAdd(r, 1, n);
          if (k && a < 18) refAdd(r, 3, n);
          if (k && a >= 15 && a <= 17) refAdd(r, 5, n);
          if (k && a >= 15 && a <= 17 && male) refAdd(r, 7, n);
          if (k && a > 17) refAdd(r, 9, n);
        }
      }
    }
    q.Q.Close();
  }
  return out;
}

TStatRefTable BrindleF14KvdReference(TIBDatabase* db, TIBTransaction* tr, int lpuId, const QDate& dtBeg,
                                     const QDate& dtEnd) {
  TRefQuery q(db, tr);
  // A course counts if it ended in the period, or if it is open, has SELR_CD 5 and began by dtEnd.
  // LPU_ID_OUT needs its own null test, because a null compared with <> is not true in SQL and the
  // course would drop out.
  const QString taken = QStringLiteral("(C.PRSCS_DT_END BETWEEN %1 AND %2 OR (C.PRSCS_DT_END IS NULL AND U.SELR_CD = 5 AND C.PRSCS_DT_BEG <= %2)) "
                                       "AND (C.LPU_ID_OUT IS NULL OR C.LPU_ID_OUT <> %3)")
                            .arg(refDt(dtBeg), refDt(dtEnd))
                            .arg(lpuId);
  // The smallest code stands for the whole course, so a course with several diagnoses falls under
  // one rubric.
  const QString diag = QStringLiteral("(SELECT MIN(G.DSUN_CD) FROM GET_PRSCS_DGNS(C.PRSCS_CD, 1, 1) G)");
  q.Open(QStringLiteral("SELECT DISTINCT TRIM(SUBSTRING(%1 FROM 1 FOR 3)) AS R FROM PERSCURS C INNER JOIN USL U ON "
                        "(U.USL_CD = C.USL_ID) WHERE %2 AND %1 IS NOT NULL ORDER BY 1")
             .arg(diag, taken));
  // Read out in full before the loops, which open the same query again for each rubric.
  QStringList rubrics;
  for (; !q.Q.Eof(); q.Q.Next()) rubrics << VarToStr(q.Q.FieldValue("R"));
  q.Q.Close();
  TStatRefTable out;  // COL_3 .. COL_10, DAY_CNT_MIDDLE, SUM_REQ
  // Entry g fills columns 2g and 2g + 1 with courses and days. Ages are taken at dtEnd, not at the
  // start of the course.
  const QString groups[] = {QString(), QStringLiteral(" AND Prs.CTGNAS_ID = 2"),
                            QStringLiteral(" AND CALCVISAGE(Prs.PRS_DT_BITH, %1) <= 14").arg(refDt(dtEnd)),
                            QStringLiteral(" AND CALCVISAGE(Prs.PRS_DT_BITH, %1) BETWEEN 15 AND 17").arg(refDt(dtEnd))};
  for (const QString& r : rubrics)
    for (int g = 0; g < 4; ++g)
      for (int full = 0; full < 2; ++full) {
        // The lower bound tells the passes apart: J06 to J069999 includes the bare rubric, while
        // J060 to J069999 leaves it out, since J06 sorts before J060.
        q.Open(QStringLiteral("SELECT D.PODR_CD_JOIN, C.PRSCS_CD, C.PRSCS_DT_BEG, C.PRSCS_DT_END, U.SELR_CD, "
                              "U.USLGRP_CD, %1 AS DSUN_CD_OUT, (SELECT COUNT(T.PRSCSDT_DT) FROM PERSCURSDT T WHERE "
                              "T.PRSCS_ID = C.PRSCS_CD) AS DAY_ROWS FROM PERSCURS C LEFT OUTER JOIN USL U ON "
                              "(U.USL_CD = C.USL_ID) LEFT OUTER JOIN PODR D ON (D.PODR_ID = C.PODR_ID) LEFT OUTER JOIN "
                              "PERSON Prs ON (Prs.PRS_CD = C.PRS_CD) WHERE %2 AND %1 BETWEEN '%3' AND '%4'%5")
                   .arg(diag, taken, full ? r + "0" : r, r + "9999", groups[g]));
        for (; !q.Q.Eof(); q.Q.Next()) {
          const QString cd = VarToStr(q.Q.FieldValue("DSUN_CD_OUT"));
          std::vector<QVariant>& row =
              out[VarToStr(q.Q.FieldValue("PODR_CD_JOIN")) + "/" + (full ? DgnsCdDotted(cd) : r)];
          if (row.empty()) row.resize(10);
          row[9] = full ? 0 : 1;
          // For USLGRP_CD 2 the days are the course's rows in PERSCURSDT; for others they are
          // worked out from its dates and the period.
          const int days = VarToIntDef(q.Q.FieldValue("USLGRP_CD"), -1) == 2
                               ? int(VarToIntDef(q.Q.FieldValue("DAY_ROWS"), 0))
                               : TDtMdBrindle::CalcPrsCsDayCnt(qint16(VarToIntDef(q.Q.FieldValue("SELR_CD"), -1)),
                                                               q.Q.FieldValue("PRSCS_DT_END"),
                                                               q.Q.FieldValue("PRSCS_DT_BEG").toDate(), dtBeg, dtEnd);
          refAdd(row, size_t(2 * g), 1);
          refAdd(row, size_t(2 * g + 1), days);
          // Mean days per course, renewed with each course. Only g = 0 changes columns 0 and 1:
          // courses of 10 and 15 days give 25 / 2 = 12.5.
          if (g == 0 && row[0].toLongLong() != 0) row[8] = row[1].toDouble() / row[0].toDouble();
        }
        q.Q.Close();
      }
  return out;
}

// Gives the rows 01 to 05, with six columns when ext is set, otherwise eight and a ninth for
// deaths.
TStatRefTable BrindleOrzReference(TIBDatabase* db, TIBTransaction* tr, bool ext, const QVariant& scStIdOrganiz,
                                  const QString& firstSet, const QDate& dtBeg, const QDate& dtEnd,
                                  const QString& uslIdSet, const QString& uchCdSet) {
  TRefQuery q(db, tr);
  const char* const rows[][2] = {{"01", "J02"}, {"02", "J03"}, {"03", "J06"}, {"04", "J10-J11"}, {"05", "J18"}};
  const QString a = QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, CAST(Vis.VIS_DT AS DATE))");
  // Holds when a status record covers dtEnd; one that ends on that very day does not. A null
  // scStIdOrganiz accepts any status.
  const QString org = QStringLiteral("EXISTS (SELECT 1 FROM PERSSOCST S WHERE S.PRS_CD = Vis.PRS_CD AND "
                                     "S.PRSSCST_DT_BEG <= %1 AND (S.PRSSCST_DT_END IS NULL OR S.PRSSCST_DT_END > %1)%2)")
                          .arg(refDt(dtEnd), VarIsClear(scStIdOrganiz)
                                                 ? QString()
                                                 : QStringLiteral(" AND S.SCST_ID = %1").arg(scStIdOrganiz.toInt()));
  // The empty condition gives the total. Columns can overlap: with ext, age 20 counts in the
  // total, in 18 and over and in 18 to 21.
  const QStringList cols =
      ext ? QStringList{QString(), a + " <= 3", a + " BETWEEN 4 AND 7", a + " BETWEEN 8 AND 17", a + " >= 18",
                        a + " BETWEEN 18 AND 21"}
          : QStringList{QString(), "GetPrsHist.PRS_SEX = 'Ж' AND " + a + " >= 15", a + " <= 14", a + " = 0",
                        a + " BETWEEN 1 AND 2", a + " BETWEEN 1 AND 2 AND " + org, a + " BETWEEN 3 AND 6",
                        a + " BETWEEN 3 AND 6 AND " + org};
  // An empty set or -1 lifts the list, but a service with no USL_CD is still left out.
  QString filter = uslIdSet.isEmpty() || uslIdSet == u"-1"
                       ? QStringLiteral(" AND (VisUsl.USL_CD + 0 IS NOT NULL)")
                       : QStringLiteral(" AND (VisUsl.USL_CD + 0 IN (%1))").arg(uslIdSet);
  if (!uchCdSet.isEmpty() && uchCdSet != u"-1")
    filter += QStringLiteral(" AND EXISTS (SELECT 1 FROM PERSUCH PrsU WHERE PrsU.PRS_CD = Vis.PRS_CD AND "
                             "PrsU.PRSUCH_DT_BEG <= %1 AND (PrsU.PRSUCH_DT_END IS NULL OR PrsU.PRSUCH_DT_END > %1) AND "
                             "PrsU.UCH_CD + 0 IN (%2))")
                  .arg(refDt(dtEnd), uchCdSet);
  // Stops inside the WHERE, so each condition put after it has to bring its own AND.
  const QString from = QStringLiteral(
      "FROM VISITMED Vis INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = Vis.VISMD_CD) INNER JOIN VISITDS VisDS ON "
      "(VisDS.VISUSL_ID = VisUsl.VISUSL_ID) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Vis.PRS_CD) LEFT OUTER JOIN "
      "GET_PERSHIST(Vis.PRS_CD, CAST(Vis.VIS_DT AS DATE)) GetPrsHist ON (1 = 1) WHERE CAST(Vis.VIS_DT AS DATE) BETWEEN "
      "%1 AND %2").arg(refDt(dtBeg), refDt(dtEnd));
  TStatRefTable out;
  for (const auto& row : rows) {
    QString visCond, deathCond;
    DgnsCdLstCond(QStringLiteral("VisDS.DSUN_CD"), QString::fromLatin1(row[1]), visCond);
    DgnsCdLstCond(QStringLiteral("Prs.DSUN_CD_PATAL_ANATOM"), QString::fromLatin1(row[1]), deathCond);
    std::vector<QVariant>& r = out[QString::fromLatin1(row[0])];
    for (const QString& c : cols) {
      // A case is one diagnosis, patient and day. The CHAR casts pad the parts to fixed widths so
      // that neighbouring values cannot run together, and a null part keeps the row out of the
      // count.
      q.Open(QStringLiteral("SELECT COUNT(DISTINCT CAST(VisDS.DSUN_CD AS CHAR(7)) || CAST(Vis.PRS_CD AS CHAR(10)) || "
                            "CAST(CAST(Vis.VIS_DT AS DATE) AS CHAR(24))) %1%2 AND VisDS.DSCH_CD + 0 IN (%3)%4%5")
                 .arg(from, visCond, firstSet, filter, c.isEmpty() ? QString() : " AND " + c));
      r.push_back(q.Q.Field(0)->Value());
      q.Q.Close();
    }
    if (!ext) {
      // Deaths go by the diagnosis on the person's record, and firstSet plays no part, but the
      // person still needs a visit in the period that passes the filter.
      q.Open(QStringLiteral("SELECT COUNT(DISTINCT Prs.PRS_CD) %1 AND Prs.PRS_DT_DEATH BETWEEN %2 AND %3%4%5")
                 .arg(from, refDt(dtBeg), refDt(dtEnd), deathCond, filter));
      r.push_back(q.Q.Field(0)->Value());
      q.Q.Close();
    }
  }
  return out;
}

// The key fields are joined with a slash like the keys built above, and cols must follow the
// column order of the table it is compared with.
TStatRefTable BrindleStatKeyed(TDataSet* ds, const QStringList& key, const QStringList& cols) {
  TStatRefTable out;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList k;
    for (const QString& f : key) k << ds->FieldValue(f).toString();
    std::vector<QVariant>& r = out[k.join('/')];
    // Values are appended, so the key has to be unique in the data set: met twice with 10 columns,
    // it would give one row of 20.
    for (const QString& c : cols) r.push_back(ds->FieldValue(c));
  }
  return out;
}
