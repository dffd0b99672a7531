// The gathering of visit services as set statements (TDtMdOssidIB::LoadVisits):
// OSSID_VISSEL holds the selected rows (service and diagnosis), OSSID_VISLKP
// what each service's row takes from the lookups and from the service and
// its visit; the dispensary states and help kinds are decided in the program
// once per distinct key (both joined as the rows are written); one INSERT
// writes the rows the item's period takes.
#include "DMOssidIB.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "OssidGatherSql.h"
#include "OssidLookupSql.h"
#include "UnGlbVar.h"
#include "UnMdHlpTpRslt.h"
#include "UnPersSluch.h"
#include "VarUtils.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

using namespace OssidGather;

namespace {
// The columns of the service and of its visit OSSID_VISLKP carries for the
// rows (with the referral's institution and the contract), so that writing
// and checking the rows reads the lookups alone.
const QStringList cServiceColumns = {"USL_CD",        "VISUSL_CNT",    "VISUSL_QTY",      "VISMD_CD",
                                     "OSSIDACCTP_ID", "PRSDIR_ID",     "CNTRCTANNX_ID",   "MDPRSSET_ID_DIR",
                                     "VISUSL_UUID",   "PRSDSP_STATE"};
const QStringList cVisitColumns = {"MDHLPFRM_ID", "RSLTOBR_ID",  "ISHDZAB_ID", "PRFMD_ID",
                                   "VISGL_CD",    "VISMD_REHAB", "PLCVIS_ID"};

// One value a row takes from each service: its row payment type, the
// privilege, the policy of the patient (else of the representative) with
// its active insurer or successor, the whole special-occurrence set, the
// card number and the labour units with those of the child services.
QString LookUpSql(bool crdNmbExt) {
  // The payment type the policy is looked up with: the service's, or the
  // contract's for a contract of kind 2; budget as compulsory insurance.
  const QString lt = QStringLiteral("IIF(U.CNTRCTANNX_ID IS NULL, U.TPP_CD, IIF(K.CNTRCTTP_ID = 2, K.TPP_ID, NULL))");
  const QString uet = QStringLiteral("COALESCE(U.VISUSL_UET_CNT, 0) * COALESCE(U.VISUSL_UET_QTTY, 0)");
  const QString services = QStringLiteral(
      "SELECT U.VISUSL_ID, V.PRS_CD, V.PRS_ID_PAR, S.VIS_DT AS POL_DT, "
      "IIF(U.CNTRCTANNX_ID IS NULL, U.TPP_CD, NULL) AS TPP_CD, %1, (%2) AS PRSPRVLG_ID, "
      "IIF(EXISTS (SELECT 1 FROM VISUSLSPCOCCUR SpcX WHERE SpcX.VISUSL_ID = U.VISUSL_ID), "
      "(SELECT Spc.SPCOCCUR_CD_SET_ALL FROM GET_VISUSLSPCOCCUR_CD_SET(U.VISUSL_ID) Spc), NULL) AS SPC, "
      "IIF(V.PRSCRD_NMB IS NOT NULL, V.PRSCRD_NMB, IIF(V.PODR_ID IS NULL, NULL, (%3))) AS CRD, "
      "IIF(%4 >= 0.01, %4 + COALESCE((%5), 0), 0) AS UET, "
      "V.PODR_ID, S.USLGRP_CD, S.USL_ID_OSSID, V.MDPRSSET_ID, %6 "
      "FROM (SELECT DISTINCT VISUSL_ID, VIS_DT, USLGRP_CD, USL_ID_OSSID FROM OSSID_VISSEL) S "
      "INNER JOIN VISITUSL U ON (U.VISUSL_ID = S.VISUSL_ID) INNER JOIN VISITMED V ON (V.VISMD_CD = U.VISMD_CD) "
      "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = U.CNTRCTANNX_ID) "
      "LEFT OUTER JOIN CONTRACT K ON (K.CNTRCT_ID = A.CNTRCT_ID) LEFT OUTER JOIN PERSDIR D ON (D.PRSDIR_CD = U.PRSDIR_ID)")
      .arg(PolicyBaseColumns(lt, QStringLiteral("V.PRS_CD"), QStringLiteral("S.VIS_DT")),
           PrsPrvlgSql(QStringLiteral("V.PRS_CD"), QStringLiteral("S.VIS_DT")),
           PrsCrdNmbSql(crdNmbExt, QStringLiteral("V.PRS_CD"), QStringLiteral("V.PODR_ID")), uet,
           ChildUetSql(QStringLiteral("U.VISUSL_ID")))
      .arg(QStringLiteral("U.") + cServiceColumns.join(QStringLiteral(", U.")) + QStringLiteral(", V.") +
           cVisitColumns.join(QStringLiteral(", V.")) + QStringLiteral(", D.LPU_ID AS LPU_ID_DIR, A.CNTRCT_ID"));
  const QStringList carried = cServiceColumns + cVisitColumns + QStringList{"LPU_ID_DIR", "CNTRCT_ID"};
  return QStringLiteral(
             "INSERT INTO OSSID_VISLKP (VISUSL_ID, PRS_CD, TPP_CD, PRSPRVLG_ID, PRS_CD_PAR, PRSINS_ID, INSC_CD, RGN_CD, "
             "RGNTP_CD, INSC_LOST, SPCOCCUR_CD_SET, PRSCRD_NMB_EXT, OSSID_UET_QTTY, PODR_ID, USLGRP_CD, USL_ID_OSSID, "
             "MDPRSSET_ID, %3) SELECT C.VISUSL_ID, C.PRS_CD, C.TPP_CD, C.PRSPRVLG_ID, %2, C.SPC, C.CRD, C.UET, C.PODR_ID, "
             "C.USLGRP_CD, C.USL_ID_OSSID, C.MDPRSSET_ID, C.%4 FROM (%1) C")
      .arg(WithPolicy(services), PolicyEntryValues().join(QStringLiteral(", ")), carried.join(QStringLiteral(", ")),
           carried.join(QStringLiteral(", C.")));
}

// The selected rows of seller kind 1 with their lookups and the item's
// period test: alone (the rows' own values), and with the dispensary states
// and help kinds joined (each map gives a row at most one match).
struct TVisitRows {
  QString Own, WithMaps, Period;
};
QString VisitRowValue(const QString& column, bool periodDates, bool accounts = false);
// A visit row's combination of the columns the account groups test, in the
// order of OSSID_ACCCMB's (no registry kind yet).
QStringList VisitAccCombination() {
  QStringList c;
  for (const char* column : {"USL_ID_OSSID", "TPP_CD", "OSSIDACCTP_ID", "INSC_CD", "RGN_CD"})
    c << VisitRowValue(QLatin1String(column), false);
  return c << QStringLiteral("CAST(NULL AS INTEGER)") << VisitRowValue(QStringLiteral("CNTRCT_ID"), false)
           << QStringLiteral("IIF(%1 IS NULL, 0, 1)").arg(VisitRowValue(QStringLiteral("PRSSLONC_ID"), false));
}
// The staged account of a visit row's combination (alias AC).
QString VisitAccJoin() {
  static const QString join = [] {
    const char* const columns[] = {"USL_ID", "TPP_CD", "OSSIDACCTP_ID", "INSC_CD", "RGN_CD", "OSSIDTP_CD", "CNTRCT_ID", "ONC"};
    const QStringList values = VisitAccCombination();
    QStringList on;
    for (int i = 0; i < values.size(); ++i)
      on << QStringLiteral("(AC.%1 IS NOT DISTINCT FROM %2)").arg(QLatin1String(columns[i]), values[i]);
    return QStringLiteral("LEFT OUTER JOIN OSSID_ACCCMB AC ON (%1) ").arg(on.join(QStringLiteral(" AND ")));
  }();
  return join;
}
// With accounts (a recalculation with kept accounts) the rows also join the
// account of their combination (StageVisitAccounts; one at most).
TVisitRows VisitRows(const TOssidHdItmParam& item, TSqlParams& params, bool accounts) {
  const QString from = QStringLiteral("FROM OSSID_VISSEL S INNER JOIN OSSID_VISLKP L ON (L.VISUSL_ID = S.VISUSL_ID) ");
  const QString period =
      PeriodCond(item, params, {"S.VIS_DT", "L.RGNTP_CD", "S.USLTP_ID", "S.PRGTP_ID", "L.OSSIDACCTP_ID"});
  const QString where = QStringLiteral("WHERE (S.SELR_CD = 1) AND %1").arg(period);
  return {from + where,
          from + QStringLiteral(
                     "LEFT OUTER JOIN OSSID_HLPMAP M ON ((M.PODR_ID = L.PODR_ID) AND (M.USLGRP_CD = L.USLGRP_CD) AND "
                     "(M.USL_ID_OSSID = L.USL_ID_OSSID) AND (M.MDPRSSET_ID = L.MDPRSSET_ID)) "
                     "LEFT OUTER JOIN OSSID_DSPMAP D ON ((D.PRS_CD = S.PRS_CD) AND (D.DSUN_CD = S.DSUN_CD) AND "
                     "(D.VIS_DT = S.VIS_DT)) ") +
              (accounts ? VisitAccJoin() : QString()) +
              where,
          period};
}

// The value of each written column of a visit row over VisitRows, the
// service's and visit's own columns as OSSID_VISLKP carries them. With
// periodDates (a calculation run) a row of region type 2 takes its visit
// date as its period, as the run's step of the period dates would set it.
// With accounts, the account of the row's combination (VisitRows).
QString VisitRowValue(const QString& column, bool periodDates, bool accounts) {
  if (accounts && column == QLatin1String("OSSIDACC_ID")) return QStringLiteral("AC.OSSIDACC_ID");
  if (periodDates && (column == QLatin1String("DT_BEG") || column == QLatin1String("DT_END")))
    return QStringLiteral("IIF(L.RGNTP_CD = 2, S.VIS_DT, CAST(:%1 AS DATE))").arg(column);
  static const QHash<QString, QString> values = {
      {"USL_ID", "L.USL_CD"},
      {"USL_ID_OSSID", "S.USL_ID_OSSID"},
      {"DSUN_CD", "S.DSUN_CD"},
      {"DSCH_CD", "S.DSCH_CD"},
      {"VIS_DT", "S.VIS_DT"},
      {"VISUSL_QTY", "L.VISUSL_CNT * L.VISUSL_QTY"},
      {"VISMD_CD", "L.VISMD_CD"},
      {"MDPRSSET_ID", "L.MDPRSSET_ID"},
      {"DT_BEG", "CAST(:DT_BEG AS DATE)"},
      {"DT_END", "CAST(:DT_END AS DATE)"},
      {"PRSSL_ID", "NULL"},
      {"PRSSL_CLOSED", "1"},
      {"SELR_CD", "1"},
      {"MDHLPFRM_ID", "L.MDHLPFRM_ID"},
      {"OSSIDACCTP_ID", "COALESCE(L.OSSIDACCTP_ID, 0)"},
      {"LPU_ID_DIR", "L.LPU_ID_DIR"},
      {"PRSDIR_CD", "L.PRSDIR_ID"},
      {"CNTRCT_ID", "L.CNTRCT_ID"},
      {"CNTRCTANNX_ID", "L.CNTRCTANNX_ID"},
      {"MDPRSSET_ID_DIR", "L.MDPRSSET_ID_DIR"},
      {"RSLTOBR_ID", "L.RSLTOBR_ID"},
      {"ISHDZAB_ID", "L.ISHDZAB_ID"},
      {"PRFMD_ID", "L.PRFMD_ID"},
      {"CLCR_CD", "IIF(L.CNTRCT_ID IS NULL, NULL, 1)"},
      {"VISGL_ID", "L.VISGL_CD"},
      {"OSSID_SL_UUID", "L.VISUSL_UUID"},
      {"OSSID_USL_UUID", "L.VISUSL_UUID"},
      {"OSSID_REHAB", "IIF(COALESCE(L.VISMD_REHAB, 0) = 0, 0, 1)"},
      {"OSSID_PAY_CF", "IIF(S.USL_IS_TELE = 1, 0.5, 1)"},
      {"VISUSL_ID", "L.VISUSL_ID"},
      {"PRSSLONC_ID", "S.PRSSLONC_ID"},
      {"PODR_ID", "L.PODR_ID"},
      {"PRSDSP_STATE", QStringLiteral("IIF(%1, COALESCE(L.PRSDSP_STATE, D.PRSDSP_STATE), NULL)").arg(OmsOrBudget("L.TPP_CD"))},
      {"MDHLPTP_ID", QStringLiteral("IIF(%1, M.MDHLPTP_ID, NULL)").arg(OmsOrBudget("L.TPP_CD"))},
      {"PLCVIS_ID", "IIF(L.TPP_CD = :TPP_OMS, L.PLCVIS_ID, NULL)"},
  };
  return values.contains(column) ? values.value(column) : CommonRowValue(column);
}
}  // namespace

