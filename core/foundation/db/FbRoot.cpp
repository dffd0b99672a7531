#include "FbRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#if defined(__SANITIZE_ADDRESS__)
// Sanitized builds: the Firebird client keeps its character-set converters
// until the process ends; the leak checker is told that they are not ours.
// Every program calls SetFirebirdRoot, so this is linked into each of them.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfbclient.so\n";
}
#endif

namespace {

// The folder of the running program, also before a QCoreApplication exists.
QString ProgramDir() {
  QFileInfo exe(QStringLiteral("/proc/self/exe"));
  QString target = exe.symLinkTarget();
  if (!target.isEmpty()) return QFileInfo(target).absolutePath();
  return QCoreApplication::applicationDirPath();
}

}  // namespace

QString DistDir() {
  QDir bin(ProgramDir());
  // An installed program lives in <dist>/Bin; a test program in <build>/tests.
  for (const QString& candidate : {QStringLiteral(".."), QStringLiteral("../dist")}) {
    QString dir = QDir::cleanPath(bin.absoluteFilePath(candidate));
    if (QFileInfo::exists(dir + QStringLiteral("/Bin")) || QFileInfo::exists(dir + QStringLiteral("/firebird")))
      return dir;
  }
  return QString();
}

QString SetFirebirdRoot() {
  QString current = qEnvironmentVariable("FIREBIRD");
  if (!current.isEmpty()) return current;
  QString dist = DistDir();
  if (dist.isEmpty()) return QString();
  QString root = dist + QStringLiteral("/firebird");
  if (!QFileInfo::exists(root + QStringLiteral("/firebird.conf"))) return QString();
  qputenv("FIREBIRD", QFile::encodeName(root));
  return root;
}
