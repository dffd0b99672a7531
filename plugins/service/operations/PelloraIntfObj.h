#pragma once
// TServiceIntfObj: the service library's interface object, one per service
// operation of the host: the export, SetHelpContext, SetDBHandle, a dialog
// slot and/or an operation slot, release. It works on its own database
// component attached to the host's connection, with its own settings
// store, lookups, validators and address service, the bulk-operation data
// module, the data-check module, the reference-book load module and the
// check catalogue.
//
// Every slot but SetHelpContext and SetDBHandle refuses to run before a
// successful SetDBHandle. No exception leaves a slot: each goes to the
// application's exception handler (the host's).
//
// The base for the data checks, the reference-book loads and the exchange
// loads (folders datachecks, refbooks and exchange): slots 12, 21, 34, 35,
// 43 and 46 lead into their modules.
#include "IntfPellora.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TAppProcObj;
class TCheckErrLst;
class TDtMdDataCheckIB;
class TDtMdInitDB;
class TDtMdMsgLog;
class TDtMdObj;
class TDtMdServiceDLL;
class TIBDatabase;

class TServiceIntfObj : public TPlugInIntfObj<IntfPellora> {
public:
  explicit TServiceIntfObj(TReportPrm* reportPrm);

  // Attaches to the host's connection (no second log-in) and loads the
  // system settings and those of TReportPrm.LPUId; an error goes to the
  // handler and leaves the object unconnected.
  void SetDBHandle(TDBHandle handle) override;
  void SetDBLogin(const char* databaseName, const char* params) override;
  void SetHelpContext(std::int32_t helpContext) override { HelpContext = helpContext; }

  bool UpdPrsScStDtEnd() override;
  bool SetPrsScStByCd(const char* scStCd) override;
  bool CorrPrsScStWork(const char* scStCd) override;
  void ReplaceUslCd() override;
  bool FormatSNILS(std::int32_t* count) override;
  bool ClearLogChange() override;
  bool AddCntrctRealiz() override;
  bool LoadRefStd() override;
  void UpdAddrHouseNmb() override;
  void SetVisPrfMd() override;
  void SetVisDSChar() override;
  void SetVisMdExmTp() override;
  void SetUslByUslGrp() override;
  void SetPrsDspMonth() override;
  void SetStomUslByUET() override;
  void ExportPrsLst() override;
  bool RunDataCheck() override;
  void SetVisPodr() override;
  void LinkPrsUch() override;
  void SetPrsCrdNmbByPodr() override;
  void ExportPrsLinkDBF() override;
  void ExportPrsLinkXML() override;
  void ExportPrsLinkCSV() override;
  bool ExportDspPlan() override;
  bool ExportDspPlanDeep() override;
  bool ExportDspObs() override;
  bool ExportDspObsExt() override;
  bool SendPrsEMail() override;
  bool SendPrsEMailBySex() override;
  bool LoadDBFFiles() override;
  bool LoadXMLFiles() override;
  void SetSpcOccur() override;
  void SetVisGl() override;
  void SetRepPeriod() override;
  void SetVisPlace() override;
  void SetPrsSlBreakRsn() override;
  void SetPrsLPUAttach() override;
  void FillAddrPlcFromReg() override;
  void SetUslUET() override;
  std::int32_t ShowDlgUpdDSChar() override;
  std::int32_t ShowDlgPersLstExportDBF() override;
  std::int32_t ShowDlgDataCheck() override;
  std::int32_t ShowDlgPrsUchLink() override;
  std::int32_t ShowDlgRepPrm0() override;
  std::int32_t ShowDlgExportPrsLstLink() override;

  TDBHandle DBHandle = nullptr;
  std::unique_ptr<TIBDatabase> IBDatabase;
  std::int32_t HelpContext = 0;
  TReportPrm* ReportPrm;  // the host's, not owned
  std::unique_ptr<QStringList> MsgLst;
  std::unique_ptr<TCheckErrLst> CheckErrLst;
  std::unique_ptr<TDtMdServiceDLL> DtMdServiceDLL;
  std::unique_ptr<TDtMdDataCheckIB> DtMdDataCheckIB;
  std::unique_ptr<TDtMdInitDB> DtMdInitDB;
  std::unique_ptr<TAppProcObj> AppProcObj;
  QString MsgLogFileName;
  std::unique_ptr<TDtMdObj> DtMdObj;
  QString LastErrMsg;

  bool IsConnected() const;
  // Called with the progress window of a background export before it is
  // shown (the tests drive its cancel button from its step handler).
  std::function<void(class TfrmIndicExt*)> OnDspWindow;

protected:
  // Commits the read transaction, lets go of the host's connection (which
  // stays open), frees the modules and the library's settings store and
  // lets go of the host's window.
  ~TServiceIntfObj() override;

private:
  // A slot's body once connected; an exception goes to the handler and
  // gives false (a dialog slot: Cancel).
  bool Run(const std::function<bool()>& body);
  std::int32_t RunDlg(const std::function<std::int32_t()>& body);
  void CheckConnected() const;
  // The message-log template "MsgLog.fr3" of the Report folder into
  // MsgLogFileName; false with the look-up's text.
  bool FindMsgLog(QString& errMsg);
  // Prints a list that holds lines with the message-log template, after
  // appending an empty line when asked.
  void PrintMsgLst(const QString& title, QStringList& lines, bool addEmptyLine = true);

  // One run of a background dispensarisation export (mode 1 to 4): the
  // worker behind the modal progress window, then the end of the run.
  bool RunDspExport(qint16 mode);
  // The mass e-mail of one patient (TReportPrm.PrsCd) or of an age band;
  // False in every case.
  bool RunPrsEMail(bool byAgeSex);

  bool FConnected = false;
};

extern TDtMdMsgLog* gDtMdMsgLog;
