#pragma once
// Window routines shared by every window: the windows an owner holds, the
// status bar with its panels, the keyboard-layout indicator, and the column
// proportions of a grid when it is resized.
#include <QStatusBar>
#include <QString>
#include <functional>
#include <vector>

#include <QDialog>

class QAction;
class QCheckBox;
class QDialogButtonBox;
class QKeySequence;
class QLineEdit;
class QMetaObject;
class QLabel;
class QRadioButton;
class QTableView;
class TDataSet;
class TDataSource;
class TField;

// ---------------------------------------------------------------------------
// The hint of a control or command whose window is not built yet.
QString NotImplementedHint();

// ---------------------------------------------------------------------------
// Owned windows: the top-level windows whose QObject parent is the owner.

// True when a window owned by owner has that name (compared in upper case).
bool OwnerHasFormNamed(QObject *owner, const QString &name);
// The first owned window of exactly that class, or null.
QWidget *FindOwnedForm(QObject *owner, const QMetaObject &formClass);
template <class T> T *FindOwnedForm(QObject *owner) {
  return static_cast<T *>(FindOwnedForm(owner, T::staticMetaObject));
}
// Closes every visible window beneath the object, last first: its own
// windows and those owned by its child widgets that are not windows (a
// window closes its own). Walks again while a walk closes something. A
// window that stays open (its close question answered No) is not asked
// again; false when one stays open, and the caller then keeps what that
// window works on (no close, no reload). Forced: the close the system asked
// for, under a TForcedClose (DTools2Msg.h): no window asks, input not
// written is dropped.
enum class TCloseMode { Asking, Forced };
[[nodiscard]] bool CloseOwnedForms(QObject *window, TCloseMode mode = TCloseMode::Asking);
// Rejects the modal dialog open now and each one opened later while
// pending() holds (checked every 50 ms on the main loop, while context
// lives): the system's request to end cancels what waits for an answer.
void CancelModalDialogsWhile(QObject *context, const std::function<bool()> &pending);

// ---------------------------------------------------------------------------
// Lists.
class QComboBox;
class QTreeWidget;
class TCheckListBox;

// The width in pixels of the widest item of a combo box, in the font of its
// window (drop-down lists are sized with it).
int ComboBoxMaxTextWidth(const QComboBox *box);
// Each time the list of the box opens it is at least as wide as its widest
// item plus extra pixels.
void ComboBoxWidenOnOpen(QComboBox *box, int extra = 25);
// Checks or unchecks every item of a list view (its top-level items).
void ListViewCheckAll(QTreeWidget *view, bool checked);
// Checks or unchecks every item of a check-list box.
void CheckListBoxCheckAll(TCheckListBox *box, bool checked);

// ---------------------------------------------------------------------------
// Status bar with panels of fixed width (the windows show the record count
// and the state of their main dataset in two panels).
class TStatusBar : public QStatusBar {
  Q_OBJECT
public:
  explicit TStatusBar(QWidget *parent = nullptr);
  int AddPanel(int width); // returns the panel's index
  int PanelCount() const { return static_cast<int>(FPanels.size()); }
  int PanelWidth(int index) const;
  void SetPanelWidth(int index, int width);
  QString PanelText(int index) const;
  void SetPanelText(int index, const QString &text);

private:
  std::vector<QLabel *> FPanels;
};

// Sets the panel's text and repaints the bar at once; an index out of range
// does nothing.
void StatusBarSetText(TStatusBar *bar, int panel, const QString &text);

// "Зап: " and the record count of the dataset ("Зап: " alone without one).
void StatusBarShowRecCount(TStatusBar *bar, int panel, TDataSet *ds);
// The name of the dataset's state ("Неактивна", "Просмотр", "Изменение",
// "Новая", "Расчет", "Фильтрация"); other states leave the text; without a
// dataset the panel is emptied.
void StatusBarShowState(TStatusBar *bar, int panel, TDataSet *ds);

// ---------------------------------------------------------------------------
// Find dialog and the text search in a dataset.

