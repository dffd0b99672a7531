/*
 * Turns a flat block dataset into a pair of registry XML files, H with the cases and L with the
 * persons, and does the work around it: loading and checking the DBF, totals by service,
 * capitation rows, and the identification query with its answers. WriteXmlFiles opens a run that
 * holds the row index, the id generator and both files; the builders then walk from case to
 * service and write to the file that Out points at. FReestrKind, asked through K, chooses the
 * elements and the mandatory fields, so it must be set before a run or a check. Long loops poll
 * FRunFlag for a cancel and report progress in FCurRecord and FRecTotal. Output files are placed
 * only by the commit at the end of a run.
 */
#include "DMXML.h"

#include "AppHandlers.h"
#include "BlockRows.h"
#include "DTools2Msg.h"
#include "DbfTable.h"
#include "Exceptions.h"
#include "ObligFields.h"
#include "OssidType.h"
#include "RepFormat.h"
#include "VarUtils.h"
#include "ObjPrsIdent.h"
#include "OutFileSet.h"
#include "XmlStreamFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QSet>
#include <QRandomGenerator>
#include <cstring>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <nlohmann/json.hpp>

namespace {

// A date as the files write it, "yyyy-MM-dd" (the ISO text without the
// format's parsing for the years it covers).
QString XmlDate(const QDate& d) {
  // Outside the years 0 to 9999 the four-digit arithmetic below does not hold, so Qt formats those
  // dates; an invalid date gives an empty text.
  if (!d.isValid() || d.year() < 0 || d.year() > 9999) return d.toString(QStringLiteral("yyyy-MM-dd"));
  const int y = d.year(), m = d.month(), day = d.day();
  // Each digit comes from a division: 2023 gives 2023 / 1000 = 2, 20 % 10 = 0, 202 % 10 = 2 and
  // 2023 % 10 = 3.
  const char16_t text[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                             char16_t(u'0' + y % 10),   u'-',
                             char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),      u'-',
                             char16_t(u'0' + day / 10), char16_t(u'0' + day % 10)};
  return QString(reinterpret_cast<const QChar*>(text), 10);
}

// The input record layout: name and type (C<n> text, S small whole number,
// I whole number, N<d> decimal, F floating, D date, DT date and time).
const char* const RecFields[][2] = {
    {"BLOCK_CD", "C1"}, {"CODE_MO", "C6"}, {"FAM", "C40"}, {"IM", "C40"}, {"OT", "C40"}, {"W", "S"},
    {"DR", "D"}, {"DOST", "C48"}, {"TEL", "C10"}, {"FAM_P", "C40"}, {"IM_P", "C40"}, {"OT_P", "C40"},
    {"W_P", "S"}, {"DR_P", "D"}, {"DOST_P", "C48"}, {"MR", "C100"}, {"DOCTYPE", "C2"}, {"DOCSER", "C10"},
    {"DOCNUM", "C20"}, {"DOCDATE", "D"}, {"DOCORG", "C192"}, {"SNILS", "C14"}, {"OKATOG", "C11"},
    {"OKATOP", "C11"}, {"CN", "C3"}, {"PR_NOV", "S"}, {"ID_PAC", "C36"}, {"VPOLIS", "S"}, {"SPOLIS", "C10"},
    {"NPOLIS", "C20"}, {"ST_OKATO", "C5"}, {"SMO", "C5"}, {"SMO_OGRN", "C15"}, {"SMO_OK", "C5"},
    {"SMO_NAM", "C100"}, {"INV", "S"}, {"MSE", "S"}, {"NOVOR", "C9"}, {"VNOV_D", "S"}, {"SOC", "C3"},
    {"NEXT_D", "S"}, {"MO_PR", "C6"}, {"VZ", "C2"}, {"IDCASE", "I"}, {"USL_OK", "S"}, {"VIDPOM", "S"},
    {"FOR_POM", "S"}, {"NPR_MO", "C6"}, {"NPR_DATE", "D"}, {"NPR_NUM", "C100"}, {"DATE_1", "DT"},
    {"DATE_2", "DT"}, {"VNOV_M", "C32"}, {"RSLT", "S"}, {"ISHOD", "S"}, {"VBR", "S"}, {"P_OTK", "S"},
    {"RSLT_D", "S"}, {"OS_SLUCH", "C24"}, {"VB_P", "S"}, {"IDSP", "S"}, {"SUMV", "N2"}, {"SL_ID", "C36"},
    {"VID_HMP", "C12"}, {"METOD_HMP", "C20"}, {"LPU_1", "C17"}, {"PODR", "C12"}, {"PROFIL", "S"},
    {"PROFIL_K", "S"}, {"DET", "S"}, {"TAL_D", "D"}, {"TAL_NUM", "C20"}, {"TAL_P", "D"}, {"P_CEL", "C3"},
    {"MOP", "C3"}, {"NHISTORY", "C50"}, {"P_PER", "S"}, {"KD", "S"}, {"DS0", "C10"}, {"DS1", "C10"},
    {"DS1_PR", "S"}, {"DS2", "C100"}, {"DS3", "C100"}, {"C_ZAB", "S"}, {"DS_ONK", "S"}, {"PR_D_N", "S"},
    {"DS2_N", "C120"}, {"DN", "S"}, {"CODE_MES1", "C20"}, {"CODE_MES2", "C20"}, {"ONK_SL", "S"},
    {"REAB", "S"}, {"PRVS", "S"}, {"IDDOKT", "C25"}, {"ED_COL", "N2"}, {"TARIF", "N2"}, {"SUM_M", "N2"},
    {"TELEMED", "S"}, {"UET_CF", "N2"}, {"IDSERV", "C36"}, {"VID_VME", "C15"}, {"DATE_IN", "DT"},
    {"DATE_OUT", "DT"}, {"CODE_USL", "C20"}, {"KOL_USL", "N2"}, {"KOL_UET", "N2"}, {"NPL", "S"},
    {"NPL_CF", "N2"}, {"MR_USL_N", "C64"}, {"TOOTHNMB", "S"}, {"BIOPSY", "S"}, {"N_KSG", "C20"},
    {"VER_KSG", "S"}, {"KSG_PG", "S"}, {"KOEF_Z", "N5"}, {"KOEF_UP", "N5"}, {"BZTSZ", "N2"},
    {"KOEF_D", "N5"}, {"KOEF_U", "N5"}, {"CRIT", "C254"}, {"SL_K", "S"}, {"IT_SL", "N5"},
    {"SL_KOEF", "C48"}, {"PR_PR", "C2"}, {"KOEF_PR", "N5"}, {"NAZ_R", "S"}, {"NAZ_SP", "S"},
    {"NAZ_IDDOKT", "S"}, {"NAZ_V", "S"}, {"NAZ_PMP", "S"}, {"NAZ_PK", "S"}, {"NAPR_DATE", "D"},
    {"NAPR_NUM", "C100"}, {"NAPR_MO", "C6"}, {"NAPR_V", "S"}, {"NAPR_USL", "C15"}, {"DS1_T", "S"},
    {"STAD", "S"}, {"ONK_T", "S"}, {"ONK_N", "S"}, {"ONK_M", "S"}, {"MTSTZ", "S"}, {"SOD", "N2"},
    {"K_FR", "S"}, {"WEI", "N1"}, {"HEI", "S"}, {"BSA", "N2"}, {"B_DIAG", "C254"}, {"B_PROT", "C254"},
    {"CONS", "C254"}, {"ONKUSL_ID", "S"}, {"USL_TIP", "S"}, {"HIR_TIP", "S"}, {"LEK_TIP_L", "S"},
    {"LEK_TIP_V", "S"}, {"LUCH_TIP", "S"}, {"PPTR", "S"}, {"REGNUM", "C6"}, {"REGNUM_DOP", "C25"},
    {"CODE_SH", "C10"}, {"DATE_INJ", "D"}, {"KV_INJ", "F"}, {"KIZ_INJ", "F"}, {"S_INJ", "N2"},
    {"SV_INJ", "N2"}, {"SIZ_INJ", "N2"}, {"RED_INJ", "S"}, {"YEAR", "S"}, {"MONTH", "S"},
    {"NSCHET", "C15"}, {"DSCHET", "D"}, {"PLAT", "C5"}, {"DISP", "C3"}, {"DATA_INJ", "DT"},
    {"COD_MARK", "C100"}, {"ED_IZM", "C3"}, {"DOSE_INJ", "F"}, {"METHOD_INJ", "C3"}, {"COL_INJ", "S"},
    {"DATE_MED", "DT"}, {"CODEMEDDEV", "I"}, {"NUMBER_SER", "C100"}, {"PRSCSDTBEG", "D"},
    {"ADRES", "C154"}, {"KP", "S"}, {"KD_Z", "S"}, {"OS_T002", "C32"}, {"OPERCDSET", "C254"},
    {"REC_NMB", "I"}};

// Splits a type code into letter and number: "C40" gives a text of 40 and "N2" a decimal with 2. A
// code without digits gives 0, because toInt returns 0 for an empty text.
void AddRecField(TFieldDefs& defs, const QString& name, const QString& type) {
  const int n = type.mid(type.startsWith(QLatin1String("DT")) ? 2 : 1).toInt();
  switch (type[0].toLatin1()) {
    case 'C': defs.Add(name, ftString, n); break;
    case 'S': defs.Add(name, ftSmallint); break;
    case 'I': defs.Add(name, ftInteger); break;
    case 'N': defs.Add(name, ftBCD, n); break;
    case 'F': defs.Add(name, ftFloat); break;
    // D and DT share their first letter, so this branch has to compare the whole code.
    default: defs.Add(name, type == QLatin1String("DT") ? ftDateTime : ftDate); break;
  }
}

bool IsDecimalValue(const QVariant& v) { return VarIsFloat(v); }

// A number rounded to decimals, half away from zero, as a JSON value:
// whole values as integers.
nlohmann::ordered_json JsonNumber(double value, int decimals) {
  // Rounding goes through the decimal text, so JSON numbers round just as the XML elements do:
  // 1.005 with 2 decimals gives 1.01.
  const double r = TDtMdXML::FormatDecimal(value, decimals).toDouble();
  // 2.00 goes out as 2. The limit keeps the cast to qint64 in range and exact.
  if (r == std::floor(r) && std::fabs(r) < 9e15) return qint64(r);
  return r;
}

// The JSON library holds texts as UTF-8 and its dump raises on invalid bytes; toStdString delivers
// UTF-8.
std::string Utf8(const QString& s) { return s.toStdString(); }

// Compact JSON, non-ASCII as \u escapes, the slash escaped as well.
QString JsonText(const nlohmann::ordered_json& obj) {
  // An object without keys gives an empty text, which the builders take as a sign to leave the
  // comment element out.
  if (obj.empty()) return QString();
  // The slash is escaped after the dump. Done before it, the added backslash would itself be
  // escaped by the dump.
  QString s = QString::fromStdString(obj.dump(-1, ' ', true));
  return s.replace(QLatin1Char('/'), QLatin1String("\\/"));
}

// The conversion messages of the dataset layer, naming the field.
int StrToIntOrFail(const char* field, const QString& item) {
  const auto v = StrToInt(item);
  if (!v) throw EConvertError(QStringLiteral("Поле '%1': '%2' не является целым числом").arg(QLatin1String(field), item));
  return *v;
}

// Reads a date that stands as text inside a composite field and rewrites it in the files' form.
// The field named in the message is the composite one, not the child element.
QString XmlDateOrFail(const char* field, const QString& text) {
  const auto d = StrToDate(text);
  if (!d) throw EConvertError(QStringLiteral("Поле '%1': '%2' не является правильной датой").arg(QLatin1String(field), text));
  return XmlDate(*d);
}

// Cuts four characters, so the name must end in a dot and a three-letter extension: "H01.xml"
// gives "H01".
QString FileBaseName(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  return name.left(name.size() - 4);
}

