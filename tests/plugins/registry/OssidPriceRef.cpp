/*
 * Prices the rows of one registry item and works out their sums group by group, with separate
 * lookups and updates for each group. SetPriceByRow zeroes the prices, runs TPriceByRow over the
 * distinct closed combinations, then calls CalcUslSmByRow, which reads the prices back from
 * REESTR. The table is what links the two steps, so prices must be written before sums are
 * computed. A missing price goes to the caller's list and the run continues; a failed course date,
 * period check, coefficient load or caught exception ends it with false and a text. Updates made
 * before such a failure are not undone here.
 */
#include "OssidPriceRef.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidCoursesRef.h"
#include "OssidHdItm.h"
#include "UnClinStatGrpCoeff.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {
using TParams = std::vector<std::pair<QString, QVariant>>;

// Zero counts as given, which is why the day price of a course is also compared with 0 where it is
// used.
bool IsGiven(const QVariant& v) { return v.isValid() && !VarIsNull(v); }
// Turns an invalid variant into an explicit null, so that the parameter is bound as null and can
// match null columns under IS NOT DISTINCT FROM.
QVariant Nullable(const QVariant& v) { return v.isValid() ? v : VarNull(); }

void Exec(TDtMdObj* dtMdObj, const QString& sql, const TParams& params) { dtMdObj->RunShared(sql, params, true)->Close(); }

// The price of a service on a date: with a contract annex kind 1 and the
// annex item's price (four decimals) times the payment-kind factor, 0
// without an item; else the newest book row of the institution, payment
// type and region type (empty when the row's is) on or before the date, its
// kind and its price by kind. False when the book has none.
bool GetUslPrice(TDtMdObj* dtMdObj, int lpuId, const QVariant& usl, double& price, int& kind, const QVariant& annex,
                 const QVariant& rgnTp, const QVariant& tpp, const QVariant& date) {
  // Both outputs are reset first, so a false return leaves price 0 and kind -1, never a value from
  // an earlier call.
  price = 0;
  kind = -1;
  // A given annex settles the lookup alone: the price book is not consulted, and the date, payment
  // type and region play no part.
  if (IsGiven(annex)) {
    kind = 1;
    const auto items = RefRows(dtMdObj,
                               QStringLiteral("SELECT FIRST 1 CAST(I.CNTRCTITM_PRICE AS NUMERIC(18,4)) AS PR, K.PKND_CF "
                                              "FROM CONTRACTITM I JOIN CONTRACTANNX A ON A.CNTRCTANNX_ID = "
                                              "I.CNTRCTANNX_ID JOIN CONTRACT C ON C.CNTRCT_ID = A.CNTRCT_ID JOIN PAYKIND "
                                              "K ON K.PKND_ID = C.PKND_ID WHERE (I.CNTRCTANNX_ID = :A) AND "
                                              "(I.USL_ID = :USL)"),
                               {{QStringLiteral("A"), annex}, {QStringLiteral("USL"), Nullable(usl)}});
    // An item price of 120.5000 with a factor of 2 gives 241. Without an item the function still
    // returns true with price 0, so the callers do not report a missing price for annex rows.
    if (!items.empty()) price = items.front().at("PR").toDouble() * items.front().at("PKND_CF").toDouble();
    return true;
  }
  TParams params = {{QStringLiteral("USL"), Nullable(usl)},
                    {QStringLiteral("TPP"), Nullable(tpp)},
                    {QStringLiteral("LPU"), lpuId},
                    {QStringLiteral("DT"), Nullable(date)}};
  // A row without a region matches only book rows without one, and a row with a region only its
  // own; neither falls back to the other.
  QString rgn = QStringLiteral("(P.RGNTP_CD IS NULL)");
  if (IsGiven(rgnTp)) {
    rgn = QStringLiteral("(P.RGNTP_CD = :RGN)");
    params.push_back({QStringLiteral("RGN"), rgnTp});
  }
  // Of several book rows on the same newest date, the one with the highest USLPR_ID wins, which
  // keeps the choice repeatable.
  const auto book = RefRows(dtMdObj,
                            QStringLiteral("SELECT FIRST 1 P.CLCR_CD, P.USLPR_PRICE, P.PRSCS_PRICE FROM USLPRICE P WHERE "
                                           "(P.USL_CD = :USL) AND (P.TPP_CD = :TPP) AND (P.LPU_ID = :LPU) AND %1 AND "
                                           "(P.USLPR_DT <= :DT) ORDER BY P.USLPR_DT DESC, P.USLPR_ID DESC")
                                .arg(rgn),
                            params);
  if (book.empty()) return false;
  const QVariant k = book.front().at("CLCR_CD");
  kind = IsGiven(k) ? k.toInt() : -1;
  // Only kinds 1 and 2 take a price from the book. Any other kind returns true with price 0; for
  // kind 3 the case branch of Price then sums the parts.
  if (kind == 1) price = book.front().at("USLPR_PRICE").toDouble();
  if (kind == 2) price = book.front().at("PRSCS_PRICE").toDouble();
  return true;
}

