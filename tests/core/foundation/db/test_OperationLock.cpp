// The lock of an operation's kind on two workstations of one server: the
// second start is refused naming the holder (this workstation too), the
// release frees it, and a workstation that died frees it with its
// attachment, its run row taken over by the next holder.
#include "DMObj.h"
#include "DbFixture.h"
#include "IBDatabase.h"
#include "OperationLock.h"
#include "ServerPair.h"
#include "SqlRows.h"

#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

class OperationLockTest : public DbTest {
protected:
  void TearDown() override {
    Pair.Stop();
    DbTest::TearDown();
  }
  TServerPair Pair;
};

TEST_F(OperationLockTest, ASecondStartIsRefusedUntilTheHolderLetsGoOrDies) {
  ASSERT_TRUE(Pair.Start(Db(), DbPath()));
  const QString kind = QStringLiteral("SERVICE_28"), caption = QStringLiteral("Загрузка");
  const QString byA = QStringLiteral("Загрузка уже выполняется на рабочем месте %1 (SYSDBA)").arg(QSysInfo::machineHostName());
  {
    TOperationLock a, again, b;
    ASSERT_TRUE(a.Acquire(Db(), kind, caption));
    EXPECT_FALSE(b.Acquire(Pair.B(), kind, caption));
    EXPECT_EQ(b.RefusalText(), byA);
    // A second start on the holder's own workstation.
    EXPECT_FALSE(again.Acquire(Db(), kind, caption));
    EXPECT_EQ(again.RefusalText(), QStringLiteral("Загрузка уже выполняется на этом рабочем месте"));
    // Another kind is free.
    TOperationLock other;
    EXPECT_TRUE(other.Acquire(Pair.B(), QStringLiteral("SERVICE_27"), caption));
    a.Release();
    EXPECT_EQ(SqlRows(Pair.B(), QStringLiteral("SELECT COUNT(*) FROM OPERRUN WHERE OPR_KIND = 'SERVICE_28'")),
              QStringList{"0"});
    EXPECT_TRUE(b.Acquire(Pair.B(), kind, caption)) << b.RefusalText().toStdString();
  }
  // A's attachment gone while it holds the kind: B takes it, the dead run's row becomes B's.
  auto lock = std::make_unique<TOperationLock>();
  ASSERT_TRUE(lock->Acquire(Db(), kind, caption));
  const QStringList deadRun = SqlRows(Pair.B(), QStringLiteral("SELECT OPR_ATT_ID FROM OPERRUN WHERE OPR_KIND = 'SERVICE_28'"));
  Db()->Close();
  TOperationLock b;
  EXPECT_TRUE(b.Acquire(Pair.B(), kind, caption)) << b.RefusalText().toStdString();
  const QStringList run = SqlRows(Pair.B(), QStringLiteral("SELECT OPR_ATT_ID FROM OPERRUN WHERE OPR_KIND = 'SERVICE_28'"));
  EXPECT_EQ(run, SqlRows(Pair.B(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")));
  EXPECT_NE(run, deadRun);
  lock.reset();  // the dead workstation's object goes without touching the database
  // A kind whose row a database made before it lacks is added at its first start.
  ExecCommittedOn(Pair.B(), {QStringLiteral("DELETE FROM OPERLOCK WHERE OPL_KIND = 'SERVICE_0'")});
  TOperationLock first;
  EXPECT_TRUE(first.Acquire(Pair.B(), QStringLiteral("SERVICE_0"), caption));
}

}  // namespace
