#include "RefBookForms.h"

#include "FormRegistry.h"
#include "RefCategAge.h"
#include "RefContr.h"
#include "RefDispCause.h"
#include "RefDSChar2.h"
#include "RefHospGoal.h"
#include "RefInsCmp.h"
#include "RefJob.h"
#include "RefPodr.h"
#include "RefSizeQtty.h"
#include "RefSpcOccur.h"
#include "RefTypePay.h"
#include "RefUsl.h"
#include "RefUslGrp.h"
#include "RefWorkEnv.h"
#include "OssidTpCrit.h"
#include "RefOssidTp.h"
#include "RefDiagns.h"
#include "RefOper.h"
#include "RefCSG.h"
#include "RefMedPersSet.h"
#include "RefMedThrSch.h"
#include "RefResInsp.h"
#include "RefLPU.h"
#include "RefMedSpec.h"
#include "RefMedPrep.h"
#include "RefTmplMedExm.h"
#include "RefProgramUsl.h"

// Each reference window of the area is added here by its class name, as
// RegisterFormClass<TfrmRefXxx>("TfrmRefXxx"); the main menu's command
// table opens it by that name (and enables its command once registered).
void RegisterRefBookForms() {
  RegisterFormClass<TfrmRefTypePay>(QStringLiteral("TfrmRefTypePay"));
  RegisterFormClass<TfrmRefContr>(QStringLiteral("TfrmRefContr"));
  RegisterFormClass<TfrmRefSizeQtty>(QStringLiteral("TfrmRefSizeQtty"));
  RegisterFormClass<TfrmRefSpcOccur>(QStringLiteral("TfrmRefSpcOccur"));
  RegisterFormClass<TfrmRefDSChar2>(QStringLiteral("TfrmRefDSChar2"));
  RegisterFormClass<TfrmRefHospGoal>(QStringLiteral("TfrmRefHospGoal"));
  RegisterFormClass<TfrmRefCategAge>(QStringLiteral("TfrmRefCategAge"));
  RegisterFormClass<TfrmRefUslGrp>(QStringLiteral("TfrmRefUslGrp"));
  RegisterFormClass<TfrmRefDispCause>(QStringLiteral("TfrmRefDispCause"));
  RegisterFormClass<TfrmRefInsCmp>(QStringLiteral("TfrmRefInsCmp"));
  RegisterFormClass<TfrmRefJob>(QStringLiteral("TfrmRefJob"));
  RegisterFormClass<TfrmRefPodr>(QStringLiteral("TfrmRefPodr"));
  RegisterFormClass<TfrmRefUsl>(QStringLiteral("TfrmRefUsl"));
  RegisterFormClass<TfrmRefWorkEnv>(QStringLiteral("TfrmRefWorkEnv"));
  RegisterFormClass<TfrmRefOssidTp>(QStringLiteral("TfrmRefOssidTp"));
  RegisterFormClass<TfrmOssidTpCrit>(QStringLiteral("TfrmOssidTpCrit"));
  RegisterFormClass<TfrmRefDiagns>(QStringLiteral("TfrmRefDiagns"));
  RegisterFormClass<TfrmRefOper>(QStringLiteral("TfrmRefOper"));
  RegisterFormClass<TfrmRefCSG>(QStringLiteral("TfrmRefCSG"));
  RegisterFormClass<TfrmRefMedThrSch>(QStringLiteral("TfrmRefMedThrSch"));
  RegisterFormClass<TfrmRefMedPersSet>(QStringLiteral("TfrmRefMedPersSet"));
  RegisterFormClass<TfrmRefResInsp>(QStringLiteral("TfrmRefResInsp"));
  RegisterFormClass<TfrmRefLPU>(QStringLiteral("TfrmRefLPU"));
  RegisterFormClass<TfrmRefMedSpec>(QStringLiteral("TfrmRefMedSpec"));
  RegisterFormClass<TfrmRefMedPrep>(QStringLiteral("TfrmRefMedPrep"));
  RegisterFormClass<TfrmRefTmplMedExm>(QStringLiteral("TfrmRefTmplMedExm"));
  RegisterFormClass<TfrmRefProgramUsl>(QStringLiteral("TfrmRefProgramUsl"));
}
