#include "DoviraIntfObj.h"

#include "AppHandlers.h"
#include "AppScale.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "IBDatabase.h"
#include "PlugInApp.h"

TDoviraIntfObj::TDoviraIntfObj(TCntrctPrm* cntrctPrm)
    : FCntrctPrm(cntrctPrm),
      FDatabase(std::make_unique<TIBDatabase>()),
      FDtMdObj(std::make_unique<TDtMdObj>(nullptr, FDatabase.get())) {
  new TDtMdLookup(nullptr, FDtMdObj.get());
  new TDtMdValidate(nullptr, FDtMdObj.get());
  if (FCntrctPrm) {
    gScaleNum = FCntrctPrm->ScaleNum;
    gScaleDen = FCntrctPrm->ScaleDen;
  }
}

TDoviraIntfObj::~TDoviraIntfObj() {
  try {
    FDatabase->Close();
    delete gDtMdValidate;
    delete gDtMdLookup;
    FDtMdObj.reset();
    FDatabase.reset();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  PlugInReleaseHost(true);
}

void TDoviraIntfObj::SetDBHandle(TDBHandle handle) {
  try {
    FDBHandle = handle;
    FDatabase->SetHandle(handle);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}
