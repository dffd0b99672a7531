/*
 * Asks for a period and a cause of absence and hands them back through public members. Showing the
 * dialog copies DtBeg and DtEnd into the date editors; OK copies the editors and the cause text
 * back and then accepts, so Cancel never touches the members.
 */
#include "PrmInform.h"

#include "AppHandlers.h"
#include "EdtControls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrmInform* frmPrmInform = nullptr;

TfrmPrmInform::TfrmPrmInform(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPrmInform"));
  setWindowTitle(QStringLiteral("Параметры справки"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  cmbBxJob = new QComboBox(this);
  cmbBxJob->setObjectName(QStringLiteral("cmbBxJob"));
  cmbBxJob->setEnabled(false);
  cmbBxCauseAbsence = new QComboBox(this);
  cmbBxCauseAbsence->setObjectName(QStringLiteral("cmbBxCauseAbsence"));
  cmbBxCauseAbsence->addItems({QStringLiteral("по причине болезни"), QStringLiteral("по причине отпуска родителей"),
                               QStringLiteral("по причине не работал садик")});
  cmbBxCauseAbsence->setCurrentIndex(0);
  dtTmPckDtBeg = NewDateEdit(this, "dtTmPckDtBeg");
  dtTmPckDtEnd = NewDateEdit(this, "dtTmPckDtEnd");
  form->addRow(QStringLiteral("Куда:"), cmbBxJob);
  form->addRow(QStringLiteral("Причина отсутствия:"), cmbBxCauseAbsence);
  form->addRow(QStringLiteral("С:"), dtTmPckDtBeg);
  form->addRow(QStringLiteral("По:"), dtTmPckDtEnd);
  lay->addLayout(form);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  connect(btnOk, &QPushButton::clicked, this, [this] {
    // Exceptions are stopped inside the lambda because Qt does not support letting them escape
    // from a slot. accept() is the last step of btnOkClick, so an error before it cannot close the
    // dialog.
    try {
      btnOkClick();
    } catch (const std::exception& e) {
      AppHandleException(this, e);  // the dialog stays open
    }
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(360, 150);
}

void TfrmPrmInform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  dtTmPckDtBeg->setDate(DtBeg);
  dtTmPckDtEnd->setDate(DtEnd);
}

void TfrmPrmInform::btnOkClick() {
  DtBeg = dtTmPckDtBeg->date();
  DtEnd = dtTmPckDtEnd->date();
  // The caller receives the displayed text, not an index, so rewording an entry of the combo
  // changes the result.
  CauseAbsence = cmbBxCauseAbsence->currentText();
  accept();
}
