#include "PelloraIntfObj.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "CheckErrLst.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMDataCheckIB.h"
#include "DMFileDBF.h"
#include "DMInitDB.h"
#include "DMLoadDBFToFDB.h"
#include "DMLoadDBFToFDBExt.h"
#include "DMLoadXMLToFDB.h"
#include "DMLookup.h"
#include "DMMsgLog.h"
#include "DMObj.h"
#include "DMServiceDLL.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "PlugInApp.h"
#include "PrmDataCheck.h"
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

std::int32_t ModalResultOf(int execResult) { return execResult == QDialog::Accepted ? cMrOk : cMrCancel; }

// A form of the library held in the global variable of its unit while it
// exists; freed, and the variable cleared, when the slot leaves.
template <class T>
class TUnitForm {
public:
  TUnitForm(T*& global, T* form) : FGlobal(global), FForm(form) { FGlobal = form; }
  ~TUnitForm() {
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

// The long time format "HH:nn:ss" of an elapsed time.
QString ElapsedText(const QElapsedTimer& timer) {
  return QTime(0, 0).addMSecs(int(timer.elapsed())).toString(QStringLiteral("HH:mm:ss"));
}
}  // namespace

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
  FConnected = false;
  try {
    DBHandle = handle;
    if (!handle) throw Exception(QStringLiteral("Не задано соединение с базой данных"));
    // A shared handle: no second log-in, and closing lets go of it only.
    IBDatabase->SetHandle(handle);
    if (!IBDatabase->Connected()) IBDatabase->Open();
    TGlbVar* glb = GlbVarGet(DtMdObj.get());
    // The loads report their own errors; settings that did not load leave
    // the library unconnected.
    if (!glb->LoadSysKeys()) return;
    if (ReportPrm) glb->SetLpu(ReportPrm->LPUId);
    if (!glb->LoadLpuKeys(glb->LpuId)) return;
    FConnected = true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

bool TServiceIntfObj::IsConnected() const { return FConnected && IBDatabase && IBDatabase->Connected(); }

void TServiceIntfObj::CheckConnected() const {
  if (!IsConnected())
    throw Exception(QStringLiteral("Библиотека сервисных функций не подключена к базе данных"));
  if (!ReportPrm) throw Exception(QStringLiteral("Не задан блок параметров отчета"));
}

bool TServiceIntfObj::Run(const std::function<bool()>& body) {
  try {
    CheckConnected();
    return body();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

std::int32_t TServiceIntfObj::RunDlg(const std::function<std::int32_t()>& body) {
  try {
    CheckConnected();
    return body();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return cMrCancel;
  }
}

bool TServiceIntfObj::NotImplemented() {
  return Run([]() -> bool { throw Exception(NotImplementedHint()); });
}

std::int32_t TServiceIntfObj::DlgNotImplemented() {
  return RunDlg([]() -> std::int32_t { throw Exception(NotImplementedHint()); });
}

bool TServiceIntfObj::FindMsgLog(QString& errMsg) {
  MsgLogFileName.clear();
  return FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), MsgLogFileName, errMsg);
}

void TServiceIntfObj::PrintMsgLst(const QString& title, QStringList& lines, bool addEmptyLine) {
  if (lines.isEmpty()) return;
  if (addEmptyLine) lines << QString();
  TUnitForm<TDtMdMsgLog> log(gDtMdMsgLog, new TDtMdMsgLog());
  log->ShowMsgLst(MsgLogFileName, title, lines);
}

// ---- the operations of the later issues ------------------------------------

bool TServiceIntfObj::UpdPrsScStDtEnd() { return NotImplemented(); }
bool TServiceIntfObj::SetPrsScStByCd(const char*) { return NotImplemented(); }
bool TServiceIntfObj::CorrPrsScStWork(const char*) { return NotImplemented(); }
void TServiceIntfObj::ReplaceUslCd() { NotImplemented(); }
bool TServiceIntfObj::FormatSNILS(std::int32_t* count) {
  if (count) *count = 0;
  return NotImplemented();
}
bool TServiceIntfObj::ClearLogChange() { return NotImplemented(); }
bool TServiceIntfObj::AddCntrctRealiz() { return NotImplemented(); }
void TServiceIntfObj::UpdAddrHouseNmb() { NotImplemented(); }
void TServiceIntfObj::SetVisPrfMd() { NotImplemented(); }
void TServiceIntfObj::SetVisDSChar() { NotImplemented(); }
void TServiceIntfObj::SetVisMdExmTp() { NotImplemented(); }
void TServiceIntfObj::SetUslByUslGrp() { NotImplemented(); }
void TServiceIntfObj::SetPrsDspMonth() { NotImplemented(); }
void TServiceIntfObj::SetStomUslByUET() { NotImplemented(); }
void TServiceIntfObj::ExportPrsLst() { NotImplemented(); }
void TServiceIntfObj::SetVisPodr() { NotImplemented(); }
void TServiceIntfObj::LinkPrsUch() { NotImplemented(); }
void TServiceIntfObj::SetPrsCrdNmbByPodr() { NotImplemented(); }
void TServiceIntfObj::ExportPrsLinkDBF() { NotImplemented(); }
void TServiceIntfObj::ExportPrsLinkXML() { NotImplemented(); }
void TServiceIntfObj::ExportPrsLinkCSV() { NotImplemented(); }
bool TServiceIntfObj::ExportDspPlan() { return NotImplemented(); }
bool TServiceIntfObj::ExportDspPlanDeep() { return NotImplemented(); }
bool TServiceIntfObj::ExportDspObs() { return NotImplemented(); }
bool TServiceIntfObj::ExportDspObsExt() { return NotImplemented(); }
bool TServiceIntfObj::SendPrsEMail() { return NotImplemented(); }
bool TServiceIntfObj::SendPrsEMailBySex() { return NotImplemented(); }
void TServiceIntfObj::SetSpcOccur() { NotImplemented(); }
void TServiceIntfObj::SetVisGl() { NotImplemented(); }
void TServiceIntfObj::SetRepPeriod() { NotImplemented(); }
void TServiceIntfObj::SetVisPlace() { NotImplemented(); }
void TServiceIntfObj::SetPrsSlBreakRsn() { NotImplemented(); }
void TServiceIntfObj::SetPrsLPUAttach() { NotImplemented(); }
void TServiceIntfObj::FillAddrPlcFromReg() { NotImplemented(); }
std::int32_t TServiceIntfObj::ShowDlgPersLstExportDBF() { return DlgNotImplemented(); }
std::int32_t TServiceIntfObj::ShowDlgExportPrsLstLink() { return DlgNotImplemented(); }

// ---- the entries of the data checks and the loads --------------------------

bool TServiceIntfObj::LoadRefStd() {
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
    CheckErrLst->SetAllChecked(false);
    TReportPrm& prm = *ReportPrm;
    dlg->SetHelpCtx(HelpContext);
    dlg->SetDtBeg(PrmToDate(prm.DtBeg));
    dlg->SetDtEnd(PrmToDate(prm.DtEnd));
    dlg->SetDoctIdSet(prm.DoctIdSet.Get());
    dlg->SetCloseAfterExecute(prm.IsCloseAfterExecute);
    dlg->SetCorrData(prm.CorrDataChecked);
    CheckErrLst->LoadCheckedFromIni(prm.DataCheckIniSection.Get(), prm.DataCheckIniFileName.Get());
    dlg->SetCheckErrLst(CheckErrLst.get());
    const std::int32_t result = ModalResultOf(dlg->exec());
    if (result == cMrOk) {
      prm.DtBeg = DateToPrm(dlg->DtBeg);
      prm.DtEnd = DateToPrm(dlg->DtEnd);
      prm.DoctIdSet.Set(dlg->DoctIdSet.left(prm.DoctIdSet.Capacity));
      prm.IsCloseAfterExecute = dlg->CloseAfterExecute;
      prm.CorrDataChecked = dlg->CorrData;
      CheckErrLst->SaveCheckedToIni(prm.DataCheckIniSection.Get(), prm.DataCheckIniFileName.Get());
    }
    return result;
  });
}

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
    CheckErrLst->LoadCheckedFromIni(prm.DataCheckIniSection.Get(), prm.DataCheckIniFileName.Get());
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
      lines << QString() << elapsed;
      log->ShowMsgLst(MsgLogFileName, elapsed, lines);
    }
    return false;
  });
}

