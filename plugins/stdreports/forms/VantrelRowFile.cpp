/*
 * Reads the fixed rows of a form from tab-separated UTF-8 text and turns their printed numbers and
 * code lists into sortable keys and text ranges.
 */
#include "VantrelRowFile.h"
#include "OutFileSet.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>

QList<QStringList> VantrelReadRowFile(const QString& resource, int fields, const QString& formName) {
  QFile file(resource);
  if (!OpenToRead(file, TReadAs::Text))
    throw std::runtime_error(QStringLiteral("Не найдены строки формы %1 (%2)").arg(formName, resource).toStdString());
  QList<QStringList> rows;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    // Empty fields are kept, so a row with a blank last column still needs its tab to reach the
    // required count.
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() != fields)
      throw std::runtime_error(QStringLiteral("Неверная строка формы %1: %2").arg(formName, line).toStdString());
    rows << f;
  }
  return rows;
}

QString VantrelNoPoint(QString code) { return code.remove(QLatin1Char('.')).trimmed(); }

QString VantrelRowKey(const QString& strNmb, int parts) {
  QStringList items = strNmb.split(QLatin1Char('.'));
  while (items.size() < parts) items << QStringLiteral("0");
  QString key;
  // The padding makes text order follow number order: "02" sorts before "10". A part above 99
  // would take three digits and break the fixed width.
  for (const QString& p : items.mid(0, parts)) key += QStringLiteral("%1").arg(p.toInt(), 2, 10, QLatin1Char('0'));
  return key;
}

TVantrelRanges VantrelExplicitRanges(const QString& text) {
  TVantrelRanges ranges;
  for (const QString& item : text.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
    const int dots = int(item.indexOf(QStringLiteral("..")));
    if (dots < 0)
      ranges.emplace_back(item.trimmed(), item.trimmed());
    else
      ranges.emplace_back(item.left(dots).trimmed(), item.mid(dots + 2).trimmed());
  }
  return ranges;
}

bool VantrelInRanges(const TVantrelRanges& ranges, const QString& code) {
  // As text, a longer code sorts after its own beginning: "B195" lies outside "B10".."B19".
  for (const auto& [low, high] : ranges)
    if (code >= low && code <= high) return true;
  return false;
}
