// The code-page conversions over any bytes; the UTF-8 test must agree with
// Qt's own decoder.
#include "CodePage.h"

#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8(bytes);
  if (IsValidUtf8(bytes) == utf8.hasError()) std::abort();
  DecodeUtf8Or1251(bytes);
  if (FromCp1251(ToCp1251(FromCp1251(bytes))) != FromCp1251(bytes)) std::abort();
  Cp866ToCp1251(Cp1251ToCp866(bytes));
  (void)decoded;
  return 0;
}
