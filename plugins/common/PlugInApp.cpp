/*
 * Keeps one record of what the host handed over and routes this module's errors, help calls and
 * database access through it. PlugInAdoptHost fills the record and installs the handlers, which
 * read it again at each call. PlugInAttachHostDb then works on the host's open connection, and
 * PlugInReleaseHost drops the window alone, so errors still find their way out afterwards.
 */
#include "PlugInApp.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "HelpViewer.h"
#include "IBDatabase.h"
#include "UnGlbVar.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace {
struct THostState {
  // Turns null by itself when the host destroys the window; the icon and the data pointers below
  // have no such guard and must outlive their use here.
  QPointer<QWidget> Window;
  const QIcon* Icon = nullptr;
  TPlugInExceptionProc OnException = nullptr;
  void* ExceptionData = nullptr;
  TPlugInHelpProc OnHelp = nullptr;
  void* HelpData = nullptr;
};
THostState& Host() {
  static THostState state;
  return state;
}

void PassToHost(const std::exception& e) {
  const THostState& h = Host();
  if (!h.OnException) return;
  const auto* ours = dynamic_cast<const Exception*>(&e);
  const auto* server = dynamic_cast<const EIBError*>(&e);
  const QByteArray cls = ours ? ours->ClassName().toUtf8() : QByteArray("Exception");
  // An engine error goes as the server's text: the host's EIBError puts its
  // Russian line in front again.
  const QByteArray msg = (server ? server->ServerText() : ExceptionMessage(e)).toUtf8();
  // The struct only points into cls and msg, so its texts are valid during the callback and no
  // longer. Both codes are 0 for an error that is not an EIBError.
  const TPlugInError error{cls.constData(), msg.constData(), server ? server->SQLCode() : 0,
                           server ? server->IBErrorCode() : 0};
  h.OnException(h.ExceptionData, &error);
}

bool PassHelpToHost(unsigned command, qintptr data, bool& callHelp) {
  callHelp = false;
  const THostState& h = Host();
  // Only context help crosses over, with the context number narrowed to 32 bits; other commands
  // return false.
  if (!h.OnHelp || command != HH_HELP_CONTEXT) return false;
  h.OnHelp(h.HelpData, std::int32_t(data), nullptr);
  return true;
}
}  // namespace

void PlugInAdoptHost(const TPlugInHost& host) {
  AppTypeInitialize();  // the library's own copy of the formats and fixed lists
  THostState& h = Host();
  h.Window = host.Window;
  h.Icon = host.Icon;
  h.OnException = host.OnException;
  h.ExceptionData = host.ExceptionData;
  h.OnHelp = host.OnHelp;
  h.HelpData = host.HelpData;
  SetAppExceptionHandler([](QObject*, const std::exception& e) { PassToHost(e); });
  if (host.OnHelp) SetAppHelpHandler(&PassHelpToHost);
  SetAppTitle(QString::fromUtf8(host.Title ? host.Title : ""));
  if (host.HelpFile) SetAppHelpFile(QString::fromUtf8(host.HelpFile));
}

QWidget* PlugInHostWindow() { return Host().Window.data(); }

const QIcon* PlugInHostIcon() { return Host().Icon; }

void PlugInReleaseHost(bool processPending) {
  if (processPending && QCoreApplication::instance()) QCoreApplication::processEvents();
  Host().Window = nullptr;
}

void PlugInHandleException(const std::exception& e) { PassToHost(e); }

bool PlugInAttachHostDb(TIBDatabase& db, TDBHandle handle, TGlbVar& glb, std::optional<int> lpuId) {
  if (!handle) throw Exception(QStringLiteral("Не задано соединение с базой данных"));
  db.SetHandle(handle);
  if (!db.Connected()) db.Open();
  // A load reports its own error; the institution's settings are not tried
  // after the system's failed.
  if (!glb.LoadSysKeys()) return false;
  // The place between the two loads matters: a given institution must replace the store's own
  // before LoadLpuKeys reads glb.LpuId.
  if (lpuId) glb.SetLpu(*lpuId);
  return glb.LoadLpuKeys(glb.LpuId);
}

void PlugInTakeHostLogin(TIBDatabase& db, const char* databaseName, const char* params) {
  db.SetOwnerLogin(QString::fromUtf8(databaseName ? databaseName : ""),
                   QString::fromUtf8(params ? params : "").split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}
