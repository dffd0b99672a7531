#include "RepPrmTreeView.h"

#include "AppScale.h"
#include "UframeTreeView.h"

#include <QLabel>
#include <QLayout>

TfrmRepPrmTreeView::TfrmRepPrmTreeView(QWidget* owner) : TfrmRepPrmBase(owner) {
  setObjectName(QStringLiteral("frmRepPrmTreeView"));
  frameTreeView = new TframeTreeView(pnlData);
  frameTreeView->setObjectName(QStringLiteral("frameTreeView"));
  pnlData->layout()->addWidget(frameTreeView);
  resize(600, 371);
  setWindowTitle(QStringLiteral("Параметры"));
  ScaleForm(this, MainFormHeight());
}

void TfrmRepPrmTreeView::FormShow() {
  TfrmRepPrmBase::FormShow();
  frameTreeView->lblHead->setText(QStringLiteral("%1:").arg(ValueName));
  frameTreeView->setFocusPolicy(Qt::NoFocus);
}
