// The evaluations of the 024 visit: centile zones of the measurements and
// the classes they give, the NPR group from the lags of the shown
// indicators, the NPR 4-6 evaluation, the functional state and the health
// group from the pattern table. All run in the module's transaction with
// bound values.
#include "DMPersVis024.h"

#include "AppHandlers.h"
#include "GrpZdPtnAdd.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The centile tables by measurement: weight, height, chest and head circumference.
enum { cCentWeight, cCentHeight, cCentChest, cCentHead };
// Table goes into the FROM clause and Prefix in front of the column names, so that one statement
// in CentileZone can serve the four tables.
struct TCentTable {
  const char* Table;
  const char* Prefix;
};
// Indexed by the enum above: a new table needs its constant and its row at the same position, or
// CentileZone reads another measurement's table.
const TCentTable cCentTables[] = {
    {"CENTWEIGHT", "CNTWT_"}, {"CENTHEIGHT", "CNTHT_"}, {"CENTCIRCCHEST", "CNTCCH_"}, {"CENTCIRCHEAD", "CNTCHD_"}};

// Months of a years.months number: Int(x) * 12 + Round(Frac(x) * 100), halves to even.
int Months(double x) {
  // The part after the point is a month number in hundredths: 2.06 gives 2 * 12 + 6 = 30, while
  // 1.1 means ten months and gives 22. Rounding is needed because 2.06 - 2 is not exactly 0.06 in
  // a double.
  const double whole = std::trunc(x);
  return int(whole) * 12 + int(std::nearbyint((x - whole) * 100));
}

// 1, 2 or 3 by the count of indicators: 1-2, 3-4, 5 and more.
int Band(int count) { return count <= 2 ? 0 : count <= 4 ? 1 : 2; }

}  // namespace

// Among the rows whose value range holds the measurement, the smallest age not below the given one
// is taken: with rows for 1.00 and 1.03, an age of 1.02 reads 1.03. The value range is half-open,
// so a value equal to a border falls into the range that begins there, not into the one that ends
// there.
int TDtMdPersVis024::CentileZone(int table, const QString& sex, double age, double value) {
  const TCentTable& t = cCentTables[table];
  const QString p = QLatin1String(t.Prefix);
  const QVariant zone = TmpValue(
      QStringLiteral("SELECT FIRST 1 %1ZONE_NMB FROM %2 WHERE (%1SEX = :SEX) AND (%1AGE_EXT >= CAST(:AGE AS DOUBLE "
                     "PRECISION)) AND (%1VALUE_BEG <= CAST(:VAL AS DOUBLE PRECISION)) AND (%1VALUE_END > CAST(:VAL AS "
                     "DOUBLE PRECISION)) ORDER BY %1AGE_EXT")
          .arg(p, QLatin1String(t.Table)),
      {{QStringLiteral("SEX"), sex}, {QStringLiteral("AGE"), age}, {QStringLiteral("VAL"), value}});
  // -1 stands for no zone, as for an age above the last row or a value outside the ranges. Callers
  // test for a negative number before they use the zone.
  return VarIsClear(zone) ? -1 : zone.toInt();
}

// Both borders belong to the range here, unlike the value range in CentileZone. Where ranges
// overlap, the lowest id wins.
QVariant TDtMdPersVis024::ClassByRange(const char* table, const char* idField, const char* begField,
                                       const char* endField, int value) {
  return TmpValue(QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE (%3 <= :N) AND (%4 >= :N) ORDER BY %1")
                      .arg(QLatin1String(idField), QLatin1String(table), QLatin1String(begField),
                           QLatin1String(endField)),
                  {{QStringLiteral("N"), value}});
}

bool TDtMdPersVis024::GetCrcHdId(const QString& sex, QVariant& result, double age, double circHead) {
  result = VarNull();
  const int zone = CentileZone(cCentHead, sex, age, circHead);
  // A zone of -1 must not reach ClassByRange, which would compare it with the borders like a real
  // zone.
  if (zone < 0) return false;
  result = ClassByRange("CIRCHEAD", "CRCHD_ID", "CRCHD_ZONE_NMB_BEG", "CRCHD_ZONE_NMB_END", zone);
  return !VarIsClear(result);
}

