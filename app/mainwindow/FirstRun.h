#pragma once
// The first start of an installation: the embedded default database in the
// install's Data folder and the shared AppInit.ini in its Common folder that
// lists it. Install layout: <top>/Bin (programs), <top>/Common (AppInit.ini),
// <top>/Data (the default database), <top>/CreateMetaData_<version>.sql.
#include <QString>

// The default database of an installation whose top folder is topDir.
QString DefaultDatabasePath(const QString& topDir);

// Creates what is missing: AppInit.ini (section Databases listing the
// default database) when there is none, and the default database when
// AppInit.ini lists it and its file does not exist. The new database gets
// the rows a first log-in needs: the database version in GLBVAR, a USGRANT
// row for the default administrator and one institution. Raises on failure;
// a half-made database file is removed.
void EnsureDefaultInstall(const QString& topDir, const QString& appInitPath, const QString& scriptPath);

// Fills a fresh database with those first rows (user SYSDBA, embedded).
void WriteInitialRows(const QString& databasePath);

// The database version the program writes and accepts: major.minor of the build.
QString ProgramDbVersion();
