/*
 * Lists planned observation visits that have no actual date yet and completes each row in memory.
 * BuildDataSet runs one statement on IBqryRead1 and loads the result into clDSSel. It then walks
 * those rows and reads the diagnoses and the policy of each on IBqryRead2. The filters taken by
 * the constructor feed both the statement and the parameter description.
 */
#include "RepPrsLstVisPlanLst.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "DTools2Text.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

// The diagnosis bounds are trimmed because BuildDataSet takes an empty one as not given.
TRepPrsLstVisPlanLst::TRepPrsLstVisPlanLst(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg,
                                           const QDate& dtEnd, bool isPrmDoctChecked, const QString& doctIdSet,
                                           bool prmUchSetChecked, const QString& uchCdSet, bool isPrmDSBegDSEndChecked,
                                           const QString& dsUnCdBeg, const QString& dsUnCdEnd)
    : TRepBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), IsPrmDoctChecked(isPrmDoctChecked),
      DoctIdSet(doctIdSet), PrmUchSetChecked(prmUchSetChecked), UchCdSet(uchCdSet),
      IsPrmDSBegDSEndChecked(isPrmDSBegDSEndChecked), DSUnCdBeg(dsUnCdBeg.trimmed()), DSUnCdEnd(dsUnCdEnd.trimmed()) {}

void TRepPrsLstVisPlanLst::GetRepTitle(QString& title) {
  title = QStringLiteral("Список контрольных явок на период: %1").arg(BrindlePeriod(DtBeg, DtEnd));
}

void TRepPrsLstVisPlanLst::GetRepPrmDescr(QString& descr) {
  const QString ds = IsPrmDSBegDSEndChecked
                         ? QStringLiteral("%1 - %2").arg(DgnsCdDotted(DSUnCdBeg), DgnsCdDotted(DSUnCdEnd))
                         : QStringLiteral("Не задано");
  descr = QStringLiteral("Врач: %1; Участок: %2; Диагноз: %3")
              .arg(RepFilterDescr(*AppProcObj, 10, IsPrmDoctChecked, DoctIdSet),
                   RepFilterDescr(*AppProcObj, 48, PrmUchSetChecked, UchCdSet), ds);
}

