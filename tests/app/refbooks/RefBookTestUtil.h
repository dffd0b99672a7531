#pragma once
// Helpers of the reference-book tests: a key typed into a widget the way
// the keyboard delivers it (through the application, so the windows' key
// preview sees it), and the running of a modal window's event loop.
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

// The action runs once a modal window of the class is shown, inside its loop.
template <class T>
void OnModal(std::function<void(T*)> act, int triesLeft = 250) {
  QTimer::singleShot(20, [act, triesLeft] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (w && w->isVisible()) return act(w);
    if (triesLeft > 0) OnModal<T>(act, triesLeft - 1);
  });
}
