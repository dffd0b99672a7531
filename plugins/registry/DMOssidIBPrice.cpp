// Prices and sums of the registry rows of a header item, set-based: the
// newest price-book row per distinct (billing service, payment type, region
// type, date) is found once with a window function and merged into the rows
// of each row kind (a visit alone, a visit in a case, the parts of a case
// priced by its parts, a course); contract rows take their annex's item
// price, course rows with a day price that price.
#include "DMOssidIB.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DTools2Date.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "OssidLookupSql.h"
#include "UnGlbVar.h"

#include <QSet>
#include <utility>
#include <vector>

namespace {
// The billed rows of the item (alias R). The null tests of indexed columns
// ("+ 0") do not use their index: the range of all such rows would be read
// again for each key a merge looks up.
const char* const cBilled = "(R.OSSIDHDITM_ID = :ID) AND (R.PRSSL_CLOSED = 1)";
// Visit rows priced from the book: inside a case, or alone.
const char* const cInCase = "((R.VISMD_CD + 0) IS NOT NULL) AND ((R.PRSSL_ID + 0) IS NOT NULL) AND (R.CNTRCTANNX_ID IS NULL)";
const char* const cAlone = "((R.VISMD_CD + 0) IS NOT NULL) AND ((R.PRSSL_ID + 0) IS NULL) AND (R.CNTRCTANNX_ID IS NULL)";
// Visit rows of a contract (alone or in a case).
const char* const cContractVisit = "((R.VISMD_CD + 0) IS NOT NULL) AND (R.CNTRCTANNX_ID IS NOT NULL)";
// The rows the first write prices for good: visits alone and of a contract.
const char* const cFirstPriced =
    "((R.VISMD_CD + 0) IS NOT NULL) AND (((R.PRSSL_ID + 0) IS NULL) OR (R.CNTRCTANNX_ID IS NOT NULL))";
// The detail rows of the item's cases priced by their parts: a billed
// visit row of the case (alias K) got kind 3 from the book.
const char* const cPart =
    "(R.OSSIDHDITM_ID = :ID) AND (R.PRSSL_CLOSED = 0) AND ((R.PRSSL_ID + 0) IS NOT NULL) AND EXISTS (SELECT 1 FROM REESTR K "
    "WHERE (K.PRSSL_ID = R.PRSSL_ID) AND (K.OSSIDHDITM_ID + 0 = :ID) AND (K.PRSSL_CLOSED = 1) AND ((K.VISMD_CD + 0) IS NOT NULL) "
    "AND (K.CNTRCTANNX_ID IS NULL) AND (K.CLCR_CD = 3))";
// Course rows (no visit); those with a day price take it.
const char* const cCourse = "((R.VISMD_CD + 0) IS NULL) AND ((R.PRSCS_CD + 0) IS NOT NULL)";
const char* const cDayPrice =
    "(COALESCE((SELECT C.PRSCS_PRICE_DAY FROM PERSCURS C WHERE C.PRSCS_CD = R.PRSCS_CD), 0) <> 0)";
// The pricing date of a visit row in a case: the case's end under
// compulsory insurance, else its begin.
const char* const cCaseDate =
    "(SELECT IIF(R.TPP_CD = :TPP_OMS, S.PRSSL_DT_END, S.PRSSL_DT_BEG) FROM PERSSLUCH S WHERE S.PRSSL_ID = R.PRSSL_ID)";
const char* const cVisitDate = "CAST(R.VIS_DT AS DATE)";
// A contract row's price: its annex's item for the service (four decimals)
// times the contract's payment-kind factor; 0 without an item.
const char* const cContractPrice =
    "COALESCE((SELECT FIRST 1 CAST(I.CNTRCTITM_PRICE AS NUMERIC(18,4)) * PK.PKND_CF FROM CONTRACTITM I "
    "JOIN CONTRACTANNX A ON A.CNTRCTANNX_ID = I.CNTRCTANNX_ID JOIN CONTRACT C ON C.CNTRCT_ID = A.CNTRCT_ID "
    "JOIN PAYKIND PK ON PK.PKND_ID = C.PKND_ID WHERE (I.CNTRCTANNX_ID = R.CNTRCTANNX_ID) AND "
    "(I.USL_ID = R.USL_ID_OSSID)), 0)";

QString And(std::initializer_list<const char*> parts) {
  QStringList all;
  for (const char* p : parts) all << QLatin1String(p);
  return all.join(QStringLiteral(" AND "));
}

// The distinct keys of the rows: KEY_ID (the indexed column key), the
// billing service, payment type, region type and the pricing date PR_DT.
QString VisitKeys(const QString& rows, const char* key, const char* date) {
  return QStringLiteral("SELECT DISTINCT R.%1 AS KEY_ID, R.USL_ID_OSSID, R.TPP_CD, R.RGNTP_CD, %2 AS PR_DT "
                        "FROM REESTR R WHERE %3")
      .arg(QLatin1String(key), QLatin1String(date), rows);
}
// A course row's pricing date: under compulsory insurance and budget the
// item's latest end when the course has none, else the latest end of the
// course, its children and its parent; otherwise the course's begin.
QString CourseKeys(const QString& rows) {
  return QStringLiteral(
             "SELECT T.*, IIF(T.TPP_CD IN (:TPP_OMS, :TPP_BUDGET), IIF(C.PRSCS_DT_END IS NULL, CAST(:ITEM_END AS DATE), "
             "MAXVALUE(C.PRSCS_DT_END, COALESCE((SELECT MAX(E.PRSCS_DT_END) FROM PERSCURS E WHERE E.PRSCS_ID_PAR = "
             "T.KEY_ID), C.PRSCS_DT_END), COALESCE(PAR.PRSCS_DT_END, C.PRSCS_DT_END))), C.PRSCS_DT_BEG) AS PR_DT "
             "FROM (SELECT DISTINCT R.PRSCS_CD AS KEY_ID, R.USL_ID_OSSID, R.TPP_CD, R.RGNTP_CD FROM REESTR R WHERE %1) T "
             "LEFT JOIN PERSCURS C ON C.PRSCS_CD = T.KEY_ID LEFT JOIN PERSCURS PAR ON PAR.PRSCS_CD = C.PRSCS_ID_PAR")
      .arg(rows);
}

// The keys with the newest book row of the institution on or before the
// date (equal dates: the highest row key), its kind and its price by kind
// (1 unit, 2 course, other 0); a book row without kind counts as kind -1,
// a key without book row is left out. Each key looks its book row up
// through the book's index: a join of the keys with a derived table of the
// book rows would evaluate that table again for every key.
QString BookPrices(const QString& keys) {
  const QString newest = QStringLiteral(
      "(SELECT FIRST 1 %1 FROM USLPRICE BP WHERE (BP.USL_CD = T.USL_ID_OSSID) AND (BP.LPU_ID = :LPU) AND "
      "(BP.USLPR_DT <= T.PR_DT) AND (BP.TPP_CD = T.TPP_CD) AND (BP.RGNTP_CD IS NOT DISTINCT FROM T.RGNTP_CD) "
      "ORDER BY BP.USLPR_DT DESC, BP.USLPR_ID DESC)");
  return QStringLiteral("SELECT * FROM (SELECT T.KEY_ID, T.USL_ID_OSSID, T.TPP_CD, T.RGNTP_CD, T.PR_DT, %1 AS KIND, "
                        "%2 AS PRICE FROM (%3) T) P WHERE P.KIND IS NOT NULL")
      .arg(newest.arg(QStringLiteral("COALESCE(BP.CLCR_CD, -1)")),
           newest.arg(QStringLiteral(
               "COALESCE(CASE BP.CLCR_CD WHEN 1 THEN BP.USLPR_PRICE WHEN 2 THEN BP.PRSCS_PRICE ELSE 0 END, 0)")),
           keys);
}

// The rows' condition for a MERGE that finds its rows by a key column: the
// item test without its index, so that the key's index alone finds them
// (both indexes together would read all the item's entries for each key).
QString ByKey(const QString& rows) {
  return QString(rows).replace(QStringLiteral("(R.OSSIDHDITM_ID = :ID)"), QStringLiteral("(R.OSSIDHDITM_ID + 0 = :ID)"));
}

// A source of a merge kept in OSSID_PRICEKEY (KEY_ID, USL_ID_OSSID,
// TPP_CD, RGNTP_CD, PR_DT, KIND, PRICE) and merged from there (a derived
// table as the source would be evaluated again for every row). The merges
// match the rows by "R.<key> = B.KEY_ID + 0": the staged keys are read in
// turn and each finds its rows through the rows' key index; reached the
// other way, the server would read every registry row of every month for
// the keys' small table.
QStringList StageKeys(const QString& source) {
  return {QStringLiteral("DELETE FROM OSSID_PRICEKEY"),
          QStringLiteral("INSERT INTO OSSID_PRICEKEY (KEY_ID, USL_ID_OSSID, TPP_CD, RGNTP_CD, PR_DT, KIND, PRICE) %1")
              .arg(source)};
}
QStringList Staged(const QString& source, const QString& merge) {
  return StageKeys(source) << QStringLiteral("MERGE INTO REESTR R USING OSSID_PRICEKEY B ON %1").arg(merge);
}

// The book prices merged into the rows of a kind, matched by the key column
// and (when given) the row's date again; set gives the assignments from the
// source B.
QStringList MergeBook(const QString& rows, const QString& keys, const char* key, const char* date, const QString& set) {
  return Staged(BookPrices(keys),
                QStringLiteral("(R.%1 = B.KEY_ID + 0) AND %2 AND (R.USL_ID_OSSID = B.USL_ID_OSSID) AND "
                               "(R.TPP_CD IS NOT DISTINCT FROM B.TPP_CD) AND (R.RGNTP_CD IS NOT DISTINCT FROM "
                               "B.RGNTP_CD)%3 WHEN MATCHED THEN UPDATE SET %4")
                    .arg(QLatin1String(key), ByKey(rows),
                         date ? QStringLiteral(" AND (%1 = B.PR_DT)").arg(QLatin1String(date)) : QString(), set));
}

// The service flags of the row sums: per billing service of the item's
// billed rows whether it is counted by work with a row of 0.01 labour units
// or more (then all its rows take the labour-unit formula).
// The rows are given as their service and labour units over a FROM text.
QStringList UslSmFlags(const QString& rows = QStringLiteral("R.USL_ID_OSSID, R.OSSID_UET_QTTY FROM REESTR R WHERE %1")
                                                 .arg(QLatin1String(cBilled))) {
  return {QStringLiteral("DELETE FROM OSSID_USLSM"),
          QStringLiteral("INSERT INTO OSSID_USLSM (USL_ID_OSSID, BY_UET) SELECT G.USL_ID_OSSID, IIF((U.USL_CALC_FOR_WORK "
                         "= 1) AND (G.UET >= 0.01), 1, 0) FROM (SELECT G.USL_ID_OSSID, MAX(G.OSSID_UET_QTTY) AS UET FROM "
                         "(SELECT %1) G GROUP BY G.USL_ID_OSSID) G LEFT JOIN USL U ON U.USL_CD = G.USL_ID_OSSID")
              .arg(rows)};
}
// The service flag of a row R (OSSID_USLSM), looked up.
const char* const cByUet =
    "(SELECT S.BY_UET FROM OSSID_USLSM S WHERE S.USL_ID_OSSID IS NOT DISTINCT FROM R.USL_ID_OSSID)";
// The sum of a row without course (alias R) with the unit price and course
// price given, by its service's flag byUet.
QString RowSum(const QString& price, const QString& coursePrice, const QString& byUet = QLatin1String(cByUet)) {
  return QStringLiteral("IIF(%3 = 1, DROUNDTFOMS(R.OSSID_UET_QTTY * %1 * R.OSSID_PAY_CF * R.OSSID_UET_CF, 2), "
                        "DROUNDTFOMS(((R.VISUSL_QTY * %1) + %2) * R.OSSID_PAY_CF * R.OSSID_UET_CF, 2))")
      .arg(price, coursePrice, byUet);
}

// The first write of the price step, one pass over the item's rows: all
// prices 0 and kind Null on the billed rows (left so, a missing price),
// but a visit alone with its book row (staged in OSSID_PRICEKEY by service
// and date, the service as the key) takes its kind and, whatever the kind,
// its price as the unit price, and a contract visit kind 1 and the
// contract price; the billed rows without course take their sums for these
// prices (the rows priced later get theirs again from the sums' step).
// Its values over a row R: unit price, kind and sum.
struct TFirstValues {
  QString Price, Kind, Sum;
};
// The staged book row of a row R (alias B): its join condition.
QString BookOfRow() {
  return QStringLiteral("(B.KEY_ID = R.USL_ID_OSSID) AND (B.PR_DT = %1) AND (B.TPP_CD IS NOT DISTINCT FROM R.TPP_CD) AND "
                        "(B.RGNTP_CD IS NOT DISTINCT FROM R.RGNTP_CD)")
      .arg(QLatin1String(cVisitDate));
}
// The values with the book row's column (book, "%1" the column's name)
// and the service flag (byUet) given as expressions over R.
TFirstValues FirstValuesOf(const QString& book, const QString& byUet) {
  const QString alone = QStringLiteral("(R.PRSSL_CLOSED = 1) AND %1").arg(QLatin1String(cAlone));
  const QString contract = QStringLiteral("(R.PRSSL_CLOSED = 1) AND %1").arg(QLatin1String(cContractVisit));
  // The price as the column keeps it (two decimals), for the sum as well.
  const QString price =
      QStringLiteral("IIF(%1, CAST(COALESCE(%2, 0) AS NUMERIC(18,2)), IIF(%3, CAST(%4 AS NUMERIC(18,2)), 0))")
          .arg(alone, book.arg(QStringLiteral("PRICE")), contract, QLatin1String(cContractPrice));
  return TFirstValues{price,
                      QStringLiteral("IIF(R.PRSSL_CLOSED = 1, IIF(%1, %2, IIF(%3, 1, NULL)), R.CLCR_CD)")
                          .arg(alone, book.arg(QStringLiteral("KIND")), contract),
                      QStringLiteral("IIF((R.PRSSL_CLOSED = 1) AND ((R.PRSCS_CD + 0) IS NULL), %1, R.USL_SM)")
                          .arg(RowSum(price, QStringLiteral("0"), byUet))};
}
// The values over the rows already written: the book row and the flag
// looked up for each row.
const TFirstValues& FirstValues() {
  static const TFirstValues values = FirstValuesOf(
      QStringLiteral("(SELECT B.%1 FROM OSSID_PRICEKEY B WHERE %2)").arg(QStringLiteral("%1"), BookOfRow()),
      QLatin1String(cByUet));
  return values;
}
// The rows a calculation run prices as it writes them: the visits alone
// and of a contract outside a case.
const char* const cVisitOutOfCase = "((R.VISMD_CD + 0) IS NOT NULL) AND ((R.PRSSL_ID + 0) IS NULL)";
QString FirstWrite(bool visitsPriced) {
  const TFirstValues& v = FirstValues();
  return QStringLiteral("UPDATE REESTR R SET R.USLPR_PRICE = %1, R.PRSCS_PRICE = 0, R.CLCR_CD = %2, R.USL_SM = %3 "
                        "WHERE (R.OSSIDHDITM_ID = :ID)%4")
      .arg(v.Price, v.Kind, v.Sum,
           visitsPriced ? QStringLiteral(" AND NOT (%1)").arg(QLatin1String(cVisitOutOfCase)) : QString());
}

// The row kinds a statement of the price step serves. A statement runs
// only when the item has rows of its kinds: one pass over the item's rows
// tells which it has (the columns tested are not written by the step), and
// whether a case is priced by its parts is read from the staged book rows
// of the visits in cases (kind 3 comes only from there).
enum : unsigned {
  kAlone = 1u << 0,           // billed visit alone
  kInCase = 1u << 1,          // billed visit in a case
  kDetail = 1u << 2,          // detail row of a case
  kDetailContract = 1u << 3,  // detail row of a case with a contract
  kCourseContract = 1u << 4,  // billed contract course row without a day price
  kDayPrice = 1u << 5,        // billed course row with a day price
  kCourseBook = 1u << 6,      // billed course row priced from the book
  kWithCourse = 1u << 7,      // billed row of a course (coefficients, sums)
  kKind3 = 1u << 8,           // a visit in a case got kind 3
};

// A statement of the price step: run when the item has all kinds of Need;
// a probe (Probe not 0) is a SELECT of one row whose columns, in the order
// of Probe's bits, mark the kinds found.
struct TPriceStmt {
  QString Sql;
  unsigned Need = 0;
  unsigned Probe = 0;
};
void Add(QList<TPriceStmt>& to, const QStringList& sqls, unsigned need) {
  for (const QString& sql : sqls) to.append({sql, need, 0});
}

// The pass that tells the item's row kinds (the bits kAlone..kWithCourse
// in order). With visitsPriced the visits alone are not asked for (no step
// needs them then), and every other kind is of a row of a case or a course:
// the keys as ranges of every integer (IS NOT NULL reads no index) let the
// engine join their indexes to the item's and read those rows alone, not
// every row of the item (and of its rows deleted before).
TPriceStmt KindsProbe(bool visitsPriced) {
  const QString billed = QStringLiteral("(R.PRSSL_CLOSED = 1)");
  const QString course = QStringLiteral("%1 AND %2").arg(billed, QLatin1String(cCourse));
  const QString detail = QStringLiteral("(R.PRSSL_CLOSED = 0) AND ((R.PRSSL_ID + 0) IS NOT NULL)");
  // In the order of the bits.
  const std::vector<std::pair<unsigned, QString>> tests = {
      {kAlone, QStringLiteral("%1 AND %2").arg(billed, QLatin1String(cAlone))},
      {kInCase, QStringLiteral("%1 AND %2").arg(billed, QLatin1String(cInCase))},
      {kDetail, detail},
      {kDetailContract, detail + QStringLiteral(" AND (R.CNTRCTANNX_ID IS NOT NULL)")},
      {kCourseContract,
       course + QStringLiteral(" AND (R.CNTRCTANNX_ID IS NOT NULL) AND NOT %1").arg(QLatin1String(cDayPrice))},
      {kDayPrice, course + QStringLiteral(" AND %1").arg(QLatin1String(cDayPrice))},
      {kCourseBook, course + QStringLiteral(" AND (R.CNTRCTANNX_ID IS NULL) AND NOT %1").arg(QLatin1String(cDayPrice))},
      {kWithCourse, billed + QStringLiteral(" AND ((R.PRSCS_CD + 0) IS NOT NULL)")}};
  QStringList columns;
  unsigned bits = 0;
  for (const auto& [bit, test] : tests) {
    if (visitsPriced && bit == kAlone) continue;
    columns << QStringLiteral("MAX(IIF(%1, 1, 0))").arg(test);
    bits |= bit;
  }
  return {QStringLiteral("SELECT %1 FROM REESTR R WHERE R.OSSIDHDITM_ID = :ID%2")
              .arg(columns.join(QStringLiteral(", ")),
                   visitsPriced ? QStringLiteral(" AND (%1 OR %2)").arg(AnyKeySql(QStringLiteral("R.PRSSL_ID")), AnyKeySql(QStringLiteral("R.PRSCS_CD")))
                                : QString()),
          0, bits};
}

// The statements of the price step before the missing prices are listed;
// visitsPriced: the visits outside a case have their prices (a
// calculation run priced them as it wrote them).
QList<TPriceStmt> PriceSteps(bool visitsPriced) {
  const QString inCase = And({cBilled, cInCase}), alone = And({cBilled, cAlone});
  const QString part = QLatin1String(cPart);
  const QString partBook = part + QStringLiteral(" AND (R.CNTRCTANNX_ID IS NULL)");
  const QString course = And({cBilled, cCourse});
  const QString courseBook = course + QStringLiteral(" AND NOT %1 AND (R.CNTRCTANNX_ID IS NULL)").arg(QLatin1String(cDayPrice));
  const QString contract = QLatin1String(cContractPrice);
  // A contract course row takes the unit price as an operation row or
  // with a day service, else the course price.
  const QString unitRow = QStringLiteral(
      "((R.PRSCSOP_ID IS NOT NULL) OR ((SELECT C.USL_ID_DAY FROM PERSCURS C WHERE C.PRSCS_CD = R.PRSCS_CD) IS NOT NULL))");
  QList<TPriceStmt> steps = {KindsProbe(visitsPriced)};
  // The book rows of the visits alone, then the first write.
  Add(steps, UslSmFlags(), 0);
  const QStringList aloneKeys = StageKeys(BookPrices(VisitKeys(alone, "USL_ID_OSSID", cVisitDate)));
  Add(steps, {aloneKeys.first()}, 0);
  if (!visitsPriced) Add(steps, {aloneKeys.last()}, kAlone);
  Add(steps, {FirstWrite(visitsPriced)}, 0);
  // A visit in a case: kind 1 the unit price, kind 2 the course price
  // less the case's deduction under compulsory insurance, kind 3 priced
  // by its parts below.
  Add(steps,
      MergeBook(inCase, VisitKeys(inCase, "VISMD_CD", cCaseDate), "VISMD_CD", cCaseDate,
                QStringLiteral("R.CLCR_CD = B.KIND, R.USLPR_PRICE = IIF(B.KIND = 1, B.PRICE, 0), "
                               "R.PRSCS_PRICE = IIF(B.KIND = 2, B.PRICE - IIF(R.TPP_CD = :TPP_OMS, COALESCE((SELECT "
                               "S.PRSSL_SM_DESC FROM PERSSLUCH S WHERE S.PRSSL_ID = R.PRSSL_ID), 0), 0), 0)")),
      kInCase);
  steps.append({QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM OSSID_PRICEKEY B WHERE "
                               "B.KIND = 3)"),
                kInCase, kKind3});
  // The parts of a case of kind 3, each on its visit date: its own kind
  // and unit price (contract parts kind 1 and the contract price).
  Add(steps, {QStringLiteral("UPDATE REESTR R SET R.CLCR_CD = NULL WHERE %1").arg(part)}, kKind3 | kDetail);
  Add(steps,
      {QStringLiteral("UPDATE REESTR R SET R.CLCR_CD = 1, R.USLPR_PRICE = %1 WHERE %2 AND (R.CNTRCTANNX_ID IS NOT NULL)")
           .arg(contract, part)},
      kKind3 | kDetailContract);
  Add(steps,
      MergeBook(partBook, VisitKeys(partBook, "VISMD_CD", cVisitDate), "VISMD_CD", cVisitDate,
                QStringLiteral("R.CLCR_CD = B.KIND, R.USLPR_PRICE = B.PRICE")),
      kKind3 | kDetail);
  // The case's course price: the unit prices of its distinct parts
  // summed (quantities not counted).
  Add(steps,
      Staged(QStringLiteral("SELECT D.PRSSL_ID, NULL, NULL, NULL, NULL, NULL, SUM(D.USLPR_PRICE) FROM (SELECT DISTINCT "
                            "R.PRSSL_ID, R.USL_ID_OSSID, R.TPP_CD, R.VISMD_CD, CAST(R.VIS_DT AS DATE) AS DT, "
                            "R.CNTRCTANNX_ID, R.RGNTP_CD, R.USLPR_PRICE FROM REESTR R WHERE %1) D GROUP BY D.PRSSL_ID")
                 .arg(part),
             QStringLiteral("(R.PRSSL_ID = B.KEY_ID + 0) AND %1 AND (R.CLCR_CD = 3) WHEN MATCHED THEN UPDATE SET "
                            "R.PRSCS_PRICE = B.PRICE")
                 .arg(ByKey(inCase))),
      kKind3 | kDetail);
  // A course row with a day price: kind 1 and that price.
  Add(steps,
      {QStringLiteral("UPDATE REESTR R SET R.CLCR_CD = 1, R.USLPR_PRICE = (SELECT C.PRSCS_PRICE_DAY FROM PERSCURS C "
                      "WHERE C.PRSCS_CD = R.PRSCS_CD) WHERE %1 AND %2")
           .arg(course, QLatin1String(cDayPrice))},
      kDayPrice);
  Add(steps,
      {QStringLiteral("UPDATE REESTR R SET R.CLCR_CD = 1, R.USLPR_PRICE = IIF(%1, %2, 0), R.PRSCS_PRICE = IIF(%1, 0, %2) "
                      "WHERE %3 AND NOT %4 AND (R.CNTRCTANNX_ID IS NOT NULL)")
           .arg(unitRow, contract, course, QLatin1String(cDayPrice))},
      kCourseContract);
  // A course row from the book on its date: the course price.
  Add(steps,
      MergeBook(courseBook, CourseKeys(courseBook), "PRSCS_CD", nullptr,
                QStringLiteral("R.CLCR_CD = B.KIND, R.PRSCS_PRICE = B.PRICE")),
      kCourseBook);
  return steps;
}
}  // namespace

