#include "PatientForms.h"

// The patient windows are registered here as they are built.
void RegisterPatientForms() {}
