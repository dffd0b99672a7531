// The health-group results of examinations: the rows (blocks or grouping
// keys) are found by one statement, the cases counted by a second one; the
// counters are summed in memory and written once.
#include "RepPrsSlDspRslt.h"

#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "AppHandlers.h"
#include "DTools2Err.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "VarUtils.h"

#include <map>
#include <vector>

namespace {
// The key of a row: the texts of its key values.
using TPrsSlDspRsltKey = std::vector<QString>;

// Values is paired by position with the kFields list of the report that fills it, so a column
// added to one must be added to the other at the same place. Counters starts empty and is only
// ever added to while the cases are read.
struct TPrsSlDspRsltRow {
  std::vector<QVariant> Values;  // the row's fields but the counters, in field order
  TRepPrsSlDspBase::TDspCounters Counters{};
};

// Both statements of a report run on the same query object, so it is closed before its text is
// replaced and left open on the first row for the caller's loop.
void prsSlDspRsltOpen(TIBQuery& q, const QString& sql, const QString& sex = QString()) {
  q.Close();
  q.SetSQL(sql);
  // The parameter is bound only when the text contains it. A caller can therefore pass the sex
  // whether or not the filter is on.
  if (sql.contains(QStringLiteral(":PRS_SEX"))) q.ParamByName(QStringLiteral("PRS_SEX")).SetAsVariant(sex);
  q.Open();
}

// A case without an examination type gets 0 here, both in the key and in the written field. Row
// and case statements must both go through this function, or a null type would give two different
// key texts and its cases would find no row.
QVariant prsSlDspRsltTp(TDataSet& q) {
  const QVariant v = q.FieldValue(QStringLiteral("MDEXMTP_ID"));
  return VarIsClear(v) ? 0 : v.toInt();
}
}  // namespace

// ------------------------------------------------------------ the blocks

const char* const TRepPrsSlDspRslt::RecNames[10] = {
    "Всего",     "Старше 40 лет", "В том числе в бюджетных организациях", "18-19 лет", "20-24 лет",
    "25-29 лет", "30-34 лет",     "35-39 лет",                            "40-44 лет", "45-49 лет"};

