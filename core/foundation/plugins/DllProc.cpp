/*
 * Turns a DLL name into a shared-object path, loads the library on first use and looks up its
 * exports; it also keeps the main window and the host callbacks for icon, title, errors and help.
 * The caller owns the handle variable: DllGetProc fills it, later calls reuse it and DllFree
 * empties it. Load failures are reported here and come back as null, not as exceptions.
 */
#include "DllProc.h"

#include "AppHandlers.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <dlfcn.h>

namespace {
QString& PlugInFolder() {
  static QString folder;
  return folder;
}
QPointer<QWidget>& MainWindow() {
  static QPointer<QWidget> window;
  return window;
}
}  // namespace

QString PlugInDir() {
  return PlugInFolder().isEmpty() ? QCoreApplication::applicationDirPath() : PlugInFolder();
}

void SetPlugInDir(const QString& folder) { PlugInFolder() = folder; }

// BRINDLE.DLL becomes libBrindle.so in the plug-in folder: the ending goes whatever its case, and
// only the first letter stays a capital. Library files must be named exactly so where file names
// are case-sensitive.
QString PlugInFileName(const QString& libName) {
  QString base = libName.trimmed();
  if (base.endsWith(QLatin1String(".DLL"), Qt::CaseInsensitive)) base.chop(4);
  base = base.left(1).toUpper() + base.mid(1).toLower();
  return PlugInDir() + QStringLiteral("/lib") + base + QStringLiteral(".so");
}

QString MissingLibraryText(const QString& libName) {
  const QFileInfo file(PlugInFileName(libName));
  if (file.exists()) return QString();
  return QStringLiteral("Отсутствует библиотека %1\nФайл %2 не найден в папке %3")
      .arg(libName, file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}

void* DllGetProc(void*& handle, const QString& libName, const QString& procName) {
  try {
    if (!handle) {
      const QString missing = MissingLibraryText(libName);
      if (!missing.isEmpty()) throw Exception(missing);
      const QFileInfo file(PlugInFileName(libName));
      // RTLD_NOW makes an unresolved function fail here rather than at a later call, and
      // RTLD_LOCAL keeps the library's symbols from resolving those of libraries loaded
      // afterwards.
      handle = dlopen(QFile::encodeName(file.filePath()).constData(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        // The loader's own reason (a library it needs, an unresolved name) goes to the log.
        qWarning("%s", dlerror());
        throw Exception(QStringLiteral("Отсутствует библиотека %1\nФайл %2 в папке %3 не загружается")
                            .arg(libName, file.fileName(), QDir::toNativeSeparators(file.absolutePath())));
      }
    }
    void* proc = dlsym(handle, procName.toLatin1().constData());
    if (!proc) throw Exception(QStringLiteral("Функция %1 не найдена в библиотеке %2").arg(procName, libName));
    return proc;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return nullptr;
  }
}

void DllFree(void*& handle) {
  // The handle is cleared only when dlclose succeeds; otherwise it stays set and the next
  // DllGetProc uses it again.
  if (handle && dlclose(handle) == 0) handle = nullptr;
}

QString HelpFilePath(const QString& fileName) {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../Hlp/") + fileName;
}

QWidget* AppMainWindow() { return MainWindow().data(); }
void SetAppMainWindow(QWidget* window) { MainWindow() = window; }

const QIcon* HostAppIcon() {
  // Being static, the icon keeps the returned pointer valid after the call; later calls refresh
  // the same object.
  static QIcon icon;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) icon = QApplication::windowIcon();
  return &icon;
}

QByteArray HostAppTitle() { return AppTitle().toUtf8(); }

// Rebuilds a library's error as the program's own exception type, keeping both codes for EIBError.
// A class name not listed here, or a null one, becomes a plain Exception.
void HostExceptionProc(void*, const TPlugInError* error) {
  if (!error) return;
  const QString cls = QString::fromUtf8(error->ClassName ? error->ClassName : "");
  const QString msg = QString::fromUtf8(error->Message ? error->Message : "");
  if (cls == QLatin1String("EIBError"))
    AppHandleException(nullptr, EIBError(msg, error->SQLCode, error->IBErrorCode));
  else if (cls == QLatin1String("EDatabaseError"))
    AppHandleException(nullptr, EDatabaseError(msg));
  else if (cls == QLatin1String("EConvertError"))
    AppHandleException(nullptr, EConvertError(msg));
  else
    AppHandleException(nullptr, Exception(msg));
}

void HostHelpProc(void*, std::int32_t helpContext, const char* topic) {
  ShowHelpTopic(helpContext, topic ? QString::fromUtf8(topic) : QString());
}
