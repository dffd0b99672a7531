/*
 * Builds two registers of the examinations closed in a period: services by medical specialty with
 * patient and diagnosis counts, and diagnoses spread over sex and age bands. In both, a first
 * statement finds the rows and later statements supply the counts. Text keys built from the codes
 * tie the results together, so the statements of one report must share their joins and filters.
 * They also share one query object, and each result is read to its end and closed before the next
 * is opened. A failure is passed to BuildFailed and gives a null dataset.
 */
#include "RepPrsSlDspUsl.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "IBQuery.h"
#include "Indic.h"
#include "VarUtils.h"

#include <map>
#include <vector>

namespace {
// The working conditions filter has no list of values, so both descriptions can show only whether
// it is on.
QString prsSlDspUslWorkEnv(bool on) { return on ? QStringLiteral("Указаны") : QStringLiteral("Не задано"); }

// An invalid dsch, which is the default, stands for a statement without a parameter. A caller
// whose text contains :DSCH_CD must pass a value, since the text itself is not examined.
void prsSlDspUslOpen(TIBQuery& q, const QString& sql, const QVariant& dsch = QVariant()) {
  q.Close();
  q.SetSQL(sql);
  if (dsch.isValid()) q.ParamByName(QStringLiteral("DSCH_CD")).SetAsVariant(dsch);
  q.Open();
}
}  // namespace

// ------------------------------------------------------ services and specialties

TRepPrsSlDspUsl::TRepPrsSlDspUsl(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                                 bool isPrmCntrctTpChecked, const QString& cntrctTpIdSet, bool isPrmMdExmTpChecked,
                                 const QString& mdExmTpIdSet, bool isWorkEnvExists)
    : TRepPrsSlDspBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), IsPrmCntrctTpChecked(isPrmCntrctTpChecked),
      IsPrmMdExmTpChecked(isPrmMdExmTpChecked), IsWorkEnvExists(isWorkEnvExists), CntrctTpIdSet(cntrctTpIdSet),
      MdExmTpIdSet(mdExmTpIdSet) {}

