/*
 * Edits a filter in a dialog: period, diagnosis range, doctor, job, social status and kind of
 * view. Each show refills the controls from FFilter, so edits that were cancelled are gone the
 * next time. OK checks the period and copies the controls back, while Cancel leaves the filter as
 * it was. The combo items live only while the dialog is visible, so their ids must be read before
 * it closes.
 */
#include "PrmObrLst.h"

#include "AppProcList.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UframeDSBegDSEnd.h"
#include "VarUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
QComboBox* NewCombo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setMinimumWidth(300);
  return c;
}
}  // namespace

TfrmPrmObrLst::TfrmPrmObrLst(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmObrLst"));
  setWindowTitle(QStringLiteral("Параметры"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  dtTmPckDtBeg = NewDateEdit(this);
  dtTmPckDtEnd = NewDateEdit(this);
  form->addRow(QStringLiteral("Дата нач:"), dtTmPckDtBeg);
  form->addRow(QStringLiteral("Дата кон:"), dtTmPckDtEnd);
  lay->addLayout(form);
  frameDSBegDSEnd = new TframeDSBegDSEnd(this);
  // Either code alone or none means no diagnosis condition here, so the
  // frame's check of a complete range on leaving it does not apply.
  QObject::disconnect(qApp, nullptr, frameDSBegDSEnd, nullptr);
  lay->addWidget(frameDSBegDSEnd);
  auto* combos = new QFormLayout();
  cmbBxDoctCd = NewCombo(this, "cmbBxDoctCd");
  cmbBxJob = NewCombo(this, "cmbBxJob");
  cmbBxScSt = NewCombo(this, "cmbBxScSt");
  lblScSt = new QLabel(QStringLiteral("Социальный статус:"), this);
  combos->addRow(QStringLiteral("Врач:"), cmbBxDoctCd);
  combos->addRow(QStringLiteral("Место работы отрасли:"), cmbBxJob);
  combos->addRow(lblScSt, cmbBxScSt);
  lay->addLayout(combos);
  auto* view = new QGroupBox(QStringLiteral("Вид"), this);
  auto* viewLay = new QVBoxLayout(view);
  rdBtnObr = new QRadioButton(QStringLiteral("Обращения"), view);
  rdBtnNotObr = new QRadioButton(QStringLiteral("Диагнозы не входящие в обращения"), view);
  viewLay->addWidget(rdBtnObr);
  viewLay->addWidget(rdBtnNotObr);
  lay->addWidget(view);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  lay->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPrmObrLst::~TfrmPrmObrLst() {
  // Done while the combos still exist, as Qt destroys child widgets only after this body.
  // FAppProcObj has no owner and is deleted by hand.
  FreeItems();
  delete FAppProcObj;
}

// Called before each refill, on hiding and on destruction, so it has to tolerate combos that are
// already empty.
void TfrmPrmObrLst::FreeItems() {
  for (QComboBox* c : {cmbBxDoctCd, cmbBxJob, cmbBxScSt}) CmbBxFreeObjects(c);
}

void TfrmPrmObrLst::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  // Both helpers are created together on the first show with a data module, so the later test of
  // FAppProcObj covers FQry as well.
  if (!FQry && DtMdObj) {
    FQry = new TDtMdQry(this, DtMdObj);
    FAppProcObj = new TAppProcObj(DtMdObj);
  }
  dtTmPckDtBeg->setDate(FFilter.DtBeg);
  dtTmPckDtEnd->setDate(FFilter.DtEnd);
  frameDSBegDSEnd->SetDSBeg(FFilter.DSUnCdBeg);
  frameDSBegDSEnd->SetDSEnd(FFilter.DSUnCdEnd);
  // Clears what an earlier show left, otherwise the refill would add the entries a second time.
  FreeItems();
  if (FAppProcObj) {
    TStringList doct;
    if (FAppProcObj->FillDoctLst(-1, QString(), Today(), QString(), true, doct))
      for (int i = 0; i < doct.Count(); ++i) CmbBxAddItem(cmbBxDoctCd, doct.Strings(i), doct.Objects(i));
    // The stored id is selected only after the items are in.
    SelectCmbBxItem(cmbBxDoctCd, FFilter.DoctId);
    // This fill and the next use the same query object, so they have to run one after the other.
    FillJobCmbBx(cmbBxJob, FQry->IBqryRead1(), FFilter.JobId, -1);
    FillScStCmbBx(cmbBxScSt, FQry->IBqryRead1(), FFilter.ScStId);
  }
  (FFilter.ViewKind == 1 ? rdBtnNotObr : rdBtnObr)->setChecked(true);
}

void TfrmPrmObrLst::hideEvent(QHideEvent* event) {
  TFormBase::hideEvent(event);
  FreeItems();
}

void TfrmPrmObrLst::btnOkClick() {
  // Equal dates pass, giving a period of one day. The check comes before the first assignment, so
  // a refused period leaves the whole filter unchanged.
  if (dtTmPckDtEnd->date() < dtTmPckDtBeg->date())
    throw Exception(QStringLiteral("Значение конечной даты должно быть больше или равно начальной"));
  FFilter.DtBeg = dtTmPckDtBeg->date();
  FFilter.DtEnd = dtTmPckDtEnd->date();
  FFilter.DSUnCdBeg = frameDSBegDSEnd->DSBeg();
  FFilter.DSUnCdEnd = frameDSBegDSEnd->DSEnd();
  FFilter.DoctId = GetCmbBxItemId(cmbBxDoctCd);
  FFilter.JobId = GetCmbBxItemId(cmbBxJob);
  FFilter.ScStId = GetCmbBxItemId(cmbBxScSt);
  FFilter.ViewKind = rdBtnNotObr->isChecked() ? 1 : 0;
  // Must stay last: closing hides the dialog, and hideEvent frees the items whose ids are read
  // above.
  SetModalResult(QDialog::Accepted);
}
