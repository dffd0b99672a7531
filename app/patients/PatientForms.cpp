#include "PatientForms.h"

#include "FormRegistry.h"
#include "PersDir.h"
#include "PersRepres.h"
#include "Uch.h"

// The patient windows are registered here as they are built.
void RegisterPatientForms() {
  RegisterFormClass<TfrmUch>(QStringLiteral("TfrmUch"));
  RegisterFormClass<TfrmPersDir>(QStringLiteral("TfrmPersDir"));
  RegisterFormClass<TfrmPersRepres>(QStringLiteral("TfrmPersRepres"));
}