QString TDtMdOssidIB::StageVisitPrices(const QString& rows, const TSqlParams& params) {
  for (const QString& sql : UslSmFlags(QStringLiteral("S.USL_ID_OSSID, L.OSSID_UET_QTTY %1").arg(rows)))
    RunOnWrite(sql, params)->Close();
  // The flagged services (never Null: a row without service is not counted
  // by work) as a list of values, so that the insert tests each row's
  // service in the list instead of looking its flag up. The engine tests a
  // list value by value: beyond cFlaggedInList services each row looks its
  // flag up in OSSID_USLSM (one row per service) instead.
  constexpr int cFlaggedInList = 500;
  QStringList flagged;
  TIBSQL* q = RunOnWrite(
      QStringLiteral("SELECT FIRST %1 USL_ID_OSSID FROM OSSID_USLSM WHERE BY_UET = 1 ORDER BY 1").arg(cFlaggedInList + 1));
  for (; !q->Eof(); q->Next()) flagged << QString::number(q->Fields(0).AsInteger());
  q->Close();
  TSqlParams withLpu = params;
  withLpu.push_back({QStringLiteral("LPU"), GlbVarGet(FDtMdObj)->LpuId});
  const QString keys = QStringLiteral("SELECT DISTINCT S.USL_ID_OSSID AS KEY_ID, S.USL_ID_OSSID, L.TPP_CD, L.RGNTP_CD, "
                                      "S.VIS_DT AS PR_DT %1 AND (L.CNTRCTANNX_ID IS NULL)")
                           .arg(rows);
  for (const QString& sql : StageKeys(BookPrices(keys))) RunOnWrite(sql, withLpu)->Close();
  if (flagged.isEmpty()) return QStringLiteral("0");
  if (flagged.size() > cFlaggedInList)
    return QStringLiteral("(SELECT US.BY_UET FROM OSSID_USLSM US WHERE US.USL_ID_OSSID = R.USL_ID_OSSID)");
  return QStringLiteral("IIF(%1, 1, 0)").arg(InListsSql(QStringLiteral("R.USL_ID_OSSID"), flagged));
}

