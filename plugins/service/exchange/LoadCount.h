#pragma once
// Numbers of a registry load (the XML pair and the block DBF alike) checked
// against the column they are bound for. A service's count: the value
// rounded half to the even neighbour; one outside 0..32767, or no number, is
// refused with "Недопустимое значение <what>: <value>". Any other file value
// is refused the same way, named by its field, when it is outside its
// column: a 16-bit one (LoadSmallInt), a 32-bit one (LoadInt), a NUMERIC of
// 18 digits and a scale (LoadNumeric). The only narrowing of a file value
// is here.
#include <QString>
#include <QVariant>
#include <cmath>

#include "Exceptions.h"
#include "VarUtils.h"

[[noreturn]] inline void LoadRefuse(const QString& field, const QString& value) {
  throw Exception(QStringLiteral("Недопустимое значение %1: %2").arg(field, value));
}

// The whole numbers a column holds.
struct TLoadRange {
  qint64 Lo, Hi;
};
inline constexpr TLoadRange cLoadSmallInt{-32768, 32767};
inline constexpr TLoadRange cLoadInt{-2147483648LL, 2147483647LL};

inline qint64 LoadIntIn(qint64 v, TLoadRange r, const QString& field) {
  if (v < r.Lo || v > r.Hi) LoadRefuse(field, QString::number(v));
  return v;
}

inline qint16 LoadSmallInt(qint64 v, const QString& field) { return qint16(LoadIntIn(v, cLoadSmallInt, field)); }
inline int LoadInt(qint64 v, const QString& field) { return int(LoadIntIn(v, cLoadInt, field)); }

// A number of a NUMERIC(18, scale) column: its scaled value within 64 bits.
inline double LoadNumeric(double v, int scale, const QString& field) {
  if (!(std::fabs(v) * std::pow(10.0, scale) < 9223372036854775807.0)) LoadRefuse(field, QString::number(v, 'g', 15));
  return v;
}

// A file value that may be none (a null stays none) bound for a column of
// the range: a whole number in it, or refused naming the field; a value
// that is no whole number is refused too.
inline QVariant LoadIntValue(const QVariant& v, TLoadRange r, const QString& field) {
  if (VarIsClear(v)) return v;
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok || !(d >= double(r.Lo) && d <= double(r.Hi)) || d != std::nearbyint(d)) LoadRefuse(field, v.toString());
  return QVariant(qint64(d));
}

// The same for a NUMERIC(18, scale) column: the value itself.
inline QVariant LoadNumericValue(const QVariant& v, int scale, const QString& field) {
  if (VarIsClear(v)) return v;
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok) LoadRefuse(field, v.toString());
  LoadNumeric(d, scale, field);
  return v;
}

inline qint16 LoadCount(double v, const QString& what) {
  const double r = std::nearbyint(v);
  if (!(r >= 0 && r <= 32767)) LoadRefuse(what, QString::number(v, 'g', 15));
  return qint16(r);
}

// The what of a count of UET: the quantity (named by its source, "yet" or
// "KOL_USL") over the UET value of the operation.
inline QString LoadUetCountWhat(const char* qtyName, double qty, double uet) {
  return QStringLiteral("количества по УЕТ (%1 %2 / УЕТ %3)")
      .arg(QLatin1String(qtyName))
      .arg(qty, 0, 'g', 15)
      .arg(uet, 0, 'g', 15);
}

inline qint16 LoadUetCount(const char* qtyName, double qty, double uet) {
  return LoadCount(qty / uet, LoadUetCountWhat(qtyName, qty, uet));
}
