/*
 * Calculates reporting periods, ages and the consistency of dated periods. Year-month numbers are
 * split and range-checked first, then turned into real dates, and the results reach the caller's
 * variables only when each step has succeeded. Failures travel as false plus a message rather than
 * as exceptions. The two age routines share one precondition test and count a month or year only
 * when its day is reached.
 */
#include "DTools2Date.h"

#include "VarUtils.h"

#include <cmath>
#include <optional>

namespace {

double Round2(double value) { return std::round(value * 100.0) / 100.0; }

// The date y-m-d, or false with the message when there is no such date.
bool EncodeDate(int year, int month, int day, QDate& date, QString& msg) {
  // The year is tested apart from isValid(), since QDate also accepts years outside 1..9999. On
  // failure date keeps its old value.
  const QDate d(year, month, day);
  if (!d.isValid() || year < 1 || year > 9999) {
    msg = QStringLiteral("Неверная дата: %1.%2.%3")
              .arg(day, 2, 10, QLatin1Char('0'))
              .arg(month, 2, 10, QLatin1Char('0'))
              .arg(year, 4, 10, QLatin1Char('0'));
    return false;
  }
  date = d;
  return true;
}

// Year and month of a year-month number; false with the message when the
// number names no month (2024.13, 2024.00).
bool SplitYearMonth(double num, int& year, int& month, QString& msg) {
  // NaN and infinity are turned away before the split, because lround has no defined result for
  // them. On failure year and month may already hold the rejected parts.
  if (std::isfinite(num)) {
    NumToYearMonth(num, year, month);
    if (year >= 1 && year <= 9999 && month >= 1 && month <= 12) return true;
  }
  msg = QStringLiteral("Неверный номер месяца: %1").arg(num, 0, 'f', 2);
  return false;
}

// Both months of a range, the last not before the first.
bool SplitRange(double ymBeg, double ymEnd, int& y1, int& m1, int& y2, int& m2, QString& msg) {
  if (!SplitYearMonth(ymBeg, y1, m1, msg) || !SplitYearMonth(ymEnd, y2, m2, msg)) return false;
  // Months are compared on one running count, so the turn of a year needs no special case: 2023.12
  // is 24288 and 2024.01 is 24289.
  if (y2 * 12 + m2 < y1 * 12 + m1) {
    msg = QStringLiteral("Конец периода %1 раньше начала %2")
              .arg(ymEnd, 0, 'f', 2)
              .arg(ymBeg, 0, 'f', 2);
    return false;
  }
  return true;
}

// The finding of period p against q, or an empty text.
QString CompareSpans(const TDtBegDtEnd& p, const std::optional<QDate>& pEnd, const TDtBegDtEnd& q,
                     const std::optional<QDate>& qEnd) {
  // Only the two ends of p are tested against q. When both periods are closed and q lies wholly
  // inside p, nothing is found here; the caller's loop finds it when the two change roles. Bounds
  // are inclusive, so sharing a single day is an overlap.
  if (q.DtBeg == p.DtBeg)
    return QStringLiteral("Дубликат начальной даты: %1").arg(DateToStr(p.DtBeg));
  if (!qEnd) return QString();
  if (q.DtBeg <= p.DtBeg && *qEnd >= p.DtBeg)
    return QStringLiteral("Дата нач: %1 пересекается с датами: %2 - %3")
        .arg(DateToStr(p.DtBeg), DateToStr(q.DtBeg), DateToStr(*qEnd));
  if (pEnd && q.DtBeg <= *pEnd && *qEnd >= *pEnd)
    return QStringLiteral("Дата кон: %1 пересекается с датами: %2 - %3")
        .arg(DateToStr(*pEnd), DateToStr(q.DtBeg), DateToStr(*qEnd));
  return QString();
}

// The end of a period; nothing while it is open.
std::optional<QDate> PeriodEnd(const TDtBegDtEnd& p) {
  if (VarIsClear(p.DtEnd)) return std::nullopt;
  return VarToDate(p.DtEnd);
}

}  // namespace

double YearMonthToNum(int year, int month) { return year + month / 100.0; }

void NumToYearMonth(double num, int& year, int& month) {
  const double whole = std::trunc(num);
  year = static_cast<int>(std::lround(whole));
  // Rounding is needed because the fraction is inexact in binary: for 2024.03 the product can fall
  // just under 3, and truncation would then give February.
  month = static_cast<int>(std::lround((num - whole) * 100.0));
}

double DateToYearMonthNum(const QDate& date) { return YearMonthToNum(date.year(), date.month()); }

void IncYearMonth(int& year, int& month) {
  if (month >= 12) {
    month = 1;
    ++year;
  } else {
    ++month;
  }
}

void DecYearMonth(int& year, int& month) {
  if (month <= 1) {
    month = 12;
    --year;
  } else {
    --month;
  }
}

