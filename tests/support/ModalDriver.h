#pragma once
// Driving windows in tests: a key typed the way the keyboard delivers it
// (through the application, so a window's key preview sees it), and an action
// run once a modal window of a class is shown (polled for a few seconds),
// inside its event loop.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

inline void TypeKey(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

template <class T>
void OnModal(std::function<void(T*)> act, int triesLeft = 250) {
  QTimer::singleShot(20, [act, triesLeft] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (w && w->isVisible()) return act(w);
    if (triesLeft > 0) OnModal<T>(act, triesLeft - 1);
  });
}
