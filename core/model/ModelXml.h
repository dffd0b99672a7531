#pragma once
// Reading typed elements of the object-model XML: a text that does not
// convert is refused with a message naming the element.
#include <QString>
#include <QVariant>

// The element's date in the short date format, Null for a blank text;
// EConvertError "Элемент <%s>: '%s' не является датой" otherwise.
QVariant XmlElemDate(const QString& element, const QString& text);
