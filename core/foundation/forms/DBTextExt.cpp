/*
 * Paints a label with the text its field callback gives at that moment, cut to the contents width
 * when an ellipsis is wanted.
 */
#include "DBTextExt.h"

#include <QPainter>

QString TDBTextExt::DrawnText(int width) const {
  const QString t = Current();
  return FEndEllipsis ? fontMetrics().elidedText(t, Qt::ElideRight, width) : t;
}

void TDBTextExt::paintEvent(QPaintEvent*) {
  if (FCreateHint && FField) setToolTip(FField());
  QPainter p(this);
  p.setPen(palette().color(foregroundRole()));
  p.drawText(contentsRect(), int(alignment()), DrawnText(contentsRect().width()));
}