bool TServiceIntfObj::LoadDBFFiles() {
  return Run([this] {
    TReportPrm& prm = *ReportPrm;
    // The template is looked up first; a missing one only skips the list.
    QString templateErr;
    LastErrMsg.clear();
    if (!FindMsgLog(templateErr)) LastErrMsg = templateErr;
    QStringList lines;
    TDtMdLoadDBFToFDB loader(nullptr, DtMdObj.get());
    TDtMdLoadDBFToFDBExt loaderExt(nullptr, DtMdObj.get());
    TDtMdFileDBF fileDbf;
    loader.SetBlockUAsVisUslOperAdd(prm.IsBlockUAsVisUslOperAdd);
    loader.SetUslCdUETSet(prm.UslCdUETSet.Get());
    const QString fileName = prm.DBFFileName.Get();
    if (!fileDbf.LoadDBFToDataSet(fileName, loader.cdsDBF)) throw Exception(fileDbf.LastError());
    const bool ok = prm.IsUseBlockZ
                        ? loaderExt.LoadDataSet(loader.cdsDBF, prm.IsUpdateFDBEnabled, lines, prm.IsCheckDocPattern,
                                                prm.IsPrsDataOnly)
                        : loader.LoadDataSet(loader.cdsDBF, prm.IsUpdateFDBEnabled, lines, prm.IsFormatDBFMIAC,
                                             prm.IsCheckDocPattern, prm.IsPrsDataOnly);
    if (ok) ShowInfoMsg(QStringLiteral("Файл: %1 загружен успешно").arg(fileName));
    if (!lines.isEmpty()) {
      if (MsgLogFileName.isEmpty()) ShowErrorMsg(LastErrMsg);
      else PrintMsgLst(QStringLiteral("Список загруженных данных"), lines);
    }
    lines.clear();
    return ok;
  });
}

