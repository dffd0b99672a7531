#pragma once
// The application's two event handlers as one object: the exception
// handler (every unhandled exception is translated, shown and logged) and
// the help handler (the help file's page of a help context).
#include <QtGlobal>
#include <exception>

class QObject;

class TAppPublObj {
public:
  // Installs both handlers as the application's; the destructor removes
  // them and empties the application's help file path.
  void Install();
  ~TAppPublObj();

  // With an exception: ShowExceptionMsg with the sender, the exception and its message.
  void AppOnException(QObject* sender, const std::exception* e);
  // Opens the application's help file on the context (data, 0 = the
  // default topic); callHelp becomes false. True when the help window opened.
  bool AppOnHelp(unsigned command, qintptr data, bool& callHelp);

private:
  bool FInstalled = false;
};
