/*
 * Pins down two code lists: one maps a code to a list position and that position to a name, the
 * other maps a code straight to a name and copies its entries into a caller's list.
 */
#include "AppType.h"
#include "Exceptions.h"
#include "OssidConst.h"

#include <gtest/gtest.h>

TEST(OssidConst, FormatIndexAndName) {
  const TOssidFmt& fmt = OssidFmt();
  ASSERT_EQ(fmt.Lst.Count(), 6);
  struct Case {
    int code;
    int index;
  };
  // Positions don't follow codes: code 4 sits at 2, code 1 at 4; unlisted codes give -1.
  for (const Case& c : {Case{0, 0}, Case{8, 1}, Case{4, 2}, Case{5, 3}, Case{1, 4}, Case{2, 5}, Case{3, -1},
                        Case{-1, -1}})
    EXPECT_EQ(fmt.GetIndex(c.code), c.index) << c.code;
  EXPECT_EQ(fmt.GetName(1), "Д.2 ОМС высокие технологии");
  EXPECT_EQ(fmt.GetName(fmt.GetIndex(2)), "ОМС льготное зубопротезирование");
  // Valid positions are 0 to 5, so passing on GetIndex's -1 throws.
  EXPECT_THROW(fmt.GetName(6), Exception);
  EXPECT_THROW(fmt.GetName(-1), Exception);
}

TEST(OssidConst, AccountKinds) {
  const TOssidAccTp& accTp = OssidAccTp();
  struct Case {
    int code;
    const char* name;
  };
  for (const Case& c : {Case{0, "Первичный"}, Case{1, "Корректирующий"}, Case{2, "Дополнительный"},
                        Case{3, "Резервный"}, Case{7, ""}, Case{-1, ""}})
    EXPECT_EQ(accTp.GetName(c.code), QString::fromUtf8(c.name)) << c.code;

  // The receiver gets objects of its own, which it frees.
  TStringList items(true);
  // This entry must survive filling: 1 + 4 = 5, hence the i - 1 below.
  items.Add("Все");
  accTp.FillStrings(items);
  ASSERT_EQ(items.Count(), 5);
  for (int i = 1; i < items.Count(); ++i) {
    EXPECT_EQ(items.Strings(i), accTp.Lst.Strings(i - 1));
    const auto* v = dynamic_cast<TObjVar*>(items.Objects(i));
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v, accTp.Lst.Objects(i - 1));
    EXPECT_EQ(v->Value.toInt(), i - 1);
  }
}
