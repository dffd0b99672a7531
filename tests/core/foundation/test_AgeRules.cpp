// One rule gives a child's age everywhere: every age routine of the program
// and of the database, run through one table of birth and reference dates,
// gives the same whole years and the same years.months.
#include "AgeRoutines.h"

#include "CsgCriteria.h"
#include "DTools2Date.h"
#include "DbFixture.h"
#include "SqlRows.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The compiler keeps a birth date apart from the date of the age: each age
// routine takes (TBirthDate, QDate) and refuses the two swapped, or two dates.
template <class B, class D>
concept TakesFullYears = requires(B b, D d) { FullYears(b, d); };
template <class B, class D>
concept TakesYearsMonths = requires(B b, D d) { YearsMonthsBetween(b, d); };
template <class B, class D>
concept TakesCsgAge = requires(B b, D d) { CsgAgeFits(1, b, d); };
static_assert(TakesFullYears<TBirthDate, QDate> && !TakesFullYears<QDate, TBirthDate> && !TakesFullYears<QDate, QDate>);
static_assert(TakesYearsMonths<TBirthDate, QDate> && !TakesYearsMonths<QDate, TBirthDate> &&
              !TakesYearsMonths<QDate, QDate>);
static_assert(TakesCsgAge<TBirthDate, QDate> && !TakesCsgAge<QDate, TBirthDate> && !TakesCsgAge<QDate, QDate>);
// Nor is a birth date made from a date without naming it.
static_assert(!std::is_convertible_v<QDate, TBirthDate> && !std::is_convertible_v<TBirthDate, QDate>);

// One age routine: whole years or years.months of the age on `on` of someone
// born on `birth`, as a number (unassigned or Null when it gives none); `sql`
// runs a select.
struct TAgeRoutine {
  const char* Name;
  bool YearsMonths;
  std::function<QVariant(const QDate& birth, const QDate& on, const std::function<QString(const QString&)>& sql)> Run;
};

// A date (with a time of day) as an SQL literal of the type, NULL for none.
QString Lit(const QDate& d, const char* type = "DATE", const QString& time = QString()) {
  if (!d.isValid()) return QStringLiteral("CAST(NULL AS %1)").arg(QLatin1String(type));
  return QStringLiteral("CAST('%1%2' AS %3)").arg(d.toString(QStringLiteral("dd.MM.yyyy")), time, QLatin1String(type));
}

template <class T>
QVariant Number(const std::optional<T>& age) {
  return age ? QVariant(double(*age)) : QVariant();
}

QVariant SqlNumber(const QString& text) { return text == QLatin1String("NULL") ? QVariant() : QVariant(text.toDouble()); }

const std::vector<TAgeRoutine>& Routines() {
  static const std::vector<TAgeRoutine> routines = {
      {"C++ FullYears", false, [](const QDate& b, const QDate& d, auto&) { return Number(FullYears(TBirthDate(b), d)); }},
      {"C++ YearsMonthsBetween", true,
       [](const QDate& b, const QDate& d, auto&) { return Number(YearsMonthsBetween(TBirthDate(b), d)); }},
      {"SQL CALCVISAGE", false,
       [](const QDate& b, const QDate& d, auto& sql) {
         return SqlNumber(sql(QStringLiteral("SELECT CALCVISAGE(%1, %2) FROM RDB$DATABASE").arg(Lit(b), Lit(d))));
       }},
      // A visit's moment: the time of day does not change the age.
      {"SQL CALCVISAGEEXT", true,
       [](const QDate& b, const QDate& d, auto& sql) {
         const auto at = [&](const QString& time) {
           return SqlNumber(sql(QStringLiteral("SELECT CALCVISAGEEXT(%1, %2) FROM RDB$DATABASE")
                                    .arg(Lit(b), Lit(d, "TIMESTAMP", time))));
         };
         const QVariant midnight = at(QString()), evening = at(QStringLiteral(" 23:59:59"));
         return midnight == evening ? midnight : QVariant(QStringLiteral("%1 at midnight, %2 at 23:59").arg(midnight.toString(), evening.toString()));
       }},
      {"SQL OSSID_YEARS_MONTHS", true,
       [](const QDate& b, const QDate& d, auto& sql) {
         return SqlNumber(sql(QStringLiteral("SELECT OSSID_YEARS_MONTHS(%1, %2) FROM RDB$DATABASE").arg(Lit(b), Lit(d))));
       }},
  };
  return routines;
}

class AgeRules : public DbTest {};

}  // namespace

