// A report-parameter library that records its calls; dialogs answer from the queue (default Cancel).
#include "DoubleLog.h"
#include "IntfZephrin.h"

namespace {
class TZephrinDouble : public TPlugInIntfObj<IntfZephrin> {
public:
  ~TZephrinDouble() override { doubles::Log("Zephrin.Release"); }
  void SetDBHandle(TDBHandle h) override { doubles::Log("Zephrin.SetDBHandle " + doubles::Handle(h)); }
  void SetHelpContext(std::int32_t c) override { doubles::Log("Zephrin.SetHelpContext " + std::to_string(c)); }
  void SetPrmText(const char* t) override { doubles::Log(std::string("Zephrin.SetPrmText ") + (t ? t : "")); }
#define DIALOG(name) \
  std::int32_t name() override { return Dialog(#name); }
  DIALOG(ShowParam3) DIALOG(ShowRepPrm0) DIALOG(ShowRepPrm01) DIALOG(ShowRepPrm02) DIALOG(ShowDlgPrsSex)
  DIALOG(ShowDlgTpPay) DIALOG(ShowDlgUch) DIALOG(ShowDlgRegChron) DIALOG(ShowDlgUchExt) DIALOG(ShowRepPrm040)
  DIALOG(ShowRepPrm001) DIALOG(ShowRepPrm0002) DIALOG(ShowRepPrm0002Ext) DIALOG(ShowRepPrm010)
  DIALOG(ShowRepPrm020Tmp) DIALOG(ShowRepPrm021Tmp) DIALOG(ShowRepPrm022) DIALOG(ShowDlgPodr) DIALOG(ShowDlgDoct)
  DIALOG(ShowRepPrm03) DIALOG(ShowRepPrm025) DIALOG(ShowRepPrmVisMedDir) DIALOG(ShowRepPrm111) DIALOG(ShowRepPrm113)
  DIALOG(ShowRepPrm114) DIALOG(ShowRepPrm501) DIALOG(ShowRepPrm102) DIALOG(ShowRepPrmF039) DIALOG(ShowDlgLogChange)
  DIALOG(ShowRepPrm_01) DIALOG(ShowPrmLoadDBFToFDB) DIALOG(ShowPrmLoadXMLToFDB) DIALOG(ShowPrmSelPrsParCertifPay)
#undef DIALOG
  std::int32_t ShowDlgOssidHdItm(std::int32_t, std::int32_t) override { return Dialog("ShowDlgOssidHdItm"); }
  std::int32_t ShowDlgAccUsl(const char*) override { return Dialog("ShowDlgAccUsl"); }
  std::int32_t ShowCustomDlg(std::int32_t help, const std::uint8_t* kinds, std::int32_t count, bool close) override {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(kinds[i]);
    return Dialog("ShowCustomDlg " + text + (close ? " close" : " noclose") + " help=" + std::to_string(help));
  }

private:
  static std::int32_t Dialog(const std::string& name) {
    doubles::Log("Zephrin." + name);
    return doubles::Answer(2);
  }
};
}  // namespace

void CREATEZEPHRININTF(IntfZephrin** intf, QWidget*, TPlugInExceptionProc, void*, TPlugInHelpProc, void*,
                       const QIcon*, const char*, const char* helpFile, TReportPrm*, TReestrPrm*) {
  DOUBLE_EXPORT_LOG("Zephrin", helpFile);
  *intf = new TZephrinDouble;
  (*intf)->AddRef();
}
