#pragma once
// Dates and periods: ages in whole years, years and months between dates,
// reporting months as year-month numbers, the dates of a reporting period
// and the check that a person's dated records do not overlap.
//
// A year-month number is year + month / 100: 2024.03 is March 2024.
// Texts of dates use the short date format "dd.MM.yyyy".
#include "StrList.h"

#include <QDate>
#include <QString>
#include <QVariant>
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

// Whole years from dt1 to dt2 (the age on dt2 of someone born on dt1);
// negative when dt2 is earlier, 0 when either date is invalid.
int FullYears(const QDate& dt1, const QDate& dt2);
// Years and months from dt1 to dt2 as years + months / 100, two decimals.
double YearsMonthsBetween(const QDate& dt1, const QDate& dt2);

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
