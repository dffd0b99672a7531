// The gathering of cases paid per case as set statements
// (TDtMdOssidIB::LoadCases) and their header correction: OSSID_SLSEL holds
// the selected visit services of the cases, OSSID_SLLKP what each row takes
// from the lookups, OSSID_SLMAP the closing rows' dispensary state and help
// kind decided in the program; one INSERT writes the open rows, one the
// closing rows.
#include "DMOssidIB.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidGatherSql.h"
#include "UnGlbVar.h"
#include "UnMdHlpTpRslt.h"

#include <QHash>

using namespace OssidGather;

namespace {
const QString cSelected = QStringLiteral(
    "FROM OSSID_SLSEL S INNER JOIN OSSID_SLLKP L ON (L.OSSID_CASE_ID = S.OSSID_CASE_ID)");

// The lookups of each row: the row payment type (the case's, Null under a
// contract), the privilege on the visit date, the policy on the case end
// (the representative of the closing service's visit second), the case's
// special-occurrence set, the card number, the labour units (rounded, then
// with the child services' when at least 0.01), the region by the case's
// region selection and the disease character of the closing service's main
// diagnosis.
QString LookUpSql(bool crdNmbExt) {
  const QString lt = QStringLiteral("IIF(A.CNTRCT_ID IS NULL, P.TPP_CD, NULL)");
  const QString uet = QStringLiteral("DROUND(COALESCE(U.VISUSL_UET_CNT, 0) * COALESCE(U.VISUSL_UET_QTTY, 0), 2)");
  // What depends on the case alone is looked up once per case.
  const QString perCase = QStringLiteral(
      "SELECT P.PRSSL_ID, P.PRS_CD, R.PRS_ID_PAR, P.PRSSL_DT_END AS POL_DT, %1 AS TPP_CD, %2, "
      "(SELECT Spc.SPCOCCUR_CD_SET FROM GET_PRSSLSPCOCCUR_CD_SET(P.PRSSL_ID) Spc) AS SPC, "
      "DR.RGN_CD AS DIR_RGN, DRR.RGNTP_CD AS DIR_RGNTP, (%3) AS DSCH, R.RSLTOBR_ID, R.ISHDZAB_ID, R.PRFMD_ID, "
      "R.MDHLPFRM_ID FROM (SELECT DISTINCT PRSSL_ID FROM OSSID_SLSEL) K INNER JOIN PERSSLUCH P ON (P.PRSSL_ID = K.PRSSL_ID) "
      "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = P.CNTRCTANNX_ID) "
      "LEFT OUTER JOIN GET_DATA_USL_CLOSED(P.PRSSL_ID) R ON (1 = 1) "
      "LEFT OUTER JOIN PERSDIR DR ON (DR.PRSDIR_CD = P.PRSDIR_CD) LEFT OUTER JOIN REGION DRR ON (DRR.RGN_CD = DR.RGN_CD)")
      .arg(lt, PolicyBaseColumns(lt, QStringLiteral("P.PRS_CD"), QStringLiteral("P.PRSSL_DT_END")),
           CaseDschSql(QStringLiteral("P.PRSSL_ID")));
  const QString rows = QStringLiteral(
      "SELECT S.OSSID_CASE_ID, S.RGNSELTP_ID, (%2) AS PRSPRVLG_ID, "
      "IIF(V.PRSCRD_NMB IS NOT NULL, V.PRSCRD_NMB, IIF(V.PODR_ID IS NULL, NULL, (%3))) AS CRD, "
      "IIF(%4 >= 0.01, %4 + COALESCE((%5), 0), %4) AS UET, W.* "
      "FROM OSSID_SLSEL S INNER JOIN (%1) W ON (W.PRSSL_ID = S.PRSSL_ID) "
      "INNER JOIN VISITUSL U ON (U.VISUSL_ID = S.VISUSL_ID) INNER JOIN VISITMED V ON (V.VISMD_CD = U.VISMD_CD)")
      .arg(WithPolicy(perCase), PrsPrvlgSql(QStringLiteral("W.PRS_CD"), QStringLiteral("CAST(V.VIS_DT AS DATE)")),
           PrsCrdNmbSql(crdNmbExt, QStringLiteral("W.PRS_CD"), QStringLiteral("V.PODR_ID")), uet,
           ChildUetSql(QStringLiteral("U.VISUSL_ID")));
  const QStringList entry = PolicyEntryValues();
  const QString region = RegionBySelection(entry);
  return QStringLiteral(
             "INSERT INTO OSSID_SLLKP (OSSID_CASE_ID, PRS_CD, TPP_CD, PRSPRVLG_ID, PRS_CD_PAR, PRSINS_ID, INSC_CD, "
             "RGN_CD, RGNTP_CD, INSC_LOST, SPCOCCUR_CD_SET, PRSCRD_NMB_EXT, OSSID_UET_QTTY, DSCH_CD, RSLTOBR_ID, "
             "ISHDZAB_ID, PRFMD_ID, MDHLPFRM_ID) "
             "SELECT C.OSSID_CASE_ID, C.PRS_CD, C.TPP_CD, C.PRSPRVLG_ID, %2, %3, %4, %5, %6, C.SPC, C.CRD, C.UET, C.DSCH, "
             "C.RSLTOBR_ID, C.ISHDZAB_ID, C.PRFMD_ID, C.MDHLPFRM_ID FROM (%1) C")
      .arg(rows, entry[0], entry[1], entry[2], region, entry[5]);
}

// The item's period test of a case row (by the case end, the case's account
// kind and registry service; aliases S, L and P the case); its values go
// into params.
QString CasePeriod(const TOssidHdItmParam& item, TSqlParams& params) {
  return PeriodCond(item, params, {"P.PRSSL_DT_END", "L.RGNTP_CD", "S.USLTP_ID", "S.PRGTP_ID", "P.OSSIDACCTP_ID"});
}

// The selected rows with their lookups in the item's period: the text
// without and then with each further join.
QStringList CaseRows(const QString& period, const QStringList& joins = {}) {
  QStringList rows;
  for (const QString& join : QStringList{QString()} + joins)
    rows << QStringLiteral(
                "%1 INNER JOIN PERSSLUCH P ON (P.PRSSL_ID = S.PRSSL_ID) INNER JOIN VISITUSL U ON (U.VISUSL_ID = "
                "S.VISUSL_ID) INNER JOIN VISITMED V ON (V.VISMD_CD = U.VISMD_CD) "
                "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = P.CNTRCTANNX_ID) "
                "LEFT OUTER JOIN PERSDIR DR ON (DR.PRSDIR_CD = P.PRSDIR_CD) "
                "LEFT OUTER JOIN OSSID_SLMAP M ON (M.OSSID_CASE_ID = S.OSSID_CASE_ID)%2 WHERE %3")
                .arg(cSelected, join, period);
  return rows;
}

// The header values of the cases (OSSID_SLHDR, alias H) over the open rows
// the rows' text gives: what the header correction sums from the written
// open rows (their quantity, visit and labour units are those of the
// service and its lookups).
QString CaseHeadersSql(const QString& rows) {
  return QStringLiteral("INSERT INTO OSSID_SLHDR (PRSSL_ID, VISUSL_QTY, VISMD_CNT, OSSID_UET_QTTY) SELECT S.PRSSL_ID, "
                        "COALESCE(SUM(%1), 0), COUNT(DISTINCT %2), DROUND(COALESCE(SUM(%3), 0), 2) %4 GROUP BY S.PRSSL_ID")
      .arg(CommonRowValue(QStringLiteral("VISUSL_QTY")), CommonRowValue(QStringLiteral("VISMD_CD")),
           CommonRowValue(QStringLiteral("OSSID_UET_QTTY")), rows);
}
const char* const cHeaderJoin = " LEFT OUTER JOIN OSSID_SLHDR H ON (H.PRSSL_ID = S.PRSSL_ID)";

// The value of each written column of an open row (beside the common ones);
// closing rows change a few.
QString CaseRowValue(const QString& column, bool closing) {
  static const QHash<QString, QString> open = {
      {"USL_ID", "U.USL_CD"},
      {"USL_ID_OSSID", "S.USL_ID_OSSID_USL"},
      {"DSUN_CD", "P.DSUN_CD"},
      {"DSCH_CD", "L.DSCH_CD"},
      {"VIS_DT", "CAST(V.VIS_DT AS DATE)"},
      {"DT_BEG", "P.PRSSL_DT_BEG"},
      {"DT_END", "P.PRSSL_DT_END"},
      {"PRSSL_ID", "P.PRSSL_ID"},
      {"PRSSL_CLOSED", "0"},
      {"SELR_CD", "3"},
      {"MDHLPFRM_ID", "L.MDHLPFRM_ID"},
      {"OSSIDACCTP_ID", "COALESCE(P.OSSIDACCTP_ID, 0)"},
      {"LPU_ID_DIR", "NULL"},
      {"PRSDIR_CD", "P.PRSDIR_CD"},
      {"CNTRCTANNX_ID", "P.CNTRCTANNX_ID"},
      {"RSLTOBR_ID", "L.RSLTOBR_ID"},
      {"ISHDZAB_ID", "L.ISHDZAB_ID"},
      {"PRFMD_ID", "L.PRFMD_ID"},
      {"VISGL_ID", "P.VISGL_ID"},
      {"OSSID_SL_UUID", "P.PRSSL_UUID"},
      {"OSSID_REHAB", "IIF(COALESCE(P.PRSSL_REHAB, 0) = 0, 0, 1)"},
      {"OSSID_PAY_CF", "1"},
      {"VISUSL_ID", "NULL"},  // a case's rows name the service by OSSID_USL_UUID only
      {"PRSSLONC_ID", "NULL"},
      {"PRSDSP_STATE", "NULL"},
      {"MDHLPTP_ID", "NULL"},
      {"PLCVIS_ID", "NULL"},
  };
  static const QHash<QString, QString> closingRow = {
      {"USL_ID", "P.USL_CD"},
      {"USL_ID_OSSID", "S.USL_ID_OSSID"},
      {"LPU_ID_DIR", "DR.LPU_ID"},
      {"VIS_DT", "NULL"},
      {"PRSSL_CLOSED", "1"},
      {"PRSSLONC_ID", "S.PRSSLONC_ID"},
      {"VISUSL_QTY", "0"},
      {"PRSDSP_STATE", QStringLiteral("IIF(%1, COALESCE(U.PRSDSP_STATE, M.PRSDSP_STATE), NULL)").arg(OmsOrBudget("L.TPP_CD"))},
      {"MDHLPTP_ID", QStringLiteral("IIF(%1, M.MDHLPTP_ID, NULL)").arg(OmsOrBudget("L.TPP_CD"))},
      {"PLCVIS_ID", "IIF(L.TPP_CD = :TPP_OMS, P.PLCVIS_ID, NULL)"},
  };
  if (closing && closingRow.contains(column)) return closingRow.value(column);
  return open.contains(column) ? open.value(column) : CommonRowValue(column);
}

// A closing row's value with its header values (alias H) written at once.
QString CorrectedClosingValue(const QString& column) {
  static const QHash<QString, QString> corrected = {{"VISUSL_QTY", "COALESCE(H.VISUSL_QTY, 0)"},
                                                    {"VISMD_CNT", "COALESCE(H.VISMD_CNT, 0)"},
                                                    {"OSSID_UET_QTTY", "COALESCE(H.OSSID_UET_QTTY, 0)"},
                                                    {"OSSID_UET_CF", "1"}};
  return corrected.contains(column) ? corrected.value(column) : CaseRowValue(column, true);
}
}  // namespace

