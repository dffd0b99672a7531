// The contract reports of the report data module: the contracts concluded in
// a period and those running on a date; the services rendered under
// contracts by performing and by referring staff set and for one patient;
// the services of paid annexes weighted by the paid share. Sums are
// computed as decimals (in the statements, or in hundredths).
#include "DMBrindle.h"
#include "DMBrindleRows.h"

#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QHash>
#include <map>
#include <tuple>

namespace {

// The duration filter on CONTRACT Cntrct: 1 long-term, 2 short-term.
QString cntrctDurationCond(bool on, int id) { return BrindleCntrctDurationCond(on, id); }
// "Долгосрочные", "Краткосрочные" or "Не задано".
QString cntrctDurationText(bool on, int id) {
  // The ids are the ones the duration condition filters by, so the text and the condition have to
  // change together. With the filter off the id is ignored: id 1 then also gives "Не задано".
  if (on && id == 1) return QStringLiteral("Долгосрочные");
  if (on && id == 2) return QStringLiteral("Краткосрочные");
  return QStringLiteral("Не задано");
}
bool cntrctStaffOn(bool on, const QString& ids) {
  // The filter counts as on only when it is ticked and the set holds something other than -1 or
  // blanks. In the two reports that use this test, an id list is thus built only from a set with
  // content.
  return on && ids.trimmed() != QLatin1String("-1") && !ids.trimmed().isEmpty();
}

// The residence address columns as result fields.
std::vector<TBrindleField> cntrctAddrFields() {
  // Ten fields with the suffix _PLC, the same suffix that the queries pass to BrindleAddrCols.
  // Together with the six personal columns they are the 16 patient columns in the count of grouped
  // positions below.
  return {{"ADDR_ID_PLC", ftInteger, 0},      {"STRT_ID_PLC", ftInteger, 0},     {"PRS_ADDR_PLC", ftString, 240},
          {"PRS_HS_NMB_PLC", ftSmallint, 0},  {"PRS_HS_LIT_PLC", ftString, 1},   {"PRS_CRPS_NMB_PLC", ftSmallint, 0},
          {"PRS_CRPS_LIT_PLC", ftString, 1},  {"PRS_STRN_NMB_PLC", ftSmallint, 0}, {"PRS_STRN_LIT_PLC", ftString, 1},
          {"PRS_KV_PLC", ftString, 8}};
}
// The fields of the service reports, in the order of the result; without
// the patient columns for the patient's own report.
std::vector<TBrindleField> cntrctUslFields(bool withPatient) {
  // Gives 30 fields with the patient and 12 without. The order differs from that of the select
  // lists, where the patient columns stand together right after the contract. Query columns and
  // fields therefore belong together by name, and an alias changed in a statement has to be
  // changed here too.
  std::vector<TBrindleField> f = {{"CNTRCT_ID", ftInteger, 0}, {"CNTRCT_NMB", ftInteger, 0},
                                  {"CNTRCT_DT_BEG", ftDateTime, 0}, {"CNTRCT_DT_END", ftDateTime, 0}};
  if (withPatient) f.push_back({"PRS_CD", ftInteger, 0});
  for (const TBrindleField& x : std::vector<TBrindleField>{{"CNTRCTANNX_NMB", ftSmallint, 0},
                                                           {"USL_ID", ftInteger, 0},
                                                           {"CNTRCTITM_PRICE", ftBCD, 2},
                                                           {"USL_CDE", ftString, 16},
                                                           {"USL_NAME", ftString, 240}})
    f.push_back(x);
  if (withPatient) {
    for (const TBrindleField& x : std::vector<TBrindleField>{{"PRS_SURNAME", ftString, 40},
                                                             {"PRS_NAME", ftString, 40},
                                                             {"PRS_PATRONYMIC", ftString, 40},
                                                             {"PRS_SEX", ftString, 1},
                                                             {"PRS_DT_BITH", ftDateTime, 0}})
      f.push_back(x);
    for (const TBrindleField& x : cntrctAddrFields()) f.push_back(x);
  }
  f.push_back({"MDPRSSET_DESCR", ftString, 1024});
  if (withPatient) {
    // These two texts are in no statement of the service reports. They are created empty here and
    // filled by BrindleSetPrsTexts once the rows are in.
    f.push_back({"PRS_DESCR", ftString, 128});
    f.push_back({"PRS_ADDR_DESCR_PLC", ftString, 240});
  }
  f.push_back({"C_VISUSL_QTTY_SM", ftBCD, 2});
  f.push_back({"C_CNTRCTITM_SM_CR", ftBCD, 2});
  return f;
}

// The patient columns of a service query (names by the join H).
QString cntrctPrsCols() {
  // Usable only in a statement that joins PERSON under the alias Prs and GET_PERSHIST under the
  // alias H. The statement chooses the date of the history, and with it which surname of the
  // patient is shown.
  return QStringLiteral("Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, ") +
         BrindleAddrCols("_PLC");
}

// A statement whose first cols are grouped and whose two last are sums,
// grouped by every non-summed column by position.
QString cntrctGrouped(const QString& sql, int groupedCols) {
  // Appends the positions from 1 to groupedCols; 3 gives " GROUP BY 1, 2, 3". The statement passed
  // in must therefore end with its WHERE clause, have its sums after the grouped columns, and get
  // any ORDER BY only after this call.
  QStringList pos;
  for (int i = 1; i <= groupedCols; ++i) pos << QString::number(i);
  return sql + QStringLiteral(" GROUP BY ") + pos.join(QStringLiteral(", "));
}

}  // namespace

// ---- contract lists ------------------------------------------------------