// The price update of one group of rows: same billing service, closed
// flag, visit, course, case, annex and course operation.
void FmtPriceUpd(TDtMdObj* dtMdObj, int itemId, int closed, const TRefRow& r, const QVariant& course, int kind,
                 double csPrice, double price) {
  // The nullable keys use IS NOT DISTINCT FROM because a plain equality would skip rows whose key
  // is null. The + 0 keeps the item condition from using an index on that column. PRSCSOP_ID is
  // looked up with count first, since the rows PriceParts passes do not select it; for them the
  // update reaches only rows with no operation.
  Exec(dtMdObj,
       QStringLiteral("UPDATE REESTR SET CLCR_CD = :K, PRSCS_PRICE = :CS, USLPR_PRICE = :UP WHERE (OSSIDHDITM_ID + 0 = :ID) "
                      "AND (USL_ID_OSSID IS NOT DISTINCT FROM :USL) AND (PRSSL_CLOSED = :CL) AND (VISMD_CD IS NOT "
                      "DISTINCT FROM :V) AND (PRSCS_CD IS NOT DISTINCT FROM :CR) AND (PRSSL_ID IS NOT DISTINCT FROM :SL) "
                      "AND (CNTRCTANNX_ID IS NOT DISTINCT FROM :A) AND (PRSCSOP_ID IS NOT DISTINCT FROM :OP)"),
       {{QStringLiteral("K"), kind},
        {QStringLiteral("CS"), csPrice},
        {QStringLiteral("UP"), price},
        {QStringLiteral("ID"), itemId},
        {QStringLiteral("USL"), Nullable(r.at("USL"))},
        {QStringLiteral("CL"), closed},
        {QStringLiteral("V"), Nullable(r.at("VISMD_CD"))},
        {QStringLiteral("CR"), Nullable(course)},
        {QStringLiteral("SL"), Nullable(r.at("PRSSL_ID"))},
        {QStringLiteral("A"), Nullable(r.at("CNTRCTANNX_ID"))},
        {QStringLiteral("OP"), r.count("PRSCSOP_ID") ? Nullable(r.at("PRSCSOP_ID")) : VarNull()}});
}

