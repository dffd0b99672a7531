#pragma once
// The one-password prompt of the programs (masked, the application title as
// caption): the main program's password changes and every operation of the
// administration program ask through it. Replaceable for tests.
#include <QString>
#include <functional>

// Asks for one password; false when cancelled.
using TUserPasswordHandler = std::function<bool(const QString& label, QString& password)>;
TUserPasswordHandler SetUserPasswordHandler(TUserPasswordHandler handler);
bool InputUserPassword(QString& password, const QString& label);
