// The database access object: its transactions, ExecSql and the destructor.
#include "DMObj.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Tests the database access object, either the fixture's shared one from DtMdObj() or one built
// directly on a connection. It holds a read and a write transaction with a statement for each, and
// ExecSql runs on the write side, answering with a bool and leaving the error text in LastErrMsg.
// A test has to start the write transaction itself before ExecSql can succeed. CountRows then
// looks through a transaction of its own, so it counts committed rows and not pending ones.
class DtMdObjTest : public DbTest {
protected:
  int CountRows(TIBDatabase* db) {
    TIBTransaction tr;
    tr.SetDefaultDatabase(db);
    TIBSQL q;
    q.SetTransaction(&tr);
    q.SetSQL("SELECT COUNT(*) FROM GLBVAR");
    q.ExecQuery();
    // COUNT(*) without grouping yields exactly one row, even on an empty table, so no Eof check is
    // needed before reading.
    return q.Fields(0).AsInteger();
  }
};

TEST_F(DtMdObjTest, TransactionsCarryTheirParameters) {
  TDtMdObj* o = DtMdObj();
  // "nowait" makes a lock conflict an immediate error, and "rec_version" lets a reader take the
  // last committed version of a row that someone else is changing.
  EXPECT_EQ(o->IBTrRead()->Params(), QStringList({"read_committed", "rec_version", "nowait", "read"}));
  EXPECT_TRUE(o->IBTrRead()->AllowAutoStart());
  EXPECT_EQ(o->IBTrWrite()->Params(), QStringList({"read_committed", "rec_version", "nowait"}));
  EXPECT_FALSE(o->IBTrWrite()->AllowAutoStart());
  EXPECT_EQ(o->IBTrWrite()->AutoStopAction(), saNone);
  EXPECT_EQ(o->IBTrRead()->DefaultDatabase(), Db());
  EXPECT_EQ(o->IBSQLWrite()->Transaction(), o->IBTrWrite());
  EXPECT_EQ(o->IBSQLRead()->Transaction(), o->IBTrRead());
  EXPECT_FALSE(o->IBTrRead()->Active());
  EXPECT_FALSE(o->IBTrWrite()->Active());
  EXPECT_TRUE(o->LastErrMsg().isEmpty());

  // The read transaction starts by itself and refuses writes.
  o->IBSQLRead()->SetSQL("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (1, 'X')");
  try {
    o->IBSQLRead()->ExecQuery();
    FAIL() << "a read-only transaction wrote";
  } catch (const EIBError& e) {
    EXPECT_TRUE(e.Message().contains("read-only")) << e.Message().toStdString();
  }
  // The refused insert started the transaction and did not end it: a failed statement leaves it
  // open.
  EXPECT_TRUE(o->IBTrRead()->Active());
  // The write transaction never starts by itself.
  EXPECT_FALSE(o->ExecSql("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (1, 'X')"));
  EXPECT_FALSE(o->IBTrWrite()->Active());
}

TEST_F(DtMdObjTest, ExecSqlReportsFailureAndEmptiesOnSuccess) {
  TDtMdObj* o = DtMdObj();
  const QString insert = "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (1, 'K', 'v')";
  o->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(o->ExecSql(insert)) << o->LastErrMsg().toStdString();
  // The same key (1, 'K') again, inside the same uncommitted transaction.
  EXPECT_FALSE(o->ExecSql(insert));
  const QString msg = o->LastErrMsg();
  // The Russian line of the engine's error, the statement's format below it.
  EXPECT_TRUE(msg.startsWith("Нарушение защиты первичного или уникального ключа (Возможно есть записи с таким же ключем в "
                             "этой таблице)\nError: violation of PRIMARY or UNIQUE KEY constraint \"PK_GLBVAR\""))
      << msg.toStdString();
  EXPECT_TRUE(msg.endsWith(", SQL: " + insert)) << msg.toStdString();
  EXPECT_TRUE(o->IBTrWrite()->Active());  // the caller decides about the rollback
  // This also shows that the first insert outlived the failed one, because the engine undoes just
  // the failing statement. Hence the single row counted after the commit.
  EXPECT_TRUE(o->ExecSql("UPDATE GLBVAR SET GLBV_VALUE = 'w'"));
  EXPECT_TRUE(o->LastErrMsg().isEmpty());
  o->IBTrWrite()->Commit();
  EXPECT_EQ(CountRows(Db()), 1);
}

TEST_F(DtMdObjTest, DestructorRollsBackOpenWrite) {
  {
    // The inner block makes the destructor run before the rows are counted.
    TDtMdObj o(nullptr, Db());
    o.IBTrWrite()->StartTransaction();
    ASSERT_TRUE(o.ExecSql("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (1, 'LOST')"));
  }
  EXPECT_EQ(CountRows(Db()), 0);
  // A closed connection: the destructor touches no transaction.
  auto db = OpenConnection();
  auto o = std::make_unique<TDtMdObj>(nullptr, db.get());
  // The connection goes first, so the destructor meets a database that is already closed.
  db->Close();
  EXPECT_NO_THROW(o.reset());
}

TEST_F(DtMdObjTest, LockConflictFailsAtOnce) {
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (1, 'K', 'a')"});
  auto otherDb = OpenConnection();
  TDtMdObj other(nullptr, otherDb.get());
  DtMdObj()->IBTrWrite()->StartTransaction();
  other.IBTrWrite()->StartTransaction();
  ASSERT_TRUE(DtMdObj()->ExecSql("UPDATE GLBVAR SET GLBV_VALUE = 'b' WHERE GLBV_CD = 'K'"));
  QElapsedTimer t;
  t.start();
  // The first update is still uncommitted and its commit comes later on this same thread, so a
  // waiting transaction would block the test for good.
  EXPECT_FALSE(other.ExecSql("UPDATE GLBVAR SET GLBV_VALUE = 'c' WHERE GLBV_CD = 'K'"));
  EXPECT_LT(t.elapsed(), 2000);
  EXPECT_TRUE(other.LastErrMsg().startsWith("Конфликт блокировок на транзакции без ожидания (Повторите процедуру через "
                                            "некоторое время)\nError: deadlock\n-update conflicts with concurrent update"))
      << other.LastErrMsg().toStdString();
  other.IBTrWrite()->Rollback();
  DtMdObj()->IBTrWrite()->Commit();
}

}  // namespace
