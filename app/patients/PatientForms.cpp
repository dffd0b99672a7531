#include "PatientForms.h"

#include "FormRegistry.h"
#include "Uch.h"

// The patient windows are registered here as they are built.
void RegisterPatientForms() { RegisterFormClass<TfrmUch>(QStringLiteral("TfrmUch")); }