void TDtMdOssidIB::LookUpCaseRows() {
  const TGlbVar* glb = GlbVarGet(FDtMdObj);
  RunOnWrite(LookUpSql(glb->OssidPrscrdNmbExt),
             {{QStringLiteral("TPP_OMS"), int(glb->TppCdOms)}, {QStringLiteral("TPP_BUDGET"), int(glb->TppCdBudget)}})
      ->Close();
}

void TDtMdOssidIB::MapCaseClosings() {
  const TGlbVar* glb = GlbVarGet(FDtMdObj);
  const TSqlParams tpp = {{QStringLiteral("TPP_OMS"), int(glb->TppCdOms)},
                          {QStringLiteral("TPP_BUDGET"), int(glb->TppCdBudget)}};
  // The closing rows of compulsory-insurance and budget cases that have a
  // registry service, with the keys of the two rules.
  static const QString closings = QStringLiteral(
      "SELECT S.OSSID_CASE_ID, S.PRSSL_ID, V.PODR_ID, S.USLGRP_CD, S.USL_ID_OSSID, V.MDPRSSET_ID %1 "
      "INNER JOIN VISITUSL U ON (U.VISUSL_ID = S.VISUSL_ID) INNER JOIN VISITMED V ON (V.VISMD_CD = U.VISMD_CD) "
      "WHERE (S.PRSSL_CLOSED = 1) AND (S.USL_ID_OSSID IS NOT NULL) AND %2")
      .arg(cSelected, OmsOrBudget("L.TPP_CD"));
  // The state of each such case without a recorded one: its patient's
  // dispensary records of the case's diagnosis begun by the case end.
  static const QString records = QStringLiteral(
      "SELECT K.PRSSL_ID, K.DT_BEG, %1 FROM (SELECT DISTINCT P.PRSSL_ID, P.PRS_CD, P.DSUN_CD, P.PRSSL_DT_BEG AS DT_BEG, "
      "P.PRSSL_DT_END AS DT_END %2 INNER JOIN PERSSLUCH P ON (P.PRSSL_ID = S.PRSSL_ID) "
      "INNER JOIN VISITUSL U ON (U.VISUSL_ID = S.VISUSL_ID) WHERE (S.PRSSL_CLOSED = 1) AND "
      "(S.USL_ID_OSSID IS NOT NULL) AND %3 AND (U.PRSDSP_STATE IS NULL) AND (P.PRS_CD IS NOT NULL) AND "
      "(P.DSUN_CD IS NOT NULL) AND (P.PRSSL_DT_BEG IS NOT NULL) AND (P.PRSSL_DT_END IS NOT NULL)) K %4 "
      "ORDER BY K.PRSSL_ID, DspVis.VIS_DT DESC, Dsp.PRSDSP_ID DESC")
      .arg(QLatin1String(cDspRecordColumns), cSelected, OmsOrBudget("L.TPP_CD"), DspRecordsSql(QStringLiteral("K.DT_END")));
  QHash<int, qint16> states;
  TIBSQL* q = RunOnWrite(records, tpp);
  for (; !q->Eof(); q->Next())
    if (!states.contains(q->Fields(0).AsInteger()))
      states.insert(q->Fields(0).AsInteger(), DspStateOf(*q, 2, q->Fields(1).AsDate()));
  q->Close();
  struct TClosing {
    int CaseId, PrsSlId;
    QVariant PodrId, UslGrpCd, UslId, MdPrsSetId;
  };
  std::vector<TClosing> rows;
  q = RunOnWrite(closings, tpp);
  for (; !q->Eof(); q->Next())
    rows.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsVariant(), q->Fields(3).AsVariant(),
                    q->Fields(4).AsVariant(), q->Fields(5).AsVariant()});
  q->Close();
  if (rows.empty()) return;
  TMdHlpTpBook book;
  book.Load(FDtMdObj, true,
            QStringLiteral("SELECT DISTINCT V.MDPRSSET_ID FROM OSSID_SLSEL S INNER JOIN VISITUSL U ON "
                           "(U.VISUSL_ID = S.VISUSL_ID) INNER JOIN VISITMED V ON (V.VISMD_CD = U.VISMD_CD) "
                           "WHERE (S.PRSSL_CLOSED = 1) AND (V.MDPRSSET_ID IS NOT NULL)"),
            QStringLiteral("SELECT DISTINCT USL_ID_OSSID FROM OSSID_SLSEL WHERE USL_ID_OSSID IS NOT NULL"));
  QHash<QString, QVariant> kinds;  // by key, each decided once
  for (const TClosing& r : rows) {
    QVariant kind;
    if (IsGiven(r.PodrId) && IsGiven(r.UslGrpCd) && IsGiven(r.UslId) && IsGiven(r.MdPrsSetId)) {
      const QString key = QStringLiteral("%1|%2|%3|%4")
                              .arg(r.PodrId.toInt())
                              .arg(r.UslGrpCd.toInt())
                              .arg(r.UslId.toInt())
                              .arg(r.MdPrsSetId.toInt());
      if (!kinds.contains(key))
        kinds.insert(key, book.Kind(r.PodrId.toInt(), r.UslGrpCd.toInt(), r.UslId.toInt(), r.MdPrsSetId.toInt(),
                                    glb->IsLinkPerson, glb->IsMdhlpDaystacSpec));
      kind = kinds.value(key);
    }
    const qint16 state = states.value(r.PrsSlId, cDspStateNone);
    if (!IsGiven(kind) && state == cDspStateNone) continue;
    FDtMdObj->RunShared(QStringLiteral("INSERT INTO OSSID_SLMAP (OSSID_CASE_ID, PRSDSP_STATE, MDHLPTP_ID) "
                                       "VALUES (:OSSID_CASE_ID, :PRSDSP_STATE, :MDHLPTP_ID)"),
                        {{QStringLiteral("OSSID_CASE_ID"), r.CaseId},
                         {QStringLiteral("PRSDSP_STATE"), state == cDspStateNone ? VarNull() : QVariant(int(state))},
                         {QStringLiteral("MDHLPTP_ID"), IsGiven(kind) ? kind : VarNull()}},
                        true)
        ->Close();
  }
}