TIBSQL* TDtMdOssidIB::RunOnWrite(const QString& sql, const TSqlParams& params) {
  return FDtMdObj->RunShared(sql, Used(sql, params), true);
}

void TDtMdOssidIB::ClearTables(std::initializer_list<const char*> tables) {
  for (const char* table : tables) RunOnWrite(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)))->Close();
}

TSqlParams TDtMdOssidIB::GatherParams(const TOssidHdItmParam& item) const {
  const TGlbVar* glb = GlbVarGet(FDtMdObj);
  return {{QStringLiteral("DT_BEG"), item.DtBeg},
          {QStringLiteral("DT_END"), item.DtEnd},
          {QStringLiteral("TPP_OMS"), int(glb->TppCdOms)},
          {QStringLiteral("TPP_BUDGET"), int(glb->TppCdBudget)},
          {QStringLiteral("OSSIDHD_ID"), item.OssidHdId},
          {QStringLiteral("OSSIDHDITM_ID"), item.Id}};
}

void TDtMdOssidIB::LookUpVisitServices() {
  const TGlbVar* glb = GlbVarGet(FDtMdObj);
  const QString sql = LookUpSql(glb->OssidPrscrdNmbExt);
  RunOnWrite(sql, {{QStringLiteral("TPP_OMS"), int(glb->TppCdOms)}, {QStringLiteral("TPP_BUDGET"), int(glb->TppCdBudget)}})
      ->Close();
}

