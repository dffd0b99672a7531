// One rule gives a child's age everywhere: every age routine of the program
// and of the database, run through one table of birth and reference dates,
// gives the same whole years and the same years.months.
#include "AgeRoutines.h"

#include "DTools2Date.h"
#include "DbFixture.h"
#include "SqlRows.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One age routine: whole years or years.months of the age on `on` of someone
// born on `birth`, as a number (Null when it gives none); `sql` runs a select.
struct TAgeRoutine {
  const char* Name;
  bool YearsMonths;
  std::function<QVariant(const QDate& birth, const QDate& on, const std::function<QString(const QString&)>& sql)> Run;
};

QString Lit(const QDate& d) { return d.toString(QStringLiteral("''dd.MM.yyyy''")); }

QVariant SqlNumber(const QString& text) { return text == QLatin1String("NULL") ? QVariant() : QVariant(text.toDouble()); }

const std::vector<TAgeRoutine>& Routines() {
  static const std::vector<TAgeRoutine> routines = {
      {"C++ FullYears", false, [](const QDate& b, const QDate& d, auto&) { return QVariant(double(FullYears(b, d))); }},
      {"C++ YearsMonthsBetween", true, [](const QDate& b, const QDate& d, auto&) { return QVariant(YearsMonthsBetween(b, d)); }},
      {"SQL CALCVISAGE", false,
       [](const QDate& b, const QDate& d, auto& sql) {
         return SqlNumber(sql(QStringLiteral("SELECT CALCVISAGE(CAST(%1 AS DATE), CAST(%2 AS DATE)) FROM RDB$DATABASE")
                                  .arg(Lit(b), Lit(d))));
       }},
      // A visit's moment: the time of day does not change the age.
      {"SQL CALCVISAGEEXT", true,
       [](const QDate& b, const QDate& d, auto& sql) {
         const QVariant midnight = SqlNumber(
             sql(QStringLiteral("SELECT CALCVISAGEEXT(CAST(%1 AS DATE), CAST(%2 AS TIMESTAMP)) FROM RDB$DATABASE").arg(Lit(b), Lit(d))));
         const QVariant evening = SqlNumber(sql(QStringLiteral("SELECT CALCVISAGEEXT(CAST(%1 AS DATE), CAST('%2 23:59:59' AS "
                                                               "TIMESTAMP)) FROM RDB$DATABASE")
                                                    .arg(Lit(b), d.toString(QStringLiteral("dd.MM.yyyy")))));
         return midnight == evening ? midnight : QVariant(QStringLiteral("%1 at midnight, %2 at 23:59").arg(midnight.toString(), evening.toString()));
       }},
      {"SQL OSSID_YEARS_MONTHS", true,
       [](const QDate& b, const QDate& d, auto& sql) {
         return SqlNumber(sql(QStringLiteral("SELECT OSSID_YEARS_MONTHS(CAST(%1 AS DATE), CAST(%2 AS DATE)) FROM RDB$DATABASE")
                                  .arg(Lit(b), Lit(d))));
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

// The table: the day before, on and after a monthly and a yearly birthday, a
// child of 26 days, births on 29 February in common and leap years, the end
// of January to the end of February, the turn of the year; the two examples
// of the years.months rule first. The expected age is years.months: the day
// decides only in the birthday's own month.
TEST_F(AgeRules, EveryRoutineGivesTheSameAge) {
  const struct {
    QDate Birth, On;
    double Age;
  } table[] = {
      {{2020, 3, 15}, {2024, 4, 10}, 4.01}, {{2020, 3, 15}, {2024, 3, 10}, 3.11},
      {{2024, 1, 15}, {2024, 2, 10}, 0.01},  // 26 days old
      {{2022, 9, 10}, {2024, 3, 9}, 1.06},  {{2022, 9, 10}, {2024, 3, 10}, 1.06}, {{2022, 9, 10}, {2024, 3, 11}, 1.06},
      {{2020, 3, 10}, {2024, 3, 9}, 3.11},  {{2020, 3, 10}, {2024, 3, 10}, 4.00}, {{2020, 3, 10}, {2024, 3, 11}, 4.00},
      {{2004, 2, 29}, {2005, 2, 28}, 0.11}, {{2004, 2, 29}, {2005, 3, 1}, 1.01},  {{2004, 2, 29}, {2008, 2, 28}, 3.11},
      {{2004, 2, 29}, {2008, 2, 29}, 4.00}, {{2004, 2, 29}, {2008, 3, 1}, 4.01},  {{2023, 1, 31}, {2023, 2, 28}, 0.01},
      {{2024, 1, 31}, {2024, 2, 29}, 0.01}, {{2023, 12, 31}, {2024, 1, 1}, 0.01}, {{2024, 3, 10}, {2024, 3, 10}, 0.00},
      {{2023, 5, 15}, {2024, 5, 14}, 0.11},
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
