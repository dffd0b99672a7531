/*
 * Declares the abstract interface for the system functions and the function that returns it
 * through its first parameter.
 */
#pragma once
// The system-functions library Kestrin ("KESTRIN.DLL"): update check and
// about box over the host's TSysPrm.
#include "PlugInBase.h"
#include "PlugInPrm.h"

class IntfKestrin : public IPlugInUnknown {
public:
  virtual void SetDBHandle(TDBHandle handle) = 0;
  virtual void SetHelpContext(std::int32_t helpContext) = 0;
  virtual void CheckUpdate() = 0;
  virtual std::int32_t ShowAbout() = 0;

protected:
  // Blocks deletion through the interface pointer at compile time.
  ~IntfKestrin() = default;
};

using TCreateKestrinIntf = void (*)(IntfKestrin** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title, const char* helpFile, TSysPrm* sysPrm);
// Has to match the exported name below letter for letter, as a mismatch would only show when the
// name is looked up at run time.
inline constexpr const char* cCreateKestrinIntf = "CREATEKESTRININTF";
CORVINA_PLUGIN_EXPORT void CREATEKESTRININTF(IntfKestrin** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title, const char* helpFile, TSysPrm* sysPrm);
