/*
 * Classifies, converts and compares QVariant values by strict rules that do not depend on the
 * locale. The VarIs tests sort a value by its stored type; the VarTo functions use them to pick a
 * direct conversion or one of the StrTo parsers, and VarSame uses them to pick how two values are
 * compared. Parsers report failure as an empty optional instead of raising, and the Def forms turn
 * that into a default. Today and LocalMidnight keep their caches per thread, so they need no lock.
 */
#include "VarUtils.h"

#include <QHash>
#include <QRegularExpression>
#include <chrono>
#include <cmath>

// Null is a valid QVariant holding a nullptr, while an unassigned one is invalid. VarIsClear
// accepts both; VarSame keeps them apart.
QVariant VarNull() { return QVariant::fromValue(nullptr); }

bool VarIsNull(const QVariant& v) {
  return v.isValid() && v.metaType().id() == QMetaType::Nullptr;
}

bool VarIsEmpty(const QVariant& v) { return !v.isValid(); }

bool VarIsClear(const QVariant& v) { return !v.isValid() || VarIsNull(v); }

bool VarIsStr(const QVariant& v) {
  const int t = v.metaType().id();
  return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

// Bool counts as ordinal, so VarToInt gives 1 for true and VarSame finds true equal to 1.
bool VarIsOrdinal(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

bool VarIsFloat(const QVariant& v) {
  const int t = v.metaType().id();
  return t == QMetaType::Double || t == QMetaType::Float;
}

bool VarIsNumeric(const QVariant& v) { return VarIsOrdinal(v) || VarIsFloat(v); }

bool VarIsDate(const QVariant& v) {
  const int t = v.metaType().id();
  return t == QMetaType::QDate || t == QMetaType::QDateTime;
}

QString FloatToStr(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // Also catches negative zero, which would otherwise print as "-0".
  if (value == 0) return QStringLiteral("0");
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3". Two doubles differing
  // only beyond that give the same text.
  QString s = QString::number(value, 'g', 15);
  const int e = s.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    // 1.5e+20 -> 1.5E20, 1e-07 -> 1E-7
    QString mant = s.left(e);
    QString exp = s.mid(e + 1);
    bool neg = exp.startsWith(QLatin1Char('-'));
    if (exp.startsWith(QLatin1Char('+')) || neg) exp.remove(0, 1);
    while (exp.size() > 1 && exp.startsWith(QLatin1Char('0'))) exp.remove(0, 1);
    s = mant + QLatin1Char('E') + (neg ? QStringLiteral("-") : QString()) + exp;
  }
  return s;
}

std::optional<double> StrToFloat(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // Only digits, one point, a sign and an exponent are accepted.
  static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  if (!re.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const double d = t.toDouble(&ok);  // QString::toDouble is locale-independent
  // "1e999" fits the pattern but exceeds a double, so it ends here without a value.
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<qint64> StrToInt64(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  // The fixed base 10 reads "010" as 10 and refuses "0x10".
  const qint64 v = t.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return v;
}

std::optional<int> StrToInt(const QString& text) {
  const auto v = StrToInt64(text);
  // The range is tested on the 64-bit value before narrowing, so "3000000000" gives no value
  // instead of a wrapped one.
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*v);
}

QString DateToStr(const QDate& d) {
  return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString TimeToStr(const QTime& t) {
  return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString DateTimeToStr(const QDateTime& dt) {
  if (!dt.isValid()) return QString();
  // A midnight time is left out, and StrToDateTime reads a bare date back as midnight, so the
  // value survives the round trip.
  if (dt.time() == QTime(0, 0)) return DateToStr(dt.date());
  return DateToStr(dt.date()) + QLatin1Char(' ') + TimeToStr(dt.time());
}

std::optional<QDate> StrToDate(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
  const auto m = re.match(text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  // The pattern checks only the digits; a day such as 31.02.2024 is refused here.
  if (!d.isValid()) return std::nullopt;
  return d;
}

std::optional<QDateTime> StrToDateTime(const QString& text) {
  const QString t = text.trimmed();
  const int sp = t.indexOf(QLatin1Char(' '));
  const auto d = StrToDate(sp < 0 ? t : t.left(sp));
  if (!d) return std::nullopt;
  if (sp < 0) return QDateTime(*d, QTime(0, 0));
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
  const auto m = re.match(t.mid(sp + 1).trimmed());
  // A bad time refuses the whole text; the date alone is not returned. Seconds may be missing:
  // "01.02.2024 9:30" reads as 09:30:00.
  if (!m.hasMatch()) return std::nullopt;
  const QTime tm(m.captured(1).toInt(), m.captured(2).toInt(),
                 m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
  if (!tm.isValid()) return std::nullopt;
  return QDateTime(*d, tm);
}

// Asked of the system at most once a second: asking reads the time zone (a
// file check in the C library), and hot loops take today as a default.
QDate Today() {
  using TClock = std::chrono::steady_clock;
  thread_local QDate today;
  thread_local TClock::time_point asked;
  const TClock::time_point now = TClock::now();
  // The steady clock is not moved by changes of the system time. After midnight a thread may still
  // get the old date for up to one second.
  if (!today.isValid() || now - asked >= std::chrono::seconds(1)) {
    today = QDate::currentDate();
    asked = now;
  }
  return today;
}

QDateTime LocalMidnight(const QDate& d) {
  thread_local QHash<qint64, QDateTime> made;
  const auto it = made.constFind(d.toJulianDay());
  if (it != made.cend()) return *it;
  // The cache is emptied whole at the limit, which bounds its memory; later calls simply fill it
  // again.
  if (made.size() >= 65536) made.clear();  // every day of 180 years: birth dates fit
  return *made.insert(d.toJulianDay(), QDateTime(d, QTime(0, 0)));
}

QDateTime LocalDateTime(const QDate& d, const QTime& t) {
  return t == QTime(0, 0) ? LocalMidnight(d) : QDateTime(d, t);
}

QString VarToStr(const QVariant& v) {
  if (VarIsClear(v)) return QString();
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
      return FloatToStr(v.toDouble());
    case QMetaType::QDate:
      return DateToStr(v.toDate());
    case QMetaType::QDateTime:
      return DateTimeToStr(v.toDateTime());
    case QMetaType::QTime:
      return TimeToStr(v.toTime());
    default:
      return v.toString();
  }
}

std::optional<qint64> VarToInt(const QVariant& v) {
  if (VarIsClear(v)) return std::nullopt;
  if (VarIsOrdinal(v)) return v.toLongLong();
  if (VarIsFloat(v)) {
    const double d = v.toDouble();
    // The bound lies just under the qint64 maximum of about 9.22e18, so llround cannot overflow.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return std::nullopt;
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The text "2.5" is not rounded but
    // gives no value.
    return static_cast<qint64>(std::llround(d));
  }
  if (VarIsStr(v)) return StrToInt64(v.toString());
  return std::nullopt;
}

std::optional<double> VarToFloat(const QVariant& v) {
  if (VarIsClear(v)) return std::nullopt;
  if (VarIsNumeric(v)) return v.toDouble();
  if (VarIsStr(v)) return StrToFloat(v.toString());
  return std::nullopt;
}

std::optional<QDate> VarToDate(const QVariant& v) {
  if (VarIsClear(v)) return std::nullopt;
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
  // Text must be a bare date; with a time after it there is no value, whereas a QDateTime just
  // loses its time.
  if (VarIsStr(v)) return StrToDate(v.toString());
  return std::nullopt;
}

qint64 VarToIntDef(const QVariant& v, qint64 def) { return VarToInt(v).value_or(def); }
double VarToFloatDef(const QVariant& v, double def) { return VarToFloat(v).value_or(def); }

bool VarSame(const QVariant& a, const QVariant& b) {
  if (VarIsEmpty(a) || VarIsEmpty(b)) return VarIsEmpty(a) && VarIsEmpty(b);
  if (VarIsNull(a) || VarIsNull(b)) return VarIsNull(a) && VarIsNull(b);
  if (VarIsNumeric(a) && VarIsNumeric(b)) {
    // Whole numbers are compared as 64-bit integers, because a double cannot tell neighbours above
    // 2^53 apart.
    if (VarIsOrdinal(a) && VarIsOrdinal(b)) return a.toLongLong() == b.toLongLong();
    return a.toDouble() == b.toDouble();
  }
  // A plain date counts as its midnight, so it equals a date-time of that day only at 00:00.
  if (VarIsDate(a) && VarIsDate(b)) return a.toDateTime() == b.toDateTime();
  // Mixed types meet as text, with case respected: 1 equals "1", but true becomes "True" and
  // differs from "1".
  return VarToStr(a) == VarToStr(b);
}
