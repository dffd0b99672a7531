// The child development operations of the record engine: the neuro-psychic
// indicators and their estimates, and the standard deviation scores and
// lines of the growth standards.
#include "UnEPMRMap.h"

#include <QLocale>
#include <cmath>
#include <map>

#include "AppHandlers.h"
#include "AppType.h"
#include "DMLookupEnums.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "IBSQL.h"
#include "StrList.h"
#include "UnEPMR.h"
#include "UnPerson.h"
#include "VarUtils.h"

namespace {
// A read statement with bound parameters; the caller reads and closes it.
TIBSQL* epmrDevRun(TDtMdObj* db, const QString& sql, const TSqlParams& params) { return db->RunShared(sql, params, false); }

// Gives the first column of the first row, or Null both when there is no row and when the column
// is null, so callers can't tell the two apart. The value is copied out before the query is
// closed.
QVariant epmrDevValue(TDtMdObj* db, const QString& sql, const TSqlParams& params) {
  TIBSQL* q = epmrDevRun(db, sql, params);
  QVariant v = VarNull();
  if (!q->Eof() && !q->Fields(0).IsNull()) v = q->Fields(0).AsVariant();
  q->Close();
  return v;
}

// A years.months age as the reference tables hold it (two decimals).
double epmrDevAge2(double age) { return std::round(age * 100) / 100; }

// Whole months of a years.months age (2.05 = 29).
int epmrDevMonths(double ageExt) {
  // The small addend keeps an age a hair under a whole year in the right year. Without it
  // 2.9999999999 would floor to 2 and the rest would round to 100 months, giving 124 instead of
  // 36.
  const double years = std::floor(ageExt + 1e-9);
  return int(years) * 12 + int(std::lround((ageExt - years) * 100));
}

// Two decimals matter because the fraction is a month number: ten months must read 1.10, not 1.1.
// The C locale keeps the point whatever the user's regional settings.
QString epmrDevAgeText(double age) { return QLocale::c().toString(age, 'f', 2); }

// The name of an estimate in the lookup module's table; Null is -1.
QString epmrDevEnumName(const char* table, const QVariant& id) {
  const int key = VarIsClear(id) ? -1 : id.toInt();
  for (const TEnumTable& t : EnumTables()) {
    if (t.Name != QLatin1String(table)) continue;
    for (const auto& row : t.Rows)
      if (row.size() > 1 && row[0].toInt() == key) return row[1].toString();
  }
  // An unknown table or a key without a row gives an empty name, not an error.
  return QString();
}

// A growth standard table: its key columns and how many SD lines it has.
struct TEPMRGrowthTable {
  const char* Table;
  const char* SexCol;
  const char* AgeCol;
  bool Nine;  // -4SD .. +4SD, else -3SD .. +3SD
};
// The position in this array is the kind that GetSDS and FillGraphLine receive, so reordering rows
// changes which standard callers read. The nine-line tables are keyed by day, the seven-line ones
// by month; both methods rely on Nine to tell the unit too.
const TEPMRGrowthTable cEpmrGrowthTables[] = {
    {"HEIGHTAGE", "HGHTAG_SEX", "HGHTAG_DAY", true},
    {"HEIGHTAGE519", "HGHTAG519_SEX", "HGHTAG519_MONTH", false},
    {"BMIAGE", "BMIAG_SEX", "BMIAG_DAY", true},
    {"BMIAGE519", "BMIAG519_SEX", "BMIAG519_MONTH", false},
    {"CIRCHEADAGE", "CRCHDAG_SEX", "CRCHDAG_DAY", true},
};
// The index less 4 is the SD score: 0 is -4, 4 is the median, 8 is +4. Seven-line tables use
// indexes 1 to 7.
const char* const cEpmrSdCols[] = {"SD4N", "SD3N", "SD2N", "SD1N", "SD0", "SD1P", "SD2P", "SD3P", "SD4P"};

bool epmrDevKindValid(int kind) { return kind >= 0 && kind < int(std::size(cEpmrGrowthTables)); }
}  // namespace

