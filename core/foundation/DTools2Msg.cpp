/*
 * Shows messages, questions and input boxes through three replaceable handlers: one for the kinds
 * of TMsgKind, one for the three-way question and one for text input. The public functions pick
 * the caption and kind, then call the current handler. A shared depth counter marks a forced
 * close; while it is above zero the handlers' answers are overridden. The default handlers open Qt
 * windows, and without a QApplication they give the negative answer instead of opening one.
 */
#include "DTools2Msg.h"

#include "AppScale.h"
#include "Exceptions.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Empty means not set: AppTitle() then falls back to Qt's application name.
QString gAppTitle;

bool DefaultHandler(TMsgKind kind, const QString& title, const QString& text) {
  // The cast gives null both when there is no application object and when it is a plain
  // QCoreApplication. Widgets can't be created in either case.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    return false;
  }
  if (kind == TMsgKind::OkCancelLong)
    return NewLongMsgBox(title, text, QApplication::activeWindow())->exec() == QDialog::Accepted;
  const std::unique_ptr<QMessageBox> box = NewMsgBox(kind, title, text, QApplication::activeWindow());
  const int answer = box->exec();
  // Closing a question with Escape gives its No or Cancel button, so it counts as a refusal.
  return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

// A static inside the function is built on first use, so a handler can be installed even during
// the start-up of other globals. The reference lets SetMsgHandler replace it in place.
TMsgHandler& Handler() {
  static TMsgHandler h = DefaultHandler;
  return h;
}

// A depth and not a flag, so that nested TForcedClose objects end the state only when the last one
// is gone.
int gForcedCloseDepth = 0;

// target() matches only the exact stored type. A lambda or another functor gives null and so
// counts as a replacement; a plain function of the same signature is told apart by its address.
bool IsDefaultHandler() {
  const auto* fn = Handler().target<bool (*)(TMsgKind, const QString&, const QString&)>();
  return fn && *fn == &DefaultHandler;
}

int gCancelBoxes = 0;

// Every box of the kinds of TMsgKind passes here: under a forced close none
// is shown and the answer is No / Cancel.
bool ShowBox(TMsgKind kind, const QString& title, const QString& text) {
  // Counted before the forced-close test, so a box that is then held back is counted too.
  if (text.contains(ECancelled::Text())) ++gCancelBoxes;
  if (gForcedCloseDepth == 0) return Handler()(kind, title, text);
  if (!IsDefaultHandler()) Handler()(kind, title, text);
  return false;
}

bool Show(TMsgKind kind, const QString& text) { return ShowBox(kind, AppTitle(), text); }

bool DefaultInput(const QString& caption, const QString& prompt, QString& value) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  bool ok = false;
  const QString answer = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               QLineEdit::Normal, value, &ok);
  if (ok) value = answer;
  return ok;
}

TMsgAnswer DefaultYesNoCancel(const QString& title, const QString& text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    return TMsgAnswer::Cancel;
  }
  // The temporary unique_ptr lives until the end of the full statement, so the box outlasts its
  // own exec().
  const int answer = NewMsgBox(TMsgKind::YesNoCancel, title, text, QApplication::activeWindow())->exec();
  if (answer == QMessageBox::Yes) return TMsgAnswer::Yes;
  return answer == QMessageBox::No ? TMsgAnswer::No : TMsgAnswer::Cancel;
}

TYesNoCancelHandler& YesNoCancelHandler() {
  static TYesNoCancelHandler h = DefaultYesNoCancel;
  return h;
}

TInputHandler& InputHandler() {
  static TInputHandler h = DefaultInput;
  return h;
}

}  // namespace

