// The main program started as main() starts it (CorvinaMain), in a test
// process: the shared settings file and the single-instance name from the
// environment (CORVINA_TEST_APPINIT, CORVINA_TEST_INSTANCE), the private
// folder from the command line, the log-in dialog answered with SYSDBA on
// the first database of the list and any other start-up question accepted;
// prints "ready" once the main window stands and nothing modal is open.
#include "CorvinaMain.h"
#include "PasswordIB.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVariant>
#include <cstdio>

int main(int argc, char** argv) {
  TCorvinaRun run;
  run.AppInitPath = qEnvironmentVariable("CORVINA_TEST_APPINIT");
  run.InstanceName = qEnvironmentVariable("CORVINA_TEST_INSTANCE");
  return CorvinaMain(argc, argv, run, [] {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer] {
      QWidget* modal = QApplication::activeModalWidget();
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
          return;
        }
    });
    timer->start(100);
  });
}