QString TDtMdOssidIB::PricedRowsInsertSql(const QStringList& values, const QString& rows, const QString& byUet,
                                          const QStringList& columns) {
  // The row's values as the columns of R, so that the first write's
  // expressions over R serve as they stand; the book row (the staged keys
  // are distinct: one at most) is joined to each row once, where the
  // expressions' own look-ups read the book row three times.
  const TFirstValues v = FirstValuesOf(QStringLiteral("B.%1"), byUet);
  QStringList named, priced;
  for (qsizetype i = 0; i < columns.size(); ++i) {
    named << QStringLiteral("%1 AS %2").arg(values[i], columns[i]);
    priced << (columns[i] == QLatin1String("USLPR_PRICE") ? v.Price
               : columns[i] == QLatin1String("CLCR_CD")   ? v.Kind
                                                          : QStringLiteral("R.") + columns[i]);
  }
  return QStringLiteral("INSERT INTO REESTR (%1, USL_SM) SELECT %2, %3 FROM (SELECT %4, CAST(NULL AS NUMERIC(18,2)) "
                        "AS USL_SM %5) R LEFT OUTER JOIN OSSID_PRICEKEY B ON %6")
      .arg(columns.join(QStringLiteral(", ")), priced.join(QStringLiteral(", ")), v.Sum,
           named.join(QStringLiteral(", ")), rows, BookOfRow());
}

