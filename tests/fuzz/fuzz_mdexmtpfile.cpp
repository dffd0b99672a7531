// The reader of the examination template file over any bytes: the whole
// list of kinds with their template services and age rows, or an error
// naming the file. Nothing is written: the list has no database.
#include <QTemporaryFile>
#include <cstddef>
#include <cstdint>
#include <libxml/xmlerror.h>

#include "Exceptions.h"
#include "UnMedExmTp.h"

namespace {
void QuietMdExmTpError(void*, const char*, ...) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (xmlSetGenericErrorFunc(nullptr, QuietMdExmTpError), true);
  (void)quiet;
  QTemporaryFile file;
  if (!file.open()) return 0;
  file.write(reinterpret_cast<const char*>(data), qint64(size));
  file.close();
  try {
    TMdExmTpLst lst(true, nullptr);
    QString error;
    MdExmTpReadFile(lst, file.fileName(), error);
  } catch (const Exception&) {
  }
  return 0;
}
