#pragma once
// Text of report objects: the tags <b> <u> <i> (bold, underline, italic),
// CR alone or CRLF as a line break, leading blanks kept as an indent, and
// word wrap to a width in millimetres. Measuring and painting use the same
// layout, at a fixed reference resolution, so that a page looks the same on
// the screen, in a PDF and on paper.
#include "RepObjects.h"
#include <QFont>
#include <vector>

class QPainter;

struct TRepRun {
  QString Text;
  bool Bold = false, Italic = false, Underline = false;
};

struct TRepLine {
  std::vector<TRepRun> Runs;
  double Width = 0;    // mm
  double Height = 0;   // mm
  double Ascent = 0;   // mm
};

// Reference resolution of report drawing: units per inch.
inline constexpr double kRepUnitsPerInch = 720.0;
inline constexpr double kRepUnitsPerMm = kRepUnitsPerInch / 25.4;

// The font of a run at the reference resolution.
QFont RepQFont(const TRepFont& font, bool bold, bool italic, bool underline);
// The text split into runs by the tags; "\n" separates lines.
std::vector<TRepRun> RepParseTags(const QString& text);
// Text without its tags, line breaks as "\n".
QString RepPlainText(const QString& text);
// Lines of a text laid out in a width (no wrap: one line per break). A
// figure ("1 234 567.89", "-12,5%") is one word and never broken.
std::vector<TRepLine> RepLayoutText(const QString& text, const TRepFont& font, double widthMm, bool wordWrap);
// Whether a word is a figure: digits with an optional sign, groups of
// thousands parted by blanks, a fraction after "." or "," and "%".
bool RepIsFigure(const QString& word);

// The smallest size a figure is drawn at to stay whole in its box.
inline constexpr double kRepFigureFloorPt = 5.0;
struct TRepFontFit {
  TRepFont Font;        // the font, its size stepped down until every figure fits
  bool Unfit = false;   // a figure is wider than the box even at the floor
};
// The font a text's figures fit the width of a box with (a figure may take
// the box's blank margins): the size steps down by 0.5 pt, not below
// kRepFigureFloorPt.
TRepFontFit RepFitFont(const QString& text, const TRepFont& font, const QRectF& rectMm, bool wordWrap);
double RepLinesHeight(const std::vector<TRepLine>& lines, size_t from = 0, size_t to = size_t(-1));
// The tagged text of lines [from, to), for the part of a split object.
QString RepLinesText(const std::vector<TRepLine>& lines, size_t from, size_t to);
// Where each laid-out line stands in a rectangle (mm), as RepPaintLines
// draws it: its left end, its top, its width and its height.
std::vector<QRectF> RepLineRects(const QRectF& rectMm, const std::vector<TRepLine>& lines, TRepHAlign h, TRepVAlign v);
// Paints laid-out lines in a rectangle (mm) of a painter whose unit is the mm.
void RepPaintLines(QPainter& p, const QRectF& rectMm, const std::vector<TRepLine>& lines,
                   const TRepFont& font, TRepHAlign h, TRepVAlign v);
