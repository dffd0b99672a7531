/*
 * Takes a window from its creation step to its destruction. DoCreate scales and places it,
 * showEvent notes whether it is modal and puts a non-modal one on the window bar, and the
 * destructor removes the bar entry and saves the place. The object name and position must be set
 * before DoCreate, and the window-bar data before the first show. List entries are found by
 * WinCaption, so the field and the list have to change together.
 */
#include "FormBase.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "IniFile.h"
#include "WinMsg.h"

#include <QApplication>
#include <QFileInfo>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QWindowStateChangeEvent>

namespace {

QString PrivFile(const char* name) { return gPrivDir + QLatin1Char('/') + QLatin1String(name); }

// A place file is written only while it exists and is not read-only (the
// owner's write permission stands for the read-only attribute).
bool PlaceFileWritable(const QString& fileName) {
  // WriteOwner is one bit of the permission set, so this reads the file's mode and not whether the
  // current user may write.
  const QFileInfo fi(FindFileNoCase(fileName));
  return fi.exists() && fi.isFile() && (fi.permissions() & QFileDevice::WriteOwner);
}

bool IsAlignCenter() { return gPrivVar ? gPrivVar->IsAlignCenter : true; }

}  // namespace

TFormBase::TFormBase(QWidget* owner) : QDialog(owner) { setWindowTitle(QString()); }

TFormBase::~TFormBase() {
  // The window's own parts are gone by now, but deleting its widgets below
  // still moves the focus: its handlers of focus changes (its own and its
  // frames') must not run on the half-destroyed window.
  const char* focusChanged = SIGNAL(focusChanged(QWidget*, QWidget*));
  QObject::disconnect(qApp, focusChanged, this, nullptr);
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(qApp, focusChanged, child, nullptr);
  RemoveWindowButton();
  // A form that never went through DoCreate has no scaled size or place worth keeping.
  if (FCreated) SavePlace();
}

void TFormBase::SetWinBtn(TStringList* windowList, QToolBar* windowBar, const QString& caption,
                          int imageIndex) {
  // InitResult is left alone: a descendant's constructor has set it by now.
  WindowList = windowList;
  WindowBar = windowBar;
  WinCaption = caption;
  ImageIndex = imageIndex;
  setWindowTitle(caption);
}

void TFormBase::Recaption(const QString& caption) {
  // The entry is still listed under the old caption, so it is looked up before WinCaption is
  // overwritten.
  const int i = WindowList ? WindowList->IndexOf(WinCaption) : -1;
  if (i >= 0) {
    WindowList->SetStrings(i, caption);
    if (auto* item = static_cast<TWindowBarItem*>(WindowList->Objects(i)); item && item->Button)
      item->Button->setText(caption);
  }
  WinCaption = caption;
  setWindowTitle(caption);
}

