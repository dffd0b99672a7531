// The staff workload and staff pay reports of the report data module: the
// outpatient load of a period, the load of the cases ended in it, the load
// of a range of registries, the act of services for staff pay with the
// per-doctor, per-service pay coefficients, the cost of jointly rendered
// services and the list of returned services. Money is decimal: sums in
// hundredths, coefficients in ten-thousandths.
#include "DMBrindle.h"
#include "DMBrindleRows.h"

#include "AppProcObj.h"
#include "AppType.h"
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QApplication>
#include <array>
#include <map>
#include <tuple>

// The coefficients valid on one date: (doctor, service) -> the five values.
struct TBrindleDoctUslCf {
  // The date asked for. Rows of the coefficient table dated up to and including it take part in
  // the choice.
  QDate Date;
  // Turns true once the whole query has been walked. While it is false the map may be empty or
  // partly filled, so GetDoctUslCf refuses to answer from it.
  bool Read = false;
  // The message of the exception that stopped the reading, handed to the caller of GetDoctUslCf in
  // place of coefficients.
  QString Error;
  // The list keeps the order of cDoctCfCols, and single entries may be Null. A pair with no row on
  // or before the date is absent here, and GetDoctUslCf answers for it with five Nulls.
  std::map<std::pair<int, int>, QVariantList> Cf;
};

namespace {

const char* const cDoctCancel = "Принудительная отмена процесса.";
// The order is a contract: the pay act reads the values by index, 0 to 4, and takes index 2 for
// returns and index 4 for the absolute rate. The names must also keep their ten-character prefix,
// which is cut off to form the names of the report fields.
const char* const cDoctCfCols[] = {"DOCTUSLCF_SLRY", "DOCTUSLCF_PREM", "DOCTUSLCF_MDCM", "DOCTUSLCF_DIR",
                                   "DOCTUSLCF_SLRY_ABS"};
// Registry rows of a pay report between cancel tests.
constexpr int cDoctRowBlock = 2000;

// A filter counts when its box is checked and its list is not "-1", the mark for no restriction.
// Blanks around the mark are ignored. An empty list is not the mark, so it still switches the
// filter on.
bool doctSetOn(bool flag, const QString& ids) { return flag && ids.trimmed() != QLatin1String("-1"); }
// The text starts with " AND ", so it has to follow a condition already in the WHERE clause. Here
// on is the finished decision, so callers pass the result of doctSetOn and not the bare checkbox.
QString doctIn(bool on, const char* col, const QString& ids) {
  return on ? QStringLiteral(" AND (%1 IN (%2))").arg(QLatin1String(col), CsvToIdList(ids)) : QString();
}
// The region-kind filter of the polyclinic loads: a policy of the row's
// payment kind valid on date whose insurer's region is of a chosen kind.
QString doctRgnCond(bool on, const QString& ids, const char* tpp, const char* date) {
  // Unlike doctIn, this takes the bare checkbox and applies doctSetOn itself. The arguments tpp
  // and date are SQL expressions of the outer query, which must also have VISITMED under the alias
  // Vm. EXISTS keeps a patient with several matching policies from multiplying the outer rows and
  // their sums.
  if (!doctSetOn(on, ids)) return QString();
  return QStringLiteral(" AND EXISTS (SELECT 1 FROM PERSINS Pi INNER JOIN INSCOMP Ic ON (Ic.INSC_CD = Pi.INSC_CD) INNER "
                        "JOIN REGION Rg ON (Rg.RGN_CD = Ic.RGN_CD) WHERE (Pi.PRS_CD = Vm.PRS_CD) AND (Pi.TPP_CD = %1) AND "
                        "(Pi.PRSINS_DT_BEG <= %2) AND ((Pi.PRSINS_DT_END IS NULL) OR (Pi.PRSINS_DT_END >= %2)) AND "
                        "(Rg.RGNTP_CD IN (%3)))")
      .arg(QLatin1String(tpp), QLatin1String(date), CsvToIdList(ids));
}
// A coefficient or a sum as a scaled integer (places 4 or 2), 0 for Null.
qint64 doctScaled(const QVariant& v, int places) {
  // Null and invalid values become 0, so a caller to whom a missing value matters must test for
  // Null before scaling.
  if (VarIsNull(v) || !v.isValid()) return 0;
  // Any places value other than 4 scales by 100. The half added before the cut to an integer
  // absorbs the inexactness of the double: -12.34 gives about -1234, then -1234.5, which is cut to
  // -1234.
  const double x = v.toDouble() * (places == 4 ? 10000.0 : 100.0);
  return qint64(x < 0 ? x - 0.5 : x + 0.5);
}
// cents × coefficient (ten-thousandths), rounded half away to cents.
qint64 doctTimes(qint64 cents, qint64 cf) {
  // Integer division cuts toward zero, so the remainder decides the rounding. 10.05 × 0.5 is 1005
  // × 5000 = 5025000, giving q = 502 and r = 5000; twice r reaches 10000, so the result is 503.
  // The sign comes from p because q may be 0 for a small negative product.
  const qint64 p = cents * cf, q = p / 10000, r = p % 10000;
  return q + (2 * (r < 0 ? -r : r) >= 10000 ? (p < 0 ? -1 : 1) : 0);
}
// A registry header id as "0000.00" (the id × 0.01).
QString doctYm(int id) { return QStringLiteral("%1").arg(id / 100.0, 7, 'f', 2, QLatin1Char('0')); }
// The processing of pending events and the user's cancel.
void doctCheckCancel(TfrmIndic& indic) {
  // Events have to be processed first: a press of the cancel button waiting in the queue would
  // otherwise not yet show in CancelRequested. The exception then leaves the builder in the middle
  // of its work, so rows already appended may still lack their sums.
  QApplication::processEvents();
  if (indic.CancelRequested()) throw Exception(QString::fromUtf8(cDoctCancel));
}

// Binds the registry header range :HdBeg..:HdEnd and the institution :Lpu
// of the header items.
void doctBindHd(TIBQuery* q, int hdBeg, int hdEnd, int lpuId) {
  // The statement must contain all three parameters under exactly these names. Both ends of the
  // range are inclusive, since the statements use BETWEEN.
  q->ParamByName(QStringLiteral("HdBeg")).SetAsInteger(hdBeg);
  q->ParamByName(QStringLiteral("HdEnd")).SetAsInteger(hdEnd);
  q->ParamByName(QStringLiteral("Lpu")).SetAsInteger(lpuId);
}
// Appends a row to ds per row of sql over the header range of the
// institution: the fields copied, the service name cut to nameLen.
void doctUslRows(TClientDataSet& ds, TIBQuery* q, const QString& sql, int hdBeg, int hdEnd, int lpuId,
                 std::initializer_list<const char*> fields, int nameLen) {
  // USL_NAME is cut and written apart from the copied fields, so callers leave it out of the list.
  // The statement must still select it, and nameLen should equal the size of the field in ds, as
  // it does for both callers (128 and 160).
  BrindleEach(
      q, sql, [&](TIBQuery* b) { doctBindHd(b, hdBeg, hdEnd, lpuId); },
      [&](TIBQuery* r) {
        ds.Append();
        BrindleCopy(ds, r, fields);
        BrindleSet(ds, "USL_NAME", BrindleText(r, "USL_NAME").left(nameLen));
        ds.Post();
      });
}

}  // namespace

