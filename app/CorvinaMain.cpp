#include "CorvinaMain.h"

#include "FbRoot.h"

#include "AppType.h"
#include "BookingForms.h"
#include "CaseForms.h"
#include "ClinicalForms.h"
#include "ContractForms.h"
#include "DTools2Msg.h"
#include "MainWindowForms.h"
#include "PatientForms.h"
#include "ProgramStart.h"
#include "RefBookForms.h"
#include "RegisterForms.h"
#include "RegistryForms.h"
#include "VisitForms.h"

#include <QApplication>
#include <cstdio>

namespace {
// A program with windows needs a display: say so in one line instead of failing obscurely.
bool HasDisplay() {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (!platform.isEmpty()) return true;
  return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}
}  // namespace

void RegisterProgramForms() {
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
}

int CorvinaMain(int argc, char** argv, TCorvinaRun run, const std::function<void()>& prepare) {
  SetFirebirdRoot();  // before the Firebird client is first used
  if (!HasDisplay()) {
    std::fputs("Corvina: нет дисплея (DISPLAY не задан); запустите под X-сервером, например: "
               "xvfb-run -a bash scripts/run.sh\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  AppTypeInitialize();  // formats, the default font and the fixed lists of the boxes
  QApplication::setApplicationName(QStringLiteral("Корвина"));
  // Russian locale and Qt texts, the program's icon theme, the title.
  StartProgram(QStringLiteral("Корвина"));

  // The window classes of each area, before the main window builds its menu.
  RegisterProgramForms();

  QStringList args = QApplication::arguments();
  args.removeFirst();
  run.QuitAtOnce = run.QuitAtOnce || qEnvironmentVariableIsSet("CORVINA_QUIT_AT_ONCE");
  if (prepare) prepare();
  return CorvinaProgramBlock(args, run);
}
