/*
 * Stretches a label to a zoomed picture size and notes the result.
 */
#include "ImgTools.h"

#include <QLabel>
#include <cmath>

void ScaleImage(QLabel* image, const QPixmap& natural, int percent, TImgZoom& state) {
  if (!image || natural.isNull() || natural.width() <= 0 || percent < 0) return;
  state.Natural = natural.size();
  state.Pos = image->pos();
  // The rounded width drives the rest: a picture 3 wide at 50 % becomes 2 wide (1.5 to even), and
  // Percent then reads 67.
  const int w = static_cast<int>(std::nearbyint(natural.width() * percent / 100.0));
  const int h = static_cast<int>(std::nearbyint(double(w) * natural.height() / natural.width()));
  image->setScaledContents(true);
  image->setPixmap(natural);
  image->setGeometry(state.Pos.x(), state.Pos.y(), w, h);
  state.Current = QSize(w, h);
  state.Percent = static_cast<int>(std::nearbyint(double(w) / natural.width() * 100));
}
