/*
 * Builds the enterprise editor and moves values between its controls and the TJob in FJob. The
 * first show with a job fills a new code if needed and loads the controls. After that, leaving a
 * text or date control writes its group into the job through Guarded, which reports a refusal and
 * keeps the dialog open. OK writes everything once more, then saves, and accepts only if the save
 * succeeds. Cancelling does not restore the job, so the caller may get it back changed.
 */
#include "RefJobEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppScale.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "EdtButtons.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FormBase.h"
#include "MemoEdit.h"
#include "UnJob.h"
#include "VarUtils.h"

namespace {
// The limit holds for typed, pasted and program-set text alike: QLineEdit cuts whatever exceeds
// it.
QLineEdit *LimitedEdit(QWidget *parent, int limit) {
  auto *e = new QLineEdit(parent);
  e->setMaxLength(limit);
  return e;
}

// Returns the box that goes into the form row and hands the new button back through the reference,
// so the constructor can connect it later. The layout moves the edit under the box, whatever
// parent it was created with.
QWidget *WithButton(QWidget *parent, QLineEdit *edit, QToolButton *&button,
                    const QString &hint) {
  auto *box = new QWidget(parent);
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(edit, 1);
  button = new QToolButton(box);
  button->setText(QStringLiteral("..."));
  button->setToolTip(hint);
  row->addWidget(button);
  return box;
}

QDateEdit *DatePicker(QWidget *parent) {
  auto *d = NewDateEdit(parent);
  return d;
}

// An optional text: blank means none, anything else is kept as typed.
QVariant OptionalText(const QLineEdit *edit) {
  return edit->text().trimmed().isEmpty() ? VarNull() : QVariant(edit->text());
}
} // namespace

TfrmRefJobEdt::TfrmRefJobEdt(QWidget *owner) : QDialog(owner) {
  auto *form = new QFormLayout(this);
  edCd = LimitedEdit(this, 6);
  edCd->installEventFilter(this);
  edName = LimitedEdit(this, cNameLen);
  edAddr = LimitedEdit(this, cAddrLen);
  edBank = LimitedEdit(this, cBankLen);
  edCntrctTitle = LimitedEdit(this, cCntrctTitleLen);
  edCntrctTitle->setToolTip(QStringLiteral(
      "Реквизиты руководителя в заголовке договора с предприятием"));
  edChiefTitle = LimitedEdit(this, cChiefLen);
  edChiefDescr = LimitedEdit(this, cChiefLen);
  dtpDtBeg = DatePicker(this);
  chBxDtEnd = new QCheckBox(QStringLiteral("Дата кон:"), this);
  dtpDtEnd = DatePicker(this);
  chBxBudget = new QCheckBox(QStringLiteral("Бюджетная организация"), this);
  chBxBranch = new QCheckBox(QStringLiteral("Принадлежит отрасли"), this);

  form->addRow(QStringLiteral("Код:"), edCd);
  form->addRow(QStringLiteral("Наименование:"), edName);
  form->addRow(QStringLiteral("Адрес:"),
               WithButton(this, edAddr, btnAddr,
                          QStringLiteral("Вызов формы ввода адреса")));
  form->addRow(
      QStringLiteral("Банк:"),
      WithButton(this, edBank, btnBank,
                 QStringLiteral("Вызов формы ввода реквизитов банка")));
  form->addRow(QStringLiteral("В лице ..."), edCntrctTitle);
  form->addRow(QStringLiteral("Должность руководителя:"), edChiefTitle);
  form->addRow(QStringLiteral("ФИО руководителя:"), edChiefDescr);
  form->addRow(QStringLiteral("Дата нач:"), dtpDtBeg);
  form->addRow(chBxDtEnd, dtpDtEnd);
  form->addRow(chBxBudget);
  form->addRow(chBxBranch);
  QDialogButtonBox *buttons = EdtButtons(
      this, [this] { OkClick(); }, btnOk);
  form->addRow(buttons);

  connect(edCd, &QLineEdit::editingFinished, this,
          [this] { Guarded(&TfrmRefJobEdt::StoreCd); });
  // The six texts share one step: leaving any of them writes all six into the job.
  for (QLineEdit *e :
       {edName, edAddr, edBank, edCntrctTitle, edChiefTitle, edChiefDescr})
    connect(e, &QLineEdit::editingFinished, this,
            [this] { Guarded(&TfrmRefJobEdt::StoreTexts); });
  for (QDateEdit *d : {dtpDtBeg, dtpDtEnd})
    connect(d, &QDateEdit::editingFinished, this,
            [this] { Guarded(&TfrmRefJobEdt::StoreDates); });
  // The clicked signal comes from the user's click and not from setChecked, so loading the values
  // in ShowValues does not run DtEndCheckClick and write dates back.
  connect(chBxDtEnd, &QCheckBox::clicked, this,
          &TfrmRefJobEdt::DtEndCheckClick);
  connect(btnAddr, &QToolButton::clicked, this, &TfrmRefJobEdt::EditAddrText);
  connect(btnBank, &QToolButton::clicked, this, &TfrmRefJobEdt::EditBankText);
}

