/*
 * Counts form 12 into a dataset whose rows are all laid down before any counting starts. The
 * constructor defines that dataset and appends the rows; CalcDataSet turns the filters into SQL
 * fragments held in one TRun, and CountGroup joins them into the statements of an age group. Every
 * statement goes through Open and the same read query, so a result must be read and closed before
 * the next one is opened. Returned codes reach rows through KeysOf and are found by table number
 * and row key, which relies on the index set in InitDataSet. Failures are caught here and kept as
 * text in ErrText.
 */
#include "RepF12.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "RepBase.h"
#include "RepF12Rows.h"
#include "RetireAge.h"
#include "VantrelTable.h"
#include "VarUtils.h"

namespace {
// Five groups with nine StepIt calls each in CountGroup; a step added or dropped there must change
// this number too.
constexpr int cF12Steps = 45;
const char* const cF12Counters[] = {"CNT_4",  "CNT_5",  "CNT_6",  "CNT_7",  "CNT_8",  "CNT_9", "CNT_10",
                                    "CNT_11", "CNT_12", "CNT_13", "CNT_14", "CNT_15", "CNT_16"};

// The patient table of an age group; none for group 5.
QString F12PatientTable(int group) {
  static const QStringList tables{"1001", "2001", "3002", "4001", ""};
  return tables.value(group - 1);
}

// The age condition of the group at the date expression.
QString F12AgeCond(int group, const QString& dateExpr, std::uint16_t ageMen, std::uint16_t ageWomen) {
  // The caller chooses the date on which the age is taken: the visit date for visits, the last day
  // of the period for dispensary records.
  const QString age = QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, %1)").arg(dateExpr);
  switch (group) {
    case 1: return age + QStringLiteral(" BETWEEN 0 AND 14");
    case 2: return age + QStringLiteral(" BETWEEN 15 AND 17");
    // The groups overlap by design of the conditions: a person in group 4 also meets group 3, and
    // one of age 0 in group 5 also meets group 1. Each group fills its own tables, so nothing is
    // counted twice within a table.
    case 3: return age + QStringLiteral(" >= 18");
    case 4:
      return QStringLiteral("(((%1 >= %2) AND (PrsH.PRS_SEX = 'Ж')) OR ((%1 >= %3) AND (PrsH.PRS_SEX = 'М')))")
          .arg(age)
          .arg(ageWomen)
          .arg(ageMen);
    default: return age + QStringLiteral(" = 0");
  }
}

// The integer set of a comma list that was checked by CsvToIdList.
QSet<int> F12IdSet(const QString& checkedList) {
  // An item that is no number would become 0 here, which is why the list has to be checked first.
  QSet<int> ids;
  for (const QString& item : checkedList.split(QLatin1Char(','), Qt::SkipEmptyParts)) ids.insert(item.trimmed().toInt());
  return ids;
}
}  // namespace

// What one run fixes before its statements: the filters and the dates.
struct TRepF12::TRun {
  int LpuId = -1;
  QDate DtBeg, DtEnd;
  std::int16_t UslGrpCd = -1;
  // VisCond carries the area, visit purpose and payment filters, DspCond only the area filter. The
  // conditions name the aliases PrsU and PrsSl, so a statement that uses them needs the matching
  // joins.
  QString UchJoin, VisCond, DspCond, PayJoin;
  QString FirstList;   // the first-time characters as a checked list, empty for none
  QSet<int> FirstSet;
  QString DtEndExpr;   // CAST('dd.MM.yyyy' AS DATE)
  QString DtEndNextLit;  // the day after the period as a literal
};

TRepF12::TRepF12(TClientDataSet* dataSet, TDtMdObj* dtMdObj) : DataSet(dataSet) {
  DtMdQry = std::make_unique<TDtMdQry>(nullptr, dtMdObj);
  frmIndic = std::make_unique<TfrmIndic>(nullptr, TIndicCancel::Stops);
  frmIndic->SetMaxValue(cF12Steps);
  frmIndic->show();
  // Painted at once, because the counting that follows runs straight through without going back to
  // the event loop.
  frmIndic->repaint();
  // A constructor failure is not thrown; the flag makes CalcDataSet return false while ErrText
  // still holds the reason.
  FRowsReady = InitDataSet();
}

TRepF12::~TRepF12() {
  DtMdQry.reset();
  frmIndic.reset();
}

