#include "RefBookForms.h"

#include "FormRegistry.h"

// Each reference window of the area is added here by its class name, as
// RegisterFormClass<TfrmRefXxx>("TfrmRefXxx"); the main menu's command
// table opens it by that name.
void RegisterRefBookForms() {}
