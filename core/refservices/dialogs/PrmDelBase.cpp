/*
 * Lays out the confirmation and keeps the check box, DelWithReplace and the replacement control in
 * step. A descendant registers its control through SetReplControl, normally in its constructor;
 * showEvent then applies the starting state, and each toggle passes through
 * chBxDelWithReplaceClick.
 */
#include "PrmDelBase.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmPrmDelBase::TfrmPrmDelBase(QWidget* owner, const QString& caption) : TFormBase(owner) {
  setWindowTitle(caption);
  // These flags leave a title bar without a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetPosition(TFormPosition::poScreenCenter);
  resize(300, 144);
  auto* layout = new QVBoxLayout(this);
  lblMsg = new QLabel(this);
  lblMsg->setAlignment(Qt::AlignCenter);
  lblMsg->setWordWrap(true);
  layout->addWidget(lblMsg, 1);
  chBxDelWithReplace = new QCheckBox(QStringLiteral("Удалить с заменой на код:"), this);
  FReplRow = new QHBoxLayout();
  FReplRow->addWidget(chBxDelWithReplace);
  layout->addLayout(FReplRow);
  pnlButtons = new QWidget(this);
  auto* buttons = new QHBoxLayout(pnlButtons);
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("OK"), pnlButtons);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), pnlButtons);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  buttons->addStretch(1);
  layout->addWidget(pnlButtons);
  connect(chBxDelWithReplace, &QCheckBox::toggled, this, &TfrmPrmDelBase::chBxDelWithReplaceClick);
  // The virtual call reaches the descendant, which decides whether to accept; Cancel rejects
  // without any check.
  connect(btnOk, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only stores and places the control; its enabled or visible state is set at show.
void TfrmPrmDelBase::SetReplControl(QWidget* control, bool hideWhenOff) {
  FReplControl = control;
  FHideWhenOff = hideWhenOff;
  FReplRow->addWidget(control, 1);
}

void TfrmPrmDelBase::chBxDelWithReplaceClick() {
  DelWithReplace = chBxDelWithReplace->isChecked();
  if (!FReplControl) return;
  FReplControl->setEnabled(DelWithReplace);
  if (FHideWhenOff) FReplControl->setVisible(DelWithReplace);
}

void TfrmPrmDelBase::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  lblMsg->setText(MessageText());
  chBxDelWithReplace->setChecked(DelWithReplace);
  // setChecked emits toggled only when the state changes, so an already matching box would leave
  // the control unadjusted without this direct call.
  chBxDelWithReplaceClick();
  btnOk->setFocus();
}
