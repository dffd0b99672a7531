#include "DMPersDispLst.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBDatabase.h"
#include "IBTransaction.h"

namespace {

// The visit dates are compared as dates: a record ended on the list date
// is no longer under observation on it, whatever the hour of the visit.
const char* const cLstSql =
    "SELECT PrsDsp.PRSDSP_ID, PrsDsp.DSPCS_CD, VisDS.DSUN_CD, VisMedBeg.PRS_CD, VisMedBeg.VIS_DT AS PRSDSP_DT_BEG, "
    "VisMedEnd.VIS_DT AS PRSDSP_DT_END, Doct.DOCT_CD, Doct.DOCT_SURNAME, Doct.DOCT_NAME, Doct.DOCT_PATRONYMIC, "
    "MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME, Prs.PRS_DT_BITH, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
    "GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, PrsU.UCH_CD, DspCs.DSPCS_NAME, Dgns.DS_CD_JOIN, "
    "Dgns.DS_NAME_JOIN "
    "FROM PERSDISP PrsDsp "
    "LEFT OUTER JOIN VISITDS VisDS ON (VisDS.VISDS_ID = PrsDsp.VISDS_ID_BEG) "
    "LEFT OUTER JOIN VISITUSL VisUslBeg ON (VisUslBeg.VISUSL_ID = VisDS.VISUSL_ID) "
    "LEFT OUTER JOIN VISITMED VisMedBeg ON (VisMedBeg.VISMD_CD = VisUslBeg.VISMD_CD) "
    "LEFT OUTER JOIN VISITMED VisMedEnd ON (VisMedEnd.VISMD_CD = PrsDsp.VISMD_ID_END) "
    "LEFT OUTER JOIN MEDPERSSETITM MdPrsSetItm ON (MdPrsSetItm.MDPRSSET_ID = VisMedBeg.MDPRSSET_ID) "
    "LEFT OUTER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
    "LEFT OUTER JOIN DOCT Doct ON (Doct.DOCT_ID = DoctSpc.DOCT_ID) "
    "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DoctSpc.MDSPC_ID) "
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsDsp.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(PrsDsp.PRS_CD, VisMedBeg.VIS_DT) GetPrsHist ON (1 = 1) "
    "LEFT OUTER JOIN PERSUCH PrsU ON (PrsU.PRS_CD = PrsDsp.PRS_CD) "
    "LEFT OUTER JOIN DISPCAUSE DspCs ON (DspCs.DSPCS_CD = PrsDsp.DSPCS_CD) "
    "LEFT OUTER JOIN DIAGNS Dgns ON (Dgns.DSUN_CD = VisDS.DSUN_CD) "
    "WHERE (CAST(VisMedBeg.VIS_DT AS DATE) <= :Dt) AND "
    "((VisMedEnd.VIS_DT IS NULL) OR (CAST(VisMedEnd.VIS_DT AS DATE) > :Dt)) AND "
    "((PrsU.PRSUCH_DT_BEG IS NULL) OR "
    "((PrsU.PRSUCH_DT_BEG <= :Dt) AND ((PrsU.PRSUCH_DT_END >= :Dt) OR (PrsU.PRSUCH_DT_END IS NULL)))) "
    "AND (MdPrsSetItm.DOCTSPC_MAIN = 1) "
    "ORDER BY PrsU.UCH_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC";

QString T(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsString().trimmed(); }

void SetText(TDataSet* ds, const char* name, const QString& text) {
  TField* f = ds->FieldByName(QLatin1String(name));
  f->SetAsString(text.left(f->Size()));
}

void CalcFields(TDataSet* ds) {
  SetText(ds, "C_PRS_DESCR", QStringLiteral("%1 %2 %3").arg(T(ds, "PRS_SURNAME"), T(ds, "PRS_NAME"), T(ds, "PRS_PATRONYMIC")));
  SetText(ds, "C_MDSPC_DESCR", QStringLiteral("%1, %2").arg(T(ds, "MDSPC_CD_V021"), T(ds, "MDSPC_NAME")));
  SetText(ds, "C_DOCT_DESCR",
          QStringLiteral("%1, %2 %3. %4.")
              .arg(T(ds, "DOCT_CD"), T(ds, "DOCT_SURNAME"), T(ds, "DOCT_NAME").left(1), T(ds, "DOCT_PATRONYMIC").left(1)));
  SetText(ds, "C_DSPCS_DESCR", QStringLiteral("%1, %2").arg(T(ds, "DSPCS_CD"), T(ds, "DSPCS_NAME")));
}

}  // namespace

TDtMdPersDispLst::TDtMdPersDispLst(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBqryPersDispLst = new TIBQuery(this);
  IBqryPersDispLst->SetName(QStringLiteral("IBqryPersDispLst"));
  IBqryPersDispLst->SetSQL(QLatin1String(cLstSql));
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"C_PRS_DESCR", 128}, {"C_MDSPC_DESCR", 128}, {"C_DOCT_DESCR", 64}, {"C_DSPCS_DESCR", 40}})
    IBqryPersDispLst->AddField(QLatin1String(name), ftString, size, fkCalculated);
  IBqryPersDispLst->OnCalcFields = &CalcFields;
  IBqryPersDispLst->AfterOpen = [](TDataSet* ds) {
    for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC"}) ds->FieldByName(QLatin1String(f))->SetSize(40);
    ds->FieldByName(QStringLiteral("DSUN_CD"))->OnGetText = [](TField* f, QString& text, bool) {
      text = DgnsCdDotted(f->AsString());
    };
  };
  dSrcPersDispLst = new TDataSource(IBqryPersDispLst);
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

TDtMdPersDispLst::~TDtMdPersDispLst() {
  dSrcPersDispLst->SetDataSet(nullptr);
  delete dSrcPersDispLst;
  IBqryPersDispLst->Close();
}

bool TDtMdPersDispLst::OpenPersDispLst(const QDate& dt) {
  try {
    IBqryPersDispLst->Close();
    IBqryPersDispLst->ParamByName(QStringLiteral("Dt")).SetAsDate(dt);
    IBqryPersDispLst->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
