/*
 * Builds two registers of examination cases that have risk-factor diagnoses, for a period and
 * optional filters. Both open the same statement through OpenRiskSql, differing only in the
 * diagnosis condition, and copy its rows into clDSSel with the shared field definitions and row
 * setter. The first list folds the rows into one record per examination type and case with a
 * counter for each code; the extended one keeps a record per diagnosis. The query is read to its
 * end and closed before SelReady receives the sort fields. A failure in either build goes to
 * BuildFailed and yields a null data set.
 */
#include "RepPrsSlDspRiskLst.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "VarUtils.h"

#include <map>
#include <vector>

// Each entry pairs a diagnosis code with the counter field that receives its hits. The position is
// also the index into the per-row counter array, whose size of 11 is repeated in the loops, so
// adding a code means changing all of these together.
const TRepPrsSlDspRiskLst::TRiskCode TRepPrsSlDspRiskLst::RiskCodes[11] = {
    {"E66", "E66_CNT"},   {"E78", "E78_CNT"},   {"R03", "R03_CNT"},   {"R635", "R635_CNT"},
    {"R73", "R73_CNT"},   {"Z035", "Z035_CNT"}, {"Z714", "Z714_CNT"}, {"Z720", "Z720_CNT"},
    {"Z721", "Z721_CNT"}, {"Z723", "Z723_CNT"}, {"Z724", "Z724_CNT"}};

namespace {
// Turns a null examination type into 0. The outer join leaves the type null for a case without
// one, and the grouping key and the stored MDEXMTP_ID both use this value, so they agree.
QVariant prsSlDspRiskTp(TDataSet& q) {
  const QVariant v = q.FieldValue(QStringLiteral("MDEXMTP_ID"));
  return VarIsClear(v) ? 0 : v.toInt();
}
}  // namespace

TRepPrsSlDspRiskLst::TRepPrsSlDspRiskLst(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg,
                                         const QDate& dtEnd, bool isPrmMdExmTpChecked, const QString& mdExmTpIdSet,
                                         bool isWorkEnvExists)
    : TRepPrsSlDspBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), IsPrmMdExmTpChecked(isPrmMdExmTpChecked),
      IsWorkEnvExists(isWorkEnvExists), MdExmTpIdSet(mdExmTpIdSet) {}

