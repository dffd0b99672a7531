#pragma once
// The wait cursor for the time of a scope: a search, a count, a write.
// Without a GUI application object (tools, benchmarks) it does nothing.
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class TWaitCursor {
public:
  TWaitCursor() : FOn(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (FOn) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TWaitCursor() {
    if (FOn) QGuiApplication::restoreOverrideCursor();
  }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
  bool FOn;
};
