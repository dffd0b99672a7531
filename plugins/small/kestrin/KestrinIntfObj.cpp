/*
 * Runs the update check and the about box over the host's TSysPrm block, on a database component
 * of the library's own. The constructor makes the settings store, and SetDBHandle fills it once
 * the host's connection is attached. Both operations catch std::exception and pass it to
 * AppHandleException, so the host sees a plain return.
 */
#include "KestrinIntfObj.h"

#include "AboutBox.h"
#include "AppHandlers.h"
#include "AppScale.h"
#include "CorvinaVersion.h"
#include "DMFTP.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "PlugInApp.h"
#include "UnGlbVar.h"

namespace {
constexpr std::int32_t cMrOk = 1;
constexpr std::int32_t cMrCancel = 2;
}  // namespace

TKestrinIntfObj::TKestrinIntfObj(TSysPrm* sysPrm)
    : FSysPrm(sysPrm),
      FDatabase(std::make_unique<TIBDatabase>()),
      FDtMdObj(std::make_unique<TDtMdObj>(nullptr, FDatabase.get())) {
  GlbVarGet(FDtMdObj.get());
  if (FSysPrm) {
    gScaleNum = FSysPrm->ScaleNum;
    gScaleDen = FSysPrm->ScaleDen;
  }
}

TKestrinIntfObj::~TKestrinIntfObj() {
  try {
    // The transaction and the settings store end while the connection is still attached; the
    // access object is freed before the component it was built on.
    if (FDtMdObj->IBTrRead()->Active()) FDtMdObj->IBTrRead()->Commit();
    GlbVarFree();
    FDatabase->Close();
    FDtMdObj.reset();
    FDatabase.reset();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  // Stands outside the try, so the host is released after a failed cleanup too.
  PlugInReleaseHost(true);
}

void TKestrinIntfObj::SetDBHandle(TDBHandle handle) {
  try {
    FDBHandle = handle;
    FDatabase->SetHandle(handle);
    if (gGlbVar) gGlbVar->LoadSysKeys();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

void TKestrinIntfObj::CheckUpdate() {
  try {
    if (FSysPrm) FSysPrm->NewVersion.Set(TDtMdFTP().GetUpdateVersion(FSysPrm->PrivDir.Get()));
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

std::int32_t TKestrinIntfObj::ShowAbout() {
  try {
    TfrmAboutBox box(PlugInHostWindow());
    box.SetProductName(QStringLiteral(CORVINA_PRODUCT));
    box.SetSysPrm(FSysPrm);
    return box.exec() == QDialog::Accepted ? cMrOk : cMrCancel;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return cMrCancel;
  }
}
