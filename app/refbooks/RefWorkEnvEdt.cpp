/*
 * Builds a modal dialog that edits one work-environment node held in FWorkEnv. Showing the dialog
 * copies the node's values into the controls, and leaving a field writes its value back through
 * the matching Store method. OK stores all the fields again, then validates and posts the node,
 * and only success on both closes the dialog as accepted. FWorkEnv may be null, so the paths from
 * the controls to the node test it first; the Store methods and ShowValues themselves do not.
 */
#include "RefWorkEnvEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "AppScale.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "HelpViewer.h"
#include "UnWorkEnv.h"
#include "VarUtils.h"

namespace {
QDateEdit *DatePicker(QWidget *parent) {
  auto *d = NewDateEdit(parent);
  d->setDate(Today());
  return d;
}

// Calls back when the watched widget loses focus. It stands in for editingFinished, which
// QPlainTextEdit does not have.
class TFocusOut : public QObject {
public:
  TFocusOut(QObject *parent, std::function<void()> onLeave)
      : QObject(parent), FOnLeave(std::move(onLeave)) {}
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::FocusOut)
      FOnLeave();
    // Returning false lets the widget still process its own focus-out event.
    return false;
  }

private:
  std::function<void()> FOnLeave;
};
} // namespace

TfrmRefWorkEnvEdt::TfrmRefWorkEnvEdt(QWidget *owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmRefWorkEnvEdt"));
  setWindowTitle(QStringLiteral("Условия труда"));
  resize(560, 300);
  SetPosition(TFormPosition::poScreenCenter); // a modal dialog: centred, not
                                              // placed from the position file
  auto *layout = new QVBoxLayout(this);
  auto *form = new QFormLayout();
  edWrkEnvCd = new QLineEdit(this);
  edWrkEnvCd->setMaxLength(16);
  memWrkEnvName = new QPlainTextEdit(this);
  memWrkEnvName->setMinimumWidth(ScaleValue(420));
  memWrkEnvName->setFixedHeight(ScaleValue(90));
  edExtWrkEnvFreq = new QLineEdit(this);
  edExtWrkEnvFreq->setAlignment(Qt::AlignRight);
  edExtWrkEnvFreq->setMaxLength(4);
  edExtWrkEnvFreq->installEventFilter(this);
  dtpDtBeg = DatePicker(this);
  chBxDtEnd = new QCheckBox(this);
  dtpDtEnd = DatePicker(this);
  auto *end = new QHBoxLayout();
  end->addWidget(chBxDtEnd);
  end->addWidget(dtpDtEnd, 1);
  form->addRow(QStringLiteral("Код:"), edWrkEnvCd);
  form->addRow(QStringLiteral("Наименование:"), memWrkEnvName);
  form->addRow(QStringLiteral("Частота (мес):"), edExtWrkEnvFreq);
  form->addRow(QStringLiteral("Дата нач:"), dtpDtBeg);
  form->addRow(QStringLiteral("Дата кон:"), end);
  layout->addLayout(form);
  lblDataSetState = new QLabel(this);
  auto *buttons = new QHBoxLayout();
  buttons->addWidget(lblDataSetState);
  buttons->addStretch();
  buttons->addWidget(OkCancelHelpButtons(
      this, [this] { RunClick([this] { OkClick(); }); },
      [this] { AppHelpContext(HelpContext()); }));
  layout->addLayout(buttons);
  btnOk = findChild<QPushButton *>(QStringLiteral("btnOk"));
  btnCancel = findChild<QPushButton *>(QStringLiteral("btnCancel"));
  btnHelp = findChild<QPushButton *>(QStringLiteral("btnHelp"));

  // Wraps a Store method in a slot that tests FWorkEnv when the signal arrives, not when it is
  // connected, so a node set after construction is still seen.
  const auto guarded = [this](void (TfrmRefWorkEnvEdt::*store)()) {
    return [this, store] {
      if (FWorkEnv)
        (this->*store)();
    };
  };
  connect(edWrkEnvCd, &QLineEdit::editingFinished, this,
          guarded(&TfrmRefWorkEnvEdt::StoreCd));
  memWrkEnvName->installEventFilter(
      new TFocusOut(this, guarded(&TfrmRefWorkEnvEdt::StoreName)));
  connect(edExtWrkEnvFreq, &QLineEdit::editingFinished, this,
          guarded(&TfrmRefWorkEnvEdt::StoreFreq));
  for (QDateEdit *d : {dtpDtBeg, dtpDtEnd})
    connect(d, &QDateEdit::editingFinished, this,
            guarded(&TfrmRefWorkEnvEdt::StoreDates));
  // clicked fires on user action only, so the setChecked call in ShowValues does not write dates
  // back to the node.
  connect(chBxDtEnd, &QCheckBox::clicked, this,
          &TfrmRefWorkEnvEdt::DtEndCheckClick);
}

