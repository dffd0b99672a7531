#pragma once
// A service's count as the 16-bit columns of the registry loads hold it (the
// XML pair and the block DBF alike): the value rounded half to the even
// neighbour; one outside 0..32767, or no number, is refused with
// "Недопустимое значение <what>: <value>".
#include <QString>
#include <cmath>

#include "Exceptions.h"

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
