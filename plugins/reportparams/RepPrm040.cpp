/*
 * Adds an age range to the base dialog and supplies the two frame helpers that TfrmRepPrm113 uses
 * as well. The setters update field and frame together; FormShow then calls FrameEnter, and an
 * accepted OK reads the ages back.
 */
#include "RepPrm040.h"

#include "UframeAgeBegAgeEnd.h"

#include <QLayout>

TframeAgeBegAgeEnd* AddAgeFrame(QWidget* pnlData) {
  auto* frame = new TframeAgeBegAgeEnd(pnlData);
  frame->setFocusPolicy(Qt::NoFocus);
  pnlData->layout()->addWidget(frame);
  return frame;
}

void ReadAgeFrame(TframeAgeBegAgeEnd* frame, quint8& ageBeg, quint8& ageEnd) {
  // FrameExit must come first, so that its check has run before the ages are copied.
  frame->FrameExit();
  ageBeg = frame->AgeBeg;
  ageEnd = frame->AgeEnd;
}

TfrmRepPrm040::TfrmRepPrm040(QWidget* owner) : TfrmRepPrm04(owner) {
  setObjectName("frmRepPrm040");
  frameAgeBegAgeEnd = AddAgeFrame(pnlData);
}

void TfrmRepPrm040::SetAgeBeg(quint8 value) {
  AgeBeg = value;
  frameAgeBegAgeEnd->SetAgeBeg(value);
}

void TfrmRepPrm040::SetAgeEnd(quint8 value) {
  AgeEnd = value;
  frameAgeBegAgeEnd->SetAgeEnd(value);
}

void TfrmRepPrm040::FormShow() {
  TfrmRepPrm04::FormShow();
  frameAgeBegAgeEnd->FrameEnter();
}

void TfrmRepPrm040::btnOkClick() {
  TfrmRepPrm04::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  ReadAgeFrame(frameAgeBegAgeEnd, AgeBeg, AgeEnd);
}
