/*
 * Builds a list of patients with the services they received, taken from visit services, finished
 * courses and cases. BuildDataSet runs one statement per source, composed by SourceSql from a
 * table of filters, and CopyRow brings the rows into one common dataset. PostProcess then walks
 * that dataset and adds the diagnoses, dates, results, age and patient description. The Ext flag
 * changes the columns, filters, sort order and cancelling, so DefineFields, SourceSql, CopyRow and
 * PostProcess have to agree on it. They share one read query, so each result is read out and
 * closed before the next is opened. The last methods word the title and the chosen filters.
 */
#include "RepPrsLst.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "StrList.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace {
// The filters of both lists, in the order their fragments are appended.
enum TPrsLstFlt { plfUsl, plfDoct, plfUch, plfTpp, plfAge, plfDs, plfDsCh, plfSpc, plfSex, plfPodr, plfArea,
                  plfVisGl, plfIns, plfJob, plfRccw };

// One filter: its fragment per source (empty: none there), the join it
// needs per source and the join's place among the joins. Placeholders:
// %V the value, %P the patient column, %T the payment type, %D the
// district date, %A the age date, %S the source's begin date, %M the staff
// set. The disease character shares the diagnosis join (same text, added
// once), so it narrows visit services with or without the diagnosis range.
struct TPrsLstFltRow {
  TPrsLstFlt Flt;
  // Indexed by TPrsLstSrc in the order visits, courses, cases. A null entry means the filter is
  // passed over for that source, not that the source is left out: courses are listed whatever
  // visit purpose is chosen.
  const char* Frag[3];
  // An index into the joins array of SourceSql, so it must stay within 0 to 6. It fixes the order
  // of the joins in the statement independently of the order of the conditions. Filters without a
  // join carry 0.
  int JoinRank;
  // Null where the fragment uses only aliases that the source's own statement already has.
  const char* Join[3];
};

// Used by both the diagnosis range and the disease character. With both filters on, the two
// conditions test the same VISITDS row, so one diagnosis has to satisfy them together.
const char* const prsLstVisDsJoin = " LEFT OUTER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID)";
// Supplies the alias J, which SourceSql also selects from when the job filter is on. A patient can
// have several PERSSOCST rows; the filter's fragment keeps those valid on the source's begin date.
const char* const prsLstJobJoin =
    " LEFT OUTER JOIN PERSSOCST PrsScSt ON (PrsScSt.PRS_CD = Prs.PRS_CD) LEFT OUTER JOIN JOB J ON (J.JOB_ID = "
    "PrsScSt.JOB_ID) ";
// Looks up the policy for the payment type on the source's begin date, so the insurer is the one
// at the time of service, not today's.
const char* const prsLstPlcyJoin =
    " LEFT OUTER JOIN GET_PRS_POLICY_ONE(%P, %T, %S) PrsPlcy ON ((PrsPlcy.PRS_CD_OUT = %P) AND (PrsPlcy.TPP_CD_OUT = %T) "
    "AND (PrsPlcy.DT_OUT = %S))";

// The three texts of each filter follow the source order visits, courses, cases. Adding 0 to a
// column is a common Firebird way to keep the optimizer off that column's index; the comparison
// itself is unchanged. Conditions on an outer-joined table stand in WHERE, so rows without a match
// drop out once the filter is on. The case fragments may name VisUsl and VisMd because the case
// statement joins both.
const TPrsLstFltRow prsLstFlts[] = {
    {plfUsl, {" AND (VisUsl.USL_CD + 0 IN (%V))", " AND (PrsCs.USL_ID + 0 IN (%V))", " AND (PrsSl.USL_CD + 0 IN (%V))"},
     0, {nullptr, nullptr, nullptr}},
    {plfDoct,
     {" AND EXISTS (SELECT 1 FROM MEDPERSSETITM MdPrsSetItm INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = "
      "MdPrsSetItm.DOCTSPC_ID) WHERE (MdPrsSetItm.MDPRSSET_ID = %M) AND (DoctSpc.DOCT_ID IN (%V)))",
      " AND EXISTS (SELECT 1 FROM MEDPERSSETITM MdPrsSetItm INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = "
      "MdPrsSetItm.DOCTSPC_ID) WHERE (MdPrsSetItm.MDPRSSET_ID = %M) AND (DoctSpc.DOCT_ID IN (%V)))",
      " AND EXISTS (SELECT 1 FROM MEDPERSSETITM MdPrsSetItm INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = "
      "MdPrsSetItm.DOCTSPC_ID) WHERE (MdPrsSetItm.MDPRSSET_ID = %M) AND (DoctSpc.DOCT_ID IN (%V)))"},
     0, {nullptr, nullptr, nullptr}},
    {plfUch,
     {" AND (PrsUch.UCH_CD IN (%V)) AND (PrsUch.PRSUCH_DT_BEG <= %D) AND ((PrsUch.PRSUCH_DT_END IS NULL) OR "
      "(PrsUch.PRSUCH_DT_END >= %D))",
      " AND (PrsUch.UCH_CD IN (%V)) AND (PrsUch.PRSUCH_DT_BEG <= %D) AND ((PrsUch.PRSUCH_DT_END IS NULL) OR "
      "(PrsUch.PRSUCH_DT_END >= %D))",
      " AND (PrsUch.UCH_CD IN (%V)) AND (PrsUch.PRSUCH_DT_BEG <= %D) AND ((PrsUch.PRSUCH_DT_END IS NULL) OR "
      "(PrsUch.PRSUCH_DT_END >= %D))"},
     3, {" LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRS_CD = %P)", " LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRS_CD = %P)",
         " LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRS_CD = %P)"}},
    {plfTpp, {" AND (VisUsl.TPP_CD + 0 IN(%V))", " AND (PrsCs.TPP_CD + 0 IN (%V))", " AND (PrsSl.TPP_CD + 0 IN (%V))"},
     0, {nullptr, nullptr, nullptr}},
    {plfAge, {" AND (CALCVISAGE(Prs.PRS_DT_BITH, %A) BETWEEN %V)", " AND (CALCVISAGE(Prs.PRS_DT_BITH, %A) BETWEEN %V)",
              " AND (CALCVISAGE(Prs.PRS_DT_BITH, %A) BETWEEN %V)"},
     0, {nullptr, nullptr, nullptr}},
    {plfDs, {" AND (VisDS.DSUN_CD BETWEEN %V)", " AND (PrsCsDgnsMnEnd.DSUN_CD BETWEEN %V)", " AND (PrsSl.DSUN_CD BETWEEN %V)"},
     2, {prsLstVisDsJoin, nullptr, nullptr}},
    {plfDsCh,
     {" AND (VisDS.DSCH_CD + 0 IN (%V))", " AND (PrsCsDgnsMnEnd.DSCH_CD + 0 IN (%V))",
      " AND EXISTS (SELECT 1 FROM VISITDS VisDSCh WHERE (VisDSCh.VISUSL_ID = VisUsl.VISUSL_ID) AND (VisDSCh.DSCH_CD + 0 "
      "IN (%V)))"},
     2, {prsLstVisDsJoin, nullptr, nullptr}},
    {plfSpc,
     {" AND (VisUslSpcOcc.SPCOCCUR_ID IN (%V))", " AND (PrsCsSpcOcc.SPCOCCUR_ID IN (%V))",
      " AND (PrsSlSpcOcc.SPCOCCUR_ID IN (%V))"},
     1, {" LEFT OUTER JOIN VISUSLSPCOCCUR VisUslSpcOcc ON (VisUslSpcOcc.VISUSL_ID = VisUsl.VISUSL_ID)",
         " LEFT OUTER JOIN PERSCURSSPCOCCUR PrsCsSpcOcc ON (PrsCsSpcOcc.PRSCS_ID = PrsCs.PRSCS_CD)",
         " LEFT OUTER JOIN PERSSLUCHSPCOCCUR PrsSlSpcOcc ON (PrsSlSpcOcc.PRSSL_ID = PrsSl.PRSSL_ID)"}},
    {plfSex, {" AND (GetPrsHist.PRS_SEX = %V)", " AND (GetPrsHist.PRS_SEX = %V)", " AND (GetPrsHist.PRS_SEX = %V)"},
     0, {nullptr, nullptr, nullptr}},
    {plfPodr, {" AND (VisMd.PODR_ID + 0 IN (%V))", " AND (PrsCs.PODR_ID + 0 IN (%V))", " AND (PrsSl.PODR_ID + 0 IN (%V))"},
     0, {nullptr, nullptr, nullptr}},
    {plfArea, {" AND (K.CODE STARTING WITH %V)", " AND (K.CODE STARTING WITH %V)", " AND (K.CODE STARTING WITH %V)"},
     4, {" LEFT OUTER JOIN KLADR K ON (K.ADDR_ID = Prs.ADDR_ID_REG) ", " LEFT OUTER JOIN KLADR K ON (K.ADDR_ID = Prs.ADDR_ID_REG) ",
         " LEFT OUTER JOIN KLADR K ON (K.ADDR_ID = Prs.ADDR_ID_REG) "}},
    {plfVisGl, {" AND (VisMd.VISGL_CD + 0 IN (%V))", nullptr, " AND (PrsSl.VISGL_ID + 0 IN (%V))"},
     0, {nullptr, nullptr, nullptr}},
    {plfIns, {" AND (PrsPlcy.INSC_CD IN (%V))", " AND (PrsPlcy.INSC_CD IN (%V))", " AND (PrsPlcy.INSC_CD IN (%V))"},
     5, {prsLstPlcyJoin, prsLstPlcyJoin, prsLstPlcyJoin}},
    {plfJob,
     {" AND (J.JOB_ID IN (%V)) AND (PrsScSt.PRSSCST_DT_BEG <= %S) AND ((PrsScSt.PRSSCST_DT_END IS NULL) OR "
      "(PrsScSt.PRSSCST_DT_END >= %S))",
      " AND (J.JOB_ID IN (%V)) AND (PrsScSt.PRSSCST_DT_BEG <= %S) AND ((PrsScSt.PRSSCST_DT_END IS NULL) OR "
      "(PrsScSt.PRSSCST_DT_END >= %S))",
      " AND (J.JOB_ID IN (%V)) AND (PrsScSt.PRSSCST_DT_BEG <= %S) AND ((PrsScSt.PRSSCST_DT_END IS NULL) OR "
      "(PrsScSt.PRSSCST_DT_END >= %S))"},
     6, {prsLstJobJoin, prsLstJobJoin, prsLstJobJoin}},
    {plfRccw, {" AND (Prs.RCCW_CD IN (%V))", " AND (Prs.RCCW_CD IN (%V))", " AND (Prs.RCCW_CD IN (%V))"},
     0, {nullptr, nullptr, nullptr}},
};

