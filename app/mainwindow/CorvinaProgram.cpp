// The program block.
#include "CorvinaProgram.h"

#include "AppDef.h"
#include "AppPublObj.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DbCreate.h"
#include "FirstRun.h"
#include "MnCorvina.h"
#include "SingleInstance.h"
#include "TermSignal.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>

int CorvinaProgramBlock(const QStringList& args, const TCorvinaRun& run) {
  TSingleInstance guard(run.InstanceName);
  if (!guard.Acquire()) {
    ShowWarningMsg(QStringLiteral("Приложение уже загружено"));
    return 0;
  }
  // Every exception nobody handled is translated and shown; help requests open the help window.
  TAppPublObj handlers;
  handlers.Install();
  const QString appInit = run.AppInitPath.isEmpty() ? AppInitFileName() : run.AppInitPath;
  try {
    EnsureDefaultInstall(QDir::cleanPath(ExeDirFile(QStringLiteral(".."))), appInit, ReferenceScriptPath());
  } catch (const std::exception& e) {
    ShowExceptionMsg(nullptr, &e, QString());
  }
  TfrmMnCorvina window;
  window.AppInitPath = appInit;
  window.FormCreate(args);
  if (!window.FormShow()) return 0;
  window.show();
  if (run.QuitAtOnce) return 0;
  // The system's request to end closes as the forced close does; the
  // handlers come after the first attachment, which set the Firebird
  // client's own for these signals.
  InstallTermSignalHandler(&window, [&window] { window.CloseOnSystemRequest(); });
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager&) {
    QMetaObject::invokeMethod(&window, [&window] { window.CloseOnSystemRequest(); }, Qt::QueuedConnection);
  });
  return QApplication::exec();
}
