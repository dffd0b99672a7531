/*
 * Declares a small abstract interface and the function that hands it out through its first
 * parameter.
 */
#pragma once
// The contracts library Dovira ("DOVIRA.DLL"): only the database hand-over
// does anything; no deliverable loads it.
#include "PlugInBase.h"
#include "PlugInPrm.h"

class IntfDovira : public IPlugInUnknown {
public:
  // Callers reach these methods by their place in the virtual table, so even the ones without
  // effect must keep their order.
  virtual void SetDBHandle(TDBHandle handle) = 0;
  virtual void DoNothing() = 0;
  virtual std::int32_t GetZero() = 0;

protected:
  ~IntfDovira() = default;
};

using TCreateDoviraIntf = void (*)(IntfDovira** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title, const char* helpFile, TCntrctPrm* cntrctPrm);
// Must stay equal to the name of the export declared below.
inline constexpr const char* cCreateDoviraIntf = "CREATEDOVIRAINTF";
CORVINA_PLUGIN_EXPORT void CREATEDOVIRAINTF(IntfDovira** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title, const char* helpFile, TCntrctPrm* cntrctPrm);
