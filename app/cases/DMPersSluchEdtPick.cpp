// The members of the case editing data module that open a picker window;
// built with the windows of the area so that the module itself stays free
// of windows for the libraries that link it alone.
#include "DMPersSluchEdt.h"

#include "DataSet.h"
#include "IBQuery.h"
#include "MedPersSetExt.h"
#include "UnMedPersSet.h"
#include "UnPersSluch.h"
#include "VarUtils.h"

void TDtMdPersSluchEdt::SelectDirMedPersSet(int kind) {
  if (kind != 1) return;
  TDataSet* ds = IBqryPrsSlEdt;
  const QVariant podr = ds->FieldByName(QStringLiteral("PODR_ID"))->Value();
  const QVariant dt = ds->FieldByName(QStringLiteral("PRSSL_DT_CREATE"))->Value();
  const int current = FPrsSlDir->MdPrsSetId();
  TMedPersSet set(FQry, FDtMdObj, int(VarToIntDef(ds->FieldByName(QStringLiteral("LPU_ID"))->Value(), -1)),
                  current == -1 ? VarNull() : QVariant(current),
                  VarIsClear(podr) ? QStringLiteral("-1") : VarToStr(podr),
                  VarIsClear(dt) ? QDate() : ds->FieldByName(QStringLiteral("PRSSL_DT_CREATE"))->AsDate(), VarNull());
  if (!SelectMedPersSet(FDtMdObj, set)) return;
  FPrsSlDir->SetMdPrsSetId(int(VarToIntDef(set.SetId(), -1)));
}