QString MsgBoxLines(const QString& text) {
  QString plain = text;
  // The pair must be replaced first. If the lone CR went first, each CR LF would become two line
  // breaks.
  return plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

TMsgHandler SetMsgHandler(TMsgHandler handler) {
  TMsgHandler old = Handler();
  // An empty std::function throws when called, so the default takes its place and Handler() can be
  // called without a test.
  Handler() = handler ? std::move(handler) : TMsgHandler(DefaultHandler);
  return old;
}

QString AppTitle() {
  if (!gAppTitle.isEmpty()) return gAppTitle;
  return QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
}

void SetAppTitle(const QString& title) { gAppTitle = title; }

std::unique_ptr<QMessageBox> NewMsgBox(TMsgKind kind, const QString& title, const QString& text, QWidget* parent) {
  struct TLook {
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default;
  };
  // OkCancel leaves the switch for the return below it, which gives the lambda a result for any
  // value without its own case.
  const TLook look = [kind]() -> TLook {
    switch (kind) {
      case TMsgKind::Error: return {QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok};
      case TMsgKind::Info: return {QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok};
      case TMsgKind::Warning: return {QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok};
      case TMsgKind::YesNo: return {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
      case TMsgKind::YesNoDefNo: return {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
      case TMsgKind::OkCancelLong: return {QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
      case TMsgKind::YesNoCancel:
        return {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes};
      case TMsgKind::OkCancel: break;
    }
    return {QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
  }();
  auto box = std::make_unique<QMessageBox>(look.Icon, title, MsgBoxLines(text), look.Buttons, parent);
  // Without this Qt guesses the format, and a text that looks like HTML would be shown as markup.
  box->setTextFormat(Qt::PlainText);
  box->setDefaultButton(look.Default);
  return box;
}

std::unique_ptr<QDialog> NewLongMsgBox(const QString& title, const QString& text, QWidget* parent) {
  auto box = std::make_unique<QDialog>(parent);
  box->setWindowTitle(title);
  auto* icon = new QLabel;
  const int iconSize = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
  icon->setPixmap(box->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, box.get()).pixmap(iconSize));
  icon->setAlignment(Qt::AlignTop);
  auto* label = new QLabel(MsgBoxLines(text));
  label->setObjectName(QStringLiteral("lblText"));
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("scrlText"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(label);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, box.get(), &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(scroll, 1);
  // The labels, scroll area and buttons are created without a parent. Installing this layout on
  // box makes them its children, so they are destroyed with it.
  auto* main = new QVBoxLayout(box.get());
  main->addLayout(row, 1);
  main->addWidget(buttons);
  // The whole text when it fits the work area; otherwise the work area's height, at its top, scrolling.
  const QSize textSize = label->sizeHint();
  // The minimum size makes the dialog open large enough for the whole text. Horizontal scrolling
  // is off, so the vertical bar's width is added; otherwise the bar would cover the ends of the
  // longest lines.
  scroll->setMinimumSize(textSize.width() + scroll->verticalScrollBar()->sizeHint().width(), textSize.height());
  const QRect area = ScreenGeometry().WorkArea;
  if (box->sizeHint().height() > area.height()) {
    // The minimum height must go first, or the layout would not let the box shrink below the full
    // text. The resize comes before the move because centring uses the new width.
    scroll->setMinimumHeight(0);
    box->resize(box->sizeHint().width(), area.height());
    box->move(area.left() + (area.width() - box->width()) / 2, area.top());
  }
  return box;
}

int CancelBoxesShown() { return gCancelBoxes; }
void ShowErrorMsg(const QString& text) { Show(TMsgKind::Error, text); }
void ShowErrorMsgCaption(const QString& caption, const QString& text) { ShowBox(TMsgKind::Error, caption, text); }
void ShowInfoMsg(const QString& text) { Show(TMsgKind::Info, text); }
void ShowWarningMsg(const QString& text) { Show(TMsgKind::Warning, text); }
bool AskYesNo(const QString& text) { return Show(TMsgKind::YesNo, text); }
bool AskYesNoDefNo(const QString& text) { return Show(TMsgKind::YesNoDefNo, text); }
bool AskOkCancel(const QString& text) { return Show(TMsgKind::OkCancel, text); }
bool AskOkCancelLong(const QString& caption, const QString& text) { return ShowBox(TMsgKind::OkCancelLong, caption, text); }

TForcedClose::TForcedClose() { ++gForcedCloseDepth; }
TForcedClose::~TForcedClose() { --gForcedCloseDepth; }
bool ForcedCloseActive() { return gForcedCloseDepth > 0; }

// The forced close is answered here, before Show: ShowBox would return false, which means keep the
// changes, and the window would stay open.
bool AskDropChanges(const QString& text, TMsgKind kind) { return ForcedCloseActive() || Show(kind, text); }

TYesNoCancelHandler SetYesNoCancelHandler(TYesNoCancelHandler handler) {
  TYesNoCancelHandler old = YesNoCancelHandler();
  YesNoCancelHandler() = handler ? std::move(handler) : TYesNoCancelHandler(DefaultYesNoCancel);
  return old;
}

TMsgAnswer AskYesNoCancel(const QString& text) {
  // This question does not pass through ShowBox, so it needs its own forced-close handling, and
  // CancelBoxesShown() does not count it.
  if (!ForcedCloseActive()) return YesNoCancelHandler()(AppTitle(), text);
  const auto* fn = YesNoCancelHandler().target<TMsgAnswer (*)(const QString&, const QString&)>();
  if (!fn || *fn != &DefaultYesNoCancel) YesNoCancelHandler()(AppTitle(), text);
  return TMsgAnswer::Cancel;
}

TInputHandler SetInputHandler(TInputHandler handler) {
  TInputHandler old = InputHandler();
  InputHandler() = handler ? std::move(handler) : TInputHandler(DefaultInput);
  return old;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
  // The handler works on a copy, so text it changed before returning false never reaches the
  // caller.
  QString answer = value;
  if (ForcedCloseActive()) {
    const auto* fn = InputHandler().target<bool (*)(const QString&, const QString&, QString&)>();
    if (!fn || *fn != &DefaultInput) InputHandler()(caption, prompt, answer);
    return false;
  }
  if (!InputHandler()(caption, prompt, answer)) return false;
  value = answer;
  return true;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& def) {
  QString value = def;
  return InputQuery(caption, prompt, value) ? value : def;
}
