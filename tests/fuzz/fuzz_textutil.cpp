// The text utilities over any text; the first byte chooses the group:
// 0 SQL literal builders, 1 id lists, 2 code-page conversions, 3 number
// parsers, 4 date texts, 5 year-month numbers (the rest read as numbers).
// Documented round trips must hold; anything else may only end in the
// utilities' own exceptions.
#include "CodePage.h"
#include "DTools2Date.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "FuzzInput.h"
#include "PlugInPrm.h"
#include "StrList.h"
#include "VarUtils.h"

#include <cstdlib>
#include <cstring>

namespace {
// Aborting, unlike throwing, can't be swallowed by a catch block in the groups below, so a broken
// round trip ends the run.
void Check(bool ok) {
  if (!ok) std::abort();
}

void SqlLiterals(const QString& text) {
  const QString escaped = SqlEscapeQuotes(text);
  // Each quote must come out doubled: a text with 3 quotes gives 6.
  Check(escaped.count(QLatin1Char('\'')) == 2 * text.count(QLatin1Char('\'')));
  // This holds for the empty text too, which must give two quotes and not NULL.
  Check(SqlQuotedOrNull(text) == QLatin1Char('\'') + escaped + QLatin1Char('\''));
  SqlValueOrNull(text);
  SqlEqValueOrIsNull(text);
  SqlEqQuotedOrIsNull(text);
  VarToStrNullEmpty(text);
  try {
    SqlIntOrNull(text);
    SqlEqIntOrIsNull(text);
  } catch (const EConvertError&) {
  }
}

// No result is compared here. Only CsvToIdList may refuse a text, with EConvertError; an exception
// from the calls before the try fails the input.
void IdLists(const QString& text) {
  CsvToQuotedList(text);
  CsvToQuotedListOrEmpty(text);
  CsvToQuotedListSplit(text);
  TStringList items;
  TextToStrings(text, items, QLatin1Char(','));
  StringsToText(items, QLatin1Char(','));
  QList<qint64> ids;
  const bool isIdSet = PrmIdSetToList(text, ids);
  try {
    CsvToIdList(text);
  } catch (const EConvertError&) {
  }
  (void)isIdSet;
}

void CodePages(const QString& text) {
  // The first trip may lose characters that the code page lacks, so its result, not the text, is
  // what a second trip must keep.
  Check(FromCp1251(ToCp1251(FromCp1251(ToCp1251(text)))) == FromCp1251(ToCp1251(text)));
  FromCp866(ToCp866(text));
  for (const QChar c : text) {
    Cp1251Code(c);
    IsCyrCapital(c);
    IsLatCapital(c);
  }
}

void Numbers(const QString& text, int varType) {
  // The values are compared, not the texts, since QString::number writes one plain form.
  if (const auto i = StrToInt(text)) Check(StrToInt(QString::number(*i)) == i);
  if (const auto i = StrToInt64(text)) Check(StrToInt64(QString::number(*i)) == i);
  if (const auto d = StrToFloat(text)) {
    FloatToStr(*d);
    // The second argument runs from -5 to 14: a byte of 47 gives 7 - 5 = 2.
    RoundHalfAway(*d, varType % 20 - 5);
    try {
      NumToWords(QChar(0x0436), *d);
    } catch (const Exception&) {
    }
  }
  QVariant value;
  QString msg;
  StrToIntInRange(text, varType, value, msg);
  double years = 0;
  StrToYearsMonths(text, years, msg);
  VarToInt(text);
  VarToFloat(text);
  TextToVarOrNull(text);
  VersionSortKey(text, varType % 8);
}

void Dates(const QString& text) {
  if (const auto d = StrToDate(text)) {
    Check(StrToDate(DateToStr(*d)) == d);
    DateToYearMonthNum(*d);
    // The limit day itself must give an age, a later date none. An invalid QDate sorts before
    // valid ones, hence the separate isValid test.
    Check(FullYears(TBirthDate(*d), QDate(2020, 1, 1)).has_value() == (d->isValid() && *d <= QDate(2020, 1, 1)));
    Check(YearsMonthsBetween(TBirthDate(*d), QDate(2020, 1, 1)).has_value() == (d->isValid() && *d <= QDate(2020, 1, 1)));
  }
  if (const auto dt = StrToDateTime(text)) DateTimeToStr(*dt);
  VarToDate(text);
}

template <typename T>
T Take(const uint8_t*& data, size_t& size) {
  // Zeroed first, so a short input leaves the missing bytes 0, and an exhausted one gives 0 on
  // each further call.
  T v{};
  const size_t n = size < sizeof(T) ? size : sizeof(T);
  std::memcpy(&v, data, n);
  data += n;
  size -= n;
  return v;
}

// A full set of values takes 22 bytes, read in this fixed order; reordering the reads changes what
// a saved input means.
void YearMonths(const uint8_t* data, size_t size) {
  const double a = Take<double>(data, size);
  const double b = Take<double>(data, size);
  // Years and months as a spin box or a stored number gives them: any
  // small value, valid or not.
  int year = Take<int16_t>(data, size);
  int month = Take<int16_t>(data, size);
  const int dayBeg = Take<uint8_t>(data, size);
  const int kind = Take<uint8_t>(data, size) % 3;
  YearMonthToNum(year, month);
  IncYearMonth(year, month);
  DecYearMonth(year, month);
  NumToYearMonth(a, year, month);
  QDate dtBeg, dtEnd;
  QString msg;
  YearMonthRangeToDates(dtBeg, dtEnd, msg, a, b);
  MonthPeriodByDayBeg(dayBeg, kind, dtBeg, a, b, dtEnd, msg);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without this, size - 1 would wrap round to a huge length.
  if (size == 0) return 0;
  const QString text = FuzzText(data + 1, size - 1);
  // This byte is also the first of the text: one starting with "1" gives 49.
  const int param = size > 1 ? data[1] : 0;
  switch (data[0] % 6) {
    case 0: SqlLiterals(text); break;
    case 1: IdLists(text); break;
    case 2: CodePages(text); break;
    case 3: Numbers(text, param); break;
    case 4: Dates(text); break;
    default: YearMonths(data + 1, size - 1); break;
  }
  return 0;
}
