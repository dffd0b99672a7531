// The ICD-10 class tables: the day-hospital composition and the cost of
// nosologies per completed case.
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepBase.h"
#include "UnGlbVar.h"
#include "VantrelRowFile.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <QMap>
#include <utility>
#include <vector>

namespace {
// Fills two report tables whose rows are classes of ICD-10 codes, read by ClassRows from one
// resource. GetDayStacDS lets FillDayStacRows lay out the rows and then runs three counts for each
// of them, whereas GetNozCostDS joins its classes to the registry in one statement and spreads the
// result over the rows. In the second case the order of NozRecs fixes the order of the selected
// columns, and the lookup of the figures depends on it. Both build in clDSSel and read through
// IBqryTmp, so values are taken from one query before the next one opens.
struct TClassRow {
  QString Table, StrNmb, Codes, Name;
};

// Keeps the rows whose first field is one of the wanted tables, in the order of the resource. Each
// row supplies the table, the row number, the code list and the name, in that order.
QList<TClassRow> ClassRows(const QStringList& tables) {
  QList<TClassRow> rows;
  for (const QStringList& f :
       VantrelReadRowFile(QStringLiteral(":/stdreports/ClassRows.txt"), 4, QStringLiteral("классов МКБ-10")))
    if (tables.contains(f[0])) rows.push_back({f[0], f[1], f[2], f[3]});
  return rows;
}

// SUM over no rows is NULL in SQL, and that has to become 0 before it is added.
int ClassInt(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// The groups of the registry rows and what each counts (the in-patient,
// out-patient and day-hospital service groups of the settings).
struct TNozRec {
  // A label for the lookup, not a position: 13 stands third in NozRecs.
  int Nmb;
  // Used twice per group, once for the distinct count and once for the sum, so both cover the same
  // registry rows.
  const char* Cond;
  const char* Key;  // the distinct column counted
};
// The place in this list decides the place in the select list: entry i yields result fields 2i + 1
// and 2i + 2, after the patients. Groups 3 and 13 are parts of group 2 and must not be added to
// it, while 4 and 5 exclude each other, as do 6 and 7, and can be added.
const std::vector<TNozRec>& NozRecs() {
  static const std::vector<TNozRec> recs{
      {2, "(U.USLGRP_CD = :GRP_STAC) AND (Ossid.PRSCS_CD IS NOT NULL)", "Ossid.PRSCS_CD"},
      {3, "(U.USLGRP_CD = :GRP_STAC) AND (Ossid.PRSCS_CD IS NOT NULL) AND (U.USLTP_ID = 2)", "Ossid.PRSCS_CD"},
      {13, "(U.USLGRP_CD = :GRP_STAC) AND (Ossid.PRSCS_CD IS NOT NULL) AND (U.USLTP_ID = 3)", "Ossid.PRSCS_CD"},
      {4, "(U.USLGRP_CD = :GRP_AMBUL) AND (Ossid.PRSSL_ID IS NOT NULL)", "Ossid.PRSSL_ID"},
      {5, "(U.USLGRP_CD = :GRP_AMBUL) AND (Ossid.PRSSL_ID IS NULL)", "Ossid.VISMD_CD"},
      {6, "(U.USLGRP_CD = :GRP_DAY) AND (Ossid.PRSCS_CD IS NOT NULL) AND (Ossid.PRSSL_ID IS NULL)", "Ossid.PRSCS_CD"},
      {7, "(U.USLGRP_CD = :GRP_DAY) AND (Ossid.PRSCS_CD IS NULL) AND (Ossid.PRSSL_ID IS NOT NULL)", "Ossid.PRSSL_ID"},
  };
  return recs;
}
// Counted by distinct PRS_CD, so a patient with both in-patient and out-patient rows is one
// patient. The figure is therefore not the sum of the groups.
const char* const cNozPatients =
    "((U.USLGRP_CD = :GRP_STAC) AND (Ossid.PRSCS_CD IS NOT NULL)) OR (U.USLGRP_CD = :GRP_AMBUL) OR "
    "((U.USLGRP_CD = :GRP_DAY) AND ((Ossid.PRSSL_ID IS NOT NULL) OR (Ossid.PRSCS_CD IS NOT NULL)))";
}  // namespace

// Lays out the rows with the CNT columns still empty; GetDayStacDS fills in figures afterwards.
// Failure comes back as false with errText set.
bool TDtMdVantrel::FillDayStacRows(QString& errText) {
  try {
    TClientDataSet& ds = *clDSSel;
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("RZD_NMB"), ftString, 48);
    ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 8);
    ds.FieldDefs.Add(QStringLiteral("DSUN_CD_LST"), ftString, 128);
    ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 255);
    for (int c = 4; c <= 15; ++c) ds.FieldDefs.Add(QStringLiteral("CNT_%1").arg(c, 2, 10, QLatin1Char('0')), ftInteger);
    ds.IndexDefs.Add(QStringLiteral("RZD_STR"), QStringLiteral("RZD_NMB;STR_NMB"));
    ds.CreateDataSet();
    // Puts the rows of table 2000 before those of 2003 whatever their order in the resource.
    ds.SetIndexFieldNames(QStringLiteral("RZD_NMB;STR_NMB"));
    ds.SetLogChanges(false);
    for (const TClassRow& r : ClassRows({QStringLiteral("2000"), QStringLiteral("2003")})) {
      ds.Append();
      ds.FieldByName(QStringLiteral("RZD_NMB"))->SetValue(r.Table);
      ds.FieldByName(QStringLiteral("STR_NMB"))->SetValue(r.StrNmb + QLatin1Char(' '));
      ds.FieldByName(QStringLiteral("DSUN_CD_LST"))->SetValue(r.Codes);
      ds.FieldByName(QStringLiteral("STR_NAME"))->SetValue(r.Name);
      ds.Post();
    }
    ds.First();
    return true;
  } catch (const std::exception& e) {
    // A row that failed before Post is dropped, so the dataset does not stay in insert state.
    if (clDSSel->State() == dsInsert) clDSSel->Cancel();
    errText = ExceptionMessage(e);
    return false;
  }
}

