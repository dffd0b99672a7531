// Corvina, the main program: the Firebird root, a display, the Qt
// application with its Russian translations, the window classes of every
// area, then the program block.
#include "FbRoot.h"

#include "AppType.h"
#include "CaseForms.h"
#include "ContractForms.h"
#include "CorvinaProgram.h"
#include "DMImage.h"
#include "DTools2Msg.h"
#include "MainWindowForms.h"
#include "PatientForms.h"
#include "RefBookForms.h"
#include "RegisterForms.h"
#include "RegistryForms.h"
#include "VisitForms.h"
#include "BookingForms.h"
#include "ClinicalForms.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

namespace {
// A program with windows needs a display: say so in one line instead of failing obscurely.
bool HasDisplay() {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (!platform.isEmpty()) return true;
  return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}
}  // namespace

int main(int argc, char** argv) {
  SetFirebirdRoot();  // before the Firebird client is first used
  if (!HasDisplay()) {
    std::fputs("Corvina: нет дисплея (DISPLAY не задан); запустите под X-сервером, например: "
               "xvfb-run -a bash scripts/run.sh\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  AppTypeInitialize();  // formats, the default font and the fixed lists of the boxes
  QApplication::setApplicationName(QStringLiteral("Корвина"));
  // The pictures of toolbars and menus come from the program's icon theme.
  SetProgramIconTheme();
  SetAppTitle(QStringLiteral("Корвина"));
  QTranslator qtRu;
  if (qtRu.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtRu);

  // The window classes of each area, before the main window builds its menu.
  RegisterMainWindowForms();
  RegisterRefBookForms();
  RegisterPatientForms();
  RegisterRegisterForms();
  RegisterVisitForms();
  RegisterCaseForms();
  RegisterRegistryForms();
  RegisterContractForms();
  RegisterBookingForms();
  RegisterClinicalForms();

  QStringList args = QApplication::arguments();
  args.removeFirst();
  TCorvinaRun run;
  run.QuitAtOnce = qEnvironmentVariableIsSet("CORVINA_QUIT_AT_ONCE");
  return CorvinaProgramBlock(args, run);
}
