#pragma once
// Variant values as the system uses them. A QVariant stands in for the
// Delphi Variant with two distinct "no value" states:
//   Unassigned - an invalid QVariant (nothing was ever put in it, e.g. a
//                one-value query that found no row);
//   Null       - a QVariant holding std::nullptr_t (a Null column value).
// Conversions to and from text follow the process formats, whatever the
// machine's locale: dates "dd.MM.yyyy", times "HH:mm:ss", "." as decimal
// separator, no thousands separator.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

QVariant VarNull();
inline QVariant Unassigned() { return QVariant(); }

bool VarIsNull(const QVariant& v);     // holds Null
bool VarIsEmpty(const QVariant& v);    // unassigned
bool VarIsClear(const QVariant& v);    // Null or unassigned
bool VarIsStr(const QVariant& v);
bool VarIsOrdinal(const QVariant& v);  // integer kinds and Boolean
bool VarIsFloat(const QVariant& v);
bool VarIsNumeric(const QVariant& v);  // ordinal or float
bool VarIsDate(const QVariant& v);     // QDate or QDateTime

// Text of a value: empty for Null and unassigned.
QString VarToStr(const QVariant& v);
// Integer/float of a value; text is converted by the process formats.
// Fail with std::nullopt for Null, unassigned or text that is no number.
std::optional<qint64> VarToInt(const QVariant& v);
std::optional<double> VarToFloat(const QVariant& v);
std::optional<QDate> VarToDate(const QVariant& v);
// Same, with a default instead of a failure.
qint64 VarToIntDef(const QVariant& v, qint64 def);
double VarToFloatDef(const QVariant& v, double def);

// Number texts: 15 significant digits, "." as separator, exponent as "E".
QString FloatToStr(double value);
std::optional<double> StrToFloat(const QString& text);
std::optional<qint64> StrToInt64(const QString& text);
std::optional<int> StrToInt(const QString& text);

// Date texts in the short date format "dd.MM.yyyy" (day and month may be
// typed with one digit when read).
QString DateToStr(const QDate& d);
QString TimeToStr(const QTime& t);                 // "HH:mm:ss"
QString DateTimeToStr(const QDateTime& dt);        // date, and time unless midnight
std::optional<QDate> StrToDate(const QString& text);
std::optional<QDateTime> StrToDateTime(const QString& text);
QDate Today();
// The local date-time of a date and a time of day; a midnight is made once
// per date and thread (making a local date-time reads the time zone, which
// costs a file check in the C library), for the days of a lifetime.
QDateTime LocalMidnight(const QDate& d);
QDateTime LocalDateTime(const QDate& d, const QTime& t);

// Delphi-style variant equality: Null equals nothing but Null; numbers
// compare by value; texts by content.
bool VarSame(const QVariant& a, const QVariant& b);
