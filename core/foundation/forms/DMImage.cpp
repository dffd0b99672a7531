/*
 * Supplies the program's small pictures by name and keeps them in an indexed list. ImageResource
 * first asks the icon theme, then falls back to a sign painted here, and gives a null image for a
 * name it does not know. LoadImages runs that lookup over ImageNameList and stores the results in
 * the same order, so a name's position is also its image index. Fuchsia serves as the transparent
 * colour: it is turned into clear pixels when an image enters the list or becomes an icon. The
 * remaining functions enlarge the list's cells for a scaled form and build the grey look of
 * disabled buttons.
 */
#include "DMImage.h"

#include "DTools2Msg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The icons of the freedesktop icon-naming standard for each image name, the
// first the theme has wins; later names are the theme's own where the
// standard has none. Names without an entry are drawn (DrawOwnSign).
const std::vector<std::pair<const char*, std::vector<const char*>>>& ThemeIconNames() {
  // The order inside an entry is the order of preference. An entry here also makes its name known
  // to ImageResource, which is how FONT_13_13 gets a picture without being in ImageNameList.
  static const std::vector<std::pair<const char*, std::vector<const char*>>> map = {
      {"APPLY", {"dialog-ok-apply", "dialog-ok"}},
      {"ARROWUP", {"go-up"}},
      {"ARROWDN", {"go-down"}},
      {"CALENDAR", {"x-office-calendar", "view-calendar"}},
      {"CARD", {"x-office-address-book", "contact-new"}},
      {"CHECK", {"dialog-ok", "checkmark"}},
      {"CHECKALL", {"edit-select-all"}},
      {"CONTENTS", {"help-contents"}},
      {"COPY", {"edit-copy"}},
      {"COPYEXT", {"edit-duplicate", "edit-copy"}},
      {"DATASETINSERT", {"document-new", "list-add"}},
      {"DATASETDELETE", {"edit-delete"}},
      {"DATASETEDIT", {"document-edit", "document-properties"}},
      {"DATASETPOST", {"document-save"}},
      {"DOCSINGLE", {"text-x-generic"}},
      {"DOCSTACK", {"document-multiple", "edit-copy"}},
      {"DOOROPEN", {"application-exit", "system-log-out"}},
      {"EDIT", {"document-edit", "accessories-text-editor"}},
      {"EXPORT", {"document-export", "document-send"}},
      {"FIELDCLEAR", {"edit-clear"}},
      {"FIND", {"edit-find"}},
      {"FINDNEXT", {"go-down-search", "edit-find"}},
      {"FINDINCR", {"system-search", "edit-find"}},
      {"FINDTMPL", {"edit-find-replace"}},
      {"FOLDERCLOSE", {"folder"}},
      {"FOLDERDOC", {"folder-documents", "folder"}},
      {"FOLDEROPEN", {"folder-open"}},
      {"FOLDER2OPEN", {"folder-open"}},
      {"GRAPHLINE", {"office-chart-line", "x-office-spreadsheet"}},
      {"HSPSHEET", {"x-office-document"}},
      {"IMPORT", {"document-import", "document-open"}},
      {"LINKS", {"insert-link"}},
      {"LOOKDETAIL", {"view-list-details"}},
      {"LOOKUP", {"view-list-text", "format-list-unordered"}},
      {"LOOKDOC", {"document-print-preview", "document-preview"}},
      {"OPTIONS", {"preferences-system", "configure"}},
      {"PAGENEXT", {"go-next"}},
      {"PAGEPRIOR", {"go-previous"}},
      {"PAPERCLIP", {"mail-attachment"}},
      {"PASTE", {"edit-paste"}},
      {"PLAY", {"media-playback-start"}},
      {"PRINT", {"document-print"}},
      {"PRSDISPUCH", {"appointment-new", "view-calendar-tasks"}},
      {"REFRESH", {"view-refresh"}},
      {"SAVE", {"document-save"}},
      {"SELECT", {"edit-select", "dialog-ok"}},
      {"SHOW", {"document-print-preview", "view-visible"}},
      {"STOP", {"process-stop", "media-playback-stop"}},
      {"UNCHECK", {"dialog-cancel", "process-stop"}},
      {"UNCHECKALL", {"edit-select-none"}},
      {"UNLINKS", {"remove-link", "edit-delete"}},
      {"WRITE", {"document-save-as", "document-save"}},
      // Bitmap resources outside the image list, named by single windows.
      {"FONT_13_13", {"preferences-desktop-font", "format-text-bold"}},
  };
  return map;
}