// The columns of each source that the fragments name.
struct TPrsLstSrcCols {
  const char* Prs;
  const char* Tpp;
  // Differs from DtBeg for cases only: the district is tested on the case's end date, the other
  // dated filters on its begin date.
  const char* DtUch;
  // Also the date on which the age filter counts when no fixed date was given.
  const char* DtBeg;
  // A case has no staff set of its own in this table; its visits' sets are tested. The doctor
  // filter therefore also limits which of the case's services enter the summed quantity.
  const char* MdPrsSet;
};
// The row order must match the index order of Frag and Join. The cast to DATE drops the time of
// the visit: a visit at 10:00 on the last day of a district record would otherwise compare as
// later than that day and fall out.
const TPrsLstSrcCols prsLstSrcCols[3] = {
    {"VisMd.PRS_CD", "VisUsl.TPP_CD", "CAST(VisMd.VIS_DT AS DATE)", "CAST(VisMd.VIS_DT AS DATE)", "VisMd.MDPRSSET_ID"},
    {"PrsCs.PRS_CD", "PrsCs.TPP_CD", "PrsCs.PRSCS_DT_BEG", "PrsCs.PRSCS_DT_BEG", "PrsCs.MDPRSSET_ID"},
    {"PrsSl.PRS_CD", "PrsSl.TPP_CD", "PrsSl.PRSSL_DT_END", "PrsSl.PRSSL_DT_BEG", "VisMd.MDPRSSET_ID"},
};


QString prsLstText(TIBQuery& q, const char* field) { return q.FieldByName(QLatin1String(field))->AsString(); }

// Gives an empty text for a null date, so an unfinished period shows its begin date and nothing
// after the dash.
QString prsLstDateText(TField* f) { return f->IsNull() ? QString() : DateToStr(f->AsDate()); }

// Held as UTF-8 bytes, so it is converted with QString::fromUtf8 wherever it is used.
const char* const prsLstNotChosen = "Значение не выбрано";
}  // namespace

