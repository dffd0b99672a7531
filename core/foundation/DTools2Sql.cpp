/*
 * Builds pieces of SQL text: conditions, literals and lists for IN. Values become NULL, a bare
 * number or a quoted literal with its quotes doubled, and identifiers are parsed and written again
 * from the number. Column names, aliases and ready-made conditions go in as they are, so they must
 * already be valid SQL. Malformed identifiers raise EConvertError, except in CheckedIdList, which
 * reports the failure and falls back to a list that still fits a statement.
 */
#include "DTools2Sql.h"

#include "AppHandlers.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

const QString kNull = QStringLiteral("NULL");
const QString kIsNull = QStringLiteral("IS NULL");

QString Quoted(const QString& text) { return QLatin1Char('\'') + SqlEscapeQuotes(text) + QLatin1Char('\''); }

// Appends "'item', " to a list under construction.
void AppendQuoted(QString& result, const QString& item) {
  result += Quoted(item);
  result += QStringLiteral(", ");
}

// Cuts the trailing ", " of a list built with AppendQuoted.
QString CutLastSeparator(QString result) {
  // Two characters is the length of the ", " that AppendQuoted leaves after each item, the last
  // included.
  if (!result.isEmpty()) result.chop(2);
  return result;
}

// The text of a number as SQL reads it; no NaN or infinity reaches a statement.
QString NumberText(const QVariant& value) {
  if (VarIsFloat(value) && !std::isfinite(value.toDouble()))
    throw EConvertError(QStringLiteral("Недопустимое число: %1").arg(VarToStr(value)));
  return VarToStr(value);
}

}  // namespace

QString SqlDayPeriodCond(const QString& column, const QString& beg, const QString& end) {
  // The upper bound is the day after end, exclusive, so records with a time of day on the last day
  // are included. beg and end are SQL expressions here, such as parameters, and are not quoted.
  return QStringLiteral("(%1 >= %2) AND (%1 < DATEADD(1 DAY TO CAST(%3 AS DATE)))").arg(column, beg, end);
}

QString SqlDayPeriodCond(const QString& column, const QDate& beg, const QDate& end) {
  // For 01.03.2024 to 31.03.2024 the bounds are >= '01.03.2024' and < '01.04.2024', so 31.03.2024
  // 23:59 still matches.
  return QStringLiteral("(%1 >= %2) AND (%1 < %3)").arg(column, Quoted(DateToStr(beg)),
                                                        Quoted(DateToStr(end.addDays(1))));
}

QString SqlHdItmLpuCond(const QString& alias, const QString& param) {
  // The colon is added here, so param is the bare parameter name. The table behind alias must have
  // an OSSIDHDITM_ID column.
  return QStringLiteral("EXISTS (SELECT 1 FROM OSSIDHDITM H WHERE H.OSSIDHDITM_ID = %1.OSSIDHDITM_ID AND H.LPU_ID = :%2)")
      .arg(alias, param);
}

QString SqlOnePolicyCond(const QString& alias, const QString& cond) {
  // The sub-select keeps one row per PRS_CD: the latest PRSINS_DT_BEG, and among equal dates the
  // highest PRSINS_ID. cond is placed inside it, so it must name the candidate row as P1 to filter
  // the candidates.
  return QStringLiteral("(%1.PRSINS_ID = (SELECT FIRST 1 P1.PRSINS_ID FROM PERSINS P1 WHERE (P1.PRS_CD = %1.PRS_CD) "
                        "AND (%2) ORDER BY P1.PRSINS_DT_BEG DESC, P1.PRSINS_ID DESC))")
      .arg(alias, cond);
}

QString SqlOnePolicyOfKindCond(const QString& alias, const QString& cond, const QString& kind) {
  // kind only orders and does not filter: it decides between rows with the same start date, and a
  // row with a later start wins even when it does not meet kind.
  return QStringLiteral("(%1.PRSINS_ID = (SELECT FIRST 1 P1.PRSINS_ID FROM PERSINS P1 WHERE (P1.PRS_CD = %1.PRS_CD) "
                        "AND (%2) ORDER BY P1.PRSINS_DT_BEG DESC, CASE WHEN (%3) THEN 0 ELSE 1 END, P1.PRSINS_ID "
                        "DESC))")
      .arg(alias, cond, kind);
}

