/*
 * Runs the layout checker over pages built by hand, with no template or report object involved.
 * Each case turns a short list of objects into one prepared page, passes it to RepLayoutFaults and
 * compares the whole list of fault strings, so a surplus fault fails a case just as a missing one
 * does. A final check puts an empty page in front to show that faults count pages from 1. The
 * expected strings repeat the checker's wording exactly and have to change together with it.
 */
#include "RepLayoutCheck.h"

#include "RepText.h"

#include <gtest/gtest.h>

namespace {

// Size, Wrap and Unfit may be left out of a case; they are filled by position, so setting Unfit
// means spelling out the two before it.
struct TObj {
  const char* Name;
  QRectF Rect;
  const char* Text;
  double Size = 8;
  bool Wrap = true;
  bool Unfit = false;
};

// Keeps the objects in list order. Texts are read as UTF-8 because they hold Cyrillic; names must
// stay within Latin-1.
TRepPreparedPages OnePage(const std::vector<TObj>& objs) {
  TRepPreparedPage page;
  for (const TObj& t : objs) {
    TRepPreparedObj o;
    o.Name = QString::fromLatin1(t.Name);
    o.Rect = t.Rect;
    o.Text = QString::fromUtf8(t.Text);
    o.Font.Size = t.Size;
    o.WordWrap = t.Wrap;
    o.Unfit = t.Unfit;
    page.Objects.push_back(o);
  }
  return {page};
}

}  // namespace

// Each fault of a hand-made page is named with its report, page, object and
// value; a sound page, texts side by side in one row and texts that touch by
// less than the slack give none.
TEST(RepLayoutCheckTest, NamesEveryFaultOfAPage) {
  struct TCase {
    const char* What;
    std::vector<TObj> Objs;
    QStringList Faults;
  };
  // In the faulty overlap the boxes share 15 - 12 = 3 mm down, in the tolerated one 15 - 14.85 =
  // 0.15 mm. An overlap is reported once, under the object listed first.
  const TCase cases[] = {
      {"a sound row of cells",
       {{"memName", {10, 10, 40, 5}, "Иванов Иван Петрович"},
        {"memSum", {50, 10, 20, 5}, "1 234 567.89"},
        {"memFrame", {10, 10, 60, 5}, " "}},
       {}},
      {"three lines in a box of one",
       {{"memName", {10, 10, 20, 5}, "Римского-Корсакова-Константинопольская"}},
       {"R.fr3: страница 1, объект memName: строка за рамкой: Римского-Корсакова-Константинопольская"}},
      {"a wide line without word wrap",
       {{"memCode", {10, 10, 10, 5}, "S00, S10, S20, S30", 8, false}},
       {"R.fr3: страница 1, объект memCode: строка за рамкой: S00, S10, S20, S30"}},
      {"a figure broken by characters (a comma after it makes it no word of its own)",
       {{"memSum", {10, 10, 10, 20}, "1 234 567.89,"}},
       {"R.fr3: страница 1, объект memSum: число разорвано: 1 234 567.89,"}},
      {"figures on lines of their own",
       {{"memSum", {10, 10, 12, 20}, "Итого: 1 234.50 и 2 000"}},
       {}},
      {"an unfit figure",
       {{"memSum", {10, 10, 10, 5}, "999 999 999.99", 5, true, true}},
       {"R.fr3: страница 1, объект memSum: не поместилось: 999 999 999.99"}},
      {"a text printed over another",
       {{"memPat", {10, 10, 60, 5}, "Петров"}, {"memPeriod", {10, 12, 60, 5}, "за период"}},
       {"R.fr3: страница 1, объект memPat: наложение с memPeriod: Петров"}},
      {"boxes overlapping by 0.15 mm down",
       {{"memPat", {10, 10, 60, 5}, "Петров"}, {"memPeriod", {10, 14.85, 60, 5}, "за период"}},
       {}},
      {"boxes overlapping, their lines apart",
       {{"memLeft", {10, 10, 40, 5}, "Петров"}, {"memRight", {20, 10, 40, 5}, "Иванов", 8}},
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TRepPreparedPages pages = OnePage(c.Objs);
    // The right-hand text of the last case stands at the right of its box.
    for (TRepPreparedObj& o : pages[0].Objects)
      if (o.Name == QLatin1String("memRight")) o.HAlign = TRepHAlign::Right;
    EXPECT_EQ(RepLayoutFaults(QStringLiteral("R.fr3"), pages), c.Faults);
  }
  // A second page is named as such.
  TRepPreparedPages two = OnePage({{"memSum", {10, 10, 10, 5}, "999 999 999.99", 5, true, true}});
  two.insert(two.begin(), TRepPreparedPage());
  EXPECT_EQ(RepLayoutFaults(QStringLiteral("R.fr3"), two),
            QStringList{QStringLiteral("R.fr3: страница 2, объект memSum: не поместилось: 999 999 999.99")});
}
