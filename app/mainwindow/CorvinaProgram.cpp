// The program block.
#include "CorvinaProgram.h"

#include "AppDef.h"
#include "AppPublObj.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DbCreate.h"
#include "FirstRun.h"
#include "MnCorvina.h"
#include "SingleInstance.h"
#include "TermSignal.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSessionManager>
#include <functional>


int CorvinaProgramBlock(const QStringList& args, const TCorvinaRun& run) {
  TSingleInstance guard(run.InstanceName);
  if (!guard.Acquire()) {
    ShowWarningMsg(QStringLiteral("Приложение уже загружено"));
    return 0;
  }
  // Every exception nobody handled is translated and shown; help requests open the help window.
  TAppPublObj handlers;
  handlers.Install();
  // The system's request to end, from the start: before the main window
  // stands it cancels the start's dialogs (the log-in, a refusal) and the
  // program ends with 0; then it closes the window as the forced close does.
  QPointer<TfrmMnCorvina> shown;
  bool ending = false;
  QObject requests;  // the handler and its timer live as long as the block
  InstallTermSignalHandler(&requests, [&shown, &ending, &requests] {
    if (shown) {
      shown->CloseOnSystemRequest();
      return;
    }
    ending = true;
    CancelModalDialogsWhile(&requests, [&shown] { return shown.isNull(); });
  });
  const QString appInit = run.AppInitPath.isEmpty() ? AppInitFileName() : run.AppInitPath;
  try {
    EnsureDefaultInstall(QDir::cleanPath(ExeDirFile(QStringLiteral(".."))), appInit, ReferenceScriptPath());
  } catch (const std::exception& e) {
    ShowExceptionMsg(nullptr, &e, QString());
  }
  TfrmMnCorvina window;
  window.AppInitPath = appInit;
  window.FormCreate(args);
  if (ending || !window.FormShow() || ending) return 0;
  window.show();
  shown = &window;
  if (run.QuitAtOnce) return 0;
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager&) {
    QMetaObject::invokeMethod(&window, [&window] { window.CloseOnSystemRequest(); }, Qt::QueuedConnection);
  });
  return QApplication::exec();
}
