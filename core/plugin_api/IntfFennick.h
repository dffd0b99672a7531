/*
 * Declares the abstract interface to the cash register and the function that creates it with the
 * host's window, callbacks and parameter block.
 */
#pragma once
// The cash-register library Fennick ("FENNICK.DLL"): X and Z reports,
// receipts and reprints on the register chosen by the host's TCRMPrm.
#include "PlugInBase.h"
#include "PlugInPrm.h"

class IntfFennick : public IPlugInUnknown {
public:
  // The order of the methods is the order of their slots, so a change here needs host and library
  // rebuilt together.
  virtual bool CloseShift() = 0;
  virtual bool PrintXReport() = 0;
  virtual bool PrintCheck() = 0;
  virtual bool PrintCheckByFDNmb() = 0;
  virtual void ShowDriverSetup() = 0;
  virtual bool ShowOFDStat() = 0;
  virtual void SetHelpContext(std::int32_t helpContext) = 0;
  virtual void SetCashCheck(TCashCheck* check) = 0;
  virtual void SetDBHandle(TDBHandle handle) = 0;

protected:
  ~IntfFennick() = default;
};

using TCreateCRMIntf = void (*)(IntfFennick** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title, const char* helpFile, TCRMPrm* crmPrm);
// This name and the function type carry no library name; text and export have to be renamed
// together.
inline constexpr const char* cCreateCRMIntf = "CREATECRMINTF";
CORVINA_PLUGIN_EXPORT void CREATECRMINTF(IntfFennick** intf, QWidget* appWindow, TPlugInExceptionProc onException, void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon, const char* title, const char* helpFile, TCRMPrm* crmPrm);
