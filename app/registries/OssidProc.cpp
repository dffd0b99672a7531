/*
 * Runs a registry operation, chosen by its code, through the OSSID plug-in library. OssidRunOp
 * checks the code and the inputs, RunWithPlugIns creates the interfaces, and RunOp asks the
 * operation's questions and calls its slot from cOps. The global gReestrPrm carries the
 * parameters: its address goes to the library at creation, and the steps here fill its fields. A
 * dialog that is not confirmed gives Cancelled; refused input, an absent interface or an exception
 * gives Failed. Interfaces must be gone before their libraries are freed, which is why unloading
 * sits in the outermost function.
 */
#include "OssidProc.h"

#include "AppProc.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "DllProc.h"
#include "IBDatabase.h"
#include "IntfOssid.h"
#include "OssidPrm.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "ZephrinProc.h"

#include <cstring>

namespace {

// Both the range limit for codes and the size of cOps. Raising it without adding a row would leave
// a null Slot for RunOp to call.
constexpr std::uint8_t cLastOp = 19;

// What an operation asks before it runs.
enum class TAsk : std::uint8_t {
  Nothing,
  AccUsl,      // the services of the chosen accounts
  OssidHdItm,  // the calculation items of the period
  Template,    // only its report template
  Custom,      // its report template, then the insurers of the custom dialog
};

using TOssidSlot = bool (*)(IntfOssid*);

// Slots that wrap a library method without a result (1, 2, 3 and 6) return true, so those
// operations count as Done unless they throw.
struct TOssidOp {
  TAsk Ask;
  TOssidSlot Slot;        // false: the operation failed
  const char* Template;   // operations 14 to 19
};

// One row per operation code, in the library's slot order of the table.
const TOssidOp cOps[cLastOp + 1] = {
    {TAsk::Nothing, [](IntfOssid* o) { return o->CalcRegistry(); }, nullptr},                  // 0
    {TAsk::AccUsl, [](IntfOssid* o) { o->MakeDBF(); return true; }, nullptr},                  // 1
    {TAsk::AccUsl, [](IntfOssid* o) { o->MakeDBFExt(); return true; }, nullptr},               // 2
    {TAsk::Nothing, [](IntfOssid* o) { o->PrintAccountRegister(); return true; }, nullptr},    // 3
    {TAsk::Nothing, [](IntfOssid* o) { return o->MakeXMLParts(); }, nullptr},                  // 4
    {TAsk::Nothing, [](IntfOssid* o) { return o->ExportRegistryFile(); }, nullptr},            // 5
    {TAsk::AccUsl, [](IntfOssid* o) { o->MakeXML(); return true; }, nullptr},                  // 6
    {TAsk::Nothing, [](IntfOssid* o) { return o->MakeXLS(); }, nullptr},                       // 7
    {TAsk::Nothing, [](IntfOssid* o) { return o->MakeXLSExt(); }, nullptr},                    // 8
    {TAsk::OssidHdItm, [](IntfOssid* o) { return o->SetRegistryPrice(); }, nullptr},           // 9
    {TAsk::OssidHdItm, [](IntfOssid* o) { return o->SetRegistryKind(); }, nullptr},            // 10
    {TAsk::OssidHdItm, [](IntfOssid* o) { return o->SetAccountKind(); }, nullptr},             // 11
    {TAsk::OssidHdItm, [](IntfOssid* o) { return o->CorrRegistryRounding(); }, nullptr},       // 12
    {TAsk::Nothing, [](IntfOssid* o) { return o->MakeAccountItems(); }, nullptr},              // 13
    {TAsk::Template, [](IntfOssid* o) { return o->PrintRegistryByInsKind(); }, "ReestrR3SmExt.fr3"},     // 14
    {TAsk::Template, [](IntfOssid* o) { return o->PrintRegistryByKind(); }, "ReestrR3Sm2Ext.fr3"},       // 15
    {TAsk::Template, [](IntfOssid* o) { return o->PrintRegistryByUsl(); }, "ReestrR4SmExt.fr3"},         // 16
    {TAsk::Custom, [](IntfOssid* o) { return o->PrintRegistryGrouped(); }, "OssidAccUslExt.fr3"},        // 17
    {TAsk::Template, [](IntfOssid* o) { return o->PrintRegistryByInsurer(); }, "OssidFactExecPlan.fr3"}, // 18
    {TAsk::Template, [](IntfOssid* o) { return o->PrintRegistryByVisit(); }, "OssidFactExecPlanLst.fr3"}, // 19
};

// Must cover each question for which RunOp uses the zephrin pointer, as RunOp does not test it.
// Template and Nothing run without that interface.
bool NeedsZephrin(TAsk ask) { return ask == TAsk::AccUsl || ask == TAsk::OssidHdItm || ask == TAsk::Custom; }

// An id list the library is handed must be a list of integers ("-1" all);
// any other text is refused with a message.
bool IdSetValid(const QString& idSet, const QString& what) {
  // Only the success of the parse matters here; the parsed ids are dropped and the text itself is
  // passed on.
  QList<qint64> ids;
  if (PrmIdSetToList(idSet, ids)) return true;
  ShowErrorMsg(QStringLiteral("Неверный список кодов %1: '%2'").arg(what, idSet));
  return false;
}

// Operations 1, 2 and 6 hand the chosen accounts to their dialog.
bool InputsValid(const TOssidOp& d) {
  return d.Ask != TAsk::AccUsl || IdSetValid(gReestrPrm.AccIdSet.Get(), QStringLiteral("счетов"));
}

// The insurer choice of the custom dialog into the registry block.
bool TakeInsurers() {
  // The list is checked only when the insurer filter is ticked. A refused list returns before the
  // copy, so gReestrPrm keeps its former insurers.
  if (gReportPrm.IsInsCmpChecked && !IdSetValid(gReportPrm.InsCmpIdSet.Get(), QStringLiteral("СМО"))) return false;
  static_assert(sizeof(gReestrPrm.InsCmpIdSet.Data) == sizeof(gReportPrm.InsCmpIdSet.Data));
  // The fixed buffers are copied byte for byte; the assertion above stops the build if their sizes
  // ever differ.
  std::memcpy(gReestrPrm.InsCmpIdSet.Data, gReportPrm.InsCmpIdSet.Data, sizeof(gReestrPrm.InsCmpIdSet.Data));
  gReestrPrm.IsInsCmpChecked = gReportPrm.IsInsCmpChecked;
  return true;
}

// The operation's questions, then its slot.
TOssidRunResult RunOp(std::uint8_t op, IntfOssid* ossid, IntfZephrin* zephrin, int helpContext) {
  const TOssidOp& d = cOps[op];
  if (d.Ask == TAsk::AccUsl && zephrin->ShowDlgAccUsl(gReestrPrm.AccIdSet.Get().toUtf8().constData()) != 1)
    return TOssidRunResult::Cancelled;
  if (d.Ask == TAsk::OssidHdItm && zephrin->ShowDlgOssidHdItm(gReestrPrm.LPUId, gReestrPrm.OssidHdId) != 1)
    return TOssidRunResult::Cancelled;
  // Comes before the custom dialog, so a missing template is reported before the user has filled
  // anything in.
  if (d.Template && !OssidReportTemplate(op, gReestrPrm)) return TOssidRunResult::Failed;
  if (d.Ask == TAsk::Custom) {
    if (ZephrinShowCustomDlg(zephrin, helpContext, {17}, true) != 1) return TOssidRunResult::Cancelled;
    if (!TakeInsurers()) return TOssidRunResult::Failed;
  }
  return d.Slot(ossid) ? TOssidRunResult::Done : TOssidRunResult::Failed;
}

// The interfaces for one call, set up, and the operation; both are released
// on return, before any library is freed.
TOssidRunResult RunWithPlugIns(TIBDatabase* database, std::uint8_t op, int helpContext, const QVariant& prm) {
  auto create = reinterpret_cast<TCreateOssidIntf>(
      DllGetProc(gPlugInHandles[plOssid], QStringLiteral("OSSID.DLL"), QLatin1String(cCreateOssidIntf)));
  if (!create) return TOssidRunResult::Failed;
  TIntfPtr<IntfOssid> ossid;
  const QVariant reserved = prm;
  CallPlugInExport(create, ossid.Out(), &gReestrPrm, &reserved);
  if (!ossid) return TOssidRunResult::Failed;
  // Without a database the interfaces are given a null handle.
  const TDBHandle handle = database ? database->Handle() : nullptr;
  ossid->SetHelpContext(helpContext);
  ossid->SetDBHandle(handle);
  HandDBLogin(database, [&](const char* name, const char* params) { ossid->SetDBLogin(name, params); });
  TIntfPtr<IntfZephrin> zephrin;
  // For the other operations zephrin stays empty and RunOp receives a null pointer.
  if (NeedsZephrin(cOps[op].Ask)) {
    ZephrinIntfCreate(gPlugInHandles[plZephrin], zephrin);
    if (!zephrin) return TOssidRunResult::Failed;
    zephrin->SetHelpContext(helpContext);
    zephrin->SetDBHandle(handle);
  }
  const TOssidRunResult result = RunOp(op, ossid.Get(), zephrin.Get(), helpContext);
  // Released explicitly ahead of ossid, which goes when the function's locals are destroyed.
  zephrin.Reset();
  return result;
}

}  // namespace

