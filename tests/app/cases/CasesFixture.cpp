/*
 * Gives tests their databases and global state. SetUp swaps in a new gPrivVar with a fixed work
 * date and keeps the old pointer, which TearDown puts back. DbTest::TearDown runs last, after the
 * validation module built on the test's data object is gone. InWrite lets the callback's result
 * decide between commit and rollback.
 */
#include "CasesFixture.h"

#include "AppDef.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DbConnect.h"
#include "IBTransaction.h"

#include <QFile>
#include <atomic>

const QDate CasesTest::cWorkDate(2024, 3, 15);

TSecondDb::TSecondDb() {
  static std::atomic<int> counter{0};
  FPath = DbTest::TempDir() + QStringLiteral("/second%1.fdb").arg(++counter);
  // QFile::copy does not overwrite, so a file left under this name has to go first.
  QFile::remove(FPath);
  QFile::copy(DbTest::TemplatePath(), FPath);
  // The copy takes over the template's permissions, so write access is set before Open.
  QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner);
  FDb = std::make_unique<TIBDatabase>();
  FDb->SetDatabaseName(FPath);
  FDb->Params() = ConnectParams(QStringLiteral("SYSDBA"), QString(), QString());
  FDb->Open();
  FDtMdObj = std::make_unique<TDtMdObj>(nullptr, FDb.get());
}

TSecondDb::~TSecondDb() {
  FDtMdObj.reset();
  FDb.reset();
  QFile::remove(FPath);
}

void TSecondDb::Exec(const QStringList& statements) const { ExecCommittedOn(FDb.get(), statements); }

QVariant TSecondDb::Value(const QString& sql) const { return ValueCommittedOn(FDb.get(), sql); }

void CasesTest::SetUp() {
  DbTest::SetUp();
  FPrevPrivVar = gPrivVar;
  gPrivVar = new TPrivVar();
  gPrivVar->DtWork = cWorkDate;
  gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
}

void CasesTest::TearDown() {
  delete gDtMdValidate;
  gDtMdValidate = nullptr;
  delete gPrivVar;
  gPrivVar = FPrevPrivVar;
  DbTest::TearDown();
}

bool CasesTest::InWrite(TDtMdObj* dtMdObj, const std::function<bool()>& work) {
  dtMdObj->IBTrWrite()->StartTransaction();
  const bool ok = work();
  if (ok)
    dtMdObj->IBTrWrite()->Commit();
  else
    dtMdObj->IBTrWrite()->Rollback();
  return ok;
}
