/*
 * Helpers shared by the register drivers: a password check and the wording of messages and item
 * names.
 */
#include "CrmDriver.h"

bool TCrmDriver::NeedPassword(const QString& password) {
  if (!password.isEmpty()) return true;
  return Fail(QStringLiteral("Не задан пароль администратора ККМ"));
}

QString CrmCancelNote(const QString& message, bool cancelled) {
  return message + QLatin1Char('\r') +
         (cancelled ? QStringLiteral("Чек успешно отменен! После устранения ошибки повторите печать заново.")
                    : QStringLiteral("Отменить чек не удалось!"));
}

QString FormatItemName(const QString& name) {
  // SkipEmptyParts drops empty pieces, so "Milk  2 l" gives three lines despite the double space.
  return name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\r'));
}