// ---- the polyclinic loads --------------------------------------------------

namespace {
// The text depends on the bare flags and not on doctSetOn, so a checked filter with the list "-1"
// is also passed to GetFilterPrmDescr. The default text stays when the flag is off or the call
// leaves t unchanged.
QString doctLoadDescr(TAppProcObj& ap, bool tpp, const QString& tppIds, bool rgn, const QString& rgnIds, bool doct,
                      const QString& doctIds, bool inReestr) {
  auto d = [&ap](bool on, quint8 kind, const QString& ids) {
    QString t = QStringLiteral("Не задано");
    if (on) ap.GetFilterPrmDescr(kind, ids, t);
    return t;
  };
  return QStringLiteral("Вид оплаты: %1; Вид региона: %2; Медперс: %3; Актуальность: %4")
      .arg(d(tpp, 43, tppIds), d(rgn, 37, rgnIds), d(doct, 10, doctIds),
           inReestr ? QStringLiteral("Данные включены в реестр") : QStringLiteral("Не задано"));
}
}  // namespace

// Three statements, for single visits, visits within cases and closed cases, are added up into one
// row per unit, payment kind, service and staff set. The shares can be worked out only after the
// last statement, when the total is known, and sorting comes after that.
TClientDataSet* TDtMdBrindle::OpenDoctLoadPoliklDS(bool isPrmTpPayChecked, const QString& tppIdSet, const QDate& dtBeg,
                                                   const QDate& dtEnd, bool isPrmRgnTpChecked, const QString& rgnTpIdSet,
                                                   bool isPrmDoctChecked, const QString& doctIdSet, bool isDataInReestr) {
  return RunBuilder(4, [&](TfrmIndic& indic) {
    BrindleDefine(*clDSSel,
                  {{"SIZE_NAME_SH", ftString, 16},   {"TPP_CD", ftSmallint, 0},       {"USL_CD_JOIN", ftString, 32},
                   {"USL_NAME_JOIN", ftString, 320}, {"MDPRSSET_ID", ftInteger, 0},   {"MDPRSSET_DESCR", ftString, 480},
                   {"TPP_DESCR", ftString, 40},      {"PRS_CNT", ftInteger, 0},       {"VISMD_CNT", ftInteger, 0},
                   {"PRSSL_CNT", ftInteger, 0},      {"PRSSL_CNT_CLOSED", ftInteger, 0}, {"VISUSL_QTY_SM", ftFloat, 0},
                   {"VISMD_PERCENT", ftFloat, 0},    {"PRS_CNT_DOCT", ftInteger, 0}},
                  QString());
    const QString staff = BrindleStaffCond(doctSetOn(isPrmDoctChecked, doctIdSet), doctIdSet, "Vm.MDPRSSET_ID");
    // The cast drops the time of day. Without it a visit at 14:00 on the last day would lie after
    // dtEnd and fall out of the period.
    const QString period = QStringLiteral("(CAST(Vm.VIS_DT AS DATE) BETWEEN %1 AND %2)").arg(BrindleDt(dtBeg), BrindleDt(dtEnd));
    // One statement per source: the service, payment kind and unit of the
    // visit service (single visits) or of the case.
    auto query = [&](bool inCase, bool closed) {
      // The alias from which the payment kind, the service and the registry mark are read. A visit
      // within a case takes all three from the case, while a single visit takes them from its own
      // service row.
      const char* src = inCase ? "Ps" : "Vu";
      const QString tpp = QStringLiteral("%1.TPP_CD").arg(QLatin1String(src));
      // Single visits require an empty PRSSL_ID and the case statements join on it, so no service
      // row falls into both sources. The closed statement walks visits the second one has already
      // counted, and therefore returns 0 for everything but PRSSL_CNT_CLOSED. DISTINCT is needed
      // because a visit with several services gives several joined rows.
      return QStringLiteral(
                 "SELECT Sz.SIZE_NAME_SH, %1 AS TPP_CD, U.USL_CD_JOIN, U.USL_NAME_JOIN, Vm.MDPRSSET_ID, Ms.MDPRSSET_DESCR, "
                 "Tp.TPP_NAME, %2 FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD)%3 LEFT OUTER "
                 "JOIN USL U ON (U.USL_CD = %4) LEFT OUTER JOIN SIZEQTTY Sz ON (Sz.SIZE_ID = U.SIZE_ID_MAIN) LEFT OUTER "
                 "JOIN TYPEPAY Tp ON (Tp.TPP_CD = %1) LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID) "
                 "WHERE %5%6%7%8%9 GROUP BY 1, 2, 3, 4, 5, 6, 7")
          .arg(tpp,
               closed ? QStringLiteral("0 AS PRS_CNT, 0 AS VISMD_CNT, 0 AS PRSSL_CNT, COUNT(DISTINCT Ps.PRSSL_ID) AS "
                                       "PRSSL_CNT_CLOSED, 0 AS VISUSL_QTY_SM")
                      : QStringLiteral("COUNT(DISTINCT Vm.PRS_CD) AS PRS_CNT, COUNT(DISTINCT Vm.VISMD_CD) AS VISMD_CNT, "
                                       "%1 AS PRSSL_CNT, 0 AS PRSSL_CNT_CLOSED, SUM(Vu.VISUSL_CNT * Vu.VISUSL_QTY) AS "
                                       "VISUSL_QTY_SM")
                            .arg(inCase ? QStringLiteral("COUNT(DISTINCT Ps.PRSSL_ID)") : QStringLiteral("0")),
               inCase ? QStringLiteral(" INNER JOIN PERSSLUCH Ps ON (Ps.PRSSL_ID = Vu.PRSSL_ID)") : QString(),
               QStringLiteral("%1.USL_CD").arg(QLatin1String(src)),
               period + (inCase ? (closed ? QStringLiteral(" AND (Vu.PRSSL_CLOSED = 1)") : QString())
                                : QStringLiteral(" AND (Vu.PRSSL_ID IS NULL)")),
               doctIn(doctSetOn(isPrmTpPayChecked, tppIdSet), inCase ? "Ps.TPP_CD" : "Vu.TPP_CD", tppIdSet),
               doctRgnCond(isPrmRgnTpChecked, rgnTpIdSet, inCase ? "Ps.TPP_CD" : "Vu.TPP_CD",
                           inCase ? "Ps.PRSSL_DT_BEG" : "CAST(Vm.VIS_DT AS DATE)"),
               staff,
               isDataInReestr ? QStringLiteral(" AND (%1.OSSIDHD_ID IS NOT NULL)").arg(QLatin1String(src)) : QString());
    };
    // The merge on unit, payment kind, service and staff set (empty
    // matching empty); the visit count of every query row makes the total.
    std::map<std::tuple<QString, QString, QString, QString>, int> rows;
    qint64 total = 0;
    for (const auto& [inCase, closed] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
      BrindleEach(IBqryTmp, SqlText = query(inCase, closed), nullptr, [&](TIBQuery* q) {
        // Names are left out of the key although the statements group by them. Two query rows that
        // differ in a name alone meet in one report row, which keeps the texts of the later one.
        const auto key = std::make_tuple(BrindleText(q, "SIZE_NAME_SH"), BrindleText(q, "TPP_CD"),
                                         BrindleText(q, "USL_CD_JOIN"), BrindleText(q, "MDPRSSET_ID"));
        auto it = rows.find(key);
        if (it == rows.end()) {
          clDSSel->Append();
          // The counters start at 0 so that the additions below have a number to add to, whichever
          // of the three statements meets the key first.
          for (const char* f : {"PRS_CNT", "VISMD_CNT", "PRSSL_CNT", "PRSSL_CNT_CLOSED"}) BrindleSet(*clDSSel, f, 0);
          BrindleSet(*clDSSel, "VISUSL_QTY_SM", 0.0);
          clDSSel->Post();
          // The row just posted is the last one, so the record count is its record number. This
          // holds while no rows are deleted and no sort order is active.
          it = rows.emplace(key, clDSSel->RecordCount()).first;
        }
        // The cursor may stand on the row of another key, so the stored number has to be selected
        // before editing.
        clDSSel->SetRecNo(it->second);
        clDSSel->Edit();
        BrindleCopy(*clDSSel, q,
                    {"SIZE_NAME_SH", "TPP_CD", "USL_CD_JOIN", "USL_NAME_JOIN", "MDPRSSET_ID", "MDPRSSET_DESCR"});
        BrindleSet(*clDSSel, "TPP_DESCR",
                   QStringLiteral("%1, %2").arg(BrindleText(q, "TPP_CD"), BrindleText(q, "TPP_NAME")).left(40));
        for (const char* f : {"PRS_CNT", "VISMD_CNT", "PRSSL_CNT", "PRSSL_CNT_CLOSED"})
          BrindleSet(*clDSSel, f, clDSSel->FieldByName(QLatin1String(f))->AsInteger() +
                                      q->FieldByName(QLatin1String(f))->AsInteger());
        BrindleSet(*clDSSel, "VISUSL_QTY_SM", clDSSel->FieldByName(QStringLiteral("VISUSL_QTY_SM"))->AsFloat() +
                                                  q->FieldByName(QStringLiteral("VISUSL_QTY_SM"))->AsFloat());
        clDSSel->Post();
        // The closed statement returns 0 here and leaves the total unchanged. A visit whose
        // services fall into two groups is counted in both, so the total is the sum of the row
        // counts and not the number of different visits.
        total += q->FieldByName(QStringLiteral("VISMD_CNT"))->AsInteger();
      });
      indic.StepIt();
    }
    // Skips the division when no visits were found. As the total is the sum of the same VISMD_CNT
    // values, the shares add up to 100: counts of 3 and 1 give 75 and 25.
    if (total != 0)
      for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
        clDSSel->Edit();
        BrindleSet(*clDSSel, "VISMD_PERCENT",
                   clDSSel->FieldByName(QStringLiteral("VISMD_CNT"))->AsInteger() * 100.0 / double(total));
        clDSSel->Post();
      }
    indic.StepIt();
    // Sorting has to wait until here. An earlier index would reorder the rows and make the record
    // numbers kept in the map point to other rows.
    clDSSel->SetIndexFieldNames(QStringLiteral("MDPRSSET_DESCR;SIZE_NAME_SH;TPP_CD;USL_CD_JOIN"));
    clDSSel->First();
    RepTitle = QStringLiteral("Загрузка врача по поликлинике (разовые посещения и посещения входящие в ЗС) за период: %1 - %2")
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = doctLoadDescr(*AppProc, isPrmTpPayChecked, tppIdSet, isPrmRgnTpChecked, rgnTpIdSet, isPrmDoctChecked,
                                doctIdSet, isDataInReestr);
  });
}

