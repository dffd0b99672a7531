#include "VisitForms.h"

#include "DgnsEdt.h"
#include "DrugCOVIDEdt.h"
#include "FormRegistry.h"
#include "GrpZdPtnAdd.h"
#include "MdPrsSetGrp.h"
#include "MedPersSetExt.h"
#include "OperCdLst.h"
#include "PersContr.h"
#include "PersContrEdt.h"
#include "PersCursEdt.h"
#include "PersDspEdt.h"
#include "PersVis.h"
#include "PersVis024.h"
#include "PersVisEdt.h"
#include "SelVisDt.h"
#include "VisUslOper.h"
#include "VisUslOperEdt.h"
// The status praesens and direction trees.
#include "MedDir.h"
#include "StatPres.h"

// The visit windows are registered here as they are built.
void RegisterVisitForms() {
  RegisterFormClass<TfrmMedPersSetExt>(QStringLiteral("TfrmMedPersSetExt"));
  RegisterFormClass<TfrmPersVisEdt>(QStringLiteral("TfrmPersVisEdt"));
  RegisterFormClass<TfrmPersVis>(QStringLiteral("TfrmPersVis"));
  RegisterFormClass<TfrmVisUslOper>(QStringLiteral("TfrmVisUslOper"));
  RegisterFormClass<TfrmVisUslOperEdt>(QStringLiteral("TfrmVisUslOperEdt"));
  RegisterFormClass<TfrmOperCdLst>(QStringLiteral("TfrmOperCdLst"));
  RegisterFormClass<TfrmMdPrsSetGrp>(QStringLiteral("TfrmMdPrsSetGrp"));
  RegisterFormClass<TfrmPersCursEdt>(QStringLiteral("TfrmPersCursEdt"));
  RegisterFormClass<TfrmDgnsEdt>(QStringLiteral("TfrmDgnsEdt"));
  RegisterFormClass<TfrmDrugCOVIDEdt>(QStringLiteral("TfrmDrugCOVIDEdt"));
  RegisterFormClass<TfrmSelVisDt>(QStringLiteral("TfrmSelVisDt"));
  RegisterFormClass<TfrmPersDspEdt>(QStringLiteral("TfrmPersDspEdt"));
  RegisterFormClass<TfrmPersContr>(QStringLiteral("TfrmPersContr"));
  RegisterFormClass<TfrmPersContrEdt>(QStringLiteral("TfrmPersContrEdt"));
  // The 024 visit.
  RegisterFormClass<TfrmGrpZdPtnAdd>(QStringLiteral("TfrmGrpZdPtnAdd"));
  RegisterFormClass<TfrmPersVis024>(QStringLiteral("TfrmPersVis024"));
  // The status praesens and direction trees.
  RegisterFormClass<TfrmStatPres>(QStringLiteral("TfrmStatPres"));
  RegisterFormClass<TfrmMedDir>(QStringLiteral("TfrmMedDir"));
}
