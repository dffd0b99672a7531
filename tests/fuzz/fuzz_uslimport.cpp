// The reader of the services transfer file over any bytes: the tree of up
// to three levels, or a clear error.
#include "Exceptions.h"
#include "UslImport.h"

#include <cstddef>
#include <cstdint>
#include <libxml/xmlerror.h>

namespace {
// libxml2 prints each parse error besides keeping it for the reader's message.
void QuietUslError(void*, const char*, ...) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (xmlSetGenericErrorFunc(nullptr, QuietUslError), true);
  (void)quiet;
  try {
    ReadUslImportTree(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  } catch (const Exception&) {
  }
  return 0;
}
