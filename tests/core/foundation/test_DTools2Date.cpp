/*
 * Checks the date routines: year.month numbers and the date ranges made from them, ages in whole
 * years and in years.months, and the check of a list of periods for duplicates and overlaps. Most
 * tests walk a table of cases through one routine. Refusals show as a false result, a filled
 * message or an empty optional, and several tests preset the outputs to see what a refusal does to
 * them.
 */
#include "DTools2Date.h"

#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {

QDate D(int y, int m, int d) { return QDate(y, m, d); }

// A Null end marks a period as still open; a closed one carries its end date in the variant.
TDtBegDtEnd Open(const QDate& beg) { return TDtBegDtEnd(beg, VarNull()); }
TDtBegDtEnd Closed(const QDate& beg, const QDate& end) { return TDtBegDtEnd(beg, QVariant(end)); }

}  // namespace

TEST(DTools2Date, YearMonthNumbers) {
  struct Split {
    double num;
    int year, month;
  };
  // The month sits in the hundredths: 2024.1 is October, as .1 is ten hundredths, and 2024.01 is
  // January. Such fractions are not exact in binary, so a month that was cut off instead of
  // rounded could come out one too low.
  for (const Split& c : {Split{2024.1, 2024, 10}, Split{2024.01, 2024, 1}, Split{2024.12, 2024, 12},
                         Split{2023.09, 2023, 9}}) {
    int y = 0, m = 0;
    NumToYearMonth(c.num, y, m);
    EXPECT_EQ(y, c.year) << c.num;
    EXPECT_EQ(m, c.month) << c.num;
    EXPECT_DOUBLE_EQ(YearMonthToNum(y, m), c.num);
  }
  EXPECT_DOUBLE_EQ(DateToYearMonthNum(D(2024, 3, 31)), 2024.03);

  struct Step {
    int year, month, nextYear, nextMonth;
  };
  for (const Step& c : {Step{2023, 12, 2024, 1}, Step{2024, 1, 2024, 2}, Step{2024, 6, 2024, 7}}) {
    int y = c.year, m = c.month;
    IncYearMonth(y, m);
    // Year and month are compared as one number: December 2023 must step to 202401. The step back
    // then starts from that result, so the turn of the year is tested in both directions.
    EXPECT_EQ(y * 100 + m, c.nextYear * 100 + c.nextMonth);
    DecYearMonth(y, m);
    EXPECT_EQ(y * 100 + m, c.year * 100 + c.month);
  }
}

TEST(DTools2Date, YearMonthRangeToDates) {
  struct Case {
    double beg, end;
    bool ok;
    QDate dtBeg, dtEnd;
  };
  // The range runs from the first day of the first month to the last day of the last one, so
  // 2024.02 ends on the 29th and 2023.02 on the 28th.
  for (const Case& c : {Case{2024.02, 2024.02, true, D(2024, 2, 1), D(2024, 2, 29)},
                        Case{2023.02, 2023.02, true, D(2023, 2, 1), D(2023, 2, 28)},
                        Case{2023.11, 2024.01, true, D(2023, 11, 1), D(2024, 1, 31)},
                        Case{2024.13, 2024.13, false, {}, {}},  // no 13th month
                        Case{2024.00, 2024.02, false, {}, {}},
                        Case{2024.05, 2024.03, false, {}, {}}}) {  // end before start
    QDate b, e;
    QString msg;
    EXPECT_EQ(YearMonthRangeToDates(b, e, msg, c.beg, c.end), c.ok) << c.beg << " " << c.end;
    // The message is filled exactly when the range is refused.
    EXPECT_EQ(msg.isEmpty(), c.ok) << msg.toStdString();
    if (c.ok) {
      EXPECT_EQ(b, c.dtBeg);
      EXPECT_EQ(e, c.dtEnd);
    }
  }
}

