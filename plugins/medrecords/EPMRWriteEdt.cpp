/*
 * Asks for the date and time at which a record is closed. ExecEPMRWriteEdt() remembers the
 * record's end, sets it to now and shows the dialog; FormShow() fills the two edits, OK joins them
 * into the record's new end, and a reject puts the remembered end back. The record changes in
 * memory only, so storing it is left to the caller.
 */
#include "EPMRWriteEdt.h"
#include "EdtControls.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <memory>

#include "DTools2Err.h"
#include "UnEPMR.h"
#include "VarUtils.h"

TfrmEPMRWriteEdt::TfrmEPMRWriteEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmEPMRWriteEdt"));
  setWindowTitle(QStringLiteral("Закрытие ЭПМЗ"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  dtTmPckEPMRDtEnd = NewDateEdit(this);
  dtTmPckEPMRDtEnd->setObjectName(QStringLiteral("dtTmPckEPMRDtEnd"));
  dtTmPckEPMRTmEnd = new QTimeEdit(this);
  dtTmPckEPMRTmEnd->setObjectName(QStringLiteral("dtTmPckEPMRTmEnd"));
  dtTmPckEPMRTmEnd->setDisplayFormat(QStringLiteral("HH:mm"));
  form->addRow(QStringLiteral("Дата закрытия:"), dtTmPckEPMRDtEnd);
  form->addRow(QStringLiteral("Время закрытия:"), dtTmPckEPMRTmEnd);
  main->addLayout(form);
  auto* row = NewOkCancelRow(this, btnOk, btnCancel);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  row->addWidget(btnHelp);
  main->addLayout(row);
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(0, QStringLiteral("%s::/EPMR.htm#EPMRWriteEdt>main")); });
  resize(300, 110);
}

void TfrmEPMRWriteEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window; filling the edits again then would discard what the user has entered.
  if (!event->spontaneous()) FormShow();
}

void TfrmEPMRWriteEdt::FormShow() {
  setWindowTitle(QStringLiteral("Закрытие ЭПМЗ"));
  QDateTime at = QDateTime::currentDateTime();
  // The prior end wins because the opener has already overwritten the record's own with now.
  if (!VarIsClear(FPriorDtTmEnd)) at = FPriorDtTmEnd.toDateTime();
  else if (FEPMR && !VarIsClear(FEPMR->DtTmEnd)) at = FEPMR->DtTmEnd.toDateTime();
  dtTmPckEPMRDtEnd->setDate(at.date());
  // Seconds are dropped: 14:35:48 is shown, and on OK stored, as 14:35:00.
  dtTmPckEPMRTmEnd->setTime(QTime(at.time().hour(), at.time().minute()));
}

void TfrmEPMRWriteEdt::btnOkClick() {
  if (FEPMR) FEPMR->DtTmEnd = QDateTime(dtTmPckEPMRDtEnd->date(), dtTmPckEPMRTmEnd->time());
  SetModalResult(QDialog::Accepted);
}

void TfrmEPMRWriteEdt::btnCancelClick() {
  // The record keeps the end it had: a closed one stays closed.
  if (FEPMR) FEPMR->DtTmEnd = VarIsClear(FPriorDtTmEnd) ? VarNull() : FPriorDtTmEnd;
}

// The restore hangs on reject() and not on the button alone, because QDialog also brings Esc and
// the closing of the window here.
void TfrmEPMRWriteEdt::reject() {
  btnCancelClick();
  TFormBase::reject();
}

bool ExecEPMRWriteEdt(QWidget* owner, TEPMR* epmr) {
  const QVariant prior = epmr->DtTmEnd;
  epmr->DtTmEnd = QDateTime::currentDateTime();
  auto d = std::make_unique<TfrmEPMRWriteEdt>(owner);
  d->SetEPMR(epmr);
  d->SetPriorDtTmEnd(prior);
  return d->exec() == QDialog::Accepted;
}