TClientDataSet* TDtMdBrindle::OpenCntrctLstDS(int lpuId, bool isPrmDoctChecked, const QString& doctIdSet,
                                              const QDate& dtBeg, const QDate& dtEnd, bool isPrmCntrctDurationChecked,
                                              int cntrctDurationId) {
  // Lists the contracts that begin in the period. The statement delivers the sums ready, and a
  // loop over the loaded rows adds the patient, address and doctor texts, which are put together
  // from several columns.
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // The doctor is reached by an outer join from the contract, but the condition stands in WHERE.
    // With the filter on, contracts without a specialist are therefore left out; with it off they
    // are listed.
    const QString staff = isPrmDoctChecked && doctIdSet.trimmed() != QLatin1String("-1")
                              ? QStringLiteral(" AND (DoctSpc.DOCT_ID IN (%1))").arg(CsvToIdList(doctIdSet))
                              : QString();
    // The C_ columns treat a missing sum as 0. With CNTRCT_SM 1000, CNTRCT_SM_CR 300,
    // CNTRCT_SM_CR_ADD 50 and CNTRCT_SM_DB 600, C_CNTRCT_SM_CR is 350, C_CNTRCT_SM_CR_DIFF 650 and
    // C_CNTRCT_SM_DB_DIFF 400. The three typed NULLs create the text fields with their widths for
    // the loop below. The arg calls fill the markers upwards: %1 to %3, then %4, then %5 and %6.
    OpenSel(QStringLiteral(
                "SELECT Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, Prs.PRS_CD, "
                "Cntrct.CNTRCT_SM, Cntrct.CNTRCT_SM_CR, Cntrct.CNTRCT_SM_CR_ADD, Cntrct.CNTRCT_SM_DB, Cntrct.CNTRCT_NOTE, "
                "UsGr.USER_DESCR, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, %1, "
                "Dct.DOCT_CD, Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC, Pk.PKND_NAME, "
                "CAST(COALESCE(Cntrct.CNTRCT_SM_CR, 0) + COALESCE(Cntrct.CNTRCT_SM_CR_ADD, 0) AS NUMERIC(15,2)) AS "
                "C_CNTRCT_SM_CR, CAST(COALESCE(Cntrct.CNTRCT_SM, 0) - COALESCE(Cntrct.CNTRCT_SM_CR, 0) - "
                "COALESCE(Cntrct.CNTRCT_SM_CR_ADD, 0) AS NUMERIC(15,2)) AS C_CNTRCT_SM_CR_DIFF, "
                "CAST(COALESCE(Cntrct.CNTRCT_SM, 0) - COALESCE(Cntrct.CNTRCT_SM_DB, 0) AS NUMERIC(15,2)) AS "
                "C_CNTRCT_SM_DB_DIFF, CAST(NULL AS VARCHAR(128)) AS PRS_DESCR, CAST(NULL AS VARCHAR(128)) AS DOCT_DESCR, "
                "CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC FROM CONTRACT Cntrct LEFT OUTER JOIN PERSON Prs ON "
                "(Prs.PRS_CD = Cntrct.PRS_ID) LEFT OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, CURRENT_DATE) H ON "
                "(H.PRS_ID_OUT = Cntrct.PRS_ID) LEFT OUTER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = "
                "Cntrct.DOCTSPC_ID) LEFT OUTER JOIN DOCT Dct ON (Dct.DOCT_ID = DoctSpc.DOCT_ID) LEFT OUTER JOIN PAYKIND "
                "Pk ON (Pk.PKND_ID = Cntrct.PKND_ID) LEFT OUTER JOIN USGRANT UsGr ON (UsGr.USER_NAME = "
                "Cntrct.USER_NAME) WHERE (Cntrct.CNTRCT_DT_BEG BETWEEN %2 AND %3) AND (Cntrct.LPU_ID = %4)%5%6 ORDER BY "
                "Dct.DOCT_SURNAME, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                "Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_NMB")
                .arg(BrindleAddrCols("_PLC"), BrindleDt(dtBeg), BrindleDt(dtEnd))
                .arg(lpuId)
                .arg(staff, cntrctDurationCond(isPrmCntrctDurationChecked, cntrctDurationId)),
            indic);
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      // The person is an outer join, so a contract may come without one. Its patient texts then
      // stay NULL, while the doctor text is still set.
      if (!clDSSel->FieldByName(QStringLiteral("PRS_CD"))->IsNull()) {
        BrindleSetPrsTexts(*clDSSel, *Person, true, 128, "_PLC");
      }
      // Cut to the 128 characters that the statement gives DOCT_DESCR. The parts are joined with a
      // fixed comma and blanks, which remain when a part is empty.
      BrindleSet(*clDSSel, "DOCT_DESCR",
                 QStringLiteral("%1, %2 %3 %4")
                     .arg(BrindleText(clDSSel, "DOCT_CD"), BrindleText(clDSSel, "DOCT_SURNAME"),
                          BrindleText(clDSSel, "DOCT_NAME"), BrindleText(clDSSel, "DOCT_PATRONYMIC"))
                     .left(128));
      clDSSel->Post();
    }
    clDSSel->First();
    QString duration;
    // An unticked filter is passed as -1 in place of the id, so an id left over in the argument
    // does not get into the description.
    AppProc->GetFilterPrmDescr(3, isPrmCntrctDurationChecked ? QString::number(cntrctDurationId) : QStringLiteral("-1"),
                               duration);
    RepTitle = QStringLiteral("Список договоров за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = QStringLiteral("Длительность договора: %1").arg(duration);
    indic.StepIt();
  });
}

TClientDataSet* TDtMdBrindle::OpenCntrctActiveLstDS(int lpuId, bool isPrmDoctChecked, const QString& doctIdSet,
                                                    const QDate& dt) {
  // Lists contracts that end after dt, with a balance for each. The rows go into a dataset defined
  // here because the balance and its group are computed in hundredths from the query's sums before
  // they are stored.
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // SLD_GRP leads the index, so the contracts with a positive balance come first and the others
    // after them, each part sorted by name.
    BrindleDefine(*clDSSel,
                  {{"PRS_CD", ftInteger, 0},        {"PRS_SURNAME", ftString, 40},   {"PRS_NAME", ftString, 40},
                   {"PRS_PATRONYMIC", ftString, 40}, {"PRS_SEX", ftString, 1},        {"PRS_DT_BITH", ftDateTime, 0},
                   {"CNTRCT_NMB", ftInteger, 0},    {"CNTRCT_DT_BEG", ftDateTime, 0}, {"CNTRCT_DT_END", ftDateTime, 0},
                   {"CNTRCT_SM", ftFloat, 0},       {"CNTRCT_SM_CR", ftFloat, 0},    {"CNTRCT_SM_DB", ftFloat, 0},
                   {"CNTRCT_SM_SLD", ftFloat, 0},   {"SLD_GRP", ftInteger, 0}},
                  QStringLiteral("SLD_GRP;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC"));
    const QString staff = cntrctStaffOn(isPrmDoctChecked, doctIdSet)
                              ? QStringLiteral(" AND (DoctSpc.DOCT_ID IN (%1))").arg(CsvToIdList(doctIdSet))
                              : QString();
    // An end date equal to dt does not qualify, nor does a contract that begins and ends on the
    // same day. A contract without an end date is left out too, since a comparison with NULL is
    // not true. The name is the one valid when the contract began. PERSON is an inner join, so
    // contracts without a patient do not appear.
    SqlText = QStringLiteral("SELECT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                             "Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, Cntrct.CNTRCT_SM, "
                             "Cntrct.CNTRCT_SM_CR, Cntrct.CNTRCT_SM_CR_ADD, Cntrct.CNTRCT_SM_DB FROM CONTRACT Cntrct INNER "
                             "JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) LEFT OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, "
                             "Cntrct.CNTRCT_DT_BEG) H ON (H.PRS_ID_OUT = Cntrct.PRS_ID) LEFT OUTER JOIN DOCTSPEC DoctSpc ON "
                             "(DoctSpc.DOCTSPC_ID = Cntrct.DOCTSPC_ID) WHERE (Cntrct.CNTRCT_DT_END <> Cntrct.CNTRCT_DT_BEG) "
                             "AND (Cntrct.CNTRCT_DT_END > %1) AND (Cntrct.LPU_ID = %2)%3 ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
                             "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH")
                  .arg(BrindleDt(dt))
                  .arg(lpuId)
                  .arg(staff);
    // No binder is passed: date, institution and staff list are already part of the text.
    BrindleEach(IBqryTmp, SqlText, nullptr, [&](TIBQuery* q) {
      clDSSel->Append();
      BrindleCopy(*clDSSel, q,
                  {"PRS_CD", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_DT_BITH", "CNTRCT_NMB",
                   "CNTRCT_DT_BEG", "CNTRCT_DT_END", "CNTRCT_SM", "CNTRCT_SM_DB"});
      // CNTRCT_SM_CR of the result is the sum of two columns, which is why it is missing from the
      // copied names above. With 300.00 and 50.00 against a CNTRCT_SM_DB of 500.00 the calculation
      // is 50000 - 35000 = 15000, so the balance is 150.00. Whole hundredths keep the subtraction
      // exact and a balance of zero really zero.
      const qint64 cr = BrindleCents(q->FieldByName(QStringLiteral("CNTRCT_SM_CR"))->Value()) +
                        BrindleCents(q->FieldByName(QStringLiteral("CNTRCT_SM_CR_ADD"))->Value());
      const qint64 sld = BrindleCents(q->FieldByName(QStringLiteral("CNTRCT_SM_DB"))->Value()) - cr;
      BrindleSet(*clDSSel, "CNTRCT_SM_CR", BrindleMoney(cr));
      BrindleSet(*clDSSel, "CNTRCT_SM_SLD", BrindleMoney(sld));
      // Only a balance above zero gets group 0; zero and negative ones share group 1. A rounding
      // remainder would put a settled contract in the wrong group, hence the test on the integer.
      BrindleSet(*clDSSel, "SLD_GRP", sld > 0 ? 0 : 1);
      clDSSel->Post();
    });
    indic.StepIt();
    clDSSel->First();
    QString docts = QStringLiteral("Не задано");
    // With the filter unticked the set is not looked up, and the default text stays in the
    // parameter line.
    if (isPrmDoctChecked) AppProc->GetFilterPrmDescr(10, doctIdSet, docts);
    RepTitle = QStringLiteral("Список активных договоров на дату: %1").arg(DateToStr(dt));
    RepPrmDescr = QStringLiteral("Медперсонал: %1").arg(docts);
    indic.StepIt();
  });
}