TEST(DTools2Date, MonthPeriodByDayBeg) {
  struct Case {
    int day, kind;
    double beg, end;
    bool ok;
    QDate dtBeg, dtEnd;
  };
  // With kind 0 the period starts on the given day of the first month and ends the day before it
  // in the month after the last: day 21 with 2024.03 to 2024.05 gives 21 March to 20 June. Kind 1
  // lies one month earlier, 21 February to 20 May. Kind 5 takes whole calendar months and ignores
  // the day.
  for (const Case& c : {Case{21, 0, 2024.03, 2024.05, true, D(2024, 3, 21), D(2024, 6, 20)},
                        Case{21, 1, 2024.03, 2024.05, true, D(2024, 2, 21), D(2024, 5, 20)},
                        Case{21, 0, 2024.11, 2024.12, true, D(2024, 11, 21), D(2025, 1, 20)},
                        Case{21, 1, 2024.01, 2024.01, true, D(2023, 12, 21), D(2024, 1, 20)},
                        Case{21, 5, 2024.02, 2024.03, true, D(2024, 2, 1), D(2024, 3, 31)},
                        Case{31, 0, 2024.04, 2024.04, false, Today(), Today()},  // no 31 April
                        Case{0, 0, 2024.04, 2024.04, false, Today(), Today()},
                        Case{1, 0, 2024.13, 2024.13, false, Today(), Today()},
                        Case{1, 0, 2024.05, 2024.04, false, Today(), Today()},
                        Case{1, 7, 2024.05, 2024.04, false, Today(), Today()}}) {
    // Both dates start at a value no row expects, so the refused rows prove that the routine
    // itself sets them to today.
    QDate b = D(2000, 1, 1), e = D(2000, 1, 1);
    QString msg;
    EXPECT_EQ(MonthPeriodByDayBeg(c.day, c.kind, b, c.beg, c.end, e, msg), c.ok)
        << c.day << " " << c.kind << " " << c.beg;
    EXPECT_EQ(msg.isEmpty(), c.ok) << msg.toStdString();
    EXPECT_EQ(b, c.dtBeg) << c.day << " " << c.kind << " " << c.beg;
    EXPECT_EQ(e, c.dtEnd) << c.day << " " << c.kind << " " << c.beg;
  }
  QDate b, e;
  QString msg;
  MonthPeriodByDayBeg(31, 0, b, 2024.04, 2024.04, e, msg);
  // The message names the date that could not be made, from the day and the first month.
  EXPECT_EQ(msg, "Неверная дата: 31.04.2024");
}

// A month counts once its day is reached; no age without a birth date or
// for a birth after the date.
TEST(DTools2Date, FullYears) {
  struct Case {
    QDate from, to;
    std::optional<int> years;
  };
  // The optional keeps "no age" apart from an age of 0 years: a child in its first year gives 0, a
  // birth after the date gives nullopt.
  for (const Case& c : {Case{D(2004, 2, 29), D(2005, 2, 28), 0}, Case{D(2004, 2, 29), D(2005, 3, 1), 1},
                        Case{D(2004, 2, 29), D(2008, 2, 29), 4}, Case{D(2004, 2, 29), D(2008, 2, 28), 3},
                        Case{D(1990, 6, 15), D(2024, 6, 15), 34}, Case{D(1990, 6, 15), D(2024, 6, 14), 33},
                        Case{D(2024, 1, 1), D(2024, 12, 31), 0}, Case{D(2005, 3, 1), D(2004, 2, 29), std::nullopt},
                        Case{QDate(), D(2024, 1, 1), std::nullopt}, Case{D(2024, 1, 1), QDate(), std::nullopt}})
    EXPECT_EQ(FullYears(TBirthDate(c.from), c.to), c.years) << c.from.toString().toStdString() << " " << c.to.toString().toStdString();
}

TEST(DTools2Date, YearsMonthsBetween) {
  struct Case {
    QDate from, to;
    std::optional<double> result;
  };
  // From 15.12.2020 to 10.01.2024 there are 37 calendar months, but the 15th is not reached, so 36
  // count and the result is 3.00. The doubles are compared exactly, so the routine must give the
  // very value of the literal.
  for (const Case& c : {Case{D(2020, 3, 15), D(2024, 4, 10), 4.00}, Case{D(2020, 3, 15), D(2024, 3, 10), 3.11},
                        Case{D(2020, 3, 15), D(2024, 3, 15), 4.00}, Case{D(2020, 3, 15), D(2024, 2, 20), 3.11},
                        Case{D(2020, 12, 15), D(2024, 1, 10), 3.00}, Case{D(2020, 12, 15), D(2024, 12, 10), 3.11},
                        Case{D(2020, 1, 15), D(2024, 12, 20), 4.11}, Case{D(2024, 5, 1), D(2024, 5, 20), 0.00},
                        Case{D(2024, 5, 20), D(2024, 5, 1), std::nullopt}, Case{QDate(), D(2024, 5, 1), std::nullopt}})
    EXPECT_EQ(YearsMonthsBetween(TBirthDate(c.from), c.to), c.result)
        << c.from.toString().toStdString() << " " << c.to.toString().toStdString();
}

