#include "UnInsComp.h"

#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnLPU.h"
#include "UnModelSql.h"

TInsCmp::TInsCmp(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TInsCmp::Clear(); }

void TInsCmp::Clear() {
  TObjModel::Clear();
  FInscName.clear();
  FInscCde.clear();
  FRgnCd = QString();
}

bool TInsCmp::FindByCd() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* qry = FDtMdObj->IBTrWrite()->InTransaction() ? FQry->IBqryWrite1() : FQry->IBqryRead1();
  const QString sql =
      QStringLiteral("SELECT INSC_CD, INSC_NAME, RGN_CD FROM INSCOMP WHERE INSC_CDE = %1").arg(SqlStr(FInscCde));
  QString err;
  TIBQuery* q = QryOpenSql(qry, sql, err);
  if (!q) {
    FLastError = err;
    return false;
  }
  if (!q->IsEmpty()) {
    FId = q->FieldByName("INSC_CD")->AsInteger();
    FInscName = q->FieldByName("INSC_NAME")->AsString();
    FRgnCd = q->FieldByName("RGN_CD")->Value();
  }
  q->Close();
  if (FId != -1) return true;
  FLastError = NotFoundInBookText(QStringLiteral("СМО"));
  return false;
}
