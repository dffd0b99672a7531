/*
 * Copies a begin and an end date into the period frame at each show and takes them back on OK.
 */
#include "RepPrm0.h"

#include "UframeDtBegDtEnd.h"
#include "VarUtils.h"

#include <QLayout>

TfrmRepPrm0::TfrmRepPrm0(QWidget* owner) : TfrmRepPrmBase(owner), DtBeg(Today()), DtEnd(Today()) {
  setObjectName("frmRepPrm0");
  frameDtBegDtEnd = new TframeDtBegDtEnd(pnlData);
  frameDtBegDtEnd->setObjectName("frameDtBegDtEnd");
  // The base's FormShow adds up the children's heights, so the frame is pinned to its own height.
  frameDtBegDtEnd->setFixedHeight(frameDtBegDtEnd->height());
  frameDtBegDtEnd->setFocusPolicy(Qt::NoFocus);
  pnlData->layout()->addWidget(frameDtBegDtEnd);
}

void TfrmRepPrm0::FormShow() {
  TfrmRepPrmBase::FormShow();
  frameDtBegDtEnd->SetDtBeg(DtBeg);
  frameDtBegDtEnd->SetDtEnd(DtEnd);
  frameDtBegDtEnd->FrameEnter();
}

void TfrmRepPrm0::btnOkClick() {
  TfrmRepPrmBase::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  // FrameExit must precede the reads; if it throws, DtBeg and DtEnd keep their old values.
  frameDtBegDtEnd->FrameExit();
  DtBeg = frameDtBegDtEnd->DtBeg;
  DtEnd = frameDtBegDtEnd->DtEnd;
}
