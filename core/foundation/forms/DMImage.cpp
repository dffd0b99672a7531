#include "DMImage.h"

#include "DTools2Msg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

// Standard pictures of the style where one fits the name; the others are
// drawn as a small sign of their own.
QStyle::StandardPixmap StandardFor(const QString& name, bool& found) {
  static const std::pair<const char*, QStyle::StandardPixmap> map[] = {
      {"APPLY", QStyle::SP_DialogApplyButton}, {"ARROWUP", QStyle::SP_ArrowUp},
      {"ARROWDN", QStyle::SP_ArrowDown},       {"CHECK", QStyle::SP_DialogOkButton},
      {"CONTENTS", QStyle::SP_FileDialogContentsView},
      {"DATASETDELETE", QStyle::SP_TrashIcon}, {"DATASETPOST", QStyle::SP_DialogSaveButton},
      {"DOCSINGLE", QStyle::SP_FileIcon},      {"DOOROPEN", QStyle::SP_DialogCloseButton},
      {"FOLDERCLOSE", QStyle::SP_DirClosedIcon}, {"FOLDEROPEN", QStyle::SP_DirOpenIcon},
      {"FOLDER2OPEN", QStyle::SP_DirOpenIcon}, {"LOOKDETAIL", QStyle::SP_FileDialogDetailedView},
      {"PAGENEXT", QStyle::SP_ArrowForward},   {"PAGEPRIOR", QStyle::SP_ArrowBack},
      {"PLAY", QStyle::SP_MediaPlay},          {"REFRESH", QStyle::SP_BrowserReload},
      {"SAVE", QStyle::SP_DialogSaveButton},   {"STOP", QStyle::SP_MediaStop},
      {"UNCHECK", QStyle::SP_DialogCancelButton}, {"FIELDCLEAR", QStyle::SP_LineEditClearButton},
      {"OPTIONS", QStyle::SP_FileDialogListView}, {"SHOW", QStyle::SP_FileDialogInfoView},
  };
  for (const auto& [n, sp] : map)
    if (name == QLatin1String(n)) {
      found = true;
      return sp;
    }
  found = false;
  return QStyle::SP_CustomBase;
}

bool DrawOwnSign(const QString& name, QPainter& p);

// A sign for a name: a framed square with the name's first two letters.
QImage DrawnSign(const QString& name) {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(clFuchsia);
  QPainter p(&img);
  if (DrawOwnSign(name, p)) return img;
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
// Drawn without antialiasing: every pixel is either the sign or clFuchsia.
bool DrawOwnSign(const QString& name, QPainter& p) {
  const QPen ink(QColor(40, 40, 40), 1.4);
  const QPen green(QColor(20, 130, 40), 2.0);
  auto box = [&](double x, double y) {
    p.setPen(ink);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x, y, 6, 6));
  };
  auto tick = [&](double x, double y) {
    p.setPen(green);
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
    for (double y : {1.5, 8.5}) {
      box(1.5, y);
      if (checked) tick(1.5, y);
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
  if (name == QLatin1String("PRINT")) {
    p.setPen(ink);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    return true;
  }
  return false;
}

QImage Placeholder() {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(clFuchsia);
  return img;
}

QImage OnBackground(const QImage& image, QSize size, QPoint at) {
  QImage r(size, QImage::Format_ARGB32);
  r.fill(clFuchsia);
  QPainter p(&r);
  p.drawImage(at, image);
  return r;
}

}  // namespace

void TImageList::SetSize(int width, int height) {
  FWidth = width;
  FHeight = height;
  FImages.clear();
}

int TImageList::Add(const QImage& image, QColor transparent) {
  FImages.push_back(QImage());
  Replace(Count() - 1, image, transparent);
  return Count() - 1;
}

void TImageList::Replace(int index, const QImage& image, QColor transparent) {
  QImage img = image.convertToFormat(QImage::Format_ARGB32);
  if (img.size() != QSize(FWidth, FHeight)) img = OnBackground(img, {FWidth, FHeight}, {0, 0});
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (QColor(img.pixel(x, y)).rgb() == transparent.rgb()) img.setPixel(x, y, qRgba(0, 0, 0, 0));
  FImages.at(index) = img;
}

QIcon ImageIcon(const QString& name) {
  QImage img = ImageResource(name).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (QColor(img.pixel(x, y)).rgb() == clFuchsia.rgb()) img.setPixel(x, y, qRgba(0, 0, 0, 0));
  return QIcon(QPixmap::fromImage(img));
}

QImage ImageResource(const QString& name) {
  if (!TDtMdImage::ImageNameList().contains(name)) return QImage();
  bool found = false;
  const QStyle::StandardPixmap sp = StandardFor(name, found);
  if (found && QApplication::style()) {
    const QPixmap pm = QApplication::style()->standardIcon(sp).pixmap(16, 16);
    if (!pm.isNull()) return OnBackground(pm.toImage(), {16, 16}, {0, 0});
  }
  return DrawnSign(name);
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
  const int c = 16 * num / den;
  std::vector<QImage> old;
  for (int i = 0; i < list.Count(); ++i) old.push_back(list.Image(i));
  list.SetSize(c + 1, c + 1);
  const int off = (c - 15) / 2;
  for (const QImage& img : old)
    list.Add(OnBackground(OnBackground(img, {16, 16}, {0, 0}), {c + 1, c + 1}, {off, off}),
             clFuchsia);
}

QImage DisabledGlyphPair(const QImage& glyph) {
  const int n = glyph.width();
  if (glyph.isNull() || n != glyph.height()) return QImage();
  QImage src = glyph.convertToFormat(QImage::Format_ARGB32);
  QImage pair(2 * n, n, QImage::Format_ARGB32);
  pair.fill(Qt::transparent);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const QRgb px = src.pixel(x, y);
      pair.setPixel(x, y, px);
      const int v = (qRed(px) + qGreen(px) + qBlue(px)) / 3 / 2 + 128;
      pair.setPixel(n + x, y, qRgba(v, v, v, qAlpha(px)));
    }
  return pair;
}

void MakeDisabledGlyph(QAbstractButton* control) {
  if (!control || control->icon().isNull()) return;
  const QSize sz = control->iconSize();
  const QImage glyph = control->icon().pixmap(sz).toImage();
  const QImage pair = DisabledGlyphPair(glyph);
  if (pair.isNull()) return;
  const int n = pair.height();
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(pair.copy(0, 0, n, n)), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(pair.copy(n, 0, n, n)), QIcon::Disabled);
  control->setIcon(icon);
}