bool TRepF12::InitDataSet() {
  try {
    TClientDataSet& ds = *DataSet;
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("SECTION_NMB"), ftString, 4);
    ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 8);
    ds.FieldDefs.Add(QStringLiteral("STR_NMB_IND"), ftString, 10);
    ds.FieldDefs.Add(QStringLiteral("DSUN_CD_LST"), ftString, 128);
    ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 255);
    for (const char* name : cF12Counters) ds.FieldDefs.Add(QString::fromLatin1(name), ftInteger);
    ds.CreateDataSet();
    // AddToRow and CountGroup call FindKey with a table number and a row key, in exactly this
    // field order.
    ds.SetIndexFieldNames(QStringLiteral("SECTION_NMB;STR_NMB_IND"));
    ds.SetLogChanges(false);
    for (int group = 1; group <= 5; ++group)
      if (!AddSectionRows(ds, group, ErrText)) return false;
    // These rows get no STR_NMB_IND, so they cannot be reached by row key; SetPatientTotal finds
    // them by the table number alone, which works because each such table has one row.
    for (const QString& table : F12SingleRowTables()) {
      ds.Append();
      ds.FieldByName(QStringLiteral("SECTION_NMB"))->SetValue(table);
      ds.Post();
    }
    return true;
  } catch (const std::exception& e) {
    ErrText = ExceptionMessage(e);
    return false;
  }
}

// The first request for a code scans the row list, later ones read the hash. A code that no row
// holds is stored with an empty list, so it is not scanned again either. The reference points into
// the hash: finish with it before asking for another code, as an insertion may move the entries.
const QStringList& TRepF12::KeysOf(const QString& code) {
  auto it = FKeysOfCode.find(code);
  if (it == FKeysOfCode.end()) {
    GetDgnsRowKeys(code, RowKeys);
    it = FKeysOfCode.insert(code, RowKeys);
  }
  return *it;
}

void TRepF12::AddToRow(const QString& table, const QString& key, const char* field, int n) {
  // Keys come from the rows of all tables, so a key that this table lacks is an ordinary case and
  // is passed over.
  if (!DataSet->FindKey(QVariantList{table, key})) return;
  TField* f = DataSet->FieldByName(QString::fromLatin1(field));
  DataSet->Edit();
  // A counter starts as null and counts as 0: adding 3 and then 2 gives 3 and then 5. A counter
  // that nothing was added to stays null.
  f->SetValue((f->IsNull() ? 0 : f->Value().toInt()) + n);
  DataSet->Post();
}

void TRepF12::AddToCodeRows(const QString& table, const QString& code, const char* field, int n) {
  // One code can lie in several rows and is added to each. With a row "E23" and a row "E23.0", the
  // code "E230" lies in both ranges and counts in both.
  for (const QString& key : KeysOf(code)) AddToRow(table, key, field, n);
}

// Replaces the value instead of adding to it, since the server delivers the complete total in one
// number. An empty table name, as for group 5, does nothing.
void TRepF12::SetPatientTotal(const QString& table, const char* field, int n) {
  if (table.isEmpty() || !DataSet->Locate(QStringLiteral("SECTION_NMB"), table)) return;
  DataSet->Edit();
  DataSet->FieldByName(QString::fromLatin1(field))->SetValue(n);
  DataSet->Post();
}

TIBQuery& TRepF12::Open(const QString& sql) {
  TIBQuery& q = *DtMdQry->IBqryRead1();
  // Noted before the statement is opened, so that a statement that fails is in the list as well.
  SqlTexts << sql;
  q.Close();
  q.SetSQL(sql);
  q.Open();
  return q;
}

