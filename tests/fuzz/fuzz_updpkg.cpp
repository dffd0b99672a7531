// The program update's outside files: any input read as update.ini and
// unpacked as a package. A refused package leaves the target folder empty;
// an accepted one only plain files directly in it.
#include "ProgramUpdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QTemporaryDir dir;
  if (!dir.isValid()) return 0;
  const QString input = dir.filePath(QStringLiteral("input"));
  {
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  const TUpdateIni ini(input);
  (void)ini.Version.size();
  const QString dest = dir.filePath(QStringLiteral("out"));
  QStringList unpacked;
  QString error;
  const bool ok = UnpackUpdatePackage(input, dest, unpacked, error);
  const QStringList there = QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  if (!ok && !there.isEmpty()) std::abort();  // a refused package installed something
  if (ok && error.size() != 0) std::abort();
  for (const QString& name : there)
    if (!QFileInfo(QDir(dest).filePath(name)).isFile()) std::abort();
  return 0;
}