// Takes the courses that ended within the period, both dates included, and writes courses, days
// and deaths for each class row.
TClientDataSet* TDtMdVantrel::GetDayStacDS(int lpuId, int uslGrpCd, const QDate& dtBeg, const QDate& dtEnd,
                                           std::int16_t ishdZabId) {
  return RunBuilder(41, [&](TfrmIndic& indic) {
    ErrText.clear();
    if (!FillDayStacRows(ErrText)) throw Exception(ErrText);
    TClientDataSet& ds = *clDSSel;
    indic.SetMaxValue(ds.RecordCount());
    const TSqlParams params{
        {"LPU_ID", lpuId}, {"USLGRP_CD", uslGrpCd}, {"DT_BEG", dtBeg}, {"DT_END", dtEnd}, {"DEATH_ID", int(ishdZabId)}};
    // Edit and Post inside the loop do not move the current row, because the indexed fields
    // RZD_NMB and STR_NMB are left unchanged.
    for (ds.First(); !ds.Eof(); ds.Next()) {
      // Table 2000 holds ages from 18 and the other table 0 to 17. The age is that at the start of
      // the course, so a patient who turns 18 during it stays in the younger table.
      const bool adults = VarToStr(ds.FieldValue(QStringLiteral("RZD_NMB"))) == u"2000";
      QString dgns;
      // The condition is glued straight onto the WHERE below, so it has to bring its own leading
      // AND.
      DgnsCdLstToSqlCond(QStringLiteral("PrsCsDgnsMnEnd.DSUN_CD"), VarToStr(ds.FieldValue(QStringLiteral("DSUN_CD_LST"))),
                         dgns);
      // Shared by the three passes so that they select from the same courses; %1 takes an extra
      // join and %2 the age range.
      const QString from = QStringLiteral(
          " FROM PERSCURS PrsCs INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) INNER JOIN PERSON Prs ON (Prs.PRS_CD = "
          "PrsCs.PRS_CD) LEFT OUTER JOIN GET_PRSCS_DGNS(PrsCs.PRSCS_CD, 1, 1) PrsCsDgnsMnEnd ON "
          "(PrsCsDgnsMnEnd.PRSCS_ID_OUT = PrsCs.PRSCS_CD)%1 WHERE (PrsCs.LPU_ID = :LPU_ID) AND (U.USLGRP_CD = "
          ":USLGRP_CD) AND (PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END) AND (CALCVISAGE(Prs.PRS_DT_BITH, "
          "PrsCs.PRSCS_DT_BEG) %2)");
      const QString age = adults ? QStringLiteral(">= 18") : QStringLiteral("BETWEEN 0 AND 17");
      // Pass 1: courses with day records, counted by their records.
      TIBQuery& q1 = OpenWith(*IBqryTmp,
                               QStringLiteral("SELECT COUNT(DISTINCT PrsCs.PRSCS_CD), COUNT(PrsCsDt.PRSCSDT_DT)") +
                                   from.arg(QStringLiteral(" INNER JOIN PERSCURSDT PrsCsDt ON (PrsCsDt.PRSCS_ID = "
                                                           "PrsCs.PRSCS_CD)"),
                                            age) +
                                   dgns,
                               params);
      // The inner join repeats a course for each day record: DISTINCT gives the courses and the
      // plain COUNT the days, so one course with 5 records adds 1 and 5.
      int courses = ClassInt(q1.Field(0)->Value()), days = ClassInt(q1.Field(1)->Value());
      q1.Close();
      // Pass 2: courses without day records, counted by their calendar days.
      TIBQuery& q2 = OpenWith(*IBqryTmp,
                               QStringLiteral("SELECT COUNT(DISTINCT PrsCs.PRSCS_CD), SUM(PrsCs.PRSCS_DT_END - "
                                              "PrsCs.PRSCS_DT_BEG + 1)") +
                                   from.arg(QString(), age) + dgns +
                                   QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM PERSCURSDT D WHERE D.PRSCS_ID = "
                                                  "PrsCs.PRSCS_CD)"),
                               params);
      // NOT EXISTS leaves out the courses of pass 1, so the two passes can be added without
      // counting a course twice. Start and end day both count: from the 3rd to the 5th is 5 - 3 +
      // 1 = 3 days.
      courses += ClassInt(q2.Field(0)->Value());
      days += ClassInt(q2.Field(1)->Value());
      q2.Close();
      // Deaths are taken over courses with and without day records, so they are a part of the
      // total above and not an addition to it.
      TIBQuery& q3 = OpenWith(*IBqryTmp,
                               QStringLiteral("SELECT COUNT(DISTINCT PrsCs.PRSCS_CD)") + from.arg(QString(), age) + dgns +
                                   QStringLiteral(" AND (PrsCs.ISHDZAB_ID = :DEATH_ID)"),
                               params);
      const int deaths = ClassInt(q3.Field(0)->Value());
      q3.Close();
      ds.Edit();
      ds.FieldByName(QStringLiteral("CNT_08"))->SetValue(courses);
      ds.FieldByName(QStringLiteral("CNT_10"))->SetValue(days);
      ds.FieldByName(QStringLiteral("CNT_11"))->SetValue(deaths);
      ds.Post();
      indic.StepIt();
    }
    ds.First();
    SetRepTitle(QStringLiteral("Состав больных в дневном стационаре, сроки и исходы лечения за период: %1 - %2")
                    .arg(DateToStr(dtBeg), DateToStr(dtEnd)));
    return clDSSel;
  });
}

