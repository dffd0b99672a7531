// The database-creation program: a file from the reference script, the
// password from the standard input, errors with the failing script line.
#include "DbConnect.h"
#include "DbFixture.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the database-creation program as a child process and judges it by its exit code, its error
// output and the file it leaves. RunDbCreate feeds the standard input, waits up to a minute and
// returns the exit code, or -1 after a crash. The tests expect 0 for success, 1 for a failing
// script and 2 for missing arguments.
int RunDbCreate(const QStringList& args, const QByteArray& input, QString* err = nullptr) {
  QProcess p;
  p.start(QStringLiteral(CORVINA_DBCREATE), args);
  p.write(input);
  // Closing the channel gives the child an end of input, so a read there cannot wait forever.
  p.closeWriteChannel();
  p.waitForFinished(60000);
  if (err) *err = QString::fromUtf8(p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(DbCreateProgram, CreatesFromReferenceScript) {
  const QString path = DbTest::TempDir() + "/created.fdb";
  QFile::remove(path);
  ASSERT_EQ(RunDbCreate({"--password-stdin", path}, "secret\n"), 0);
  TIBDatabase db;
  db.SetDatabaseName(path);
  db.Params() = ConnectParams("SYSDBA");
  db.Open();
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  TIBSQL q;
  q.SetTransaction(&tr);
  q.SetSQL("SELECT RDB$CHARACTER_SET_NAME, (SELECT COUNT(*) FROM GLBVAR) FROM RDB$DATABASE");
  q.ExecQuery();
  // System names are stored in padded CHAR columns, hence the trim.
  EXPECT_EQ(q.Fields(0).AsString().trimmed(), "WIN1251");
  EXPECT_EQ(q.Fields(1).AsInteger(), 0);
  q.Close();
  tr.Commit();
  db.DropDatabase();
}

TEST(DbCreateProgram, ReportsFailingLineAndLeavesNoFile) {
  const QString script = DbTest::TempDir() + "/bad.sql";
  QFile f(script);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("CREATE TABLE A (X INTEGER);\n\nCREATE TABLE A (X INTEGER);\n");
  f.close();
  const QString path = DbTest::TempDir() + "/bad.fdb";
  QString err;
  EXPECT_EQ(RunDbCreate({"--script", script, path}, ""), 1);
  EXPECT_EQ(RunDbCreate({"--script", script, DbTest::TempDir() + "/bad2.fdb"}, "", &err), 1);
  EXPECT_TRUE(err.contains("Строка сценария 3")) << err.toStdString();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(RunDbCreate({}, ""), 2);
}

}  // namespace