void TfrmRefJobEdt::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // FShown is set only once a job is present. A show without a job leaves the dialog uninitialised
  // and a later one can still load it, while a repeated show keeps what the user has typed.
  if (FShown || !FJob)
    return;
  FShown = true;
  resize(600, 371);
  ScaleForm(this, 0, {TFormPosition::poScreenCenter, true});
  setWindowTitle(FJob->Id() == -1
                     ? QStringLiteral("Предприятие (Новая запись)")
                     : QStringLiteral("Предприятие (Редактирование)"));
  try {
    // The new code goes into the job before ShowValues, which then displays it like any stored
    // code. If this fails, the error is reported and the dialog still opens with the code the job
    // has, to be typed by hand.
    if (FJob->DataSetState() == dssInsert) {
      QString cd;
      FJob->GetNextCd(FJob->ParentId(), cd);
      FJob->SetCd(cd);
    }
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
  ShowValues();
}

// Setting texts and dates from here does not emit editingFinished, so loading starts no store
// step. The optional texts are copied only when present; otherwise their edits stay as they are,
// blank on the first show.
void TfrmRefJobEdt::ShowValues() {
  edCd->setText(FJob->Cd());
  edName->setText(FJob->Name());
  if (!VarIsClear(FJob->Addr()))
    edAddr->setText(VarToStr(FJob->Addr()));
  if (!VarIsClear(FJob->Bank()))
    edBank->setText(VarToStr(FJob->Bank()));
  if (!VarIsClear(FJob->CntrctTitle()))
    edCntrctTitle->setText(VarToStr(FJob->CntrctTitle()));
  edChiefTitle->setText(FJob->ChiefTitle());
  edChiefDescr->setText(FJob->ChiefDescr());
  // A missing start date is written into the job at once, not just displayed, so the picker and
  // the job agree from the start.
  if (!FJob->DtBeg().isValid())
    FJob->SetDtBeg(Today());
  dtpDtBeg->setDate(FJob->DtBeg());
  const QDate dtWork = gPrivVar ? gPrivVar->DtWork : Today();
  const auto dtEnd = VarToDate(FJob->DtEnd());
  chBxDtEnd->setChecked(dtEnd.has_value());
  // Without an end date the working date is passed along, but SetDtEndShown ignores it while the
  // box is unchecked.
  SetDtEndShown(dtEnd.has_value(), dtEnd.value_or(dtWork));
  chBxBudget->setChecked(FJob->Budget());
  chBxBranch->setChecked(FJob->Branch());
}

// An unchecked end date shows no text: the picker sits on its minimum date,
// whose text is blank.
void TfrmRefJobEdt::SetDtEndShown(bool shown, const QDate &date) {
  dtpDtEnd->setEnabled(shown);
  // Qt shows the special text in place of the minimum date, and an empty string turns this off. It
  // must be off for a real date, or an end date equal to the minimum would look blank.
  dtpDtEnd->setSpecialValueText(shown ? QString() : QStringLiteral(" "));
  dtpDtEnd->setDate(shown ? date : dtpDtEnd->minimumDate());
}

bool TfrmRefJobEdt::eventFilter(QObject *watched, QEvent *event) {
  // Returning true swallows the key, so it never reaches the code edit.
  if (watched == edCd && BeepOnNonDigitKey(event))
    return true;
  return QDialog::eventFilter(watched, event);
}

