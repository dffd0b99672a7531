/*
 * Builds the registry rows of one item from visits and from cases, and reads rows back as text to
 * compare. Both loaders first read their source rows into memory, then ask the module and the
 * database about each one in turn. For every policy found they fill a TOssidRec, which is written
 * if IsRowInOssidHdItm accepts it. caseCounter is raised once per source row and becomes
 * OSSID_CASE_ID; being a reference, it runs on when the same variable goes to both loaders. A
 * failure in the loop ends the load with false and a text in lastError, and rows already written
 * are not taken back here.
 */
#include "OssidVisitsRef.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "DTools2Text.h"
#include "VarUtils.h"

namespace {
// A value can be missing in two ways, as an invalid QVariant or as a null one, and both count as
// not given.
bool IsGiven(const QVariant& v) { return v.isValid() && !VarIsNull(v); }

// Takes services of the period that belong to no head and are not of kind 1, plus those already on
// this head with kind 0 or 1, whatever their date. A service without any diagnosis passes only
// with a contract annex. Joins can multiply a service: two different diagnoses with DSTP_CD = 1
// give two source rows and so two case numbers. PRSSL_USL_PAY must be 0 or absent here and 1 in
// the case select, so no service is taken by both. The fixed order keeps the numbering repeatable.
const QString cSelect = QStringLiteral(
    "SELECT DISTINCT U.VISUSL_ID, V.PRS_CD, V.PRS_ID_PAR, CAST(V.VIS_DT AS DATE) AS VIS_DT, U.USL_CD, U.TPP_CD, "
    "U.CNTRCTANNX_ID, A.CNTRCT_ID, K.CNTRCTTP_ID, K.TPP_ID, D.DSUN_CD, D.DSCH_CD, O.PRSSLONC_ID, G.USL_ID_OSSID, "
    "G.USLTP_ID, G.PRGTP_ID, G.SELR_CD, G.USLGRP_CD, G.USL_IS_TELE, U.VISUSL_CNT, U.VISUSL_QTY, U.VISUSL_UET_CNT, "
    "U.VISUSL_UET_QTTY, U.OSSIDACCTP_ID, U.VISMD_CD, V.MDPRSSET_ID, U.MDPRSSET_ID_DIR, V.MDHLPFRM_ID, "
    "DR.LPU_ID AS LPU_ID_DIR, U.PRSDIR_ID, V.RSLTOBR_ID, V.ISHDZAB_ID, V.PRFMD_ID, V.VISGL_CD, V.VISMD_REHAB, "
    "UUID_TO_CHAR(U.VISUSL_UUID) AS UUID, V.PODR_ID, V.PRSCRD_NMB, U.PRSDSP_STATE, V.PLCVIS_ID "
    "FROM VISITUSL U INNER JOIN VISITMED V ON (V.VISMD_CD = U.VISMD_CD) "
    "LEFT OUTER JOIN PERSSLUCH P ON (P.PRSSL_ID = U.PRSSL_ID) "
    "LEFT OUTER JOIN PERSSLONC O ON (O.VISUSL_ID = U.VISUSL_ID) "
    "LEFT OUTER JOIN VISITDS D ON (D.VISUSL_ID = U.VISUSL_ID) "
    "LEFT OUTER JOIN PERSDIR DR ON (DR.PRSDIR_CD = U.PRSDIR_ID) "
    "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = U.CNTRCTANNX_ID) "
    "LEFT OUTER JOIN CONTRACT K ON (K.CNTRCT_ID = A.CNTRCT_ID) "
    "LEFT OUTER JOIN GET_USL_ID_OSSID(U.USL_CD) G ON (1 = 1) "
    "WHERE (((CAST(V.VIS_DT AS DATE) BETWEEN :DT_BEG AND :DT_END) AND (COALESCE(U.OSSIDACCTP_ID, 0) <> 1) AND "
    "(U.OSSIDHD_ID IS NULL)) OR ((U.OSSIDHD_ID = :OSSIDHD_ID) AND (U.OSSIDACCTP_ID IN (0, 1)))) "
    "AND (V.LPU_ID = :LPU_ID) AND (U.VISUSL_IN_OSSID = 1) AND (U.VISUSL_ID_PAR IS NULL) "
    "AND (COALESCE(P.PRSSL_USL_PAY, 0) = 0) "
    "AND ((D.DSTP_CD = 1) OR ((D.VISDS_ID IS NULL) AND (U.CNTRCTANNX_ID IS NOT NULL))) "
    "AND ((CAST(:EDIT_CLOSED AS SMALLINT) = 0) OR (U.VISUSL_EDIT_CLOSED = 1)) "
    "AND (U.TPP_CD IS NOT DISTINCT FROM :TPP_CD) ORDER BY 1, 11, 12, 13");
}  // namespace

