#include "PlugInLaunch.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "DllProc.h"
#include "UnGlbVar.h"

#include <QCoreApplication>
#include <QWidget>

TProcRunGuard::TProcRunGuard() : Was(gIsProcRunning) { gIsProcRunning = true; }
TProcRunGuard::~TProcRunGuard() { gIsProcRunning = Was; }

bool LaunchRefusedWhileClosing() {
  if (!gIsAppClosing) return false;
  ShowInfoMsg(QStringLiteral("Приложение ожидает закрытия. Запуск процедур невозможен!"));
  return true;
}

int ActiveLpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }

bool UnloadDllSet() { return gGlbVar && gGlbVar->UnloadDll; }

void NotifyCloseWaitWhenClosing() {
  if (!gIsAppClosing) return;
  if (QWidget* w = AppMainWindow()) {
    TWinMsgEvent e(cWmCloseWait, 1, 0);
    QCoreApplication::sendEvent(w, &e);
  }
}

void LaunchFailed(const std::exception& e) { AppHandleException(nullptr, e); }
