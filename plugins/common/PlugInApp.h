#pragma once
// The library's side of the host's export arguments: the library adopts the
// host's window, icon, title, help file and handlers, so its windows, errors
// and help behave as the host's. Exceptions that reach this module's
// application handler cross to the host as TPlugInError.
#include "PlugInBase.h"

#include <exception>
#include <optional>

class QIcon;
class QWidget;
class TGlbVar;
class TIBDatabase;

struct TPlugInHost {
  QWidget* Window = nullptr;
  TPlugInExceptionProc OnException = nullptr;
  void* ExceptionData = nullptr;
  TPlugInHelpProc OnHelp = nullptr;  // none for the validation library
  void* HelpData = nullptr;
  const QIcon* Icon = nullptr;
  const char* Title = nullptr;     // zero-terminated UTF-8
  const char* HelpFile = nullptr;  // none for the validation library
};

// Installs the host's handlers as this module's, sets the title and then the
// help file, keeps the window and the icon.
void PlugInAdoptHost(const TPlugInHost& host);
// The host's window (parent of the library's windows), null after release.
QWidget* PlugInHostWindow();
// The host's icon, null when none was given.
const QIcon* PlugInHostIcon();
// At the end of an interface object: pending events are processed (when
// asked: before a library is unloaded, nothing of it may be left queued),
// then the host's window is let go. The handlers stay, so a late error still
// reaches the host.
void PlugInReleaseHost(bool processPending);

// The error as the host's exception handler receives it.
void PlugInHandleException(const std::exception& e);

// Attaches the library's database component to the host's connection (no
// second log-in; closing the component lets go of the handle only), then loads
// the system settings and those of the institution lpuId (none given: the
// store's own) into glb. Throws on a null handle or a failed attach; returns
// whether both settings loads succeeded (the second is not tried after the
// first failed).
bool PlugInAttachHostDb(TIBDatabase& db, TDBHandle handle, TGlbVar& glb, std::optional<int> lpuId);
// The host's log-in as handed after the handle (database name; "name=value"
// lines joined by line feeds, UTF-8) kept beside the component's parameters
// for its read attachments of its own (TIBDatabase::SetOwnerLogin).
void PlugInTakeHostLogin(TIBDatabase& db, const char* databaseName, const char* params);
