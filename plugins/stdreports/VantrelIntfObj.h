#pragma once
// TVantrelIntfObj: the standard-report library's interface object. It works
// on its own database component attached to the host's connection, with its
// own settings store, address and lookup services, procedures and the report
// data module. Each of the 71 report operations reads the host's TReportPrm
// and runs its slot's runner (entered in the slot table by
// RegisterVantrelRepSlots): a data-module builder shown by ShowSelReport, a
// statistical form class on the data module's table, or a report class.
#include "IntfVantrel.h"
#include "VantrelRepSlots.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TAppProcObj;
class TClientDataSet;
class TDtMdAddr;
class TDtMdLookup;
class TDtMdObj;
class TDtMdVantrel;
class TIBDatabase;
class TfrxReport;

// What a statistical form class hands back after its build (pattern D).
struct TVantrelFormResult {
  QString ErrText;                   // why the build answered false
  QString Title;                     // the report title
  std::optional<QString> PrmDescr;   // the class's parameter text, when it has one
};

class TVantrelIntfObj : public TPlugInIntfObj<IntfVantrel> {
public:
  // Makes the database component (unconnected) and the access object on it,
  // the settings store, the address and lookup services, the second report,
  // the procedures and the data module, takes the block's scale pair and
  // enters the slots' runners. An error goes to the host's handler; the
  // object is handed out as far as it was built (its operations then refuse).
  explicit TVantrelIntfObj(TReportPrm* reportPrm);

  // Attaches to the host's connection (the host keeps it), then loads the
  // system settings, the institution TReportPrm.LPUId (none: -1) and its
  // settings. An error goes to the host's handler and leaves the operations
  // refusing.
  void SetDBHandle(TDBHandle handle) override;
  // Kept; no operation uses it.
  void SetHelpContext(std::int32_t helpContext) override { HelpContext = helpContext; }
#define CORVINA_VANTREL_DEFINE(n) \
  bool RunReport##n() override { return RunSlot(1##n - 1000); }
  CORVINA_VANTREL_REPORTS(CORVINA_VANTREL_DEFINE)
#undef CORVINA_VANTREL_DEFINE

  // One operation by its slot (5 to 75): "Библиотека отчетов не подключена
  // к базе данных" before the attachment, "Отчет недоступен: %d" for a slot
  // without a runner (both through the host's handler, false); otherwise the
  // runner's result, an error of which goes to the host's handler (false).
  bool RunSlot(int slot);
  TVantrelRepSlotTable& SlotTable() { return FSlots; }

  // SelDataSet through the data module's report and the template
  // TReportPrm.RepFileName (a missing file gives an empty report): the link
  // "frxDBDSSel" bound and added, the preview (pages cleared first) when
  // IsShowPrmDlg is set; the report's links cleared and SelDataSet closed
  // however it ends.
  bool ShowSelReport();  // false when the show failed

  // Pattern A: the builder's table kept in SelDataSet and shown; true
  // exactly when the builder gave one.
  static TVantrelRepSlotRun BuilderSlot(std::function<TClientDataSet*(TVantrelIntfObj&)> build);
  // Pattern A+: check first (false, or an exception, ends the slot with
  // false before anything runs), then pattern A.
  static TVantrelRepSlotRun CheckedBuilderSlot(std::function<bool(TVantrelIntfObj&)> check,
                                               std::function<TClientDataSet*(TVantrelIntfObj&)> build);
  // Pattern D: build runs the form class on the data module's clDSSel and
  // queries; false raises its error text. The title (and the parameter text
  // when given) go to the data module, clDSSel is shown; true. An error goes
  // to the host's handler and gives false.
  static TVantrelRepSlotRun FormClassSlot(std::function<bool(TVantrelIntfObj&, TVantrelFormResult&)> build);
  // prefix + "за период: <DtBeg> - <DtEnd>" in the short date format.
  QString PeriodTitle(const QString& prefix = QString()) const;

  // What a runner reaches.
  TDtMdObj* DtMdObj() const { return FDtMdObj.get(); }
  TReportPrm& ReportPrm() const { return *FReportPrm; }
  TDtMdVantrel* DtMdVantrel() const { return FDtMdVantrel.get(); }
  TAppProcObj* AppProcObj() const { return FAppProcObj.get(); }
  TfrxReport* frxReport() const { return FfrxReport.get(); }  // the form-34 report
  TClientDataSet* SelDataSet = nullptr;   // not owned
  TClientDataSet* SelDataSet2 = nullptr;  // not owned
  std::int32_t HelpContext = 0;

protected:
  // Rolls back what is still open and lets go of the host's connection
  // (which stays open), frees the library's services, processes pending
  // events and lets go of the host's window. An error is shown in an error
  // box; the destruction completes.
  ~TVantrelIntfObj() override;

private:
  bool Ready() const;

  std::unique_ptr<TIBDatabase> FIBDatabase;
  std::unique_ptr<TDtMdObj> FDtMdObj;
  std::unique_ptr<TDtMdAddr> FDtMdAddr;
  std::unique_ptr<TDtMdLookup> FDtMdLookup;
  std::unique_ptr<TfrxReport> FfrxReport;
  std::unique_ptr<TAppProcObj> FAppProcObj;
  std::unique_ptr<TDtMdVantrel> FDtMdVantrel;
  TReportPrm* FReportPrm;
  TVantrelRepSlotTable FSlots;
  bool FConnected = false;
};
