/*
 * Counts sick-leave certificates into the fixed rows of a form, with one query for each ordinary
 * row and none for the sum rows. The constructor loads the rows from a resource into the dataset,
 * indexed by row number; BuildDataSet then walks them once in that order. Each row's diagnosis
 * codes, causes and sex become the conditions of its query, and the result is added up in a
 * TF16VNCounts. Class rows also feed two running sums, one for each sex, which the sum rows copy
 * when the walk reaches them, so the order of the rows decides what a sum contains.
 */
#include "RepF16VN.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DTools2Date.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepBase.h"
#include "VantrelRowFile.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <QSet>
#include <array>
#include <cmath>

namespace {
// The disease and injury causes of a certificate.
const char* const cF16VNDiseaseCauses = "01, 02, 04, 06, 07, 10, 11, 12, 13, 14, 15";
// The age columns 15-19 ... 55-59, then 60 and over.
const char* const cF16VNAgeFields[] = {"CNT_15_19", "CNT_20_24", "CNT_25_29", "CNT_30_34", "CNT_35_39",
                                       "CNT_40_44", "CNT_45_49", "CNT_50_54", "CNT_55_59", "CNT_60_"};
// Taken from the field list, so the count array and the dataset columns always have the same
// length.
constexpr int cF16VNAgeCols = int(std::size(cF16VNAgeFields));

// One line of the resource. Codes and Causes become query conditions; ClassRow marks the rows that
// feed the running sums.
struct TF16VNRow {
  QString StrNmb, Sex, Codes, Causes, Name;
  bool ClassRow;
};

const QList<TF16VNRow>& F16VNRows() {
  static const QList<TF16VNRow> rows = [] {
    QList<TF16VNRow> out;
    for (const QStringList& f :
         VantrelReadRowFile(QStringLiteral(":/stdreports/F16VNRows.txt"), 6, QStringLiteral("16-ВН"))) {
      // The mark "D" in the file stands for the whole list of disease causes; other text is used
      // as written, and empty text means no condition on the cause.
      const QString causes = f[3] == u"D" ? QString::fromLatin1(cF16VNDiseaseCauses) : f[3];
      out.push_back({f[0], f[1], f[2], causes, f[4], f[5] == u"1"});
    }
    return out;
  }();
  return rows;
}

// The numbers of the class rows, gathered once so that IsSumRow need not search the row list for
// each row.
const QSet<QString>& F16VNClassRows() {
  static const QSet<QString> rows = [] {
    QSet<QString> out;
    for (const TF16VNRow& r : F16VNRows())
      if (r.ClassRow) out.insert(r.StrNmb);
    return out;
  }();
  return rows;
}

// The counts of one row, or of the running sums of one sex.
struct TF16VNCounts {
  int Days = 0;
  int Certs = 0;
  std::array<int, cF16VNAgeCols> Ages{};
  void Add(const TF16VNCounts& o) {
    Days += o.Days;
    Certs += o.Certs;
    for (int i = 0; i < cF16VNAgeCols; ++i) Ages[size_t(i)] += o.Ages[size_t(i)];
  }
};

// The age column of an age in whole years: -1 for none (under 15).
int F16VNAgeColumn(int age) {
  if (age < 15) return -1;
  if (age >= 60) return cF16VNAgeCols - 1;
  // Five-year steps by integer division: 37 gives 22 / 5 = 4, the column CNT_35_39, and 59 gives
  // 8. The oldest need their own branch above, since 65 would give 10, one past the last column.
  return (age - 15) / 5;
}
}  // namespace

TRepF16VN::TRepF16VN(TClientDataSet* dataSet, TIBQuery* query, TIBQuery* queryDet, TIBQuery* querySm, int lpuId,
                     const QDate& dtBeg, const QDate& dtEnd, bool isPrmPodrChecked, const QString& podrIdSet)
    : LPUId(lpuId),
      DtBeg(dtBeg),
      DtEnd(dtEnd),
      PodrIdSet(podrIdSet),
      IBqryTmp(query),
      IBqryTmpDet(queryDet),
      IBqryTmpSm(querySm),
      DataSet(dataSet),
      IsPrmPodrChecked(isPrmPodrChecked) {
  frmIndic = std::make_unique<TfrmIndic>(nullptr);
  frmIndic->show();
  FRowsReady = FillRows();
  // One step for each row, matching the StepIt at the end of each turn in BuildDataSet.
  if (FRowsReady) frmIndic->SetMaxValue(DataSet->RecordCount());
}