// Fixes the filters first and then counts group by group. The row counters are not set back here,
// so a second call on the same object would add to the values of the first.
bool TRepF12::CalcDataSet(int lpuId, bool prmUchSetChecked, const QDate& dtBeg, const QDate& dtEnd,
                          const QString& uchCdSet, std::int16_t uslGrpCd, bool prmVisGlSetChecked,
                          const QString& visGlIdSet, bool isPrmTpPayChecked, const QString& tppIdSet,
                          const QString& dschCdFirstSet) {
  if (!FRowsReady) return false;  // ErrText holds why the rows are missing
  try {
    TRun run;
    run.LpuId = lpuId;
    run.DtBeg = dtBeg;
    run.DtEnd = dtEnd;
    run.UslGrpCd = uslGrpCd;
    // The ages follow the year in which the period ends. An invalid date has the year 0, and the
    // lower bound keeps a negative year from wrapping round in the unsigned type.
    GetRetireAgeByYear(std::uint16_t(qMax(0, dtEnd.year())), RetireAgeMen, RetireAgeWomen);
    // The lists are checked before any statement runs.
    const QString dtEndLit = RepDateLiteral(dtEnd);
    run.DtEndExpr = QStringLiteral("CAST(%1 AS DATE)").arg(dtEndLit);
    // Visit times may lie within a day, so the end is tested as "before the next day": for a
    // period up to 31.03.2024 the limit is 01.04.2024, and a visit on 31.03 at 14:00 still belongs
    // to it.
    run.DtEndNextLit = RepDateLiteral(dtEnd.addDays(1));
    const QString uchCond = RepIdListCond(QStringLiteral(" AND (PrsU.UCH_CD + 0 IN (%1))"), prmUchSetChecked, uchCdSet);
    if (!uchCond.isEmpty()) {
      // The join is an outer one, but the conditions on PrsU stand in the WHERE part, so a patient
      // without a matching area record drops out as soon as this filter is used.
      run.UchJoin = QStringLiteral(" LEFT OUTER JOIN PERSUCH PrsU ON (PrsU.PRS_CD = Prs.PRS_CD)");
      const QString beg = QStringLiteral(" AND (PrsU.PRSUCH_DT_BEG <= %1)").arg(dtEndLit);
      // The two conditions differ only on the last day. For a period up to 31.12, an area record
      // ending on 31.12 still holds for visits (>=) but no longer for dispensary records (>).
      run.VisCond = beg + uchCond +
                    QStringLiteral(" AND ((PrsU.PRSUCH_DT_END IS NULL) OR (PrsU.PRSUCH_DT_END >= %1))").arg(dtEndLit);
      run.DspCond = beg + uchCond +
                    QStringLiteral(" AND ((PrsU.PRSUCH_DT_END IS NULL) OR (PrsU.PRSUCH_DT_END > %1))").arg(dtEndLit);
    }
    run.VisCond += RepIdListCond(QStringLiteral(" AND (VisMed.VISGL_CD IN (%1))"), prmVisGlSetChecked, visGlIdSet);
    const QString payCond = RepIdListCond(QStringLiteral(" AND ((VisUsl.TPP_CD IN (%1)) OR (PrsSl.TPP_CD IN (%1)))"),
                                          isPrmTpPayChecked, tppIdSet);
    // The payment condition also looks at PrsSl, so its join is added only together with the
    // condition.
    if (!payCond.isEmpty()) {
      run.PayJoin = QStringLiteral(" LEFT OUTER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = VisUsl.PRSSL_ID)");
      run.VisCond += payCond;
    }
    // An empty setting is allowed and leaves both the list and the set empty: nothing is then
    // counted as first-time.
    if (!dschCdFirstSet.trimmed().isEmpty()) {
      run.FirstList = CsvToIdList(dschCdFirstSet);
      run.FirstSet = F12IdSet(run.FirstList);
    }
    FKeysOfCode.clear();
    SqlTexts.clear();
    for (int group = 1; group <= 5; ++group) CountGroup(run, group);
    return true;
  } catch (const std::exception& e) {
    // An exception can leave the shared query open and a row in edit; both are ended here. The
    // counting only edits existing rows, so no insert state has to be handled.
    if (DtMdQry->IBqryRead1()->Active()) DtMdQry->IBqryRead1()->Close();
    if (DataSet->State() == dsEdit) DataSet->Cancel();
    ErrText = ExceptionMessage(e);
    return false;
  }
}

bool TRepF12::Build(int lpuId, bool prmUchSetChecked, const QDate& dtBeg, const QDate& dtEnd, const QString& uchCdSet,
                    std::int16_t uslGrpCd, bool prmVisGlSetChecked, const QString& visGlIdSet, bool isPrmTpPayChecked,
                    const QString& tppIdSet, const QString& dschCdFirstSet) {
  const bool ok = CalcDataSet(lpuId, prmUchSetChecked, dtBeg, dtEnd, uchCdSet, uslGrpCd, prmVisGlSetChecked, visGlIdSet,
                              isPrmTpPayChecked, tppIdSet, dschCdFirstSet);
  // Reached after a failure too, because CalcDataSet reports errors by its result and does not
  // throw them on.
  frmIndic->close();
  return ok;
}

