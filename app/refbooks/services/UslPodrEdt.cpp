/*
 * Edits the link between a service and a department of an institution, with its period. The
 * institution is held in its own object, and its key limits the search for the department, so the
 * institution has to be settled first. A typed or picked code goes through the check of its row,
 * which fills the object and the name label. "Ok" repeats both checks in that order, then copies
 * the dates and saves. The link and the institution object have to be set before the dialog is
 * shown.
 */
#include "UslPodrEdt.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppScale.h"
#include "DMLookup.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "UnLPU.h"
#include "UnPodr.h"
#include "UnUslPodr.h"
#include "VarUtils.h"

TfrmUslPodrEdt::TfrmUslPodrEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmUslPodrEdt"));
  setWindowTitle(QStringLiteral("Подразделение ЛПУ"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  // The widgets are passed as references to pointers, so one helper creates both rows and sets the
  // dialog's own members.
  const auto codeRow = [this, form](const QString& caption, QLineEdit*& ed, QToolButton*& btn, QLabel*& name) {
    auto* row = new QHBoxLayout();
    ed = new QLineEdit(this);
    btn = new QToolButton(this);
    btn->setText(QStringLiteral("..."));
    row->addWidget(ed);
    row->addWidget(btn);
    form->addRow(caption, row);
    name = new QLabel(this);
    name->setWordWrap(true);
    name->setMinimumWidth(ScaleValue(360));
    form->addRow(QString(), name);
  };
  codeRow(QStringLiteral("Код ЛПУ:"), edLpuCd, spBtnLpuCd, lblLpuName);
  codeRow(QStringLiteral("Код подразделения:"), edPodrCd, spBtnPodrCd, lblPodrName);
  dtPckrDtBeg = NewDateEdit(this);
  form->addRow(QStringLiteral("Дата нач:"), dtPckrDtBeg);
  auto* endRow = new QHBoxLayout();
  chBxDtEnd = new QCheckBox(QStringLiteral("Дата кон:"), this);
  dtPckrDtEnd = NewDateEdit(this);
  // The minimum date doubles as the blank, since QDateEdit shows the special text in its place.
  // ShowEnd compares with it.
  dtPckrDtEnd->setMinimumDate(QDate(1900, 1, 1));
  dtPckrDtEnd->setSpecialValueText(QStringLiteral(" "));
  endRow->addWidget(chBxDtEnd);
  endRow->addWidget(dtPckrDtEnd, 1);
  form->addRow(endRow);
  layout->addLayout(form);
  layout->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, {}));
  btnOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
  connect(edLpuCd, &QLineEdit::editingFinished, this, [this] {
    // A code equal to the one the institution object holds needs no new lookup when the focus
    // leaves. The department edit compares in the same way with its joined code.
    if (isVisible() && edLpuCd->text().trimmed() != FLpu->LpuCd()) CheckLpuCd();
  });
  connect(edPodrCd, &QLineEdit::editingFinished, this, [this] {
    if (isVisible() && edPodrCd->text().trimmed() != FUslPodr->Podr()->PodrCdJoin()) CheckPodrCd();
  });
  connect(spBtnLpuCd, &QToolButton::clicked, this, [this] { RunClick([this] { LpuLookupClick(); }); });
  connect(spBtnPodrCd, &QToolButton::clicked, this, [this] { RunClick([this] { PodrLookupClick(); }); });
  connect(chBxDtEnd, &QCheckBox::toggled, this, [this](bool on) {
    // With no end date stored in the link, ticking offers the working date. It is set before
    // ShowEnd, which then finds a real date and doesn't turn to FEndDate. With a stored end date,
    // ShowEnd brings back the date kept at unticking.
    if (on && VarIsClear(FUslPodr->DtEnd())) dtPckrDtEnd->setDate(gPrivVar->DtWork);
    ShowEnd(on);
  });
  ShowEnd(false);
}

// Ticked, a blank picker gets the kept date, or the working date if none was kept; a picker with a
// real date is left alone. For example, unticking at 2020-05-01 stores that day in FEndDate and
// shows the blank.
void TfrmUslPodrEdt::ShowEnd(bool on) {
  // Unticked, the picker shows a blank (its special value at the minimum date).
  if (!on && dtPckrDtEnd->date() != dtPckrDtEnd->minimumDate()) FEndDate = dtPckrDtEnd->date();
  dtPckrDtEnd->setEnabled(on);
  if (on) {
    if (dtPckrDtEnd->date() == dtPckrDtEnd->minimumDate()) dtPckrDtEnd->setDate(FEndDate.isValid() ? FEndDate : gPrivVar->DtWork);
  } else {
    dtPckrDtEnd->setDate(dtPckrDtEnd->minimumDate());
  }
}

void TfrmUslPodrEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (FShown || !FUslPodr || !FLpu) return;
  FShown = true;
  // The loads follow the keys: the link leads to its department, and the department's LpuId to the
  // institution. A failed load is reported, and the dialog stays open with what the objects hold.
  if (FUslPodr->DataSetState() == dssEdit) {
    if (!FUslPodr->Load()) ShowErrorMsg(FUslPodr->LastError());
    TPodr* podr = FUslPodr->Podr();
    if (!podr->Load()) ShowErrorMsg(podr->LastError());
    edPodrCd->setText(podr->PodrCdJoin());
    lblPodrName->setText(podr->PodrNameJoin());
    FLpu->SetId(podr->LpuId());
    if (!FLpu->Load()) ShowErrorMsg(FLpu->LastError());
    edLpuCd->setText(FLpu->LpuCd());
    lblLpuName->setText(FLpu->LpuName());
  }
  dtPckrDtBeg->setDate(FUslPodr->DtBeg().isValid() ? FUslPodr->DtBeg() : gPrivVar->DtWork);
  const bool hasEnd = !VarIsClear(FUslPodr->DtEnd());
  dtPckrDtEnd->setDate(hasEnd ? FUslPodr->DtEnd().toDate() : gPrivVar->DtWork);
  // With signals blocked, the toggled handler stays out of the initial fill, and ShowEnd below
  // sets the picker once for both cases.
  chBxDtEnd->blockSignals(true);
  chBxDtEnd->setChecked(hasEnd);
  chBxDtEnd->blockSignals(false);
  ShowEnd(hasEnd);
}

bool TfrmUslPodrEdt::CheckLpuCd() {
  // The key is cleared so that a code not found can't pass for the institution found before.
  FLpu->SetId(-1);
  FLpu->SetLpuCd(edLpuCd->text().trimmed());
  if (!FLpu->FindByCd()) {
    lblLpuName->clear();
    edLpuCd->setFocus();
    ShowErrorMsg(FLpu->LastError());
    return false;
  }
  // The department object gets the new institution's key, but the department code is not looked up
  // again here. OkClick does that, so a code left from another institution is checked before
  // saving.
  FUslPodr->Podr()->SetLpuId(FLpu->Id());
  edLpuCd->setText(FLpu->LpuCd());
  lblLpuName->setText(FLpu->LpuName());
  return true;
}

bool TfrmUslPodrEdt::CheckPodrCd() {
  TPodr* podr = FUslPodr->Podr();
  podr->SetId(-1);
  // The key is set again before the search, because the joined code is looked up within the
  // institution now held by FLpu.
  podr->SetLpuId(FLpu->Id());
  podr->SetCdJoin(edPodrCd->text().trimmed());
  if (!podr->FindByCdJoin()) {
    lblPodrName->clear();
    edPodrCd->setFocus();
    ShowErrorMsg(podr->LastError());
    return false;
  }
  // The edit takes the code in the object's own form, so the comparison on leaving the edit finds
  // it unchanged.
  edPodrCd->setText(podr->PodrCdJoin());
  lblPodrName->setText(podr->PodrNameJoin());
  return true;
}

void TfrmUslPodrEdt::LpuLookupClick() {
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetLpuEnabledLookupQry(keyIdx, caption);
  if (!q) throw Exception(gDtMdLookup->LastErrMsg());
  QVariant value = edLpuCd->text().trimmed();
  // A lookup closed without a choice changes nothing. A choice is treated like a typed code and
  // goes through CheckLpuCd, so key, code and name are set in one place.
  if (!ShowLookupEh(q, value, caption, false, keyIdx)) return;
  edLpuCd->setText(VarToStr(value));
  CheckLpuCd();
}

void TfrmUslPodrEdt::PodrLookupClick() {
  Word keyIdx = 0;
  QString caption;
  // The list is asked for by the key of the current institution, so the institution should be
  // found before this button is used.
  TIBQuery* q = gDtMdLookup->GetPodrLookupQry(FLpu->Id(), keyIdx, caption);
  if (!q) throw Exception(gDtMdLookup->LastErrMsg());
  QVariant value = edPodrCd->text().trimmed();
  if (!ShowLookupEh(q, value, caption, false, keyIdx)) return;
  edPodrCd->setText(VarToStr(value));
  CheckPodrCd();
}

void TfrmUslPodrEdt::OkClick() {
  // The order matters: CheckPodrCd searches with the key CheckLpuCd has just set. If the
  // institution fails, the department isn't checked, so one error is shown and the focus stays on
  // the first wrong code.
  if (!CheckLpuCd() || !CheckPodrCd()) return;
  FUslPodr->SetDtBeg(dtPckrDtBeg->date());
  // An unticked box saves Null, whatever date the picker holds as its blank.
  FUslPodr->SetDtEnd(chBxDtEnd->isChecked() ? QVariant(dtPckrDtEnd->date()) : VarNull());
  // After a failed save the dialog stays open with the entered values, so "Ok" can be pressed
  // again.
  if (!FUslPodr->Save()) {
    ShowErrorMsg(FUslPodr->LastError());
    return;
  }
  SetModalResult(QDialog::Accepted);
}
