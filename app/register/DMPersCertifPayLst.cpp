/*
 * Reads the payment certificates of one institution for a period, with both patient and
 * representative described. It supplies only the SQL and the parameter values; creating the query,
 * computing the descriptions and catching errors are left to the two shared routines. The date
 * setters merely store the period, so a change shows after the next OpenPersCertifPayLst.
 */
#include "DMPersCertifPayLst.h"

#include "AppDef.h"
#include "DMPersCertifPay.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

namespace {

// Patient columns come without suffix and representative columns with _PAR, the two sets the
// calculated fields read by name. BETWEEN includes both ends of the period.
const char* const cLstSql =
    "SELECT PrsCertifPay.PRSCRTFP_ID, PrsCertifPay.PRS_ID, PrsCertifPay.PRS_ID_PAR, PrsCertifPay.PRSCRTFP_NMB, "
    "PrsCertifPay.PRSCRTFP_CORR, PrsCertifPay.PRSCRTFP_YEAR, PrsCertifPay.PRSCRTFP_YEAR_REP, PrsCertifPay.PRSCRTFP_DT, "
    "PrsCertifPay.PRSCRTFP_SM_1, PrsCertifPay.PRSCRTFP_SM_2, PrsCertifPay.LPU_ID, PrsCertifPay.USER_ID, "
    "PrsCertifPay.PRSCRTFP_NOTES, UsGr.USER_DESCR, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
    "GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, GetPrsHistPar.PRS_SURNAME AS PRS_SURNAME_PAR, "
    "GetPrsHistPar.PRS_NAME AS PRS_NAME_PAR, GetPrsHistPar.PRS_PATRONYMIC AS PRS_PATRONYMIC_PAR, "
    "GetPrsHistPar.PRS_SEX AS PRS_SEX_PAR, PrsPar.PRS_DT_BITH AS PRS_DT_BITH_PAR FROM PERSCERTIFPAY PrsCertifPay "
    "LEFT OUTER JOIN USGRANT UsGr ON (UsGr.USER_ID = PrsCertifPay.USER_ID) "
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCertifPay.PRS_ID) "
    "LEFT OUTER JOIN PERSON PrsPar ON (PrsPar.PRS_CD = PrsCertifPay.PRS_ID_PAR) "
    "LEFT OUTER JOIN GET_PERSHIST(PrsCertifPay.PRS_ID, PrsCertifPay.PRSCRTFP_DT) GetPrsHist ON "
    "(GetPrsHist.PRS_ID_OUT = PrsCertifPay.PRS_ID) "
    "LEFT OUTER JOIN GET_PERSHIST(PrsCertifPay.PRS_ID_PAR, PrsCertifPay.PRSCRTFP_DT) GetPrsHistPar ON "
    "(GetPrsHistPar.PRS_ID_OUT = PrsCertifPay.PRS_ID_PAR) "
    "WHERE (PrsCertifPay.PRSCRTFP_DT BETWEEN :DT_BEG AND :DT_END) AND (PrsCertifPay.LPU_ID = :LPU_ID) "
    "ORDER BY PrsCertifPay.PRSCRTFP_DT, PrsCertifPay.PRSCRTFP_NMB, PrsCertifPay.PRSCRTFP_CORR";

}  // namespace

// Until the setters are called the period is the single day of creation.
TDtMdPersCertifPayLst::TDtMdPersCertifPayLst(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), FDtBeg(Today()), FDtEnd(Today()) {
  IBQryPersCertifPayLst = NewCertifPayQuery(this, dtMdObj, "IBQryPersCertifPayLst", QLatin1String(cLstSql), true);
}

TDtMdPersCertifPayLst::~TDtMdPersCertifPayLst() { IBQryPersCertifPayLst->Close(); }

bool TDtMdPersCertifPayLst::OpenPersCertifPayLst() {
  // Read at each opening, so a changed setting takes effect on the next one. Without private
  // settings -1 is passed as the institution.
  const int lpuId = gPrivVar ? gPrivVar->LPUId : -1;
  return ReopenCertifPayQuery(
      IBQryPersCertifPayLst,
      [this, lpuId](TIBQuery* q) {
        q->ParamByName(QStringLiteral("DT_BEG")).SetAsDate(FDtBeg);
        q->ParamByName(QStringLiteral("DT_END")).SetAsDate(FDtEnd);
        q->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
      },
      FErrMsg);
}
