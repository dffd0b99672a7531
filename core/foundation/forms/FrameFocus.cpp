/*
 * Turns the application's focus changes into enter and exit calls for one frame.
 */
#include "FrameFocus.h"

#include <QApplication>
#include <QWidget>

#include "AppHandlers.h"

void WatchFrameFocus(QWidget* frame, std::function<void()> onEnter, std::function<void()> onExit) {
  const auto inside = [frame](QWidget* w) { return w && (w == frame || frame->isAncestorOf(w)); };
  QObject::connect(qApp, &QApplication::focusChanged, frame, [=](QWidget* old, QWidget* now) {
    // Moving between two children changes nothing; a null widget, as when the application loses
    // focus, counts as outside.
    const bool wasIn = inside(old), isIn = inside(now);
    if (wasIn == isIn) return;
    try {
      if (isIn) onEnter();
      else onExit();
    } catch (const std::exception& e) {
      AppHandleException(frame, e);
    }
  });
}