// Puts the joins and conditions of the group together once and reuses them: disSel for disease
// visits, endSel for observations open at the end, zSel for visits with Z codes. Row counters are
// summed from grouped results, patient totals are asked for separately.
void TRepF12::CountGroup(TRun& run, int group) {
  const QString disTable = F12DisTable(group), zTable = F12ZTable(group), prsTable = F12PatientTable(group);
  const QString ageVis = F12AgeCond(group, QStringLiteral("VisMed.VIS_DT"), RetireAgeMen, RetireAgeWomen);
  const QString ageEnd = F12AgeCond(group, run.DtEndExpr, RetireAgeMen, RetireAgeWomen);
  const QString period = RepPeriodCond(QStringLiteral("VisMed.VIS_DT"), run.DtBeg, run.DtEnd);
  // The sex comes from the history record valid today, not from the one valid at the visit. The
  // marker takes the column that holds the patient, so visits and dispensary records share this
  // text.
  const QString patient = QStringLiteral(
      " INNER JOIN PERSON Prs ON (Prs.PRS_CD = %1) "
      "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) PrsH ON (PrsH.PRS_ID_OUT = Prs.PRS_CD)");
  // Visits of the period with services of the out-patient group.
  const QString visFrom =
      QStringLiteral("FROM VISITMED VisMed") + patient.arg(QStringLiteral("VisMed.PRS_CD")) +
      QStringLiteral(" INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD)");
  // Adding 0 to USLGRP_CD turns it into an expression, which keeps the server from using a plain
  // index on that column; the result of the comparison is the same.
  const QString visTail = QStringLiteral(
                              " INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
                              "INNER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) WHERE (VisMed.LPU_ID = %1) AND %2 AND "
                              "(U.USLGRP_CD + 0 = %3) AND ")
                              .arg(run.LpuId)
                              .arg(period)
                              .arg(run.UslGrpCd);
  // Codes compare as text: "U071" is below 'U079999' and is taken, while "U090" and every Z code
  // lie above it. The optional joins come after visFrom because they refer to its aliases.
  const QString disSel = visFrom + run.PayJoin + run.UchJoin + visTail +
                         QStringLiteral("(VisDS.DSCH_CD IS NOT NULL) AND (VisDS.DSUN_CD BETWEEN 'A00' AND 'U079999') "
                                        "AND (%1)%2")
                             .arg(ageVis, run.VisCond);
  // Dispensary records with their beginning diagnosis and visit.
  const QString dspFrom = QStringLiteral("FROM PERSDISP PrsD") + patient.arg(QStringLiteral("PrsD.PRS_CD")) +
                          QStringLiteral(" INNER JOIN VISITDS VisDS ON (VisDS.VISDS_ID = PrsD.VISDS_ID_BEG) "
                                         "INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDS.VISUSL_ID) "
                                         "INNER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD)");
  // Dispensary statements use the age at the end of the period, so a patient is placed in a group
  // by that day even when the observation began at a younger age.
  const QString dspCode = QStringLiteral(" AND (VisDS.DSUN_CD BETWEEN 'A00' AND 'U079999') AND (%1)%2")
                              .arg(ageEnd, run.DspCond);
  // An observation is open at the end when it began before the next day and has no closing visit,
  // or one from the next day on. For a period up to 31.03.2024, one closed on 31.03 is left out
  // and one closed on 01.04 is counted.
  const QString endSel =
      dspFrom + QStringLiteral(" LEFT OUTER JOIN VISITMED VisMedE ON (VisMedE.VISMD_CD = PrsD.VISMD_ID_END)") +
      run.UchJoin +
      QStringLiteral(" WHERE (VisMed.LPU_ID = %1) AND (VisMed.VIS_DT < %2) AND ((VisMedE.VISMD_CD IS NULL) OR "
                     "(VisMedE.VIS_DT >= %2))")
          .arg(run.LpuId)
          .arg(run.DtEndNextLit) +
      dspCode;

  // 1. Diagnosis records of visits, one per patient and visit day.
  {
    TIBQuery& q = Open(QStringLiteral("SELECT DISTINCT VisDS.DSUN_CD, VisDS.DSCH_CD, PrsH.PRS_SEX, Prs.PRS_DT_BITH, "
                                      "VisMed.PRS_CD, CAST(VisMed.VIS_DT AS DATE) AS VIS_DT ") +
                       disSel);
    // DISTINCT also covers the code and the character: the same code twice on one day is one
    // record, but two different characters for it are two.
    for (q.First(); !q.Eof(); q.Next()) {
      const QString code = VarToStr(q.FieldValue(QStringLiteral("DSUN_CD")));
      const int dsch = q.FieldValue(QStringLiteral("DSCH_CD")).toInt();
      const QDate birth = q.FieldValue(QStringLiteral("PRS_DT_BITH")).toDate();
      const QDate visDt = q.FieldValue(QStringLiteral("VIS_DT")).toDate();
      const bool male = VarToStr(q.FieldValue(QStringLiteral("PRS_SEX"))) == u"М";
      for (const QString& key : KeysOf(code)) {
        if (!DataSet->FindKey(QVariantList{disTable, key})) continue;
        // Unlike AddToRow this expects the row to be found and in edit already, so all counters of
        // a record are written with one Edit and one Post.
        const auto add = [this](const char* field) {
          TField* f = DataSet->FieldByName(QString::fromLatin1(field));
          f->SetValue((f->IsNull() ? 0 : f->Value().toInt()) + 1);
        };
        DataSet->Edit();
        add("CNT_4");
        if (run.FirstSet.contains(dsch)) add("CNT_9");
        if (const std::optional<int> years = FullYears(TBirthDate(birth), visDt); group == 1 && years) {
          const int age = *years;
          // Age 4 goes to CNT_5, ages 5 to 9 to CNT_6, and from 10 on the record is counted in
          // CNT_4 alone.
          if (age < 5)
            add("CNT_5");
          else if (age <= 9)
            add("CNT_6");
        }
        if (group == 2 && male) add("CNT_7");
        // Day 29 after birth is the last one counted: born on 01.03, a visit on 30.03 counts and
        // one on 31.03 does not. The validity check matters because daysTo returns 0 for an
        // invalid date, which would pass the limit.
        if (group == 5 && birth.isValid() && birth.daysTo(visDt) <= 29) add("CNT_5");
        DataSet->Post();
      }
    }
    q.Close();
    frmIndic->StepIt();
  }
  // 2. Taken under dispensary observation in the period.
  {
    TIBQuery& q = Open(QStringLiteral("SELECT VisDS.DSUN_CD, PrsH.PRS_SEX, VisDS.DSCH_CD, COUNT(DISTINCT PrsD.PRS_CD) "
                                      "AS PRS_CNT ") +
                       dspFrom + run.UchJoin +
                       QStringLiteral(" WHERE (VisMed.LPU_ID = %1) AND %2")
                           .arg(run.LpuId)
                           .arg(period) +
                       dspCode + QStringLiteral(" GROUP BY 1, 2, 3"));
    // Patients are distinct only within one code, sex and character. The sums therefore count a
    // patient once for each such combination that falls into the row.
    for (q.First(); !q.Eof(); q.Next()) {
      const QString code = VarToStr(q.FieldValue(QStringLiteral("DSUN_CD")));
      const int n = q.FieldValue(QStringLiteral("PRS_CNT")).toInt();
      AddToCodeRows(disTable, code, "CNT_8", n);
      // A null character would read as 0 and could match a 0 in the set, so null is ruled out
      // first.
      if (!VarIsNull(q.FieldValue(QStringLiteral("DSCH_CD"))) &&
          run.FirstSet.contains(q.FieldValue(QStringLiteral("DSCH_CD")).toInt()))
        AddToCodeRows(disTable, code, "CNT_10", n);
    }
    q.Close();
    frmIndic->StepIt();
  }
  // 3. Under dispensary observation at the end of the period.
  {
    TIBQuery& q = Open(QStringLiteral("SELECT VisDS.DSUN_CD, PrsH.PRS_SEX, COUNT(DISTINCT PrsD.PRS_CD) AS PRS_CNT ") +
                       endSel + QStringLiteral(" GROUP BY 1, 2"));
    for (q.First(); !q.Eof(); q.Next()) {
      const QString code = VarToStr(q.FieldValue(QStringLiteral("DSUN_CD")));
      const int n = q.FieldValue(QStringLiteral("PRS_CNT")).toInt();
      AddToCodeRows(disTable, code, "CNT_15", n);
      // The sex is a grouping column for this split. For group 2, results of 3 for "М" and 2 for
      // "Ж" under one code add 5 to CNT_15 and 3 to CNT_16.
      if (group == 2 && VarToStr(q.FieldValue(QStringLiteral("PRS_SEX"))) == u"М")
        AddToCodeRows(disTable, code, "CNT_16", n);
    }
    q.Close();
    frmIndic->StepIt();
  }
  // 4. Removed from dispensary observation in the period.
  {
    // The closing visit decides here: its institution and its date are tested, and the inner join
    // leaves out observations that have none.
    TIBQuery& q = Open(
        QStringLiteral("SELECT VisDS.DSUN_CD, PrsH.PRS_SEX, COUNT(DISTINCT PrsD.PRS_CD) AS PRS_CNT ") + dspFrom +
        QStringLiteral(" INNER JOIN VISITMED VisMedE ON (VisMedE.VISMD_CD = PrsD.VISMD_ID_END)") + run.UchJoin +
        QStringLiteral(" WHERE (VisMedE.LPU_ID = %1) AND %2")
            .arg(run.LpuId)
            .arg(RepPeriodCond(QStringLiteral("VisMedE.VIS_DT"), run.DtBeg, run.DtEnd)) +
        dspCode + QStringLiteral(" GROUP BY 1, 2"));
    for (q.First(); !q.Eof(); q.Next())
      AddToCodeRows(disTable, VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))), "CNT_14",
                    q.FieldValue(QStringLiteral("PRS_CNT")).toInt());
    q.Close();
    frmIndic->StepIt();
  }
  // 5. and 6. Visits with a factor code, and the repeat visits.
  const QString zSel = visFrom + QStringLiteral(" LEFT OUTER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = VisUsl.PRSSL_ID)") +
                       run.UchJoin + visTail +
                       QStringLiteral("(VisDS.DSUN_CD BETWEEN 'Z00' AND 'Z999999') AND (%1)%2").arg(ageVis, run.VisCond);
  {
    // Visits count by patient and day: two of one day are one.
    TIBQuery& q = Open(QStringLiteral("SELECT VisDS.DSUN_CD, COUNT(DISTINCT CAST(VisMed.PRS_CD AS CHAR(10)) || "
                                      "CAST(CAST(VisMed.VIS_DT AS DATE) AS CHAR(10))) AS VIS_CNT ") +
                       zSel + QStringLiteral(" GROUP BY 1"));
    // The patient number is cast to a fixed ten characters before the day is appended, so number
    // and date cannot run into each other in the distinct text.
    for (q.First(); !q.Eof(); q.Next())
      AddToCodeRows(zTable, VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))), "CNT_4",
                    q.FieldValue(QStringLiteral("VIS_CNT")).toInt());
    q.Close();
    frmIndic->StepIt();
  }
  {
    TIBQuery& q = Open(QStringLiteral("SELECT VisDS.DSUN_CD, VisMed.PRS_CD, COUNT(DISTINCT CAST(VisMed.VIS_DT AS DATE)) "
                                      "AS VIS_CNT ") +
                       zSel + QStringLiteral(" GROUP BY 1, 2 HAVING COUNT(DISTINCT CAST(VisMed.VIS_DT AS DATE)) > 1"));
    // Each result row is one patient with one code seen on more than one day, and all of the days
    // are added: three days add 3, a single day adds nothing.
    for (q.First(); !q.Eof(); q.Next())
      AddToCodeRows(zTable, VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))), "CNT_5",
                    q.FieldValue(QStringLiteral("VIS_CNT")).toInt());
    q.Close();
    frmIndic->StepIt();
  }
  // 7. to 9. The patient totals (group 5 has no table of them).
  const auto count = [this](const QString& sql) {
    TIBQuery& q = Open(sql);
    // The number has to be read before Close, and the query closed before the next statement needs
    // it.
    const int n = q.IsEmpty() ? 0 : q.Field(0)->Value().toInt();
    q.Close();
    return n;
  };
  // Distinct over all codes, so this is not the sum of the rows: a patient with two diagnoses adds
  // to two codes there but is 1 here.
  if (!prsTable.isEmpty()) SetPatientTotal(prsTable, "CNT_4", count(QStringLiteral("SELECT COUNT(DISTINCT VisMed.PRS_CD) ") + disSel));
  // Stepped for group 5 as well, although it runs no statement, so that the window reaches its
  // maximum.
  frmIndic->StepIt();
  if (!prsTable.isEmpty()) {
    // An empty list would give "IN ()", which is not valid SQL, so the total is set to 0 without
    // asking the server.
    const int n = run.FirstList.isEmpty()
                      ? 0
                      : count(QStringLiteral("SELECT COUNT(DISTINCT VisMed.PRS_CD) ") + disSel +
                              QStringLiteral(" AND (VisDS.DSCH_CD IN (%1))").arg(run.FirstList));
    SetPatientTotal(prsTable, "CNT_5", n);
  }
  frmIndic->StepIt();
  if (!prsTable.isEmpty()) SetPatientTotal(prsTable, "CNT_6", count(QStringLiteral("SELECT COUNT(DISTINCT PrsD.PRS_CD) ") + endSel));
  frmIndic->StepIt();
}
