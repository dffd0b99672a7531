/*
 * Builds the exception and returns it by value; nothing is thrown here.
 */
#include "ConstError.h"

Exception UnsetConstError(const QString& name) {
  return Exception(QStringLiteral("Глобальной константе '%1' не присвоено значение (см. Главное меню -> Сервис -> Константы)")
                       .arg(name));
}
