#pragma once
// While it lives, the message-log template is in the Report folder beside
// the test programs, where a library loaded from Bin looks for it (the test
// holds that folder's lock, SharedFolder.h).
#include "SharedFolder.h"

#include <QDir>
#include <QFile>
#include <QString>

class TLibraryMsgLog {
public:
  TLibraryMsgLog() {
    FPath = SharedFolder(TSharedFolder::Report) + QStringLiteral("/MsgLog.fr3");
    FOwn = !QFile::exists(FPath);
    FOk = !FOwn ||
          QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/MsgLog.fr3"), FPath);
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
