// The movement of in-patient courses: form 007/у-02 (counts by payment type
// and department, the lists of patients) and form 016/у-02 (by month).
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepBase.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <QMap>
#include <utility>
#include <vector>

namespace {
// Age is taken on the day the course begins, not on the report day, so a patient who turns 15
// during a stay still counts as 14. The text needs the aliases Prs and PrsCs in the FROM clause of
// whatever statement it goes into.
const QString cCursAge = QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, PrsCs.PRSCS_DT_BEG)");

// Both ends are included, and a negative high means no upper end. CursAge(0, 14) gives a BETWEEN 0
// AND 14, CursAge(60, -1) gives >= 60.
QString CursAge(int low, int high) {
  return high < 0 ? QStringLiteral("(%1 >= %2)").arg(cCursAge).arg(low)
                  : QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(cCursAge).arg(low).arg(high);
}

// Open on a day: begun on or before it and not ended by it.
QString CursOpenOn(const char* day) {
  // One arg call fills both places, so the two comparisons share one parameter. The end test is
  // strict: a course that ends on the day counts as ended and no longer as open, which keeps the
  // opening count plus admissions minus endings equal to the closing count.
  return QStringLiteral("((PrsCs.PRSCS_DT_BEG <= :%1) AND ((PrsCs.PRSCS_DT_END > :%1) OR (PrsCs.PRSCS_DT_END IS NULL)))")
      .arg(QLatin1String(day));
}
const QString cCursAdmitted = QStringLiteral("(PrsCs.PRSCS_DT_BEG BETWEEN :DT_BEG AND :DT_END)");
const QString cCursEnded = QStringLiteral("(PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END)");
const QString cCursDied = QStringLiteral("(PrsCs.ISHDZAB_ID = :DEATH_ID)");
// The IS NULL branch is needed because in SQL a NULL outcome compared with <> is neither true nor
// false. Without it an ended course with no outcome would fall out of both this condition and
// cCursDied.
const QString cCursNotDied = QStringLiteral("((PrsCs.ISHDZAB_ID <> :DEATH_ID) OR (PrsCs.ISHDZAB_ID IS NULL))");
// Prs comes from an outer join, so a course without a person row gives NULL here, which a CASE
// treats as not met.
const QString cCursRural = QStringLiteral("(Prs.CTGNAS_ID = 2)");

// The outer parentheses keep the group whole when the result is joined with OR, as in the WHERE of
// GetCursMoveDS, or placed after another AND.
QString CursAnd(const QStringList& conds) { return QLatin1Char('(') + conds.join(QStringLiteral(" AND ")) + QLatin1Char(')'); }

// Binds just those parameters that the statement mentions, so callers can pass one common list.
// The admitted list of GetCursPrsLstDS, for example, has no :DEATH_ID. SetSQL has to run first,
// since the text of the query is what gets searched.
void CursBind(TIBQuery& q, const std::vector<std::pair<const char*, QVariant>>& params) {
  // This is a plain substring search: a parameter whose name is the beginning of another one would
  // be found inside the longer name. The names in use here don't overlap in that way.
  for (const auto& [name, value] : params)
    if (q.SQL().contains(QLatin1Char(':') + QLatin1String(name))) q.ParamByName(QLatin1String(name)).SetAsVariant(value);
}

