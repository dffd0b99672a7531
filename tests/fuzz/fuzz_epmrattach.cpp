// The attached files of medical records over any bytes: the kind taken from
// the first bytes, then the picture or PDF loaded as the viewer loads it
// (in memory, with the viewer's allocation limit), never a crash.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPdfDocument>
#include <cstddef>
#include <cstdint>

#include "DMEPMRFile.h"
#include "ShowFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString kind = EPMRFileKind(bytes);
  if (kind.isEmpty()) return 0;
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  if (kind == QLatin1String("PDF")) {
    QPdfDocument doc;
    doc.load(&buf);
    (void)doc.pageCount();
    return 0;
  }
  QImageReader reader(&buf);
  reader.setAllocationLimit(TfrmShowFile::cMaxImageMB);
  const QImage img = reader.read();
  (void)img.isNull();
  return 0;
}
