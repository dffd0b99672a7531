/*
 * Turns the launcher's arguments into either a program to start or one refusal text. The checks
 * run in a fixed order and the first failure returns at once, with Program still empty. Callers
 * must therefore look at Message before using the rest.
 */
#include "Launch.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The switches and the program files they start (compared upper-cased).
struct TLaunchSwitch {
  const char* Switch;
  const char* Program;
};
constexpr TLaunchSwitch cLaunchSwitches[] = {{"-APP", "Corvina"}, {"-866", "Lumbra"}, {"-XML", "Trundle"},
                                             {"-MRG", "Sarnet"},  {"-ADM", "Wolkan"}, {"-RPL", "Nerrith"}};
}  // namespace

TLaunch ResolveLaunch(const QStringList& args, const QString& commonDir, bool startBlocked) {
  TLaunch out;
  const QString iniPath = QDir(commonDir).filePath(QStringLiteral("AppInit.ini"));
  QString version;
  if (QFileInfo(iniPath).isFile()) {
    const TIniFile ini(iniPath);
    version = ini.ReadString(QStringLiteral("Dir"), QStringLiteral("Version"), QString());
  }
  // A missing file and a missing or empty Version key end in the same message.
  if (version.isEmpty()) {
    out.Message = QStringLiteral("Файл %1 не найден!").arg(iniPath);
    return out;
  }
  // The version folder's name is used as it stands (blanks and dots too).
  out.BinDir = commonDir + QStringLiteral("/../") + version + QStringLiteral("/Bin");
  if (!QFileInfo(out.BinDir).isDir()) {
    out.Message = QStringLiteral("Каталог %1 для запуска программы не найден!").arg(out.BinDir);
    return out;
  }
  // No argument counts as -APP. Case is ignored, so -xml starts Trundle, but the message quotes
  // the switch as typed.
  const QString typed = args.isEmpty() ? QStringLiteral("-APP") : args.front();
  QString program;
  for (const TLaunchSwitch& s : cLaunchSwitches)
    if (typed.toUpper() == QLatin1String(s.Switch)) program = QLatin1String(s.Program);
  if (program.isEmpty()) {
    out.Message = QStringLiteral("Ключ %1 не определен в программе запуска!").arg(typed);
    return out;
  }
  // The block concerns Corvina alone; -866 still starts Lumbra.
  if (program == QLatin1String("Corvina") && startBlocked) {
    out.Message = QStringLiteral("Запуск приложения отключен до завершения обновления базы данных!");
    return out;
  }
  out.Program = QDir(out.BinDir).filePath(program);
  // Exactly two arguments: the second is the program's one argument.
  if (args.size() == 2) out.Args << args[1];
  return out;
}
