#include "UnPodr.h"

#include "DataSet.h"
#include "IBQuery.h"
#include "UnLPU.h"
#include "UnModelSql.h"

TPodr::TPodr(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TPodr::Clear(); }

void TPodr::Clear() {
  TObjModel::Clear();
  FPodrName.clear();
  FPodrNameJoin.clear();
  FLpuId = -1;
  FPodrCd.clear();
  FPodrCdJoin.clear();
}

bool TPodr::Load() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(
      QStringLiteral("SELECT PODR_CD, PODR_NAME, PODR_CD_JOIN, PODR_NAME_JOIN, LPU_ID FROM PODR WHERE PODR_ID = %1").arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FPodrCd = q->FieldByName("PODR_CD")->AsString();
    FPodrName = q->FieldByName("PODR_NAME")->AsString();
    FPodrCdJoin = q->FieldByName("PODR_CD_JOIN")->AsString();
    FPodrNameJoin = q->FieldByName("PODR_NAME_JOIN")->AsString();
    FLpuId = q->FieldByName("LPU_ID")->IsNull() ? -1 : q->FieldByName("LPU_ID")->AsInteger();
  }
  q->Close();
  return true;
}

bool TPodr::FindByCdJoin() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral("SELECT PODR_ID, PODR_NAME_JOIN FROM PODR WHERE (LPU_ID = %1) AND (PODR_CD_JOIN = %2)")
                             .arg(FLpuId)
                             .arg(SqlStr(FPodrCdJoin)));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FId = q->FieldByName("PODR_ID")->AsInteger();
    FPodrNameJoin = q->FieldByName("PODR_NAME_JOIN")->AsString();
  }
  q->Close();
  if (FId != -1) return true;
  FLastError = NotFoundInBookText(QStringLiteral("Подразделение"));
  return false;
}