bool TFormBase::IsDialogBorder() const {
  return !(windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
}

// The order matters: the scaled size becomes the minimum before a saved place is read, so a saved
// size can enlarge the form but not shrink it below its scaled layout.
void TFormBase::DoCreate() {
  if (FCreated) return;
  FCreated = true;
  // A form built from layouts without a size of its own starts at its layout's
  // size: the explicit resize of the scaling would else keep Qt's 100x30.
  if (!testAttribute(Qt::WA_Resized) && layout()) resize(size().expandedTo(sizeHint()));
  FScrollRanges = ScaleForm(this, MainFormHeight(), {FPosition, IsDialogBorder()});
  setMinimumSize(size());
  if (FPosition == TFormPosition::poDesigned) PlaceFromIni();
  if (FPosition == TFormPosition::poScreenCenter) WidthFromModalIni();
}

void TFormBase::PlaceFromIni() {
  const TIniFile ini(PrivFile(cPrivPosIni));
  const QString sect = objectName();
  int left = ini.ReadInteger(sect, "Left", 0);
  int top = ini.ReadInteger(sect, "Top", 0);
  int height = ini.ReadInteger(sect, "Height", 480);
  int width = ini.ReadInteger(sect, "Width", 640);
  const TScreenGeometry scr = ScreenGeometry();
  // A damaged section (no size, or a place off every screen) gives the
  // default place.
  if (width <= 0 || height <= 0) {
    width = 640;
    height = 480;
  }
  // Zero stands for "no place saved" from here on: the steps below compute a default for each
  // coordinate that is 0, so a place off the screen is replaced too.
  if (!scr.Screen.intersects(QRect(left, top, width, height))) left = top = 0;
  move(left, top);
  resize(width, height);
  const QRect work = scr.WorkArea;
  // The window's outer size: its client area and the frame around it.
  const int outerW = this->width() + scr.Frame.width();
  const int outerH = this->height() + scr.Frame.height();
  if (IsAlignCenter() && left == 0) left = (scr.Screen.width() - outerW) / 2;
  // With a work area 1040 high and a main form of 100, a window 700 high fits under it and gets
  // top 100, while one 1000 high is centred at (1040 - 1000) / 2 = 20. Without a main form the 700
  // one goes to 468 - 350 = 118.
  if (top == 0) {
    const int m = MainFormHeight();
    if (m > 0)
      top = outerH <= work.height() - m ? m : (work.height() - outerH) / 2;
    else
      top = outerH < work.height() ? work.height() * 45 / 100 - outerH / 2 : 0;
  }
  move(left, top);
  // Lets changeEvent put the maximised window below the main form.
  PlacedFromIni = 1;
}

void TFormBase::WidthFromModalIni() {
  const TIniFile ini(PrivFile(cPrivPosModalIni));
  const int w = ini.ReadInteger(objectName(), "Width", 640);
  // 640 is also the read default and so counts as nothing saved. The minimum width is the scaled
  // width, so a dialog is only ever widened here.
  if (w != 640 && w > minimumWidth()) resize(w, height());
}

// Modal dialogs keep just their width, other windows the whole rectangle, and those only when
// poDesigned. Since this runs in the destructor, a failure is shown here and not passed on: an
// exception leaving a destructor ends the program.
void TFormBase::SavePlace() {
  const bool modal = FShownModal;
  const char* name = modal ? cPrivPosModalIni : cPrivPosIni;
  if (!modal && FPosition != TFormPosition::poDesigned) return;
  const QString file = PrivFile(name);
  if (objectName().isEmpty() || !PlaceFileWritable(file)) return;
  try {
    // A minimised or maximised window saves the geometry it would be restored to.
    const QRect g = (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
                        ? normalGeometry()
                        : QRect(pos(), size());
    TIniFile ini(file);
    const QString sect = objectName();
    ini.EraseSection(sect);
    if (!modal) {
      ini.WriteInteger(sect, "Left", g.x());
      ini.WriteInteger(sect, "Top", g.y());
      ini.WriteInteger(sect, "Height", g.height());
    }
    ini.WriteInteger(sect, "Width", g.width());
    ini.UpdateFile();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось сохранить размеры и положение окна"), e);
  }
}

void TFormBase::showEvent(QShowEvent* event) {
  // Does nothing for a form made through a Create template; one built directly is scaled and
  // placed here.
  DoCreate();
  if (!event->spontaneous()) {
    // Kept in a field because SavePlace and NotifyMainFormFree need the answer later, when the
    // window is closing.
    FShownModal = isModal();
    if (!FShownModal) AddWindowButton();
    for (TStatusBar* bar : findChildren<TStatusBar*>(Qt::FindDirectChildrenOnly))
      bar->move(0, height() - bar->height());
  }
  QDialog::showEvent(event);
}

void TFormBase::AddWindowButton() {
  if (!WindowList || !WindowBar || WindowList->IndexOf(WinCaption) >= 0) return;
  auto* btn = new QToolButton(WindowBar);
  btn->setText(WinCaption);
  btn->setCheckable(true);
  btn->setAutoExclusive(true);
  btn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btn->setProperty("ImageIndex", ImageIndex);
  btn->setChecked(true);
  // The button belongs to the bar and not to the form, so the click goes through a guarded pointer
  // that turns null with the form.
  QPointer<TFormBase> self(this);
  connect(btn, &QToolButton::clicked, btn, [self] {
    if (!self) return;
    if (self->isMinimized()) self->showNormal();
    self->raise();
    self->activateWindow();
  });
  WindowBar->addWidget(btn);
  WindowList->AddObject(WinCaption, new TWindowBarItem(btn));
  WindowBar->update();
}

void TFormBase::RemoveWindowButton() {
  if (!WindowList) return;
  const int i = WindowList->IndexOf(WinCaption);
  if (i < 0) return;
  auto* item = static_cast<TWindowBarItem*>(WindowList->Objects(i));
  // The button may already have gone with its bar; the QPointer is null then and the delete does
  // nothing. The item is deleted here only when the list does not own its objects.
  if (item) delete item->Button.data();
  if (!WindowList->OwnsObjects()) delete item;
  WindowList->Delete(i);
}

void TFormBase::ActivateToolButton() {
  if (!WindowList) return;
  const int i = WindowList->IndexOf(WinCaption);
  if (i < 0) return;
  if (auto* item = static_cast<TWindowBarItem*>(WindowList->Objects(i)); item && item->Button)
    item->Button->setChecked(true);
}

void TFormBase::NotifyMainFormFree(TCloseAction action, int code) {
  if (FShownModal || action != TCloseAction::caFree) return;
  SendFormFree(parent(), code);
  QCoreApplication::processEvents();
}

// With a work height of 1040 and a main form of 100, a form 700 high gets top 100 and height 940;
// one 1000 high does not fit below and gets the whole 1040.
TMinMaxInfo TFormBase::MinMaxInfo() const {
  const QRect work = ScreenGeometry().WorkArea;
  const int m = MainFormHeight();
  if (m > 0 && height() <= work.height() - m) return {m, work.height() - m};
  return {0, work.height()};
}

void TFormBase::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !PlacedFromIni || !isMaximized()) return;
  const QRect work = ScreenGeometry().WorkArea;
  const TMinMaxInfo mm = MinMaxInfo();
  setGeometry(work.x(), work.y() + mm.MaxTop, work.width(), mm.MaxTrackHeight);
}

void TFormBase::RunClick(const std::function<void()>& handler) {
  // Cleared first, so a result left by an earlier click cannot close the dialog.
  FModalResult = 0;
  try {
    handler();
  } catch (const std::exception& e) {
    FModalResult = 0;
    AppHandleException(this, e);
  }
  // The form must outlive the handler, as its result is read after the handler returns.
  if (FModalResult != 0) done(FModalResult);
}
