/*
 * Shows a report parameter as a check box and a combo, copying stored values into the controls on
 * entry and back on exit.
 */
#include "UframeCmbBx.h"

#include "AppProcList.h"
#include "FrameFocus.h"
#include "StrList.h"
#include "UframeCmbBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QToolTip>

namespace {
// The colours of a chosen value: the info-tip background, green text.
void SetValueColours(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
  p.setColor(QPalette::Text, QColor(0, 128, 0));
  w->setPalette(p);
}
}  // namespace

TframeCmbBx::TframeCmbBx(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::TabFocus);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(4, 2, 4, 2);
  chkBx = new QCheckBox(this);
  chkBx->setObjectName(QStringLiteral("chkBx"));
  cmbBx = new TDropDownComboBox(this);
  cmbBx->setObjectName(QStringLiteral("cmbBx"));
  cmbBx->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The box starts clear, so toggled has not fired yet and the combo must be hidden by hand.
  cmbBx->setVisible(false);
  SetValueColours(cmbBx);
  lay->addWidget(chkBx);
  lay->addWidget(cmbBx, 1);
  connect(chkBx, &QCheckBox::toggled, cmbBx, &QWidget::setVisible);
  WatchFrameFocus(this, [this] { FrameEnter(); }, [this] { FrameExit(); });
}

void TframeCmbBx::Reset() {
  // Changes the stored values alone; the controls follow at the next FrameEnter.
  PrmId = -1;
  PrmName.clear();
  Items = nullptr;
  IsChecked = false;
}

void TframeCmbBx::FrameEnter() {
  // Clearing first keeps a second entry from doubling the items. With no list set, the combo keeps
  // what it holds.
  if (Items) {
    cmbBx->clear();
    for (int i = 0; i < Items->Count(); ++i) CmbBxAddItem(cmbBx, Items->Strings(i), Items->Objects(i));
  }
  chkBx->setChecked(IsChecked);
  chkBx->setText(PrmName + QLatin1Char(':'));
  SelectCmbBxItem(cmbBx, PrmId);
  // toggled fires only on a change of state, so visibility is set here as well.
  cmbBx->setVisible(chkBx->isChecked());
}

void TframeCmbBx::FrameExit() {
  IsChecked = chkBx->isChecked();
  PrmId = GetCmbBxItemId(cmbBx);
}
