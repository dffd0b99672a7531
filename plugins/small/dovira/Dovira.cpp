// The contracts library's one export.
#include "DoviraIntfObj.h"
#include "PlugInApp.h"

void CREATEDOVIRAINTF(IntfDovira** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData,
                      TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title,
                      const char* helpFile, TCntrctPrm* cntrctPrm) {
  if (!intf) return;
  *intf = nullptr;
  PlugInAdoptHost({appWindow, onException, exceptionData, onHelp, helpData, icon, title, helpFile});
  try {
    IntfDovira* obj = new TDoviraIntfObj(cntrctPrm);
    obj->AddRef();
    *intf = obj;
  } catch (const std::exception& e) {
    PlugInHandleException(e);
  }
}
