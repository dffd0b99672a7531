// A registry library that records its calls: each operation logs the fields
// of the host's registry block it reads and answers from the queue (default
// true). An answer may write results back into the block, as
// "1;hd=202404;out=3 files": OssidHdId and OutFileName.
#include "DoubleLog.h"
#include "IntfOssid.h"

#include <QVariant>
#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

// A length-prefixed text of the block as its bytes (the tests' texts are ASCII).
template <class T>
std::string Short(const T& s) { return std::string(s.Data, s.Len); }
// Reads a zero-terminated field. strnlen stops at the array's end, so a field filled to its last
// byte needs no terminator; the bytes 'a', 'b', 0 give "ab".
template <class T>
std::string Zero(const T& s) { return std::string(s.Data, strnlen(s.Data, sizeof(s.Data))); }

// Stream formatting drops trailing zeros, so 15 is logged as "15" and 12.5 as "12.5", where
// std::to_string would give "15.000000".
std::string Number(double v) {
  std::ostringstream os;
  os << v;
  return os.str();
}

// Registry operations funnel through Op, which logs the block, takes one answer and lets WriteBack
// change the block before the result goes back to the host. The block is shared with the host
// through Prm, so such changes are visible there as soon as the call returns.
class TOssidDouble : public TPlugInIntfObj<IntfOssid> {
public:
  explicit TOssidDouble(TReestrPrm* prm) : Prm(prm) {}
  ~TOssidDouble() override { doubles::Log("Ossid.Release"); }
  // The result depends on the handle alone and uses up no queued answer: a null handle is logged
  // and refused.
  bool SetDBHandle(TDBHandle h) override {
    doubles::Log("Ossid.SetDBHandle " + doubles::Handle(h));
    return h != nullptr;
  }
  void SetDBLogin(const char* name, const char* params) override { doubles::LogLogin("Ossid", name, params); }
  void SetHelpContext(std::int32_t c) override { doubles::Log("Ossid.SetHelpContext " + std::to_string(c)); }
  bool CalcRegistry() override { return Op("CalcRegistry"); }
  // The void operations drop Op's result but still take an answer from the queue, so a test has to
  // count them when it lines up its answers.
  void PrintAccountRegister() override { Op("PrintAccountRegister"); }
  void MakeDBF() override { Op("MakeDBF"); }
  void MakeDBFExt() override { Op("MakeDBFExt"); }
  void MakeXML() override { Op("MakeXML"); }
  bool MakeXLS() override { return Op("MakeXLS"); }
  bool MakeXLSExt() override { return Op("MakeXLSExt"); }
  bool SetRegistryKind() override { return Op("SetRegistryKind"); }
  bool SetRegistryPrice() override { return Op("SetRegistryPrice"); }
  bool CorrRegistryRounding() override { return Op("CorrRegistryRounding"); }
  bool MakeAccountItems() override {
    // These two ids are appended through extra, which keeps the common part of the line identical
    // for all operations.
    return Op("MakeAccountItems", " accid=" + std::to_string(Prm->OssidAccId) + " fmt=" + std::to_string(Prm->OssidAccFmtOutId));
  }
  bool SetAccountKind() override { return Op("SetAccountKind"); }
  bool MakeXMLParts() override { return Op("MakeXMLParts", " rgn=" + Zero(Prm->RgnCdSet)); }
  bool ExportRegistryFile() override { return Op("ExportRegistryFile"); }
  bool PrintRegistryByInsKind() override { return Op("PrintRegistryByInsKind"); }
  bool PrintRegistryByKind() override { return Op("PrintRegistryByKind"); }
  bool PrintRegistryByUsl() override { return Op("PrintRegistryByUsl"); }
  bool PrintRegistryGrouped() override { return Op("PrintRegistryGrouped"); }
  bool PrintRegistryByInsurer() override { return Op("PrintRegistryByInsurer"); }
  bool PrintRegistryByVisit() override { return Op("PrintRegistryByVisit"); }

private:
  // extra: the fields only this operation reads.
  bool Op(const char* name, const std::string& extra = std::string()) {
    // Logged before the answer is taken, so the line shows the block as the host filled it and not
    // the values WriteBack is about to store.
    doubles::Log(std::string("Ossid.") + name + " lpu=" + std::to_string(Prm->LPUId) +
                 " hd=" + std::to_string(Prm->OssidHdId) + " acc=" + Zero(Prm->AccIdSet) +
                 " out=" + Short(Prm->OutFileName) + " rep=" + Short(Prm->RepFileName) +
                 " ins=" + Zero(Prm->InsCmpIdSet) + (Prm->IsInsCmpChecked ? ":1" : ":0") +
                 " dir=" + Short(Prm->OutDir.Field()) + " file=" + Short(Prm->FileName) +
                 " dt=" + std::to_string(std::int64_t(Prm->PeriodDt)) + " itm=" + std::to_string(Prm->OssidHdItmId) +
                 " acctp=" + std::to_string(Prm->OssidAccTpId) + " rowh=" + Number(Prm->NullRowHeight) +
                 " band=" + (Prm->IsShowColBand ? "1" : "0") + extra);
    const std::string answer = doubles::AnswerText("1");
    WriteBack(answer);
    // atoi stops at the first character that is not a digit, so "1;hd=202404" counts as 1 and
    // gives true. The write-back has already happened by then, also for an answer that starts with
    // 0.
    return std::atoi(answer.c_str()) != 0;
  }
  // For "1;hd=202404;out=3 files" the first getline consumes "1", then the loop stores 202404 in
  // OssidHdId and "3 files" with Len 7 in OutFileName. Items without "=" and unknown keys are
  // skipped, and a plain "1" changes nothing.
  void WriteBack(const std::string& answer) {
    std::stringstream ss(answer);
    std::string item;
    std::getline(ss, item, ';');  // the result
    while (std::getline(ss, item, ';')) {
      const size_t eq = item.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
      if (key == "hd") Prm->OssidHdId = std::atoi(value.c_str());
      else if (key == "out") {
        // A longer value is cut to the field's size; bytes of Data beyond the new Len keep their
        // old contents.
        const size_t n = std::min(value.size(), sizeof(Prm->OutFileName.Data));
        std::memcpy(Prm->OutFileName.Data, value.data(), n);
        Prm->OutFileName.Len = std::uint8_t(n);
      }
    }
  }
  // Borrowed from the host, which must keep the block alive as long as this object is used.
  TReestrPrm* Prm;
};

}  // namespace

void CREATEOSSIDINTF(IntfOssid** intf, QWidget*, TPlugInExceptionProc, void*, TPlugInHelpProc, void*, const QIcon*,
                     const char*, const char* helpFile, TReestrPrm* reestrPrm, const QVariant* reserved) {
  // A null help path is logged as empty text. A missing variant and a null variant both appear as
  // "null", so the log does not tell them apart.
  doubles::Log(std::string("Ossid.export help=") + (helpFile ? helpFile : "") + " prm=" +
               (!reserved || reserved->isNull() ? std::string("null") : reserved->toString().toStdString()));
  *intf = new TOssidDouble(reestrPrm);
  (*intf)->AddRef();
}
