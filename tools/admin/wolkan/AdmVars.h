#pragma once
// TAdmVars: the administration program's settings, kept in AdmVars.ini of its
// private folder (sections Connection, Location and LoadDBFToFDB). No
// password is ever stored.
#include <QString>

class TAdmVars {
public:
  // Every key with its default; a missing file gives all defaults, a key
  // that is not an integer the count's default.
  void LoadFromIni(const QString& fileName);
  // Erases each of the three sections and writes its keys again (keys added
  // to them by hand are lost); raises when the file cannot be written.
  void SaveToIni(const QString& fileName);
  // The file-name part and the folder part of DatabaseFileName.
  QString DBFileName() const;
  QString DBDir() const;

  QString UserName = QStringLiteral("SYSDBA");
  QString Server = QStringLiteral("127.0.0.1");
  QString Port = QStringLiteral("3050");
  QString DatabaseFileName;
  // The folder of the server tools (gbak, isql-fb).
  QString FirebirdDir = QStringLiteral("/usr/bin");
  QString DBArchCopyDir;
  int DBArchCopyCnt = 15;
  // Kept and saved; no operation of the program reads it.
  QString YrMnSet;
};

// The program's one instance.
TAdmVars& AdmVars();
