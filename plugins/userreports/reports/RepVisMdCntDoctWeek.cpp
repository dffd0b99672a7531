/*
 * Turns visit counts per doctor-specialty and day into a week grid, with one row per ISO week and
 * doctor-specialty and one column per weekday. BuildDataSet defines the table through InitDataSet,
 * reads the doctor texts, then runs SelectSql and pivots its rows in memory before writing them to
 * clDSSel. At print time frxReportGetValue uses the year and week stored in the current row to
 * work out the column dates with WeekDay. The two directions must agree on the week rule,
 * otherwise the printed dates would not match the counts below them.
 */
#include "RepVisMdCntDoctWeek.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "VarUtils.h"

#include <QHash>
#include <vector>

TRepVisMdCntDoctWeek::TRepVisMdCntDoctWeek(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg,
                                           const QDate& dtEnd)
    : TRepBase(repFileName, dtMdObj), LpuId(lpuId), DtBeg(dtBeg), DtEnd(dtEnd) {}

void TRepVisMdCntDoctWeek::GetRepTitle(QString& title) {
  title = QStringLiteral("Количество посещений по врачу и дате (шахматка) за период: %1").arg(BrindlePeriod(DtBeg, DtEnd));
}

// Reverses QDate::weekNumber; weekday runs from 1 for Monday to 7 for Sunday, and year is the ISO
// week year, which can differ from the calendar year of the result.
QDate TRepVisMdCntDoctWeek::WeekDay(int year, int week, int weekday) {
  // Week 1 is the week holding 4 January.
  const QDate jan4(year, 1, 4);
  // For year 2020, week 53, weekday 7: 4 January 2020 is a Saturday, so 1 - 6 goes back to Monday
  // 30 December 2019, 52 * 7 days lead to 28 December 2020, and 6 more to 3 January 2021.
  return jan4.addDays(1 - jan4.dayOfWeek() + (week - 1) * 7 + (weekday - 1));
}

void TRepVisMdCntDoctWeek::frxReportGetValue(const QString& varName, QVariant& value) {
  TRepBase::frxReportGetValue(varName, value);
  // Answers DT_1 to DT_7 and leaves other names to the base class. The length is tested first, so
  // reading varName[3] cannot run past the end.
  if (varName.size() == 4 && varName.startsWith(u"DT_") && varName[3] >= u'1' && varName[3] <= u'7') {
    TDataSet* ds = RepDataSet ? RepDataSet : clDSSel.get();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
      value = QString();
      return;
    }
    const int year = VarToIntDef(ds->FieldValue(QStringLiteral("YR")), 0);
    const int week = VarToIntDef(ds->FieldValue(QStringLiteral("WEEK_NMB")), 0);
    // A missing year or week was read as 0 and gives an empty text instead of a date.
    value = year > 0 && week > 0 ? WeekDay(year, week, varName[3].digitValue()).toString(QStringLiteral("dd.MM")) : QString();
  }
}

