/*
 * Turns the minutes and scale the ruler holds into tick marks and paints them. The setters store a
 * value and ask for a repaint; paintEvent() then calls Marks(), which works the marks out afresh,
 * so no list of marks has to be kept in step with the settings.
 */
#include "UnTimeLine.h"

#include <QPainter>

#include "UnGlbVar.h"
#include "UnTmSheet.h"

TTimeLine::TTimeLine(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TimeLine"));
  resize(50, 100);
}

void TTimeLine::SetMMMinSheet(int v) {
  FMMMin = v;
  update();
}

void TTimeLine::SetMMMaxSheet(int v) {
  FMMMax = v;
  update();
}

void TTimeLine::SetYScale(int v) {
  FYScale = v;
  update();
}

std::vector<TTimeLine::TMark> TTimeLine::Marks() const {
  std::vector<TMark> marks;
  // Without the global settings the step falls back to 15 minutes.
  const int step = gGlbVar ? gGlbVar->MmStep : 15;
  if (FMMMax < FMMMin) return marks;
  const int right = width() - 1;
  for (int m = FMMMin; m <= FMMMax; ++m) {
    const int mm = m % 60;
    TMark k;
    if (mm == 0) {
      k.Bold = true;
      k.Tick = 12;
      k.TextX = 2;
      // Pads both parts to two digits: minute 480 gives "08:00".
      k.Text = QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(mm, 2, 10, QLatin1Char('0'));
    } else if (step > 0 && mm >= step && mm % step == 0) {
      k.Bold = false;
      k.Tick = 6;
      k.TextX = 15;
      k.Text = QStringLiteral(":%1").arg(mm, 2, 10, QLatin1Char('0'));
    } else {
      continue;
    }
    // A step of 0 puts each full hour at its own minute.
    k.Y = (step > 0 ? step * ((m - FMMMin) / step) : (m - FMMMin)) * FYScale;
    // The first label goes just below its line and the last one 14 pixels above it, the height of
    // the text rectangle, so neither is cut off at the ruler's ends.
    k.TextY = m == FMMMin ? k.Y + 1 : (m == FMMMax ? k.Y - 14 : k.Y - 6);
    (void)right;
    marks.push_back(k);
  }
  return marks;
}

void TTimeLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor frame(0x99, 0x99, 0x99);
  p.fillRect(rect(), TmShColor(0xCCFFFF));
  p.setPen(frame);
  p.drawRect(0, 0, width() - 1, height() - 1);
  QFont normal = font();
  normal.setPixelSize(10);
  QFont bold = normal;
  bold.setBold(true);
  for (const TMark& k : Marks()) {
    p.setPen(QPen(frame, k.Bold ? 2 : 1));
    p.drawLine(width() - 1, k.Y, width() - 1 - k.Tick, k.Y);
    p.setPen(QColor(0x60, 0x99, 0x00));
    p.setFont(k.Bold ? bold : normal);
    p.drawText(QRect(k.TextX, k.TextY, width() - k.TextX, 14), Qt::AlignLeft | Qt::AlignTop, k.Text);
  }
}