bool YearMonthRangeToDates(QDate& dtBeg, QDate& dtEnd, QString& msg, double ymBeg, double ymEnd) {
  msg.clear();
  int y1, m1, y2, m2;
  if (!SplitRange(ymBeg, ymEnd, y1, m1, y2, m2, msg)) return false;
  QDate beg, lastMonth;
  if (!EncodeDate(y1, m1, 1, beg, msg) || !EncodeDate(y2, m2, 1, lastMonth, msg)) return false;
  dtBeg = beg;
  // lastMonth is the 1st, so one day less than the month's length is added: February 2024 gives 1
  // + 28, the 29th.
  dtEnd = lastMonth.addDays(lastMonth.daysInMonth() - 1);
  return true;
}

bool MonthPeriodByDayBeg(int dayBeg, int kind, QDate& dtBeg, double ymBeg, double ymEnd,
                         QDate& dtEnd, QString& msg) {
  // Set before the checks, so a caller that gets false finds today in both dates.
  dtBeg = dtEnd = Today();
  msg.clear();
  if (kind != 0 && kind != 1) return YearMonthRangeToDates(dtBeg, dtEnd, msg, ymBeg, ymEnd);
  int y1, m1, y2, m2;
  if (!SplitRange(ymBeg, ymEnd, y1, m1, y2, m2, msg)) return false;
  // Kind 0 moves the end a month on, kind 1 the start a month back.
  if (kind == 0)
    IncYearMonth(y2, m2);
  else
    DecYearMonth(y1, m1);
  // With dayBeg 26 and 2024.03 as both ends, kind 0 gives 26.03.2024 to 25.04.2024 and kind 1
  // gives 26.02.2024 to 25.03.2024.
  QDate beg, endNext;
  if (!EncodeDate(y1, m1, dayBeg, beg, msg) || !EncodeDate(y2, m2, dayBeg, endNext, msg)) return false;
  dtBeg = beg;
  dtEnd = endNext.addDays(-1);
  return true;
}

namespace {

bool HasAge(TBirthDate birth, const QDate& on) { return birth.IsKnown() && on.isValid() && birth.Date() <= on; }

}  // namespace

std::optional<int> FullYears(TBirthDate birth, const QDate& on) {
  if (!HasAge(birth, on)) return std::nullopt;
  const QDate& b = birth.Date();
  // Someone born on 29 February completes the year on 1 March of a common year, since 28 February
  // is still before the birthday.
  const bool beforeBirthday = on.month() < b.month() || (on.month() == b.month() && on.day() < b.day());
  return on.year() - b.year() - (beforeBirthday ? 1 : 0);
}

std::optional<double> YearsMonthsBetween(TBirthDate birth, const QDate& on) {
  if (!HasAge(birth, on)) return std::nullopt;
  const QDate& b = birth.Date();
  const int months = 12 * (on.year() - b.year()) + on.month() - b.month() - (on.day() < b.day() ? 1 : 0);
  // The integer division is intended. Born 15.01.2020, on 14.03.2021: 12 + 2 - 1 = 13 months,
  // which gives 1 + 0.01 = 1.01.
  return Round2(months / 12 + (months % 12) / 100.0);
}

TDtBegDtEnd::TDtBegDtEnd() : DtBeg(Today()), DtEnd(VarNull()) {}

bool DtBegDtEndListCheck(const std::vector<TDtBegDtEnd>& list, QString& msg) {
  bool result = true;
  msg.clear();
  int openCount = 0;
  std::vector<std::optional<QDate>> ends;
  ends.reserve(list.size());
  for (const TDtBegDtEnd& p : list) ends.push_back(PeriodEnd(p));

  for (size_t i = 0; i < list.size(); ++i) {
    const TDtBegDtEnd& p = list[i];
    QString finding;
    // An end before the start is tested first and, once found, keeps the loop below from comparing
    // this period with the others. A later faulty period overwrites msg.
    if (ends[i] && *ends[i] < p.DtBeg)
      finding = QStringLiteral("Дата кон: %1 раньше даты нач: %2")
                    .arg(DateToStr(*ends[i]), DateToStr(p.DtBeg));
    for (size_t j = 0; finding.isEmpty() && j < list.size(); ++j)
      if (j != i) finding = CompareSpans(p, ends[i], list[j], ends[j]);
    if (!finding.isEmpty()) {
      result = false;
      msg = finding;
    }
    if (!ends[i]) ++openCount;
  }
  // The number of open periods is reported only when no single period had a finding, so it never
  // replaces a more specific message.
  if (result && openCount > 1) {
    msg = QStringLiteral("Количество открытых периодов равно: %1").arg(openCount);
    return false;
  }
  return result;
}

bool YearMonthToDateRange(double ym, QDate& dtBeg, QDate& dtEnd) {
  QDate beg, end;
  QString msg;
  if (!YearMonthRangeToDates(beg, end, msg, ym, ym)) return false;
  dtBeg = beg;
  dtEnd = end;
  return true;
}
