/*
 * Supplies the steps the launchers share: the flags held during a launch or a report build, the
 * refusals that test them, two settings lookups, and the hand-over of errors and log-in data. A
 * refusal shows its own box, so a caller that gets true only has to return.
 */
#include "PlugInLaunch.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "DllProc.h"
#include "IBDatabase.h"
#include "UnGlbVar.h"

#include <QCoreApplication>
#include <QWidget>

TProcRunGuard::TProcRunGuard() : TFlagHold(gIsProcRunning) {}

namespace {
bool gReportBuilding = false;
}  // namespace

TReportBuildGuard::TReportBuildGuard() : TFlagHold(gReportBuilding) {}

bool ReportBuildRefused() {
  if (!gReportBuilding) return false;
  ShowInfoMsg(QStringLiteral("Отчет уже формируется. Дождитесь окончания его формирования!"));
  return true;
}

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
    // sendEvent delivers before it returns, so the event can live on the stack.
    TWinMsgEvent e(cWmCloseWait, 1, 0);
    QCoreApplication::sendEvent(w, &e);
  }
}

void LaunchFailed(const std::exception& e) { AppHandleException(nullptr, e); }

void HandDBLogin(const TIBDatabase* database, const std::function<void(const char* name, const char* params)>& hand) {
  if (!database || !database->OwnsHandle()) return;
  const QByteArray name = database->DatabaseName().toUtf8();
  QByteArray params = database->Params().join(QLatin1Char('\n')).toUtf8();
  hand(name.constData(), params.constData());
  // Both pointers are valid only during hand, which must copy what it wants to keep.
  params.fill('\0');
}
