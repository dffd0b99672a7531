// Prices and sums of the registry rows of a header item, set-based: the
// newest price-book row per distinct (service, payment type, region type,
// date) is found once with a window function and merged into the rows of
// each row kind; contract rows take their annex's item price.
#include "DMOssidIB.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DTools2Date.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "UnGlbVar.h"

namespace {
// The billed rows of the item (alias R).
const char* const cBilled = "(R.OSSIDHDITM_ID = :ID) AND (R.PRSSL_CLOSED = 1)";
// Visit rows priced from the book: inside a case, or alone.
const char* const cInCase = "(R.VISMD_CD IS NOT NULL) AND (R.PRSSL_ID IS NOT NULL) AND (R.CNTRCTANNX_ID IS NULL)";
const char* const cAlone = "(R.VISMD_CD IS NOT NULL) AND (R.PRSSL_ID IS NULL) AND (R.CNTRCTANNX_ID IS NULL)";
// The pricing date of a visit row in a case: the case's end under
// compulsory insurance, else its begin.
const char* const cCaseDate =
    "(SELECT IIF(R.TPP_CD = :TPP_OMS, S.PRSSL_DT_END, S.PRSSL_DT_BEG) FROM PERSSLUCH S WHERE S.PRSSL_ID = R.PRSSL_ID)";
const char* const cVisitDate = "CAST(R.VIS_DT AS DATE)";

// For each distinct key of the rows the newest book row on or before the
// date (equal dates: the highest row key); its price by kind (1 unit, 2
// course, other 0). A book row without kind counts as kind -1.
QString BookPrices(const QString& dateExpr, const QString& rows) {
  return QStringLiteral(
             "SELECT K.USL_ID, K.TPP_CD, K.RGNTP_CD, K.PR_DT, COALESCE(P.CLCR_CD, -1) AS KIND, "
             "COALESCE(CASE P.CLCR_CD WHEN 1 THEN P.USLPR_PRICE WHEN 2 THEN P.PRSCS_PRICE ELSE 0 END, 0) AS PRICE, "
             "ROW_NUMBER() OVER (PARTITION BY K.USL_ID, K.TPP_CD, K.RGNTP_CD, K.PR_DT "
             "ORDER BY P.USLPR_DT DESC, P.USLPR_ID DESC) AS RN "
             "FROM (SELECT DISTINCT R.USL_ID, R.TPP_CD, R.RGNTP_CD, %1 AS PR_DT FROM REESTR R WHERE %2 AND %3) K "
             "JOIN USLPRICE P ON (P.USL_CD = K.USL_ID) AND (P.TPP_CD = K.TPP_CD) AND (P.LPU_ID = :LPU) AND "
             "(P.RGNTP_CD IS NOT DISTINCT FROM K.RGNTP_CD) AND (P.USLPR_DT <= K.PR_DT)")
      .arg(dateExpr, QLatin1String(cBilled), rows);
}

// One MERGE of the book prices into the rows of a kind; set gives the
// assignments from the source B (and the row R).
QString MergeBook(const QString& dateExpr, const QString& rows, const QString& set) {
  return QStringLiteral(
             "MERGE INTO REESTR R USING (SELECT * FROM (%1) X WHERE X.RN = 1) B ON %2 AND %3 AND "
             "(R.USL_ID = B.USL_ID) AND (R.TPP_CD IS NOT DISTINCT FROM B.TPP_CD) AND "
             "(R.RGNTP_CD IS NOT DISTINCT FROM B.RGNTP_CD) AND (%4 = B.PR_DT) WHEN MATCHED THEN UPDATE SET %5")
      .arg(BookPrices(dateExpr, rows), QLatin1String(cBilled), rows, dateExpr, set);
}
}  // namespace