// The theme's 16 x 16 picture of the first icon name it has; null when none.
QImage ThemeImage(const QString& name) {
  for (const auto& [n, icons] : ThemeIconNames()) {
    if (name != QLatin1String(n)) continue;
    for (const char* icon : icons) {
      // Asking first lets the next candidate have its turn when the theme lacks this one, for
      // example "dialog-ok" after "dialog-ok-apply".
      if (!QIcon::hasThemeIcon(QLatin1String(icon))) continue;
      const QPixmap pm = QIcon::fromTheme(QLatin1String(icon)).pixmap(16, 16);
      if (!pm.isNull()) return pm.toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // A name has one entry, so once its candidates are used up the search is over and the caller
    // draws a sign.
    break;
  }
  return QImage();
}

// Declared ahead because DrawnSign tries it before falling back to letters.
bool DrawOwnSign(const QString& name, QPainter& p);

// A sign for a name without a theme icon: one of our own, else a framed
// square with the name's first two letters.
QImage DrawnSign(const QString& name) {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  if (DrawOwnSign(name, p)) return img;
  // The hue is the name's hash folded into 0 to 359, so different names mostly differ in colour
  // while one name keeps its own from call to call.
  const QColor c = QColor::fromHsv(int(qHash(name) % 360), 160, 150);
  p.setPen(c.darker());
  p.setBrush(c.lighter(170));
  p.drawRect(1, 1, 13, 13);
  QFont f = QApplication::font();
  f.setPixelSize(8);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, name.left(2));
  return img;
}