// codeCond is a condition with %1 wherever the diagnosis column belongs; each half of the union
// puts its own column there. The result is the live IBqryRead1 query, which the caller reads and
// closes.
TIBQuery& TRepPrsSlDspRiskLst::OpenRiskSql(const QString& codeCond) {
  // The filter fragment is glued directly to the period condition, so it has to carry its own
  // leading AND or be empty.
  const QString cond = RepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END"), DtBeg, DtEnd) +
                       DspFilterCond(false, QString(), IsPrmMdExmTpChecked, MdExmTpIdSet, IsWorkEnvExists);
  // The same columns and joins from both sources; only the diagnosis differs.
  const auto select = [&](const QString& dsJoin, const QString& codeCol) {
    // The four values go in through one arg call, which doesn't rescan inserted text, so percent
    // signs inside the conditions can't be taken for placeholders. Name and sex are looked up as
    // of the start of the case, the policy as of its creation date; both are outer joins, so a
    // case lacking them still appears.
    return QStringLiteral(
               "SELECT PrsSl.PRSSL_ID, PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME, PrsSl.PRS_CD, "
               "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, "
               "Prs.PRS_DT_BITH, Prs.PRS_SNILS, Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, Prs.PRS_PASP_DT, Prs.PRS_PASP_DESCR, "
               "%1, DcmPrs.DCMPRS_NAME, Ds.DSUN_CD, Ds.DS_NAME_JOIN, GetPrsPolicy.PRSINS_POLICY_SER, "
               "GetPrsPolicy.PRSINS_POLICY_NMB, GetPrsPolicy.PRSINS_DT_BEG, GetPrsPolicy.PRSINS_DT_END, "
               "GetPrsPolicy.INSC_CDE, GetPrsPolicy.INSC_NAME FROM PERSSLUCH PrsSl LEFT OUTER JOIN PERSSLUCHMDEXMTP "
               "PrsSlMdExmTp ON (PrsSlMdExmTp.PRSSL_ID = PrsSl.PRSSL_ID) LEFT OUTER JOIN MEDEXMTP MdExmTp ON "
               "(MdExmTp.MDEXMTP_ID = PrsSlMdExmTp.MDEXMTP_ID) INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT "
               "OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = "
               "PrsSl.PRS_CD)%2 LEFT OUTER JOIN DOCUMPERS DcmPrs ON (DcmPrs.DCMPRS_ID = Prs.DCMPRS_ID) LEFT OUTER JOIN "
               "GET_PRS_POLICY_ONE(PrsSl.PRS_CD, PrsSl.TPP_CD, PrsSl.PRSSL_DT_CREATE) GetPrsPolicy ON "
               "((GetPrsPolicy.PRS_CD_OUT = PrsSl.PRS_CD) AND (GetPrsPolicy.TPP_CD_OUT = PrsSl.TPP_CD) AND "
               "(GetPrsPolicy.DT_OUT = CAST(PrsSl.PRSSL_DT_CREATE AS DATE))) WHERE %3 AND (%4)")
        .arg(BrindleAddrColsOf("Prs", "_REG"), dsJoin, cond, codeCond.arg(codeCol));
  };
  // The first half takes diagnoses from the visit services, the second from the case's answer
  // results. UNION without ALL drops identical rows, so E66 recorded in both places comes back
  // once if the other columns match. In the second half the inner join to DIAGNS removes cases
  // that have no answer result, despite the outer join before it.
  SqlText = select(QStringLiteral(" INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN VISITDS "
                                  "VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) INNER JOIN DIAGNS Ds ON (Ds.DSUN_CD = "
                                  "VisDS.DSUN_CD)"),
                   QStringLiteral("VisDS.DSUN_CD")) +
            QStringLiteral(" UNION ") +
            select(QStringLiteral(" LEFT OUTER JOIN PERSSLUCHANSWRSLT PrsSlAnswRslt ON (PrsSlAnswRslt.PRSSL_ID = "
                                  "PrsSl.PRSSL_ID) INNER JOIN DIAGNS Ds ON (Ds.DSUN_CD = PrsSlAnswRslt.DSUN_CD)"),
                   QStringLiteral("PrsSlAnswRslt.DSUN_CD"));
  TIBQuery& q = *DtMdQry->IBqryRead1();
  q.Close();
  q.SetSQL(SqlText);
  q.Open();
  return q;
}

// Has to run inside the DefineSel callback, ahead of any extra fields the list adds. withCode must
// match the value later passed to SetRiskRow, which fills the two diagnosis fields only when it is
// set.
void TRepPrsSlDspRiskLst::DefineRiskFields(TClientDataSet& ds, bool withCode) {
  for (const TBrindleField& f : std::vector<TBrindleField>{
           {"MDEXMTP_ID", ftSmallint, 0},     {"MDEXMTP_NAME", ftString, 80},   {"PRSSL_ID", ftInteger, 0},
           {"PRS_ID", ftInteger, 0},          {"PRS_SURNAME", ftString, 40},    {"PRS_NAME", ftString, 40},
           {"PRS_PATRONYMIC", ftString, 40},  {"PRS_DT_BITH", ftDateTime, 0},   {"PRS_SEX", ftString, 1},
           {"PRS_SNILS", ftString, 14},       {"PRS_PASP_SER", ftString, 10},   {"PRS_PASP_NMB", ftString, 24},
           {"PRS_PASP_DT", ftDateTime, 0},    {"PRS_PASP_DESCR", ftString, 128}, {"C_ADDR_REG_DESCR", ftString, 240},
           {"DCMPRS_NAME", ftString, 160}})
    ds.FieldDefs.Add(QLatin1String(f.Name), f.Type, f.Size);
  if (withCode) {
    ds.FieldDefs.Add(QStringLiteral("DSUN_CD"), ftString, 7);
    ds.FieldDefs.Add(QStringLiteral("DS_NAME_JOIN"), ftString, 400);
  }
  for (const TBrindleField& f : std::vector<TBrindleField>{{"PRSINS_POLICY_SER", ftString, 16},
                                                          {"PRSINS_POLICY_NMB", ftString, 24},
                                                          {"PRSINS_DT_BEG", ftDateTime, 0},
                                                          {"PRSINS_DT_END", ftDateTime, 0},
                                                          {"INSC_CD", ftString, 8},
                                                          {"INSC_NAME", ftString, 64}})
    ds.FieldDefs.Add(QLatin1String(f.Name), f.Type, f.Size);
}

