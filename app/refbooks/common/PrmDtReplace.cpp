/*
 * Asks for two dates, loading the pickers from DtInp and DtOut when shown and copying them back
 * only on OK, so a cancelled dialog leaves both fields as they were.
 */
#include "PrmDtReplace.h"

#include "EdtControls.h"
#include <QDateEdit>
#include <QFormLayout>
#include <QShowEvent>

TfrmPrmDtReplace::TfrmPrmDtReplace(QWidget* owner) : TfrmPrmBase(owner) {
  setObjectName(QStringLiteral("frmPrmDtReplace"));
  setWindowTitle(QStringLiteral("Замена даты"));
  DtInp = DtOut = QDate::currentDate();
  auto* form = new QFormLayout(pnlData);
  const auto picker = [this](const QString& hint) {
    auto* d = NewDateEdit(pnlData);
    d->setToolTip(hint);
    return d;
  };
  dtpDtInp = picker(QStringLiteral("Исходная дата"));
  dtpDtOut = picker(QStringLiteral("Выходная дата"));
  form->addRow(QStringLiteral("Исходная дата:"), dtpDtInp);
  form->addRow(QStringLiteral("Заменить на:"), dtpDtOut);
}

void TfrmPrmDtReplace::showEvent(QShowEvent* event) {
  TfrmPrmBase::showEvent(event);
  // The window system sends such events too, for example on restoring a minimised window;
  // reloading then would overwrite dates already picked.
  if (event->spontaneous()) return;
  dtpDtInp->setDate(DtInp);
  dtpDtOut->setDate(DtOut);
}

void TfrmPrmDtReplace::btnOkClick() {
  // Stored first, so both are current when the base class handles OK.
  DtInp = dtpDtInp->date();
  DtOut = dtpDtOut->date();
  TfrmPrmBase::btnOkClick();
}
