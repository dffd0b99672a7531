#include "CaseForms.h"

#include "FormRegistry.h"
#include "PersDispLst.h"
#include "PersDsp.h"
#include "PrsDspItmEdt.h"
#include "RequestEdt.h"

// The case windows are registered here as they are built.
void RegisterCaseForms() {
  RegisterFormClass<TfrmPersDispLst>(QStringLiteral("TfrmPersDispLst"));
  RegisterFormClass<TfrmPersDsp>(QStringLiteral("TfrmPersDsp"));
  RegisterFormClass<TfrmPrsDspItmEdt>(QStringLiteral("TfrmPrsDspItmEdt"));
  RegisterFormClass<TfrmRequestEdt>(QStringLiteral("TfrmRequestEdt"));
}
