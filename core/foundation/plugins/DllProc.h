#pragma once
// Loading the plug-in libraries and what the host hands every export.
//
// A library the system names "ZEPHRIN.DLL" is the file libZephrin.so in the
// plug-in folder (the program folder unless set otherwise), loaded by its
// full path, never searched along the library path. PlugInFileName is the
// one place of that mapping.
#include "PlugInBase.h"

#include <QByteArray>
#include <QString>

class QIcon;
class QWidget;

// The folder the libraries are loaded from; empty restores the program folder.
QString PlugInDir();
void SetPlugInDir(const QString& folder);
// "ZEPHRIN.DLL" -> "<plug-in folder>/libZephrin.so".
QString PlugInFileName(const QString& libName);

// Empty when the file of library libName is there; else says, in Russian,
// which file is missing and in which folder it was looked for.
QString MissingLibraryText(const QString& libName);
// The address of export procName of library libName, loading the library
// into handle when it is not loaded. A missing library or export is passed
// to the application's exception handler ("Отсутствует библиотека %s" with
// the file and folder, "Функция %s не найдена в библиотеке %s") and gives null; a failed load
// leaves handle null, so the next call tries again.
void* DllGetProc(void*& handle, const QString& libName, const QString& procName);
// Frees a loaded library; handle becomes null only when that succeeds.
void DllFree(void*& handle);

// The program folder, then "/../Hlp/", then the file name.
QString HelpFilePath(const QString& fileName);

// The host's main window: parent of the libraries' windows, receiver of
// the close-wait message. Set by the main window when it is created.
QWidget* AppMainWindow();
void SetAppMainWindow(QWidget* window);

// The host's ends of the export's handler arguments: an error from a
// library goes to the application's exception handler as the exception of
// its class; help opens the topic or the context.
void HostExceptionProc(void* data, const TPlugInError* error);
void HostHelpProc(void* data, std::int32_t helpContext, const char* topic);

// The nine common arguments of every export, then the parameter blocks.
template <class Intf, class... Blocks>
void CallPlugInExport(void (*create)(Intf**, QWidget*, TPlugInExceptionProc, void*, TPlugInHelpProc, void*,
                                     const QIcon*, const char*, const char*, Blocks...),
                      Intf** intf, Blocks... blocks);

// ------------------------------------------------------------------------
const QIcon* HostAppIcon();
QByteArray HostAppTitle();

template <class Intf, class... Blocks>
void CallPlugInExport(void (*create)(Intf**, QWidget*, TPlugInExceptionProc, void*, TPlugInHelpProc, void*,
                                     const QIcon*, const char*, const char*, Blocks...),
                      Intf** intf, Blocks... blocks) {
  const QByteArray title = HostAppTitle();
  const QByteArray helpFile = HelpFilePath(QStringLiteral("USDOC.CHM")).toUtf8();
  create(intf, AppMainWindow(), &HostExceptionProc, nullptr, &HostHelpProc, nullptr, HostAppIcon(),
         title.constData(), helpFile.constData(), blocks...);
}
