#pragma once
// Creation of a database file from the reference metadata script: dialect 3,
// default character set WIN1251, then every statement of the script, run
// through a connection with the character set UTF8.
#include <QString>

// The reference script of this version (CreateMetaData_<version>.sql in the
// installation's top folder); empty when it is missing.
QString ReferenceScriptPath();

// Creates databasePath (which must not exist) and runs scriptPath on it.
// user and password go to the engine as given (an embedded engine trusts the
// user name). Raises EIBError or Exception; a half-made file is dropped and
// failed (when given) receives the statement that failed.
struct TSqlStatement;
void CreateDatabaseFromScript(const QString& databasePath, const QString& user, const QString& password,
                              const QString& scriptPath, TSqlStatement* failed = nullptr);

// The database version a program version writes and accepts: its major and
// minor parts (1.0.0: "1.0").
QString DbVersionOfProgram(const QString& programVersion);
