// CorvinaStart: starts the system's program named by the switch from the
// installed version's Bin folder (Launch.h), or shows why it does not.
#include "DTools2Msg.h"
#include "Launch.h"
#include "ProgramStart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  StartProgram(QStringLiteral("Корвина (стартер)"));  // Russian locale and Qt texts, icon theme, title
  const QString commonDir = QCoreApplication::applicationDirPath();
  // Sampled once, before anything else.
  const bool startBlocked = QFile::exists(QDir(commonDir).filePath(QLatin1String(cAppStartDisabledName)));
  const TLaunch launch = ResolveLaunch(QCoreApplication::arguments().mid(1), commonDir, startBlocked);
  if (!launch.Message.isEmpty()) {
    ShowInfoMsg(launch.Message);
    return 0;
  }
  // The program's own path and argument list: no shell between.
  if (!QProcess::startDetached(launch.Program, launch.Args, launch.BinDir))
    ShowInfoMsg(QStringLiteral("Не удалось запустить программу %1").arg(launch.Program));
  return 0;
}
