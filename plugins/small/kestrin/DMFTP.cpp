#include "DMFTP.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IniFile.h"
#include "OutFileSet.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>
#include <memory>

namespace {
QString& InetIniOverride() {
  static QString fileName;
  return fileName;
}

const QString cInet = QStringLiteral("Inet");
constexpr qint64 cBlockSize = 4096;

// Only a backend that can tell says so; without one the check is skipped.
bool KnownToBeOffline() {
  using QNI = QNetworkInformation;
  if (!QNI::instance()) QNI::loadBackendByFeatures(QNI::Feature::Reachability);
  const QNI* info = QNI::instance();
  return info && info->supports(QNI::Feature::Reachability) && info->reachability() == QNI::Reachability::Disconnected;
}

// Runs the event loop until the reply has something to read or has ended.
void WaitForData(QNetworkReply* reply) {
  if (reply->isFinished() || reply->bytesAvailable() > 0) return;
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool AnsweredWithFile(const QNetworkReply* reply) {
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

// Appends the body to the file block by block until the reply ends; false
// when it ended with an error. A failed write raises, naming the file.
bool CopyBody(QNetworkReply* reply, TWholeFile& file) {
  for (;;) {
    while (reply->bytesAvailable() > 0) file.Write(reply->read(cBlockSize));
    if (reply->isFinished()) return reply->error() == QNetworkReply::NoError;
    WaitForData(reply);
  }
}
}  // namespace

TInetUrls InetUrls() {
  const TIniFile ini(InetIniFileName());
  return {ini.ReadString(cInet, QStringLiteral("UpdateUrl"), QString()).trimmed(),
          ini.ReadString(cInet, QStringLiteral("SiteUrl"), QString()).trimmed()};
}

QString InetIniFileName() { return InetIniOverride().isEmpty() ? AppInitFileName() : InetIniOverride(); }

void SetInetIniFileName(const QString& fileName) { InetIniOverride() = fileName; }

bool IsVersionText(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
  return re.match(text).hasMatch();
}

bool TDtMdFTP::DownloadUrlToFile(const QString& url, const QString& fileName, QString& errText) {
  errText.clear();
  const QString unavailable = QStringLiteral("URL \"%1\" недоступен!").arg(url);
  try {
    if (KnownToBeOffline()) throw Exception(QStringLiteral("Отсутствует интернет-соединение!"));
    QNetworkAccessManager session;
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(url)));
    if (!proxies.isEmpty()) session.setProxy(proxies.first());
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("User-Agent", AppTitle().toUtf8());
    request.setTransferTimeout(FTimeoutMs);
    const std::unique_ptr<QNetworkReply> reply(session.get(request));
    WaitForData(reply.get());
    if (!AnsweredWithFile(reply.get())) throw Exception(unavailable);
    // The file is written whole beside its place: a cut download never
    // stands in for the older file.
    std::unique_ptr<TWholeFile> file;
    try {
      file = std::make_unique<TWholeFile>(fileName);
    } catch (const Exception&) {
      throw Exception(QStringLiteral("Ошибка I/O при создании файла \"%1\"!").arg(fileName));
    }
    if (!CopyBody(reply.get(), *file)) throw Exception(unavailable);
    file->Commit();
    return true;
  } catch (const std::exception& e) {
    errText = ExceptionMessage(e);
    return false;
  }
}

TUpdatePrm::TUpdatePrm(const QString& fileName) : FIni(std::make_unique<TIniFile>(fileName)) {}
TUpdatePrm::~TUpdatePrm() = default;
QString TUpdatePrm::Version() const {
  return FIni->ReadString(QStringLiteral("Dir"), QStringLiteral("Version"), QString()).trimmed();
}

QString TDtMdFTP::GetUpdateVersion(const QString& privDir) {
  QString base = InetUrls().UpdateUrl;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  if (base.isEmpty()) return {};
  const QString local = privDir + QStringLiteral("/Update.ini");
  QFile::remove(local);
  QString errText;
  if (!DownloadUrlToFile(base + QStringLiteral("/files/Update.ini"), local, errText)) {
    ShowInfoMsg(errText);
    return {};
  }
  const QString version = TUpdatePrm(local).Version();
  return IsVersionText(version) ? version : QString();
}
