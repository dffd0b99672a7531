#include "RepPrsLstComprPodr.h"

#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "IBQuery.h"
#include "Indic.h"
#include "VarUtils.h"

TRepPrsLstComprPodr::TRepPrsLstComprPodr(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg,
                                         const QDate& dtEnd, bool isPrmPodrChecked, const QString& podrIdSet)
    : TRepBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), IsPrmPodrChecked(isPrmPodrChecked),
      PodrIdSet(podrIdSet) {}

void TRepPrsLstComprPodr::GetRepTitle(QString& title) {
  title = QStringLiteral("Список пациентов по отделению (сжатый) за период: %1").arg(BrindlePeriod(DtBeg, DtEnd));
}

void TRepPrsLstComprPodr::GetRepPrmDescr(QString& descr) {
  QString podr = QStringLiteral("Не задано");
  if (IsPrmPodrChecked) AppProcObj->GetFilterPrmDescr(24, PodrIdSet, podr);
  descr = QStringLiteral("Подразделение: %1").arg(podr);
}

void TRepPrsLstComprPodr::CountDays(const QDate& beg, const QDate& end, bool countsDates, bool firstLastOneDay,
                                    int datesCounted, QVariant& dayCnt, QVariant& dayCntCalc) {
  dayCntCalc = QVariant();
  const qint64 span = beg.isValid() && end.isValid() ? beg.daysTo(end) : 0;
  if (countsDates) {
    dayCnt = datesCounted;
    dayCntCalc = int(span + 1);
  } else if (firstLastOneDay) {
    dayCnt = span == 0 ? 1 : int(span);
  } else {
    dayCnt = int(span + 1);
  }
}

