/*
 * Shows a single check box in the data panel, with the name panel hidden, and copies its state to
 * and from Checked.
 */
#include "UframeChBx.h"

#include <QCheckBox>
#include <QHBoxLayout>

TframeChBx::TframeChBx(QWidget* parent) : TframePrmBase(parent, 500, 30) {
  pnlPrmName->hide();
  chBx = new QCheckBox(pnlPrmData);
  chBx->setObjectName(QStringLiteral("chBx"));
  DataLay->addWidget(chBx, 1);
}

void TframeChBx::FrameEnter() {
  chBx->setChecked(Checked);
  chBx->setText(Caption);
}

void TframeChBx::FrameExit() { Checked = chBx->isChecked(); }