// The period selects cases by their end date, and all services of a selected case count whatever
// the date of the visit. A case ended on 3 March brings its February visits into the March report
// in full. Cases without an end date do not pass BETWEEN and stay out.
TClientDataSet* TDtMdBrindle::OpenDoctLoadPoliklSluchDS(bool isPrmTpPayChecked, const QString& tppIdSet,
                                                        const QDate& dtBeg, const QDate& dtEnd, bool isPrmRgnTpChecked,
                                                        const QString& rgnTpIdSet, bool isPrmDoctChecked,
                                                        const QString& doctIdSet, bool isDataInReestr) {
  return RunBuilder(4, [&](TfrmIndic& indic) {
    // The sort order can be given at the definition, since rows here are only appended and are
    // never looked up by record number.
    BrindleDefine(*clDSSel,
                  {{"SIZE_NAME_SH", ftString, 16},
                   {"TPP_CD", ftSmallint, 0},
                   {"USL_CD_JOIN", ftString, 32},
                   {"USL_DESCR", ftString, 400},
                   {"MDPRSSET_ID", ftInteger, 0},
                   {"MDPRSSET_DESCR", ftString, 1024},
                   {"TPP_DESCR", ftString, 40},
                   {"VISUSL_QTY_SM", ftFloat, 0}},
                  QStringLiteral("MDPRSSET_DESCR;SIZE_NAME_SH;TPP_CD;USL_CD_JOIN"));
    // The payment kind comes from the case but the service from the visit row, so a case is split
    // by the services actually rendered in it. One grouped statement yields finished rows, and no
    // merge is needed.
    SqlText = QStringLiteral(
                  "SELECT Sz.SIZE_NAME_SH, Ps.TPP_CD, U.USL_CD_JOIN, U.USL_NAME_JOIN, Vm.MDPRSSET_ID, Ms.MDPRSSET_DESCR, "
                  "Tp.TPP_NAME, SUM(Vu.VISUSL_CNT * Vu.VISUSL_QTY) AS VISUSL_QTY_SM FROM PERSSLUCH Ps INNER JOIN VISITUSL "
                  "Vu ON (Vu.PRSSL_ID = Ps.PRSSL_ID) INNER JOIN VISITMED Vm ON (Vm.VISMD_CD = Vu.VISMD_CD) LEFT OUTER JOIN "
                  "USL U ON (U.USL_CD = Vu.USL_CD) LEFT OUTER JOIN SIZEQTTY Sz ON (Sz.SIZE_ID = U.SIZE_ID_MAIN) LEFT OUTER "
                  "JOIN TYPEPAY Tp ON (Tp.TPP_CD = Ps.TPP_CD) LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = "
                  "Vm.MDPRSSET_ID) WHERE (Ps.PRSSL_DT_END BETWEEN %1 AND %2)%3%4%5%6 GROUP BY 1, 2, 3, 4, 5, 6, 7")
                  .arg(BrindleDt(dtBeg), BrindleDt(dtEnd), doctIn(doctSetOn(isPrmTpPayChecked, tppIdSet), "Ps.TPP_CD", tppIdSet),
                       doctRgnCond(isPrmRgnTpChecked, rgnTpIdSet, "Ps.TPP_CD", "Ps.PRSSL_DT_BEG"),
                       BrindleStaffCond(doctSetOn(isPrmDoctChecked, doctIdSet), doctIdSet, "Vm.MDPRSSET_ID"),
                       isDataInReestr ? QStringLiteral(" AND (Ps.OSSIDHD_ID IS NOT NULL)") : QString());
    BrindleEach(IBqryTmp, SqlText, nullptr, [&](TIBQuery* q) {
      clDSSel->Append();
      BrindleCopy(*clDSSel, q,
                  {"SIZE_NAME_SH", "TPP_CD", "USL_CD_JOIN", "MDPRSSET_ID", "MDPRSSET_DESCR", "VISUSL_QTY_SM"});
      // Texts joined from two columns can outgrow their field, so this one is cut to the declared
      // 40 characters and USL_DESCR below to 400.
      BrindleSet(*clDSSel, "TPP_DESCR", QStringLiteral("%1, %2").arg(BrindleText(q, "TPP_CD"), BrindleText(q, "TPP_NAME")).left(40));
      BrindleSet(*clDSSel, "USL_DESCR",
                 QStringLiteral("%1, %2").arg(BrindleText(q, "USL_CD_JOIN"), BrindleText(q, "USL_NAME_JOIN")).left(400));
      clDSSel->Post();
    });
    indic.StepIt();
    clDSSel->First();
    RepTitle = QStringLiteral("Загрузка врача по поликлинике (ЗС) за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = doctLoadDescr(*AppProc, isPrmTpPayChecked, tppIdSet, isPrmRgnTpChecked, rgnTpIdSet, isPrmDoctChecked,
                                doctIdSet, isDataInReestr);
  });
}