// Fills the current record; the caller does Append before and Post after. PRS_CD and INSC_CDE are
// stored under other names, PRS_ID and INSC_CD, so they can't go through the bulk copy.
void TRepPrsSlDspRiskLst::SetRiskRow(TClientDataSet& ds, TDataSet& row, bool withCode) {
  BrindleSet(ds, "MDEXMTP_ID", prsSlDspRiskTp(row));
  BrindleCopy(ds, &row,
              {"MDEXMTP_NAME", "PRSSL_ID", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_SNILS",
               "PRS_PASP_SER", "PRS_PASP_NMB", "PRS_PASP_DESCR", "DCMPRS_NAME", "PRSINS_POLICY_SER",
               "PRSINS_POLICY_NMB", "INSC_NAME"});
  for (const char* f : {"PRS_DT_BITH", "PRS_PASP_DT", "PRSINS_DT_BEG", "PRSINS_DT_END"}) {
    const QVariant v = row.FieldValue(QLatin1String(f));
    BrindleSet(ds, f, VarIsClear(v) ? QVariant() : v);
  }
  BrindleSet(ds, "PRS_ID", row.FieldValue(QStringLiteral("PRS_CD")));
  BrindleSet(ds, "INSC_CD", row.FieldValue(QStringLiteral("INSC_CDE")));
  // The cut equals the declared size of the field, 240.
  BrindleSet(ds, "C_ADDR_REG_DESCR", BrindleAddrText(&row, "_REG").left(240));
  if (withCode) BrindleCopy(ds, &row, {"DSUN_CD", "DS_NAME_JOIN"});
}

