#include "ClinicalForms.h"

#include "FormRegistry.h"
#include "HospSheet.h"
#include "PersChild.h"

void RegisterClinicalForms() {
  RegisterFormClass<TfrmHospSheet>(QStringLiteral("TfrmHospSheet"));
  RegisterFormClass<TfrmPersChild>(QStringLiteral("TfrmPersChild"));
}
