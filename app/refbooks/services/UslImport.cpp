/*
 * Turns the bytes of a transfer file into a tree of items in document order. The reader starts
 * below the document element and recurses level by level, and any missing or malformed attribute
 * raises an exception that abandons the whole result, so a caller gets a full tree or none.
 */
#include "UslImport.h"

#include "Exceptions.h"
#include "XMLDocument.h"

namespace {
constexpr int cUslImportLevels = 3;

QString UslImportAttr(const TXmlNode* node, const char* name) {
  bool found = false;
  const QString v = XmlAttribute(node, QLatin1String(name), &found);
  if (!found)
    throw Exception(QStringLiteral("В элементе <%1> нет атрибута %2.").arg(XmlNodeName(node), QLatin1String(name)));
  return v;
}

// Spaces around the number are accepted, so " 12 " gives 12; "1.5" and an empty value raise.
int UslImportInt(const TXmlNode* node, const QString& name) {
  const QString text = UslImportAttr(node, name.toLatin1().constData());
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok)
    throw Exception(QStringLiteral("Значение атрибута %1 элемента <%2> не является целым числом: '%3'.")
                        .arg(name, XmlNodeName(node), text));
  return v;
}

void UslImportLevel(const TXmlNode* parent, int level, std::vector<TUslImportItem>& out) {
  for (TXmlNode* c = XmlFirstChild(parent); c; c = XmlNextSibling(c)) {
    TUslImportItem item;
    item.Lev = UslImportInt(c, QStringLiteral("USL_LEV"));
    item.Cd = UslImportAttr(c, "USL_CD");
    item.Name = UslImportAttr(c, "USL_NAME");
    item.CdExt = UslImportAttr(c, "USL_CD_EXT");
    for (const QString& n : UslImportNumberNames()) item.Numbers.push_back(UslImportInt(c, n));
    // Levels count from 0, so the items of level 2 are the last ones read and their Children stay
    // empty.
    if (level + 1 < cUslImportLevels) UslImportLevel(c, level + 1, item.Children);
    out.push_back(std::move(item));
  }
}
}  // namespace

const QStringList& UslImportNumberNames() {
  // The order is part of the contract: Numbers[i] belongs to names[i], so moving a name shifts the
  // meaning of every index after it.
  static const QStringList names = {
      "USLTP_ID",           "SELR_CD",          "USL_IN_PRSSL",          "USL_AS_PRSSL", "USL_EXCLUDE_FOR_INOG",
      "USL_IN_OSSID",       "USL_SRVCE_EVERY_DAY", "USL_EXCLUDE_DOUBLE", "USL_MDEXMDIR_HDR",
      "USL_PASP_ZDOR_VISIBLE", "USL_IS_MED",      "USL_CALC_FOR_WORK",     "USL_IS_PODUSH"};
  return names;
}

std::vector<TUslImportItem> ReadUslImportTree(const QByteArray& bytes) {
  TXMLDocument doc;
  doc.LoadFromBytes(bytes);
  const TXmlNode* root = doc.DocumentElement();
  // A document element without children is treated like a missing one, so the result is not empty.
  if (!root || !XmlFirstChild(root)) throw Exception(QStringLiteral("Не найден корневой сегмент <USL>."));
  std::vector<TUslImportItem> out;
  UslImportLevel(root, 0, out);
  return out;
}
