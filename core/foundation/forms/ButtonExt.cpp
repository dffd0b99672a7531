/*
 * Adds a drop-down arrow and a flat frame on top of the normal QToolButton painting.
 */
#include "ButtonExt.h"

#include <QPainter>

TSpeedButtonExt::TSpeedButtonExt(QWidget* parent) : QToolButton(parent) {}

void TSpeedButtonExt::SetStyle(TSpeedButtonStyle style) {
  FStyle = style;
  update();
}

void TSpeedButtonExt::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  QPainter p(this);
  if (FStyle == TSpeedButtonStyle::bsDropDown) {
    // The arrow moves one pixel while pressed or checked. At 80 x 24 its tip is at (69, 14).
    const int d = isDown() || isChecked() ? 1 : 0;
    const int x = width() - 14 + d;
    const int y = height() / 2 - 1 + d;
    const QPoint pts[] = {{x, y}, {x + 6, y}, {x + 3, y + 3}};
    const QColor c = isEnabled() ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0);
    p.setPen(c);
    p.setBrush(c);
    p.drawPolygon(pts, 3);
  }
  if (autoRaise() && !(underMouse() && isEnabled())) {
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offsets centre the line on whole pixels.
    p.setPen(cFlatFrameColor);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 1.5, width() - 1, height() - 3), 3, 3);
  }
}
