#include "AppHandlers.h"

#include "DTools2Msg.h"
#include "Exceptions.h"

namespace {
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
  ShowErrorMsg(ExceptionMessage(e));
}

QString ExceptionMessage(const std::exception& e) {
  if (const auto* ours = dynamic_cast<const Exception*>(&e)) return ours->Message();
  return QString::fromUtf8(e.what());
}

void ShowFailureMsg(const QString& action, const std::exception& e, TMsgKind kind) {
  const QString text = action + QLatin1Char('\n') + ExceptionMessage(e);
  switch (kind) {
    case TMsgKind::Warning: ShowWarningMsg(text); break;
    case TMsgKind::Info: ShowInfoMsg(text); break;
    default: ShowErrorMsg(text); break;
  }
}

QString FailedSqlText(const QString& message, const QString& sql) {
  return QStringLiteral("Error: %1, SQL: %2").arg(message, sql);
}
