// A medical-records library that records its calls; operations answer from the queue.
#include "DoubleLog.h"
#include "IntfMiravo.h"

namespace {
class TMiravoDouble : public TPlugInIntfObj<IntfMiravo> {
public:
  ~TMiravoDouble() override { doubles::Log("Miravo.Release"); }
  // The template editor: an answer "1;id=55" ends with OK and leaves the
  // saved template's id in the block, as the real editor does.
  std::int32_t EditEPMRTp(TEPMCPrm* prm) override {
    doubles::Log("Miravo.EditEPMRTp " + TpIds(prm));
    const std::string answer = doubles::AnswerText("0");
    const auto id = answer.find(";id=");
    if (id != std::string::npos) prm->EPMRTpId = std::atoi(answer.c_str() + id + 4);
    return std::atoi(answer.c_str());
  }
  bool DelEPMRTp(TEPMCPrm* prm) override {
    doubles::Log("Miravo.DelEPMRTp " + TpIds(prm));
    return doubles::Answer(0) != 0;
  }
  std::int32_t EditEPMR(TEPMCPrm* prm) override {
    prm->EPMRId = 4711;  // the saved record's id goes back into the host's block
    return Op("EditEPMR");
  }
  std::int32_t TestEPMRTp(TEPMCPrm* prm) override {
    doubles::Log("Miravo.TestEPMRTp " + TpIds(prm));
    return doubles::Answer(0);
  }
  std::int32_t PrintEPMR(TEPMCPrm*) override { return Op("PrintEPMR"); }
  std::int32_t PrintEPMRTp(TEPMCPrm*) override { return Op("PrintEPMRTp"); }
  std::int32_t CloseEPMR(TEPMCPrm*) override { return Op("CloseEPMR"); }
  void SetDBHandle(TDBHandle h) override { doubles::Log("Miravo.SetDBHandle " + doubles::Handle(h)); }
  void SetHelpContext(std::int32_t c) override { doubles::Log("Miravo.SetHelpContext " + std::to_string(c)); }

private:
  static std::string TpIds(const TEPMCPrm* prm) {
    return "id=" + std::to_string(prm->EPMRTpId) + " src=" + std::to_string(prm->EPMRTpIdSrc);
  }
  static std::int32_t Op(const std::string& name) {
    doubles::Log("Miravo." + name);
    return doubles::Answer(0);
  }
};
}  // namespace

void CREATEMIRAVOINTF(IntfMiravo** intf, QWidget*, TPlugInExceptionProc, void*, TPlugInHelpProc, void*,
                      const QIcon*, const char*, const char* helpFile, TSysPrm*, TEPMCPrm*, TReportPrm*) {
  DOUBLE_EXPORT_LOG("Miravo", helpFile);
  *intf = new TMiravoDouble;
  (*intf)->AddRef();
}