// ---- services rendered under contracts -----------------------------------

TClientDataSet* TDtMdBrindle::OpenCntrctUslExecDS(int lpuId, bool isPrmDoctChecked, const QDate& dtBeg,
                                                  const QDate& dtEnd, const QString& doctIdSet,
                                                  bool isPrmCntrctDurationChecked, int cntrctDurationId) {
  // Puts three sources of performed services into one result: visit services, operations of
  // courses, and additional charges. In the first two the contract item must match both the annex
  // and the service of the record, so work without such an item is not listed. They use the date
  // of the visit and the end date of the course; the third uses the date of the charge.
  return RunBuilder(4, [&](TfrmIndic& indic) {
    BrindleDefine(*clDSSel, cntrctUslFields(true), QString());
    const bool staffOn = isPrmDoctChecked && doctIdSet.trimmed() != QLatin1String("-1");
    const QString duration = cntrctDurationCond(isPrmCntrctDurationChecked, cntrctDurationId);
    const QString b = BrindleDt(dtBeg), e = BrindleDt(dtEnd), lpu = QString::number(lpuId);
    // Shared start of the three statements. The quantity %6 appears twice, and arg fills both
    // places: once summed alone, once inside ITEM_CHARGE with the price %7 and the coefficient %8.
    // Only this part is filled by head.arg; the FROM part has markers of its own, filled before
    // the two texts are joined, so the numbers may repeat.
    const QString head = QStringLiteral("SELECT Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, "
                                        "Cntrct.CNTRCT_DT_END, %1, %2 AS CNTRCTANNX_NMB, %3 AS USL_ID, CAST(%4 AS "
                                        "NUMERIC(18,2)) AS CNTRCTITM_PRICE, U.USL_CDE, U.USL_NAME, %5 AS MDPRSSET_DESCR, "
                                        "CAST(SUM(%6) AS NUMERIC(18,2)) AS C_VISUSL_QTTY_SM, CAST(SUM(ITEM_CHARGE(%7, %6, %8)) AS "
                                        "NUMERIC(18,2)) AS C_CNTRCTITM_SM_CR");
    // That makes 26: six personal and ten address columns are the 16, and the last six run from
    // annex number to staff set. The two sums at positions 27 and 28 must stay outside. Adding a
    // column to the head or to cntrctPrsCols changes this number.
    const int grouped = 4 + 16 + 6;  // contract, patient and address, annex to staff set
    // Rows are appended as they come, without merging between the passes. The same service of one
    // contract can thus stand in one row from visits and in another from operations or charges.
    // The quantity is count times amount for visits (2 times 3 gives 6), the operation count for
    // courses, and the entered quantity for charges.
    auto add = [&](const QString& sql) { BrindleEach(IBqryTmp, SqlText = sql, nullptr, [&](TIBQuery* q) { BrindleAppendRow(*clDSSel, q); }); };
    // 1. Visit services of the period and institution.
    add(cntrctGrouped(
        head.arg(cntrctPrsCols(), QStringLiteral("Annx.CNTRCTANNX_NMB"), QStringLiteral("Itm.USL_ID"),
                 QStringLiteral("Itm.CNTRCTITM_PRICE * Pk.PKND_CF"), QStringLiteral("MdPrsSetCr.MDPRSSET_DESCR"),
                 QStringLiteral("Vu.VISUSL_CNT * Vu.VISUSL_QTY"), QStringLiteral("Itm.CNTRCTITM_PRICE"),
                 QStringLiteral("Pk.PKND_CF")) +
            QStringLiteral(" FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN "
                           "CONTRACTITM Itm ON ((Itm.CNTRCTANNX_ID = Vu.CNTRCTANNX_ID) AND (Itm.USL_ID = Vu.USL_CD)) "
                           "INNER JOIN CONTRACTANNX Annx ON (Annx.CNTRCTANNX_ID = Itm.CNTRCTANNX_ID) INNER JOIN CONTRACT "
                           "Cntrct ON (Cntrct.CNTRCT_ID = Annx.CNTRCT_ID) LEFT OUTER JOIN PAYKIND Pk ON (Pk.PKND_ID = "
                           "Cntrct.PKND_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = Itm.USL_ID) LEFT OUTER JOIN MEDPERSSET "
                           "MdPrsSetCr ON (MdPrsSetCr.MDPRSSET_ID = Vm.MDPRSSET_ID) LEFT OUTER JOIN PERSON Prs ON "
                           "(Prs.PRS_CD = Vm.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE)) H "
                           "ON (H.PRS_ID_OUT = Vm.PRS_CD) WHERE (CAST(Vm.VIS_DT AS DATE) BETWEEN %1 AND %2) AND "
                           "(Vm.LPU_ID = %3)%4%5")
                .arg(b, e, lpu, BrindleStaffCond(staffOn, doctIdSet, "MdPrsSetCr.MDPRSSET_ID"), duration),
        grouped));
    indic.StepIt();
    // 2. Operations of the courses ended in the period.
    add(cntrctGrouped(
        head.arg(cntrctPrsCols(), QStringLiteral("Annx.CNTRCTANNX_NMB"), QStringLiteral("Itm.USL_ID"),
                 QStringLiteral("Itm.CNTRCTITM_PRICE * Pk.PKND_CF"), QStringLiteral("MdPrsSetCr.MDPRSSET_DESCR"),
                 QStringLiteral("Op.PRSCSOP_CNT"), QStringLiteral("Itm.CNTRCTITM_PRICE"), QStringLiteral("Pk.PKND_CF")) +
            QStringLiteral(" FROM PERSCURS Pc INNER JOIN PERSCURSOPER Op ON (Op.PRSCS_ID = Pc.PRSCS_CD) INNER JOIN "
                           "CONTRACTITM Itm ON ((Itm.CNTRCTANNX_ID = Op.CNTRCTANNX_ID) AND (Itm.USL_ID = Op.USL_ID)) "
                           "INNER JOIN CONTRACTANNX Annx ON (Annx.CNTRCTANNX_ID = Itm.CNTRCTANNX_ID) INNER JOIN CONTRACT "
                           "Cntrct ON (Cntrct.CNTRCT_ID = Annx.CNTRCT_ID) LEFT OUTER JOIN PAYKIND Pk ON (Pk.PKND_ID = "
                           "Cntrct.PKND_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = Itm.USL_ID) LEFT OUTER JOIN MEDPERSSET "
                           "MdPrsSetCr ON (MdPrsSetCr.MDPRSSET_ID = Op.MDPRSSET_ID) LEFT OUTER JOIN PERSON Prs ON "
                           "(Prs.PRS_CD = Pc.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(Pc.PRS_CD, Pc.PRSCS_DT_BEG) H ON "
                           "(H.PRS_ID_OUT = Pc.PRS_CD) WHERE (Pc.PRSCS_DT_END BETWEEN %1 AND %2) AND (Pc.LPU_ID = %3)%4%5")
                .arg(b, e, lpu, BrindleStaffCond(staffOn, doctIdSet, "MdPrsSetCr.MDPRSSET_ID"), duration),
        grouped));
    indic.StepIt();
    // 3. Additional charges: no annex, no payment-kind coefficient.
    add(cntrctGrouped(
        head.arg(cntrctPrsCols(), QStringLiteral("CAST(NULL AS SMALLINT)"), QStringLiteral("Ca.USL_ID"),
                 QStringLiteral("Ca.CNTRCTCRADD_PRICE"), QStringLiteral("GetDoctSpcDescr.DOCTSPC_DESCR"),
                 QStringLiteral("Ca.CNTRCTCRADD_QTTY"), QStringLiteral("Ca.CNTRCTCRADD_PRICE"), QStringLiteral("1")) +
            QStringLiteral(" FROM CONTRACTCRADD Ca INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = Ca.CNTRCT_ID) LEFT "
                           "OUTER JOIN USL U ON (U.USL_CD = Ca.USL_ID) LEFT OUTER JOIN GET_DOCTSPC_DESCR(Ca.DOCTSPC_ID) "
                           "GetDoctSpcDescr ON (1 = 1) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Cntrct.PRS_ID) LEFT "
                           "OUTER JOIN GET_PERSHIST(Cntrct.PRS_ID, Cntrct.CNTRCT_DT_BEG) H ON (H.PRS_ID_OUT = "
                           "Cntrct.PRS_ID) WHERE (Ca.CNTRCTCRADD_DT BETWEEN %1 AND %2) AND (Cntrct.LPU_ID = %3)%4%5")
                .arg(b, e, lpu,
                     staffOn ? QStringLiteral(" AND (GetDoctSpcDescr.DOCT_ID IN (%1))").arg(CsvToIdList(doctIdSet))
                             : QString(),
                     duration),
        grouped));
    indic.StepIt();
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      // The person is an outer join in all three passes. Rows without one are skipped, and
      // continue still runs the Next of the loop header, so the walk goes on.
      if (clDSSel->FieldByName(QStringLiteral("PRS_CD"))->IsNull()) continue;
      clDSSel->Edit();
      BrindleSetPrsTexts(*clDSSel, *Person, true, 128, "_PLC");
      clDSSel->Post();
    }
    // The index comes after the texts are written, so the loop goes through the rows in the order
    // they were appended. Afterwards the three sources are mixed under their staff description and
    // service code.
    clDSSel->SetIndexFieldNames(QStringLiteral("MDPRSSET_DESCR;USL_CDE;PRS_SURNAME;CNTRCT_DT_BEG"));
    clDSSel->First();
    RepTitle = QStringLiteral("Список оказанных услуг по договорам (выполнение) за период: %1 - %2")
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = QStringLiteral("Длительность договора: %1")
                      .arg(cntrctDurationText(isPrmCntrctDurationChecked, cntrctDurationId));
    indic.StepIt();
  });
}

