/*
 * Turns a report code into a run of the report library. VantrelRunReport refuses nested builds,
 * has the template resolved into gReportPrm, then lets RunWithPlugIns create and set up the
 * interfaces; TVantrelRun finally alternates the dialog and the operation as the code's table row
 * says. Both libraries work on the shared gReportPrm block: the dialogs' answers are read from it
 * between the steps, and the template path must stand in it before the operation starts.
 */
#include "VantrelProc.h"

#include "AppProc.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "DllProc.h"
#include "IBDatabase.h"
#include "IntfVantrel.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "ZephrinProc.h"

#include <iterator>
#include <vector>

namespace {

// Sizes the table below and bounds the lookups in it, so a new last row needs this raised with it.
// Codes arrive as a byte, so 72 to 255 are possible and have no row.
constexpr int cLastCode = 71;
constexpr int cFirstOp = 5;  // RunReport005 is the first report operation

// How a report's dialog and operation alternate.
enum class TFlow : std::uint8_t {
  Once,        // the operation once, no dialog
  Loop,        // dialog, operation, until cancelled or "close after execution"
  LoopPeriod,  // as Loop; without a chosen period the dialog comes again
  LoopResult,  // as Loop; the launcher gives the last operation's result
  Loop039,     // as Loop; the template is chosen after the dialog by the 039 variant
};

using TNamedDlg = std::int32_t (IntfZephrin::*)();

// A row is indexed by its report code, so its position matters and rows can't be reordered. Named
// wins over Kinds when both are set, and a Once row uses neither. Several codes may share an
// operation and differ in the template or the dialog: 57 and 58 both run 62, and 33 and 34 both
// run 43.
struct TVantrelRep {
  const char* Template;             // empty: none; "\" separates a sub-folder
  std::vector<std::uint8_t> Kinds;  // frame kinds of the custom dialog
  TNamedDlg Named;                  // a named dialog instead of the custom one
  int Op;                           // NNN of RunReportNNN
  TFlow Flow;
  // Fits Once rows only: the other flows call their dialog through the Zephrin pointer, which is
  // null here.
  bool NoZephrin = false;           // runs without the report-parameter library
};

using F = TFlow;
using Z = IntfZephrin;

// One row per report code.
const TVantrelRep cVantrelReports[cLastCode + 1] = {
    {"RepF12.fr3", {9, 48, 51, 44}, nullptr, 7, F::LoopPeriod},          // 0
    {"RepF57.fr3", {9, 24}, nullptr, 18, F::LoopPeriod},                 // 1
    {"RepF007U02.fr3", {9}, nullptr, 16, F::LoopPeriod},                 // 2
    {"RepF016U02.fr3", {52, 24, 44}, nullptr, 17, F::Loop},              // 3
    {"RepF14MedAPP.fr3", {54, 33}, nullptr, 20, F::Loop},                // 4
    {"RepF14MedAPPStom.fr3", {54, 33}, nullptr, 21, F::Loop},            // 5
    {"RepF14MedAPPBase.fr3", {54, 33}, nullptr, 22, F::Loop},            // 6
    {"RepF14MedStac.fr3", {54, 33}, nullptr, 23, F::Loop},               // 7
    {"RepF14MedStacDay.fr3", {54, 33}, nullptr, 24, F::Loop},            // 8
    {"RepF14Med_2.fr3", {54, 33}, nullptr, 25, F::Loop},                 // 9
    {"", {}, &Z::ShowRepPrmF039, 13, F::Loop039},                        // 10
    {"Frm039U02PD.fr3", {9}, nullptr, 14, F::LoopPeriod},                // 11
    {"Frm039U02P.fr3", {9}, nullptr, 15, F::LoopPeriod},                 // 12
    {"PokazEff.fr3", {9}, nullptr, 28, F::LoopPeriod},                   // 13
    {"RepF14_2000.fr3", {9}, nullptr, 8, F::LoopPeriod},                 // 14
    {"RepF14_3000.fr3", {9}, nullptr, 9, F::LoopPeriod},                 // 15
    {"RepF34_2.fr3", {9, 20}, nullptr, 12, F::Loop},                     // 16
    {"RepF9.fr3", {9, 20}, nullptr, 5, F::Loop},                         // 17
    {"RepF9_2001.fr3", {9, 20}, nullptr, 6, F::Loop},                    // 18
    {"Monitoring.fr3", {}, &Z::ShowRepPrm022, 19, F::Loop},              // 19
    {"RepF16VN.fr3", {9, 24}, nullptr, 11, F::Loop},                     // 20
    {"RepF14DS.fr3", {9}, nullptr, 10, F::LoopPeriod},                   // 21
    {"PersSlSumDS.fr3", {54, 33}, nullptr, 31, F::Loop},                 // 22
    {"PrsCntInsCmp.fr3", {}, &Z::ShowRepPrm03, 29, F::Loop},             // 23
    {"PrsCntInsCmp.fr3", {}, &Z::ShowRepPrm102, 30, F::Loop},            // 24
    {"FormFMPP_1.fr3", {54, 33}, nullptr, 32, F::Loop},                  // 25
    {"FormFMPP_2.fr3", {54, 33}, nullptr, 33, F::Loop},                  // 26
    {"RepFMPPApp.fr3", {54, 33}, nullptr, 34, F::Loop},                  // 27
    {"RepFMPPAppExt.fr3", {54, 33}, nullptr, 35, F::Loop},               // 28
    {"PrsMedCertifOMS.fr3", {9}, nullptr, 36, F::Loop},                  // 29
    {"PrsMedCertifPay.fr3", {}, &Z::ShowPrmSelPrsParCertifPay, 37, F::Loop},  // 30
    {"PersCertifPay.fr3", {}, nullptr, 38, F::Once},                     // 31
    {"PrsMedRef086.fr3", {8}, nullptr, 39, F::Loop},                     // 32
    {"ReestrR11.fr3", {24}, nullptr, 43, F::Loop},                       // 33
    {"ReestrR11.fr3", {}, &Z::ShowRepPrm_01, 43, F::Loop},               // 34
    {"ReestrR12.fr3", {24}, nullptr, 44, F::Loop},                       // 35
    {"ReestrR12.fr3", {}, &Z::ShowRepPrm_01, 44, F::Loop},               // 36
    {"OssidMedHlpTpUsl.fr3", {54, 17}, nullptr, 45, F::LoopResult},      // 37
    {"OssidPrsDspLst.fr3", {54}, nullptr, 46, F::LoopResult},            // 38
    {"OssidPrsLst.fr3", {54, 44, 24, 17, 0}, nullptr, 47, F::LoopResult},  // 39
    {"", {54}, nullptr, 41, F::Loop},                                    // 40
    {"OssidUslLst.fr3", {54}, nullptr, 42, F::Loop},                     // 41
    {"OssidPrfLst.fr3", {}, &Z::ShowRepPrm020Tmp, 40, F::Loop},          // 42
    {"JobLst.fr3", {}, nullptr, 48, F::Once, true},                      // 43
    {"UchLst.fr3", {}, nullptr, 49, F::Once},                            // 44
    {"RefUsl.fr3", {8, 45, 44}, nullptr, 50, F::LoopResult},             // 45
    {"RefUslGrp.fr3", {}, nullptr, 51, F::Once},                         // 46
    {"RefDSSmlr.fr3", {}, nullptr, 52, F::Once, true},                   // 47
    {"DoctR1.fr3", {}, nullptr, 53, F::Once},                            // 48
    {"RefDoctUsl.fr3", {}, nullptr, 54, F::Once, true},                  // 49
    {"RefMedSpec.fr3", {}, nullptr, 55, F::Once},                        // 50
    {"OssidTp.fr3", {}, nullptr, 56, F::Once},                           // 51
    {"RefTmplMedExm.fr3", {}, nullptr, 57, F::Once, true},               // 52
    {"InsCmp.fr3", {}, nullptr, 58, F::Once},                            // 53
    {"RefProgramUsl.fr3", {}, nullptr, 59, F::Once},                     // 54
    {"", {}, nullptr, 60, F::Once},                                      // 55
    {"RefWorkEnv.fr3", {}, nullptr, 61, F::Once},                        // 56
    {"ChldRep\\Rep201.fr3", {}, nullptr, 62, F::Once},                   // 57
    {"ChldRep\\Rep201Ext.fr3", {}, nullptr, 62, F::Once},                // 58
    {"ChldRep\\Rep201Ext.fr3", {}, nullptr, 63, F::Once},                // 59
    {"ChldRep\\Rep201.fr3", {}, nullptr, 64, F::Once},                   // 60
    {"ChldRep\\Rep201.fr3", {}, nullptr, 65, F::Once},                   // 61
    {"ChldRep\\Rep201.fr3", {}, nullptr, 66, F::Once},                   // 62
    {"ChldRep\\Rep201.fr3", {}, nullptr, 67, F::Once},                   // 63
    {"ChldRep\\Rep202.fr3", {}, nullptr, 68, F::Once},                   // 64
    {"ChldRep\\Rep202.fr3", {}, nullptr, 69, F::Once},                   // 65
    {"ChldRep\\Rep206.fr3", {}, nullptr, 70, F::Once},                   // 66
    {"ChldRep\\Rep203.fr3", {}, nullptr, 71, F::Once},                   // 67
    {"ChldRep\\Rep205.fr3", {}, nullptr, 72, F::Once},                   // 68
    {"ChldRep\\Rep204.fr3", {}, nullptr, 73, F::Once},                   // 69
    {"ChldRep\\Rep207.fr3", {}, nullptr, 74, F::Once},                   // 70
    {"UserLst.fr3", {}, nullptr, 75, F::Once, true},                     // 71
};

// The report operations in interface order: RunReport005 first.
using TVantrelOp = bool (IntfVantrel::*)();
// Built from the macro list, whose entries must run upward from 005 without a gap, since
// VantrelRunOp finds a method by its distance from cFirstOp.
const TVantrelOp cOps[] = {
#define CORVINA_VANTREL_OP(n) &IntfVantrel::RunReport##n,
    CORVINA_VANTREL_REPORTS(CORVINA_VANTREL_OP)
#undef CORVINA_VANTREL_OP
};

// The template of form 039 by the variant its dialog chose; empty for any other.
QString Template039(std::int32_t variant) {
  if (variant == 0) return QStringLiteral("Frm039U02_1.fr3");
  if (variant == 1) return QStringLiteral("Frm039U02_2.fr3");
  return {};
}

// The code must already be checked against cLastCode. Code 10 has an empty Template and takes its
// name from the variant in prm. Backslashes become slashes so that the sub-folder is found on this
// platform: "ChldRep\Rep201.fr3" gives "ChldRep/Rep201.fr3".
QString VantrelTemplateName(int code, const TReportPrm& prm) {
  const QString name = code == 10 ? Template039(prm.RepF039Variant) : QString::fromUtf8(cVantrelReports[code].Template);
  return QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The dialog and operation steps of one report.
class TVantrelRun {
public:
  TVantrelRun(const TVantrelRep& rep, IntfVantrel* v, IntfZephrin* z, int helpContext)
      : Rep(rep), V(v), Z(z), HelpContext(helpContext) {}

  // Once and Loop039 give true whatever the operation returned; the default branch takes Loop,
  // LoopPeriod and LoopResult, of which only the last passes the operation's own result on.
  bool Run() {
    switch (Rep.Flow) {
      case TFlow::Once: Op(); return true;
      case TFlow::Loop039: Loop039(); return true;
      default: return Loop();
    }
  }

private:
  // Needs a non-null Z, which RunWithPlugIns ensures for each row that has a dialog. A result of 1
  // means OK; anything else ends the caller's loop.
  int Show() {
    if (Rep.Named) return (Z->*Rep.Named)();
    return Z->ShowCustomDlg(HelpContext, Rep.Kinds.data(), std::int32_t(Rep.Kinds.size()), true);
  }
  bool Op() { return VantrelRunOp(V, Rep.Op); }

  bool Loop() {
    // Stays true when the first dialog is cancelled. Under LoopResult each run overwrites it, so a
    // failure followed by a successful run ends as true.
    bool result = true;
    while (Show() == 1) {
      // Tested after each OK, because the user may clear the period between runs. The continue
      // also skips the close test, so the dialog returns even with "close after execution" set.
      if (Rep.Flow == TFlow::LoopPeriod && !gReportPrm.IsPrmDtChecked) {
        ShowInfoMsg(QStringLiteral("Не выбран диапазон дат!"));
        continue;
      }
      const bool ran = Op();
      if (Rep.Flow == TFlow::LoopResult) result = ran;
      if (gReportPrm.IsCloseAfterExecute) break;
    }
    return result;
  }

  // Form 039: the variant's template in the institution's sub-folder, then
  // in the Report folder; a missing one brings the dialog again.
  void Loop039() {
    while (Show() == 1) {
      // Read anew after each dialog, as the user may switch the variant between runs: 0 and 1 name
      // a template, any other value leaves the name empty.
      const QString name = Template039(gReportPrm.RepF039Variant);
      QString path, errMsg;
      if (name.isEmpty()) {
        ShowErrorMsg(QStringLiteral("Файл отчета: %1 не найден").arg(ReportDir()));
        continue;
      }
      // Without a settings store the institution code passed is empty.
      if (!GetReportFilePath(gGlbVar ? gGlbVar->LpuCd : QString(), name, path, errMsg)) {
        ShowErrorMsg(errMsg);
        continue;
      }
      // Replaces the path VantrelReportTemplate may have set before the dialog, when the block
      // still held an earlier variant. It must precede Op, which works on this same block.
      gReportPrm.RepFileName.Set(path);
      Op();
      if (gReportPrm.IsCloseAfterExecute) break;
    }
  }

  // A reference into the static table, so the row outlives the run.
  const TVantrelRep& Rep;
  IntfVantrel* V;
  IntfZephrin* Z;
  int HelpContext;
};

// The range test comes first and keeps the table from being read past its end. A code without a
// row counts as using Zephrin.
bool UsesZephrin(int code) { return code > cLastCode || !cVantrelReports[code].NoZephrin; }

// Steps with the libraries: the interfaces, their set-up and the report's
// run; both interfaces are released on return (Zephrin first).
bool RunWithPlugIns(TIBDatabase* database, int code, int helpContext, const QString& text) {
  // Locals are destroyed in reverse order, so declaring zephrin second is what releases it first.
  TIntfPtr<IntfVantrel> vantrel;
  TIntfPtr<IntfZephrin> zephrin;
  auto create = reinterpret_cast<TCreateVantrelIntf>(
      DllGetProc(gPlugInHandles[plVantrel], QStringLiteral("VANTREL.DLL"), QLatin1String(cCreateVantrelIntf)));
  // DllGetProc has already reported the missing library or export, so true here keeps the caller
  // from treating it as a failed report.
  if (!create) return true;
  CallPlugInExport(create, vantrel.Out(), &gReportPrm);
  if (!vantrel) return true;
  const TDBHandle handle = database ? database->Handle() : nullptr;
  vantrel->SetHelpContext(helpContext);
  vantrel->SetDBHandle(handle);
  if (UsesZephrin(code)) {
    ZephrinIntfCreate(gPlugInHandles[plZephrin], zephrin);
    if (!zephrin) return true;
    zephrin->SetHelpContext(helpContext);
    zephrin->SetDBHandle(handle);
    zephrin->SetPrmText(text.toUtf8().constData());
  }
  // A code without a row gets both libraries loaded and set up, but runs nothing.
  if (code > cLastCode) return true;
  return TVantrelRun(cVantrelReports[code], vantrel.Get(), zephrin.Get(), helpContext).Run();
}

}  // namespace

// Gives -1 for a code without a row, which VantrelRunOp turns down as out of range.
int VantrelReportOp(std::uint8_t code) { return code <= cLastCode ? cVantrelReports[code].Op : -1; }

bool VantrelRunOp(IntfVantrel* v, int op) {
  // The distance from the first operation is the index: op 7 gives 2, the third entry,
  // RunReport007. An op below 5 or beyond the list returns false without a call.
  const int i = op - cFirstOp;
  if (i < 0 || i >= int(std::size(cOps))) return false;
  return (v->*cOps[i])();
}

// True means the launch may go on, which includes codes that have no row or no template;
// RepFileName then keeps what it held. False comes only after the box about the missing file.
bool VantrelReportTemplate(std::uint8_t code, TReportPrm& prm) {
  if (code > cLastCode) return true;
  const QString name = VantrelTemplateName(code, prm);
  if (name.isEmpty()) return true;
  QString path, errMsg;
  if (!FindReportFile(ReportDir(), name, path, errMsg)) {
    ShowErrorMsg(errMsg);
    return false;
  }
  prm.RepFileName.Set(path);
  return true;
}

bool VantrelRunReport(TIBDatabase* database, std::uint8_t code, int helpContext, const QString& text) {
  // One report at a time, standard or user (see BrindleRunReport).
  if (ReportBuildRefused()) return false;
  // Declared outside the inner block, so the building flag outlasts the busy flag and still
  // refuses a second report while the libraries are freed and the close-wait message is handled.
  TReportBuildGuard building;
  bool templateFound = true;
  bool result = true;
  {
    TProcRunGuard busy;
    if (LaunchRefusedWhileClosing()) return false;
    try {
      gReportPrm.LPUId = ActiveLpuId();
      // Looked up before any library is loaded, so a missing template ends the launch without
      // touching them.
      templateFound = VantrelReportTemplate(code, gReportPrm);
      if (templateFound) result = RunWithPlugIns(database, code, helpContext, text);
    } catch (const std::exception& e) {
      LaunchFailed(e);
    }
  }
  // Safe in this place only because RunWithPlugIns has returned and its interfaces are released;
  // freeing a library earlier would remove the code those objects still need.
  if (templateFound && (gIsAppClosing || UnloadDllSet())) {
    DllFree(gPlugInHandles[plZephrin]);
    DllFree(gPlugInHandles[plVantrel]);
  }
  NotifyCloseWaitWhenClosing();
  return templateFound && result;
}
