// The reader of the template exchange file over any bytes: the template
// element under the root read by TEPMRTp::LoadFromXml (no database), then
// written back, or a clear error.
#include <cstddef>
#include <cstdint>
#include <libxml/xmlerror.h>

#include "Exceptions.h"
#include "UnEPMRTp.h"
#include "XMLDocument.h"

namespace {
void QuietEpmrtpError(void*, const char*, ...) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (xmlSetGenericErrorFunc(nullptr, QuietEpmrtpError), true);
  (void)quiet;
  try {
    TXMLDocument doc;
    doc.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TXmlNode* root = doc.DocumentElement();
    if (!root) return 0;
    TXmlNode* first = XmlFirstChild(root);
    if (!first) return 0;
    TEPMRTp tp(nullptr);
    tp.SetXmlName("EPMRTpObj");
    if (!tp.LoadFromXml(first)) return 0;
    TXMLDocument out;
    tp.SaveToXml(out.CreateDocumentElement("EPMRTP"));
  } catch (const Exception&) {
  }
  return 0;
}
