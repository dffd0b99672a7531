#include "VisitForms.h"

#include "FormRegistry.h"
#include "MedPersSetExt.h"
#include "PersVisEdt.h"

// The visit windows are registered here as they are built.
void RegisterVisitForms() {
  RegisterFormClass<TfrmMedPersSetExt>(QStringLiteral("TfrmMedPersSetExt"));
  RegisterFormClass<TfrmPersVisEdt>(QStringLiteral("TfrmPersVisEdt"));
}
