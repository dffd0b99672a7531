#pragma once
// TMiravoIntfObj: the medical-records library's interface object. It owns
// the library's database component (attached to the host's connection by
// SetDBHandle), its TDtMdObj and the library's global services, and runs
// the seven operations on the host's TEPMCPrm.
#include "IntfMiravo.h"

#include <memory>

class TAppProcObj;
class TDtMdAddr;
class TDtMdImage;
class TDtMdLookup;
class TDtMdObj;
class TDtMdValidate;
class TIBDatabase;

class TMiravoIntfObj : public TPlugInIntfObj<IntfMiravo> {
public:
  TMiravoIntfObj(TSysPrm* sysPrm, TEPMCPrm* epmcPrm, TReportPrm* reportPrm);

  std::int32_t EditEPMRTp(TEPMCPrm* prm) override;
  bool DelEPMRTp(TEPMCPrm* prm) override;
  std::int32_t EditEPMR(TEPMCPrm* prm) override;
  std::int32_t TestEPMRTp(TEPMCPrm* prm) override;
  std::int32_t PrintEPMR(TEPMCPrm* prm) override;
  std::int32_t PrintEPMRTp(TEPMCPrm* prm) override;
  std::int32_t CloseEPMR(TEPMCPrm* prm) override;
  void SetDBHandle(TDBHandle handle) override;
  void SetHelpContext(std::int32_t) override {}

protected:
  ~TMiravoIntfObj() override;

private:
  TDBHandle FDBHandle = nullptr;
  std::unique_ptr<TIBDatabase> FDatabase;
  std::unique_ptr<TDtMdObj> FDtMdObj;
  std::unique_ptr<TAppProcObj> FAppProcObj;
  std::unique_ptr<TDtMdAddr> FDtMdAddr;
  std::unique_ptr<TDtMdLookup> FDtMdLookup;
  std::unique_ptr<TDtMdValidate> FDtMdValidate;
  std::unique_ptr<TDtMdImage> FDtMdImage;
  TSysPrm* FSysPrm;
  TEPMCPrm* FEPMCPrm;
  TReportPrm* FReportPrm;
};
