// A report-parameter library that records its calls; dialogs answer from the
// queue (default Cancel). A dialog's answer may also set what a dialog edits
// in the host's block, as "1;dt=1;close=0;f039=1": IsPrmDtChecked,
// IsCloseAfterExecute, RepF039Variant.
#include "DoubleLog.h"
#include "IntfZephrin.h"

namespace {
// The block that dialog answers are written to. It is global because Dialog is static and has no
// object to ask; each export call replaces it, so with two exports the later block receives the
// settings. The host owns it.
TReportPrm* gHostPrm = nullptr;

// The settings after the modal result of an answer, into the host's block.
void ApplyAnswer(const std::string& answer) {
  // With no block the settings are dropped, while Dialog still returns the modal result.
  if (!gHostPrm) return;
  std::stringstream ss(answer);
  std::string item;
  std::getline(ss, item, ';');  // the modal result
  while (std::getline(ss, item, ';')) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = item.substr(0, eq);
    // atoi yields 0 for text that is not a number, so such a value clears a flag rather than being
    // rejected.
    const int value = std::atoi(item.substr(eq + 1).c_str());
    if (key == "dt") gHostPrm->IsPrmDtChecked = value != 0;
    else if (key == "close") gHostPrm->IsCloseAfterExecute = value != 0;
    else if (key == "f039") gHostPrm->RepF039Variant = value;
  }
}

// Dialogs pass through the static Dialog, whichever parameters they have, so each one logs a line
// and takes an answer from the queue. The setters only log.
class TZephrinDouble : public TPlugInIntfObj<IntfZephrin> {
public:
  ~TZephrinDouble() override { doubles::Log("Zephrin.Release"); }
  void SetDBHandle(TDBHandle h) override { doubles::Log("Zephrin.SetDBHandle " + doubles::Handle(h)); }
  void SetHelpContext(std::int32_t c) override { doubles::Log("Zephrin.SetHelpContext " + std::to_string(c)); }
  // A null text is logged like an empty one, leaving the line with its trailing space.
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
  // The argument is not recorded; the log holds the method's name alone.
  std::int32_t ShowDlgAccUsl(const char*) override { return Dialog("ShowDlgAccUsl"); }
  std::int32_t ShowCustomDlg(std::int32_t help, const std::uint8_t* kinds, std::int32_t count, bool close) override {
    std::string text;
    // to_string prints each byte as a number, and the comma goes before every item but the first:
    // the kinds 9, 11, 3 become "9,11,3", and a count of 0 leaves the text empty.
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(kinds[i]);
    return Dialog("ShowCustomDlg " + text + (close ? " close" : " noclose") + " help=" + std::to_string(help));
  }

private:
  // Logs, then takes the answer, then applies its settings, so the host finds the block already
  // edited when the modal result arrives. "1;dt=1;close=0" sets IsPrmDtChecked, clears
  // IsCloseAfterExecute and returns 1.
  static std::int32_t Dialog(const std::string& name) {
    doubles::Log("Zephrin." + name);
    const std::string answer = doubles::AnswerText("2");
    ApplyAnswer(answer);
    return std::atoi(answer.c_str());
  }
};
}  // namespace

void CREATEZEPHRININTF(IntfZephrin** intf, QWidget*, TPlugInExceptionProc, void*, TPlugInHelpProc, void*,
                       const QIcon*, const char*, const char* helpFile, TReportPrm* reportPrm, TReestrPrm*) {
  DOUBLE_EXPORT_LOG("Zephrin", helpFile);
  // Has to be set before the host can open a dialog, since the object is created without the
  // block.
  gHostPrm = reportPrm;
  *intf = new TZephrinDouble;
  (*intf)->AddRef();
}
