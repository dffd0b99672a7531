// The registry XML pair's readers over any input: the bytes as a file,
// streamed as the load streams it; an L file's "PERS" elements and an H
// file's "PACIENT" and "Z_SL" elements (down to "MR_USL_N") read into their
// records, with the comments of the first "SL" and its services parsed (no
// database). Errors of the XML layer and of the values are expected,
// crashes not.
#include "DMLoadXMLToFDB.h"
#include "RegXmlCase.h"
#include "RegXmlReader.h"

#include "FuzzInput.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = FuzzFilePath("FUZZ.XML");
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  try {
    TRegXmlReader rd(path);
    while (TXmlNode* node = rd.Next()) {
      const QString name = XmlNodeName(node);
      if (name == QLatin1String("PERS")) {
        TPers pers(nullptr);
        (void)pers.LoadFromPersNode(node);
      } else if (name == QLatin1String("ZAP")) {
        for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
          if (XmlNodeName(c) == QLatin1String("PACIENT")) {
            TPers pers(nullptr);
            (void)pers.LoadPacient(c);
          } else if (XmlNodeName(c) == QLatin1String("Z_SL")) {
            TZ_SL zsl(nullptr);
            if (!zsl.LoadFromNode(c)) continue;
            for (const auto& sl : zsl.SlLst) {
              (void)sl->ParseComment();
              for (const auto& usl : sl->UslLst) (void)usl->ParseComment();
            }
          }
        }
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
