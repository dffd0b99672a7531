#pragma once
// The key of a load's map of answers: the values as one text, each with its
// type, a null or unassigned value marked as such.
#include <QString>
#include <QVariant>
#include <initializer_list>

inline QString LoadCacheKey(std::initializer_list<QVariant> values) {
  QString key;
  for (const QVariant& v : values) {
    key += QLatin1Char('\x1f');
    if (v.isNull() || !v.isValid()) key += QLatin1Char('\x1e');
    else key += QString::number(v.typeId()) + QLatin1Char(':') + v.toString();
  }
  return key;
}
