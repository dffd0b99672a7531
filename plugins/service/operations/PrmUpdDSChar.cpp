/*
 * Adds one check box below the inherited parameters and carries its state through UpdExecute:
 * FormShow copies the field into the box, and btnOkClick copies the box back into the field.
 */
#include "PrmUpdDSChar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLayout>

TfrmPrmUpdDSChar* gfrmPrmUpdDSChar = nullptr;

TfrmPrmUpdDSChar::TfrmPrmUpdDSChar(QWidget* owner) : TfrmRepPrm0(owner) {
  setObjectName("frmPrmUpdDSChar");
  auto* pnl = new QWidget(pnlData);
  pnl->setObjectName("pnlUpdExecute");
  pnl->setFixedHeight(26);
  auto* lay = new QHBoxLayout(pnl);
  lay->setContentsMargins(8, 2, 8, 2);
  chBxUpdExecute = new QCheckBox(QStringLiteral("Выполнить подстановку"), pnl);
  chBxUpdExecute->setObjectName("chBxUpdExecute");
  lay->addWidget(chBxUpdExecute);
  lay->addStretch();
  pnlData->layout()->addWidget(pnl);
  setWindowTitle(QStringLiteral("Параметры"));
  UpdExecute = false;
}

void TfrmPrmUpdDSChar::FormShow() {
  TfrmRepPrm0::FormShow();
  chBxUpdExecute->setChecked(UpdExecute);
}

void TfrmPrmUpdDSChar::btnOkClick() {
  TfrmRepPrm0::btnOkClick();
  // The base handler decides whether the form is accepted; without acceptance UpdExecute keeps the
  // value it had.
  if (ModalResult() != QDialog::Accepted) return;
  UpdExecute = chBxUpdExecute->isChecked();
}
