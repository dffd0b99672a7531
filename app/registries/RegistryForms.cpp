#include "RegistryForms.h"

#include "FormRegistry.h"
#include "OssidAccEdt.h"
#include "OssidAccLst.h"
#include "OssidHdItmEdt.h"
#include "PrmOssidAccF.h"
#include "PrmOssidAccKv.h"
#include "PrmPrsIdent.h"
#include "Reestr.h"

// The registry windows are registered here as they are built; the data
// module and the launcher of the registry library come first.
void RegisterRegistryForms() {
  RegisterFormClass<TfrmPrmOssidAccKv>(QStringLiteral("TfrmPrmOssidAccKv"));
  RegisterFormClass<TfrmReestr>(QStringLiteral("TfrmReestr"));
  // The account editor and list, the invoice dialog and the item editor, which the registry window opens.
  RegisterFormClass<TfrmOssidAccEdt>(QStringLiteral("TfrmOssidAccEdt"));
  RegisterFormClass<TfrmOssidAccLst>(QStringLiteral("TfrmOssidAccLst"));
  RegisterFormClass<TfrmPrmOssidAccF>(QStringLiteral("TfrmPrmOssidAccF"));
  RegisterFormClass<TfrmOssidHdItmEdt>(QStringLiteral("TfrmOssidHdItmEdt"));
  // The parameters of the identification query.
  RegisterFormClass<TfrmPrmPrsIdent>(QStringLiteral("TfrmPrmPrsIdent"));
}
