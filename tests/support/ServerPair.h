#pragma once
// Two workstations on one Firebird server on 127.0.0.1: the test's own
// connection is moved from its embedded file onto a server copy of that file,
// and a second attachment (workstation B, with its own TDtMdObj) is opened
// beside it; both connect with ConnectParams as the program does.
#include "FbTestServer.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TDtMdObj;
class TIBDatabase;

class TServerPair {
public:
  ~TServerPair();
  // A failure saying why when no server could be started or attached
  // (ASSERT_TRUE(pair.Start(...)): such a test fails, it does not skip).
  // The file at path must hold committed data only (it is copied closed).
  ::testing::AssertionResult Start(TIBDatabase* a, const QString& path);
  // Closes both attachments and stops the server.
  void Stop();

  TIBDatabase* B() const { return FB.get(); }
  TDtMdObj* ObjB() const { return FObjB.get(); }
  const QString& Entry() const { return FEntry; }

private:
  QTemporaryDir FTmp;
  TFbTestServer FServer;
  TIBDatabase* FA = nullptr;
  QString FEntry;
  std::unique_ptr<TIBDatabase> FB;
  std::unique_ptr<TDtMdObj> FObjB;
};
