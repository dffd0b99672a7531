#include "CRMIntfObj.h"

#include "AppHandlers.h"
#include "CheckView.h"
#include "CrmDevice.h"
#include "CrmControl8.h"
#include "CrmDriver.h"
#include "CrmPort10.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DriverATOL.h"
#include "DriverATOL10.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "PlugInApp.h"

namespace {
const QString cNoCheck = QStringLiteral("Не передан чек для операции ККМ");
}  // namespace

std::unique_ptr<TCrmDriver> TCRMIntfObj::NewDriver(int driverVersion, bool testMode, TfrmCheckView* view) {
  switch (driverVersion) {
    case 0: return std::make_unique<TDriverATOL>(CrmNewControl8(), testMode, view);
    case 1: return std::make_unique<TDriverATOL10_9_5_0>(CrmNewPort10());
    case 2: return std::make_unique<TDriverATOL10_10_7_0>(CrmNewPort10());
    case 3: return std::make_unique<TDriverATOL10_10_8_0>(CrmNewPort10());
    default: return nullptr;
  }
}

TCRMIntfObj::TCRMIntfObj(TCRMPrm* prm)
    : FPrm(prm),
      FDatabase(std::make_unique<TIBDatabase>()),
      FDtMdObj(std::make_unique<TDtMdObj>(nullptr, FDatabase.get())),
      FDtMdQry(std::make_unique<TDtMdQry>(nullptr, FDtMdObj.get())) {
  try {
    if (FPrm) {
      FDriverVersion = FPrm->DriverVersion;
      FTestMode = FPrm->TestMode;
    }
    if (FTestMode) FCheckView = std::make_unique<TfrmCheckView>(PlugInHostWindow());
    FDriver = NewDriver(FDriverVersion, FTestMode, FCheckView.get());
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

TCRMIntfObj::~TCRMIntfObj() {
  try {
    FDriver.reset();
    FCheckView.reset();
    if (FDtMdObj->IBTrRead()->Active()) FDtMdObj->IBTrRead()->Commit();
    FDatabase->Close();
    FDtMdQry.reset();
    FDtMdObj.reset();
    FDatabase.reset();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  PlugInReleaseHost(true);
}

void TCRMIntfObj::SetDBHandle(TDBHandle handle) {
  try {
    FDBHandle = handle;
    FDatabase->SetHandle(handle);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

bool TCRMIntfObj::Failed(const QString& message) {
  FLastError = message;
  ShowErrorMsg(message);
  return false;
}

bool TCRMIntfObj::CanRun() {
  if (!FDriver) return Failed(QStringLiteral("Неизвестная версия драйвера ККМ: %1").arg(FDriverVersion));
  if (!FCheck) return Failed(cNoCheck);
  return true;
}

bool TCRMIntfObj::LoadDevice(TNeed need) {
  try {
    FDevice = CrmLoadDevice(FDtMdQry->IBqryRead1(), FPrm->CRMDevId, FDriverVersion == 0, *FCheck);
    FDriver->SetDevice(FDevice);
    const QString& password = need == TNeed::Admin ? FDevice.AdminPassword : FDevice.SysAdmPassword;
    if (need != TNeed::Nothing && password.isEmpty()) return Failed(QStringLiteral("Не задан пароль администратора ККМ"));
    return true;
  } catch (const std::exception& e) {
    FDtMdQry->IBqryRead1()->Close();
    return Failed(ExceptionMessage(e));
  }
}

void TCRMIntfObj::Disconnect() {
  try {
    if (!FDriver->Disconnect()) ShowErrorMsg(FDriver->LastError());
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось отключиться от кассового аппарата"), e);
  }
}

bool TCRMIntfObj::RunRegisterOp(TNeed need, const TDriverOp& op) {
  if (!CanRun() || !LoadDevice(need)) return false;
  try {
    if (!FDriver->Connect(*FCheck)) return Failed(FDriver->LastError());
  } catch (const std::exception& e) {
    return Failed(ExceptionMessage(e));
  }
  bool ok = false;
  try {
    ok = op(*FDriver);
    if (!ok) Failed(FDriver->LastError());
  } catch (const std::exception& e) {
    Failed(ExceptionMessage(e));
  }
  Disconnect();
  return ok;
}

bool TCRMIntfObj::CloseShift() {
  return RunRegisterOp(TNeed::SysAdm, [this](TCrmDriver& d) {
    if (!d.PrintZReport(*FCheck)) return false;
    if (!d.ClosingNote().isEmpty()) ShowInfoMsg(d.ClosingNote());
    return true;
  });
}

bool TCRMIntfObj::PrintXReport() {
  return RunRegisterOp(TNeed::Admin, [this](TCrmDriver& d) { return d.PrintXReport(*FCheck); });
}

bool TCRMIntfObj::PrintCheck() {
  return RunRegisterOp(TNeed::Nothing, [this](TCrmDriver& d) { return d.OpenShift(*FCheck) && d.PrintReceipt(*FCheck); });
}

bool TCRMIntfObj::PrintCheckByFDNmb() {
  // The version-8 driver has no reprint: refused before a shift step could print a Z report.
  if (FDriverVersion == 0) return Failed(QStringLiteral("Для драйвера АТОЛ v8 эта функция не реализована!"));
  return RunRegisterOp(FDriverVersion == 0 ? TNeed::Nothing : TNeed::SysAdm, [this](TCrmDriver& d) {
    if (!d.OpenShift(*FCheck)) return false;
    FCheck->FiscDocNmb = FPrm->FiscDocNmb;
    return d.PrintDocumentByNumber(*FCheck);
  });
}

void TCRMIntfObj::ShowDriverSetup() {
  try {
    if (FDriverVersion == 0 && FDriver) FDriver->ShowSetup();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

bool TCRMIntfObj::ShowOFDStat() {
  if (!CanRun() || !LoadDevice(FDriverVersion == 3 ? TNeed::SysAdm : TNeed::Nothing)) return false;
  if (FDriverVersion != 3) {
    ShowInfoMsg(QStringLiteral("Для текущей версии драйвера функция не реализована!"));
    return true;
  }
  try {
    if (!FDriver->GetOFDStatus(*FCheck)) return Failed(FDriver->LastError());
    ShowInfoMsg(FDriver->ClosingNote());
    return true;
  } catch (const std::exception& e) {
    return Failed(ExceptionMessage(e));
  }
}
