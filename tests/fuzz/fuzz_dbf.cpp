// The DBF reader over any input. The input holds a table image and a
// memo image: the first two bytes give the memo image's length (taken from
// the end of the input), the rest before it is the table image. Every value
// of every row is decoded; errors of the reader are expected, crashes not.
#include "DbfTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t rest = size - 2;
  const size_t memoLen = (size_t(data[0]) | (size_t(data[1]) << 8)) % (rest + 1);
  const QByteArray image(reinterpret_cast<const char*>(data) + 2, qsizetype(rest - memoLen));
  const QByteArray memo(reinterpret_cast<const char*>(data) + 2 + (rest - memoLen), qsizetype(memoLen));
  try {
    TDbfTable t;
    t.OpenImage(image, memo, QStringLiteral("FUZZ.DBF"));
    for (int rec = 0; rec < t.RecordCount(); ++rec) {
      (void)t.Deleted(rec);
      for (int f = 0; f < t.FieldCount(); ++f) {
        try {
          (void)t.Value(rec, f);
        } catch (const EDbfError&) {
        }
      }
    }
    t.Pack();
    (void)t.Image();
  } catch (const EDbfError&) {
  }
  return 0;
}
