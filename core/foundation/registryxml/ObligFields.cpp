/*
 * Decides which fields a row of a block must have filled. Static tables give the fields required
 * by block letter and registry kind alone, and the Rules functions add those that depend on the
 * row's own values. ObligFieldList and CondFieldList pick the table or the function by letter and
 * keep no state between calls. The rules read the row only through TCheckRow, where a null number
 * counts as 0, so a missing value does not satisfy a comparison with 1, 2 or 3.
 */
#include "ObligFields.h"

#include "VarUtils.h"

#include <cstring>
#include <initializer_list>

namespace {

// An obligatory field and the kinds it holds for ("*": every kind).
struct TOblig {
  // Kinds is a set of digits, one per registry kind: "058" means kinds 0, 5 and 8, not the number
  // 58.
  const char* Name;
  const char* Descr;
  const char* Kinds;
};

// Table order is the order of the result. Kind 4 gets the "*" fields followed by RSLT_D, DISP, VBR
// and P_OTK, while kinds 0, 5 and 8 get NOVOR to ISHOD instead.
const TOblig BlockZ[] = {
    {"NSCHET", "№ счета", "*"}, {"CODE_MO", "Код МО", "*"}, {"YEAR", "Отчетный год", "*"},
    {"MONTH", "Отчетный месяц", "*"}, {"DSCHET", "Дата счета", "*"},
    {"PR_NOV", "Признак исправленной записи", "*"}, {"VPOLIS", "Вид полиса", "*"}, {"NPOLIS", "№ полиса", "*"},
    {"IDCASE", "№ записи в реестре случаев", "*"}, {"VIDPOM", "Вид медицинской помощи", "*"},
    {"DATE_1", "Дата начала лечения", "*"}, {"DATE_2", "Дата окончания лечения", "*"},
    {"IDSP", "Код способа оплаты медицинской помощи", "*"}, {"W", "Пол", "*"}, {"DR", "Дата рождения", "*"},
    {"NOVOR", "Признак новоржденного", "058"}, {"USL_OK", "Условия оказания медицинской помощи", "058"},
    {"FOR_POM", "Форма оказания медицинской помощи", "058"}, {"RSLT", "Результат обращения", "058"},
    {"ISHOD", "Исход заболевания", "058"}, {"RSLT_D", "Результат диспансеризации", "4"},
    {"DISP", "Тип диспансеризации", "4"}, {"VBR", "Признак мобильной медицинской бригады", "4"},
    {"P_OTK", "Признак отказа от услуги", "4"}};

// DS_ONK stands here twice with different kinds, so kind 4 and kind 5 each get it once, at its own
// place in the order.
const TOblig BlockS[] = {
    {"IDCASE", "№ записи в реестре случаев", "*"}, {"SL_ID", "Идентификатор случая", "*"},
    {"NHISTORY", "№ истории болезни / № амбул. карты", "*"}, {"DATE_1", "Дата начала лечения", "*"},
    {"DATE_2", "Дата окончания лечения", "*"}, {"DS1", "Диагноз основной", "*"},
    {"ED_COL", "Количество единиц оплаты медицинской помощи", "*"}, {"LPU_1", "Код подразделения МО", "*"},
    {"W", "Пол", "*"}, {"DR", "Дата рождения", "*"}, {"PROFIL", "Профиль", "058"},
    {"DET", "Признак детского профиля", "058"}, {"PRVS", "Специальность врача", "058"},
    {"IDDOKT", "Код врача", "058"}, {"VID_HMP", "Вид ВМП", "8"}, {"METOD_HMP", "Метод ВМП", "8"},
    {"TAL_D", "Дата выдачи талона на ВМП", "8"}, {"TAL_NUM", "№ талона на ВМП", "8"},
    {"TAL_P", "Дата планируемой госпитализации", "8"}, {"PROFIL_K", "Профиль койки", "8"},
    {"DS_ONK", "Признак подозрения на ЗНО", "4"}, {"PR_D_N", "Диспансерное наблюдение", "4"},
    {"DS_ONK", "Признак подозрения на ЗНО", "5"}, {"ONK_SL", "Признак случая лечения ЗНО", "5"}};

// PRVS and IDDOKT hold for every kind here, though block S asks for them only for kinds 0, 5 and
// 8.
const TOblig BlockU[] = {
    {"SL_ID", "Идентификатор случая", "*"}, {"CODE_USL", "Код услуги", "*"}, {"SUMV", "Сумма", "*"},
    {"PROFIL", "Профиль", "058"}, {"DET", "Признак детского профиля", "058"},
    {"KOL_USL", "Количество услуг (кратность услуги)", "058"},
    {"DATE_IN", "Дата начала оказания услуги", "*"}, {"DATE_OUT", "Дата окончания оказания услуги", "*"},
    {"DS1", "Диагноз основной", "058"}, {"PRVS", "Специальность врача", "*"}, {"IDDOKT", "Код врача", "*"},
    {"P_OTK", "Признак отказа от услуги", "4"},
    {"MR_USL_N", "Сведения о медицинских работниках, выполнивших услугу", "4"}};

// NAPR_DATE and NAPR_V are split by kind because kind 8 does not require NAPR_MO: it gets SL_ID,
// NAPR_DATE and NAPR_V, while kind 4 gets SL_ID and NAZ_R.
const TOblig BlockN[] = {
    {"SL_ID", "Идентификатор случая", "*"}, {"NAPR_DATE", "Дата направление", "05"},
    {"NAPR_MO", "Код МО, куда оформлено направление", "05"}, {"NAPR_V", "Вид направления", "05"},
    {"NAPR_DATE", "Дата направление", "8"}, {"NAPR_V", "Вид направления", "8"},
    {"NAZ_R", "Вид назначения", "4"}};

// This table and the next hold only "*" entries, so their result is the same whatever the kind.
const TOblig BlockO[] = {{"SL_ID", "Идентификатор случая", "*"},
                         {"ONKUSL_ID", "Id записи услуги при лечении ЗНО", "*"},
                         {"USL_TIP", "Тип услуги", "*"}};

const TOblig BlockL[] = {
    {"SL_ID", "Идентификатор случая", "*"}, {"ONKUSL_ID", "Id записи услуги при лечении ЗНО", "*"},
    {"REGNUM", "Регистрационный № лекарственного препарата", "*"},
    {"REGNUM_DOP", "Код расширенного идентификатора МНН лекарственного препарата", "*"},
    {"CODE_SH", "Код схемы лекарственной терапии", "*"}};

// Searches for the kind as a digit character: kind 8 looks for '8' in "058". The range test keeps
// '0' + kind a digit; a kind such as -1 matches "*" entries only.
bool ForKind(const char* kinds, int kind) {
  if (std::strcmp(kinds, "*") == 0) return true;
  return kind >= 0 && kind <= 9 && std::strchr(kinds, '0' + kind) != nullptr;
}

bool In(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}

// The array size is deduced, so a table can grow without a count to update. Name stays a pointer
// to a string literal and remains valid after the call; Descr is decoded from UTF-8.
template <size_t N>
std::vector<TFieldDescr> Select(const TOblig (&list)[N], int kind) {
  std::vector<TFieldDescr> out;
  for (const TOblig& f : list)
    if (ForKind(f.Kinds, kind)) out.push_back({f.Name, QString::fromUtf8(f.Descr)});
  return out;
}

// Appends without looking for duplicates. Callers pass string literals, since only the pointers
// are stored.
void Add(std::vector<const char*>& out, std::initializer_list<const char*> fields) {
  out.insert(out.end(), fields);
}

// Referral rule of Z and S: in-patient emergency, day hospital or cancer.
bool NeedsReferral(const TCheckRow& r) {
  const qint64 uslOk = r.Whole("USL_OK");
  // FOR_POM matters only with USL_OK 1. USL_OK 1 with FOR_POM 1 needs no referral unless DS_ONK or
  // ONK_SL is 1.
  return (uslOk == 1 && r.Whole("FOR_POM") == 3) || uslOk == 2 || r.Whole("DS_ONK") == 1 || r.Whole("ONK_SL") == 1;
}

// For kind 0 with USL_OK 1 and FOR_POM 3 both rules hold, giving NPR_MO, NPR_DATE and KD. Kind 5
// can only get KD, and kind 4 gets nothing.
void RulesZ(int kind, const TCheckRow& r, std::vector<const char*>& out) {
  const qint64 uslOk = r.Whole("USL_OK");
  if (In(kind, {0, 8}) && NeedsReferral(r)) Add(out, {"NPR_MO", "NPR_DATE"});
  if (In(kind, {0, 5, 8}) && (uslOk == 1 || uslOk == 2)) Add(out, {"KD"});
}

// Each kind has its own branch; kind 4 matches none and adds nothing.
void RulesS(int kind, const TCheckRow& r, std::vector<const char*>& out) {
  const qint64 uslOk = r.Whole("USL_OK");
  const bool stac = uslOk == 1 || uslOk == 2;
  if (kind == 0 && stac) {
    Add(out, {"KD", "ED_COL", "PODR", "PROFIL_K", "P_PER"});
    // A blank N_KSG counts as null, so the KSG fields are asked for only once a group is really
    // given.
    if (!r.IsNull("N_KSG")) Add(out, {"VER_KSG", "KSG_PG", "KOEF_Z", "KOEF_UP", "BZTSZ", "KOEF_D", "KOEF_U", "SL_K"});
  }
  if (kind == 0 && uslOk == 3) {
    Add(out, {"P_CEL"});
    if (r.Text("P_CEL") == QLatin1String("1.3")) Add(out, {"DN"});
    // Looks for a Latin capital Z anywhere in the diagnosis: "J06.9" requires C_ZAB, "Z00.0" does
    // not, and an empty DS1 does.
    if (!r.Text("DS1").contains(QLatin1Char('Z'))) Add(out, {"C_ZAB"});
  }
  if (kind == 8) {
    if (NeedsReferral(r)) Add(out, {"NPR_MO", "NPR_DATE"});
    if (stac) Add(out, {"ED_COL", "PODR", "PROFIL_K"});
    if (r.Whole("ONK_SL") == 1 && r.Whole("DS_ONK") == 0) Add(out, {"C_ZAB"});
  }
  if (kind == 5) {
    const qint64 dsOnk = r.Whole("DS_ONK");
    if (dsOnk == 0 || ((r.IsNull("DS_ONK") || dsOnk != 0) && uslOk == 1)) Add(out, {"DN"});
  }
}

// For kind 4, NAZ_R 2 with DS_ONK 1 gives NAZ_IDDOKT, NAPR_DATE and NAPR_MO; NAZ_R 3 with DS_ONK 1
// gives NAPR_USL, NAPR_DATE and NAPR_MO.
void RulesN(int kind, const TCheckRow& r, std::vector<const char*>& out) {
  const qint64 nazR = r.Whole("NAZ_R");
  const bool onko = r.Whole("DS_ONK") == 1;
  if (In(kind, {0, 8}) && r.Whole("NAPR_V") == 3) Add(out, {"NAZ_V"});
  if (kind != 4) return;
  if (nazR == 1 || nazR == 2) Add(out, {"NAZ_IDDOKT"});
  if (nazR == 4 || nazR == 5) Add(out, {"NAZ_PMP"});
  if (nazR == 6) Add(out, {"NAZ_PK"});
  if (r.Whole("NAPR_V") == 3) Add(out, {"NAZ_V"});
  if (nazR == 3 && onko) Add(out, {"NAPR_USL"});
  if ((nazR == 2 || nazR == 3) && onko) Add(out, {"NAPR_DATE", "NAPR_MO"});
}

}  // namespace

