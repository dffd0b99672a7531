#pragma once
// The base of almost every window and dialog: scaled by the program's form
// scale when it is created, keeps the place and size the user gave it in
// the private folder (PrivPos.ini for work windows, PrivPosModal.ini the
// width of modal dialogs), gets a button on the main window's window bar
// while it is open, maximises below the main window, and carries the shared
// database access object.
//
// A descendant builds its controls in its constructor (designed size and
// OnCreate in one). The creation step (scaling and placing) runs right
// after construction when the form is made through one of the Create...
// templates below, else before the first show.
#include "AppScale.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

#include "StrList.h"

class TDtMdObj;
class QToolBar;
#include <QToolButton>

// The object of a WindowList entry: the window-bar button of the window.
class TWindowBarItem : public TObject {
public:
  explicit TWindowBarItem(QToolButton* button) : Button(button) {}
  QPointer<QToolButton> Button;
};

// The close actions of a window's close handler.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// Names of the files that keep the forms' places, in gPrivDir.
inline constexpr const char* cPrivPosIni = "PrivPos.ini";
inline constexpr const char* cPrivPosModalIni = "PrivPosModal.ini";

// Where a maximised form goes and how tall it may grow.
struct TMinMaxInfo {
  int MaxTop;
  int MaxTrackHeight;
};

class TFormBase : public QDialog {
  Q_OBJECT
public:
  explicit TFormBase(QWidget* owner = nullptr);  // Create: caption empty, no window-bar button
  ~TFormBase() override;                          // DoDestroy: saves the place

  // The window-bar part of CreateWinBtn / CreateWinBtnObj: keeps the list,
  // the bar, the caption and the image; the caption becomes the form's.
  void SetWinBtn(TStringList* windowList, QToolBar* windowBar, const QString& caption,
                 int imageIndex);
  void SetDtMdObj(TDtMdObj* dtMdObj) { DtMdObj = dtMdObj; }
  // A new caption for the form, its window-bar entry and button.
  void Recaption(const QString& caption);

  // Constructors of the system by their names, for any descendant T with a
  // T(QWidget* owner) constructor. Each runs the creation step.
  template <class T>
  static T* Create(QWidget* owner) {
    auto* f = new T(owner);
    f->DoCreate();
    return f;
  }
  // The designed caption stays.
  template <class T>
  static T* CreateObj(QWidget* owner, TDtMdObj* dtMdObj) {
    auto* f = new T(owner);
    f->DtMdObj = dtMdObj;
    f->DoCreate();
    return f;
  }
  template <class T>
  static T* CreateWinBtn(QWidget* owner, TStringList* windowList, QToolBar* windowBar,
                         const QString& caption, int imageIndex) {
    return CreateWinBtnObj<T>(owner, nullptr, windowList, windowBar, caption, imageIndex);
  }
  template <class T>
  static T* CreateWinBtnObj(QWidget* owner, TDtMdObj* dtMdObj, TStringList* windowList,
                            QToolBar* windowBar, const QString& caption, int imageIndex) {
    auto* f = new T(owner);
    f->DtMdObj = dtMdObj;
    f->SetWinBtn(windowList, windowBar, caption, imageIndex);
    f->DoCreate();
    return f;
  }

  // The creation step: scale, minimum size, saved place. Runs once.
  void DoCreate();

  // Presses the form's window-bar button; nothing when not listed.
  void ActivateToolButton();
  // For a close handler of a non-modal window: when action is caFree,
  // sends the freed-window notice with the code to the owner and lets the
  // application process its events.
  void NotifyMainFormFree(TCloseAction action, int code);
  TFormBase* SetInitResult(short value) {
    InitResult = value;
    return this;
  }

  // Placement of the form (poDesigned unless a descendant says otherwise).
  TFormPosition Position() const { return FPosition; }
  void SetPosition(TFormPosition position) { FPosition = position; }
  // True when the border icons are the system menu alone (no minimise or
  // maximise button): a dialog.
  bool IsDialogBorder() const;

  // Where the form goes when maximised (for forms placed from PrivPos.ini).
  TMinMaxInfo MinMaxInfo() const;
  TScrollRanges ScrollRanges() const { return FScrollRanges; }
  bool ShownModal() const { return FShownModal; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int context) { FHelpContext = context; }

  // The modal result of a button handler: a handler sets it; RunClick
  // closes the dialog with it when it is not 0 after the handler ran. An
  // exception in the handler sets it back to 0 (the dialog stays open) and
  // goes to the application's exception handler.
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }
  void RunClick(const std::function<void()>& handler);

  TStringList* WindowList = nullptr;
  QString WinCaption;
  QToolBar* WindowBar = nullptr;
  int ImageIndex = -1;
  int PlacedFromIni = 0;
  short InitResult = -1;
  TDtMdObj* DtMdObj = nullptr;

protected:
  void showEvent(QShowEvent* event) override;  // DoShow
  void changeEvent(QEvent* event) override;    // maximised below the main window

private:
  void PlaceFromIni();
  void WidthFromModalIni();
  void AddWindowButton();
  void RemoveWindowButton();
  void SavePlace();

  bool FCreated = false;
  bool FShownModal = false;
  TFormPosition FPosition = TFormPosition::poDesigned;
  TScrollRanges FScrollRanges;
  int FHelpContext = 0;
  int FModalResult = 0;
};