void TDtMdOssidIB::MapVisitDspStates() {
  // Each distinct patient, main diagnosis and date of a selected row, with
  // the patient's dispensary records for that diagnosis or a similar one
  // begun by that day, newest first. The keys of every selected row, not
  // only of those that take the state from the map (a compulsory-insurance
  // or budget row without a recorded state): a key's state depends on the
  // key alone, so a key more changes no row, and the test of each row's
  // lookups cost more than the keys it left out.
  static const QString records = QStringLiteral(
      "SELECT K.PRS_CD, K.DSUN_CD, K.VIS_DT, %2 FROM "
      "(SELECT DISTINCT S.PRS_CD, S.DSUN_CD, S.VIS_DT FROM OSSID_VISSEL S "
      "WHERE (S.SELR_CD = 1) AND (S.PRS_CD IS NOT NULL) AND (S.DSUN_CD IS NOT NULL) AND (S.VIS_DT IS NOT NULL)) K "
      "%1 ORDER BY K.PRS_CD, K.DSUN_CD, K.VIS_DT, DspVis.VIS_DT DESC, Dsp.PRSDSP_ID DESC")
      .arg(DspRecordsSql(QStringLiteral("K.VIS_DT")), cDspRecordColumns);
  struct TKey {
    int PrsCd;
    QString DsUnCd;
    QDate Dt;
    qint16 State;
  };
  std::vector<TKey> states;
  TIBSQL* q = RunOnWrite(records);
  for (; !q->Eof(); q->Next()) {
    const int prsCd = q->Fields(0).AsInteger();
    const QString ds = q->Fields(1).AsString();
    const QDate dt = q->Fields(2).AsDate();
    // The newest record of a key comes first and decides.
    if (!states.empty() && states.back().PrsCd == prsCd && states.back().DsUnCd == ds && states.back().Dt == dt) continue;
    states.push_back({prsCd, ds, dt, DspStateOf(*q, 3, dt)});
  }
  q->Close();
  if (states.empty()) return;
  for (const TKey& k : states)
    FDtMdObj
        ->RunShared(QStringLiteral("INSERT INTO OSSID_DSPMAP (PRS_CD, DSUN_CD, VIS_DT, PRSDSP_STATE) "
                                   "VALUES (:PRS_CD, :DSUN_CD, :VIS_DT, :PRSDSP_STATE)"),
                    {{QStringLiteral("PRS_CD"), k.PrsCd},
                     {QStringLiteral("DSUN_CD"), k.DsUnCd},
                     {QStringLiteral("VIS_DT"), k.Dt},
                     {QStringLiteral("PRSDSP_STATE"), int(k.State)}},
                    true)
        ->Close();
}

