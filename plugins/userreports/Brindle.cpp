// The user-report library's one export.
#include "BrindleIntfObj.h"
#include "PlugInApp.h"

// Creates the library's interface object and hands it to the host with one reference counted. The
// host's window and handlers are adopted first, so an error during creation can reach them; the
// result then stays null.
void CREATEBRINDLEINTF(IntfBrindle** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData,
                       TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title,
                       const char* helpFile, TReportPrm* reportPrm) {
  if (!intf) return;
  *intf = nullptr;
  PlugInAdoptHost({appWindow, onException, exceptionData, onHelp, helpData, icon, title, helpFile});
  try {
    IntfBrindle* obj = new TBrindleIntfObj(reportPrm);
    obj->AddRef();
    *intf = obj;
  } catch (const std::exception& e) {
    PlugInHandleException(e);
  }
}
