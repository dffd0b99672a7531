/*
 * Runs the text conversions for numbers, dates and times through one table of good and bad input.
 * A row expects either a value or the message of an EConvertError, and the loop at the end checks
 * whichever of the two comes out.
 */
#include "ConvText.h"
#include "Exceptions.h"

#include <functional>
#include <gtest/gtest.h>

// Each conversion with good and bad input: the value, or EConvertError with
// the one Russian text of its kind.
TEST(ConvText, GoodAndBadInput) {
  struct Case {
    const char* Name;
    std::function<QString(const QString&)> Conv;
    QString Text;
    QString Value;  // the converted value as text; empty for a refusal
    QString Error;
  };
  // These wrappers turn each result back into text, so one table can hold all types. The blanks of
  // " -7 " are gone in "-7".
  const auto intConv = [](const QString& t) { return QString::number(ConvInt(t)); };
  const auto int64Conv = [](const QString& t) { return QString::number(ConvInt64(t)); };
  const auto floatConv = [](const QString& t) { return QString::number(ConvFloat(t)); };
  // The output order differs from the input order, so "5.3.2024" giving "2024-03-05" shows that
  // day and month were not swapped.
  const auto dateConv = [](const QString& t) { return ConvDate(t).toString(QStringLiteral("yyyy-MM-dd")); };
  const auto timeConv = [](const QString& t) { return ConvTime(t).toString(QStringLiteral("HH:mm:ss")); };
  // 3000000000 is above the 32-bit limit of 2147483647, so the int row refuses the same text that
  // the int64 row accepts.
  const Case cases[] = {
      {"int", intConv, "42", "42", ""},
      {"int blanks", intConv, " -7 ", "-7", ""},
      {"int letters", intConv, "12а", "", "'12а' не является целым числом"},
      {"int empty", intConv, "", "", "'' не является целым числом"},
      {"int fraction", intConv, "1.5", "", "'1.5' не является целым числом"},
      {"int too big", intConv, "3000000000", "", "'3000000000' не является целым числом"},
      {"int64", int64Conv, "3000000000", "3000000000", ""},
      {"int64 bad", int64Conv, "1; DROP", "", "'1; DROP' не является целым числом"},
      {"float", floatConv, "10.25", "10.25", ""},
      {"float comma", floatConv, "10,5", "", "'10,5' не является числом"},
      {"float empty", floatConv, "", "", "'' не является числом"},
      {"date", dateConv, "05.03.2024", "2024-03-05", ""},
      {"date short", dateConv, "5.3.2024", "2024-03-05", ""},
      {"date impossible", dateConv, "31.02.2020", "", "'31.02.2020' не является датой"},
      {"date text", dateConv, "вчера", "", "'вчера' не является датой"},
      {"time", timeConv, "09:05", "09:05:00", ""},
      {"time seconds", timeConv, "23:59:59", "23:59:59", ""},
      {"time out of range", timeConv, "24:00", "", "'24:00' не является временем"},
      {"time text", timeConv, "9ч", "", "'9ч' не является временем"},
  };
  for (const Case& c : cases) {
    try {
      const QString v = c.Conv(c.Text);
      // Reached only when nothing was thrown, so a row that expects a refusal fails here.
      EXPECT_TRUE(c.Error.isEmpty()) << c.Name << " accepted as " << v.toStdString();
      EXPECT_EQ(v, c.Value) << c.Name;
    } catch (const EConvertError& e) {
      // A good row that throws fails here, since its expected message is empty.
      EXPECT_EQ(e.Message(), c.Error) << c.Name;
    }
  }
  EXPECT_EQ(NotIntMsg(QStringLiteral("x")), QStringLiteral("'x' не является целым числом"));
  EXPECT_EQ(NotDateMsg(QStringLiteral("x")), QStringLiteral("'x' не является датой"));
}
