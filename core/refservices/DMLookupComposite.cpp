// Composite lookups of TDtMdLookup: services with their price, contracts and
// annexes, medical staff, specialties, special cases, dispensary results and
// the open examination cases.
#include "DMLookup.h"

#include "AppDef.h"
#include "ClientDataSet.h"
#include "DMLookupEnums.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "IBQuery.h"
#include "VarUtils.h"

namespace {

using TCol = TDtMdLookup::TCol;

QString DateText(const QDate& dt) { return DateToStr(dt); }
// NULL, and a value that is not a number, become -1, so the statement text always gets digits and
// not an empty operand.
QString Int(const QVariant& v) { return QString::number(VarToIntDef(v, -1)); }
// Same fallback as Int, but the result is narrowed to 16 bits for the smallint key columns, so ids
// passed here must lie within -32768..32767.
QString Small(const QVariant& v) { return QString::number(qint16(VarToIntDef(v, -1))); }

// Builds a condition on the alias DUsl, so the statement must join DOCTUSL under that name. The
// text starts with " AND" and can only follow an existing WHERE condition. The second date branch
// is needed because BETWEEN with a NULL end date is never true; without it, open-ended permissions
// would be lost. Placed in WHERE, it also drops the rows the LEFT JOIN filled with NULLs, so only
// services of this doctor remain.
QString DoctCond(const QVariant& doctId, const QDate& dt) {
  return QStringLiteral(" AND (DUsl.DOCT_ID = %1) AND (('%2' BETWEEN DUsl.DOCTU_DT_BEG AND DUsl.DOCTU_DT_END) OR "
                        "((DUsl.DOCTU_DT_BEG <= '%2') AND (DUsl.DOCTU_DT_END IS NULL)))")
      .arg(Int(doctId), DateText(dt));
}

// Widens the service code column to its longest code plus 2 (at least 5).
void SizeCodeColumn(TIBQuery* q) {
  // Codes of up to five characters leave the width at 5; a single code of 8 characters gives 10.
  int width = 5;
  for (q->First(); !q->Eof(); q->Next()) {
    const int len = int(q->Field(0)->AsString().length());
    if (len > width) width = len + 2;
  }
  q->Field(0)->SetDisplayWidth(width);
  // The scan leaves the query at its end, so it is rewound for the caller to start on the first
  // row.
  q->First();
}

// The field type depends on how the server reports the price column, so the two-decimal format is
// set only for types that can carry a fraction.
void PriceFormat(TField* f) {
  if (f->DataType() == ftFloat || f->DataType() == ftBCD || f->DataType() == ftCurrency) f->SetDisplayFormat("#.00");
}

// Order and count must match the first six SELECT columns of the staff queries below.
// GetMedPersLookupQry adds a seventh column to its own copy.
const std::vector<TCol> kStaffCols{{"Код", 6}, {"Фамилия", 20}, {"Имя", 16}, {"Отчество", 16},
                                   {"Код спец", 9}, {"Специализация", 40}};

}  // namespace

