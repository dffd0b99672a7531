#pragma once
// The program update: the installed version (TAppInit), the published
// description (TUpdateIni), the package's unpacking (UnpackUpdatePackage)
// and TDBManager::InstallProgramUpdate, which joins them with the download.
#include <QString>
#include <QStringList>

class TOutFileSet;

// The installed version: key "version" of section Dir of the shared
// AppInit.ini (empty when missing).
struct TAppInit {
  static QString Version(const QString& appInitFile);
};

// The downloaded update.ini: section Dir, keys "version", "md5",
// "FileName" (empty when missing).
struct TUpdateIni {
  explicit TUpdateIni(const QString& fileName);
  QString Version;
  QString Md5;
  QString FileName;
};

// The MD5 digest of the file as lower-case hex, empty when it cannot be read.
QString FileMd5Hex(const QString& fileName);

// Checks every entry of the ZIP package first: an absolute path, a ".."
// part, a link, a device or anything but a plain file or folder refuses the
// whole package (nothing is written). Then every file is extracted without
// its folders, each whole beside its place in destDir, and, when all went
// well, all are put in place together, replacing files of the same name
// (a later entry of a name wins). unpacked: the file names.
bool UnpackUpdatePackage(const QString& zipFile, const QString& destDir, QStringList& unpacked, QString& error);
// The same, the files staged in files for the caller to commit with others.
bool UnpackUpdatePackage(const QString& zipFile, const QString& destDir, TOutFileSet& files, QStringList& unpacked,
                         QString& error);
