// The lock of an operation's kind on two workstations of one server: the
// second start is refused naming the holder (this workstation too), the
// release frees it, and a workstation that died frees it with its
// attachment, its run row taken over by the next holder; a holder on
// another machine is ended on request, by a user who may.
#include "AppHandlers.h"
#include "DMObj.h"
#include "DbConnect.h"
#include "DbFixture.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "OperationLock.h"
#include "RowWriteCheck.h"
#include "ServerPair.h"
#include "SqlRows.h"
#include "VarUtils.h"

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
  const QString kind = QStringLiteral("SERVICE_29"), caption = QStringLiteral("Загрузка");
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
    EXPECT_TRUE(other.Acquire(Pair.B(), QStringLiteral("SERVICE_30"), caption));
    a.Release();
    EXPECT_EQ(SqlRows(Pair.B(), QStringLiteral("SELECT COUNT(*) FROM OPERRUN WHERE OPR_KIND = 'SERVICE_29'")),
              QStringList{"0"});
    EXPECT_TRUE(b.Acquire(Pair.B(), kind, caption)) << b.RefusalText().toStdString();
  }
  // A's attachment gone while it holds the kind: B takes it, the dead run's row becomes B's.
  auto lock = std::make_unique<TOperationLock>();
  ASSERT_TRUE(lock->Acquire(Db(), kind, caption));
  const QStringList deadRun = SqlRows(Pair.B(), QStringLiteral("SELECT OPR_ATT_ID FROM OPERRUN WHERE OPR_KIND = 'SERVICE_29'"));
  Db()->Close();
  TOperationLock b;
  EXPECT_TRUE(b.Acquire(Pair.B(), kind, caption)) << b.RefusalText().toStdString();
  const QStringList run = SqlRows(Pair.B(), QStringLiteral("SELECT OPR_ATT_ID FROM OPERRUN WHERE OPR_KIND = 'SERVICE_29'"));
  EXPECT_EQ(run, SqlRows(Pair.B(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")));
  EXPECT_NE(run, deadRun);
  lock.reset();  // the dead workstation's object goes without touching the database
  // A kind whose row a database made before it lacks is added at its first start.
  ExecCommittedOn(Pair.B(), {QStringLiteral("DELETE FROM OPERLOCK WHERE OPL_KIND = 'SERVICE_0'")});
  TOperationLock first;
  EXPECT_TRUE(first.Acquire(Pair.B(), QStringLiteral("SERVICE_0"), caption));
}

// A holder on another machine (its run row names another host: a machine or
// network lost keeps its attachment for hours): B's refusal gives the run's
// start and asks whether to end it. No (to the launcher's probe, and to a
// data module's hold by name, which then raises the refusal) changes
// nothing; a user who may not end another user's attachment is told so, and
// nothing changes; Yes ends A's attachment, the engine rolls A's uncommitted
// change back, and B holds the kind.
TEST_F(OperationLockTest, AHoldersAttachmentIsEndedOnRequest) {
  ASSERT_TRUE(Pair.Start(Db(), DbPath()));
  const TOperationLockRow* row = FindOperationLock('P', 28);
  ASSERT_NE(row, nullptr);
  const QString caption = QString::fromUtf8(row->Caption);
  TOperationLock a;
  ASSERT_TRUE(a.Acquire(Db(), row->LockKind(), caption));
  ExecCommittedOn(Db(), {QStringLiteral("UPDATE OPERRUN SET OPR_HOST = 'WS-A' WHERE OPR_KIND = 'PERSON_LOAD'")});
  const qint64 attA = ValueCommittedOn(Db(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
  // A's work: a row changed, not committed.
  ExecCommittedOn(Db(), {QStringLiteral("INSERT INTO OPERLOCK (OPL_KIND) VALUES ('A_WORK')")});
  const QString version = QStringLiteral("SELECT OPL_KIND FROM OPERLOCK WHERE OPL_KIND = 'A_WORK'");
  const QString stored = QStringLiteral("A_WORK");
  TIBTransaction work;
  work.SetDefaultDatabase(Db());
  work.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  work.StartTransaction();
  {
    TFixtureWrites own;
    TIBSQL q;
    q.SetDatabase(Db());
    q.SetTransaction(&work);
    q.SetSQL(QStringLiteral("UPDATE OPERLOCK SET OPL_KIND = 'A_DONE' WHERE OPL_KIND = 'A_WORK'"));
    q.ExecQuery();
    ASSERT_EQ(q.RowsAffected(), 1);
  }
  // The row as another transaction finds it under its lock: busy while A's change stands.
  const auto reread = [&](TIBDatabase* db, QVariant& value) {
    TIBTransaction tr;
    tr.SetDefaultDatabase(db);
    tr.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
    const TRereadResult r = RereadLocked(&tr, version + QStringLiteral(" WITH LOCK"), {}, value);
    tr.Rollback();
    return r;
  };
  const auto aAlive = [&] {
    return ValueCommittedOn(Pair.B(), QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1")
                                          .arg(attA))
               .toInt() == 1;
  };
  const QString refusal = QStringLiteral("%1 уже выполняется на рабочем месте WS-A (SYSDBA)").arg(caption);
  const QString question =
      QStringLiteral("%1 с %2.\nСнять блокировку? Операция на рабочем месте WS-A будет отменена.")
          .arg(refusal, DateTimeToStr(ValueCommittedOn(Pair.B(), QStringLiteral("SELECT OPR_DT_START FROM OPERRUN WHERE "
                                                                                 "OPR_KIND = 'PERSON_LOAD'"))
                                          .toDateTime()));
  const char* const twoInOne = "workstations A and B in one process: A's lock is live while B asks";
  QVariant value;
  {
    // No, to the probe a launcher makes before its questions.
    MsgRecorder boxes(false);
    boxes.AllowBoxesUnderLock(twoInOne);
    EXPECT_TRUE(OperationLockBusy(Pair.B(), 'P', 28));
    EXPECT_EQ(boxes.Texts(), QStringList{question});
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::YesNoDefNo);
    // A data module's hold of the kind by its name asks the same, then raises the refusal.
    QString raised;
    try {
      const TOperationLockHold byName(Pair.B(), cPersonLoad);
    } catch (const std::exception& e) {
      raised = ExceptionMessage(e);
    }
    EXPECT_EQ(raised, refusal);
    EXPECT_EQ(boxes.Texts(), (QStringList{question, question}));
    EXPECT_TRUE(aAlive());
    EXPECT_EQ(reread(Pair.B(), value), TRereadResult::kBusy);
  }
  {
    // Yes, by a user who may end only his own attachments.
    ExecCommittedOn(Pair.B(), {QStringLiteral("CREATE USER CLERK PASSWORD 'clerk'"),
                               QStringLiteral("GRANT RL_REGST TO CLERK")});
    TIBDatabase clerk;
    clerk.SetDatabaseName(Pair.Entry());
    clerk.Params() = ConnectParams(QStringLiteral("CLERK"), QStringLiteral("clerk"), QStringLiteral("RL_REGST"));
    clerk.Open();
    MsgRecorder boxes(true);
    boxes.AllowBoxesUnderLock(twoInOne);
    const TOperationLockHold b(&clerk, 'P', 28);
    EXPECT_TRUE(b.Refused());
    EXPECT_EQ(boxes.Texts(), (QStringList{question, QStringLiteral("Нет прав снять блокировку; обратитесь к администратору")}));
    EXPECT_TRUE(aAlive());
    EXPECT_EQ(reread(Pair.B(), value), TRereadResult::kBusy);
    clerk.Close();
  }
  {
    // Yes.
    MsgRecorder boxes(true);
    boxes.AllowBoxesUnderLock(twoInOne);
    const TOperationLockHold b(Pair.B(), 'P', 28);
    EXPECT_FALSE(b.Refused());
    EXPECT_EQ(boxes.Texts(), QStringList{question});
    EXPECT_FALSE(aAlive());
    ASSERT_EQ(reread(Pair.B(), value), TRereadResult::kLocked);
    EXPECT_EQ(value.toString(), stored);
    EXPECT_EQ(SqlRows(Pair.B(), QStringLiteral("SELECT OPR_ATT_ID, OPR_CAPTION FROM OPERRUN")),
              SqlRows(Pair.B(), QStringLiteral("SELECT CURRENT_CONNECTION, '%1' FROM RDB$DATABASE").arg(caption)));
  }
}

}  // namespace
