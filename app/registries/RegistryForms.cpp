#include "RegistryForms.h"

#include "FormRegistry.h"
#include "OssidAccEdt.h"
#include "OssidAccLst.h"
#include "OssidHdItmEdt.h"
#include "PrmOssidAccF.h"
#include "PrmOssidAccKv.h"

// The registry windows are registered here as they are built; the data
// module and the launcher of the registry library come first.
void RegisterRegistryForms() {
  RegisterFormClass<TfrmOssidAccEdt>(QStringLiteral("TfrmOssidAccEdt"));
  RegisterFormClass<TfrmOssidAccLst>(QStringLiteral("TfrmOssidAccLst"));
  RegisterFormClass<TfrmPrmOssidAccKv>(QStringLiteral("TfrmPrmOssidAccKv"));
  RegisterFormClass<TfrmPrmOssidAccF>(QStringLiteral("TfrmPrmOssidAccF"));
  RegisterFormClass<TfrmOssidHdItmEdt>(QStringLiteral("TfrmOssidHdItmEdt"));
}
