// The medical-records library's one export.
#include "MiravoIntfObj.h"
#include "PlugInApp.h"

// The out pointer is cleared before anything can fail, so after an error the caller finds null and
// not a stale value. On success it holds an object with one reference already taken for the
// caller.
void CREATEMIRAVOINTF(IntfMiravo** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData,
                      TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title, const char* helpFile,
                      TSysPrm* sysPrm, TEPMCPrm* epmcPrm, TReportPrm* reportPrm) {
  if (!intf) return;
  *intf = nullptr;
  // Comes before the object is built, so the host is in place while the constructor runs.
  PlugInAdoptHost({appWindow, onException, exceptionData, onHelp, helpData, icon, title, helpFile});
  try {
    IntfMiravo* obj = new TMiravoIntfObj(sysPrm, epmcPrm, reportPrm);
    obj->AddRef();
    *intf = obj;
  } catch (const std::exception& e) {
    PlugInHandleException(e);
  }
}
