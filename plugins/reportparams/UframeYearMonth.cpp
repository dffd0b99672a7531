/*
 * Keeps a month as the integer year * 100 + month and edits it as a masked "year.month" text.
 * YrMnText and YrMnValue convert between the two, and YrMnStep moves the text itself by a month.
 * The frame's number therefore changes only in FrameExit, not while the buttons are used.
 */
#include "UframeYearMonth.h"

#include "ConvText.h"
#include "DTools2Date.h"
#include "Exceptions.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>

QString YrMnText(int yrMn) { return QString::asprintf("%.2f", yrMn / 100.0); }

// The product is rounded because 2024.03 has no exact binary form, and plain truncation could give
// 202402.
int YrMnValue(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok) throw EConvertError(NotFloatMsg(text));
  // The month's range is not checked: 2024.15 is 202415.
  return int(std::lround(value * 100));
}

void YrMnStep(QLineEdit* edit, bool up) {
  bool ok = false;
  const double value = edit->text().trimmed().toDouble(&ok);
  // An incomplete text is left alone and no error is raised; the buttons simply do nothing.
  if (!ok) return;
  // For 2024.03 the year is 2024 and the rest is about 0.03; times 100 and rounded, it gives month
  // 3.
  int year = int(value), month = int(std::lround((value - year) * 100));
  if (up) IncYearMonth(year, month);
  else DecYearMonth(year, month);
  // Zero padding keeps the four and two digits that the input mask expects: month 3 is written as
  // "03".
  edit->setText(QStringLiteral("%1.%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')));
}

TYrMnEdit NewYrMnEdit(QWidget* parent, const QString& editName, const QString& upDownName) {
  TYrMnEdit e;
  e.Edit = new QLineEdit(parent);
  e.Edit->setObjectName(editName);
  e.Edit->setInputMask(QStringLiteral("0000.00;_"));
  e.Edit->setMaximumWidth(70);
  e.Up = new QToolButton(parent);
  e.Up->setObjectName(upDownName + QStringLiteral("Up"));
  e.Up->setArrowType(Qt::UpArrow);
  e.Down = new QToolButton(parent);
  e.Down->setObjectName(upDownName + QStringLiteral("Down"));
  e.Down->setArrowType(Qt::DownArrow);
  QLineEdit* edit = e.Edit;
  // The edit is the context object, so the connection ends with it and the lambda cannot run on a
  // deleted edit.
  QObject::connect(e.Up, &QToolButton::clicked, edit, [edit] { YrMnStep(edit, true); });
  QObject::connect(e.Down, &QToolButton::clicked, edit, [edit] { YrMnStep(edit, false); });
  return e;
}

TframeYearMonth::TframeYearMonth(QWidget* parent) : TframePrmBase(parent, 500, 48) {
  const QDate today = QDate::currentDate();
  YrMn = today.year() * 100 + today.month();
  NameLay->addWidget(new QLabel(QStringLiteral("Отчетный период:"), pnlPrmName));
  DataLay->addWidget(new QLabel(QStringLiteral("Год.мес:"), pnlPrmData));
  const TYrMnEdit e = NewYrMnEdit(pnlPrmData, QStringLiteral("mEdYrMn"), QStringLiteral("UpDown"));
  mEdYrMn = e.Edit;
  UpDownUp = e.Up;
  UpDownDown = e.Down;
  DataLay->addWidget(mEdYrMn);
  DataLay->addWidget(UpDownUp);
  DataLay->addWidget(UpDownDown);
  DataLay->addStretch();
}

void TframeYearMonth::FrameEnter() { mEdYrMn->setText(YrMnText(YrMn)); }

// A text that is no number raises before the assignment, so YrMn keeps its value.
void TframeYearMonth::FrameExit() { YrMn = YrMnValue(mEdYrMn->text()); }
