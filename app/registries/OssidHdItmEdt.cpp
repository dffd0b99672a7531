/*
 * Edits the two dates of the item that the data module holds in its query. Showing the dialog
 * copies the fields into the controls, and OkClick writes the dates back, has the module check
 * them and posts. Between a failed check and the next attempt the changed dates live only in the
 * data set's edit buffer, which reject() discards.
 */
#include "OssidHdItmEdt.h"

#include "DMReestr.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "IBQuery.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmOssidHdItmEdt::TfrmOssidHdItmEdt(QWidget* owner) : TFormBase(owner) {
  setWindowTitle(QStringLiteral("Вид расчета"));
  SetPosition(TFormPosition::poScreenCenter);
  lblOssidHd = new QLabel(this);
  lblOssidHd->setObjectName(QStringLiteral("lblOssidHd"));
  lblCalcTp = new QLabel(this);
  lblCalcTp->setObjectName(QStringLiteral("lblCalcTp"));
  dtEdDtBeg = NewDateEdit(this, "dtEdDtBeg");
  dtEdDtEnd = NewDateEdit(this, "dtEdDtEnd");
  lblState = new QLabel(QStringLiteral("Изменение"), this);
  lblState->setStyleSheet(QStringLiteral("color: green"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Отчетный период:"), lblOssidHd);
  form->addRow(QStringLiteral("Вид расчета:"), lblCalcTp);
  form->addRow(QStringLiteral("Дата нач:"), dtEdDtBeg);
  form->addRow(QStringLiteral("Дата кон:"), dtEdDtEnd);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(lblState);
  lay->addLayout(form);
  lay->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, {}));
  resize(360, 180);
}

void TfrmOssidHdItmEdt::SetDtMdReestr(TDtMdReestr* dm) { FDm = dm; }

// With no module or a closed query the controls keep their initial contents, since there are no
// fields to read.
void TfrmOssidHdItmEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FDm || !FDm->IBqryOssidHdItmEdt()->Active()) return;
  TDataSet* ds = FDm->IBqryOssidHdItmEdt();
  lblOssidHd->setText(ds->FieldByName(QStringLiteral("C_OSSIDHD_ID"))->AsString());
  lblCalcTp->setText(ds->FieldByName(QStringLiteral("C_CALCTP_DESCR"))->AsString());
  dtEdDtBeg->setDate(ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_BEG"))->AsDate());
  dtEdDtEnd->setDate(ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_END"))->AsDate());
}

// The module must have been handed over and its item query opened before this runs.
void TfrmOssidHdItmEdt::OkClick() {
  TDataSet* ds = FDm->IBqryOssidHdItmEdt();
  // After a failed check the item is still in dsEdit, so a second OK goes on with the same edit.
  if (ds->State() != dsEdit) ds->Edit();
  // The dates go into the item before the check, because the check takes no arguments and gets
  // them from the module.
  ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_BEG"))->SetValue(dtEdDtBeg->date());
  ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_END"))->SetValue(dtEdDtEnd->date());
  // The check shows its own message; the item stays in edit for a correction.
  if (!FDm->CheckOssidHdItmDates()) return;
  ds->Post();
  SetModalResult(QDialog::Accepted);
}

// Cancel is called only for a pending edit; it drops dates left by a failed check. A successful OK
// has already posted and does not pass here.
void TfrmOssidHdItmEdt::reject() {
  if (FDm && FDm->IBqryOssidHdItmEdt()->State() == dsEdit) FDm->IBqryOssidHdItmEdt()->Cancel();
  TFormBase::reject();
}