int TDtMdOssidIB::CheckCaseRows(const TOssidHdItmParam& item, const QString& period, const TSqlParams& params,
                                QStringList& errors, QString& error) {
  // One pass in row order (each selected row has a number of its own): the
  // lost-insurer lines of every selected row, up to and with the first row
  // in the item's period whose special-occurrence set is too long (its case
  // fails the step). Every selected row with its lookups has its case,
  // service and visit (the lookups join them), so the rows' further joins
  // drop none and only the period test needs the case.
  const QString tooLong =
      QStringLiteral("((CHAR_LENGTH(L.SPCOCCUR_CD_SET) > %1) AND %2)").arg(cSpcOccurCdSetMax).arg(period);
  const QString caseJoin =
      item.Excepts.empty() ? QString() : QStringLiteral(" INNER JOIN PERSSLUCH P ON (P.PRSSL_ID = S.PRSSL_ID)");
  TIBSQL* q = RunOnWrite(QStringLiteral("SELECT S.OSSID_CASE_ID, L.PRS_CD, L.INSC_LOST, IIF(%1, L.SPCOCCUR_CD_SET, NULL) "
                                        "%2%3 WHERE (L.INSC_LOST = 1) OR %1 ORDER BY S.OSSID_CASE_ID")
                             .arg(tooLong, cSelected, caseJoin),
                         params);
  return ReadCheckedRows(*q, false, errors, error);
}