// The movement columns and their conditions (columns 6, 13, 14, 18 to 20
// stay empty).
const std::vector<std::pair<int, QString>>& CursMoveCols() {
  // Built once, on the first call. The same list makes the select cells, the WHERE condition and
  // the copy into the table, so a column added here reaches all three, provided its number is
  // within the 4 to 24 for which fields are created.
  static const std::vector<std::pair<int, QString>> cols{
      {4, CursOpenOn("DT_BEFORE")},
      {5, cCursAdmitted},
      {7, CursAnd({cCursAdmitted, cCursRural})},
      {8, CursAnd({cCursAdmitted, CursAge(0, 14)})},
      {9, CursAnd({cCursAdmitted, CursAge(15, 17)})},
      {10, CursAnd({cCursAdmitted, CursAge(60, -1)})},
      {11, CursAnd({cCursAdmitted, QStringLiteral("(GetPrsHist.PRS_SEX = 'Ж')"), CursAge(55, -1)})},
      {12, CursAnd({cCursAdmitted, QStringLiteral("(GetPrsHist.PRS_SEX = 'М')"), CursAge(60, -1)})},
      {15, CursAnd({cCursEnded, cCursNotDied})},
      {16, CursAnd({cCursEnded, cCursNotDied, CursAge(0, 14)})},
      {17, CursAnd({cCursEnded, cCursNotDied, CursAge(15, 17)})},
      {21, CursAnd({cCursEnded, cCursDied})},
      {22, CursOpenOn("DT_END")},
      {23, CursAnd({CursOpenOn("DT_END"), cCursRural})},
      {24, CursAnd({CursOpenOn("DT_END"), CursAge(0, 14)})},
  };
  return cols;
}
}  // namespace

