/*
 * Hands the engine tests canned rows by field name, wraps page markup into a whole template, and
 * turns prepared pages back into lists of texts that a test can compare.
 */
#include "RepTestRows.h"
#include "VarUtils.h"
#include "RepText.h"

QVariant TTestRows::FieldValue(const QString& name) const {
  if (Eof()) return VarNull();
  const int i = int(FFields.indexOf(name));
  // An unknown name gives an invalid QVariant, unlike the Null of a position past the last row.
  return i < 0 ? QVariant() : FRows[size_t(FCur)][i];
}

QString TestTemplate(const QString& pages, const QString& variables) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report>\n%1%2</Report>\n")
      .arg(variables.isEmpty() ? QString() : "<Variables>" + variables + "</Variables>\n", pages);
}

std::vector<QStringList> PageTexts(const TfrxReport& report) {
  std::vector<QStringList> out;
  for (const auto& page : report.PreparedPages()) {
    QStringList texts;
    for (const auto& o : page.Objects)
      if (o.Kind == TfrxViewKind::Text) texts << o.PlainText();
    out.push_back(texts);
  }
  return out;
}
