// A system-functions library that records its calls with the block it got;
// the update check writes the version taken from the queue (none: empty).
#include "DoubleLog.h"
#include "IntfKestrin.h"

#include <algorithm>
#include <cstring>

namespace {
// Builds the text from Len rather than from a terminator, so a block field with no trailing zero
// is read correctly and a Len of 0 gives an empty string.
template <int N>
std::string Text(const TShortStr<N>& s) { return std::string(s.Data, s.Len); }

class TKestrinDouble : public TPlugInIntfObj<IntfKestrin> {
public:
  // The block stays the host's: the double keeps a bare pointer and never frees it, so the block
  // has to be non-null and still alive when CheckUpdate or ShowAbout runs.
  explicit TKestrinDouble(TSysPrm* prm) : Prm(prm) {}
  ~TKestrinDouble() override { doubles::Log("Kestrin.Release"); }
  void SetDBHandle(TDBHandle h) override { doubles::Log("Kestrin.SetDBHandle " + doubles::Handle(h)); }
  void SetHelpContext(std::int32_t c) override { doubles::Log("Kestrin.SetHelpContext " + std::to_string(c)); }
  void CheckUpdate() override {
    doubles::Log("Kestrin.CheckUpdate priv=" + Text(Prm->PrivDir.Field()));
    const std::string version = doubles::AnswerText("");
    // Len is capped at the size of Data and set before the copy, which then moves exactly Len
    // bytes; no terminator is written.
    Prm->NewVersion.Len = std::uint8_t(std::min<size_t>(version.size(), sizeof Prm->NewVersion.Data));
    std::memcpy(Prm->NewVersion.Data, version.data(), Prm->NewVersion.Len);
  }
  std::int32_t ShowAbout() override {
    doubles::Log("Kestrin.ShowAbout priv=" + Text(Prm->PrivDir.Field()) + " user=" + Text(Prm->UserName) +
                 " db=" + Text(Prm->DataBaseName));
    return 1;
  }

private:
  TSysPrm* Prm;
};
}  // namespace

void CREATEKESTRININTF(IntfKestrin** intf, QWidget*, TPlugInExceptionProc, void*, TPlugInHelpProc, void*,
                       const QIcon*, const char*, const char* helpFile, TSysPrm* sysPrm) {
  DOUBLE_EXPORT_LOG("Kestrin", helpFile);
  *intf = new TKestrinDouble(sysPrm);
  (*intf)->AddRef();
}
