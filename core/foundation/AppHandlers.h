#pragma once
// The application's exception handler of this module: every exception that
// no one else handles ends here. The main program installs its translating
// handler; a plug-in installs the one the host hands over. Without one, the
// message is shown as it is.
#include "DTools2Msg.h"

#include <QString>
#include <exception>
#include <functional>

class QObject;

// sender may be null; the exception is one of ours (Exception) or any other.
using TAppExceptionHandler = std::function<void(QObject* sender, const std::exception& e)>;

TAppExceptionHandler SetAppExceptionHandler(TAppExceptionHandler handler);
void AppHandleException(QObject* sender, const std::exception& e);

// The message of any exception as text (ours carry Unicode text).
QString ExceptionMessage(const std::exception& e);
// A failed action in a box of that kind (Error, Warning or Info): its first
// line the Russian words of what failed, ExceptionMessage(e) below it (the
// engine's own text is often English).
void ShowFailureMsg(const QString& action, const std::exception& e, TMsgKind kind = TMsgKind::Error);
// The text of a failed statement: "Error: <message>, SQL: <statement>".
QString FailedSqlText(const QString& message, const QString& sql);