// The registry types: code, file prefix, registry kind, entry text.
const struct {
  const char* Code;
  const char* Prefix;
  // The rows use 0, 4, 5 and 8, the numbers the builders ask K about. Several rows share a kind
  // and a prefix; only the code tells them apart.
  qint16 Kind;
  const char* Text;
} RegistryTypes[] = {
    {"01", "H", 0, "01, Д.1/H Сведения об оказанной медицинской помощи в рамках базовой программы ОМС, кроме ВМП"},
    {"02", "H", 0, "02, Д.1/H Сведения об оказанной медицинской помощи в рамках программы ОМС превышающей базовую, кроме ВМП"},
    {"03", "T", 8, "03, Д.2/T Сведения об оказанной высокотехнологичной помощи в рамках базовой программы ОМС"},
    {"04", "T", 8, "04, Д.2/T Сведения об оказанной высокотехнологичной помощи в рамках программы ОМС превышающей базовую"},
    {"07", "T", 8, "07, Д.2/T Сведения об оказанной медицинской помощи в рамках программы ОМС превышающей базовую (ОЦП \"Сотрудничество\")"},
    {"08", "H", 0, "08, Д.1/H Сведения об оказанной медицинской помощи при диспансеризации государственных и муниципальных служащих в рамках программы ОМС превышающей базовую"},
    {"09", "H", 0, "09, Д.1/H Сведения об оказанной медицинской помощи незастрахованным и неидентифицированным"},
    {"10", "H", 0, "10, Д.1/H Сведения об оказанной медицинской помощи в рамках базовой программы ОМС (МТР)"},
    {"14", "C", 5, "14, Д.4/C Сведения об оказанной медицинской помощи при подозрении на злокачественное новообразование или установленном диагнозе, в рамках базовой программы ОМС"},
    {"15", "C", 5, "15, Д.4/C Сведения об оказанной медицинской помощи при подозрении на злокачественное новообразование или установленном диагнозе, в рамках программы ОМС превышающей базовую"},
    {"16", "DP", 4, "16, Д.3/DP Сведения об оказанной медицинской помощи застрахованному лицу в рамках первого этапа диспансеризации определенных групп взрослого населения"},
    {"17", "DV", 4, "17, Д.3/DV Сведения об оказанной медицинской помощи застрахованному лицу в рамках второго этапа диспансеризации определенных групп взрослого населения"},
    {"18", "DO", 4, "18, Д.3/DO Сведения об оказанной медицинской помощи застрахованному лицу в рамках профилактических осмотров взрослого населения"},
    {"19", "DS", 4, "19, Д.3/DS Сведения об оказанной медицинской помощи застрахованному лицу в рамках диспансеризации пребывающих в стационарных учреждениях детей-сирот и детей, находящихся в трудной жизненной ситуации"},
    {"20", "DU", 4, "20, Д.3/DU Сведения об оказанной медицинской помощи застрахованному лицу в рамках диспансеризации детей-сирот и детей, оставшихся без попечения родителей, в том числе усыновленных (удочеренных), принятых под опеку (попечительство), в приемную или патронатную семью"},
    {"21", "DF", 4, "21, Д.3/DF Сведения об оказанной медицинской помощи застрахованному лицу в рамках профилактических медицинских осмотров несовершеннолетних"},
    {"22", "C", 5, "22, МТР/C Сведения об оказанной медицинской помощи при подозрении на злокачественное новообразование или установленном диагнозе, в рамках базовой программы ОМС (МТР)"},
    {"23", "T", 8, "23, МТР/T Сведения об оказанной высокотехнологичной помощи в рамках базовой программы ОМС (МТР)"},
    {"24", "DP", 4, "24, МТР/DP Сведения об оказанной медицинской помощи застрахованному лицу в рамках первого этапа диспансеризации определенных групп взрослого населения (МТР)"},
    {"25", "DV", 4, "25, МТР/DV Сведения об оказанной медицинской помощи застрахованному лицу в рамках второго этапа диспансеризации определенных групп взрослого населения (МТР)"},
    {"26", "DO", 4, "26, МТР/DO Сведения об оказанной медицинской помощи застрахованному лицу в рамках профилактических осмотров взрослого населения (МТР) "},
    {"27", "DS", 4, "27, МТР/DS Сведения об оказанной медицинской помощи застрахованному лицу в рамках диспансеризации пребывающих в стационарных учреждениях детей-сирот и детей, находящихся в трудной жизненной ситуации (МТР)"},
    {"28", "DU", 4, "28, МТР/DU Сведения об оказанной медицинской помощи застрахованному лицу в рамках диспансеризации детей-сирот и детей, оставшихся без попечения родителей, в том числе усыновленных (удочеренных), принятых под опеку (попечительство), в приемную или патронатную семью (МТР)"},
    {"29", "DF", 4, "29, МТР/DF Сведения об оказанной медицинской помощи застрахованному лицу в рамках профилактических медицинских осмотров несовершеннолетних (МТР)"},
    {"30", "H", 0, "30, Д.1/H Сведения об оказанной мп в рамках базовой программы ОМС, связанной с угрозой распространения COVID-19 (ПП РФ от 12.08.2020 № 1213)"},
    {"31", "H", 0, "31, Д.1/H Сведения об оказанной медицинской помощи при проведении периодических медицинских осмотров добровольных пожарных программы ОМС превышающей базовую"},
    {"32", "DA", 4, "32, Д.3/DA Сведения об оказанной медицинской помощи застрахованному лицу в рамках первого этапа углубленной диспансеризации"},
    {"33", "DB", 4, "33, Д.3/DB Сведения об оказанной медицинской помощи застрахованному лицу в рамках второго этапа углубленной диспансеризации"},
    {"34", "H", 0, "34, Д.1/H Сведения об оказанной мп в рамках базовой программы ОМС, связанной с угрозой распространения COVID-19 (МБТ АПП)"},
    {"35", "H", 0, "35, Д.1/H Мониторинг тестирования застрахованных лиц на выявление новой коронавирусной инфекции (COVID-19)"},
    {"36", "H", 0, "36, Д.1/H Приказ № 245/69/1од от 06.07.2022"},
    {"38", "DD", 4, "38, Д.3/DD Первый этап диспансеризации для оценки репродуктивного здоровья"},
    {"39", "DE", 4, "39, Д.3/DE Второй этап диспансеризации для оценки репродуктивного здоровья"},
    {"40", "DD", 4, "40, Д.3/DD МТР Первый этап диспансеризации для оценки репродуктивного здоровья"},
    {"41", "DE", 4, "41, Д.3/DE МТР Второй этап диспансеризации для оценки репродуктивного здоровья"},
    {"42", "DI", 4, "42, Д.3/DI Первый этап диспансеризации детей, проживающих в организациях социального обслуживания (детских домах-интернатах), предоставляющих социальные услуги в стационарной форме"},
    {"43", "DJ", 4, "43, Д.3/DJ Второй этап диспансеризации детей, проживающих в организациях социального обслуживания (детских домах-интернатах), предоставляющих социальные услуги в стационарной форме"},
    {"44", "DK", 4, "44, Д.3/DK Медицинское обследование детей-сирот и детей, оставшихся без попечения родителей, помещаемых под надзор в организацию для детей-сирот и детей, оставшихся без попечения родителей"},
    {"45", "DI", 4, "45, Д.3/DI МТР Первый этап диспансеризации детей, проживающих в организациях социального обслуживания (детских домах-интернатах), предоставляющих социальные услуги в стационарной форме"},
    {"46", "DJ", 4, "46, Д.3/DJ МТР Второй этап диспансеризации детей, проживающих в организациях социального обслуживания (детских домах-интернатах), предоставляющих социальные услуги в стационарной форме"},
    {"47", "DK", 4, "47, Д.3/DK МТР Медицинское обследование детей-сирот и детей, оставшихся без попечения родителей, помещаемых под надзор в организацию для детей-сирот и детей, оставшихся без попечения родителей"},
    {"99", "H", 0, "99, Д.1/H Паллиативная помощь"},
};

// Layout fields the structure check leaves out.
const char* const UncheckedFields[] = {"PRSCSDTBEG", "KP", "METOD_HMP", "IT_SL", "NAZ_SP", "KD_Z", "SL_KOEF"};

// A loaded field of type has passes for a layout field of type want.
bool TypeFits(TFieldType want, TFieldType has) {
  // The match works one way: a loaded float passes for a small, whole or decimal layout field and
  // a date for a date-time, but a layout float accepts nothing except float. Text widths are not
  // compared.
  if (want == has) return true;
  switch (want) {
    case ftSmallint: return has == ftInteger || has == ftFloat;
    case ftInteger: return has == ftFloat;
    case ftBCD: return has == ftFloat;
    case ftDateTime: return has == ftDate;
    default: return false;
  }
}

// Words for the structure messages. The whole and decimal types share one word, while dates and
// floats take the default.
QString TypeName(TFieldType type) {
  switch (type) {
    case ftString: return QStringLiteral("CHAR");
    case ftSmallint:
    case ftInteger:
    case ftBCD: return QStringLiteral("NUMERIC");
    default: return QStringLiteral("UNKNOWN");
  }
}

// A row of a dataset read by field name; the indexes are looked up once
// per name literal.
class TDataSetRow : public TCheckRow {
public:
  // Holds the dataset without owning it, so the dataset must outlive this object.
  explicit TDataSetRow(TDataSet* ds) : FDs(ds) {}
  void SetRow(int row) { FRow = row; }
  // The cache is keyed by the address of the name, not its text. Equal literals at two addresses
  // only cost a second lookup, but one buffer reused for different names would give the first
  // name's index. A missing field raises here.
  int Index(const char* field) const {
    auto it = FIndexes.find(field);
    if (it == FIndexes.end()) it = FIndexes.emplace(field, FDs->FieldByName(QLatin1String(field))->Index()).first;
    return it->second;
  }
  QVariant Value(const char* field) const override { return FDs->RowValue(FRow, Index(field)); }

private:
  TDataSet* FDs;
  int FRow = 0;
  mutable std::map<const char*, int> FIndexes;
};

// The sort key of a grouping value: nulls first, dates and whole numbers in
// their order.
void AddGroupKey(QString& key, const QVariant& v) {
  // The mark in front of each value keeps neighbours apart, so "AB" with "C" and "A" with "BC"
  // give different keys.
  key += QChar(0x1F);
  // A null adds the mark alone, while a set value adds one more character below, so a null and an
  // empty text make different keys.
  if (VarIsClear(v)) return;
  key += QChar(0x01);
  switch (v.metaType().id()) {
    // Day numbers padded to ten digits compare as texts in the order of the dates.
    case QMetaType::QDate: key += QString::number(v.toDate().toJulianDay()).rightJustified(10, QLatin1Char('0')); break;
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
      // Shifted by 2 to the power 40 so that negative numbers stay in order as text: -1 gives
      // 1099511627775 and 0 gives 1099511627776, both padded to 16 digits.
      key += QString::number(v.toLongLong() + (qint64(1) << 40)).rightJustified(16, QLatin1Char('0'));
      break;
    default: key += VarToStr(v); break;
  }
}

// The fields of the two identification tables.
struct TPrsIdentField {
  const char* Name;
  TFieldType Type;
  // The width of a text field; 0 for the types that have none.
  int Size;
};
const TPrsIdentField PrsIdentQryFields[] = {
    {"ID_PAC", ftString, 36}, {"FAM", ftString, 40}, {"IM", ftString, 40}, {"OT", ftString, 40},
    {"DR", ftDate, 0}, {"W", ftSmallint, 0}, {"MR", ftString, 150}, {"DATA_USL", ftDate, 0},
    {"VPOLIS", ftSmallint, 0}, {"SPOLIS", ftString, 10}, {"NPOLIS", ftString, 20}, {"SMO", ftString, 5},
    {"SMO_OGRN", ftString, 15}, {"SMO_OK", ftString, 5}, {"DOCTYPE", ftString, 2}, {"DOCSER", ftString, 10},
    {"DOCNUM", ftString, 20}, {"SNILS", ftString, 14}, {"ERR_CD_SET", ftString, 32}};
// W is a one-character text here but a small number in the query table.
const TPrsIdentField PrsIdentAnswFields[] = {
    {"ID_PAC", ftString, 36}, {"FAM", ftString, 40}, {"IM", ftString, 40}, {"OT", ftString, 40},
    {"DR", ftDate, 0}, {"W", ftString, 1}, {"DBEG", ftDate, 0}, {"DEND", ftDate, 0},
    {"VPOLIS", ftSmallint, 0}, {"SPOLIS", ftString, 10}, {"NPOLIS", ftString, 20}, {"SMO", ftString, 5},
    {"SMO_OGRN", ftString, 15}, {"SMO_OK", ftString, 5}, {"EXTNR", ftString, 36}, {"CODEREM", ftSmallint, 0},
    {"REM", ftString, 4000}};

// Closes the table, defines its fields and its index and creates it; null
// after an error box.
template <size_t N>
TClientDataSet* CreatePrsIdentTable(TClientDataSet* ds, const TPrsIdentField (&fields)[N], const QString& index) {
  try {
    // Closing comes before the definitions are replaced, so a second call rebuilds the table
    // instead of adding fields to an open one.
    ds->Close();
    ds->FieldDefs.Clear();
    for (const auto& f : fields) ds->FieldDefs.Add(QString::fromLatin1(f.Name), f.Type, f.Size);
    ds->CreateDataSet();
    ds->SetIndexFieldNames(index);
    return ds;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось создать таблицу идентификации"), e);
    return nullptr;
  }
}

}  // namespace

// Everything that lives for a single write; WriteXmlFiles drops it after success and failure
// alike. Members are destroyed in reverse order, so the writers L and H go before Files, which
// supplied them and decides what becomes of the output. Keep that order of declaration.
struct TDtMdXML::TRun {
  // The temporary seed array lives until the generator has been constructed, long enough for its
  // eight words to be read.
  explicit TRun(TDataSet* ds) : Rows(ds), Random(Seed().data(), 8) {}
  // 256 bits from the system's generator: runs never share a sequence.
  static std::array<quint32, 8> Seed() {
    std::array<quint32, 8> seed;
    QRandomGenerator::system()->fillRange(seed.data(), seed.size());
    return seed;
  }
  TBlockRows Rows;
  QRandomGenerator64 Random;      // the generated identifiers
  TOutFileSet Files;               // the pair, placed together or not at all
  std::unique_ptr<TXmlStreamFile> H, L;
  // Points at L for the head of that file and while a new person is written, at H otherwise. A
  // builder that leaves it on the wrong file sends its elements there.
  TXmlStreamFile* Out = nullptr;  // the file the builders write to
  // Counts from 1: it is written as N_ZAP and names the record in the error text of a failed run.
  int ZapCount = 0;
  int ZUslOk = 0;                 // USL_OK of the current closed case's Z row
  int ZVbr = 0;                   // and its VBR
};