// ---- the registry load -----------------------------------------------------

TClientDataSet* TDtMdBrindle::OpenDoctLoadOssidDS(int ossidHdIdBeg, int ossidHdIdEnd, bool isPrmTpPayChecked,
                                                  const QString& tppIdSet, bool isPrmRgnTpChecked,
                                                  const QString& rgnTpIdSet, bool prmOssidAccTpSetChecked,
                                                  const QString& ossidAccTpIdSet, const QString& doctIdSet, int lpuId) {
  // Four grouped statements run over the same registry rows with different case conditions, and
  // their results are appended without merging. A staff set and service can therefore appear in
  // several rows, some told apart by USL_COMMENT. Each pass takes one of the four steps.
  return RunBuilder(4, [&](TfrmIndic& indic) {
    BrindleDefine(*clDSSel,
                  {{"SIZE_NAME_SH", ftString, 16},   {"USL_CD_JOIN", ftString, 32},   {"USL_NAME_JOIN", ftString, 320},
                   {"USL_COMMENT", ftString, 80},    {"MDPRSSET_ID", ftInteger, 0},   {"MDPRSSET_DESCR", ftString, 1024},
                   {"PRS_CNT", ftInteger, 0},        {"PRSCS_CNT", ftInteger, 0},     {"USL_QTTY", ftBCD, 2},
                   {"USLPR_PRICE", ftBCD, 2},        {"PRSCS_PRICE", ftBCD, 2},       {"USL_SM", ftBCD, 2}},
                  QStringLiteral("MDPRSSET_ID"));
    // The staff filter applies whenever the set is not "-1".
    // The rows of the institution's header items.
    QString cond = QStringLiteral("(Hi.OSSIDHD_ID BETWEEN :HdBeg AND :HdEnd) AND (Hi.LPU_ID = :Lpu)") +
                   doctIn(doctSetOn(isPrmTpPayChecked, tppIdSet), "R.TPP_CD", tppIdSet) +
                   doctIn(doctSetOn(prmOssidAccTpSetChecked, ossidAccTpIdSet), "R.OSSIDACCTP_ID", ossidAccTpIdSet) +
                   BrindleStaffCond(doctSetOn(true, doctIdSet), doctIdSet, "R.MDPRSSET_ID");
    // The region is read from the registry row itself, not through the patient's policies as in
    // the polyclinic loads.
    if (doctSetOn(isPrmRgnTpChecked, rgnTpIdSet))
      cond += QStringLiteral(" AND EXISTS (SELECT 1 FROM REGION Rg WHERE (Rg.RGN_CD = R.RGN_CD) AND (Rg.RGNTP_CD IN (%1)))")
                  .arg(CsvToIdList(rgnTpIdSet));
    struct TPass {
      // A condition added with AND to the common filter. PRSSL_CLOSED tells the third pass from
      // the others: it looks for rows with 0, the rest for rows with 1.
      const char* Cond;
      // The column whose distinct values make PRSCS_CNT. COUNT skips Nulls, so the first pass,
      // which demands an empty PRSCS_CD and counts that very column, shows 0 cases.
      const char* Counted;
      const char* Comment;
    };
    // Pass 3: the cases a visit service of another staff set closed (tested once a row).
    const TPass passes[] = {
        {"(R.PRSSL_CLOSED = 1) AND (R.PRSSL_ID IS NULL) AND (R.PRSCS_CD IS NULL) AND (R.VISMD_CD IS NOT NULL)",
         "R.PRSCS_CD", ""},
        {"(R.PRSSL_CLOSED = 1) AND (R.PRSSL_ID IS NOT NULL)", "R.PRSSL_ID", "(Закрыл самостоятельно)"},
        {"(R.PRSSL_CLOSED = 0) AND (R.PRSSL_ID IS NOT NULL) AND EXISTS (SELECT 1 FROM VISITUSL Vc INNER JOIN VISITMED Vmc "
         "ON (Vmc.VISMD_CD = Vc.VISMD_CD) WHERE (Vc.PRSSL_ID = R.PRSSL_ID) AND (Vc.PRSSL_CLOSED = 1) AND "
         "(Vmc.MDPRSSET_ID <> R.MDPRSSET_ID))",
         "R.PRSSL_ID", "(Только принимал участие)"},
        {"(R.PRSSL_CLOSED = 1) AND (R.PRSCS_CD IS NOT NULL)", "R.PRSCS_CD", ""}};
    for (const TPass& p : passes) {
      // USL_SM is quantity × service price plus the case price, for each registry row. Quantity 2
      // at 150.00 with a case price of 40.00 gives 340.00; with an empty quantity COALESCE leaves
      // 40.00, where a bare Null would drop the row from the sum. Both prices are grouped on, so a
      // change of price starts a new report row.
      SqlText = QStringLiteral(
                    "SELECT Sz.SIZE_NAME_SH, U.USL_CD_JOIN, U.USL_NAME_JOIN, R.MDPRSSET_ID, Ms.MDPRSSET_DESCR, "
                    "R.USLPR_PRICE, R.PRSCS_PRICE, COUNT(DISTINCT R.PRS_CD) AS PRS_CNT, COUNT(DISTINCT %1) AS PRSCS_CNT, "
                    "SUM(R.VISUSL_QTY) AS USL_QTTY, SUM(COALESCE(R.VISUSL_QTY, 0) * COALESCE(R.USLPR_PRICE, 0) + "
                    "COALESCE(R.PRSCS_PRICE, 0)) AS USL_SM FROM REESTR R INNER JOIN OSSIDHDITM Hi ON "
                    "(Hi.OSSIDHDITM_ID = R.OSSIDHDITM_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) LEFT OUTER JOIN SIZEQTTY Sz ON (Sz.SIZE_ID = U.SIZE_ID_MAIN) LEFT OUTER JOIN "
                    "MEDPERSSET Ms ON (Ms.MDPRSSET_ID = R.MDPRSSET_ID) WHERE %2 AND %3 GROUP BY 1, 2, 3, 4, 5, 6, 7")
                    .arg(QLatin1String(p.Counted), cond, QLatin1String(p.Cond));
      BrindleEach(
          IBqryTmp, SqlText, [&](TIBQuery* q) { doctBindHd(q, ossidHdIdBeg, ossidHdIdEnd, lpuId); },
          [&](TIBQuery* q) {
            clDSSel->Append();
            BrindleCopy(*clDSSel, q,
                        {"SIZE_NAME_SH", "USL_CD_JOIN", "USL_NAME_JOIN", "MDPRSSET_ID", "MDPRSSET_DESCR", "PRS_CNT",
                         "PRSCS_CNT", "USL_QTTY", "USLPR_PRICE", "PRSCS_PRICE", "USL_SM"});
            BrindleSet(*clDSSel, "USL_COMMENT", QString::fromUtf8(p.Comment));
            clDSSel->Post();
          });
      indic.StepIt();
    }
    clDSSel->First();
    auto d = [this](bool on, quint8 kind, const QString& ids) {
      QString t = QStringLiteral("Не задано");
      if (on) AppProc->GetFilterPrmDescr(kind, ids, t);
      return t;
    };
    // The period is shown from the header ids themselves, so no header dates have to be read for
    // this report.
    RepTitle = QStringLiteral("Загрузка врача под данным реестра за период: %1 - %2").arg(doctYm(ossidHdIdBeg), doctYm(ossidHdIdEnd));
    RepPrmDescr = QStringLiteral("Вид оплаты: %1; Вид регион: %2; Вид счета: %3")
                      .arg(d(isPrmTpPayChecked, 43, tppIdSet), d(isPrmRgnTpChecked, 37, rgnTpIdSet),
                           d(prmOssidAccTpSetChecked, 34, ossidAccTpIdSet));
  });
}

