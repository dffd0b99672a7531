/*
 * Moves the caller's connection onto a served copy of its file and attaches a second one to the
 * same entry, so both see one database. Stop undoes this in reverse and also runs from the
 * destructor, so an explicit call beforehand does no harm.
 */
#include "ServerPair.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DbConnect.h"
#include "IBDatabase.h"

TServerPair::~TServerPair() { Stop(); }

::testing::AssertionResult TServerPair::Start(TIBDatabase* a, const QString& path) {
  const auto failed = [](const QString& why) {
    return ::testing::AssertionFailure() << "No Firebird server could be started on 127.0.0.1: " << why.toStdString();
  };
  QString error;
  if (!FTmp.isValid()) return failed(QStringLiteral("no temporary folder"));
  if (!FServer.Start(FTmp.path(), error)) return failed(error);
  a->Close();
  FEntry = FServer.ServeCopy(path);
  if (FEntry.isEmpty()) return failed(QStringLiteral("the database could not be copied for the server"));
  FA = a;
  const auto attach = [this](TIBDatabase* db) {
    db->SetDatabaseName(FEntry);
    db->Params() = ConnectParams(QStringLiteral("SYSDBA"), FServer.Password);
    db->Open();
  };
  try {
    attach(a);
    FB = std::make_unique<TIBDatabase>();
    attach(FB.get());
  } catch (const std::exception& e) {
    return failed(ExceptionMessage(e));
  }
  FObjB = std::make_unique<TDtMdObj>(nullptr, FB.get());
  return ::testing::AssertionSuccess();
}

void TServerPair::Stop() {
  // This object was built on FB's pointer, so it goes before the connection does.
  FObjB.reset();
  FB.reset();
  // FA is borrowed: it is closed here, never deleted, so the caller's database must still exist
  // when Stop first runs.
  if (FA && FServer.Started()) FA->Close();
  FA = nullptr;
  FServer.Stop();
}
