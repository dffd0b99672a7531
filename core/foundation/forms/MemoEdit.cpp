/*
 * Builds a text-editing dialog and moves text between MemoText and the memo. MemoText fills the
 * memo when the dialog is shown and is written back by the OK button alone, so a cancelled edit
 * leaves it as it was. Loading, clearing and pasting touch only the memo.
 */
#include "MemoEdit.h"
#include "OutFileSet.h"

#include "ButtonExt.h"
#include "DMImage.h"
#include "DTools2Msg.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// The parent must already have its layout, because the button is placed through parent->layout().
TSpeedButtonExt* ToolButton(QWidget* parent, const QString& caption) {
  auto* b = new TSpeedButtonExt(parent);
  b->setText(caption);
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  parent->layout()->addWidget(b);
  return b;
}

}  // namespace

TfrmMemoEdit::TfrmMemoEdit(QWidget* owner) : TFormBase(owner) {
  setObjectName("frmMemoEdit");
  SetPosition(TFormPosition::poScreenCenter);
  setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(QFont(QString::fromLatin1("Tahoma")));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* tools = new QWidget(this);
  tools->setAutoFillBackground(true);
  QPalette pal = tools->palette();
  pal.setColor(QPalette::Window, QColor(0xD0, 0xD0, 0xD0));
  tools->setPalette(pal);
  auto* toolLay = new QHBoxLayout(tools);
  toolLay->setContentsMargins(4, 2, 4, 2);
  btnLoad = ToolButton(tools, QStringLiteral("Загрузить из файла"));
  btnClear = ToolButton(tools, QStringLiteral("Очистить"));
  btnPaste = ToolButton(tools, QStringLiteral("Вставить из буфера"));
  toolLay->addStretch();
  lay->addWidget(tools);
  auto* memoPanel = new QWidget(this);
  auto* memoLay = new QVBoxLayout(memoPanel);
  memoLay->setContentsMargins(4, 4, 4, 4);
  memEdit = new QPlainTextEdit(memoPanel);
  memEdit->setObjectName("memEdit");
  memEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoLay->addWidget(memEdit);
  lay->addWidget(memoPanel, 1);
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(4, 0, 4, 4);
  bottom->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  lay->addLayout(bottom);
  resize(584, 332);
  // OnCreate
  btnClear->setIcon(ImageIcon(QStringLiteral("FIELDCLEAR")));
  MakeDisabledGlyph(btnClear);

  // MemoText is stored before accept(), so whoever reacts to the acceptance already finds the new
  // text.
  connect(btnOk, &QPushButton::clicked, this, [this] {
    MemoText = memEdit->toPlainText();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnClear, &QToolButton::clicked, memEdit, &QPlainTextEdit::clear);
  // Pasting replaces the whole memo, not just the selection, and drops its undo history.
  connect(btnPaste, &QToolButton::clicked, this,
          [this] { memEdit->setPlainText(QGuiApplication::clipboard()->text()); });
  connect(btnLoad, &QToolButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QStringLiteral("TXT файл (*.txt);;Все файлы (*.*)"));
    // An empty name means the file choice was cancelled; the memo then keeps its text.
    if (!file.isEmpty()) LoadFromFile(file);
  });
  memEdit->setFocus();
}

void TfrmMemoEdit::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring a minimized window.
  // Refilling the memo then would throw away what the user has typed.
  if (!event->spontaneous()) memEdit->setPlainText(MemoText);
}

void TfrmMemoEdit::LoadFromFile(const QString& fileName) {
  // The memo is emptied before the file is opened, so a file that cannot be opened leaves it
  // empty.
  memEdit->clear();
  QFile f(fileName);
  if (!OpenToRead(f, TReadAs::Text)) {
    ShowErrorMsg(f.errorString());
    return;
  }
  QTextStream in(&f);
  // readLine strips the line end and appendPlainText starts a new paragraph, so "a\nb\n" gives the
  // two lines "a" and "b" without an empty one after them.
  while (!in.atEnd()) {
    const QString line = in.readLine();
    // The status is checked before the append, so the line whose reading failed does not reach the
    // memo.
    if (in.status() != QTextStream::Ok) {
      ShowErrorMsg(f.errorString());
      return;
    }
    memEdit->appendPlainText(line);
  }
}
