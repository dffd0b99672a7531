/*
 * Shows the check's sum, kind and payment modes for confirmation and collects where a copy goes
 * and whether the tape is printed. The caller fills the values through setters before showing;
 * showEvent copies them into the controls, and btnOkClick reads the controls back, checks them and
 * stores the result for the getters. A thrown message or a refused question leaves btnOkClick
 * before accept(), so the dialog stays open.
 */
#include "PrmPrintCheck.h"

#include "DTools2Msg.h"
#include "EditExt.h"
#include "Exceptions.h"
#include "HelpViewer.h"
#include "RepFormat.h"
#include "UnGlbVar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

TfrmPrmPrintCheck::TfrmPrmPrintCheck(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmPrintCheck"));
  setWindowTitle(AppTitle());
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* copy = new QGroupBox(QStringLiteral("Копия чека"), this);
  auto* copyLay = new QHBoxLayout(copy);
  rbNone = new QRadioButton(QStringLiteral("Нет"), copy);
  rbEMail = new QRadioButton(QStringLiteral("E-mail"), copy);
  rbPhone = new QRadioButton(QStringLiteral("Телефон"), copy);
  rbNone->setObjectName(QStringLiteral("rbNone"));
  rbEMail->setObjectName(QStringLiteral("rbEMail"));
  rbPhone->setObjectName(QStringLiteral("rbPhone"));
  // The three buttons share the group box as parent, which makes them exclusive. The signal
  // clicked comes from the user only, not from setChecked, so code that sets a button must call
  // ShowCopyEdit itself.
  for (QRadioButton* b : {rbNone, rbEMail, rbPhone}) {
    copyLay->addWidget(b);
    connect(b, &QRadioButton::clicked, this, [this] { ShowCopyEdit(); });
  }
  lay->addWidget(copy);
  edEMail = new QLineEdit(this);
  edEMail->setObjectName(QStringLiteral("edEMail"));
  edPhone = new QLineEdit(this);
  edPhone->setObjectName(QStringLiteral("edPhone"));
  lay->addWidget(edEMail);
  lay->addWidget(edPhone);
  chBxPrintOnTape = new QCheckBox(QStringLiteral("Печать на чековой ленте"), this);
  chBxPrintOnTape->setObjectName(QStringLiteral("chBxPrintOnTape"));
  connect(chBxPrintOnTape, &QCheckBox::clicked, this, [this](bool on) { FPrintOnTape = on; });
  lay->addWidget(chBxPrintOnTape);
  lay->addWidget(new QLabel(QStringLiteral("Проверьте чек!"), this));
  auto* form = new QFormLayout();
  lblSm = new QLabel(this);
  lblSm->setObjectName(QStringLiteral("lblSm"));
  lblCheckTp = new QLabel(this);
  lblCheckTp->setObjectName(QStringLiteral("lblCheckTp"));
  lblPayMode = new QLabel(this);
  lblPayMode->setObjectName(QStringLiteral("lblPayMode"));
  form->addRow(QStringLiteral("Сумма:"), lblSm);
  form->addRow(QStringLiteral("Тип чека:"), lblCheckTp);
  form->addRow(QStringLiteral("Способ оплаты:"), lblPayMode);
  lay->addLayout(form);
  lay->addWidget(new QLabel(QStringLiteral("Все верно?"), this));
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) buttons->addWidget(b);
  lay->addLayout(buttons);
  // OK is not wired to accept(): btnOkClick alone decides whether the dialog closes.
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { HtmlHelp(QStringLiteral("%1::/CntrctPay.htm#CntrctPayPrint>main").arg(AppHelpFile()), 0, 0); });
}

