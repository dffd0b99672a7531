// A database made from the reference script, through a Firebird server on
// 127.0.0.1 (started by scripts/fbserver.sh for this test).
#include "DbConnect.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QFile>
#include <QProcess>
#include <QUuid>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port nobody listens on right now.
int FreePort() {
  // The address has port 0, so the kernel picks a free port at bind and getsockname reads it back.
  // If either call fails the result is 0.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(a);
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  // The port has to be released here, or the server could not bind to it.
  close(fd);
  return port;
}

// Starts a Firebird server for each test and stops it afterwards, with a random password and a
// port picked at run time. When the script fails or takes over 30 seconds the test is skipped, not
// failed. TearDown runs even after a skip, so started tells it whether there is a server to stop.
class ServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = DbTest::TempDir() + "/server";
    password = QUuid::createUuid().toString(QUuid::WithoutBraces);
    port = FreePort();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The script receives the password through the environment, not among its arguments.
    env.insert("FB_SERVER_PASSWORD", password);
    p.setProcessEnvironment(env);
    p.start("bash", {CORVINA_FB_SERVER_SCRIPT, "start", root, QString::number(port)});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
      GTEST_SKIP() << "No Firebird server could be started on 127.0.0.1: "
                   << p.readAllStandardError().toStdString();
    started = true;
  }
  void TearDown() override {
    if (!started) return;
    QProcess p;
    p.start("bash", {CORVINA_FB_SERVER_SCRIPT, "stop", root});
    p.waitForFinished(10000);
  }
  TIBDatabase* Connect(TIBDatabase& db, const QString& path, const QString& pass) {
    db.SetDatabaseName(QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(path));
    db.Params() = ConnectParams("SYSDBA", pass);
    db.Open();
    return &db;
  }
  QString root, password;
  int port = 0;
  bool started = false;
};

TEST_F(ServerTest, StatementThroughServerOnReferenceDatabase) {
  // A copy of its own: the server must not share a file with embedded attachments.
  const QString path = DbTest::TempDir() + "/server.fdb";
  // QFile::copy refuses to overwrite, so a file left by an earlier run has to go first.
  QFile::remove(path);
  ASSERT_TRUE(QFile::copy(DbTest::TemplatePath(), path));
  // The copy takes over the template's permissions; the database file must be writable for its
  // owner.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  {
    // The block ends the transaction and the connection before the file is removed below.
    TIBDatabase db;
    Connect(db, path, password);
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    TIBSQL q;
    q.SetTransaction(&tr);
    q.SetSQL("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (:L, :C, :V)");
    q.ParamByName("L").SetAsInteger(5);
    q.ParamByName("C").SetAsString("КОД");
    q.ParamByName("V").SetAsString("Значение");
    q.ExecQuery();
    // Read in the transaction that inserted the row, which sees its own uncommitted work.
    q.SetSQL("SELECT GLBV_VALUE, CHAR_LENGTH(GLBV_CD) FROM GLBVAR WHERE LPU_ID = 5");
    q.ExecQuery();
    EXPECT_EQ(q.Fields(0).AsString(), "Значение");
    // Three letters, though "КОД" takes six bytes in UTF-8: the server must have understood the
    // connection's character set.
    EXPECT_EQ(q.Fields(1).AsInteger(), 3);
    q.Close();
    tr.Commit();
  }
  TIBDatabase wrong;
  try {
    Connect(wrong, path, password + "x");
    FAIL() << "a wrong password was accepted";
  } catch (const EIBError& e) {
    EXPECT_TRUE(e.Message().contains("Your user name and password are not defined")) << e.Message().toStdString();
  }
  QFile::remove(path);
}

}  // namespace
