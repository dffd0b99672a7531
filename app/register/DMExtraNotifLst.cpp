/*
 * Fills the journal of notifications of all patients for a period of dates and counts them.
 * OpenExtraNotifLst sets the two dates and reopens the query, and CalcFields then composes the
 * descriptions for each row, the codes through the routine shared with the single patient's list
 * and the person's line on its own. The module only reads: it is given the read transaction and no
 * write transaction. Both public operations stand alone, so the count can be taken without opening
 * the list.
 */
#include "DMExtraNotifLst.h"

#include "AppHandlers.h"
#include "DMExtraNotif.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

namespace {

// Names and sex come from GET_PERSHIST, called with the row's patient and notification date, not
// from PERSON. BETWEEN includes both end dates. The diagnosis texts are subqueries with FIRST 1,
// so repeated codes in DIAGNS do not repeat a notification.
const char* const cLstSql =
    "SELECT ExtrNtf.EXNTF_ID, ExtrNtf.EXNTF_DT, ExtrNtf.EXNTF_NMB, ExtrNtf.DSUN_CD, ExtrNtf.EXNTF_DT_DS, "
    "ExtrNtf.EXNTF_REINF, ExtrNtf.EXNTF_KAOL, ExtrNtf.DTSRCINF_ID, ExtrNtf.INFPTH_ID, ExtrNtf.INFSPCF_ID, "
    "ExtrNtf.MEDVWTP_ID, ExtrNtf.PRGNCYTM_ID, ExtrNtf.EXNTF_LPU_OTHER_REQ, ExtrNtf.PRS_ID, Prs.PRS_CD, Prs.PRS_DT_BITH, "
    "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, "
    "CalcVisAge(Prs.PRS_DT_BITH, ExtrNtf.EXNTF_DT) AS PRS_AGE, "
    "(SELECT FIRST 1 Ds.DS_CD_JOIN FROM DIAGNS Ds WHERE Ds.DSUN_CD = ExtrNtf.DSUN_CD) AS DS_CD_JOIN, "
    "(SELECT FIRST 1 Ds.DS_NAME_JOIN FROM DIAGNS Ds WHERE Ds.DSUN_CD = ExtrNtf.DSUN_CD) AS DS_NAME_JOIN, "
    "LpuConf.LPU_NAME AS LPU_NAME_CONF, LpuFind.LPU_NAME AS LPU_NAME_FIND, CtgJb.CTGJB_CD_JOIN, "
    "CtgJb.CTGJB_NAME_JOIN FROM EXTRANOTIF ExtrNtf "
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = ExtrNtf.PRS_ID) "
    "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, ExtrNtf.EXNTF_DT) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) "
    "LEFT OUTER JOIN LPU LpuConf ON (LpuConf.LPU_ID = ExtrNtf.LPU_ID_CONF) "
    "LEFT OUTER JOIN LPU LpuFind ON (LpuFind.LPU_ID = ExtrNtf.LPU_ID_FIND) "
    "LEFT OUTER JOIN CATEGJOB CtgJb ON (CtgJb.CTGJB_ID = ExtrNtf.CTGJB_ID) "
    "where ExtrNtf.EXNTF_DT BETWEEN :DtBeg AND :DtEnd order by ExtrNtf.EXNTF_DT, ExtrNtf.EXNTF_NMB";

void CalcFields(TDataSet* ds) {
  SetExtraNotifDescrFields(ds);
  TField* descr = ds->FieldByName(QStringLiteral("C_PRS_DESCR"));
  // PRS_CD comes from the outer join and is Null when no person matches; the line is then left
  // empty instead of showing bare commas.
  if (ds->FieldByName(QStringLiteral("PRS_CD"))->IsNull()) {
    descr->SetValue(QString());
    return;
  }
  const auto t = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); };
  // Gives "code, surname name patronymic, sex, birth date", cut to the 160 characters of the
  // field. All six values are filled in one pass, so a percent sign inside a name cannot be
  // mistaken for a placeholder.
  descr->SetValue(QStringLiteral("%1, %2 %3 %4, %5, %6")
                      .arg(t("PRS_CD"), t("PRS_SURNAME"), t("PRS_NAME"), t("PRS_PATRONYMIC"), t("PRS_SEX"),
                           DateToStr(ds->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate()))
                      .left(descr->Size()));
}

}  // namespace

TDtMdExtraNotifLst::TDtMdExtraNotifLst(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBqryExtraNotif = new TIBQuery(this);
  IBqryExtraNotif->SetName(QStringLiteral("IBqryExtraNotif"));
  IBqryExtraNotif->SetSQL(QLatin1String(cLstSql));
  AddExtraNotifDescrFields(IBqryExtraNotif);
  IBqryExtraNotif->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 160, fkCalculated);
  IBqryExtraNotif->OnCalcFields = &CalcFields;
  IBqryExtraNotif->AfterOpen = [](TDataSet* ds) {
    // These columns come from the query and not from AddField, so their size is set once it is
    // open, and again at each reopening.
    for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC"}) ds->FieldByName(QLatin1String(f))->SetSize(40);
  };
  Qry = new TDtMdQry(this, dtMdObj);
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

TDtMdExtraNotifLst::~TDtMdExtraNotifLst() { IBqryExtraNotif->Close(); }

int TDtMdExtraNotifLst::CountExtraNotif(const QDate& dtBeg, const QDate& dtEnd) {
  const QVariant n = QryGetValue(
      Qry->IBqryRead1(),
      QStringLiteral("SELECT COUNT(*) FROM EXTRANOTIF WHERE EXNTF_DT BETWEEN '%1' AND '%2'").arg(DateToStr(dtBeg), DateToStr(dtEnd)),
      0);
  // An empty period gives 0, while -1 means that no value came back.
  return VarIsClear(n) ? -1 : int(VarToIntDef(n, -1));
}

bool TDtMdExtraNotifLst::OpenExtraNotifLst(const QDate& dtBeg, const QDate& dtEnd) {
  TIBQuery* q = IBqryExtraNotif;
  // Taken before Close, so that a refresh or a change of dates can return to the same
  // notification.
  const QVariant locate = q->Active() && !q->IsEmpty() ? q->FieldValue(QStringLiteral("EXNTF_ID")) : VarNull();
  try {
    q->Close();
    q->ParamByName(QStringLiteral("DtBeg")).SetAsDate(dtBeg);
    q->ParamByName(QStringLiteral("DtEnd")).SetAsDate(dtEnd);
    q->Open();
    // A notification outside the new period is simply not found; the list still counts as opened.
    if (!VarIsClear(locate)) q->Locate(QStringLiteral("EXNTF_ID"), locate);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
