#include "VisitForms.h"

#include "FormRegistry.h"
#include "MedPersSetExt.h"

// The visit windows are registered here as they are built.
void RegisterVisitForms() { RegisterFormClass<TfrmMedPersSetExt>(QStringLiteral("TfrmMedPersSetExt")); }
