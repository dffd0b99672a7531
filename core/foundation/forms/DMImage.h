#pragma once
// The program's shared image list of 16 x 16 images, found by name (the
// order of the names fixes the indices toolbars and menus use), its
// resizing for the form scale, and the disabled look of a button glyph.
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <functional>
#include <vector>

class QAbstractButton;

// A list of square images of one size.
class TImageList {
public:
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int width, int height);  // clears the list
  int Count() const { return static_cast<int>(FImages.size()); }
  void Clear() { FImages.clear(); }
  // Adds the picture with transparent as its transparent colour; returns its index.
  int Add(const QImage& image, QColor transparent);
  void Replace(int index, const QImage& image, QColor transparent);
  const QImage& Image(int index) const { return FImages.at(index); }
  QPixmap Pixmap(int index) const { return QPixmap::fromImage(Image(index)); }

private:
  int FWidth = 16;
  int FHeight = 16;
  std::vector<QImage> FImages;
};

// The colour that marks the transparent pixels of the program's bitmaps.
inline const QColor clFuchsia(255, 0, 255);

// The icon theme the program draws its pictures from (a complete
// freedesktop theme with 16 x 16 sizes); set at start, and by the tests.
inline constexpr const char* cProgramIconTheme = "breeze";
void SetProgramIconTheme();

// The program's pictures by image name ("FIELDCLEAR", "PRINT"...; the image
// list and the few other bitmap resources single windows name, such as
// "FONT_13_13"): 16 x 16,
// the icon of the freedesktop icon-naming standard the theme has for the
// name, else a sign of the program's own; a null image for an unknown name.
QImage ImageResource(const QString& name);
// The icon names tried for an image name, in order (empty: drawn only).
QStringList ThemeIconCandidates(const QString& name);
// The same picture as an icon, clFuchsia transparent.
QIcon ImageIcon(const QString& name);

class TDtMdImage : public QObject {
  Q_OBJECT
public:
  explicit TDtMdImage(QObject* owner = nullptr) : QObject(owner) {}

  // The names of the images, index for index.
  static const QStringList& ImageNameList();

  // Fills ImageNames and ImageLst. A name without a picture shows
  // "Ошибка при загрузке изображения '%s'" and keeps its index with a
  // placeholder, so later names do not shift.
  void LoadImages(const std::function<QImage(const QString&)>& source = ImageResource);
  // The position of name (exact, case-sensitive), -1 when absent.
  int IndexOfImage(const QString& name) const { return ImageNames.indexOf(name); }
  // Larger cells for the form scale: 16 * num / den + 1 square, the pictures
  // centred at offset (C - 15) / 2, not stretched.
  static void ResizeImageList(TImageList& list, int num, int den);

  TImageList ImageLst;
  QStringList ImageNames;
};

// The glyph and its grey copy side by side (2N x N) for a square N x N
// glyph; a null image for any other.
QImage DisabledGlyphPair(const QImage& glyph);
// Gives a button's square icon its grey disabled look; other buttons stay.
void MakeDisabledGlyph(QAbstractButton* control);