// Expects a non-null prm, which is read at once. Ext and the filters that only count with it
// (disease character, insurer, job, country) are not taken from prm here.
TRepPrsLst::TRepPrsLst(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepBase(prm->RepFileName.Get(), dtMdObj, TIndicCancel::Polls),
      IsPrmDtChecked(prm->IsPrmDtChecked),
      DtBeg(PrmToDate(prm->DtBeg)),
      DtEnd(PrmToDate(prm->DtEnd)),
      IsPrmDoctChecked(prm->IsPrmDoctChecked), DoctIdSet(prm->DoctIdSet.Get()),
      IsPrmUslChecked(prm->IsPrmUslChecked), UslIdSet(prm->UslIdSet.Get()),
      PrmUchSetChecked(prm->PrmUchSetChecked), UchCdSet(prm->UchCdSet.Get()),
      IsPrmTpPayChecked(prm->IsPrmTpPayChecked), TppIdSet(prm->TppIdSet.Get()),
      IsPrsAgeChecked(prm->IsPrsAgeChecked), PrsAgeBeg(prm->PrsAgeBeg), PrsAgeEnd(prm->PrsAgeEnd),
      IsPrmDtCalcAge(prm->IsPrmDtCalcAge), DtCalcAge(PrmToDate(prm->DtCalcAge)),
      IsPrmDSBegDSEndChecked(prm->IsPrmDSBegDSEndChecked), DSUnCdBeg(prm->DSUnCdBeg.Get()), DSUnCdEnd(prm->DSUnCdEnd.Get()),
      PrmSpcOccurSetChecked(prm->PrmSpcOccurSetChecked), SpcOccurIdSet(prm->SpcOccurIdSet.Get()),
      IsPrmPrsSexChecked(prm->IsPrmPrsSexChecked), PrsSex(prm->PrsSex.Get()),
      IsPrmPodrChecked(prm->IsPrmPodrChecked), PodrIdSet(prm->PodrIdSet.Get()),
      IsPrmRaionChecked(prm->IsPrmRaionChecked), RgnCd(prm->RgnCd.Get()), RaionId(prm->RaionId),
      PrmVisGlSetChecked(prm->PrmVisGlSetChecked), VisGlIdSet(prm->VisGlIdSet.Get()) {}

// Composes the statement of one source: first the conditions and joins of the filters, then the
// period, then the columns, and last the frame of that source. Besides returning the text it adds
// the named values to SqlPrms, so the caller clears that map beforehand and opens the text with
// the same map.
QString TRepPrsLst::SourceSql(TPrsLstSrc src) const {
  const TPrsLstSrcCols& cols = prsLstSrcCols[src];
  // The extended list is limited to the period even when the date box is not checked.
  const bool period = Ext || IsPrmDtChecked;
  const QString between = QStringLiteral("%1 AND %2").arg(RepDateLiteral(DtBeg), RepDateLiteral(DtEnd));
  // Each filter's value, or nothing when it is not in effect.
  auto value = [&](TPrsLstFlt flt, QString& v, bool& isList, bool& flag) -> bool {
    // Two kinds of filter share this lambda. A scalar filter answers through the return value
    // whether it is in effect. A list filter returns true and passes its check box on in flag,
    // leaving the decision to RepIdListCond.
    isList = false;
    flag = true;
    switch (flt) {
      case plfUsl: isList = true; flag = IsPrmUslChecked; v = UslIdSet; return true;
      case plfDoct: isList = true; flag = IsPrmDoctChecked; v = DoctIdSet; return true;
      case plfUch: isList = true; flag = PrmUchSetChecked; v = UchCdSet; return true;
      case plfTpp: isList = true; flag = IsPrmTpPayChecked; v = TppIdSet; return true;
      case plfSpc: isList = true; flag = PrmSpcOccurSetChecked; v = SpcOccurIdSet; return true;
      case plfPodr: isList = true; flag = IsPrmPodrChecked; v = PodrIdSet; return true;
      case plfVisGl: isList = true; flag = PrmVisGlSetChecked; v = VisGlIdSet; return true;
      // The flag needs Ext as well, so the plain list ignores this filter, and likewise the
      // insurer and job filters.
      case plfDsCh: isList = true; flag = Ext && IsPrmDSCharChecked; v = DSChCdSet; return true;
      case plfIns: isList = true; flag = Ext && IsInsCmpChecked; v = InsCmpIdSet; return true;
      case plfJob: isList = true; flag = Ext && IsJobChecked; v = JobIdSet; return true;
      case plfAge:
        // The value is the pair for BETWEEN, both ends included: 18 and 60 give "18 AND 60".
        v = QStringLiteral("%1 AND %2").arg(PrsAgeBeg).arg(PrsAgeEnd);
        return IsPrsAgeChecked;
      case plfDs:
        // The two values are entered even when the range is off, so the map can hold names that
        // the statement does not use. The sex value below behaves the same way.
        SqlPrms[QStringLiteral("PL_DS_BEG")] = DSUnCdBeg;
        SqlPrms[QStringLiteral("PL_DS_END")] = DSUnCdEnd;
        v = QStringLiteral(":PL_DS_BEG AND :PL_DS_END");
        return IsPrmDSBegDSEndChecked;
      case plfSex:
        SqlPrms[QStringLiteral("PL_SEX")] = PrsSex;
        v = QStringLiteral(":PL_SEX");
        return IsPrmPrsSexChecked;
      case plfArea: {
        // A district of -1 counts as no choice, and the region alone does not filter.
        if (!IsPrmRaionChecked || RaionId == -1) return false;
        static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
        // The region forms the front of a fixed-width code prefix, so anything but two digits
        // would shift the district digits.
        if (!twoDigits.match(RgnCd).hasMatch())
          throw Exception(QStringLiteral("Код региона должен состоять из двух цифр"));
        // The district number is padded to three digits: region "12" and district 7 give "12007".
        // Without the padding the prefix would be "127" and match other codes.
        SqlPrms[QStringLiteral("PL_AREA")] = RgnCd + QStringLiteral("%1").arg(RaionId, 3, 10, QLatin1Char('0'));
        v = QStringLiteral(":PL_AREA");
        return true;
      }
      case plfRccw:
        // A blank list or "-1" means no restriction by country.
        if (!Ext || !PrmRCCWChecked || RCCWCdSet.trimmed().isEmpty() || RCCWCdSet == QLatin1String("-1")) return false;
      {
        // One parameter per country code of the list.
        TStringList codes;
        TextToStrings(RCCWCdSet, codes, QLatin1Char(','));
        QStringList names;
        for (int i = 0; i < codes.Count(); ++i) {
          // The codes are texts, so they are bound instead of being written into the statement. A
          // list of two codes gives PL_RCCW_0 and PL_RCCW_1, and the value becomes ":PL_RCCW_0,
          // :PL_RCCW_1".
          const QString name = QStringLiteral("PL_RCCW_%1").arg(i);
          SqlPrms[name] = codes.Strings(i);
          names << QLatin1Char(':') + name;
        }
        v = names.join(QStringLiteral(", "));
        return true;
      }
    }
    return false;
  };
  auto fill = [&](QString text, const QString& v) {
    // A fixed age date replaces the begin date of the service for the filter only; PostProcess
    // still counts the shown age on the service date.
    const QString ageDt = IsPrmDtCalcAge ? RepDateLiteral(DtCalcAge) : QLatin1String(cols.DtBeg);
    text.replace(QLatin1String("%P"), QLatin1String(cols.Prs))
        .replace(QLatin1String("%T"), QLatin1String(cols.Tpp))
        .replace(QLatin1String("%D"), QLatin1String(cols.DtUch))
        .replace(QLatin1String("%A"), ageDt)
        .replace(QLatin1String("%S"), QLatin1String(cols.DtBeg))
        .replace(QLatin1String("%M"), QLatin1String(cols.MdPrsSet));
    // The value goes in last so that it is not itself searched for the placeholders above. For
    // list filters it is the mark %1, which RepIdListCond later replaces: " AND (VisUsl.USL_CD + 0
    // IN (%V))" becomes " AND (VisUsl.USL_CD + 0 IN (%1))".
    return text.replace(QLatin1String("%V"), v);
  };
  QString where;
  // One bucket per JoinRank; a new rank above 6 needs a larger array.
  QStringList joins[7];
  bool jobOn = false;
  for (const TPrsLstFltRow& row : prsLstFlts) {
    if (!row.Frag[src]) continue;
    QString v;
    bool isList = false, flag = true;
    if (!value(row.Flt, v, isList, flag)) continue;
    QString frag;
    if (isList) {
      frag = RepIdListCond(fill(QLatin1String(row.Frag[src]), QStringLiteral("%1")), flag, v);
      // Leaving here also skips the join. A join that is not needed could repeat service rows and
      // so raise the summed quantity.
      if (frag.isEmpty()) continue;
    } else {
      frag = fill(QLatin1String(row.Frag[src]), v);
    }
    where += frag;
    // Remembers that the alias J exists in this statement, which the job columns below depend on.
    if (row.Flt == plfJob) jobOn = true;
    if (row.Join[src]) {
      // The join texts contain no %V, so an empty value will do.
      const QString join = fill(QLatin1String(row.Join[src]), QString());
      // Compared after the placeholders are filled in. The diagnosis range and disease character
      // give the same text for visits, and adding it twice would define the alias VisDS twice.
      if (!joins[row.JoinRank].contains(join)) joins[row.JoinRank] << join;
    }
  }
  QString joinText;
  // Buckets are joined by rank, so a diagnosis join (2) precedes a district join (3) although the
  // district filter comes earlier in the table.
  for (const QStringList& j : joins) joinText += j.join(QString());

  QString periodFrag;
  if (src == plsVis) {
    if (period)
      periodFrag = QStringLiteral(" AND %1 ").arg(RepPeriodCond(QStringLiteral("VisMd.VIS_DT"), DtBeg, DtEnd));
    // Services that belong to a case are left to the case source; without this condition they
    // would be listed by both.
    periodFrag += QStringLiteral(" AND (VisUsl.PRSSL_ID IS NULL)");
  } else if (src == plsCurs) {
    // A course belongs to the period in which it ends. Without a period the courses that have no
    // end date are still kept out.
    periodFrag = period ? QStringLiteral(" AND (PrsCs.PRSCS_DT_END BETWEEN %1)").arg(between)
                        : QStringLiteral(" AND (PrsCs.PRSCS_DT_END IS NOT NULL)");
  } else if (period) {
    // Cases also count by their end date, but without a period no condition is set, so cases that
    // are still open are listed too.
    periodFrag = QStringLiteral(" AND (PrsSl.PRSSL_DT_END BETWEEN %1)").arg(between);
  }

  // The name and sex come from the person's history on the date of service. A patient whose
  // surname changed between two visits therefore gives separate rows.
  QString prsCols = QStringLiteral(
      "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH");
  if (Ext) prsCols += QStringLiteral(", Prs.PRS_PHONE_HOME, Prs.PRS_PHONE_WORK");
  prsCols += QStringLiteral(
      ", Prs.ADDR_ID_PLC, Prs.STRT_ID_PLC, Prs.PRS_ADDR_PLC, Prs.PRS_HS_NMB_PLC, Prs.PRS_HS_LIT_PLC, "
      "Prs.PRS_CRPS_NMB_PLC, Prs.PRS_CRPS_LIT_PLC, Prs.PRS_STRN_NMB_PLC, Prs.PRS_STRN_LIT_PLC, Prs.PRS_KV_PLC");
  // A second copy for GROUP BY. The two texts part only where a selected column is a constant,
  // which has no place in the grouping.
  QString prsGroup = prsCols;
  if (Ext) {
    prsCols += QStringLiteral(", Prs.RCCW_CD");
    prsGroup += QStringLiteral(", Prs.RCCW_CD");
    // Without the job filter there is no J to read from. The typed NULLs below keep the two column
    // names in the result, so CopyRow can read them in either case.
    if (jobOn) {
      prsCols += QStringLiteral(", J.JOB_CD_JOIN, J.JOB_NAME_JOIN");
      prsGroup += QStringLiteral(", J.JOB_CD_JOIN, J.JOB_NAME_JOIN");
    } else {
      prsCols += QStringLiteral(", CAST (NULL AS VARCHAR(32)) AS JOB_CD_JOIN, CAST (NULL AS VARCHAR(800)) AS JOB_NAME_JOIN");
    }
  }
  // The service group is selected for the plain list only, in step with DefineFields and CopyRow.
  const QString svcCols = (Ext ? QString() : QStringLiteral("U.USLGRP_CD, ")) +
                          QStringLiteral("U.SELR_CD, U.USL_CDE, U.USL_NAME, SzQt.SIZE_NAME_SH, Tpp.TPP_NAME");
  // Multiplies count by quantity on each service row before adding: rows of 2 x 3 and 1 x 4 give
  // 10.
  const QString sum = QStringLiteral("SUM(VisUsl.VISUSL_CNT * VisUsl.VISUSL_QTY) AS QTY");
  const QString sizeJoin = QStringLiteral(" LEFT OUTER JOIN SIZEQTTY SzQt ON (SzQt.SIZE_ID = U.SIZE_ID_MAIN)");
  switch (src) {
    case plsVis:
      // One row per patient, service and payment type, with the quantity summed over the visits.
      // The same %1 stands in SELECT and GROUP BY, so a new service column reaches both. The
      // arguments are given in one arg call, so a percent sign inside an inserted text is not
      // taken for a place mark.
      return QStringLiteral(
                 "SELECT DISTINCT VisMd.PRS_CD, VisUsl.USL_CD, VisUsl.TPP_CD, %1, %2, %3 FROM VISITMED VisMd LEFT OUTER "
                 "JOIN PERSON Prs ON (Prs.PRS_CD = VisMd.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(VisMd.PRS_CD, VisMd.VIS_DT) "
                 "GetPrsHist ON (GetPrsHist.PRS_ID_OUT = VisMd.PRS_CD) LEFT OUTER JOIN VISITUSL VisUsl ON "
                 "(VisUsl.VISMD_CD = VisMd.VISMD_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) LEFT OUTER "
                 "JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = VisUsl.TPP_CD)%4%5 WHERE (1 = 1)%6%7 GROUP BY VisMd.PRS_CD, "
                 "VisUsl.USL_CD, VisUsl.TPP_CD, %1, %8")
          .arg(svcCols, prsCols, sum, sizeJoin, joinText, periodFrag, where, prsGroup);
    case plsCurs:
      // One row per course, without a sum: CopyRow takes the day count as the quantity. The
      // diagnosis and service columns have names of their own here, DSUN_CD_OUT and USL_ID, which
      // CopyRow maps to the common ones.
      return QStringLiteral(
                 "SELECT DISTINCT PrsCs.PRSCS_CD, PrsCs.PRS_CD, PrsCs.USL_ID, PrsCs.TPP_CD, PrsCs.PRSCS_NMB, "
                 "PrsCs.PRSCS_DT_BEG, PrsCs.PRSCS_DT_END, PrsCs.PRSCS_DAY_CNT, PrsCsDgnsMnEnd.DSUN_CD AS DSUN_CD_OUT, "
                 "PrsCs.RSLTOBR_ID, %1, %2 FROM PERSCURS PrsCs LEFT OUTER JOIN GET_PRSCS_DGNS(PrsCs.PRSCS_CD, 1, 1) "
                 "PrsCsDgnsMnEnd ON (PrsCsDgnsMnEnd.PRSCS_ID_OUT = PrsCs.PRSCS_CD) LEFT OUTER JOIN PERSON Prs ON "
                 "(Prs.PRS_CD = PrsCs.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG) GetPrsHist "
                 "ON (GetPrsHist.PRS_ID_OUT = PrsCs.PRS_CD) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsCs.TPP_CD) "
                 "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID)%3%4 WHERE (1 = 1)%5%6")
          .arg(svcCols, prsCols, sizeJoin, joinText, periodFrag, where);
    case plsCase:
      // The inner joins to the services and visits leave out a case that has no services. Several
      // service rows of one case are folded into one by the grouping, with their quantities
      // summed.
      return QStringLiteral(
                 "SELECT DISTINCT PrsSl.PRSSL_ID, PrsSl.PRS_CD, PrsSl.USL_CD, PrsSl.TPP_CD, PrsSl.PRSSL_DT_BEG, "
                 "PrsSl.PRSSL_DT_END, PrsSl.DSUN_CD, %1, %2, %3 FROM PERSSLUCH PrsSl LEFT OUTER JOIN PERSON Prs ON "
                 "(Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG) GetPrsHist "
                 "ON (GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsSl.TPP_CD) "
                 "INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN VISITMED VisMd ON "
                 "(VisMd.VISMD_CD = VisUsl.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD)%4%5 WHERE (1 = 1)%6%7 "
                 "GROUP BY PrsSl.PRSSL_ID, PrsSl.PRS_CD, PrsSl.USL_CD, PrsSl.TPP_CD, PrsSl.PRSSL_DT_BEG, "
                 "PrsSl.PRSSL_DT_END, PrsSl.DSUN_CD, %1, %8")
          .arg(svcCols, prsCols, sum, sizeJoin, joinText, periodFrag, where, prsGroup);
  }
  return QString();
}

// Defines the common row of all three sources, so a field may stay null for some of them. The
// widths given here are repeated as cuts in CopyRow and PostProcess and have to be changed in both
// places.
void TRepPrsLst::DefineFields(TClientDataSet& ds) const {
  auto add = [&ds](const char* name, TFieldType type, int size = 0) { ds.FieldDefs.Add(name, type, size); };
  add("PRS_CD", ftInteger);
  add("PRS_SURNAME", ftString, 40);
  add("PRS_NAME", ftString, 40);
  add("PRS_PATRONYMIC", ftString, 40);
  add("PRS_SEX", ftString, 1);
  add("PRS_DT_BITH", ftDateTime);
  if (Ext) {
    add("PRS_PHONE_HOME", ftString, 16);
    add("PRS_PHONE_WORK", ftString, 16);
  }
  add("ADDR_ID_PLC", ftInteger);
  add("STRT_ID_PLC", ftInteger);
  add("PRS_ADDR_PLC", ftString, 240);
  add("PRS_HS_NMB_PLC", ftSmallint);
  add("PRS_HS_LIT_PLC", ftString, 1);
  add("PRS_CRPS_NMB_PLC", ftSmallint);
  add("PRS_CRPS_LIT_PLC", ftString, 1);
  add("PRS_STRN_NMB_PLC", ftSmallint);
  add("PRS_STRN_LIT_PLC", ftString, 1);
  add("PRS_KV_PLC", ftString, 8);
  // The sort order of the plain list uses this field; the extended list neither has it nor sorts
  // by it.
  if (!Ext) add("USLGRP_CD", ftSmallint);
  add("USL_CD", ftInteger);
  add("USL_CDE", ftString, 15);
  add("USL_NAME", ftString, 160);
  add("SIZE_NAME_SH", ftString, 16);
  add("TPP_CD", ftSmallint);
  add("TPP_NAME", ftString, 128);
  // The begin and end hold the dates of a course or of a case. Visit rows leave both null and get
  // their dates in VIS_DT_LST.
  add("PRSCS_DT_BEG", ftDateTime);
  add("PRSCS_DT_END", ftDateTime);
  add("PRSCS_NMB", ftSmallint);
  add("DSUN_CD", ftString, 7);
  add("RSLTOBR_ID", ftSmallint);
  add("VISUSL_QTY", ftBCD, 2);
  add("SELR_CD", ftSmallint);
  add("PRSSL_ID", ftInteger);
  if (Ext) {
    add("JOB_CD_JOIN", ftString, 36);
    add("JOB_NAME_JOIN", ftString, 1024);
    add("RCCW_CD", ftString, 3);
  }
  // From here on the texts, apart from the address, and the age are filled by PostProcess; the
  // address and quantity come from CopyRow.
  add("DSUN_CD_LST", ftString, 128);
  add("RSLTOBR_ID_LST", ftString, 128);
  add("PRS_DESCR", ftString, 240);
  add("PRS_ADDR_DESCR_PLC", ftString, 240);
  add("VIS_DT_LST", ftString, 240);
  add("PRS_AGE", ftSmallint);
  add("QTY", ftBCD, 2);
  if (Ext) add("USL_CDE_SET", ftString, 480);
}

// Only the extended list can be cancelled here. The exception ends in the handler of BuildDataSet,
// which then returns nullptr.
void TRepPrsLst::CheckCancel() {
  if (!Ext) return;
  // Pending window events must be handled first, or a click on the cancel button would not yet
  // have been noticed by the test below.
  QCoreApplication::processEvents();
  if (frmIndic->CancelRequested()) throw Exception(QStringLiteral("Процесс прерван пользователем!"));
}

// Appends one row from the query's current record. The source decides which columns exist there,
// so a column added to one statement is copied in that source's branch, not in the common list.
void TRepPrsLst::CopyRow(TIBQuery& q, TPrsLstSrc src) {
  // Copies the value as it is, so a null stays null and the IsNull tests in PostProcess hold.
  auto copy = [&](const char* to, const char* from) { clDSSel->FieldByName(to)->SetValue(q.FieldByName(from)->Value()); };
  clDSSel->Append();
  for (const char* f : {"PRS_CD", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_DT_BITH", "USL_CDE",
                        "SIZE_NAME_SH", "TPP_CD", "TPP_NAME", "SELR_CD"})
    copy(f, f);
  clDSSel->FieldByName("USL_NAME")->SetAsString(prsLstText(q, "USL_NAME").left(160));
  if (!Ext) copy("USLGRP_CD", "USLGRP_CD");
  copy("USL_CD", src == plsCurs ? "USL_ID" : "USL_CD");
  // The text is put together from the query's _PLC columns, so these have to stay in the
  // statement. Without gDtMdAddr the address is left unset.
  if (gDtMdAddr)
    clDSSel->FieldByName("PRS_ADDR_DESCR_PLC")->SetAsString(gDtMdAddr->GetPrsAddrText(&q, QStringLiteral("_PLC"), true).left(240));
  if (Ext)
    for (const char* f : {"PRS_PHONE_HOME", "PRS_PHONE_WORK", "JOB_CD_JOIN", "JOB_NAME_JOIN", "RCCW_CD"}) copy(f, f);
  switch (src) {
    case plsVis: copy("QTY", "QTY"); break;
    case plsCurs:
      copy("PRSCS_DT_BEG", "PRSCS_DT_BEG");
      copy("PRSCS_DT_END", "PRSCS_DT_END");
      copy("PRSCS_NMB", "PRSCS_NMB");
      copy("RSLTOBR_ID", "RSLTOBR_ID");
      copy("DSUN_CD", "DSUN_CD_OUT");
      // The quantity of a course is its number of days.
      copy("QTY", "PRSCS_DAY_CNT");
      break;
    case plsCase:
      // A case uses the course's date fields, so sorting and the date text work alike for both.
      copy("PRSCS_DT_BEG", "PRSSL_DT_BEG");
      copy("PRSCS_DT_END", "PRSSL_DT_END");
      copy("DSUN_CD", "DSUN_CD");
      copy("QTY", "QTY");
      // PostProcess finds the result of the closing service through this id.
      copy("PRSSL_ID", "PRSSL_ID");
      break;
  }
  clDSSel->Post();
}

// Loads the sources one after another, lets PostProcess complete the rows and hands the dataset
// over with its sort fields. Any exception on the way, cancelling included, ends in the handler
// and gives nullptr.
TDataSet* TRepPrsLst::BuildDataSet() {
  try {
    StartIndic(5);
    DefineSel([this](TClientDataSet& ds) { DefineFields(ds); });
    frmIndic->StepIt();
    for (TPrsLstSrc src : {plsVis, plsCurs, plsCase}) {
      // SourceSql only adds to the map, so the values of the previous source have to be removed
      // first.
      SqlPrms.clear();
      SqlText = SourceSql(src);
      QString errMsg;
      TIBQuery* q = QryOpenSql(DtMdQry->IBqryRead1(), SqlText, SqlPrms, errMsg);
      if (!q) throw Exception(errMsg);
      for (q->First(); !q->Eof(); q->Next()) CopyRow(*q, src);
      // PostProcess and the next source use the same query object, so the result is closed as soon
      // as it has been copied.
      q->Close();
      frmIndic->StepIt();
      CheckCancel();
    }
    // Has to follow the loading of all three sources, because it goes once through the rows
    // already in the dataset.
    PostProcess();
    // The extended list is ordered by service and then patient, the plain list by patient and then
    // service group. The fields named must exist in that mode.
    return SelReady(Ext ? "USL_CDE;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;PRSCS_DT_BEG"
                    : "PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;USLGRP_CD;PRSCS_DT_BEG");
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

// Fills the columns that the source statements do not give. There are two ways to the same lists:
// PerRow runs its look-ups for each row, the bulk form runs each once and finds the row's part by
// key. With 1000 visit rows the first needs 3000 statements for diagnoses, dates and results, the
// second three. Both take their FROM and WHERE texts from the same strings, so a changed condition
// reaches both.
void TRepPrsLst::PostProcess() {
  const QString between = QStringLiteral("%1 AND %2").arg(RepDateLiteral(DtBeg), RepDateLiteral(DtEnd));
  const bool period = Ext || IsPrmDtChecked;
  // Names the alias VisDS, so it may only be used in a statement that joins VISITDS; dtWithDs
  // below sees to that.
  const QString dsFrag = IsPrmDSBegDSEndChecked ? QStringLiteral(" AND (VisDS.DSUN_CD BETWEEN :PL_DS_BEG AND :PL_DS_END)")
                                                : QString();
  const QVariantMap dsPrms{{QStringLiteral("PL_DS_BEG"), DSUnCdBeg}, {QStringLiteral("PL_DS_END"), DSUnCdEnd}};
  // Runs one look-up and gives its rows, each the values of its columns.
  auto lookUpRows = [this, &dsPrms](const QString& sql) {
    SqlText = sql;
    QString errMsg;
    TIBQuery* q = QryOpenSql(DtMdQry->IBqryRead1(), SqlText, dsPrms, errMsg);
    if (!q) throw Exception(FailedSqlText(errMsg, SqlText));
    // The rows are copied out because the query object is closed here and used again by the next
    // look-up.
    std::vector<QVariantList> out;
    for (q->First(); !q->Eof(); q->Next()) {
      QVariantList row;
      for (int i = 0; i < q->FieldCount(); ++i) row << q->Field(i)->Value();
      out.push_back(row);
    }
    q->Close();
    return out;
  };
  auto lookUp = [&lookUpRows](const QString& sql) {
    QVariantList out;
    // Takes the first column only, so a look-up used this way selects its value first.
    for (const QVariantList& row : lookUpRows(sql)) out << row.first();
    return out;
  };
  // The text "NULL" serves both as SQL after IS NOT DISTINCT FROM and as part of a bulk key:
  // patient 15, service 7 and no payment type give "15/7/NULL".
  auto idText = [](const QVariant& v) { return VarIsNull(v) || !v.isValid() ? QStringLiteral("NULL") : QString::number(v.toInt()); };
  auto joinTexts = [](const QVariantList& values, const QString& sep, bool dotted) {
    QStringList parts;
    for (const QVariant& v : values) {
      // Nulls are skipped before joining, so they leave no empty place between two separators.
      if (VarIsNull(v) || !v.isValid()) continue;
      parts << (dotted ? DgnsCdDotted(v.toString()) : v.toString());
    }
    return parts.join(sep);
  };
  auto setAge = [this](const QDate& dt) {
    TField* birth = clDSSel->FieldByName("PRS_DT_BITH");
    TField* age = clDSSel->FieldByName("PRS_AGE");
    // A service on the birth date gives age 0 in every source.
    age->SetValue(AgeValue(FullYears(TBirthDate(birth->AsDate()), dt)));
  };
  // The visit services outside cases that the look-ups of a visit-service
  // row read: the period and the diagnosis range only. The extended list
  // reads dates and results only from services with a diagnosis, as does the
  // plain list when its diagnosis range is on.
  const QString dsJoin = QStringLiteral(" INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID)");
  auto visFrom = [&](bool withDs) {
    return QStringLiteral(" FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD)%1 WHERE "
                          "(VisUsl.PRSSL_ID IS NULL)%2%3")
        .arg(withDs ? dsJoin : QString(),
             period ? QStringLiteral(" AND ") + RepPeriodCond(QStringLiteral("VisMd.VIS_DT"), DtBeg, DtEnd) : QString(),
             dsFrag);
  };
  // The diagnosis range brings in a condition on VisDS, so the join must be there whenever the
  // range is on, in the plain list too.
  const bool dtWithDs = Ext || IsPrmDSBegDSEndChecked;
  const QString dsFrom = visFrom(true), dtFrom = visFrom(dtWithDs);
  // Takes the services marked as closing their case. Both forms use the first such service by
  // VISUSL_ID if a case has several.
  const QString casesSql = QStringLiteral(
      "SELECT VisUsl.PRSSL_ID, VisMd.RSLTOBR_ID FROM VISITUSL VisUsl INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = "
      "VisUsl.VISMD_CD) WHERE (VisUsl.PRSSL_ID IS NOT NULL) AND (VisUsl.PRSSL_CLOSED = 1)");
  // The patient's other services: from visits, cases and courses of the period.
  const QString otherSql[3] = {
      QStringLiteral("SELECT DISTINCT VisMd.PRS_CD, VisUsl.USL_CD, U.USL_CDE FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl "
                     "ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) WHERE ") +
          RepPeriodCond(QStringLiteral("VisMd.VIS_DT"), DtBeg, DtEnd),
      QStringLiteral("SELECT DISTINCT PrsSl.PRS_CD, PrsSl.USL_CD, U.USL_CDE FROM PERSSLUCH PrsSl INNER JOIN USL U ON "
                     "(U.USL_CD = PrsSl.USL_CD) WHERE (PrsSl.PRSSL_DT_END BETWEEN %1)").arg(between),
      QStringLiteral("SELECT DISTINCT PrsCs.PRS_CD, PrsCs.USL_ID, U.USL_CDE FROM PERSCURS PrsCs INNER JOIN USL U ON "
                     "(U.USL_CD = PrsCs.USL_ID) WHERE (PrsCs.PRSCS_DT_END BETWEEN %1)").arg(between)};
  // These columns run parallel to otherSql, index by index: visits, cases, courses. The PerRow
  // form uses them to narrow the statement to one patient and to leave out the row's own service.
  const char* const otherPrs[3] = {"VisMd.PRS_CD", "PrsSl.PRS_CD", "PrsCs.PRS_CD"};
  const char* const otherUsl[3] = {"VisUsl.USL_CD", "PrsSl.USL_CD", "PrsCs.USL_ID"};

  // In bulk: each look-up once for all rows, grouped by its key columns.
  QHash<QString, QVariantList> dsOf, dtOf, rsltOf;
  QHash<int, QVariant> closingOf;
  // Per source and patient, the pairs of service id and code. The id is kept so that the row's own
  // service can be left out later.
  QHash<int, std::vector<std::pair<QVariant, QVariant>>> otherOf[3];
  if (!PerRow) {
    // The first three columns form the key and the fourth is the value. Sorting by all four keeps
    // each list in the order that the PerRow statements get from ORDER BY 1.
    auto group = [&](const QString& column, const QString& from, QHash<QString, QVariantList>& to) {
      for (const QVariantList& r : lookUpRows(QStringLiteral("SELECT DISTINCT VisMd.PRS_CD, VisUsl.USL_CD, VisUsl.TPP_CD, ") +
                                              column + from + QStringLiteral(" ORDER BY 1, 2, 3, 4")))
        to[idText(r[0]) + '/' + idText(r[1]) + '/' + idText(r[2])] << r[3];
    };
    group(QStringLiteral("VisDS.DSUN_CD"), dsFrom, dsOf);
    group(QStringLiteral("CAST(VisMd.VIS_DT AS DATE)"), dtFrom, dtOf);  // each day once
    group(QStringLiteral("VisMd.RSLTOBR_ID"), dtFrom, rsltOf);
    // Rows come sorted by case and service id, and only the first per case is stored. That equals
    // the FIRST 1 of the PerRow form.
    for (const QVariantList& r : lookUpRows(casesSql + QStringLiteral(" ORDER BY VisUsl.PRSSL_ID, VisUsl.VISUSL_ID")))
      if (!closingOf.contains(r[0].toInt())) closingOf.insert(r[0].toInt(), r[1]);
    if (Ext)
      for (int k = 0; k < 3; ++k)
        for (const QVariantList& r : lookUpRows(otherSql[k] + QStringLiteral(" ORDER BY 1, 3")))
          otherOf[k][r[0].toInt()].emplace_back(r[1], r[2]);
  }

  const int count = clDSSel->RecordCount();
  int done = 0;
  QElapsedTimer shownAt;
  for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
    clDSSel->Edit();
    const int prs = clDSSel->FieldByName("PRS_CD")->AsInteger();
    // A null kind becomes 0, which matches no branch below; such a row gets only the description
    // columns.
    const int selr = clDSSel->FieldByName("SELR_CD")->IsNull() ? 0 : clDSSel->FieldByName("SELR_CD")->AsInteger();
    const QVariant usl = clDSSel->FieldByName("USL_CD")->Value();
    const QString uslText = idText(usl);
    if (selr == 1) {
      const QString tppText = idText(clDSSel->FieldByName("TPP_CD")->Value());
      QVariantList ds, dates, rslt;
      if (PerRow) {
        // IS NOT DISTINCT FROM treats two nulls as equal. With a plain equals sign a row without a
        // payment type would find none of its own services.
        const QString cond = QStringLiteral(" AND (VisMd.PRS_CD = %1) AND (VisUsl.USL_CD IS NOT DISTINCT FROM %2) AND "
                                            "(VisUsl.TPP_CD IS NOT DISTINCT FROM %3) ORDER BY 1")
                                 .arg(prs).arg(uslText, tppText);
        ds = lookUp("SELECT DISTINCT VisDS.DSUN_CD" + dsFrom + cond);
        dates = lookUp("SELECT DISTINCT CAST(VisMd.VIS_DT AS DATE)" + dtFrom + cond);
        rslt = lookUp("SELECT DISTINCT VisMd.RSLTOBR_ID" + dtFrom + cond);
      } else {
        // Must be built in the same order and form as the key in group. A key that is not found
        // gives an empty list, just as a PerRow look-up without rows does.
        const QString key = QString::number(prs) + '/' + uslText + '/' + tppText;
        ds = dsOf.value(key);
        dates = dtOf.value(key);
        rslt = rsltOf.value(key);
      }
      clDSSel->FieldByName("DSUN_CD_LST")->SetAsString(joinTexts(ds, ", ", true).left(128));
      QStringList dateTexts;
      for (const QVariant& d : dates) dateTexts << DateToStr(d.toDate());
      clDSSel->FieldByName("VIS_DT_LST")->SetAsString(dateTexts.join("; ").left(240));
      // The dates are in ascending order, so the age is the one at the first service of the row.
      // Without dates an invalid date is passed on.
      setAge(dates.isEmpty() ? QDate() : dates.first().toDate());
      clDSSel->FieldByName("RSLTOBR_ID_LST")->SetAsString(joinTexts(rslt, ", ", false).left(128));
    } else if (selr == 2 || selr == 3 || selr == 5) {
      if (selr == 3) {
        const int caseId = clDSSel->FieldByName("PRSSL_ID")->AsInteger();
        // Holds one value at most, which is why the text below is joined without a separator. The
        // PerRow form reuses casesSql from its FROM onwards under a different column list.
        QVariantList closing;
        if (PerRow)
          closing = lookUp(QStringLiteral("SELECT FIRST 1 VisMd.RSLTOBR_ID") + casesSql.mid(casesSql.indexOf(" FROM")) +
                           QStringLiteral(" AND (VisUsl.PRSSL_ID = %1) ORDER BY VisUsl.VISUSL_ID").arg(caseId));
        else if (closingOf.contains(caseId))
          closing << closingOf.value(caseId);
        clDSSel->FieldByName("RSLTOBR_ID_LST")->SetAsString(joinTexts(closing, QString(), false));
      } else {
        // Rows other than cases carry their own result, copied with the course, and need no
        // look-up.
        clDSSel->FieldByName("RSLTOBR_ID_LST")->SetAsString(clDSSel->FieldByName("RSLTOBR_ID")->AsString());
      }
      clDSSel->FieldByName("DSUN_CD_LST")->SetAsString(DgnsCdDotted(clDSSel->FieldByName("DSUN_CD")->AsString()));
      TField* beg = clDSSel->FieldByName("PRSCS_DT_BEG");
      clDSSel->FieldByName("VIS_DT_LST")
          ->SetAsString(QStringLiteral("%1 - %2").arg(prsLstDateText(beg), prsLstDateText(clDSSel->FieldByName("PRSCS_DT_END"))));
      // Courses and cases count the age on their first day.
      setAge(beg->IsNull() ? QDate() : beg->AsDate());
    }
    // The patient's description, loaded once per patient on today's date.
    auto it = FPrsDescr.find(prs);
    if (it == FPrsDescr.end()) {
      QString text;
      Person->SetId(prs);
      // If the patient cannot be loaded the text stays empty, and the empty text is stored as
      // well, so later rows of that patient do not try again.
      if (Person->LoadOnDate(QDate::currentDate())) Person->GetDescrText(false, text);
      it = FPrsDescr.insert(prs, text);
    }
    QString descr = it.value().left(240);
    if (Ext) {
      for (const char* phone : {"PRS_PHONE_HOME", "PRS_PHONE_WORK"}) {
        const QString p = clDSSel->FieldByName(phone)->AsString();
        // An empty phone adds nothing, not even the comma. The cut is repeated after each phone
        // because the field holds 240 characters.
        if (!p.isEmpty()) descr = QStringLiteral("%1, %2").arg(descr, p).left(240);
      }
      // Each look-up gives its distinct codes of the other services, in
      // order; a code found by two look-ups is listed twice.
      QVariantList codes;
      for (int k = 0; k < 3; ++k) {
        if (PerRow) {
          // Replaces everything before FROM so that only the code is selected and DISTINCT works
          // on codes alone. IS DISTINCT FROM removes the row's own service, and still keeps the
          // others when that service is null.
          codes += lookUp(QString(otherSql[k]).replace(0, otherSql[k].indexOf(QLatin1String(" FROM")),
                                              QStringLiteral("SELECT DISTINCT U.USL_CDE")) +
                          QStringLiteral(" AND (%1 = %2) AND (%3 IS DISTINCT FROM %4) ORDER BY 1")
                              .arg(QLatin1String(otherPrs[k])).arg(prs).arg(QLatin1String(otherUsl[k]), uslText));
          continue;
        }
        QVariant last;
        bool any = false;
        for (const auto& [id, cde] : otherOf[k].value(prs)) {
          // Repeats IS DISTINCT FROM in code: two nulls are the same service, a null and a number
          // are not.
          const bool same = (VarIsNull(id) || !id.isValid()) ? (VarIsNull(usl) || !usl.isValid())
                                                             : (!VarIsNull(usl) && usl.isValid() && id.toInt() == usl.toInt());
          // The rows are sorted by code, so equal codes stand next to each other and comparing
          // with the last one is enough. With services 1 and 2 both coded A and the row's own
          // service 3 coded B, the list is just A. The flag any keeps the first code from being
          // compared with an unset value.
          if (same || (any && cde == last)) continue;
          codes << cde;
          last = cde;
          any = true;
        }
      }
      clDSSel->FieldByName("USL_CDE_SET")->SetAsString(joinTexts(codes, ", ", false).left(480));
    }
    clDSSel->FieldByName("PRS_DESCR")->SetAsString(descr);
    clDSSel->Post();
    ++done;
    // The window repaints on each text: it shows the count at the first row,
    // then at most every 100 ms, and at the last row.
    if (!shownAt.isValid() || shownAt.elapsed() >= 100 || done == count) {
      shownAt.start();
      frmIndic->SetStatusText(QStringLiteral("Обработка... %1 из %2").arg(done).arg(count));
      // Cancelling is tested at the same pace as the repainting. The row has been posted by then,
      // so the exception does not leave it in edit state.
      CheckCancel();
    }
  }
}

void TRepPrsLst::GetRepTitle(QString& title) {
  title = IsPrmDtChecked ? QStringLiteral("Список пациентов за период: %1 - %2").arg(DateToStr(DtBeg), DateToStr(DtEnd))
                         : QStringLiteral("Список пациентов полный");
}

// Three outcomes: an unchecked filter, the value "-1" for all, and otherwise the description that
// AppProcObj gives for the kind and ids.
QString TRepPrsLst::FilterLine(quint8 kind, bool flag, const QString& ids) {
  if (!flag) return QString::fromUtf8(prsLstNotChosen);
  if (ids == QLatin1String("-1")) return QStringLiteral("Все");
  QString descr;
  AppProcObj->GetFilterPrmDescr(kind, ids, descr);
  return descr;
}

// Gives the label and text of one filter by its number, 1 to 10; other numbers give an empty text.
// Several lines open the shared read query, so do not call this while a result of that query is
// still being read.
QString TRepPrsLst::DescrLine(int line) {
  // The names of the chosen rows of a reference, each "text; ", the last "; " cut.
  auto names = [this](bool flag, const QString& ids, const QString& sql, const std::function<QString(TIBQuery&)>& item) {
    if (!flag) return QString::fromUtf8(prsLstNotChosen);
    if (ids == QLatin1String("-1")) return QStringLiteral("Все");
    QString errMsg;
    // The check box was tested above, so true is passed. The ids take the place of %1 in the
    // statement.
    const QString text = RepIdListCond(sql, true, ids);
    TIBQuery* q = QryOpenSql(DtMdQry->IBqryRead1(), text, errMsg);
    // Not caught here, so a failed look-up goes on to the caller of GetRepPrmDescr.
    if (!q) throw Exception(errMsg);
    QStringList parts;
    for (q->First(); !q->Eof(); q->Next()) parts << item(*q);
    q->Close();
    return parts.join(QStringLiteral("; "));
  };
  switch (line) {
    case 1:
      return QStringLiteral("Услуга: ") +
             names(IsPrmUslChecked, UslIdSet,
                   QStringLiteral("SELECT USL_CD_JOIN, USL_NAME_JOIN FROM USL WHERE (USL_CD IN (%1)) ORDER BY USL_CD_JOIN"),
                   [](TIBQuery& q) { return prsLstText(q, "USL_CD_JOIN") + ' ' + prsLstText(q, "USL_NAME_JOIN"); });
    case 2:
      return QStringLiteral("Вид оплаты: ") +
             names(IsPrmTpPayChecked, TppIdSet,
                   QStringLiteral("SELECT TPP_CD, TPP_NAME FROM TYPEPAY WHERE (TPP_CD IN (%1)) ORDER BY TPP_CD"),
                   [](TIBQuery& q) { return prsLstText(q, "TPP_CD") + ' ' + prsLstText(q, "TPP_NAME"); });
    case 3:
      return QStringLiteral("Врач / средний медперсонал: ") +
             names(IsPrmDoctChecked, DoctIdSet,
                   QStringLiteral("SELECT DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC FROM DOCT WHERE (DOCT_ID IN "
                                  "(%1)) ORDER BY DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC"),
                   [](TIBQuery& q) {
                     // Shows the code, the surname and two initials in the form "12, Surname N.
                     // P.". The initials are the first characters, so an empty patronymic leaves
                     // only its point.
                     return QStringLiteral("%1, %2 %3. %4.")
                         .arg(prsLstText(q, "DOCT_CD"), prsLstText(q, "DOCT_SURNAME"), prsLstText(q, "DOCT_NAME").left(1),
                              prsLstText(q, "DOCT_PATRONYMIC").left(1));
                   });
    case 4: return QStringLiteral("Подразделение: ") + FilterLine(24, IsPrmPodrChecked, PodrIdSet);
    // The districts are printed as the chosen list itself, without looking up names.
    case 5:
      return QStringLiteral("Участки: ") + (!PrmUchSetChecked ? QString::fromUtf8(prsLstNotChosen)
                                            : UchCdSet == QLatin1String("-1") ? QStringLiteral("Все") : UchCdSet);
    case 6:
      if (!IsPrsAgeChecked) return QStringLiteral("Возраст: ") + QString::fromUtf8(prsLstNotChosen);
      return QStringLiteral("Возраст: ") +
             (IsPrmDtCalcAge ? QStringLiteral("%1 - %2 на дату: %3").arg(PrsAgeBeg).arg(PrsAgeEnd).arg(DateToStr(DtCalcAge))
                             : QStringLiteral("%1 - %2").arg(PrsAgeBeg).arg(PrsAgeEnd));
    case 7: return QStringLiteral("Особый случай: ") + FilterLine(42, PrmSpcOccurSetChecked, SpcOccurIdSet);
    case 8:
      return QStringLiteral("Диагноз: ") + (IsPrmDSBegDSEndChecked ? QStringLiteral("%1 - %2").arg(DgnsCdDotted(DSUnCdBeg),
                                                                                                   DgnsCdDotted(DSUnCdEnd))
                                                                   : QString::fromUtf8(prsLstNotChosen));
    case 9: return QStringLiteral("Пол: ") + (IsPrmPrsSexChecked ? PrsSex : QString::fromUtf8(prsLstNotChosen));
    case 10: return QStringLiteral("Цель посещения: ") + RepFilterDescr(*AppProcObj, 51, PrmVisGlSetChecked, VisGlIdSet);
  }
  return QString();
}

// The upper bound has to match the last case in DescrLine: a higher number adds an empty line, a
// lower one drops a filter from the description.
void TRepPrsLst::GetRepPrmDescr(QString& descr) {
  QStringList lines;
  for (int i = 1; i <= 10; ++i) lines << DescrLine(i);
  descr = lines.join(QStringLiteral("\r\n"));
}