TClientDataSet* TDtMdBrindle::OpenCntrctUslDirDoctDS(int lpuId, bool isPrmDoctChecked, const QDate& dtBeg,
                                                     const QDate& dtEnd, const QString& doctIdSet,
                                                     bool isPrmCntrctDurationChecked, int cntrctDurationId) {
  // Lists visit services by the staff set that referred the patient. The order comes from the
  // statements and from running the passes one after the other; no index is set at the end, so
  // changing the order of the passes changes the report.
  return RunBuilder(3, [&](TfrmIndic& indic) {
    BrindleDefine(*clDSSel, cntrctUslFields(true), QString());
    const bool staffOn = isPrmDoctChecked && doctIdSet.trimmed() != QLatin1String("-1");
    // Again 26 grouped columns: four of the contract, 16 of the patient, six from annex number to
    // staff set.
    const int grouped = 4 + 16 + 6;
    // Visit services of annexes with a counted payment (tested once, so a
    // service counts once whatever the number of payments).
    auto pass = [&](const QString& setCond) {
      // The ORDER BY is added after the GROUP BY and names select positions: 26 is the description
      // of the referring set, 24 the service code, 6 the surname. A column added before them
      // shifts these numbers. One payment whose result code is not -1 is enough for the annex;
      // five such payments still give the service once, which a join would count five times.
      SqlText = cntrctGrouped(
                    QStringLiteral(
                        "SELECT Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, %1, "
                        "Annx.CNTRCTANNX_NMB, Itm.USL_ID, CAST(Itm.CNTRCTITM_PRICE AS NUMERIC(18,2)) AS "
                        "CNTRCTITM_PRICE, U.USL_CDE, U.USL_NAME, MdPrsSetDir.MDPRSSET_DESCR, CAST(SUM(Vu.VISUSL_QTY) AS "
                        "NUMERIC(18,2)) AS C_VISUSL_QTTY_SM, CAST(SUM(ITEM_CHARGE(Itm.CNTRCTITM_PRICE, Vu.VISUSL_QTY, 1)) AS "
                        "NUMERIC(18,2)) AS C_CNTRCTITM_SM_CR FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = "
                        "Vm.VISMD_CD) INNER JOIN CONTRACTITM Itm ON ((Itm.CNTRCTANNX_ID = Vu.CNTRCTANNX_ID) AND "
                        "(Itm.USL_ID = Vu.USL_CD)) INNER JOIN CONTRACTANNX Annx ON (Annx.CNTRCTANNX_ID = "
                        "Itm.CNTRCTANNX_ID) INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = Annx.CNTRCT_ID) LEFT OUTER "
                        "JOIN USL U ON (U.USL_CD = Itm.USL_ID) LEFT OUTER JOIN MEDPERSSET MdPrsSetDir ON "
                        "(MdPrsSetDir.MDPRSSET_ID = Vu.MDPRSSET_ID_DIR) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = "
                        "Vm.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE)) H ON (H.PRS_ID_OUT "
                        "= Vm.PRS_CD) WHERE (CAST(Vm.VIS_DT AS DATE) BETWEEN %2 AND %3) AND (Vm.LPU_ID = %4) AND EXISTS "
                        "(SELECT 1 FROM CONTRACTPAY Cp WHERE (Cp.CNTRCTANNX_ID = Vu.CNTRCTANNX_ID) AND "
                        "(Cp.CNTRCTPY_RSLT_CD <> -1))%5%6")
                        .arg(cntrctPrsCols(), BrindleDt(dtBeg), BrindleDt(dtEnd))
                        .arg(lpuId)
                        .arg(setCond, cntrctDurationCond(isPrmCntrctDurationChecked, cntrctDurationId)),
                    grouped) +
                QStringLiteral(" ORDER BY 26, 24, 6");
      // The dataset has no index, so the rows stay in the order of the statement, and those of a
      // second pass follow behind the first.
      BrindleEach(IBqryTmp, SqlText, nullptr, [&](TIBQuery* q) { BrindleAppendRow(*clDSSel, q); });
      // The walk covers the whole dataset, so after a second pass the rows of the first are
      // visited again. Their staff text is no longer empty by then and is left as it is.
      for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
        clDSSel->Edit();
        // The referring set is an outer join, so its description is NULL for services without a
        // referral. They get a readable heading here in place of a blank one.
        if (BrindleText(clDSSel, "MDPRSSET_DESCR").isEmpty()) BrindleSet(*clDSSel, "MDPRSSET_DESCR", QStringLiteral("Не задано"));
        if (!clDSSel->FieldByName(QStringLiteral("PRS_CD"))->IsNull()) {
          BrindleSetPrsTexts(*clDSSel, *Person, false, 128, "_PLC");
        }
        clDSSel->Post();
      }
      indic.StepIt();
    };
    // With a staff filter one pass over the chosen sets does the whole job. Without it this pass
    // takes the services that have a referring set.
    pass(staffOn ? BrindleStaffCond(true, doctIdSet, "Vu.MDPRSSET_ID_DIR")
                 : QStringLiteral(" AND (Vu.MDPRSSET_ID_DIR IS NOT NULL)"));
    // The services without a referral come last, as a group of their own. NULL and NOT NULL
    // exclude each other, so no service is listed by both passes. With a staff filter the pass is
    // not needed, since a missing referral matches no chosen set.
    if (!staffOn) pass(QStringLiteral(" AND (Vu.MDPRSSET_ID_DIR IS NULL)"));
    clDSSel->First();
    RepTitle = QStringLiteral("Договор. Список оказанных услуг по по направившим специалистам за период: %1 - %2")
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = QStringLiteral("Длительность договора: %1")
                      .arg(cntrctDurationText(isPrmCntrctDurationChecked, cntrctDurationId));
    indic.StepIt();
  });
}

