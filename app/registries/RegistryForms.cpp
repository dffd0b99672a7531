#include "RegistryForms.h"

// The registry windows are registered here as they are built; the data
// module and the launcher of the registry library come first.
void RegisterRegistryForms() {}
