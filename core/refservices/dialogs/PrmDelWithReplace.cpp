#include "PrmDelWithReplace.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "DTools2Msg.h"

TfrmPrmDelWithReplace::TfrmPrmDelWithReplace(QWidget* owner, const QString& objCd, const QString& objDescr)
    : QDialog(owner), ObjCd(objCd), ObjDescr(objDescr) {
  setWindowTitle(QStringLiteral("Удаление"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(300, 144);
  auto* layout = new QVBoxLayout(this);
  lblMsg = new QLabel(this);
  lblMsg->setAlignment(Qt::AlignCenter);
  lblMsg->setWordWrap(true);
  layout->addWidget(lblMsg, 1);
  chBxDelWithReplace = new QCheckBox(QStringLiteral("Удалить с заменой на код:"), this);
  edObjCdReplace = new QLineEdit(this);
  auto* replaceRow = new QHBoxLayout();
  replaceRow->addWidget(chBxDelWithReplace);
  replaceRow->addWidget(edObjCdReplace, 1);
  layout->addLayout(replaceRow);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(chBxDelWithReplace, &QCheckBox::toggled, edObjCdReplace, &QWidget::setVisible);
  connect(btnOk, &QPushButton::clicked, this, &TfrmPrmDelWithReplace::OkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPrmDelWithReplace::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  lblMsg->setText(QStringLiteral("Удалить запись?%1%2").arg(QStringLiteral("\n"), ObjDescr));
  chBxDelWithReplace->setChecked(IsDelWithReplace);
  edObjCdReplace->setVisible(IsDelWithReplace);
  btnOk->setFocus();
}

void TfrmPrmDelWithReplace::OkClick() {
  IsDelWithReplace = chBxDelWithReplace->isChecked();
  ObjCdReplace = edObjCdReplace->text();
  if (IsDelWithReplace) {
    const QString replace = ObjCdReplace.trimmed();
    if (replace.isEmpty()) {
      ShowInfoMsg(QStringLiteral("Не указан код замены!"));
      return;
    }
    if (replace == ObjCd.trimmed()) {
      ShowInfoMsg(QStringLiteral("Код замены не может быть равен удаляемому коду!"));
      return;
    }
  }
  accept();
}