// The three lookups run before any of them is tested, so the array is filled in full. Its numbers
// can be used only when true comes back: a single -1 would shift the sum and the spread that the
// callers take from it.
bool TDtMdPersVis024::AnthropZones(const QString& sex, double age, double weight, double height, double circChest,
                                   int zones[3]) {
  zones[0] = CentileZone(cCentWeight, sex, age, weight);
  zones[1] = CentileZone(cCentHeight, sex, age, height);
  zones[2] = CentileZone(cCentChest, sex, age, circChest);
  return zones[0] >= 0 && zones[1] >= 0 && zones[2] >= 0;
}

// The class follows from the sum of the three zones: zones 3, 4 and 5 give 12, and 12 is looked up
// in the ranges of SOMATICH.
bool TDtMdPersVis024::GetSmtchId(const QString& sex, QVariant& result, double age, double weight, double height,
                                 double circChest) {
  result = VarNull();
  int z[3];
  if (!AnthropZones(sex, age, weight, height, circChest, z)) return false;
  result = ClassByRange("SOMATICH", "SMTCH_ID", "SMTCH_ZONE_SM_BEG", "SMTCH_ZONE_SM_END", qint16(z[0] + z[1] + z[2]));
  return !VarIsClear(result);
}

bool TDtMdPersVis024::GetGrmnchId(const QString& sex, QVariant& result, double age, double weight, double height,
                                  double circChest) {
  result = VarNull();
  int z[3];
  if (!AnthropZones(sex, age, weight, height, circChest, z)) return false;
  // The gap between the highest and the lowest zone: zones 3, 4 and 5 give 2, three equal zones
  // give 0.
  const int spread = std::max({z[0], z[1], z[2]}) - std::min({z[0], z[1], z[2]});
  result = ClassByRange("GARMONICH", "GRMNCH_ID", "GRMNCH_ZONE_SBTR_BEG", "GRMNCH_ZONE_SBTR_END", spread);
  return !VarIsClear(result);
}

bool TDtMdPersVis024::GetNprId(int visMdCd, QVariant& result, double age) {
  result = VarNull();
  FEpicrDpzn->Close();
  FEpicrDpzn->ParamByName(QStringLiteral("VisAgeExt")).SetAsDouble(age);
  FEpicrDpzn->Open();
  // -1 stands for no period, whether the query found no row or the field is null.
  const double period = FEpicrDpzn->IsEmpty() || FEpicrDpzn->Field(0)->IsNull() ? -1 : FEpicrDpzn->Field(0)->AsFloat();
  FEpicrDpzn->Close();
  if (period == -1) return false;
  FTmp->Close();
  FTmp->SetSQL(QStringLiteral("SELECT VisMedNPR.PKZNPR_ID, PkzNPR.PKZNPR_AGE_EXT FROM VISMEDNPR VisMedNPR INNER JOIN "
                              "PKZNPR PkzNPR ON (PkzNPR.PKZNPR_ID = VisMedNPR.PKZNPR_ID) WHERE "
                              "(VisMedNPR.VISMD_CD = :VISMD_CD)"));
  FTmp->ParamByName(QStringLiteral("VISMD_CD")).SetAsInteger(visMdCd);
  FTmp->Open();
  // The count of indicators per lag (periods ahead of the age, negative behind).
  std::map<int, int> lags;
  // The period is written like an age, so 0.03 becomes a step of 3 months.
  const int step = int(std::nearbyint(period * 100));
  const int ageMonths = Months(age);
  int n = 0;
  for (FTmp->First(); !FTmp->Eof(); FTmp->Next()) {
    const int diff = Months(FTmp->Field(1)->AsFloat()) - ageMonths;
    // Integer division drops the rest toward zero: with a step of 3, indicators from 2 months
    // behind to 2 months ahead count as lag 0, and one 4 months behind as lag -1. A zero step is
    // caught first, since dividing by it is undefined.
    ++lags[step == 0 ? 0 : qint16(diff / step)];
    ++n;
  }
  FTmp->Close();
  // Has to come before the tests below: with no indicators count(0) == n would hold as 0 == 0 and
  // give group 1.
  if (n == 0) return false;
  // Uses find because lags[lag] would add an entry for a lag nobody has, and all() below walks the
  // keys.
  const auto count = [&lags](int lag) {
    const auto it = lags.find(lag);
    return it == lags.end() ? 0 : it->second;
  };
  const auto all = [&lags](auto pred) {
    return std::all_of(lags.begin(), lags.end(), [&pred](const auto& l) { return pred(l.first); });
  };
  // The order of the tests decides. Lags all above 1 are caught before the mix of 1 and more.
  // Among delays the smallest one present picks the block: three indicators at -1 give 5 + Band(3)
  // = 6, even when others stand at -2. Lags -4 and -5 are counted together.
  if (count(0) == n)
    result = 1;
  else if (count(1) == n)
    result = 2;
  else if (all([](int l) { return l > 1; }))
    result = 3;
  else if (all([](int l) { return l >= 1; }))
    result = 4;
  else if (count(-1) > 0)
    result = 5 + Band(count(-1));
  else if (count(-2) > 0)
    result = 9 + Band(count(-2));
  else if (count(-3) > 0)
    result = 13 + Band(count(-3));
  else if (count(-4) + count(-5) > 0)
    result = 17 + Band(count(-4) + count(-5));
  return true;
}

