/*
 * Converts an element's text after trimming outer spaces, while a refusal is worded from the text
 * as received.
 */
#include "ModelXml.h"

#include "ConvText.h"
#include "Exceptions.h"
#include "VarUtils.h"

QVariant XmlElemDate(const QString& element, const QString& text) {
  if (text.trimmed().isEmpty()) return VarNull();
  const auto d = StrToDate(text.trimmed());
  if (!d) throw EConvertError(QStringLiteral("Элемент <%1>: %2").arg(element, NotDateMsg(text)));
  return *d;
}
