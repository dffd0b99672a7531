/*
 * Fills a dataset with the fixed disease rows, then adds the in-patient courses of the period to
 * the rows whose code ranges hold their diagnosis. The row list is read from a resource once and
 * shared; the constructor writes it into the dataset, indexed by row key. CalcDataSet runs one
 * query, turns each diagnosis into row keys, finds those rows through the index and raises their
 * counters by age, sex and outcome. It needs a successful fill first and adds to what the counters
 * already hold, so fresh totals need freshly filled rows. Failures come back as false with
 * ErrText.
 */
#include "RepF14_2000.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RetireAge.h"
#include "VantrelRowFile.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <QApplication>
#include <QHash>

namespace {
std::vector<TF14Row> F14LoadRows() {
  std::vector<TF14Row> rows;
  for (const QStringList& f :
       VantrelReadRowFile(QStringLiteral(":/stdreports/F14T2000Rows.txt"), 4, QStringLiteral("14 (таблица 2000)"))) {
    TF14Row r;
    r.StrNmb = f[0];
    r.Key = F14RowKey(r.StrNmb);
    r.DsunCdLst = f[1];
    // Explicit ranges in the third column win over the printed codes; only when that column is
    // empty are the ranges worked out from the printed text.
    r.Ranges = f[2].isEmpty() ? F14CodeRanges(r.DsunCdLst) : VantrelExplicitRanges(f[2]);
    r.StrName = f[3];
    rows.push_back(std::move(r));
  }
  return rows;
}

const char* const cF14Counters[] = {"CNT_4",  "CNT_5",  "CNT_6",  "CNT_7",  "CNT_8",  "CNT_9",  "CNT_10", "CNT_11",
                                    "CNT_12", "CNT_13", "CNT_14", "CNT_15", "CNT_16", "CNT_17", "CNT_18", "CNT_19",
                                    "CNT_20", "CNT_21", "CNT_22", "CNT_23", "CNT_24", "CNT_25", "CNT_26"};

// The dataset must already be in edit state on the target row. Text that is no number reads as 0,
// so a counter the row fill never set starts from there.
void F14Add(TClientDataSet& ds, const char* field, int n) {
  TField* f = ds.FieldByName(QString::fromLatin1(field));
  f->SetValue(VarToStr(f->Value()).toInt() + n);
}
}  // namespace

bool TF14Row::Holds(const QString& code) const { return VantrelInRanges(Ranges, code); }

const std::vector<TF14Row>& F14Rows() {
  // Read on the first call only. If reading throws, the list stays uninitialised and the next call
  // tries again; InitDataSet makes its call inside a try, so the error becomes ErrText.
  static const std::vector<TF14Row> rows = F14LoadRows();
  return rows;
}

QString F14RowKey(const QString& strNmb) { return VantrelRowKey(strNmb, 5); }

std::vector<std::pair<QString, QString>> F14CodeRanges(const QString& dsunCdLst) {
  std::vector<std::pair<QString, QString>> ranges;
  // Items are parted by a comma and a blank; a bare comma does not split.
  for (const QString& raw : dsunCdLst.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
    const QString item = raw.trimmed();
    const int dash = int(item.indexOf(QLatin1Char('-')));
    if (dash >= 0) {
      const QString high = item.mid(dash + 1).trimmed();
      // A high end without a point is filled with nines to seven characters so that it takes in
      // its subcodes: "A64" becomes "A649999". With a point it is an exact end: "E76.3" becomes
      // "E763".
      ranges.emplace_back(VantrelNoPoint(item.left(dash)),
                          high.contains(QLatin1Char('.')) ? VantrelNoPoint(high) : high.leftJustified(7, QLatin1Char('9')));
    } else if (item.contains(QLatin1Char('.'))) {
      ranges.emplace_back(VantrelNoPoint(item), VantrelNoPoint(item));
    } else {
      ranges.emplace_back(item, item.leftJustified(7, QLatin1Char('9')));
    }
  }
  return ranges;
}

TRepF14_2000::TRepF14_2000(TClientDataSet* dataSet, TIBQuery* query) : Query(query), DataSet(dataSet) {
  frmIndic = std::make_unique<TfrmIndic>(nullptr);
  frmIndic->show();
  // Painted at once, because the row fill that follows gives the event loop no turn.
  frmIndic->repaint();
  FRowsReady = InitDataSet();
}