bool TServiceIntfObj::LoadXMLFiles() {
  return Run([this] {
    TReportPrm& prm = *ReportPrm;
    TDtMdLoadXMLToFDB loader(nullptr, DtMdObj.get());
    MsgLst->clear();
    loader.SetMsgLst(MsgLst.get());
    loader.SetLFileName(prm.XMLFileNameL.Get());
    const bool ok = loader.LoadLFile() && loader.LoadHFile();
    QString title;
    if (ok) {
      title = QStringLiteral("Список загруженных данных");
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
    QCoreApplication::processEvents();
    return ok;
  });
}

void TServiceIntfObj::SetUslUET() {
  Run([this] {
    TDtMdLoadDBFToFDB loader(nullptr, DtMdObj.get());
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
    dlg->SetDtBeg(PrmToDate(prm.DtBeg));
    dlg->SetDtEnd(PrmToDate(prm.DtEnd));
    const std::int32_t result = ModalResultOf(dlg->exec());
    if (result == cMrOk) {
      prm.DtBeg = DateToPrm(dlg->DtBeg);
      prm.DtEnd = DateToPrm(dlg->DtEnd);
      prm.IsUpdExecute = dlg->UpdExecute;
    }
    return result;
  });
}

std::int32_t TServiceIntfObj::ShowDlgPrsUchLink() {
  return RunDlg([this] {
    TUnitForm<TfrmPrmPrsUchLink> dlg(gfrmPrmPrsUchLink, TFormBase::Create<TfrmPrmPrsUchLink>(nullptr));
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
    dlg->SetDtBeg(PrmToDate(prm.DtBeg));
    dlg->SetDtEnd(PrmToDate(prm.DtEnd));
    const std::int32_t result = ModalResultOf(dlg->exec());
    if (result == cMrOk) {
      prm.DtBeg = DateToPrm(dlg->DtBeg);
      prm.DtEnd = DateToPrm(dlg->DtEnd);
    }
    return result;
  });
}