TEST(DTools2Date, PeriodListCheck) {
  struct Case {
    const char* what;
    std::vector<TDtBegDtEnd> list;
    const char* msg;  // empty: the list passes
  };
  // The order of the checks shows in the messages: two open periods with the same start are
  // reported as a duplicate, not as two open ones. Both bounds belong to a period, so one that
  // starts on 30.06 overlaps one that ends that day.
  const std::vector<Case> cases = {
      {"empty list", {}, ""},
      {"consecutive periods", {Closed(D(2020, 1, 1), D(2020, 12, 31)), Open(D(2021, 1, 1))}, ""},
      {"same start, both open", {Open(D(2020, 1, 1)), Open(D(2020, 1, 1))}, "Дубликат начальной даты: 01.01.2020"},
      {"same start, both closed",
       {Closed(D(2020, 1, 1), D(2020, 2, 1)), Closed(D(2020, 1, 1), D(2020, 3, 1))},
       "Дубликат начальной даты: 01.01.2020"},
      {"two open", {Open(D(2020, 1, 1)), Open(D(2021, 1, 1))}, "Количество открытых периодов равно: 2"},
      {"closed inside an earlier open one", {Open(D(2020, 1, 1)), Closed(D(2020, 3, 1), D(2020, 5, 1))}, ""},
      // Both periods have a finding; the walk goes on, so the later one's remains.
      {"start inside another",
       {Closed(D(2020, 1, 1), D(2020, 6, 30)), Closed(D(2020, 6, 30), D(2020, 12, 31))},
       "Дата нач: 30.06.2020 пересекается с датами: 01.01.2020 - 30.06.2020"},
      {"end inside a later one",
       {Closed(D(2020, 1, 1), D(2020, 3, 1)), Closed(D(2020, 2, 1), D(2020, 5, 1))},
       "Дата нач: 01.02.2020 пересекается с датами: 01.01.2020 - 01.03.2020"},
      {"end inside, checked last",
       {Closed(D(2020, 2, 1), D(2020, 5, 1)), Closed(D(2020, 1, 1), D(2020, 3, 1))},
       "Дата кон: 01.03.2020 пересекается с датами: 01.02.2020 - 01.05.2020"},
      {"open starting inside a closed one", {Closed(D(2020, 1, 1), D(2020, 6, 1)), Open(D(2020, 3, 1))},
       "Дата нач: 01.03.2020 пересекается с датами: 01.01.2020 - 01.06.2020"},
      {"end before start", {Closed(D(2020, 5, 1), D(2020, 4, 1))}, "Дата кон: 01.04.2020 раньше даты нач: 01.05.2020"},
  };
  for (const Case& c : cases) {
    // The text starts filled, so a list that passes must also empty the message.
    QString msg = "old";
    // An empty expected message means the list must pass, so the expected result is true just for
    // those rows.
    EXPECT_EQ(DtBegDtEndListCheck(c.list, msg), *c.msg == 0) << c.what;
    EXPECT_EQ(msg, QString::fromUtf8(c.msg)) << c.what;
  }
  const TDtBegDtEnd fresh;
  EXPECT_EQ(fresh.DtBeg, Today());
  EXPECT_TRUE(VarIsNull(fresh.DtEnd));
}

TEST(DTools2Date, YearMonthToDateRange) {
  QDate b(2000, 1, 1), e(2000, 1, 1);
  EXPECT_TRUE(YearMonthToDateRange(2024.02, b, e));
  EXPECT_EQ(b, QDate(2024, 2, 1));
  EXPECT_EQ(e, QDate(2024, 2, 29));
  // The number comes from a division here, as when a period is stored as 202312, and must still
  // give month 12.
  EXPECT_TRUE(YearMonthToDateRange(202312 / 100.0, b, e));
  EXPECT_EQ(e, QDate(2023, 12, 31));
  // No month 13: the dates stay.
  EXPECT_FALSE(YearMonthToDateRange(2024.13, b, e));
  // The first of December is left over from the call before, which shows that the refused call did
  // not write to it.
  EXPECT_EQ(b, QDate(2023, 12, 1));
}
