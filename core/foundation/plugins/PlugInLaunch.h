#pragma once
// The launch protocol every launcher of a plug-in operation follows: the
// busy flag held for the whole launch (cleared on every path), refusal
// while the program waits to close, the active institution, the rule for
// freeing the libraries and the close-wait message to the main window.
#include "WinMsg.h"

#include <QString>
#include <exception>
#include <functional>

class QObject;
class TIBDatabase;

// Sets a flag from construction to destruction, then gives it back the
// value it found (a hold nested in another leaves it set).
class TFlagHold {
public:
  explicit TFlagHold(bool& flag) : Flag(flag), Was(flag) { Flag = true; }
  ~TFlagHold() { Flag = Was; }
  TFlagHold(const TFlagHold&) = delete;
  TFlagHold& operator=(const TFlagHold&) = delete;

private:
  bool& Flag;
  bool Was;
};

// Holds gIsProcRunning for a launch.
class TProcRunGuard : public TFlagHold {
public:
  TProcRunGuard();
};

// Holds the report-building flag: a report launcher holds it while it runs,
// so that a report started from the event processing of a build (its
// progress form lets the menu and the windows work) is refused before it
// touches the parameter block or the libraries.
class TReportBuildGuard : public TFlagHold {
public:
  TReportBuildGuard();
};

// While a report is being built: the information box "Отчет уже
// формируется. Дождитесь окончания его формирования!" and true. Both report
// launchers ask it first; a caller that writes the parameter block before
// it launches asks it before it writes.
bool ReportBuildRefused();

// While the program waits to close: the information box "Приложение
// ожидает закрытия. Запуск процедур невозможен!" and true.
bool LaunchRefusedWhileClosing();
// The active institution of the settings store (-1 without one).
int ActiveLpuId();
// The system setting UNLOAD_DLL.
bool UnloadDllSet();
// When closing is pending: sends WM_USER+6 with WParam 1 to the main window
// and returns after it was handled.
void NotifyCloseWaitWhenClosing();
// An exception that reached a launcher goes to the application's handler.
void LaunchFailed(const std::exception& e);
// After a library's SetDBHandle, for a connection that owns its attachment:
// gives hand the connection's database name and log-in parameters
// ("name=value" lines joined by line feeds, UTF-8), so that the library can
// open read attachments of its own, and wipes the buffer afterwards. Nothing
// for no connection or one sharing another's attachment.
void HandDBLogin(const TIBDatabase* database, const std::function<void(const char* name, const char* params)>& hand);
