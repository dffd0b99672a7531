#include "MainWindowForms.h"

#include "FormRegistry.h"
#include "UsGrant.h"

// The dialogs "Выбор активного ЛПУ" and the log-in are opened by their own
// commands; the users window through the command table.
void RegisterMainWindowForms() { RegisterFormClass<TfrmUsGrant>(QStringLiteral("TfrmUsGrant")); }
