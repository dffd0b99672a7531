#include "CaseForms.h"

#include "FormRegistry.h"
#include "PersDispLst.h"
#include "PersDsp.h"
#include "PersSluch.h"
#include "PersSluchAnsw.h"
#include "PersSluchAnswRslt.h"
#include "PrsDspItmEdt.h"
#include "Request.h"
#include "RequestEdt.h"

// The case windows are registered here as they are built.
void RegisterCaseForms() {
  RegisterFormClass<TfrmPersDispLst>(QStringLiteral("TfrmPersDispLst"));
  RegisterFormClass<TfrmPersDsp>(QStringLiteral("TfrmPersDsp"));
  RegisterFormClass<TfrmPrsDspItmEdt>(QStringLiteral("TfrmPrsDspItmEdt"));
  RegisterFormClass<TfrmPersSluchAnsw>(QStringLiteral("TfrmPersSluchAnsw"));
  RegisterFormClass<TfrmPersSluchAnswRslt>(QStringLiteral("TfrmPersSluchAnswRslt"));
  RegisterFormClass<TfrmPersSluch>(QStringLiteral("TfrmPersSluch"));
  RegisterFormClass<TfrmRequestEdt>(QStringLiteral("TfrmRequestEdt"));
  RegisterFormClass<TfrmRequest>(QStringLiteral("TfrmRequest"));
}
