#pragma once
// Identification protocols written by the tests: SM_LIST in Windows-1251,
// one SM per patient with its SMA answers, elements given as name=value
// pairs in their order (a value of null leaves the element out).
#include "CodePage.h"

#include <QFile>
#include <QString>
#include <initializer_list>
#include <utility>

using TXmlEls = std::initializer_list<std::pair<const char*, const char*>>;

inline QString XmlEls(TXmlEls els) {
  QString s;
  for (const auto& [name, value] : els)
    if (value) s += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), QString::fromUtf8(value));
  return s;
}
inline QString Sma(TXmlEls els) { return QStringLiteral("<SMA>") + XmlEls(els) + QStringLiteral("</SMA>"); }
inline QString Sm(TXmlEls els, const QString& answers = QString()) {
  return QStringLiteral("<SM>") + XmlEls(els) + answers + QStringLiteral("</SM>");
}
// Writes the protocol; the raw text replaces the whole document when given.
inline void WriteProtocol(const QString& path, const QString& body, const QString& raw = QString()) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(ToCp1251(raw.isEmpty() ? QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1251\" standalone=\"yes\"?>"
                                                  "<SM_LIST>") + body + QStringLiteral("</SM_LIST>")
                                 : raw));
}
