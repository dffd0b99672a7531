/*
 * Shows the caller's list line by line and turns the chosen row into a visit id. The rows keep the
 * order of the list, so a row number is also the index of the object that carries the id; the list
 * must therefore stay alive and unchanged until the dialog closes.
 */
#include "PrmSelVisMdId.h"

#include "AppType.h"
#include "DTools2Msg.h"
#include "EdtControls.h"
#include "StrList.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrmSelVisMdId::TfrmPrmSelVisMdId(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPrmSelVisMdId"));
  setWindowTitle(QStringLiteral("Список уже оказанных услуг с параметрами текущей записи на прием"));
  auto* lay = new QVBoxLayout(this);
  lstBxVisMd = new QListWidget(this);
  lstBxVisMd->setObjectName(QStringLiteral("lstBxVisMd"));
  lay->addWidget(lstBxVisMd, 1);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 260);
}

void TfrmPrmSelVisMdId::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  lstBxVisMd->clear();
  if (FItems)
    for (int i = 0; i < FItems->Count(); ++i) lstBxVisMd->addItem(FItems->Strings(i));
}

void TfrmPrmSelVisMdId::btnOkClick() {
  const int row = lstBxVisMd->currentRow();
  // Row -1 (nothing current), a missing list and an object of another type all yield null here and
  // end in the message below.
  const auto* rec = FItems && row >= 0 && row < FItems->Count() ? dynamic_cast<const TVisMdRec*>(FItems->Objects(row)) : nullptr;
  if (!lstBxVisMd->currentItem() || !lstBxVisMd->currentItem()->isSelected() || !rec) {
    ShowInfoMsg(QStringLiteral("Нет выбранных элементов!"));
    return;
  }
  VisMdId = rec->Id;
  accept();
}
