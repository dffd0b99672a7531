/*
 * Holds the read-only list of template groups in code order and reloads it while keeping the
 * current row. The constructor only describes the query; RefreshEPMRTpGrp opens it.
 */
#include "DMEPMRTpGrp.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "VarUtils.h"

TDtMdEPMRTpGrp::TDtMdEPMRTpGrp(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdEPMRTpGrp"));
  IBqryEPMRTpGrp = new TIBQuery(this);
  IBqryEPMRTpGrp->SetName(QStringLiteral("IBqryEPMRTpGrp"));
  IBqryEPMRTpGrp->SetSQL(
      QStringLiteral("SELECT EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME FROM EPMRTPGRP ORDER BY EPMRTPGRP_CD"));
  IBqryEPMRTpGrp->AddField(QStringLiteral("EPMRTPGRP_ID"), ftInteger);
  IBqryEPMRTpGrp->AddField(QStringLiteral("EPMRTPGRP_CD"), ftInteger);
  IBqryEPMRTpGrp->AddField(QStringLiteral("EPMRTPGRP_NAME"), ftString, 64);
  if (DtMdObj) {
    IBqryEPMRTpGrp->SetDatabase(DtMdObj->Database());
    IBqryEPMRTpGrp->SetTransaction(DtMdObj->IBTrRead());
  }
}

TDtMdEPMRTpGrp::~TDtMdEPMRTpGrp() { IBqryEPMRTpGrp->Close(); }

bool TDtMdEPMRTpGrp::RefreshEPMRTpGrp(const QVariant& keyValue, const QVariant&, const QString&) {
  try {
    QVariant key = keyValue;
    // The key has to be read before Close, which drops the current row. A key passed by the caller
    // takes precedence.
    if (VarIsClear(key) && IBqryEPMRTpGrp->Active() && !IBqryEPMRTpGrp->IsEmpty())
      key = IBqryEPMRTpGrp->FieldValue(QStringLiteral("EPMRTPGRP_ID"));
    IBqryEPMRTpGrp->Close();
    IBqryEPMRTpGrp->Open();
    // When the group no longer exists, the result of Locate is ignored and the refresh still
    // counts as successful.
    if (!VarIsClear(key)) IBqryEPMRTpGrp->Locate(QStringLiteral("EPMRTPGRP_ID"), key);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
