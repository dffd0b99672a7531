/*
 * Draws the objects of a prepared page in list order, so later ones cover earlier ones. For an
 * object the fill goes first, then its content, then its frame. RepRenderPage scales its painter
 * to millimetres and uses the same path as any other painter.
 */
#include "RepRender.h"
#include "RepText.h"
#include <QPainter>

namespace {

void PaintFrame(QPainter& p, const TRepPreparedObj& o) {
  const TRepFrame& f = o.Frame;
  if (!f.Any() || f.Width <= 0) return;
  // Square caps extend each end by half the pen width, so sides drawn separately still meet in
  // full corners.
  p.setPen(QPen(f.Color, f.Width, Qt::SolidLine, Qt::SquareCap));
  p.setBrush(Qt::NoBrush);
  const QRectF& r = o.Rect;
  if (f.Left && f.Top && f.Right && f.Bottom) {
    p.drawRect(r);  // one path instead of four lines: smaller, faster PDF
    return;
  }
  QLineF lines[4];
  int n = 0;
  if (f.Left) lines[n++] = QLineF(r.topLeft(), r.bottomLeft());
  if (f.Top) lines[n++] = QLineF(r.topLeft(), r.topRight());
  if (f.Right) lines[n++] = QLineF(r.topRight(), r.bottomRight());
  if (f.Bottom) lines[n++] = QLineF(r.bottomLeft(), r.bottomRight());
  p.drawLines(lines, n);
}

void PaintText(QPainter& p, const TRepPreparedObj& o) {
  if (o.Text.isEmpty()) return;
  const auto lines = RepLayoutText(RepDrawnText(o), o.Font, o.Rect.width(), o.WordWrap && !o.Unfit);
  // The 0.01 mm absorbs rounding in the line heights. Unwrapped text is clipped at any height,
  // because its layout does not limit the width.
  const bool overflows = RepLinesHeight(lines) > o.Rect.height() + 0.01 || !o.WordWrap;
  if (overflows) {
    p.save();
    p.setClipRect(o.Rect, Qt::IntersectClip);
  }
  RepPaintLines(p, o.Rect, lines, o.Font, o.HAlign, o.VAlign);
  if (overflows) p.restore();
}

}  // namespace

QString RepDrawnText(const TRepPreparedObj& o) {
  if (!o.Unfit) return o.Text;
  const auto one = RepLayoutText(QStringLiteral("#"), o.Font, 1000, false);
  const double w = one.empty() ? 1 : qMax(0.1, one.front().Width);
  // The 1.0 is the 0.5 mm margin on both sides: a box 21 mm wide with a sign of 2 mm gets int(20 /
  // 2) = 10 signs, and a very narrow box still gets one.
  return QString(qMax(1, int((o.Rect.width() - 1.0) / w)), QLatin1Char('#'));
}

void RepPaintPage(QPainter& p, const TRepPreparedPage& page) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  for (const TRepPreparedObj& o : page.Objects) {
    if (o.Fill.isValid()) p.fillRect(o.Rect, o.Fill);
    switch (o.Kind) {
      case TfrxViewKind::Text: PaintText(p, o); break;
      case TfrxViewKind::Line:
        p.setPen(QPen(o.Frame.Color, qMax(0.05, o.Frame.Width)));
        p.drawLine(o.Rect.topLeft(), o.Rect.bottomRight());
        // Goes on to the next object, past PaintFrame: the frame's colour and width have already
        // served as the line's pen.
        continue;
      case TfrxViewKind::Picture:
      case TfrxViewKind::Barcode:
        if (!o.Image.isNull()) p.drawImage(o.Rect, o.Image);
        break;
      case TfrxViewKind::Rect: break;
    }
    PaintFrame(p, o);
  }
  p.restore();
}

QImage RepRenderPage(const TRepPreparedPage& page, double dpi) {
  const double k = dpi / 25.4;
  // Rounded to the nearest pixel and at least one: 210 mm at 96 dpi is 793.7, giving 794.
  QImage img(qMax(1, int(page.Size.width() * k + 0.5)), qMax(1, int(page.Size.height() * k + 0.5)),
             QImage::Format_RGB32);
  img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
  img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
  img.fill(Qt::white);
  QPainter p(&img);
  p.scale(k, k);
  RepPaintPage(p, page);
  return img;
}
