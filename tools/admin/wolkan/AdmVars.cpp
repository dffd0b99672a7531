/*
 * Moves the settings between the one TAdmVars instance and an ini file. LoadFromIni and SaveToIni
 * must agree on section, key and type, since a key missing from the file silently becomes its
 * default. Nothing is loaded until LoadFromIni is called.
 */
#include "AdmVars.h"

#include "IniFile.h"

#include <QFileInfo>

namespace {
const QString cAdmConnection = QStringLiteral("Connection");
const QString cAdmLocation = QStringLiteral("Location");
const QString cAdmLoad = QStringLiteral("LoadDBFToFDB");
}  // namespace

void TAdmVars::LoadFromIni(const QString& fileName) {
  // A fresh object supplies the defaults, so loading again does not keep old values for keys that
  // are gone from the file.
  const TAdmVars d;
  const TIniFile ini(fileName);
  UserName = ini.ReadString(cAdmConnection, QStringLiteral("UserName"), d.UserName);
  Server = ini.ReadString(cAdmConnection, QStringLiteral("Server"), d.Server);
  Port = ini.ReadString(cAdmConnection, QStringLiteral("Port"), d.Port);
  DatabaseFileName = ini.ReadString(cAdmConnection, QStringLiteral("DatabaseFileName"), d.DatabaseFileName);
  FirebirdDir = ini.ReadString(cAdmLocation, QStringLiteral("FirebirdDir"), d.FirebirdDir);
  DBArchCopyDir = ini.ReadString(cAdmLocation, QStringLiteral("DBArchCopyDir"), d.DBArchCopyDir);
  DBArchCopyCnt = ini.ReadInteger(cAdmLocation, QStringLiteral("DBArchCopyCnt"), d.DBArchCopyCnt);
  YrMnSet = ini.ReadString(cAdmLoad, QStringLiteral("YrMnSet"), d.YrMnSet);
}

void TAdmVars::SaveToIni(const QString& fileName) {
  TIniFile ini(fileName);
  // Erasing the known sections first leaves no outdated keys in them; other sections are not
  // touched here.
  for (const QString& s : {cAdmConnection, cAdmLocation, cAdmLoad}) ini.EraseSection(s);
  ini.WriteString(cAdmConnection, QStringLiteral("UserName"), UserName);
  ini.WriteString(cAdmConnection, QStringLiteral("Server"), Server);
  ini.WriteString(cAdmConnection, QStringLiteral("Port"), Port);
  ini.WriteString(cAdmConnection, QStringLiteral("DatabaseFileName"), DatabaseFileName);
  ini.WriteString(cAdmLocation, QStringLiteral("FirebirdDir"), FirebirdDir);
  ini.WriteString(cAdmLocation, QStringLiteral("DBArchCopyDir"), DBArchCopyDir);
  ini.WriteInteger(cAdmLocation, QStringLiteral("DBArchCopyCnt"), DBArchCopyCnt);
  ini.WriteString(cAdmLoad, QStringLiteral("YrMnSet"), YrMnSet);
  ini.UpdateFile();
}

QString TAdmVars::DBFileName() const { return DatabaseFileName.isEmpty() ? QString() : QFileInfo(DatabaseFileName).fileName(); }

// Without the empty check, an unset database could come out as the current folder. /db/w.fdb gives
// /db here and w.fdb in DBFileName.
QString TAdmVars::DBDir() const { return DatabaseFileName.isEmpty() ? QString() : QFileInfo(DatabaseFileName).path(); }

TAdmVars& AdmVars() {
  static TAdmVars vars;
  return vars;
}
