// The report-parameter library's one export.
#include "PlugInApp.h"
#include "ZephrinIntfObj.h"

// Adopts the host's window and callbacks, then hands out a new interface object with one reference
// taken. The result is nulled first and set last, so an exception on the way leaves null and goes
// to the handler.
void CREATEZEPHRININTF(IntfZephrin** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData,
                       TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title,
                       const char* helpFile, TReportPrm* reportPrm, TReestrPrm* reestrPrm) {
  if (!intf) return;
  *intf = nullptr;
  PlugInAdoptHost({appWindow, onException, exceptionData, onHelp, helpData, icon, title, helpFile});
  try {
    IntfZephrin* obj = new TZephrinIntfObj(reportPrm, reestrPrm);
    obj->AddRef();
    *intf = obj;
  } catch (const std::exception& e) {
    PlugInHandleException(e);
  }
}
