#include "DTools2Msg.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <cstdio>

namespace {

QString gAppTitle;

bool DefaultHandler(TMsgKind kind, const QString& title, const QString& text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    return false;
  }
  QWidget* parent = QApplication::activeWindow();
  switch (kind) {
    case TMsgKind::Error:
      QMessageBox::critical(parent, title, text);
      return true;
    case TMsgKind::Info:
      QMessageBox::information(parent, title, text);
      return true;
    case TMsgKind::YesNo:
      return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
             QMessageBox::Yes;
    case TMsgKind::OkCancel:
      return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel) ==
             QMessageBox::Ok;
  }
  return false;
}

TMsgHandler& Handler() {
  static TMsgHandler h = DefaultHandler;
  return h;
}

bool Show(TMsgKind kind, const QString& text) { return Handler()(kind, AppTitle(), text); }

bool DefaultInput(const QString& caption, const QString& prompt, QString& value) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  bool ok = false;
  const QString answer = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               QLineEdit::Normal, value, &ok);
  if (ok) value = answer;
  return ok;
}

TInputHandler& InputHandler() {
  static TInputHandler h = DefaultInput;
  return h;
}

}  // namespace

TMsgHandler SetMsgHandler(TMsgHandler handler) {
  TMsgHandler old = Handler();
  Handler() = handler ? std::move(handler) : TMsgHandler(DefaultHandler);
  return old;
}

QString AppTitle() {
  if (!gAppTitle.isEmpty()) return gAppTitle;
  return QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
}

void SetAppTitle(const QString& title) { gAppTitle = title; }

void ShowErrorMsg(const QString& text) { Show(TMsgKind::Error, text); }
void ShowInfoMsg(const QString& text) { Show(TMsgKind::Info, text); }
bool AskYesNo(const QString& text) { return Show(TMsgKind::YesNo, text); }
bool AskOkCancel(const QString& text) { return Show(TMsgKind::OkCancel, text); }

TInputHandler SetInputHandler(TInputHandler handler) {
  TInputHandler old = InputHandler();
  InputHandler() = handler ? std::move(handler) : TInputHandler(DefaultInput);
  return old;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
  QString answer = value;
  if (!InputHandler()(caption, prompt, answer)) return false;
  value = answer;
  return true;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& def) {
  QString value = def;
  return InputQuery(caption, prompt, value) ? value : def;
}
