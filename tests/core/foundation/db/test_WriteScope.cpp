// The write scope on the shared write transaction: owning an idle one
// (commit, or rollback when left without it), using the caller's active one
// (commit and rollback left to the caller, also on a failure), and refusing
// the caller's.
#include "DMObj.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBTransaction.h"
#include "WriteScope.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class WriteScopeTest : public DbTest {
protected:
  TIBTransaction* Tr() const { return DtMdObj()->IBTrWrite(); }
  void Write(const char* code) {
    ASSERT_TRUE(DtMdObj()->ExecSql(QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (1, '%1')").arg(code)))
        << DtMdObj()->LastErrMsg().toStdString();
  }
  // The codes committed, in order.
  QString Stored() const {
    return ValueCommitted("SELECT COALESCE(LIST(GLBV_CD, ','), '') FROM (SELECT GLBV_CD FROM GLBVAR ORDER BY GLBV_CD)")
        .toString();
  }
  // Runs work in a scope and raises afterwards, as a failing routine does.
  void FailIn(TWriteScope::TPolicy policy, const char* code, bool& owned) {
    try {
      TWriteScope scope(Tr(), policy);
      owned = scope.Owns();
      Write(code);
      throw std::runtime_error("failure");
    } catch (const std::runtime_error&) {
    }
  }
};

TEST_F(WriteScopeTest, OwnsAnIdleTransaction) {
  {
    TWriteScope scope(Tr());
    EXPECT_TRUE(scope.Owns());
    EXPECT_TRUE(Tr()->InTransaction());
    Write("A");
    scope.Commit();
    EXPECT_FALSE(Tr()->InTransaction());
  }
  EXPECT_EQ(Stored(), "A");

  // Left without a commit (a failure): rolled back, idle again.
  bool owned = false;
  FailIn(TWriteScope::UseCallers, "B", owned);
  EXPECT_TRUE(owned);
  EXPECT_FALSE(Tr()->InTransaction());
  EXPECT_EQ(Stored(), "A");

  // Rolled back at once on request.
  TWriteScope scope(Tr());
  Write("C");
  scope.Rollback();
  EXPECT_FALSE(Tr()->InTransaction());
  EXPECT_EQ(Stored(), "A");
}

TEST_F(WriteScopeTest, UsesTheCallersAndLeavesItsEndToTheCaller) {
  Tr()->StartTransaction();
  Write("A");
  {
    TWriteScope scope(Tr());
    EXPECT_FALSE(scope.Owns());
    Write("B");
    scope.Commit();
    scope.Rollback();
    EXPECT_TRUE(Tr()->InTransaction());  // neither committed nor rolled back
  }
  EXPECT_TRUE(Tr()->InTransaction());
  EXPECT_EQ(Stored(), "");
  Tr()->Commit();
  EXPECT_EQ(Stored(), "A,B");

  // A failure inside leaves the caller's transaction, with its own rows and
  // the scope's, to the caller's rollback.
  Tr()->StartTransaction();
  Write("C");
  bool owned = true;
  FailIn(TWriteScope::UseCallers, "D", owned);
  EXPECT_FALSE(owned);
  ASSERT_TRUE(Tr()->InTransaction());
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM GLBVAR").toInt(), 2);
  Tr()->Rollback();
  EXPECT_EQ(Stored(), "A,B");
}

TEST_F(WriteScopeTest, RefuseCallersRefusesAnActiveTransactionOnly) {
  Tr()->StartTransaction();
  Write("A");
  try {
    TWriteScope scope(Tr(), TWriteScope::RefuseCallers);
    FAIL() << "the caller's transaction was taken";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Есть несохраненные изменения в другой операции. Сохраните или отмените их и повторите действие.");
  }
  ASSERT_TRUE(Tr()->InTransaction());  // the caller's, untouched
  Tr()->Commit();
  EXPECT_EQ(Stored(), "A");

  // Idle: owned as without the policy, also on a failure.
  {
    TWriteScope scope(Tr(), TWriteScope::RefuseCallers);
    EXPECT_TRUE(scope.Owns());
    Write("B");
    scope.Commit();
  }
  bool owned = false;
  FailIn(TWriteScope::RefuseCallers, "C", owned);
  EXPECT_TRUE(owned);
  EXPECT_FALSE(Tr()->InTransaction());
  EXPECT_EQ(Stored(), "A,B");
}

}  // namespace
