// Corvina, the main program: one copy per user and display, the first-run
// install, the Russian translations of Qt, then the main window.
#include "FbRoot.h"

#include "AppDef.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DbCreate.h"
#include "Exceptions.h"
#include "FirstRun.h"
#include "MnCorvina.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

namespace {
// A program with windows needs a display: say so in one line instead of failing obscurely.
bool HasDisplay() {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (!platform.isEmpty()) return true;
  return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}
}  // namespace

int main(int argc, char** argv) {
  SetFirebirdRoot();  // before the Firebird client is first used
  if (!HasDisplay()) {
    std::fputs("Corvina: нет дисплея (DISPLAY не задан); запустите под X-сервером, например: "
               "xvfb-run -a bash scripts/run.sh\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Корвина"));
  SetAppTitle(QStringLiteral("Корвина"));
  QTranslator qtRu;
  if (qtRu.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtRu);

  TSingleInstance guard;
  if (!guard.Acquire()) {
    ShowInfoMsg(QStringLiteral("Приложение уже загружено"));
    return 0;
  }
  try {
    EnsureDefaultInstall(QDir::cleanPath(ExeDirFile(QStringLiteral(".."))), AppInitFileName(), ReferenceScriptPath());
  } catch (const std::exception& e) {
    ShowExceptionMsg(nullptr, &e, QString());
  }
  QStringList args = QApplication::arguments();
  args.removeFirst();
  int rc = 0;
  {
    TfrmMnCorvina window;
    window.FormCreate(args);
    if (!window.FormShow()) return 0;
    window.show();
    if (qEnvironmentVariableIsSet("CORVINA_QUIT_AT_ONCE")) return 0;
    rc = app.exec();
  }
  return rc;
}
