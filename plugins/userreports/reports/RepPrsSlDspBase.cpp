/*
 * Supplies the SQL fragments, the contract grouping and the counters on which examination reports
 * are built. The fragments are pasted as text into a statement whose case table has the alias
 * PrsSl, and the filter conditions rely on aliases that the case joins bring in. For counters, a
 * report adds the fields, passes its cases to DspAddRsltCounters and stores the array with
 * DspSetCounters. An array index means the same position in DspCounterNames, and first-detected
 * answers are remembered for the life of the object.
 */
#include "RepPrsSlDspBase.h"

#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "IBQuery.h"
#include "VarUtils.h"

// The order is fixed by the indices in DspAddRsltCounters: 3 is PRSSL_CNT_3, 4 its first-detected
// part, 5 and 6 the A and B parts, 7 and 8 groups 4 and 5.
const char* const TRepPrsSlDspBase::DspCounterNames[DspCounterCount] = {
    "PRSSL_CNT",     "PRSSL_CNT_1",   "PRSSL_CNT_2", "PRSSL_CNT_3", "PRSSL_CNT_3_1",
    "PRSSL_CNT_3_A", "PRSSL_CNT_3_B", "PRSSL_CNT_4", "PRSSL_CNT_5"};

const QString TRepPrsSlDspBase::DspCntrctTpSqlName = QStringLiteral(
    "CAST(CASE Cntrct.CNTRCTTP_ID WHEN 1 THEN 'С юридическим лицом' WHEN 2 THEN 'Со СМО' WHEN 3 THEN 'С физическим "
    "лицом' WHEN 4 THEN 'С ЛПУ' ELSE NULL END AS VARCHAR(40)) AS CNTRCTTP_NAME");

const QString TRepPrsSlDspBase::DspCaseJoins = QStringLiteral(
    " LEFT OUTER JOIN PERSSLUCHMDEXMTP PrsSlMdExmTp ON (PrsSlMdExmTp.PRSSL_ID = PrsSl.PRSSL_ID) LEFT OUTER JOIN "
    "MEDEXMTP MdExmTp ON (MdExmTp.MDEXMTP_ID = PrsSlMdExmTp.MDEXMTP_ID) LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON "
    "(CntrctAnnx.CNTRCTANNX_ID = PrsSl.CNTRCTANNX_ID) LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = "
    "CntrctAnnx.CNTRCT_ID)");

// Ends in the same aliases as DspCaseJoins, so the filter conditions fit either one.
const QString TRepPrsSlDspBase::DspCaseJoinsByProc = QStringLiteral(
    " LEFT OUTER JOIN PERSSLUCHMDEXMTP PrsSlMdExmTp ON (PrsSlMdExmTp.PRSSL_ID = PrsSl.PRSSL_ID) LEFT OUTER JOIN "
    "MEDEXMTP MdExmTp ON (MdExmTp.MDEXMTP_ID = PrsSlMdExmTp.MDEXMTP_ID) LEFT OUTER JOIN GET_PRSSL_CNTRCT(PrsSl.PRSSL_ID) "
    "PrsSlCntrct ON (PrsSlCntrct.PRSSL_ID_OUT = PrsSl.PRSSL_ID) LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON "
    "(CntrctAnnx.CNTRCTANNX_ID = PrsSlCntrct.CNTRCTANNX_ID) LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = "
    "CntrctAnnx.CNTRCT_ID)");

// The condition names PrsIns and Rgn, so the returned text and the changed joins belong in the
// same statement. A policy with a null end counts as still valid; a case with a null end date
// matches neither branch and drops out.
QString TRepPrsSlDspBase::DspRgnTpCond(bool checked, const QString& rgnTpIds, QString& joins) {
  const QString cond = RepIdListCond(
      QStringLiteral(" AND (((PrsSl.PRSSL_DT_END BETWEEN PrsIns.PRSINS_DT_BEG AND PrsIns.PRSINS_DT_END) OR "
                     "((PrsIns.PRSINS_DT_BEG <= PrsSl.PRSSL_DT_END) AND (PrsIns.PRSINS_DT_END IS NULL))) AND "
                     "(Rgn.RGNTP_CD IN (%1)))"),
      checked, rgnTpIds);
  // The inner joins are added only with an active filter, because they would otherwise drop cases
  // without a policy and repeat those with several.
  if (!cond.isEmpty())
    joins += QStringLiteral(" INNER JOIN PERSINS PrsIns ON (PrsIns.PRS_CD = PrsSl.PRS_CD) INNER JOIN INSCOMP InsCmp ON "
                            "(InsCmp.INSC_CD = PrsIns.INSC_CD) INNER JOIN REGION Rgn ON (Rgn.RGN_CD = InsCmp.RGN_CD)");
  return cond;
}

QString TRepPrsSlDspBase::DspAccTpCond(bool checked, const QString& accTpIds) {
  return RepIdListCond(QStringLiteral(" AND (PrsSl.OSSIDACCTP_ID IN (%1))"), checked, accTpIds);
}

