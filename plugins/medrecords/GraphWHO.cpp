/*
 * Draws a growth chart into an image: the frame, the standard lines, the child's crosshair with a
 * caption, and the axes. The kind picks the age unit, the measure and the starting value range.
 * Draw() first loads the lines and widens the ranges to hold them, then sets the scales, and only
 * then paints, because MapX() and MapY() read both. The record and the map are borrowed pointers;
 * a null one leaves out the child or the lines. They and the kind must be set before the window is
 * shown.
 */
#include "GraphWHO.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnPersHist.h"
#include "UnPerson.h"

namespace {
// A tick falls at each YTick from the bottom of the range, and is long and labelled where its
// rounded value divides by YLabel. With 95, 2 and 5 the ticks are 95, 97, 99 and so on, and the
// labels 95, 105, 115.
struct TGraphRange {
  double YMin, YMax, YTick;
  int YLabel;
};
// By chart kind: 0 height/days, 1 height/months, 2 BMI/days, 3 BMI/months, 4 head/days.
const TGraphRange cGraphRanges[] = {{40, 130, 2, 5}, {95, 200, 2, 5}, {8, 24, 1, 2}, {11, 36, 1, 2}, {28, 56, 1, 2}};
const char* const cGraphLabels[] = {"-4SD", "-3SD", "-2SD", "-1SD", "0", "+1SD", "+2SD", "+3SD", "+4SD"};

QColor graphLineColor(int line) {
  switch (line) {
    case 0: case 8: return Qt::black;
    case 1: case 7: return Qt::red;
    case 2: case 6: return Qt::yellow;
    case 3: case 5: return QColor(128, 128, 0);
    default: return Qt::green;
  }
}

bool graphByDays(int kind) { return kind == 0 || kind == 2 || kind == 4; }
}  // namespace

TfrmGraphWHO::TfrmGraphWHO(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmGraphWHO"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  imgGraph = new QLabel(this);
  imgGraph->setObjectName(QStringLiteral("imgGraph"));
  imgGraph->setScaledContents(true);
  l->addWidget(imgGraph);
  resize(cWidth, cHeight);
}

void TfrmGraphWHO::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfrmGraphWHO::FormShow() {
  // The window keeps the size it has; centred on its owner or the screen.
  setFixedSize(size());
  Draw();
  imgGraph->setPixmap(QPixmap::fromImage(FImage));
}

// The plot keeps a 40 pixel margin on each side. For days 0 to 1856 in an image 858 wide the scale
// is 778 / 1856, so age 928 lands at 40 + 389 = 429, the middle.
double TfrmGraphWHO::MapX(double age) const { return 40 + FXScale * (age - FXMin); }
// Image rows grow downwards, so the value is subtracted from the bottom edge. For 40 to 130 in a
// height of 536, value 85 gives 496 - 456 / 90 * 45 = 268.
double TfrmGraphWHO::MapY(double value) const { return (FImage.height() - 40) - FYScale * (value - FYMin); }

