/*
 * Adds an age range to the single-date dialog. The setters store the ages in fields only, so
 * FormShow must hand them to the frame before it calls FrameEnter.
 */
#include "RepPrm113.h"

#include "RepPrm040.h"
#include "UframeAgeBegAgeEnd.h"

TfrmRepPrm113::TfrmRepPrm113(QWidget* owner) : TfrmRepPrm111(owner) {
  setObjectName("frmRepPrm113");
  frameAgeBegAgeEnd = AddAgeFrame(pnlData);
}

void TfrmRepPrm113::FormShow() {
  TfrmRepPrm111::FormShow();
  frameAgeBegAgeEnd->SetAgeBeg(AgeBeg);
  frameAgeBegAgeEnd->SetAgeEnd(AgeEnd);
  frameAgeBegAgeEnd->FrameEnter();
}

void TfrmRepPrm113::btnOkClick() {
  TfrmRepPrm111::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  ReadAgeFrame(frameAgeBegAgeEnd, AgeBeg, AgeEnd);
}
