#pragma once
// The common message boxes of the system. Every box goes through one
// replaceable handler: windows get Qt message boxes, tests record the boxes
// and give the answers they want.
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QMessageBox;
class QWidget;

// Error, Info and Warning: an OK button with that icon. YesNo: warning icon,
// Yes the default button; YesNoDefNo the same with No the default (the
// questions that ask again before something cannot be undone). OkCancel:
// question icon, OK the default. OkCancelLong: warning icon, OK and Cancel,
// OK the default, for a long list: a text taller than the screen's work area
// scrolls in a box of that height at the top of the screen. YesNoCancel:
// warning icon, Yes, No and Cancel, Yes the default.
enum class TMsgKind { Error, Info, Warning, YesNo, YesNoDefNo, OkCancel, OkCancelLong, YesNoCancel };

// Shows one box; returns the answer (true = Yes / OK; ignored for Error and Info).
using TMsgHandler = std::function<bool(TMsgKind kind, const QString& title, const QString& text)>;

// Installs a handler and returns the one it replaces; an empty handler
// restores the default (Qt message boxes, or standard error without a GUI).
TMsgHandler SetMsgHandler(TMsgHandler handler);

// The application's title, the caption of every box.
QString AppTitle();
void SetAppTitle(const QString& title);

void ShowErrorMsg(const QString& text);
// Boxes shown so far whose text holds ECancelled's text: a long work that
// was cancelled shows it only when its operation did not.
int CancelBoxesShown();
// An error box with its own caption instead of the application's title.
void ShowErrorMsgCaption(const QString& caption, const QString& text);
void ShowInfoMsg(const QString& text);
void ShowWarningMsg(const QString& text);
bool AskYesNo(const QString& text);
bool AskYesNoDefNo(const QString& text);
bool AskOkCancel(const QString& text);
// An OkCancelLong box with its own caption; true for OK.
bool AskOkCancelLong(const QString& caption, const QString& text);

// While a TForcedClose lives, the program closes on the system's request and
// asks no one: AskDropChanges answers "drop" with no box, and every other box
// is answered No / Cancel (an error or a notice goes unshown). A handler that
// replaced the default one (a test's recorder) still sees each such box,
// ForcedCloseActive() telling it why, and its answer is not taken.
class TForcedClose {
public:
  TForcedClose();
  ~TForcedClose();
  TForcedClose(const TForcedClose&) = delete;
  TForcedClose& operator=(const TForcedClose&) = delete;
};
bool ForcedCloseActive();
// The question of a window closed with input not written ("Изменения не
// записаны…", each window its own text and kind): true to close and drop it.
bool AskDropChanges(const QString& text, TMsgKind kind = TMsgKind::YesNo);

// The three-way question goes through a handler of its own, since its
// answer is not a yes or no; empty restores the default (a Qt message box;
// Cancel without a GUI).
enum class TMsgAnswer { Yes, No, Cancel };
using TYesNoCancelHandler = std::function<TMsgAnswer(const QString& title, const QString& text)>;
TYesNoCancelHandler SetYesNoCancelHandler(TYesNoCancelHandler handler);
TMsgAnswer AskYesNoCancel(const QString& text);

// The text as a box shows it: CR LF, a lone CR and LF each break the line
// (messages build their lines with a carriage return).
QString MsgBoxLines(const QString& text);

// The box the default handler shows for a kind (its icon, buttons and default button).
std::unique_ptr<QMessageBox> NewMsgBox(TMsgKind kind, const QString& title, const QString& text, QWidget* parent);
// The box the default handler shows for OkCancelLong.
std::unique_ptr<QDialog> NewLongMsgBox(const QString& title, const QString& text, QWidget* parent);

// Input boxes go through a second replaceable handler of the same kind:
// (caption, prompt, in: starting text / out: the answer) -> true on OK.
using TInputHandler =
    std::function<bool(const QString& caption, const QString& prompt, QString& value)>;
// Installs a handler and returns the one it replaces; empty restores the
// default (a Qt input dialog; Cancel without a GUI).
TInputHandler SetInputHandler(TInputHandler handler);

// A one-line input box starting with value; true on OK with the answer in
// value (value unchanged on Cancel).
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
// The answer, or def when the user cancels.
QString InputBox(const QString& caption, const QString& prompt, const QString& def);