bool TDtMdOssidIB::LoadCases(const TOssidHdItmParam& item, QStringList& errors, int& caseCounter) {
  return LoadCaseRows(item, errors, caseCounter, false);
}

bool TDtMdOssidIB::LoadCasesCorrected(const TOssidHdItmParam& item, QStringList& errors, int& caseCounter) {
  return LoadCaseRows(item, errors, caseCounter, true);
}

bool TDtMdOssidIB::LoadCaseRows(const TOssidHdItmParam& item, QStringList& errors, int& caseCounter,
                                bool correctHeaders) {
  FLastError.clear();
  try {
    ClearTables({"OSSID_SLSEL", "OSSID_SLLKP", "OSSID_SLMAP", "OSSID_SLHDR"});
    FillSelection("OSSID_SLSEL_FILL", item, caseCounter);
    LookUpCaseRows();
    MapCaseClosings();
    TSqlParams params = GatherParams(item);
    const QString period = CasePeriod(item, params);
    // The rows, and the same rows with their case's header values.
    const QStringList both = CaseRows(period, {QLatin1String(cHeaderJoin)});
    const QString& rows = both[0];
    QString error;
    if (CheckCaseRows(item, period, params, errors, error)) {
      FLastError = error;
      return false;
    }
    // Corrected at once, the closing rows take their header values from the
    // open rows' sums staged before them.
    if (correctHeaders) RunOnWrite(CaseHeadersSql(rows), params)->Close();
    const QString closingRows = (correctHeaders ? both[1] : rows) +
                                QStringLiteral(" AND (S.PRSSL_CLOSED = 1) AND (S.USL_ID_OSSID IS NOT NULL)");
    for (bool closing : {false, true}) {
      QStringList values;
      for (const QString& c : OssidRowColumns())
        values << (closing && correctHeaders ? CorrectedClosingValue(c) : CaseRowValue(c, closing));
      RunOnWrite(RowsInsertSql(values, closing ? closingRows : rows), params)->Close();
    }
    // The cases and their services that gave rows belong to the item now;
    // without exceptions every row with its lookups gave one (the further
    // joins drop none), so the selection and its lookups name them.
    const QString given = item.Excepts.empty() ? cSelected : rows;
    LinkToItem(cLinkCases, QStringLiteral("S.PRSSL_ID"), given, params);
    LinkToItem(cLinkServices, QStringLiteral("S.VISUSL_ID"), given, params);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdOssidIB::CorrCaseHeaders(int itemId) {
  FLastError.clear();
  try {
    // The open rows of the case are found by the case's index alone: with
    // the item's index too each look-up would walk all the item's rows.
    const QString open = QStringLiteral("FROM REESTR D WHERE (D.OSSIDHDITM_ID + 0 = C.OSSIDHDITM_ID) AND "
                                        "(D.PRSSL_ID = C.PRSSL_ID) AND (D.PRSSL_CLOSED = 0)");
    RunOnWrite(QStringLiteral("UPDATE REESTR C SET C.VISUSL_QTY = (SELECT COALESCE(SUM(D.VISUSL_QTY), 0) %1), "
                              "C.VISMD_CNT = (SELECT COUNT(DISTINCT D.VISMD_CD) %1), "
                              "C.OSSID_UET_QTTY = (SELECT DROUND(COALESCE(SUM(D.OSSID_UET_QTTY), 0), 2) %1), "
                              "C.OSSID_UET_CF = 1 WHERE (C.OSSIDHDITM_ID = :OSSIDHDITM_ID) AND (C.SELR_CD = 3) AND "
                              "(C.PRSSL_CLOSED = 1)")
                   .arg(open),
               {{QStringLiteral("OSSIDHDITM_ID"), itemId}})
        ->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}
