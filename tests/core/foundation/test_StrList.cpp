/*
 * Checks ownership, lookup and bounds of the string list by counting live objects: each counted
 * object raises the test's int when built and lowers it when destroyed, so the int shows what the
 * list freed.
 */
#include "Exceptions.h"
#include "StrList.h"

#include <gtest/gtest.h>

namespace {

// Counts how many of its kind are alive.
class TCounted : public TObject {
public:
  explicit TCounted(int& alive) : FAlive(alive) { ++FAlive; }
  ~TCounted() override { --FAlive; }
  int Tag = 0;

private:
  // Held by reference, so the int must outlive the objects counted in it; the tests declare it
  // before the list.
  int& FAlive;
};

}  // namespace

TEST(StrList, OwningListFreesItsObjects) {
  int alive = 0;
  {
    TStringList lst(true);
    for (int i = 0; i < 3; ++i) lst.AddObject(QString::number(i), new TCounted(alive));
    lst.Delete(1);
    EXPECT_EQ(alive, 2);
    // Deleting index 1 moved the item "2" down from index 2.
    EXPECT_EQ(lst.Strings(1), "2");
  }
  EXPECT_EQ(alive, 0);

  TCounted kept(alive);
  {
    TStringList borrowed;  // does not own: the object survives the list
    borrowed.AddObject("x", &kept);
    borrowed.Clear();
  }
  EXPECT_EQ(alive, 1);
}

TEST(StrList, LookupsAndBounds) {
  int alive = 0;
  TStringList lst(true);
  lst.Add("Первый");
  const int i = lst.AddObject("Второй", new TCounted(alive));
  static_cast<TCounted*>(lst.Objects(i))->Tag = 42;
  EXPECT_EQ(lst.IndexOf("второй"), 1);  // case does not matter
  EXPECT_EQ(lst.IndexOf("Третий"), -1);
  EXPECT_EQ(lst.IndexOfObject([](const TObject* o) {
              const auto* c = dynamic_cast<const TCounted*>(o);
              return c && c->Tag == 42;
            }),
            1);
  EXPECT_EQ(lst.IndexOfObject([](const TObject*) { return false; }), -1);
  // With two items the valid indexes are 0 and 1, so these are the nearest ones outside.
  for (int bad : {-1, 2}) {
    EXPECT_THROW(lst.Strings(bad), Exception) << bad;
    EXPECT_THROW(lst.Delete(bad), Exception) << bad;
  }
  try {
    lst.Objects(5);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Индекс списка вне допустимого диапазона (5)");
  }
}