// The parameter object is read during construction only and is not kept, but it must not be null.
// Of the sex text just the first character is stored, and that is what is later bound to PRS_SEX.
TRepPrsSlDspRslt::TRepPrsSlDspRslt(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepPrsSlDspBase(prm->RepFileName.Get(), dtMdObj), DtBeg(PrmToDate(prm->DtBeg)), DtEnd(PrmToDate(prm->DtEnd)),
      CntrctTpIdSet(prm->CntrctTpIdSet.Get()), MdExmTpIdSet(prm->MdExmTpIdSet.Get()),
      PrsSex(prm->PrsSex.Get().left(1)), IsPrmCntrctTpChecked(prm->IsPrmCntrctTpChecked),
      IsPrmMdExmTpChecked(prm->IsPrmMdExmTpChecked), IsPrmPrsSexChecked(prm->IsPrmPrsSexChecked) {}

// Creates the empty result dataset. An exception does not leave this method: its message goes to
// ErrMsg and the result is false, so a caller has to test the result before it touches clDSSel.
bool TRepPrsSlDspRslt::Prepare() {
  ErrMsg.clear();
  try {
    // These names must agree with kFields and with the key list given to SelReady in BuildDataSet,
    // because the values are written by field name.
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add(QStringLiteral("MDEXMTP_ID"), ftSmallint, 0);
      ds.FieldDefs.Add(QStringLiteral("MDEXMTP_NAME"), ftString, 80);
      ds.FieldDefs.Add(QStringLiteral("CNTRCTTP_ID"), ftSmallint, 0);
      ds.FieldDefs.Add(QStringLiteral("CNTRCTTP_NAME"), ftString, 40);
      ds.FieldDefs.Add(QStringLiteral("CNTRCT_ID"), ftInteger, 0);
      ds.FieldDefs.Add(QStringLiteral("CNTRCT_DESCR"), ftString, 480);
      ds.FieldDefs.Add(QStringLiteral("REC_ID"), ftInteger, 0);
      ds.FieldDefs.Add(QStringLiteral("REC_NAME"), ftString, 48);
      DspAddCounterDefs(ds);
    });
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// The rows overlap, so a case may count in several of them. Age 42 counts in rows 0, 1 and 8,
// while age 40 counts in rows 0 and 8 only, since row 1 needs more than 40. From 50 on no
// five-year band applies.
bool TRepPrsSlDspRslt::InRec(int recId, int age, bool budget) {
  switch (recId) {
    case 0: return true;
    case 1: return age > 40;
    case 2: return budget;
    case 3: return age >= 18 && age <= 19;
    default: {
      // Rows 4 to 9 are bands of five years starting at 20: row 4 gives 20 to 24, row 7 gives 35
      // to 39 and row 9 gives 45 to 49. The upper check keeps a larger number from producing a
      // further band.
      const int from = 20 + (recId - 4) * 5;
      return recId <= 9 && age >= from && age <= from + 4;
    }
  }
}

// Looks up the patient's job in the social status record valid on dt: begun before that day and
// either still open or ended on that day or later. It runs on the second read query because
// BuildDataSet calls it while its own cursor on the first one is still open.
bool TRepPrsSlDspRslt::IsBudget(int prsCd, const QDate& dt) {
  TIBQuery& q = *DtMdQry->IBqryRead2();
  q.Close();
  q.SetSQL(QStringLiteral("SELECT J.JOB_BUDGET FROM PERSSOCST PrsScSt LEFT OUTER JOIN JOB J ON (J.JOB_ID = "
                          "PrsScSt.JOB_ID) WHERE (PrsScSt.PRS_CD = :PRS_CD) AND (PrsScSt.PRSSCST_DT_BEG < :DT_BEG) AND "
                          "((PrsScSt.PRSSCST_DT_END >= :DT_END) OR (PrsScSt.PRSSCST_DT_END IS NULL))"));
  q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd);
  q.ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(dt);
  q.ParamByName(QStringLiteral("DT_END")).SetAsVariant(dt);
  q.Open();
  // The end of data is tested before the field is read. A patient without a valid record, or with
  // a record that has no job, is therefore not counted as budget.
  const bool budget = !q.Eof() && VarToIntDef(q.Field(0)->Value(), 0) == 1;
  q.Close();
  return budget;
}

