#pragma once
// ErrorCatcher: collects, while it lives, the texts of what reaches the
// application's exception handler (routines that report instead of raising).
#include "AppHandlers.h"

#include <QStringList>

class ErrorCatcher {
public:
  ErrorCatcher() {
    FPrev = SetAppExceptionHandler([this](QObject*, const std::exception& e) { Messages << ExceptionMessage(e); });
  }
  ~ErrorCatcher() { SetAppExceptionHandler(FPrev); }
  ErrorCatcher(const ErrorCatcher&) = delete;
  ErrorCatcher& operator=(const ErrorCatcher&) = delete;

  QStringList Messages;

private:
  TAppExceptionHandler FPrev;
};
