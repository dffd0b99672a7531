/*
 * Extends the base dialog with two more check lists and a grouping box, each shown and read after
 * the base's own controls.
 */
#include "RepPrm0300.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLayout>

TfrmRepPrm0300::TfrmRepPrm0300(QWidget* owner) : TfrmRepPrm030(owner) {
  setObjectName("frmRepPrm0300");
  frameChLstBx2 = AddChLstFrame(pnlData, "frameChLstBx2");
  frameChLstBx3 = AddChLstFrame(pnlData, "frameChLstBx3");
  pnlDataAdd = new QWidget(pnlData);
  pnlDataAdd->setFixedHeight(25);
  auto* lay = new QHBoxLayout(pnlDataAdd);
  lay->setContentsMargins(6, 2, 6, 2);
  chBxUchInGroup = new QCheckBox(QStringLiteral("Группировать"), pnlDataAdd);
  chBxUchInGroup->setObjectName("chBxUchInGroup");
  lay->addWidget(chBxUchInGroup);
  pnlData->layout()->addWidget(pnlDataAdd);
}

void TfrmRepPrm0300::FormShow() {
  TfrmRepPrm030::FormShow();
  Lst2.Show(frameChLstBx2);
  Lst3.Show(frameChLstBx3);
  chBxUchInGroup->setChecked(IsUchInGroup);
}

void TfrmRepPrm0300::btnOkClick() {
  TfrmRepPrm030::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  // The lists are read one by one: if the third raises, Lst2.IdSet already holds the new choice
  // while Lst3.IdSet and IsUchInGroup are still the old ones.
  Lst2.Read(frameChLstBx2);
  Lst3.Read(frameChLstBx3);
  IsUchInGroup = chBxUchInGroup->isChecked();
}