// Assembles the statement from optional parts: an empty string, a cleared variant or false means
// that the filter is left out, and a table needed only by a filter is joined only together with
// it. Returns null when IdList rejects a non-empty list, before anything is opened, or when the
// query can't be opened. The date dt serves three tests at once: validity of the service, validity
// of the doctor's permission, and the price.
TIBQuery* TDtMdLookup::GetUslPriceLookupQry(int lpuId, const QString& selrList, const QString& uslTpList,
                                            const QVariant& tppCd, bool inOssidOnly, const QString& sex,
                                            const QVariant& age, const QVariant& uslGrpCd, const QVariant& csgId,
                                            const QVariant& doctId, const QDate& dt) {
  QString selr, uslTp;
  if (!selrList.isEmpty() && !IdList(selrList, selr)) return nullptr;
  if (!uslTpList.isEmpty() && !IdList(uslTpList, uslTp)) return nullptr;
  const bool byTpp = !VarIsClear(tppCd);
  // EXISTS only asks whether the institution has some price row of this kind for the service, so
  // several price rows don't multiply the service. The price shown comes from the procedure joined
  // further down.
  const QString priceCond = byTpp ? QStringLiteral(" AND EXISTS (SELECT UPrce.USLPR_ID FROM USLPRICE UPrce WHERE "
                                                   "(UPrce.LPU_ID = %1) AND (UPrce.USL_CD = U.USL_CD) AND "
                                                   "(UPrce.TPP_CD = %2))")
                                        .arg(lpuId)
                                        .arg(Small(tppCd))
                                  : QString();
  const bool byAge = !VarIsClear(age);
  // Sex and age limits sit in the same table, so one join serves both, and when both are given
  // they must hold for the same USLAGE row.
  const QString ageJoin = !sex.isEmpty() || byAge ? "LEFT OUTER JOIN USLAGE UAg ON (Uag.USL_ID = U.USL_CD) " : "";
  // A service with no USLAGE row at all gets NULL from the outer join and passes, just like a row
  // with no sex set.
  const QString sexCond = sex.isEmpty() ? QString()
                                        : QStringLiteral(" AND ((UAg.USLAG_SEX IS NULL) OR (UAg.USLAG_SEX = %1))")
                                              .arg(SqlQuotedOrNull(sex));
  // Either both bounds are empty, meaning no age limit, or both must be filled: with bounds 18 and
  // NULL, BETWEEN can't be true for any age and the row is dropped. The bounds are inclusive. An
  // age that can't be read as a number counts as 0.
  const QString ageCond = byAge ? QStringLiteral(" AND (((UAg.USLAG_AGE_EXT_BEG IS NULL) AND (UAg.USLAG_AGE_EXT_END "
                                                 "IS NULL)) OR (%1 BETWEEN UAg.USLAG_AGE_EXT_BEG AND "
                                                 "UAg.USLAG_AGE_EXT_END))")
                                      .arg(FloatToStr(VarToFloatDef(age, 0)))
                                : QString();
  const bool byDoct = !VarIsClear(doctId);
  // Joined only for a given doctor, since DoctCond, added under the same flag, is what refers to
  // DUsl.
  const QString doctJoin = byDoct ? "LEFT OUTER JOIN DOCTUSL DUsl ON (DUsl.USL_ID = U.USL_CD) " : "";
  QString conds;
  if (!selr.isEmpty()) conds += QStringLiteral(" AND (U.SELR_CD IN (%1))").arg(selr);
  if (!uslTp.isEmpty()) conds += QStringLiteral(" AND (U.USLTP_ID IN (%1))").arg(uslTp);
  if (inOssidOnly) conds += " AND (U.USL_IN_OSSID = 1)";
  if (!VarIsClear(uslGrpCd)) conds += QStringLiteral(" AND (U.USLGRP_CD = %1)").arg(Int(uslGrpCd));
  if (!VarIsClear(csgId)) conds += QStringLiteral(" AND (U.CSG_ID = %1)").arg(Int(csgId));
  conds += priceCond + sexCond + ageCond;
  if (byDoct) conds += DoctCond(doctId, dt);
  // The price procedure is joined with an outer join, so a service without a price stays in the
  // list with an empty price. Without a payment kind the word NULL goes in as its argument. The
  // arg calls bind only to the middle literal, before conds is appended, so percent signs in the
  // filter texts are not taken for markers. DISTINCT folds the repeats that the age and doctor
  // joins can produce.
  const QString sql =
      "SELECT DISTINCT U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USLTP_ID, GetUslPrice.USLPR_PRICE FROM USL U " + ageJoin +
      doctJoin +
      QStringLiteral("LEFT OUTER JOIN GET_USL_PRICE_RQST(%1, U.USL_CD, %2, '%3') GetUslPrice ON "
                     "(GetUslPrice.USL_ID_OUT = U.USL_CD) WHERE (('%3' BETWEEN U.USL_DT_BEG AND U.USL_DT_END) OR "
                     "((U.USL_DT_BEG <= '%3') AND (U.USL_DT_END IS NULL)))")
          .arg(lpuId)
          .arg(byTpp ? Small(tppCd) : QStringLiteral("NULL"), DateText(dt)) +
      conds + " ORDER BY U.USL_CD_JOIN";
  // The headings follow the SELECT order. The code column starts with width 0 because
  // SizeCodeColumn sets its real width from the data.
  TIBQuery* q = OpenLookup(sql, {{"Код", 0, true}, {"Наименование"}, {"Вид усл", 7, true}, {"Цена", 10, true}});
  if (!q) return nullptr;
  SizeCodeColumn(q);
  PriceFormat(q->Field(3));
  return q;
}

// Lists services through contract items, so a service appears once for each different price,
// contract number or annex number. The inner joins leave out services that are in no contract. The
// date dt is used only together with a doctor; the validity periods of the service and the
// contract are not tested here.
TIBQuery* TDtMdLookup::GetCntrctUslLookupQry(const QString& selrList, const QString& uslTpList, bool inOssidOnly,
                                             const QVariant& cntrctId, const QVariant& cntrctAnnxId,
                                             const QVariant& doctId, const QDate& dt) {
  QString selr, uslTp, conds;
  if (!selrList.isEmpty() && !IdList(selrList, selr)) return nullptr;
  if (!uslTpList.isEmpty() && !IdList(uslTpList, uslTp)) return nullptr;
  if (!selr.isEmpty()) conds += QStringLiteral(" AND (U.SELR_CD IN (%1))").arg(selr);
  if (!uslTp.isEmpty()) conds += QStringLiteral(" AND (U.USLTP_ID IN (%1))").arg(uslTp);
  if (inOssidOnly) conds += " AND (U.USL_IN_OSSID = 1)";
  // Contract and annex filters are independent; when both are given, the annex must belong to that
  // contract or the result is empty.
  if (!VarIsClear(cntrctId)) conds += QStringLiteral(" AND (CntrctAnnx.CNTRCT_ID = %1)").arg(Int(cntrctId));
  if (!VarIsClear(cntrctAnnxId)) conds += QStringLiteral(" AND (CntrctAnnx.CNTRCTANNX_ID = %1)").arg(Int(cntrctAnnxId));
  if (!VarIsClear(doctId)) conds += DoctCond(doctId, dt);
  // The dummy condition (1 = 1) lets every optional filter start with " AND", even when it is the
  // first one. DOCTUSL is joined whether or not a doctor is given, so DISTINCT is needed to fold
  // the rows of a service linked to several doctors.
  TIBQuery* q = OpenLookup(
      "SELECT DISTINCT U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USLTP_ID, CntrctItm.CNTRCTITM_PRICE, Cntrct.CNTRCT_NMB_REG, "
      "CntrctAnnx.CNTRCTANNX_NMB FROM USL U INNER JOIN CONTRACTITM CntrctItm ON (CntrctItm.USL_ID = U.USL_CD) "
      "INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = CntrctItm.CNTRCTANNX_ID) "
      "INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) "
      "LEFT OUTER JOIN DOCTUSL DUsl ON (DUsl.USL_ID = U.USL_CD) WHERE (1 = 1) " +
          conds + " ORDER BY U.USL_CD_JOIN",
      {{"Код", 0, true}, {"Наименование"}, {"Вид усл", 7, true}, {"Цена", 10, true}, {"№ дог", 10, true},
       {"№ прил", 7, true}});
  if (!q) return nullptr;
  SizeCodeColumn(q);
  PriceFormat(q->Field(3));
  return q;
}