// ---- the pay coefficients ----------------------------------------------------

void TDtMdBrindle::ReadDoctUslCf(const QDate& date) {
  // The result is built aside and replaces DoctUslCf at the end, also after a failed query.
  // Coefficients of an earlier date thus cannot be taken for those of this one. A standard
  // exception is not passed on but kept as text, and the caller learns of it from GetDoctUslCf.
  auto cf = std::make_shared<TBrindleDoctUslCf>();
  cf->Date = date;
  // ROW_NUMBER counts each pair's rows from the newest date down, and RN = 1 keeps the newest.
  // With rows of 1 January and 1 March, the date 15 February picks January; 1 March itself picks
  // March.
  try {
    // The latest row of each doctor and service not after the date.
    BrindleEach(IBqryTmpDet,
                QStringLiteral("SELECT DOCT_ID, USL_ID, DOCTUSLCF_SLRY, DOCTUSLCF_PREM, DOCTUSLCF_MDCM, DOCTUSLCF_DIR, "
                               "DOCTUSLCF_SLRY_ABS FROM (SELECT C.*, ROW_NUMBER() OVER (PARTITION BY C.DOCT_ID, C.USL_ID "
                               "ORDER BY C.DOCTUSLCF_DT DESC) AS RN FROM DOCTUSLCF C WHERE C.DOCTUSLCF_DT <= :Dt) WHERE RN = 1"),
                [&](TIBQuery* q) { q->ParamByName(QStringLiteral("Dt")).SetAsDate(date); },
                [&](TIBQuery* q) {
                  QVariantList v;
                  for (const char* c : cDoctCfCols) v << q->FieldByName(QLatin1String(c))->Value();
                  // The key is read by position, so DOCT_ID and USL_ID must stay the first two
                  // columns of the statement.
                  cf->Cf[{q->Field(0)->AsInteger(), q->Field(1)->AsInteger()}] = v;
                });
    cf->Read = true;
  } catch (const std::exception& e) {
    cf->Error = ExceptionMessage(e);
  }
  DoctUslCf = cf;
}

// False means that no usable set of coefficients is loaded, and errMsg tells why. A missing pair
// is not an error: the result is true with five Nulls. After true, cf holds five entries, so
// callers may index it without a size test.
bool TDtMdBrindle::GetDoctUslCf(int doctId, int uslId, QVariantList& cf, QString& errMsg) {
  cf.clear();
  errMsg.clear();
  if (!DoctUslCf || !DoctUslCf->Read) {
    errMsg = DoctUslCf ? DoctUslCf->Error : QStringLiteral("Коэффициенты оплаты труда не прочитаны");
    return false;
  }
  const auto it = DoctUslCf->Cf.find({doctId, uslId});
  if (it != DoctUslCf->Cf.end())
    cf = it->second;
  else
    for (int i = 0; i < 5; ++i) cf << VarNull();
  return true;
}

// ---- the pay act -------------------------------------------------------------

namespace {
// The begin (end) date of the header item of a registry id, of the
// institution when lpuId >= 0; the zero date without one.
QDate doctHdDate(TIBQuery* q, int hdId, bool end, int lpuId) {
  // 30 December 1899 is day zero of TDateTime. It remains when no header item is found, and also
  // when the first item has an empty date, since later items are not tried.
  QDate d(1899, 12, 30);
  BrindleEach(q,
              QStringLiteral("SELECT FIRST 1 %1 FROM OSSIDHDITM WHERE (OSSIDHD_ID = :Hd)%2 ORDER BY OSSIDHDITM_ID")
                  .arg(end ? QStringLiteral("OSSIDHDITM_DT_END") : QStringLiteral("OSSIDHDITM_DT_BEG"),
                       lpuId >= 0 ? QStringLiteral(" AND (LPU_ID = %1)").arg(lpuId) : QString()),
              [&](TIBQuery* r) { r->ParamByName(QStringLiteral("Hd")).SetAsInteger(hdId); },
              [&](TIBQuery* r) {
                if (!r->Field(0)->IsNull()) d = r->Field(0)->AsDate();
              });
  return d;
}
}  // namespace

