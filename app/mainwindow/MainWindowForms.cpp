#include "MainWindowForms.h"

#include "DocNmb.h"
#include "FormRegistry.h"
#include "GlbVars.h"
#include "PrmUser.h"
#include "RefCRM.h"
#include "UsGrant.h"

// The dialogs "Выбор активного ЛПУ" and the log-in are opened by their own
// commands; the other windows through the command table.
void RegisterMainWindowForms() {
  RegisterFormClass<TfrmUsGrant>(QStringLiteral("TfrmUsGrant"));
  RegisterFormClass<TfrmDocNmb>(QStringLiteral("TfrmDocNmb"));
  RegisterFormClass<TfrmRefCRM>(QStringLiteral("TfrmRefCRM"));
  RegisterFormClass<TfrmGlbVars>(QStringLiteral("TfrmGlbVars"));
  RegisterFormClass<TfrmPrmUser>(QStringLiteral("TfrmPrmUser"));
}
