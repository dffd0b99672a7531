#pragma once
// While it lives, every modal dialog shown is confirmed with its OK button
// (btnOk) the first time a dialog of its class is shown; shown again,
// without one, or still standing after it, it is closed. Dialogs names each
// dialog every time it is met, in order.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class TDialogConfirmer {
public:
  TDialogConfirmer() {
    FTimer.setInterval(20);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        const QString name = QString::fromLatin1(d->metaObject()->className());
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"));
        const bool first = !Dialogs.contains(name);
        Dialogs << name;
        if (ok && first) ok->click();
        if (d->isVisible()) d->reject();
      }
    });
    FTimer.start();
  }
  TDialogConfirmer(const TDialogConfirmer&) = delete;
  TDialogConfirmer& operator=(const TDialogConfirmer&) = delete;
  void Stop() { FTimer.stop(); }

  QStringList Dialogs;

private:
  QTimer FTimer;
};
