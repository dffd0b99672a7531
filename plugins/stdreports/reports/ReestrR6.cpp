#include "ReestrR6.h"

#include "AppProc.h"
#include "AppHandlers.h"
#include "DMObj.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "VantrelTable.h"

TfrmReestrR6::TfrmReestrR6(TDtMdObj* dtMdObj) {
  IBqrySel = std::make_unique<TIBQuery>(nullptr);
  IBqrySel->SetDatabase(dtMdObj->Database());
  IBqrySel->SetTransaction(dtMdObj->IBTrRead());
  // The rows of the institution's items; an empty course price or quantity
  // adds nothing to a row's sum (rather than making it empty).
  IBqrySel->SetSQL(QStringLiteral(
      "SELECT Ossid.TPP_CD, Tpp.TPP_NAME, InsCmp.RGN_CD, TRIM(Rgn.RGN_NAME) || ' ' || TRIM(Rgn.RGN_SOCR) AS RGN_NAME, "
      "U.USL_CD_JOIN, U.USL_NAME, SizeQt.SIZE_NAME_SH AS SIZE_CD, Ossid.USLPR_PRICE, Ossid.PRSCS_PRICE, COUNT(DISTINCT "
      "Ossid.PRS_CD) AS CNT_PERSON, SUM(Ossid.VISUSL_QTY) AS VISUSL_QTY, COUNT(DISTINCT Ossid.PRSCS_CD) AS PRSCS_QTY, "
      "SUM(COALESCE(Ossid.VISUSL_QTY, 0) * COALESCE(Ossid.USLPR_PRICE, 0) + COALESCE(Ossid.PRSCS_PRICE, 0)) AS "
      "VISUSL_SM FROM REESTR Ossid INNER JOIN OSSIDHDITM Hi ON (Hi.OSSIDHDITM_ID = Ossid.OSSIDHDITM_ID) LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = Ossid.INSC_CD) LEFT OUTER "
      "JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = Ossid.TPP_CD) LEFT "
      "OUTER JOIN REGION Rgn ON (Rgn.RGN_CD = InsCmp.RGN_CD) LEFT OUTER JOIN SIZEQTTY SizeQt ON (SizeQt.SIZE_ID = "
      "U.SIZE_ID_MAIN) WHERE (Ossid.OSSIDHD_ID BETWEEN :OssidHdIdBeg AND :OssidHdIdEnd) AND (Hi.LPU_ID = :LPU_ID) AND "
      "(Ossid.PRSSL_CLOSED = 1) GROUP BY Ossid.TPP_CD, Tpp.TPP_NAME, InsCmp.RGN_CD, Rgn.RGN_NAME, Rgn.RGN_SOCR, U.USL_CD_JOIN, U.USL_NAME, "
      "SizeQt.SIZE_NAME_SH, Ossid.USLPR_PRICE, Ossid.PRSCS_PRICE ORDER BY Ossid.TPP_CD, InsCmp.RGN_CD, "
      "U.USL_CD_JOIN, SizeQt.SIZE_NAME_SH"));
  QuickRep = std::make_unique<TfrxReport>();
  frxDBDSSel = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSel"));
}

TfrmReestrR6::~TfrmReestrR6() {
  if (QuickRep) {
    QuickRep->OnGetValue = nullptr;
    QuickRep->ClearDataSets();
  }
  CloseSel();
}

bool TfrmReestrR6::OpenSel(int lpuId, int ossidHdIdBeg, int ossidHdIdEnd) {
  try {
    IBqrySel->Close();
    IBqrySel->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    IBqrySel->ParamByName(QStringLiteral("OssidHdIdBeg")).SetAsInteger(ossidHdIdBeg);
    IBqrySel->ParamByName(QStringLiteral("OssidHdIdEnd")).SetAsInteger(ossidHdIdEnd);
    IBqrySel->Open();
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(nullptr, &e, ExceptionMessage(e));
    return false;
  }
}

void TfrmReestrR6::CloseSel() {
  if (IBqrySel && IBqrySel->Active()) IBqrySel->Close();
}

QString TfrmReestrR6::Title(int ossidHdIdBeg, int ossidHdIdEnd) {
  return QStringLiteral("Реестр оказанных услуг за период: с %1 по %2")
      .arg(VantrelHdIdText(ossidHdIdBeg), VantrelHdIdText(ossidHdIdEnd));
}

bool TfrmReestrR6::Print(const QString& title, bool show) {
  QString path, err;
  if (!FindReportFile(ReportDir(), QStringLiteral("ReestrR6.fr3"), path, err)) {
    ShowErrorMsg(err);
    return false;
  }
  QuickRep->LoadFromFile(path);
  QuickRep->ClearDataSets();
  frxDBDSSel->SetDataSet(IBqrySel.get());
  QuickRep->AddDataSet(frxDBDSSel.get());
  QuickRep->OnGetValue = [title](const QString& name, QVariant& value) {
    if (name == u"RepTitle") value = title;
    if (name == u"LPUName") value = gGlbVar ? gGlbVar->LpuName : QString();
  };
  const bool shown = !show || QuickRep->ShowReport(true);
  return shown;
}
