#pragma once
// The validation library Garvio, linked at start: checks an institution id
// and fills the caller's TVarPrm. Its export has no help handler and no
// help file.
#include "PlugInBase.h"
#include "PlugInPrm.h"

class IntfGarvio : public IPlugInUnknown {
public:
  virtual void SetDBHandle(TDBHandle handle) = 0;
  virtual bool ValidateLPU(bool required, TVarPrm* prm) = 0;

protected:
  ~IntfGarvio() = default;
};

using TCreateGarvioIntf = void (*)(IntfGarvio** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, const QIcon* icon, const char* title, TVarPrm* varPrm);
inline constexpr const char* cCreateGarvioIntf = "CREATEGARVIOINTF";
CORVINA_PLUGIN_EXPORT void CREATEGARVIOINTF(IntfGarvio** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, const QIcon* icon, const char* title, TVarPrm* varPrm);