bool LoadVisitsByRow(TDtMdOssidIB& module, TDtMdObj* dtMdObj, const TOssidHdItmParam& item, QStringList& errors,
                     int& caseCounter, QString& lastError) {
  lastError.clear();
  const TGlbVar* glb = GlbVarGet(dtMdObj);
  // The selected rows are read first: the lookups share the connection.
  std::vector<std::vector<QVariant>> src;
  {
    // An item without TppCd binds null, and IS NOT DISTINCT FROM then picks just the services
    // whose TPP_CD is null; it does not mean any TPP_CD.
    TIBSQL* q = dtMdObj->RunShared(cSelect,
                                   {{QStringLiteral("DT_BEG"), GetOssidHdItmBeg(item)},
                                    {QStringLiteral("DT_END"), GetOssidHdItmEnd(item)},
                                    {QStringLiteral("OSSIDHD_ID"), item.OssidHdId},
                                    {QStringLiteral("LPU_ID"), item.LpuId},
                                    {QStringLiteral("EDIT_CLOSED"), item.EditClosed ? 1 : 0},
                                    {QStringLiteral("TPP_CD"), item.TppCd.isValid() ? item.TppCd : VarNull()}},
                                   true);
    for (; !q->Eof(); q->Next()) {
      std::vector<QVariant> row;
      for (int i = 0; i < q->FieldCount(); ++i) row.push_back(q->Fields(i).AsVariant());
      src.push_back(row);
    }
    q->Close();
  }
  // Names the columns of cSelect by position. A column added to or moved in the select has to
  // change here at the same place, or every later value lands in the wrong field.
  enum {
    cId, cPrs, cPrsPar, cDt, cUsl, cTpp, cAnnx, cCntrct, cCntrctTp, cCntrctTpp, cDs, cDsch, cOnc, cUslOssid, cUslTp,
    cPrgTp, cSelr, cUslGrp, cTele, cCnt, cQty, cUetCnt, cUetQtty, cAccTp, cVisMd, cMdPrsSet, cMdPrsSetDir, cHlpFrm,
    cLpuDir, cPrsDir, cRslt, cIshd, cPrf, cVisGl, cRehab, cUuid, cPodr, cCrd, cDsp, cPlcVis
  };
  // Declared outside the try so that the handler can name the patient being worked on; it stays -1
  // until the first row.
  int prsCd = -1;
  try {
    std::vector<TPrsPolicy> policies;
    for (const auto& r : src) {
      // Counted before any skip, so numbers may have gaps: if the second of three source rows is
      // skipped, the written rows carry 1 and 3.
      ++caseCounter;
      prsCd = int(VarToIntDef(r[cPrs], -1));
      const QDate date = IsGiven(r[cDt]) ? r[cDt].toDate() : QDate();
      QVariant prvlg;
      if (!module.GetPrsPrvlg(prsCd, prvlg, date)) throw Exception(module.LastError());
      QVariant tpp = r[cTpp], policyTpp = r[cTpp];
      // A service under a contract annex is written without a TPP_CD. Its policies are searched by
      // the contract's own TPP_ID if the contract type is 2, otherwise by null. With type 2 and
      // TPP_ID 2 the search uses 2 while the row keeps null, so the omsOrBudget part below is
      // passed over.
      if (IsGiven(r[cAnnx])) {
        tpp = VarNull();
        policyTpp = VarToIntDef(r[cCntrctTp], 0) == 2 && IsGiven(r[cCntrctTpp]) ? r[cCntrctTpp] : VarNull();
      }
      module.GetPrsPolicyLst(prsCd, policyTpp, errors, policies, r[cPrsPar], date);
      QVariant spc;
      {
        TIBSQL* q = dtMdObj->RunShared(
            QStringLiteral("SELECT SPCOCCUR_CD_SET_ALL FROM GET_VISUSLSPCOCCUR_CD_SET(:ID)"), {{"ID", r[cId]}}, true);
        spc = q->Fields(0).AsVariant();
        q->Close();
      }
      // Only SELR_CD 1 is billed as a single visit; a null becomes -1 and is skipped too. The test
      // stands after the policy search, so whatever that search adds to errors is kept for skipped
      // rows as well.
      if (VarToIntDef(r[cSelr], -1) != 1) continue;
      const bool omsOrBudget = IsGiven(tpp) && (tpp.toInt() == glb->TppCdOms || tpp.toInt() == glb->TppCdBudget);
      // One record per policy, all with the same case number. An empty list writes nothing, though
      // the number is spent.
      for (const TPrsPolicy& p : policies) {
        TOssidRec rec;
        TDtMdOssidIB::InitOssidRec(rec);
        rec.OSSIDHD_ID = item.OssidHdId;
        rec.OSSIDHDITM_ID = item.Id;
        rec.PRS_CD = prsCd;
        // This person comes from the policy and may differ from the patient; the visit's
        // PRS_ID_PAR only goes into the search.
        rec.PRS_CD_PAR = int(VarToIntDef(p.PrsCd, -1));
        rec.USL_ID = r[cUsl];
        rec.USL_ID_OSSID = r[cUslOssid];
        rec.DSUN_CD = r[cDs];
        rec.DSCH_CD = r[cDsch];
        rec.VIS_DT = r[cDt];
        rec.SPCOCCUR_CD_SET = spc;
        // A count of 2 and a quantity of 1.5 give 3. If either is missing the result is null, not
        // 0.
        rec.VISUSL_QTY = IsGiven(r[cCnt]) && IsGiven(r[cQty]) ? QVariant(r[cCnt].toDouble() * r[cQty].toDouble())
                                                              : VarNull();
        // A visit row carries the item's period, while the case loader writes the dates of the
        // case itself.
        rec.DT_BEG = item.DtBeg;
        rec.DT_END = item.DtEnd;
        rec.TPP_CD = tpp;
        rec.INSC_CD = p.InscCd;
        rec.PRSINS_ID = p.PrsInsId;
        rec.RGN_CD = p.RgnCd;
        rec.RGNTP_CD = p.RgnTpCd;
        rec.VISMD_CD = r[cVisMd];
        rec.VISUSL_ID = r[cId];
        rec.MDPRSSET_ID = r[cMdPrsSet];
        rec.MDPRSSET_ID_DIR = r[cMdPrsSetDir];
        rec.PRSCS_CD = rec.PRSSL_ID = VarNull();
        // A visit billed alone has no separate closing row, so it is marked closed at once. In the
        // case loader 0 marks the services and 1 the closing row.
        rec.PRSSL_CLOSED = 1;
        rec.SELR_CD = 1;
        rec.MDHLPFRM_ID = r[cHlpFrm];
        rec.OSSIDACCTP_ID = qint16(VarToIntDef(r[cAccTp], 0));
        rec.VISMD_CNT = 1;
        rec.LPU_ID_DIR = r[cLpuDir];
        rec.PRSCS_NMB = 1;
        rec.PRSDIR_CD = r[cPrsDir];
        rec.PRSPRVLG_ID = prvlg;
        rec.USLPR_PRICE = VarNull();
        rec.CNTRCT_ID = r[cCntrct];
        rec.CNTRCTANNX_ID = r[cAnnx];
        if (IsGiven(r[cCntrct])) rec.CLCR_CD = 1;
        rec.RSLTOBR_ID = r[cRslt];
        rec.ISHDZAB_ID = r[cIshd];
        rec.PRFMD_ID = r[cPrf];
        rec.VISGL_ID = r[cVisGl];
        rec.OSSID_REHAB = VarToIntDef(r[cRehab], 0) != 0;
        // With no case above the visit, its own identifier serves at both levels.
        rec.OSSID_SL_UUID = rec.OSSID_USL_UUID = r[cUuid];
        rec.PRSSLONC_ID = r[cOnc];
        rec.PODR_ID = r[cPodr];
        // The visit's own card number goes first; the module is asked only if there is none and
        // PODR_ID is known.
        if (IsGiven(r[cCrd]))
          rec.PRSCRD_NMB_EXT = r[cCrd];
        else if (IsGiven(r[cPodr]))
          module.GetPrsCrdNmb(prsCd, r[cPodr], rec.PRSCRD_NMB_EXT, glb->OssidPrscrdNmbExt);
        rec.OSSID_CASE_ID = caseCounter;
        rec.PRGTP_ID = r[cPrgTp];
        rec.USLTP_ID = r[cUslTp];
        // A missing factor counts as 0. With 2 times 1.5 and 0.5 from the child services the
        // quantity is 3.5, and the coefficient is taken from that sum, so the children have to be
        // added first. Below 0.01 both fields keep what InitOssidRec gave them.
        const double uet = r[cUetCnt].toDouble() * r[cUetQtty].toDouble();
        if (uet >= 0.01) {
          double child = 0;
          if (!module.AppProcObj()->GetChildUslUet(r[cId].toInt(), child)) throw Exception(QStringLiteral("uet"));
          rec.OSSID_UET_QTTY = uet + child;
          rec.OSSID_UET_CF = TDtMdOssidIB::GetUetCf(rec.OSSID_UET_QTTY);
        }
        if (VarToIntDef(r[cTele], 0) == 1) rec.OSSID_PAY_CF = 0.5;
        if (omsOrBudget) {
          // A state stored with the service wins. Otherwise it is worked out from the diagnosis
          // for the day of the visit, and a result of cDspStateNone leaves the field as it was
          // initialised.
          if (IsGiven(r[cDsp])) {
            rec.PRSDSP_STATE = r[cDsp];
          } else if (IsGiven(r[cDs]) && date.isValid()) {
            TPrsDspMap map(dtMdObj);
            TPrsDsp dsp;
            dsp.SetPrsCd(prsCd);
            QString error;
            if (!map.GetDspState(dsp, r[cDs].toString(), date, date, error)) throw Exception(error);
            if (dsp.DspState() != cDspStateNone) rec.PRSDSP_STATE = int(dsp.DspState());
          }
          // The module is asked only when all four keys are present. A missing key leaves
          // MDHLPTP_ID unset and is no failure, whereas a false answer ends the load.
          if (IsGiven(r[cPodr]) && IsGiven(r[cUslGrp]) && IsGiven(r[cMdPrsSet]) && IsGiven(r[cUslOssid]) &&
              !module.GetMdHlpTp(r[cPodr], r[cUslGrp], rec.MDHLPTP_ID, r[cUslOssid], r[cMdPrsSet]))
            throw Exception(module.LastError());
          if (tpp.toInt() == glb->TppCdOms) rec.PLCVIS_ID = r[cPlcVis];
        }
        // The filter gets the finished record, so every field has to be set before this point. A
        // rejected record is passed over without an error.
        if (IsRowInOssidHdItm(rec, item) && !module.WriteOssidRow(rec)) throw Exception(module.LastError());
      }
    }
    return true;
  } catch (const std::exception& e) {
    // The patient's number is put straight after the text, with no separator. The select above
    // runs outside the try, so an exception from it would reach the caller instead.
    lastError = ExceptionMessage(e) + QString::number(prsCd);
    return false;
  }
}

