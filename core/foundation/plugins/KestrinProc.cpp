/*
 * Runs one system-functions operation per call: it puts the private folder into gSysPrm, loads the
 * library, creates its interface on that block and calls the chosen method. The folder is set
 * before the load, so a refused path leaves the library untouched. The interface pointer is local
 * to the try block and thus released before DllFree removes its code.
 */
#include "KestrinProc.h"

#include "AppType.h"
#include "DllProc.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IntfKestrin.h"
#include "PlugInLaunch.h"
#include "UnSysPrm.h"

bool KestrinRunOp(TIBDatabase* database, std::uint8_t op, int helpContext) {
  {
    TProcRunGuard busy;
    if (LaunchRefusedWhileClosing()) return true;
    try {
      // A refused path has told why: nothing starts.
      if (!SetWholeOrTell(gSysPrm.PrivDir, gPrivDir, QStringLiteral("Папка"))) throw EAbort();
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