// ------------------------------------------------------- under four years

void TEPMRMap::FillNPRGroups() {
  if (!FNPRGrLst) return;
  FNPRGrLst->Clear();
  // Rounded to two decimals because the queries below compare it for equality with the stored
  // ages. A record without a person counts as age 0.
  const double a = epmrDevAge2(FEPMR->Person ? FEPMR->Person->AgeExt() : 0);
  try {
    TIBSQL* q = epmrDevRun(FDtMdObj, 
        QStringLiteral("SELECT DISTINCT G.PKZNPRGR_CD, G.PKZNPRGR_NAME FROM PKZNPRGR G INNER JOIN PKZNPR P ON "
                       "(P.PKZNPRGR_CD = G.PKZNPRGR_CD) WHERE (P.PKZNPR_AGE_EXT = :AGE) OR (P.PKZNPR_AGE_EXT = (SELECT "
                       "MAX(P2.PKZNPR_AGE_EXT) FROM PKZNPR P2 WHERE P2.PKZNPR_AGE_EXT < :AGE)) ORDER BY G.PKZNPRGR_CD"),
        {{"AGE", a}});
    for (; !q->Eof(); q->Next()) {
      auto* g = new TPkzNPR;
      // Codes are trimmed here and at each look-up below, so padding in the stored codes can't
      // stop a match.
      g->GrCd = q->Fields(0).AsString().trimmed();
      FNPRGrLst->AddObject(QStringLiteral("(%1) %2").arg(g->GrCd, q->Fields(1).AsString()), g);
    }
    q->Close();
    const auto group = [this](const QString& cd) -> TPkzNPR* {
      for (int i = 0; i < FNPRGrLst->Count(); ++i)
        if (auto* g = static_cast<TPkzNPR*>(FNPRGrLst->Objects(i)); g->GrCd == cd) return g;
      return nullptr;
    };
    // The record's own choices win outright: once there is one, nothing is proposed for the other
    // groups. A choice whose group isn't in the list for this age is skipped here but stays in the
    // record.
    if (FEPMR->PkzNPRs.Count() > 0) {
      for (int i = 0; i < FEPMR->PkzNPRs.Count(); ++i) {
        const TPkzNPR* c = FEPMR->PkzNPRs.Items(i);
        if (TPkzNPR* g = group(c->GrCd.trimmed())) {
          g->PkzNPRId = c->PkzNPRId;
          g->Age = c->Age;
          g->Text = c->Text;
        }
      }
      return;
    }
    // Only the exact age is proposed. A group that is listed because of an earlier age therefore
    // stays without an indicator until the user picks one.
    q = epmrDevRun(FDtMdObj, QStringLiteral("SELECT PKZNPR_ID, PKZNPRGR_CD, PKZNPR_AGE_EXT, PKZNPR_NAME FROM PKZNPR WHERE "
                                       "PKZNPR_AGE_EXT = :AGE ORDER BY PKZNPR_ID"),
                        {{"AGE", a}});
    for (; !q->Eof(); q->Next()) {
      TPkzNPR* g = group(q->Fields(1).AsString().trimmed());
      // The first row of a group wins, and rows come by id: with indicators 7 and 9 for one group,
      // 7 is kept.
      if (!g || !VarIsClear(g->PkzNPRId)) continue;
      g->PkzNPRId = q->Fields(0).AsInteger();
      g->Age = q->Fields(2).AsDouble();
      g->Text = QStringLiteral("(%1) %2").arg(epmrDevAgeText(g->Age), q->Fields(3).AsString());
    }
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

void TEPMRMap::FillNPRInds(const TPkzNPR* group, int& index) {
  // Set before the early exits, so the caller gets -1 also when there is no list or no group.
  index = -1;
  if (!FNPRIndLst) return;
  FNPRIndLst->Clear();
  if (!group) return;
  try {
    TIBSQL* q = epmrDevRun(FDtMdObj, QStringLiteral("SELECT PKZNPR_ID, PKZNPR_AGE_EXT, PKZNPR_NAME FROM PKZNPR WHERE "
                                               "PKZNPRGR_CD = :CD ORDER BY PKZNPR_AGE_EXT, PKZNPR_ID"),
                                {{"CD", group->GrCd}});
    for (; !q->Eof(); q->Next()) {
      auto* p = new TPkzNPR;
      p->GrCd = group->GrCd;
      p->PkzNPRId = q->Fields(0).AsInteger();
      p->Age = q->Fields(1).AsDouble();
      p->Text = QStringLiteral("(%1) %2").arg(epmrDevAgeText(p->Age), q->Fields(2).AsString());
      const int i = FNPRIndLst->AddObject(p->Text, p);
      if (!VarIsClear(group->PkzNPRId) && group->PkzNPRId.toInt() == p->PkzNPRId.toInt()) index = i;
    }
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// npr is reset to Null first and stays so on each false return. True with Null means the
// calculation ran but none of the rules matched, so callers must check both.
bool TEPMRMap::CalcNPR(QVariant& npr, double ageExt) {
  npr = VarNull();
  const double a = epmrDevAge2(ageExt);
  QVariant dpzn;
  try {
    // Where two ranges share an age, the one that begins later is taken: with ranges ending and
    // starting at 1.00, an age of 1.00 falls in the second.
    dpzn = epmrDevValue(FDtMdObj,
                        QStringLiteral("SELECT FIRST 1 EPCR_DPZN FROM EPICRDPZN WHERE :AGE BETWEEN EPCR_AGE_EXT_BEG AND "
                                       "EPCR_AGE_EXT_END ORDER BY EPCR_AGE_EXT_BEG DESC"),
                        {{"AGE", a}});
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
  if (VarIsClear(dpzn)) {
    ShowErrorMsg(QStringLiteral("Не найден эпикризный диапазон для возраста: %1").arg(epmrDevAgeText(a)));
    return false;
  }
  // The rules below also need this check: with an empty list count(0) would equal total, both 0,
  // and the result would be 1.
  if (FEPMR->PkzNPRs.Count() == 0) {
    ShowErrorMsg(QStringLiteral("Не выбраны показатели для оценки НПР"));
    return false;
  }
  // The interval is scaled from years.months form to months, so 0.03 becomes 3. Rounding is needed
  // because the product may land just under the whole number.
  const int n = int(std::lround(dpzn.toDouble() * 100));
  const int ageMonths = epmrDevMonths(a);
  std::map<int, TCntRec> counts;  // interval difference -> how many indicators
  const int total = FEPMR->PkzNPRs.Count();
  for (int i = 0; i < total; ++i) {
    const int m = epmrDevMonths(FEPMR->PkzNPRs.Items(i)->Age);
    // Integer division drops the remainder towards zero, so less than one interval either way
    // counts as 0. At 12 months with an interval of 3, an indicator for 10 months gives -2 / 3 = 0
    // and one for 9 months gives -1. A zero interval would divide by zero, so everything then
    // counts as 0.
    counts[n == 0 ? 0 : (m - ageMonths) / n].Cnt++;
  }
  const auto count = [&](int d) {
    const auto it = counts.find(d);
    return it == counts.end() ? 0 : it->second.Cnt;
  };
  const auto countWhere = [&](auto pred) {
    int c = 0;
    for (const auto& [d, rec] : counts)
      if (pred(d)) c += rec.Cnt;
    return c;
  };
  // 1..2 behind: the first degree, 3..4 the second, 5 or more the third.
  const auto degree = [](int c, int first) { return first + (c <= 2 ? 0 : c <= 4 ? 1 : 2); };
  // The order decides. The rules for all indicators come first, then the smallest lag present sets
  // the result and larger lags are ignored. Differences 0, -2, -2, -2 give degree(3, 9) = 10. A
  // mix of 0 and 1 matches nothing and leaves Null.
  if (count(0) == total) npr = 1;
  else if (count(1) == total) npr = 2;
  else if (countWhere([](int d) { return d > 1; }) == total) npr = 3;
  else if (countWhere([](int d) { return d >= 1; }) == total) npr = 4;
  else if (count(-1) > 0) npr = degree(count(-1), 5);
  else if (count(-2) > 0) npr = degree(count(-2), 9);
  else if (count(-3) > 0) npr = degree(count(-3), 13);
  else if (count(-4) + count(-5) > 0) npr = degree(count(-4) + count(-5), 17);
  return true;
}

// ---------------------------------------------------------- four to six

void TEPMRMap::FillNPR46Groups() {
  if (!FNPR46GrLst) return;
  FNPR46GrLst->Clear();
  try {
    TIBSQL* q =
        epmrDevRun(FDtMdObj, QStringLiteral("SELECT PKZNPR46GR_CD, PKZNPR46GR_NAME FROM PKZNPR46GR ORDER BY PKZNPR46GR_CD"), {});
    for (; !q->Eof(); q->Next()) FNPR46GrLst->AddObject(q->Fields(1).AsString(), new TObjVar(q->Fields(0).AsInteger()));
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

void TEPMRMap::FillNPR46Inds(int grCd, bool positive) {
  TStringList* list = positive ? FNPR46PosLst : FNPR46NegLst;
  if (!list) return;
  list->Clear();
  // Whole years here, unlike the years.months age used under four.
  const double age = FEPMR->Person ? FEPMR->Person->Age() : 0;
  try {
    TIBSQL* q = epmrDevRun(FDtMdObj, 
        QStringLiteral("SELECT PKZNPR46_ID, PKZNPR46_NMB, PKZNPR46_NAME FROM PKZNPR46 WHERE (PKZNPR46GR_CD = :GR) AND "
                       "(PKZNPR46_NORMA = :NORMA) AND (PKZNPR46_AGE_EXT = :AGE) ORDER BY PKZNPR46_NMB, PKZNPR46_ID"),
        {{"GR", grCd}, {"NORMA", positive ? 1 : 0}, {"AGE", epmrDevAge2(age)}});
    for (; !q->Eof(); q->Next()) {
      const int id = q->Fields(0).AsInteger();
      auto* v = new TObjVar(id);
      for (int i = 0; i < FEPMR->PkzNPR46s.Count(); ++i) {
        const TPkzNPR46* p = FEPMR->PkzNPR46s.Items(i);
        // Only the id of the requested side is compared, so an indicator chosen on the other side
        // doesn't check this one.
        const QVariant& side = positive ? p->PosId : p->NegId;
        if (!VarIsClear(side) && side.toInt() == id) v->Flag = true;
      }
      list->AddObject(QStringLiteral("(№: %1) %2 (Ид: %3)").arg(q->Fields(1).AsInteger()).arg(q->Fields(2).AsString()).arg(id),
                      v);
    }
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

bool TEPMRMap::CalcNPR46(QVariant& npr46) {
  npr46 = VarNull();
  // Nothing chosen is not an error here, unlike in CalcNPR: the estimate is Null and the call
  // succeeds. Otherwise the result is 1, and a single negative indicator makes it 2.
  if (FEPMR->PkzNPR46s.Count() == 0) return true;
  npr46 = 1;
  for (int i = 0; i < FEPMR->PkzNPR46s.Count(); ++i)
    if (!VarIsClear(FEPMR->PkzNPR46s.Items(i)->NegId)) npr46 = 2;
  return true;
}

QString TEPMRMap::NPRName(const QVariant& npr) { return epmrDevEnumName("clDSNPR", npr); }
QString TEPMRMap::NPR46Name(const QVariant& npr46) { return epmrDevEnumName("clDSNPR46", npr46); }

void TEPMRMap::GetNPRDescr(QString& text) {
  text.clear();
  // Ages are in years.months form, so 6.00 still gets the second estimate while 6.01, six years
  // and one month, gets an empty text.
  const double a = FEPMR->Person ? FEPMR->Person->AgeExt() : 0;
  if (a < 4) text = NPRName(FEPMR->NPRId);
  else if (a <= 6) text = NPR46Name(FEPMR->NPR46Id);
}

// ------------------------------------------------------ growth standards

double TEPMRMap::SDSFromLines(const std::vector<double>& lines, double x) {
  const int count = int(lines.size());
  if (count < 2) return 0;
  const int half = count / 2;  // the 0 line
  if (x < lines.front()) return -half;
  if (x > lines.back()) return half;
  for (int i = 0; i + 1 < count; ++i) {
    if (!(lines[i] <= x && x <= lines[i + 1])) continue;
    const double gap = lines[i + 1] - lines[i];
    // Equal neighbouring lines (a tied band): the score of the line itself.
    if (!(gap > 0)) return i - half;
    return (i - half) + (x - lines[i]) / gap;
  }
  // Lines out of order: the score of the nearest line.
  int best = 0;
  // The strict comparison keeps the lower line on a tie. A NaN x also ends up here, since no
  // comparison with it holds, and gets the lowest score.
  for (int i = 1; i < count; ++i)
    if (std::fabs(lines[i] - x) < std::fabs(lines[best] - x)) best = i;
  return best - half;
}

// sds is written only on success. An unknown kind returns false without a message, and a database
// error goes to the handler instead of the message for a missing row.
bool TEPMRMap::GetSDS(int kind, const QString& sex, double& sds, double measure, int age) {
  if (!epmrDevKindValid(kind)) return false;
  const TEPMRGrowthTable& t = cEpmrGrowthTables[kind];
  const int first = t.Nine ? 0 : 1;
  const int last = t.Nine ? 8 : 7;
  QStringList cols;
  for (int i = first; i <= last; ++i) cols << QLatin1String(cEpmrSdCols[i]);
  std::vector<double> lines;
  try {
    TIBSQL* q = epmrDevRun(FDtMdObj, QStringLiteral("SELECT %1 FROM %2 WHERE (%3 = :SEX) AND (%4 = :AGE)")
                                    .arg(cols.join(QStringLiteral(", ")), QLatin1String(t.Table), QLatin1String(t.SexCol),
                                         QLatin1String(t.AgeCol)),
                                {{"SEX", sex}, {"AGE", age}});
    if (!q->Eof()) {
      bool complete = true;
      for (int i = 0; i < cols.size(); ++i) {
        if (q->Fields(i).IsNull()) complete = false;
        else lines.push_back(q->Fields(i).AsDouble());
      }
      // One null line voids the whole row, which is then reported as not found. Leaving out just
      // that line would shift the later ones and falsify their scores.
      if (!complete) lines.clear();
    }
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
  if (lines.empty()) {
    ShowInfoMsg((t.Nine ? QStringLiteral("Запись для возраста: %1 дней не найдена")
                        : QStringLiteral("Запись для возраста: %1 месяцев не найдена"))
                    .arg(age));
    return false;
  }
  sds = SDSFromLines(lines, measure);
  return true;
}

void TEPMRMap::FillGraphLine(int kind, const QString& sex, TGraphPointLst& points, int line) {
  // Cleared before the checks, so a refused kind or line leaves an empty curve rather than the
  // previous one.
  points.Clear();
  if (!epmrDevKindValid(kind) || line < 0 || line > 8) return;
  const TEPMRGrowthTable& t = cEpmrGrowthTables[kind];
  try {
    // Table and column names can't be bound as parameters, so they are put in from the constant
    // arrays; the sex is bound. Ages without a value for this line are left out, not drawn as
    // zero.
    TIBSQL* q = epmrDevRun(FDtMdObj, QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%4 = :SEX) AND (%2 IS NOT NULL) ORDER BY %1")
                                    .arg(QLatin1String(t.AgeCol), QLatin1String(cEpmrSdCols[line]), QLatin1String(t.Table),
                                         QLatin1String(t.SexCol)),
                                {{"SEX", sex}});
    for (; !q->Eof(); q->Next()) {
      auto p = std::make_unique<TGraphPoint>();
      const auto key = std::int16_t(q->Fields(0).AsInteger());
      (t.Nine ? p->Day : p->Month) = key;
      p->Value = q->Fields(1).AsDouble();
      points.Add(std::move(p));
    }
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