void TDtMdOssidIB::MapVisitHelpKinds() {
  // The keys of every looked-up service, not only of those with a row of
  // seller kind 1: a key's kind depends on the key alone, so a key more
  // changes no row, and the test of the selection for each service cost
  // more than the keys themselves.
  static const QString keys = QStringLiteral(
      "SELECT DISTINCT L.PODR_ID, L.USLGRP_CD, L.USL_ID_OSSID, L.MDPRSSET_ID FROM OSSID_VISLKP L WHERE %1 AND "
      "(L.PODR_ID IS NOT NULL) AND (L.USLGRP_CD IS NOT NULL) AND (L.USL_ID_OSSID IS NOT NULL) AND "
      "(L.MDPRSSET_ID IS NOT NULL)")
      .arg(OmsOrBudget("L.TPP_CD"));
  // The rows take their kind from OSSID_HLPMAP as they are written; the
  // book loads the staff sets and services of the keys.
  FillHelpKindMap(keys, QString(), QString());
}

bool TDtMdOssidIB::FillHelpKindMap(const QString& keys, const QString& staffSets, const QString& services) {
  const TGlbVar* glb = GlbVarGet(FDtMdObj);
  struct TKey {
    int PodrId, UslGrpCd, UslId, MdPrsSetId;
  };
  std::vector<TKey> list;
  TIBSQL* q = RunOnWrite(keys, {{QStringLiteral("TPP_OMS"), int(glb->TppCdOms)},
                                {QStringLiteral("TPP_BUDGET"), int(glb->TppCdBudget)}});
  for (; !q->Eof(); q->Next())
    list.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsInteger(), q->Fields(3).AsInteger()});
  q->Close();
  if (list.empty()) return false;
  // Without lists given, the book needs only the keys' staff sets and
  // services: a key's kind reads no other (read from the keys, not from
  // another pass over the staged rows).
  QStringList setIds, uslIds;
  if (staffSets.isEmpty() || services.isEmpty()) {
    QSet<int> sets, usls;
    for (const TKey& k : list) {
      sets.insert(k.MdPrsSetId);
      usls.insert(k.UslId);
    }
    for (int id : sets) setIds << QString::number(id);
    for (int id : usls) uslIds << QString::number(id);
  }
  TMdHlpTpBook book;
  book.Load(FDtMdObj, true,
            staffSets.isEmpty() ? QStringLiteral("SELECT DISTINCT I.MDPRSSET_ID FROM MEDPERSSETITM I WHERE %1")
                                      .arg(InListsSql(QStringLiteral("I.MDPRSSET_ID"), setIds))
                                : staffSets,
            services.isEmpty()
                ? QStringLiteral("SELECT U.USL_CD FROM USL U WHERE %1").arg(InListsSql(QStringLiteral("U.USL_CD"), uslIds))
                : services);
  bool any = false;
  for (const TKey& k : list) {
    const QVariant kind = book.Kind(k.PodrId, k.UslGrpCd, k.UslId, k.MdPrsSetId, glb->IsLinkPerson, glb->IsMdhlpDaystacSpec);
    if (!IsGiven(kind)) continue;
    any = true;
    FDtMdObj
        ->RunShared(QStringLiteral("INSERT INTO OSSID_HLPMAP (PODR_ID, USLGRP_CD, USL_ID_OSSID, MDPRSSET_ID, "
                                   "MDHLPTP_ID) VALUES (:PODR_ID, :USLGRP_CD, :USL_ID_OSSID, :MDPRSSET_ID, :MDHLPTP_ID)"),
                    {{QStringLiteral("PODR_ID"), k.PodrId},
                     {QStringLiteral("USLGRP_CD"), k.UslGrpCd},
                     {QStringLiteral("USL_ID_OSSID"), k.UslId},
                     {QStringLiteral("MDPRSSET_ID"), k.MdPrsSetId},
                     {QStringLiteral("MDHLPTP_ID"), kind}},
                    true)
        ->Close();
  }
  return any;
}

