// The registry library's one export.
#include "OssidIntf.h"
#include "PlugInApp.h"

void CREATEOSSIDINTF(IntfOssid** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData,
                     TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title,
                     const char* helpFile, TReestrPrm* reestrPrm, const QVariant* reserved) {
  (void)reserved;  // kept for the shared argument list; the host passes Null
  if (!intf) return;
  *intf = nullptr;
  PlugInAdoptHost({appWindow, onException, exceptionData, onHelp, helpData, icon, title, helpFile});
  try {
    IntfOssid* obj = new TOssidIntfObj(reestrPrm);
    obj->AddRef();
    *intf = obj;
  } catch (const std::exception& e) {
    PlugInHandleException(e);
  }
}