QString SqlEscapeQuotes(const QString& text) {
  QString s = text;
  return s.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString VarToStrNullEmpty(const QVariant& value) { return VarToStr(value); }

// The text "12.5" is written as 12.5, while "12a" becomes '12a'. The Null test comes first, so
// that a Null is not written as an empty literal.
QString SqlValueOrNull(const QVariant& value) {
  if (VarIsNull(value)) return kNull;
  if (VarIsNumeric(value)) return NumberText(value);
  if (VarIsDate(value)) return VarToStr(value);  // digits, dots, blank and colons only
  const QString text = VarToStr(value);
  // A number that came as text is still written as a number; any other
  // text is a quoted literal, never a piece of the statement.
  if (StrToFloat(text)) return text.trimmed();
  return Quoted(text);
}

QString SqlQuotedOrNull(const QVariant& value) {
  if (VarIsNull(value)) return kNull;
  // Only the day is kept: VarToDate gives a QDate, so a time of day is dropped.
  if (VarIsDate(value)) return Quoted(DateToStr(VarToDate(value).value_or(QDate())));
  if (VarIsNumeric(value)) return Quoted(NumberText(value));
  return Quoted(VarToStr(value));
}

QString SqlEqValueOrIsNull(const QVariant& value) {
  // In SQL a comparison "= NULL" is never true, so a Null needs IS NULL to find its rows.
  return VarIsNull(value) ? kIsNull : QStringLiteral("= ") + SqlValueOrNull(value);
}

QString SqlEqQuotedOrIsNull(const QVariant& value) {
  return VarIsNull(value) ? kIsNull : QStringLiteral("= ") + SqlQuotedOrNull(value);
}

QString SqlIntOrNull(const QVariant& value) {
  if (VarIsClear(value)) return QStringLiteral("NULL");
  const auto n = VarToInt(value);
  // Text that is no whole number raises here and never becomes part of the statement.
  if (!n) throw EConvertError(QStringLiteral("Неверный идентификатор: \"%1\"").arg(VarToStr(value)));
  return QString::number(*n);
}

QString SqlEqIntOrIsNull(const QVariant& value) {
  return VarIsClear(value) ? kIsNull : QStringLiteral("= ") + SqlIntOrNull(value);
}

// Empty items are kept: "a,,b" gives 'a', '', 'b', "a," gives 'a', '', and an empty text gives ''.
QString CsvToQuotedList(const QString& text) {
  QString result;
  QString rest = text;
  for (int comma = rest.indexOf(QLatin1Char(',')); comma >= 0; comma = rest.indexOf(QLatin1Char(','))) {
    AppendQuoted(result, rest.left(comma).trimmed());
    rest = rest.mid(comma + 1);
  }
  AppendQuoted(result, rest.trimmed());
  return CutLastSeparator(result);
}

// Unlike CsvToQuotedList, an empty text gives an empty result, and nothing is added after a
// trailing comma: "a," gives just 'a'.
QString CsvToQuotedListOrEmpty(const QString& text) {
  QString result;
  QString rest = text;
  while (!rest.isEmpty()) {
    const int comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0) {
      AppendQuoted(result, rest);
      break;
    }
    AppendQuoted(result, rest.left(comma).trimmed());
    rest = rest.mid(comma + 1).trimmed();
  }
  return CutLastSeparator(result);
}

QString CsvToQuotedListSplit(const QString& text) {
  TStringList items;
  TextToStrings(text, items, QLatin1Char(','));
  QString result;
  for (int i = 0; i < items.Count(); ++i) AppendQuoted(result, items.Strings(i));
  return CutLastSeparator(result);
}

QString CsvToIdList(const QString& text) {
  if (text.trimmed().isEmpty()) throw EConvertError(QStringLiteral("Пустой список идентификаторов"));
  QStringList ids;
  for (const QString& item : text.split(QLatin1Char(','))) {
    const QString t = item.trimmed();
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    // The pattern admits only an optional sign and decimal digits, so an empty item, as in "1,,2",
    // is refused. The accepted number is written anew: "+007" comes out as 7.
    const auto id = integer.match(t).hasMatch() ? StrToInt64(t) : std::nullopt;
    if (!id)
      throw EConvertError(QStringLiteral("Неверный идентификатор в списке: \"%1\"").arg(t));
    ids << QString::number(*id);
  }
  return ids.join(QStringLiteral(", "));
}

