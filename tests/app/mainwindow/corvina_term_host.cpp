// The main program started as main() starts it (CorvinaMain), in a test
// process: the shared settings file and the single-instance name from the
// environment (CORVINA_TEST_APPINIT, CORVINA_TEST_INSTANCE), the private
// folder from the command line, the log-in dialog answered with SYSDBA on
// the first database of the list and any other start-up question accepted;
// prints "ready" once the main window stands and nothing modal is open.
// With CORVINA_TEST_HOLD set to "login" it leaves the log-in dialog open,
// with "box" the first other dialog after the log-in, and prints "held" and
// the dialog's class.
// With CORVINA_TEST_OPEN_ALL set it then opens, once, the window of every
// window command of the main menu and prints what lies outside it (see
// OpenEveryWindow), then "done".
// With CORVINA_TEST_JOURNAL set to "reject" it runs the contract journal's
// command and cancels its parameter dialog; with "accept" it accepts the
// dialog and closes the journal shown. It prints "journals N", the journal
// windows left beneath the main window, then ends as the system asks.
// With CORVINA_TEST_RUN set to a command's way and code ("P11") it runs that
// command of the main menu and prints "held" and the class of the first
// modal dialog it opens, then "returned" when the command returns.
#include "CorvinaMain.h"
#include "DllProc.h"
#include "FormBase.h"
#include "FormRegistry.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "PasswordIB.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <cstdio>

namespace {

void Print(const QString& line) {
  std::puts(line.toUtf8().constData());
  std::fflush(stdout);
}

QString RectText(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A control inside the scrolled content of a scroll area is reached by
// scrolling: the scroll area itself is what must lie inside the window.
bool IsScrolledContent(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
      return true;
  return false;
}

// "OUT <command> <class> <name> <what>" for the window beyond the work area
// and for every visible control not wholly inside the window's client area
// ("SHOWN ..." for each window checked).
void CheckWindow(QWidget* window, const QString& command) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const QString name = QStringLiteral("%1 %2 %3").arg(command, QString::fromLatin1(window->metaObject()->className()),
                                                     window->objectName());
  Print(QStringLiteral("SHOWN %1 %2").arg(name, RectText(window->frameGeometry())));
  if (!work.contains(window->frameGeometry()))
    Print(QStringLiteral("OUT %1 window %2 beyond the work area %3")
              .arg(name, RectText(window->frameGeometry()), RectText(work)));
  for (QWidget* c : window->findChildren<QWidget*>()) {
    if (c->isWindow() || !c->isVisible() || IsScrolledContent(c, window)) continue;
    const QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
    if (!window->rect().contains(r))
      Print(QStringLiteral("OUT %1 control %2 (%3) at %4 in %5x%6")
                .arg(name, c->objectName(), QString::fromLatin1(c->metaObject()->className()), RectText(r))
                .arg(window->width())
                .arg(window->height()));
  }
}

QSet<QWidget*> VisibleWindows() {
  QSet<QWidget*> r;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) r.insert(w);
  return r;
}

// Every F, W, B and M command whose window class is registered, each class
// once, as on a first start (no saved places): the windows a command shows
// are checked, then closed; a modal window (an M command's, a question or a
// parameter dialog on the way) is checked when it stands, then rejected.
void OpenEveryWindow(TfrmMnCorvina* main) {
  QSet<QString> done;
  QString current;
  auto* modalTimer = new QTimer(qApp);
  QObject::connect(modalTimer, &QTimer::timeout, [&] {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal) return;
    const bool message = qobject_cast<QMessageBox*>(modal);
    // Marked on the dialog itself: a new dialog may take a freed one's address.
    if (!message && !modal->property("FitChecked").toBool()) {
      modal->setProperty("FitChecked", true);
      CheckWindow(modal, current);
    } else if (message) {
      Print(QStringLiteral("MODAL %1 %2 %3")
                .arg(current, QString::fromLatin1(modal->metaObject()->className()),
                     modal->property("text").toString().simplified()));
    }
    modal->reject();
  });
  modalTimer->start(50);
  for (const TMenuCmd& cmd : MenuCmdTable()) {
    QString target = QString::fromLatin1(cmd.Target);
    const bool library = QByteArray("USP").contains(cmd.Way);
    if (library) {
      target = QStringLiteral("%1%2").arg(QLatin1Char(cmd.Way)).arg(cmd.Code);
      if (done.contains(target)) continue;
    } else if (!QByteArray("FWBM").contains(cmd.Way) || done.contains(target) || !FindFormClass(target)) {
      continue;
    }
    if (target == QLatin1String("TfrmPrmChangeLPUActive")) continue;  // a question, no window
    done.insert(target);
    current = target;
    Print(QStringLiteral("OPEN %1 %2").arg(target, QString::fromUtf8(cmd.Path)));
    const QSet<QWidget*> before = VisibleWindows();
    main->RunCommand(cmd);
    QCoreApplication::processEvents();
    for (QWidget* w : VisibleWindows() - before) {
      CheckWindow(w, current);
      QPointer<QWidget> p(w);
      w->close();
      QCoreApplication::processEvents();
      if (p && p->isVisible()) p->hide();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  delete modalTimer;
  Print(QStringLiteral("done %1").arg(done.size()));
}

int JournalWindows(QWidget* main) {
  int n = 0;
  for (TFormBase* form : main->findChildren<TFormBase*>())
    if (qstrcmp(form->metaObject()->className(), "TfrmCntrct") == 0) ++n;
  return n;
}

void RunMenuCommand(TfrmMnCorvina* main, const QString& wayCode) {
  auto* watch = new QTimer(main);
  QObject::connect(watch, &QTimer::timeout, [watch] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      watch->stop();
      Print(QStringLiteral("held %1").arg(QString::fromLatin1(modal->metaObject()->className())));
    }
  });
  watch->start(50);
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (QStringLiteral("%1%2").arg(QLatin1Char(cmd.Way)).arg(cmd.Code) == wayCode) {
      main->RunCommand(cmd);
      break;
    }
  delete watch;
  Print(QStringLiteral("returned"));
}