bool TDtMdPersVis024::GetNpr46Id(int visMdCd, QVariant& result) {
  result = VarNull();
  FTmp->Close();
  FTmp->SetSQL(QStringLiteral("SELECT PKZNPR46NEG_ID FROM VISMEDNPR46 WHERE (VISMD_CD = :VISMD_CD)"));
  FTmp->ParamByName(QStringLiteral("VISMD_CD")).SetAsInteger(visMdCd);
  FTmp->Open();
  // No rows means that nothing was assessed, which must stay apart from 1, the result for rows
  // without a negative id.
  if (FTmp->IsEmpty()) {
    FTmp->Close();
    return false;
  }
  result = 1;
  // One row with the id filled is enough for 2; how many there are does not matter.
  for (FTmp->First(); !FTmp->Eof(); FTmp->Next())
    if (!FTmp->Field(0)->IsNull()) result = 2;
  FTmp->Close();
  return true;
}

bool TDtMdPersVis024::GetFstId(int visMdCd, QVariant& result) {
  result = VarNull();
  const QVariantMap vis{{QStringLiteral("VISMD_CD"), visMdCd}};
  // COUNT(*) takes every row and tells whether there was an assessment at all; COUNT of the column
  // below skips nulls and gives the number of negative ids.
  const int rows = TmpValue(QStringLiteral("SELECT COUNT(*) FROM VISMEDPOV WHERE (VISMD_CD = :VISMD_CD)"), vis).toInt();
  if (rows == 0) return false;
  const int n = TmpValue(QStringLiteral("SELECT COUNT(PKZPOVNEG_ID) FROM VISMEDPOV WHERE (VISMD_CD = :VISMD_CD)"), vis)
                    .toInt();
  // 0, 1, 2-3, 4-5 and 6 or more negative ids give the states 1 to 5.
  result = n == 0 ? 1 : n == 1 ? 2 : n <= 3 ? 3 : n <= 5 ? 4 : 5;
  return true;
}

bool TDtMdPersVis024::GetGrpZdId(int prsCd, QVariant& result, double age, const QDateTime& visDt) {
  result = VarNull();
  // An error gives nothing usable: the caller keeps the group it had.
  if (Reported([&] { return GrpZdIdPattern(prsCd, result, age, visDt); })) return true;
  // GrpZdIdPattern may have written to result before it failed or gave up, so it is cleared again.
  result = VarNull();
  return false;
}

