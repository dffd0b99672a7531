// The standard-report library's one export.
#include "PlugInApp.h"
#include "VantrelIntfObj.h"

// Creates the report library's interface object and hands it out with a reference added for the
// caller. The host's context is adopted before the constructor runs, because the constructor
// reports its own errors through the host's handler.
void CREATEVANTRELINTF(IntfVantrel** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData,
                       TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title,
                       const char* helpFile, TReportPrm* reportPrm) {
  if (!intf) return;
  *intf = nullptr;
  PlugInAdoptHost({appWindow, onException, exceptionData, onHelp, helpData, icon, title, helpFile});
  try {
    IntfVantrel* obj = new TVantrelIntfObj(reportPrm);
    obj->AddRef();
    *intf = obj;
  } catch (const std::exception& e) {
    PlugInHandleException(e);
  }
}
