#include "GarvioIntfObj.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PlugInApp.h"

namespace {
const QString cLpu = QStringLiteral("ЛПУ");
const QString cNotGiven = QStringLiteral("Не указано значение поля '%1'");
const QString cNotFound = QStringLiteral("Значение поля '%1' не найдено в справочнике '%2'");
const QString cLpuSql = QStringLiteral("SELECT LPU_ID, RGN_CD, LPU_CD, LPU_NAME FROM LPU WHERE (LPU_ID = :LPU_ID)");
}  // namespace

TGarvioIntfObj::TGarvioIntfObj(TVarPrm* varPrm)
    : FVarPrm(varPrm),
      FDatabase(std::make_unique<TIBDatabase>()),
      FDtMdObj(std::make_unique<TDtMdObj>(nullptr, FDatabase.get())),
      FDtMdQry(std::make_unique<TDtMdQry>(nullptr, FDtMdObj.get())) {}

TGarvioIntfObj::~TGarvioIntfObj() {
  try {
    if (FDtMdObj->IBTrRead()->Active()) FDtMdObj->IBTrRead()->Commit();
    FDtMdQry.reset();
    FDtMdObj.reset();
    FDatabase.reset();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  // Linked, never unloaded, and released while the main window is being
  // destroyed: no queued event is delivered to that window here.
  PlugInReleaseHost(false);
}

void TGarvioIntfObj::SetDBHandle(TDBHandle handle) {
  try {
    FDBHandle = handle;
    FDatabase->SetHandle(handle);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

bool TGarvioIntfObj::ValidateLPU(bool required, TVarPrm* prm) {
  if (!prm) return false;
  try {
    if (prm->LPUId == -1) {
      if (required) throw Exception(cNotGiven.arg(cLpu));
      return true;
    }
    ReadLpu(*prm);
    return true;
  } catch (const std::exception& e) {
    prm->ErrMsg.Set(ExceptionMessage(e));
    return false;
  }
}

void TGarvioIntfObj::ReadLpu(TVarPrm& prm) {
  TIBQuery* q = FDtMdQry->IBqryRead1();
  q->SetSQL(cLpuSql);
  q->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(prm.LPUId);
  q->Open();
  const bool found = !q->IsEmpty();
  if (found) {
    prm.LPUId = q->FieldByName(QStringLiteral("LPU_ID"))->AsInteger();
    prm.RgnCd.Set(q->FieldByName(QStringLiteral("RGN_CD"))->AsString());
    prm.LPUCd.Set(q->FieldByName(QStringLiteral("LPU_CD"))->AsString());
    prm.LPUName.Set(q->FieldByName(QStringLiteral("LPU_NAME"))->AsString());
  }
  q->Close();
  if (found) return;
  // A cleared field passes 0: accepted, with nothing to fill in.
  if (prm.LPUId != 0) throw Exception(cNotFound.arg(cLpu, cLpu));
  prm.RgnCd.Clear();
  prm.LPUCd.Clear();
  prm.LPUName.Clear();
}
