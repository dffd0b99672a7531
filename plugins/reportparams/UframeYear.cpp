/*
 * Edits one year as plain text: FrameEnter shows Year, and FrameExit stores the text only after it
 * has passed the checks.
 */
#include "UframeYear.h"

#include "Exceptions.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TframeYear::TframeYear(QWidget* parent) : TframePrmBase(parent, 500, 48), Year(quint16(QDate::currentDate().year())) {
  NameLay->addWidget(new QLabel(QStringLiteral("Год:"), pnlPrmName));
  edYear = new QLineEdit(pnlPrmData);
  edYear->setObjectName(QStringLiteral("edYear"));
  edYear->setMaximumWidth(80);
  DataLay->addWidget(edYear);
  DataLay->addStretch();
}

void TframeYear::FrameEnter() { edYear->setText(QString::number(Year)); }

void TframeYear::FrameExit() {
  bool ok = false;
  const int year = edYear->text().trimmed().toInt(&ok);
  if (!ok) throw Exception(QStringLiteral("Введенное значение не является числом."));
  // 1901 is the smallest year accepted.
  if (year <= 1900) throw Exception(QStringLiteral("Значение меньшее 1900 недопустимо."));
  // Without this bound the cast below would wrap: 65536 would be stored as 0.
  if (year > 65535) throw Exception(QStringLiteral("Введенное значение не является числом."));
  Year = quint16(year);
}
