// The cash-register library's one export.
#include "CRMIntfObj.h"
#include "PlugInApp.h"

void CREATECRMINTF(IntfFennick** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData,
                   TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title,
                   const char* helpFile, TCRMPrm* crmPrm) {
  if (!intf) return;
  *intf = nullptr;
  PlugInAdoptHost({appWindow, onException, exceptionData, onHelp, helpData, icon, title, helpFile});
  try {
    IntfFennick* obj = new TCRMIntfObj(crmPrm);
    obj->AddRef();
    *intf = obj;
  } catch (const std::exception& e) {
    PlugInHandleException(e);
  }
}
