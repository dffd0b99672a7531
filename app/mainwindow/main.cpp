// Corvina: for now a start window; the main window replaces it.
#include "FbRoot.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  SetFirebirdRoot();  // before the Firebird client is first used
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Корвина"));
  QLabel w(QStringLiteral("Корвина: программа в разработке"));
  w.setWindowTitle(QStringLiteral("Корвина"));
  w.setMinimumSize(400, 120);
  w.setAlignment(Qt::AlignCenter);
  w.show();
  if (qEnvironmentVariableIsSet("CORVINA_QUIT_AT_ONCE")) return 0;
  return app.exec();
}
