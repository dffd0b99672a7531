#pragma once
// Drawing of prepared pages: on any painter whose unit is the millimetre
// (the screen, a picture, a PDF, a printer), and into pictures.
#include "RepPages.h"
#include <QImage>

class QPainter;

// Paints the page's objects; the painter's unit must be the mm.
void RepPaintPage(QPainter& p, const TRepPreparedPage& page);
// The page as a picture at a resolution in dots per inch, white background.
QImage RepRenderPage(const TRepPreparedPage& page, double dpi);
// The text an object is drawn with: its own, or for a figure that does not
// fit its box even at the floor size "#" across the box (never a part of it).
QString RepDrawnText(const TRepPreparedObj& o);
