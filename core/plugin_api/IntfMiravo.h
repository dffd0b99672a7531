#pragma once
// The medical-records library Miravo ("MIRAVO.DLL"): templates and records
// of structured medical records; every operation takes the host's TEPMCPrm.
// The host keeps the interface until the program closes.
#include "PlugInBase.h"
#include "PlugInPrm.h"

class IntfMiravo : public IPlugInUnknown {
public:
  virtual std::int32_t EditEPMRTp(TEPMCPrm* prm) = 0;
  virtual bool DelEPMRTp(TEPMCPrm* prm) = 0;
  virtual std::int32_t EditEPMR(TEPMCPrm* prm) = 0;
  virtual std::int32_t TestEPMRTp(TEPMCPrm* prm) = 0;
  virtual std::int32_t PrintEPMR(TEPMCPrm* prm) = 0;
  virtual std::int32_t PrintEPMRTp(TEPMCPrm* prm) = 0;
  virtual std::int32_t CloseEPMR(TEPMCPrm* prm) = 0;
  virtual void SetDBHandle(TDBHandle handle) = 0;
  virtual void SetHelpContext(std::int32_t helpContext) = 0;

protected:
  ~IntfMiravo() = default;
};

using TCreateMiravoIntf = void (*)(IntfMiravo** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title, const char* helpFile, TSysPrm* sysPrm, TEPMCPrm* epmcPrm, TReportPrm* reportPrm);
inline constexpr const char* cCreateMiravoIntf = "CREATEMIRAVOINTF";
CORVINA_PLUGIN_EXPORT void CREATEMIRAVOINTF(IntfMiravo** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title, const char* helpFile, TSysPrm* sysPrm, TEPMCPrm* epmcPrm, TReportPrm* reportPrm);
