// Number and date masks, Null printing, expression values.
#include "RepFormat.h"
#include "RepText.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

TEST(RepFormatTest, MasksFormatNumbersDatesAndNullPrintsBlank) {
  struct TCase { QVariant Value; const char* Mask; const char* Expected; };
  // "#" prints nothing for a missing digit, so 0 becomes an empty text and 0.5 becomes ".50",
  // while "0" pads, so 7 becomes "0007". A percent sign multiplies by 100, and the comma groups
  // thousands with a blank.
  const TCase cases[] = {
    {1234567, "#,###", "1 234 567"},
    {0, "#,###", ""},
    {1234.5, "#,###.##", "1 234.5"},
    {1234.567, "#,###.##", "1 234.57"},
    {0.5, "#.00", ".50"},
    {12, "#.00", "12.00"},
    {0.1234, "#.00%", "12.34%"},
    {-1500.25, "#,###.00", "-1 500.25"},
    {7, "0000", "0007"},
    {QString("42.5"), "#.00", "42.50"},
    {QDate(2024, 3, 5), "dd.MM.yyyy", "05.03.2024"},
    {QDateTime(QDate(2024, 3, 5), QTime(9, 7)), "dd.MM.yyyy HH:mm", "05.03.2024 09:07"},
    {VarNull(), "#,###", ""},
    {VarNull(), "", ""},
    {QDate(2024, 3, 5), "", "05.03.2024"},
    {2.5, "", "2.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RepFormatValue(c.Value, QString::fromUtf8(c.Mask)), QString::fromUtf8(c.Expected))
        << c.Mask << " " << c.Value.toString().toStdString();
}

TEST(RepFormatTest, TagsAndLineBreaksOfTexts) {
  const auto runs = RepParseTags(QStringLiteral("  Отступ <b>жирный</b> <u><i>оба</i></u>\r\nновая\rещё"));
  // The blank between the bold and the underlined part is a run of its own, which makes five. CR
  // LF and a lone CR each become one LF.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].Text, QStringLiteral("  Отступ "));
  EXPECT_TRUE(runs[1].Bold);
  EXPECT_TRUE(runs[3].Italic && runs[3].Underline && !runs[3].Bold);
  EXPECT_EQ(runs[4].Text, QStringLiteral("\nновая\nещё"));
  // A "<" that opens no known tag stays in the text.
  EXPECT_EQ(RepPlainText(QStringLiteral("a<b>b</b>c < d")), QStringLiteral("abc < d"));
  TRepFont font;
  const auto lines = RepLayoutText(QStringLiteral("  один\r\nдва"), font, 100, true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Runs[0].Text, QStringLiteral("  один"));  // leading blanks indent
  const auto wrapped = RepLayoutText(QStringLiteral("слово слово слово слово слово слово"), font, 30, true);
  EXPECT_GT(wrapped.size(), 2u);
  // Each wrapped line has to stay at least 1 below the width of 30 that was asked for.
  for (const auto& l : wrapped) EXPECT_LE(l.Width, 29.0);
}