namespace {
// The period is tested on the end of the case, not on its visits. VISITUSL is joined as optional,
// but the VISUSL_IN_OSSID condition drops cases without a billed service. GC describes the service
// of the case and GU that of the visit. Sorting by case and then CLOSING puts the closing service
// last within its case.
const QString cCaseSelect = QStringLiteral(
    "SELECT DISTINCT S.PRSSL_ID, U.VISUSL_ID, COALESCE(U.PRSSL_CLOSED, 0) AS CLOSING, O.PRSSLONC_ID, S.PRS_CD, "
    "S.USL_CD, S.DSUN_CD, UUID_TO_CHAR(S.PRSSL_UUID), S.TPP_CD, S.PRSSL_DT_BEG, S.PRSSL_DT_END, S.OSSIDACCTP_ID, "
    "S.RGNSELTP_ID, S.PRSDIR_CD, S.CNTRCTANNX_ID, S.VISGL_ID, S.PRSSL_REHAB, S.PLCVIS_ID, A.CNTRCT_ID, "
    "CAST(V.VIS_DT AS DATE), U.VISMD_CD, V.MDPRSSET_ID, V.PODR_ID, V.PRSCRD_NMB, U.USL_CD, U.VISUSL_CNT, U.VISUSL_QTY, "
    "U.PRSDSP_STATE, U.MDPRSSET_ID_DIR, UUID_TO_CHAR(U.VISUSL_UUID), U.VISUSL_UET_CNT, U.VISUSL_UET_QTTY, "
    "GC.USLTP_ID, GC.PRGTP_ID, GC.USL_ID_OSSID, GC.USLGRP_CD, GU.USL_ID_OSSID, DR.LPU_ID, DR.RGN_CD, R.RSLTOBR_ID, "
    "R.ISHDZAB_ID, R.PRFMD_ID, R.PRS_ID_PAR, R.MDHLPFRM_ID "
    "FROM PERSSLUCH S LEFT OUTER JOIN GET_DATA_USL_CLOSED(S.PRSSL_ID) R ON (1 = 1) "
    "LEFT OUTER JOIN PERSDIR DR ON (DR.PRSDIR_CD = S.PRSDIR_CD) "
    "LEFT OUTER JOIN VISITUSL U ON (U.PRSSL_ID = S.PRSSL_ID) LEFT OUTER JOIN VISITMED V ON (V.VISMD_CD = U.VISMD_CD) "
    "LEFT OUTER JOIN GET_USL_ID_OSSID(S.USL_CD) GC ON (1 = 1) LEFT OUTER JOIN GET_USL_ID_OSSID(U.USL_CD) GU ON (1 = 1) "
    "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = S.CNTRCTANNX_ID) "
    "LEFT OUTER JOIN PERSSLONC O ON (O.PRSSL_ID = S.PRSSL_ID) "
    "WHERE (((S.PRSSL_DT_END BETWEEN :DT_BEG AND :DT_END) AND (COALESCE(S.OSSIDACCTP_ID, 0) <> 1) AND "
    "(S.OSSIDHD_ID IS NULL)) OR ((S.OSSIDHD_ID = :OSSIDHD_ID) AND (S.OSSIDACCTP_ID IN (0, 1)))) "
    "AND (S.LPU_ID = :LPU_ID) AND (S.PRSSL_USL_PAY = 1) AND (U.VISUSL_IN_OSSID = 1) "
    "AND ((CAST(:EDIT_CLOSED AS SMALLINT) = 0) OR (S.PRSSL_EDIT_CLOSED = 1)) "
    "AND (S.TPP_CD IS NOT DISTINCT FROM :TPP_CD) ORDER BY 1, 3, 2, 4");
}  // namespace

