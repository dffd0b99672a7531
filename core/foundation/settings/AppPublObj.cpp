/*
 * Registers one object's methods as the application's global exception and help handlers, and
 * clears them on destruction.
 */
#include "AppPublObj.h"

#include "AppHandlers.h"
#include "DTools2Err.h"
#include "HelpViewer.h"

void TAppPublObj::Install() {
  // Both lambdas capture this, so the object must neither move nor die before its destructor
  // clears them.
  SetAppExceptionHandler([this](QObject* sender, const std::exception& e) { AppOnException(sender, &e); });
  SetAppHelpHandler([this](unsigned command, qintptr data, bool& callHelp) {
    return AppOnHelp(command, data, callHelp);
  });
  FInstalled = true;
}

TAppPublObj::~TAppPublObj() {
  // An instance that never installed must not clear handlers another one set.
  if (!FInstalled) return;
  SetAppExceptionHandler({});
  SetAppHelpHandler({});
  SetAppHelpFile(QString());
}

void TAppPublObj::AppOnException(QObject* sender, const std::exception* e) {
  if (!e) return;
  ShowExceptionMsg(sender, e, ExceptionMessage(*e));
}

bool TAppPublObj::AppOnHelp(unsigned /*command*/, qintptr data, bool& callHelp) {
  callHelp = false;
  // For example, app.chm becomes "app.chm>main", where ">main" names the help window.
  const QString topic = AppHelpFile() + QStringLiteral(">main");
  return HtmlHelp(topic, data != 0 ? HH_HELP_CONTEXT : HH_DISPLAY_TOPIC, data) != nullptr;
}
