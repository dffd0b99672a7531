/*
 * Carries out the service operations a host asks for: parameter dialogs, data checks, file loads,
 * mass substitutions, exports and e-mail. The host's parameter block, ReportPrm, links the calls:
 * a dialog slot fills the dialog from it and writes the choices back on OK, and a later operation
 * slot reads them. SetDBHandle must have succeeded first, because Run and RunDlg check the
 * connection before they start a slot's body and turn its exceptions into a shown error and a
 * failure result. The database work itself is done by the modules built in the constructor, all
 * resting on one TDtMdObj and one TIBDatabase.
 */
#include "PelloraIntfObj.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "CheckErr.h"
#include "ConvText.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMDataCheckIB.h"
#include "DMFileDBF.h"
#include "DMInitDB.h"
#include "IniFile.h"
#include "DMLoadDBFToFDB.h"
#include "DMLoadDBFToFDBExt.h"
#include "DMLoadXMLToFDB.h"
#include "DMLookup.h"
#include "DMMsgLog.h"
#include "DMObj.h"
#include "DMServiceDLL.h"
#include "DMValidate.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "IndicExt.h"
#include "PlugInApp.h"
#include "PostEMailMessage.h"
#include "PrmDataCheck.h"
#include "PrsEMailLst.h"
#include "PrmExportPrsLstLink.h"
#include "PrmPersLstExportDBF.h"
#include "PrmLoadRefStd.h"
#include "PrmPrsUchLink.h"
#include "PrmUpdDSChar.h"
#include "RepPrm0.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTime>

TDtMdMsgLog* gDtMdMsgLog = nullptr;

namespace {
constexpr std::int32_t cMrOk = 1;
constexpr std::int32_t cMrCancel = 2;

// Qt's rejected result is 0 while the host is answered with 2, so the value cannot be passed
// through: 1 gives 1, and 0 or anything else gives 2.
std::int32_t ModalResultOf(int execResult) { return execResult == QDialog::Accepted ? cMrOk : cMrCancel; }

// A form of the library held in the global variable of its unit while it
// exists; freed, and the variable cleared, when the slot leaves.
template <class T>
class TUnitForm {
public:
  // The guard owns the form from here on. Two guards on the same global must not be nested: the
  // inner one leaves the global null when it goes, though the outer form still exists.
  TUnitForm(T*& global, T* form) : FGlobal(global), FForm(form) { FGlobal = form; }
  ~TUnitForm() {
    // Cleared before the delete, so code reached from the form's destructor finds null and not a
    // form half destroyed.
    FGlobal = nullptr;
    delete FForm;
  }
  TUnitForm(const TUnitForm&) = delete;
  TUnitForm& operator=(const TUnitForm&) = delete;
  T* operator->() const { return FForm; }
  T* Get() const { return FForm; }

private:
  T*& FGlobal;
  T* FForm;
};

// The globals of the forms the placeholders of the other subsystems give.
TfrmPrmLoadRefStd* gfrmPrmLoadRefStd = nullptr;
TfrmPrmDataCheck* gfrmPrmDataCheck = nullptr;
TfrmRepPrm0* gfrmRepPrm0 = nullptr;

// A period dialog filled from the block's period, and the period taken back on OK.
template <class TDlg>
void PutPrmPeriod(TDlg* dlg, const TReportPrm& prm) {
  // Works for a dialog that has both SetDtBeg and SetDtEnd; a dialog with a single date, such as
  // the one in ShowDlgPersLstExportDBF, sets its field by hand.
  dlg->SetDtBeg(PrmToDate(prm.DtBeg));
  dlg->SetDtEnd(PrmToDate(prm.DtEnd));
}
template <class TDlg>
void TakePrmPeriod(const TDlg* dlg, TReportPrm& prm) {
  prm.DtBeg = DateToPrm(dlg->DtBeg);
  prm.DtEnd = DateToPrm(dlg->DtEnd);
}

// The long time format "HH:nn:ss" of an elapsed time.
QString ElapsedText(const QElapsedTimer& timer) {
  // The elapsed milliseconds are added to midnight and printed as a clock time: 3725400 ms gives
  // 01:02:05, the fraction being dropped.
  return QTime(0, 0).addMSecs(int(timer.elapsed())).toString(QStringLiteral("HH:mm:ss"));
}
}  // namespace

namespace {
// An operation's answer: the module's error text (read after the run), or the
// text of success.
bool ReportDone(bool ok, const TDtMdServiceDLL& dm, const QString& doneText) {
  // The module comes in by reference so that LastErrMsg is read here, after the operation has run.
  // Had the text been an argument, it could have been evaluated before the call that sets it.
  if (!ok) {
    ShowErrorMsg(dm.LastErrMsg);
    return false;
  }
  ShowInfoMsg(doneText);
  return true;
}
}  // namespace

// The order of creation follows the dependencies: the database first, then DtMdObj on top of it,
// then the modules that receive DtMdObj. The address, lookup and validation modules are held in
// globals and not in members, so the destructor has to delete them by hand. No connection exists
// yet; SetDBHandle makes it. A null block is accepted here, but CheckConnected later refuses to
// run a slot without one.
TServiceIntfObj::TServiceIntfObj(TReportPrm* reportPrm) : ReportPrm(reportPrm) {
  IBDatabase = std::make_unique<TIBDatabase>();
  DtMdObj = std::make_unique<TDtMdObj>(nullptr, IBDatabase.get());
  GlbVarGet(DtMdObj.get());
  MsgLst = std::make_unique<QStringList>();
  gDtMdAddr = new TDtMdAddr(nullptr, DtMdObj.get());
  DtMdServiceDLL = std::make_unique<TDtMdServiceDLL>(nullptr, DtMdObj.get());
  DtMdDataCheckIB = std::make_unique<TDtMdDataCheckIB>(nullptr, DtMdObj.get());
  gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj.get());
  gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj.get());
  DtMdInitDB = std::make_unique<TDtMdInitDB>(nullptr, DtMdObj.get());
  CheckErrLst = std::make_unique<TCheckErrLst>();
  AppProcObj = std::make_unique<TAppProcObj>(DtMdObj.get());
  HelpContext = 0;
  if (ReportPrm) {
    gScaleNum = ReportPrm->ScaleNum;
    gScaleDen = ReportPrm->ScaleDen;
  }
}

