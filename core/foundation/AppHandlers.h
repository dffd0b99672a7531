#pragma once
// The application's exception handler of this module: every exception that
// no one else handles ends here. Every program installs the translating
// handler (StartProgram); a plug-in installs the one the host hands over.
// Without one, the exception is translated and shown all the same.
#include "DTools2Msg.h"

#include <QString>
#include <exception>
#include <functional>

class QObject;

// sender may be null; the exception is one of ours (Exception) or any other.
using TAppExceptionHandler = std::function<void(QObject* sender, const std::exception& e)>;

TAppExceptionHandler SetAppExceptionHandler(TAppExceptionHandler handler);
void AppHandleException(QObject* sender, const std::exception& e);

// The message of any exception as text (ours carry Unicode text; an engine
// error's is Russian first); another library's what() goes below the line
// "Ошибка выполнения программы" unless it begins in Russian.
QString ExceptionMessage(const std::exception& e);
// The server's text of an engine error as it came (EIBError::ServerText),
// ExceptionMessage of any other.
QString ServerTextOf(const std::exception& e);
// A failed action in a box of that kind (Error, Warning or Info): its first
// line the Russian words of what failed, ExceptionMessage(e) below it (the
// engine's own text is often English).
void ShowFailureMsg(const QString& action, const std::exception& e, TMsgKind kind = TMsgKind::Error);
// The text of a failed statement: the Russian line of the error (the
// explanation of an engine error, the first line of a Russian-first text,
// else "Ошибка выполнения запроса"), below it the format (its %1 the
// server's text or the message, %2 the statement).
inline const QString cFailedSqlFormat = QStringLiteral("Error: %1, SQL: %2");
QString FailedSqlText(const std::exception& e, const QString& sql, const QString& format = cFailedSqlFormat);
QString FailedSqlText(const QString& message, const QString& sql, const QString& format = cFailedSqlFormat);
