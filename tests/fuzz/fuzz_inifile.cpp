// The INI reader over any file: every section and key read through TIniFile,
// then the private and shared settings loaded from it as the program loads
// them. Conversion errors go to the application's exception handler, which
// here only drops them.
#include "AppDef.h"
#include "AppHandlers.h"
#include "IniFile.h"

#include "FuzzInput.h"

#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {
void ReadEverything(const QString& path) {
  TIniFile ini(path);
  for (const QString& section : ini.ReadSections()) {
    ini.KeyCount(section);
    ini.ReadString(section, QStringLiteral("Version"), QString());
    ini.ReadInteger(section, QStringLiteral("Scale"), 100);
    ini.ReadBool(section, QStringLiteral("CheckVersion"), false);
    try {
      ini.ReadDate(section, QStringLiteral("DtBeg"), QDate());
    } catch (const std::exception&) {
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TAppExceptionHandler dropErrors = [](QObject*, const std::exception&) {};
  static const bool handlerSet = (SetAppExceptionHandler(dropErrors), true);
  (void)handlerSet;
  const QString path = FuzzFilePath(cPrivVarsIniName);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  f.write(reinterpret_cast<const char*>(data), qint64(size));
  f.close();
  ReadEverything(path);
  TPrivVar().Load(path);
  TPrmRequest().Load(path);
  TAppVar app;
  app.LoadSection(path, QStringLiteral("Databases"));
  app.LoadSection(path, QStringLiteral("Inet"));
  return 0;
}
