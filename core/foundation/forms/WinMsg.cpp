#include "WinMsg.h"

#include <QCoreApplication>

void PostRefresh(QObject* window) {
  if (window) QCoreApplication::postEvent(window, new TWinMsgEvent(cWmRefresh, 0, 0));
}

void SendFormFree(QObject* owner, int code) {
  if (!owner) return;
  TWinMsgEvent e(cWmFormFree, 0, code);
  QCoreApplication::sendEvent(owner, &e);
}

void PostCloseWait(QObject* mainWindow, long long wParam) {
  if (mainWindow) QCoreApplication::postEvent(mainWindow, new TWinMsgEvent(cWmCloseWait, wParam, 0));
}
