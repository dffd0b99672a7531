#pragma once
// Driving windows in tests: a key typed the way the keyboard delivers it
// (through the application, so a window's key preview sees it), and an action
// run once a modal window of a class is shown (polled for a few seconds),
// inside its event loop.
//
// A waiter belongs to the test that armed it: its timers live in the running
// test's context, which the test program's listener deletes at the end of
// the test, failing the test when a waiter is still armed (its window never
// opened), so that it never answers a window of a later test.
#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

inline void TypeKey(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

// The modal waiters of the running test.
class TModalWaiters : public QObject {
public:
  int Armed = 0;  // waiters whose window has not opened yet
};
namespace modaldriver {
inline QPointer<TModalWaiters>& Current() {
  static QPointer<TModalWaiters> waiters;
  return waiters;
}
}  // namespace modaldriver
// The running test's waiters (made on first use).
inline TModalWaiters* ModalWaiters() {
  if (!modaldriver::Current()) modaldriver::Current() = new TModalWaiters;
  return modaldriver::Current();
}
// Ends the running test's waiters (their timers stop); returns how many were
// still armed.
inline int EndModalWaiters() {
  if (!modaldriver::Current()) return 0;
  const int armed = modaldriver::Current()->Armed;
  delete modaldriver::Current().data();
  return armed;
}

namespace modaldriver {
template <class T>
void Poll(TModalWaiters* waiters, std::function<void(T*)> act, int triesLeft) {
  QTimer::singleShot(20, waiters, [waiters, act, triesLeft] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (w && w->isVisible()) {
      --waiters->Armed;
      return act(w);
    }
    if (triesLeft > 0) return Poll<T>(waiters, act, triesLeft - 1);
    --waiters->Armed;
  });
}
}  // namespace modaldriver

template <class T>
void OnModal(std::function<void(T*)> act, int triesLeft = 250) {
  TModalWaiters* waiters = ModalWaiters();
  ++waiters->Armed;
  modaldriver::Poll<T>(waiters, std::move(act), triesLeft);
}
