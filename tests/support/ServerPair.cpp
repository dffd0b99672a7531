#include "ServerPair.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DbConnect.h"
#include "IBDatabase.h"

TServerPair::~TServerPair() { Stop(); }

bool TServerPair::Start(TIBDatabase* a, const QString& path, QString& error) {
  if (!FTmp.isValid()) {
    error = QStringLiteral("no temporary folder");
    return false;
  }
  if (!FServer.Start(FTmp.path(), error)) return false;
  a->Close();
  FEntry = FServer.ServeCopy(path);
  if (FEntry.isEmpty()) {
    error = QStringLiteral("the database could not be copied for the server");
    return false;
  }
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
    error = ExceptionMessage(e);
    return false;
  }
  FObjB = std::make_unique<TDtMdObj>(nullptr, FB.get());
  return true;
}

void TServerPair::Stop() {
  FObjB.reset();
  FB.reset();
  if (FA && FServer.Started()) FA->Close();
  FA = nullptr;
  FServer.Stop();
}
