/*
 * Edits the code and name of one profession through the TProfess in FProfess. The first show with
 * a profession loads both edits, leaving an edit writes its text back, and OK writes both again
 * before saving. The dialog closes as accepted only after a successful save.
 */
#include "RefProfessEdt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "AppHandlers.h"
#include "AppScale.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "EdtButtons.h"
#include "UnModel.h"
#include "UnProfess.h"

TfrmRefProfessEdt::TfrmRefProfessEdt(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Профессия (редактирование)"));
  auto* form = new QFormLayout(this);
  edCd = new QLineEdit(this);
  edName = new QLineEdit(this);
  form->addRow(QStringLiteral("Код:"), edCd);
  form->addRow(QStringLiteral("Наименование:"), edName);
  QDialogButtonBox* buttons = EdtButtons(this, [this] { OkClick(); }, btnOk);
  form->addRow(buttons);
  connect(edCd, &QLineEdit::editingFinished, this, [this] { if (FProfess) FProfess->SetCd(edCd->text()); });
  connect(edName, &QLineEdit::editingFinished, this, [this] { if (FProfess) FProfess->SetName(edName->text()); });
}

void TfrmRefProfessEdt::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Without a profession FShown stays false, so a later show can still load the edits.
  if (FShown || !FProfess) return;
  FShown = true;
  ScaleForm(this, 0, {TFormPosition::poScreenCenter, true});
  try {
    // Only an inserted row gets a generated code, and it must be set before the edits are filled
    // below. A failure is reported and the dialog opens with the code already there.
    if (FProfess->DataSetState() == dssInsert) {
      QString cd;
      FProfess->GetNextCd(cd);
      FProfess->SetCd(cd);
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  edCd->setText(FProfess->Cd());
  edName->setText(FProfess->Name());
}

// Needs a non-null FProfess; OkClick checks that first.
void TfrmRefProfessEdt::StoreEdits() {
  FProfess->SetCd(edCd->text());
  FProfess->SetName(edName->text());
}

void TfrmRefProfessEdt::OkClick() {
  if (!FProfess) return;
  StoreEdits();
  // A refused save may leave the key of the row it collided with: a retry
  // must still write the row being edited.
  const int formerId = FProfess->Id();
  if (FProfess->Save()) return accept();
  FProfess->SetId(formerId);
  ShowExceptionMsg(this, nullptr, FProfess->LastError());
}
