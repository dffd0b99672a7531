// The JSON comments of the registry XML pair over any text: the case
// comment (COMENTSL) and the service comment (COMENTU) rules. A refused
// text is expected, crashes not.
#include "RegXmlCase.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  TSL sl(nullptr);
  sl.ComentSl = text;
  (void)sl.ParseComment();
  TUSLXML usl(nullptr);
  usl.ComentU = text;
  (void)usl.ParseComment();
  return 0;
}
