#include "PrmOssidDMS.h"

#include "EdtControls.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrmOssidDMS::TfrmPrmOssidDMS(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmOssidDMS"));
  setWindowTitle(QStringLiteral("Параметры отчета"));
  resize(320, 150);
  auto* main = new QVBoxLayout(this);
  const auto list = [this, main](QLabel*& label, const QString& caption, QComboBox*& box, const char* name) {
    label = new QLabel(caption, this);
    box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->setEditable(false);
    main->addWidget(label);
    main->addWidget(box);
  };
  list(Label1, QStringLiteral("Вид отчета:"), cmbBxRepTp, "cmbBxRepTp");
  list(Label2, QStringLiteral("Вид кода услуги:"), cmbBxUslCdKind, "cmbBxUslCdKind");
  main->addStretch();
  main->addLayout(NewOkCancelRow(this, btnOk, btnCancel, QStringLiteral("Ok")));
  btnOk->setDefault(true);
  setTabOrder(cmbBxRepTp, cmbBxUslCdKind);
  connect(btnOk, &QPushButton::clicked, this, &TfrmPrmOssidDMS::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPrmOssidDMS::AddRepTp(const QString& text, int code) { cmbBxRepTp->addItem(text, code); }
void TfrmPrmOssidDMS::AddUslCdKind(const QString& text, int code) { cmbBxUslCdKind->addItem(text, code); }

void TfrmPrmOssidDMS::showEvent(QShowEvent* e) {
  TFormBase::showEvent(e);
  if (cmbBxRepTp->count() > 0) cmbBxRepTp->setCurrentIndex(0);
  if (cmbBxUslCdKind->count() > 0) cmbBxUslCdKind->setCurrentIndex(0);
}

void TfrmPrmOssidDMS::btnOkClick() {
  FRepTp = cmbBxRepTp->currentData();
  FUslCdKind = cmbBxUslCdKind->currentData();
  accept();
}