// Fills a map of rows in two passes and writes the dataset at the end. The block statement decides
// which rows exist and the case statement only raises counters in them, so a block appears with
// all its ten rows even where nothing was counted.
TDataSet* TRepPrsSlDspRslt::BuildDataSet() {
  try {
    StartIndic(3);
    // The failure that Prepare reports by its result is turned back into an exception here, so
    // that the one handler below deals with every failure of the build.
    if (!Prepare()) throw Exception(ErrMsg);
    frmIndic->StepIt();
    const QString cond = DspFilterCond(IsPrmCntrctTpChecked, CntrctTpIdSet, IsPrmMdExmTpChecked, MdExmTpIdSet);
    // The sex restricts the case statement only. A contract whose patients are all of the other
    // sex still keeps its block, with nothing added to the counters.
    const QString sexCond = IsPrmPrsSexChecked ? QStringLiteral(" AND (GetPrsHist.PRS_SEX = :PRS_SEX)") : QString();
    const QString where = QStringLiteral(" WHERE %1%2").arg(RepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END"), DtBeg, DtEnd), cond);
    TIBQuery& q = *DtMdQry->IBqryRead1();
    // The blocks: one per examination type, contract kind and contract key.
    SqlText = QStringLiteral("SELECT DISTINCT PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME, Cntrct.CNTRCTTP_ID, %1, "
                             "Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB_REG, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
                             "J.JOB_NAME FROM PERSSLUCH PrsSl%2 LEFT OUTER JOIN JOB J ON (J.JOB_ID = Cntrct.JOB_ID)%3")
                  .arg(DspCntrctTpSqlName, DspCaseJoins, where);
    prsSlDspRsltOpen(q, SqlText);
    std::map<TPrsSlDspRsltKey, TPrsSlDspRsltRow> rows;
    for (; !q.Eof(); q.Next()) {
      QVariant cntrct;
      QString descr;
      // Supplies the contract key and the descriptive text of the block from the contract columns
      // and the enterprise name, which is why the statement has to select all of them.
      DspCntrctGroup(q, QStringLiteral("JOB_NAME"), cntrct, descr);
      const QVariant tp = prsSlDspRsltTp(q);
      const QVariant kind = q.FieldValue(QStringLiteral("CNTRCTTP_ID"));
      for (int rec = 0; rec < 10; ++rec) {
        const TPrsSlDspRsltKey key{tp.toString(), DspKeyText(kind), DspKeyText(cntrct), QString::number(rec)};
        // The ten rows of a block are always inserted together, so finding row 0 means that the
        // other nine exist too and the whole block can be left.
        if (rows.count(key)) break;
        TPrsSlDspRsltRow& row = rows[key];
        row.Values = {tp,     q.FieldValue(QStringLiteral("MDEXMTP_NAME")), kind, q.FieldValue(QStringLiteral("CNTRCTTP_NAME")),
                      cntrct, descr, rec, QString::fromUtf8(RecNames[rec])};
      }
    }
    q.Close();
    frmIndic->StepIt();
    // The cases: each counted in every row of its block it belongs to.
    SqlText = QStringLiteral("SELECT DISTINCT PrsSlMdExmTp.MDEXMTP_ID, PrsSl.PRSSL_ID, PrsSl.PRSSL_DT_BEG, "
                             "PrsSl.RSLTSLDSP_ID, PrsSl.PRS_CD, Prs.PRS_DT_BITH, Cntrct.CNTRCTTP_ID, Cntrct.CNTRCT_ID "
                             "FROM PERSSLUCH PrsSl%1 INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER "
                             "JOIN GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG) GetPrsHist ON "
                             "(GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD)%2%3")
                  .arg(DspCaseJoins, where, sexCond);
    // DISTINCT together with the case key makes a case come once per examination type, even if the
    // joins repeat it. A case with two examination types is counted once under each.
    prsSlDspRsltOpen(q, SqlText, PrsSex);
    for (; !q.Eof(); q.Next()) {
      const QDate beg = q.FieldValue(QStringLiteral("PRSSL_DT_BEG")).toDate();
      const QVariant bith = q.FieldValue(QStringLiteral("PRS_DT_BITH"));
      // The age is taken at the start of the case, not at its end. If none can be computed the
      // case goes on with age 0, which fits no age row but still counts in row 0 and, for a budget
      // organisation, in row 2.
      const int age = FullYears(TBirthDate(bith.toDate()), beg).value_or(0);
      const QVariant kind = q.FieldValue(QStringLiteral("CNTRCTTP_ID"));
      // Cases of contract kind 3 are collected without regard to the single contract, so their key
      // holds a null contract. This must give the same text as the key that DspCntrctGroup
      // supplied for the block, otherwise the lookup below fails and the case is not counted.
      const bool priv = !VarIsClear(kind) && kind.toInt() == 3;
      const QVariant cntrct = priv ? QVariant() : q.FieldValue(QStringLiteral("CNTRCT_ID"));
      const int prsSlId = q.FieldValue(QStringLiteral("PRSSL_ID")).toInt();
      // This costs one more statement per case, so it is done once before the loop over the rows
      // and not inside it.
      const bool budget = IsBudget(q.FieldValue(QStringLiteral("PRS_CD")).toInt(), beg);
      for (int rec = 0; rec < 10; ++rec) {
        if (!InRec(rec, age, budget)) continue;
        const auto it = rows.find(
            {prsSlDspRsltTp(q).toString(), DspKeyText(kind), DspKeyText(cntrct), QString::number(rec)});
        // A case whose key has no row is passed over; no row is created here, as the names and the
        // contract description are not part of this statement.
        if (it != rows.end()) DspAddRsltCounters(it->second.Counters, q.FieldValue(QStringLiteral("RSLTSLDSP_ID")), prsSlId);
      }
    }
    q.Close();
    static const char* const kFields[] = {"MDEXMTP_ID", "MDEXMTP_NAME", "CNTRCTTP_ID", "CNTRCTTP_NAME",
                                          "CNTRCT_ID",  "CNTRCT_DESCR", "REC_ID",      "REC_NAME"};
    // The map is ordered by key texts, in which "10" stands before "2". The order of the report is
    // therefore not taken from it but from the key fields handed to SelReady.
    for (const auto& [key, row] : rows) {
      clDSSel->Append();
      for (size_t i = 0; i < row.Values.size(); ++i) clDSSel->FieldByName(QLatin1String(kFields[i]))->SetValue(row.Values[i]);
      DspSetCounters(*clDSSel, row.Counters);
      clDSSel->Post();
    }
    return SelReady(QStringLiteral("MDEXMTP_ID;CNTRCTTP_ID;CNTRCT_ID;REC_ID"));
  } catch (const std::exception& e) {
    // The exception ends here. The caller learns of the failure from the null result, so it must
    // test for null before using the dataset.
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlDspRslt::GetRepTitle(QString& title) {
  title = QStringLiteral("Распределение прошедших диспансеризацию граждан по группам состояния здоровья за период: %1 - %2")
              .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepPrsSlDspRslt::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Вид договора: %1; Вид обследования: %2; Пол: %3")
              .arg(RepFilterDescr(*AppProcObj, 2, IsPrmCntrctTpChecked, CntrctTpIdSet),
                   RepFilterDescr(*AppProcObj, 21, IsPrmMdExmTpChecked, MdExmTpIdSet),
                   IsPrmPrsSexChecked ? PrsSex : QStringLiteral("Не задано"));
}

// ------------------------------------------------------ the grouped rows

namespace {
// The grouping columns: the real ones of a chosen group, else placeholders.
struct TPrsSlDspRsltGrp {
  // Cols and Null both end with a comma and a space, because the pieces are joined directly in
  // front of the next column. Null yields the same column names as Cols with typed nulls, so the
  // reading code finds each field whether its group is chosen or not.
  const char* Cols;
  const char* Null;
  const char* Join;
};
// The position in this array is the group number of ChosenGroups, so the order must not change.
// Sex needs no join of its own since GET_PERSHIST is joined in any case. Status, privilege and age
// category are those at the creation of the case, and both ends of an age category are inclusive.
const TPrsSlDspRsltGrp prsSlDspRsltGrps[4] = {
    {"GetPrsHist.PRS_SEX, ", "CAST(NULL AS CHAR(1)) AS PRS_SEX, ", ""},
    {"ScSt.SCST_CD, ScSt.SCST_NAME, ", "CAST(NULL AS VARCHAR(6)) AS SCST_CD, CAST(NULL AS VARCHAR(32)) AS SCST_NAME, ",
     " LEFT OUTER JOIN GET_PRSSCST_ID(PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE) GetPrsScSt ON (GetPrsScSt.PRS_ID_OUT = "
     "PrsSl.PRS_CD) LEFT OUTER JOIN SOCST ScSt ON (ScSt.SCST_ID = GetPrsScSt.SCST_ID)"},
    {"Prvlg.PRVLG_CD, Prvlg.PRVLG_NAME, ",
     "CAST(NULL AS VARCHAR(6)) AS PRVLG_CD, CAST(NULL AS VARCHAR(240)) AS PRVLG_NAME, ",
     " LEFT OUTER JOIN GET_PRSPRVLG_ID(PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE) GetPrsPrvlg ON (GetPrsPrvlg.PRS_ID_OUT = "
     "PrsSl.PRS_CD) LEFT OUTER JOIN PRVLG Prvlg ON (Prvlg.PRVLG_ID = GetPrsPrvlg.PRVLG_ID)"},
    {"CtgAge.CTGAGE_CD, CtgAge.CTGAGE_NAME, ",
     "CAST(NULL AS SMALLINT) AS CTGAGE_CD, CAST(NULL AS VARCHAR(32)) AS CTGAGE_NAME, ",
     " LEFT OUTER JOIN CATEGAGE CtgAge ON (CALCVISAGE(Prs.PRS_DT_BITH, CAST(PrsSl.PRSSL_DT_CREATE AS DATE)) BETWEEN "
     "CtgAge.CTGAGE_MORE_EQ AND CtgAge.CTGAGE_LESS_EQ)"}};
// Only the codes enter the row key. The names that go with them are taken from the first statement
// row that has the key.
const char* const prsSlDspRsltGrpKeys[] = {"PRS_SEX", "SCST_CD", "PRVLG_CD", "CTGAGE_CD"};
}  // namespace

// The parameters are merely stored. The grouping list is parsed in BuildDataSet within its try
// block, so a malformed list ends in BuildFailed and not in an exception from the constructor.
TRepPrsSlDspRsltExt::TRepPrsSlDspRsltExt(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg,
                                         const QDate& dtEnd, bool isPrmCntrctTpChecked, const QString& cntrctTpIdSet,
                                         bool isPrmMdExmTpChecked, const QString& mdExmTpIdSet,
                                         bool isPrmPrsCharChecked, const QString& prsCharIdSet, bool isPrmRgnTpChecked,
                                         const QString& rgnTpIdSet, bool prmOssidAccTpSetChecked,
                                         const QString& ossidAccTpIdSet)
    : TRepPrsSlDspBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), IsPrmCntrctTpChecked(isPrmCntrctTpChecked),
      IsPrmMdExmTpChecked(isPrmMdExmTpChecked), IsPrmPrsCharChecked(isPrmPrsCharChecked),
      IsPrmRgnTpChecked(isPrmRgnTpChecked), PrmOssidAccTpSetChecked(prmOssidAccTpSetChecked),
      CntrctTpIdSet(cntrctTpIdSet), MdExmTpIdSet(mdExmTpIdSet), PrsCharIdSet(prsCharIdSet), RgnTpIdSet(rgnTpIdSet),
      OssidAccTpIdSet(ossidAccTpIdSet) {}

// Turns the list into one flag per group: "0,3" sets sex and age category and leaves the other two
// off. Repeated numbers change nothing and numbers outside the known range are ignored.
std::array<bool, 4> TRepPrsSlDspRsltExt::ChosenGroups(bool checked, const QString& prsCharIdSet) {
  std::array<bool, 4> chosen{};
  // With the grouping off the list is not parsed at all, so its text cannot raise an error.
  if (!checked) return chosen;
  const QString list = CsvToIdList(prsCharIdSet);  // a malformed list raises its message
  for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const int v = item.trimmed().toInt();
    // One -1 anywhere is enough: "-1,2" also sets all four flags, as no later item clears a flag.
    if (v == -1) chosen.fill(true);
    if (v >= 0 && v <= 3) chosen[size_t(v)] = true;
  }
  return chosen;
}

// Works in two passes like the block report, but a row exists only for a combination that the
// first statement found. Both statements take their grouping columns and conditions from the same
// strings; a change to just one of them would make the keys differ.
TDataSet* TRepPrsSlDspRsltExt::BuildDataSet() {
  try {
    StartIndic(2);
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add(QStringLiteral("MDEXMTP_ID"), ftSmallint, 0);
      ds.FieldDefs.Add(QStringLiteral("MDEXMTP_NAME"), ftString, 80);
      ds.FieldDefs.Add(QStringLiteral("CNTRCTTP_ID"), ftSmallint, 0);
      ds.FieldDefs.Add(QStringLiteral("CNTRCTTP_NAME"), ftString, 40);
      ds.FieldDefs.Add(QStringLiteral("CNTRCT_ID"), ftInteger, 0);
      ds.FieldDefs.Add(QStringLiteral("CNTRCT_DESCR"), ftString, 480);
      ds.FieldDefs.Add(QStringLiteral("PRS_SEX"), ftString, 1);
      ds.FieldDefs.Add(QStringLiteral("SCST_CD"), ftString, 6);
      ds.FieldDefs.Add(QStringLiteral("SCST_NAME"), ftString, 32);
      ds.FieldDefs.Add(QStringLiteral("PRVLG_CD"), ftString, 6);
      ds.FieldDefs.Add(QStringLiteral("PRVLG_NAME"), ftString, 240);
      ds.FieldDefs.Add(QStringLiteral("CTGAGE_CD"), ftSmallint, 0);
      ds.FieldDefs.Add(QStringLiteral("CTGAGE_NAME"), ftString, 32);
      DspAddCounterDefs(ds);
    });
    // The region filter may need joins of its own and receives this string for them. The joins of
    // the chosen groups are appended afterwards, and the text must be complete before the first
    // call of from, which captures it by reference.
    QString joins;
    const QString cond = DspFilterCond(IsPrmCntrctTpChecked, CntrctTpIdSet, IsPrmMdExmTpChecked, MdExmTpIdSet) +
                         DspAccTpCond(PrmOssidAccTpSetChecked, OssidAccTpIdSet) +
                         DspRgnTpCond(IsPrmRgnTpChecked, RgnTpIdSet, joins);
    const std::array<bool, 4> chosen = ChosenGroups(IsPrmPrsCharChecked, PrsCharIdSet);
    QString grpCols;
    for (size_t g = 0; g < 4; ++g) {
      // With only group 1 chosen, the status columns are real and those of sex, privilege and age
      // category are null. DISTINCT then merges the cases that differ in nothing but the groups
      // left out.
      grpCols += QLatin1String(chosen[g] ? prsSlDspRsltGrps[g].Cols : prsSlDspRsltGrps[g].Null);
      if (chosen[g]) joins += QString::fromUtf8(prsSlDspRsltGrps[g].Join);
    }
    // The row statement also names the contract's enterprise.
    const QString where = QStringLiteral(" WHERE %1%2").arg(RepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END"), DtBeg, DtEnd), cond);
    // Both statements read the same tables under the same condition; only the enterprise join
    // differs. The group joins come last because the age category refers to Prs, which is joined
    // just before.
    const auto from = [&](const QString& jobJoin) {
      return QStringLiteral(" FROM PERSSLUCH PrsSl%1%2 LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT "
                            "OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG) GetPrsHist ON "
                            "(GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD)%3")
                 .arg(DspCaseJoins, jobJoin, joins) +
             where;
    };
    // Builds the seven-part key from either statement, as both select these columns under the same
    // names: type, contract kind, contract, sex, status, privilege and age category.
    const auto keyOf = [](TDataSet& q) {
      TPrsSlDspRsltKey key{prsSlDspRsltTp(q).toString(), DspKeyText(q.FieldValue(QStringLiteral("CNTRCTTP_ID")))};
      const QVariant kind = q.FieldValue(QStringLiteral("CNTRCTTP_ID"));
      // For kind 3 the contract part is the text of a null, so two contracts 15 and 27 of that
      // kind share one row if the rest of the key agrees.
      key.push_back(!VarIsClear(kind) && kind.toInt() == 3 ? DspKeyText(QVariant())
                                                            : DspKeyText(q.FieldValue(QStringLiteral("CNTRCT_ID"))));
      for (const char* f : prsSlDspRsltGrpKeys) key.push_back(DspKeyText(q.FieldValue(QLatin1String(f))));
      return key;
    };
    TIBQuery& q = *DtMdQry->IBqryRead1();
    SqlText = QStringLiteral("SELECT DISTINCT PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME, %1Cntrct.CNTRCTTP_ID, "
                             "Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB_REG, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
                             "J.JOB_NAME")
                  .arg(grpCols) +
              from(QStringLiteral(" LEFT OUTER JOIN JOB J ON (J.JOB_ID = Cntrct.JOB_ID)"));
    prsSlDspRsltOpen(q, SqlText);
    std::map<TPrsSlDspRsltKey, TPrsSlDspRsltRow> rows;
    for (; !q.Eof(); q.Next()) {
      const TPrsSlDspRsltKey key = keyOf(q);
      // DISTINCT works on the contract columns too, so several contracts of kind 3 arrive as
      // separate statement rows with one key. The first makes the row and the others add nothing
      // to it.
      if (rows.count(key)) continue;
      QVariant cntrct;
      QString descr;
      DspCntrctGroup(q, QStringLiteral("JOB_NAME"), cntrct, descr);
      const QVariant kind = q.FieldValue(QStringLiteral("CNTRCTTP_ID"));
      TPrsSlDspRsltRow& row = rows[key];
      // These six values and the seven of the loop below make up the thirteen names of kFields.
      // The name of the contract kind is derived from its number because this statement does not
      // select it.
      row.Values = {prsSlDspRsltTp(q), q.FieldValue(QStringLiteral("MDEXMTP_NAME")), kind, DspCntrctTpName(kind), cntrct,
                    descr};
      for (const char* f : {"PRS_SEX", "SCST_CD", "SCST_NAME", "PRVLG_CD", "PRVLG_NAME", "CTGAGE_CD", "CTGAGE_NAME"})
        row.Values.push_back(q.FieldValue(QLatin1String(f)));
    }
    q.Close();
    // The case key keeps cases with equal results apart under DISTINCT. Without it, two cases of
    // one group with the same result would melt into a single count.
    SqlText = QStringLiteral("SELECT DISTINCT PrsSlMdExmTp.MDEXMTP_ID, PrsSl.PRSSL_ID, PrsSl.RSLTSLDSP_ID, "
                             "%1Cntrct.CNTRCTTP_ID, Cntrct.CNTRCT_ID")
                  .arg(grpCols) +
              from(QString());
    prsSlDspRsltOpen(q, SqlText);
    for (; !q.Eof(); q.Next()) {
      const auto it = rows.find(keyOf(q));
      if (it != rows.end())
        DspAddRsltCounters(it->second.Counters, q.FieldValue(QStringLiteral("RSLTSLDSP_ID")),
                           q.FieldValue(QStringLiteral("PRSSL_ID")).toInt());
    }
    q.Close();
    frmIndic->StepIt();
    static const char* const kFields[] = {"MDEXMTP_ID", "MDEXMTP_NAME", "CNTRCTTP_ID", "CNTRCTTP_NAME", "CNTRCT_ID",
                                          "CNTRCT_DESCR", "PRS_SEX",    "SCST_CD",     "SCST_NAME",     "PRVLG_CD",
                                          "PRVLG_NAME",   "CTGAGE_CD",  "CTGAGE_NAME"};
    for (const auto& [key, row] : rows) {
      clDSSel->Append();
      // Null values of groups that were not chosen are written as they are, so those columns stay
      // empty in the report.
      for (size_t i = 0; i < row.Values.size(); ++i) clDSSel->FieldByName(QLatin1String(kFields[i]))->SetValue(row.Values[i]);
      DspSetCounters(*clDSSel, row.Counters);
      clDSSel->Post();
    }
    return SelReady(QStringLiteral("MDEXMTP_ID;CNTRCTTP_ID;CNTRCT_ID;PRS_SEX;SCST_CD;PRVLG_CD;CTGAGE_CD"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlDspRsltExt::GetRepTitle(QString& title) {
  title = QStringLiteral(
              "Распределение прошедших дополнительную диспансеризацию граждан по группам состояния здоровья за период: "
              "%1 - %2")
              .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepPrsSlDspRsltExt::GetRepPrmDescr(QString& descr) {
  // The carriage return after each semicolon puts every filter on its own line. The grouping
  // choice is not part of this text.
  const QString sep = QStringLiteral(";\r");
  descr = QStringLiteral("Вид договора: ") + RepFilterDescr(*AppProcObj, 2, IsPrmCntrctTpChecked, CntrctTpIdSet) + sep +
          QStringLiteral("Вид обследования: ") + RepFilterDescr(*AppProcObj, 21, IsPrmMdExmTpChecked, MdExmTpIdSet) +
          sep + QStringLiteral("Вид региона: ") + RepFilterDescr(*AppProcObj, 37, IsPrmRgnTpChecked, RgnTpIdSet) + sep +
          QStringLiteral("Вид счета: ") + RepFilterDescr(*AppProcObj, 34, PrmOssidAccTpSetChecked, OssidAccTpIdSet);
}