namespace {
// The four passes of the pay act: the staff set joined, the education kind
// of the members' specialty, the kind of work.
const struct {
  // The registry column joined to the staff set members: the set itself in the first two passes,
  // the directing set in the last two. The order of the rows matters, because OpenDoctSalaryDS
  // tells the two kinds of work apart by pass number.
  const char* SetCol;
  // Compared with the specialty of each member, so a set with members of both kinds contributes to
  // both passes, each time with its own members.
  int EdctnTp;
  const char* RepType;
} cDoctSalaryPasses[] = {{"R.MDPRSSET_ID", 1, "Оказание услуги"},
                         {"R.MDPRSSET_ID", 2, "Оказание услуги"},
                         {"R.MDPRSSET_ID_DIR", 1, "Назначение на услугу"},
                         {"R.MDPRSSET_ID_DIR", 2, "Назначение на услугу"}};
}  // namespace

// The pass must lie between 0 and 3, as it indexes the table unchecked. The joins go from the set
// to its members, their specialties and doctors, so one registry row comes back once per matching
// member with its full sum: a service of 100.00 with two such members gives 100.00 to each. Rows
// without a contract, payment kind or service record are kept by the outer joins.
QString TDtMdBrindle::DoctSalaryPassSql(int pass, const QString& doctIdSet) {
  const auto& p = cDoctSalaryPasses[pass];
  const bool staff = doctIdSet.trimmed() != QLatin1String("-1");
  return QStringLiteral(
             "SELECT D.DOCT_ID, D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, Msp.MDSPC_CD_V021, "
             "Msp.MDSPC_NAME, Msp.MDEDCTNTP_ID, Cn.CNTRCTTP_ID, R.TPP_CD, Tp.TPP_NAME, R.USL_ID_OSSID, U.USL_CDE, "
             "U.USL_NAME, R.USLPR_PRICE, R.VISUSL_QTY, R.USL_SM, R.OSSIDACCTP_ID FROM REESTR R INNER JOIN "
             "OSSIDHDITM Hi ON (Hi.OSSIDHDITM_ID = R.OSSIDHDITM_ID) INNER JOIN MEDPERSSETITM Mpi ON "
             "(Mpi.MDPRSSET_ID = %1) INNER JOIN DOCTSPEC Dsp ON (Dsp.DOCTSPC_ID = Mpi.DOCTSPC_ID) INNER JOIN "
             "MEDSPEC Msp ON (Msp.MDSPC_ID = Dsp.MDSPC_ID) INNER JOIN DOCT D ON (D.DOCT_ID = Dsp.DOCT_ID) LEFT "
             "OUTER JOIN CONTRACT Cn ON (Cn.CNTRCT_ID = R.CNTRCT_ID) LEFT OUTER JOIN TYPEPAY Tp ON (Tp.TPP_CD = "
             "R.TPP_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) WHERE (Hi.OSSIDHD_ID BETWEEN :HdBeg "
             "AND :HdEnd) AND (Hi.LPU_ID = :Lpu) AND (Msp.MDEDCTNTP_ID = %2)%3 ORDER BY D.DOCT_ID, Cn.CNTRCTTP_ID, "
             "R.TPP_CD, U.USL_CDE, R.USLPR_PRICE")
      .arg(QLatin1String(p.SetCol))
      .arg(p.EdctnTp)
      .arg(staff ? QStringLiteral(" AND (D.DOCT_ID IN (%1))").arg(CsvToIdList(doctIdSet)) : QString());
}

