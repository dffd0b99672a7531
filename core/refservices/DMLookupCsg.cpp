// The candidates of clinical-statistical groups for a treatment course
// (TDtMdLookup::GetCsgLookupDS), built in the work table clDSTmp.
#include "DMLookup.h"

#include "ClientDataSet.h"
#include "CsgCriteria.h"
#include "DMLookupEnums.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "IBQuery.h"
#include "StrList.h"
#include "VarUtils.h"


namespace {

// Columns of the work table, built once on the first call. Besides the visible ones it holds the
// raw criteria that CsgFilter compares and the flag CRIT_ACTUAL that decides whether a row
// survives. CSG_ID must stay at index 5, because GetCsgLookupDS reports that index as the key.
const std::vector<TEnumField>& CsgFields() {
  static const std::vector<TEnumField> f = {
      {"CSG_NMB", ftString, 20, "№", 20, false, 1},
      {"CSG_NAME", ftString, 240, "Наименование"},
      {"C_CSGTP_DESCR", ftString, 24, "Вид", 20, false, 1},
      {"CSG_DT_BEG", ftDateTime, 0, "Дата нач", 10, false, 1},
      {"CSG_DT_END", ftDateTime, 0, "Дата кон", 10, false, 1},
      {"CSG_ID", ftInteger, 0, "", 0, true},
      {"CSGTP_ID", ftSmallint, 0, "", 0, true},
      {"DSUN_CD_BEG", ftString, 7, "", 0, true},
      {"DSUN_CD_END", ftString, 7, "", 0, true},
      {"DSUN_CD_2_BEG", ftString, 7, "", 0, true},
      {"DSUN_CD_2_END", ftString, 7, "", 0, true},
      {"OPER_ID", ftInteger, 0, "", 0, true},
      {"CSGA_SEX_CD", ftSmallint, 0, "", 0, true},
      {"CSGA_AGE_CD", ftSmallint, 0, "", 0, true},
      {"CSGA_DURATION_CD", ftSmallint, 0, "", 0, true},
      {"CRIT_ACTUAL", ftBoolean, 0, "", 0, true},
      {"PARAM_DESCR", ftString, 10, "Параметры", 10, false, 1}};
  return f;
}

const char* kCsgCols =
    "SELECT DISTINCT CSG.CSG_NMB, CSG.CSG_NAME, CSG.CSGTP_ID, CSG.CSG_DT_BEG, CSG.CSG_DT_END, CSG.CSG_ID";
// Added only to statements that read criteria; CsgAppendRows recognises such rows by the presence
// of CSGA_SEX_CD.
const char* kCritCols = ", CSGA.CSGA_SEX_CD, CSGA.CSGA_AGE_CD, CSGA.CSGA_DURATION_CD";

void SetFlag(TClientDataSet* ds, bool value) {
  ds->Edit();
  ds->FieldByName("CRIT_ACTUAL")->SetAsBoolean(value);
  ds->Post();
}

// Deletes every row whose CRIT_ACTUAL is not true.
void Prune(TClientDataSet* ds) {
  // Delete moves the table on to the following row by itself, so Next is called only for rows that
  // stay; calling it after a deletion would skip a row.
  ds->First();
  while (!ds->Eof()) {
    if (ds->FieldByName("CRIT_ACTUAL")->AsBoolean())
      ds->Next();
    else
      ds->Delete();
  }
}

// Runs one filter step over every row that has its criterion: the flag
// becomes the test's result; rows without the criterion keep their flag.
template <class Has, class Test>
void FilterStep(TClientDataSet* ds, Has has, Test test) {
  // Marking and deleting are separate scans, so the test never runs on a table that is shrinking.
  // A row removed by one step is gone for the later ones, which makes the steps work as a logical
  // AND.
  for (ds->First(); !ds->Eof(); ds->Next())
    if (has()) SetFlag(ds, test());
  Prune(ds);
}

// Compares codes as text, bounds included. For I10 to I11, the code I10.5 fits, but I11.9 does
// not, because a longer string sorts after its own beginning.
bool Between(const QString& v, const QString& lo, const QString& hi) {
  return QString::compare(lo, v) <= 0 && QString::compare(v, hi) <= 0;
}

}  // namespace

