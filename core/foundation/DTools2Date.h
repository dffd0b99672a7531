#pragma once
// Dates and periods: ages in whole years, years and months between dates,
// reporting months as year-month numbers, the dates of a reporting period
// and the check that a person's dated records do not overlap.
//
// A year-month number is year + month / 100: 2024.03 is March 2024.
// Texts of dates use the short date format "dd.MM.yyyy".
#include "StrList.h"
#include "VarUtils.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

double YearMonthToNum(int year, int month);
// year = the whole part, month = the fraction times 100, each rounded.
void NumToYearMonth(double num, int& year, int& month);
double DateToYearMonthNum(const QDate& date);
// The next / previous month: December is followed by January of the next year.
void IncYearMonth(int& year, int& month);
void DecYearMonth(int& year, int& month);

// First day of the first month and last day of the last month. False with
// the message when a number names no month or the last month comes before
// the first.
bool YearMonthRangeToDates(QDate& dtBeg, QDate& dtEnd, QString& msg, double ymBeg, double ymEnd);

// A reporting period whose months begin on day dayBeg.
//   kind 0: dayBeg of the first month .. the day before dayBeg of the month after the last;
//   kind 1: dayBeg of the month before the first .. the day before dayBeg of the last;
//   other:  as YearMonthRangeToDates.
// Both dates start as today. False with the message when a date does not
// exist (day 31 of a 30-day month) or a number names no month.
bool MonthPeriodByDayBeg(int dayBeg, int kind, QDate& dtBeg, double ymBeg, double ymEnd,
                         QDate& dtEnd, QString& msg);

// A person's birth date, a type of its own so that an age routine cannot
// take it where the date of the age goes, nor that date where the birth
// goes. Made only explicitly from a date; an invalid date is no birth date.
class TBirthDate {
public:
  TBirthDate() = default;
  explicit TBirthDate(const QDate& date) : FDate(date) {}
  bool IsKnown() const { return FDate.isValid(); }
  // The date itself, invalid when there is no birth date.
  const QDate& Date() const { return FDate; }

private:
  QDate FDate;
};

// Ages on the date `on` of someone born on `birth`: no age (empty) when the
// birth date or the date is missing, or the birth is after the date.
// A month counts once its day is reached: the months are 12 x the years
// between the two dates plus the months between them, one less when the
// date's day is below the birth day (born on the 31st, a month old on the
// next month's 1st when that month is shorter).
// Whole years: the months div 12.
std::optional<int> FullYears(TBirthDate birth, const QDate& on);
// Years and months as years + months / 100 (1.06: one year six months).
std::optional<double> YearsMonthsBetween(TBirthDate birth, const QDate& on);
// An age as the value of a field or parameter: Null for no age.
template <class T>
QVariant AgeValue(const std::optional<T>& age) {
  return age ? QVariant(*age) : VarNull();
}

// A dated period of a record: DtEnd is a date, or Null while it is open.
class TDtBegDtEnd : public TObject {
public:
  TDtBegDtEnd();
  TDtBegDtEnd(const QDate& dtBeg, const QVariant& dtEnd) : DtBeg(dtBeg), DtEnd(dtEnd) {}
  QDate DtBeg;
  QVariant DtEnd;
};

// True when no two periods start on the same date, none overlap, none ends
// before it starts and at most one is open; otherwise false with the message
// of the last period found wrong.
bool DtBegDtEndListCheck(const std::vector<TDtBegDtEnd>& list, QString& msg);

// The first and last day of the month of a year-month number (2024.02 gives
// 01.02.2024 and 29.02.2024). False, the dates unchanged, when the number
// names no month.
bool YearMonthToDateRange(double ym, QDate& dtBeg, QDate& dtEnd);
