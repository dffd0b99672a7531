/*
 * Looks up one insurance company by its text code in INSCOMP and takes the key, the name and
 * RGN_CD from the row found; the code has to be set before the search, and the getters give the
 * result.
 */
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
  // While a write transaction is open the search runs through the write query, so rows added there
  // but not yet committed are found too.
  TIBQuery* qry = FDtMdObj->IBTrWrite()->InTransaction() ? FQry->IBqryWrite1() : FQry->IBqryRead1();
  QString err;
  // Bound, and cast so that a code longer than the column is not found
  // rather than refused by the server.
  TIBQuery* q = QryOpenSql(qry, QStringLiteral("SELECT INSC_CD, INSC_NAME, RGN_CD FROM INSCOMP WHERE INSC_CDE = CAST(:CDE AS VARCHAR(240))"),
                           {{QStringLiteral("CDE"), FInscCde}}, err);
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
