/*
 * Places and paints one column of the sheet and passes scale changes on to its segments. A new
 * scale moves nothing by itself; the widgets follow at the next Relayout().
 */
#include "UnTimeTrack.h"

#include <QPainter>

#include "UnTimeSegm.h"
#include "UnTmSheet.h"

TTimeTrack::TTimeTrack(QWidget* sheet, TDtMdObj* dtMdObj) : QWidget(sheet), FDtMdObj(dtMdObj) {
  setGeometry(0, 0, 100, 40);
  FColor = TmShColor(0xC0C0C0);
  FColorGrid = TmShColor(0x808080);
}

void TTimeTrack::SetTmTrId(int id) {
  FTmTrId = id;
  setObjectName(QStringLiteral("TimeTrack_%1").arg(id));
}

void TTimeTrack::SetXScale(int v) {
  FXScale = v;
  for (TTimeSegm* s : FSegms) s->SetXScale(v);
}

void TTimeTrack::SetYScale(int v) {
  FYScale = v;
  for (TTimeSegm* s : FSegms) s->SetYScale(v);
}

void TTimeTrack::Relayout(int sheetHeight, int mmMin) {
  // The 50 pixels are the time ruler's width: column 2 at scale 1 starts at 210. The segments take
  // width(), so the column's geometry is set first.
  setGeometry(80 * FColIndex * FXScale + 50, 0, 80 * FXScale, sheetHeight);
  for (TTimeSegm* s : FSegms) s->Relayout(width(), mmMin);
}

void TTimeTrack::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), FColor);
  auto* sheet = qobject_cast<TTmSheet*>(parentWidget());
  if (sheet) PaintQuarterGrid(p, FColorGrid, QRect(0, 0, width(), height()), FYScale, sheet->MMMax(), sheet->MMMin());
}