// Prices one combination at a time for a single item. It keeps references to the module, the item
// and the error list, so these must outlive it.
class TPriceByRow {
public:
  // The payment types and the institution are read from the global variables once, here, so they
  // must be set before the object is built.
  TPriceByRow(TDtMdOssidIB& module, TDtMdObj* dtMdObj, const TOssidHdItmParam& item, QStringList& errors)
      : FModule(module), FObj(dtMdObj), FItem(item), FErrors(errors) {
    const TGlbVar* glb = GlbVarGet(dtMdObj);
    FOms = glb->TppCdOms;
    FBudget = glb->TppCdBudget;
    FLpu = glb->LpuId;
  }
  // Prices one billed row; false (with the text) when its course date fails.
  bool Price(const TRefRow& r, QString& lastError);

private:
  bool Find(const QVariant& usl, double& price, int& kind, const TRefRow& r, const QVariant& date) {
    return GetUslPrice(FObj, FLpu, usl, price, kind, r.at("CNTRCTANNX_ID"), r.at("RGNTP_CD"), r.at("TPP_CD"), date);
  }
  // Service and region come from the row itself, but payment type and person are passed in,
  // because the part rows of PriceParts carry no PRS_CD.
  void Missing(const TRefRow& r, const QVariant& tpp, const QVariant& prs) {
    const QVariant rgn = r.at("RGNTP_CD");
    TDtMdOssidIB::AddMissingPrice(FItem, FErrors, FNmb, r.at("USL_CD_JOIN").toString(), tpp.toInt(),
                                  IsGiven(rgn) ? rgn.toString() : QStringLiteral("<пусто>"), prs.toInt());
  }
  // The parts of a case priced by its parts: the sum of their unit prices.
  double PriceParts(const TRefRow& r);

  TDtMdOssidIB& FModule;
  TDtMdObj* FObj;
  const TOssidHdItmParam& FItem;
  QStringList& FErrors;
  int FOms = 0, FBudget = 0, FLpu = 0, FNmb = 0;
};

// Works on the open rows (PRSSL_CLOSED = 0) of the case of r, each looked up on its own visit
// date. Every part gets its unit price written, and the total is returned for the closed row:
// parts at 100 and 250 give 350. Quantities do not enter the sum.
double TPriceByRow::PriceParts(const TRefRow& r) {
  double sum = 0;
  for (const TRefRow& p : RefRows(FObj,
                                  QStringLiteral("SELECT DISTINCT R.USL_ID_OSSID AS USL, R.TPP_CD, R.VISMD_CD, CAST(R.VIS_DT "
                                                 "AS DATE) AS VIS_DT, R.CNTRCTANNX_ID, R.RGNTP_CD, U.USL_CD_JOIN, "
                                                 "R.PRSSL_ID FROM REESTR R LEFT JOIN USL U ON U.USL_CD = R.USL_ID_OSSID "
                                                 "WHERE (R.OSSIDHDITM_ID = :ID) AND (R.PRSSL_CLOSED = 0) AND "
                                                 "(R.PRSSL_ID = :SL) ORDER BY 1, 2, 3, 4, 5, 6"),
                                  {{QStringLiteral("ID"), FItem.Id}, {QStringLiteral("SL"), r.at("PRSSL_ID")}})) {
    double price = 0;
    int kind = -1;
    // A part without a price is reported and adds 0, and the remaining parts are still priced. Its
    // row is written too, with kind -1.
    if (!Find(p.at("USL"), price, kind, p, p.at("VIS_DT"))) {
      Missing(p, r.at("TPP_CD"), r.at("PRS_CD"));
      price = 0;
      kind = -1;
    }
    // Whatever the kind found, the part's price goes to USLPR_PRICE and PRSCS_PRICE is set to 0. A
    // part that is itself of kind 3 has price 0 and is not broken down further.
    FmtPriceUpd(FObj, FItem.Id, 0, p, VarNull(), kind, 0, price);
    sum += price;
  }
  return sum;
}