// Registry rows are first gathered into lines holding integer sums, while a dataset row with the
// descriptive fields is appended for each new line. The pay is calculated in a second walk over
// the lines, because it depends on the complete sums of services and returns.
TClientDataSet* TDtMdBrindle::OpenDoctSalaryDS(int ossidHdIdBeg, int ossidHdIdEnd, const QString& doctIdSet, int lpuId) {
  return RunBuilder(6, [&](TfrmIndic& indic) {
    BrindleDefine(*clDSSel,
                  {{"MDEDCTNTP_ID", ftSmallint, 0},    {"MDEDCTNTP_NAME", ftString, 40}, {"DOCT_ID", ftInteger, 0},
                   {"DOCT_CD", ftString, 8},           {"DOCT_DESCR", ftString, 120},    {"MDSPC_CD_V021", ftSmallint, 0},
                   {"MDSPC_NAME", ftString, 64},       {"CNTRCTTP_ID", ftSmallint, 0},   {"CNTRCTTP_NAME", ftString, 40},
                   {"REP_TYPE", ftString, 32},         {"TPP_CD", ftSmallint, 0},        {"TPP_NAME", ftString, 128},
                   {"USL_CD", ftInteger, 0},          {"USL_CDE", ftString, 15},        {"USL_DESCR", ftString, 240},
                   {"DCTUSLCF_SLRY", ftBCD, 4},        {"DCTUSLCF_PREM", ftBCD, 4},      {"DCTUSLCF_MDCM", ftBCD, 4},
                   {"DCTUSLCF_DIR", ftBCD, 4},         {"DCTUSLCF_SLRY_ABS", ftBCD, 4},  {"USLPR_PRICE", ftBCD, 2},
                   {"SUM_QTY", ftBCD, 2},              {"SUM_USL", ftBCD, 2},            {"SUM_RETURN", ftBCD, 2},
                   {"SUM_REALIZ", ftBCD, 2},           {"SUM_SLRY", ftBCD, 2},           {"SUM_PREM", ftBCD, 2},
                   {"SUM_DIR", ftBCD, 2},              {"SUM_MDCM", ftBCD, 2},           {"SUM_DOCT", ftBCD, 2}},
                  QString());
    // The dates come from the header items of this institution: the start from the first registry
    // id, the end from the last. Besides the title, the start date also decides the coefficients.
    const QDate dtBeg = doctHdDate(IBqryTmpDet, ossidHdIdBeg, false, lpuId);
    const QDate dtEnd = doctHdDate(IBqryTmpDet, ossidHdIdEnd, true, lpuId);
    // One set of coefficients, valid on the first day, serves the whole range, even if newer ones
    // begin within it. A failed read does not stop the report here; it is thrown when the first
    // line asks for its values.
    ReadDoctUslCf(dtBeg);
    indic.StepIt();
    // Names of the two lookup tables.
    TStringList cntrctTps(true);
    // Without the lookup module the list stays empty and the contract kind names come out blank;
    // the report itself still runs.
    if (gDtMdLookup) gDtMdLookup->FillCntrctTpList(cntrctTps);
    // Ids are compared as text, so the numeric types of the two variants need not agree. A Null
    // id, or one not in the list, gives an empty name.
    auto cntrctTpName = [&](const QVariant& id) {
      for (int i = 0; i < cntrctTps.Count(); ++i)
        if (auto* cd = dynamic_cast<TCdVar*>(cntrctTps.Objects(i)); cd && !VarIsNull(id) && VarToStr(cd->Value) == VarToStr(id))
          return cntrctTps.Strings(i);
      return QString();
    };
    // One line per doctor, education kind, kind of work, contract kind,
    // payment kind, service and price; sums in hundredths.
    struct TLine {
      // The one-based number of the line's row in clDSSel. It stays valid because the rows remain
      // in the order of appending until the index is set at the end.
      int Row;
      QVariantList Cf;
      // Quantity and money are both in hundredths, so 3 services are held as 300. Integers keep
      // the additions exact over many rows.
      qint64 Qty = 0, Usl = 0, Ret = 0, Mdcm = 0;
    };
    // The price enters the key as a scaled integer, which avoids comparing doubles. A Null price
    // scales to 0 and so shares a line with a price of zero.
    std::map<std::tuple<int, int, int, QString, QString, QString, qint64>, TLine> lines;
    // The lines in order of appending. The pointers remain valid while the map grows, because
    // inserting into a std::map does not move its elements.
    std::vector<TLine*> order;
    int passNmb = 0;
    for (const auto& p : cDoctSalaryPasses) {
      // The number is raised as the statement is built, so while its rows are read passNmb is
      // already 1 to 4. The test passNmb > 2 in the key therefore marks the last two table
      // entries.
      SqlText = DoctSalaryPassSql(passNmb++, doctIdSet);
      int n = 0;
      BrindleEach(
          IBqryTmp, SqlText,
          [&](TIBQuery* q) {
            doctBindHd(q, ossidHdIdBeg, ossidHdIdEnd, lpuId);
          },
          [&](TIBQuery* q) {
            // Testing for a cancel at each row would cost too much event processing, so it happens
            // at rows 2000, 4000 and so on, and once more after the pass.
            if (++n % cDoctRowBlock == 0) doctCheckCancel(indic);
            const int doct = q->Field(0)->AsInteger();
            const QVariant price = q->FieldByName(QStringLiteral("USLPR_PRICE"))->Value();
            const auto key = std::make_tuple(doct, p.EdctnTp, passNmb > 2 ? 1 : 0, BrindleText(q, "CNTRCTTP_ID"),
                                             BrindleText(q, "TPP_CD"), BrindleText(q, "USL_CDE"), doctScaled(price, 2));
            auto it = lines.find(key);
            // The first registry row of a key fixes the coefficients and the descriptive fields of
            // the line. Later rows add to the sums and may set the price.
            if (it == lines.end()) {
              const int usl = q->FieldByName(QStringLiteral("USL_ID_OSSID"))->AsInteger();
              // The size is taken before the line joins the order, so the first line gets row 1.
              // Each line must go with exactly one Append for the numbers to match.
              TLine line{int(order.size()) + 1, {}};
              QString err;
              // Comes before the line is stored and its row appended, so a failure leaves no line
              // without coefficients.
              if (!GetDoctUslCf(doct, usl, line.Cf, err)) throw Exception(err);
              it = lines.emplace(key, line).first;
              order.push_back(&it->second);
              clDSSel->Append();
              QString edctn;
              if (gDtMdLookup)
                gDtMdLookup->GetMdEdctnTpName(q->FieldByName(QStringLiteral("MDEDCTNTP_ID"))->Value(), edctn);
              BrindleSet(*clDSSel, "MDEDCTNTP_ID", q->FieldByName(QStringLiteral("MDEDCTNTP_ID"))->Value());
              BrindleSet(*clDSSel, "MDEDCTNTP_NAME", edctn.left(40));
              BrindleCopy(*clDSSel, q,
                          {"DOCT_ID", "DOCT_CD", "MDSPC_CD_V021", "MDSPC_NAME", "CNTRCTTP_ID", "TPP_CD", "TPP_NAME",
                           "USL_CDE"});
              BrindleSet(*clDSSel, "DOCT_DESCR",
                         QStringLiteral("%1 %2 %3")
                             .arg(BrindleText(q, "DOCT_SURNAME"), BrindleText(q, "DOCT_NAME"), BrindleText(q, "DOCT_PATRONYMIC"))
                             .left(120));
              BrindleSet(*clDSSel, "CNTRCTTP_NAME", cntrctTpName(q->FieldByName(QStringLiteral("CNTRCTTP_ID"))->Value()).left(40));
              BrindleSet(*clDSSel, "REP_TYPE", QString::fromUtf8(p.RepType));
              BrindleSet(*clDSSel, "USL_CD", usl);
              BrindleSet(*clDSSel, "USL_DESCR", BrindleText(q, "USL_NAME").left(240));
              // Cutting ten characters and adding the new prefix turns DOCTUSLCF_SLRY_ABS into
              // DCTUSLCF_SLRY_ABS. Nulls are written as they are, so a missing coefficient stays
              // distinct from zero in the report.
              for (int i = 0; i < 5; ++i)
                BrindleSet(*clDSSel, ("DCTUSLCF_" + QByteArray(cDoctCfCols[i]).mid(10)).constData(), line.Cf[i]);
              clDSSel->Post();
            }
            TLine& l = it->second;
            // A Null account kind becomes -1, so that it is not read as kind 0. Kinds other than 0
            // and 1 add to no sum, though their row may already have opened a line.
            const int accTp = q->FieldByName(QStringLiteral("OSSIDACCTP_ID"))->IsNull()
                                  ? -1
                                  : q->FieldByName(QStringLiteral("OSSIDACCTP_ID"))->AsInteger();
            const qint64 sm = doctScaled(q->FieldByName(QStringLiteral("USL_SM"))->Value(), 2);
            if (accTp == 0) {
              // The price is shown only when a row of kind 0 supplies it. A line made up of
              // returns alone keeps an empty price, although its price is part of the key.
              if (!VarIsNull(price)) {
                clDSSel->SetRecNo(l.Row);
                clDSSel->Edit();
                BrindleSet(*clDSSel, "USLPR_PRICE", price);
                clDSSel->Post();
              }
              l.Qty += doctScaled(q->FieldByName(QStringLiteral("VISUSL_QTY"))->Value(), 2);
              l.Usl += sm;
            } else if (accTp == 1) {
              l.Ret += sm;
              // Index 2 is the share of a returned sum that is kept. It is applied and rounded for
              // each returned row: 200.00 at 0.25 adds 50.00.
              l.Mdcm += doctTimes(sm, doctScaled(l.Cf[2], 4));
            }
          });
      doctCheckCancel(indic);
      indic.StepIt();
    }
    // The sums of every line.
    for (TLine* l : order) {
      doctCheckCancel(indic);
      const qint64 slry = doctScaled(l->Cf[0], 4), prem = doctScaled(l->Cf[1], 4), mdcm = doctScaled(l->Cf[2], 4),
                   dir = doctScaled(l->Cf[3], 4), abs = doctScaled(l->Cf[4], 4);
      // Services less returns, plus the kept share of the returns. With services 1000.00, returns
      // 200.00 and a share of 0.25 this is 1000.00 - 200.00 + 50.00 = 850.00.
      const qint64 realiz = l->Usl - l->Ret + doctTimes(l->Ret, mdcm);
      // A Null first coefficient, not a zero one, switches to the absolute rate per unit: quantity
      // 3.00 at 150.00 is 300 × 1500000 / 10000 = 45000, or 450.00. With 0.3 and the 850.00 above
      // it is 255.00. With no coefficients at all the rate is 0 and so is the pay.
      const qint64 sumSlry = VarIsNull(l->Cf[0]) ? doctTimes(l->Qty, abs) : doctTimes(realiz, slry);
      const qint64 sumPrem = doctTimes(realiz, prem), sumDir = doctTimes(realiz, dir);
      clDSSel->SetRecNo(l->Row);
      clDSSel->Edit();
      // SUM_DOCT adds three parts: 255.00, with 85.00 at 0.1 and 42.50 at 0.05, makes 382.50.
      // SUM_MDCM is shown but not added, as the kept share is already within SUM_REALIZ. The
      // quantity can pass through BrindleMoney because it is in hundredths too.
      const std::pair<const char*, qint64> sums[] = {{"SUM_QTY", l->Qty},       {"SUM_USL", l->Usl},
                                                     {"SUM_RETURN", l->Ret},     {"SUM_MDCM", l->Mdcm},
                                                     {"SUM_REALIZ", realiz},     {"SUM_SLRY", sumSlry},
                                                     {"SUM_PREM", sumPrem},      {"SUM_DIR", sumDir},
                                                     {"SUM_DOCT", sumSlry + sumPrem + sumDir}};
      for (const auto& [f, v] : sums) BrindleSet(*clDSSel, f, BrindleMoney(v));
      clDSSel->Post();
    }
    // Set only after the last use of the stored row numbers, which an active sort order would make
    // invalid.
    clDSSel->SetIndexFieldNames(QStringLiteral("DOCT_ID;REP_TYPE;CNTRCTTP_ID;TPP_CD;USL_CDE;USLPR_PRICE"));
    clDSSel->First();
    indic.StepIt();
    RepTitle = QStringLiteral("Акт выполненных медицинских услуг по оплате труда\rза период: %1 - %2")
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
  }, TBuilderText::Prepare, TIndicCancel::Polls);
}

