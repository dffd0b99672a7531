#pragma once
// The seam of the loads for tests: after each record a load has written (in
// its open transaction) it sends cLoadRecordWritten to the application object.
// Nothing in the programs handles it; a test's event filter on the
// application starts a second load there, while the first one's rows are
// written and not yet committed.
#include <QCoreApplication>
#include <QEvent>

inline constexpr QEvent::Type cLoadRecordWritten = QEvent::Type(QEvent::User + 41);

inline void LoadRecordWritten() {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QEvent e(cLoadRecordWritten);
    QCoreApplication::sendEvent(app, &e);
  }
}
