#include "ConvText.h"

#include "Exceptions.h"
#include "VarUtils.h"

#include <QRegularExpression>

QString NotIntMsg(const QString& text) { return QStringLiteral("'%1' не является целым числом").arg(text); }
QString NotFloatMsg(const QString& text) { return QStringLiteral("'%1' не является числом").arg(text); }
QString NotDateMsg(const QString& text) { return QStringLiteral("'%1' не является датой").arg(text); }
QString NotTimeMsg(const QString& text) { return QStringLiteral("'%1' не является временем").arg(text); }

int ConvInt(const QString& text) {
  const auto v = StrToInt(text);
  if (!v) throw EConvertError(NotIntMsg(text));
  return *v;
}

qint64 ConvInt64(const QString& text) {
  const auto v = StrToInt64(text);
  if (!v) throw EConvertError(NotIntMsg(text));
  return *v;
}

double ConvFloat(const QString& text) {
  const auto v = StrToFloat(text);
  if (!v) throw EConvertError(NotFloatMsg(text));
  return *v;
}

QDate ConvDate(const QString& text) {
  const auto v = StrToDate(text);
  if (!v) throw EConvertError(NotDateMsg(text));
  return *v;
}

QTime ConvTime(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
  const auto m = re.match(text.trimmed());
  const QTime t = m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QTime();
  if (!t.isValid()) throw EConvertError(NotTimeMsg(text));
  return t;
}
