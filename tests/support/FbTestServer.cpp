#include "FbTestServer.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QUuid>

namespace {
bool RunScript(const QStringList& args, const QString& password, int timeoutMs, QString* error) {
  QProcess p;
  if (!password.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FB_SERVER_PASSWORD"), password);
    p.setProcessEnvironment(env);
  }
  p.start(QStringLiteral("bash"), QStringList{QStringLiteral(CORVINA_FB_SERVER_SCRIPT)} + args);
  const bool ok = p.waitForFinished(timeoutMs) && p.exitCode() == 0;
  if (!ok && error) *error = QString::fromLocal8Bit(p.readAllStandardError());
  return ok;
}
}  // namespace

bool TFbTestServer::Start(const QString& folder, QString& error) {
  FFolder = folder;
  Password = QUuid::createUuid().toString(QUuid::WithoutBraces).left(12);
  // A port nobody listens on right now. Another test's server may take it
  // before this one listens (the script then fails): tried again on a new port.
  for (int attempt = 0; attempt < 3 && !FStarted; ++attempt) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
      error = probe.errorString();
      return false;
    }
    Port = probe.serverPort();
    probe.close();
    FStarted = RunScript({QStringLiteral("start"), FFolder + QStringLiteral("/server"), QString::number(Port)},
                         Password, 30000, &error);
    if (!FStarted) RunScript({QStringLiteral("stop"), FFolder + QStringLiteral("/server")}, QString(), 10000, nullptr);
  }
  return FStarted;
}

void TFbTestServer::Stop() {
  if (!FStarted) return;
  RunScript({QStringLiteral("stop"), FFolder + QStringLiteral("/server")}, QString(), 10000, nullptr);
  FStarted = false;
}

QString TFbTestServer::ServeCopy(const QString& templatePath) const {
  // A copy of its own: the server must not share a file with embedded attachments.
  const QString path = FFolder + QStringLiteral("/server.fdb");
  if (!QFile::copy(templatePath, path)) return QString();
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return QStringLiteral("127.0.0.1/%1:%2").arg(Port).arg(path);
}
