/*
 * Plugs the editable V041 list of the course edit module, with its duplicate check and dated
 * look-up, into the shared coefficient dialog, which supplies the window's behaviour.
 */
#include "PersCursCfDfTr2.h"

#include "DMLookup.h"
#include "DMPersCursEdt.h"

TfrmPersCursCfDfTr2::TfrmPersCursCfDfTr2(QWidget* owner)
    : TfrmPersCursCfDfLst(owner, {"Список КСЛП (V041) курса лечения", "dbgEhPrsCsCfDfTr2", "CFDFTR2", true}) {
  setObjectName(QStringLiteral("frmPersCursCfDfTr2"));
}

TIBQuery* TfrmPersCursCfDfTr2::List() const { return FDm->IBQryPrsCsCfDfTr2Edt(); }

bool TfrmPersCursCfDfTr2::CheckDupl() { return FDm->CheckCfDfTr2Dupl(); }

TIBQuery* TfrmPersCursCfDfTr2::LookupQry(const QDate& dt, quint16& keyIdx, QString& caption) {
  return gDtMdLookup->GetCfDfTr2LookupQry(dt, keyIdx, caption);
}