// Runs one store step for a signal handler. The exception must be caught here because it may not
// travel through Qt's signal delivery. Without a job the steps would dereference null, so nothing
// runs.
void TfrmRefJobEdt::Guarded(void (TfrmRefJobEdt::*step)()) {
  if (!FJob)
    return;
  try {
    (this->*step)();
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
}

void TfrmRefJobEdt::StoreCd() {
  // The check comes before the write: a refused code leaves the job's former code in place, while
  // the edit keeps the wrong text for correction.
  if (!StrToInt64(edCd->text().trimmed()))
    throw EConvertError(
        QStringLiteral("Введенный код не является целым числом"));
  FJob->SetCd(edCd->text());
}

void TfrmRefJobEdt::StoreTexts() {
  FJob->SetName(edName->text());
  FJob->SetAddr(OptionalText(edAddr));
  FJob->SetBank(OptionalText(edBank));
  FJob->SetCntrctTitle(OptionalText(edCntrctTitle));
  FJob->SetChiefTitle(edChiefTitle->text());
  FJob->SetChiefDescr(edChiefDescr->text());
}

void TfrmRefJobEdt::StoreDates() {
  FJob->SetDtBeg(dtpDtBeg->date());
  // The check box decides, not the picker: when unchecked, the picker holds its minimum date,
  // which must not be stored as an end date.
  FJob->SetDtEnd(chBxDtEnd->isChecked() ? QVariant(dtpDtEnd->date())
                                        : VarNull());
}

// The code goes first because it is the step that can refuse the input here; its exception then
// stops the rest before any other field is written.
void TfrmRefJobEdt::StoreAll() {
  StoreCd();
  StoreTexts();
  StoreDates();
  // The two flags have no store step of their own and reach the job only here, on OK.
  FJob->SetBudget(chBxBudget->isChecked());
  FJob->SetBranch(chBxBranch->isChecked());
}

void TfrmRefJobEdt::DtEndCheckClick() {
  if (!FJob)
    return;
  const bool on = chBxDtEnd->isChecked();
  // Read before StoreDates changes it. Unchecking stores null, so checking the box again offers
  // the working date and not the end date that was there before.
  const auto dtEnd = VarToDate(FJob->DtEnd());
  const QDate dtWork = gPrivVar ? gPrivVar->DtWork : Today();
  // The picker must be set before the store step below, which reads its date.
  SetDtEndShown(on, dtEnd.value_or(dtWork));
  Guarded(&TfrmRefJobEdt::StoreDates);
}

// Cancelling the text dialog changes nothing. On OK the text is cut to the limit, so of 350
// characters for the address the first 320 remain. Since setText emits no editingFinished, the
// store step is called explicitly.
void TfrmRefJobEdt::EditMemo(QLineEdit *edit, const QString &caption,
                             int limit) {
  std::unique_ptr<TfrmMemoEdit> dlg(TFormBase::Create<TfrmMemoEdit>(this));
  dlg->setWindowTitle(caption);
  dlg->SetMemoText(edit->text());
  if (dlg->exec() != QDialog::Accepted)
    return;
  edit->setText(dlg->MemoText.left(limit));
  Guarded(&TfrmRefJobEdt::StoreTexts);
}

void TfrmRefJobEdt::EditAddrText() {
  EditMemo(edAddr, QStringLiteral("Адрес"), cAddrLen);
}
void TfrmRefJobEdt::EditBankText() {
  EditMemo(edBank, QStringLiteral("Реквизиты банка"), cBankLen);
}

void TfrmRefJobEdt::OkClick() {
  if (!FJob)
    return;
  // Guarded is not used here because it would swallow the refusal and let the save go on; this
  // path has to return before Save.
  try {
    StoreAll();
  } catch (const std::exception &e) {
    ShowExceptionMsg(this, &e, ExceptionMessage(e));
    return;
  }
  const int formerId =
      FJob->Id(); // kept for a retry, as in the profession editor
  if (FJob->Save())
    return accept();
  // The id goes back before the message, so the next press of OK works on the same row.
  FJob->SetId(formerId);
  ShowExceptionMsg(this, nullptr, FJob->LastError());
}
