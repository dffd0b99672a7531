// Wolkan ("Администратор БД"): the administration program's main window
// over the private folder of its one argument (else ~/.corvina/PrivDir).
#include "AppHandlers.h"
#include "DTools2Msg.h"
#include "FbRoot.h"
#include "MnWolkan.h"
#include "ProgramStart.h"
#include "TermSignal.h"

#include <QApplication>

int main(int argc, char** argv) {
  SetFirebirdRoot();
  QApplication app(argc, argv);
  StartProgram(QStringLiteral("Администратор БД"));  // Russian locale and Qt texts, icon theme, title
  TfrmMnWolkan w(TfrmMnWolkan::PrivDirOf(QCoreApplication::arguments().mid(1)));
  w.show();
  // The system's request to end closes the window as the user's close does
  // (settings saved); a running gbak is stopped and its partial file removed.
  InstallTermSignalHandler(&w, [&w] { w.close(); });
  return app.exec();
}