QString TDtMdOssidIB::SetTooLongError(const TIBSQL& q, int from, bool withPrsCd, int prsCd) const {
  // The writer's text of the row's first set too long (the special
  // occurrences, then the diagnosis sets at the next two columns, if any).
  try {
    CheckSetLen(q.Fields(from).AsVariant(), cSpcOccurCdSetMax, QStringLiteral("Набор кодов особых случаев"), prsCd);
    if (q.FieldCount() > from + 2) {
      CheckSetLen(q.Fields(from + 1).AsVariant(), cDsUnCdSetMax, QStringLiteral("Набор кодов сопутствующих заболеваний"),
                  prsCd);
      CheckSetLen(q.Fields(from + 2).AsVariant(), cDsUnCdSetMax, QStringLiteral("Набор кодов осложняющих заболеваний"),
                  prsCd);
    }
  } catch (const std::exception& e) {
    return ExceptionMessage(e) + (withPrsCd ? QString::number(prsCd) : QString());
  }
  return QString();
}

int TDtMdOssidIB::CheckGatheredRows(const QString& rows, const TSqlParams& params, bool withPrsCd, QString& error,
                                    bool dgnsSets) {
  // Visit and case rows carry only the special-occurrence set of the
  // writer's checks, course rows the diagnosis sets too; the first row in
  // case (and course) order with a set too long fails with the writer's
  // text of its first such set.
  const QString sets = dgnsSets ? QStringLiteral(", L.DSUN_CD_SET_SOP, L.DSUN_CD_SET_OSL") : QString();
  const QString tooLong =
      dgnsSets ? QStringLiteral(" OR (CHAR_LENGTH(L.DSUN_CD_SET_SOP) > %1) OR (CHAR_LENGTH(L.DSUN_CD_SET_OSL) > %1)")
                     .arg(cDsUnCdSetMax)
               : QString();
  const QString sql = QStringLiteral("SELECT FIRST 1 S.OSSID_CASE_ID, L.PRS_CD, L.SPCOCCUR_CD_SET%1 %2 AND "
                                     "((CHAR_LENGTH(L.SPCOCCUR_CD_SET) > %3)%4) ORDER BY S.OSSID_CASE_ID%5")
                          .arg(sets, rows)
                          .arg(cSpcOccurCdSetMax)
                          .arg(tooLong, dgnsSets ? QStringLiteral(", S.PRSCS_CD") : QString());
  TIBSQL* q = RunOnWrite(sql, params);
  const int caseId = q->Eof() ? 0 : q->Fields(0).AsInteger();
  if (caseId) error = SetTooLongError(*q, 2, withPrsCd, q->Fields(1).AsInteger());
  q->Close();
  return caseId;
}