TDataSet* TRepPrsSlDspRiskLst::BuildDataSet() {
  try {
    StartIndic(4);
    DefineSel([&](TClientDataSet& ds) {
      DefineRiskFields(ds, false);
      for (const TRiskCode& c : RiskCodes) ds.FieldDefs.Add(QLatin1String(c.Field), ftInteger, 0);
      ds.FieldDefs.Add(QStringLiteral("CNT"), ftInteger, 0);
    });
    frmIndic->StepIt();
    QStringList codes;
    for (const TRiskCode& c : RiskCodes) codes << QStringLiteral("'%1'").arg(QLatin1String(c.Code));
    // The match is on whole codes: E66 is counted, while a longer code such as E660 is not
    // selected.
    TIBQuery& q = OpenRiskSql(QStringLiteral("%1 IN (") + codes.join(QStringLiteral(", ")) + QLatin1Char(')'));
    frmIndic->StepIt();
    // One row per type (0 for none) and case; its counters by code.
    struct TRiskRow {
      int Rec = -1;  // the row's record in clDSSel
      std::array<int, 11> Cnt{};
      int Total = 0;
    };
    // The map finds a row by type and case; the vector remembers the sequence of appending, which
    // the sorted map loses. A case with two types therefore gets two records.
    std::map<std::pair<int, int>, TRiskRow> rows;
    std::vector<std::pair<int, int>> order;
    for (; !q.Eof(); q.Next()) {
      const std::pair<int, int> key{prsSlDspRiskTp(q).toInt(), q.FieldValue(QStringLiteral("PRSSL_ID")).toInt()};
      auto it = rows.find(key);
      if (it == rows.end()) {
        clDSSel->Append();
        SetRiskRow(*clDSSel, q, false);
        clDSSel->Post();
        it = rows.emplace(key, TRiskRow{}).first;
        order.push_back(key);
      }
      // Trimmed so that a code padded with blanks still equals the table entry.
      const QString code = VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))).trimmed();
      for (size_t i = 0; i < 11; ++i)
        if (code == QLatin1String(RiskCodes[i].Code)) {
          ++it->second.Cnt[i];
          ++it->second.Total;
        }
    }
    q.Close();
    frmIndic->StepIt();
    // The counters written into the rows in the order they were appended.
    PrsCnt2 = 0;
    size_t n = 0;
    // Record n belongs to order[n], so clDSSel must still be in append order here; sorting is left
    // to SelReady afterwards.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next(), ++n) {
      const TRiskRow& r = rows.at(order[n]);
      clDSSel->Edit();
      // Zero counters are stored as null, not as 0.
      for (size_t i = 0; i < 11; ++i)
        BrindleSet(*clDSSel, RiskCodes[i].Field, r.Cnt[i] ? QVariant(r.Cnt[i]) : QVariant());
      BrindleSet(*clDSSel, "CNT", r.Total ? QVariant(r.Total) : QVariant());
      clDSSel->Post();
      // Counts records with more than one hit. For example, a case with E66 and R73 gets 1 in each
      // of the two counters and CNT 2, and adds one here; with E66 alone it adds nothing.
      if (r.Total > 1) ++PrsCnt2;
    }
    return SelReady(QStringLiteral("MDEXMTP_ID;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

// The base class answers first, then PrsCnt2 is set over its result. The number is that of the
// latest BuildDataSet, so the data set has to be built before the report asks for it.
void TRepPrsSlDspRiskLst::frxReportGetValue(const QString& varName, QVariant& value) {
  TRepPrsSlDspBase::frxReportGetValue(varName, value);
  if (varName == u"PrsCnt2") value = PrsCnt2;
}

void TRepPrsSlDspRiskLst::GetRepTitle(QString& title) {
  title = QStringLiteral("Реестр граждан с факторами риска за период: %1 - %2").arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepPrsSlDspRiskLst::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Вид обследования: %1;\rУсловия труда: %2")
              .arg(RepFilterDescr(*AppProcObj, 21, IsPrmMdExmTpChecked, MdExmTpIdSet),
                   IsWorkEnvExists ? QStringLiteral("Указаны") : QStringLiteral("Не задано"));
}

TDataSet* TRepPrsSlDspRiskLstExt::BuildDataSet() {
  try {
    StartIndic(3);
    DefineSel([&](TClientDataSet& ds) { DefineRiskFields(ds, true); });
    frmIndic->StepIt();
    // The single arg call replaces every %1, while the LIKE percent signs stay because no digit
    // follows them. The prefixes reach further than the counted list: any R code is taken, not
    // just R03, R635 and R73.
    TIBQuery& q = OpenRiskSql(QStringLiteral("(%1 LIKE 'E66%') OR (%1 LIKE 'E78%') OR (%1 LIKE 'R%') OR (%1 = 'Z035') "
                                             "OR (%1 LIKE 'Z71%') OR (%1 LIKE 'Z72%')"));
    frmIndic->StepIt();
    std::map<std::tuple<int, int, QString>, bool> seen;
    for (; !q.Eof(); q.Next()) {
      const std::tuple<int, int, QString> key{prsSlDspRiskTp(q).toInt(), q.FieldValue(QStringLiteral("PRSSL_ID")).toInt(),
                                              VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))).trimmed()};
      // UNION keeps rows that differ in any column, so the same diagnosis of a case could return
      // with, say, other policy data; only the first row for a type, case and code is kept.
      if (!seen.emplace(key, true).second) continue;
      clDSSel->Append();
      SetRiskRow(*clDSSel, q, true);
      clDSSel->Post();
    }
    q.Close();
    return SelReady(QStringLiteral("MDEXMTP_ID;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;DSUN_CD"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlDspRiskLstExt::GetRepTitle(QString& title) {
  title = QStringLiteral("Реестр граждан с факторами риска (развернутый) за период: %1 - %2")
              .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}