// Copies query rows into the work table, for both search passes and for the groups without
// criteria. In the first pass it also collects the group ids in foundIds as "12, 15, ", with a
// trailing separator that the caller removes.
void TDtMdLookup::CsgAppendRows(TIBQuery* q, bool firstPass, QString& foundIds) {
  for (q->First(); !q->Eof(); q->Next()) {
    FTmp->Append();
    auto set = [&](const char* name) { FTmp->FieldByName(name)->SetValue(q->FieldByName(name)->Value()); };
    FTmp->FieldByName("CSG_NMB")->SetAsString(q->FieldByName("CSG_NMB")->AsString().trimmed());
    for (const char* n : {"CSG_NAME", "CSG_DT_BEG", "CSG_DT_END", "CSG_ID", "CSGTP_ID"}) set(n);
    QVariant tpName;
    GetCsgTpName(q->FieldByName("CSGTP_ID")->Value(), tpName);
    FTmp->FieldByName("C_CSGTP_DESCR")
        ->SetAsString(QStringLiteral("%1, %2").arg(q->FieldByName("CSGTP_ID")->AsInteger()).arg(VarToStr(tpName)));
    if (q->FindField("CSGA_SEX_CD")) {
      for (const char* n : {"CSGA_SEX_CD", "CSGA_AGE_CD", "CSGA_DURATION_CD", "DSUN_CD_2_BEG", "DSUN_CD_2_END"}) set(n);
      // Only the first-pass statement selects the bounds of the main diagnosis, so they can't be
      // read from the other queries.
      if (firstPass) {
        set("DSUN_CD_BEG");
        set("DSUN_CD_END");
        foundIds += QStringLiteral("%1, ").arg(q->FieldByName("CSG_ID")->AsInteger());
      }
      // Starts as false; the first step of CsgFilter sets it for every row.
      FTmp->FieldByName("CRIT_ACTUAL")->SetAsBoolean(false);
      FTmp->FieldByName("PARAM_DESCR")->SetAsString(" Да");
    } else {
      // These rows have no criteria and are appended after the last filter run, so their flag is
      // never needed.
      FTmp->FieldByName("PARAM_DESCR")->SetAsString(" Нет");
    }
    FTmp->Post();
  }
}

// Runs five steps over the whole table, including rows left from the first pass. The diagnosis
// step must come first: it applies to every row and gives the survivors a true flag, which rows
// without a later criterion then keep.
void TDtMdLookup::CsgFilter(bool firstPass, const QString& dsCd, const TStringList& ds2List, const QString& sex,
                            TBirthDate birth, const QDate& ageDt, qint16 duration) {
  TClientDataSet* ds = FTmp;
  auto fld = [ds](const char* n) { return ds->FieldByName(n); };
  // In the second pass rows were found by operation and have no main diagnosis range, so the test
  // lets all of them through and only sets the flag.
  FilterStep(ds, [] { return true; },
             [&] { return !firstPass || Between(dsCd, fld("DSUN_CD_BEG")->AsString(), fld("DSUN_CD_END")->AsString()); });
  FilterStep(
      ds, [&] { return !fld("DSUN_CD_2_BEG")->IsNull() && !fld("DSUN_CD_2_END")->IsNull(); },
      [&] {
        // One matching secondary diagnosis is enough. With an empty list, a group that requires
        // one is removed.
        for (int i = 0; i < ds2List.Count(); ++i)
          if (Between(ds2List.Strings(i), fld("DSUN_CD_2_BEG")->AsString(), fld("DSUN_CD_2_END")->AsString()))
            return true;
        return false;
      });
  FilterStep(ds, [&] { return !fld("CSGA_SEX_CD")->IsNull(); },
             [&] {
               const int code = fld("CSGA_SEX_CD")->AsInteger();
               // Code 1 needs the male letter and code 2 the female one; any other code or an
               // empty sex removes the row.
               return (code == 1 && sex == "М") || (code == 2 && sex == "Ж");
             });
  FilterStep(ds, [&] { return !fld("CSGA_AGE_CD")->IsNull(); },
             [&] { return CsgAgeFits(fld("CSGA_AGE_CD")->AsInteger(), birth, ageDt); });
  FilterStep(ds, [&] { return !fld("CSGA_DURATION_CD")->IsNull(); },
             [&] { return CsgDurationFits(fld("CSGA_DURATION_CD")->AsInteger(), duration); });
}

