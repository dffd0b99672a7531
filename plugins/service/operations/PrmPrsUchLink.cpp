#include "PrmPrsUchLink.h"

#include "ConvText.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmPrmPrsUchLink* gfrmPrmPrsUchLink = nullptr;

namespace {
// The edit mask "!99/99/0000;1;_" of the system: digits with "." between.
const QString cDtMask = QStringLiteral("99.99.9999;_");

// The text as typed, its unfilled places as blanks ("  .  .    ").
QString MaskedText(const QLineEdit* e) { return e->displayText().replace(QLatin1Char('_'), QLatin1Char(' ')); }

QLineEdit* NewDateEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setInputMask(cDtMask);
  e->setFixedWidth(90);
  return e;
}
}  // namespace

TfrmPrmPrsUchLink::TfrmPrmPrsUchLink(QWidget* owner) : TFormBase(owner), DtBeg(Today()), DtEnd(Today()) {
  setObjectName("frmPrmPrsUchLink");
  setWindowTitle(QStringLiteral("Параметры"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  lblDtBeg = new QLabel(QStringLiteral("Дата постановки:"), this);
  lblDtBeg->setObjectName("lblDtBeg");
  mEdDtBeg = NewDateEdit(this, "mEdDtBeg");
  lblDtBeg->setBuddy(mEdDtBeg);
  lblDtRecBeg = new QLabel(this);
  lblDtRecBeg->setObjectName("lblDtRecBeg");
  grid->addWidget(lblDtBeg, 0, 0);
  grid->addWidget(mEdDtBeg, 0, 1);
  grid->addWidget(lblDtRecBeg, 0, 2);
  lblDtEnd = new QLabel(QStringLiteral("Дата снятия:"), this);
  lblDtEnd->setObjectName("lblDtEnd");
  mEdDtEnd = NewDateEdit(this, "mEdDtEnd");
  grid->addWidget(lblDtEnd, 1, 0);
  grid->addWidget(mEdDtEnd, 1, 1);
  lblCauseEnd = new QLabel(QStringLiteral("Причина снятия:"), this);
  lblCauseEnd->setObjectName("lblCauseEnd");
  cmbBxCauseEnd = new QComboBox(this);
  cmbBxCauseEnd->setObjectName("cmbBxCauseEnd");
  grid->addWidget(lblCauseEnd, 2, 0);
  grid->addWidget(cmbBxCauseEnd, 2, 1, 1, 2);
  lay->addLayout(grid);
  chBxUchLinkAddrReg = new QCheckBox(QStringLiteral("Привязка по месту регистрации"), this);
  chBxUchLinkAddrReg->setObjectName("chBxUchLinkAddrReg");
  lay->addWidget(chBxUchLinkAddrReg);
  lstBxUch = new QListWidget(this);
  lstBxUch->setObjectName("lstBxUch");
  lay->addWidget(lstBxUch);
  btnUchByAddr = new QPushButton(QStringLiteral("Определить по адресу"), this);
  btnUchByAddr->setObjectName("btnUchByAddr");
  lay->addWidget(btnUchByAddr);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName("btnCancel");
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  lay->addLayout(buttons);
  // The service's mode: a new link, its begin date and address kind only.
  for (QWidget* w : std::initializer_list<QWidget*>{lblDtEnd, mEdDtEnd, lblCauseEnd, cmbBxCauseEnd, lstBxUch, btnUchByAddr}) {
    w->hide();
    w->setEnabled(false);
  }
  connect(mEdDtBeg, &QLineEdit::editingFinished, this, [this] { RunClick([this] { mEdDtBegExit(); }); });
  connect(chBxUchLinkAddrReg, &QCheckBox::clicked, this, [this](bool on) { UchLinkAddrReg = on; });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  resize(300, 110);
}

void TfrmPrmPrsUchLink::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  mEdDtBeg->setText(DateToStr(DtBeg));
  mEdDtEnd->setText(DateToStr(DtEnd));
  chBxUchLinkAddrReg->setChecked(UchLinkAddrReg);
  lblDtRecBeg->clear();
}

void TfrmPrmPrsUchLink::mEdDtBegExit() {
  DtBeg = ConvDate(MaskedText(mEdDtBeg));
}

void TfrmPrmPrsUchLink::btnOkClick() {
  const QDate beg = ConvDate(MaskedText(mEdDtBeg));
  const QDate end = ConvDate(MaskedText(mEdDtEnd));
  DtBeg = beg;
  DtEnd = end;
  UchLinkAddrReg = chBxUchLinkAddrReg->isChecked();
  SetModalResult(QDialog::Accepted);
}
