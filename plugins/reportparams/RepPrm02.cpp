/*
 * Extends the period dialog with a combo box filled from the opener's list. FormShow rebuilds the
 * box and selects SelectedId; btnOkClick stores the new id once the base has accepted.
 */
#include "RepPrm02.h"

#include "AppProcList.h"
#include "StrList.h"
#include "UframeCmbBox.h"

#include <QLabel>
#include <QLayout>

TfrmRepPrm02::TfrmRepPrm02(QWidget* owner) : TfrmRepPrm0(owner) {
  setObjectName("frmRepPrm02");
  frameCmbBx = new TframeCmbBox(pnlData);
  frameCmbBx->setObjectName("frameCmbBx");
  frameCmbBx->setFixedHeight(45);
  frameCmbBx->setFocusPolicy(Qt::NoFocus);
  pnlData->layout()->addWidget(frameCmbBx);
}

void TfrmRepPrm02::FormShow() {
  TfrmRepPrm0::FormShow();
  frameCmbBx->lblHead->setText(QStringLiteral("%1:").arg(ValueName));
  QComboBox* box = frameCmbBx->CmbBox;
  // The box is refilled on each show, so old items must go first or they would appear twice. Items
  // may be null, which leaves the box empty.
  box->clear();
  if (Items)
    for (int i = 0; i < Items->Count(); ++i) CmbBxAddItem(box, Items->Strings(i), Items->Objects(i));
  // Selecting must come after filling, as the id is looked up among the items just added.
  SelectCmbBxItem(box, SelectedId);
}

void TfrmRepPrm02::btnOkClick() {
  TfrmRepPrm0::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  SelectedId = GetCmbBxItemId(frameCmbBx->CmbBox);
}
