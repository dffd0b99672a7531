/*
 * Keeps one validation interface in a global pointer and runs the institution check through it,
 * with gVarPrm carrying the id in and the error text out. GarvioIntfCreate has to run first,
 * because GarvioValidateLPU throws while nothing is bound.
 */
#include "GarvioProc.h"

#include "DllProc.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "UnVarPrm.h"

TIntfPtr<IntfGarvio> gGarvioIntf;

void GarvioIntfCreate(TCreateGarvioIntf create, TIBDatabase* database) {
  const QByteArray title = HostAppTitle();
  create(gGarvioIntf.Out(), AppMainWindow(), &HostExceptionProc, nullptr, HostAppIcon(), title.constData(),
         &gVarPrm);
  if (gGarvioIntf) gGarvioIntf->SetDBHandle(database ? database->Handle() : nullptr);
}

void GarvioIntfRelease() { gGarvioIntf.Reset(); }

void GarvioValidateLPU(int lpuId) {
  if (!gGarvioIntf) throw Exception(QStringLiteral("Отсутствует библиотека %1").arg(QStringLiteral("GARVIO.DLL")));
  VarPrmReset(gVarPrm);
  gVarPrm.LPUId = lpuId;
  if (!gGarvioIntf->ValidateLPU(true, &gVarPrm)) throw Exception(gVarPrm.ErrMsg.Get());
}