// Lists enabled contracts, optionally of one type and one person. The parent contract is found by
// joining CONTRACT to itself, and the outer join keeps contracts without a parent, whose last two
// columns are then empty. keyIdx is written only on success; on a null result the caller's value
// is untouched.
TIBQuery* TDtMdLookup::GetCntrctLookupQry(const QVariant& cntrctTpId, const QVariant& prsId, int& keyIdx) {
  QString conds;
  if (!VarIsClear(cntrctTpId)) conds += QStringLiteral(" AND (C.CNTRCTTP_ID = %1)").arg(Small(cntrctTpId));
  if (!VarIsClear(prsId)) conds += QStringLiteral(" AND (C.PRS_ID = %1)").arg(Int(prsId));
  TIBQuery* q = OpenLookup(
      "SELECT C.CNTRCT_ID, C.CNTRCT_NMB_REG, C.CNTRCT_DT_BEG, C.CNTRCT_DT_END, C.CNTRCT_NOTE, "
      "CPar.CNTRCT_NMB AS CNTRCT_NMB_MAIN, CPar.CNTRCT_DT_BEG AS CNTRCT_DT_BEG_MAIN FROM CONTRACT C "
      "LEFT OUTER JOIN CONTRACT CPar ON (CPar.CNTRCT_ID = C.CNTRCT_ID_PAR) WHERE (C.CNTRCT_ENABLED = 1)" +
          conds + " ORDER BY C.CNTRCT_NMB, C.CNTRCT_DT_BEG",
      {{"", 0, false, true}, {"№ догов"}, {"Дата нач"}, {"Дата кон"}, {"Примечание"}, {"№ осн догов"},
       {"Дата осн нач"}});
  if (!q) return nullptr;
  keyIdx = 0;
  // Field 6 is CNTRCT_DT_BEG_MAIN, counted from 0 in the SELECT above. Inserting a column before
  // it means changing this index.
  q->Field(6)->SetEditMask("!99/99/0000;1;_");
  return q;
}

