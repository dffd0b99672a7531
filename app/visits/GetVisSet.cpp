#include "GetVisSet.h"

#include "AppHandlers.h"
#include "EdtControls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmGetVisSet::TfrmGetVisSet(QWidget* owner) : TFormBase(owner) {
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  FBody = new QVBoxLayout();
  lay->addLayout(FBody, 1);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  btnOk->setDefault(true);
  btnOk->setToolTip(QStringLiteral("Записать"));
  btnCancel->setToolTip(QStringLiteral("Отмена выбора"));
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGetVisSet::LoadLists() {
  Clear();
  FLoaded = false;
  Load();
  FLoaded = true;
}

void TfrmGetVisSet::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  try {
    LoadLists();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    QTimer::singleShot(0, this, &QDialog::reject);
  }
}

void TfrmGetVisSet::hideEvent(QHideEvent* event) {
  Clear();
  TFormBase::hideEvent(event);
}

void TfrmGetVisSet::btnOkClick() {
  if (Save()) SetModalResult(QDialog::Accepted);
}
