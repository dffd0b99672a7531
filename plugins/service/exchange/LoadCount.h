#pragma once
// Numbers of a registry load (the XML pair and the block DBF alike) bound
// for 16-bit columns. A service's count: the value rounded half to the even
// neighbour; one outside 0..32767, or no number, is refused with
// "Недопустимое значение <what>: <value>". Any other file value (a result,
// an outcome, a care condition, a profile): one outside -32768..32767 is
// refused the same way, named by its field. The only narrowing of a file
// value is here.
#include <QString>
#include <cmath>

#include "Exceptions.h"

inline qint16 LoadSmallInt(qint64 v, const QString& field) {
  if (v < -32768 || v > 32767) throw Exception(QStringLiteral("Недопустимое значение %1: %2").arg(field).arg(v));
  return qint16(v);
}

inline qint16 LoadCount(double v, const QString& what) {
  const double r = std::nearbyint(v);
  if (!(r >= 0 && r <= 32767)) throw Exception(QStringLiteral("Недопустимое значение %1: %2").arg(what).arg(v, 0, 'g', 15));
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
