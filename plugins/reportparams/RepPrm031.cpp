/*
 * Adds a second check list to the base dialog, shown after the base's list and read only once the
 * base accepted OK.
 */
#include "RepPrm031.h"

TfrmRepPrm031::TfrmRepPrm031(QWidget* owner) : TfrmRepPrm03(owner) {
  setObjectName("frmRepPrm031");
  frameChLstBx2 = AddChLstFrame(pnlData, "frameChLstBx2");
}

void TfrmRepPrm031::FormShow() {
  TfrmRepPrm03::FormShow();
  Lst2.Show(frameChLstBx2);
}

void TfrmRepPrm031::btnOkClick() {
  TfrmRepPrm03::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  Lst2.Read(frameChLstBx2);
}
