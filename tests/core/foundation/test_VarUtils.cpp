/*
 * Pins down how variant values compare, turn into text and are read back. The parsers return an
 * optional that is empty on bad input, so refusals are checked through has_value(). Text keeps a
 * decimal point and day.month.year order whatever the C locale, which one test switches for the
 * whole process and then sets back to "C".
 */
#include "VarUtils.h"

#include <gtest/gtest.h>
#include <clocale>

TEST(VarUtils, NullAndUnassignedAreDifferent) {
  EXPECT_TRUE(VarIsEmpty(Unassigned()));
  EXPECT_FALSE(VarIsNull(Unassigned()));
  EXPECT_TRUE(VarIsNull(VarNull()));
  EXPECT_FALSE(VarIsEmpty(VarNull()));
  EXPECT_TRUE(VarIsClear(VarNull()));
  EXPECT_TRUE(VarIsClear(Unassigned()));
  // An empty text is a value, not Null.
  EXPECT_FALSE(VarIsClear(QVariant(QString())));
  EXPECT_TRUE(VarSame(VarNull(), VarNull()));
  EXPECT_FALSE(VarSame(VarNull(), Unassigned()));
  EXPECT_FALSE(VarSame(VarNull(), QVariant(0)));
  // Numbers compare by value across types: int 2 is the same as double 2.0.
  EXPECT_TRUE(VarSame(QVariant(2), QVariant(2.0)));
}

TEST(VarUtils, TextFollowsProcessFormatsUnderAnyLocale) {
  // setlocale changes nothing when the system lacks the locale, so the second pass then just
  // repeats the first under "C".
  for (const char* loc : {"C", "ru_RU.UTF-8"}) {
    std::setlocale(LC_ALL, loc);
    EXPECT_EQ(VarToStr(QVariant(1234.5)), "1234.5") << loc;
    EXPECT_EQ(VarToStr(QVariant(QDate(2024, 3, 5))), "05.03.2024") << loc;
    EXPECT_EQ(VarToStr(QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)))), "05.03.2024 07:08:09");
    // A time of exactly midnight is left out of the text.
    EXPECT_EQ(VarToStr(QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)))), "05.03.2024");
    EXPECT_EQ(StrToFloat("12.25").value(), 12.25) << loc;
    EXPECT_FALSE(StrToFloat("12,25").has_value()) << loc;
  }
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(VarToStr(VarNull()), "");
  EXPECT_EQ(VarToStr(QVariant(true)), "True");
  // The sum as a double is 0.30000000000000004; the text drops that binary rounding tail.
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStr(1e20), "1E20");
  EXPECT_EQ(FloatToStr(-2.5e-7), "-2.5E-7");
}

TEST(VarUtils, ParsingRejectsBadInput) {
  struct Case {
    const char* text;
    bool ok;
  };
  // 1e400 is well formed but beyond the largest double, about 1.8e308, so it is refused and not
  // read as infinity.
  for (const Case& c : {Case{"", false}, Case{"   ", false}, Case{"1.2.3", false}, Case{"abc", false},
                        Case{"1e400", false}, Case{"-0.5", true}, Case{" 7 ", true}, Case{".5", true}})
    EXPECT_EQ(StrToFloat(c.text).has_value(), c.ok) << c.text;

  EXPECT_EQ(StrToInt("42").value(), 42);
  EXPECT_FALSE(StrToInt("4 2").has_value());
  EXPECT_FALSE(StrToInt("99999999999").has_value());
  EXPECT_FALSE(StrToInt(QString(5000, QLatin1Char('9'))).has_value());

  EXPECT_EQ(StrToDate("5.3.2024").value(), QDate(2024, 3, 5));
  EXPECT_EQ(StrToDate("29.02.2024").value(), QDate(2024, 2, 29));
  // 2023 is not a leap year, and a two-digit year is refused, with no century assumed.
  for (const char* bad : {"", "  .  .    ", "29.02.2023", "32.01.2024", "01/02/2024", "1.1.24", "x"})
    EXPECT_FALSE(StrToDate(bad).has_value()) << bad;
  EXPECT_EQ(StrToDateTime("05.03.2024 7:08").value(), QDateTime(QDate(2024, 3, 5), QTime(7, 8)));
  EXPECT_FALSE(StrToDateTime("05.03.2024 25:00").has_value());
}

TEST(VarUtils, Conversions) {
  EXPECT_EQ(VarToInt(QVariant("15")).value(), 15);
  EXPECT_FALSE(VarToInt(QVariant("1x")).has_value());
  EXPECT_FALSE(VarToInt(VarNull()).has_value());
  EXPECT_EQ(VarToIntDef(Unassigned(), -1), -1);
  EXPECT_EQ(VarToFloat(QVariant(3)).value(), 3.0);
  EXPECT_EQ(VarToDate(QVariant("01.02.2020")).value(), QDate(2020, 2, 1));
}
