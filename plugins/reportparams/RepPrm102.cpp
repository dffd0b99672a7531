/*
 * Places a check list in the base's spare area and lets TChLstPrm fill and read it. The base
 * stores the months first, so an empty choice raises with the months already updated.
 */
#include "RepPrm102.h"

#include "UframeChLstBox.h"

#include <QVBoxLayout>

TfrmRepPrm102::TfrmRepPrm102(QWidget* owner) : TfrmRepPrm100(owner) {
  setObjectName(QStringLiteral("frmRepPrm102"));
  frameChLstBox = new TframeChLstBox(this);
  frameChLstBox->setObjectName(QStringLiteral("frameChLstBox"));
  DataLay->addWidget(frameChLstBox);
  resize(420, 360);
}

void TfrmRepPrm102::FormShow() {
  TfrmRepPrm100::FormShow();
  Lst.Show(frameChLstBox);
}

void TfrmRepPrm102::btnExecuteClick() {
  TfrmRepPrm100::btnExecuteClick();
  if (ModalResult() != QDialog::Accepted) return;
  Lst.Read(frameChLstBox);  // a failure resets the modal result: the window stays open
}
