/*
 * Formats report values for printing. RepFormatValue picks the way by mask and value type: blank
 * for clear values, default formats without a mask, QLocale for date masks, RepFormatFloat for
 * numbers. The latter splits its mask with ParseNumMask and works on digit strings, adding the
 * sign last.
 */
#include "RepFormat.h"
#include "VarUtils.h"
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

bool RepIsDateMask(const QString& mask) {
  // One such letter anywhere in the mask is enough, literal text included.
  for (QChar c : mask)
    if (QStringLiteral("dMyHhms").contains(c)) return true;
  return false;
}

namespace {

struct TNumMask {
  QString Prefix, Suffix;
  int IntRequired = 0;     // "0" digits before the point
  bool Grouped = false;    // "," among the integer placeholders
  int DecRequired = 0;     // "0" digits after the point
  int DecOptional = 0;     // "#" digits after the required ones
  bool Percent = false;
};

// "#,##0.0# %" gives IntRequired 1, Grouped, DecRequired 1, DecOptional 1 and the suffix " %",
// which also sets Percent.
TNumMask ParseNumMask(const QString& mask) {
  TNumMask m;
  int i = 0;
  const int n = mask.size();
  auto isPlace = [&](QChar c) { return c == '#' || c == '0' || c == ',' || c == '.'; };
  while (i < n && !isPlace(mask[i])) m.Prefix += mask[i++];
  bool inDec = false;
  for (; i < n && isPlace(mask[i]); ++i) {
    const QChar c = mask[i];
    if (c == '.') inDec = true;
    else if (c == ',') m.Grouped = m.Grouped || !inDec;
    else if (!inDec) { if (c == '0') ++m.IntRequired; }
    else if (c == '0' && m.DecOptional == 0) ++m.DecRequired;
    else ++m.DecOptional;
  }
  m.Suffix = mask.mid(i);
  m.Percent = m.Suffix.contains('%') || m.Prefix.contains('%');
  return m;
}

QString GroupThousands(const QString& digits) {
  QString out;
  const int n = digits.size();
  for (int i = 0; i < n; ++i) {
    // Counted from the right end: "1234567" gets blanks at i = 1 and 4, giving "1 234 567". The
    // input must carry no sign.
    if (i > 0 && (n - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

}  // namespace

QString RepFormatFloat(const QString& mask, double value) {
  const TNumMask m = ParseNumMask(mask);
  if (m.Percent) value *= 100.0;
  const int decimals = m.DecRequired + m.DecOptional;
  // With "#,##0.0#", 1234.5 becomes "1234.50", loses the optional zero and ends as "1 234.5".
  QString text = QString::number(std::fabs(value), 'f', decimals);
  QString intPart = text, decPart;
  if (const int dot = text.indexOf('.'); dot >= 0) { intPart = text.left(dot); decPart = text.mid(dot + 1); }
  while (decPart.size() > m.DecRequired && decPart.endsWith('0')) decPart.chop(1);
  // Leading zeros of the integer part are kept only as far as "0" asks.
  while (intPart.size() > m.IntRequired && intPart.startsWith('0')) intPart.remove(0, 1);
  if (intPart.size() < m.IntRequired) intPart = QString(m.IntRequired - intPart.size(), '0') + intPart;
  if (m.Grouped) intPart = GroupThousands(intPart);
  QString body = intPart;
  if (!decPart.isEmpty()) body += '.' + decPart;
  // Decided on the rounded digits, so -0.004 under "#.00" prints ".00" without a minus.
  const bool negative = value < 0 && (body.contains(QRegularExpression(QStringLiteral("[1-9]"))));
  return m.Prefix + (negative ? QStringLiteral("-") : QString()) + body + m.Suffix;
}

QString RepFormatValue(const QVariant& value, const QString& mask) {
  if (VarIsClear(value)) return QString();
  if (mask.isEmpty()) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) return FloatToStr(value.toDouble());
    if (value.typeId() == QMetaType::QDateTime) return DateTimeToStr(value.toDateTime());
    return VarToStr(value);
  }
  if (RepIsDateMask(mask)) {
    // The C locale keeps day and month names independent of the system's language.
    if (value.typeId() == QMetaType::QDate) return QLocale::c().toString(value.toDate(), mask);
    if (value.typeId() == QMetaType::QDateTime) return QLocale::c().toString(value.toDateTime(), mask);
    if (value.typeId() == QMetaType::QTime) return QLocale::c().toString(value.toTime(), mask);
    return VarToStr(value);
  }
  if (VarIsNumeric(value)) return RepFormatFloat(mask, value.toDouble());
  if (VarIsStr(value)) {
    // A text that reads as a number is formatted like one; other text is returned untrimmed.
    if (const auto d = StrToFloat(value.toString().trimmed())) return RepFormatFloat(mask, *d);
  }
  return VarToStr(value);
}