TDtMdXML::TDtMdXML(QObject* owner)
    : QObject(owner),
      clDSResult(new TClientDataSet(QStringLiteral("clDSResult"), this)),
      clDSPodush(new TClientDataSet(QStringLiteral("clDSPodush"), this)),
      clDSPrsIdentQry(new TClientDataSet(QStringLiteral("clDSPrsIdentQry"), this)),
      clDSPrsIdentAnsw(new TClientDataSet(QStringLiteral("clDSPrsIdentAnsw"), this)),
      clDSDBF(new TClientDataSet(QStringLiteral("clDSDBF"), this)),
      FDbf(this) {
  frxReport.OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };

  clDSPodush->FieldDefs.Add(QStringLiteral("PLAT"), ftString, 5);
  clDSPodush->FieldDefs.Add(QStringLiteral("CODE_USL"), ftString, 20);
  clDSPodush->FieldDefs.Add(QStringLiteral("TARIF"), ftBCD, 2);
  clDSPodush->FieldDefs.Add(QStringLiteral("SUMV"), ftBCD, 2);
  // One row for each payer code and service code; PK also sets the order in which the rows are
  // shown.
  clDSPodush->IndexDefs.Add(QStringLiteral("PK"), QStringLiteral("PLAT;CODE_USL"), ixPrimary | ixUnique);
  clDSPodush->CreateDataSet();
  clDSPodush->SetIndexName(QStringLiteral("PK"));
  clDSPodush->FieldByName(QStringLiteral("TARIF"))->SetDisplayFormat(QStringLiteral("#.00"));
  clDSPodush->FieldByName(QStringLiteral("SUMV"))->SetDisplayFormat(QStringLiteral("#.00"));

  clDSPrsIdentQry->OnFilterRecord = [this](TDataSet* ds, bool& accept) { clDSPrsIdentQryFilterRecord(ds, accept); };
  // The filter is on from the start and FPrsIdentErrCd decides what it passes; the handler lets
  // all rows through for "000".
  clDSPrsIdentQry->SetFiltered(true);
  clDSPrsIdentQry->AfterScroll = [this](TDataSet* ds) { clDSPrsIdentQryAfterScroll(ds); };
}

TDtMdXML::~TDtMdXML() {
  // The tables are closed while the other members still exist, because the query's handlers read
  // FPrsIdentErrCd and reach into the answer table.
  clDSPrsIdentQry->Close();
  clDSPrsIdentAnsw->Close();
}

// ---------------------------------------------------------------- layout