// Signs of our own for the images the shared frames and dialogs show.
// On a transparent background.
bool DrawOwnSign(const QString& name, QPainter& p) {
  // The result tells DrawnSign whether the picture is finished: true means nothing more is to be
  // drawn, false asks for the framed letters. The coordinates are those of a 16 x 16 canvas.
  const QPen ink(QColor(40, 40, 40), 1.4);
  const QPen green(QColor(20, 130, 40), 2.0);
  auto box = [&](double x, double y) {
    p.setPen(ink);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x, y, 6, 6));
  };
  auto tick = [&](double x, double y) {
    p.setPen(green);
    // For the upper box at (1.5, 1.5) the stroke runs (2.5, 4.5), (4.5, 6.5), (8.5, 1.5), so its
    // tip sticks out beyond the box's right edge at 7.5.
    const QPointF pts[] = {{x + 1, y + 3}, {x + 3, y + 5}, {x + 7, y}};
    p.drawPolyline(pts, 3);
  };
  auto lens = [&](double x, double y) {
    p.setPen(QPen(QColor(30, 60, 120), 1.6));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QRectF(x, y, 7, 7));
    p.drawLine(QPointF(x + 6.5, y + 6.5), QPointF(x + 10, y + 10));
  };
  if (name == QLatin1String("CHECKALL") || name == QLatin1String("UNCHECKALL")) {
    const bool checked = name == QLatin1String("CHECKALL");
    // Two rows of a box and a line; the boxes are 6 high and end at 7.5 and 14.5, which keeps both
    // within the 16 pixels.
    for (double y : {1.5, 8.5}) {
      box(1.5, y);
      if (checked) tick(1.5, y);
      // The tick leaves the green pen set, so the ink pen has to be chosen again for the line.
      p.setPen(ink);
      p.drawLine(QPointF(10, y + 3), QPointF(15, y + 3));
    }
    return true;
  }
  if (name == QLatin1String("FIND")) {
    lens(2, 2);
    return true;
  }
  if (name == QLatin1String("FINDNEXT") || name == QLatin1String("FINDINCR")) {
    lens(1, 1);
    p.setPen(QPen(QColor(20, 130, 40), 1.6));
    if (name == QLatin1String("FINDNEXT")) {
      p.drawLine(QPointF(9, 13), QPointF(15, 13));
      p.drawLine(QPointF(12, 10), QPointF(15, 13));
    } else {
      p.drawLine(QPointF(10, 15), QPointF(12.5, 9));
      p.drawLine(QPointF(12.5, 9), QPointF(15, 15));
    }
    return true;
  }
  if (name == QLatin1String("CHECKPARTIAL") || name == QLatin1String("CHECKREADONLY") ||
      name == QLatin1String("UNCHECKREADONLY")) {
    // The style's own check box in that state; read-only ones drawn disabled.
    if (QStyle* style = QApplication::style()) {
      QStyleOptionButton opt;
      opt.rect = QRect(1, 1, 14, 14);
      opt.state = name == QLatin1String("CHECKPARTIAL")    ? QStyle::State_NoChange | QStyle::State_Enabled
                  : name == QLatin1String("CHECKREADONLY") ? QStyle::State_On
                                                           : QStyle::State_Off;
      style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p);
      return true;
    }
    return false;
  }
  // Returning true keeps the canvas transparent; with false DrawnSign would paint a square with
  // "SP".
  if (name == QLatin1String("SPACE")) return true;  // an empty picture
  if (name == QLatin1String("CHEMICAL")) {
    // A laboratory flask with a liquid.
    p.setPen(ink);
    p.setBrush(Qt::white);
    const QPointF flask[] = {{6, 1.5}, {10, 1.5}, {10, 6}, {14.5, 14.5}, {1.5, 14.5}, {6, 6}};
    p.drawPolygon(flask, 6);
    p.setBrush(QColor(60, 150, 220));
    // The surface at y = 10 spans 4.2 to 11.8, just inside the walls, which stand at about 3.9 and
    // 12.1 at that height; the bottom corners are the flask's own.
    const QPointF liquid[] = {{4.2, 10}, {11.8, 10}, {14.5, 14.5}, {1.5, 14.5}};
    p.drawPolygon(liquid, 4);
    return true;
  }
  if (name == QLatin1String("FIRSTAID")) {
    // A white case with a red cross.
    p.setPen(ink);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 3.5, 13, 11));
    // Without an outline the two bars of the cross merge into one shape; the ink pen returns for
    // the handle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 30, 30));
    p.drawRect(QRectF(6.5, 5.5, 3, 7));
    p.drawRect(QRectF(4.5, 7.5, 7, 3));
    p.setPen(ink);
    p.drawLine(QPointF(5.5, 3.5), QPointF(5.5, 1.5));
    p.drawLine(QPointF(5.5, 1.5), QPointF(10.5, 1.5));
    p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 3.5));
    return true;
  }
  if (name == QLatin1String("PRINT")) {
    p.setPen(ink);
    p.setBrush(Qt::white);
    // Painted from back to front: the body covers the lower edge of the sheet behind it, and the
    // front sheet covers part of the body.
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    return true;
  }
  return false;
}

// Filled with the colour that Add is told to treat as transparent, so in the list the placeholder
// becomes an empty cell.
QImage Placeholder() {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(clFuchsia);
  return img;
}

// The picture at a place of a transparent image of that size (the theme's
// pictures have soft edges, which a coloured background would tint).
QImage OnBackground(const QImage& image, QSize size, QPoint at) {
  // Nothing is stretched: parts of the image beyond the new size are cut off, and uncovered parts
  // stay clear.
  QImage r(size, QImage::Format_ARGB32);
  r.fill(Qt::transparent);
  QPainter p(&r);
  p.drawImage(at, image);
  return r;
}

}  // namespace

