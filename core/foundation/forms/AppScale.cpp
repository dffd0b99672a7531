/*
 * Fits a form to the program's scale fraction and to the screen's work area. ScaleForm takes the
 * scaled size, scales hand-placed children and the font, clips the size to the room left inside
 * the window frame and returns the full size of a clipped axis as a scroll range. The fraction,
 * the screen override and the main form are global state, so the fraction must be set before a
 * form is scaled. With a fraction other than 1, a second ScaleForm on the same form multiplies its
 * size again.
 */
#include "AppScale.h"

#include "AppHandlers.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <optional>

int gScaleNum = 100;
int gScaleDen = 100;

namespace {

std::optional<TScreenGeometry> gScreenOverride;
// Turns null by itself when the form is destroyed, so MainFormHeight then falls back to 0.
QPointer<QWidget> gMainForm;

// A QFont holds either a pixel or a point size, the other being -1; the unit in use is kept.
QFont ScaledFont(const QFont& f) {
  QFont r = f;
  if (f.pixelSize() > 0)
    r.setPixelSize(ScaleValue(f.pixelSize()));
  else if (f.pointSizeF() > 0)
    r.setPointSizeF(f.pointSizeF() * gScaleNum / gScaleDen);
  return r;
}

// A container whose children are placed by hand: the form itself or a plain
// panel (composite controls place their own parts).
bool IsPlainContainer(const QWidget* parent, const QWidget* form) {
  // Classes are compared exactly: QLabel, for one, derives from QFrame and must not count as a
  // panel. The form is usually a subclass itself, so it is matched by pointer.
  const QMetaObject* m = parent->metaObject();
  return parent == form || m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
         m == &QGroupBox::staticMetaObject;
}

// Controls placed by hand move and grow with the fraction; controls in
// layouts follow their layout, but a fixed height or width grows too.
void ScaleChildGeometry(QWidget* form) {
  // The search is recursive and child positions are relative to the parent, so each widget is
  // scaled once on its own. At 125/100 an x of 10 becomes 12, the fraction being cut off.
  for (QWidget* w : form->findChildren<QWidget*>()) {
    QWidget* parent = w->parentWidget();
    if (!parent || w->isWindow() || !IsPlainContainer(parent, form)) continue;
    if (parent->layout()) {
      // Equal minimum and maximum mean a fixed size, which the layout would not enlarge.
      if (w->minimumHeight() == w->maximumHeight()) w->setFixedHeight(ScaleValue(w->height()));
      if (w->minimumWidth() == w->maximumWidth()) w->setFixedWidth(ScaleValue(w->width()));
      continue;
    }
    const QRect g = w->geometry();
    w->setGeometry(ScaleValue(g.x()), ScaleValue(g.y()), ScaleValue(g.width()),
                   ScaleValue(g.height()));
  }
  for (QTableView* v : form->findChildren<QTableView*>()) {
    QHeaderView* h = v->horizontalHeader();
    for (int i = 0; i < h->count(); ++i) h->resizeSection(i, ScaleValue(h->sectionSize(i)));
  }
}

// Combo boxes and tool bars take the form's font; tool bars and status-bar
// panels grow with the fraction.
void ScaleOwnedControls(QWidget* form) {
  for (QComboBox* c : form->findChildren<QComboBox*>()) c->setFont(form->font());
  for (QToolBar* t : form->findChildren<QToolBar*>()) {
    t->setFont(form->font());
    // The size hint is read after the font change, so it already reflects the new font.
    t->setFixedHeight(ScaleValue(t->sizeHint().height()));
  }
  for (TStatusBar* s : form->findChildren<TStatusBar*>())
    for (int i = 0; i < s->PanelCount(); ++i) s->SetPanelWidth(i, ScaleValue(s->PanelWidth(i)));
}

// Leaves range untouched when h fits, so the caller's 0 keeps meaning "no scrolling".
int FitHeight(int h, int room, int& range) {
  if (h > room) {
    range = h;
    return room;
  }
  return h;
}

// The frame of the shown main form as the window system draws it; before
// there is one, the style's title bar and sub-window borders.
QSize WindowFrame() {
  if (const QWidget* m = gMainForm.data(); m && m->isVisible()) {
    const QSize d = m->frameGeometry().size() - m->size();
    // A height difference of 0 means no title bar is reported, so the style's metrics are used
    // instead.
    if (d.height() > 0) return d;
  }
  const QStyle* style = QApplication::style();
  if (!style) return QSize(0, 0);
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return {2 * border, style->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border};
}

}  // namespace

int ScaleValue(int value) { return value * gScaleNum / gScaleDen; }

TScreenGeometry ScreenGeometry() {
  if (gScreenOverride) return *gScreenOverride;
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return {QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768), WindowFrame()};
  return {s->geometry(), s->availableGeometry(), WindowFrame()};
}

void SetScreenGeometryOverride(const TScreenGeometry& geometry) { gScreenOverride = geometry; }
void ClearScreenGeometryOverride() { gScreenOverride.reset(); }

void SetMainForm(QWidget* form) { gMainForm = form; }
QWidget* MainForm() { return gMainForm.data(); }
int MainFormHeight() { return gMainForm ? gMainForm->height() : 0; }

QRect MaximisedBelowMainForm(int mainFormHeight) {
  const QRect work = ScreenGeometry().WorkArea;
  // With a work area 1040 high and a main form of 120, the height is 1040 - 120 - 25 = 895; a
  // taller main form gives 0, not a negative height.
  return QRect(work.left(), mainFormHeight, work.width(), std::max(0, work.height() - mainFormHeight - 25));
}

TScrollRanges ScaleForm(QWidget* form, int reservedHeight, const TScaleOptions& options) {
  TScrollRanges r;
  if (!form) return r;
  try {
    const int w = ScaleValue(form->width());
    const int h = ScaleValue(form->height());
    if (gScaleNum != gScaleDen) ScaleChildGeometry(form);
    QFont f = QApplication::font("QMenu");
    f.setPointSizeF(form->font().pointSizeF() > 0 ? form->font().pointSizeF() : f.pointSizeF());
    form->setFont(ScaledFont(f));

    // The room of the client area: the work area less the window's frame.
    const TScreenGeometry screen = ScreenGeometry();
    // resize() below sets the client size, so the frame has to come off first.
    const QRect work(screen.WorkArea.topLeft(), screen.WorkArea.size() - screen.Frame);
    int newW = w;
    if (w > work.width()) {
      newW = work.width();
      r.Horz = w;
    }
    int newH = h;
    const bool designed = options.Position == TFormPosition::poDesigned;
    // The reserved height counts only for designed forms. With a room of 700 and 100 reserved, a
    // height of 550 stays, while 800 becomes 600 with a scroll range of 800; with DialogIcons the
    // limit is instead the room below the form's own y.
    if (reservedHeight == 0 || !designed) {
      newH = FitHeight(h, work.height(), r.Vert);
    } else if (h <= work.height() - reservedHeight) {
      newH = h;
    } else if (options.DialogIcons) {
      newH = FitHeight(h, work.height() - form->y(), r.Vert);
    } else {
      newH = work.height() - reservedHeight;
      r.Vert = h;
    }
    form->resize(newW, newH);
    if ((r.Horz || r.Vert) && designed) {
      const int left = newW < work.width() ? (work.width() - newW) / 2 : 0;
      const int top = newH < work.height() ? (work.height() - newH) / 2 : 0;
      form->move(left, top);
    }
    // Has to follow setFont, because the combo boxes and tool bars copy the form's font.
    ScaleOwnedControls(form);
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось масштабировать окно"), e);
  }
  return r;
}
