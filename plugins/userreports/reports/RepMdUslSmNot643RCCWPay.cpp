/*
 * Lists the paid services of foreign patients by payment: each contract item is paired with each
 * payment of its annex that falls in the period, and every pair becomes one row. As the item's
 * price would otherwise repeat with each payment, PaymentShare reduces it to the part which that
 * payment covers. The query supplies the three amounts this needs: the item's charge, the
 * payment's total and the total of all sales of the annex. Rows are written as they are read, with
 * no grouping.
 */
#include "RepMdUslSmNot643RCCWPay.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

#include <cmath>

TRepMdUslSmNot643RCCWPay::TRepMdUslSmNot643RCCWPay(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId,
                                                   const QDate& dtBeg, const QDate& dtEnd)
    : TRepBase(repFileName, dtMdObj), LpuId(lpuId), DtBeg(dtBeg), DtEnd(dtEnd) {}

void TRepMdUslSmNot643RCCWPay::GetRepTitle(QString& title) {
  title = QStringLiteral("Объем оказанных ПМУ иностранным пациентам за период: %1").arg(BrindlePeriod(DtBeg, DtEnd));
}

// Works in cents. An item of 1000 in an annex with sales of 3000 and 2000 gets 1000 × 3000 / 5000
// = 600 from the first payment and 400 from the second, together the full 1000. Testing for zero
// sales first also avoids a division by zero.
qint64 TRepMdUslSmNot643RCCWPay::PaymentShare(qint64 itemSum, qint64 payAmount, qint64 salesAmount, bool sale) {
  // Without any sale amount the payment takes the whole sum, as before.
  const qint64 share = salesAmount == 0 ? itemSum
                                        : qint64(std::llround(double(itemSum) * double(payAmount) / double(salesAmount)));
  // Refunds are measured against the same sales total but come out negative, so a refund of 3000
  // in that example gives -600 and cancels the first payment when the column is added up.
  return sale ? share : -share;
}