// Lists annexes of enabled contracts of one institution. The flags byPeriod, byKind and byTerm
// decide whether their values are looked at. A person counts only together with byKind, since the
// way a person is tied to a contract differs by kind: through a job, an insurer, the contract
// itself or a referring institution. Each of these branches replaces the customer column and adds
// its own joins and conditions.
TIBQuery* TDtMdLookup::GetCntrctAnnxLookupQry(int lpuId, bool byPeriod, const QDate& dtBeg, const QDate& dtEnd,
                                              bool byKind, int kind, const QVariant& prsId, bool byTerm, int term,
                                              Word& keyIdx) {
  // Placeholder for the customer column. It keeps the result at eleven columns with the same name
  // and type whichever branch runs, so the headings at the end always fit.
  QString custCol = "CAST(NULL AS VARCHAR(100)) AS C_CNTRCT_INFO ";
  QString joins, conds;
  // The period is matched against the contract's end date only: a contract that runs through the
  // whole period but ends after it is not listed.
  if (byPeriod) conds += QStringLiteral(" AND (C.CNTRCT_DT_END BETWEEN '%1' AND '%2')").arg(DateText(dtBeg), DateText(dtEnd));
  if (byKind) {
    conds += QStringLiteral(" AND (C.CNTRCTTP_ID = %1)").arg(kind);
    // With a kind but no person, only the type condition above applies and the customer column
    // stays NULL.
    const bool byPrs = !VarIsClear(prsId);
    const QString prs = Int(prsId);
    // The person's links are checked on the user's working date if the private settings exist,
    // otherwise on today's date.
    const QString wd = DateText(gPrivVar ? gPrivVar->DtWorkUser : Today());
    if (byPrs && kind == 1) {
      custCol = "CAST(J.JOB_CD || ', ' || J.JOB_NAME AS VARCHAR(100)) AS C_CNTRCT_INFO ";
      // The person may be attached to the contract's job directly or to one of its child jobs
      // returned by GET_JOB_CHILD. Both paths are outer joins, because an inner join on either
      // would lose contracts matched only through the other. The repeats this creates are folded
      // by DISTINCT.
      joins = "LEFT OUTER JOIN JOB J ON (J.JOB_ID = C.JOB_ID) "
              "LEFT OUTER JOIN PERSSOCST PrsScSt ON (PrsScSt.JOB_ID = C.JOB_ID) "
              "LEFT OUTER JOIN GET_JOB_CHILD(C.JOB_ID) JChild ON (1 = 1) "
              "LEFT OUTER JOIN PERSSOCST PrsScStChild ON (PrsScStChild.JOB_ID = JChild.JOB_ID) ";
      conds += QStringLiteral(" AND ((PrsScSt.PRS_CD = %1) OR (PrsScStChild.PRS_CD = %1)) AND "
                              "((('%2' BETWEEN PrsScSt.PRSSCST_DT_BEG AND PrsScSt.PRSSCST_DT_END) OR "
                              "((PrsScSt.PRSSCST_DT_BEG <= '%2') AND (PrsScSt.PRSSCST_DT_END IS NULL))) OR "
                              "(('%2' BETWEEN PrsScStChild.PRSSCST_DT_BEG AND PrsScStChild.PRSSCST_DT_END) OR "
                              "((PrsScStChild.PRSSCST_DT_BEG <= '%2') AND (PrsScStChild.PRSSCST_DT_END IS NULL))))")
                   .arg(prs, wd);
    } else if (byPrs && kind == 2) {
      // Each separator sits inside COALESCE with its value, so both vanish together: code 123 with
      // no name and region 77 gives "123; 77". Without COALESCE one NULL part would turn the whole
      // text into NULL.
      custCol = "CAST(I.INSC_CDE || COALESCE(', ' || I.INSC_NAME, '') || COALESCE('; ' || R.RGN_CD, '') || "
                "COALESCE(' ' || R.RGN_NAME, '') || COALESCE(' ' || R.RGN_SOCR, '') AS VARCHAR(100)) AS C_CNTRCT_INFO ";
      // The inner join is itself a filter: it keeps only contracts whose insurer and payment kind
      // both match an insurance record. The condition below narrows that to this person and date.
      joins = "INNER JOIN PERSINS PrsIns ON (PrsIns.INSC_CD = C.INSC_ID) AND (PrsIns.TPP_CD = C.TPP_ID) "
              "LEFT OUTER JOIN INSCOMP I ON (I.INSC_CD = C.INSC_ID) LEFT OUTER JOIN REGION R ON (R.RGN_CD = I.RGN_CD) ";
      conds += QStringLiteral(" AND (PrsIns.PRS_CD = %1) AND (('%2' BETWEEN PrsIns.PRSINS_DT_BEG AND "
                              "PrsIns.PRSINS_DT_END) OR ((PrsIns.PRSINS_DT_BEG <= '%2') AND (PrsIns.PRSINS_DT_END IS NULL)))")
                   .arg(prs, wd);
    } else if (byPrs && kind == 3) {
      // The name and sex come from the history procedure as of the server's current date, not the
      // working date. The patronymic, sex and birth date may be missing and are replaced by empty
      // text, so the commas around them remain.
      custCol = "CAST(H.PRS_SURNAME || ' ' || H.PRS_NAME || ' ' || COALESCE(H.PRS_PATRONYMIC, '') || ', ' || "
                "COALESCE(H.PRS_SEX, '') || ', ' || COALESCE(CAST(P.PRS_DT_BITH AS VARCHAR(10)), '') AS VARCHAR(100)) "
                "AS C_CNTRCT_INFO ";
      joins = "LEFT OUTER JOIN PERSON P ON (P.PRS_CD = C.PRS_ID) "
              "LEFT OUTER JOIN GET_PERSHIST(C.PRS_ID, CURRENT_DATE) H ON (1 = 1) ";
      conds += QStringLiteral(" AND (C.PRS_ID = %1)").arg(prs);
    } else if (byPrs && kind == 4) {
      custCol = "CAST(L.LPU_CD || COALESCE(', ' || L.LPU_NAME, '') || COALESCE('; ' || R.RGN_CD, '') || "
                "COALESCE(' ' || R.RGN_NAME, '') || COALESCE(' ' || R.RGN_SOCR, '') AS VARCHAR(100)) AS C_CNTRCT_INFO ";
      // Ties the contract to the person through a referral from the institution that is the
      // customer. The referral must not be dated before the contract starts; several referrals
      // still give one row thanks to DISTINCT.
      joins = "INNER JOIN PERSDIR PrsDir ON (PrsDir.LPU_ID = C.LPU_ID_CUST) "
              "LEFT OUTER JOIN LPU L ON (L.LPU_ID = C.LPU_ID_CUST) LEFT OUTER JOIN REGION R ON (R.RGN_CD = L.RGN_CD) ";
      conds += QStringLiteral(" AND (PrsDir.PRS_CD = %1) AND (PrsDir.PRSDIR_DT >= C.CNTRCT_DT_BEG)").arg(prs);
    }
  }
  // Term 1 keeps contracts that last beyond their first day, term 2 those that start and end on
  // the same date. Another value adds no condition.
  if (byTerm && term == 1) conds += " AND (C.CNTRCT_DT_BEG < C.CNTRCT_DT_END)";
  if (byTerm && term == 2) conds += " AND (C.CNTRCT_DT_BEG = C.CNTRCT_DT_END)";
  // The numbers 1 to 4 in the CASE are the same kinds as in the branches above and must change
  // together with them. TRIM removes the blanks that a CASE over literals of unequal length can
  // carry; the longest label has 16 characters, which is the size of the cast. The sums come
  // through an outer join, so an annex without sums is still listed.
  const QString sql =
      "SELECT DISTINCT A.CNTRCTANNX_ID, C.CNTRCT_NMB_REG, A.CNTRCTANNX_NMB, C.CNTRCT_DT_BEG, C.CNTRCT_DT_END, " +
      QStringLiteral("CAST(TRIM(CASE WHEN (C.CNTRCTTP_ID = %1) THEN 'Юридическое лицо' WHEN (C.CNTRCTTP_ID = %2) THEN 'СМО' "
                     "WHEN (C.CNTRCTTP_ID = %3) THEN 'Физическое лицо' WHEN (C.CNTRCTTP_ID = %4) THEN 'ЛПУ' ELSE '' "
                     "END) AS VARCHAR(16)) AS C_CNTRCT_TP_DESCR, ")
          .arg(1)
          .arg(2)
          .arg(3)
          .arg(4) +
      "CPar.CNTRCT_NMB AS CNTRCT_NMB_MAIN, CPar.CNTRCT_DT_BEG AS CNTRCT_DT_BEG_MAIN, Sm.CNTRCTANNX_SM_CR, "
      "Sm.CNTRCTANNX_SM_DB, " +
      custCol +
      "FROM CONTRACT C INNER JOIN CONTRACTANNX A ON (A.CNTRCT_ID = C.CNTRCT_ID) "
      "LEFT OUTER JOIN CONTRACT CPar ON (CPar.CNTRCT_ID = C.CNTRCT_ID_PAR) "
      "LEFT OUTER JOIN GET_CNTRCTANNX_SM(A.CNTRCTANNX_ID) Sm ON (1 = 1) " +
      joins + QStringLiteral("WHERE (C.LPU_ID = %1) AND (C.CNTRCT_ENABLED = 1)").arg(lpuId) + conds +
      " ORDER BY C.CNTRCT_DT_BEG, C.CNTRCT_NMB_REG, A.CNTRCTANNX_NMB";
  // Eleven headings for eleven columns; the untitled first one is the annex id that keyIdx points
  // to.
  TIBQuery* q = OpenLookup(sql, {{"", 0, false, true}, {"№ дог"}, {"№ прил"}, {"Дата нач", 10, true},
                                 {"Дата кон", 10, true}, {"Вид договора", 16, true}, {"№ дог осн"},
                                 {"Дата нач осн"}, {"Сумма дог"}, {"Сумма опл"}, {"Заказчик", 100}});
  if (!q) return nullptr;
  keyIdx = 0;
  q->FieldByName("CNTRCT_DT_BEG_MAIN")->SetEditMask("!99/99/0000;1;_");
  return q;
}

