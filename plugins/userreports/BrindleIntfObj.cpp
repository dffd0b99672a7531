/*
 * Owns the services behind the report operations and shows the datasets that the report builders
 * produce. The host creates the object, then attaches its connection through SetDBHandle; until
 * that succeeds Ready is false. A builder slot stores its dataset in DataSet, and one of the show
 * methods links it to the data module's report, loads the template and shows it. That report is
 * shared by these shows, so each leaves through a guard object that undoes the links, also after
 * an exception.
 */
#include "BrindleIntfObj.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMBrindle.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "PlugInApp.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"

namespace {
// The skin and venereal diagnosis codes (91; L80 and L88 of three characters).
const char* const cKvdDgnsText =
    "L100, L101, L102, L103, L104, L105, L108, L120, L121, L123, L128, L130, L131, L138, L200, L208, L300, L301, "
    "L302, L303, L304, L305, L308, L400, L401, L402, L403, L404, L405, L408, L410, L411, L412, L413, L414, L415, "
    "L418, L430, L431, L432, L433, L438, L440, L441, L442, L443, L448, L508, L510, L511, L512, L518, L564, L630, "
    "L631, L632, L638, L650, L651, L652, L658, L660, L661, L662, L663, L664, L668, L701, L708, L730, L80,  L850, "
    "L851, L852, L88,  L904, L921, L930, L931, L932, L940, L950, L951, L958, Q800, Q801, Q808, Q810, Q812, Q818, "
    "Q828";
}  // namespace

