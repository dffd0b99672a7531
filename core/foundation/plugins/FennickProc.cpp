/*
 * Runs one cash-register operation per call: it loads the library under the busy guard, creates
 * its interface, sets help context, receipt and connection, and lets RunOp pick the method. The
 * interface pointer lives inside the try block, so it is released before DllFree unloads the code
 * behind it. The guard ends with the inner block, so the busy flag is given back before the
 * library is freed and the close-wait message goes out.
 */
#include "FennickProc.h"

#include "AppType.h"
#include "CRMPrm.h"
#include "DllProc.h"
#include "IBDatabase.h"
#include "IntfFennick.h"
#include "PlugInLaunch.h"

namespace {
std::uint8_t RunOp(IntfFennick* f, std::uint8_t op) {
  switch (op) {
    case 0: return f->PrintXReport();
    case 1: return f->CloseShift();
    case 2: return f->PrintCheck();
    case 3: return f->PrintCheckByFDNmb();
    case 4: f->ShowDriverSetup(); return 1;
    case 5: f->ShowOFDStat(); return 1;
    default: return 1;
  }
}
}  // namespace

std::uint8_t FennickRunOp(TIBDatabase* database, std::uint8_t op, TCashCheck* check, int helpContext) {
  std::uint8_t result = 1;
  {
    TProcRunGuard busy;
    if (LaunchRefusedWhileClosing()) return result;
    try {
      auto create = reinterpret_cast<TCreateCRMIntf>(
          DllGetProc(gPlugInHandles[plFennick], QStringLiteral("FENNICK.DLL"), QLatin1String(cCreateCRMIntf)));
      if (create) {
        TIntfPtr<IntfFennick> fennick;
        CallPlugInExport(create, fennick.Out(), &gCRMPrm);
        if (fennick) {
          fennick->SetHelpContext(helpContext);
          fennick->SetCashCheck(check);
          fennick->SetDBHandle(database ? database->Handle() : nullptr);
          result = RunOp(fennick.Get(), op);
        }
      }
    } catch (const std::exception& e) {
      LaunchFailed(e);
    }
  }
  DllFree(gPlugInHandles[plFennick]);
  NotifyCloseWaitWhenClosing();
  return result;
}