void TextToStrings(const QString& text, TStringList& list, QChar separator) {
  list.Clear();
  QString rest = text;
  while (!rest.isEmpty()) {
    const int at = rest.indexOf(separator);
    if (at < 0) {
      list.Add(rest.trimmed());
      return;
    }
    list.Add(rest.left(at).trimmed());
    rest = rest.mid(at + 1);
    // A trailing separator adds no empty item, though one in the middle does: "a,,b," gives "a",
    // "" and "b".
    if (rest.trimmed().isEmpty()) return;
  }
}

QString StringsToText(const TStringList& list, QChar separator) {
  QString result;
  const QString glue = QString(separator) + QLatin1Char(' ');
  for (int i = 0; i < list.Count(); ++i) result += list.Strings(i) + glue;
  if (!result.isEmpty()) result.chop(glue.size());
  return result;
}

QString CheckedIdList(const QString& idSet) {
  const QString t = idSet.trimmed();
  const QString none = QStringLiteral("-1");
  // Blank text and text that CheckNmbList refuses give "-1" silently. Text that passes but still
  // fails in CsvToIdList gives "-1" after a message, so callers get a non-empty list either way.
  if (t.isEmpty() || t == none || !CheckNmbList(t)) return none;
  try {
    return CsvToIdList(t);
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось разобрать список кодов"), e);
    return none;
  }
}

namespace {
// A code range's upper bound filled up with 9 to seven characters.
QString DgnsUpperBound(const QString& code) {
  // Codes are compared as text, so filling with 9 takes in the longer codes below the bound: "A09"
  // becomes "A099999", which is above "A0912". A code of seven or more characters stays as it is.
  QString upper = code;
  while (upper.size() < 7) upper += QLatin1Char('9');
  return upper;
}
QString DgnsQuoted(const QString& code) { return QLatin1Char('\'') + SqlEscapeQuotes(code) + QLatin1Char('\''); }
}  // namespace

void DgnsCdLstCond(const QString& column, const QString& codeLst, QString& cond) {
  cond.clear();
  QString text = codeLst;
  // Dots are removed, with the blanks around them, before the list is split, so "J45.0" is
  // compared as "J450".
  for (int at = text.indexOf(QLatin1Char('.')); at >= 0; at = text.indexOf(QLatin1Char('.')))
    text = text.left(at).trimmed() + text.mid(at + 1).trimmed();
  QStringList items;
  QString rest = text;
  for (int at = rest.indexOf(QLatin1Char(',')); at >= 0; at = rest.indexOf(QLatin1Char(','))) {
    items << rest.left(at).trimmed();
    rest = rest.mid(at + 1);
  }
  if (!rest.trimmed().isEmpty()) items << rest.trimmed();
  QString terms;
  // "A00-B99, J45, K29.1" gives BETWEEN 'A00' AND 'B999999', BETWEEN 'J45' AND 'J459999', and =
  // 'K291'. The length of three is tested after the dots are gone.
  for (const QString& item : items) {
    const int dash = item.indexOf(QLatin1Char('-'));
    if (dash >= 0)
      terms += QStringLiteral("(%1 BETWEEN %2 AND %3) OR ")
                   .arg(column, DgnsQuoted(item.left(dash).trimmed()),
                        DgnsQuoted(DgnsUpperBound(item.mid(dash + 1).trimmed())));
    else if (item.size() == 3)
      terms += QStringLiteral("(%1 BETWEEN %2 AND %3) OR ").arg(column, DgnsQuoted(item), DgnsQuoted(DgnsUpperBound(item)));
    else
      terms += QStringLiteral("(%1 = %2) OR ").arg(column, DgnsQuoted(item));
  }
  // cond stays empty for a list without codes, so appending it leaves a statement unrestricted.
  if (terms.isEmpty()) return;
  terms.chop(4);
  // The brackets hold the OR terms together; without them AND would bind tighter and the earlier
  // conditions would apply to the first term only.
  cond = QStringLiteral(" AND (") + terms + QLatin1Char(')');
}
