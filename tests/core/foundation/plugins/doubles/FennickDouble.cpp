// A cash-register library that records its calls and the receipt it was given.
#include "DoubleLog.h"
#include "IntfFennick.h"

namespace {
class TFennickDouble : public TPlugInIntfObj<IntfFennick> {
public:
  void SetDBHandle(TDBHandle h) override { doubles::Log("Fennick.SetDBHandle " + doubles::Handle(h)); }
  void SetHelpContext(std::int32_t c) override { doubles::Log("Fennick.SetHelpContext " + std::to_string(c)); }
  void SetCashCheck(TCashCheck* check) override {
    std::string line = std::string("Fennick.SetCashCheck ") + (check ? "check" : "null");
    // The cashier of a receipt that names one (the shift and report
    // operations), as the block's bytes (Windows-1251).
    const auto text = [](const auto& s) { return std::string(s.Data, s.Len); };
    if (check && check->CashierName.Len > 0)
      line += " cashier=" + text(check->CashierName) + " inn=" + text(check->CashierInn) +
              " password=" + text(check->CashierPassword);
    doubles::Log(line);
    if (check) check->ErrCd = 0;  // the library writes its results into the host's receipt
  }
  bool CloseShift() override { return Op("CloseShift"); }
  bool PrintXReport() override { return Op("PrintXReport"); }
  bool PrintCheck() override { return Op("PrintCheck"); }
  bool PrintCheckByFDNmb() override { return Op("PrintCheckByFDNmb"); }
  void ShowDriverSetup() override { Op("ShowDriverSetup"); }
  bool ShowOFDStat() override { return Op("ShowOFDStat"); }

private:
  static bool Op(const std::string& name) {
    doubles::Log("Fennick." + name);
    return doubles::Answer(1) != 0;
  }
};
}  // namespace

void CREATECRMINTF(IntfFennick** intf, QWidget*, TPlugInExceptionProc, void*, TPlugInHelpProc, void*, const QIcon*,
                   const char*, const char* helpFile, TCRMPrm*) {
  DOUBLE_EXPORT_LOG("Fennick", helpFile);
  *intf = new TFennickDouble;
  (*intf)->AddRef();
}