// The first pass appends the records with their patient counts, and two further passes edit the
// diagnosis counts into them. A record for which a pass finds nothing keeps a null in that column,
// not a zero.
TDataSet* TRepPrsSlDspUsl::BuildDataSet() {
  try {
    StartIndic(3);
    DefineSel([](TClientDataSet& ds) {
      for (const TBrindleField& f : std::vector<TBrindleField>{
               {"MDEXMTP_ID", ftSmallint, 0},     {"MDEXMTP_NAME", ftString, 80},   {"CNTRCTTP_ID", ftSmallint, 0},
               {"CNTRCTTP_NAME", ftString, 40},   {"USL_CD_JOIN", ftString, 32},    {"USL_NAME_JOIN", ftString, 320},
               {"MDSPC_CD_V021", ftSmallint, 0},  {"MDSPC_NAME", ftString, 64},     {"PRS_CNT", ftInteger, 0},
               {"DS_CHAR_2_CNT", ftInteger, 0},   {"DS_CHAR_3_CNT", ftInteger, 0}})
        ds.FieldDefs.Add(QLatin1String(f.Name), f.Type, f.Size);
    });
    // The period condition has to stand first because it follows WHERE directly; the filter parts
    // are added to it without a separator.
    const QString cond = RepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END"), DtBeg, DtEnd) +
                         DspFilterCond(IsPrmCntrctTpChecked, CntrctTpIdSet, IsPrmMdExmTpChecked, MdExmTpIdSet,
                                       IsWorkEnvExists);
    // This one list serves as the selected columns, the grouping and the order, which keeps the
    // three in step when a column is added. The name of the contract kind is not in it and is
    // derived from its number while reading.
    const QString groupCols = QStringLiteral("PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME, Cntrct.CNTRCTTP_ID, "
                                             "U.USL_CD_JOIN, U.USL_NAME_JOIN, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME");
    // One statement per count: the visit services of the case by the
    // specialty of every member of the visit's staff.
    const auto groupSql = [&](const QString& count, const QString& dsJoin, const QString& dsCond) {
      // The staff join repeats a service for each member of the visit's staff. A visit with two
      // members of different specialties counts under both, so the counts of the rows do not add
      // up to the number of patients. Within one specialty the DISTINCT in the count prevents
      // counting twice. A service without staff or specialty drops out through the inner joins.
      return QStringLiteral("SELECT %1, %2 FROM PERSSLUCH PrsSl%3 INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = "
                            "PrsSl.PRSSL_ID) INNER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD) INNER "
                            "JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) INNER JOIN MEDPERSSETITM MpsItm ON "
                            "(MpsItm.MDPRSSET_ID = VisMed.MDPRSSET_ID) INNER JOIN DOCTSPEC DoctSpc ON "
                            "(DoctSpc.DOCTSPC_ID = MpsItm.DOCTSPC_ID) INNER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = "
                            "DoctSpc.MDSPC_ID)%4 WHERE %5%6 GROUP BY %1 ORDER BY %1")
          .arg(groupCols, count, DspCaseJoinsByProc, dsJoin, cond, dsCond);
    };
    // The key consists of codes only and can be built from each of the three statements, as they
    // all select the same group columns.
    const auto keyOf = [](TDataSet& q) {
      return std::vector<QString>{DspKeyText(q.FieldValue(QStringLiteral("MDEXMTP_ID"))),
                                  DspKeyText(q.FieldValue(QStringLiteral("CNTRCTTP_ID"))),
                                  DspKeyText(q.FieldValue(QStringLiteral("USL_CD_JOIN"))),
                                  DspKeyText(q.FieldValue(QStringLiteral("MDSPC_CD_V021")))};
    };
    TIBQuery& q = *DtMdQry->IBqryRead1();
    // A patient with several cases in the period is counted once per group, since the count goes
    // by patient and not by case.
    SqlText = groupSql(QStringLiteral("COUNT(DISTINCT PrsSl.PRS_CD) AS PRS_CNT"), QString(), QString());
    prsSlDspUslOpen(q, SqlText);
    std::map<std::vector<QString>, int> recs;  // key -> record number in clDSSel
    for (; !q.Eof(); q.Next()) {
      clDSSel->Append();
      BrindleCopy(*clDSSel, &q,
                  {"MDEXMTP_ID", "MDEXMTP_NAME", "CNTRCTTP_ID", "USL_CD_JOIN", "USL_NAME_JOIN", "MDSPC_CD_V021",
                   "MDSPC_NAME", "PRS_CNT"});
      BrindleSet(*clDSSel, "CNTRCTTP_NAME", DspCntrctTpName(q.FieldValue(QStringLiteral("CNTRCTTP_ID"))));
      clDSSel->Post();
      // The size is taken before the insertion, so the first record gets number 0 and the number
      // equals its position in the dataset. This relies on every statement row bringing a new key.
      recs.emplace(keyOf(q), int(recs.size()));
    }
    q.Close();
    frmIndic->StepIt();
    // Distinct patient and diagnosis pairs of character 2, then 3.
    for (int ch : {2, 3}) {
      // Patient and diagnosis are joined to one text so that the pair can be counted. Patient 12
      // with I10 in two visits gives one, and with I10 and E11 gives two. The diagnosis join may
      // repeat services but cannot change the set of distinct pairs.
      SqlText = groupSql(QStringLiteral("COUNT(DISTINCT (CAST(PrsSl.PRS_CD AS VARCHAR(10)) || VisDS.DSUN_CD)) AS DS_CNT"),
                         QStringLiteral(" INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID)"),
                         QStringLiteral(" AND (VisDS.DSCH_CD = :DSCH_CD)"));
      prsSlDspUslOpen(q, SqlText, ch);
      // The counts are first collected by record number, so that the dataset is walked once per
      // pass instead of being searched for each statement row.
      std::map<int, QVariant> found;
      for (; !q.Eof(); q.Next()) {
        const auto it = recs.find(keyOf(q));
        if (it != recs.end()) found[it->second] = q.FieldValue(QStringLiteral("DS_CNT"));
      }
      q.Close();
      int n = 0;
      // The counter n has to follow the order in which the records were appended, because it is
      // compared with the numbers in recs. It is raised in the loop header, so the continue below
      // does not lose a step.
      for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next(), ++n) {
        const auto it = found.find(n);
        if (it == found.end()) continue;
        clDSSel->Edit();
        BrindleSet(*clDSSel, ch == 2 ? "DS_CHAR_2_CNT" : "DS_CHAR_3_CNT", it->second);
        clDSSel->Post();
      }
      frmIndic->StepIt();
    }
    // The sort order is set only now. An index active during the passes above would change the
    // walking order, and the counts would land in the wrong records.
    clDSSel->SetIndexFieldNames(QStringLiteral("MDEXMTP_ID;CNTRCTTP_ID;USL_CD_JOIN;MDSPC_CD_V021"));
    clDSSel->First();
    // The dataset stays owned by the report object; the caller gets a plain pointer and must not
    // delete it.
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlDspUsl::GetRepTitle(QString& title) {
  title = QStringLiteral("Ведомость учета врачебных консультаций и лабораторных исследований за период: %1 - %2")
              .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepPrsSlDspUsl::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Вид договора: %1;\rВид обследования: %2;\rУсловия труда: %3")
              .arg(RepFilterDescr(*AppProcObj, 2, IsPrmCntrctTpChecked, CntrctTpIdSet),
                   RepFilterDescr(*AppProcObj, 21, IsPrmMdExmTpChecked, MdExmTpIdSet),
                   prsSlDspUslWorkEnv(IsWorkEnvExists));
}

// ------------------------------------------------------ diseases by age and sex

TRepPrsSlDspDSAgeSex::TRepPrsSlDspDSAgeSex(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg,
                                           const QDate& dtEnd, bool isPrmCntrctTpChecked, const QString& cntrctTpIdSet,
                                           bool isPrmMdExmTpChecked, const QString& mdExmTpIdSet, bool isWorkEnvExists,
                                           bool isPrmRgnTpChecked, const QString& rgnTpIdSet,
                                           bool prmOssidAccTpSetChecked, const QString& ossidAccTpIdSet)
    : TRepPrsSlDspBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), IsPrmCntrctTpChecked(isPrmCntrctTpChecked),
      IsPrmMdExmTpChecked(isPrmMdExmTpChecked), IsWorkEnvExists(isWorkEnvExists), IsPrmRgnTpChecked(isPrmRgnTpChecked),
      PrmOssidAccTpSetChecked(prmOssidAccTpSetChecked), CntrctTpIdSet(cntrctTpIdSet), MdExmTpIdSet(mdExmTpIdSet),
      RgnTpIdSet(rgnTpIdSet), OssidAccTpIdSet(ossidAccTpIdSet) {}

