/*
 * Edits one dated record through a model object that the caller sets before showing the dialog.
 * The shared base class handles the dates, the buttons and the write transaction, while the two
 * derived dialogs add their own editors and supply OkClick. Showing the form copies the model into
 * the editors; Ok copies them back, posts, and closes the dialog only when the post went through.
 */
#include "MedPrepPriceEdt.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "ConvText.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBTransaction.h"
#include "UnMedPrepPrice.h"
#include "UnMedPrepSch.h"
#include "VarUtils.h"
#include "WriteScope.h"

// Creates the widgets but places none of them: a derived constructor first installs its layout and
// then calls AddDateRows.
TfrmMedPrepDatedEdt::TfrmMedPrepDatedEdt(QWidget* owner) : TFormBase(owner) {
  SetPosition(TFormPosition::poScreenCenter);
  dtpDtBeg = NewDateEdit(this);
  chBxDtEnd = new QCheckBox(QStringLiteral("Дата кон:"), this);
  dtpDtEnd = NewDateEdit(this);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  connect(btnOk, &QPushButton::clicked, this, [this] {
    try {
      // The call is virtual and made at click time, so the derived dialog's version runs. What it
      // throws outside PostInTrans is reported here.
      OkClick();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(chBxDtEnd, &QCheckBox::toggled, this, [this](bool on) {
    // An empty display format means that the end was switched off, so ticking the box starts from
    // the working date. A picker already showing a date keeps it.
    if (on && dtpDtEnd->displayFormat().isEmpty()) dtpDtEnd->setDate(gPrivVar->DtWork);
    SetEndEnabled(on);
  });
}

void TfrmMedPrepDatedEdt::AddDateRows(QFormLayout* form) {
  form->addRow(QStringLiteral("Дата нач:"), dtpDtBeg);
  form->addRow(chBxDtEnd, dtpDtEnd);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  // The cast is unchecked: the form must already have a QVBoxLayout as its own layout when this
  // runs.
  static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
}

void TfrmMedPrepDatedEdt::SetEndEnabled(bool on) {
  dtpDtEnd->setEnabled(on);
  // Without an end the picker shows nothing but keeps the working date.
  dtpDtEnd->setDisplayFormat(on ? QStringLiteral("dd.MM.yyyy") : QString());
}

void TfrmMedPrepDatedEdt::ShowDates(const QDate& beg, const QVariant& end) {
  dtpDtBeg->setDate(beg);
  const bool hasEnd = !VarIsClear(end);
  dtpDtEnd->setDate(hasEnd ? end.toDate() : gPrivVar->DtWork);
  chBxDtEnd->setChecked(hasEnd);
  // Called directly because toggled fires only on a change: with the box already unticked and no
  // end date, setChecked(false) emits nothing and the picker would stay enabled.
  SetEndEnabled(hasEnd);
}

// The check box decides, not the picker, which holds a date even while the end is off.
QVariant TfrmMedPrepDatedEdt::DtEndValue() const { return chBxDtEnd->isChecked() ? QVariant(dtpDtEnd->date()) : VarNull(); }

// Both refusals are thrown, so they leave the scope before Commit and share one message path.
// Duplicate is asked after Post has succeeded, as a true result alone does not mean that a new row
// was written.
bool TfrmMedPrepDatedEdt::PostInTrans(TObjModel* model, const QString& duplicateText) {
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  try {
    TWriteScope scope(tr);
    if (!model->Post(nullptr)) throw Exception(model->LastError());
    // A row already there is refused: nothing is written and the dialog stays.
    if (model->Duplicate()) throw Exception(duplicateText);
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось сохранить запись"), e);
    return false;
  }
}

TfrmMedPrepPriceEdt::TfrmMedPrepPriceEdt(QWidget* owner) : TfrmMedPrepDatedEdt(owner) {
  setObjectName(QStringLiteral("frmMedPrepPriceEdt"));
  setWindowTitle(QStringLiteral("Стоимость лекарственного препарата"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  edPrice = new QLineEdit(this);
  form->addRow(QStringLiteral("Цена:"), edPrice);
  layout->addLayout(form);
  AddDateRows(form);
}

void TfrmMedPrepPriceEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous() || !FPrice) return;
  // Two decimals with a point whatever the locale: 1234.5 is shown as 1234.50.
  edPrice->setText(QString::number(FPrice->Price(), 'f', 2));
  ShowDates(FPrice->DtBeg(), FPrice->DtEnd());
}

void TfrmMedPrepPriceEdt::OkClick() {
  if (!FPrice) return;
  // A decimal comma is accepted: "12,50" reaches ConvFloat as "12.50". The setters run before the
  // post, so a refusal does not restore the earlier values here.
  FPrice->SetPrice(ConvFloat(edPrice->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'))));
  FPrice->SetDtBeg(dtpDtBeg->date());
  FPrice->SetDtEnd(DtEndValue());
  if (PostInTrans(FPrice, QStringLiteral("Стоимость препарата с датой начала %1 уже существует")
                              .arg(FPrice->DtBeg().toString(QStringLiteral("dd.MM.yyyy")))))
    accept();
}

TfrmMedPrepSchEdt::TfrmMedPrepSchEdt(QWidget* owner) : TfrmMedPrepDatedEdt(owner) {
  setObjectName(QStringLiteral("frmMedPrepSchEdt"));
  setWindowTitle(QStringLiteral("Схема применения лекарственного препарата"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  edMdThrSchCd = new QLineEdit(this);
  edCdExt = new QLineEdit(this);
  form->addRow(QStringLiteral("Код схемы:"), edMdThrSchCd);
  form->addRow(QStringLiteral("Код схемы расширенный:"), edCdExt);
  layout->addLayout(form);
  AddDateRows(form);
}

void TfrmMedPrepSchEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous() || !FSch) return;
  edMdThrSchCd->setText(FSch->MdThrSchCd());
  edCdExt->setText(FSch->CdExt());
  ShowDates(FSch->DtBeg(), FSch->DtEnd());
}

void TfrmMedPrepSchEdt::OkClick() {
  if (!FSch) return;
  FSch->SetMdThrSchCd(edMdThrSchCd->text().trimmed());
  FSch->SetCdExt(edCdExt->text().trimmed());
  FSch->SetDtBeg(dtpDtBeg->date());
  FSch->SetDtEnd(DtEndValue());
  // Tested on the trimmed value and before any transaction begins, so a code of spaces alone is
  // refused too. The extended code may be left empty.
  if (FSch->MdThrSchCd().isEmpty()) return ShowErrorMsg(QStringLiteral("Не указано значение поля: 'Код схемы'!"));
  if (PostInTrans(FSch, QStringLiteral("Схема применения %1 с датой начала %2 уже существует")
                            .arg(FSch->MdThrSchCd(), FSch->DtBeg().toString(QStringLiteral("dd.MM.yyyy")))))
    accept();
}
