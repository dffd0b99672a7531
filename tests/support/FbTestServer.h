#pragma once
// A Firebird server on 127.0.0.1 for the tests (scripts/fbserver.sh): its own
// root and security database under a folder of the test, SYSDBA with a fresh
// password, a port nobody listened on when it started. Stopped on destruction.
#include <QString>

class TFbTestServer {
public:
  ~TFbTestServer() { Stop(); }
  // False with the script's error text when no server could be started.
  bool Start(const QString& folder, QString& error);
  void Stop();
  bool Started() const { return FStarted; }
  // A copy of the reference database in the folder, writable by the server;
  // its connection string ("127.0.0.1/<port>:<path>"), empty when it failed.
  QString ServeCopy(const QString& templatePath) const;

  QString Password;
  quint16 Port = 0;

private:
  QString FFolder;
  bool FStarted = false;
};