// Chooses one of three ways by the keys present: visit within a case, visit alone, or course. A
// visit takes precedence over a course, and a row with neither gets kind -1 and zero prices. The
// result is split into a unit price, later multiplied by the quantity, and csPrice, later added
// once.
bool TPriceByRow::Price(const TRefRow& r, QString& lastError) {
  const QVariant tpp = r.at("TPP_CD");
  const bool oms = IsGiven(tpp) && tpp.toInt() == FOms;
  const bool omsOrBudget = IsGiven(tpp) && (tpp.toInt() == FOms || tpp.toInt() == FBudget);
  const bool visit = IsGiven(r.at("VISMD_CD")), inCase = IsGiven(r.at("PRSSL_ID")), course = IsGiven(r.at("PRSCS_CD"));
  double price = 0, unit = 0, csPrice = 0;
  int kind = -1, found = -1;
  if (visit && inCase) {
    // Payment type FOms is priced on the day the case ends, every other type on the day it begins.
    if (Find(r.at("USL"), price, found, r, oms ? r.at("PRSSL_DT_END") : r.at("PRSSL_DT_BEG"))) {
      kind = found;
      if (kind == 1) unit = price;
      // For FOms the case's PRSSL_SM_DESC is taken off the price: 5000 with 300 gives 4700. Other
      // payment types keep the full price.
      if (kind == 2) csPrice = price - (oms ? r.at("PRSSL_SM_DESC").toDouble() : 0);
      if (kind == 3) csPrice = PriceParts(r);
    } else
      Missing(r, tpp, r.at("PRS_CD"));
  } else if (visit) {
    // Outside a case the amount found is always a unit price, whatever its kind.
    if (Find(r.at("USL"), price, found, r, r.at("VIS_DT"))) {
      kind = found;
      unit = price;
    } else
      Missing(r, tpp, r.at("PRS_CD"));
  } else if (course) {
    // A non-zero day price on the course itself replaces the lookup, so neither annex nor book is
    // read and nothing can be reported as missing.
    const QVariant dayPrice = r.at("PRSCS_PRICE_DAY");
    if (IsGiven(dayPrice) && dayPrice.toDouble() != 0) {
      kind = 1;
      unit = dayPrice.toDouble();
    } else {
      // The begin date stands unless the payment type is FOms or FBudget. For those, a course with
      // no end is priced on the item's end, and one with an end on the date GetPrsCsDtEnd puts
      // into date.
      QVariant date = r.at("PRSCS_DT_BEG");
      if (omsOrBudget && !IsGiven(r.at("PRSCS_DT_END")))
        date = GetOssidHdItmEnd(FItem);
      else if (omsOrBudget && !FModule.AppProcObj()->GetPrsCsDtEnd(r.at("PRSCS_CD").toInt(), date)) {
        lastError = FModule.AppProcObj()->LastErrMsg();
        return false;
      }
      const bool annex = IsGiven(r.at("CNTRCTANNX_ID"));
      if (Find(r.at("USL"), price, found, r, date)) {
        kind = found;
        // Taken together, the branches give a unit price only when there is an annex and also an
        // operation or a day service. Every other course price is for the whole course and goes to
        // csPrice.
        if (IsGiven(r.at("PRSCSOP_ID")) && annex)
          unit = price;
        else if (!IsGiven(r.at("USL_ID_DAY")) || !annex)
          csPrice = price;
        else
          unit = price;
      } else
        Missing(r, tpp, r.at("PRS_CD"));
    }
  }
  // Runs even when no price was found, so the row then holds kind -1 and zeros rather than a kind
  // from an earlier run.
  FmtPriceUpd(FObj, FItem.Id, 1, r, r.at("PRSCS_CD"), kind, csPrice, unit);
  return true;
}
}  // namespace