bool TDtMdXML::CreateRecDataSet(TClientDataSet* ds) {
  // Rebuilds ds as an empty table of the RecFields layout. Any failure ends in false with its text
  // in FLastError, so callers must test the result.
  try {
    ds->Close();
    ds->FieldDefs.Clear();
    for (const auto& f : RecFields) AddRecField(ds->FieldDefs, QString::fromLatin1(f[0]), QString::fromLatin1(f[1]));
    ds->CreateDataSet();
    ds->SetLogChanges(false);
    return ds->Active();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- loading

int TDtMdXML::CountDbfRows(const QString& fileName) {
  TDbfTable t;
  t.Open(fileName);
  int n = 0;
  // A deleted DBF record stays in the file with a mark, so RecordCount alone would set the
  // progress total too high.
  for (int rec = 0; rec < t.RecordCount(); ++rec) n += t.Deleted(rec) ? 0 : 1;
  return n;
}

// Counts the rows first, so that progress has a total before the long load starts. A failure of
// either step is stored in FLastError and raised. A null result means that FRunFlag was cleared,
// which is a cancel and not an error.
TClientDataSet* TDtMdXML::LoadBlockDbf(const QString& fileName) {
  FCurRecord = 0;
  try {
    FRecTotal = CountDbfRows(fileName);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    throw Exception(FLastError);
  }
  if (!FDbf.LoadDBFToDataSet(fileName, clDSResult)) {
    FLastError = FDbf.LastError();
    throw Exception(FLastError);
  }
  // The person fields lead, so the rows of one person stand together on screen. WriteXmlFiles
  // takes this order off for the time of a run.
  clDSResult->SetIndexFieldNames(QStringLiteral("FAM;IM;OT;W;DR;VPOLIS;SPOLIS;NPOLIS;SMO;DATE_1"));
  clDSResult->SetLogChanges(false);
  return FRunFlag ? clDSResult : nullptr;
}

// ---------------------------------------------------------------- small routines

double TDtMdXML::SumField(TDataSet* ds, const QString& fieldName) {
  // Values that are null or no number add 0. The rows are read by number, and the cursor ends on
  // the first row wherever it stood before.
  const int f = ds->FieldByName(fieldName)->Index();
  double sum = 0;
  for (int r = 0; r < ds->RecordCount(); ++r) sum += VarToFloatDef(ds->RowValue(r, f), 0);
  ds->First();
  return sum;
}

// Counts the S rows, the letter that also makes up SD_Z in the H file, and not the Z rows.
int TDtMdXML::CountCases(TDataSet* ds) {
  const int f = ds->FieldByName(QStringLiteral("BLOCK_CD"))->Index();
  int n = 0;
  for (int r = 0; r < ds->RecordCount(); ++r) n += VarToStr(ds->RowValue(r, f)).trimmed() == QLatin1String("S");
  return n;
}

// Items are trimmed, but empty ones keep their place: "a//b" split by the slash gives "a", "" and
// "b". AddCompositeNodes relies on those positions. An empty text gives no items at all, where
// split would give one.
QStringList TDtMdXML::SplitText(const QString& text, QChar separator) {
  QStringList out;
  if (text.isEmpty()) return out;
  for (const QString& item : text.split(separator)) out << item.trimmed();
  return out;
}

// True for a code starting with C, for D00 to D09, and for D70 when ds2 lists a code from C00 to
// C80 or C97. "D70.1" with "I10,C50.9" is true through C50; with "I10,C81" it is false. Case and
// outer spaces do not matter.
bool TDtMdXML::IsOncoDiagnosis(const QString& ds1, const QString& ds2) {
  const QString d = ds1.trimmed().toUpper();
  if (d.startsWith(QLatin1Char('C'))) return true;
  const QString head = d.left(3);
  if (head >= QLatin1String("D00") && head <= QLatin1String("D09") && head.size() == 3) return true;
  if (head != QLatin1String("D70")) return false;
  for (const QString& item : SplitText(ds2, QLatin1Char(','))) {
    const QString h = item.toUpper().left(3);
    if (h.size() == 3 && ((h >= QLatin1String("C00") && h <= QLatin1String("C80")) || h == QLatin1String("C97")))
      return true;
  }
  return false;
}

// Rounds half away from zero on the decimal digits. 2.675 with 2 decimals splits into "2" and
// "675"; the third digit is 5, so "267" becomes "268" and the result is 2.68.
QString TDtMdXML::FormatDecimal(double value, int decimals, bool leadingZero) {
  // The shortest decimal text of the value, rounded on its digits.
  char buf[64];
  // The sign is left off here and put back at the end, so a negative value rounds as its positive
  // twin does.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  std::string digits(buf, res.ptr);
  const size_t dot = digits.find('.');
  std::string intPart = dot == std::string::npos ? digits : digits.substr(0, dot);
  std::string frac = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
  const bool up = frac.size() > size_t(decimals) && frac[size_t(decimals)] >= '5';
  // Cuts and pads in one step: "5" becomes "50" for 2 decimals. It must follow the test above,
  // which needs the digit that is cut off here.
  frac.resize(size_t(decimals), '0');
  std::string all = intPart + frac;
  if (up) {
    int i = int(all.size()) - 1;
    // The carry runs through the nines. 9.996 with 2 decimals has the digits "999"; they turn to
    // "000", i falls to -1 and a leading 1 makes "1000", read as 10.00.
    for (; i >= 0 && all[size_t(i)] == '9'; --i) all[size_t(i)] = '0';
    if (i < 0) all.insert(all.begin(), '1');
    else ++all[size_t(i)];
  }
  // Split from the right, because a carry may have made the whole part one digit longer.
  intPart = all.substr(0, all.size() - size_t(decimals));
  frac = all.substr(all.size() - size_t(decimals));
  while (intPart.size() > 1 && intPart[0] == '0') intPart.erase(0, 1);
  // Without the leading zero 0.5 becomes ".50", the form WriteSchet asks for in SUMMAV.
  if (!leadingZero && intPart == "0") intPart.clear();
  // Prevents "-0.00": -0.004 with 2 decimals rounds to zeros only and loses its minus.
  const bool zero = all.find_first_not_of('0') == std::string::npos;
  std::string out = (value < 0 && !zero ? "-" : "") + intPart;
  if (decimals > 0) out += "." + frac;
  return QString::fromStdString(out);
}

// ---------------------------------------------------------------- the writing run

bool TDtMdXML::WriteXmlFiles(TDataSet* ds, const QString& fileH, const QString& fileL, double total,
                             const QDate& accDate) {
  // FRunFlag must be set by the caller before this call; a run that starts with it cleared stops
  // after its first record and ends as cancelled.
  FCurRecord = 0;
  // Persons are remembered for one run only. One kept from an earlier run would be taken as
  // written and get no PERS in the new L file.
  FPersons.clear();
  FLastError.clear();
  const QString sort = ds->SortFields();
  bool ok = true;
  try {
    // The run's index holds row numbers of the view, so the order must be settled before Run
    // builds it and stay put until the run is dropped.
    if (!sort.isEmpty()) ds->SetSortFields(QString());  // the rows in their loading order
    Run(ds, fileH, fileL, total, accDate);
  } catch (const std::exception& e) {
    // The run still exists at this point, so its counter can name the record being written;
    // without a run the number is 0.
    FLastError = QStringLiteral("RecNmb=%1, %2").arg(FRun ? FRun->ZapCount : 0).arg(ExceptionMessage(e));
    ok = false;
  }
  FRun.reset();  // deletes files not committed
  // Put back after failure as well, and only once the run with its row numbers of the unsorted
  // view is gone.
  if (!sort.isEmpty()) ds->SetSortFields(sort);
  return ok;
}

// Writes the head of both files and then one ZAP for each Z row. Persons reach L as they are first
// met, so both files stay open side by side to the end.
void TDtMdXML::Run(TDataSet* ds, const QString& fileH, const QString& fileL, double total, const QDate& accDate) {
  // Dropped first so that, should building the new run raise, the handler in WriteXmlFiles finds
  // no run and does not report an old record number.
  FRun.reset();
  FRun = std::make_unique<TRun>(ds);
  TRun& run = *FRun;
  // Kinds 0, 4 and 5 write 6.0, others such as 8 write 5.0; both files of the pair carry the same
  // version.
  const QString version = FReestrKind == 0 || FReestrKind == 4 || FReestrKind == 5 ? QStringLiteral("6.0")
                                                                                    : QStringLiteral("5.0");
  const QString nameH = FileBaseName(fileH), nameL = FileBaseName(fileL);
  const std::vector<QString>& cases = run.Rows.CaseIds();
  // Tested before the files are added, so a dataset without Z rows creates no output, and
  // cases.front() below has an element to give.
  if (cases.empty()) throw Exception(QStringLiteral("Пустой файл!"));
  // The total counts distinct IDCASE texts while FCurRecord steps once per Z row, so the two match
  // when no IDCASE repeats.
  FRecTotal = int(cases.size());

  run.L = std::make_unique<TXmlStreamFile>(run.Files.AddFile(fileL));
  run.H = std::make_unique<TXmlStreamFile>(run.Files.AddFile(fileH));
  run.Out = run.L.get();
  run.L->StartDocument();
  run.L->Start("PERS_LIST");
  run.L->Start("ZGLV");
  run.L->Element("VERSION", version);
  run.L->Element("DATA", XmlDate(accDate));
  run.L->Element("FILENAME", nameL);
  run.L->Element("FILENAME1", nameH);
  run.L->End();

  run.Out = run.H.get();
  run.H->StartDocument();
  run.H->Start("ZL_LIST");
  run.H->Start("ZGLV");
  run.H->Element("VERSION", version);
  // H is dated with the day of writing, L with the account date.
  run.H->Element("DATA", XmlDate(Today()));
  run.H->Element("FILENAME", nameH);
  // SD_Z stands ahead of the cases, so the count has to come from the index and cannot be gathered
  // while writing.
  run.H->Element("SD_Z", QString::number(run.Rows.CountS()));
  run.H->End();
  // The account head is taken from the first Z row alone. The call also sets FAccCodeMo, which the
  // LPU elements of cases and services use, so it must precede the first WriteZap.
  WriteSchet(run.Rows.Children('Z', cases.front()).front(), total);

  for (const QString& idcase : cases) {
    for (int z : run.Rows.Children('Z', idcase)) {
      WriteZap(z, idcase);
      ++FCurRecord;
      // Lets the window handle its messages between records. A cancel button can clear FRunFlag in
      // here, hence the test straight after.
      QCoreApplication::processEvents();
      if (!FRunFlag) break;
    }
    if (!FRunFlag) break;
  }
  // Both documents are ended after a cancel too; the raise that follows keeps them from being
  // committed.
  run.H->EndDocument();
  run.L->EndDocument();
  if (!FRunFlag) throw Exception(QStringLiteral("Процесс прерван пользователем!"));
  // The hook runs when both files are complete but not yet placed, so an exception raised in it
  // gives up the whole pair.
  if (FBeforeCommit) FBeforeCommit();
  run.Files.Commit();  // never half a pair, an older pair kept whole
}

void TDtMdXML::WriteSchet(int z, double total) {
  TXmlStreamFile& h = *FRun->H;
  FAccCodeMo = Text(z, "CODE_MO");
  h.Start("SCHET");
  // NSCHET goes out twice, here as CODE and below under its own name.
  AddText(z, "NSCHET", "CODE");
  AddText(z, "CODE_MO");
  AddText(z, "YEAR");
  AddText(z, "MONTH");
  AddText(z, "NSCHET");
  AddDate(z, "DSCHET");
  if (NotNull(z, "PLAT")) AddText(z, "PLAT");
  h.Element("SUMMAV", FormatDecimal(total, 2, false));
  // Present has to come before NotNull, because reading a field the dataset lacks raises. The same
  // pairing guards the optional fields in the builders below.
  if (K({4}) && Present("DISP") && NotNull(z, "DISP")) AddText(z, "DISP");
  h.End();
}

// Two Z rows with equal keys share one PERS element and one ID_PAC. Letter case is ignored and the
// joining mark keeps neighbouring fields apart. Rows that differ only in NOVOR count as different
// persons.
QString TDtMdXML::PersonKey(int z) const {
  QStringList parts;
  for (const char* f : {"FAM", "IM", "OT", "W", "DR", "FAM_P", "IM_P", "OT_P", "W_P", "DR_P", "NOVOR"}) {
    const QVariant& v = FRun->Rows.Value(z, f);
    QString t = VarToStr(v).toUpper();
    // A W_P of 0 and a missing one must give the same key, or one person would be written twice.
    if (std::strcmp(f, "W_P") == 0 && VarToIntDef(v, 0) == 0) t.clear();
    parts << t;
  }
  return parts.join(QChar(0x1F));
}

// A random (version 4) identifier in capitals, from the run's generator:
// seeded by the system's once a run instead of asking the system every time.
QString TDtMdXML::NewId() const {
  quint64 bits[2];
  FRun->Random.fillRange(bits);
  uchar b[16];
  std::memcpy(b, bits, sizeof b);
  // The high half of byte 6 becomes the version 4 and the top bits of byte 8 the variant: 0xFF
  // turns into 0x4F and 0xBF.
  b[6] = uchar((b[6] & 0x0F) | 0x40);
  b[8] = uchar((b[8] & 0x3F) | 0x80);
  static const char hex[] = "0123456789ABCDEF";
  char16_t out[36];
  int n = 0;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits. With 32 digits
    // and 4 dashes the 36 places are filled exactly.
    if (i == 4 || i == 6 || i == 8 || i == 10) out[n++] = u'-';
    out[n++] = char16_t(hex[b[i] >> 4]);
    out[n++] = char16_t(hex[b[i] & 0x0F]);
  }
  return QString::fromUtf16(out, 36);
}

// One ZAP for one Z row. The person is looked up by key; on the first meeting PERS goes to L, and
// later records of that person only reuse the stored id.
void TDtMdXML::WriteZap(int z, const QString& idcase) {
  TRun& run = *FRun;
  ++run.ZapCount;
  const QString key = PersonKey(z);
  auto it = FPersons.find(key);
  if (it == FPersons.end()) {
    const QString own = Text(z, "ID_PAC");
    // The row's own ID_PAC is kept unless ids are to be generated or it is blank. The id of the
    // first row then stands for all rows with the same key, even if a later one holds another
    // ID_PAC; CheckPrsIdDouble reports such persons beforehand.
    it = FPersons.insert(key, TPersonXML{FGenGuidIds || own.trimmed().isEmpty() ? NewId() : own});
    // The element helpers write to Out, so it is turned to L for this one call and must be back on
    // H before ZAP begins.
    run.Out = run.L.get();
    MakePers(z, it->Id);
    run.Out = run.H.get();
  }
  TXmlStreamFile& h = *run.H;
  h.Start("ZAP");
  h.Element("N_ZAP", QString::number(run.ZapCount));
  AddText(z, "PR_NOV");
  AddPacient(z, it->Id);
  AddZSl(z, idcase);
  h.End();
}

// The order of the calls is the order of the elements in the file. W and DR are passed on even
// when blank, while most other fields are left out if the dataset lacks them or the row holds no
// value.
void TDtMdXML::MakePers(int z, const QString& id) {
  TXmlStreamFile& l = *FRun->L;
  l.Start("PERS");
  l.Element("ID_PAC", id);
  for (const char* f : {"FAM", "IM", "OT"})
    if (Present(f) && NonBlank(z, f)) AddText(z, f);
  AddText(z, "W");
  AddDate(z, "DR");
  AddMultiNodes(z, "DOST");
  for (const char* f : {"TEL", "FAM_P", "IM_P", "OT_P"})
    if (Present(f) && NotNull(z, f)) AddText(z, f);
  // The default of -1 keeps a value that is no number from being taken for 0, which FZeroAsEmpty
  // would suppress.
  if (Present("W_P") && NotNull(z, "W_P") && !(FZeroAsEmpty && VarToIntDef(FRun->Rows.Value(z, "W_P"), -1) == 0))
    AddText(z, "W_P");
  if (Present("DR_P") && NotNull(z, "DR_P")) AddDate(z, "DR_P");
  AddMultiNodes(z, "DOST_P");
  for (const char* f : {"MR", "DOCTYPE", "DOCSER", "DOCNUM"})
    if (Present(f) && NotNull(z, f)) AddText(z, f);
  if (Present("DOCDATE") && NotNull(z, "DOCDATE")) AddDate(z, "DOCDATE");
  for (const char* f : {"DOCORG", "SNILS", "OKATOG", "OKATOP"})
    if (Present(f) && NotNull(z, f)) AddText(z, f);
  const QString comment = MakeComentP(z);
  if (!comment.isEmpty()) AddTextNode(l, "COMENTP", comment);
  l.End();
}

// Takes the id that WriteZap settled on and not the row's ID_PAC, so that PACIENT in H refers to
// the PERS written to L.
void TDtMdXML::AddPacient(int z, const QString& id) {
  TXmlStreamFile& h = *FRun->H;
  h.Start("PACIENT");
  h.Element("ID_PAC", id);
  AddText(z, "VPOLIS");
  if (Present("SPOLIS") && NotNull(z, "SPOLIS")) AddText(z, "SPOLIS");
  // For kinds 0 and 4 the policy number changes its element name: VPOLIS 3 writes it as ENP, other
  // values as NPOLIS. Kinds 5 and 8 use NPOLIS whatever VPOLIS says.
  if (K({0, 4})) AddText(z, "NPOLIS", VarToIntDef(FRun->Rows.Value(z, "VPOLIS"), 0) == 3 ? "ENP" : "NPOLIS");
  if (K({5, 8})) AddText(z, "NPOLIS");
  if (Present("SMO") && NotNull(z, "SMO")) AddText(z, "SMO");
  for (const char* f : {"SMO_OGRN", "SMO_OK"})
    if (K({5, 8}) && Present(f) && NotNull(z, f)) AddText(z, f);
  if (Present("SMO_NAM") && NotNull(z, "SMO_NAM")) AddText(z, "SMO_NAM");
  if (K({0, 5}) && Present("INV") && NotNull(z, "INV")) AddText(z, "INV");
  // IsEmptyValue also drops FNullValue when FZeroAsEmpty is on, whereas INV above is written with
  // whatever number it holds.
  if (K({0, 5, 8}) && Present("MSE") && !IsEmptyValue(z, "MSE")) AddText(z, "MSE");
  if (K({0, 4, 5, 8})) AddText(z, "NOVOR");
  if (K({0, 4, 5, 8}) && Present("VNOV_D") && NotNull(z, "VNOV_D") &&
      !(FZeroAsEmpty && VarToIntDef(FRun->Rows.Value(z, "VNOV_D"), -1) == 0))
    AddText(z, "VNOV_D");
  AddText(z, "SOC");
  if (K({4}) && Present("NEXT_D") && NotNull(z, "NEXT_D")) AddText(z, "NEXT_D");
  if (Present("MO_PR") && NotNull(z, "MO_PR")) AddText(z, "MO_PR");
  if (K({0, 4, 5}) && Present("VZ") && NotNull(z, "VZ")) AddText(z, "VZ");
  h.End();
}

// Writes one closed case with its SL elements. SUMV is added up from the S rows found under
// idcase; the Z row's own SUMV field is not read.
void TDtMdXML::AddZSl(int z, const QString& idcase) {
  TRun& run = *FRun;
  TXmlStreamFile& h = *run.H;
  // Kept in the run because AddSl and MakeComentU choose elements by these values of the closed
  // case and not by those of their own row.
  run.ZUslOk = int(VarToIntDef(run.Rows.Value(z, "USL_OK"), 0));
  run.ZVbr = int(VarToIntDef(run.Rows.Value(z, "VBR"), 0));
  const bool k058 = K({0, 5, 8});
  // USL_OK 1 or 2 brings KD_Z here and, for kinds 0 and 5, P_PER, KD and the KSG block in AddSl.
  const bool stay = run.ZUslOk == 1 || run.ZUslOk == 2;
  h.Start("Z_SL");
  AddText(z, "IDCASE");
  if (k058) AddWhole(z, "USL_OK");
  AddText(z, "VIDPOM");
  if (k058) AddText(z, "FOR_POM");
  if (k058 && Present("NPR_MO") && NotNull(z, "NPR_MO")) AddText(z, "NPR_MO");
  // 30.12.1899 is day zero of the Delphi date count, so a stored zero reads as that date; with
  // FZeroAsEmpty on it is left out.
  if (k058 && Present("NPR_DATE") && NotNull(z, "NPR_DATE") &&
      !(FZeroAsEmpty && VarToDate(run.Rows.Value(z, "NPR_DATE")) == QDate(1899, 12, 30)))
    AddDate(z, "NPR_DATE");
  if (k058 && Present("NPR_NUM") && NonBlank(z, "NPR_NUM")) AddText(z, "NPR_NUM");
  // LPU is the account's CODE_MO remembered by WriteSchet, the same for all cases and services of
  // the file.
  AddTextNode(h, "LPU", FAccCodeMo);
  if (K({4})) AddText(z, "VBR");
  AddDate(z, "DATE_1", "DATE_Z_1");
  AddDate(z, "DATE_2", "DATE_Z_2");
  if (K({4})) {
    // The refusal mark of the case is a constant 0; AddUsl writes the services' own values.
    AddTextNode(h, "P_OTK", QStringLiteral("0"));
    AddText(z, "RSLT_D");
  }
  // The element KD_Z is filled from the field KD of the Z row.
  if (k058 && stay) AddText(z, "KD", "KD_Z");
  const QString vnovM = Text(z, "VNOV_M").trimmed();
  // A lone "0" counts as blank here, whatever FZeroAsEmpty says.
  if (k058 && !vnovM.isEmpty() && vnovM != QLatin1String("0")) AddMultiNodes(z, "VNOV_M");
  if (k058) {
    AddText(z, "RSLT");
    AddText(z, "ISHOD");
  }
  AddMultiNodes(z, "OS_SLUCH");
  if (K({0, 5}) && Present("VB_P") && !IsEmptyValue(z, "VB_P")) AddText(z, "VB_P");
  double sum = 0;
  // Each call writes an SL and returns its SUM_M, so the total is complete just when SUMV is due.
  for (int s : run.Rows.Children('S', idcase)) sum += AddSl(s);
  AddText(z, "IDSP");
  AddTextNode(h, "SUMV", FormatDecimal(sum, 2));
  h.End();
}

// Writes one SL with all that hangs on it and returns the row's unrounded SUM_M for the total of
// the case. Where an element depends on USL_OK, the value of the closed case decides, except for
// DS0.
double TDtMdXML::AddSl(int s) {
  TRun& run = *FRun;
  TXmlStreamFile& h = *run.H;
  const bool k058 = K({0, 5, 8}), k05 = K({0, 5});
  const bool stay = run.ZUslOk == 1 || run.ZUslOk == 2;
  // Always the stored SL_ID, even if a new one is written below: the child rows are linked by the
  // stored value, and a generated id would find none of them.
  const QString slId = TBlockRows::LinkText(run.Rows.Value(s, "SL_ID"));
  h.Start("SL");
  if (FGenGuidIds) AddTextNode(h, "SL_ID", NewId());
  else AddText(s, "SL_ID");
  if (K({8}) && Present("VID_HMP") && NotNull(s, "VID_HMP")) AddText(s, "VID_HMP");
  if (K({8}) && NotNull(s, "METOD_HMP")) AddText(s, "METOD_HMP");
  AddText(s, "LPU_1");
  if (k058 && NonBlank(s, "PODR")) AddText(s, "PODR");
  if (k058) AddText(s, "PROFIL");
  // Kinds 0 and 5 write PROFIL_K only for USL_OK 1 or 2 with a value set; kind 8 passes it on even
  // when blank.
  if ((k05 && stay && !IsEmptyValue(s, "PROFIL_K")) || K({8})) AddText(s, "PROFIL_K");
  if (k058) AddText(s, "DET");
  if (k05 && run.ZUslOk == 3) AddText(s, "P_CEL");
  if (K({0, 4, 5}) && run.ZUslOk == 3 && Present("MOP") && NotNull(s, "MOP")) AddText(s, "MOP");
  if (K({8}) && Present("TAL_D") && NotNull(s, "TAL_D")) AddDate(s, "TAL_D");
  if (K({8}) && Present("TAL_NUM") && NotNull(s, "TAL_NUM")) AddText(s, "TAL_NUM");
  if (K({8}) && Present("TAL_P") && NotNull(s, "TAL_P")) AddDate(s, "TAL_P");
  AddText(s, "NHISTORY");
  if (k05 && stay) AddText(s, "P_PER");
  AddDate(s, "DATE_1");
  AddDate(s, "DATE_2");
  if (k05 && stay) AddText(s, "KD");
  // Kind 0 writes WEI here; for kinds 5 and 8 it belongs to ONK_SL.
  if (K({0}) && run.ZUslOk >= 1 && run.ZUslOk <= 3 && NotNull(s, "WEI")) AddDecimal(s, "WEI", 1);
  // Reads USL_OK and RSLT of the S row itself, not of the closed case.
  if (VarToIntDef(run.Rows.Value(s, "USL_OK"), 0) == 1 && VarToIntDef(run.Rows.Value(s, "RSLT"), 0) == 105 &&
      NotNull(s, "DS0"))
    AddText(s, "DS0");
  AddText(s, "DS1");
  if (k058) {
    AddMultiNodes(s, "DS2");
    AddMultiNodes(s, "DS3");
  }
  if (k058 && !IsEmptyValue(s, "C_ZAB")) AddText(s, "C_ZAB");
  if (K({4}) && !IsEmptyValue(s, "DS1_PR")) AddText(s, "DS1_PR");
  if (K({4, 5, 8})) AddText(s, "DS_ONK");
  if (k05 && WriteDn(s)) AddText(s, "DN");
  if (K({4}) && !IsEmptyValue(s, "PR_D_N")) AddText(s, "PR_D_N");
  // An item "I10/1/0" gives DS2 I10, DS2_PR 1 and PR_DS2_N 0.
  if (K({4})) AddCompositeNodes(s, "DS2_N", {{"DS2", false}, {"DS2_PR", false}, {"PR_DS2_N", false}});
  if (K({4})) {
    // N rows serve two blocks: kind 4 turns them into NAZ elements numbered from 1 within each SL,
    // kinds 5 and 8 into NAPR elements without a number.
    int number = 0;
    for (int n : run.Rows.Children('N', slId)) AddNaz(n, ++number);
  }
  if (K({5, 8}))
    for (int n : run.Rows.Children('N', slId)) AddNapr(n);
  if (K({5, 8}) && NotNull(s, "CONS")) AddCompositeNodes(s, "CONS", {{"PR_CONS", false}, {"DT_CONS", true}});
  // A blank ONK_SL reads as 0 and keeps the block out, while a blank DS_ONK also reads as 0 and
  // lets it through.
  if (K({5, 8}) && run.ZUslOk != 4 && NotNull(s, "DS1_T") && VarToIntDef(run.Rows.Value(s, "ONK_SL"), 0) == 1 &&
      VarToIntDef(run.Rows.Value(s, "DS_ONK"), 0) != 1)
    AddOnkSl(s, slId);
  if (k05 && stay && NotNull(s, "N_KSG")) AddKsgKpg(s);
  if (k05 && !IsEmptyValue(s, "REAB")) AddText(s, "REAB");
  if (k058) {
    AddText(s, "PRVS");
    AddTextNode(h, "VERS_SPEC", QStringLiteral("V021"));
    AddText(s, "IDDOKT");
  }
  AddDecimal(s, "ED_COL", 2);
  // Number gives 0 for a blank field, so this test leaves out blank and zero tariffs alike.
  if (k058 && Number(s, "TARIF") >= 0.01) AddDecimal(s, "TARIF", 2);
  AddDecimal(s, "SUM_M", 2);
  // For kind 0 LEK_PR stands directly under SL and comes from the D rows; kinds 5 and 8 write an
  // element of that name inside ONK_USL, from the L rows.
  if (K({0}))
    for (int d : run.Rows.Children('D', slId)) AddLekPr(d);
  // The U rows come sorted by REC_NMB from the index, so the services need no ordering here.
  for (int u : run.Rows.Children('U', slId)) AddUsl(u, slId);
  if (K({0, 4, 5, 8})) {
    const QString comment = MakeComentSl(s);
    if (!comment.isEmpty()) AddTextNode(h, "COMENTSL", comment);
  }
  h.End();
  return Number(s, "SUM_M");
}

// With FDispObserv off, DN is written whenever it is filled. With it on, its own value is not
// looked at: kind 0 needs P_CEL "1.3" or an oncological diagnosis, and the other kind that asks,
// 5, needs DS_ONK 0 or USL_OK 1.
bool TDtMdXML::WriteDn(int s) const {
  const TBlockRows& rows = FRun->Rows;
  if (!FDispObserv) return !IsEmptyValue(s, "DN");
  if (FReestrKind == 0)
    return Text(s, "P_CEL").trimmed() == QLatin1String("1.3") || IsOncoDiagnosis(Text(s, "DS1"), Text(s, "DS2"));
  // The default of 1 makes a blank DS_ONK count as not 0, so it does not bring DN in by itself.
  return VarToIntDef(rows.Value(s, "DS_ONK"), 1) == 0 || VarToIntDef(rows.Value(s, "USL_OK"), 0) == 1;
}

void TDtMdXML::AddKsgKpg(int s) {
  TXmlStreamFile& h = *FRun->H;
  h.Start("KSG_KPG");
  AddText(s, "N_KSG");
  AddText(s, "VER_KSG");
  // KSG_PG, and K_ZP below, are constants; the row's own KSG_PG is not read.
  AddTextNode(h, "KSG_PG", QStringLiteral("0"));
  // KOEF_Z goes out with 2 decimals, the other coefficients of the block with 5.
  AddDecimal(s, "KOEF_Z", 2);
  AddDecimal(s, "KOEF_UP", 5);
  AddDecimal(s, "BZTSZ", 2);
  AddDecimal(s, "KOEF_D", 5);
  AddDecimal(s, "KOEF_U", 5);
  AddTextNode(h, "K_ZP", QStringLiteral("1"));
  if (Present("CRIT") && NotNull(s, "CRIT")) AddMultiNodes(s, "CRIT");
  AddText(s, "SL_K");
  // IT_SL and its list are written only with SL_K equal to 1. "1/0.2,2/0.3" gives two SL_KOEF
  // elements, the first with IDSL 1 and Z_SL 0.2.
  if (Present("IT_SL") && NotNull(s, "IT_SL") && VarToIntDef(FRun->Rows.Value(s, "SL_K"), 0) == 1) {
    AddDecimal(s, "IT_SL", 5);
    AddCompositeNodes(s, "SL_KOEF", {{"IDSL", false}, {"Z_SL", false}});
  }
  AddText(s, "PR_PR");
  AddDecimal(s, "KOEF_PR", 5);
  h.End();
}

void TDtMdXML::AddOnkSl(int s, const QString& slId) {
  TXmlStreamFile& h = *FRun->H;
  // DS1_T steers the block: STAD needs 0 to 4 for kind 5 and 0 to 2 for kind 8, the three ONK
  // fields need 0, and MTSTZ needs 1 or 2. A value that is no number becomes -1 and meets none of
  // these tests.
  const qint64 t = VarToIntDef(FRun->Rows.Value(s, "DS1_T"), -1);
  h.Start("ONK_SL");
  AddWhole(s, "DS1_T");
  if (!IsEmptyValue(s, "STAD") && ((K({5}) && t >= 0 && t <= 4) || (K({8}) && t >= 0 && t <= 2)))
    AddText(s, "STAD");
  for (const char* f : {"ONK_T", "ONK_N", "ONK_M"})
    if (t == 0 && !IsEmptyValue(s, f)) AddText(s, f);
  if ((t == 1 || t == 2) && !IsEmptyValue(s, "MTSTZ")) AddText(s, "MTSTZ");
  if (NotNull(s, "SOD")) AddDecimal(s, "SOD", 2);
  if (NotNull(s, "K_FR")) AddText(s, "K_FR");
  if (NotNull(s, "WEI")) AddDecimal(s, "WEI", 1);
  if (NotNull(s, "HEI")) AddText(s, "HEI");
  if (NotNull(s, "BSA")) AddDecimal(s, "BSA", 2);
  if (NotNull(s, "B_DIAG"))
    AddCompositeNodes(s, "B_DIAG", {{"DIAG_DATE", true}, {"DIAG_TIP", false}, {"DIAG_CODE", false},
                                    {"DIAG_RSLT", false}, {"REC_RSLT", false}});
  if (NotNull(s, "B_PROT")) AddCompositeNodes(s, "B_PROT", {{"PROT", false}, {"D_PROT", true}});
  // The O rows hang on SL_ID alone; their own children need ONKUSL_ID as well, so slId is handed
  // down.
  for (int o : FRun->Rows.Children('O', slId)) AddOnkUsl(o, slId);
  h.End();
}

void TDtMdXML::AddOnkUsl(int o, const QString& slId) {
  TXmlStreamFile& h = *FRun->H;
  h.Start("ONK_USL");
  AddText(o, "USL_TIP");
  for (const char* f : {"HIR_TIP", "LEK_TIP_L", "LEK_TIP_V", "LUCH_TIP"})
    if (NotNull(o, f)) AddText(o, f);
  // The key of the L rows joins SL_ID and ONKUSL_ID, so the same ONKUSL_ID under another SL_ID is
  // not mixed in.
  const QString onkUslId = TBlockRows::LinkText(FRun->Rows.Value(o, "ONKUSL_ID"));
  for (int l : FRun->Rows.Children('L', TBlockRows::Key(slId, onkUslId))) AddOnkLekPr(l, slId, onkUslId);
  if (NotNull(o, "PPTR")) AddText(o, "PPTR");
  h.End();
}

void TDtMdXML::AddOnkLekPr(int l, const QString& slId, const QString& onkUslId) {
  TXmlStreamFile& h = *FRun->H;
  h.Start("LEK_PR");
  AddText(l, "REGNUM");
  if (NotNull(l, "REGNUM_DOP") && NonBlank(l, "REGNUM_DOP")) AddText(l, "REGNUM_DOP");
  AddText(l, "CODE_SH");
  const QString regnum = TBlockRows::LinkText(FRun->Rows.Value(l, "REGNUM"));
  // INJ rows need REGNUM as a third link, so an L row lists only those with its own number.
  for (int j : FRun->Rows.Children('J', TBlockRows::Key(slId, onkUslId, regnum))) AddInj(j);
  h.End();
}

void TDtMdXML::AddInj(int j) {
  TXmlStreamFile& h = *FRun->H;
  h.Start("INJ");
  AddDate(j, "DATE_INJ");
  // Number turns a blank quantity into 0, written as 0.000 here; a text that is no number stops
  // the run instead.
  AddDecimal(j, "KV_INJ", 3);
  AddDecimal(j, "KIZ_INJ", 3);
  AddDecimal(j, "S_INJ", 6);
  AddDecimal(j, "SV_INJ", 2);
  AddDecimal(j, "SIZ_INJ", 2);
  AddText(j, "RED_INJ");
  h.End();
}

void TDtMdXML::AddNapr(int n) {
  TXmlStreamFile& h = *FRun->H;
  h.Start("NAPR");
  AddDate(n, "NAPR_DATE");
  AddText(n, "NAPR_MO");
  AddText(n, "NAPR_V");
  // NAZ_V is shared by two blocks: MET_ISSL here, its own name in AddNaz.
  if (!IsEmptyValue(n, "NAZ_V")) AddText(n, "NAZ_V", "MET_ISSL");
  if (NotNull(n, "NAPR_USL")) AddText(n, "NAPR_USL");
  h.End();
}

// The caller supplies the number, which starts again at 1 in each SL. Apart from it, an element is
// written only if its field has a value.
void TDtMdXML::AddNaz(int n, int number) {
  TXmlStreamFile& h = *FRun->H;
  h.Start("NAZ");
  AddTextNode(h, "NAZ_N", QString::number(number));
  if (!IsEmptyValue(n, "NAZ_R")) AddText(n, "NAZ_R");
  if (NotNull(n, "NAZ_IDDOKT")) AddText(n, "NAZ_IDDOKT");
  if (!IsEmptyValue(n, "NAZ_V")) AddText(n, "NAZ_V");
  // The same field that AddNapr writes under its own name.
  if (NotNull(n, "NAPR_USL")) AddText(n, "NAPR_USL", "NAZ_USL");
  if (NotNull(n, "NAPR_DATE")) AddDate(n, "NAPR_DATE");
  if (NotNull(n, "NAPR_NUM")) AddText(n, "NAPR_NUM");
  if (NotNull(n, "NAPR_MO")) AddText(n, "NAPR_MO");
  if (!IsEmptyValue(n, "NAZ_PMP")) AddText(n, "NAZ_PMP");
  if (!IsEmptyValue(n, "NAZ_PK")) AddText(n, "NAZ_PK");
  h.End();
}

void TDtMdXML::AddLekPr(int d) {
  TXmlStreamFile& h = *FRun->H;
  h.Start("LEK_PR");
  AddDate(d, "DATA_INJ");
  AddText(d, "CODE_SH");
  // REGNUM governs two places, its own element and the LEK_DOSE block after COD_MARK, so the
  // answer is kept. Without REGNUM no dose is written.
  const bool regnum = NotNull(d, "REGNUM");
  if (regnum) AddText(d, "REGNUM");
  if (NotNull(d, "COD_MARK")) AddText(d, "COD_MARK");
  if (regnum) {
    h.Start("LEK_DOSE");
    AddText(d, "ED_IZM");
    AddDecimal(d, "DOSE_INJ", 2);
    AddText(d, "METHOD_INJ");
    AddText(d, "COL_INJ");
    h.End();
  }
  h.End();
}

// Writes one service. The element choice follows the kind, and LPU is again the account's code and
// not a field of the row.
void TDtMdXML::AddUsl(int u, const QString& slId) {
  TXmlStreamFile& h = *FRun->H;
  const bool k058 = K({0, 5, 8});
  h.Start("USL");
  // Only the written id is new. The MED_DEV rows below are still looked up by the IDSERV stored in
  // the row.
  if (FGenGuidIds) AddTextNode(h, "IDSERV", NewId());
  else AddText(u, "IDSERV");
  AddTextNode(h, "LPU", FAccCodeMo);
  AddText(u, "LPU_1");
  if (k058 && NonBlank(u, "PODR")) AddText(u, "PODR");
  if (k058) AddText(u, "PROFIL");
  if (k058 && Present("VID_VME") && NonBlank(u, "VID_VME")) AddText(u, "VID_VME");
  if (k058) AddText(u, "DET");
  AddDate(u, "DATE_IN");
  AddDate(u, "DATE_OUT");
  if (k058) AddText(u, "DS1", "DS");
  if (K({4})) AddText(u, "P_OTK");
  if (NonBlank(u, "CODE_USL")) AddText(u, "CODE_USL");
  if (k058) AddDecimal(u, "KOL_USL", 2);
  if (!IsEmptyValue(u, "TARIF")) AddDecimal(u, "TARIF", 2);
  // The amount of a U row is its SUMV field; the total of the SL is taken from SUM_M of the S row,
  // not added up from these.
  AddDecimal(u, "SUMV", 2, "SUMV_USL");
  if (K({0})) {
    const QString idserv = TBlockRows::LinkText(FRun->Rows.Value(u, "IDSERV"));
    for (int i : FRun->Rows.Children('I', TBlockRows::Key(slId, idserv))) AddMedDev(i);
  }
  // Kinds other than 0 and 4 take the doctor from PRVS and IDDOKT. Kinds 0 and 4 take it from
  // MR_USL_N: "1/76/123" gives MR_N 1, PRVS 76 and CODE_MD 123.
  if (!K({0, 4})) {
    AddText(u, "PRVS");
    AddText(u, "IDDOKT", "CODE_MD");
  }
  if (K({0, 4})) AddCompositeNodes(u, "MR_USL_N", {{"MR_N", false}, {"PRVS", false}, {"CODE_MD", false}});
  if (K({0, 5}) && !IsEmptyValue(u, "NPL")) AddText(u, "NPL");
  const QString comment = MakeComentU(u);
  if (!comment.isEmpty()) AddTextNode(h, "COMENTU", comment);
  h.End();
}

void TDtMdXML::AddMedDev(int i) {
  TXmlStreamFile& h = *FRun->H;
  h.Start("MED_DEV");
  AddDate(i, "DATE_MED");
  AddText(i, "CODEMEDDEV", "CODE_MEDDEV");
  AddText(i, "NUMBER_SER");
  h.End();
}

// ---------------------------------------------------------------- JSON comments

QString TDtMdXML::MakeComentSl(int s) const {
  // The ordered object keeps its keys as they were added. OS_T002 "1,4" with TELEMED 1 gives
  // {"os_sluch":[1,4],"telemed":1}; an item that is no whole number raises and ends the run.
  nlohmann::ordered_json obj = nlohmann::ordered_json::object();
  if (NonBlank(s, "OS_T002")) {
    auto items = nlohmann::ordered_json::array();
    for (const QString& item : SplitText(Text(s, "OS_T002"), QLatin1Char(',')))
      if (!item.isEmpty()) items.push_back(StrToIntOrFail("OS_T002", item));
    obj["os_sluch"] = items;
  }
  if (VarToIntDef(FRun->Rows.Value(s, "TELEMED"), 0) == 1) obj["telemed"] = 1;
  return JsonText(obj);
}

QString TDtMdXML::MakeComentU(int u) const {
  const TBlockRows& rows = FRun->Rows;
  nlohmann::ordered_json obj = nlohmann::ordered_json::object();
  // Read ahead of the kind test, so a KOL_UET that is no number raises for all kinds.
  const double uet = Number(u, "KOL_UET");
  if (K({0}) && uet >= 0.01) {
    obj["yet"] = JsonNumber(uet, 2);
    if (NotNull(u, "TOOTHNMB")) obj["toothNumberCode"] = VarToIntDef(rows.Value(u, "TOOTHNMB"), 0);
  }
  const double nplCf = Number(u, "NPL_CF");
  // Kinds 0 and 5 need a filled NPL or an NPL_CF of at least 0.01 and round to 1 decimal; kind 4
  // needs VBR 1 with TARIF and NPL_CF filled and rounds to 2. So 0.25 is written as 0.3 or as
  // 0.25. The kinds do not overlap, so one test at most sets the key.
  if (K({0, 5}) && (!IsEmptyValue(u, "NPL") || (NotNull(u, "NPL_CF") && nplCf >= 0.01)))
    obj["npl_koef"] = JsonNumber(nplCf, 1);
  if (K({4}) && FRun->ZVbr == 1 && !IsEmptyValue(u, "TARIF") && !IsEmptyValue(u, "NPL_CF"))
    obj["npl_koef"] = JsonNumber(nplCf, 2);
  if (K({4}) && NonBlank(u, "OPERCDSET")) {
    // These codes stay texts in the array, unlike the numbers of os_sluch.
    auto items = nlohmann::ordered_json::array();
    for (const QString& item : SplitText(Text(u, "OPERCDSET"), QLatin1Char(',')))
      if (!item.isEmpty()) items.push_back(Utf8(item));
    obj["vid_vme"] = items;
  }
  // BIOPSY is written for all kinds, and a stored 0 counts as a value.
  if (NotNull(u, "BIOPSY")) obj["biopsy"] = VarToIntDef(rows.Value(u, "BIOPSY"), 0);
  return JsonText(obj);
}

QString TDtMdXML::MakeComentP(int z) const {
  nlohmann::ordered_json obj = nlohmann::ordered_json::object();
  const QString cn = Text(z, "CN").trimmed();
  if (!cn.isEmpty()) obj["CN"] = Utf8(cn);
  return JsonText(obj);
}

// ---------------------------------------------------------------- element helpers

bool TDtMdXML::K(std::initializer_list<int> kinds) const {
  for (int k : kinds)
    if (k == FReestrKind) return true;
  return false;
}

// Asks only whether the dataset has the column. Fields that the builders read without this test
// are required: a dataset lacking one raises in the middle of the run.
bool TDtMdXML::Present(const char* f) const { return FRun->Rows.Has(f); }

// A blank text counts as no value, as a blank DBF field holds none.
bool TDtMdXML::NotNull(int row, const char* f) const {
  // Value returns a copy; binding it to a const reference keeps it alive to the end of the method.
  const QVariant& v = FRun->Rows.Value(row, f);
  return !VarIsClear(v) && !(VarIsStr(v) && v.toString().isEmpty());
}

// Stricter than NotNull: a text of spaces counts as filled there and as blank here.
bool TDtMdXML::NonBlank(int row, const char* f) const { return !Text(row, f).trimmed().isEmpty(); }

// Meant for numeric fields. Empty is a missing value, one that VarToInt cannot read and, with
// FZeroAsEmpty on, one equal to FNullValue. A text field holding letters would therefore come out
// as empty.
bool TDtMdXML::IsEmptyValue(int row, const char* f) const {
  const QVariant& v = FRun->Rows.Value(row, f);
  if (!NotNull(row, f)) return true;
  // Decimals are compared as they stand, without rounding: with FNullValue 0 a value of 0.0 is
  // empty and 0.4 is not.
  if (IsDecimalValue(v)) return FZeroAsEmpty && v.toDouble() == double(FNullValue);
  const auto n = VarToInt(v);
  if (!n) return true;
  return FZeroAsEmpty && *n == FNullValue;
}

QString TDtMdXML::Text(int row, const char* f) const { return VarToStr(FRun->Rows.Value(row, f)); }

// A blank counts as 0, which lets the sums and the 0.01 tests work without a check of their own. A
// value that is set but no number raises, naming the field.
double TDtMdXML::Number(int row, const char* f) const {
  if (!NotNull(row, f)) return 0;
  const QVariant& v = FRun->Rows.Value(row, f);
  const auto d = VarToFloat(v);
  if (!d) throw EConvertError(QStringLiteral("Поле '%1': '%2' не является числом").arg(QLatin1String(f), VarToStr(v)));
  return *d;
}

// A blank gives an empty text; a value that is set but no date raises, so a wrong date does not
// reach the file.
QString TDtMdXML::DateText(int row, const char* f) const {
  if (!NotNull(row, f)) return QString();
  const QVariant& v = FRun->Rows.Value(row, f);
  const auto d = VarToDate(v);
  if (!d || !d->isValid())
    throw EConvertError(
        QStringLiteral("Поле '%1': '%2' не является правильной датой").arg(QLatin1String(f), VarToStr(v)));
  return XmlDate(*d);
}

void TDtMdXML::AddTextNode(TXmlStreamFile& out, const char* name, const QString& text) { out.Element(name, text); }

// LinkText trims the value and writes a float column's 5.0 as "5". When name is given it replaces
// the field name as the element's name.
void TDtMdXML::AddText(int row, const char* f, const char* name) {
  AddTextNode(*FRun->Out, name ? name : f, TBlockRows::LinkText(FRun->Rows.Value(row, f)));
}

void TDtMdXML::AddDate(int row, const char* f, const char* name) {
  AddTextNode(*FRun->Out, name ? name : f, DateText(row, f));
}

void TDtMdXML::AddDecimal(int row, const char* f, int decimals, const char* name) {
  AddTextNode(*FRun->Out, name ? name : f, FormatDecimal(Number(row, f), decimals));
}

// Unlike AddText it converts to a whole number first; what VarToInt cannot read becomes an empty
// text.
void TDtMdXML::AddWhole(int row, const char* f) {
  const auto n = VarToInt(FRun->Rows.Value(row, f));
  AddTextNode(*FRun->Out, f, n ? QString::number(*n) : QString());
}

// One element for each item: "C50.1, C51" gives two with trimmed texts, and a blank field gives
// none.
void TDtMdXML::AddMultiNodes(int row, const char* f) {
  for (const QString& item : SplitText(Text(row, f), QLatin1Char(',')))
    if (!item.isEmpty()) AddTextNode(*FRun->Out, f, item);
}

// Items are parted by commas and their parts by slashes, matched to the children by position. With
// three children, "I10//1" writes the first and the third and leaves out the second.
void TDtMdXML::AddCompositeNodes(int row, const char* f, std::initializer_list<TChild> children) {
  TXmlStreamFile& out = *FRun->Out;
  for (const QString& item : SplitText(Text(row, f), QLatin1Char(','))) {
    if (item.isEmpty()) continue;
    out.Start(f);
    const QStringList parts = SplitText(item, QLatin1Char('/'));
    int i = 0;
    for (const TChild& child : children) {
      // Past the last part value() gives an empty text, so an item may have fewer parts than there
      // are children; surplus parts are ignored.
      const QString part = parts.value(i++);
      if (part.isEmpty()) continue;
      out.Element(child.Name, child.IsDate ? XmlDateOrFail(f, part) : part);
    }
    out.End();
  }
}

// ---------------------------------------------------------------- the DBF as a table

TDbfTable* TDtMdXML::OpenDbfTable(const QString& fileName) {
  // Assigning a new table lets go of the file opened before. The returned pointer is to the
  // member, so the next call changes what an earlier caller sees through it.
  tblDBF = TDbfTable();
  tblDBF.Open(fileName);
  return &tblDBF;
}

TDbfTable* TDtMdXML::OpenDbfTableMsg(const QString& fileName) {
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  try {
    TDbfTable* t = OpenDbfTable(fileName);
    QGuiApplication::restoreOverrideCursor();
    return t;
  } catch (const std::exception& e) {
    // Qt stacks override cursors, so each one set needs one restore. Here it comes before the
    // message box, which would otherwise show under the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    ShowFailureMsg(QStringLiteral("Не удалось открыть файл DBF"), e);
    return nullptr;
  }
}

// ---------------------------------------------------------------- account items, report values

TClientDataSet* TDtMdXML::GetAccItmDataSet(const QString& fileName) {
  // Sums the DBF rows by service code and tariff and refills clDSResult, the dataset LoadBlockDbf
  // also fills, so block rows loaded earlier are gone afterwards. The file name is kept for the
  // report.
  FAccItmFileName = fileName;
  TDbfTable t;
  t.Open(fileName);
  const int code = t.FieldIndex(QStringLiteral("CODE_USL")), tarif = t.FieldIndex(QStringLiteral("TARIF"));
  const int edCol = t.FieldIndex(QStringLiteral("ED_COL")), sumv = t.FieldIndex(QStringLiteral("SUMV"));
  // A negative index marks a missing field; all four are tested before a row is read.
  for (int f : {code, tarif, edCol, sumv})
    if (f < 0) throw EDbfError(QStringLiteral("В файле %1 нет полей CODE_USL, TARIF, ED_COL, SUMV").arg(fileName));
  struct TSums { double EdCol = 0, Sumv = 0; };
  // Null tariffs and codes group together and come first.
  std::map<std::pair<QString, double>, TSums> groups;
  // Remembers which halves of a key were null, because the key itself holds substitutes: an empty
  // text for the code and -1e300 for the tariff, which puts null tariffs ahead of real ones within
  // a code.
  std::map<std::pair<QString, double>, std::pair<bool, bool>> nulls;
  for (int rec = 0; rec < t.RecordCount(); ++rec) {
    // Deleted records stay in the file and must not enter the sums.
    if (t.Deleted(rec)) continue;
    const QVariant c = t.Value(rec, code), tf = t.Value(rec, tarif);
    const std::pair<QString, double> key{VarToStr(c), VarIsClear(tf) ? -1e300 : tf.toDouble()};
    TSums& s = groups[key];
    nulls[key] = {VarIsClear(c), VarIsClear(tf)};
    s.EdCol += VarToFloatDef(t.Value(rec, edCol), 0);
    s.Sumv += VarToFloatDef(t.Value(rec, sumv), 0);
  }
  clDSResult->Close();
  clDSResult->SetIndexFieldNames(QString());  // the order of loaded block rows
  clDSResult->FieldDefs.Clear();
  clDSResult->FieldDefs.Add(QStringLiteral("CODE_USL"), ftString, 20);
  clDSResult->FieldDefs.Add(QStringLiteral("TARIF"), ftFloat);
  clDSResult->FieldDefs.Add(QStringLiteral("S_ED_COL"), ftFloat);
  clDSResult->FieldDefs.Add(QStringLiteral("S_SUMV"), ftFloat);
  clDSResult->FieldDefs.Add(QStringLiteral("QTTY"), ftFloat);
  clDSResult->CreateDataSet();
  clDSResult->SetLogChanges(false);
  for (const auto& [key, s] : groups) {
    const auto [codeNull, tarifNull] = nulls[key];
    clDSResult->Append();
    // A null code or tariff is left unset, so that its substitute from the key does not show in
    // the report.
    if (!codeNull) clDSResult->Field(0)->SetAsString(key.first);
    if (!tarifNull) clDSResult->Field(1)->SetAsFloat(key.second);
    clDSResult->Field(2)->SetAsFloat(s.EdCol);
    // This sum also gives QTTY: 600 at a tariff of 150 makes 4, whatever S_ED_COL says.
    clDSResult->Field(3)->SetAsFloat(s.Sumv);
    // A zero or missing tariff gives no quantity.
    if (!tarifNull && key.second != 0) clDSResult->Field(4)->SetAsFloat(s.Sumv / key.second);
    clDSResult->Post();
  }
  clDSResult->SetIndexFieldNames(QStringLiteral("CODE_USL;TARIF"));
  clDSResult->First();
  return clDSResult;
}

void TDtMdXML::frxReportGetValue(const QString& varName, QVariant& value) {
  // Names are compared without regard to case, and a name not listed leaves value untouched. A row
  // height of 5 gives 18.89765, passed on as "19".
  if (varName.compare(QLatin1String("FileNameDBF"), Qt::CaseInsensitive) == 0) value = FAccItmFileName;
  else if (varName.compare(QLatin1String("NullRowHeight"), Qt::CaseInsensitive) == 0)
    value = QString::number(qRound(FNullRowHeight * 3.77953));
}

// ---------------------------------------------------------------- capitation, identification

bool TDtMdXML::DeletePodushRow() {
  // True only when a row has been deleted; an empty table and a declined question both give false
  // and change nothing.
  if (clDSPodush->IsEmpty()) return false;
  const QString text = QStringLiteral("Удалить запись с Код СМО: %1%2Код услуги: %3")
                           .arg(clDSPodush->FieldByName(QStringLiteral("PLAT"))->AsString(), QStringLiteral("\r"),
                                clDSPodush->FieldByName(QStringLiteral("CODE_USL"))->AsString());
  if (!AskOkCancel(text)) return false;
  clDSPodush->Delete();
  return true;
}

bool TDtMdXML::PostPodushRow() {
  try {
    clDSPodush->Post();
    return true;
  } catch (const std::exception& e) {
    // The application's handler shows the error, then Cancel drops the refused edit so that the
    // table does not stay in editing.
    AppHandleException(this, e);
    clDSPodush->Cancel();
    return false;
  }
}

// Adds up by row number and so leaves the current row where it is, unlike SumField, which goes to
// the first. Values that are no number add 0.
double TDtMdXML::SmDocPodush() const {
  const int f = clDSPodush->FieldByName(QStringLiteral("SUMV"))->Index();
  double sum = 0;
  for (int r = 0; r < clDSPodush->RecordCount(); ++r) sum += VarToFloatDef(clDSPodush->RowValue(r, f), 0);
  return sum;
}

QString TDtMdXML::SmDocPodushText() const { return RepFormatFloat(QStringLiteral("#,###.00"), SmDocPodush()); }

// ---------------------------------------------------------------- patient identification

TClientDataSet* TDtMdXML::CreatePrsIdentQryDS() {
  return CreatePrsIdentTable(clDSPrsIdentQry, PrsIdentQryFields, QStringLiteral("FAM;IM;OT"));
}

TClientDataSet* TDtMdXML::CreatePrsIdentAnswDS() {
  // The answers are indexed by ID_PAC because the scroll handler sets its range on that field.
  return CreatePrsIdentTable(clDSPrsIdentAnsw, PrsIdentAnswFields, QStringLiteral("ID_PAC"));
}

void TDtMdXML::SetPrsIdentErrCd(const QString& code) {
  // Stored first, since Refilter reads it through the filter handler. On a closed table the code
  // is only remembered and takes effect once the table is open.
  FPrsIdentErrCd = code;
  if (!clDSPrsIdentQry->Active()) return;
  clDSPrsIdentQry->Refilter();
  // The current row may have changed without a scroll.
  clDSPrsIdentQryAfterScroll(clDSPrsIdentQry);
}

void TDtMdXML::clDSPrsIdentQryFilterRecord(TDataSet* ds, bool& accept) const {
  // The code is looked for anywhere inside the row's ERR_CD_SET text, so a row with several codes
  // passes for each of them.
  accept = FPrsIdentErrCd == QLatin1String("000") ||
           ds->FieldByName(QStringLiteral("ERR_CD_SET"))->AsString().contains(FPrsIdentErrCd);
}

void TDtMdXML::clDSPrsIdentQryAfterScroll(TDataSet* ds) {
  // The query may scroll before the answer table has been created; there is nothing to range then.
  if (!clDSPrsIdentAnsw->Active() || !clDSPrsIdentAnsw->FindField(QStringLiteral("ID_PAC"))) return;
  // Without a current row the range runs from Null to Null, so no answer with a filled ID_PAC is
  // shown.
  const QVariant id = ds->Active() && !ds->IsEmpty() ? ds->FieldValue(QStringLiteral("ID_PAC")) : VarNull();
  // SetRange works on the fields of the current index, so another order chosen for the answers has
  // to give way first.
  if (clDSPrsIdentAnsw->IndexFieldNames() != QLatin1String("ID_PAC"))
    clDSPrsIdentAnsw->SetIndexFieldNames(QStringLiteral("ID_PAC"));
  clDSPrsIdentAnsw->SetRange(id, id);
}

// Clears the codes of the current row, but leaves "999" in place. With a code chosen in the
// filter, the cleared row no longer meets it.
void TDtMdXML::ClearPrsIdentErr() {
  TField* f = clDSPrsIdentQry->FieldByName(QStringLiteral("ERR_CD_SET"));
  if (clDSPrsIdentQry->IsEmpty() || f->IsNull() || f->AsString() == QLatin1String("999")) return;
  clDSPrsIdentQry->Edit();
  f->Clear();
  clDSPrsIdentQry->Post();
}

TXmlNode* TDtMdXML::GetSmListRoot(TXMLDocument& doc) {
  TXmlNode* root = doc.DocumentElement();
  // Refuses an XML file of another kind by its root element, before anything is loaded from it.
  // The root is tested for null first, as its name could not be read otherwise.
  if (!root || XmlNodeName(root) != QLatin1String("SM_LIST"))
    throw Exception(QStringLiteral("Файл %1 не является протоколом идентификации: нет корневого элемента SM_LIST")
                        .arg(QFileInfo(doc.FileName()).fileName()));
  return root;
}

bool TDtMdXML::LoadPrsIdentXml(const QString& fileName, TClientDataSet* qry, QStringList& errLst, int dateFmtIndex,
                               TClientDataSet* answ) {
  FLastError.clear();
  // Both tables must have been created beforehand; this only takes out their rows.
  qry->EmptyDataSet();
  answ->EmptyDataSet();
  // 0 sets the ISO form and 1 the dotted one. Another index keeps the form of the previous call.
  if (dateFmtIndex == 0) FPrsIdentFormat.DateFormat = QStringLiteral("yyyy-MM-dd");
  if (dateFmtIndex == 1) FPrsIdentFormat.DateFormat = QStringLiteral("dd.MM.yyyy");
  TPrsIdentQrySet set;
  set.SetQryDataSet(qry);
  set.SetAnswDataSet(answ);
  set.SetErrLst(&errLst);
  set.SetFormatSettings(FPrsIdentFormat);
  // The answers are ranged once at the end, not after every posted row.
  const auto afterScroll = std::exchange(qry->AfterScroll, nullptr);
  // Screen updates are off for both tables while rows are posted, and come on again below after
  // success and failure alike.
  qry->DisableControls();
  answ->DisableControls();
  bool ok = true;
  try {
    XMLDocPrsIdent.SetFileName(fileName);
    set.LoadFromXml(GetSmListRoot(XMLDocPrsIdent));
    XMLDocPrsIdent.Close();
    // The document is closed by now, so the set must already hold everything it posts.
    set.PostAll();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    XMLDocPrsIdent.Close();
    // Rows posted before the failure are taken out again, so a failed load leaves two empty
    // tables.
    qry->EmptyDataSet();
    answ->EmptyDataSet();
    ok = false;
  }
  qry->AfterScroll = afterScroll;
  answ->EnableControls();
  qry->EnableControls();
  qry->First();
  // Called by hand because First need not cause a scroll when the first row is current already;
  // the answers would then stay unranged.
  clDSPrsIdentQryAfterScroll(qry);
  return ok;
}

// ---------------------------------------------------------------- identification query

namespace {
// The value of a column of the current row; a missing column raises.
QVariant ColumnValue(TDataSet* ds, const char* column) { return ds->FieldByName(QLatin1String(column))->Value(); }
// Text of a value that is set: not Null and not an empty text.
std::optional<QString> SetText(const QVariant& v) {
  if (VarIsClear(v)) return std::nullopt;
  const QString s = VarToStr(v);
  return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}
std::optional<QString> NonBlankText(const QVariant& v) {
  const std::optional<QString> s = SetText(v);
  // The text comes back untrimmed: only one made up of blanks alone is dropped, and inner or outer
  // spaces of others are kept.
  return s && !s->trimmed().isEmpty() ? s : std::nullopt;
}
// A date of a column in the query's form; none for no value, a raise for
// a value that is no date.
std::optional<QString> QueryDate(TDataSet* ds, const char* column) {
  // The current row of the dataset is read, so the caller's loop decides which patient it is.
  const QVariant v = ColumnValue(ds, column);
  if (VarIsClear(v)) return std::nullopt;
  const std::optional<QDate> d = VarToDate(v);
  if (!d || !d->isValid())
    throw EConvertError(QStringLiteral("Поле '%1': '%2' не является правильной датой").arg(QLatin1String(column), VarToStr(v)));
  return XmlDate(*d);
}
// A text longer than the format's width refuses the file naming the
// patient (who) and the element.
void AddSmChild(TXmlNode* sm, const char* name, const std::optional<QString>& text, int width = 0,
                const QString& who = QString()) {
  // No value means no element. An empty text that is set still makes one, which is how the name
  // fields are passed. A width of 0 switches the length test off.
  if (!text) return;
  if (width > 0 && text->size() > width)
    throw Exception(QStringLiteral("%1поле %2 — длина %3 больше %4").arg(who, QLatin1String(name)).arg(text->size()).arg(width));
  XmlAddChild(sm, QLatin1String(name), *text);
}
}  // namespace

bool TDtMdXML::BuildSmList(TDataSet* ds) {
  FLastError.clear();
  FCurRecord = 0;
  try {
    // The document object is shared with LoadPrsIdentXml, so the name of a protocol read earlier
    // is taken off first.
    XMLDocPrsIdent.SetFileName(QString());
    XMLDocPrsIdent.SetEncoding(QStringLiteral("Windows-1251"));
    XMLDocPrsIdent.SetStandalone(true);
    TXmlNode* root = XMLDocPrsIdent.CreateDocumentElement(QStringLiteral("SM_LIST"));
    // The values for patients without a policy depend only on the region, so they are fetched once
    // for the whole list.
    const TPrsIdentPolicy none = PrsIdentNoPolicy(FRgnCdMain);
    for (ds->First(); !ds->Eof(); ds->Next()) {
      TXmlNode* sm = XmlAddChild(root, QStringLiteral("SM"));
      const auto col = [ds](const char* c) { return ColumnValue(ds, c); };
      const std::optional<QString> vpolis = SetText(col("PLCYTP_ID")), spolis = SetText(col("PRSINS_POLICY_SER")),
                                   npolis = SetText(col("PRSINS_POLICY_NMB"));
      // All three must be missing. A patient with only a number keeps that number, and the missing
      // type and series get no element.
      const bool noPolicy = !vpolis && !spolis && !npolis;
      // The widths of the query's format (its XSD).
      const QString who = QStringLiteral("Пациент %1 %2 %3: ")
                              .arg(VarToStr(col("PRS_CD")), VarToStr(col("PRS_SURNAME")), VarToStr(col("PRS_NAME")));
      AddSmChild(sm, "ID_PAC", VarToStr(col("PRS_CD")), 36, who);
      AddSmChild(sm, "FAM", VarToStr(col("PRS_SURNAME")), 40, who);
      AddSmChild(sm, "IM", VarToStr(col("PRS_NAME")), 40, who);
      AddSmChild(sm, "OT", NonBlankText(col("PRS_PATRONYMIC")), 40, who);
      AddSmChild(sm, "DR", QueryDate(ds, "PRS_DT_BITH"));
      // Only the exact text compared here gives 1; any other, a blank one included, gives 2.
      AddSmChild(sm, "W", VarToStr(col("PRS_SEX")) == QStringLiteral("М") ? QStringLiteral("1") : QStringLiteral("2"));
      AddSmChild(sm, "DATA_USL", QueryDate(ds, "DT_USL"));
      AddSmChild(sm, "VPOLIS", noPolicy ? QString::number(none.VPolis) : vpolis);
      AddSmChild(sm, "SPOLIS", noPolicy ? none.SPolis : spolis, 10, who);
      AddSmChild(sm, "NPOLIS", noPolicy ? none.NPolis : npolis, 20, who);
      AddSmChild(sm, "SMO", noPolicy ? none.Smo : SetText(col("INSC_CDE")), 5, who);
      AddSmChild(sm, "SMO_OGRN", SetText(col("INSC_OGRN")), 15, who);
      AddSmChild(sm, "SMO_OK", SetText(col("RGN_OKATO")), 5, who);
      AddSmChild(sm, "DOCTYPE", SetText(col("DCMPRS_ID")), 2, who);
      AddSmChild(sm, "DOCSER", NonBlankText(col("PRS_PASP_SER")), 10, who);
      AddSmChild(sm, "DOCNUM", NonBlankText(col("PRS_PASP_NMB")), 20, who);
      AddSmChild(sm, "SNILS", SetText(col("PRS_SNILS")), 14, who);
      ++FCurRecord;
      ProcessEventsSometimes();
    }
    // Closed only on success; after a failure the dataset stays open on the row that was refused.
    // The finished list is left in XMLDocPrsIdent for the caller.
    ds->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- checks before writing

bool TDtMdXML::CheckStructure(TDataSet* ds, const QString& /*version*/) {
  FLastError.clear();
  if (!CreateRecDataSet(clDSDBF)) return true;
  QString msg;
  // Walks the layout and not the loaded table, so extra fields in ds pass without a message.
  // Messages are gathered into one text, so the user sees all differences at once.
  for (int i = 0; i < clDSDBF->FieldCount(); ++i) {
    const TField* want = clDSDBF->Field(i);
    if (std::find_if(std::begin(UncheckedFields), std::end(UncheckedFields), [&](const char* f) {
          return want->FieldName() == QLatin1String(f);
        }) != std::end(UncheckedFields))
      continue;
    const TField* has = ds->FindField(want->FieldName());
    if (!has)
      msg += QStringLiteral("Отсутствует поле: %1.%2").arg(want->FieldName(), QStringLiteral("\r"));
    else if (!TypeFits(want->DataType(), has->DataType()))
      msg += QStringLiteral("Поле %1 имеет тип отличный от %2.%3")
                 .arg(want->FieldName(), TypeName(want->DataType()), QStringLiteral("\r"));
  }
  FLastError = msg;
  return msg.isEmpty();
}

// The window processes its messages now and then while a check runs, so
// that a progress timer and a cancel button keep working.
void TDtMdXML::ProcessEventsSometimes() {
  // At least 20 ms lie between two rounds, since handling messages for every row would slow a
  // check down. An invalid clock, as at the start of CheckObligFields, lets the first call through
  // at once. The clock starts after the events, so their own time does not count.
  if (FEventsClock.isValid() && FEventsClock.elapsed() < 20) return;
  QCoreApplication::processEvents();
  FEventsClock.start();
}

// Checks the rows of one letter. The mandatory list is the same for all rows and is fetched once;
// the conditional one depends on the row's values and is asked for each row. found is only ever
// raised, so it gathers the outcome over several calls.
void TDtMdXML::CheckBlock(TDataSet* ds, char letter, const std::vector<int>& rows, QStringList& errors,
                          bool& found) {
  const std::vector<TFieldDescr> oblig = ObligFieldList(letter, FReestrKind);
  TDataSetRow row(ds);
  std::vector<int> obligIdx;
  // Resolved before the loop, so a mandatory column that the dataset lacks raises here even if the
  // block has no rows.
  for (const TFieldDescr& f : oblig) obligIdx.push_back(row.Index(f.Name));
  // The block's heading is remembered by position, because it is rewritten with "OK!" at the end
  // if nothing was missing.
  const int header = int(errors.size());
  errors << QStringLiteral("Блок: '%1'").arg(QLatin1Char(letter));
  int counter = 0;
  FRecTotal = int(rows.size());
  for (int r : rows) {
    row.SetRow(r);
    QString person;
    // The person's text is built at the first message of a row and reused for its others; complete
    // rows never pay for it.
    auto personText = [&]() -> const QString& {
      if (person.isEmpty())
        person = QStringLiteral("%1 %2 %3, %4, Дата услуги: %5")
                     .arg(row.Text("FAM"), row.Text("IM"), row.Text("OT"), row.Text("DR"), row.Text("DATE_IN"));
      return person;
    };
    for (size_t i = 0; i < oblig.size(); ++i) {
      const QVariant& v = ds->RowValue(r, obligIdx[i]);
      // The same test as NotNull: a text of spaces counts as filled.
      if (!VarIsClear(v) && !(VarIsStr(v) && v.toString().isEmpty())) continue;
      errors << QStringLiteral("%1, SL_ID: %2 (%3); Не заполнено поле '%4' типа 'О' (%5)")
                    .arg(++counter)
                    .arg(row.Text("SL_ID"), personText(), QLatin1String(oblig[i].Name), oblig[i].Descr);
    }
    for (const char* f : CondFieldList(letter, FReestrKind, row)) {
      if (!row.IsNull(f)) continue;
      errors << QStringLiteral("%1, SL_ID: %2 (%3); Не заполнено поле '%4' типа 'У'")
                    .arg(++counter)
                    .arg(row.Text("SL_ID"), personText(), QLatin1String(f));
    }
    ++FCurRecord;
    ProcessEventsSometimes();
    if (!FRunFlag) break;
  }
  if (counter == 0) errors[header] = QStringLiteral("%1 - OK!").arg(errors[header]);
  found = found || counter > 0;
}

bool TDtMdXML::CheckObligFields(TDataSet* ds, QStringList& errors, bool checkDouble) {
  FCurRecord = 0;
  errors.clear();
  FEventsClock.invalidate();
  try {
    // The rows of each block in the dataset's order.
    std::map<char, std::vector<int>> blocks;
    const int blockCd = ds->FieldByName(QStringLiteral("BLOCK_CD"))->Index();
    for (int r = 0; r < ds->RecordCount(); ++r) {
      const QString cd = VarToStr(ds->RowValue(r, blockCd)).trimmed();
      // Rows whose BLOCK_CD is not exactly one character go into no block.
      if (cd.size() == 1) blocks[cd[0].toLatin1()].push_back(r);
    }
    bool found = false;
    for (char letter : {'Z', 'S', 'U', 'N', 'O', 'L'}) {
      // For a letter without rows the map makes an empty list, and the block is then reported as
      // OK.
      CheckBlock(ds, letter, blocks[letter], errors, found);
      if (!FRunFlag) break;
    }
    bool ok = !found;
    if (FRunFlag && checkDouble) {
      const int before = int(errors.size());
      CheckPrsIdDouble(ds, errors);
      // CheckPrsIdDouble also returns false on a cancel, so the growth of the error list is used
      // as the sign of duplicates.
      ok = ok && int(errors.size()) == before;
    }
    // A cancel is raised so that it ends like a failure: a message and false. Partial results must
    // not pass for a finished check.
    if (!FRunFlag) throw Exception(QStringLiteral("Проверка отменена пользователем!"));
    return ok;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    ShowErrorMsg(FLastError);
    return false;
  }
}

// Looks for persons whose eleven fields agree but who carry more than one ID_PAC. Rows with the
// ids A, A and B give one message with the count 2; rows without an id are not counted. WriteZap
// would give such a person a single id.
bool TDtMdXML::CheckPrsIdDouble(TDataSet* ds, QStringList& errors) {
  static const char* const Person[] = {"FAM", "IM", "OT", "W", "DR", "FAM_P", "IM_P", "OT_P", "W_P", "DR_P", "NOVOR"};
  TDataSetRow row(ds);
  int idx[std::size(Person)];
  for (size_t i = 0; i < std::size(Person); ++i) idx[i] = row.Index(Person[i]);
  const int pac = row.Index("ID_PAC");
  struct TGroup {
    // Supplies the person's data for the message; any row of the group would do, since they agree
    // in all the fields shown.
    int FirstRow;
    QSet<QString> Ids;
  };
  // By the person fields: the ten sort fields, then NOVOR.
  QHash<QString, TGroup> groups;
  QString key;
  for (int r = 0; r < ds->RecordCount(); ++r) {
    key.clear();
    for (int f : idx) AddGroupKey(key, ds->RowValue(r, f));
    auto it = groups.find(key);
    if (it == groups.end()) it = groups.insert(key, TGroup{r, {}});
    TGroup& g = it.value();
    row.SetRow(r);
    if (!row.IsNull("ID_PAC")) g.Ids.insert(VarToStr(ds->RowValue(r, pac)));
    ProcessEventsSometimes();
    if (!FRunFlag) return false;
  }
  std::vector<std::pair<QString, const TGroup*>> doubles;
  // Pointers into the hash are kept from here on, so nothing may be inserted into groups until the
  // messages are written.
  for (auto it = groups.cbegin(); it != groups.cend(); ++it)
    if (it->Ids.size() > 1) doubles.emplace_back(it.key(), &it.value());
  // A QHash has no fixed order of its entries; sorting by key makes the list come out the same
  // each time.
  std::sort(doubles.begin(), doubles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (doubles.empty()) return true;
  errors << QString() << QStringLiteral("Список дубликатов кодов пациента");
  for (const auto& [k, g] : doubles) {
    row.SetRow(g->FirstRow);
    QStringList v;
    for (const char* f : Person) v << row.Text(f);
    // All twelve texts go into one arg call, so a percent sign with a digit in a name is not
    // mistaken for a place to fill.
    errors << QStringLiteral("Пациент: %1 %2 %3, %4, %5 Представитель: %6 %7 %8, %9, %10 Новор: %11 Кол: %12")
                  .arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                       QString::number(g->Ids.size()));
  }
  return false;
}

// ---------------------------------------------------------------- registry types

void TDtMdXML::FillRegistryTypes(TStringList& list) {
  // The objects are freed before Clear, which would drop the only pointers to them.
  StringsFreeObjects(list);
  list.Clear();
  // A blank first entry stands for no choice, so positions are one higher than in RegistryTypes:
  // code "01" is at index 1.
  list.AddObject(QString(), new TOssidType);
  for (const auto& t : RegistryTypes)
    list.AddObject(QString::fromUtf8(t.Text),
                   new TOssidType(t.Kind, QString::fromLatin1(t.Prefix), QString::fromLatin1(t.Code)));
}
