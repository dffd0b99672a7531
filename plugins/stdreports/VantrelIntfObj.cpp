/*
 * Carries a report slot from the host's call to the closed table. RunSlot finds the runner in
 * FSlots; a runner of the table patterns puts its result in SelDataSet, and ShowSelReport binds
 * that to the data module's report. BuilderSlot, CheckedBuilderSlot and FormClassSlot wrap a
 * builder into such a runner. Slots run only after SetDBHandle has succeeded. SelDataSet and the
 * report are shared between slots, so one run has to end before the next begins.
 */
#include "VantrelIntfObj.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMVantrel.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "PlugInApp.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

TVantrelIntfObj::TVantrelIntfObj(TReportPrm* reportPrm) : FReportPrm(reportPrm) {
  try {
    FIBDatabase = std::make_unique<TIBDatabase>();
    FDtMdObj = std::make_unique<TDtMdObj>(nullptr, FIBDatabase.get());
    GlbVarGet(FDtMdObj.get());
    FDtMdAddr = std::make_unique<TDtMdAddr>(nullptr, FDtMdObj.get());
    // An address service that is already registered stays in place; this one is entered only when
    // there is none.
    if (!gDtMdAddr) gDtMdAddr = FDtMdAddr.get();
    FDtMdLookup = std::make_unique<TDtMdLookup>(nullptr, FDtMdObj.get());
    FfrxReport = std::make_unique<TfrxReport>();
    FAppProcObj = std::make_unique<TAppProcObj>(FDtMdObj.get());
    FDtMdVantrel = std::make_unique<TDtMdVantrel>(nullptr, FDtMdObj.get());
    FDtMdVantrel->SetAppProcObj(FAppProcObj.get());
    if (FReportPrm) {
      gScaleNum = FReportPrm->ScaleNum;
      gScaleDen = FReportPrm->ScaleDen;
    }
    RegisterVantrelRepSlots(FSlots);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

TVantrelIntfObj::~TVantrelIntfObj() {
  try {
    // Close rolls back what is still active and lets go of the shared
    // handle; the host's attachment stays.
    if (FIBDatabase && FIBDatabase->Connected()) FIBDatabase->Close();
    FAppProcObj.reset();
    if (FfrxReport) FfrxReport->ClearDataSets();
    FfrxReport.reset();
    FDtMdAddr.reset();
    FDtMdLookup.reset();
    // The data module and the settings store query through the access
    // object: they go before it.
    FDtMdVantrel.reset();
    GlbVarFree();
    FDtMdObj.reset();
    FIBDatabase.reset();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось закрыть соединение библиотеки отчетов"), e);
  }
  // Outside the try: the host is released even when the cleanup above failed.
  PlugInReleaseHost(true);
}

void TVantrelIntfObj::SetDBHandle(TDBHandle handle) {
  try {
    // Cleared first, so a failed second attachment leaves Ready() false instead of keeping the
    // earlier success.
    FConnected = false;
    // The constructor swallows its errors after reporting them, so a half-built object can arrive
    // here.
    if (!FIBDatabase || !FDtMdObj || !FDtMdVantrel || !FAppProcObj || !gGlbVar)
      throw Exception(QStringLiteral("Библиотека отчетов не создана"));
    PlugInAttachHostDb(*FIBDatabase, handle, *gGlbVar,
                       FReportPrm ? std::optional<int>(FReportPrm->LPUId) : std::nullopt);
    FConnected = true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

bool TVantrelIntfObj::Ready() const {
  return FConnected && FReportPrm && FDtMdVantrel && FIBDatabase && FIBDatabase->Connected();
}

bool TVantrelIntfObj::RunSlot(int slot) {
  try {
    if (!Ready()) throw Exception(QStringLiteral("Библиотека отчетов не подключена к базе данных"));
    // The generated methods pass 1##n - 1000, which turns 075 into 1075 - 1000 = 75; the leading 1
    // keeps a zero-led number from being read as octal.
    const auto run = FSlots.find(slot);
    if (run == FSlots.end() || !run->second) throw Exception(QStringLiteral("Отчет недоступен: %1").arg(slot));
    return run->second(*this);
  } catch (const std::exception& e) {
    // Nothing may leave the library: the host's handler shows the error.
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TVantrelIntfObj::ShowSelReport() {
  TDtMdVantrel& dm = *FDtMdVantrel;
  // The guard is set up before the template is loaded, so an exception from loading or previewing
  // also unhooks the links and closes the table.
  struct TShowEnd {
    TfrxReport& Report;
    TClientDataSet* DataSet;
    ~TShowEnd() {
      Report.ClearDataSets();
      if (DataSet) DataSet->Close();
    }
  } end{*dm.frxReport, SelDataSet};
  dm.frxDBDSSel->SetDataSet(SelDataSet);
  dm.frxReport->AddDataSet(dm.frxDBDSSel.get());
  dm.frxReport->LoadFromFile(FReportPrm->RepFileName.Get());
  // Without IsShowPrmDlg nothing is previewed and the answer is true.
  return !FReportPrm->IsShowPrmDlg || dm.frxReport->ShowReport(true);
}

TVantrelRepSlotRun TVantrelIntfObj::BuilderSlot(std::function<TClientDataSet*(TVantrelIntfObj&)> build) {
  return [build = std::move(build)](TVantrelIntfObj& obj) {
    obj.SelDataSet = build(obj);
    // A null table ends the slot quietly with false: no exception, so no message from here.
    if (!obj.SelDataSet) return false;
    return obj.ShowSelReport();
  };
}

TVantrelRepSlotRun TVantrelIntfObj::CheckedBuilderSlot(std::function<bool(TVantrelIntfObj&)> check,
                                                       std::function<TClientDataSet*(TVantrelIntfObj&)> build) {
  return [check = std::move(check), run = BuilderSlot(std::move(build))](TVantrelIntfObj& obj) {
    return check(obj) && run(obj);
  };
}

TVantrelRepSlotRun TVantrelIntfObj::FormClassSlot(std::function<bool(TVantrelIntfObj&, TVantrelFormResult&)> build) {
  return [build = std::move(build)](TVantrelIntfObj& obj) {
    TDtMdVantrel& dm = *obj.DtMdVantrel();
    try {
      TVantrelFormResult result;
      // Thrown inside the try on purpose: a refused build takes the same path as an exception,
      // closing the table and telling the host.
      if (!build(obj, result)) throw Exception(result.ErrText);
      dm.SetRepTitle(result.Title);
      if (result.PrmDescr) dm.SetRepPrmDescr(*result.PrmDescr);
      obj.SelDataSet = dm.clDSSel;
      return obj.ShowSelReport();
    } catch (const std::exception& e) {
      // ShowSelReport's guard may have closed the table already, hence the test.
      if (dm.clDSSel->Active()) dm.clDSSel->Close();
      AppHandleException(nullptr, e);
      return false;
    }
  };
}

QString TVantrelIntfObj::PeriodTitle(const QString& prefix) const {
  // The prefix is joined as it is, so it must bring its own trailing space.
  return prefix + QStringLiteral("за период: %1 - %2")
                      .arg(DateToStr(PrmToDate(FReportPrm->DtBeg)), DateToStr(PrmToDate(FReportPrm->DtEnd)));
}