// Collects candidates in two passes, by main diagnosis and by operations, filters them by the
// patient's criteria, then adds the groups without criteria. Returns null only when no diagnosis
// is given. A failed query leaves its message in FLastErrMsg and the work continues, so an empty
// table may also mean an error.
TClientDataSet* TDtMdLookup::GetCsgLookupDS(qint16 uslGrpId, const QVariant& dsCd, const TStringList& operList,
                                            const TStringList& ds2List, const QString& sex, TBirthDate birth,
                                            const QDate& ageDt, const QDate& dt, qint16 duration, Word& keyIdx,
                                            QString& caption) {
  keyIdx = 5;
  caption = "Клинико-статистическая группа";
  if (VarIsClear(dsCd)) return nullptr;
  const QString ds = VarToStr(dsCd);
  // Operation ids come from the course's rows; only integers go into the statement.
  QString operText;
  // A list that IdList rejects is treated as no operations, which skips the second pass.
  if (operList.Count() > 0 && !IdList(StringsToText(operList, ','), operText)) operText.clear();
  DefineTable(FTmp, CsgFields());
  const QString dtText = DateToStr(dt);
  // A group that ends on the date itself still counts.
  const QString notEnded = QStringLiteral("((CSG.CSG_DT_END IS NULL) OR (CSG.CSG_DT_END >= '%1'))").arg(dtText);
  QString foundIds;
  for (int pass = 1; pass <= 2; ++pass) {
    QString sql;
    if (pass == 1) {
      // The diagnosis tables are joined with outer joins, but BETWEEN needs both main bounds, so
      // only the secondary range can be missing in the result.
      sql = QString(kCsgCols) + kCritCols +
            ", DgnsBeg.DSUN_CD AS DSUN_CD_BEG, DgnsEnd.DSUN_CD AS DSUN_CD_END, Dgns2Beg.DSUN_CD AS DSUN_CD_2_BEG, "
            "Dgns2End.DSUN_CD AS DSUN_CD_2_END FROM CLINSTATGRP CSG INNER JOIN CLINSTATGRPATTR CSGA ON "
            "(CSGA.CSG_ID = CSG.CSG_ID) LEFT OUTER JOIN DIAGNS DgnsBeg ON (DgnsBeg.DS_ID = CSGA.DS_ID_BEG) "
            "LEFT OUTER JOIN DIAGNS DgnsEnd ON (DgnsEnd.DS_ID = CSGA.DS_ID_END) "
            "LEFT OUTER JOIN DIAGNS Dgns2Beg ON (Dgns2Beg.DS_ID = CSGA.DS_ID_2_BEG) "
            "LEFT OUTER JOIN DIAGNS Dgns2End ON (Dgns2End.DS_ID = CSGA.DS_ID_2_END) " +
            QStringLiteral("WHERE (CSG.USLGRP_ID = %1) AND (%2 BETWEEN DgnsBeg.DSUN_CD AND DgnsEnd.DSUN_CD) AND %3")
                .arg(uslGrpId)
                .arg(SqlQuotedOrNull(ds), notEnded);
    } else {
      if (operText.isEmpty()) break;
      // Groups the first pass fetched are excluded by id, so they are not listed again for their
      // operation. The ids are those fetched, before any filtering.
      sql = QString(kCsgCols) + kCritCols +
            ", Dgns2Beg.DSUN_CD AS DSUN_CD_2_BEG, Dgns2End.DSUN_CD AS DSUN_CD_2_END FROM CLINSTATGRP CSG "
            "INNER JOIN CLINSTATGRPATTR CSGA ON (CSGA.CSG_ID = CSG.CSG_ID) "
            "LEFT OUTER JOIN DIAGNS Dgns2Beg ON (Dgns2Beg.DS_ID = CSGA.DS_ID_2_BEG) "
            "LEFT OUTER JOIN DIAGNS Dgns2End ON (Dgns2End.DS_ID = CSGA.DS_ID_2_END) " +
            QStringLiteral("WHERE %1 AND (CSG.USLGRP_ID = %2) AND (CSGA.OPER_ID IN (%3))%4")
                .arg(notEnded)
                .arg(uslGrpId)
                .arg(operText,
                     foundIds.isEmpty() ? QString() : QStringLiteral(" AND (CSG.CSG_ID NOT IN (%1))").arg(foundIds));
    }
    QString err;
    if (TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), sql, err)) {
      CsgAppendRows(q, pass == 1, foundIds);
      q->Close();
    } else {
      FLastErrMsg = err;
    }
    // Removes the last separator: "12, 15, " becomes "12, 15", ready for the NOT IN list. An empty
    // string is left alone, and the second pass then omits that condition.
    if (pass == 1 && !foundIds.isEmpty()) foundIds.chop(2);
    // Filtering is meant to choose between candidates, so a single row is kept without testing its
    // criteria. If the second pass adds more rows, that row is filtered along with them.
    if (FTmp->RecordCount() > 1)
      CsgFilter(pass == 1, ds, ds2List, sex, birth, ageDt, duration);
    else if (pass == 1 && FTmp->RecordCount() == 1 && operText.isEmpty())
      break;
  }
  // The groups without criteria, valid on the date; not filtered.
  const QString sql =
      QString(kCsgCols) +
      QStringLiteral(" FROM CLINSTATGRP CSG INNER JOIN CLINSTATGRPATTR CSGA ON (CSGA.CSG_ID = CSG.CSG_ID) "
                     "WHERE (CSG.USLGRP_ID = %1) AND (CSGA.DS_ID_BEG IS NULL) AND (CSGA.DS_ID_END IS NULL) AND "
                     "(CSGA.DS_ID_2_BEG IS NULL) AND (CSGA.DS_ID_2_END IS NULL) AND (CSGA.OPER_ID IS NULL) AND "
                     "(('%2' BETWEEN CSG.CSG_DT_BEG AND CSG.CSG_DT_END) OR ((CSG.CSG_DT_BEG <= '%2') AND "
                     "(CSG.CSG_DT_END IS NULL))) ORDER BY CSG.CSG_NMB")
          .arg(uslGrpId)
          .arg(dtText);
  QString err, none;
  if (TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), sql, err)) {
    // With firstPass false no ids are collected, so the last argument is only a placeholder.
    CsgAppendRows(q, false, none);
    q->Close();
  } else {
    FLastErrMsg = err;
  }
  if (!FTmp->IsEmpty()) {
    FTmp->First();
    // " Да" sorts before " Нет", so groups with criteria come first, and within each part the
    // order is by group number.
    FTmp->SetIndexFieldNames("PARAM_DESCR;CSG_NMB");
  }
  ApplyDisplay(FTmp, CsgFields());
  // The table belongs to the module, and the next lookup that uses FTmp replaces its contents.
  return FTmp;
}
