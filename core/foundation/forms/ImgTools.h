#pragma once
// The zoom of a picture shown in a label: the natural size is noted and the
// picture is stretched to the percentage.
#include <QPoint>
#include <QPixmap>
#include <QSize>

class QLabel;

struct TImgZoom {
  QSize Natural;
  QPoint Pos;
  QSize Current;
  int Percent = 100;
};

// Shows the label's picture (natural: the picture at 100 %) at percent %:
// width round(natural width * percent / 100), height in proportion.
// Nothing for a missing picture or a negative percentage (state unchanged).
void ScaleImage(QLabel* image, const QPixmap& natural, int percent, TImgZoom& state);
