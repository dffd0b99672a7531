/*
 * Adds a check box above the inherited period that switches the period's controls on and off.
 * IsDateFilter is loaded on show and stored only after the base dialog has accepted OK.
 */
#include "RepPrm01.h"

#include "UframeDtBegDtEnd.h"

#include <QCheckBox>
#include <QLayout>

TfrmRepPrm01::TfrmRepPrm01(QWidget* owner) : TfrmRepPrm0(owner) {
  setObjectName("frmRepPrm01");
  chBxDateFilter = new QCheckBox(QStringLiteral("Включить фильтр по дате"), pnlData);
  chBxDateFilter->setObjectName("chBxDateFilter");
  chBxDateFilter->setFixedHeight(21);
  // The cast relies on pnlData having a box layout, since QLayout itself has no insertWidget;
  // index 0 puts the box above the period.
  static_cast<QBoxLayout*>(pnlData->layout())->insertWidget(0, chBxDateFilter);
  connect(chBxDateFilter, &QCheckBox::clicked, this, [this] { chBxDateFilterClick(); });
}

void TfrmRepPrm01::chBxDateFilterClick() {
  for (QWidget* w : frameDtBegDtEnd->findChildren<QWidget*>()) w->setEnabled(chBxDateFilter->isChecked());
}

void TfrmRepPrm01::FormShow() {
  TfrmRepPrm0::FormShow();
  resize(width(), 113);
  chBxDateFilter->setChecked(IsDateFilter);
  // setChecked does not emit clicked, so the handler is called by hand to bring the period's
  // controls in line with the box.
  chBxDateFilterClick();
}

void TfrmRepPrm01::btnOkClick() {
  TfrmRepPrm0::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  IsDateFilter = chBxDateFilter->isChecked();
}