// ---- staff ----

TIBQuery* TDtMdLookup::GetDoctLookupQry(const QString& mdEdctnTpList, qint16 mdSpcCdV021, Word& keyIdx,
                                        QString& caption) {
  // Key index and caption are set before the list is checked, so the caller gets them even when
  // the result is null.
  keyIdx = 0;
  caption = "Врач";
  QString edu, conds;
  if (!mdEdctnTpList.isEmpty() && !IdList(mdEdctnTpList, edu)) return nullptr;
  if (!edu.isEmpty()) conds += QStringLiteral(" AND (MdSpc.MDEDCTNTP_ID IN (%1))").arg(edu);
  // -1 stands for any specialty.
  if (mdSpcCdV021 != -1) conds += QStringLiteral(" AND (MdSpc.MDSPC_CD_V021 = %1)").arg(mdSpcCdV021);
  // Only staff with an open placement are listed. The second test is needed because the outer join
  // fills a missing placement with NULLs, which would satisfy the end-date test by themselves. The
  // specialty texts come from the procedure by doctor, not from MdSpc, so several matching
  // specialties of one doctor don't split him into several rows. The text is kept in FSqlText.
  FSqlText = "SELECT DISTINCT Dct.DOCT_CD, Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC, "
             "Spc.MDSPC_CD_V021_SET, Spc.MDSPC_NAME_SET FROM DOCT Dct "
             "INNER JOIN DOCTSPEC DctSpc ON (DctSpc.DOCT_ID = Dct.DOCT_ID) "
             "INNER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DctSpc.MDSPC_ID) "
             "LEFT OUTER JOIN DOCTPODR DPodr ON (DPodr.DOCTSPC_ID = DctSpc.DOCTSPC_ID) "
             "LEFT OUTER JOIN GET_DOCTSPC_CD_SET(Dct.DOCT_ID) Spc ON (Spc.DOCT_ID_OUT = Dct.DOCT_ID) "
             "WHERE (DPodr.DOCTPODR_DT_END IS NULL) AND (DPodr.DOCTSPC_ID IS NOT NULL)" +
             conds + " ORDER BY Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC";
  return OpenLookup(FSqlText, kStaffCols);
}

namespace {
// Template shared by the two methods below: %1 takes extra SELECT columns, starting with a comma,
// and %2 a complete WHERE clause or nothing. The clause must end with a space, since ORDER BY
// follows it directly.
const char* kMedPersSelect =
    "SELECT DISTINCT Dct.DOCT_CD, Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC, MdSpc.MDSPC_CD_V021, "
    "MdSpc.MDSPC_NAME%1 FROM DOCT Dct INNER JOIN DOCTSPEC DctSpc ON (DctSpc.DOCT_ID = Dct.DOCT_ID) "
    "INNER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DctSpc.MDSPC_ID) "
    "LEFT OUTER JOIN DOCTPODR DPodr ON (DPodr.DOCTSPC_ID = DctSpc.DOCTSPC_ID) %2"
    "ORDER BY Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC";

// " AND ..." conditions as a WHERE clause (none when empty).
QString WhereOf(const QString& conds) { return conds.isEmpty() ? QString() : "WHERE " + conds.mid(5) + " "; }
}  // namespace

