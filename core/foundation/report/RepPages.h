#pragma once
// A prepared report: pages of positioned objects, made without any display.
// Positions are in millimetres from the page's top left corner. The
// preview, the printer and every export draw from this model; tests read it.
#include "RepObjects.h"
#include <QImage>
#include <QVariant>
#include <vector>

struct TRepPreparedObj {
  TfrxViewKind Kind = TfrxViewKind::Text;
  QString Name;
  QString TagStr;
  QString BandName;
  QRectF Rect;                 // mm on the page
  QString Text;                // printed text, tags kept
  QVariant Value;              // the value when the text is one expression (spreadsheet cells)
  TRepFont Font;
  TRepFrame Frame;
  QColor Fill;
  TRepHAlign HAlign = TRepHAlign::Left;
  TRepVAlign VAlign = TRepVAlign::Top;
  bool WordWrap = true;
  bool Unfit = false;          // a figure wider than the box at the floor size: drawn as "#"
  QImage Image;                // picture or barcode

  QString PlainText() const;   // the text without tags
};

struct TRepPreparedPage {
  QString PageName;
  QSizeF Size{210, 297};       // mm
  std::vector<TRepPreparedObj> Objects;

  // Objects whose text contains the given text (without tags).
  std::vector<const TRepPreparedObj*> FindText(const QString& text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
  const TRepPreparedObj* FindObject(const QString& name) const;  // the first of that name
  const TRepPreparedObj* ObjectAt(const QPointF& mm) const;     // the top-most under a point
};

using TRepPreparedPages = std::vector<TRepPreparedPage>;
