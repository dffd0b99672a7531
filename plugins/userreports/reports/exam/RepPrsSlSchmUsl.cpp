/*
 * Lists the executed services of a case with their price and the amount to pay. BuildDataSet first
 * finds out whether the case belongs to a request, since that and IsSchmCalc decide the price
 * formula, and then loads the query result into the dataset.
 */
#include "RepPrsSlSchmUsl.h"

#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RepPrsSlCase.h"
#include "VarUtils.h"

TRepPrsSlSchmUsl::TRepPrsSlSchmUsl(const QString& repFileName, TDtMdObj* dtMdObj, int prsSlId, bool isSchmCalc)
    : TRepBase(repFileName, dtMdObj), PrsSlId(prsSlId), IsSchmCalc(isSchmCalc) {}

TDataSet* TRepPrsSlSchmUsl::BuildDataSet() {
  try {
    TIBQuery& q = *DtMdQry->IBqryRead1();
    q.Close();
    q.SetSQL(QStringLiteral("SELECT RQST_ID FROM PERSSLUCH WHERE PRSSL_ID = :PRSSL_ID"));
    q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(PrsSlId);
    q.Open();
    // A case that isn't found and a case without a request both give a null here, and so the plain
    // price.
    const QVariant rqst = q.Eof() ? QVariant() : q.Field(0)->Value();
    q.Close();
    // The working scheme of a request's case: prices times the coefficient.
    const bool cf = !VarIsClear(rqst) && !IsSchmCalc;
    // The expression replaces both %1 markers, so price and amount use the same formula. With
    // price 100, coefficient 0.9 and PRSSLU_USL_PAY 1 both are 90.00; with PRSSLU_USL_PAY 0 the
    // amount is 0.00.
    const QString price = cf ? QStringLiteral("PrsSlUsl.PRSSLU_PRICE * Rqst.RQST_CF_CNTRCT")
                             : QStringLiteral("PrsSlUsl.PRSSLU_PRICE");
    SqlText = QStringLiteral("SELECT DISTINCT U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USL_NAME, CAST(%1 AS NUMERIC(18, 2)) AS "
                             "PRSSLU_PRICE, CAST(%1 * PrsSlUsl.PRSSLU_USL_PAY AS NUMERIC(18, 2)) AS PRSSLU_PRICE_FACT "
                             "FROM PERSSLUCHUSL PrsSlUsl INNER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = "
                             "PrsSlUsl.PRSSL_ID) LEFT OUTER JOIN REQUEST Rqst ON (Rqst.RQST_ID = PrsSl.RQST_ID) INNER "
                             "JOIN USL U ON (U.USL_CD = PrsSlUsl.USL_ID) WHERE (PrsSlUsl.PRSSL_ID = :PRSSL_ID) AND "
                             "(PrsSlUsl.PRSSLU_USL_EXEC = 1) ORDER BY U.USL_CD_JOIN")
                  .arg(price);
    q.SetSQL(SqlText);
    q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(PrsSlId);
    q.Open();
    BrindleLoadTable(*clDSSel, &q);
    clDSSel->SetIndexFieldNames(QStringLiteral("USL_CD_JOIN"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

// The title names the kind of scheme and, after a CR, adds the patient line, which is read through
// the second query and not the one BuildDataSet uses.
void TRepPrsSlSchmUsl::GetRepTitle(QString& title) {
  title = QStringLiteral("Стоимость обследования (%1)\r")
              .arg(IsSchmCalc ? QStringLiteral("расчётная") : QStringLiteral("рабочая")) +
          RepPrsSlPatientLine(*DtMdQry->IBqryRead2(), PrsSlId);
}