int TDtMdOssidIB::ReadCheckedRows(TIBSQL& q, bool withPrsCd, QStringList& errors, QString& error) {
  int failedCase = 0;
  for (; !q.Eof() && !failedCase; q.Next()) {
    const int prsCd = q.Fields(1).AsInteger();
    if (q.Fields(2).AsInteger() == 1) errors << LostInsurerLine(prsCd);
    if (!q.Fields(3).IsNull()) {
      failedCase = q.Fields(0).AsInteger();
      error = SetTooLongError(q, 3, withPrsCd, prsCd);
    }
  }
  q.Close();
  return failedCase;
}

void TDtMdOssidIB::AddLostInsurerLines(const QString& selected, QStringList& errors, int lastCase) {
  // The case number's test is kept off its index ("+ 0"): that index's
  // range, joined with the key's match for each lookup row, made the engine
  // intersect the whole range again for every row.
  TIBSQL* q = RunOnWrite(QStringLiteral("SELECT L.PRS_CD %1 WHERE (L.INSC_LOST = 1) AND "
                                        "(S.OSSID_CASE_ID + 0 <= :LAST_CASE) ORDER BY S.OSSID_CASE_ID")
                             .arg(selected),
                         {{QStringLiteral("LAST_CASE"), lastCase}});
  for (; !q->Eof(); q->Next()) errors << LostInsurerLine(q->Fields(0).AsInteger());
  q->Close();
}

QString TDtMdOssidIB::RowsInsertSql(const QStringList& values, const QString& rows, const QStringList& columns) {
  return QStringLiteral("INSERT INTO REESTR (%1) SELECT %2 %3")
      .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), rows);
}

void TDtMdOssidIB::WriteVisitRows(const TOssidHdItmParam& item, const QString& ownRows, const QString& rows,
                                  const TSqlParams& params) {
  // In a recalculation with kept accounts the rows come with their account.
  const bool accounts = !FKeptAccounts.empty();
  const QStringList columns = accounts ? OssidRowColumns() + QStringList{QStringLiteral("OSSIDACC_ID")} : OssidRowColumns();
  QStringList values;
  for (const QString& c : columns) values << VisitRowValue(c, FPriceOnWrite, accounts);
  if (FPriceOnWrite) {
    const QString byUet = StageVisitPrices(ownRows, params);
    RunOnWrite(PricedRowsInsertSql(values, rows, byUet, columns), params)->Close();
  } else {
    RunOnWrite(RowsInsertSql(values, rows, columns), params)->Close();
  }
  // The services that gave rows belong to the item now. Without exceptions
  // every selected row of seller kind 1 gave one (the lookups' joins drop
  // none), so the selection alone names them and is linked as it stands.
  if (item.Excepts.empty())
    LinkSelection(cLinkVisitSelection, params);
  else
    LinkToItem(cLinkServices, QStringLiteral("S.VISUSL_ID"), rows, params);
}