// Each service of a case gives a row with PRSSL_CLOSED = 0, and the closing service adds a second
// row with 1 for the case as a whole. The counter rises per service, not per case: three services
// under one policy, starting from 0, give open rows 1, 2 and 3 and a closed row that is also 3,
// provided the filter accepts them all.
bool LoadCasesByRow(TDtMdOssidIB& module, TDtMdObj* dtMdObj, const TOssidHdItmParam& item, QStringList& errors,
                    int& caseCounter, QString& lastError) {
  lastError.clear();
  const TGlbVar* glb = GlbVarGet(dtMdObj);
  std::vector<std::vector<QVariant>> src;
  {
    TIBSQL* q = dtMdObj->RunShared(cCaseSelect,
                                   {{QStringLiteral("DT_BEG"), GetOssidHdItmBeg(item)},
                                    {QStringLiteral("DT_END"), GetOssidHdItmEnd(item)},
                                    {QStringLiteral("OSSIDHD_ID"), item.OssidHdId},
                                    {QStringLiteral("LPU_ID"), item.LpuId},
                                    {QStringLiteral("EDIT_CLOSED"), item.EditClosed ? 1 : 0},
                                    {QStringLiteral("TPP_CD"), item.TppCd.isValid() ? item.TppCd : VarNull()}},
                                   true);
    for (; !q->Eof(); q->Next()) {
      std::vector<QVariant> row;
      for (int i = 0; i < q->FieldCount(); ++i) row.push_back(q->Fields(i).AsVariant());
      src.push_back(row);
    }
    q->Close();
  }
  // Column positions of cCaseSelect, bound to its order. The names with Sl hold values of the
  // case, their counterparts without it those of the single service.
  enum {
    cSl, cId, cClosing, cOnc, cPrs, cSlUsl, cDs, cSlUuid, cTpp, cDtBeg, cDtEnd, cAccTp, cRgnSel, cPrsDir, cAnnx, cVisGl,
    cRehab, cPlcVis, cCntrct, cDt, cVisMd, cMdPrsSet, cPodr, cCrd, cUsl, cCnt, cQty, cDsp, cMdPrsSetDir, cUuid, cUetCnt,
    cUetQtty, cUslTp, cPrgTp, cSlUslOssid, cUslGrp, cUslOssid, cLpuDir, cRgnDir, cRslt, cIshd, cPrf, cPrsPar, cHlpFrm
  };
  // The text has to call its parameter ID. No row gives null, and the statement is closed before
  // the value is returned.
  auto firstValue = [&](const QString& sql, const QVariant& id) {
    TIBSQL* q = dtMdObj->RunShared(sql, {{QStringLiteral("ID"), id}}, true);
    const QVariant v = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
    q->Close();
    return v;
  };
  try {
    std::vector<TPrsPolicy> policies;
    for (const auto& r : src) {
      ++caseCounter;
      const int prsCd = int(VarToIntDef(r[cPrs], -1));
      const QDate visDate = IsGiven(r[cDt]) ? r[cDt].toDate() : QDate();
      const QDate dtEnd = IsGiven(r[cDtEnd]) ? r[cDtEnd].toDate() : QDate();
      const QDate dtBeg = IsGiven(r[cDtBeg]) ? r[cDtBeg].toDate() : QDate();
      QVariant prvlg;
      // The privilege is asked for the day of the visit, but the policies below for the day the
      // case ended.
      if (!module.GetPrsPrvlg(prsCd, prvlg, visDate)) throw Exception(module.LastError());
      // A contract clears the TPP_CD for the row and the policy search alike; unlike with visits,
      // the contract's own TPP_ID is not used.
      const QVariant tpp = IsGiven(r[cCntrct]) ? VarNull() : r[cTpp];
      module.GetPrsPolicyLst(prsCd, tpp, errors, policies, r[cPrsPar], dtEnd);
      const QVariant spc =
          firstValue(QStringLiteral("SELECT SPCOCCUR_CD_SET FROM GET_PRSSLSPCOCCUR_CD_SET(:ID)"), r[cSl]);
      // The code comes from the closing service's diagnosis with DSTP_CD = 1, so all rows of the
      // case share it. If there are several, the lowest VISUSL_ID and then the lowest VISDS_ID
      // decides. Adding 0 keeps the server from walking an index for the order.
      const QVariant dsch = firstValue(
          QStringLiteral("SELECT FIRST 1 Ds.DSCH_CD FROM VISITUSL Cu INNER JOIN VISITDS Ds ON (Ds.VISUSL_ID = "
                         "Cu.VISUSL_ID) WHERE (Cu.PRSSL_ID = :ID) AND (Cu.PRSSL_CLOSED = 1) AND (Ds.DSTP_CD = 1) "
                         "ORDER BY Cu.VISUSL_ID + 0, Ds.VISDS_ID + 0"),
          r[cSl]);
      const bool omsOrBudget = IsGiven(tpp) && (tpp.toInt() == glb->TppCdOms || tpp.toInt() == glb->TppCdBudget);
      for (const TPrsPolicy& p : policies) {
        TOssidRec rec;
        TDtMdOssidIB::InitOssidRec(rec);
        rec.OSSIDHD_ID = item.OssidHdId;
        rec.OSSIDHDITM_ID = item.Id;
        rec.PRS_CD = prsCd;
        rec.PRS_CD_PAR = int(VarToIntDef(p.PrsCd, -1));
        rec.USL_ID = r[cUsl];
        rec.USL_ID_OSSID = r[cUslOssid];
        rec.DSUN_CD = r[cDs];
        rec.DSCH_CD = dsch;
        rec.VIS_DT = r[cDt];
        rec.TPP_CD = tpp;
        rec.VISUSL_QTY = IsGiven(r[cCnt]) && IsGiven(r[cQty]) ? QVariant(r[cCnt].toDouble() * r[cQty].toDouble())
                                                              : VarNull();
        // Rounded before the threshold test: 0.1 times 0.06 is 0.006, becomes 0.01 and counts,
        // while the visit loader compares the unrounded product and leaves it out. The quantity is
        // stored here even when it is 0, and no coefficient is set.
        const double uet = RoundHalfAway(r[cUetCnt].toDouble() * r[cUetQtty].toDouble(), 2);
        rec.OSSID_UET_QTTY = uet;
        if (uet >= 0.01) {
          double child = 0;
          if (!module.AppProcObj()->GetChildUslUet(r[cId].toInt(), child)) throw Exception(QStringLiteral("uet"));
          rec.OSSID_UET_QTTY = uet + child;
        }
        // The visit loader copies the region from the policy; here the module also gets the
        // RGNSELTP_ID of the case and the RGN_CD joined from PERSDIR.
        module.SetRowRegion(r[cRgnSel], p, r[cRgnDir], rec);
        rec.INSC_CD = p.InscCd;
        rec.PRSINS_ID = p.PrsInsId;
        rec.DT_BEG = dtBeg;
        rec.DT_END = dtEnd;
        rec.PRSSL_CLOSED = 0;
        rec.SELR_CD = 3;
        rec.VISMD_CD = r[cVisMd];
        rec.MDPRSSET_ID = r[cMdPrsSet];
        rec.MDPRSSET_ID_DIR = r[cMdPrsSetDir];
        rec.PRSSL_ID = r[cSl];
        rec.PRSDIR_CD = r[cPrsDir];
        rec.MDHLPFRM_ID = r[cHlpFrm];
        rec.RSLTOBR_ID = r[cRslt];
        rec.ISHDZAB_ID = r[cIshd];
        rec.PRFMD_ID = r[cPrf];
        rec.OSSIDACCTP_ID = qint16(VarToIntDef(r[cAccTp], 0));
        rec.VISMD_CNT = 1;
        rec.PRSCS_NMB = 1;
        rec.PRSPRVLG_ID = prvlg;
        rec.CNTRCT_ID = r[cCntrct];
        rec.CNTRCTANNX_ID = r[cAnnx];
        if (IsGiven(r[cCntrct])) rec.CLCR_CD = 1;
        rec.SPCOCCUR_CD_SET = spc;
        rec.VISGL_ID = r[cVisGl];
        rec.OSSID_REHAB = VarToIntDef(r[cRehab], 0) != 0;
        rec.OSSID_SL_UUID = r[cSlUuid];
        rec.OSSID_USL_UUID = r[cUuid];
        rec.PODR_ID = r[cPodr];
        if (IsGiven(r[cCrd]))
          rec.PRSCRD_NMB_EXT = r[cCrd];
        else if (IsGiven(r[cPodr]))
          module.GetPrsCrdNmb(prsCd, r[cPodr], rec.PRSCRD_NMB_EXT, glb->OssidPrscrdNmbExt);
        rec.OSSID_CASE_ID = caseCounter;
        // Both types belong to the service of the case, even on the rows of its single services.
        rec.PRGTP_ID = r[cPrgTp];
        rec.USLTP_ID = r[cUslTp];
        if (IsRowInOssidHdItm(rec, item) && !module.WriteOssidRow(rec)) throw Exception(module.LastError());
        // Goes on to the next policy unless this is the closing service and the service of the
        // case has a USL_ID_OSSID. Past this line the same record is reused, so whatever is not
        // overwritten below, such as the visit's code, the service's identifier and the labour
        // units, passes to the closing row.
        if (!IsGiven(r[cSlUslOssid]) || VarToIntDef(r[cClosing], 0) != 1) continue;
        rec.USL_ID = r[cSlUsl];
        rec.USL_ID_OSSID = r[cSlUslOssid];
        rec.LPU_ID_DIR = r[cLpuDir];
        // The closing row stands for the whole case, so it has no visit date and its quantity is
        // 0.
        rec.VIS_DT = VarNull();
        rec.PRSSL_CLOSED = 1;
        rec.PRSSLONC_ID = r[cOnc];
        rec.VISUSL_QTY = 0;
        // These fields are set only after the service row was written, so they appear on the
        // closing row alone. The state is worked out over the whole case, from dtBeg to dtEnd, not
        // for one day.
        if (omsOrBudget) {
          if (IsGiven(r[cDsp])) {
            rec.PRSDSP_STATE = r[cDsp];
          } else if (IsGiven(r[cDs]) && dtBeg.isValid() && dtEnd.isValid()) {
            TPrsDspMap map(dtMdObj);
            TPrsDsp dsp;
            dsp.SetPrsCd(prsCd);
            QString error;
            if (!map.GetDspState(dsp, r[cDs].toString(), dtBeg, dtEnd, error)) throw Exception(error);
            if (dsp.DspState() != cDspStateNone) rec.PRSDSP_STATE = int(dsp.DspState());
          }
          if (IsGiven(r[cPodr]) && IsGiven(r[cUslGrp]) && IsGiven(r[cMdPrsSet]) &&
              !module.GetMdHlpTp(r[cPodr], r[cUslGrp], rec.MDHLPTP_ID, r[cSlUslOssid], r[cMdPrsSet]))
            throw Exception(module.LastError());
          if (tpp.toInt() == glb->TppCdOms) rec.PLCVIS_ID = r[cPlcVis];
        }
        if (IsRowInOssidHdItm(rec, item) && !module.WriteOssidRow(rec)) throw Exception(module.LastError());
      }
    }
    return true;
  } catch (const std::exception& e) {
    // Unlike the visit loader, this one does not add the patient's number.
    lastError = ExceptionMessage(e);
    return false;
  }
}

