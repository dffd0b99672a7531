/*
 * Ties two contract window classes to the names the window registry uses.
 */
#include "ContractForms.h"

#include "Cntrct.h"
#include "CntrctEdt.h"
#include "FormRegistry.h"

void RegisterContractForms() {
  RegisterFormClass<TfrmCntrctEdt>(QStringLiteral("TfrmCntrctEdt"));
  RegisterFormClass<TfrmCntrct>(QStringLiteral("TfrmCntrct"));
}
