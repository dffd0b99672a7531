/*
 * Derives the folders by path arithmetic from the program folder, with AppInitFileNameIn choosing
 * Common. For /opt/w/Bin, DBUpdateDir becomes /opt/w/DBUpdate; UpdateDir builds on CommonDir and
 * so has to be computed after it.
 */
#include "AdmDirs.h"

#include "AppDef.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TAdmDirs AdmDirsFor(const QString& binDir) {
  TAdmDirs d;
  d.BinDir = QDir::cleanPath(QFileInfo(binDir).absoluteFilePath());
  d.CommonDir = QDir::cleanPath(QFileInfo(AppInitFileNameIn(d.BinDir)).absolutePath());
  d.DBUpdateDir = QDir::cleanPath(d.BinDir + QStringLiteral("/../DBUpdate"));
  d.InitSqlDir = QDir::cleanPath(d.BinDir + QStringLiteral("/../Init/SQL"));
  d.UpdateDir = QDir::cleanPath(d.CommonDir + QStringLiteral("/../Update"));
  d.StartDisabledFile = QDir(d.CommonDir).filePath(QStringLiteral("AppStartDisabled.txt"));
  return d;
}

TAdmDirs AdmDirs() { return AdmDirsFor(QCoreApplication::applicationDirPath()); }