// Fills clDSSel with one row per pair of payment type and department. GetCursMonthDS, the form 9
// builders and GetMonitoringDS use the same table, so the result lasts until the next of them
// runs. The 2 matches the two StepIt calls.
TClientDataSet* TDtMdVantrel::GetCursMoveDS(int lpuId, int deathId, const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    TClientDataSet& ds = *clDSSel;
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("TPP_CD"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("PODR_ID"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("TPP_NAME"), ftString, 128);
    ds.FieldDefs.Add(QStringLiteral("PODR_CD_JOIN"), ftString, 32);
    ds.FieldDefs.Add(QStringLiteral("PODR_NAME_JOIN"), ftString, 240);
    for (int c = 4; c <= 24; ++c) ds.FieldDefs.Add(QStringLiteral("COL_%1").arg(c), ftInteger);
    ds.CreateDataSet();
    // The grouped statement has no ORDER BY; this index is what orders the rows.
    ds.SetIndexFieldNames(QStringLiteral("TPP_CD;PODR_ID"));
    ds.SetLogChanges(false);
    indic.StepIt();
    // Every column in one grouped statement; a pair without courses of a
    // column leaves it empty, a pair without any course of the period is
    // not listed.
    QStringList cells, any;
    for (const auto& [col, cond] : CursMoveCols()) {
      // CASE without ELSE yields NULL, which COUNT skips, and DISTINCT keeps a course from
      // counting twice if a join repeats it. NULLIF turns 0 into NULL: a pair with 3 admissions
      // and no deaths gets 3 in COL_5 and an empty COL_21.
      cells << QStringLiteral("NULLIF(COUNT(DISTINCT CASE WHEN %1 THEN PrsCs.PRSCS_CD END), 0) AS COL_%2").arg(cond).arg(col);
      any << cond;
    }
    // The outer joins keep courses whose person, payment type or department isn't found. Sex comes
    // from GET_PERSHIST as of the current date, not the date of the course. The two-argument arg
    // fills both markers in one pass, so the inserted conditions aren't scanned for markers again.
    SqlText = QStringLiteral(
                  "SELECT PrsCs.TPP_CD, PrsCs.PODR_ID, Tpp.TPP_NAME, Pdr.PODR_CD_JOIN, Pdr.PODR_NAME_JOIN, %1 "
                  "FROM PERSCURS PrsCs LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) "
                  "LEFT OUTER JOIN GET_PERSHIST(PrsCs.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = "
                  "PrsCs.PRS_CD) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsCs.TPP_CD) "
                  "LEFT OUTER JOIN PODR Pdr ON (Pdr.PODR_ID = PrsCs.PODR_ID) WHERE (PrsCs.LPU_ID = :LPU_ID) AND (%2) "
                  "GROUP BY PrsCs.TPP_CD, PrsCs.PODR_ID, Tpp.TPP_NAME, Pdr.PODR_CD_JOIN, Pdr.PODR_NAME_JOIN")
                  .arg(cells.join(QStringLiteral(", ")), any.join(QStringLiteral(" OR ")));
    TIBQuery& q = *IBqryTmp;
    q.Close();
    q.SetSQL(SqlText);
    // DT_BEFORE turns "open on a day" into "open when the period starts". For a period from 1
    // April it is 31 March, so a course from 10 March to 1 April is in column 4 and also among the
    // ended ones.
    CursBind(q, {{"LPU_ID", lpuId},
                 {"DEATH_ID", deathId},
                 {"DT_BEG", dtBeg},
                 {"DT_END", dtEnd},
                 {"DT_BEFORE", dtBeg.addDays(-1)}});
    q.Open();
    for (; !q.Eof(); q.Next()) {
      ds.Append();
      for (const char* f : {"TPP_CD", "PODR_ID", "TPP_NAME", "PODR_CD_JOIN", "PODR_NAME_JOIN"})
        ds.FieldByName(QString::fromLatin1(f))->SetValue(q.FieldValue(QString::fromLatin1(f)));
      for (const auto& col : CursMoveCols()) {
        const QString name = QStringLiteral("COL_%1").arg(col.first);
        ds.FieldByName(name)->SetValue(q.FieldValue(name));
      }
      ds.Post();
    }
    q.Close();
    indic.StepIt();
    ds.First();
    SetRepTitle(QStringLiteral("за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd)));
    return clDSSel;
  });
}

// Fills clDSSel2, so a movement table in clDSSel stays intact. The three columns are independent
// lists set side by side: names on the same row have nothing to do with each other beyond the
// department.
TClientDataSet* TDtMdVantrel::GetCursPrsLstDS(int lpuId, int deathId, const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuilder(4, [&](TfrmIndic& indic) {
    TClientDataSet& ds = *clDSSel2;
    try {
      VantrelClearTable(ds);
      ds.FieldDefs.Add(QStringLiteral("PODR_CD_JOIN"), ftString, 32);
      ds.FieldDefs.Add(QStringLiteral("PODR_NAME_JOIN"), ftString, 800);
      for (const char* f : {"COL_1", "COL_2", "COL_3"}) ds.FieldDefs.Add(QString::fromLatin1(f), ftString, 160);
      ds.CreateDataSet();
      ds.SetIndexFieldNames(QStringLiteral("PODR_CD_JOIN"));
      ds.SetLogChanges(false);
      indic.StepIt();
      // The three lists of each department, in the order of its code.
      struct TDeptLists {
        QVariant Name;
        QStringList Cols[3];
      };
      // QMap walks its keys in ascending order, which gives the departments in code order below.
      // Departments sharing a code share one entry.
      QMap<QString, TDeptLists> depts;
      // The position in this array decides the column: list 0 goes to COL_1, 1 to COL_2, 2 to
      // COL_3. Someone admitted and discharged within the period appears in both of the first two.
      const QString lists[3] = {cCursAdmitted, CursAnd({cCursEnded, cCursNotDied}), CursAnd({cCursEnded, cCursDied})};
      TIBQuery& q = *IBqryTmp;
      for (int l = 0; l < 3; ++l) {
        // DISTINCT works on the fields shown and not on the course, so a patient admitted twice to
        // one department is listed once.
        SqlText = QStringLiteral(
                      "SELECT DISTINCT Pdr.PODR_CD_JOIN, Pdr.PODR_NAME_JOIN, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
                      "GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH FROM PERSCURS PrsCs "
                      "LEFT OUTER JOIN PODR Pdr ON (Pdr.PODR_ID = PrsCs.PODR_ID) LEFT OUTER JOIN PERSON Prs ON "
                      "(Prs.PRS_CD = PrsCs.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsCs.PRS_CD, CURRENT_DATE) GetPrsHist ON "
                      "(GetPrsHist.PRS_ID_OUT = PrsCs.PRS_CD) WHERE (PrsCs.LPU_ID = :LPU_ID) AND %1 ORDER BY "
                      "Pdr.PODR_CD_JOIN, Pdr.PODR_NAME_JOIN, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
                      "GetPrsHist.PRS_PATRONYMIC")
                      .arg(lists[l]);
        q.Close();
        q.SetSQL(SqlText);
        CursBind(q, {{"LPU_ID", lpuId}, {"DEATH_ID", deathId}, {"DT_BEG", dtBeg}, {"DT_END", dtEnd}});
        q.Open();
        for (; !q.Eof(); q.Next()) {
          const auto f = [&q](const char* name) { return q.FieldValue(QString::fromLatin1(name)); };
          // The first mention of a department creates its entry with three empty lists, so one
          // that occurs in a single list still gets its rows.
          TDeptLists& d = depts[VarToStr(f("PODR_CD_JOIN"))];
          d.Name = f("PODR_NAME_JOIN");
          d.Cols[l] << QStringLiteral("%1 %2 %3, %4, %5")
                           .arg(VarToStr(f("PRS_SURNAME")), VarToStr(f("PRS_NAME")), VarToStr(f("PRS_PATRONYMIC")),
                                VarToStr(f("PRS_SEX")), VarToStr(f("PRS_DT_BITH")));
        }
        q.Close();
        indic.StepIt();
      }
      for (auto it = depts.cbegin(); it != depts.cend(); ++it) {
        const TDeptLists& d = it.value();
        // The longest list sets the number of rows. With 3 admitted, 5 discharged and no deaths
        // there are 5 rows: COL_1 is empty in the last two, COL_3 in all five.
        const qsizetype n = std::max({d.Cols[0].size(), d.Cols[1].size(), d.Cols[2].size()});
        for (qsizetype i = 0; i < n; ++i) {
          ds.Append();
          ds.FieldByName(QStringLiteral("PODR_CD_JOIN"))->SetValue(it.key());
          ds.FieldByName(QStringLiteral("PODR_NAME_JOIN"))->SetValue(d.Name);
          for (int l = 0; l < 3; ++l)
            if (i < d.Cols[l].size()) ds.FieldByName(QStringLiteral("COL_%1").arg(l + 1))->SetValue(d.Cols[l][i]);
          ds.Post();
        }
      }
      ds.First();
      return clDSSel2;
    } catch (...) {
      // A half-filled table isn't left open; the error then goes on to RunBuilder.
      if (ds.Active()) ds.Close();
      throw;
    }
  });
}

TClientDataSet* TDtMdVantrel::GetCursMonthDS(int lpuId, std::int16_t year, bool isPrmPodrChecked,
                                             const QString& podrIdSet, bool isPrmTpPayChecked, const QString& tppIdSet,
                                             int deathId) {
  // Fourteen steps: twelve months, the half-year and the year, with one statement run for each.
  return RunBuilder(14, [&](TfrmIndic& indic) {
    const QString filter = RepIdListCond(QStringLiteral(" AND (PrsCs.TPP_CD IN (%1))"), isPrmTpPayChecked, tppIdSet) +
                           RepIdListCond(QStringLiteral(" AND (PrsCs.PODR_ID IN (%1))"), isPrmPodrChecked, podrIdSet);
    TClientDataSet& ds = *clDSSel;
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("PERIOD_NAME"), ftString, 20);
    ds.FieldDefs.Add(QStringLiteral("PERIOD_DT_BEG"), ftDateTime);
    ds.FieldDefs.Add(QStringLiteral("PERIOD_DT_END"), ftDateTime);
    for (int c = 3; c <= 17; ++c) ds.FieldDefs.Add(QStringLiteral("COL_%1").arg(c), ftInteger);
    // No index is set, so the rows keep the order in which they are appended, with the half-year
    // right after June and the year last.
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    static const char* const months[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                         "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    const auto addPeriod = [&](const QString& name, const QDate& beg, const QDate& end) {
      ds.Append();
      ds.FieldByName(QStringLiteral("PERIOD_NAME"))->SetValue(name);
      ds.FieldByName(QStringLiteral("PERIOD_DT_BEG"))->SetValue(QDateTime(beg, QTime(0, 0)));
      ds.FieldByName(QStringLiteral("PERIOD_DT_END"))->SetValue(QDateTime(end, QTime(0, 0)));
      ds.Post();
    };
    for (int m = 1; m <= 12; ++m) {
      const QDate beg(year, m, 1);
      // Going to the next month and one day back finds the last day without a table of lengths: 1
      // February 2024 becomes 1 March, then 29 February.
      addPeriod(QString::fromUtf8(months[m - 1]), beg, beg.addMonths(1).addDays(-1));
      if (m == 6) addPeriod(QStringLiteral("за полугодие"), QDate(year, 1, 1), QDate(year, 6, 30));
    }
    addPeriod(QStringLiteral("за год"), QDate(year, 1, 1), QDate(year, 12, 31));
    // Column 3 uses the first day itself with a strict "before", which for plain dates matches
    // being open on the day before.
    const std::vector<std::pair<int, QString>> cols{
        {3, QStringLiteral("((PrsCs.PRSCS_DT_BEG < :DT_BEG) AND ((PrsCs.PRSCS_DT_END >= :DT_BEG) OR "
                           "(PrsCs.PRSCS_DT_END IS NULL)))")},
        {4, cCursAdmitted},
        {6, CursAnd({cCursAdmitted, cCursRural})},
        {7, CursAnd({cCursAdmitted, CursAge(0, 17)})},
        {8, CursAnd({cCursAdmitted, CursAge(60, -1)})},
        {11, CursAnd({cCursEnded, cCursNotDied})},
        {15, CursAnd({cCursEnded, cCursDied})},
        {16, CursOpenOn("DT_END")},
    };
    QStringList cells;
    for (const auto& [col, cond] : cols)
      cells << QStringLiteral("COUNT(DISTINCT CASE WHEN %1 THEN PrsCs.PRSCS_CD END) AS COL_%2").arg(cond).arg(col);
    // Sums the whole length of courses that ended in the period, including days before it started:
    // 1 to 11 March adds 10, a same-day course 0. COALESCE gives 0 when nothing ended, as SUM
    // would return NULL.
    cells << QStringLiteral(
        "COALESCE(SUM(CASE WHEN %1 THEN PrsCs.PRSCS_DT_END - PrsCs.PRSCS_DT_BEG END), 0) AS COL_17")
                 .arg(cCursEnded);
    TIBQuery& q = *IBqryTmp;
    // The half-year and year rows are counted by their own statements, not added up from the
    // months. The open counts are states on a day, so the year's COL_3 equals January's and a sum
    // would be wrong.
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const QDate beg = ds.FieldValue(QStringLiteral("PERIOD_DT_BEG")).toDate();
      const QDate end = ds.FieldValue(QStringLiteral("PERIOD_DT_END")).toDate();
      SqlText = QStringLiteral("SELECT %1 FROM PERSCURS PrsCs LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) "
                               "WHERE (PrsCs.LPU_ID = :LPU_ID)")
                    .arg(cells.join(QStringLiteral(", "))) +
                filter;
      q.Close();
      q.SetSQL(SqlText);
      CursBind(q, {{"LPU_ID", lpuId}, {"DEATH_ID", deathId}, {"DT_BEG", beg}, {"DT_END", end}});
      q.Open();
      ds.Edit();
      // These numbers must match the aliases in cells. COL_5, 9, 10 and 12 to 14 exist in the
      // table but stay empty. The statement has no GROUP BY and so returns one row even without
      // courses, hence no Eof test.
      for (int c : {3, 4, 6, 7, 8, 11, 15, 16, 17}) {
        const QString name = QStringLiteral("COL_%1").arg(c);
        ds.FieldByName(name)->SetValue(q.FieldValue(name).toInt());
      }
      ds.Post();
      q.Close();
      indic.StepIt();
    }
    ds.First();
    const auto part = [this](quint8 kind, bool flag, const QString& ids) {
      QString text = RepFilterDescr(*AppProcObj, kind, flag, ids);
      // The text goes inside parentheses in the title, so a trailing separator is cut off.
      if (text.endsWith(QStringLiteral("; "))) text.chop(2);
      return text;
    };
    SetRepTitle(QStringLiteral("подразделение: (%1), вид оплаты: (%2), за %3 год")
                    .arg(part(24, isPrmPodrChecked, podrIdSet), part(44, isPrmTpPayChecked, tppIdSet))
                    .arg(year));
    return clDSSel;
  });
}