// Gives band 0 for 18 to 39, band 1 for 40 to 64 and band 2 from 65 on. The result is -1 for
// younger patients and for an age that cannot be computed, and callers must test for it before
// they use the band as an index.
int TRepPrsSlDspDSAgeSex::AgeBand(TBirthDate birth, const QDate& created) {
  const std::optional<int> full = FullYears(birth, created);
  if (!full) return -1;
  int age = *full;
  // Somebody aged 17 is judged by the age reached at the end of the year of creation. Born in
  // October and 17 in March, the patient is 18 by then and falls in band 0; born in February, the
  // patient is still 17 and stays out. Other ages are not moved, so 39 remains in band 0 even if
  // 40 is reached that year.
  if (age == 17) age = FullYears(birth, QDate(created.year(), 12, 31)).value_or(age);
  if (age >= 65) return 2;
  if (age >= 40) return 1;
  if (age >= 18) return 0;
  return -1;
}

// The first statement creates a row per type, contract group and diagnosis. The second brings the
// patients, whose band and sex are worked out here in code and not in SQL. A diagnosis whose
// patients all fall outside the bands still appears, with empty counters.
TDataSet* TRepPrsSlDspDSAgeSex::BuildDataSet() {
  try {
    StartIndic(2);
    DefineSel([](TClientDataSet& ds) {
      for (const TBrindleField& f : std::vector<TBrindleField>{
               {"MDEXMTP_ID", ftSmallint, 0}, {"MDEXMTP_NAME", ftString, 48}, {"CNTRCTTP_ID", ftSmallint, 0},
               {"CNTRCTTP_NAME", ftString, 40}, {"CNTRCT_ID", ftInteger, 0}, {"CNTRCT_DESCR", ftString, 480},
               {"DSUN_CD", ftString, 7}, {"DS_CD_JOIN", ftString, 400}, {"DS_NAME_JOIN", ftString, 400}})
        ds.FieldDefs.Add(QLatin1String(f.Name), f.Type, f.Size);
      // The nine counters are numbered from 4, so element i of Cnt belongs to field CNT_(i + 4).
      for (int i = 4; i <= 12; ++i) ds.FieldDefs.Add(QStringLiteral("CNT_%1").arg(i), ftInteger, 0);
    });
    QString joins;
    const QString cond = RepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END"), DtBeg, DtEnd) +
                         DspFilterCond(IsPrmCntrctTpChecked, CntrctTpIdSet, IsPrmMdExmTpChecked, MdExmTpIdSet,
                                       IsWorkEnvExists) +
                         DspAccTpCond(PrmOssidAccTpSetChecked, OssidAccTpIdSet) +
                         DspRgnTpCond(IsPrmRgnTpChecked, RgnTpIdSet, joins);
    // Cases with an examination type and visit-service diagnoses.
    const auto from = [&](const QString& more) {
      // The text in more is placed before the filter joins. Contract and annex are outer joins, so
      // a case without a contract is kept under a null kind and a null contract. The diagnosis
      // must exist in DIAGNS for both statements, which gives them the same set of codes.
      return QStringLiteral(" FROM PERSSLUCH PrsSl INNER JOIN PERSSLUCHMDEXMTP PrsSlMdExmTp ON (PrsSlMdExmTp.PRSSL_ID = "
                            "PrsSl.PRSSL_ID) INNER JOIN MEDEXMTP MdExmTp ON (MdExmTp.MDEXMTP_ID = "
                            "PrsSlMdExmTp.MDEXMTP_ID) LEFT OUTER JOIN GET_PRSSL_CNTRCT(PrsSl.PRSSL_ID) PrsSlCntrct ON "
                            "(PrsSlCntrct.PRSSL_ID_OUT = PrsSl.PRSSL_ID) LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON "
                            "(CntrctAnnx.CNTRCTANNX_ID = PrsSlCntrct.CNTRCTANNX_ID) LEFT OUTER JOIN CONTRACT Cntrct ON "
                            "(Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = "
                            "PrsSl.PRSSL_ID) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) INNER JOIN "
                            "DIAGNS Ds ON (Ds.DSUN_CD = VisDS.DSUN_CD)%1%2 WHERE %3")
          .arg(more, joins, cond);
    };
    const auto keyOf = [](TDataSet& q) {
      // As with the rows, contracts of kind 3 are not told apart: their contract part is the text
      // of a null.
      const QVariant kind = q.FieldValue(QStringLiteral("CNTRCTTP_ID"));
      const bool priv = !VarIsClear(kind) && kind.toInt() == 3;
      return std::vector<QString>{DspKeyText(q.FieldValue(QStringLiteral("MDEXMTP_ID"))), DspKeyText(kind),
                                  priv ? DspKeyText(QVariant()) : DspKeyText(q.FieldValue(QStringLiteral("CNTRCT_ID"))),
                                  VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))).trimmed()};
    };
    // Cnt holds three groups of three bands: elements 0 to 2 for men, 3 to 5 for the other
    // patients and 6 to 8 for both together.
    struct TAgeSexRow {
      std::vector<QVariant> Values;
      std::array<int, 9> Cnt{};
    };
    std::map<std::vector<QString>, TAgeSexRow> rows;
    TIBQuery& q = *DtMdQry->IBqryRead1();
    SqlText = QStringLiteral("SELECT DISTINCT Ds.DSUN_CD, Ds.DS_CD_JOIN, Ds.DS_NAME_JOIN, PrsSlMdExmTp.MDEXMTP_ID, "
                             "MdExmTp.MDEXMTP_NAME, Cntrct.CNTRCTTP_ID, %1, Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB_REG, "
                             "Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, J.JOB_NAME")
                  .arg(DspCntrctTpSqlName) +
              from(QStringLiteral(" LEFT OUTER JOIN JOB J ON (J.JOB_ID = Cntrct.JOB_ID)"));
    prsSlDspUslOpen(q, SqlText);
    for (; !q.Eof(); q.Next()) {
      const std::vector<QString> key = keyOf(q);
      // Contracts of kind 3 that differ only in number or dates produce the same key again, and
      // the row of the first one is kept.
      if (rows.count(key)) continue;
      QVariant cntrct;
      QString descr;
      DspCntrctGroup(q, QStringLiteral("JOB_NAME"), cntrct, descr);
      // The values follow the order of kFields below. The type name is cut to 48 characters
      // because its field is defined with that size.
      rows[key].Values = {q.FieldValue(QStringLiteral("MDEXMTP_ID")),
                          VarToStr(q.FieldValue(QStringLiteral("MDEXMTP_NAME"))).left(48),
                          q.FieldValue(QStringLiteral("CNTRCTTP_ID")), q.FieldValue(QStringLiteral("CNTRCTTP_NAME")),
                          cntrct, descr, q.FieldValue(QStringLiteral("DSUN_CD")),
                          q.FieldValue(QStringLiteral("DS_CD_JOIN")), q.FieldValue(QStringLiteral("DS_NAME_JOIN"))};
    }
    q.Close();
    // The case key is not selected, so a diagnosis recorded in several services of one case comes
    // once. Cases created at different moments remain separate, and a patient with two of them
    // counts twice.
    SqlText = QStringLiteral("SELECT DISTINCT PrsSl.PRS_CD, VisDS.DSUN_CD, PrsSlMdExmTp.MDEXMTP_ID, "
                             "PrsSl.PRSSL_DT_CREATE, Cntrct.CNTRCTTP_ID, Cntrct.CNTRCT_ID, GetPrsHist.PRS_SEX, "
                             "Prs.PRS_DT_BITH") +
              from(QStringLiteral(" INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN "
                                  "GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG) GetPrsHist ON "
                                  "(GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD)"));
    prsSlDspUslOpen(q, SqlText);
    for (; !q.Eof(); q.Next()) {
      const auto it = rows.find(keyOf(q));
      if (it == rows.end()) continue;
      const QVariant bith = q.FieldValue(QStringLiteral("PRS_DT_BITH"));
      const QVariant created = q.FieldValue(QStringLiteral("PRSSL_DT_CREATE"));
      // Without a birth date or a creation date there is no age and thus no band, so the patient
      // is left out of the joint counters as well.
      if (VarIsClear(bith) || VarIsClear(created)) continue;
      const int band = AgeBand(TBirthDate(bith.toDate()), created.toDateTime().date());
      if (band < 0) continue;
      // Any other value, an empty one included, goes to the second group of three.
      const bool man = VarToStr(q.FieldValue(QStringLiteral("PRS_SEX"))).trimmed() == u"М";
      // A man of 70 has band 2 and raises element 2, which is CNT_6. Another patient of 45 has
      // band 1 and raises element 3 + 1 = 4, which is CNT_8.
      ++it->second.Cnt[size_t((man ? 0 : 3) + band)];
      // The joint counter is raised for the same patient, so each element from 6 on equals the sum
      // of the two elements three and six places before it. The patient of 45 adds to element 7,
      // which is CNT_11.
      ++it->second.Cnt[size_t(6 + band)];
    }
    q.Close();
    frmIndic->StepIt();
    static const char* const kFields[] = {"MDEXMTP_ID", "MDEXMTP_NAME", "CNTRCTTP_ID", "CNTRCTTP_NAME", "CNTRCT_ID",
                                          "CNTRCT_DESCR", "DSUN_CD",    "DS_CD_JOIN",  "DS_NAME_JOIN"};
    for (const auto& [key, row] : rows) {
      clDSSel->Append();
      for (size_t i = 0; i < row.Values.size(); ++i) BrindleSet(*clDSSel, kFields[i], row.Values[i]);
      // A counter that stayed at zero is written as null, so the report shows an empty cell and no
      // 0.
      for (size_t i = 0; i < 9; ++i)
        clDSSel->FieldByName(QStringLiteral("CNT_%1").arg(i + 4))->SetValue(row.Cnt[i] ? QVariant(row.Cnt[i]) : QVariant());
      clDSSel->Post();
    }
    return SelReady(QStringLiteral("MDEXMTP_ID;CNTRCTTP_ID;CNTRCT_ID;DSUN_CD"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlDspDSAgeSex::GetRepTitle(QString& title) {
  title = QStringLiteral("Заболевания выявленные во время обследования за период: %1 - %2")
              .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepPrsSlDspDSAgeSex::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Вид договора: %1;\rВид обследования: %2;\rУсловия труда: %3;\rВид счета: %4")
              .arg(RepFilterDescr(*AppProcObj, 2, IsPrmCntrctTpChecked, CntrctTpIdSet),
                   RepFilterDescr(*AppProcObj, 21, IsPrmMdExmTpChecked, MdExmTpIdSet),
                   prsSlDspUslWorkEnv(IsWorkEnvExists),
                   RepFilterDescr(*AppProcObj, 34, PrmOssidAccTpSetChecked, OssidAccTpIdSet));
}