void TImageList::SetSize(int width, int height) {
  FWidth = width;
  FHeight = height;
  // Images of the former size may not stay among cells of the new one, so the list is emptied even
  // when the size is unchanged.
  FImages.clear();
}

int TImageList::Add(const QImage& image, QColor transparent) {
  // The empty slot comes first because Replace writes through at(), which throws for an index that
  // does not exist yet.
  FImages.push_back(QImage());
  Replace(Count() - 1, image, transparent);
  return Count() - 1;
}

void TImageList::Replace(int index, const QImage& image, QColor transparent) {
  QImage img = image.convertToFormat(QImage::Format_ARGB32);
  // A picture of another size is placed at the top left: a smaller one gets clear margins at the
  // right and bottom, a larger one is cut there.
  if (img.size() != QSize(FWidth, FHeight)) img = OnBackground(img, {FWidth, FHeight}, {0, 0});
  // Only red, green and blue are compared, since a QColor made from a QRgb ignores its alpha. A
  // half-clear pixel of the transparent colour is therefore cleared as well.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (QColor(img.pixel(x, y)).rgb() == transparent.rgb()) img.setPixel(x, y, qRgba(0, 0, 0, 0));
  FImages.at(index) = img;
}

QIcon ImageIcon(const QString& name) {
  // For an unknown name the image is null, both loops run zero times and the resulting icon is
  // null too.
  QImage img = ImageResource(name).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (QColor(img.pixel(x, y)).rgb() == clFuchsia.rgb()) img.setPixel(x, y, qRgba(0, 0, 0, 0));
  return QIcon(QPixmap::fromImage(img));
}

QImage ImageResource(const QString& name) {
  // Either source makes a name known: SPACE and CHEMICAL are in the name list alone, FONT_13_13 in
  // the theme table alone.
  if (!TDtMdImage::ImageNameList().contains(name) && ThemeIconCandidates(name).isEmpty()) return QImage();
  const QImage themed = ThemeImage(name);
  if (!themed.isNull()) return themed;
  return DrawnSign(name);
}

QStringList ThemeIconCandidates(const QString& name) {
  QStringList icons;
  for (const auto& [n, list] : ThemeIconNames())
    if (name == QLatin1String(n))
      for (const char* icon : list) icons << QLatin1String(icon);
  return icons;
}