TDataSet* TRepMdUslSmNot643RCCWPay::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    StartIndic(1, QStringLiteral("Подготовка отчета..."));
    BrindleDefine(*clDSSel,
                  {{"PRS_ID", ftInteger, 0}, {"PRS_SURNAME", ftString, 40}, {"PRS_NAME", ftString, 40},
                   {"PRS_PATRONYMIC", ftString, 40}, {"PRS_SEX", ftString, 1}, {"PRS_DT_BITH", ftDateTime, 0},
                   {"RCCW_CD", ftString, 3}, {"C_RCCW_DESCR", ftString, 69}, {"USL_CD_JOIN", ftString, 32},
                   {"USL_NAME", ftString, 320}, {"USLGRP_CD", ftSmallint, 0}, {"USLGRP_NAME", ftString, 64},
                   {"PRS_AGE", ftSmallint, 0}, {"CNTRCTITM_QTTY", ftBCD, 2}, {"CNTRCTITM_PRICE", ftBCD, 2},
                   {"PKND_CF", ftBCD, 2}, {"USL_SM", ftBCD, 2}, {"PYMODE_TP", ftString, 8}},
                  QString());
    // ANNX_SALE_SM covers the annex's sales of any date, not just those in the period; otherwise
    // the shares would depend on the dates asked for. Names and sex are those valid at the start
    // of the contract, the age is that on the day of payment. The inner joins leave out contracts
    // without payments or items, and a person without a country code fails the comparison with 643
    // and is left out too.
    SqlText = QStringLiteral(
        "SELECT Prs.PRS_CD AS PRS_ID, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
        "Prs.RCCW_CD, Rc.RCCW_NAME_SH, U.USL_CD_JOIN, U.USL_NAME, U.USLGRP_CD, UGrp.USLGRP_NAME, "
        "CALCVISAGE(Prs.PRS_DT_BITH, Py.CNTRCTPY_DT) AS PRS_AGE, Itm.CNTRCTITM_QTTY, Itm.CNTRCTITM_PRICE, Pk.PKND_CF, "
        "CAST(ITEM_CHARGE(Itm.CNTRCTITM_PRICE, Itm.CNTRCTITM_QTTY, Pk.PKND_CF) AS NUMERIC(18, 2)) AS USL_SM, Py.CHECKTP_ID, "
        "(SELECT FIRST 1 Si.PYMODE_ID FROM CONTRACTPAYSMITM Si WHERE Si.CNTRCTPY_ID = Py.CNTRCTPY_ID) AS PYMODE_ID, "
        "(SELECT SUM(Si.CNTRCTPYSI_SM) FROM CONTRACTPAYSMITM Si WHERE Si.CNTRCTPY_ID = Py.CNTRCTPY_ID) AS PY_SM, "
        "(SELECT SUM(Si.CNTRCTPYSI_SM) FROM CONTRACTPAY Py2 INNER JOIN CONTRACTPAYSMITM Si ON (Si.CNTRCTPY_ID = "
        "Py2.CNTRCTPY_ID) WHERE (Py2.CNTRCTANNX_ID = A.CNTRCTANNX_ID) AND (Py2.CHECKTP_ID = 1)) AS ANNX_SALE_SM "
        "FROM CONTRACT C INNER JOIN PERSON Prs ON (Prs.PRS_CD = C.PRS_ID) INNER JOIN RCCW Rc ON (Rc.RCCW_CD = "
        "Prs.RCCW_CD) LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, C.CNTRCT_DT_BEG) H ON (1 = 1) "
        "INNER JOIN CONTRACTANNX A ON (A.CNTRCT_ID = C.CNTRCT_ID) INNER JOIN CONTRACTPAY Py ON (Py.CNTRCTANNX_ID = "
        "A.CNTRCTANNX_ID) INNER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
        "LEFT OUTER JOIN USL U ON (U.USL_CD = Itm.USL_ID) LEFT OUTER JOIN USLGRP UGrp ON (UGrp.USLGRP_CD = U.USLGRP_CD) "
        "LEFT OUTER JOIN PAYKIND Pk ON (Pk.PKND_ID = C.PKND_ID) "
        "WHERE (C.LPU_ID = :LPU_ID) AND (Py.CNTRCTPY_DT >= :DT_BEG) AND (Py.CNTRCTPY_DT < :DT_NEXT) AND "
        "(Prs.RCCW_CD <> '643') "
        "ORDER BY Prs.RCCW_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, U.USLGRP_CD, U.USL_CD_JOIN");
    BrindleEach(
        q, SqlText,
        [&](TIBQuery* x) {
          x->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(DtBeg);
          // The upper bound is the day after DtEnd and is exclusive, so payments made at any time
          // on the last day are included. For a period ending on 31 March the test is "before 1
          // April".
          x->ParamByName(QStringLiteral("DT_NEXT")).SetAsVariant(DtEnd.addDays(1));
          x->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LpuId);
        },
        [&](TIBQuery* r) {
          const auto v = [&](const char* f) { return r->FieldValue(QLatin1String(f)); };
          clDSSel->Append();
          BrindleCopy(*clDSSel, r,
                      {"PRS_ID", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_DT_BITH", "RCCW_CD",
                       "USL_CD_JOIN", "USL_NAME", "USLGRP_CD", "USLGRP_NAME", "PRS_AGE", "CNTRCTITM_QTTY",
                       "CNTRCTITM_PRICE", "PKND_CF"});
          BrindleSet(*clDSSel, "C_RCCW_DESCR",
                     QStringLiteral("%1, %2").arg(VarToStr(v("RCCW_CD")), VarToStr(v("RCCW_NAME_SH"))).left(69));
          // Only modes 1 and 2 have a label; for any other mode, or a payment without mode lines,
          // the field is left unset.
          const int mode = VarToIntDef(v("PYMODE_ID"), 0);
          if (mode == 1) BrindleSet(*clDSSel, "PYMODE_TP", QStringLiteral("Наличн"));
          if (mode == 2) BrindleSet(*clDSSel, "PYMODE_TP", QStringLiteral("Б/карта"));
          // When the charge can't be computed the sum stays empty instead of showing 0. Only check
          // type 1 counts as a sale; every other type, or none, makes the share negative.
          if (!VarIsClear(v("USL_SM")))
            BrindleSet(*clDSSel, "USL_SM",
                       BrindleMoney(PaymentShare(BrindleCents(v("USL_SM")), BrindleCents(v("PY_SM")),
                                                 BrindleCents(v("ANNX_SALE_SM")), VarToIntDef(v("CHECKTP_ID"), 0) == 1)));
          clDSSel->Post();
        });
    // The sort fields are all fields of the dataset; the patronymic, used in the SQL order, is not
    // part of this index.
    return SelReady(QStringLiteral("RCCW_CD;PRS_SURNAME;PRS_NAME;USLGRP_CD;USL_CD_JOIN"));
  } catch (const std::exception& e) {
    // Covers the definition of the dataset as well as the reading, so a failure in either gives
    // the caller a null result.
    BuildFailed(e, false);
    return nullptr;
  }
}
