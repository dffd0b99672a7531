#pragma once
// SQL text builders: values as SQL literals and comparison tails, and
// comma-separated lists as SQL lists. Numbers and dates are written by the
// process formats ("." as decimal separator, dates "dd.MM.yyyy"); every
// text value is written as a quoted literal with its quotes doubled, so no
// value can change what a statement does.
#include "StrList.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QVariant>

// A literal without quotes around numbers and dates: "NULL" for Null; a
// number as its text; a date as its text (with the time of day when it has
// one); a text that reads as a number as that number, any other text quoted
// ("'O''Hara'").
QString SqlValueOrNull(const QVariant& value);
// A quoted literal: "NULL" for Null; a date as "'dd.MM.yyyy'" (no time);
// anything else as its text between single quotes, quotes doubled.
QString SqlQuotedOrNull(const QVariant& value);
// Comparison tails written after a column name and a blank:
// "IS NULL" for Null, else "= " and the literal of SqlValueOrNull ...
QString SqlEqValueOrIsNull(const QVariant& value);
// ... or of SqlQuotedOrNull.
QString SqlEqQuotedOrIsNull(const QVariant& value);
// For an integer value (a key): "IS NULL" for Null or unassigned, else
// "= " and the integer; any other value raises EConvertError.
QString SqlEqIntOrIsNull(const QVariant& value);
// The integer value as a literal, "NULL" for Null or unassigned; any other
// value raises EConvertError.
QString SqlIntOrNull(const QVariant& value);

// The period condition over whole days on a date or timestamp column:
// "(column >= beg) AND (column < DATEADD(1 DAY TO CAST(end AS DATE)))".
// The whole last day is inside, 00:00 of the next day outside; on a DATE
// column it equals BETWEEN. beg and end are SQL terms: "'dd.MM.yyyy'"
// literals, ":Params" or DATE columns. The column stays bare, so its index
// serves. One day d alone is (column, d, d).
QString SqlDayPeriodCond(const QString& column, const QString& beg, const QString& end);
// The same with the dates written as literals, the day after end computed
// here: "(column >= 'beg') AND (column < 'end + 1')".
QString SqlDayPeriodCond(const QString& column, const QDate& beg, const QDate& end);

// The condition that the policy row `alias` is the patient's one policy among
// those matching cond: the latest begun, of two begun the same day the higher
// key (the order of the procedure GET_PRS_POLICY_ONE). cond (payment type,
// validity) is written over the alias P1; "1 = 1" takes every policy.
//   "(alias.PRSINS_ID = (SELECT FIRST 1 P1.PRSINS_ID FROM PERSINS P1 WHERE
//    (P1.PRS_CD = alias.PRS_CD) AND (cond) ORDER BY P1.PRSINS_DT_BEG DESC,
//    P1.PRSINS_ID DESC))"
QString SqlOnePolicyCond(const QString& alias, const QString& cond);
// The same pick where a policy of the kind (a condition over P1, the
// payment type the caller then requires of alias) goes before the others of
// its day: the kind is kept whenever one of the patient's latest begun
// policies is of it, and of two of the kind begun the same day the higher
// key.
//   "... ORDER BY P1.PRSINS_DT_BEG DESC, CASE WHEN (kind) THEN 0 ELSE 1 END,
//    P1.PRSINS_ID DESC))"
QString SqlOnePolicyOfKindCond(const QString& alias, const QString& cond, const QString& kind);

// The condition that the registry row `alias` belongs to an item of the
// institution bound to :param (a header is a period all institutions share;
// an institution's registry is its items):
//   "EXISTS (SELECT 1 FROM OSSIDHDITM H WHERE H.OSSIDHDITM_ID =
//    alias.OSSIDHDITM_ID AND H.LPU_ID = :param)"
QString SqlHdItmLpuCond(const QString& alias, const QString& param);

// The text with every single quote doubled.
QString SqlEscapeQuotes(const QString& text);
// The value's text, empty for Null.
QString VarToStrNullEmpty(const QVariant& value);

// Comma-separated text to a list of quoted items joined by ", ":
//   CsvToQuotedList:        every item trimmed, a last empty item kept
//                           ("" -> "''", "1,2," -> "'1', '2', ''");
//   CsvToQuotedListOrEmpty: "" -> "", a trailing comma dropped, a text
//                           without a comma kept as it is;
//   CsvToQuotedListSplit:   the items of TextToStrings(text, ",").
QString CsvToQuotedList(const QString& text);
QString CsvToQuotedListOrEmpty(const QString& text);
QString CsvToQuotedListSplit(const QString& text);

// A comma-separated list of integer ids ("1, 2,3") as the SQL list
// "1, 2, 3". Any item that is not an integer (an empty item too) raises
// EConvertError naming the item; so does an empty text.
QString CsvToIdList(const QString& text);
// The same list taken from a setting or another outside text: "-1" for
// "-1", an empty text, or a text that fails CheckNmbList or holds an item
// that is no integer (its message shown once); no text of a bad list
// reaches a statement.
QString CheckedIdList(const QString& idSet);

// Clears list and fills it with the trimmed items of text split at
// separator: "a, b," gives a and b; "a,,b" gives a, an empty item and b;
// a text of blanks gives one empty item; an empty text none.
void TextToStrings(const QString& text, TStringList& list, QChar separator);
// The items joined by the separator and a blank ("1, 2, 3").
QString StringsToText(const TStringList& list, QChar separator);

// A list of diagnosis codes and code ranges as a person writes it
// ("A00-B99, C10, D50.1") as a condition on the column, to be appended to a
// WHERE clause: empty, or " AND (" ... ")". Points are removed first; an
// item "X-Y" is the range X to Y filled up with 9 to seven characters, an
// item of three characters the whole rubric, any other item an equality.
// Every code goes in as a quoted literal (quotes doubled).
void DgnsCdLstCond(const QString& column, const QString& codeLst, QString& cond);
// The same routine under the name the standard-report plug-in uses.
inline void DgnsCdLstToSqlCond(const QString& column, const QString& codeLst, QString& cond) {
  DgnsCdLstCond(column, codeLst, cond);
}