QStringList AgeRuleRoutines() {
  QStringList names;
  for (const TAgeRoutine& r : Routines()) names << QString::fromLatin1(r.Name);
  return names;
}

// The table: the day before, on and after a monthly and a yearly birthday,
// children of 17 and 26 days, births on 29 February in common and leap
// years, births on the 31st into shorter months, the turn of the year; the
// two examples of the years.months rule first. The expected age is
// years.months, a month counting once its day is reached (a birth on the
// 29th to 31st reaches it in a shorter month on the next 1st); whole years
// are its floor.
TEST_F(AgeRules, EveryRoutineGivesTheSameAge) {
  const struct {
    QDate Birth, On;
    double Age;
  } table[] = {
      {{2020, 3, 15}, {2024, 4, 10}, 4.00}, {{2020, 3, 15}, {2024, 3, 10}, 3.11},
      {{2024, 1, 15}, {2024, 2, 1}, 0.00},   // 17 days old
      {{2024, 1, 15}, {2024, 2, 10}, 0.00},  // 26 days old
      {{2024, 1, 15}, {2024, 2, 15}, 0.01},  {{2022, 9, 10}, {2024, 3, 9}, 1.05},  {{2022, 9, 10}, {2024, 3, 10}, 1.06},
      {{2022, 9, 10}, {2024, 3, 11}, 1.06},  {{2020, 3, 10}, {2024, 3, 9}, 3.11},  {{2020, 3, 10}, {2024, 3, 10}, 4.00},
      {{2020, 3, 10}, {2024, 3, 11}, 4.00},  {{2004, 2, 29}, {2005, 2, 28}, 0.11}, {{2004, 2, 29}, {2005, 3, 1}, 1.00},
      {{2004, 2, 29}, {2008, 2, 28}, 3.11},  {{2004, 2, 29}, {2008, 2, 29}, 4.00}, {{2004, 2, 29}, {2008, 3, 1}, 4.00},
      {{2020, 2, 29}, {2038, 2, 28}, 17.11}, {{2020, 2, 29}, {2038, 3, 1}, 18.00}, {{2023, 1, 31}, {2023, 2, 28}, 0.00},
      {{2023, 1, 31}, {2023, 3, 1}, 0.01},   {{2024, 1, 31}, {2024, 2, 29}, 0.00}, {{2023, 12, 31}, {2024, 1, 1}, 0.00},
      {{2024, 3, 10}, {2024, 3, 10}, 0.00},  {{2023, 5, 15}, {2024, 5, 14}, 0.11},
  };
  const auto sql = [this](const QString& text) {
    const QStringList rows = SqlRows(Db(), text);
    return rows.isEmpty() ? QStringLiteral("NULL") : rows.first();
  };
  ASSERT_EQ(Routines().size(), 5u);
  for (const TAgeRoutine& r : Routines())
    for (const auto& c : table) {
      const double want = r.YearsMonths ? c.Age : std::floor(c.Age);
      const QVariant got = r.Run(c.Birth, c.On, sql);
      EXPECT_TRUE(got.typeId() == QMetaType::Double && std::fabs(got.toDouble() - want) < 0.001)
          << r.Name << " " << c.Birth.toString("dd.MM.yyyy").toStdString() << " to " << c.On.toString("dd.MM.yyyy").toStdString()
          << ": " << got.toString().toStdString() << ", the rule gives " << QString::number(want).toStdString();
    }
}

// A birth after the date, or none, is no age: no routine gives a number,
// and no age category of a CSG criterion fits.
TEST_F(AgeRules, ALaterOrMissingBirthIsNoAge) {
  const QDate on(2024, 3, 1);
  const auto sql = [this](const QString& text) {
    const QStringList rows = SqlRows(Db(), text);
    return rows.isEmpty() ? QStringLiteral("NULL") : rows.first();
  };
  for (const QDate& birth : {QDate(2024, 3, 11), QDate(2025, 3, 1), QDate()}) {
    const std::string name = birth.isValid() ? birth.toString("dd.MM.yyyy").toStdString() : "no birth date";
    for (const TAgeRoutine& r : Routines()) {
      const QVariant got = r.Run(birth, on, sql);
      EXPECT_TRUE(VarIsClear(got)) << r.Name << " " << name << ": " << got.toString().toStdString();
    }
    for (int code = 1; code <= 6; ++code) EXPECT_FALSE(CsgAgeFits(code, TBirthDate(birth), on)) << name << " code " << code;
  }
}
