#include "RegistryForms.h"

#include "FormRegistry.h"
#include "Reestr.h"

// The registry windows are registered here as they are built.
void RegisterRegistryForms() { RegisterFormClass<TfrmReestr>(QStringLiteral("TfrmReestr")); }