// Rows of REESTR are summed by staff set and service. The members are counted in a subquery
// instead of being joined, so a service of a set of three enters the sum once and not three times.
TClientDataSet* TDtMdBrindle::OpenDoctSalaryDubleDS(int ossidHdIdBeg, int ossidHdIdEnd, int lpuId) {
  return RunBuilder(4, [&](TfrmIndic& indic) {
    BrindleDefine(*clDSSel,
                  {{"MDPRSSET_ID", ftInteger, 0},
                   {"MDPRSSET_DESCR", ftString, 1024},
                   {"USL_CDE", ftString, 15},
                   {"USL_NAME", ftString, 128},
                   {"SUM_USL", ftBCD, 2}},
                  QStringLiteral("MDPRSSET_DESCR"));
    // With -1 the dates come from the lowest header item of the registry id, whatever its
    // institution. They feed the title; the rows are still limited to the institution by :Lpu.
    const QDate dtBeg = doctHdDate(IBqryTmpDet, ossidHdIdBeg, false, -1);
    const QDate dtEnd = doctHdDate(IBqryTmpDet, ossidHdIdEnd, true, -1);
    // Each row once per set and service, where the set has members of more
    // than one distinct specialty.
    SqlText = QStringLiteral(
        "SELECT R.MDPRSSET_ID, Ms.MDPRSSET_DESCR, U.USL_CDE, U.USL_NAME, SUM(R.USL_SM) AS SUM_USL FROM REESTR R INNER JOIN "
        "OSSIDHDITM Hi ON (Hi.OSSIDHDITM_ID = R.OSSIDHDITM_ID) INNER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = "
        "R.MDPRSSET_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) WHERE (Hi.OSSIDHD_ID BETWEEN :HdBeg AND "
        ":HdEnd) AND (Hi.LPU_ID = :Lpu) AND ((SELECT COUNT(DISTINCT Mpi.DOCTSPC_ID) FROM MEDPERSSETITM Mpi WHERE Mpi.MDPRSSET_ID = "
        "R.MDPRSSET_ID) > 1) GROUP BY 1, 2, 3, 4");
    // The length 128 matches the USL_NAME field declared above; change the two together.
    doctUslRows(*clDSSel, IBqryTmp, SqlText, ossidHdIdBeg, ossidHdIdEnd, lpuId,
                {"MDPRSSET_ID", "MDPRSSET_DESCR", "USL_CDE", "SUM_USL"}, 128);
    indic.StepIt();
    clDSSel->First();
    RepTitle = QStringLiteral("Стоимость совместно оказанных услуг\rза период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}

// Lists single registry rows without grouping, so two equal returns on one day give two lines.
// Returns are the rows of account kind 1, the same mark the pay act uses for its returned sums.
TClientDataSet* TDtMdBrindle::OpenDoctUslLstCorrDS(int ossidHdIdBeg, int ossidHdIdEnd, int lpuId) {
  return RunBuilder(4, [&](TfrmIndic& indic) {
    BrindleDefine(*clDSSel,
                  {{"VIS_DT", ftDateTime, 0},
                   {"MDPRSSET_ID", ftInteger, 0},
                   {"MDPRSSET_DESCR", ftString, 1024},
                   {"USL_CDE", ftString, 15},
                   {"USL_NAME", ftString, 160},
                   {"USL_SM", ftBCD, 2}},
                  QStringLiteral("VIS_DT;USL_CDE;MDPRSSET_DESCR"));
    const QDate dtBeg = doctHdDate(IBqryTmpDet, ossidHdIdBeg, false, -1);
    const QDate dtEnd = doctHdDate(IBqryTmpDet, ossidHdIdEnd, true, -1);
    SqlText = QStringLiteral(
        "SELECT R.VIS_DT, R.MDPRSSET_ID, Ms.MDPRSSET_DESCR, U.USL_CDE, U.USL_NAME, R.USL_SM FROM REESTR R INNER JOIN "
        "OSSIDHDITM Hi ON (Hi.OSSIDHDITM_ID = R.OSSIDHDITM_ID) LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = "
        "R.MDPRSSET_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) WHERE (Hi.OSSIDHD_ID BETWEEN :HdBeg AND "
        ":HdEnd) AND (Hi.LPU_ID = :Lpu) AND (R.OSSIDACCTP_ID = 1)");
    // The staff set and the service are outer joined, so a return with no matching record there is
    // still listed, with blank texts.
    doctUslRows(*clDSSel, IBqryTmp, SqlText, ossidHdIdBeg, ossidHdIdEnd, lpuId,
                {"VIS_DT", "MDPRSSET_ID", "MDPRSSET_DESCR", "USL_CDE", "USL_SM"}, 160);
    indic.StepIt();
    clDSSel->First();
    RepTitle = QStringLiteral("Список услуг по возвратам за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}
