/*
 * Turns typed text into values in two steps: a VarUtils parser answers with an optional, and one
 * shared template turns an empty one into EConvertError quoting the text as typed. Time of day is
 * parsed here by its own pattern.
 */
#include "ConvText.h"

#include "Exceptions.h"
#include "VarUtils.h"

#include <QRegularExpression>
#include <optional>

QString NotIntMsg(const QString& text) { return QStringLiteral("'%1' не является целым числом").arg(text); }
QString NotFloatMsg(const QString& text) { return QStringLiteral("'%1' не является числом").arg(text); }
QString NotDateMsg(const QString& text) { return QStringLiteral("'%1' не является датой").arg(text); }
QString NotTimeMsg(const QString& text) { return QStringLiteral("'%1' не является временем").arg(text); }

namespace {
// The converted value, or EConvertError with the kind's text.
template <class T>
T Converted(const std::optional<T>& value, QString (*message)(const QString&), const QString& text) {
  if (!value) throw EConvertError(message(text));
  return *value;
}
}  // namespace

int ConvInt(const QString& text) { return Converted(StrToInt(text), NotIntMsg, text); }
qint64 ConvInt64(const QString& text) { return Converted(StrToInt64(text), NotIntMsg, text); }
double ConvFloat(const QString& text) { return Converted(StrToFloat(text), NotFloatMsg, text); }
QDate ConvDate(const QString& text) { return Converted(StrToDate(text), NotDateMsg, text); }

QTime ConvTime(const QString& text) {
  // Seconds are optional: an absent third group is an empty string, whose toInt() is 0, so "9:05"
  // gives 09:05:00. The pattern alone lets "25:00" through; the QTime built from it is invalid,
  // which the check below turns into the error.
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
  const auto m = re.match(text.trimmed());
  const QTime t = m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QTime();
  if (!t.isValid()) throw EConvertError(NotTimeMsg(text));
  return t;
}
