/*
 * Shows the record templates through a read-only query and hands the transfer of a single template
 * to SaveEPMRTpToFile and LoadEPMRTpFromFile. The constructor only sets the query up; OpenEPMRTp
 * and CloseEPMRTp decide when it holds data.
 */
#include "DMEPMRTp.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnEPMRTp.h"
#include "WaitCursor.h"

TDtMdEPMRTp::TDtMdEPMRTp(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdEPMRTp"));
  IBqryEPMRTp = new TIBQuery(this);
  IBqryEPMRTp->SetName(QStringLiteral("IBqryEPMRTp"));
  IBqryEPMRTp->SetSQL(QStringLiteral(
      "SELECT ETp.EPMRTP_ID, ETp.EPMRTP_NAME, ETp.EPMRTP_DT_BEG, ETp.EPMRTP_DT_END, EGrp.EPMRTPGRP_NAME FROM EPMRTP ETp "
      "LEFT OUTER JOIN EPMRTPGRP EGrp ON (EGrp.EPMRTPGRP_ID = ETp.EPMRTPGRP_ID) ORDER BY ETp.EPMRTP_NAME"));
  IBqryEPMRTp->AddField(QStringLiteral("EPMRTP_ID"), ftInteger);
  IBqryEPMRTp->AddField(QStringLiteral("EPMRTP_NAME"), ftString, 160)->SetRequired(true);
  IBqryEPMRTp->AddField(QStringLiteral("EPMRTP_DT_BEG"), ftDate);
  IBqryEPMRTp->AddField(QStringLiteral("EPMRTP_DT_END"), ftDate);
  IBqryEPMRTp->AddField(QStringLiteral("EPMRTPGRP_NAME"), ftString, 64);
  // Without dtMdObj the fields exist, but the query has no database to open on.
  if (DtMdObj) {
    IBqryEPMRTp->SetDatabase(DtMdObj->Database());
    IBqryEPMRTp->SetTransaction(DtMdObj->IBTrRead());
  }
}

TDtMdEPMRTp::~TDtMdEPMRTp() { IBqryEPMRTp->Close(); }

bool TDtMdEPMRTp::OpenEPMRTp() {
  try {
    IBqryEPMRTp->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdEPMRTp::CloseEPMRTp() { IBqryEPMRTp->Close(); }

bool TDtMdEPMRTp::ExportEPMRTpToXml(int tpId, const QString& fileName, QString& error) {
  // The object lasts until the function returns, so it covers the whole transfer.
  TWaitCursor wait;
  return SaveEPMRTpToFile(DtMdObj, tpId, fileName, error);
}

// The open list is not reread here; a caller that needs fresh rows has to close and open it.
bool TDtMdEPMRTp::ImportEPMRTpFromXml(int tpId, const QString& fileName, QString& error) {
  TWaitCursor wait;
  return LoadEPMRTpFromFile(DtMdObj, tpId, fileName, error);
}
