// A service library that records its calls; dialogs answer from the queue (default Cancel).
#include "DoubleLog.h"
#include "IntfPellora.h"

namespace {
// Three kinds of method share one log format but treat the queue differently: operations with a
// bool result go through Op and take an answer (default true), void ones only log, and dialogs
// take an answer with 2 as the default. The object keeps no state of its own, and the report block
// passed to the export is not used.
class TPelloraDouble : public TPlugInIntfObj<IntfPellora> {
public:
  ~TPelloraDouble() override { doubles::Log("Pellora.Release"); }
  void SetDBHandle(TDBHandle h) override { doubles::Log("Pellora.SetDBHandle " + doubles::Handle(h)); }
  void SetDBLogin(const char* name, const char* params) override { doubles::LogLogin("Pellora", name, params); }
  void SetHelpContext(std::int32_t c) override { doubles::Log("Pellora.SetHelpContext " + std::to_string(c)); }
  // The code is appended to a std::string, so cd must not be null; it becomes part of the logged
  // name, as in "Pellora.SetPrsScStByCd 12" for "12".
  bool SetPrsScStByCd(const char* cd) override { return Op(std::string("SetPrsScStByCd ") + cd); }
  bool CorrPrsScStWork(const char* cd) override { return Op(std::string("CorrPrsScStWork ") + cd); }
  bool FormatSNILS(std::int32_t* count) override {
    *count = 5;
    return Op("FormatSNILS");
  }
// The macros turn the method's name into its log text, so the two cannot drift apart, and override
// makes the build fail for a name the interface does not have.
#define BOOL_OP(name) \
  bool name() override { return Op(#name); }
// Takes nothing from the queue, so calls to these methods do not shift the answers meant for later
// operations or dialogs.
#define VOID_OP(name) \
  void name() override { doubles::Log("Pellora." #name); }
#define DIALOG(name) \
  std::int32_t name() override { doubles::Log("Pellora." #name); return doubles::Answer(2); }
  BOOL_OP(UpdPrsScStDtEnd) BOOL_OP(ClearLogChange) BOOL_OP(AddCntrctRealiz) BOOL_OP(LoadRefStd) BOOL_OP(RunDataCheck)
  BOOL_OP(ExportDspPlan) BOOL_OP(ExportDspPlanDeep) BOOL_OP(ExportDspObs) BOOL_OP(ExportDspObsExt)
  BOOL_OP(SendPrsEMail) BOOL_OP(SendPrsEMailBySex) BOOL_OP(LoadDBFFiles) BOOL_OP(LoadXMLFiles)
  VOID_OP(ReplaceUslCd) VOID_OP(UpdAddrHouseNmb) VOID_OP(SetVisPrfMd) VOID_OP(SetVisDSChar) VOID_OP(SetVisMdExmTp)
  VOID_OP(SetUslByUslGrp) VOID_OP(SetPrsDspMonth) VOID_OP(SetStomUslByUET) VOID_OP(ExportPrsLst) VOID_OP(SetVisPodr)
  VOID_OP(LinkPrsUch) VOID_OP(SetPrsCrdNmbByPodr) VOID_OP(ExportPrsLinkDBF) VOID_OP(ExportPrsLinkXML)
  VOID_OP(ExportPrsLinkCSV) VOID_OP(SetSpcOccur) VOID_OP(SetVisGl) VOID_OP(SetRepPeriod) VOID_OP(SetVisPlace)
  VOID_OP(SetPrsSlBreakRsn) VOID_OP(SetPrsLPUAttach) VOID_OP(FillAddrPlcFromReg) VOID_OP(SetUslUET)
  DIALOG(ShowDlgUpdDSChar) DIALOG(ShowDlgPersLstExportDBF) DIALOG(ShowDlgDataCheck) DIALOG(ShowDlgPrsUchLink)
  DIALOG(ShowDlgRepPrm0) DIALOG(ShowDlgExportPrsLstLink)
#undef BOOL_OP
#undef VOID_OP
#undef DIALOG

private:
  // Operations with a result answer from the queue too (default: done).
  static bool Op(const std::string& name) {
    doubles::Log("Pellora." + name);
    return doubles::Answer(1) != 0;
  }
};
}  // namespace

void CREATESERVICEINTF(IntfPellora** intf, QWidget*, TPlugInExceptionProc, void*, TPlugInHelpProc, void*,
                       const QIcon*, const char*, const char* helpFile, TReportPrm*) {
  DOUBLE_EXPORT_LOG("Pellora", helpFile);
  *intf = new TPelloraDouble;
  (*intf)->AddRef();
}
