#include "RegisterForms.h"

#include "FormRegistry.h"
#include "Pers.h"

void RegisterRegisterForms() { RegisterFormClass<TfrmPers>(QStringLiteral("TfrmPers")); }
