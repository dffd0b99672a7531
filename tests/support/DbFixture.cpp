#include "DbFixture.h"

#include "DMObj.h"
#include "DbCreate.h"
#include "Exceptions.h"
#include "FbRoot.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>

namespace {

QTemporaryDir& Folder() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvina-db-XXXXXX"));
  return dir;
}

}  // namespace

QString DbTest::TempDir() { return Folder().path(); }

QString DbTest::TemplatePath() {
  static const QString path = [] {
    SetFirebirdRoot();
    const QString script = ReferenceScriptPath();
    if (script.isEmpty()) throw Exception(QStringLiteral("The reference metadata script is missing"));
    const QString file = TempDir() + QStringLiteral("/template.fdb");
    CreateDatabaseFromScript(file, QStringLiteral("SYSDBA"), QString(), script);
    return file;
  }();
  return path;
}

DbTest::DbTest() = default;
DbTest::~DbTest() = default;

void DbTest::SetUp() {
  static std::atomic<int> counter{0};
  QString source;
  try {
    source = TemplatePath();
  } catch (const Exception& e) {
    FAIL() << "No template database: " << e.Message().toStdString();
  }
  FPath = TempDir() + QStringLiteral("/test%1.fdb").arg(++counter);
  QFile::remove(FPath);
  ASSERT_TRUE(QFile::copy(source, FPath));
  QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner);
  FDb = OpenConnection();
  FDtMdObj = std::make_unique<TDtMdObj>(nullptr, FDb.get());
}

void DbTest::TearDown() {
  FDtMdObj.reset();
  FDb.reset();
  if (!FPath.isEmpty()) QFile::remove(FPath);
}

std::unique_ptr<TIBDatabase> DbTest::OpenConnection() const {
  auto db = std::make_unique<TIBDatabase>();
  db->SetDatabaseName(FPath);
  db->Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
  db->Open();
  return db;
}

void DbTest::ExecCommitted(const QStringList& statements) const {
  TIBTransaction tr;
  tr.SetDefaultDatabase(FDb.get());
  TIBSQL q;
  q.SetTransaction(&tr);
  tr.StartTransaction();
  for (const QString& sql : statements) {
    q.SetSQL(sql);
    q.ExecQuery();
    q.Close();
    if (q.SQLType() == TIBSQLType::DDL) tr.CommitRetaining();
  }
  tr.Commit();
}