// A numeric 0 is a filled value here; only null and empty text count as missing.
bool TCheckRow::IsNull(const char* field) const {
  const QVariant& v = Value(field);
  return VarIsClear(v) || (VarIsStr(v) && v.toString().isEmpty());
}

qint64 TCheckRow::Whole(const char* field) const { return VarToIntDef(Value(field), 0); }

QString TCheckRow::Text(const char* field) const { return VarToStr(Value(field)); }

std::vector<TFieldDescr> ObligFieldList(char letter, int kind) {
  switch (letter) {
    case 'Z': return Select(BlockZ, kind);
    case 'S': return Select(BlockS, kind);
    case 'U': return Select(BlockU, kind);
    case 'N': return Select(BlockN, kind);
    case 'O': return Select(BlockO, kind);
    case 'L': return Select(BlockL, kind);
    // An unknown letter yields an empty list, not an error, so nothing is required of its rows.
    default: return {};
  }
}

std::vector<const char*> CondFieldList(char letter, int kind, const TCheckRow& row) {
  std::vector<const char*> out;
  switch (letter) {
    case 'Z': RulesZ(kind, row, out); break;
    case 'S': RulesS(kind, row, out); break;
    case 'N': RulesN(kind, row, out); break;
    // Blocks U, O and L have no conditional rules and end here with an empty list.
    default: break;
  }
  return out;
}