// Tears down in dependency order: the modules go before DtMdObj, and DtMdObj before the database
// it was built on. The read transaction is committed while the connection is still open. An
// exception must not leave a destructor, which would end the process, so errors are shown instead,
// and the host is released after the try block whether or not one occurred.
TServiceIntfObj::~TServiceIntfObj() {
  try {
    AppProcObj.reset();
    // What the library read is committed; the host's own transactions on
    // the shared connection are not the library's to end.
    if (DtMdObj && DtMdObj->IBTrRead()->InTransaction()) DtMdObj->IBTrRead()->Commit();
    if (IBDatabase && IBDatabase->Connected()) IBDatabase->Close();
    if (MsgLst) MsgLst->clear();
    MsgLst.reset();
    delete gDtMdAddr;
    gDtMdAddr = nullptr;
    DtMdDataCheckIB.reset();
    DtMdServiceDLL.reset();
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    delete gDtMdValidate;
    gDtMdValidate = nullptr;
    DtMdInitDB.reset();
    DtMdObj.reset();
    GlbVarFree();
    CheckErrLst.reset();
    IBDatabase.reset();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  PlugInReleaseHost(true);
}

void TServiceIntfObj::SetDBHandle(TDBHandle handle) {
  // Dropped first, so that a failed attempt to attach a new handle does not leave the state of an
  // earlier success behind.
  FConnected = false;
  try {
    DBHandle = handle;
    // Settings that did not load leave the library unconnected.
    if (!PlugInAttachHostDb(*IBDatabase, handle, *GlbVarGet(DtMdObj.get()),
                            ReportPrm ? std::optional<int>(ReportPrm->LPUId) : std::nullopt))
      return;
    // Set only after the attach has succeeded; an early return or an exception leaves the slots
    // refused by CheckConnected.
    FConnected = true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// Only hands the login data to the database object; it does not connect and leaves FConnected as
// it was.
void TServiceIntfObj::SetDBLogin(const char* databaseName, const char* params) {
  try {
    if (IBDatabase) PlugInTakeHostLogin(*IBDatabase, databaseName, params);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// Both conditions count: the flag says that the attach went through to its end, and the database
// says that the connection is still open now.
bool TServiceIntfObj::IsConnected() const { return FConnected && IBDatabase && IBDatabase->Connected(); }

// Because this also rejects a null block, the bodies given to Run and RunDlg dereference ReportPrm
// without a test of their own. Code that uses the block outside those two has to test it itself.
void TServiceIntfObj::CheckConnected() const {
  if (!IsConnected())
    throw Exception(QStringLiteral("Библиотека сервисных функций не подключена к базе данных"));
  if (!ReportPrm) throw Exception(QStringLiteral("Не задан блок параметров отчета"));
}

// The body runs at once, inside this call, so lambdas may capture the slot's arguments and this.
// False can mean no connection, an exception or the body's own refusal; the void slots drop it and
// tell the user through messages.
bool TServiceIntfObj::Run(const std::function<bool()>& body) {
  try {
    CheckConnected();
    return body();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// The counterpart of Run for dialogs: a failure looks like a cancelled dialog, so the host does
// not go on with parameters that nobody confirmed.
std::int32_t TServiceIntfObj::RunDlg(const std::function<std::int32_t()>& body) {
  try {
    CheckConnected();
    return body();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return cMrCancel;
  }
}


bool TServiceIntfObj::FindMsgLog(QString& errMsg) {
  // The path is kept in a member for PrintMsgLst, so a slot calls this before it prints a list.
  // Clearing it first keeps a failed search from leaving an older path in use.
  MsgLogFileName.clear();
  return FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), MsgLogFileName, errMsg);
}

void TServiceIntfObj::PrintMsgLst(const QString& title, QStringList& lines, bool addEmptyLine) {
  // An empty list opens no window, so callers that need a message in that case test the list
  // themselves.
  if (lines.isEmpty()) return;
  // The blank line goes into the caller's own list, not into a copy.
  if (addEmptyLine) lines << QString();
  TUnitForm<TDtMdMsgLog> log(gDtMdMsgLog, new TDtMdMsgLog());
  log->ShowMsgLst(MsgLogFileName, title, lines);
}


// ---- the entries of the data checks and the loads --------------------------

bool TServiceIntfObj::LoadRefStd() {
  // The answer is true once the dialog has been shown, whatever the user did in it; false means
  // that it could not be opened.
  return Run([this] {
    TUnitForm<TfrmPrmLoadRefStd> dlg(gfrmPrmLoadRefStd, TFormBase::Create<TfrmPrmLoadRefStd>(nullptr));
    dlg->SetHelpContext(HelpContext);
    dlg->SetDtMdInitDB(DtMdInitDB.get());
    dlg->exec();
    return true;
  });
}

std::int32_t TServiceIntfObj::ShowDlgDataCheck() {
  return RunDlg([this] {
    TUnitForm<TfrmPrmDataCheck> dlg(gfrmPrmDataCheck, new TfrmPrmDataCheck(nullptr, DtMdObj.get()));
    dlg->DoCreate();
    // The list lives as long as this object, so marks from an earlier call are wiped before the
    // saved ones are read in.
    CheckErrLst->SetAllChecked(false);
    TReportPrm& prm = *ReportPrm;
    dlg->SetHelpCtx(HelpContext);
    PutPrmPeriod(dlg.Get(), prm);
    dlg->SetDoctIdSet(prm.DoctIdSet.Get());
    dlg->SetCloseAfterExecute(prm.IsCloseAfterExecute);
    dlg->SetCorrData(prm.CorrDataChecked);
    CheckErrLst->LoadCheckedFromIni(prm.DataCheckIniSection.Get(), prm.DataCheckIniFileName.Get());
    dlg->SetCheckErrLst(CheckErrLst.get());
    const std::int32_t result = ModalResultOf(dlg->exec());
    if (result == cMrOk) {
      // Taken back before the other fields: if the list of doctors is refused, the slot answers
      // cancel, and the period, the flags and the ini file keep their earlier contents.
      if (!SetWholeOrTell(prm.DoctIdSet, dlg->DoctIdSet, QStringLiteral("Список врачей"))) return cMrCancel;
      TakePrmPeriod(dlg.Get(), prm);
      prm.IsCloseAfterExecute = dlg->CloseAfterExecute;
      prm.CorrDataChecked = dlg->CorrData;
      CheckErrLst->SaveCheckedToIni(prm.DataCheckIniSection.Get(), prm.DataCheckIniFileName.Get());
    }
    return result;
  });
}

// True means that the checks ran and found nothing. A failure to run and a list of findings both
// give false. With IsShowPrmDlg off, neither the findings nor the clean result is shown, and the
// host has only the answer to go by.
bool TServiceIntfObj::RunDataCheck() {
  return Run([this] {
    QString err;
    if (!FindMsgLog(err)) {
      ShowErrorMsg(err);
      return false;
    }
    TReportPrm& prm = *ReportPrm;
    QStringList lines;
    TUnitForm<TDtMdMsgLog> log(gDtMdMsgLog, new TDtMdMsgLog());
    CheckErrLst->SetAllChecked(false);
    QElapsedTimer timer;
    timer.start();
    // The marks come from the same ini section that ShowDlgDataCheck saves on OK; this is how the
    // user's choice of checks reaches the run.
    CheckErrLst->LoadCheckedFromIni(prm.DataCheckIniSection.Get(), prm.DataCheckIniFileName.Get());
    // The most checks at the same time (the machine's cores when absent or below 1).
    DtMdDataCheckIB->ParallelWorkers =
        TIniFile(prm.DataCheckIniFileName.Get()).ReadInteger(prm.DataCheckIniSection.Get(), QStringLiteral("Workers"), 0);
    // False here means that the checks could not be carried out. Errors found in the data arrive
    // in lines with a true answer.
    if (!DtMdDataCheckIB->ExecChecks(ReportPrm, CheckErrLst.get(), lines)) {
      ShowErrorMsg(DtMdDataCheckIB->LastErrMsg);
      return false;
    }
    const QString elapsed = QStringLiteral("Время проверки: ") + ElapsedText(timer);
    if (lines.isEmpty()) {
      if (prm.IsShowPrmDlg) ShowInfoMsg(QStringLiteral("Ошибок не обнаружено\r") + elapsed);
      return true;
    }
    if (prm.IsShowPrmDlg) {
      // The time is added only after the empty test above, since these two lines would make a
      // clean run look like one with findings.
      lines << QString() << elapsed;
      log->ShowMsgLst(MsgLogFileName, elapsed, lines);
    }
    return false;
  });
}

// The file is first read whole into a data set, which one of two loaders then writes to the
// database. The lines they return are shown after success as well as after failure, under
// different titles. The result is the loader's own; a missing list template does not change it.
bool TServiceIntfObj::LoadDBFFiles() {
  return Run([this] {
    TReportPrm& prm = *ReportPrm;
    // The template is looked up first; a missing one only skips the list.
    QString templateErr;
    LastErrMsg.clear();
    const bool templateFound = FindMsgLog(templateErr);
    if (!templateFound) LastErrMsg = templateErr;
    QStringList lines;
    TDtMdLoadDBFToFDB loader(nullptr, DtMdObj.get());
    TDtMdLoadDBFToFDBExt loaderExt(nullptr, DtMdObj.get());
    TDtMdFileDBF fileDbf;
    loader.SetBlockUAsVisUslOperAdd(prm.IsBlockUAsVisUslOperAdd);
    loader.SetUslCdUETSet(prm.UslCdUETSet.Get());
    const QString fileName = prm.DBFFileName.Get();
    // The data set belongs to loader even when loaderExt does the load below, so loader must
    // outlive both calls.
    if (!fileDbf.LoadDBFToDataSet(fileName, loader.cdsDBF)) throw Exception(fileDbf.LastError());
    // IsUseBlockZ chooses the loader. The two settings made on loader above, and IsFormatDBFMIAC,
    // reach only the second branch.
    const bool ok = prm.IsUseBlockZ
                        ? loaderExt.LoadDataSet(loader.cdsDBF, prm.IsUpdateFDBEnabled, lines, prm.IsCheckDocPattern,
                                                prm.IsPrsDataOnly)
                        : loader.LoadDataSet(loader.cdsDBF, prm.IsUpdateFDBEnabled, lines, prm.IsFormatDBFMIAC,
                                             prm.IsCheckDocPattern, prm.IsPrsDataOnly);
    if (ok) ShowInfoMsg(QStringLiteral("Файл: %1 загружен успешно").arg(fileName));
    if (!lines.isEmpty()) {
      if (!templateFound) {
        // Without the template the list cannot be printed: a refused file
        // still says so, with the list's first lines.
        if (!ok)
          ShowErrorMsg(QStringLiteral("Файл: %1 не загружен").arg(fileName) + QLatin1Char('\n') +
                       lines.mid(0, 20).join(QLatin1Char('\n')));
        ShowErrorMsg(LastErrMsg);
      } else
        PrintMsgLst(ok ? QStringLiteral("Список загруженных данных") : QStringLiteral("Список ошибок"), lines);
    }
    lines.clear();
    return ok;
  });
}

// The caller names only the L file; the name of the H file is read back from the loader for the
// message. The template is looked for after the load and only if there are lines to print, so its
// absence neither prevents the load nor alters the answer.
bool TServiceIntfObj::LoadXMLFiles() {
  return Run([this] {
    TReportPrm& prm = *ReportPrm;
    TDtMdLoadXMLToFDB loader(nullptr, DtMdObj.get());
    // The loader is given a pointer to the member list, so what earlier operations left there has
    // to go first.
    MsgLst->clear();
    loader.SetMsgLst(MsgLst.get());
    loader.SetLFileName(prm.XMLFileNameL.Get());
    // The H file is tried only when the L file has loaded; after a failed L file the second call
    // is not made.
    const bool ok = loader.LoadLFile() && loader.LoadHFile();
    QString title;
    if (ok) {
      title = QStringLiteral("Список загруженных данных");
      // Both names go into a single arg call, so a file name that itself contains %2 is not taken
      // for a place to fill.
      ShowInfoMsg(QStringLiteral("Файлы: %1, %2 загружены успешно!").arg(loader.LFileName, loader.HFileName));
    } else {
      title = QStringLiteral("Список ошибок");
      ShowErrorMsg(loader.LastErrMsg);
    }
    if (!MsgLst->isEmpty()) {
      QString templateErr;
      LastErrMsg.clear();
      if (FindMsgLog(templateErr)) {
        PrintMsgLst(title, *MsgLst);
      } else {
        LastErrMsg = templateErr;
        ShowErrorMsg(LastErrMsg);
      }
    }
    MsgLst->clear();
    // Handles the events still waiting, such as repaints after the closed windows, before control
    // returns to the host.
    QCoreApplication::processEvents();
    return ok;
  });
}

void TServiceIntfObj::SetUslUET() {
  Run([this] {
    TDtMdLoadDBFToFDB loader(nullptr, DtMdObj.get());
    // The period comes straight from the block; this slot opens no dialog of its own to ask for
    // it.
    const bool ok = loader.RecalcVisUslUet(PrmToDate(ReportPrm->DtBeg), PrmToDate(ReportPrm->DtEnd));
    if (ok) ShowInfoMsg(QStringLiteral("Подстановка значения УЕТ успешно завершена."));
    else ShowErrorMsg(loader.LastErrMsg);
    return ok;
  });
}

// ---- the parameter dialogs --------------------------------------------------

std::int32_t TServiceIntfObj::ShowDlgUpdDSChar() {
  return RunDlg([this] {
    TUnitForm<TfrmPrmUpdDSChar> dlg(gfrmPrmUpdDSChar, TFormBase::Create<TfrmPrmUpdDSChar>(nullptr));
    TReportPrm& prm = *ReportPrm;
    dlg->SetHelpContext(HelpContext);
    PutPrmPeriod(dlg.Get(), prm);
    const std::int32_t result = ModalResultOf(dlg->exec());
    if (result == cMrOk) {
      TakePrmPeriod(dlg.Get(), prm);
      // SetVisDSChar later hands this flag to the module together with the period stored here.
      prm.IsUpdExecute = dlg->UpdExecute;
    }
    return result;
  });
}

std::int32_t TServiceIntfObj::ShowDlgPrsUchLink() {
  return RunDlg([this] {
    TUnitForm<TfrmPrmPrsUchLink> dlg(gfrmPrmPrsUchLink, TFormBase::Create<TfrmPrmPrsUchLink>(nullptr));
    // Unlike the other parameter dialogs, this one opens with today's date and the option switched
    // on, not with the values in the block. The block is only written, and LinkPrsUch reads both
    // fields from it.
    dlg->SetDtBeg(Today());
    dlg->SetUchLinkAddrReg(true);
    const std::int32_t result = ModalResultOf(dlg->exec());
    if (result == cMrOk) {
      ReportPrm->Dt = DateToPrm(dlg->DtBeg);
      ReportPrm->IsUchLinkAddrReg = dlg->UchLinkAddrReg;
    }
    return result;
  });
}

std::int32_t TServiceIntfObj::ShowDlgRepPrm0() {
  return RunDlg([this] {
    TUnitForm<TfrmRepPrm0> dlg(gfrmRepPrm0, TFormBase::Create<TfrmRepPrm0>(nullptr));
    TReportPrm& prm = *ReportPrm;
    dlg->SetHelpContext(HelpContext);
    PutPrmPeriod(dlg.Get(), prm);
    const std::int32_t result = ModalResultOf(dlg->exec());
    if (result == cMrOk) {
      TakePrmPeriod(dlg.Get(), prm);
    }
    return result;
  });
}

// ---- substitutions in visits, visit services, cases and courses -------------

namespace {
// The period of the block.
QDate Beg(const TReportPrm& prm) { return PrmToDate(prm.DtBeg); }
QDate End(const TReportPrm& prm) { return PrmToDate(prm.DtEnd); }

// An integer asked in a one-line input box; false when cancelled; a text
// that is no integer raises the conversion error.
bool AskInt(const QString& caption, const QString& prompt, int& value) {
  QString text;
  // On cancel, value keeps what the caller put there, and the caller has to stop on false. A text
  // that does not convert leaves by exception and ends in Run's handler.
  if (!InputQuery(caption, prompt, text)) return false;
  value = ConvInt(text);
  return true;
}
}  // namespace

void TServiceIntfObj::SetVisDSChar() {
  Run([this] {
    QString err;
    // The template is looked for before any data is changed, so a substitution whose list could
    // not be printed is not started. SetVisPodr, LinkPrsUch and AddCntrctRealiz keep to the same
    // order.
    if (!FindMsgLog(err)) {
      ShowErrorMsg(err);
      return false;
    }
    TReportPrm& prm = *ReportPrm;
    MsgLst->clear();
    if (!DtMdServiceDLL->SetVisDSChar(prm.IsUpdExecute, *MsgLst, Beg(prm), End(prm))) return false;
    if (MsgLst->isEmpty()) ShowInfoMsg(QStringLiteral("Подстановок не было"));
    else
      PrintMsgLst(QStringLiteral("Список подстановок признака \"Характер заболевания\" за период: %1 - %2")
                      .arg(DateToStr(Beg(prm)), DateToStr(End(prm))),
                  *MsgLst);
    return true;
  });
}

void TServiceIntfObj::SetVisPodr() {
  Run([this] {
    QString err;
    if (!FindMsgLog(err)) {
      ShowErrorMsg(err);
      return false;
    }
    QStringList lines;
    if (!DtMdServiceDLL->SetVisPodr(Beg(*ReportPrm), End(*ReportPrm), lines)) return false;
    if (lines.isEmpty()) ShowInfoMsg(QStringLiteral("Подстановка подразделения успешно завершена"));
    else PrintMsgLst(QStringLiteral("Подстановка подразделения оказания услуги"), lines);
    return true;
  });
}

void TServiceIntfObj::ReplaceUslCd() {
  Run([this] {
    if (!DtMdServiceDLL->ReplaceUslCd(Beg(*ReportPrm), End(*ReportPrm))) return false;
    ShowInfoMsg(QStringLiteral("Замена услуг успешно завершена"));
    return true;
  });
}

void TServiceIntfObj::SetVisPlace() {
  Run([this] {
    int code = 0;
    if (!AskInt(QStringLiteral("Подстановка места обращения / посещения"), QStringLiteral("Код места обращения / посещения:"),
                code))
      return false;
    const TReportPrm& prm = *ReportPrm;
    // Here "-1" stands for no list of services, and the operation still runs: an unchecked option
    // or a blank list is sent as "-1", while a checked "5,7" goes through as it is. The slots that
    // use RequiredUslIdSet treat the same value as an error.
    const QString uslIdSet = prm.IsPrmUslChecked ? prm.UslIdSet.Get() : QStringLiteral("-1");
    return ReportDone(DtMdServiceDLL->SetVisPlace(Beg(prm), End(prm), code, uslIdSet.trimmed().isEmpty() ? QStringLiteral("-1") : uslIdSet),
                      *DtMdServiceDLL, QStringLiteral("Подстановка места обращения / посещения успешно завершена."));
  });
}

void TServiceIntfObj::SetVisMdExmTp() {
  Run([this] {
    const QString caption = QStringLiteral("Подстановка вида обследования");
    int uslCd = 0, mdExmTpId = 0;
    // Both codes are asked for before the module is called, so cancelling either box leaves the
    // data untouched.
    if (!AskInt(caption, QStringLiteral("Введите код услуги:"), uslCd)) return false;
    if (!AskInt(caption, QStringLiteral("Введите код вида обследования:"), mdExmTpId)) return false;
    if (!DtMdServiceDLL->SetVisMdExmTp(uslCd, mdExmTpId)) return false;
    ShowInfoMsg(QStringLiteral("Подстановка вида обследования прошла успешно"));
    return true;
  });
}

void TServiceIntfObj::SetStomUslByUET() {
  Run([this] {
    // Every item of the speciality list is a speciality: "-1" or none is no list.
    const QString spc = ReportPrm->MdSpcIdSet.Get().trimmed();
    if (spc.isEmpty() || spc == QLatin1String("-1")) throw Exception(QStringLiteral("Не указано значение специальности!"));
    // Filled by the module and appended to the success message through %1; the same pattern serves
    // SetVisPrfMd and SetUslByUslGrp.
    QString result;
    if (!DtMdServiceDLL->SetStomUslByUET(spc, ReportPrm->OperUETIdSet.Get(), result)) return false;
    ShowInfoMsg(QStringLiteral("Подстановка медицинской услуги для специальности стоматология выполнена успешно. %1").arg(result));
    return true;
  });
}

void TServiceIntfObj::SetVisPrfMd() {
  Run([this] {
    QString result;
    if (!DtMdServiceDLL->SetVisPrfMd(Beg(*ReportPrm), End(*ReportPrm), ReportPrm->MdSpcId, result)) return false;
    ShowInfoMsg(QStringLiteral("Подстановка профиля медицинской помощи выполнена успешно. %1").arg(result));
    return true;
  });
}

void TServiceIntfObj::SetUslByUslGrp() {
  Run([this] {
    QString result;
    if (!DtMdServiceDLL->SetUslByUslGrp(Beg(*ReportPrm), End(*ReportPrm), result)) return false;
    ShowInfoMsg(QStringLiteral("Подстановка медицинской услуги успешно завершена. %1").arg(result));
    return true;
  });
}

namespace {
// The service list that an operation requires: "-1" or none stops it.
QString RequiredUslIdSet(const TReportPrm& prm) {
  // Trimming comes first, so a list of blanks counts as none and " -1 " is recognised too. The
  // exception ends the calling slot before its module is reached, and Run shows the text.
  const QString ids = prm.UslIdSet.Get().trimmed();
  if (ids.isEmpty() || ids == QLatin1String("-1")) throw Exception(QStringLiteral("Не указано значение кода услуг!"));
  return ids;
}
}  // namespace

void TServiceIntfObj::SetVisGl() {
  Run([this] {
    const TReportPrm& prm = *ReportPrm;
    // The services are checked before the purpose, so when both are missing the user is told about
    // the services. SetSpcOccur follows the same order.
    const QString ids = RequiredUslIdSet(prm);
    if (prm.VisGlId == -1) throw Exception(QStringLiteral("Не указано значение цели посещения!"));
    return ReportDone(DtMdServiceDLL->SetVisGl(Beg(prm), End(prm), prm.VisGlId, ids),
                      *DtMdServiceDLL, QStringLiteral("Подстановка цели посещения успешно завершена."));
  });
}

void TServiceIntfObj::SetSpcOccur() {
  Run([this] {
    const TReportPrm& prm = *ReportPrm;
    const QString ids = RequiredUslIdSet(prm);
    if (prm.SpcOccurId == -1) throw Exception(QStringLiteral("Не указано значение признака \"Особый случай\"!"));
    return ReportDone(DtMdServiceDLL->SetSpcOccur(Beg(prm), End(prm), prm.SpcOccurId, ids),
                      *DtMdServiceDLL, QStringLiteral("Подстановка значения \"Особый случай\" успешно завершена."));
  });
}

void TServiceIntfObj::SetRepPeriod() {
  Run([this] {
    const TReportPrm& prm = *ReportPrm;
    const QString ids = RequiredUslIdSet(prm);
    return ReportDone(DtMdServiceDLL->SetRepPeriod(Beg(prm), End(prm), prm.OssidAccTpId, prm.OssidHdId, ids),
                      *DtMdServiceDLL, QStringLiteral("Подстановка отчетного периода в исходные данные успешно завершена."));
  });
}

void TServiceIntfObj::SetPrsSlBreakRsn() {
  Run([this] {
    return ReportDone(DtMdServiceDLL->SetPrsSlBreakRsn(Beg(*ReportPrm), End(*ReportPrm)),
                      *DtMdServiceDLL, QStringLiteral("Подстановка причины прерванного случая лечения выполнена успешно!"));
  });
}

// ---- patient record corrections --------------------------------------------

bool TServiceIntfObj::UpdPrsScStDtEnd() {
  // The module's answer goes to the host as it is, without a message from this slot in either
  // case.
  return Run([this] { return DtMdServiceDLL->UpdPrsScStDtEnd(); });
}

bool TServiceIntfObj::SetPrsScStByCd(const char* scStCd) {
  return Run([this, scStCd] {
    // A null pointer is read as an empty code, because the argument comes from the host as a plain
    // C string in UTF-8.
    const bool ok = DtMdServiceDLL->SetPrsScStByCd(QString::fromUtf8(scStCd ? scStCd : ""));
    if (!ok) ShowErrorMsg(DtMdServiceDLL->LastErrMsg);
    return ok;
  });
}

bool TServiceIntfObj::CorrPrsScStWork(const char* scStCd) {
  return Run([this, scStCd] {
    QStringList lines;
    if (!DtMdServiceDLL->CorrPrsScStWork(QString::fromUtf8(scStCd ? scStCd : ""), lines)) {
      ShowErrorMsg(DtMdServiceDLL->LastErrMsg);
      return false;
    }
    if (lines.isEmpty()) {
      ShowInfoMsg(QStringLiteral("Подстановок не было. Все данные актуальны."));
    } else if (AskOkCancel(QStringLiteral("Подстановка прошла успешно. Показать журнал изменений?"))) {
      QString err;
      // The corrections have already been made at this point, so the template is looked for only
      // when the user wants the log. If it is missing, that is shown and the slot still answers
      // true.
      if (FindMsgLog(err)) PrintMsgLst(QStringLiteral("Список откорректированных данных"), lines);
      else ShowErrorMsg(err);
    }
    return true;
  });
}

bool TServiceIntfObj::FormatSNILS(std::int32_t* count) {
  // Zeroed outside Run, so the host reads 0 even when the connection check or the module throws.
  // After a normal return the module's number is stored whether or not it reported success. A null
  // count is allowed.
  if (count) *count = 0;
  return Run([this, count] {
    int n = 0;
    const bool ok = DtMdServiceDLL->FormatSNILS(n);
    if (count) *count = n;
    return ok;
  });
}

void TServiceIntfObj::UpdAddrHouseNmb() {
  Run([this] {
    if (!DtMdServiceDLL->UpdAddrHouseNmb()) return false;
    ShowInfoMsg(QStringLiteral("Обновление составного поля номера дома прошло успешно"));
    return true;
  });
}

void TServiceIntfObj::SetPrsDspMonth() {
  Run([this] {
    // The slot shows its own errors (a month that is no number among them).
    try {
      QString text;
      // InputQuery is called directly and not through AskInt, because here a cancelled box is
      // answered with a message. Errors thrown inside this try get this operation's own heading
      // and do not reach Run's handler; a missing connection still does, as it is found before the
      // body starts.
      if (!InputQuery(QStringLiteral("Подстановка месяца следующего планового осмотра"), QStringLiteral("№ месяца:"), text)) {
        ShowErrorMsg(QStringLiteral("Не указан № месяца!"));
        return false;
      }
      const int month = ConvInt(text);
      return ReportDone(DtMdServiceDLL->SetPrsDspMonth(Beg(*ReportPrm), End(*ReportPrm), month), *DtMdServiceDLL,
                        QStringLiteral("Подстановка месяца следующего планового осмотра успешно завершена."));
    } catch (const std::exception& e) {
      ShowFailureMsg(QStringLiteral("Подстановка месяца следующего планового осмотра не выполнена"), e);
      return false;
    }
  });
}

void TServiceIntfObj::LinkPrsUch() {
  Run([this] {
    QString err;
    if (!FindMsgLog(err)) {
      ShowErrorMsg(err);
      return false;
    }
    // The date and the option are those stored by ShowDlgPrsUchLink, not the period of the block.
    const QDate dt = PrmToDate(ReportPrm->Dt);
    QStringList lines;
    if (!DtMdServiceDLL->LinkPrsUch(dt, ReportPrm->IsUchLinkAddrReg, lines)) return false;
    if (lines.isEmpty()) ShowInfoMsg(QStringLiteral("\"Привязок\" не было"));
    else PrintMsgLst(QStringLiteral("Список пациентов \"привязанных\" к участку на дату: %1").arg(DateToStr(dt)), lines);
    return true;
  });
}

void TServiceIntfObj::SetPrsCrdNmbByPodr() {
  Run([this] {
    // The code stays text and is not converted to a number, so "01" is passed on as "01" and not
    // as 1.
    QString podrCd;
    if (!InputQuery(QStringLiteral("Подстановка № карточки"), QStringLiteral("Введите код подразделения:"), podrCd)) return false;
    if (!DtMdServiceDLL->SetPrsCrdNmbByPodr(podrCd)) return false;
    ShowInfoMsg(QStringLiteral("Подстановка № карточки успешно завершена"));
    return true;
  });
}

void TServiceIntfObj::SetPrsLPUAttach() {
  Run([this] {
    // The call is finished before the message is built, because Count is one of its parts. Written
    // inside the argument list, the call and the reading of Count could run in either order, and
    // an older count might be shown.
    const bool ok = DtMdServiceDLL->SetPrsLPUAttach();
    return ReportDone(ok, *DtMdServiceDLL,
                      QStringLiteral("Подстановка ЛПУ привязки успешно завершена. Добавлено %1 записей.").arg(DtMdServiceDLL->Count));
  });
}

void TServiceIntfObj::FillAddrPlcFromReg() {
  Run([this] {
    return ReportDone(DtMdServiceDLL->FillAddrPlcFromReg(), *DtMdServiceDLL,
                      QStringLiteral("Заполнение адреса места жительства успешно завершена."));
  });
}

// ---- contracts and the change log ------------------------------------------

bool TServiceIntfObj::AddCntrctRealiz() {
  return Run([this] {
    QString err;
    if (!FindMsgLog(err)) {
      ShowErrorMsg(err);
      return false;
    }
    QStringList lines;
    if (!DtMdServiceDLL->AddCntrctRealiz(ReportPrm->UslIdSet.Get(), PrmToDate(ReportPrm->Dt), lines)) return false;
    // Nothing appears if no contract was changed, since PrintMsgLst ignores an empty list; the
    // answer is true all the same.
    PrintMsgLst(QStringLiteral("Список договоров, для которых подставлена дополнительная реализация"), lines);
    return true;
  });
}

bool TServiceIntfObj::ClearLogChange() {
  return Run([this] {
    if (!DtMdServiceDLL->ClearLogChange(ReportPrm->LogChangeIdSet.Get())) return false;
    ShowInfoMsg(QStringLiteral("Записи успешно удалены."));
    return true;
  });
}

// ---- the background dispensarisation exports --------------------------------

namespace {
const QString cDspDone = QStringLiteral("Выгрузка прошла успешно");
}  // namespace

// Runs one export on a worker thread while the window's modal loop keeps the main thread
// responsive. The window's own result is ignored, as the worker closes it the same way after
// success and failure; what counts is the thread's Result. Messages and the journal follow only
// when the thread and the window guard's modal loop are finished.
bool TServiceIntfObj::RunDspExport(qint16 mode) {
  return Run([this, mode] {
    // Freed in reverse order: the thread first (it waits for the worker).
    auto journal = std::make_unique<QStringList>();
    struct TWindow {
      std::unique_ptr<TfrmIndicExt> Form{new TfrmIndicExt(nullptr)};
      TWindow() { gFrmIndicExt = Form.get(); }
      ~TWindow() { gFrmIndicExt = nullptr; }
    } window;
    // Called before the thread is created, so a RepaintMs changed here still takes effect: the
    // worker's constructor copies it.
    if (OnDspWindow) OnDspWindow(window.Form.get());
    bool result = false;
    {
      // The worker starts inside this constructor, before the window is shown. That is harmless
      // for its progress calls: they are queued to the main thread and wait until exec below
      // begins to handle events.
      TProcThreadExt thread(window.Form.get(), journal.get(), mode, ReportPrm, DtMdServiceDLL.get());
      window.Form->exec();
      thread.wait();
      // Read after wait, when the worker can no longer write it, and before the block ends and
      // destroys the thread.
      result = thread.Result;
    }
    if (!result) return false;
    const TReportPrm& prm = *ReportPrm;
    const QString period = QStringLiteral("%1 - %2").arg(DateToStr(PrmToDate(prm.DtBeg)), DateToStr(PrmToDate(prm.DtEnd)));
    switch (mode) {
      case 1:
      case 4:
        if (AskYesNo(QStringLiteral("Выгрузка прошла успешно. Показать журнал?"))) {
          QString err;
          if (!FindMsgLog(err)) {
            const Exception e(err);
            ShowExceptionMsg(nullptr, &e, QString());
          } else {
            PrintMsgLst(mode == 1 ? QStringLiteral("Список прикрепленного населения, подлежащего диспансеризации за период: %1.")
                                        .arg(period)
                                  : QStringLiteral("Список прикрепленного населения, подлежащего углубленной "
                                                   "диспансеризации за период: %1.")
                                        .arg(period),
                        *journal);
          }
        }
        break;
      case 2: {
        // Mode 2 shows its journal without asking, and the success message follows. If the
        // template is missing, its error takes the place of both, yet the slot answers true
        // because the export itself succeeded.
        QString err;
        if (!FindMsgLog(err)) {
          ShowErrorMsg(err);
        } else {
          PrintMsgLst(QStringLiteral("Список прикрепленного населения, состоящего на ДУ, которые не записаны в "
                                     "результирующий файл"),
                      *journal);
          ShowInfoMsg(cDspDone);
        }
        break;
      }
      case 3: ShowInfoMsg(cDspDone); break;
      default: break;
    }
    return true;
  });
}

// The numbers here must match the cases in TProcThreadExt::Execute, which selects the export, and
// the switch in RunDspExport, which selects the closing messages.
bool TServiceIntfObj::ExportDspPlan() { return RunDspExport(1); }
bool TServiceIntfObj::ExportDspPlanDeep() { return RunDspExport(4); }
bool TServiceIntfObj::ExportDspObs() { return RunDspExport(2); }
// Mode 3 leads to ExportDspDoneXml, which gets no journal, so only the success message follows.
bool TServiceIntfObj::ExportDspObsExt() { return RunDspExport(3); }

// ---- the attached-population exports and the patient list -------------------

std::int32_t TServiceIntfObj::ShowDlgExportPrsLstLink() {
  return RunDlg([this] {
    TStringList items;
    struct TFreeItems {
      // Declared after items and before dlg, so on leaving the dialog goes first, then the objects
      // attached to the list, then the list. The dialog keeps using the list through a pointer,
      // and an early return frees the objects as well.
      TStringList& L;
      ~TFreeItems() { StringsFreeObjects(L); }
    } freeItems{items};
    TUnitForm<TfrmPrmExportPrsLstLink> dlg(gfrmPrmExportPrsLstLink,
                                           TFormBase::CreateObj<TfrmPrmExportPrsLstLink>(nullptr, DtMdObj.get()));
    // A list that cannot be read was reported by the filler: no dialog.
    if (!AppProcObj->FillInsCmpLst(true, items)) return cMrCancel;
    TReportPrm& prm = *ReportPrm;
    dlg->SetHelpContext(HelpContext);
    dlg->SetSelectMode(prm.PrsLinkSelectMode);
    dlg->SetReceiverMode(prm.PrsLinkReceiverMode);
    PutPrmPeriod(dlg.Get(), prm);
    dlg->SetInsCmpItems(&items);
    dlg->SetInsCmpId(prm.InsCmpId);
    dlg->SetFileName(prm.FileNameShar.Get());
    dlg->SetFileFormat(prm.FileFormatShar);
    dlg->SetCloseAfterExecute(prm.IsCloseAfterExecute);
    const std::int32_t result = ModalResultOf(dlg->exec());
    if (result == cMrOk) {
      prm.PrsLinkSelectMode = dlg->SelectMode;
      prm.PrsLinkReceiverMode = dlg->ReceiverMode;
      TakePrmPeriod(dlg.Get(), prm);
      prm.InsCmpId = dlg->InsCmpId;
      // A longer name is cut to its first 240 characters before it is stored in the block: a name
      // of 250 loses its last 10.
      prm.FileNameShar.Set(dlg->FileName.left(240));
      prm.FileFormatShar = TFileFormatShar(dlg->FileFormat);
      prm.IsCloseAfterExecute = dlg->CloseAfterExecute;
    }
    return result;
  });
}

namespace {
const QString cExportDone = QStringLiteral("Выгрузка прошла успешно");
}  // namespace

void TServiceIntfObj::ExportPrsLinkDBF() {
  Run([this] {
    const TReportPrm& prm = *ReportPrm;
    // PrsLinkReceiverMode is not passed here, although the XML and CSV slots pass it. None of the
    // three reads FileFormatShar: the format follows from which slot is called.
    const bool ok = DtMdServiceDLL->ExportPrsLinkDbf(prm.PrsLinkSelectMode, prm.InsCmpId, prm.FileNameShar.Get(),
                                                     Beg(prm), End(prm));
    if (ok) ShowInfoMsg(cExportDone);
    return ok;
  });
}

void TServiceIntfObj::ExportPrsLinkXML() {
  Run([this] {
    const TReportPrm& prm = *ReportPrm;
    const bool ok = DtMdServiceDLL->ExportPrsLinkXml(prm.PrsLinkSelectMode, prm.PrsLinkReceiverMode, prm.InsCmpId,
                                                     prm.FileNameShar.Get(), Beg(prm), End(prm));
    if (ok) ShowInfoMsg(cExportDone);
    return ok;
  });
}

void TServiceIntfObj::ExportPrsLinkCSV() {
  Run([this] {
    const TReportPrm& prm = *ReportPrm;
    const bool ok = DtMdServiceDLL->ExportPrsLinkCsv(prm.PrsLinkSelectMode, prm.PrsLinkReceiverMode, prm.InsCmpId,
                                                     prm.FileNameShar.Get(), Beg(prm), End(prm));
    if (ok) ShowInfoMsg(cExportDone);
    return ok;
  });
}

std::int32_t TServiceIntfObj::ShowDlgPersLstExportDBF() {
  return RunDlg([this] {
    TUnitForm<TfrmPrmPersLstExportDBF> dlg(gfrmPrmPersLstExportDBF,
                                           TFormBase::Create<TfrmPrmPersLstExportDBF>(nullptr));
    TReportPrm& prm = *ReportPrm;
    // The dialog borrows the module's query instead of opening its own. ExportPrsLst and
    // RunPrsEMail use the same one, so it should not be relied on to keep its contents between
    // slots.
    dlg->SetUchQuery(DtMdServiceDLL->IBqryTmp);
    dlg->SetHelpContext(HelpContext);
    dlg->SetLPUCd(prm.LPUCd.Get());
    dlg->SetDtBeg(PrmToDate(prm.DtBeg));
    dlg->SetUchCd(prm.UchCd);
    dlg->SetFileName(prm.FileNameShar.Get());
    dlg->SetSortMode(prm.PrsSortMode);
    dlg->SetCloseAfterExecute(prm.IsCloseAfterExecute);
    const std::int32_t result = ModalResultOf(dlg->exec());
    if (result == cMrOk) {
      prm.LPUCd.Set(dlg->LPUCd.left(32));
      // Only the start date is taken back; DtEnd keeps the value set by another dialog or by the
      // host.
      prm.DtBeg = DateToPrm(dlg->DtBeg);
      prm.UchCd = std::int16_t(dlg->UchCd);
      prm.FileNameShar.Set(dlg->FileName.left(240));
      prm.PrsSortMode = std::uint8_t(dlg->SortMode);
      prm.IsCloseAfterExecute = dlg->CloseAfterExecute;
    }
    return result;
  });
}

void TServiceIntfObj::ExportPrsLst() {
  Run([this] {
    const TReportPrm& prm = *ReportPrm;
    // Reads the fields that ShowDlgPersLstExportDBF stored, with DtBeg serving as the single date.
    const bool ok = DtMdServiceDLL->ExportPrsLstDbf(DtMdServiceDLL->IBqryTmp, prm.UchCd, prm.PrsSortMode,
                                                    prm.FileNameShar.Get(), PrmToDate(prm.DtBeg), prm.LPUCd.Get());
    if (ok) ShowInfoMsg(cExportDone);
    return ok;
  });
}

// ---- mass e-mail ----------------------------------------------------------------

bool TServiceIntfObj::RunPrsEMail(bool byAgeSex) {
  // The body's answer is dropped and the host gets false on every path, sent or not, so the
  // outcome is visible only in the messages.
  Run([this, byAgeSex] {
    TUnitForm<TfrmPostEMailMessage> dlg(gfrmPostEMailMessage, TFormBase::Create<TfrmPostEMailMessage>(nullptr));
    TPrsEMailLst lst(DtMdServiceDLL->IBqryTmp);
    const TReportPrm& prm = *ReportPrm;
    const bool loaded = byAgeSex ? lst.LoadByAgeSex(prm.IsPrmPrsSexChecked, prm.PrsSex.Get(), PrmToDate(prm.DtCalcAge),
                                                    prm.PrsAgeBeg, prm.PrsAgeEnd)
                                 : lst.LoadByPrs(prm.PrsCd);
    if (!loaded) return false;
    // Only the selection by age and sex reports an empty list and stops; for a single patient the
    // dialog opens even without an address.
    if (byAgeSex && lst.Items.Count() == 0) {
      ShowInfoMsg(QStringLiteral("Нет списка адресов с указанными параметрами."));
      return false;
    }
    dlg->SetRecipLst(&lst);
    dlg->DtMdObj = DtMdServiceDLL->DtMdObj;
    if (dlg->exec() == QDialog::Accepted) ShowInfoMsg(QStringLiteral("Сообщение поставлено в очередь на отправку."));
    return false;
  });
  return false;
}

bool TServiceIntfObj::SendPrsEMail() { return RunPrsEMail(false); }
bool TServiceIntfObj::SendPrsEMailBySex() { return RunPrsEMail(true); }