void TfrmGraphWHO::Draw() {
  // The kind indexes cGraphRanges, so a value out of range is pulled to the nearest chart: 7 is
  // drawn as 4.
  const int kind = std::clamp(FKind, 0, 4);
  const bool days = graphByDays(kind);
  const TGraphRange& r = cGraphRanges[kind];
  FXMin = days ? 0 : 61;
  FXMax = days ? 1856 : 228;
  const double xStep = days ? 30.4375 : 1;
  FYMin = r.YMin;
  FYMax = r.YMax;
  const QString sex = FEPMR && FEPMR->Person && FEPMR->Person->Hist() ? FEPMR->Person->Hist()->Sex() : QString();
  // The month charts leave out the two outermost lines, -4SD and +4SD.
  const int firstLine = days ? 0 : 1, lastLine = days ? 8 : 7;
  std::vector<TGraphPointLst> lines(9);
  if (FMap)
    for (int line = firstLine; line <= lastLine; ++line) {
      FMap->FillGraphLine(kind, sex, lines[size_t(line)], line);
      const TGraphPointLst& pts = lines[size_t(line)];
      for (int i = 0; i < pts.Count(); ++i) {
        const TGraphPoint* p = pts.Items(i);
        const double x = days ? p->Day : p->Month;
        // The ranges start non-empty and can only widen, so lines beyond the defaults still fit
        // the frame and the scale divisions below never meet a zero span.
        FXMin = std::min(FXMin, x);
        FXMax = std::max(FXMax, x);
        FYMin = std::min(FYMin, p->Value);
        FYMax = std::max(FYMax, p->Value);
      }
    }
  // At a width of 100 or less the two margins would leave 20 pixels at most for the plot, so the
  // default size is used.
  const QSize client = size().isValid() && width() > 100 ? size() : QSize(cWidth, cHeight);
  FImage = QImage(client, QImage::Format_RGB32);
  FImage.fill(Qt::white);
  const int w = FImage.width(), h = FImage.height();
  FXScale = (w - 80) / (FXMax - FXMin);
  FYScale = (h - 80) / (FYMax - FYMin);
  QPainter p(&FImage);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(40, 40, w - 80, h - 80);

  for (int line = firstLine; line <= lastLine; ++line) {
    const TGraphPointLst& pts = lines[size_t(line)];
    // An empty line has no last point, and poly.back() below needs one for the label.
    if (pts.Count() == 0) continue;
    QPolygonF poly;
    for (int i = 0; i < pts.Count(); ++i)
      poly << QPointF(MapX(days ? pts.Items(i)->Day : pts.Items(i)->Month), MapY(pts.Items(i)->Value));
    p.setPen(QPen(graphLineColor(line), 2));
    p.drawPolyline(poly);
    p.setPen(Qt::black);
    p.drawText(poly.back() + QPointF(3, -6), QLatin1String(cGraphLabels[line]));
  }

  // The child.
  if (FEPMR) {
    const double age = days ? FEPMR->AgeDays : FEPMR->AgeMonths;
    const double measure = kind <= 1 ? FEPMR->Height() : kind <= 3 ? FEPMR->BMI() : FEPMR->HeadCirc;
    const QPointF at(MapX(age), MapY(measure));
    p.setPen(QPen(Qt::blue, 1, Qt::DashDotLine));
    p.drawLine(QPointF(at.x(), 40), QPointF(at.x(), h - 40));
    p.drawLine(QPointF(40, at.y()), QPointF(w - 40, at.y()));
    p.setPen(QPen(Qt::blue, 2, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, 4, 4);
    // The C locale keeps a decimal point in the caption whatever the user's settings.
    const QLocale c = QLocale::c();
    const QString what = kind <= 1   ? QStringLiteral("Рост (см): %1").arg(c.toString(measure, 'f', 1))
                         : kind <= 3 ? QStringLiteral("ИМТ (кг/м2): %1").arg(c.toString(measure, 'f', 2))
                                     : QStringLiteral("Окружность головы (см): %1").arg(c.toString(measure, 'f', 1));
    const double ageExt = FEPMR->Person ? FEPMR->Person->AgeExt() : 0;
    p.setPen(Qt::black);
    p.drawText(QPointF(44, 34), QStringLiteral("%1, Возраст (гг.мм): %2").arg(what, c.toString(ageExt, 'f', 2)));
  }

  // X axis: a tick per step, a long one with its label at each whole year.
  p.setPen(QPen(Qt::black, 1));
  // Each position is computed from k, so rounding errors do not add up, and the small tolerance
  // keeps a tick that falls right on FXMax. On a day chart k counts months: k = 12 is day 365.25,
  // labelled 12. On a month chart x is the month itself: 72 is labelled 6, in years.
  for (int k = 0;; ++k) {
    const double x = FXMin + k * xStep;
    if (x > FXMax + 1e-9) break;
    const int month = days ? k : int(std::lround(x));
    const bool year = month % 12 == 0;
    const double px = MapX(x);
    p.drawLine(QPointF(px, h - 40), QPointF(px, h - 40 + (year ? 8 : 3)));
    if (year) p.drawText(QPointF(px - 6, h - 18), QString::number(days ? month : month / 12));
  }
  // Y axis.
  const int yStart = int(std::lround(FYMin));
  for (double y = yStart; y < FYMax; y += r.YTick) {
    const bool label = int(std::lround(y)) % r.YLabel == 0;
    const double py = MapY(y);
    p.drawLine(QPointF(40, py), QPointF(40 - (label ? 8 : 3), py));
    if (label) p.drawText(QPointF(8, py + 4), QString::number(int(std::lround(y))));
  }
}
