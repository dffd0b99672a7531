#include "OssidIntf.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "DMAddr.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "PlugInApp.h"
#include "UnGlbVar.h"

TOssidIntfObj::TOssidIntfObj(TReestrPrm* reestrPrm) : FReestrPrm(reestrPrm) {
  try {
    FDatabase = std::make_unique<TIBDatabase>();
    FDtMdObj = std::make_unique<TDtMdObj>(nullptr, FDatabase.get());
    GlbVarGet(FDtMdObj.get());
    FDtMdAddr = std::make_unique<TDtMdAddr>(nullptr, FDtMdObj.get());
    FDtMdLookup = std::make_unique<TDtMdLookup>(nullptr, FDtMdObj.get());
    FDtMdOssidIB = std::make_unique<TDtMdOssidIB>(nullptr, FDtMdObj.get());
    if (FReestrPrm) {
      gScaleNum = FReestrPrm->ScaleNum;
      gScaleDen = FReestrPrm->ScaleDen;
    }
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

TOssidIntfObj::~TOssidIntfObj() {
  try {
    FPriceErrors.clear();
    // What the library read is committed, not rolled back; the host's own
    // transactions on the shared connection are not the library's to end.
    if (FDtMdObj && FDtMdObj->IBTrRead()->InTransaction()) FDtMdObj->IBTrRead()->Commit();
    if (FDatabase && FDatabase->Connected()) FDatabase->Close();
    FDtMdAddr.reset();
    FDtMdLookup.reset();
    FDtMdOssidIB.reset();
    FDtMdObj.reset();
    GlbVarFree();
    FDatabase.reset();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  PlugInReleaseHost(true);
}

bool TOssidIntfObj::SetDBHandle(TDBHandle handle) {
  try {
    if (!FDatabase || !FDtMdOssidIB) throw Exception(QStringLiteral("Библиотека реестров не создана"));
    if (!handle) throw Exception(QStringLiteral("Не задано соединение с базой данных"));
    FDatabase->SetHandle(handle);
    if (!FDatabase->Connected()) FDatabase->Open();
    TGlbVar* glb = GlbVarGet(FDtMdObj.get());
    glb->LoadSysKeys();
    if (FReestrPrm) glb->SetLpu(FReestrPrm->LPUId);
    return glb->LoadLpuKeys(glb->LpuId);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TOssidIntfObj::Run(const std::function<bool()>& body) {
  try {
    if (!FReestrPrm) throw Exception(QStringLiteral("Не задан блок параметров реестра"));
    if (!FDatabase || !FDatabase->Connected() || !FDtMdOssidIB)
      throw Exception(QStringLiteral("Нет соединения с базой данных: операция с реестром не выполняется"));
    return body();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

QList<qint64> TOssidIntfObj::OssidHdItmIds() const {
  const QString text = FReestrPrm->OssidHdItmIdSet.Get();
  QList<qint64> ids;
  if (!PrmIdSetToList(text, ids)) throw Exception(QStringLiteral("Неверный список видов расчета: \"%1\"").arg(text));
  return ids;
}

bool TOssidIntfObj::NotImplemented() {
  ShowInfoMsg(QStringLiteral("Функция не реализована"));
  return false;
}

bool TOssidIntfObj::CalcRegistry() {
  return Run([] {
    QString path, err;
    if (!FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, err)) {
      ShowErrorMsg(err);
      return true;
    }
    return NotImplemented();  // the calculation dialog
  });
}

// The output module's operations.
void TOssidIntfObj::PrintAccountRegister() { Run(&TOssidIntfObj::NotImplemented); }
void TOssidIntfObj::MakeDBF() { Run(&TOssidIntfObj::NotImplemented); }
void TOssidIntfObj::MakeDBFExt() { Run(&TOssidIntfObj::NotImplemented); }
void TOssidIntfObj::MakeXML() { Run(&TOssidIntfObj::NotImplemented); }
bool TOssidIntfObj::MakeXLS() { return Run(&TOssidIntfObj::NotImplemented); }
bool TOssidIntfObj::MakeXLSExt() { return Run(&TOssidIntfObj::NotImplemented); }
bool TOssidIntfObj::MakeAccountItems() { return Run(&TOssidIntfObj::NotImplemented); }
bool TOssidIntfObj::MakeXMLParts() { return Run(&TOssidIntfObj::NotImplemented); }
bool TOssidIntfObj::ExportRegistryFile() { return Run(&TOssidIntfObj::NotImplemented); }
bool TOssidIntfObj::PrintRegistryByInsKind() { return Run(&TOssidIntfObj::NotImplemented); }
bool TOssidIntfObj::PrintRegistryByKind() { return Run(&TOssidIntfObj::NotImplemented); }
bool TOssidIntfObj::PrintRegistryByUsl() { return Run(&TOssidIntfObj::NotImplemented); }
bool TOssidIntfObj::PrintRegistryGrouped() { return Run(&TOssidIntfObj::NotImplemented); }
bool TOssidIntfObj::PrintRegistryByInsurer() { return Run(&TOssidIntfObj::NotImplemented); }
bool TOssidIntfObj::PrintRegistryByVisit() { return Run(&TOssidIntfObj::NotImplemented); }

// The single steps of the calculation over the chosen header items.
bool TOssidIntfObj::RunHdItmStep() {
  return Run([this] {
    OssidHdItmIds();
    return NotImplemented();
  });
}
bool TOssidIntfObj::SetRegistryKind() { return RunHdItmStep(); }
bool TOssidIntfObj::SetRegistryPrice() {
  FPriceErrors.clear();
  return RunHdItmStep();
}
bool TOssidIntfObj::CorrRegistryRounding() { return RunHdItmStep(); }
bool TOssidIntfObj::SetAccountKind() { return RunHdItmStep(); }
