// The error translator against the errors the server really raises.
#include "DTools2Err.h"

#include "DMObj.h"
#include "DbFixture.h"
#include "EngineError.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The checks here compare just the first line of the box, the explanation. The advice and the
// server's own text stand on later lines, so a change in the server's wording does not touch these
// expectations.
class DbErrorTest : public DbTest {
protected:
  // Runs the statement in a no-wait transaction of its own and returns the
  // first line of the box ShowExceptionMsg would show for its error.
  static QString Explained(TIBDatabase* db, const QString& sql, TIBTransaction* trIn = nullptr) {
    // An empty optional means the statement ran. It becomes a text of its own, so a test can
    // expect success through the same call it uses for failures.
    const std::optional<EIBError> e = EngineErrorOf(db, sql, trIn);
    if (!e) return QStringLiteral("(no error)");
    const QString box = TranslateErrorMsg(nullptr, &*e, {}).BoxText;
    if (qEnvironmentVariableIsSet("SHOW_DB_ERRORS")) qInfo("%s", qPrintable(e->Message()));
    return box.section(QLatin1Char('\n'), 0, 0);
  }
};

// The two spaces after the colon belong to the box text; the comparisons are exact.
const QString cPrefix = QStringLiteral("Ошибка:  ");

}  // namespace

TEST_F(DbErrorTest, KeysAndDuplicates) {
  ExecCommitted({QStringLiteral("CREATE TABLE T_PARENT (ID INTEGER NOT NULL PRIMARY KEY, CD VARCHAR(10))"),
                 QStringLiteral("CREATE UNIQUE INDEX T_PARENT_CD ON T_PARENT (CD)"),
                 QStringLiteral("CREATE TABLE T_CHILD (ID INTEGER NOT NULL PRIMARY KEY, "
                                "PARENT_ID INTEGER REFERENCES T_PARENT (ID))")});
  // Parent 1 is referenced by child 1, and GLBVAR holds the pair (-1, 'MM'). The four failures
  // below rest on these rows.
  ExecCommitted({QStringLiteral("INSERT INTO T_PARENT VALUES (1, 'A')"),
                 QStringLiteral("INSERT INTO T_CHILD VALUES (1, 1)"),
                 QStringLiteral("INSERT INTO GLBVAR VALUES (-1, 'MM', '1')")});
  // ID 2 is free, so only the index on CD is hit. A unique index without a constraint has its own
  // server error, hence a text different from the next check.
  EXPECT_EQ(Explained(Db(), QStringLiteral("INSERT INTO T_PARENT VALUES (2, 'A')")),
            cPrefix + QStringLiteral("Попытка записать дублируемое значение"));
  EXPECT_EQ(Explained(Db(), QStringLiteral("INSERT INTO GLBVAR VALUES (-1, 'MM', '2')")),
            cPrefix + QStringLiteral("Нарушение защиты первичного или уникального ключа"));
  // Both directions of the foreign key give one explanation: here parent 7 does not exist, and in
  // the delete below child 1 still points to parent 1.
  EXPECT_EQ(Explained(Db(), QStringLiteral("INSERT INTO T_CHILD VALUES (2, 7)")),
            cPrefix + QStringLiteral("Нарушение защиты вторичного ключа"));
  EXPECT_EQ(Explained(Db(), QStringLiteral("DELETE FROM T_PARENT")),
            cPrefix + QStringLiteral("Нарушение защиты вторичного ключа"));
}

TEST_F(DbErrorTest, LockConflictBetweenTwoAttachments) {
  ExecCommitted({QStringLiteral("INSERT INTO GLBVAR VALUES (-1, 'MM', '1')")});
  auto other = OpenConnection();
  // Passed in from outside, this transaction stays open after the call, so its uncommitted update
  // goes on holding the row while the main connection tries the same one.
  TIBTransaction holder;
  holder.SetDefaultDatabase(other.get());
  holder.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  ASSERT_EQ(Explained(other.get(), QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '2' WHERE GLBV_CD = 'MM'"), &holder),
            QStringLiteral("(no error)"));
  EXPECT_EQ(Explained(Db(), QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '3' WHERE GLBV_CD = 'MM'")),
            cPrefix + QStringLiteral("Конфликт блокировок на транзакции без ожидания"));
  holder.Rollback();
}

TEST_F(DbErrorTest, MissingPermissionsUnderARole) {
  ExecCommitted({QStringLiteral("CREATE ROLE RL_TESTPRM"),
                 QStringLiteral("CREATE TABLE T_DATA (ID INTEGER)"),
                 QStringLiteral("CREATE PROCEDURE P_DATA RETURNS (N INTEGER) AS BEGIN N = 1; SUSPEND; END")});
  // The role may only read T_DATA. It has no right to write there, to read GLBVAR or to run
  // P_DATA, and each refusal below uses one of these gaps.
  ExecCommitted({QStringLiteral("GRANT SELECT ON T_DATA TO RL_TESTPRM"),
                 QStringLiteral("GRANT RL_TESTPRM TO USER1")});
  // The role must be named at connect: the grant does not make it a default role, so a plain login
  // would not have its rights.
  auto user = OpenConnection(QStringLiteral("USER1"), QStringLiteral("RL_TESTPRM"));
  const QString ask = QStringLiteral("(Обратитесь к администратору базы данных)");
  // Success here proves that the role is active, so the refusals that follow come from the kind of
  // access and not from a login without rights.
  EXPECT_EQ(Explained(user.get(), QStringLiteral("SELECT ID FROM T_DATA")), QStringLiteral("(no error)"));
  EXPECT_EQ(Explained(user.get(), QStringLiteral("INSERT INTO T_DATA VALUES (1)")),
            cPrefix + QStringLiteral("У Вас нет необходимого доступа на добавление/запись данных"));
  EXPECT_EQ(Explained(user.get(), QStringLiteral("UPDATE T_DATA SET ID = 2")),
            cPrefix + QStringLiteral("У Вас нет необходимого доступа на изменение/запись данных"));
  EXPECT_EQ(Explained(user.get(), QStringLiteral("DELETE FROM T_DATA")),
            cPrefix + QStringLiteral("У Вас нет необходимого доступа на удаление/запись данных"));
  EXPECT_EQ(Explained(user.get(), QStringLiteral("SELECT GLBV_CD FROM GLBVAR")),
            cPrefix + QStringLiteral("У Вас нет необходимого доступа на чтение данных"));
  EXPECT_EQ(Explained(user.get(), QStringLiteral("SELECT N FROM P_DATA")),
            cPrefix + QStringLiteral("У Вас нет необходимого доступа к PROCEDURE P_DATA"));
  // The same server text handed over as a bare text is shown untranslated.
  try {
    TIBTransaction tr;
    tr.SetDefaultDatabase(user.get());
    TIBSQL q;
    q.SetTransaction(&tr);
    q.SetSQL(QStringLiteral("DELETE FROM T_DATA"));
    q.ExecQuery();
    // Reached only if the delete is allowed; without it the test would pass with no error to
    // check.
    FAIL() << "no error";
  } catch (const EIBError& e) {
    EXPECT_EQ(TranslateErrorMsg(nullptr, nullptr, e.Message()).BoxText, cPrefix + e.Message());
    // With the exception itself the translator knows the row and adds its advice; the bare text
    // above gets the prefix and nothing more.
    EXPECT_NE(TranslateErrorMsg(nullptr, &e, {}).BoxText.indexOf(ask), -1);
  }
}
