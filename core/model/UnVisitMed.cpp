#include "UnVisitMed.h"

#include "IBQuery.h"
#include "UnModelSql.h"
#include "UnVisitUslOper.h"
#include "VarUtils.h"

#include <algorithm>

// ------------------------------------------------------------------ TVisUsl

TVisUsl::TVisUsl(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  FOperLst = new TVisUslOperAddLst(true, dtMdObj);
  TVisUsl::Clear();
}

TVisUsl::~TVisUsl() { delete FOperLst; }

void TVisUsl::Clear() {
  TObjModel::Clear();
  FPrsSlId = VarNull();
  FUslId = -1;
  if (FOperLst) FOperLst->Clear();
}

void TVisUsl::GetUpdateSql(QString& sql) {
  sql = QStringLiteral("UPDATE VISITUSL SET PRSSL_ID = %1 WHERE VISUSL_ID = %2").arg(SqlIntOrNull(FPrsSlId)).arg(FId);
}

bool TVisUsl::Load() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QStringLiteral("SELECT VISMD_CD, PRSSL_ID FROM VISITUSL WHERE VISUSL_ID = %1").arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FOwnerId = q->FieldByName("VISMD_CD")->IsNull() ? -1 : q->FieldByName("VISMD_CD")->AsInteger();
    FPrsSlId = q->FieldByName("PRSSL_ID")->IsNull() ? VarNull() : QVariant(q->FieldByName("PRSSL_ID")->AsInteger());
  }
  q->Close();
  if (std::find(FDetails.begin(), FDetails.end(), odVisitUslOperAdd) == FDetails.end()) return true;
  FOperLst->Clear();
  FOperLst->SetVisUslIdPar(FId);
  FOperLst->SetOwnerId(FOwnerId);
  if (FOperLst->LoadAll()) return true;
  FLastError = FOperLst->LastError();
  return false;
}

TVisUslLst::TVisUslLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TVisUsl>, dtMdObj) {
  FXmlListName = QStringLiteral("VisUslLst");
  FXmlItemName = QStringLiteral("VisUslObj");
}

bool TVisUslLst::FillList() {
  return FillListFromSql(QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE VISMD_CD = %1 ORDER BY VISUSL_ID").arg(FOwnerId),
                         true);
}

// ------------------------------------------------------------------- TVisMd

TVisMd::TVisMd(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  FVisUslLst = new TVisUslLst(true, dtMdObj);
  TVisMd::Clear();
}

TVisMd::~TVisMd() { delete FVisUslLst; }

void TVisMd::Clear() {
  TObjModel::Clear();
  FPrsId = -1;
  if (FVisUslLst) FVisUslLst->Clear();
}

void TVisMd::GetUpdateSql(QString& sql) {
  sql = QStringLiteral("UPDATE VISITMED SET PRS_CD = %1 WHERE VISMD_CD = %2").arg(SqlIdOrNull(FPrsId)).arg(FId);
}

bool TVisMd::Load() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QStringLiteral("SELECT PRS_CD FROM VISITMED WHERE VISMD_CD = %1").arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) FPrsId = q->FieldByName("PRS_CD")->IsNull() ? -1 : q->FieldByName("PRS_CD")->AsInteger();
  q->Close();
  for (TObjDependent kind : FDetails) {
    if (kind != odVisitUsl) continue;
    FVisUslLst->SetOwnerId(FId);
    if (!FVisUslLst->LoadAll()) {
      FLastError = FVisUslLst->LastError();
      return false;
    }
  }
  return true;
}

bool TVisMd::Post(TStringList* log) {
  if (!TObjModel::Post(log)) return false;
  // The list posts a visit twice (browse, then edit): the services go once.
  if (FId == -1 || FDataSetState != dssEdit || FVisUslLst->Count() == 0) return true;
  for (int i = 0; i < FVisUslLst->Count(); ++i) FVisUslLst->GetItem(i)->SetOwnerId(FId);
  if (FVisUslLst->PostAll(log)) return true;
  FLastError = FVisUslLst->LastError();
  return false;
}

TVisMdLst::TVisMdLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TVisMd>, dtMdObj) {
  FXmlListName = QStringLiteral("VisMdLst");
  FXmlItemName = QStringLiteral("VisMdObj");
}

bool TVisMdLst::FillList() {
  if (!FillListFromSql(QStringLiteral("SELECT DISTINCT VisMd.VISMD_CD FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON "
                                      "(VisUsl.VISMD_CD = VisMd.VISMD_CD) WHERE (VisMd.PRS_CD = %1) AND (VisUsl.PRSSL_ID IS NULL)")
                           .arg(FOwnerId),
                       true))
    return false;
  for (TObjModel* item : FItems) item->AddDetail(odVisitUsl);
  return true;
}

// ------------------------------------------------------------- TPrsSlUslLst

TPrsSlUslLst::TPrsSlUslLst(bool ownsObjects, TObjModelClass itemClass, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, itemClass, dtMdObj) {
  FXmlListName = QStringLiteral("PrsSlUslLst");
  FXmlItemName = QStringLiteral("PrsSlUslObj");
}

bool TPrsSlUslLst::FillList() {
  return FillListFromSql(QStringLiteral("SELECT PRSSLU_ID FROM PERSSLUCHUSL WHERE PRSSL_ID = %1").arg(FOwnerId), true);
}