void RunJournal(TfrmMnCorvina* main, bool accept) {
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [accept] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) accept ? dialog->accept() : dialog->reject();
  });
  answer.start(50);
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (qstrcmp(cmd.Target, "TfrmCntrct") == 0) {
      main->RunCommand(cmd);
      break;
    }
  answer.stop();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (accept)
    for (TFormBase* form : main->findChildren<TFormBase*>())
      if (qstrcmp(form->metaObject()->className(), "TfrmCntrct") == 0) {
        Print(QStringLiteral("shown %1").arg(form->isVisible() ? 1 : 0));
        form->close();
      }
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Print(QStringLiteral("journals %1").arg(JournalWindows(main)));
}

}  // namespace

int main(int argc, char** argv) {
  TCorvinaRun run;
  run.AppInitPath = qEnvironmentVariable("CORVINA_TEST_APPINIT");
  run.InstanceName = qEnvironmentVariable("CORVINA_TEST_INSTANCE");
  return CorvinaMain(argc, argv, run, [] {
    if (qEnvironmentVariableIsSet("CORVINA_TEST_PLUGIN_DIR")) SetPlugInDir(qEnvironmentVariable("CORVINA_TEST_PLUGIN_DIR"));
    auto* timer = new QTimer(qApp);
    const QString hold = qEnvironmentVariable("CORVINA_TEST_HOLD");
    QObject::connect(timer, &QTimer::timeout, [timer, hold] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && ((hold == QLatin1String("login") && qobject_cast<TfrmPasswordIB*>(modal)) ||
                    (hold == QLatin1String("box") && !qobject_cast<TfrmPasswordIB*>(modal)))) {
        timer->stop();
        std::printf("held %s\n", modal->metaObject()->className());
        std::fflush(stdout);
        return;
      }
      if (auto* login = qobject_cast<TfrmPasswordIB*>(modal)) {
        if (login->lstBxDatabaseName->currentRow() < 0) login->lstBxDatabaseName->setCurrentRow(0);
        login->cmbBxUserName->setCurrentText(QStringLiteral("SYSDBA"));
        login->edPassword->setText(QStringLiteral("masterkey"));
        login->btnOkClick();
        return;
      }
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        const QVariant text = dialog->property("text");
        std::fprintf(stderr, "accepted at start: %s %s\n", dialog->metaObject()->className(),
                     text.toString().toLocal8Bit().constData());
        dialog->accept();
        return;
      }
      if (modal) return;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMnCorvina") && w->isVisible()) {
          timer->stop();
          std::puts("ready");
          std::fflush(stdout);
          if (qEnvironmentVariableIsSet("CORVINA_TEST_RUN")) {
            auto* main = qobject_cast<TfrmMnCorvina*>(w);
            const QString wayCode = qEnvironmentVariable("CORVINA_TEST_RUN");
            QTimer::singleShot(0, main, [main, wayCode] { RunMenuCommand(main, wayCode); });
          }
          if (qEnvironmentVariableIsSet("CORVINA_TEST_JOURNAL")) {
            auto* main = qobject_cast<TfrmMnCorvina*>(w);
            const bool accept = qEnvironmentVariable("CORVINA_TEST_JOURNAL") == QLatin1String("accept");
            QTimer::singleShot(0, main, [main, accept] {
              RunJournal(main, accept);
              main->CloseOnSystemRequest();
            });
          }
          if (qEnvironmentVariableIsSet("CORVINA_TEST_OPEN_ALL")) {
            auto* main = qobject_cast<TfrmMnCorvina*>(w);
            QTimer::singleShot(0, main, [main] {
              OpenEveryWindow(main);
              main->CloseOnSystemRequest();
            });
          }
          return;
        }
    });
    timer->start(100);
  });
}