QStringList ItemRows(TDtMdObj* dtMdObj, int itemId) {
  QStringList cols;
  // Identifiers are turned into text by the server, since their raw bytes would not print. The
  // column list comes from OssidRowColumns, so a column added there is compared without a change
  // here.
  for (const QString& c : OssidRowColumns())
    cols << (c.endsWith(QLatin1String("_UUID")) ? QStringLiteral("UUID_TO_CHAR(%1)").arg(c) : c);
  // Within a case number the open row comes before the closed one, and rows of several policies
  // follow PRS_CD_PAR.
  return WriteTransRows(dtMdObj,
                        QStringLiteral("SELECT %1 FROM REESTR WHERE OSSIDHDITM_ID = :ID ORDER BY OSSID_CASE_ID, "
                                       "PRSSL_CLOSED, PRS_CD_PAR")
                            .arg(cols.join(QStringLiteral(", "))),
                        {{QStringLiteral("ID"), itemId}}, QLatin1Char('|'));
}

// Rows come back in the order the query gives, so a text meant for comparison needs its own ORDER
// BY. A null is printed as NULL, which keeps it apart from an empty string. The separator is not
// escaped, so it should be a character the values do not contain.
QStringList WriteTransRows(TDtMdObj* dtMdObj, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params,
                           QChar separator) {
  TIBSQL* q = dtMdObj->RunShared(sql, params, true);
  QStringList rows;
  for (; !q->Eof(); q->Next()) {
    QStringList values;
    for (int i = 0; i < q->FieldCount(); ++i)
      values << (q->Fields(i).IsNull() ? QStringLiteral("NULL") : q->Fields(i).AsString());
    rows << values.join(separator);
  }
  q->Close();
  return rows;
}
