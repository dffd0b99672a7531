#include "PrmCmbBx.h"

#include "AppScale.h"
#include "EdtControls.h"
#include "StrList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A combo box whose drop-down is as wide as its widest item.
class TWideComboBox : public QComboBox {
public:
  using QComboBox::QComboBox;
  void showPopup() override {
    int width = 0;
    const QFontMetrics fm(font());
    for (int i = 0; i < count(); ++i) width = std::max(width, fm.horizontalAdvance(itemText(i)));
    view()->setMinimumWidth(width + 25);
    QComboBox::showPopup();
  }
};
}  // namespace

TfrmPrmCmbBx::TfrmPrmCmbBx(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPrmCmbBx"));
  auto* lay = new QVBoxLayout(this);
  lblHeadCmbBx = new QLabel(this);
  lblHeadCmbBx->setObjectName(QStringLiteral("lblHeadCmbBx"));
  cmbBx = new TWideComboBox(this);
  cmbBx->setObjectName(QStringLiteral("cmbBx"));
  cmbBx->setEditable(false);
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
  cmbBx->setCurrentIndex(SelIndex < cmbBx->count() ? SelIndex : -1);
  cmbBx->setFocus();
}
