/*
 * Replaces the whole-year format of the base frame with years.months and inherits everything else.
 */
#include "UframePrsAgeExt2.h"

#include "DTools2Text.h"
#include "Exceptions.h"

TframePrsAgeExt2::TframePrsAgeExt2(QWidget* parent) : TframePrsAge2(parent, QStringLiteral("Возраст (лет.мес):")) {}

QString TframePrsAgeExt2::AgeText(double age) const {
  // "###.00": no leading zero, so 0 shows as ".00".
  QString s = QString::asprintf("%.2f", age);
  // 0.06 becomes ".06"; 10.50 stays as it is, since it starts with "1".
  if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
  return s;
}

double TframePrsAgeExt2::AgeValue(const QString& text) const {
  double value = 0;
  QString msg;
  if (!StrToYearsMonths(text, value, msg)) throw Exception(msg);
  return value;
}
