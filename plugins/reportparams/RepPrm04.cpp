/*
 * Puts a diagnosis-range frame into the period dialog. The setters fill field and frame together,
 * so showing needs no extra step, and the codes are read back only after the base accepted OK.
 */
#include "RepPrm04.h"

#include "RepPrm030.h"
#include "UframeDSBegDSEnd.h"

TfrmRepPrm04::TfrmRepPrm04(QWidget* owner) : TfrmRepPrm0(owner) {
  setObjectName("frmRepPrm04");
  frameDSBegDSEnd = AddDSFrame(pnlData);
}

void TfrmRepPrm04::SetDatabase(TIBDatabase* value) { frameDSBegDSEnd->SetDatabase(value); }

void TfrmRepPrm04::SetDSBeg(const QString& value) {
  DSBeg = value;
  frameDSBegDSEnd->SetDSBeg(value);
}

void TfrmRepPrm04::SetDSEnd(const QString& value) {
  DSEnd = value;
  frameDSBegDSEnd->SetDSEnd(value);
}

void TfrmRepPrm04::btnOkClick() {
  TfrmRepPrm0::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  ReadDSFrame(frameDSBegDSEnd, DSBeg, DSEnd);
}
