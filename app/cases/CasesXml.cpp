#include "CasesXml.h"

#include "Exceptions.h"
#include "VarUtils.h"

int XmlElemInt(const QString& element, const QString& text) {
  const auto v = StrToInt(text.trimmed());
  if (!v) throw EConvertError(QStringLiteral("Элемент <%1>: '%2' не является целым числом").arg(element, text));
  return *v;
}

bool XmlElemFlag(const QString& element, const QString& text) { return XmlElemInt(element, text) == 1; }

void XmlRequireElems(const QSet<QString>& seen, const QStringList& required, const QString& owner) {
  for (const QString& name : required)
    if (!seen.contains(name)) throw EConvertError(QStringLiteral("Не найден элемент <%1> в <%2>").arg(name, owner));
}
