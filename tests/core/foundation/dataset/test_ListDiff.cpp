// A list written as the difference from the rows read, on a real database.
#include "DMObj.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "AppHandlers.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "ListDiff.h"
#include "SqlRows.h"

namespace {

class ListDiffTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({"CREATE TABLE T_LIST (P INTEGER NOT NULL, C INTEGER NOT NULL, V VARCHAR(10), PRIMARY KEY (P, C))"});
    ExecCommitted({"INSERT INTO T_LIST VALUES (1, 1, 'a')", "INSERT INTO T_LIST VALUES (1, 2, 'b')",
                   "INSERT INTO T_LIST VALUES (1, 3, 'c')", "INSERT INTO T_LIST VALUES (2, 1, 'x')"});
  }
  // Writes now over read in a transaction of its own: the refusal's text, empty when written.
  QString Write(const std::vector<TListRow>& read, const std::vector<TListRow>& now, bool numbered = false) {
    TIBTransaction* tr = DtMdObj()->IBTrWrite();
    tr->StartTransaction();
    try {
      WriteListDiff(DtMdObj(), {"T_LIST", {"P", "C"}, {"V"}, numbered}, read, now);
      tr->Commit();
      return QString();
    } catch (const std::exception& e) {
      tr->Rollback();
      return ExceptionMessage(e);
    }
  }
  QString Stored() {
    QStringList out;
    for (int p = 1; p <= 2; ++p)
      out << ValueCommitted(QStringLiteral("SELECT LIST(C || ':' || V, ',') FROM (SELECT C, V FROM T_LIST WHERE P = %1 "
                                           "ORDER BY C)").arg(p)).toString();
    return out.join(" | ");
  }
  static TListRow Row(int c, const char* v) { return {{1, c}, {QString::fromLatin1(v)}}; }
  const std::vector<TListRow> FRead{Row(1, "a"), Row(2, "b"), Row(3, "c")};
};

}  // namespace

// Removed, changed and new rows are written; what another wrote meanwhile
// (a new row, the same new row, a change of a row left as read) and other
// parents' rows stay.
TEST_F(ListDiffTest, WritesTheDifferenceAndKeepsWhatAnotherWrote) {
  ExecCommitted({"INSERT INTO T_LIST VALUES (1, 9, 'z')", "UPDATE T_LIST SET V = 'cc' WHERE P = 1 AND C = 3"});
  EXPECT_EQ(Write(FRead, {Row(1, "a2"), Row(3, "c"), Row(4, "d"), Row(9, "z")}), QString());
  EXPECT_EQ(Stored(), "1:a2,3:cc,4:d,9:z | 1:x");
  // Nothing changed, nothing written.
  EXPECT_EQ(Write(FRead, FRead), QString());
}

// A row another changed or deleted since it was read is neither deleted nor
// changed: the write is refused. In a numbered list a new row whose number
// another took meanwhile is refused too, instead of standing aside.
TEST_F(ListDiffTest, RefusesARowChangedMeanwhile) {
  ExecCommitted({"UPDATE T_LIST SET V = 'bb' WHERE P = 1 AND C = 2", "DELETE FROM T_LIST WHERE P = 1 AND C = 1"});
  EXPECT_EQ(Write(FRead, {Row(1, "a"), Row(3, "c")}), cRowChangedByAnother);   // removes the changed 2
  EXPECT_EQ(Write(FRead, {Row(1, "a"), Row(2, "b2"), Row(3, "c")}), cRowChangedByAnother);  // changes it
  EXPECT_EQ(Write(FRead, {Row(1, "a1"), Row(2, "bb"), Row(3, "c")}), cRowChangedByAnother);  // changes the deleted 1
  EXPECT_EQ(Stored(), "2:bb,3:c | 1:x");
  ExecCommitted({"INSERT INTO T_LIST VALUES (1, 4, 'd')"});
  const std::vector<TListRow> read{Row(2, "bb"), Row(3, "c")};
  EXPECT_EQ(Write(read, {Row(2, "bb"), Row(3, "c"), Row(4, "d")}, true), cRowChangedByAnother);
  EXPECT_EQ(Write(read, {Row(2, "bb"), Row(3, "c"), Row(4, "e")}), cRowChangedByAnother);
  EXPECT_EQ(Stored(), "2:bb,3:c,4:d | 1:x");
}

// What another did meanwhile to a row this save adds or removes: a row of the
// new key with other values refuses (this user's values would be lost), with
// the same ones nothing is written; a row both removed stays removed, one
// another changed is not removed.
TEST_F(ListDiffTest, SameKeyAndRemovalsMeanwhile) {
  struct TCase {
    const char* Another;
    std::vector<TListRow> Now;
    QString Refusal;
    const char* Stored;
  };
  const TCase cases[] = {
      {"INSERT INTO T_LIST VALUES (1, 9, 'z')", {Row(1, "a"), Row(2, "b"), Row(3, "c"), Row(9, "y")}, cRowChangedByAnother,
       "1:a,2:b,3:c,9:z"},
      {"INSERT INTO T_LIST VALUES (1, 9, 'y')", {Row(1, "a"), Row(2, "b"), Row(3, "c"), Row(9, "y")}, QString(),
       "1:a,2:b,3:c,9:y"},
      {"DELETE FROM T_LIST WHERE P = 1 AND C = 2", {Row(1, "a1"), Row(3, "c")}, QString(), "1:a1,3:c"},
      {"UPDATE T_LIST SET V = 'bb' WHERE P = 1 AND C = 2", {Row(1, "a1"), Row(3, "c")}, cRowChangedByAnother,
       "1:a,2:bb,3:c"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Another);
    ExecCommitted({"DELETE FROM T_LIST WHERE P = 1", "INSERT INTO T_LIST VALUES (1, 1, 'a')",
                   "INSERT INTO T_LIST VALUES (1, 2, 'b')", "INSERT INTO T_LIST VALUES (1, 3, 'c')"});
    ExecCommitted({c.Another});
    EXPECT_EQ(Write(FRead, c.Now), c.Refusal);
    EXPECT_EQ(Stored(), QStringLiteral("%1 | 1:x").arg(QLatin1String(c.Stored)));
  }
}