// Both results are reset first, so an early return can't leave the values of the row before. The
// four texts go in by one arg call, which keeps a percent sign inside a name from being taken for
// a placeholder.
void TRepPrsSlDspBase::DspCntrctGroup(TDataSet& row, const QString& jobNameField, QVariant& key, QString& descr) {
  key = QVariant();
  descr.clear();
  const QVariant tp = row.FieldValue(QStringLiteral("CNTRCTTP_ID"));
  if (!VarIsClear(tp) && tp.toInt() == 3) return;
  const QVariant cntrct = row.FieldValue(QStringLiteral("CNTRCT_ID"));
  // A case without a contract has neither key nor description.
  if (VarIsClear(cntrct)) return;
  key = cntrct.toInt();
  const auto dt = [&](const char* f) {
    const QVariant v = row.FieldValue(QLatin1String(f));
    return VarIsClear(v) ? QString() : DateToStr(v.toDate());
  };
  descr = QStringLiteral("%1 с: %2 по: %3 %4")
              .arg(VarToStr(row.FieldValue(QStringLiteral("CNTRCT_NMB_REG"))), dt("CNTRCT_DT_BEG"), dt("CNTRCT_DT_END"),
                   VarToStr(row.FieldValue(jobNameField)))
              .left(480);
}

// Runs its statement once per case and keeps the answer, no less than yes. It closes and reuses
// IBqryRead2, so a caller must not be reading its own rows from that query.
bool TRepPrsSlDspBase::DspHasFirstDetected(int prsSlId) {
  const auto it = FFirstDetected.find(prsSlId);
  if (it != FFirstDetected.end()) return it->second;
  TIBQuery& q = *DtMdQry->IBqryRead2();
  q.Close();
  q.SetSQL(QStringLiteral("SELECT DISTINCT VisDS.DSCH_CD FROM VISITUSL VisUsl INNER JOIN VISITDS VisDS ON "
                          "(VisDS.VISUSL_ID = VisUsl.VISUSL_ID) WHERE (VisUsl.PRSSL_ID = :PRSSL_ID) AND "
                          "(VisDS.DSCH_CD = 2)"));
  q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(prsSlId);
  q.Open();
  const bool found = !q.Eof() && !VarIsClear(q.Field(0)->Value());
  q.Close();
  FFirstDetected.emplace(prsSlId, found);
  return found;
}

// A null or unlisted result counts as a case and nothing more. Result 14 raises c[0], c[3] and
// c[5], and also c[4] if the case has a diagnosis with DSCH_CD 2; result 3 does the same without
// c[5].
void TRepPrsSlDspBase::DspAddRsltCounters(TDspCounters& c, const QVariant& rslt, int prsSlId) {
  ++c[0];
  if (VarIsClear(rslt)) return;
  const auto group3 = [&](int sub) {
    ++c[3];
    if (DspHasFirstDetected(prsSlId)) ++c[4];
    // 0 can mean "no subgroup" because index 0 is the case counter.
    if (sub) ++c[size_t(sub)];
  };
  switch (rslt.toInt()) {
    case 1: case 11: case 35: ++c[1]; break;
    case 2: case 12: case 36: case 38: ++c[2]; break;
    case 3: case 13: case 19: case 37: case 39: group3(0); break;
    case 14: case 31: case 33: group3(5); break;
    case 15: case 32: case 34: group3(6); break;
    case 4: case 17: ++c[7]; break;
    case 5: case 18: ++c[8]; break;
    default: break;
  }
}

// Each piece starts with " AND ", so the text must follow an existing condition; with no filter it
// is empty.
QString TRepPrsSlDspBase::DspFilterCond(bool cntrctTpChecked, const QString& cntrctTpIds, bool mdExmTpChecked,
                                        const QString& mdExmTpIds, bool workEnv) {
  QString cond = RepIdListCond(QStringLiteral(" AND (Cntrct.CNTRCTTP_ID IN (%1))"), cntrctTpChecked, cntrctTpIds) +
                 RepIdListCond(QStringLiteral(" AND (PrsSlMdExmTp.MDEXMTP_ID IN (%1))"), mdExmTpChecked, mdExmTpIds);
  if (workEnv) cond += QStringLiteral(" AND ((PrsSl.FCTHRMSET_ID IS NOT NULL) OR (PrsSl.WRKKNDSET_ID IS NOT NULL))");
  return cond;
}

void TRepPrsSlDspBase::DspAddCounterDefs(TClientDataSet& ds) {
  for (const char* f : DspCounterNames) ds.FieldDefs.Add(QLatin1String(f), ftInteger, 0);
}

void TRepPrsSlDspBase::DspSetCounters(TClientDataSet& ds, const TDspCounters& c) {
  // Zero is written as null, so a count of none shows as an empty field.
  for (size_t i = 0; i < size_t(DspCounterCount); ++i)
    ds.FieldByName(QLatin1String(DspCounterNames[i]))->SetValue(c[i] ? QVariant(c[i]) : QVariant());
}

QString TRepPrsSlDspBase::DspCntrctTpName(const QVariant& cntrctTpId) {
  QString name;
  if (gDtMdLookup) gDtMdLookup->GetCntrctTpName(cntrctTpId, name);
  return name;
}

// The mark keeps a null key apart from an empty text, which would otherwise fall into one group.
QString TRepPrsSlDspBase::DspKeyText(const QVariant& v) { return VarIsClear(v) ? QStringLiteral("\x01") : v.toString(); }