// Lists staff with one row per specialty, optionally for one department on a date. Only the
// department itself is searched, while GetMedPersLookupQry includes its child departments. Without
// a department no placement condition is added, so staff with ended placements or none also
// appear.
TIBQuery* TDtMdLookup::GetMedPersByPodrLookupQry(const QString& mdEdctnTpList, qint16 mdSpcCdV021, QString& caption,
                                                 QVariant& keyFields, const QDate& dt, const QVariant& podrId) {
  // A list of keys is replaced by columns 0 and 4, the doctor's code and the specialty code,
  // because the doctor's code alone repeats for each specialty. A key that is not a list is left
  // as the caller set it.
  if (keyFields.typeId() == QMetaType::QVariantList) keyFields = QVariantList{0, 4};
  QString edu, conds;
  if (!mdEdctnTpList.isEmpty() && !IdList(mdEdctnTpList, edu)) return nullptr;
  if (!edu.isEmpty()) conds += QStringLiteral(" AND (MdSpc.MDEDCTNTP_ID IN (%1))").arg(edu);
  if (mdSpcCdV021 != -1) conds += QStringLiteral(" AND (MdSpc.MDSPC_CD_V021 = %1)").arg(mdSpcCdV021);
  if (!VarIsClear(podrId)) {
    QString descr;
    GetPodrDescr(podrId, descr);
    // The caption is both input and output: the caller's text becomes the beginning of the new
    // one, so passing the result in again would add the suffix twice.
    caption = QStringLiteral("%1 подразделения: %2 на дату: %3").arg(caption, descr, DateText(dt));
    conds += QStringLiteral(" AND ((DPodr.PODR_ID = %1) AND ((DPodr.DOCTPODR_DT_END IS NULL) OR ('%2' BETWEEN "
                            "DPodr.DOCTPODR_DT_BEG AND DPodr.DOCTPODR_DT_END)))")
                 .arg(Int(podrId), DateText(dt));
  }
  // WhereOf cuts the first five characters, so each condition must begin with exactly " AND ": "
  // AND (X)" becomes "WHERE (X) ". Both parts are filled in by one arg call, which doesn't search
  // the inserted text for further markers.
  FSqlText = QString(kMedPersSelect).arg(QString(), WhereOf(conds));
  return OpenLookup(FSqlText, kStaffCols);
}

// Like GetMedPersByPodrLookupQry, but the key is the single column DOCTSPC_ID, a department
// includes its children, and without a department the staff must have an open placement.
TIBQuery* TDtMdLookup::GetMedPersLookupQry(const QString& mdEdctnTpList, qint16 mdSpcCdV021, QString& caption,
                                           Word& keyIdx, const QDate& dt, const QVariant& podrId) {
  // Index 6 is the DOCTSPC_ID column that is appended to the SELECT and to the headings at the
  // end; the three places belong together.
  keyIdx = 6;
  QString edu, conds;
  if (!mdEdctnTpList.isEmpty() && !IdList(mdEdctnTpList, edu)) return nullptr;
  if (!edu.isEmpty()) conds += QStringLiteral(" AND (MdSpc.MDEDCTNTP_ID IN (%1))").arg(edu);
  if (mdSpcCdV021 != -1) conds += QStringLiteral(" AND (MdSpc.MDSPC_CD_V021 = %1)").arg(mdSpcCdV021);
  if (!VarIsClear(podrId)) {
    QString descr;
    GetPodrDescr(podrId, descr);
    caption = QStringLiteral("%1 подразделения: %2 на дату: %3").arg(caption, descr, DateText(dt));
    // The placement must cover the date: either begun by then and still open, or with the date
    // between its bounds, both inclusive. The department marker occurs twice and receives the same
    // id in both places.
    conds += QStringLiteral(" AND (((DPodr.PODR_ID = %1) OR (DPodr.PODR_ID IN (SELECT PODR_ID FROM GET_PODR_CHILD(%1)))) "
                            "AND (((DPodr.DOCTPODR_DT_BEG <= '%2') AND (DPodr.DOCTPODR_DT_END IS NULL)) OR ('%2' "
                            "BETWEEN DPodr.DOCTPODR_DT_BEG AND DPodr.DOCTPODR_DT_END)))")
                 .arg(Int(podrId), DateText(dt));
  } else {
    // The id test excludes staff without any placement, for whom the outer join also yields a NULL
    // end date.
    conds += " AND (DPodr.DOCTPODR_DT_END IS NULL) AND (DPodr.DOCTSPC_ID IS NOT NULL)";
  }
  FSqlText = QString(kMedPersSelect).arg(", DctSpc.DOCTSPC_ID", WhereOf(conds));
  // A copy is extended, so the shared list keeps its six columns for the other staff lookups.
  std::vector<TCol> cols = kStaffCols;
  cols.push_back({"", 0, false, true});
  return OpenLookup(FSqlText, cols);
}

