/*
 * Adds a heading and a single-choice list to the base parameter dialog. FormShow fills them from
 * HeadText and Items, so both must be set before showing, and a confirmed OK leaves the chosen row
 * in ItemIndex.
 */
#include "RepPrmListBox.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "StrList.h"

TfrmRepPrmListBox::TfrmRepPrmListBox(QWidget* owner) : TfrmRepPrmBase(owner) {
  setObjectName(QStringLiteral("frmRepPrmListBox"));
  pnlHead = new QWidget(pnlData);
  pnlHead->setObjectName(QStringLiteral("pnlHead"));
  auto* l = new QVBoxLayout(pnlHead);
  lblHead = new QLabel(pnlHead);
  lblHead->setObjectName(QStringLiteral("lblHead"));
  lstBx = new QListWidget(pnlHead);
  lstBx->setObjectName(QStringLiteral("lstBx"));
  l->addWidget(lblHead);
  l->addWidget(lstBx, 1);
  pnlData->layout()->addWidget(pnlHead);
  pnlHead->resize(pnlHead->width(), 240);
  pnlHead->setMinimumHeight(240);
  connect(lstBx, &QListWidget::itemDoubleClicked, btnOk, [this] { btnOk->click(); });
}

void TfrmRepPrmListBox::FormShow() {
  TfrmRepPrmBase::FormShow();
  lblHead->setText(HeadText);
  lstBx->clear();
  if (Items)
    for (int i = 0; i < Items->Count(); ++i) lstBx->addItem(Items->Strings(i));
  if (lstBx->count() > 0) lstBx->setCurrentRow(0);
}

void TfrmRepPrmListBox::btnOkClick() {
  TfrmRepPrmBase::btnOkClick();
  // When the base handler did not accept, ItemIndex keeps its former value, -1 at first. An empty
  // list gives -1 even on OK.
  if (ModalResult() != QDialog::Accepted) return;
  ItemIndex = lstBx->currentRow();
}
