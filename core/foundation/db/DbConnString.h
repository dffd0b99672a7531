#pragma once
// Firebird connection strings as the database list holds them: the server
// (host and port) apart from the database path. Forms read:
//   "host:/path", "host:D:\path", "host/port:/path", "[::1]/port:/path",
//   "inet://host/path", "inet://host:port/path" (also inet4, inet6),
//   and local ones: "/path", "D:\path" (a drive letter is no host), an alias.
#include <QString>

struct TFbConnString {
  QString Host;  // empty: a local database
  QString Port;  // port number or service name; empty: the default
  QString Path;  // database path or alias as written

  // "host" or "host/port", empty for a local database: the server part a
  // service attachment is made to.
  QString ServerName() const;
};

TFbConnString FbConnStringParse(const QString& text);
// FbConnStringParse(text).ServerName().
QString FbServerName(const QString& text);