// Returns true even when prices are missing, so the caller has to look at errors as well as at the
// result.
bool SetPriceByRow(TDtMdOssidIB& module, TDtMdObj* dtMdObj, const TOssidHdItmParam& item, QStringList& errors,
                   QString& lastError) {
  lastError.clear();
  try {
    // The reset covers open rows as well as closed ones. Open rows are priced again only as parts
    // of a kind 3 case, so all others stay at 0.
    Exec(dtMdObj, QStringLiteral("UPDATE REESTR SET USLPR_PRICE = 0, PRSCS_PRICE = 0 WHERE OSSIDHDITM_ID = :ID"),
         {{QStringLiteral("ID"), item.Id}});
    const auto rows = RefRows(
        dtMdObj,
        QStringLiteral("SELECT DISTINCT R.PRS_CD, R.USL_ID_OSSID AS USL, R.VISMD_CD, R.PRSCS_CD, R.PRSSL_ID, "
                       "R.PRSCSOP_ID, R.CNTRCTANNX_ID, R.TPP_CD, R.RGNTP_CD, CAST(R.VIS_DT AS DATE) AS VIS_DT, "
                       "C.PRSCS_DT_BEG, C.PRSCS_DT_END, C.PRSCS_PRICE_DAY, C.USL_ID_DAY, S.PRSSL_DT_BEG, "
                       "S.PRSSL_DT_END, S.PRSSL_SM_DESC, U.USL_CD_JOIN FROM REESTR R LEFT JOIN PERSCURS C ON "
                       "C.PRSCS_CD = R.PRSCS_CD LEFT JOIN PERSSLUCH S ON S.PRSSL_ID = R.PRSSL_ID LEFT JOIN USL U ON "
                       "U.USL_CD = R.USL_ID_OSSID WHERE (R.OSSIDHDITM_ID = :ID) AND (R.PRSSL_CLOSED = 1) "
                       "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"),
        {{QStringLiteral("ID"), item.Id}});
    TPriceByRow pricer(module, dtMdObj, item, errors);
    for (const TRefRow& r : rows)
      if (!pricer.Price(r, lastError)) return false;
  } catch (const std::exception& e) {
    lastError = ExceptionMessage(e);
    return false;
  }
  // Comes before the sums, so a failed check leaves the prices written but USL_SM not
  // recalculated.
  if (!module.CheckCsgCoeffPeriods(item.Id)) {
    lastError = module.LastError();
    return false;
  }
  return CalcUslSmByRow(dtMdObj, item.Id, lastError);
}