// The find dialog of the windows: the text, whole word, match case and the
// direction; "Найти далее" raises FindNext.
class TFindDialog : public QDialog {
  Q_OBJECT
public:
  explicit TFindDialog(QWidget *parent = nullptr);
  QString FindText() const;
  void SetFindText(const QString &text);
  bool WholeWord() const;
  bool MatchCase() const;
  bool Down() const;
  void SetOptions(bool wholeWord, bool matchCase, bool down);
  // Whether a field's text matches by the dialog's options.
  bool Matches(const QString &fieldText) const;

Q_SIGNALS:
  void FindNext();

private:
  QLineEdit *FEdit;
  QCheckBox *FWholeWord;
  QCheckBox *FMatchCase;
  QRadioButton *FUp;
  QRadioButton *FDown;
};

// Searches the dialog's text in one field from the current record (a
// current match steps on first); without a match goes to the first record
// and shows "Текст не найден !".
void FindTextInField(const TFindDialog *dialog, TField *field,
                     TDataSource *source);
// Searches in every visible field, from the first (down) or last (up)
// record when fromStart, else from the next one; without a match shows
// "Текст '%s' не найден!" and stays at the end reached.
void FindTextInDataSet(const TFindDialog *dialog, TDataSource *source,
                       bool fromStart);

// ---------------------------------------------------------------------------
// Data-aware controls.

// For a control bound to a field (a TFieldBinder editor, or a grid over a
// TDataSetModel) whose dataset can be modified: puts the dataset in edit
// state and clears the field behind the control; a grid clears the field of
// its current column, and a lookup field clears its key fields instead.
// Other controls are left alone.
void ClearDbControlField(QWidget *control);

// ---------------------------------------------------------------------------
// Keyboard layout of the process. KbdLayoutEng makes every Cyrillic letter
// typed in the program arrive as the Latin letter (or sign) on the same key
// of the English (United States) layout, as code edits need; KbdLayoutRus
// removes that mapping, so keys type as the system's layout says. The
// mapping belongs to owner's window (else the focused widget's, else the
// active one): keys of other windows, and all keys once it is gone, type as
// the system's layout says.
void KbdLayoutEng(QWidget *owner = nullptr);
void KbdLayoutRus();
// The rule of code edits: the English layout while the edit has the focus.
void KbdLayoutEngWhileFocused(QWidget *edit);

// Keyboard layout language of the log-in dialog's indicator.

// The language id of the current input layout (1049 Russian, 1033 English...).
int KbdLayoutLangId();
// "En" for 1033, "Ru" for 1049, empty otherwise.
QString KbdLangName(int langId);

// ---------------------------------------------------------------------------
// Grid column proportions: a window saves the widths when it is shown,
// scales them when the grid is resized, and frees them when it goes.
using TColWidths = std::vector<int>;

// Fills list with the width of every column; returns the grid's width.
void GridColWidthsSave(QTableView *grid, TColWidths *&list, int &savedWidth);
// Widths for the grid's current width; nothing when list is null or
// savedWidth does not exceed the column count + 33.
void GridColWidthsScale(QTableView *grid, const TColWidths *list,
                        int savedWidth);
void GridColWidthsFree(TColWidths *&list);

// An action of the window owner (named name, shortcut key within the window,
// the picture of the image book named image, if any), added to it so its
// shortcut works wherever the focus is in that window.
QAction *NewWindowAction(QWidget *owner, const QString &caption,
                         const char *name, const QKeySequence &key,
                         const QString &image = QString());
// For a key filter of an edit that takes digits only: a key press typing any
// other character beeps and answers true (the filter eats it); Backspace and
// keys typing nothing pass.
bool BeepOnNonDigitKey(QEvent *event);

// The "Ok", "Отмена", "Помощь" buttons of a dialog (named btnOk, btnCancel,
// btnHelp): Ok (the default button) runs onOk, Отмена rejects the dialog,
// Помощь runs onHelp; without onHelp there is no Помощь.
QDialogButtonBox *OkCancelHelpButtons(QDialog *dialog,
                                      std::function<void()> onOk,
                                      std::function<void()> onHelp);