void SetProgramIconTheme() {
  // The system's icon folders, also where the platform names none (offscreen).
  QStringList paths = QIcon::themeSearchPaths();
  // The found folders go behind those already set, so the existing paths keep precedence, and a
  // folder already present is not added twice.
  for (const QString& dir :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
    if (!paths.contains(dir)) paths << dir;
  QIcon::setThemeSearchPaths(paths);
  // The fallback theme is searched for icons the program's theme does not have.
  QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
  QIcon::setThemeName(QLatin1String(cProgramIconTheme));
}

const QStringList& TDtMdImage::ImageNameList() {
  static const QStringList names = {
      "APPLY", "ARROWUP", "ARROWDN", "CALENDAR", "CARD", "CHECK", "CHECKALL", "CHECKPARTIAL",
      "CHECKREADONLY", "CHEMICAL", "CONTENTS", "COPY", "COPYEXT", "DATASETINSERT",
      "DATASETDELETE", "DATASETEDIT", "DATASETPOST", "DOCSINGLE", "DOCSTACK", "DOOROPEN", "EDIT",
      "EXPORT", "FIELDCLEAR", "FIND", "FINDNEXT", "FINDINCR", "FINDTMPL", "FIRSTAID",
      "FOLDERCLOSE", "FOLDERDOC", "FOLDEROPEN", "FOLDER2OPEN", "GRAPHLINE", "HSPSHEET", "IMPORT",
      "LINKS", "LOOKDETAIL", "LOOKUP", "LOOKDOC", "OPTIONS", "PAGENEXT", "PAGEPRIOR",
      "PAPERCLIP", "PASTE", "PLAY", "PRINT", "PRSDISPUCH", "REFRESH", "SAVE", "SELECT", "SHOW",
      "SPACE", "STOP", "UNCHECK", "UNCHECKALL", "UNCHECKREADONLY", "UNLINKS", "WRITE"};
  return names;
}

void TDtMdImage::LoadImages(const std::function<QImage(const QString&)>& source) {
  // Names and images are both rebuilt from the start, so a repeated call replaces the former
  // contents instead of appending to them.
  ImageNames = ImageNameList();
  ImageLst.SetSize(16, 16);
  for (const QString& name : ImageNames) {
    const QImage img = source(name);
    if (img.isNull()) {
      ShowErrorMsg(QStringLiteral("Ошибка при загрузке изображения '%1'").arg(name));
      ImageLst.Add(Placeholder(), clFuchsia);
      continue;
    }
    ImageLst.Add(img, clFuchsia);
  }
}

void TDtMdImage::ResizeImageList(TImageList& list, int num, int den) {
  // Multiplying before dividing keeps the fraction: 5/4 gives 80 / 4 = 20, where 5 / 4 first would
  // give 16. For 3/2, c is 24, the cells are 25 square and the offset is (24 - 15) / 2 = 4. den
  // must not be zero.
  const int c = 16 * num / den;
  std::vector<QImage> old;
  // The images are set aside first because SetSize empties the list; adding them back in the same
  // order keeps their indices.
  for (int i = 0; i < list.Count(); ++i) old.push_back(list.Image(i));
  list.SetSize(c + 1, c + 1);
  const int off = (c - 15) / 2;
  // Each picture is first brought to 16 x 16, so the list is expected to hold cells of that size:
  // from an already enlarged cell just the top left 16 x 16 would remain.
  for (const QImage& img : old)
    list.Add(OnBackground(OnBackground(img, {16, 16}, {0, 0}), {c + 1, c + 1}, {off, off}),
             clFuchsia);
}

QImage DisabledGlyphPair(const QImage& glyph) {
  const int n = glyph.width();
  // The null test is needed beside the square test, because a null image is 0 x 0 and would count
  // as square.
  if (glyph.isNull() || n != glyph.height()) return QImage();
  QImage src = glyph.convertToFormat(QImage::Format_ARGB32);
  QImage pair(2 * n, n, QImage::Format_ARGB32);
  pair.fill(Qt::transparent);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const QRgb px = src.pixel(x, y);
      pair.setPixel(x, y, px);
      // Half the average brightness plus 128 gives a pale grey from 128 to 255: black becomes 128,
      // pure red (255 / 3 = 85, halved to 42) becomes 170, white stays 255. The alpha is kept, so
      // the outline does not change.
      const int v = (qRed(px) + qGreen(px) + qBlue(px)) / 3 / 2 + 128;
      pair.setPixel(n + x, y, qRgba(v, v, v, qAlpha(px)));
    }
  return pair;
}

void MakeDisabledGlyph(QAbstractButton* control) {
  if (!control || control->icon().isNull()) return;
  const QSize sz = control->iconSize();
  // pixmap() gives the normal look by default, so a second call starts again from the coloured
  // glyph and not from its grey copy.
  const QImage glyph = control->icon().pixmap(sz).toImage();
  const QImage pair = DisabledGlyphPair(glyph);
  if (pair.isNull()) return;
  // The side is taken from the pair, not from iconSize, because an icon may deliver a smaller
  // pixmap than was asked for.
  const int n = pair.height();
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(pair.copy(0, 0, n, n)), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(pair.copy(n, 0, n, n)), QIcon::Disabled);
  control->setIcon(icon);
}
