#pragma once
// DbTest: the GoogleTest fixture of every database test.
//
// Once per test program the reference metadata script (CreateMetaData_<version>.sql
// of the build) is run into a template database in a temporary folder. Each
// test then works on a fresh copy of that file, opened embedded as SYSDBA with
// the program's connection parameters (ConnectParams), with a TDtMdObj on it:
//
//   class MyTest : public DbTest {};
//   TEST_F(MyTest, Writes) {
//     DtMdObj()->IBTrWrite()->StartTransaction();
//     ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO GLBVAR ..."));
//     DtMdObj()->IBTrWrite()->Commit();
//   }
//
// The copy is closed and deleted after the test. OpenConnection gives a
// further connection to the same file (another "user"); the copy is shared
// with other processes too (the engine runs SuperClassic).
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

class TDtMdObj;

// Statements run in a transaction of their own on db and committed (DDL
// committed as it goes), and the first column of a first row read so.
void ExecCommittedOn(TIBDatabase* db, const QStringList& statements);
QVariant ValueCommittedOn(TIBDatabase* db, const QString& sql);
// How the rights of the program roles (RL_ULVAS, RL_DOCTR, RL_REGST) differ
// from the matrix of db/metadata/99_grants.sql, both ways, as "<role>:
// <right> ON <kind> <name> missing" or "... held": ALL (SELECT, INSERT,
// UPDATE, DELETE, REFERENCES) on every table but those the matrix lists,
// which get only the rights it names; EXECUTE on every procedure and
// function, USAGE on every generator and exception. Empty when equal.
QStringList ProgramRoleRightsDiffer(TIBDatabase* db);
// The USGRANT flags of a role's user: REESTR_ENABLED, REPORT_ENABLED,
// REFERENCE_ENABLED, ANONIM_ENABLED.
struct TUserFlags {
  int Reestr = 1, Report = 1, Reference = 1, Anonim = 0;
};
// On a SYSDBA connection: the role granted to the user U_<role>, with his
// USGRANT row of the flags; his name returned. The role's user then
// connects with it.
QString GrantRoleUser(TIBDatabase* sysdba, const QString& role, const TUserFlags& flags = {});

class DbTest : public ::testing::Test {
public:
  // The template database made from the reference script (made on first call).
  static QString TemplatePath();
  // The temporary folder of this test program.
  static QString TempDir();

protected:
  DbTest();
  ~DbTest() override;
  void SetUp() override;
  void TearDown() override;

  TIBDatabase* Db() const { return FDb.get(); }
  TDtMdObj* DtMdObj() const { return FDtMdObj.get(); }
  const QString& DbPath() const { return FPath; }
  // A new open connection to this test's database, as the program connects
  // (SYSDBA unless another user and role are given; the embedded engine
  // trusts the name).
  std::unique_ptr<TIBDatabase> OpenConnection(const QString& user = QStringLiteral("SYSDBA"),
                                              const QString& role = QString()) const;
  // Runs statements in a transaction of their own and commits (test setup).
  void ExecCommitted(const QStringList& statements) const;
  // The first column of the first row, read in a transaction of its own on
  // the test's connection (also: does the connection still answer?).
  QVariant ValueCommitted(const QString& sql) const;
  // As SYSDBA grants the role to the user U_<role> and gives him a USGRANT
  // row; then Db(), DtMdObj(), ExecCommitted and ValueCommitted are that
  // user's with that role, as the program connects a clinic user. Whatever
  // was built on the former DtMdObj() must be built again.
  void SwitchToRole(const QString& role, const TUserFlags& flags = {});

private:
  QString FPath;
  std::unique_ptr<TIBDatabase> FDb;
  std::unique_ptr<TDtMdObj> FDtMdObj;
};

// DbSqlTest: a DbTest with a statement `q` on a transaction `tr` of its own
// (read committed, no wait), started by the first statement and rolled back
// after the test.
class DbSqlTest : public DbTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // DbTest::SwitchToRole with tr (rolled back first) on the new connection.
  void SwitchToRole(const QString& role, const TUserFlags& flags = {});
  // Runs one statement and closes it.
  void Exec(const QString& sql);
  // The first column of the first row; unassigned when there is no row.
  QVariant Value(const QString& sql);

  TIBTransaction tr;
  TIBSQL q;
};