TRepF14_2000::~TRepF14_2000() {
  frmIndic.reset();
  if (Query) Query->Unprepare();  // closes it too
}

bool TRepF14_2000::InitDataSet() {
  try {
    TClientDataSet& ds = *DataSet;
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("STR_NMB_IND"), ftString, 10);
    ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 8);
    ds.FieldDefs.Add(QStringLiteral("DSUN_CD_LST"), ftString, 128);
    ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 255);
    for (const char* f : cF14Counters) ds.FieldDefs.Add(QString::fromLatin1(f), ftInteger);
    ds.CreateDataSet();
    // CalcDataSet finds rows with FindKey, which searches the fields of this index; the key must
    // stay its only field.
    ds.SetIndexFieldNames(QStringLiteral("STR_NMB_IND"));
    ds.SetLogChanges(false);
    for (const TF14Row& r : F14Rows()) {
      ds.Append();
      ds.FieldByName(QStringLiteral("STR_NMB_IND"))->SetValue(r.Key);
      ds.FieldByName(QStringLiteral("STR_NMB"))->SetValue(r.StrNmb);
      ds.FieldByName(QStringLiteral("DSUN_CD_LST"))->SetValue(r.DsunCdLst);
      ds.FieldByName(QStringLiteral("STR_NAME"))->SetValue(r.StrName);
      ds.Post();
    }
    ds.First();
    return true;
  } catch (const std::exception& e) {
    // A row half written when the error came is dropped, so the dataset is not left in insert
    // state.
    if (DataSet->State() == dsInsert) DataSet->Cancel();
    ErrText = ExceptionMessage(e);
    return false;
  }
}

// Scans the whole list without stopping at the first hit: ranges may overlap, as with a class and
// its subgroup, and the course then counts in every such row.
void TRepF14_2000::GetDgnsRowKeys(const QString& code, QStringList& keys) {
  keys.clear();
  for (const TF14Row& r : F14Rows())
    if (r.Holds(code)) keys << r.Key;
}