TDataSet* TRepPrsLstComprPodr::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  // A progress window of its own, freed on every exit.
  TfrmIndic indic(nullptr);
  try {
    indic.Start(2, QStringLiteral("Подготовка отчета..."));
    const QString podr = RepIdListCond(QStringLiteral(" AND (PrsCs.PODR_ID IN (%1))"), IsPrmPodrChecked, PodrIdSet);
    SqlText =
        QStringLiteral(
            "SELECT DISTINCT Pdr.PODR_CD_JOIN, Pdr.PODR_NAME_JOIN, PrsCs.PRSCS_CD, PrsCs.PRS_CD, Dg.DSUN_CD AS DSUN_CD_OUT, "
            "PrsCs.TPP_CD, MdPrsSet.MDPRSSET_ID, MdPrsSet.MDPRSSET_DESCR, PrsCs.PRSCS_HIST_NMB, PrsCs.PRSCS_DT_BEG, "
            "PrsCs.PRSCS_DT_END, PrsCs.PRS_ID_PAR, CAST(NULL AS INTEGER) AS DAY_CNT, CAST(NULL AS INTEGER) AS "
            "DAY_CNT_CALC, CAST(NULL AS SMALLINT) AS PRS_AGE, CAST(NULL AS NUMERIC(15,2)) AS PRS_AGE_EXT, H.PRS_SURNAME, "
            "H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, Prs.ADDR_ID_PLC, Prs.STRT_ID_PLC, "
            "Prs.PRS_ADDR_PLC, Prs.PRS_SNILS, Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, Prs.PRS_PASP_DESCR, Prs.PRS_PASP_DT, "
            "Prs.PRS_HS_NMB_PLC, Prs.PRS_HS_LIT_PLC, Prs.PRS_CRPS_NMB_PLC, Prs.PRS_CRPS_LIT_PLC, Prs.PRS_STRN_NMB_PLC, "
            "Prs.PRS_STRN_LIT_PLC, Prs.PRS_KV_PLC, Tpp.TPP_NAME, Plc.RGN_CD, Plc.INSC_NAME, PlcPar.RGN_CD AS RGN_CD_PAR, "
            "PlcPar.INSC_NAME AS INSC_NAME_PAR, UGrp.USLGRP_FIRST_LAST_ONE_DAY, UGrp.USLGRP_PRSCS_DT_SEL, U.USL_CD_EXT, "
            "U.USL_NAME, PrsDir.PRSDIR_DT, LpuDir.LPU_CD, LpuDir.LPU_NAME, PrsCs.MDHLPFRM_ID, CAST(NULL AS VARCHAR(24)) "
            "AS MDHLPFRM_NAME, CAST(NULL AS VARCHAR(240)) AS PRS_DESCR, CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC "
            "FROM PERSCURS PrsCs INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) "
            "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, PrsCs.PRSCS_DT_BEG) H ON (1 = 1) "
            "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = PrsCs.MDPRSSET_ID) "
            "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsCs.TPP_CD) "
            "LEFT OUTER JOIN GET_PRSCS_DGNS(PrsCs.PRSCS_CD, 1, 1) Dg ON (1 = 1) "
            "LEFT OUTER JOIN GET_PRS_POLICY_ONE(PrsCs.PRS_CD, PrsCs.TPP_CD, PrsCs.PRSCS_DT_BEG) Plc ON (1 = 1) "
            "LEFT OUTER JOIN GET_PRS_POLICY_ONE(PrsCs.PRS_ID_PAR, PrsCs.TPP_CD, PrsCs.PRSCS_DT_BEG) PlcPar ON (1 = 1) "
            "LEFT OUTER JOIN PODR Pdr ON (Pdr.PODR_ID = PrsCs.PODR_ID) "
            "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) "
            "LEFT OUTER JOIN USLGRP UGrp ON (UGrp.USLGRP_CD = U.USLGRP_CD) "
            "LEFT OUTER JOIN PERSDIR PrsDir ON (PrsDir.PRSDIR_CD = PrsCs.PRSDIR_CD) "
            "LEFT OUTER JOIN LPU LpuDir ON (LpuDir.LPU_ID = PrsDir.LPU_ID) WHERE ") +
        RepPeriodCond(QStringLiteral("PrsCs.PRSCS_DT_END"), DtBeg, DtEnd) + podr +
        QStringLiteral(" ORDER BY Pdr.PODR_CD_JOIN, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Prs.PRS_DT_BITH, "
                       "U.USL_CD_EXT, MdPrsSet.MDPRSSET_DESCR");
    BrindleOpen(q, SqlText);
    BrindleLoadTable(*clDSSel, q);
    q->Unprepare();
    indic.StepIt();
    static const char* const forms[] = {"Экстренная", "Неотложная", "Плановая"};
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      const QDate beg = clDSSel->FieldValue(QStringLiteral("PRSCS_DT_BEG")).toDate();
      const QDate end = clDSSel->FieldValue(QStringLiteral("PRSCS_DT_END")).toDate();
      const QDate birth = clDSSel->FieldValue(QStringLiteral("PRS_DT_BITH")).toDate();
      const bool countsDates = VarToIntDef(clDSSel->FieldValue(QStringLiteral("USLGRP_PRSCS_DT_SEL")), 0) == 1;
      const bool oneDay = VarToIntDef(clDSSel->FieldValue(QStringLiteral("USLGRP_FIRST_LAST_ONE_DAY")), 0) == 1;
      const int cd = clDSSel->FieldByName(QStringLiteral("PRSCS_CD"))->AsInteger();
      const int dates =
          countsDates ? VarToIntDef(QryGetValue(q, QStringLiteral("SELECT COUNT(*) FROM PERSCURSDT WHERE PRSCS_ID = %1").arg(cd), 0), 0)
                      : 0;
      QVariant dayCnt, dayCntCalc;
      CountDays(beg, end, countsDates, oneDay, dates, dayCnt, dayCntCalc);
      clDSSel->Edit();
      BrindleSet(*clDSSel, "DSUN_CD_OUT", DgnsCdDotted(BrindleText(clDSSel.get(), "DSUN_CD_OUT").trimmed()));
      if (birth.isValid() && beg.isValid()) {
        BrindleSet(*clDSSel, "PRS_AGE", AgeValue(FullYears(TBirthDate(birth), beg)));
        BrindleSet(*clDSSel, "PRS_AGE_EXT", AgeValue(YearsMonthsBetween(TBirthDate(birth), beg)));
      }
      BrindleSet(*clDSSel, "DAY_CNT", dayCnt);
      BrindleSet(*clDSSel, "DAY_CNT_CALC", dayCntCalc);
      const int form = VarToIntDef(clDSSel->FieldValue(QStringLiteral("MDHLPFRM_ID")), 0);
      if (form >= 1 && form <= 3) BrindleSet(*clDSSel, "MDHLPFRM_NAME", QString::fromUtf8(forms[form - 1]));
      if (!VarIsClear(clDSSel->FieldValue(QStringLiteral("PRS_ID_PAR")))) {
        BrindleSet(*clDSSel, "RGN_CD", clDSSel->FieldValue(QStringLiteral("RGN_CD_PAR")));
        BrindleSet(*clDSSel, "INSC_NAME", clDSSel->FieldValue(QStringLiteral("INSC_NAME_PAR")));
      }
      BrindleSetPrsTexts(*clDSSel, *Person, false, 240, "_PLC");
      clDSSel->Post();
    }
    clDSSel->First();
    indic.StepIt();
    return clDSSel.get();
  } catch (const std::exception& e) {
    q->Unprepare();  // closes it too
    BuildFailed(e, false);
    return nullptr;
  }
}
