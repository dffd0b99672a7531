// The validation library's one export.
#include "GarvioIntfObj.h"
#include "PlugInApp.h"

void CREATEGARVIOINTF(IntfGarvio** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData,
                      const QIcon* icon, const char* title, TVarPrm* varPrm) {
  if (!intf) return;
  *intf = nullptr;
  TPlugInHost host;
  host.Window = appWindow;
  host.OnException = onException;
  host.ExceptionData = exceptionData;
  host.Icon = icon;
  host.Title = title;
  PlugInAdoptHost(host);
  try {
    IntfGarvio* obj = new TGarvioIntfObj(varPrm);
    obj->AddRef();
    *intf = obj;
  } catch (const std::exception& e) {
    PlugInHandleException(e);
  }
}
