// The system-functions library's one export.
#include "KestrinIntfObj.h"
#include "PlugInApp.h"

// Creates the library's interface object and hands it out with a reference added for the caller.
// The host's context is adopted first, so an error while building can reach its handler; *intf
// then stays null.
void CREATEKESTRININTF(IntfKestrin** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData,
                       TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title,
                       const char* helpFile, TSysPrm* sysPrm) {
  if (!intf) return;
  *intf = nullptr;
  PlugInAdoptHost({appWindow, onException, exceptionData, onHelp, helpData, icon, title, helpFile});
  try {
    IntfKestrin* obj = new TKestrinIntfObj(sysPrm);
    obj->AddRef();
    *intf = obj;
  } catch (const std::exception& e) {
    PlugInHandleException(e);
  }
}
