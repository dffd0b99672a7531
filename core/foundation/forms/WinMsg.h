#pragma once
// The messages between the windows of the program, as Qt events. A refresh
// request is posted (the receiver runs it later); the freed-window notice
// is sent (handled before the sender goes on); the close-may-go-on notice
// of a finished plug-in operation is posted to the main window; the
// find-patient request is sent by the dependants window to its register
// window once it has stored the chosen patient's code.
#include <QEvent>

inline constexpr QEvent::Type cWmRefresh = QEvent::Type(QEvent::User + 4);    // WM_USER+4
inline constexpr QEvent::Type cWmFormFree = QEvent::Type(QEvent::User + 5);   // WM_USER+5
inline constexpr QEvent::Type cWmCloseWait = QEvent::Type(QEvent::User + 6);  // WM_USER+6
inline constexpr QEvent::Type cWmFindPrs = QEvent::Type(QEvent::User + 7);    // WM_USER+7

// One event type for all of them, with the two message words.
class TWinMsgEvent : public QEvent {
public:
  TWinMsgEvent(QEvent::Type type, long long wParam, long long lParam)
      : QEvent(type), WParam(wParam), LParam(lParam) {}
  const long long WParam;
  const long long LParam;
};

class QObject;
// Posts a refresh request (WM_USER+4) to a window.
void PostRefresh(QObject* window);
// Sends the freed-window notice (WParam 0, LParam the window's code).
void SendFormFree(QObject* owner, int code);
// Posts the close-may-go-on notice with its WParam.
void PostCloseWait(QObject* mainWindow, long long wParam);
