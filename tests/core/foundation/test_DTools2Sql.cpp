/*
 * Checks the helpers that turn variants and comma-separated text into pieces of SQL, and the pair
 * that moves text into a TStringList and back. Each table row pairs an input with the exact text
 * expected, so a change in quoting or spacing fails a row. Refused input is expected to raise
 * EConvertError, and the id list test compares the message too.
 */
#include "DTools2Sql.h"

#include "Exceptions.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {

// The third value is a date-time at 00:00:00, which must print like the pure date.
const QVariant kDate(QDate(2024, 3, 5));
const QVariant kDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
const QVariant kMidnight(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));

}  // namespace

TEST(DTools2Sql, LiteralBuilders) {
  struct Case {
    const char* what;
    QVariant value;
    const char* valueOrNull;
    const char* quotedOrNull;
    const char* eqValue;
    const char* eqQuoted;
  };
  // After "= " the eq columns repeat the other two, except for Null, since "= NULL" is never true
  // in SQL. The unquoted form trims numeric text, while the quoted one keeps its blanks and drops
  // the time of a date. The sum 0.1 + 0.2 is stored as 0.30000000000000004, so its row checks that
  // the noise digits are cut.
  const std::vector<Case> cases = {
      {"Null", VarNull(), "NULL", "NULL", "IS NULL", "IS NULL"},
      {"integer", QVariant(15), "15", "'15'", "= 15", "= '15'"},
      {"negative 64-bit", QVariant(qint64(-9000000000)), "-9000000000", "'-9000000000'", "= -9000000000",
       "= '-9000000000'"},
      {"float", QVariant(1234.5), "1234.5", "'1234.5'", "= 1234.5", "= '1234.5'"},
      {"small float", QVariant(0.1 + 0.2), "0.3", "'0.3'", "= 0.3", "= '0.3'"},
      {"number as text", QVariant(QStringLiteral(" 42 ")), "42", "' 42 '", "= 42", "= ' 42 '"},
      {"text", QVariant(QStringLiteral("ABC")), "'ABC'", "'ABC'", "= 'ABC'", "= 'ABC'"},
      {"quote doubled", QVariant(QStringLiteral("O'Hara")), "'O''Hara'", "'O''Hara'", "= 'O''Hara'",
       "= 'O''Hara'"},
      {"injection stays a literal", QVariant(QStringLiteral("1 OR 1=1")), "'1 OR 1=1'", "'1 OR 1=1'",
       "= '1 OR 1=1'", "= '1 OR 1=1'"},
      {"closing quote", QVariant(QStringLiteral("x'); DELETE FROM PERSON; --")), "'x''); DELETE FROM PERSON; --'",
       "'x''); DELETE FROM PERSON; --'", "= 'x''); DELETE FROM PERSON; --'", "= 'x''); DELETE FROM PERSON; --'"},
      {"empty text", QVariant(QString()), "''", "''", "= ''", "= ''"},
      {"date", kDate, "05.03.2024", "'05.03.2024'", "= 05.03.2024", "= '05.03.2024'"},
      {"date and time", kDateTime, "05.03.2024 14:30:00", "'05.03.2024'", "= 05.03.2024 14:30:00",
       "= '05.03.2024'"},
      {"date at midnight", kMidnight, "05.03.2024", "'05.03.2024'", "= 05.03.2024", "= '05.03.2024'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SqlValueOrNull(c.value), QString::fromUtf8(c.valueOrNull)) << c.what;
    EXPECT_EQ(SqlQuotedOrNull(c.value), QString::fromUtf8(c.quotedOrNull)) << c.what;
    EXPECT_EQ(SqlEqValueOrIsNull(c.value), QString::fromUtf8(c.eqValue)) << c.what;
    EXPECT_EQ(SqlEqQuotedOrIsNull(c.value), QString::fromUtf8(c.eqQuoted)) << c.what;
  }
  // NaN has no literal to compare with, so it stands outside the table.
  EXPECT_THROW(SqlValueOrNull(QVariant(std::nan(""))), EConvertError);
}

TEST(DTools2Sql, TextHelpers) {
  EXPECT_EQ(SqlEscapeQuotes("it's 'x'"), "it''s ''x''");
  EXPECT_EQ(SqlEscapeQuotes("no quotes; --"), "no quotes; --");
  EXPECT_EQ(VarToStrNullEmpty(VarNull()), "");
  EXPECT_EQ(VarToStrNullEmpty(QVariant(2.5)), "2.5");
}

TEST(DTools2Sql, QuotedListBuilders) {
  // The builders differ at the edges. Empty text gives one quoted empty item in list and nothing
  // in the others; "1,2," keeps its last empty item only in list; "  7  ", having no comma, keeps
  // its blanks only in orEmpty.
  struct Case {
    const char* text;
    const char* list;
    const char* orEmpty;
    const char* split;
  };
  for (const Case& c : {Case{"", "''", "", ""},
                        Case{"1, 2,3", "'1', '2', '3'", "'1', '2', '3'", "'1', '2', '3'"},
                        Case{"1,2,", "'1', '2', ''", "'1', '2'", "'1', '2'"},
                        Case{"  7  ", "'7'", "'  7  '", "'7'"},
                        Case{"   ", "''", "'   '", "''"},
                        Case{"a,,b", "'a', '', 'b'", "'a', '', 'b'", "'a', '', 'b'"},
                        Case{"O'Hara, x", "'O''Hara', 'x'", "'O''Hara', 'x'", "'O''Hara', 'x'"},
                        Case{"1') OR ('1'='1", "'1'') OR (''1''=''1'", "'1'') OR (''1''=''1'",
                             "'1'') OR (''1''=''1'"}}) {
    EXPECT_EQ(CsvToQuotedList(c.text), QString::fromUtf8(c.list)) << c.text;
    EXPECT_EQ(CsvToQuotedListOrEmpty(c.text), QString::fromUtf8(c.orEmpty)) << c.text;
    EXPECT_EQ(CsvToQuotedListSplit(c.text), QString::fromUtf8(c.split)) << c.text;
  }
}

TEST(DTools2Sql, IdListAcceptsOnlyIntegers) {
  struct Good {
    const char* text;
    const char* list;
  };
  // Items are printed back from the parsed number, so " 007 " comes out as 7 and +5 as 5.
  for (const Good& c : {Good{"1, 2,3", "1, 2, 3"}, Good{"-1", "-1"}, Good{" 007 ", "7"}, Good{"+5,6", "5, 6"}})
    EXPECT_EQ(CsvToIdList(c.text), c.list) << c.text;

  struct Bad {
    const char* text;
    const char* item;  // the item the message names
  };
  // Splitting at commas comes before parsing, so the first message names "2; DROP TABLE X" whole.
  // The twenty nines exceed 64 bits.
  for (const Bad& c : {Bad{"1, 2; DROP TABLE X", "2; DROP TABLE X"}, Bad{"a", "a"}, Bad{"1,,2", ""},
                       Bad{"1,2,", ""}, Bad{"1.5", "1.5"}, Bad{"1 2", "1 2"}, Bad{"0x10", "0x10"},
                       Bad{"99999999999999999999", "99999999999999999999"}, Bad{"-", "-"}}) {
    try {
      CsvToIdList(c.text);
      // Reached only when nothing was thrown; the failure is not fatal, so later rows still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Неверный идентификатор в списке: \"%1\"").arg(c.item)) << c.text;
    }
  }
  for (const char* empty : {"", "   "}) {
    try {
      CsvToIdList(empty);
      ADD_FAILURE() << "accepted an empty list";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Пустой список идентификаторов");
    }
  }
}

TEST(DTools2Sql, TextToStringsAndBack) {
  struct Case {
    const char* text;
    QChar separator;
    std::vector<QString> items;
    const char* joined;
  };
  // The trip is not an identity: "a, b," gives a and b, which join to "a, b". Empty text gives no
  // items, blanks give one empty item, and both join to "".
  for (const Case& c : {Case{"", ',', {}, ""},
                        Case{"a, b,", ',', {"a", "b"}, "a, b"},
                        Case{"a,,b", ',', {"a", "", "b"}, "a, , b"},
                        Case{"   ", ',', {""}, ""},
                        Case{" x ", ',', {"x"}, "x"},
                        Case{"1;2 ; 3", ';', {"1", "2", "3"}, "1; 2; 3"}}) {
    TStringList lst;
    // The leftover item shows that TextToStrings replaces the list contents.
    lst.Add("old");
    TextToStrings(c.text, lst, c.separator);
    std::vector<QString> items;
    for (int i = 0; i < lst.Count(); ++i) items.push_back(lst.Strings(i));
    EXPECT_EQ(items, c.items) << c.text;
    EXPECT_EQ(StringsToText(lst, c.separator), c.joined) << c.text;
  }
}
