#include "RegistryForms.h"

#include "FormRegistry.h"
#include "PrmOssidAccKv.h"
#include "Reestr.h"

// The registry windows are registered here as they are built; the data
// module and the launcher of the registry library come first.
void RegisterRegistryForms() {
  RegisterFormClass<TfrmPrmOssidAccKv>(QStringLiteral("TfrmPrmOssidAccKv"));
  RegisterFormClass<TfrmReestr>(QStringLiteral("TfrmReestr"));
  // The account editor and list, the invoice dialog and the item editor as the registry window opens them.
  RegisterReestrDialogs();
}
