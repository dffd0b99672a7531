#include "KestrinProc.h"

#include "AppType.h"
#include "DllProc.h"
#include "IBDatabase.h"
#include "IntfKestrin.h"
#include "PlugInLaunch.h"
#include "UnSysPrm.h"

bool KestrinRunOp(TIBDatabase* database, std::uint8_t op, int helpContext) {
  {
    TProcRunGuard busy;
    if (LaunchRefusedWhileClosing()) return true;
    try {
      gSysPrm.PrivDir.Set(gPrivDir);
      auto create = reinterpret_cast<TCreateKestrinIntf>(
          DllGetProc(gPlugInHandles[plKestrin], QStringLiteral("KESTRIN.DLL"), QLatin1String(cCreateKestrinIntf)));
      if (create) {
        TIntfPtr<IntfKestrin> kestrin;
        CallPlugInExport(create, kestrin.Out(), &gSysPrm);
        if (kestrin) {
          kestrin->SetHelpContext(helpContext);
          kestrin->SetDBHandle(database ? database->Handle() : nullptr);
          if (op == 0) kestrin->ShowAbout();
          else if (op == 2) kestrin->CheckUpdate();
        }
      }
    } catch (const std::exception& e) {
      LaunchFailed(e);
    }
  }
  DllFree(gPlugInHandles[plKestrin]);
  return true;
}
