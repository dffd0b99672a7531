/*
 * Stacks a caption over a combo box whose popup passes through a replaceable hook before it opens.
 */
#include "UframeCmbBox.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QVBoxLayout>

#include "DTools2Win.h"

TDropDownComboBox::TDropDownComboBox(QWidget* parent) : QComboBox(parent) {
  OnDropDown = [this] { WidenDropDown(); };
}

void TDropDownComboBox::WidenDropDown() { view()->setMinimumWidth(ComboBoxMaxTextWidth(this) + 25); }

void TDropDownComboBox::showPopup() {
  // The hook comes first, because the popup takes its width from the view when it opens. An empty
  // OnDropDown leaves the width as it was.
  if (OnDropDown) OnDropDown();
  QComboBox::showPopup();
}

TframeCmbBox::TframeCmbBox(QWidget* parent) : QWidget(parent) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(4, 2, 4, 2);
  lay->setSpacing(2);
  lblHead = new QLabel(this);
  CmbBox = new TDropDownComboBox(this);
  CmbBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  lay->addWidget(lblHead);
  lay->addWidget(CmbBox);
  setFixedHeight(sizeHint().height());
}
