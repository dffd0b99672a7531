/*
 * Edits the link between a service and one operation: its code and its period of validity. The
 * caller supplies the link object and the date for code lookups before the show. A code, typed or
 * picked from the lookup, goes through the same check, which fills the link's operation and the
 * shown name. "Ok" repeats that check, then copies the dates and saves. An open end date is kept
 * as an unticked box with a blank picker and is saved as Null.
 */
#include "UslOperEdt.h"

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

#include "AppScale.h"
#include "DMLookup.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "UnOperation.h"
#include "UnUslOperation.h"
#include "VarUtils.h"

TfrmUslOperEdt::TfrmUslOperEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmUslOperEdt"));
  setWindowTitle(QStringLiteral("Медицинская услуга"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  auto* codeRow = new QHBoxLayout();
  edOperCd = new QLineEdit(this);
  edOperCd->setMaxLength(19);
  spBtnOperCd = new QToolButton(this);
  spBtnOperCd->setText(QStringLiteral("..."));
  spBtnOperCd->setToolTip(QStringLiteral("Код медицинской услуги"));
  codeRow->addWidget(edOperCd);
  codeRow->addWidget(spBtnOperCd);
  form->addRow(QStringLiteral("Код:"), codeRow);
  lblOperName = new QLabel(this);
  lblOperName->setWordWrap(true);
  lblOperName->setMinimumWidth(ScaleValue(360));
  form->addRow(QString(), lblOperName);
  dtPckrDtBeg = NewDateEdit(this);
  form->addRow(QStringLiteral("Дата нач:"), dtPckrDtBeg);
  auto* endRow = new QHBoxLayout();
  chBxDtEnd = new QCheckBox(this);
  dtPckrDtEnd = NewDateEdit(this);
  // QDateEdit shows its special text in place of the minimum date, so 1900-01-01 serves as the
  // blank. ShowEnd relies on this to tell a blank from a real date.
  dtPckrDtEnd->setMinimumDate(QDate(1900, 1, 1));
  dtPckrDtEnd->setSpecialValueText(QStringLiteral(" "));
  endRow->addWidget(chBxDtEnd);
  endRow->addWidget(dtPckrDtEnd, 1);
  form->addRow(QStringLiteral("Дата кон:"), endRow);
  layout->addLayout(form);
  layout->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, {}));
  btnOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
  connect(edOperCd, &QLineEdit::editingFinished, this, [this] {
    // editingFinished also fires when the focus just passes through. Comparing with the last code
    // found avoids a new lookup and a repeated error for an unchanged code.
    if (isVisible() && OperCdNormalize(edOperCd->text()) != FShownCd) CheckOperCd();
  });
  connect(spBtnOperCd, &QToolButton::clicked, this, [this] { RunClick([this] { LookupClick(); }); });
  connect(chBxDtEnd, &QCheckBox::toggled, this, [this](bool on) { ShowEnd(on); });
  ShowEnd(false);
}

// Switches the picker between a real date and the blank. Unticking keeps the date in FEndDate and
// ticking brings it back; with none kept, FOnDate is used. A repeated call with the same value
// changes nothing, because a blank is not kept and a real date is not replaced.
void TfrmUslOperEdt::ShowEnd(bool on) {
  // Unticked, the picker shows a blank (its special value at the minimum date).
  if (!on && dtPckrDtEnd->date() != dtPckrDtEnd->minimumDate()) FEndDate = dtPckrDtEnd->date();
  dtPckrDtEnd->setEnabled(on);
  if (on) {
    if (dtPckrDtEnd->date() == dtPckrDtEnd->minimumDate()) dtPckrDtEnd->setDate(FEndDate.isValid() ? FEndDate : FOnDate);
  } else {
    dtPckrDtEnd->setDate(dtPckrDtEnd->minimumDate());
  }
}

void TfrmUslOperEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (FShown || !FUslOper) return;
  FShown = true;
  // In insert state there is nothing to load, so the code and name stay empty and the first check
  // fills them.
  if (FUslOper->DataSetState() == dssEdit) {
    if (!FUslOper->Load()) ShowErrorMsg(FUslOper->LastError());
    // The name of the code, as it is on the dialog's date.
    if (FUslOper->Oper()->Name().isEmpty() && !FUslOper->Oper()->OperCd().isEmpty()) FUslOper->Oper()->FindByCdOnDate(FOnDate);
    FShownCd = FUslOper->Oper()->OperCd();
    FShownName = FUslOper->Oper()->Name();
    edOperCd->setText(FShownCd);
    lblOperName->setText(FShownName);
  }
  dtPckrDtBeg->setDate(FUslOper->DtBeg().isValid() ? FUslOper->DtBeg() : FOnDate);
  const bool hasEnd = !VarIsClear(FUslOper->DtEnd());
  // The date goes in before the tick, so ShowEnd(true) finds a real date and keeps it. Without an
  // end date FOnDate passes through the picker, ShowEnd(false) moves it to FEndDate, and a later
  // tick offers it.
  if (hasEnd) dtPckrDtEnd->setDate(FUslOper->DtEnd().toDate());
  else dtPckrDtEnd->setDate(FOnDate);
  chBxDtEnd->setChecked(hasEnd);
  // setChecked(false) on a box already unticked emits no toggled signal, so ShowEnd has to be
  // called directly.
  ShowEnd(hasEnd);
}

bool TfrmUslOperEdt::CheckOperCd() {
  TOper* oper = FUslOper->Oper();
  // The old key is dropped first, so a failed lookup can't leave the previous operation's key
  // behind the new code.
  oper->SetId(-1);
  oper->SetOperCd(OperCdNormalize(edOperCd->text()));
  if (!oper->FindByCdOnDate(FOnDate) || oper->Id() == -1) {
    lblOperName->clear();
    edOperCd->setFocus();
    ShowErrorMsg(oper->LastError().isEmpty() ? QStringLiteral("Не указан код медицинской услуги") : oper->LastError());
    return false;
  }
  FShownCd = oper->OperCd();
  FShownName = oper->Name();
  // The edit takes the code as the operation now holds it, which keeps it equal to FShownCd and
  // stops a second lookup when the focus leaves.
  edOperCd->setText(FShownCd);
  lblOperName->setText(FShownName);
  return true;
}

void TfrmUslOperEdt::LookupClick() {
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetOperLookupQry(-1, -1, -1, FOnDate, keyIdx, caption);
  if (!q) throw Exception(gDtMdLookup->LastErrMsg());
  // The value goes in as the typed code and comes back as the chosen one. Closing the lookup
  // without a choice leaves the edit and the operation as they were.
  QVariant value = OperCdNormalize(edOperCd->text());
  if (!ShowLookupEh(q, value, caption, false, keyIdx)) return;
  edOperCd->setText(VarToStr(value));
  CheckOperCd();
}

void TfrmUslOperEdt::OkClick() {
  // The code is checked even if unchanged, so Save isn't reached with an empty or unknown code,
  // and the operation is filled from the text now in the edit.
  if (!CheckOperCd()) return;
  FUslOper->SetDtBeg(dtPckrDtBeg->date());
  // The tick decides, not the picker's date, so the blank's 1900-01-01 isn't written as an end
  // date.
  FUslOper->SetDtEnd(chBxDtEnd->isChecked() ? QVariant(dtPckrDtEnd->date()) : VarNull());
  if (!FUslOper->Save()) {
    ShowErrorMsg(FUslOper->LastError());
    return;
  }
  SetModalResult(QDialog::Accepted);
}
