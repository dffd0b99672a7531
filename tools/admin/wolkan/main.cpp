// Wolkan ("Администратор БД"): the administration program's main window
// over the private folder of its one argument (else ~/.corvina/PrivDir).
#include "AppHandlers.h"
#include "DTools2Msg.h"
#include "FbRoot.h"
#include "MnWolkan.h"

#include <QApplication>

int main(int argc, char** argv) {
  SetFirebirdRoot();
  QApplication app(argc, argv);
  SetAppTitle(QStringLiteral("Администратор БД"));
  TfrmMnWolkan w(TfrmMnWolkan::PrivDirOf(QCoreApplication::arguments().mid(1)));
  w.show();
  return app.exec();
}