// Lists specialties that have not ended before today. Without a doctor, the outer join also keeps
// specialties nobody holds, and DISTINCT folds those held by several doctors. With a doctor, the
// condition on DctSpc leaves only that doctor's specialties.
TIBQuery* TDtMdLookup::GetMdSpcLookupQry(const QString& mdEdctnTpList, const QVariant& doctId) {
  QString edu, conds;
  if (!mdEdctnTpList.isEmpty() && !IdList(mdEdctnTpList, edu)) return nullptr;
  if (!edu.isEmpty()) conds += QStringLiteral(" AND (MdSpc.MDEDCTNTP_ID IN (%1))").arg(edu);
  if (!VarIsClear(doctId)) conds += QStringLiteral(" AND (DctSpc.DOCT_ID = %1)").arg(Small(doctId));
  FSqlText = "SELECT DISTINCT MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME FROM MEDSPEC MdSpc "
             "LEFT OUTER JOIN DOCTSPEC DctSpc ON (DctSpc.MDSPC_ID = MdSpc.MDSPC_ID) "
             "WHERE ((MDSPC_DT_END IS NULL) OR (MDSPC_DT_END >= CURRENT_DATE))" +
             conds + " ORDER BY MdSpc.MDSPC_CD_V021";
  return OpenLookup(FSqlText, {{"Код", 9}, {"Наименование", 80}});
}

TIBQuery* TDtMdLookup::GetSpcOccurLookupQry(const QVariant& uslTpId, const QVariant& uslId, const QDate& dt,
                                            int keyMode, Word& keyIdx, QString& caption) {
  // Mode 0 makes the id the key, mode 1 the code. Any other mode leaves the caller's index
  // unchanged.
  if (keyMode == 0) keyIdx = 0;
  if (keyMode == 1) keyIdx = 1;
  caption = "Особый случай";
  QString conds;
  if (!VarIsClear(uslTpId)) conds += QStringLiteral(" AND (SpcOccur.USLTP_ID = %1) ").arg(Small(uslTpId));
  if (!VarIsClear(uslId)) conds += QStringLiteral(" AND (UslSpc.USL_ID = %1)").arg(Small(uslId));
  // Cases must be valid on dt, with an empty end date meaning still valid. USLSPCOCCUR is joined
  // with an outer join, so cases tied to no service are listed as long as no service is asked for.
  // The filters are appended after arg has filled in the date.
  return OpenLookup(QStringLiteral("SELECT DISTINCT SpcOccur.SPCOCCUR_ID, SpcOccur.SPCOCCUR_CD, SpcOccur.SPCOCCUR_NAME, "
                                   "SpcOccur.USLTP_ID, SpcOccur.SPCOCCUR_DT_BEG, SpcOccur.SPCOCCUR_DT_END FROM "
                                   "SPCOCCURENCE SpcOccur LEFT OUTER JOIN USLSPCOCCUR UslSpc ON (UslSpc.SPCOCCUR_ID = "
                                   "SpcOccur.SPCOCCUR_ID) WHERE (((('%1' >= SpcOccur.SPCOCCUR_DT_BEG) AND "
                                   "(SpcOccur.SPCOCCUR_DT_END IS NULL)) OR ('%1' BETWEEN SpcOccur.SPCOCCUR_DT_BEG AND "
                                   "SpcOccur.SPCOCCUR_DT_END)))")
                            .arg(DateText(dt)) +
                        conds + " ORDER BY SpcOccur.USLTP_ID, SpcOccur.SPCOCCUR_CD",
                    {{"", 0, false, true}, {"Код", 10}, {"Наименование", 100}, {"Вид услуги"}, {"Дата нач", 10, true},
                     {"Дата кон", 10, true}});
}

TIBQuery* TDtMdLookup::GetRsltSlDspLookupQry(const QVariant& dspTpId, const QVariant& dt, QString& caption,
                                             Word& keyIdx) {
  keyIdx = 0;
  const std::vector<TCol> cols{{"Код"}, {"Наименование", 160}};
  // Without a dispensary type the whole list valid today is shown, and dt plays no part.
  if (VarIsClear(dspTpId)) {
    caption = "Результат диспансеризации";
    return OpenLookup("SELECT RSLTSLDSP_ID, RSLTSLDSP_NAME FROM RSLTSLUCHDISP WHERE (RSLTSLDSP_DT_END IS NULL) OR "
                      "(RSLTSLDSP_DT_END >= CURRENT_DATE) ORDER BY RSLTSLDSP_ID",
                      cols);
  }
  caption = QStringLiteral("Результат диспансеризации для вида: %1").arg(VarToStr(dspTpId));
  const std::optional<QDate> d = VarToDate(dt);
  // The quotes are part of the value, because a date literal needs them and the keyword
  // CURRENT_DATE must not have them. An empty or unreadable date falls back to the server's
  // current date.
  const QString dtText = VarIsClear(dt) || !d ? QStringLiteral("CURRENT_DATE") : "'" + DateText(*d) + "'";
  // Here the end date of the link between type and result decides, not that of the result itself.
  // The type is inserted as quoted text.
  FSqlText = QStringLiteral("SELECT R.RSLTSLDSP_ID, R.RSLTSLDSP_NAME FROM RSLTSLUCHDISP R "
                            "INNER JOIN DISPTPRSLT DspTpRslt ON (DspTpRslt.RSLTSLDSP_ID = R.RSLTSLDSP_ID) "
                            "WHERE (DspTpRslt.DSPTP_ID = %1) AND ((DspTpRslt.DSPTPRSLT_DT_END IS NULL) OR "
                            "(DspTpRslt.DSPTPRSLT_DT_END >= %2))")
                 .arg(SqlQuotedOrNull(VarToStr(dspTpId)), dtText);
  return OpenLookup(FSqlText, cols);
}

