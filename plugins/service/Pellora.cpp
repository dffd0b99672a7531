// The service library's one export.
#include "PelloraIntfObj.h"
#include "PlugInApp.h"

void CREATESERVICEINTF(IntfPellora** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData,
                       TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title,
                       const char* helpFile, TReportPrm* reportPrm) {
  if (!intf) return;
  *intf = nullptr;
  PlugInAdoptHost({appWindow, onException, exceptionData, onHelp, helpData, icon, title, helpFile});
  // A failed construction goes to the host's handler: no exception leaves the library.
  try {
    IntfPellora* obj = new TServiceIntfObj(reportPrm);
    obj->AddRef();
    *intf = obj;
  } catch (const std::exception& e) {
    PlugInHandleException(e);
  }
}
