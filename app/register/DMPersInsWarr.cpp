/*
 * Lists one patient's insurance warrants by start date, each with the code and name of its
 * insurance company, and places the cursor on a requested row. The query is set up once by the
 * constructor, and each OpenPrsInsWLst reruns it for the patient given.
 */
#include "DMPersInsWarr.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "DTools2DataSet.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBSQL.h"

#include <exception>

namespace {

// Outer joins keep a warrant whose policy or company is not found; its description is then empty.
const char* const cListSql =
    "SELECT W.PRSINSW_ID, W.PRSINSW_NMB, W.PRSINSW_DT_BEG, W.PRSINSW_DT_END, "
    "CAST(IIF(InsCmp.INSC_CD IS NULL, '', COALESCE(InsCmp.INSC_CDE, '') || ', ' || COALESCE(InsCmp.INSC_NAME, '')) "
    "AS VARCHAR(140)) AS C_INSCMP_DESCR "
    "FROM PERSINSWARR W LEFT OUTER JOIN PERSINS PrsIns ON (PrsIns.PRSINS_ID = W.PRSINS_ID) "
    "LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD) "
    "WHERE (W.PRS_ID = :PRS_ID) ORDER BY W.PRSINSW_DT_BEG";

}  // namespace

TDtMdPersInsWarr::TDtMdPersInsWarr(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBqryPersInsWarr = new TIBQuery(this);
  IBqryPersInsWarr->SetName(QStringLiteral("IBqryPersInsWarr"));
  IBqryPersInsWarr->SetSQL(QLatin1String(cListSql));
  // The id is hidden but must stay in the select, as OpenPrsInsWLst locates rows by it.
  IBqryPersInsWarr->AfterOpen = [](TDataSet* ds) { ds->FieldByName(QStringLiteral("PRSINSW_ID"))->SetVisible(false); };
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

TDtMdPersInsWarr::~TDtMdPersInsWarr() { IBqryPersInsWarr->Close(); }

bool TDtMdPersInsWarr::OpenPrsInsWLst(int prsId, int prsInsWId) {
  FErrMsg.clear();
  try {
    IBqryPersInsWarr->Close();
    IBqryPersInsWarr->ParamByName(QStringLiteral("PRS_ID")).SetAsInteger(prsId);
    IBqryPersInsWarr->Open();
    // With -1, or an id not in this patient's list, the cursor goes to the earliest warrant.
    if (prsInsWId == -1 || !IBqryPersInsWarr->Locate(QStringLiteral("PRSINSW_ID"), prsInsWId))
      IBqryPersInsWarr->First();
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    return false;
  }
}
