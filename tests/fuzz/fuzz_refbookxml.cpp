// The row reader of the regulated reference books over any bytes: every
// loader's row element and fields read from the document element (packet
// "zap" with V016's result list, "insCompany" with its "insInclude" periods,
// book "entries", "REC" attributes, "SPCOCCUR_REC", the attributes of every
// child of MEDSPECOPER, the oncology, drug and versioned books, the parts of
// "ScheDrugGrCd", the ICD entries, the CSG groups and their parameter
// records, the labour units, the service links, the V001 operation list), or
// a clear error.
#include <cstddef>
#include <cstdint>
#include <libxml/xmlerror.h>

#include "Exceptions.h"
#include "RefRowReader.h"
#include "RefBookFields.h"
#include "UnOperation.h"
#include "XMLDocument.h"

namespace {
void QuietRefBookError(void*, const char*, ...) {}

void RefBookFuzzRead(const TXmlNode* root, const char* tag, bool attrs, const std::vector<TRefFld>& flds) {
  try {
    RefReadRows(root, tag, attrs, flds, QStringLiteral("fuzz.xml"), [](const TRefRow&) {});
  } catch (const Exception&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (xmlSetGenericErrorFunc(nullptr, QuietRefBookError), true);
  (void)quiet;
  try {
    TXMLDocument doc;
    doc.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TXmlNode* root = doc.DocumentElement();
    if (!root) return 0;
    for (const TRefClassifBook* b : cRefClassifBooks) RefBookFuzzRead(root, b->RowTag, b->Attrs, b->Flds);
    RefBookFuzzRead(root, "zap", false, cRefFldsV025);
    RefBookFuzzRead(root, "SPCOCCUR_REC", true, cRefFldsT002);
    for (int t = 0; t < 5; ++t) RefBookFuzzRead(root, "REC", true, RefGrowthFlds(t));
    RefBookFuzzRead(root, "zap", true, cRefFldsV019);
    for (const TRefOncBook& b : cRefOncBooks) RefBookFuzzRead(root, "zap", false, b.Book.Flds);
    for (const std::vector<TRefFld>* f : {&cRefFldsN020, &cRefFldsN021, &cRefFldsV024, &cRefFldsV036, &cRefFldsV039, &cRefFldsV040,
                                          &cRefFldsV041, &cRefFldsV042, &cRefFldsV031, &cRefFldsV032, &cRefFldsV033})
      RefBookFuzzRead(root, "zap", false, *f);
    RefBookFuzzRead(root, "REC", true, cRefFldsV021);
    RefBookFuzzRead(root, "REC", true, cRefFldsV001Add2);
    RefBookFuzzRead(root, "CSG_REC", true, cRefFldsV023Rec);
    for (const std::vector<TRefFld>* f : {&cRefFldsV023, &cRefFldsT003V010, &cRefFldsT003V025}) RefBookFuzzRead(root, "zap", false, *f);
    RefBookFuzzRead(root, nullptr, true, cRefFldsMedSpecOper);
    int n = 0;
    for (TXmlNode* c = XmlFirstChild(root); c; c = XmlNextSibling(c)) {
      ++n;
      try {
        if (XmlNodeName(c) == QLatin1String("zap")) {
          RefReadRow(c, false, cRefFldsV016, QStringLiteral("fuzz.xml"), n);
          RefReadIntList(c, "DTRULE", "RULE", QStringLiteral("fuzz.xml"), n);
          int parts[3];
          RefSplitScheDrugGrCd(RefFieldText(c, "ScheDrugGrCd", false), parts);
        } else if (XmlNodeName(c) == QLatin1String("insCompany")) {
          RefReadRow(c, false, cRefFldsF002, QStringLiteral("fuzz.xml"), n);
          RefBookFuzzRead(c, "insInclude", false, cRefFldsF002Incl);
        }
      } catch (const Exception&) {
      }
      // The parameters of a CSG record and the labour units of an operation.
      if (XmlNodeName(c) == QLatin1String("CSG_REC")) RefBookFuzzRead(c, "CSGATTR_REC", true, cRefFldsV023Attr);
      if (XmlNodeName(c) == QLatin1String("REC")) RefBookFuzzRead(c, "UET", true, cRefFldsV001Add2Uet);
      // The book form: the rows under "entries"; the operations of a V001 book.
      if (XmlNodeName(c) == QLatin1String("entries")) {
        RefBookFuzzRead(c, nullptr, false, cRefFldsM001);
        TOperLst opers(true, nullptr);
        opers.LoadFromXmlNode(c);
        RefBookFuzzRead(c, "entry", false, {{"ID", TRefFldKind::Int}, {"NAME_RUS", TRefFldKind::Text, 64}});
        RefBookFuzzRead(c, "entry", false, cRefFldsM003);
        RefBookFuzzRead(c, "entry", false, cRefFldsIMPL);
        RefBookFuzzRead(c, "entry", false, cRefFldsV034);
        RefBookFuzzRead(c, "entry", false, cRefFldsV035);
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
