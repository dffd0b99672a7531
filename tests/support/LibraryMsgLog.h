#pragma once
// While it lives, the message-log template is in the Report folder beside
// the test programs, where a library loaded from Bin looks for it (a test
// using it holds that folder's lock, cmake/ReportFolderLock.cmake).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

class TLibraryMsgLog {
public:
  TLibraryMsgLog() {
    const QString reports = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Report"));
    FPath = reports + QStringLiteral("/MsgLog.fr3");
    FOwn = !QFile::exists(FPath);
    FOk = QDir().mkpath(reports) &&
          (!FOwn || QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/MsgLog.fr3"), FPath));
  }
  ~TLibraryMsgLog() {
    if (FOwn) QFile::remove(FPath);
  }
  TLibraryMsgLog(const TLibraryMsgLog&) = delete;
  TLibraryMsgLog& operator=(const TLibraryMsgLog&) = delete;
  bool Ok() const { return FOk; }

private:
  QString FPath;
  bool FOwn = false, FOk = false;
};