namespace {
// The source records a calculation links to its item, by their number in
// OSSID_ITMLINK.
struct TLinkTable {
  int No;
  const char* Table;
  const char* Key;
};
constexpr TLinkTable cLinkTables[] = {{TDtMdOssidIB::cLinkServices, "VISITUSL", "VISUSL_ID"},
                                      {TDtMdOssidIB::cLinkCases, "PERSSLUCH", "PRSSL_ID"},
                                      {TDtMdOssidIB::cLinkCourses, "PERSCURS", "PRSCS_CD"}};

// The selections of the gathering whose records are linked straight from
// them: OSSID_ITMLINK notes such a selection by one row (its number, key
// 0) instead of each record, and what it names counts as gathered until
// the unlink. The FROM text ends in a condition; Key names the record.
struct TLinkSelection {
  int No;
  int Table;
  const char* Key;
  const char* From;
};
constexpr TLinkSelection cLinkSelections[] = {
    {TDtMdOssidIB::cLinkVisitSelection, TDtMdOssidIB::cLinkServices, "S.VISUSL_ID",
     "FROM OSSID_VISSEL S WHERE (S.SELR_CD = 1)"}};

const TLinkTable& LinkTable(int no) {
  for (const TLinkTable& t : cLinkTables)
    if (t.No == no) return t;
  throw Exception(QStringLiteral("Неизвестная таблица связи %1").arg(no));
}

const TLinkSelection& LinkSelectionOf(int no) {
  for (const TLinkSelection& s : cLinkSelections)
    if (s.No == no) return s;
  throw Exception(QStringLiteral("Неизвестная выборка связи %1").arg(no));
}
}  // namespace

void TDtMdOssidIB::MergeLinks(int table, const QString& keys, const TSqlParams& params) {
  const TLinkTable& t = LinkTable(table);
  // A record linked to the item already (a recalculation) is not written again.
  RunOnWrite(QStringLiteral("MERGE INTO %1 T USING (%2) X ON (T.%3 = X.KEY_ID) WHEN MATCHED AND "
                            "(T.OSSIDHDITM_ID IS DISTINCT FROM :OSSIDHDITM_ID) THEN "
                            "UPDATE SET T.OSSIDHDITM_ID = :OSSIDHDITM_ID")
                 .arg(QLatin1String(t.Table), keys, QLatin1String(t.Key)),
             params)
      ->Close();
}

void TDtMdOssidIB::LinkToItem(int table, const QString& key, const QString& from, const TSqlParams& params) {
  const TLinkTable& t = LinkTable(table);
  RunOnWrite(QStringLiteral("INSERT INTO OSSID_ITMLINK (TBL_NO, KEY_ID) SELECT DISTINCT %1, %2 %3")
                 .arg(t.No)
                 .arg(key, from),
             params)
      ->Close();
  MergeLinks(table, QStringLiteral("SELECT DISTINCT KEY_ID FROM OSSID_ITMLINK WHERE TBL_NO = %1").arg(t.No), params);
}

void TDtMdOssidIB::LinkSelection(int selection, const TSqlParams& params) {
  const TLinkSelection& s = LinkSelectionOf(selection);
  MergeLinks(s.Table, QStringLiteral("SELECT DISTINCT %1 AS KEY_ID %2").arg(QLatin1String(s.Key), QLatin1String(s.From)),
             params);
  RunOnWrite(QStringLiteral("INSERT INTO OSSID_ITMLINK (TBL_NO, KEY_ID) VALUES (:TBL_NO, 0)"),
             {{QStringLiteral("TBL_NO"), s.No}})
      ->Close();
}

std::vector<int> TDtMdOssidIB::LinkedTables(int itemId) {
  std::vector<int> linked;
  for (const TLinkTable& t : cLinkTables) {
    TIBSQL* q = RunOnWrite(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE OSSIDHDITM_ID = :ID").arg(QLatin1String(t.Table)),
                           {{QStringLiteral("ID"), itemId}});
    if (!q->Eof()) linked.push_back(t.No);
    q->Close();
  }
  return linked;
}

