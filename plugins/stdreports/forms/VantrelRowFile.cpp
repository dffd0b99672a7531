#include "VantrelRowFile.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>

QList<QStringList> VantrelReadRowFile(const QString& resource, int fields, const QString& formName) {
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    throw std::runtime_error(QStringLiteral("Не найдены строки формы %1 (%2)").arg(formName, resource).toStdString());
  QList<QStringList> rows;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() != fields)
      throw std::runtime_error(QStringLiteral("Неверная строка формы %1: %2").arg(formName, line).toStdString());
    rows << f;
  }
  return rows;
}
