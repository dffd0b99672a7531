#pragma once
// A row of a test that presses "Отмена" of a polling progress panel: it names
// the construction it drives (source file and function) and, while it
// lives, presses "Отмена" on the first progress panel
// shown with the button, at the first events the operation processes (its
// first poll). Clicks() says whether it did. A test that presses the
// button itself at a chosen step names the row with TCancelAt::ByTheTest.
//
// The panel is found by its object names ("frmIndic", "btnCancel"), so a
// panel made inside a plug-in library is found too.
#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

enum class TCancelAt { FirstPoll, ByTheTest };

class TCancelRow {
public:
  TCancelRow(const char* file, const char* function, TCancelAt at = TCancelAt::FirstPoll)
      : File(file), Function(function) {
    if (at == TCancelAt::ByTheTest) return;
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (FClicks > 0) return;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("frmIndic") || !w->isVisible()) continue;
        auto* b = w->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        if (!b || b->isHidden()) continue;
        ++FClicks;
        b->click();
        return;
      }
    });
    FTimer.start(0);
  }
  TCancelRow(const TCancelRow&) = delete;
  TCancelRow& operator=(const TCancelRow&) = delete;
  int Clicks() const { return FClicks; }
  const char* File;
  const char* Function;

private:
  QTimer FTimer;
  int FClicks = 0;
};
