#pragma once
// The wait cursor for the time of a scope: a search, a count, a write.
// Without an application object (tools, benchmarks) it does nothing.
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class TWaitCursor {
public:
  TWaitCursor() {
    if (qApp) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TWaitCursor() {
    if (qApp) QGuiApplication::restoreOverrideCursor();
  }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};
