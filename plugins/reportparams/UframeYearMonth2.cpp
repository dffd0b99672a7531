/*
 * Edits a first and a last month with two masked edits built by the shared year-month helpers.
 * Both ends start as the current month. FrameEnter shows the pair, and FrameExit parses both
 * texts, compares them and then stores them together.
 */
#include "UframeYearMonth2.h"

#include "Exceptions.h"
#include "UframeYearMonth.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// The height is a parameter so that a derived frame can be lower than the default.
TframeYearMonth2::TframeYearMonth2(QWidget* parent, int height) : TframePrmBase(parent, 500, height) {
  const QDate today = QDate::currentDate();
  YrMnBeg = YrMnEnd = today.year() * 100 + today.month();
  NameLay->addWidget(new QLabel(QStringLiteral("Отчетный период:"), pnlPrmName));
  DataLay->addWidget(new QLabel(QStringLiteral("Год.мес нач:"), pnlPrmData));
  const TYrMnEdit b = NewYrMnEdit(pnlPrmData, QStringLiteral("mEdYrMnBeg"), QStringLiteral("UpDownBeg"));
  mEdYrMnBeg = b.Edit;
  UpDownBegUp = b.Up;
  UpDownBegDown = b.Down;
  // The casts give the braced list one element type; the edit and the buttons have different
  // classes.
  for (QWidget* w : {static_cast<QWidget*>(b.Edit), static_cast<QWidget*>(b.Up), static_cast<QWidget*>(b.Down)})
    DataLay->addWidget(w);
  DataLay->addWidget(new QLabel(QStringLiteral("Год.мес кон:"), pnlPrmData));
  const TYrMnEdit e = NewYrMnEdit(pnlPrmData, QStringLiteral("mEdYrMnEnd"), QStringLiteral("UpDownEnd"));
  mEdYrMnEnd = e.Edit;
  UpDownEndUp = e.Up;
  UpDownEndDown = e.Down;
  for (QWidget* w : {static_cast<QWidget*>(e.Edit), static_cast<QWidget*>(e.Up), static_cast<QWidget*>(e.Down)})
    DataLay->addWidget(w);
  DataLay->addStretch();
}

void TframeYearMonth2::FrameEnter() {
  mEdYrMnBeg->setText(YrMnText(YrMnBeg));
  mEdYrMnEnd->setText(YrMnText(YrMnEnd));
}

void TframeYearMonth2::FrameExit() {
  const int beg = YrMnValue(mEdYrMnBeg->text());
  const int end = YrMnValue(mEdYrMnEnd->text());
  // Plain integer comparison follows the calendar because the year is in the higher digits: 202312
  // is less than 202401. Equal months pass.
  if (end < beg) throw Exception(QStringLiteral("Начальное значение должно быть меньше или равно конечному!"));
  // Reached only when both texts are parsed and in order, so an error keeps the old range.
  YrMnBeg = beg;
  YrMnEnd = end;
}