bool TDtMdOssidIB::SetPrice(const TOssidHdItmParam& item, QStringList& errors) {
  FLastError.clear();
  const TGlbVar* glb = GlbVarGet(FDtMdObj);
  const TSqlParams params = {{QStringLiteral("ID"), item.Id},
                             {QStringLiteral("LPU"), glb->LpuId},
                             {QStringLiteral("TPP_OMS"), int(glb->TppCdOms)}};
  const QString inCase = QLatin1String(cInCase), alone = QLatin1String(cAlone);
  const QStringList steps = {
      // Kind Null marks a row not priced yet: left so, it is a missing price.
      QStringLiteral("UPDATE REESTR R SET R.CLCR_CD = NULL, R.USLPR_PRICE = 0, R.PRSCS_PRICE = 0 WHERE %1")
          .arg(QLatin1String(cBilled)),
      // A contract row: kind 1, the item's price (four decimals) times the
      // contract's payment-kind factor; 0 without an item.
      QStringLiteral("UPDATE REESTR R SET R.CLCR_CD = 1, R.USLPR_PRICE = COALESCE((SELECT FIRST 1 "
                     "CAST(I.CNTRCTITM_PRICE AS NUMERIC(18,4)) * K.PKND_CF FROM CONTRACTITM I JOIN CONTRACTANNX A ON "
                     "A.CNTRCTANNX_ID = I.CNTRCTANNX_ID JOIN CONTRACT C ON C.CNTRCT_ID = A.CNTRCT_ID JOIN PAYKIND K ON "
                     "K.PKND_ID = C.PKND_ID WHERE (I.CNTRCTANNX_ID = R.CNTRCTANNX_ID) AND (I.USL_ID = R.USL_ID)), 0) "
                     "WHERE %1 AND (R.VISMD_CD IS NOT NULL) AND (R.CNTRCTANNX_ID IS NOT NULL)")
          .arg(QLatin1String(cBilled)),
      // A visit alone: the price found is the unit price whatever its kind.
      MergeBook(QLatin1String(cVisitDate), alone, QStringLiteral("R.CLCR_CD = B.KIND, R.USLPR_PRICE = B.PRICE")),
      // A visit in a case: kind 1 the unit price, kind 2 the course price
      // less the case's deduction under compulsory insurance.
      MergeBook(QLatin1String(cCaseDate), inCase,
                QStringLiteral("R.CLCR_CD = B.KIND, R.USLPR_PRICE = IIF(B.KIND = 1, B.PRICE, 0), "
                               "R.PRSCS_PRICE = IIF(B.KIND = 2, B.PRICE - IIF(R.TPP_CD = :TPP_OMS, COALESCE((SELECT "
                               "S.PRSSL_SM_DESC FROM PERSSLUCH S WHERE S.PRSSL_ID = R.PRSSL_ID), 0), 0), 0)"))};
  try {
    for (const QString& sql : steps) RunOnWrite(sql, params)->Close();
    AddMissingPrices(item, errors);
    RunOnWrite(QStringLiteral("UPDATE REESTR R SET R.CLCR_CD = -1 WHERE %1 AND (R.CLCR_CD IS NULL)")
                   .arg(QLatin1String(cBilled)),
               {{QStringLiteral("ID"), item.Id}})
        ->Close();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  return CheckCsgCoeffPeriods(item.Id) && CalcUslSm(item.Id);
}

bool TDtMdOssidIB::CheckCsgCoeffPeriods(int itemId) {
  FLastError.clear();
  // The coefficient periods of each (group, service) pair of the item's
  // course rows, read in one ordered query and checked pair by pair.
  const QString sql = QStringLiteral(
      "SELECT P.CSG_ID, P.USL_ID, G.CSG_NMB, F.CSGCF_DT_BEG, F.CSGCF_DT_END FROM (SELECT DISTINCT C.CSG_ID, R.USL_ID "
      "FROM REESTR R JOIN PERSCURS C ON C.PRSCS_CD = R.PRSCS_CD WHERE %1 AND (C.CSG_ID IS NOT NULL)) P "
      "JOIN CLINSTATGRPCOEFF F ON (F.CSG_ID = P.CSG_ID) AND (F.USL_ID = P.USL_ID) "
      "LEFT JOIN CLINSTATGRP G ON G.CSG_ID = P.CSG_ID ORDER BY P.CSG_ID, P.USL_ID, F.CSGCF_DT_BEG")
                          .arg(QLatin1String(cBilled));
  try {
    std::vector<TDtBegDtEnd> periods;
    QString key, nmb;
    auto check = [&]() {
      QString msg;
      if (periods.empty() || DtBegDtEndListCheck(periods, msg)) return true;
      FLastError = QStringLiteral("Коэффициенты КСГ: %1; %2 (Выполните проверку 15.2)").arg(nmb, msg);
      return false;
    };
    TIBSQL* q = RunOnWrite(sql, {{QStringLiteral("ID"), itemId}});
    for (; !q->Eof(); q->Next()) {
      const QString k = q->Fields(0).AsString() + QLatin1Char('/') + q->Fields(1).AsString();
      if (k != key) {
        if (!check()) break;
        periods.clear();
        key = k;
        nmb = q->Fields(2).AsString();
      }
      periods.emplace_back(q->Fields(3).AsVariant().toDate(), q->Fields(4).AsVariant());
    }
    q->Close();
    return FLastError.isEmpty() && check();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

void TDtMdOssidIB::AddMissingPrices(const TOssidHdItmParam& item, QStringList& errors) {
  // One line per distinct priced group still without a kind, in patient,
  // service and visit order.
  TIBSQL* q = RunOnWrite(
      QStringLiteral("SELECT DISTINCT R.PRS_CD, U.USL_CD_JOIN, R.TPP_CD, R.RGNTP_CD, R.USL_ID, R.VISMD_CD, R.PRSSL_ID "
                     "FROM REESTR R LEFT JOIN USL U ON U.USL_CD = R.USL_ID WHERE %1 AND (R.CLCR_CD IS NULL) AND "
                     "(R.VISMD_CD IS NOT NULL) ORDER BY R.PRS_CD, R.USL_ID, R.VISMD_CD, R.PRSSL_ID")
          .arg(QLatin1String(cBilled)),
      {{QStringLiteral("ID"), item.Id}});
  int nmb = 0;
  for (; !q->Eof(); q->Next()) {
    const QString rgnTp = q->Fields(3).IsNull() ? QStringLiteral("<пусто>") : q->Fields(3).AsString();
    AddMissingPrice(item, errors, nmb, q->Fields(1).AsString(), q->Fields(2).AsInteger(), rgnTp,
                    q->Fields(0).AsInteger());
  }
  q->Close();
}

void TDtMdOssidIB::AddMissingPrice(const TOssidHdItmParam& item, QStringList& errors, int& nmb, const QString& uslCd,
                                   int tppCd, const QString& rgnTp, int prsCd) {
  if (nmb == 0)
    errors << QString() << QStringLiteral("***** Вид расчета: %1 *****").arg(item.Descr) << QString()
           << QStringLiteral("*** Ошибка *** (Список отсутствующих цен в справочнике \"Услуга\")") << QString();
  errors << QStringLiteral("%1 Код услуги: %2 Вид оплаты: %3 Вид региона: %4; Пациент: %5")
                .arg(++nmb)
                .arg(uslCd)
                .arg(tppCd)
                .arg(rgnTp)
                .arg(prsCd);
}

bool TDtMdOssidIB::CalcUslSm(int itemId) {
  FLastError.clear();
  // Rows without a course: the formula is chosen per service; a service
  // counted by work with any row of 0.01 labour units or more uses the
  // labour-unit formula on all its rows.
  const QString sql = QStringLiteral(
      "UPDATE REESTR R SET R.USL_SM = IIF(EXISTS (SELECT 1 FROM REESTR R2 JOIN USL U ON U.USL_CD = R2.USL_ID WHERE "
      "(R2.OSSIDHDITM_ID = R.OSSIDHDITM_ID) AND (R2.PRSSL_CLOSED = 1) AND (R2.PRSCS_CD IS NULL) AND "
      "(R2.USL_ID = R.USL_ID) AND (U.USL_CALC_FOR_WORK = 1) AND (R2.OSSID_UET_QTTY >= 0.01)), "
      "DROUNDTFOMS(R.OSSID_UET_QTTY * R.USLPR_PRICE * R.OSSID_PAY_CF * R.OSSID_UET_CF, 2), "
      "DROUNDTFOMS(((R.VISUSL_QTY * R.USLPR_PRICE) + R.PRSCS_PRICE) * R.OSSID_PAY_CF * R.OSSID_UET_CF, 2)) "
      "WHERE (R.OSSIDHDITM_ID = :ID) AND (R.PRSSL_CLOSED = 1) AND (R.PRSCS_CD IS NULL)");
  // Course rows: with the course's group, its coefficients for the service
  // on DT_END (the service's own row first, else the row without service,
  // newest begin first; none found counts as 0); the sum stays unrounded.
  const QString courses = QStringLiteral(
      "UPDATE REESTR R SET R.USL_SM = ((R.VISUSL_QTY * R.USLPR_PRICE) + R.PRSCS_PRICE + COALESCE((SELECT FIRST 1 "
      "F.CSGCF_BZTSZ * F.CSGCF_KOEF_D FROM PERSCURS C JOIN CLINSTATGRPCOEFF F ON F.CSG_ID = C.CSG_ID WHERE "
      "(C.PRSCS_CD = R.PRSCS_CD) AND ((F.USL_ID = R.USL_ID) OR (F.USL_ID IS NULL)) AND (F.CSGCF_DT_BEG <= R.DT_END) "
      "AND ((F.CSGCF_DT_END IS NULL) OR (F.CSGCF_DT_END >= R.DT_END)) ORDER BY IIF(F.USL_ID IS NULL, 1, 0), "
      "F.CSGCF_DT_BEG DESC) * R.CFDFTR_VAL, 0)) * R.OSSID_PAY_CF "
      "WHERE (R.OSSIDHDITM_ID = :ID) AND (R.PRSSL_CLOSED = 1) AND (R.PRSCS_CD IS NOT NULL)");
  try {
    RunOnWrite(sql, {{QStringLiteral("ID"), itemId}})->Close();
    RunOnWrite(courses, {{QStringLiteral("ID"), itemId}})->Close();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  return true;
}
