#pragma once
// The error of an operation that needs a system constant nobody has set.
#include "Exceptions.h"

// "Глобальной константе '<name>' не присвоено значение (см. Главное меню -> Сервис -> Константы)".
Exception UnsetConstError(const QString& name);
