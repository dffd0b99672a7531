#pragma once
// The service library Pellora ("PELLORA.DLL"): bulk corrections, exports,
// loads and checks; inputs and outputs travel in the host's TReportPrm.
#include "PlugInBase.h"
#include "PlugInPrm.h"

class IntfPellora : public IPlugInUnknown {
public:
  virtual void SetDBHandle(TDBHandle handle) = 0;
  // After SetDBHandle: the host's database name and log-in parameters
  // ("name=value" lines joined by line feeds, UTF-8), so that the library
  // can open read attachments of its own beside the shared one. Kept in
  // memory only and dropped with the connection.
  virtual void SetDBLogin(const char* databaseName, const char* params) = 0;
  virtual void SetHelpContext(std::int32_t helpContext) = 0;
  virtual bool UpdPrsScStDtEnd() = 0;
  virtual bool SetPrsScStByCd(const char* scStCd) = 0;
  virtual bool CorrPrsScStWork(const char* scStCd) = 0;
  virtual void ReplaceUslCd() = 0;
  virtual bool FormatSNILS(std::int32_t* count) = 0;
  virtual bool ClearLogChange() = 0;
  virtual bool AddCntrctRealiz() = 0;
  virtual bool LoadRefStd() = 0;
  virtual void UpdAddrHouseNmb() = 0;
  virtual void SetVisPrfMd() = 0;
  virtual void SetVisDSChar() = 0;
  virtual void SetVisMdExmTp() = 0;
  virtual void SetUslByUslGrp() = 0;
  virtual void SetPrsDspMonth() = 0;
  virtual void SetStomUslByUET() = 0;
  virtual void ExportPrsLst() = 0;
  virtual bool RunDataCheck() = 0;
  virtual void SetVisPodr() = 0;
  virtual void LinkPrsUch() = 0;
  virtual void SetPrsCrdNmbByPodr() = 0;
  virtual void ExportPrsLinkDBF() = 0;
  virtual void ExportPrsLinkXML() = 0;
  virtual void ExportPrsLinkCSV() = 0;
  virtual bool ExportDspPlan() = 0;
  virtual bool ExportDspPlanDeep() = 0;
  virtual bool ExportDspObs() = 0;
  virtual bool ExportDspObsExt() = 0;
  virtual bool SendPrsEMail() = 0;
  virtual bool SendPrsEMailBySex() = 0;
  virtual bool LoadDBFFiles() = 0;
  virtual bool LoadXMLFiles() = 0;
  virtual void SetSpcOccur() = 0;
  virtual void SetVisGl() = 0;
  virtual void SetRepPeriod() = 0;
  virtual void SetVisPlace() = 0;
  virtual void SetPrsSlBreakRsn() = 0;
  virtual void SetPrsLPUAttach() = 0;
  virtual void FillAddrPlcFromReg() = 0;
  virtual void SetUslUET() = 0;
  virtual std::int32_t ShowDlgUpdDSChar() = 0;
  virtual std::int32_t ShowDlgPersLstExportDBF() = 0;
  virtual std::int32_t ShowDlgDataCheck() = 0;
  virtual std::int32_t ShowDlgPrsUchLink() = 0;
  virtual std::int32_t ShowDlgRepPrm0() = 0;
  virtual std::int32_t ShowDlgExportPrsLstLink() = 0;

protected:
  ~IntfPellora() = default;
};

using TCreateServiceIntf = void (*)(IntfPellora** intf, QWidget* appWindow, TPlugInExceptionProc onException,
                                    void* exceptionData, TPlugInHelpProc onHelp, void* helpData, const QIcon* icon,
                                    const char* title, const char* helpFile, TReportPrm* reportPrm);
inline constexpr const char* cCreateServiceIntf = "CREATESERVICEINTF";
CORVINA_PLUGIN_EXPORT void CREATESERVICEINTF(IntfPellora** intf, QWidget* appWindow,
                                             TPlugInExceptionProc onException, void* exceptionData,
                                             TPlugInHelpProc onHelp, void* helpData, const QIcon* icon,
                                             const char* title, const char* helpFile, TReportPrm* reportPrm);
