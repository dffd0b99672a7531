/*
 * Passes an unhandled exception to the single handler stored here, or to a message box when none
 * is set, and composes the Russian-first texts shown for failed actions and statements. The
 * handler slot is the only shared state. The text functions tell engine errors from others by
 * dynamic_cast, so exceptions must come by reference with their real type.
 */
#include "AppHandlers.h"

#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"

namespace {
// Built on first use, so a handler can be stored even while other units initialise their statics.
TAppExceptionHandler& ExcHandler() {
  static TAppExceptionHandler h;
  return h;
}
}  // namespace

TAppExceptionHandler SetAppExceptionHandler(TAppExceptionHandler handler) {
  TAppExceptionHandler old = ExcHandler();
  ExcHandler() = std::move(handler);
  return old;
}

void AppHandleException(QObject* sender, const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;  // silent by design
  if (ExcHandler()) {
    ExcHandler()(sender, e);
    return;
  }
  ShowExceptionMsg(sender, &e, QString());  // translated, as every program's handler does
}

QString ExceptionMessage(const std::exception& e) {
  if (const auto* ours = dynamic_cast<const Exception*>(&e)) return ours->Message();
  const QString text = QString::fromUtf8(e.what());
  return IsRussianFirst(text) ? text : QStringLiteral("Ошибка выполнения программы\n") + text;
}

QString ServerTextOf(const std::exception& e) {
  if (const auto* server = dynamic_cast<const EIBError*>(&e)) return server->ServerText();
  return ExceptionMessage(e);
}

void ShowFailureMsg(const QString& action, const std::exception& e, TMsgKind kind) {
  const QString text = action + QLatin1Char('\n') + ExceptionMessage(e);
  switch (kind) {
    case TMsgKind::Warning: ShowWarningMsg(text); break;
    case TMsgKind::Info: ShowInfoMsg(text); break;
    default: ShowErrorMsg(text); break;
  }
}

QString FailedSqlText(const std::exception& e, const QString& sql, const QString& format) {
  if (const auto* server = dynamic_cast<const EIBError*>(&e)) {
    const QString line = server->Message().section(QLatin1Char('\n'), 0, 0);
    // Both values go in with one arg call, so a %1 or %2 inside the server's text or the statement
    // stays as it is.
    return line + QLatin1Char('\n') + format.arg(server->ServerText(), sql);
  }
  return FailedSqlText(ExceptionMessage(e), sql, format);
}

QString FailedSqlText(const QString& message, const QString& sql, const QString& format) {
  const QString line = IsRussianFirst(message) ? message.section(QLatin1Char('\n'), 0, 0)
                                               : QStringLiteral("Ошибка выполнения запроса");
  return line + QLatin1Char('\n') + format.arg(message, sql);
}