// FCopyKind has no setter and is 0 until OK runs, so a first showing opens on "Нет"; a later
// showing of the same object returns to the kind chosen last.
void TfrmPrmPrintCheck::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  (FCopyKind == 1 ? rbEMail : FCopyKind == 2 ? rbPhone : rbNone)->setChecked(true);
  edEMail->setText(FEMail);
  // The mask is set before the text, so that the phone is laid out by it. An empty mask leaves the
  // field free, and btnOkClick tells the two cases apart by inputMask().
  edPhone->setInputMask(gGlbVar && gGlbVar->UsePhoneMask ? InputMaskOf(QStringLiteral("\\+\\7\\(000\\)000\\-00\\-00;0;_")) : QString());
  edPhone->setText(FPhone);
  ShowCopyEdit();
  lblSm->setText(RepFormatFloat(QStringLiteral("#.00"), FUslSm));
  // Kinds other than 1 and 2 leave the label blank.
  lblCheckTp->setText(FCheckTp == 1 ? QStringLiteral("Приход") : FCheckTp == 2 ? QStringLiteral("Возврат прихода") : QString());
  lblPayMode->setText(FPayModeText);
  // Set by hand together with the box, because setChecked does not emit clicked and the lambda
  // would not run.
  FPrintOnTape = true;
  chBxPrintOnTape->setChecked(true);
}

// With "Нет" both address fields are hidden, otherwise just the one of the chosen kind shows.
void TfrmPrmPrintCheck::ShowCopyEdit() {
  edEMail->setVisible(rbEMail->isChecked());
  edPhone->setVisible(rbPhone->isChecked());
}

// The copy kind is stored first, then both addresses are cleared, so at most the address of the
// chosen kind comes back. The text in the edits stays, and the user can correct it after a
// message.
void TfrmPrmPrintCheck::btnOkClick() {
  FCopyKind = rbEMail->isChecked() ? 1 : rbPhone->isChecked() ? 2 : 0;
  FEMail.clear();
  FPhone.clear();
  // Only the e-mail copy may go without the tape; with a phone copy or no copy the tape is
  // required.
  if (FCopyKind != 1 && !FPrintOnTape) throw Exception(QStringLiteral("Не указан признак печати на чековой ленте!"));
  if (FCopyKind == 1) {
    QString mail = edEMail->text().trimmed();
    // Spaces inside the address go too: "a b@c" becomes "ab@c". Beyond that only the presence of
    // '@' is checked.
    mail.remove(QLatin1Char(' '));
    if (mail.isEmpty()) throw Exception(QStringLiteral("Не указан адрес электронной почты!"));
    if (!mail.contains(QLatin1Char('@')))
      throw Exception(QStringLiteral("Для электронной почты отсутствует обязательный символ '@'!"));
    FEMail = mail;
  } else if (FCopyKind == 2) {
    QString phone = edPhone->text().trimmed();
    // With the mask only the typed digits count (the mask's "+7" and signs are not kept).
    if (!edPhone->inputMask().isEmpty()) {
      QString digits;
      for (const QChar c : phone)
        if (c.isDigit()) digits += c;
      // Drops the 7 that comes from the mask: "+7(123)456-78-90" gives the digits 71234567890,
      // then 1234567890. An unfilled mask leaves just "7", which becomes empty and is reported as
      // a missing number.
      phone = digits.mid(1);
    }
    if (phone.isEmpty()) throw Exception(QStringLiteral("Не указан номер телефона!"));
    // A number with "+7" must have 12 characters and is kept as typed; one without it must have 10
    // and gets the prefix, so 1234567890 is stored as +71234567890. Masked input takes the second
    // way, having lost its plus sign above.
    if (phone.contains(QStringLiteral("+7"))) {
      if (phone.size() != 12) throw Exception(QStringLiteral("Количество символов в номере телефона должно быть равно 12!"));
    } else {
      if (phone.size() != 10) throw Exception(QStringLiteral("Количество символов в номере телефона должно быть равно 10!"));
      phone = QStringLiteral("+7") + phone;
    }
    FPhone = phone;
  }
  // The sums are compared in whole hundredths, because doubles rarely hold them exactly: 0.1 + 0.2
  // and 0.3 both give 30 and count as equal. A difference is only a question; the answer "no"
  // returns to the dialog.
  if (std::lround(FUslSm * 100) != std::lround(FPaySm * 100) &&
      !AskYesNo(QStringLiteral("Сумма услуг: %1 отличается от суммы оплаты: %2!\rПробить чек все равно?")
                    .arg(FUslSm, 0, 'f', 2)
                    .arg(FPaySm, 0, 'f', 2)))
    return;
  accept();
}