void TDtMdOssidIB::UnlinkNotGathered(int itemId, const std::vector<int>& linkedBefore) {
  // The selections linked as they stand; the records they name are gathered.
  std::vector<const TLinkSelection*> linked;
  TIBSQL* q = RunOnWrite(QStringLiteral("SELECT DISTINCT TBL_NO FROM OSSID_ITMLINK WHERE (TBL_NO > :LAST) AND (KEY_ID = 0)"),
                         {{QStringLiteral("LAST"), cLinkCourses}});
  for (; !q->Eof(); q->Next()) linked.push_back(&LinkSelectionOf(q->Fields(0).AsInteger()));
  q->Close();
  for (const TLinkTable& t : cLinkTables) {
    // A table with no record of the item before the gathering holds only
    // those the gathering linked: nothing to unlink.
    if (std::find(linkedBefore.begin(), linkedBefore.end(), t.No) == linkedBefore.end()) continue;
    QString gathered = QStringLiteral("NOT EXISTS (SELECT 1 FROM OSSID_ITMLINK L WHERE (L.TBL_NO = %1) AND (L.KEY_ID = T.%2))")
                           .arg(t.No)
                           .arg(QLatin1String(t.Key));
    for (const TLinkSelection* s : linked)
      if (s->Table == t.No)
        gathered += QStringLiteral(" AND NOT EXISTS (SELECT 1 %1 AND (%2 = T.%3))")
                        .arg(QLatin1String(s->From), QLatin1String(s->Key), QLatin1String(t.Key));
    RunOnWrite(QStringLiteral("UPDATE %1 T SET T.OSSIDHDITM_ID = NULL WHERE (T.OSSIDHDITM_ID = :ID) AND %2")
                   .arg(QLatin1String(t.Table), gathered),
               {{QStringLiteral("ID"), itemId}})
        ->Close();
  }
  ClearTables({"OSSID_ITMLINK"});
}

int TDtMdOssidIB::CheckVisitRows(const QString& period, const TSqlParams& params, QStringList& errors, QString& error) {
  // One pass in case order over the selected rows with their lookups: the
  // lost-insurer lines of every selected row, up to and with the first row
  // of seller kind 1 in the item's period whose special-occurrence set is
  // too long (that row's case fails the step). The lookups are read first
  // ("+ 0" keeps their index out) and only those of a line or a set too
  // long find their selected rows.
  const QString longSet = QStringLiteral("(CHAR_LENGTH(L.SPCOCCUR_CD_SET) > %1)").arg(cSpcOccurCdSetMax);
  const QString tooLong = QStringLiteral("((S.SELR_CD = 1) AND %1 AND %2)").arg(period, longSet);
  TIBSQL* q = RunOnWrite(QStringLiteral("SELECT S.OSSID_CASE_ID, L.PRS_CD, L.INSC_LOST, IIF(%1, L.SPCOCCUR_CD_SET, NULL) "
                                        "FROM OSSID_VISLKP L INNER JOIN OSSID_VISSEL S ON (S.VISUSL_ID = L.VISUSL_ID + 0) "
                                        "WHERE ((L.INSC_LOST = 1) OR %2) AND ((L.INSC_LOST = 1) OR %1) "
                                        "ORDER BY S.OSSID_CASE_ID")
                             .arg(tooLong, longSet),
                         params);
  return ReadCheckedRows(*q, true, errors, error);
}

bool TDtMdOssidIB::LoadVisits(const TOssidHdItmParam& item, QStringList& errors, int& caseCounter) {
  FLastError.clear();
  try {
    ClearTables({"OSSID_VISSEL", "OSSID_VISLKP", "OSSID_DSPMAP", "OSSID_HLPMAP"});
    SelectVisitServices(item, caseCounter);
    LookUpVisitServices();
    MapVisitDspStates();
    MapVisitHelpKinds();
    TSqlParams params = GatherParams(item);
    const TVisitRows visitRows = VisitRows(item, params, !FKeptAccounts.empty());
    // The lines the row-by-row form would have given up to where it stops.
    if (CheckVisitRows(visitRows.Period, params, errors, FLastError)) return false;
    WriteVisitRows(item, visitRows.Own, visitRows.WithMaps, params);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}
