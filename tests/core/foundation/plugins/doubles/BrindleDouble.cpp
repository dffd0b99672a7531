// A user-report library that records the report operations it runs.
#include "DoubleLog.h"
#include "IntfBrindle.h"

namespace {
class TBrindleDouble : public TPlugInIntfObj<IntfBrindle> {
public:
  // Logged by the destructor, so the line appears when the object is really destroyed, not at each
  // release of a reference.
  ~TBrindleDouble() override { doubles::Log("Brindle.Release"); }
  void SetDBHandle(TDBHandle h) override { doubles::Log("Brindle.SetDBHandle " + doubles::Handle(h)); }
  void SetHelpContext(std::int32_t c) override { doubles::Log("Brindle.SetHelpContext " + std::to_string(c)); }
// Turns each listed number into an override that logs its name and reports success. RunReport067
// is written out separately because it returns nothing.
#define REPORT(n) \
  bool RunReport##n() override { doubles::Log("Brindle.RunReport" #n); return true; }
  CORVINA_BRINDLE_REPORTS_A(REPORT)
  CORVINA_BRINDLE_REPORTS_B(REPORT)
#undef REPORT
  void RunReport067() override { doubles::Log("Brindle.RunReport067"); }
};
}  // namespace

void CREATEBRINDLEINTF(IntfBrindle** intf, QWidget*, TPlugInExceptionProc, void*, TPlugInHelpProc, void*,
                       const QIcon*, const char*, const char* helpFile, TReportPrm*) {
  // Logged before the object exists, so a throw requested for this call leaves *intf untouched.
  DOUBLE_EXPORT_LOG("Brindle", helpFile);
  *intf = new TBrindleDouble;
  (*intf)->AddRef();
}
