#pragma once
// TBrindleIntfObj: the user-report library's interface object. It works on
// its own database component attached to the host's connection, with its
// own settings store, lookups, addresses and procedures, and the report data
// module. Each of the 162 report operations reads the host's TReportPrm
// (never writes it), runs the special steps its slot has (questions,
// refusals, the values handed on) and then the slot's runner: a data-module
// builder with its show, or a report class of the report classes
// (subsystem 24), entered in the slot table by RegisterBrindleRepSlots.
#include "BrindleRepSlots.h"
#include "IntfBrindle.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class TAppProcObj;
class TClientDataSet;
class TDtMdAddr;
class TDtMdBrindle;
class TDtMdLookup;
class TDtMdObj;
class TIBDatabase;
class TfrxReport;
class TfrxReportPage;

// What the special operations hand to their slot's runner.
struct TBrindleSlotArgs {
  // Slot 11: the values as name=value lines, in the order of the report class.
  QStringList PrmLines;
  // Slot 18: the answer to the balance question (true: compute the balances).
  bool CalcSaldo = false;
  // Slots 73 to 75: the case key as an integer (slot 75: -1 for Null).
  int PrsSlId = -1;
  // Slots 56 to 66 and 68: the card suffix, Null when the text is empty.
  QVariant PrsCrdSuffCd;
  // Slots 71 and 72: the second-part flag and the show flag of the class
  // (slot 72 always shows); every other slot: the show flag IsShowPrmDlg.
  bool SecondPart = false;
  bool Show = false;
  // Slot 131: the spreadsheet file the user confirmed; empty: an ordinary report.
  QString XlsFileName;
  // Slot 131: the name proposed to the user.
  QString XlsFileNameProposed;
};

// How a builder's dataset is shown.
enum class TBrindleShow { DataSet, Pages, TwoPass };

class TBrindleIntfObj : public TPlugInIntfObj<IntfBrindle> {
public:
  // Makes the database component (unconnected), the access object, the
  // settings store, the procedures, the data module, the address and lookup
  // services, the lent report and the skin and venereal code list, takes the
  // block's scale pair, and enters the runners of the report classes. An
  // error goes to the host's handler; the object is handed out as far as
  // it was built (its operations then refuse).
  explicit TBrindleIntfObj(TReportPrm* reportPrm);

  // Attaches to the host's connection (the host keeps it) and loads the
  // system settings, then those of TReportPrm.LPUId; an error goes to the
  // host's handler and leaves the operations refusing.
  void SetDBHandle(TDBHandle handle) override;
  void SetHelpContext(std::int32_t helpContext) override { HelpContext = helpContext; }
#define CORVINA_BRINDLE_DEFINE(n) \
  bool RunReport##n() override { return RunSlot(1##n - 1000); }
  CORVINA_BRINDLE_REPORTS_A(CORVINA_BRINDLE_DEFINE)
  CORVINA_BRINDLE_REPORTS_B(CORVINA_BRINDLE_DEFINE)
#undef CORVINA_BRINDLE_DEFINE
  // The template-only show, whatever IsShowPrmDlg says.
  void RunReport067() override;

  // One operation by its slot (5 to 166).
  bool RunSlot(int slot);
  // The slot table; the report classes' runners are entered at creation.
  TBrindleRepSlotTable& SlotTable() { return FSlots; }

  // The generic show of DataSet with the template TReportPrm.RepFileName:
  // the link "frxDBDSSel", the variable "ShowColumnHeader" when the template
  // has none, the preview when IsShowPrmDlg is set; the links and the
  // variables are cleared and the dataset closed in every case. True.
  bool ShowDataSet();
  // The same without the variable, with the pages "Page1" and "Page2"
  // hidden but the one PageNmb names.
  bool ShowDataSetPages();
  // The same as the generic show without the variable, prepared in two
  // passes (the engine counts the pages first); the dataset stays open.
  bool ShowDataSetTwoPass();
  // Slots 20 and 39: the builder filled clDSSel; shown when it did.
  bool ShowFilled(bool built);
  // Slot 28, the examination directions, after its builder: no dataset
  // gives False; an empty one is closed, "Для отчета 'Направление на
  // исследование' нет данных!" is said (with the show flag) and the result is
  // True; otherwise the report is built by manualBuild and shown. An error
  // while showing goes to the host's handler and gives False. The handler
  // is cleared and the dataset closed in every case.
  bool ShowMdExmDir(const std::function<void(TfrxReportPage* page)>& manualBuild);
  // Slot 130: prepare fills the data module's clDSSel (false with its error
  // text, which is raised); its title and parameter text go to the data
  // module, clDSSel is shown and closed. An error goes to the host's
  // handler and gives False.
  bool ShowPreparedSel(const std::function<bool(QString& errMsg, QString& title, QString& prmDescr)>& prepare);
  // A builder slot: the builder's dataset kept in DataSet and shown.
  static TBrindleRepSlotRun BuilderSlot(std::function<TClientDataSet*(TBrindleIntfObj&)> build,
                                        TBrindleShow show = TBrindleShow::DataSet);

  // What a runner reaches.
  TDtMdObj* DtMdObj() const { return FDtMdObj.get(); }
  TReportPrm& ReportPrm() const { return *FReportPrm; }
  TfrxReport* frxReport() const { return FfrxReport.get(); }  // lent to slots 70 to 72 and 159
  TDtMdBrindle* DtMdBrindle() const { return FDtMdBrindle.get(); }
  TAppProcObj* AppProc() const { return FAppProc.get(); }
  const QStringList& KvdDgnsLst() const { return FKvdDgnsLst; }
  const TBrindleSlotArgs& SlotArgs() const { return FArgs; }
  TClientDataSet* DataSet = nullptr;  // the last builder's result, null after a failure
  std::int32_t HelpContext = 0;
  TDBHandle DBHandle = nullptr;

protected:
  // Rolls back what is still open, lets go of the host's connection (which
  // stays open), frees the library's services, processes pending events and
  // lets go of the host's window. An error is shown in an error box.
  ~TBrindleIntfObj() override;

private:
  // Whether the object was made whole and attached to the connection.
  bool Ready() const;
  // The special steps of a slot before its runner; false when it refused.
  bool Prepare(int slot);
  // The data module's report with DataSet bound and the template loaded.
  TfrxReport& BindAndLoad();
  void ServeShowColumnHeader(TfrxReport& report) const;

  std::unique_ptr<TIBDatabase> Database;
  TReportPrm* FReportPrm;
  std::unique_ptr<TDtMdObj> FDtMdObj;
  std::unique_ptr<TAppProcObj> FAppProc;
  std::unique_ptr<TDtMdBrindle> FDtMdBrindle;
  std::unique_ptr<TDtMdAddr> FDtMdAddr;
  std::unique_ptr<TDtMdLookup> FDtMdLookup;
  std::unique_ptr<TfrxReport> FfrxReport;
  QStringList FKvdDgnsLst;
  TBrindleRepSlotTable FSlots;
  TBrindleSlotArgs FArgs;
  bool FConnected = false;
};
