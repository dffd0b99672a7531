#pragma once
// Benchmarks of the exchange loads: the sending month written as an exchange
// file by the registry plug-in. The month's item 1 is calculated, its rows
// put in account 500 and the account written by the writer given.
#include "DMAddr.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "DMOssidRslt.h"
#include "IBTransaction.h"
#include "RoundTripMonth.h"
#include "UnGlbVar.h"

#include <QString>
#include <QStringList>

// write(rslt) writes the loaded account (e.g. rslt.WriteDbfMiac(folder));
// false with the error text in error on a failure. The settings the
// calculation reads are those of the round trip's institution; they are
// freed again before the return.
template <class Write>
bool BenchWriteRoundTripAccount(TDtMdObj& a, Write write, QString& error) {
  TGlbVar* glb = GlbVarGet(&a);
  glb->LpuId = cRtLpu;
  glb->LpuCd = QStringLiteral("000005");
  glb->RgnCdMain = QStringLiteral("72");
  bool ok = true;
  {
    TDtMdOssidIB calc(nullptr, &a);
    QStringList calcErrors;
    if (!calc.CalcOssidHdItmLst(QStringLiteral("1"), true, calcErrors)) {
      error = calc.LastError();
      ok = false;
    }
  }
  if (ok) {
    a.IBTrWrite()->StartTransaction();
    a.RunShared(QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = 500 WHERE OSSIDHDITM_ID = 1"), {}, true)->Close();
    a.IBTrWrite()->Commit();
    TDtMdOssidRslt rslt(nullptr, &a);
    TDtMdAddr addr(nullptr, &a);
    rslt.SetDtMdAddr(&addr);
    if (!rslt.LoadOssidAccHead(QStringLiteral("500"), QStringLiteral("-1")) || !write(rslt)) {
      error = rslt.LastError();
      ok = false;
    }
  }
  GlbVarFree();
  return ok;
}