// Finds the group of a stored pattern or, when none fits, asks the user and stores the answer as a
// new pattern, so that the same set of assessments is found the next time.
bool TDtMdPersVis024::GrpZdIdPattern(int prsCd, QVariant& result, double age, const QDateTime& visDt) {
  // The stored assessments of the patient's visits at that moment, with the
  // pattern that has the same ones (a missing one matches a missing one).
  const QString development = age >= 4 ? QStringLiteral("NPR46_ID") : QStringLiteral("NPR_ID");
  // The age is a years.months number: 3.11 still compares NPR_ID, and 4.00 is the first to compare
  // NPR46_ID.
  FTmp->Close();
  FTmp->SetSQL(QStringLiteral(
                   "SELECT FIRST 1 GrpZdPtn.GRPZD_ID, VisMed.ANMNZ_ID, VisMed.RZSTN_ID, VisMed.SMTCH_ID, "
                   "VisMed.GRMNCH_ID, VisMed.CRCHD_ID, VisMed.NPR_ID, VisMed.NPR46_ID, VisMed.FST_ID FROM VISITMED "
                   "VisMed LEFT OUTER JOIN GRPZDPTN GrpZdPtn ON "
                   "(GrpZdPtn.ANMNZ_ID IS NOT DISTINCT FROM VisMed.ANMNZ_ID) AND "
                   "(GrpZdPtn.RZSTN_ID IS NOT DISTINCT FROM VisMed.RZSTN_ID) AND "
                   "(GrpZdPtn.SMTCH_ID IS NOT DISTINCT FROM VisMed.SMTCH_ID) AND "
                   "(GrpZdPtn.GRMNCH_ID IS NOT DISTINCT FROM VisMed.GRMNCH_ID) AND "
                   "(GrpZdPtn.CRCHD_ID IS NOT DISTINCT FROM VisMed.CRCHD_ID) AND "
                   "(GrpZdPtn.%1 IS NOT DISTINCT FROM VisMed.%1) AND "
                   "(GrpZdPtn.FST_ID IS NOT DISTINCT FROM VisMed.FST_ID) "
                   "WHERE (VisMed.PRS_CD = :PRS_CD) AND (VisMed.VIS_DT = :VIS_DT) "
                   "ORDER BY VisMed.VISMD_CD, GrpZdPtn.GRPZDPTN_ID NULLS LAST")
                   .arg(development));
  FTmp->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
  FTmp->ParamByName(QStringLiteral("VIS_DT")).SetAsDateTime(visDt);
  FTmp->Open();
  // Empty means no visit at that moment. A visit without a matching pattern still gives a row
  // through the outer join, with GRPZD_ID null.
  if (FTmp->IsEmpty()) {
    FTmp->Close();
    return false;
  }
  // The order is relied on twice: the dialog below takes the codes by position (5 is NPR_ID, 6 is
  // NPR46_ID), and the insert binds them by these names.
  static const char* const cCodes[] = {"ANMNZ_ID", "RZSTN_ID", "SMTCH_ID", "GRMNCH_ID",
                                       "CRCHD_ID", "NPR_ID",   "NPR46_ID", "FST_ID"};
  QVariantList codes;
  for (const char* c : cCodes) codes << FTmp->FieldByName(QLatin1String(c))->Value();
  result = FTmp->FieldByName(QStringLiteral("GRPZD_ID"))->Value();
  FTmp->Close();
  if (!VarIsClear(result)) return true;

  std::unique_ptr<TfrmGrpZdPtnAdd> dlg(TFormBase::Create<TfrmGrpZdPtnAdd>(nullptr));
  GetAnmnzName(codes[0], dlg->AnmnzName);
  GetRzstnName(codes[1], dlg->RzstnName);
  GetSmtchName(codes[2], dlg->SmtchName);
  GetGrmnchName(codes[3], dlg->GrmnchName);
  GetCrcHdName(codes[4], dlg->CrcHdName);
  if (age >= 4)
    GetNpr46Name(codes[6], dlg->NPR46Name);
  else
    GetNprName(codes[5], dlg->NPRName);
  GetFstName(codes[7], dlg->FStName);
  // Without a choice nothing is stored, and the same question comes up at the next evaluation.
  if (dlg->exec() != QDialog::Accepted) return false;

  // The pattern is kept even when a later save of the visit row fails.
  TWriteScope write(FTransW);
  FSqlTmp->Close();
  FSqlTmp->SetSQL(QStringLiteral("INSERT INTO GRPZDPTN (GRPZD_ID, ANMNZ_ID, RZSTN_ID, SMTCH_ID, GRMNCH_ID, CRCHD_ID, "
                                 "NPR_ID, NPR46_ID, FST_ID) VALUES (:GRPZD_ID, :ANMNZ_ID, :RZSTN_ID, :SMTCH_ID, "
                                 ":GRMNCH_ID, :CRCHD_ID, :NPR_ID, :NPR46_ID, :FST_ID)"));
  FSqlTmp->ParamByName(QStringLiteral("GRPZD_ID")).SetAsInteger(dlg->GrpZdId);
  // Both NPR_ID and NPR46_ID are stored, though the search compares just the one that fits the
  // age.
  for (int i = 0; i < codes.size(); ++i) FSqlTmp->ParamByName(QLatin1String(cCodes[i])).SetAsVariant(codes[i]);
  FSqlTmp->ExecQuery();
  FSqlTmp->Close();
  write.Commit();
  // Set after the commit, so that an insert that throws does not hand back a group whose pattern
  // was not stored.
  result = dlg->GrpZdId;
  return true;
}