// Failure is reported by the return value with the text in ErrMsg; BuildDataSet turns it back into
// an exception so that all errors end in its one handler.
bool TRepVisMdCntDoctWeek::InitDataSet() {
  try {
    std::vector<TBrindleField> fields = {{"YR_WEEK_NMB", ftString, 6}, {"YR", ftSmallint, 0}, {"WEEK_NMB", ftSmallint, 0}};
    static const char* const days[] = {"DAY_1", "DAY_2", "DAY_3", "DAY_4", "DAY_5", "DAY_6", "DAY_7"};
    for (const char* d : days) fields.push_back({d, ftSmallint, 0});
    fields.push_back({"DAY_SM", ftSmallint, 0});
    fields.push_back({"VIS_DT", ftDateTime, 0});
    fields.push_back({"DOCTSPC_ID", ftInteger, 0});
    fields.push_back({"MDPRSSET_DESCR", ftString, 1024});
    BrindleDefine(*clDSSel, fields, QString());
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// DOCTSPC_MAIN is tested in the join and not in WHERE, so a visit without a main member is still
// counted, under a null DOCTSPC_ID. The cast drops the time, which puts all visits of a day into
// one group. GROUP BY refers to the first two select columns by position, so reordering them
// changes the grouping.
QString TRepVisMdCntDoctWeek::SelectSql() const {
  return QStringLiteral(
             "SELECT MpsI.DOCTSPC_ID, CAST(VisMd.VIS_DT AS DATE) AS VIS_DAY, COUNT(DISTINCT VisMd.VISMD_CD) AS VIS_CNT "
             "FROM VISITMED VisMd LEFT OUTER JOIN MEDPERSSETITM MpsI ON ((MpsI.MDPRSSET_ID = VisMd.MDPRSSET_ID) AND "
             "(MpsI.DOCTSPC_MAIN = 1)) WHERE (VisMd.LPU_ID = %1) AND ")
             .arg(LpuId) +
         RepPeriodCond(QStringLiteral("VisMd.VIS_DT"), DtBeg, DtEnd) + QStringLiteral(" GROUP BY 1, 2");
}

TDataSet* TRepVisMdCntDoctWeek::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    StartIndic(2, QStringLiteral("Подготовка отчета..."));
    if (!InitDataSet()) throw Exception(ErrMsg);
    // The doctor and specialty of every doctor-specialty, read once (they
    // follow from it), then the visits grouped by doctor-specialty and day.
    QHash<QString, QString> descr;
    BrindleEach(q,
                QStringLiteral("SELECT Dsp.DOCTSPC_ID, D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, "
                               "MSpc.MDSPC_CD_V021, MSpc.MDSPC_NAME FROM DOCTSPEC Dsp LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = "
                               "Dsp.DOCT_ID) LEFT OUTER JOIN MEDSPEC MSpc ON (MSpc.MDSPC_ID = Dsp.MDSPC_ID)"),
                nullptr, [&](TIBQuery* r) {
                  // The map is keyed by the id as text, and the lookup below converts its id to
                  // text too. The cut at 1024 matches the size of MDPRSSET_DESCR.
                  const auto s = [&](const char* f) { return BrindleText(r, f); };
                  descr.insert(s("DOCTSPC_ID"), QStringLiteral("%1, %2 %3 %4, (%5, %6)")
                                                    .arg(s("DOCT_CD"), s("DOCT_SURNAME"), s("DOCT_NAME"),
                                                         s("DOCT_PATRONYMIC"), s("MDSPC_CD_V021"), s("MDSPC_NAME"))
                                                    .left(1024));
                });
    // Without a main member the names are empty.
    const QString noDoct = QStringLiteral("%1, %2 %3 %4, (%5, %6)").arg(QString(), QString(), QString(), QString(),
                                                                         QString(), QString());
    SqlText = SelectSql();
    // The rows by week and doctor-specialty, gathered in memory (one hash
    // look-up per result row) and written to the table once.
    struct TWeekRow {
      QString Key, Descr;
      int Year = 0, Week = 0;
      QVariant DoctSpc;
      QDate FirstDay;
      // Monday is at index 0. An unset element means no visits that day, which keeps the cell
      // empty rather than 0.
      QVariant Days[7];
    };
    std::vector<TWeekRow> rows;
    // Holds positions in rows, not pointers, because push_back may move the elements.
    QHash<QString, int> index;
    BrindleEach(q, SqlText, nullptr, [&](TIBQuery* r) {
      const QDate day = r->FieldValue(QStringLiteral("VIS_DAY")).toDate();
      int year = 0;
      // The year comes from the week, not from the date: 3 January 2021 gives week 53 of 2020, so
      // it shares the row of 28 December 2020.
      const int week = day.weekNumber(&year);
      // The week is padded to two digits so that the text sorts by time: 202109 comes before
      // 202110, whereas 20219 would come after it.
      const QString key = QStringLiteral("%1%2").arg(year).arg(week, 2, 10, QLatin1Char('0'));
      const QVariant doctSpc = r->FieldValue(QStringLiteral("DOCTSPC_ID"));
      const QString rowKey = key + QLatin1Char('|') + VarToStr(doctSpc);
      auto at = index.constFind(rowKey);
      if (at == index.constEnd()) {
        TWeekRow row;
        row.Key = key;
        row.Year = year;
        row.Week = week;
        row.DoctSpc = doctSpc;
        row.FirstDay = day;
        row.Descr = descr.value(VarToStr(doctSpc), noDoct);
        rows.push_back(row);
        at = index.insert(rowKey, int(rows.size()) - 1);
      }
      // The query returns one row per doctor-specialty and day, so plain assignment is enough and
      // no earlier count is overwritten.
      rows[size_t(*at)].Days[day.dayOfWeek() - 1] = r->FieldValue(QStringLiteral("VIS_CNT"));
    });
    frmIndic->StepIt();
    static const char* const days[] = {"DAY_1", "DAY_2", "DAY_3", "DAY_4", "DAY_5", "DAY_6", "DAY_7"};
    for (const TWeekRow& row : rows) {
      clDSSel->Append();
      BrindleSet(*clDSSel, "YR_WEEK_NMB", row.Key);
      BrindleSet(*clDSSel, "YR", row.Year);
      BrindleSet(*clDSSel, "WEEK_NMB", row.Week);
      BrindleSet(*clDSSel, "DOCTSPC_ID", row.DoctSpc);
      BrindleSet(*clDSSel, "VIS_DT", QDateTime(row.FirstDay, QTime()));
      BrindleSet(*clDSSel, "MDPRSSET_DESCR", row.Descr);
      int sum = 0;
      for (int d = 0; d < 7; ++d) {
        if (VarIsClear(row.Days[d])) continue;
        BrindleSet(*clDSSel, days[d], row.Days[d]);
        sum += row.Days[d].toInt();
      }
      BrindleSet(*clDSSel, "DAY_SM", sum);
      clDSSel->Post();
    }
    // The week comes first in the order and the doctor text second, which keeps all rows of a week
    // together.
    return SelReady(QStringLiteral("YR_WEEK_NMB;MDPRSSET_DESCR"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}