// The order follows the dependencies: the access object needs the database, and the modules need
// the access object. An exception stops the construction midway, leaving the later members null,
// which is why SetDBHandle checks them.
TBrindleIntfObj::TBrindleIntfObj(TReportPrm* reportPrm) : FReportPrm(reportPrm) {
  try {
    Database = std::make_unique<TIBDatabase>();
    FDtMdObj = std::make_unique<TDtMdObj>(nullptr, Database.get());
    GlbVarGet(FDtMdObj.get());
    FAppProc = std::make_unique<TAppProcObj>(FDtMdObj.get());
    FDtMdBrindle = std::make_unique<TDtMdBrindle>(nullptr, FDtMdObj.get());
    FDtMdBrindle->frxReport->OnManualBuild = nullptr;
    FDtMdBrindle->SetAppProc(FAppProc.get());
    FDtMdAddr = std::make_unique<TDtMdAddr>(nullptr, FDtMdObj.get());
    if (!gDtMdAddr) gDtMdAddr = FDtMdAddr.get();
    FDtMdLookup = std::make_unique<TDtMdLookup>(nullptr, FDtMdObj.get());
    FfrxReport = std::make_unique<TfrxReport>();
    // Trimming is needed because the list has blanks after its commas, sometimes two: "L80,  L850"
    // gives "L80" and "L850".
    for (const QString& code : QString::fromLatin1(cKvdDgnsText).split(QLatin1Char(',')))
      FKvdDgnsLst << code.trimmed();
    if (FReportPrm) {
      gScaleNum = FReportPrm->ScaleNum;
      gScaleDen = FReportPrm->ScaleDen;
    }
    // Comes last, so after an earlier failure the runners are not entered.
    RegisterBrindleRepSlots(FSlots);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// Takes the services down before what they work on: the modules go first, then the connection is
// closed, and the access object and the database component are freed last.
TBrindleIntfObj::~TBrindleIntfObj() {
  try {
    FKvdDgnsLst.clear();
    FAppProc.reset();
    if (FfrxReport) FfrxReport->ClearDataSets();
    FfrxReport.reset();
    FDtMdLookup.reset();
    FDtMdAddr.reset();
    FDtMdBrindle.reset();
    GlbVarFree();
    // Close rolls back what is still active and lets go of the shared handle.
    if (Database && Database->Connected()) Database->Close();
    FDtMdObj.reset();
    Database.reset();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось закрыть соединение библиотеки отчетов"), e);
  }
  // Stands outside the try block, so the host is released even when the closing failed.
  PlugInReleaseHost(true);
}

void TBrindleIntfObj::SetDBHandle(TDBHandle handle) {
  try {
    // Reset first, so a failed second attachment leaves the object refusing instead of relying on
    // the earlier one.
    FConnected = false;
    if (!Database || !FDtMdBrindle || !FAppProc || !FfrxReport)
      throw Exception(QStringLiteral("Библиотека отчетов не создана"));
    if (handle) DBHandle = handle;
    PlugInAttachHostDb(*Database, handle, *gGlbVar,
                       FReportPrm ? std::optional<int>(FReportPrm->LPUId) : std::nullopt);
    FConnected = true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// The flag alone is not enough, as the connection may have been closed since it was set.
bool TBrindleIntfObj::Ready() const {
  return FConnected && FReportPrm && FDtMdBrindle && Database && Database->Connected();
}

// Callers set up their cleanup guard before this call, because loading the template may throw
// after the dataset has been linked.
TfrxReport& TBrindleIntfObj::BindAndLoad() {
  TDtMdBrindle& dm = *FDtMdBrindle;
  dm.frxDBDSSel->SetDataSet(DataSet);
  dm.frxReport->AddDataSet(dm.frxDBDSSel.get());
  dm.frxReport->LoadFromFile(FReportPrm->RepFileName.Get());
  return *dm.frxReport;
}

namespace {
// Clears the report's links (and its variables) and closes the dataset
// however the show ended.
struct TShowEnd {
  TfrxReport& Report;
  TDataSet* DataSet;
  bool Close;
  bool Variables;
  // The links go before the dataset is closed, so the report does not hold a closed one. The two
  // flags let a show keep its dataset open or its variables set.
  ~TShowEnd() {
    Report.ClearDataSets();
    if (Close && DataSet) DataSet->Close();
    if (Variables) Report.ClearVariables();
  }
};
}  // namespace

// The launcher's column-header choice, served to templates as
// "ShowColumnHeader" unless the template defines it.
void TBrindleIntfObj::ServeShowColumnHeader(TfrxReport& report) const {
  // Has to run after the template is loaded, otherwise a variable defined by the template could
  // not be seen here.
  if (!report.HasVariable(QStringLiteral("ShowColumnHeader")))
    report.SetVariable(QStringLiteral("ShowColumnHeader"), FReportPrm->IsShowColumnHeader);
}

// With the show flag off the template is loaded but not shown, and the result is true.
bool TBrindleIntfObj::ShowDataSet() {
  TfrxReport& report = *FDtMdBrindle->frxReport;
  TShowEnd end{report, DataSet, true, true};
  BindAndLoad();
  ServeShowColumnHeader(report);
  return !FReportPrm->IsShowPrmDlg || report.ShowReport(true);
}

bool TBrindleIntfObj::ShowDataSetPages() {
  TfrxReport& report = *FDtMdBrindle->frxReport;
  TShowEnd end{report, DataSet, true, false};
  BindAndLoad();
  TfrxReportPage* page1 = report.FindPage(QStringLiteral("Page1"));
  TfrxReportPage* page2 = report.FindPage(QStringLiteral("Page2"));
  // Both pages are hidden before one is chosen: PageNmb 2 leaves only Page2 of the pair visible,
  // and 3 leaves neither. A page the template lacks is skipped.
  if (page1) page1->SetVisible(false);
  if (page2) page2->SetVisible(false);
  if (FReportPrm->PageNmb == 1 && page1) page1->SetVisible(true);
  if (FReportPrm->PageNmb == 2 && page2) page2->SetVisible(true);
  return !FReportPrm->IsShowPrmDlg || report.ShowReport(true);
}

bool TBrindleIntfObj::ShowDataSetTwoPass() {
  TfrxReport& report = *FDtMdBrindle->frxReport;
  TShowEnd end{report, DataSet, false, false};
  BindAndLoad();
  return !FReportPrm->IsShowPrmDlg || report.ShowReport(true);
}

// Binds clDSSel directly instead of DataSet. The guard gets no dataset, so clDSSel stays open
// after the show.
bool TBrindleIntfObj::ShowFilled(bool built) {
  if (!built) return false;
  TDtMdBrindle& dm = *FDtMdBrindle;
  TShowEnd end{*dm.frxReport, nullptr, false, false};
  dm.frxDBDSSel->SetDataSet(dm.clDSSel);
  dm.frxReport->AddDataSet(dm.frxDBDSSel.get());
  dm.frxReport->LoadFromFile(FReportPrm->RepFileName.Get());
  ServeShowColumnHeader(*dm.frxReport);
  return !FReportPrm->IsShowPrmDlg || dm.frxReport->ShowReport(true);
}

bool TBrindleIntfObj::ShowMdExmDir(const std::function<void(TfrxReportPage* page)>& manualBuild) {
  if (!DataSet) return false;
  TfrxReport& report = *FDtMdBrindle->frxReport;
  struct TEnd {
    TfrxReport& Report;
    TDataSet* DataSet;
    ~TEnd() {
      Report.OnManualBuild = nullptr;
      Report.ClearDataSets();
      DataSet->Close();
    }
  } end{report, DataSet};
  // Decided before the manual build handler is set and the template loaded. The guard already
  // exists, so the empty dataset is closed here too.
  if (DataSet->IsEmpty()) {
    if (FReportPrm->IsShowPrmDlg) ShowInfoMsg(QStringLiteral("Для отчета 'Направление на исследование' нет данных!"));
    return true;
  }
  try {
    report.OnManualBuild = manualBuild;
    BindAndLoad();
    const bool shown = !FReportPrm->IsShowPrmDlg || report.ShowReport(true);
    return shown;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// The guard lives inside the try block, so after a failed show the cleanup is done before the
// error is reported. In ShowMdExmDir it stands outside, and the report comes first.
bool TBrindleIntfObj::ShowPreparedSel(
    const std::function<bool(QString& errMsg, QString& title, QString& prmDescr)>& prepare) {
  TDtMdBrindle& dm = *FDtMdBrindle;
  try {
    QString errMsg, title, prmDescr;
    if (!prepare(errMsg, title, prmDescr)) throw Exception(errMsg);
    dm.SetRepTitle(title);
    dm.SetRepPrmDescr(prmDescr);
    TShowEnd end{*dm.frxReport, dm.clDSSel, true, false};
    dm.frxDBDSSel->SetDataSet(dm.clDSSel);
    dm.frxReport->AddDataSet(dm.frxDBDSSel.get());
    dm.frxReport->LoadFromFile(FReportPrm->RepFileName.Get());
    const bool shown = !FReportPrm->IsShowPrmDlg || dm.frxReport->ShowReport(true);
    return shown;
  } catch (const std::exception& e) {
    // Matters when prepare itself failed, since the guard did not exist yet; after a failed show
    // the table is already closed.
    if (dm.clDSSel->Active()) dm.clDSSel->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}

// Returns a closure that owns the builder and gets the object only when it runs, so it holds no
// pointer to one.
TBrindleRepSlotRun TBrindleIntfObj::BuilderSlot(std::function<TClientDataSet*(TBrindleIntfObj&)> build,
                                                TBrindleShow show) {
  return [build = std::move(build), show](TBrindleIntfObj& obj) {
    // Stored before the show, because the show methods read DataSet from the object. A null result
    // also replaces the previous report's dataset and ends the slot with false.
    obj.DataSet = build(obj);
    if (!obj.DataSet) return false;
    switch (show) {
      case TBrindleShow::Pages: return obj.ShowDataSetPages();
      case TBrindleShow::TwoPass: return obj.ShowDataSetTwoPass();
      case TBrindleShow::DataSet: break;
    }
    return obj.ShowDataSet();
  };
}