// Returns true and leaves prm alone when the operation has no template, as for code 0, or the code
// is beyond the table. On failure the message has been shown and RepFileName keeps its former
// value.
bool OssidReportTemplate(std::uint8_t op, TReestrPrm& prm) {
  if (op > cLastOp || !cOps[op].Template) return true;
  QString path, errMsg;
  if (!FindReportFile(ReportDir(), QString::fromLatin1(cOps[op].Template), path, errMsg)) {
    ShowErrorMsg(errMsg);
    return false;
  }
  // A cut path would name another file: refused instead.
  if (path.size() > prm.RepFileName.Capacity) {
    ShowErrorMsg(QStringLiteral("Путь к файлу отчета длиннее %1 символов: %2").arg(prm.RepFileName.Capacity).arg(path));
    return false;
  }
  prm.RepFileName.Set(path);
  return true;
}

TOssidRunResult OssidRunOp(TIBDatabase* database, std::uint8_t op, int helpContext, const QVariant& prm) {
  if (LaunchRefusedWhileClosing()) return TOssidRunResult::Failed;
  // The range test must stand first: code 20 ends here before cOps is indexed with it.
  if (op > cLastOp || !InputsValid(cOps[op])) return TOssidRunResult::Failed;
  TOssidRunResult result = TOssidRunResult::Failed;
  {
    // The inner block ends the guard's life before the libraries are freed and the close wait is
    // notified.
    TProcRunGuard busy;
    // Set anew for each run, so neither the institution nor an output file name is carried over
    // from an earlier operation.
    gReestrPrm.LPUId = ActiveLpuId();
    gReestrPrm.OutFileName.Clear();
    try {
      result = RunWithPlugIns(database, op, helpContext, prm);
    } catch (const std::exception& e) {
      result = TOssidRunResult::Failed;
      LaunchFailed(e);
    }
  }
  // By now RunWithPlugIns has returned or unwound, so its local interfaces no longer refer to code
  // in these libraries.
  if (gIsAppClosing || UnloadDllSet()) {
    DllFree(gPlugInHandles[plZephrin]);
    DllFree(gPlugInHandles[plOssid]);
  }
  NotifyCloseWaitWhenClosing();
  return result;
}
