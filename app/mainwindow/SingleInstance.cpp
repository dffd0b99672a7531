// The single-instance guard.
#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// Falls back to the temporary folder when the platform names no runtime folder. The folder is
// created too, since neither the lock file nor the socket can be made in a missing one.
QString RuntimeDir() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  QDir().mkpath(dir);
  return dir;
}
}  // namespace

TSingleInstance::TSingleInstance(const QString& name) : FName(name.isEmpty() ? DefaultName() : name) {}

TSingleInstance::~TSingleInstance() {
  if (FServer) FServer->close();
}

QString TSingleInstance::DefaultName() {
  QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("none"));
  const QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
  // Only letters, digits and a few signs go into a file name.
  static const QRegularExpression bad(QStringLiteral("[^A-Za-z0-9_.-]"));
  // With USER=user and DISPLAY=:0 the name becomes "Corvina-user-_0": the colon is replaced.
  QString name = QStringLiteral("Corvina-") + user + QLatin1Char('-') + display;
  return name.replace(bad, QStringLiteral("_"));
}

bool TSingleInstance::Acquire() {
  const QString base = RuntimeDir() + QLatin1Char('/') + FName;
  {
    // A running copy that answers within 200 ms ends this start before the lock file is touched.
    QLocalSocket probe;
    probe.connectToServer(base + QStringLiteral(".sock"));
    if (probe.waitForConnected(200)) return false;
  }
  FLock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
  // Zero turns off expiry by age, so a copy that runs for hours keeps its lock. QLockFile can
  // still take over a lock whose process is gone.
  FLock->setStaleLockTime(0);
  if (!FLock->tryLock(0)) {
    FLock.reset();
    return false;
  }
  // The lock is ours: a socket left by a crashed copy is stale.
  QLocalServer::removeServer(base + QStringLiteral(".sock"));
  FServer = std::make_unique<QLocalServer>();
  FServer->listen(base + QStringLiteral(".sock"));
  return true;
}
