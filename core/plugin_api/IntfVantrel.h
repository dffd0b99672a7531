/*
 * Declares the abstract interface and the creation function for the standard reports. One number
 * list is expanded into the report methods, which follow the two set-up methods in the virtual
 * table.
 */
#pragma once
// The standard-report library Vantrel ("VANTREL.DLL"): RunReport005 to
// RunReport075 over the host's TReportPrm.
#include "PlugInBase.h"
#include "PlugInPrm.h"

// One unbroken list is enough, as all 71 reports, 005 to 075, return bool. A new number belongs at
// the end, so that the existing slots keep their places.
#define CORVINA_VANTREL_REPORTS(X) \
  X(005) X(006) X(007) X(008) X(009) X(010) X(011) X(012) X(013) X(014) X(015) X(016) \
  X(017) X(018) X(019) X(020) X(021) X(022) X(023) X(024) X(025) X(026) X(027) X(028) \
  X(029) X(030) X(031) X(032) X(033) X(034) X(035) X(036) X(037) X(038) X(039) X(040) \
  X(041) X(042) X(043) X(044) X(045) X(046) X(047) X(048) X(049) X(050) X(051) X(052) \
  X(053) X(054) X(055) X(056) X(057) X(058) X(059) X(060) X(061) X(062) X(063) X(064) \
  X(065) X(066) X(067) X(068) X(069) X(070) X(071) X(072) X(073) X(074) X(075)

class IntfVantrel : public IPlugInUnknown {
public:
  virtual void SetDBHandle(TDBHandle handle) = 0;
  virtual void SetHelpContext(std::int32_t helpContext) = 0;
// Pastes the digits as text, so 008 is fine here although it would be no valid octal number.
#define CORVINA_VANTREL_DECLARE(n) virtual bool RunReport##n() = 0;
  CORVINA_VANTREL_REPORTS(CORVINA_VANTREL_DECLARE)
#undef CORVINA_VANTREL_DECLARE

protected:
  ~IntfVantrel() = default;
};

using TCreateVantrelIntf = void (*)(IntfVantrel** intf, QWidget* appWindow, TPlugInExceptionProc onException,
                                    void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon,
                                    const char* title, const char* helpFile, TReportPrm* reportPrm);
// Text, function type and export form one contract: change the name or a parameter in all the
// places that repeat it.
inline constexpr const char* cCreateVantrelIntf = "CREATEVANTRELINTF";
CORVINA_PLUGIN_EXPORT void CREATEVANTRELINTF(IntfVantrel** intf, QWidget* appWindow,
                                             TPlugInExceptionProc onException, void* exceptionData,
                                             TPlugInHelpProc onHelp, void* helpData, const QIcon* icon,
                                             const char* title, const char* helpFile, TReportPrm* reportPrm);
