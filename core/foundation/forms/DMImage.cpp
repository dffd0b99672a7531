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

// A sign for a name: a framed square with the name's first two letters.
QImage DrawnSign(const QString& name) {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(clFuchsia);
  QPainter p(&img);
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
