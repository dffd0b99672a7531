/*
 * Ties four clinical window classes to the text names the registry files them under, each name
 * spelled exactly like its class.
 */
#include "ClinicalForms.h"

#include "EPMC.h"
#include "FormRegistry.h"
#include "HospSheet.h"
#include "PersChild.h"
#include "PrsSlOnc.h"

void RegisterClinicalForms() {
  RegisterFormClass<TfrmHospSheet>(QStringLiteral("TfrmHospSheet"));
  RegisterFormClass<TfrmPersChild>(QStringLiteral("TfrmPersChild"));
  RegisterFormClass<TfrmPrsSlOnc>(QStringLiteral("TfrmPrsSlOnc"));
  RegisterFormClass<TfrmEPMC>(QStringLiteral("TfrmEPMC"));
}
