#pragma once
// Reading the elements of the case model's XML: whole numbers through the
// strict conversion and the elements an item cannot do without. Both raise
// EConvertError with a text that names the element.
#include <QSet>
#include <QString>
#include <QStringList>

// The trimmed text as a whole number; "Элемент <%s>: '%s' не является целым числом" otherwise.
int XmlElemInt(const QString& element, const QString& text);
// 1 only for the number 1 (a flag stored 1/0).
bool XmlElemFlag(const QString& element, const QString& text);
// "Не найден элемент <%s> в <%s>" for the first required element not seen.
void XmlRequireElems(const QSet<QString>& seen, const QStringList& required, const QString& owner);
