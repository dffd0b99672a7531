// The reader of the reference books' XML data packets over any bytes: a
// memory table of the packet's fields and rows, or a clear error.
#include "ClientDataSet.h"
#include "DataPacket.h"
#include "Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <libxml/xmlerror.h>

namespace {
// libxml2 prints each parse error besides keeping it for the reader's message.
void QuietPacketError(void*, const char*, ...) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (xmlSetGenericErrorFunc(nullptr, QuietPacketError), true);
  (void)quiet;
  TClientDataSet table;
  try {
    ReadDataPacketBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("fuzz.xml"), table);
    for (table.First(); !table.Eof(); table.Next())
      for (int i = 0; i < table.FieldCount(); ++i) (void)table.Field(i)->AsString();
  } catch (const Exception&) {
  }
  return 0;
}
