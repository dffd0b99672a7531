#include "AppProcObj.h"

#include "DMObj.h"
#include "IBQuery.h"

TAppProcObj::TAppProcObj(TDtMdObj* dtMdObj) : FQuery(new TIBQuery()), FDtMdObj(dtMdObj) {
  FQuery->SetDatabase(dtMdObj->Database());
  FQuery->SetTransaction(dtMdObj->IBTrRead());
}

TAppProcObj::~TAppProcObj() {
  if (FQuery->Active()) FQuery->Close();
  delete FQuery;
}

void TAppProcObj::OpenQuery(const QString& sql) {
  FQuery->Close();
  FQuery->SetSQL(sql);
  FQuery->Open();
}
