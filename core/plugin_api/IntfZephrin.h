#pragma once
// The report-parameter library Zephrin ("ZEPHRIN.DLL"): one modal dialog
// per operation, filled from the host's TReportPrm (a few from TReestrPrm)
// and written back on OK; each returns the modal result (1 = OK).
#include "PlugInBase.h"
#include "PlugInPrm.h"

class IntfZephrin : public IPlugInUnknown {
public:
  virtual void SetDBHandle(TDBHandle handle) = 0;
  virtual void SetHelpContext(std::int32_t helpContext) = 0;
  virtual void SetPrmText(const char* text) = 0;  // copied
  virtual std::int32_t ShowParam3() = 0;
  virtual std::int32_t ShowRepPrm0() = 0;
  virtual std::int32_t ShowRepPrm01() = 0;
  virtual std::int32_t ShowRepPrm02() = 0;
  virtual std::int32_t ShowDlgPrsSex() = 0;
  virtual std::int32_t ShowDlgTpPay() = 0;
  virtual std::int32_t ShowDlgUch() = 0;
  virtual std::int32_t ShowDlgRegChron() = 0;
  virtual std::int32_t ShowDlgUchExt() = 0;
  virtual std::int32_t ShowRepPrm040() = 0;
  virtual std::int32_t ShowRepPrm001() = 0;
  virtual std::int32_t ShowRepPrm0002() = 0;
  virtual std::int32_t ShowRepPrm0002Ext() = 0;
  virtual std::int32_t ShowRepPrm010() = 0;
  virtual std::int32_t ShowRepPrm020Tmp() = 0;
  virtual std::int32_t ShowRepPrm021Tmp() = 0;
  virtual std::int32_t ShowRepPrm022() = 0;
  virtual std::int32_t ShowDlgPodr() = 0;
  virtual std::int32_t ShowDlgDoct() = 0;
  virtual std::int32_t ShowRepPrm03() = 0;
  virtual std::int32_t ShowRepPrm025() = 0;
  virtual std::int32_t ShowRepPrmVisMedDir() = 0;
  virtual std::int32_t ShowRepPrm111() = 0;
  virtual std::int32_t ShowRepPrm113() = 0;
  virtual std::int32_t ShowRepPrm114() = 0;
  virtual std::int32_t ShowRepPrm501() = 0;
  virtual std::int32_t ShowRepPrm102() = 0;
  virtual std::int32_t ShowRepPrmF039() = 0;
  virtual std::int32_t ShowDlgOssidHdItm(std::int32_t lpuId, std::int32_t ossidHdId) = 0;
  virtual std::int32_t ShowDlgAccUsl(const char* accIdSet) = 0;
  virtual std::int32_t ShowDlgLogChange() = 0;
  virtual std::int32_t ShowRepPrm_01() = 0;
  virtual std::int32_t ShowPrmLoadDBFToFDB() = 0;
  virtual std::int32_t ShowPrmLoadXMLToFDB() = 0;
  virtual std::int32_t ShowPrmSelPrsParCertifPay() = 0;
  // One frame per kind in the given order; the check box "Закрыть после
  // выполнения" only when showCloseBox.
  virtual std::int32_t ShowCustomDlg(std::int32_t helpContext, const std::uint8_t* frameKinds,
                                     std::int32_t frameKindCount, bool showCloseBox) = 0;

protected:
  ~IntfZephrin() = default;
};

// The export: the nine common arguments, the report block and the
// registry block (may be null). Both blocks stay the host's.
using TCreateZephrinIntf = void (*)(IntfZephrin** intf, QWidget* appWindow, TPlugInExceptionProc onException,
                                    void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon,
                                    const char* title, const char* helpFile, TReportPrm* reportPrm,
                                    TReestrPrm* reestrPrm);
inline constexpr const char* cCreateZephrinIntf = "CREATEZEPHRININTF";
CORVINA_PLUGIN_EXPORT void CREATEZEPHRININTF(IntfZephrin** intf, QWidget* appWindow,
                                             TPlugInExceptionProc onException, void* exceptionData,
                                             TPlugInHelpProc onHelp, void* helpData, const QIcon* icon,
                                             const char* title, const char* helpFile, TReportPrm* reportPrm,
                                             TReestrPrm* reestrPrm);
