#include "MiravoProc.h"

#include <QCoreApplication>

#include "AppType.h"
#include "DllProc.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "UnEPMCPrm.h"
#include "UnSysPrm.h"

namespace {

TIntfPtr<IntfMiravo>& KeptIntf() {
  static TIntfPtr<IntfMiravo> intf;
  return intf;
}

// Runs the operation; true when the calling window should refresh.
bool RunOp(IntfMiravo* m, std::uint8_t op) {
  switch (op) {
    case 0: return m->EditEPMRTp(&gEPMCPrm) == 1;
    case 1: return m->DelEPMRTp(&gEPMCPrm);
    case 2: return m->EditEPMR(&gEPMCPrm) == 1;
    case 3: m->TestEPMRTp(&gEPMCPrm); return false;
    case 4: m->PrintEPMR(&gEPMCPrm); return false;
    case 5: m->PrintEPMRTp(&gEPMCPrm); return false;
    case 6: return m->CloseEPMR(&gEPMCPrm) != 0;
    default: return false;
  }
}

// At the program's end: released while its library is still loaded, else
// only forgotten (its code is gone).
struct TMiravoRelease {
  ~TMiravoRelease() {
    if (gPlugInHandles[plMiravo]) KeptIntf().Reset();
    else KeptIntf().Detach();
  }
} gMiravoRelease;

}  // namespace

IntfMiravo* MiravoIntf() { return KeptIntf().Get(); }

void MiravoFree() {
  KeptIntf().Reset();
  DllFree(gPlugInHandles[plMiravo]);
}

bool MiravoRunOp(QObject* form, TIBDatabase* database, std::uint8_t op, int helpContext) {
  {
    TProcRunGuard busy;
    if (LaunchRefusedWhileClosing()) return true;
    try {
      // A refused path has told why: nothing starts.
      if (!SetWholeOrTell(gEPMCPrm.PrivDir, gPrivDir, QStringLiteral("Папка"))) throw EAbort();
      auto create = reinterpret_cast<TCreateMiravoIntf>(
          DllGetProc(gPlugInHandles[plMiravo], QStringLiteral("MIRAVO.DLL"), QLatin1String(cCreateMiravoIntf)));
      if (create && !KeptIntf()) {
        CallPlugInExport(create, KeptIntf().Out(), &gSysPrm, &gEPMCPrm, &gReportPrm);
        if (KeptIntf()) {
          KeptIntf()->SetHelpContext(helpContext);
          KeptIntf()->SetDBHandle(database ? database->Handle() : nullptr);
        }
      }
      if (create && KeptIntf() && RunOp(KeptIntf().Get(), op)) {
        PostRefresh(form);
        QCoreApplication::processEvents();  // the window refreshes before the launcher returns
      }
    } catch (const std::exception& e) {
      LaunchFailed(e);
    }
  }
  if (gIsAppClosing) MiravoFree();
  NotifyCloseWaitWhenClosing();
  return true;
}