// ---- open examination cases ----

TClientDataSet* TDtMdLookup::PrsSlExmLookup(const QString& rqstCond, int jobWidth, Word& keyIdx, QString& caption) {
  keyIdx = 0;
  caption = "Случай обследования";
  QString err;
  // rqstCond is placed right after "AND", so it must be a non-empty condition in its own brackets;
  // an unbracketed OR would undo the tests before it. A case qualifies if it has no end date and
  // at least one of the four links is set. PERSSLUCHMDEXMTP can hold several rows for a case, but
  // none of its columns is selected, so DISTINCT reduces them to one.
  TIBQuery* q = QryOpenSql(
      FQry->IBqryRead1(),
      "SELECT DISTINCT PrsSl.PRSSL_ID, Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
      "GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, U.USL_CD_JOIN, PrsSl.PRSSL_DT_CREATE, "
      "J.JOB_NAME FROM PERSSLUCH PrsSl INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) "
      "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON (1 = 1) "
      "LEFT OUTER JOIN PERSSLUCHMDEXMTP PrsSlTp ON (PrsSlTp.PRSSL_ID = PrsSl.PRSSL_ID) "
      "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD) "
      "LEFT OUTER JOIN GET_PRSSCST_ID(Prs.PRS_CD, PrsSl.PRSSL_DT_CREATE) ScSt ON (1 = 1) "
      "LEFT OUTER JOIN JOB J ON (J.JOB_ID = ScSt.JOB_ID) "
      "WHERE (PrsSl.PRSSL_DT_END IS NULL) AND ((PrsSlTp.MDEXMTP_ID IS NOT NULL) OR (PrsSl.MDEXMTP_ID IS NOT NULL) OR "
      "(PrsSl.FCTHRMSET_ID IS NOT NULL) OR (PrsSl.WRKKNDSET_ID IS NOT NULL)) AND " +
          rqstCond + " ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME",
      err);
  if (!q) {
    FLastErrMsg = err;
    return nullptr;
  }
  const std::vector<TEnumField> fields{{"PRSSL_ID", ftInteger, 0, "Код случ", 8, false, 1},
                                       {"PRS_DESCR", ftString, 240, "Код, ФИО, Пол, Дата рожд", 60, false, 1},
                                       {"USL_CD_JOIN", ftString, 36, "Услуга", 10, false, 1},
                                       {"PRSSL_DT_CREATE", ftDateTime, 0, "Дата созд", 10, false, 1},
                                       {"JOB_NAME", ftString, jobWidth, "Место работы", 40, false, 0}};
  // The rows are copied to the work table because the person's description is put together here
  // from six columns. FTmp is also used by GetCsgLookupDS, so a result holds only until the next
  // lookup that redefines the table.
  DefineTable(FTmp, fields);
  for (q->First(); !q->Eof(); q->Next()) {
    FTmp->Append();
    FTmp->Field(0)->SetValue(q->FieldByName("PRSSL_ID")->Value());
    // Gives "code, surname name patronymic, sex, birth date". The text is cut to 240 characters,
    // the size declared for PRS_DESCR.
    FTmp->Field(1)->SetAsString(QStringLiteral("%1, %2 %3 %4, %5, %6")
                                    .arg(q->FieldByName("PRS_CD")->AsInteger())
                                    .arg(q->FieldByName("PRS_SURNAME")->AsString(), q->FieldByName("PRS_NAME")->AsString(),
                                         q->FieldByName("PRS_PATRONYMIC")->AsString(), q->FieldByName("PRS_SEX")->AsString(),
                                         DateToStr(q->FieldByName("PRS_DT_BITH")->AsDate()))
                                    .left(240));
    FTmp->Field(2)->SetValue(q->FieldByName("USL_CD_JOIN")->Value());
    FTmp->Field(3)->SetValue(q->FieldByName("PRSSL_DT_CREATE")->Value());
    // Cut to the same width the field was declared with, which the two callers choose differently.
    FTmp->Field(4)->SetAsString(q->FieldByName("JOB_NAME")->AsString().left(jobWidth));
    FTmp->Post();
  }
  // The read query is shared by the module and is released once its rows are copied.
  q->Close();
  FTmp->First();
  ApplyDisplay(FTmp, fields);
  return FTmp;
}

// Only cases not yet attached to any request.
TClientDataSet* TDtMdLookup::GetPrsSlExmLookupDS(Word& keyIdx, QString& caption) {
  return PrsSlExmLookup("(PrsSl.RQST_ID IS NULL)", 240, keyIdx, caption);
}

// Adds to the free cases those already in this request but with PRSSL_RQST_CALC = 0, so that they
// can still be chosen again while the request is edited. The outer brackets keep the OR together
// inside the larger WHERE. The job name may take 1024 characters here instead of 240.
TClientDataSet* TDtMdLookup::GetPrsSlExmRqstLookupDS(int rqstId, Word& keyIdx, QString& caption) {
  return PrsSlExmLookup(
      QStringLiteral("((PrsSl.RQST_ID IS NULL) OR ((PrsSl.RQST_ID = %1) AND (PrsSl.PRSSL_RQST_CALC = 0)))").arg(rqstId),
      1024, keyIdx, caption);
}
