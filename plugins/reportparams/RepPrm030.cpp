/*
 * Adds a diagnosis-range frame to the check-list dialog. The setters write each code to the field
 * and the frame at once, so no FormShow step is needed here; an accepted OK copies the frame's
 * codes back.
 */
#include "RepPrm030.h"

#include "UframeDSBegDSEnd.h"

#include <QLayout>

TframeDSBegDSEnd* AddDSFrame(QWidget* pnlData) {
  auto* frame = new TframeDSBegDSEnd(pnlData);
  frame->setFocusPolicy(Qt::NoFocus);
  pnlData->layout()->addWidget(frame);
  return frame;
}

// The range was checked when the focus left the frame; OK takes the edits' texts.
void ReadDSFrame(TframeDSBegDSEnd* frame, QString& dsBeg, QString& dsEnd) {
  dsBeg = frame->DSBeg();
  dsEnd = frame->DSEnd();
}

TfrmRepPrm030::TfrmRepPrm030(QWidget* owner) : TfrmRepPrm03(owner) {
  setObjectName("frmRepPrm030");
  frameDSBegDSEnd = AddDSFrame(pnlData);
}

void TfrmRepPrm030::SetDSBeg(const QString& value) {
  DSBeg = value;
  frameDSBegDSEnd->SetDSBeg(value);
}

void TfrmRepPrm030::SetDSEnd(const QString& value) {
  DSEnd = value;
  frameDSBegDSEnd->SetDSEnd(value);
}

void TfrmRepPrm030::btnOkClick() {
  TfrmRepPrm03::btnOkClick();
  // Without the base's acceptance DSBeg and DSEnd keep their former values.
  if (ModalResult() != QDialog::Accepted) return;
  ReadDSFrame(frameDSBegDSEnd, DSBeg, DSEnd);
}
