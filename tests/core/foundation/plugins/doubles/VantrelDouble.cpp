// A standard-report library that records the report operations it runs with
// the template path of the host's block; each answers from the queue (default true).
#include "DoubleLog.h"
#include "IntfVantrel.h"

namespace {
class TVantrelDouble : public TPlugInIntfObj<IntfVantrel> {
public:
  explicit TVantrelDouble(const TReportPrm* prm) : Prm(prm) {}
  ~TVantrelDouble() override { doubles::Log("Vantrel.Release"); }
  void SetDBHandle(TDBHandle h) override { doubles::Log("Vantrel.SetDBHandle " + doubles::Handle(h)); }
  void SetHelpContext(std::int32_t c) override { doubles::Log("Vantrel.SetHelpContext " + std::to_string(c)); }
#define REPORT(n) \
  bool RunReport##n() override { return Run(#n); }
  CORVINA_VANTREL_REPORTS(REPORT)
#undef REPORT

private:
  // The path's bytes as the block holds them (the tests' paths are ASCII).
  bool Run(const char* op) {
    doubles::Log(std::string("Vantrel.RunReport") + op + " file=" +
                 (Prm ? std::string(Prm->RepFileName.Data, Prm->RepFileName.Len) : std::string()));
    return doubles::Answer(1) != 0;
  }
  const TReportPrm* Prm;
};
}  // namespace

void CREATEVANTRELINTF(IntfVantrel** intf, QWidget*, TPlugInExceptionProc, void*, TPlugInHelpProc, void*,
                       const QIcon*, const char*, const char* helpFile, TReportPrm* reportPrm) {
  DOUBLE_EXPORT_LOG("Vantrel", helpFile);
  *intf = new TVantrelDouble(reportPrm);
  (*intf)->AddRef();
}