TClientDataSet* TDtMdBrindle::OpenCntrctUslPrsDS(bool isPrmDoctChecked, const QString& doctIdSet, const QDate& dtBeg,
                                                 const QDate& dtEnd, bool isPrmCntrctDurationChecked,
                                                 int cntrctDurationId, int prsId) {
  // Shows the contract services of one patient in two passes, visit services and additional
  // charges. As the patient is the same throughout, the rows carry no patient columns and the name
  // goes into the title.
  return RunBuilder(3, [&](TfrmIndic& indic) {
    BrindleDefine(*clDSSel, cntrctUslFields(false), QString());
    // The filter looks at the specialist of the contract, whereas the staff column of the result
    // shows who performed the service. A row can therefore show a performer who is not in the
    // chosen set.
    const QString staff = cntrctStaffOn(isPrmDoctChecked, doctIdSet)
                              ? QStringLiteral(" AND (GetDoctSpcDescrCntrct.DOCT_ID IN (%1))").arg(CsvToIdList(doctIdSet))
                              : QString();
    const QString duration = cntrctDurationCond(isPrmCntrctDurationChecked, cntrctDurationId);
    // Joined in both passes even without a filter, so that the alias in the staff condition exists
    // whenever the condition is added. The join condition 1 = 1 suffices because the procedure
    // gets the contract's own specialist id.
    const QString cntrctStaff =
        QStringLiteral(" LEFT OUTER JOIN GET_DOCTSPC_DESCR(Cntrct.DOCTSPC_ID) GetDoctSpcDescrCntrct ON (1 = 1)");
    // Price %3 and quantity %5 each stand in two places and are filled together. The coefficient
    // is fixed at 1 here, so the sums follow the item price alone.
    const QString head = QStringLiteral(
        "SELECT Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, %1 AS CNTRCTANNX_NMB, %2 "
        "AS USL_ID, CAST(%3 AS NUMERIC(18,2)) AS CNTRCTITM_PRICE, U.USL_CDE, U.USL_NAME, %4 AS MDPRSSET_DESCR, "
        "CAST(SUM(%5) AS NUMERIC(18,2)) AS C_VISUSL_QTTY_SM, CAST(SUM(ITEM_CHARGE(%3, %5, 1)) AS NUMERIC(18,2)) AS C_CNTRCTITM_SM_CR");
    auto add = [&](const QString& sql) { BrindleEach(IBqryTmp, SqlText = sql, nullptr, [&](TIBQuery* q) { BrindleAppendRow(*clDSSel, q); }); };
    // Takes the patient from the visit. The 10 grouped columns are four of the contract and six
    // from annex number to staff set, and the two sums follow. The FROM part is filled upwards:
    // the join as %1, the patient as %2, then dates and conditions as %3 to %6.
    add(cntrctGrouped(head.arg(QStringLiteral("Annx.CNTRCTANNX_NMB"), QStringLiteral("Itm.USL_ID"),
                               QStringLiteral("Itm.CNTRCTITM_PRICE"), QStringLiteral("Ms.MDPRSSET_DESCR"),
                               QStringLiteral("Vu.VISUSL_QTY")) +
                          QStringLiteral(" FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER "
                                         "JOIN CONTRACTITM Itm ON ((Itm.CNTRCTANNX_ID = Vu.CNTRCTANNX_ID) AND (Itm.USL_ID "
                                         "= Vu.USL_CD)) INNER JOIN CONTRACTANNX Annx ON (Annx.CNTRCTANNX_ID = "
                                         "Itm.CNTRCTANNX_ID) INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = "
                                         "Annx.CNTRCT_ID)%1 LEFT OUTER JOIN USL U ON (U.USL_CD = Itm.USL_ID) LEFT OUTER "
                                         "JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID) WHERE (Vm.PRS_CD = %2) "
                                         "AND (CAST(Vm.VIS_DT AS DATE) BETWEEN %3 AND %4)%5%6")
                              .arg(cntrctStaff)
                              .arg(prsId)
                              .arg(BrindleDt(dtBeg), BrindleDt(dtEnd), staff, duration),
                      10));
    indic.StepIt();
    // Additional charges have no annex, so its number is a typed NULL to keep the column the same
    // as in the first pass. The patient is found through the contract here, as no visit is
    // involved.
    add(cntrctGrouped(head.arg(QStringLiteral("CAST(NULL AS SMALLINT)"), QStringLiteral("Ca.USL_ID"),
                               QStringLiteral("Ca.CNTRCTCRADD_PRICE"), QStringLiteral("GetDoctSpcDescr.DOCTSPC_DESCR"),
                               QStringLiteral("Ca.CNTRCTCRADD_QTTY")) +
                          QStringLiteral(" FROM CONTRACTCRADD Ca INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = "
                                         "Ca.CNTRCT_ID)%1 LEFT OUTER JOIN USL U ON (U.USL_CD = Ca.USL_ID) LEFT OUTER JOIN "
                                         "GET_DOCTSPC_DESCR(Ca.DOCTSPC_ID) GetDoctSpcDescr ON (1 = 1) WHERE "
                                         "(Cntrct.PRS_ID = %2) AND (Ca.CNTRCTCRADD_DT BETWEEN %3 AND %4)%5%6")
                              .arg(cntrctStaff)
                              .arg(prsId)
                              .arg(BrindleDt(dtBeg), BrindleDt(dtEnd), staff, duration),
                      10));
    indic.StepIt();
    // Sorts both passes together by service code, then by contract and annex. It is set once the
    // rows are complete.
    clDSSel->SetIndexFieldNames(QStringLiteral("USL_CDE;CNTRCT_DT_BEG;CNTRCT_NMB;CNTRCTANNX_NMB;MDPRSSET_DESCR"));
    clDSSel->First();
    // Filled from a separate query, so the title names the patient even when no service was found.
    // It stays empty if there is no person with this id. The name is the one valid today, which
    // may differ from the name at the time of a service.
    QString prs;
    BrindleEach(IBqryTmpDet,
                QStringLiteral("SELECT H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH FROM PERSON "
                               "Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = "
                               "Prs.PRS_CD) WHERE Prs.PRS_CD = :PrsCd"),
                [&](TIBQuery* q) { q->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prsId); },
                [&](TIBQuery* q) {
                  // A missing birth date becomes an empty text and is not converted. The parts
                  // read surname, name, patronymic, then sex and date, each set off by a comma.
                  TField* birth = q->FieldByName(QStringLiteral("PRS_DT_BITH"));
                  prs = QStringLiteral("%1 %2 %3, %4, %5")
                            .arg(BrindleText(q, "PRS_SURNAME"), BrindleText(q, "PRS_NAME"), BrindleText(q, "PRS_PATRONYMIC"),
                                 BrindleText(q, "PRS_SEX"), birth->IsNull() ? QString() : DateToStr(birth->AsDate()));
                });
    QString duration2;
    AppProc->GetFilterPrmDescr(3, isPrmCntrctDurationChecked ? QString::number(cntrctDurationId) : QStringLiteral("-1"),
                               duration2);
    RepTitle = QStringLiteral("Список оказанных услуг по договорам для пациента: %1 за период: %2 - %3")
                   .arg(prs, DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = QStringLiteral("Длительность договора: %1").arg(duration2);
    indic.StepIt();
  });
}

