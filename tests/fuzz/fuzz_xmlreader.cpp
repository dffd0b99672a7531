// The XML reader of the object model over any file: every element and its
// text, or a clear error.
#include "Exceptions.h"
#include "XMLDocument.h"

#include "FuzzInput.h"

#include <QFile>
#include <cstddef>
#include <cstdint>
#include <libxml/xmlerror.h>

namespace {
// libxml2 prints each parse error besides keeping it for the reader's
// message; printing them all slows the run down to a crawl.
void QuietError(void*, const char*, ...) {}

void Walk(TXmlNode* node) {
  for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
    XmlNodeName(c);
    XmlNodeText(c);
    Walk(c);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (xmlSetGenericErrorFunc(nullptr, QuietError), true);
  (void)quiet;
  const QString path = FuzzFilePath("FUZZ.XML");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  f.write(reinterpret_cast<const char*>(data), qint64(size));
  f.close();
  try {
    TXMLDocument doc;
    doc.SetFileName(path);
    Walk(doc.DocumentElement());
  } catch (const Exception&) {
  }
  return 0;
}
