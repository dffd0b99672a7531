// The reader of the indicator transfer file over any bytes: every
// EPMRIndObj of the list read by TEPMRIndLst::LoadFromXmlNode (no
// database), or a clear error.
#include <cstddef>
#include <cstdint>
#include <libxml/xmlerror.h>

#include "Exceptions.h"
#include "UnEPMRInd.h"
#include "XMLDocument.h"

namespace {
void QuietEpmrFilesError(void*, const char*, ...) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (xmlSetGenericErrorFunc(nullptr, QuietEpmrFilesError), true);
  (void)quiet;
  try {
    TXMLDocument doc;
    doc.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TXmlNode* root = doc.DocumentElement();
    if (!root || !XmlFirstChild(root)) return 0;
    TEPMRIndLst lst(nullptr);
    lst.LoadFromXmlNode(root);
  } catch (const Exception&) {
  }
  return 0;
}
