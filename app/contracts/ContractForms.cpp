#include "ContractForms.h"

#include "CntrctEdt.h"
#include "FormRegistry.h"

void RegisterContractForms() { RegisterFormClass<TfrmCntrctEdt>(QStringLiteral("TfrmCntrctEdt")); }
