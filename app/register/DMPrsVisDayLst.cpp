/*
 * Shows the visits due on one day through a single query that the constructor builds once and
 * OpenPrsVisDayLst refills for each day. The constructor attaches a calculated patient line and
 * display settings that run with the data, then gives the query its database and read transaction.
 * Each opening closes the previous result, rebuilds the SQL text with or without the doctor
 * restriction, and binds the day.
 */
#include "DMPrsVisDayLst.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMPersVisLst.h"
#include "DTools2DataSet.h"
#include "DataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

namespace {

// The %1 slot follows the closing bracket directly, so text put there must bring its own space and
// AND. The outer join keeps a visit whose patient has no name record for that date, with empty
// names. VISMD_CD is among the DISTINCT columns, so two visits of one patient stay two rows.
const char* const cDaySql =
    "SELECT DISTINCT Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
    "GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, MdPrsSet.MDPRSSET_DESCR, VisMd.VISMD_CD, VisMd.VIS_DT FROM VISITMED VisMd "
    "INNER JOIN PERSON Prs ON (Prs.PRS_CD = VisMd.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(VisMd.PRS_CD, VisMd.VIS_DT) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = VisMd.PRS_CD) "
    "INNER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) "
    "INNER JOIN MEDPERSSETITM MdPrsSetItm ON (MdPrsSetItm.MDPRSSET_ID = VisMd.MDPRSSET_ID) "
    "INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
    "WHERE (VisMd.VISMD_DT_NEXT = :Dt) AND (MdPrsSetItm.DOCTSPC_MAIN = 1)%1 "
    "ORDER BY MdPrsSet.MDPRSSET_DESCR, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC";

}  // namespace

TDtMdPrsVisDayLst::TDtMdPrsVisDayLst(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBqryPrsVisDayLst = new TIBQuery(this);
  IBqryPrsVisDayLst->SetName(QStringLiteral("IBqryPrsVisDayLst"));
  IBqryPrsVisDayLst->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 160, fkCalculated);
  IBqryPrsVisDayLst->OnCalcFields = [](TDataSet* ds) {
    const auto s = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); };
    // One arg call fills all six places in a single pass, so a percent sign inside a name is not
    // taken for a place. An empty patronymic keeps its separators: code 15 with names A and B
    // starts "15, A B , ". The cut at 160 matches the field's declared size.
    ds->FieldByName(QStringLiteral("C_PRS_DESCR"))
        ->SetAsString(QStringLiteral("%1, %2 %3 %4, %5, %6")
                          .arg(s("PRS_CD"), s("PRS_SURNAME"), s("PRS_NAME"), s("PRS_PATRONYMIC"), s("PRS_SEX"),
                               DateToStr(ds->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate()))
                          .left(160));
  };
  IBqryPrsVisDayLst->AfterOpen = [](TDataSet* ds) {
    for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC"}) ds->FieldByName(QLatin1String(f))->SetSize(40);
    ds->FieldByName(QStringLiteral("MDPRSSET_DESCR"))->SetSize(1024);
    ds->FieldByName(QStringLiteral("VIS_DT"))->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  };
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

TDtMdPrsVisDayLst::~TDtMdPrsVisDayLst() { IBqryPrsVisDayLst->Close(); }

// The filter is built before the Close: if building it throws, the previous list stays open, while
// a failure in Open comes after the old rows are gone.
bool TDtMdPrsVisDayLst::OpenPrsVisDayLst(bool isDoctChecked, const QString& doctIdSet, const QDate& day) {
  FErrMsg.clear();
  TIBQuery* q = IBqryPrsVisDayLst;
  try {
    const QString doct = isDoctChecked ? JournalIdFilter(QStringLiteral("DoctSpc.DOCT_ID"), doctIdSet) : QString();
    q->Close();
    q->SetSQL(QString::fromLatin1(cDaySql).arg(doct));
    q->ParamByName(QStringLiteral("Dt")).SetAsDate(day);
    q->Open();
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}