TRepF16VN::~TRepF16VN() {
  frmIndic.reset();
  if (IBqryTmp) IBqryTmp->Unprepare();  // closes it too
  if (IBqryTmpDet) IBqryTmpDet->Unprepare();  // closes it too
  if (IBqryTmpSm) IBqryTmpSm->Unprepare();  // closes it too
}

bool TRepF16VN::FillRows() {
  try {
    TClientDataSet& ds = *DataSet;
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 3);
    ds.FieldDefs.Add(QStringLiteral("DSUN_CD_LST"), ftString, 128);
    ds.FieldDefs.Add(QStringLiteral("STR_SEX"), ftString, 1);
    ds.FieldDefs.Add(QStringLiteral("DSBLTY_CD_SET"), ftString, 80);
    ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 255);
    ds.FieldDefs.Add(QStringLiteral("CNT_DAY"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("CNT_SLUCH"), ftInteger);
    for (const char* f : cF16VNAgeFields) ds.FieldDefs.Add(QString::fromLatin1(f), ftInteger);
    ds.IndexDefs.Add(QStringLiteral("STR_NMB"), QStringLiteral("STR_NMB"));
    ds.CreateDataSet();
    // This index gives BuildDataSet its walking order, on which the sum rows depend. The numbers
    // are compared as text, so they need their leading zeros.
    ds.SetIndexFieldNames(QStringLiteral("STR_NMB"));
    ds.SetLogChanges(false);
    for (const TF16VNRow& r : F16VNRows()) {
      ds.Append();
      ds.FieldByName(QStringLiteral("STR_NMB"))->SetValue(r.StrNmb);
      ds.FieldByName(QStringLiteral("DSUN_CD_LST"))->SetValue(r.Codes);
      ds.FieldByName(QStringLiteral("STR_SEX"))->SetValue(r.Sex);
      // Left null rather than set to empty text: BuildDataSet tests for null to decide whether the
      // query gets a cause condition.
      if (!r.Causes.isEmpty()) ds.FieldByName(QStringLiteral("DSBLTY_CD_SET"))->SetValue(r.Causes);
      if (!r.Name.isEmpty()) ds.FieldByName(QStringLiteral("STR_NAME"))->SetValue(r.Name);
      ds.Post();
    }
    ds.First();
    return true;
  } catch (const std::exception& e) {
    if (DataSet->State() == dsInsert) DataSet->Cancel();
    ErrText = ExceptionMessage(e);
    return false;
  }
}

// Despite the name, this is true for the class rows that feed the sums, as marked in the resource,
// and is not the test for the rows that show the sums.
bool TRepF16VN::IsSumRow(const TDataSet& dataSet) const {
  return F16VNClassRows().contains(VarToStr(dataSet.FieldValue(QStringLiteral("STR_NMB"))));
}