// ---- paid services for the performer -------------------------------------

TClientDataSet* TDtMdBrindle::OpenCntrctUslPayDS(int lpuId, bool isPrmDoctChecked, const QDate& dtBeg, const QDate& dtEnd,
                                                 const QString& doctIdSet, bool isPrmCntrctDurationChecked,
                                                 int cntrctDurationId, bool isPrmUslChecked, const QString& uslIdSet,
                                                 bool isPrmUserChecked, const QString& userIdSet) {
  // Works in three stages. The statement finds the items of annexes paid in the period; equal
  // items are merged into one row with their sums kept beside the dataset; a last loop writes the
  // sums back, weighted by the part of the annex that was paid. The stages depend on the row
  // order, so the dataset gets its index only at the end.
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // The amounts have two decimals, the coefficient four. The text sizes 64, 160 and 240 are the
    // ones the last loop cuts to.
    BrindleDefine(*clDSSel,
                  {{"CNTRCT_ID", ftInteger, 0},        {"CNTRCT_NMB", ftInteger, 0},
                   {"CNTRCT_DT_BEG", ftDateTime, 0},   {"CNTRCT_DT_END", ftDateTime, 0},
                   {"CNTRCTANNX_ID", ftInteger, 0},    {"CNTRCTANNX_NMB", ftSmallint, 0},
                   {"CNTRCTITM_PRICE", ftBCD, 2},      {"C_VISUSL_QTTY_SM", ftBCD, 2},
                   {"C_CNTRCTITM_SM_CR", ftBCD, 2},    {"C_CHECK_DESCR", ftString, 64},
                   {"PRS_ID", ftInteger, 0},           {"PRS_SURNAME", ftString, 40},
                   {"USL_ID", ftInteger, 0},          {"USL_CDE", ftString, 15},
                   {"USL_NAME", ftString, 320},        {"MDPRSSET_ID", ftInteger, 0},
                   {"MDPRSSET_DESCR", ftString, 480},  {"PRS_DESCR", ftString, 160},
                   {"PRS_ADDR_DESCR_PLC", ftString, 240}, {"C_COEFF_SM", ftBCD, 4}},
                  QString());
    // The filter is on only when ticked and not -1. The result goes to BrindleStaffCond, which
    // works on the staff set entered in the contract item, not on that of a visit.
    const bool on = [](bool flag, const QString& ids) { return flag && ids.trimmed() != QLatin1String("-1"); }(
        isPrmDoctChecked, doctIdSet);
    const QString staff = BrindleStaffCond(on, doctIdSet, "CntrctItm.MDPRSSET_ID");
    const QString usl = isPrmUslChecked && uslIdSet.trimmed() != QLatin1String("-1")
                            ? QStringLiteral(" AND (CntrctItm.USL_ID IN (%1))").arg(CsvToIdList(uslIdSet))
                            : QString();
    // Restricts the user recorded with the payment, so it is placed inside the EXISTS as %4, where
    // UsGr is known. There it acts together with the period: one and the same payment must fit
    // both the user and the dates.
    const QString user = isPrmUserChecked && userIdSet.trimmed() != QLatin1String("-1")
                             ? QStringLiteral(" AND (UsGr.USER_ID IN (%1))").arg(CsvToIdList(userIdSet))
                             : QString();
    // The items (by their key) of the annexes of the institution's contracts
    // with a counted payment of the period, tested once per item.
    SqlText = QStringLiteral(
                  "SELECT Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
                  "Cntrct.PRS_ID, Annx.CNTRCTANNX_ID, Annx.CNTRCTANNX_NMB, CntrctItm.USL_ID, CAST(CntrctItm.CNTRCTITM_PRICE * "
                  "Pk.PKND_CF AS NUMERIC(18,2)) AS CNTRCTITM_PRICE, CntrctItm.MDPRSSET_ID, U.USL_CDE, U.USL_NAME, "
                  "Ms.MDPRSSET_DESCR, CntrctItm.CNTRCTITM_QTTY AS C_VISUSL_QTTY_SM, CAST(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, CntrctItm.CNTRCTITM_QTTY, Pk.PKND_CF) AS NUMERIC(18,2)) AS C_CNTRCTITM_SM_CR FROM CONTRACTITM "
                  "CntrctItm INNER JOIN CONTRACTANNX Annx ON (Annx.CNTRCTANNX_ID = CntrctItm.CNTRCTANNX_ID) INNER JOIN "
                  "CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = Annx.CNTRCT_ID) LEFT OUTER JOIN PAYKIND Pk ON (Pk.PKND_ID = "
                  "Cntrct.PKND_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = CntrctItm.USL_ID) LEFT OUTER JOIN MEDPERSSET Ms "
                  "ON (Ms.MDPRSSET_ID = CntrctItm.MDPRSSET_ID) WHERE (Cntrct.LPU_ID = %1) AND EXISTS (SELECT 1 FROM "
                  "CONTRACTPAY Cp LEFT OUTER JOIN USGRANT UsGr ON (UsGr.USER_NAME = Cp.USER_NAME) WHERE "
                  "(Cp.CNTRCTANNX_ID = Annx.CNTRCTANNX_ID) AND (Cp.CNTRCTPY_RSLT_CD <> -1) AND (Cp.CNTRCTPY_DT BETWEEN "
                  "%2 AND %3)%4)%5%6%7 ORDER BY Annx.CNTRCTANNX_ID, CntrctItm.USL_ID")
                  .arg(QString::number(lpuId), BrindleDt(dtBeg), BrindleDt(dtEnd), user, staff,
                       cntrctDurationCond(isPrmCntrctDurationChecked, cntrctDurationId), usl);
    // The merge on annex, service and staff set (an empty set matching an
    // empty one); quantities and sums in hundredths.
    struct TSum {
      // Both start at 0 and hold hundredths, so a quantity of 1.50 is kept as 150 and repeated
      // additions stay exact.
      qint64 Qty = 0, Sm = 0;
    };
    std::map<std::tuple<int, int, QString>, std::pair<int, TSum>> merged;  // key -> (row, sums)
    // The key of each dataset row, by row number. The last loop uses it to find the sums that
    // belong to the row it stands on.
    std::vector<std::tuple<int, int, QString>> order;
    BrindleEach(IBqryTmp, SqlText, nullptr, [&](TIBQuery* q) {
      const auto key = std::make_tuple(q->FieldByName(QStringLiteral("CNTRCTANNX_ID"))->AsInteger(),
                                       q->FieldByName(QStringLiteral("USL_ID"))->AsInteger(),
                                       BrindleText(q, "MDPRSSET_ID"));
      const qint64 qty = BrindleCents(q->FieldByName(QStringLiteral("C_VISUSL_QTTY_SM"))->Value());
      const qint64 sm = BrindleCents(q->FieldByName(QStringLiteral("C_CNTRCTITM_SM_CR"))->Value());
      // Only the first item of a key makes a row; later ones just add to its sums. Two items of
      // one annex, service and staff set with quantities 1.00 and 2.00 give one row and 100 + 200
      // = 300, that is 3.00. The other columns, the price among them, remain those of the first
      // item.
      auto it = merged.find(key);
      if (it != merged.end()) {
        it->second.second.Qty += qty;
        it->second.second.Sm += sm;
        return;
      }
      BrindleAppendRow(*clDSSel, q);
      // The row, its sums and its entry in order are added together, so the position in order
      // equals the row number. Leaving one of them out would shift the sums of the rows that
      // follow.
      merged[key] = {int(order.size()), TSum{qty, sm}};
      order.push_back(key);
    });
    // Per annex: its checks, its paid amount (sales less returns) and its total.
    struct TAnnx {
      // Holds session and check number pairs, each written as "12/345" and separated by a
      // semicolon and a blank.
      QString Checks;
      // Hundredths again. Both cover the whole annex and not just the rows that the report's
      // filters let through.
      qint64 Paid = 0, Total = 0;
    };
    QHash<int, TAnnx> annexes;
    // Reads the figures of an annex on first use and keeps them, so an annex with many services
    // costs its three queries once. The returned reference points into the hash and may become
    // invalid when another annex is inserted; it must not be kept beyond the next call.
    auto annexOf = [&](int annx) -> const TAnnx& {
      auto it = annexes.find(annx);
      if (it != annexes.end()) return *it;
      TAnnx a;
      auto bindAnnx = [annx](TIBQuery* d) { d->ParamByName(QStringLiteral("Annx")).SetAsInteger(annx); };
      BrindleEach(IBqryTmpDet,
                  QStringLiteral("SELECT CRM_SESSION_ID, CNTRCTPY_CHECK_NMB FROM CONTRACTPAY WHERE (CNTRCTANNX_ID = :Annx) "
                                 "AND (CNTRCTPY_RSLT_CD <> -1) ORDER BY CRM_SESSION_ID, CNTRCTPY_CHECK_NMB"),
                  bindAnnx, [&](TIBQuery* d) {
                    a.Checks += QStringLiteral("%1/%2; ").arg(BrindleText(d, "CRM_SESSION_ID"), BrindleText(d, "CNTRCTPY_CHECK_NMB"));
                  });
      // Removes the separator after the last check. An annex without counted payments has an empty
      // text, on which chop has no effect.
      a.Checks.chop(2);
      // Items of payments with CHECKTP_ID 1 are added and those of any other kind subtracted:
      // 500.00 less 200.00 leaves 300.00. The period is not tested here, so payments made before
      // or after it count towards the share as well.
      BrindleEach(IBqryTmpDet,
                  QStringLiteral("SELECT CAST(SUM(IIF(Cp.CHECKTP_ID = 1, Si.CNTRCTPYSI_SM, -Si.CNTRCTPYSI_SM)) AS "
                                 "NUMERIC(18,2)) FROM CONTRACTPAY Cp INNER JOIN CONTRACTPAYSMITM Si ON (Si.CNTRCTPY_ID = "
                                 "Cp.CNTRCTPY_ID) WHERE (Cp.CNTRCTANNX_ID = :Annx) AND (Cp.CNTRCTPY_RSLT_CD <> -1)"),
                  bindAnnx, [&](TIBQuery* d) { a.Paid = BrindleCents(d->Field(0)->Value()); });
      // Uses the same charge formula as the rows, price, quantity and payment-kind coefficient, so
      // that paid amount, total and row sums can be compared. Every item of the annex is included,
      // even those the staff or service filter keeps out of the report.
      BrindleEach(IBqryTmpDet,
                  QStringLiteral("SELECT CAST(SUM(ITEM_CHARGE(Itm.CNTRCTITM_PRICE, Itm.CNTRCTITM_QTTY, Pk.PKND_CF)) AS NUMERIC(18,2)) "
                                 "FROM CONTRACTITM Itm INNER JOIN CONTRACTANNX Annx ON (Annx.CNTRCTANNX_ID = "
                                 "Itm.CNTRCTANNX_ID) INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = Annx.CNTRCT_ID) LEFT "
                                 "OUTER JOIN PAYKIND Pk ON (Pk.PKND_ID = Cntrct.PKND_ID) WHERE Itm.CNTRCTANNX_ID = :Annx"),
                  bindAnnx, [&](TIBQuery* d) { a.Total = BrindleCents(d->Field(0)->Value()); });
      return *annexes.insert(annx, a);
    };
    // Rounds num / den half away from zero.
    auto ratio = [](qint64 num, qint64 den) {
      // The remainder has the sign of num, so its size is compared with half of den. 5 / 2 gives 2
      // with remainder 1 and becomes 3; -5 / 2 becomes -3; 7 / 3 stays 2. The test holds only for
      // a positive den, which the caller ensures by checking the total first.
      const qint64 q = num / den, r = num % den;
      return q + ((2 * (r < 0 ? -r : r) >= den) ? (num < 0 ? -1 : 1) : 0);
    };
    int row = 0;
    // row counts along with Next and is valid only while the dataset keeps the order in which the
    // rows were appended.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next(), ++row) {
      const TSum& sum = merged[order[size_t(row)]].second;
      clDSSel->Edit();
      // Replaces the quantity of the first item, which came with the appended row, by the merged
      // one. The sum on the next line is a starting value that the paid share may still change.
      BrindleSet(*clDSSel, "C_VISUSL_QTTY_SM", BrindleMoney(sum.Qty));
      BrindleSet(*clDSSel, "C_CNTRCTITM_SM_CR", BrindleMoney(sum.Sm));
      if (!clDSSel->FieldByName(QStringLiteral("PRS_ID"))->IsNull()) {
        const int prs = clDSSel->FieldByName(QStringLiteral("PRS_ID"))->AsInteger();
        // The surname and address are read row by row, with the surname that was valid when the
        // contract began. The date is taken from the current row as a variant, just as the field
        // holds it.
        BrindleEach(IBqryTmpDet,
                    QStringLiteral("SELECT H.PRS_SURNAME, %1 FROM PERSON Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, "
                                   ":DtBeg) H ON (H.PRS_ID_OUT = Prs.PRS_CD) WHERE Prs.PRS_CD = :PrsCd")
                        .arg(BrindleAddrCols("_PLC")),
                    [&](TIBQuery* d) {
                      d->ParamByName(QStringLiteral("DtBeg")).SetAsVariant(clDSSel->FieldByName(QStringLiteral("CNTRCT_DT_BEG"))->Value());
                      d->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prs);
                    },
                    [&](TIBQuery* d) {
                      BrindleSet(*clDSSel, "PRS_SURNAME", d->FieldByName(QStringLiteral("PRS_SURNAME"))->Value());
                      BrindleSet(*clDSSel, "PRS_ADDR_DESCR_PLC", BrindleAddrText(d, "_PLC").left(240));
                    });
        BrindleSet(*clDSSel, "PRS_DESCR", BrindlePrsDescr(*Person, prs, false).left(160));
        // The reference is used up within this row, before the next row can make annexOf insert
        // another annex.
        const TAnnx& a = annexOf(clDSSel->FieldByName(QStringLiteral("CNTRCTANNX_ID"))->AsInteger());
        // Many checks can make the list longer than the field, so it is cut to the 64 characters
        // defined above and may end inside a number.
        BrindleSet(*clDSSel, "C_CHECK_DESCR", a.Checks.left(64));
        // Guards the division. An annex with a total of zero keeps its full sums, and its
        // coefficient stays NULL.
        if (a.Total > 0) {
          // The paid share with four places; the sum weighted by the exact share.
          BrindleSet(*clDSSel, "C_COEFF_SM", double(ratio(a.Paid * 10000, a.Total)) / 10000.0);
          // Multiplying before dividing avoids the error of the rounded share. With 100.00 paid of
          // 300.00 the coefficient shows 0.3333, and a sum of 1000.00 becomes 100000 * 10000 /
          // 30000 = 33333, or 333.33; multiplying by the shown coefficient would give 333.30.
          BrindleSet(*clDSSel, "C_CNTRCTITM_SM_CR", BrindleMoney(ratio(sum.Sm * a.Paid, a.Total)));
        }
      }
      clDSSel->Post();
    }
    // Has to follow the loop: sorting earlier would break the match between row numbers and order.
    clDSSel->SetIndexFieldNames(QStringLiteral("MDPRSSET_DESCR;USL_CDE;PRS_SURNAME;CNTRCT_DT_BEG"));
    clDSSel->First();
    indic.StepIt();
    // The defaults stand for filters that are not ticked. A ticked one has its text set by AppProc
    // from the ids, and both go into the parameter line next to the duration.
    QString users = QStringLiteral("Не задано"), usls = QStringLiteral("Не задано");
    if (isPrmUserChecked) AppProc->GetFilterPrmDescr(49, userIdSet, users);
    if (isPrmUslChecked) AppProc->GetFilterPrmDescr(46, uslIdSet, usls);
    RepTitle = QStringLiteral("Список оказанных услуг по договорам для исполнителя (оплата) за период: %1 - %2")
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = QStringLiteral("Длительность договора: %1; Пользователь: %2; Услуга: %3")
                      .arg(cntrctDurationText(isPrmCntrctDurationChecked, cntrctDurationId), users, usls);
    indic.StepIt();
  });
}
