/*
 * Draws one segment as a horizontal strip, with minutes running from left to right. Scale() turns
 * the segment's length and the widget's width into pixels per minute, and Ticks(), Boxes() and
 * Proposed() use it to work out what paintEvent() draws. The bookings are read from FSegm at each
 * call, so the strip holds no copies of them, and the segment set must outlive its use here.
 */
#include "UnTimeSegmH.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "UnPrsUsl.h"
#include "UnTimeSegm.h"
#include "UnTmSheet.h"

TTimeSegmH::TTimeSegmH(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("TimeSegmH"));
  resize(100, 20);
}

void TTimeSegmH::SetTmBeg(const QTime& t) {
  FTmBeg = t;
  FMMBeg = TimeToMinutes(t);
  update();
}

void TTimeSegmH::SetTmEnd(const QTime& t) {
  FTmEnd = t;
  FMMEnd = TimeToMinutes(t);
  update();
}

// A width of 480 for 240 minutes gives 2.0. An empty or reversed range gives 0, which callers take
// as nothing to draw, and avoids a division by zero.
double TTimeSegmH::Scale() const { return FMMEnd > FMMBeg ? double(width()) / (FMMEnd - FMMBeg) : 0.0; }

std::vector<TTimeSegmH::TTick> TTimeSegmH::Ticks() const {
  std::vector<TTick> ticks;
  const double scale = Scale();
  if (scale <= 0 || FStep <= 0) return ticks;
  // A step of 15 makes every fourth tick a major one; a step above 60 would give 0, so the result
  // is held at 1 to keep the modulo below valid.
  const int majorEvery = std::max(1, 60 / FStep);
  int drawn = 0;
  for (int m = FMMBeg; m <= FMMEnd; m += FStep) {
    if ((m % 60) % FStep != 0) continue;
    TTick t;
    t.X = int(std::lround(scale * ((m - FMMBeg) / FStep * FStep)));
    // Major ticks are counted from the first tick drawn, not from the full hour: a segment from
    // 9:30 with step 15 has them at 9:30, 10:30 and so on.
    t.Major = drawn % majorEvery == 0;
    t.Text = t.Major ? QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'))
                     : QStringLiteral(":%1").arg(m % 60, 2, 10, QLatin1Char('0'));
    ticks.push_back(t);
    ++drawn;
  }
  return ticks;
}

std::vector<TTimeSegmH::TBox> TTimeSegmH::Boxes() const {
  std::vector<TBox> boxes;
  const double scale = Scale();
  if (scale <= 0 || !FSegm) return boxes;
  for (TPrsUsl* b : FSegm->Boxes()) {
    // The extra pixel keeps neighbours apart: at scale 2, a booking ending 30 minutes into the
    // segment has its right edge at 60 and the next one starts at 61.
    const int x1 = int(std::lround(scale * (b->MMBeg() - FMMBeg))) + 1;
    const int x2 = int(std::lround(scale * (b->MMBeg() + b->MMCnt() - FMMBeg)));
    boxes.push_back({QRect(QPoint(x1, 1), QPoint(x2, 13)),
                     !VarIsClear(FPrsUslId) && FPrsUslId.toInt() == b->PrsUslId()});
  }
  return boxes;
}

QRect TTimeSegmH::Proposed() const {
  const double scale = Scale();
  if (scale <= 0) return QRect();
  // FSelOffset counts from the segment's begin, unlike MMBeg() of the boxes. At scale 2, offset 30
  // and length 15 give x from 61 to 88.
  const int x1 = int(std::lround(scale * FSelOffset)) + 1;
  const int x2 = int(std::lround(scale * (FSelOffset + FSelCnt))) - 2;
  return QRect(QPoint(x1, 1), QPoint(x2, 12));
}

void TTimeSegmH::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor navy(0, 0, 128);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setPen(navy);
  p.drawRect(0, 0, width() - 1, 14);
  // A segment without length has its frame only.
  if (Scale() <= 0) return;
  QFont normal = font();
  normal.setPixelSize(9);
  QFont bold = normal;
  bold.setBold(true);
  const QColor line(0x99, 0x99, 0x99), text(0x60, 0x99, 0x00);
  for (const TTick& t : Ticks()) {
    p.setPen(QPen(line, t.Major ? 2 : 1));
    p.drawLine(t.X, 14, t.X, t.Major ? 24 : 18);
    p.setPen(text);
    p.setFont(t.Major ? bold : normal);
    p.drawText(t.X, t.Major ? 28 + 9 : 18 + 9, t.Text);
  }
  for (const TBox& b : Boxes()) {
    if (b.Edited) {
      p.fillRect(b.Rect, TmShColor(int(0xFF000003)));
      p.setPen(QPen(navy, 2));
      p.drawRect(b.Rect);
    } else {
      p.fillRect(b.Rect, Qt::gray);
    }
  }
  // Painted last so that the red outline stays visible over the bookings.
  p.setPen(QPen(Qt::red, 3));
  p.setBrush(Qt::NoBrush);
  p.drawRect(Proposed());
}

void TTimeSegmH::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // Calling an empty std::function would throw, so a strip without a handler ignores the click.
  if (OnClick) OnClick();
}