bool TRepF16VN::BuildDataSet() {
  StatementsRun = 0;
  if (!FRowsReady) return false;
  try {
    ErrText.clear();
    // No list at all means every department, as the description says.
    const QString podrIds = PodrIdSet.trimmed().isEmpty() ? QStringLiteral("-1") : PodrIdSet;
    const QString podrCond =
        RepIdListCond(QStringLiteral(" AND (HspSh.PODR_ID_END IN (%1))"), IsPrmPodrChecked, podrIds);
    // Never reset during the walk. If the men's class rows before 093 hold 40 certificates and
    // those between 093 and 102 hold 5 more, row 093 shows 40 and row 102 shows 45.
    TF16VNCounts sumMen, sumWomen;
    TClientDataSet& ds = *DataSet;
    TIBQuery& q = *IBqryTmp;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const QString nmb = VarToStr(ds.FieldValue(QStringLiteral("STR_NMB")));
      const QString sex = VarToStr(ds.FieldValue(QStringLiteral("STR_SEX")));
      const bool menSum = nmb == u"093" || nmb == u"102";
      const bool womenSum = nmb == u"094" || nmb == u"103";
      TF16VNCounts row;
      if (!menSum && !womenSum) {
        // The condition is appended directly to the finished WHERE clause, so it has to bring its
        // own leading AND, as the cause and department conditions do.
        QString cond;
        DgnsCdLstToSqlCond(QStringLiteral("HspSh.DSUN_CD_END"), VarToStr(ds.FieldValue(QStringLiteral("DSUN_CD_LST"))),
                           cond);
        const QVariant causes = ds.FieldValue(QStringLiteral("DSBLTY_CD_SET"));
        if (!causes.isNull())
          cond += QStringLiteral(" AND (HspSh.HSPSH_CD_CAUSE_DSBLTY IN (%1))").arg(CsvToQuotedList(VarToStr(causes)));
        q.Close();
        // Codes, causes and departments are part of the text, so the statement is set anew for
        // each row. The test on PRS_SEX also drops patients without a history record, despite the
        // outer join.
        q.SetSQL(QStringLiteral(
                     "SELECT DISTINCT HspSh.HSPSH_ID, HspSh.HSPSHSL_DT_BEG, HspSh.HSPSHSL_DT_END, Prs.PRS_DT_BITH "
                     "FROM HOSPSHEET HspSh INNER JOIN PERSON Prs ON (Prs.PRS_CD = HspSh.PRS_ID) "
                     "LEFT OUTER JOIN GET_PERSHIST(HspSh.PRS_ID, CURRENT_DATE) GetPrsHist ON "
                     "(GetPrsHist.PRS_ID_OUT = HspSh.PRS_ID) WHERE (HspSh.LPU_ID_END = :LPU_ID) AND "
                     "(HspSh.HSPSHSL_DT_END BETWEEN :DT_BEG AND :DT_END) AND (HspSh.HSPSH_ID_PAR IS NULL) AND "
                     "(GetPrsHist.PRS_SEX = :PRS_SEX)") +
                 cond + podrCond);
        q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LPUId);
        q.ParamByName(QStringLiteral("DT_BEG")).SetAsDate(DtBeg);
        q.ParamByName(QStringLiteral("DT_END")).SetAsDate(DtEnd);
        q.ParamByName(QStringLiteral("PRS_SEX")).SetAsString(sex);
        q.Open();
        ++StatementsRun;
        for (; !q.Eof(); q.Next()) {
          const QDate beg = q.FieldValue(QStringLiteral("HSPSHSL_DT_BEG")).toDate();
          const QDate end = q.FieldValue(QStringLiteral("HSPSHSL_DT_END")).toDate();
          const QDate birth = q.FieldValue(QStringLiteral("PRS_DT_BITH")).toDate();
          ++row.Certs;
          // No begin date: the certificate counts, without days or age.
          if (!beg.isValid()) continue;
          // Both end days count: from the 1st to the 10th is 9 + 1 = 10 days. The whole length is
          // taken, including days before the period began.
          row.Days += int(beg.daysTo(end)) + 1;
          // Without an age, or under 15: no age column.
          const std::optional<int> age = FullYears(TBirthDate(birth), beg);
          const int col = age ? F16VNAgeColumn(*age) : -1;
          if (col >= 0) ++row.Ages[size_t(col)];
        }
        q.Close();
        // Added only after the row is complete. Any sex other than "Ж" goes to the men's sums.
        if (IsSumRow(ds)) (sex == u"Ж" ? sumWomen : sumMen).Add(row);
      }
      // A sum row ran no query, so its own counts are all zero and the running sums are written
      // instead.
      const TF16VNCounts& out = menSum ? sumMen : womenSum ? sumWomen : row;
      // STR_NMB is not touched, so the row keeps its place in the index and Next goes on to the
      // following one.
      ds.Edit();
      ds.FieldByName(QStringLiteral("CNT_DAY"))->SetValue(out.Days);
      ds.FieldByName(QStringLiteral("CNT_SLUCH"))->SetValue(out.Certs);
      for (int i = 0; i < cF16VNAgeCols; ++i)
        ds.FieldByName(QString::fromLatin1(cF16VNAgeFields[i]))->SetValue(out.Ages[size_t(i)]);
      ds.Post();
      frmIndic->StepIt();
    }
    ds.First();
    return true;
  } catch (const std::exception& e) {
    // Only the open edit is undone; rows already posted keep their new counts.
    if (DataSet->State() == dsEdit) DataSet->Cancel();
    if (IBqryTmp->Active()) IBqryTmp->Close();
    ErrText = ExceptionMessage(e);
    return false;
  }
}

void TRepF16VN::GetRepPrmDescr(TAppProcObj& appProc, QString& descr) const {
  // An empty list and "-1" both mean every department, the same reading BuildDataSet uses, so the
  // text matches the filter applied.
  const bool all = PodrIdSet.trimmed().isEmpty() || PodrIdSet.trimmed() == u"-1";
  QString applied = RepFilterDescr(appProc, 24, IsPrmPodrChecked, all ? QStringLiteral("-1") : PodrIdSet);
  // The closing separator of a department list is cut off.
  if (applied.endsWith(QStringLiteral("; "))) applied.chop(2);
  descr = QStringLiteral("Подразделения: ") + applied;
}