TDataSet* TRepPrsLstVisPlanLst::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    // Doctors are reached through the members of the visit's staff set by outer joins. A condition
    // on DoctSpc in the WHERE part therefore also drops visits without such a member, but only
    // while the filter is on.
    const QString doct = RepIdListCond(QStringLiteral(" AND (DoctSpc.DOCT_ID IN (%1)) "), IsPrmDoctChecked, DoctIdSet);
    // The district must be the patient's on the planned date, not today. An open assignment has a
    // null end, for which BETWEEN is never true, hence the second branch: one begun on 1 March
    // with no end covers a plan for 10 March.
    const QString uch = RepIdListCond(
        QStringLiteral(" AND (PrsUch.UCH_CD IN (%1)) AND ((PrsDspItm.PRSDSPITM_DT_PLAN BETWEEN PrsUch.PRSUCH_DT_BEG AND "
                       "PrsUch.PRSUCH_DT_END) OR ((PrsUch.PRSUCH_DT_BEG <= PrsDspItm.PRSDSPITM_DT_PLAN) AND "
                       "(PrsUch.PRSUCH_DT_END IS NULL)))"),
        PrmUchSetChecked, UchCdSet);
    // The diagnosis range: only the bounds given apply.
    QString ds;
    const bool dsBeg = IsPrmDSBegDSEndChecked && !DSUnCdBeg.isEmpty();
    const bool dsEnd = IsPrmDSBegDSEndChecked && !DSUnCdEnd.isEmpty();
    if (dsBeg || dsEnd) {
      // Builds the same test for either column. With both bounds it gives "(col >= :DS_BEG) AND
      // (col <= :DS_END)", with one bound just that half. It isn't called without a bound, since
      // that would leave empty brackets in the statement.
      const auto range = [&](const char* col) {
        QStringList c;
        if (dsBeg) c << QStringLiteral("(%1 >= :DS_BEG)").arg(QLatin1String(col));
        if (dsEnd) c << QStringLiteral("(%1 <= :DS_END)").arg(QLatin1String(col));
        return c.join(QStringLiteral(" AND "));
      };
      // The observation qualifies by its starting diagnosis or by one of its own list. Both bounds
      // test the same joined row, so a single diagnosis has to lie within the range.
      ds = QStringLiteral(" AND ((%1) OR (%2))").arg(range("VisDS.DSUN_CD"), range("PrsDspDS.DSUN_CD"));
    }
    // The joins to staff members, districts and diagnoses can repeat a visit; none of their
    // columns is selected, so DISTINCT folds the repeats. The CAST(NULL ...) columns only create
    // fields of the right type and width, which the loop below fills.
    SqlText = QStringLiteral(
                  "SELECT DISTINCT PrsDsp.PRSDSP_ID, Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, "
                  "Prs.PRS_DT_BITH, PrsDspItm.PRSDSPITM_DT_PLAN, VisDS.DSUN_CD, MdPrsSet.MDPRSSET_ID, "
                  "MdPrsSet.MDPRSSET_DESCR, CAST(NULL AS VARCHAR(80)) AS DSUN_CD_SET, CAST(NULL AS VARCHAR(8)) AS INSC_CD, "
                  "CAST(NULL AS VARCHAR(16)) AS PRSINS_POLICY_SER, CAST(NULL AS VARCHAR(24)) AS PRSINS_POLICY_NMB "
                  "FROM PERSDISPITM PrsDspItm INNER JOIN PERSDISP PrsDsp ON (PrsDsp.PRSDSP_ID = PrsDspItm.PRSDSP_ID) "
                  "INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsDsp.PRS_CD) "
                  "INNER JOIN VISITDS VisDS ON (VisDS.VISDS_ID = PrsDsp.VISDS_ID_BEG) "
                  "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDS.VISUSL_ID) "
                  "INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) "
                  "LEFT OUTER JOIN PERSDISPDS PrsDspDS ON (PrsDspDS.PRSDSP_ID = PrsDsp.PRSDSP_ID) "
                  "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) "
                  "LEFT OUTER JOIN MEDPERSSETITM MdPrsSetItm ON (MdPrsSetItm.MDPRSSET_ID = MdPrsSet.MDPRSSET_ID) "
                  "LEFT OUTER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
                  "LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRS_CD = Prs.PRS_CD) "
                  "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) H ON (1 = 1) "
                  "WHERE (PrsDspItm.PRSDSPITM_DT_PLAN BETWEEN :DT_BEG AND :DT_END) AND (PrsDspItm.PRSDSPITM_DT_FACT IS "
                  "NULL)") +
              doct + uch + ds +
              QStringLiteral(" ORDER BY MdPrsSet.MDPRSSET_DESCR, PrsDspItm.PRSDSPITM_DT_PLAN, H.PRS_SURNAME, H.PRS_NAME");
    q->Close();
    q->SetSQL(SqlText);
    q->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(DtBeg);
    q->ParamByName(QStringLiteral("DT_END")).SetAsVariant(DtEnd);
    // Bound under the same flags that put the names into the text.
    if (dsBeg) q->ParamByName(QStringLiteral("DS_BEG")).SetAsVariant(DSUnCdBeg);
    if (dsEnd) q->ParamByName(QStringLiteral("DS_END")).SetAsVariant(DSUnCdEnd);
    q->Open();
    BrindleLoadTable(*clDSSel, q);
    // Each row: the observation's diagnoses and the policy on the plan date.
    TIBQuery* r = DtMdQry->IBqryRead2();
    // Without the global settings object the payment type falls back to 1.
    const int tppOms = gGlbVar ? gGlbVar->TppCdOms : 1;
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      // The starting diagnosis leads and the observation's list follows in code order, parted by
      // "; ". The text is cut to 80 characters, the width of DSUN_CD_SET in the statement.
      QString set = DgnsCdDotted(BrindleText(clDSSel.get(), "DSUN_CD").trimmed());
      BrindleEach(
          r, QStringLiteral("SELECT DSUN_CD FROM PERSDISPDS WHERE PRSDSP_ID = :ID ORDER BY DSUN_CD"),
          [&](TIBQuery* x) { x->ParamByName(QStringLiteral("ID")).SetAsVariant(clDSSel->FieldValue(QStringLiteral("PRSDSP_ID"))); },
          [&](TIBQuery* x) { set += QStringLiteral("; ") + DgnsCdDotted(BrindleText(x, "DSUN_CD").trimmed()); });
      clDSSel->Edit();
      BrindleSet(*clDSSel, "DSUN_CD_SET", set.left(80));
      // The policy is looked up for the planned date of this very row. If the procedure returns no
      // row, the three policy fields keep the null they were loaded with. The same reader served
      // the diagnoses above, so the two reads must follow one another and can't be nested.
      BrindleEach(
          r,
          QStringLiteral("SELECT PRSINS_POLICY_SER, PRSINS_POLICY_NMB, INSC_CDE FROM GET_PRS_POLICY_ONE(:PRS, :TPP, :DT)"),
          [&](TIBQuery* x) {
            x->ParamByName(QStringLiteral("PRS")).SetAsVariant(clDSSel->FieldValue(QStringLiteral("PRS_CD")));
            x->ParamByName(QStringLiteral("TPP")).SetAsVariant(tppOms);
            x->ParamByName(QStringLiteral("DT")).SetAsVariant(clDSSel->FieldValue(QStringLiteral("PRSDSPITM_DT_PLAN")));
          },
          [&](TIBQuery* x) {
            BrindleSet(*clDSSel, "INSC_CD", x->FieldValue(QStringLiteral("INSC_CDE")));
            BrindleCopy(*clDSSel, x, {"PRSINS_POLICY_SER", "PRSINS_POLICY_NMB"});
          });
      clDSSel->Post();
    }
    // The walk ends past the last row, so the set is rewound before it is handed out; clDSSel
    // keeps ownership.
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}