bool TRepF14_2000::CalcDataSet(int lpuId, std::int16_t uslGrpCd, const QDate& dtBeg, const QDate& dtEnd,
                               std::int16_t /*deathId*/) {
  if (!FRowsReady) return false;
  try {
    ErrText.clear();
    // The retirement ages are those of the year in which the period ends, even if it began in an
    // earlier year.
    GetRetireAgeByYear(std::uint16_t(dtEnd.year()), RetireAgeMen, RetireAgeWomen);
    TIBQuery& q = *Query;
    q.Close();
    // The age is taken at the start of the course, the period is tested on its end. The conditions
    // on the diagnosis also drop courses that have none, despite the outer join. Codes from V to Y
    // lie outside both ranges and are not read.
    q.SetSQL(QStringLiteral(
        "SELECT DISTINCT PrsCs.PRSCS_CD, PrsCsDgns.DSUN_CD, PrsCs.RSLTOBR_ID, PrsCs.PRSCSINPTP_ID, "
        "CALCVISAGE(Prs.PRS_DT_BITH, PrsCs.PRSCS_DT_BEG) AS PRS_AGE, GetPrsHist.PRS_SEX, PrsCs.MDHLPFRM_ID, "
        "PrsCs.PRSCS_DAY_CNT FROM PERSCURS PrsCs INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) LEFT OUTER JOIN PERSON "
        "Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsCs.PRS_CD, CURRENT_DATE) GetPrsHist ON "
        "(GetPrsHist.PRS_ID_OUT = PrsCs.PRS_CD) LEFT OUTER JOIN GET_PRSCS_DGNS(PrsCs.PRSCS_CD, 1, 1) PrsCsDgns ON "
        "(PrsCsDgns.PRSCS_ID_OUT = PrsCs.PRSCS_CD) WHERE (PrsCs.LPU_ID = :LPU_ID) AND (PrsCs.PRSCS_DT_END BETWEEN "
        ":DT_BEG AND :DT_END) AND (U.USLGRP_CD = :USLGRP_CD) AND ((PrsCs.LPU_ID_OUT IS NULL) OR (PrsCs.LPU_ID_OUT = "
        ":LPU_ID)) AND ((TRIM(PrsCsDgns.DSUN_CD) BETWEEN 'A00' AND 'U079999') OR (TRIM(PrsCsDgns.DSUN_CD) BETWEEN "
        "'Z00' AND 'Z999999')) ORDER BY PrsCsDgns.DSUN_CD"));
    q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    q.ParamByName(QStringLiteral("DT_BEG")).SetAsDate(dtBeg);
    q.ParamByName(QStringLiteral("DT_END")).SetAsDate(dtEnd);
    q.ParamByName(QStringLiteral("USLGRP_CD")).SetAsInteger(uslGrpCd);
    q.Open();
    frmIndic->SetMaxValue(std::max(q.RecordCount(), 1));
    TClientDataSet& ds = *DataSet;
    // Each distinct code is matched against the row list once; later courses with the same code
    // reuse the stored keys. RowKeys is only the buffer for the lookup.
    QHash<QString, QStringList> keysOfCode;
    for (q.First(); !q.Eof(); q.Next()) {
      const QString code = VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))).trimmed();
      auto it = keysOfCode.find(code);
      if (it == keysOfCode.end()) {
        GetDgnsRowKeys(code, RowKeys);
        it = keysOfCode.insert(code, RowKeys);
      }
      const QVariant ageV = q.FieldValue(QStringLiteral("PRS_AGE"));
      // Without a birth date the course has no age: it counts in no section.
      if (ageV.isNull()) {
        frmIndic->StepIt();
        continue;
      }
      const int age = ageV.toInt();
      const bool died = q.FieldValue(QStringLiteral("RSLTOBR_ID")).toInt() == 105;
      const bool form1 = q.FieldValue(QStringLiteral("MDHLPFRM_ID")).toInt() == 1;
      const bool kind1 = q.FieldValue(QStringLiteral("PRSCSINPTP_ID")).toInt() == 1;
      const int days = q.FieldValue(QStringLiteral("PRSCS_DAY_CNT")).toInt();
      const QString sex = VarToStr(q.FieldValue(QStringLiteral("PRS_SEX")));
      // The retirement age itself already counts as older. A sex value other than these two never
      // does, so such an adult appears in the general adult counters only.
      const bool older = (sex == u"Ж" && age >= RetireAgeWomen) || (sex == u"М" && age >= RetireAgeMen);
      for (const QString& key : *it) {
        // A successful FindKey also moves the cursor to the row that Edit then changes.
        if (!ds.FindKey(QVariantList{key})) continue;
        ds.Edit();
        // The older group is a part of the adults, so its courses count twice over. A man past the
        // retirement age, discharged after 12 days with form 1, adds 1 to CNT_4, CNT_5, CNT_11 and
        // CNT_12 and 12 to CNT_7 and CNT_14. A death adds only to the death counters, never to the
        // days.
        if (age >= 18) {
          if (died) {
            F14Add(ds, "CNT_8", 1);
          } else {
            F14Add(ds, "CNT_4", 1);
            if (form1) F14Add(ds, "CNT_5", 1);
            if (kind1) F14Add(ds, "CNT_6", 1);
            F14Add(ds, "CNT_7", days);
          }
          if (older) {
            if (died) {
              F14Add(ds, "CNT_15", 1);
            } else {
              F14Add(ds, "CNT_11", 1);
              if (form1) F14Add(ds, "CNT_12", 1);
              if (kind1) F14Add(ds, "CNT_13", 1);
              F14Add(ds, "CNT_14", days);
            }
          }
        } else if (died) {
          F14Add(ds, "CNT_23", 1);
          if (age == 0) F14Add(ds, "CNT_26", 1);
        } else {
          F14Add(ds, "CNT_18", 1);
          if (form1) F14Add(ds, "CNT_19", 1);
          if (kind1) F14Add(ds, "CNT_20", 1);
          if (age == 0) F14Add(ds, "CNT_21", 1);
          F14Add(ds, "CNT_22", days);
        }
        ds.Post();
      }
      frmIndic->StepIt();
    }
    q.Close();
    ds.First();
    return true;
  } catch (const std::exception& e) {
    // The row being edited is put back, but rows posted before the failure keep their counts.
    if (DataSet->State() == dsEdit) DataSet->Cancel();
    if (Query->Active()) Query->Close();
    ErrText = ExceptionMessage(e);
    return false;
  }
}