void TfrmRefWorkEnvEdt::showEvent(QShowEvent *event) {
  TFormBase::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window; refilling then would overwrite text not yet stored.
  if (!event->spontaneous() && FWorkEnv)
    ShowValues();
}

void TfrmRefWorkEnvEdt::ShowValues() {
  edWrkEnvCd->setText(FWorkEnv->Cd);
  memWrkEnvName->setPlainText(FWorkEnv->Name);
  edExtWrkEnvFreq->setText(QString::number(FWorkEnv->Freq));
  dtpDtBeg->setDate(FWorkEnv->DtBeg);
  const std::optional<QDate> dtEnd = VarToDate(FWorkEnv->DtEnd);
  chBxDtEnd->setChecked(dtEnd.has_value());
  SetDtEndShown(dtEnd.has_value(), dtEnd.value_or(Today()));
  static const char *const states[] = {"", "Просмотр", "Редактирование",
                                       "Новая запись"};
  // A state outside the table falls back to entry 0, the blank label: state 2 shows the third
  // text, state 7 shows nothing.
  lblDataSetState->setText(QString::fromUtf8(
      states[FWorkEnv->DataSetState < 4 ? FWorkEnv->DataSetState : 0]));
}

// An open period shows no date: the picker sits on its minimum date, whose text
// is blank.
void TfrmRefWorkEnvEdt::SetDtEndShown(bool shown, const QDate &date) {
  dtpDtEnd->setEnabled(shown);
  // Qt shows the special text only at the minimum date and treats an empty string as none, hence
  // the single space. Clearing it when shown lets a real minimum date appear as a date.
  dtpDtEnd->setSpecialValueText(shown ? QString() : QStringLiteral(" "));
  dtpDtEnd->setDate(shown ? date : dtpDtEnd->minimumDate());
}

void TfrmRefWorkEnvEdt::DtEndCheckClick() {
  SetDtEndShown(chBxDtEnd->isChecked(), Today());
  if (FWorkEnv)
    StoreDates();
}

// The frequency takes digits and Backspace only; any other character beeps.
bool TfrmRefWorkEnvEdt::eventFilter(QObject *watched, QEvent *event) {
  if (watched == edExtWrkEnvFreq && BeepOnNonDigitKey(event))
    return true;
  return TFormBase::eventFilter(watched, event);
}

void TfrmRefWorkEnvEdt::StoreCd() { FWorkEnv->SetCd(edWrkEnvCd->text()); }

void TfrmRefWorkEnvEdt::StoreName() {
  FWorkEnv->SetName(memWrkEnvName->toPlainText());
}

void TfrmRefWorkEnvEdt::StoreFreq() {
  // Empty or non-numeric text gives 0. The four-character limit keeps the value at 9999 or less,
  // which fits qint16.
  FWorkEnv->SetFreq(qint16(edExtWrkEnvFreq->text().trimmed().toInt()));
}

void TfrmRefWorkEnvEdt::StoreDates() {
  FWorkEnv->SetDtBeg(dtpDtBeg->date());
  // With the box unticked the picker holds its minimum date as a placeholder, so null is stored
  // instead of that date.
  FWorkEnv->SetDtEnd(chBxDtEnd->isChecked() ? QVariant(dtpDtEnd->date())
                                            : VarNull());
}

void TfrmRefWorkEnvEdt::OkClick() {
  if (!FWorkEnv)
    return;
  // Storing everything here avoids relying on the last edited field having lost focus before OK
  // ran.
  StoreCd();
  StoreName();
  StoreFreq();
  StoreDates();
  // Validate and Post show their own errors; the editor then stays open.
  if (FWorkEnv->Validate() && FWorkEnv->Post())
    SetModalResult(QDialog::Accepted);
}
