#pragma once
// TFbService: the server's service manager in process: the validation of a
// database file, its shutdown and its return online. The local service manager is the embedded engine's; a server
// name "<host>/<port>" reaches that server. User and password go in the
// attach parameters only.
#include <QString>
#include <QStringList>

class TFbService {
public:
  // "<host>/<port>" or "<host>"; empty: the local (embedded) service manager.
  QString ServerName;
  QString UserName;
  QString Password;
  // The SQL role the service attaches with (RDB$ADMIN for an administrator
  // other than SYSDBA); empty: none.
  QString RoleName;

  // Full validation of the database file (validate database, validate
  // full): every non-empty output line of the service. Raises EIBError when
  // the service cannot be attached or started (the file in use, a wrong
  // password, no such file).
  QStringList ValidateFull(const QString& databaseFile);

  // Single-user shutdown of the database, forced, wait 0 (only one
  // attachment of the owner or SYSDBA may then be made).
  void ShutdownSingle(const QString& databaseFile);
  // The database back to normal (multi-user) access.
  void BringOnline(const QString& databaseFile);

  // The service manager's name for ServerName ("service_mgr" alone, or
  // "<host>/<port>:service_mgr").
  QString ServiceManagerName() const;
};