// The ids ossidHdIdBeg and ossidHdIdEnd are both included. The account kinds narrow the figures,
// but not the list of services at the end.
TClientDataSet* TDtMdVantrel::GetNozCostDS(int lpuId, int ossidHdIdBeg, int ossidHdIdEnd, bool prmOssidAccTpSetChecked,
                                           const QString& ossidAccTpIdSet) {
  return RunBuilder(23, [&](TfrmIndic& indic) {
    const QString accCond =
        RepIdListCond(QStringLiteral(" AND (Ossid.OSSIDACCTP_ID IN (%1))"), prmOssidAccTpSetChecked, ossidAccTpIdSet);
    TClientDataSet& ds = *clDSSel;
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 8);
    ds.FieldDefs.Add(QStringLiteral("DSUN_CD_SET"), ftString, 24);
    ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 255);
    for (int c = 4; c <= 28; ++c) {
      // Counts at 4 and every third from 5; the cost and average columns in between.
      const bool count = c == 4 || (c - 5) % 3 == 0;
      ds.FieldDefs.Add(QStringLiteral("CNT_%1").arg(c, 2, 10, QLatin1Char('0')), count ? ftInteger : ftFloat);
    }
    ds.CreateDataSet();
    ds.SetIndexFieldNames(QStringLiteral("STR_NMB"));
    ds.SetLogChanges(false);
    const QList<TClassRow> rows = ClassRows({QStringLiteral("NOZ")});
    // Every registry row joined to the class rows it belongs to.
    QStringList rowTable, rowJoin;
    // One pass creates the dataset row and the SQL for the same class, so StrNmb ties the two
    // together later.
    for (const TClassRow& r : rows) {
      ds.Append();
      ds.FieldByName(QStringLiteral("STR_NMB"))->SetValue(r.StrNmb);
      ds.FieldByName(QStringLiteral("DSUN_CD_SET"))->SetValue(r.Codes);
      ds.FieldByName(QStringLiteral("STR_NAME"))->SetValue(r.Name);
      ds.Post();
      QString cond;
      DgnsCdLstToSqlCond(QStringLiteral("Ossid.DSUN_CD"), r.Codes, cond);
      // RDB$DATABASE has exactly one row, so each SELECT yields one constant; joined by UNION ALL
      // they form a small table of the classes inside the statement.
      rowTable << QStringLiteral("SELECT '%1' AS STR_NMB FROM RDB$DATABASE").arg(r.StrNmb);
      // A registry row that matches the codes of two classes joins to both and counts in both,
      // which lets classes overlap.
      rowJoin << QStringLiteral("((R.STR_NMB = '%1')%2)").arg(r.StrNmb, cond);
    }
    // The patients come first, then a count and a sum for each entry of NozRecs. Several rows of
    // one course count once through the key, while their USL_SM amounts are all added.
    QStringList cells{QStringLiteral("COUNT(DISTINCT CASE WHEN %1 THEN Ossid.PRS_CD END)").arg(QLatin1String(cNozPatients))};
    for (const TNozRec& rec : NozRecs())
      cells << QStringLiteral("COUNT(DISTINCT CASE WHEN %1 THEN %2 END), SUM(CASE WHEN %1 THEN Ossid.USL_SM END)")
                   .arg(QLatin1String(rec.Cond), QLatin1String(rec.Key));
    const QString where = QStringLiteral(
                              " WHERE (OssidItm.LPU_ID = :LPU_ID) AND (Ossid.TPP_CD = :TPP_CD) AND (Ossid.OSSIDHD_ID "
                              "BETWEEN :HD_BEG AND :HD_END)") +
                          accCond;
    // Without gGlbVar the codes become -1, so the statement still has a value for each parameter.
    const TSqlParams params{{"LPU_ID", lpuId},
                              {"TPP_CD", gGlbVar ? int(gGlbVar->TppCdOms) : -1},
                              {"HD_BEG", ossidHdIdBeg},
                              {"HD_END", ossidHdIdEnd},
                              {"GRP_STAC", gGlbVar ? int(gGlbVar->UslgrpCdStac) : -1},
                              {"GRP_AMBUL", gGlbVar ? int(gGlbVar->UslgrpCdAmbul) : -1},
                              {"GRP_DAY", gGlbVar ? int(gGlbVar->UslgrpCdDaystac) : -1}};
    // Only closed rows of services flagged USL_AS_PRSSL enter the figures. The inner join to R
    // means that a class without such rows is missing from the result.
    TIBQuery& q = OpenWith(
        *IBqryTmp,
        QStringLiteral("SELECT R.STR_NMB, %1 FROM REESTR Ossid INNER JOIN OSSIDHDITM OssidItm ON (OssidItm.OSSIDHDITM_ID = "
                       "Ossid.OSSIDHDITM_ID) INNER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) INNER JOIN (%2) R ON "
                       "(%3)")
                .arg(cells.join(QStringLiteral(", ")), rowTable.join(QStringLiteral(" UNION ALL ")),
                     rowJoin.join(QStringLiteral(" OR "))) +
            where + QStringLiteral(" AND (Ossid.PRSSL_CLOSED = 1) AND (U.USL_AS_PRSSL = 1) GROUP BY R.STR_NMB"),
        params);
    // The figures of each row: patients, then count and sum per group.
    QMap<QString, QVariantList> figures;
    // The result has no set order, while the dataset is walked by its index, so the figures are
    // kept by STR_NMB. Field 0 is that key, which makes f[0] the patients.
    for (; !q.Eof(); q.Next()) {
      QVariantList f;
      for (int i = 1; i < q.FieldCount(); ++i) f << q.Field(i)->Value();
      figures.insert(VarToStr(q.Field(0)->Value()), f);
    }
    q.Close();
    const auto fieldName = [](int c) { return QStringLiteral("CNT_%1").arg(c, 2, 10, QLatin1Char('0')); };
    for (ds.First(); !ds.Eof(); ds.Next()) {
      // A class missing from the result gives an empty list, and each later access to f checks for
      // that first.
      const QVariantList f = figures.value(VarToStr(ds.FieldValue(QStringLiteral("STR_NMB"))));
      // The count and sum of a group (a row without registry rows: 0 and empty).
      const auto rec = [&](int nmb) {
        // Turns a group label into its place in f. For 13, i is 2, so the count is f[5] and the
        // sum f[6].
        const std::vector<TNozRec>& recs = NozRecs();
        for (size_t i = 0; i < recs.size(); ++i)
          if (recs[i].Nmb == nmb)
            return std::pair<int, QVariant>(f.isEmpty() ? 0 : f[int(1 + 2 * i)].toInt(),
                                            f.isEmpty() ? QVariant() : f[int(2 + 2 * i)]);
        return std::pair<int, QVariant>(0, QVariant());
      };
      ds.Edit();
      ds.FieldByName(fieldName(4))->SetValue(f.isEmpty() ? 0 : f[0].toInt());
      // Each pair is a group and its first column; count, cost and average stand side by side, so
      // group 3 fills CNT_08, CNT_09 and CNT_10.
      const std::pair<int, int> stac[] = {{2, 5}, {3, 8}, {13, 11}};
      for (const auto& [nmb, col] : stac) {
        const auto [cnt, sum] = rec(nmb);
        ds.FieldByName(fieldName(col))->SetValue(cnt);
        // The cost is shown in thousands, the average in full units from the unrounded sum: 4
        // courses with 1234567 give 1234.57 and 308641.75. With no rows in the group, cost and
        // average stay empty, which also avoids a division by zero.
        if (!sum.isNull()) ds.FieldByName(fieldName(col + 1))->SetValue(RoundHalfAway(sum.toDouble() / 1000, 2));
        if (cnt != 0) ds.FieldByName(fieldName(col + 2))->SetValue(sum.toDouble() / cnt);
      }
      const auto [c4, s4] = rec(4);
      const auto [c5, s5] = rec(5);
      // Cases and visits outside a case are added as one out-patient count. A NULL sum turns into
      // 0, so the cost in CNT_21 is 0 here, not empty.
      const int ambulCnt = c4 + c5;
      const double ambulSum = s4.toDouble() + s5.toDouble();
      ds.FieldByName(fieldName(20))->SetValue(ambulCnt);
      if (ambulCnt != 0) ds.FieldByName(fieldName(22))->SetValue(ambulSum / ambulCnt);
      ds.FieldByName(fieldName(21))->SetValue(RoundHalfAway(ambulSum / 1000, 2));
      const auto [c6, s6] = rec(6);
      const auto [c7, s7] = rec(7);
      const int dayCnt = c6 + c7;
      // Each part is rounded before the addition, unlike the out-patient cost: 1004 and 1004 give
      // 1.00 + 1.00 = 2.00, where rounding their total would give 2.01. The average uses the
      // unrounded sums.
      ds.FieldByName(fieldName(23))->SetValue(dayCnt);
      ds.FieldByName(fieldName(24))
          ->SetValue(RoundHalfAway(s6.toDouble() / 1000, 2) + RoundHalfAway(s7.toDouble() / 1000, 2));
      if (dayCnt != 0) ds.FieldByName(fieldName(25))->SetValue((s6.toDouble() + s7.toDouble()) / dayCnt);
      ds.Post();
      indic.StepIt();
    }
    ds.First();
    // The ids are shown divided by 100, with two decimals and padded to 7 characters: 202403
    // becomes 2024.03.
    SetRepTitle(QStringLiteral("Стоимость нозологий за законченный случай лечения за период: %1 - %2")
                    .arg(ossidHdIdBeg / 100.0, 7, 'f', 2, QLatin1Char('0'))
                    .arg(ossidHdIdEnd / 100.0, 7, 'f', 2, QLatin1Char('0')));
    // The account kinds applied, then every service of the registry rows.
    const QString kinds =
        !prmOssidAccTpSetChecked             ? QStringLiteral("Не задано")
        : ossidAccTpIdSet.trimmed() == u"-1" ? QStringLiteral("Все")
                                             : ossidAccTpIdSet + QStringLiteral(" (0 - Первичный, 1 - Корректирующий, "
                                                                                "2 - Дополнительный, 3 - Резервный)");
    // Tells apart a filter that is switched off, the value -1 for all kinds, and a real list,
    // which is printed with its legend. Each line of the description ends with \r.
    QString descr = QStringLiteral("Вид счета: %1\r").arg(kinds);
    // Runs on IBqryTmp again, which is why the figures had to be read out and closed before. The
    // tests for closed rows and USL_AS_PRSSL are left out on purpose of the list: services not
    // flagged appear too, marked "Нет".
    TIBQuery& u = OpenWith(*IBqryTmp,
                            QStringLiteral("SELECT DISTINCT U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USL_AS_PRSSL FROM REESTR "
                                           "Ossid INNER JOIN OSSIDHDITM OssidItm ON (OssidItm.OSSIDHDITM_ID = "
                                           "Ossid.OSSIDHDITM_ID) INNER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID)") +
                                QStringLiteral(" WHERE (OssidItm.LPU_ID = :LPU_ID) AND (Ossid.TPP_CD = :TPP_CD) AND "
                                               "(Ossid.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END) ORDER BY U.USL_CD_JOIN"),
                            params);
    for (; !u.Eof(); u.Next())
      descr += QStringLiteral("Услуга: %1, %2, Включена в отчет: %3\r")
                   .arg(VarToStr(u.Field(0)->Value()), VarToStr(u.Field(1)->Value()),
                        u.Field(2)->Value().toInt() == 1 ? QStringLiteral("Да") : QStringLiteral("Нет"));
    u.Close();
    SetRepPrmDescr(descr);
    // One more step, for the list of services, after those of the class rows.
    indic.StepIt();
    return clDSSel;
  });
}
