#pragma once
// The exports' documents read back: the elements one per line as the
// writer puts them, each with its attributes in order (text decoded from
// Windows-1251).
#include "CodePage.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// One element of the document: its name and its attributes in order.
struct TXmlElem {
  QString Name;
  QList<std::pair<QString, QString>> Attrs;
  QString Attr(const QString& n) const {
    for (const auto& [k, v] : Attrs)
      if (k == n) return v;
    return QStringLiteral("<none>");
  }
  QStringList Names() const {
    QStringList out;
    for (const auto& a : Attrs) out << a.first;
    return out;
  }
};

// The elements of a written document, one per line as the writer puts them.
inline std::vector<TXmlElem> XmlReadDoc(const QString& path, QString* text = nullptr) {
  QFile f(path);
  std::vector<TXmlElem> out;
  if (!f.open(QIODevice::ReadOnly)) return out;
  const QString all = FromCp1251(f.readAll());
  if (text) *text = all;
  static const QRegularExpression elem(QStringLiteral("<(\\w+)((?:\\s+\\w+=\"[^\"]*\")*)\\s*/?>"));
  static const QRegularExpression attr(QStringLiteral("(\\w+)=\"([^\"]*)\""));
  for (auto m = elem.globalMatch(all); m.hasNext();) {
    const auto e = m.next();
    TXmlElem x{e.captured(1), {}};
    for (auto a = attr.globalMatch(e.captured(2)); a.hasNext();) {
      const auto am = a.next();
      x.Attrs.append({am.captured(1), am.captured(2)});
    }
    out.push_back(x);
  }
  return out;
}

inline std::vector<TXmlElem> XmlZaps(const std::vector<TXmlElem>& doc) {
  std::vector<TXmlElem> out;
  for (const auto& e : doc)
    if (e.Name == QLatin1String("ZAP")) out.push_back(e);
  return out;
}