// Fills USL_SM on closed rows only, from the prices stored in REESTR. Rows without a course and
// course rows are handled by two separate passes that never touch the same row.
bool CalcUslSmByRow(TDtMdObj* dtMdObj, int itemId, QString& lastError) {
  lastError.clear();
  const TParams id = {{QStringLiteral("ID"), itemId}};
  try {
    // Rows without a course: one update per combination, in ascending
    // order, over all rows of its service; the last decides.
    for (const TRefRow& c : RefRows(dtMdObj,
                                    QStringLiteral("SELECT DISTINCT R.USL_ID_OSSID AS USL, U.USL_CALC_FOR_WORK AS FW, "
                                                   "R.OSSID_UET_QTTY AS UET FROM REESTR R LEFT JOIN USL U ON U.USL_CD = "
                                                   "R.USL_ID_OSSID WHERE (R.OSSIDHDITM_ID = :ID) AND (R.PRSSL_CLOSED = 1) "
                                                   "ORDER BY 1, 2, 3"),
                                    id)) {
      // The service must be flagged with 1 and the quantity must reach 0.01; a null flag or
      // quantity falls back to the ordinary formula. With quantity 2.5, price 100, pay factor 1
      // and coefficient 1.2 the sum is 300.
      const bool byUet = IsGiven(c.at("FW")) && c.at("FW").toInt() == 1 && c.at("UET").toDouble() >= 0.01;
      // The update is not limited to the UET quantity of the combination, so the ORDER BY above
      // decides the result. If a flagged service occurs with quantities 0 and 2.5, the first pass
      // writes the ordinary formula and the second overwrites it with the UET one on all its rows
      // without a course.
      Exec(dtMdObj,
           QStringLiteral("UPDATE REESTR SET USL_SM = DROUNDTFOMS(%1, 2) WHERE (OSSIDHDITM_ID = :ID) AND "
                          "(PRSSL_CLOSED = 1) AND (PRSCS_CD IS NULL) AND (USL_ID_OSSID IS NOT DISTINCT FROM :USL)")
               .arg(byUet ? QStringLiteral("OSSID_UET_QTTY * USLPR_PRICE * OSSID_PAY_CF * OSSID_UET_CF")
                          : QStringLiteral("((VISUSL_QTY * USLPR_PRICE) + PRSCS_PRICE) * OSSID_PAY_CF * OSSID_UET_CF")),
           {{QStringLiteral("ID"), itemId}, {QStringLiteral("USL"), Nullable(c.at("USL"))}});
    }
    // Course rows: the sum of each, with its group's coefficients on its end.
    for (const TRefRow& r : RefRows(dtMdObj,
                                    QStringLiteral("SELECT DISTINCT R.PRSCS_CD, R.USL_ID_OSSID AS USL, R.DT_END, "
                                                   "R.CFDFTR_VAL, C.CSG_ID, R.VISUSL_QTY, R.USLPR_PRICE, R.PRSCS_PRICE, "
                                                   "R.OSSID_PAY_CF, R.PRSCSOP_ID FROM REESTR R LEFT JOIN PERSCURS C ON "
                                                   "C.PRSCS_CD = R.PRSCS_CD WHERE (R.OSSIDHDITM_ID = :ID) AND "
                                                   "(R.PRSSL_CLOSED = 1) AND (R.PRSCS_CD IS NOT NULL)"),
                                    id)) {
      // One of the two prices is normally 0 after pricing: 10 units at 150 give 1500, while a
      // whole-course price of 20000 is added once whatever the quantity.
      double sum = r.at("VISUSL_QTY").toDouble() * r.at("USLPR_PRICE").toDouble() + r.at("PRSCS_PRICE").toDouble();
      if (IsGiven(r.at("CSG_ID"))) {
        TClinStatGrpCoeff coeff(dtMdObj);
        coeff.SetId(r.at("CSG_ID").toInt());
        // The coefficients are loaded for the service on the row's end date, and a failed load
        // stops the calculation, leaving the sums already written in place.
        if (!coeff.LoadCoeff(r.at("USL").toInt(), r.at("DT_END").toDate())) {
          lastError = coeff.LastError();
          return false;
        }
        // Added before the pay factor, which therefore applies to this part too. With a sum of
        // 1500, base 1000, coefficient 1.2, CFDFTR_VAL 0.5 and pay factor 0.8, the result is (1500
        // + 600) * 0.8 = 1680. A null CFDFTR_VAL adds nothing.
        sum += coeff.CSGCF_BZTSZ * coeff.CSGCF_KOEF_D * r.at("CFDFTR_VAL").toDouble();
      }
      sum *= r.at("OSSID_PAY_CF").toDouble();
      // The rows of the course, service and operation with these values: a
      // course gathered under two seller kinds has two closing rows of the
      // same key with their own quantities, and each keeps its own sum.
      Exec(dtMdObj,
           QStringLiteral("UPDATE REESTR SET USL_SM = :SM WHERE (OSSIDHDITM_ID = :ID) AND (PRSSL_CLOSED = 1) AND "
                          "(PRSCS_CD = :CR) AND (USL_ID_OSSID IS NOT DISTINCT FROM :USL) AND (PRSCSOP_ID IS NOT "
                          "DISTINCT FROM :OP) AND (DT_END IS NOT DISTINCT FROM :DE) AND (CFDFTR_VAL IS NOT DISTINCT "
                          "FROM :CF) AND (VISUSL_QTY IS NOT DISTINCT FROM :Q) AND (USLPR_PRICE IS NOT DISTINCT FROM "
                          ":UP) AND (PRSCS_PRICE IS NOT DISTINCT FROM :CP) AND (OSSID_PAY_CF IS NOT DISTINCT FROM :PC)"),
           {{QStringLiteral("SM"), sum},
            {QStringLiteral("ID"), itemId},
            {QStringLiteral("CR"), r.at("PRSCS_CD")},
            {QStringLiteral("USL"), Nullable(r.at("USL"))},
            {QStringLiteral("OP"), Nullable(r.at("PRSCSOP_ID"))},
            {QStringLiteral("DE"), Nullable(r.at("DT_END"))},
            {QStringLiteral("CF"), Nullable(r.at("CFDFTR_VAL"))},
            {QStringLiteral("Q"), Nullable(r.at("VISUSL_QTY"))},
            {QStringLiteral("UP"), Nullable(r.at("USLPR_PRICE"))},
            {QStringLiteral("CP"), Nullable(r.at("PRSCS_PRICE"))},
            {QStringLiteral("PC"), Nullable(r.at("OSSID_PAY_CF"))}});
    }
  } catch (const std::exception& e) {
    lastError = ExceptionMessage(e);
    return false;
  }
  return true;
}
