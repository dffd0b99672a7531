// The retirement ages by year and the working-age rule.
#include "RetireAge.h"

#include <gtest/gtest.h>

// Pins the retirement ages year by year and the rule that compares a person's age with them.
// GetRetireAgeByYear writes both ages through its reference arguments, men first, and
// IsOlderThanWorkingAge takes the pair in that same order.
TEST(RetireAge, TheAgesByYear) {
  const struct {
    std::uint16_t year, men, women;
  } cases[] = {{0, 60, 55},    {2018, 60, 55}, {2019, 61, 56}, {2020, 61, 56}, {2023, 62, 57},
               {2024, 63, 58}, {2027, 64, 59}, {2028, 65, 60}, {2100, 65, 60}};
  for (const auto& c : cases) {
    std::uint16_t men = 0, women = 0;
    GetRetireAgeByYear(c.year, men, women);
    EXPECT_EQ(men, c.men) << c.year;
    EXPECT_EQ(women, c.women) << c.year;
  }
}

TEST(RetireAge, TheWorkingAgeRule) {
  std::uint16_t men = 0, women = 0;
  GetRetireAgeByYear(2023, men, women);
  // Reaching the retirement age already counts: in 2023 it is 57 for women and 62 for men, so a
  // woman of 57 passes and a man of 57 does not.
  EXPECT_TRUE(IsOlderThanWorkingAge(QStringLiteral("Ж"), 57, men, women));
  EXPECT_FALSE(IsOlderThanWorkingAge(QStringLiteral("М"), 57, men, women));
  EXPECT_TRUE(IsOlderThanWorkingAge(QStringLiteral("М"), 62, men, women));
  GetRetireAgeByYear(2024, men, women);
  EXPECT_FALSE(IsOlderThanWorkingAge(QStringLiteral("Ж"), 57, men, women));
  EXPECT_TRUE(IsOlderThanWorkingAge(QStringLiteral("Ж"), 58, men, women));
  // The sex must match exactly. An empty, lower-case or unknown letter gives false even at 120.
  for (const char* sex : {"", "ж", "X"}) EXPECT_FALSE(IsOlderThanWorkingAge(QString::fromUtf8(sex), 120, men, women));
}
