/*
 * Lets the user pick one string from a caller-owned list in a modal box. Showing the dialog
 * refills the combo from that list and places the current line by SelIndex, so the same member
 * carries the preset in and, after OK, the choice out.
 */
#include "PrmCmbBx.h"

#include "AppScale.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "StrList.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


TfrmPrmCmbBx::TfrmPrmCmbBx(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPrmCmbBx"));
  auto* lay = new QVBoxLayout(this);
  lblHeadCmbBx = new QLabel(this);
  lblHeadCmbBx->setObjectName(QStringLiteral("lblHeadCmbBx"));
  cmbBx = new QComboBox(this);
  cmbBx->setObjectName(QStringLiteral("cmbBx"));
  cmbBx->setEditable(false);
  ComboBoxWidenOnOpen(cmbBx, 25);
  lay->addWidget(lblHeadCmbBx);
  lay->addWidget(cmbBx);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  connect(btnOk, &QPushButton::clicked, this, [this] {
    SelIndex = cmbBx->currentIndex();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(360, 110);
}

void TfrmPrmCmbBx::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ScaleForm(this, 0);
  lblHeadCmbBx->setText(FHead);
  cmbBx->clear();
  if (FItems)
    for (int i = 0; i < FItems->Count(); ++i) cmbBx->addItem(FItems->Strings(i));
  // A preset past the end of the list becomes -1, which Qt shows as no selection: with 3 items, 2
  // is kept and 3 gives -1.
  cmbBx->setCurrentIndex(SelIndex < cmbBx->count() ? SelIndex : -1);
  cmbBx->setFocus();
}