bool TDtMdOssidIB::SetPrice(const TOssidHdItmParam& item, QStringList& errors) {
  FLastError.clear();
  const TGlbVar* glb = GlbVarGet(FDtMdObj);
  const TSqlParams params = {{QStringLiteral("ID"), item.Id},
                             {QStringLiteral("LPU"), glb->LpuId},
                             {QStringLiteral("TPP_OMS"), int(glb->TppCdOms)},
                             {QStringLiteral("TPP_BUDGET"), int(glb->TppCdBudget)},
                             {QStringLiteral("ITEM_END"), GetOssidHdItmEnd(item)}};
  unsigned kinds = 0;
  const bool visitsPriced = FPriceOnWrite;
  // The services counted by labour units: as the visits' sums were written
  // (from the visit rows alone), then from all the item's billed rows.
  const auto byUet = [this] {
    QSet<QString> services;
    TIBSQL* q = RunOnWrite(QStringLiteral("SELECT COALESCE(USL_ID_OSSID, -1) FROM OSSID_USLSM WHERE BY_UET = 1"));
    for (; !q->Eof(); q->Next()) services << q->Fields(0).AsString();
    q->Close();
    return services;
  };
  try {
    const QSet<QString> visitsByUet = visitsPriced ? byUet() : QSet<QString>();
    for (const TPriceStmt& step : PriceSteps(visitsPriced)) {
      if ((kinds & step.Need) != step.Need) continue;
      TIBSQL* q = RunOnWrite(step.Sql, params);
      int column = 0;
      for (unsigned bit = 1; step.Probe != 0 && bit != 0; bit <<= 1)
        if (step.Probe & bit) {
          if (!q->Eof() && q->Fields(column).AsInteger() != 0) kinds |= bit;
          ++column;
        }
      q->Close();
    }
    // A service the other rows made counted by labour units: its visits
    // take their sums again.
    if (visitsPriced && !(byUet() - visitsByUet).isEmpty())
      RunOnWrite(QStringLiteral("UPDATE REESTR R SET R.USL_SM = %1 WHERE %2 AND %3 AND (R.USL_SM IS DISTINCT FROM %1)")
                     .arg(RowSum(QStringLiteral("R.USLPR_PRICE"), QStringLiteral("0")), QLatin1String(cBilled),
                          QLatin1String(cVisitOutOfCase)),
                 params)
          ->Close();
    const bool byParts = (kinds & (kKind3 | kDetail)) == (kKind3 | kDetail);
    AddMissingPrices(item, errors, byParts);
    RunOnWrite(QStringLiteral("UPDATE REESTR R SET R.CLCR_CD = -1 WHERE (R.OSSIDHDITM_ID = :ID) AND "
                              "(R.CLCR_CD IS NULL) AND %1")
                   .arg(byParts ? QStringLiteral("((R.PRSSL_CLOSED = 1) OR (%1))").arg(QLatin1String(cPart))
                                : QStringLiteral("(R.PRSSL_CLOSED = 1)")),
               params)
        ->Close();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  // The sums: the visits alone and of a contract have theirs from the
  // first write.
  const bool courses = kinds & kWithCourse;
  return (!courses || CheckCsgCoeffPeriods(item.Id)) && WriteUslSm(item.Id, true, courses);
}

bool TDtMdOssidIB::CheckCsgCoeffPeriods(int itemId) {
  FLastError.clear();
  // The coefficient periods of each (group, service) pair of the item's
  // course rows, read in one ordered query and checked pair by pair. The
  // rows come by the item's index and each course by its key ("+ 0": a
  // walk of all courses would read the item's index range for each).
  const QString sql = QStringLiteral(
      "SELECT P.CSG_ID, P.USL_ID, G.CSG_NMB, F.CSGCF_DT_BEG, F.CSGCF_DT_END FROM (SELECT DISTINCT C.CSG_ID, R.USL_ID_OSSID AS USL_ID "
      "FROM REESTR R JOIN PERSCURS C ON C.PRSCS_CD = R.PRSCS_CD + 0 WHERE %1 AND (C.CSG_ID IS NOT NULL)) P "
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

void TDtMdOssidIB::AddMissingPrices(const TOssidHdItmParam& item, QStringList& errors, bool byParts) {
  // One line per distinct priced row still without a kind, in the order of
  // the rows; the missing parts of a case priced by its parts follow its
  // case row, with that row's payment type (read only when the item has
  // such a case).
  const QString rows = QStringLiteral(
      "SELECT DISTINCT R.PRS_CD, R.USL_ID_OSSID AS O_USL, R.VISMD_CD, R.PRSCS_CD, R.PRSSL_ID, R.PRSCSOP_ID, "
      "R.CNTRCTANNX_ID, R.TPP_CD, R.RGNTP_CD, CAST(R.VIS_DT AS DATE) AS VDT, 0 AS PART, CAST(NULL AS INTEGER) AS P_USL, "
      "CAST(NULL AS INTEGER) AS P_TPP, CAST(NULL AS INTEGER) AS P_VIS, CAST(NULL AS DATE) AS P_DT, "
      "CAST(NULL AS INTEGER) AS P_ANNX, CAST(NULL AS INTEGER) AS P_RGN, R.USL_ID_OSSID AS L_USL, R.RGNTP_CD AS L_RGN "
      "FROM REESTR R WHERE %1 AND (R.CLCR_CD IS NULL) AND (((R.VISMD_CD + 0) IS NOT NULL) OR ((R.PRSCS_CD + 0) IS NOT NULL))")
                           .arg(QLatin1String(cBilled));
  const QString parts = QStringLiteral(
      "SELECT DISTINCT K.PRS_CD, K.USL_ID_OSSID, K.VISMD_CD, K.PRSCS_CD, K.PRSSL_ID, K.PRSCSOP_ID, K.CNTRCTANNX_ID, "
      "K.TPP_CD, K.RGNTP_CD, CAST(K.VIS_DT AS DATE), 1, R.USL_ID_OSSID, R.TPP_CD, R.VISMD_CD, CAST(R.VIS_DT AS DATE), "
      "R.CNTRCTANNX_ID, R.RGNTP_CD, R.USL_ID_OSSID, R.RGNTP_CD FROM REESTR K JOIN REESTR R ON (R.PRSSL_ID = K.PRSSL_ID) "
      "AND (R.OSSIDHDITM_ID + 0 = K.OSSIDHDITM_ID) AND (R.PRSSL_CLOSED = 0) AND (R.CLCR_CD IS NULL) WHERE "
      "(K.OSSIDHDITM_ID = :ID) AND (K.PRSSL_CLOSED = 1) AND ((K.VISMD_CD + 0) IS NOT NULL) AND ((K.PRSSL_ID + 0) IS NOT NULL) AND "
      "(K.CNTRCTANNX_ID IS NULL) AND (K.CLCR_CD = 3)");
  TIBSQL* q = RunOnWrite(
      QStringLiteral("SELECT L.PRS_CD, U.USL_CD_JOIN, L.TPP_CD, L.L_RGN FROM (%1%2) L LEFT JOIN USL U ON "
                     "U.USL_CD = L.L_USL ORDER BY L.PRS_CD, L.O_USL, L.VISMD_CD, L.PRSCS_CD, L.PRSSL_ID, L.PRSCSOP_ID, "
                     "L.CNTRCTANNX_ID, L.TPP_CD, L.RGNTP_CD, L.VDT, L.PART, L.P_USL, L.P_TPP, L.P_VIS, L.P_DT, "
                     "L.P_ANNX, L.P_RGN")
          .arg(rows, byParts ? QStringLiteral(" UNION ") + parts : QString()),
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
  try {
    for (const QString& sql : UslSmFlags()) RunOnWrite(sql, {{QStringLiteral("ID"), itemId}})->Close();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  return WriteUslSm(itemId);
}

bool TDtMdOssidIB::WriteUslSm(int itemId, bool afterPrices, bool courseRows) {
  FLastError.clear();
  // Rows without a course: the formula is chosen per service (the flags
  // staged in OSSID_USLSM); only the rows whose sum changes are written.
  // After the price step the visits alone and of a contract are left out:
  // the first write gave them the sum of the prices they keep.
  const QString sum = RowSum(QStringLiteral("R.USLPR_PRICE"), QStringLiteral("R.PRSCS_PRICE"));
  const QString sql = QStringLiteral("UPDATE REESTR R SET R.USL_SM = %1 WHERE %2 AND ((R.PRSCS_CD + 0) IS NULL)%3 AND "
                                     "(R.USL_SM IS DISTINCT FROM %1)")
                          .arg(sum, QLatin1String(cBilled),
                               afterPrices ? QStringLiteral(" AND NOT (%1)").arg(QLatin1String(cFirstPriced)) : QString());
  // Course rows: with the course's group, its coefficients for the service
  // on DT_END (the service's own row first, else the row without service,
  // newest begin first; none found counts as 0); the sum stays unrounded.
  const QString courses = QStringLiteral(
      "UPDATE REESTR R SET R.USL_SM = ((R.VISUSL_QTY * R.USLPR_PRICE) + R.PRSCS_PRICE + COALESCE((SELECT FIRST 1 "
      "F.CSGCF_BZTSZ * F.CSGCF_KOEF_D FROM PERSCURS C JOIN CLINSTATGRPCOEFF F ON F.CSG_ID = C.CSG_ID WHERE "
      "(C.PRSCS_CD = R.PRSCS_CD) AND ((F.USL_ID = R.USL_ID_OSSID) OR (F.USL_ID IS NULL)) AND "
      "(F.CSGCF_DT_BEG <= R.DT_END) AND ((F.CSGCF_DT_END IS NULL) OR (F.CSGCF_DT_END >= R.DT_END)) "
      "ORDER BY IIF(F.USL_ID IS NULL, 1, 0), F.CSGCF_DT_BEG DESC) * R.CFDFTR_VAL, 0)) * R.OSSID_PAY_CF "
      "WHERE %1 AND ((R.PRSCS_CD + 0) IS NOT NULL)")
                              .arg(QLatin1String(cBilled));
  try {
    RunOnWrite(sql, {{QStringLiteral("ID"), itemId}})->Close();
    if (courseRows) RunOnWrite(courses, {{QStringLiteral("ID"), itemId}})->Close();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  return true;
}
