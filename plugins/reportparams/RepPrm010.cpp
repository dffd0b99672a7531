/*
 * Collects a period, a diagnosis range, an age range and a sex for a patient list. The fields are
 * shown by showEvent and written back by btnOkClick, which parses what can fail before it assigns
 * anything. Cancelling leaves the fields as they were.
 */
#include "RepPrm010.h"

#include "RepPrmWnd.h"
#include "UframeDSBegDSEnd.h"
#include "UframeDtBegDtEnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmRepPrm010::TfrmRepPrm010(QWidget* owner) : TFormBase(owner), DtBeg(QDate::currentDate()), DtEnd(DtBeg) {
  setObjectName(QStringLiteral("frmRepPrm010"));
  setWindowTitle(QStringLiteral("Параметры отчета"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  frameDtBegDtEnd = new TframeDtBegDtEnd(this);
  frameDSBegDSEnd = new TframeDSBegDSEnd(this);
  for (QWidget* f : {static_cast<QWidget*>(frameDtBegDtEnd), static_cast<QWidget*>(frameDSBegDSEnd)}) {
    // The frames themselves take no focus, so tabbing goes to the controls inside them.
    f->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(f);
  }
  auto* form = new QFormLayout;
  edPrsAgeBeg = new QLineEdit(this);
  edPrsAgeBeg->setObjectName(QStringLiteral("edPrsAgeBeg"));
  edPrsAgeEnd = new QLineEdit(this);
  edPrsAgeEnd->setObjectName(QStringLiteral("edPrsAgeEnd"));
  edPrsSex = new QComboBox(this);
  edPrsSex->setObjectName(QStringLiteral("edPrsSex"));
  // The empty first item stands for no restriction by sex, and showEvent falls back to it at index
  // 0.
  edPrsSex->addItems({QString(), QStringLiteral("М"), QStringLiteral("Ж")});
  edPrsSex->setFixedWidth(50);
  form->addRow(QStringLiteral("Возраст нач:"), YearsRow(this, edPrsAgeBeg));
  form->addRow(QStringLiteral("Возраст кон:"), YearsRow(this, edPrsAgeEnd));
  form->addRow(QStringLiteral("Пол:"), edPrsSex);
  lay->addLayout(form);
  lay->addStretch();
  const TWndButtons b = MakeWndButtons(this, QStringLiteral("Ok"), QStringLiteral("Отмена"), true, [this] { btnOkClick(); });
  lay->addWidget(b.Panel);
  chBxCloseAfterExecute = b.chBxCloseAfterExecute;
  btnOk = b.btnOk;
  btnCancel = b.btnCancel;
  btnHelp = b.btnHelp;
  resize(420, 260);
}

void TfrmRepPrm010::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Only a show made by the program loads the fields; one caused by the window system must not
  // overwrite what the user has typed.
  if (event->spontaneous()) return;
  frameDtBegDtEnd->SetDtBeg(DtBeg);
  frameDtBegDtEnd->SetDtEnd(DtEnd);
  frameDtBegDtEnd->FrameEnter();
  frameDSBegDSEnd->SetDSBeg(DSBeg);
  frameDSBegDSEnd->SetDSEnd(DSEnd);
  edPrsAgeBeg->setText(QString::number(PrsAgeBeg));
  edPrsAgeEnd->setText(QString::number(PrsAgeEnd));
  // findText returns -1 for a text that is not in the list, and qMax turns that into the empty
  // item: "Ж" gives 2, while an unknown "X" gives -1 and then 0.
  edPrsSex->setCurrentIndex(qMax(0, edPrsSex->findText(PrsSex, Qt::MatchExactly)));
  chBxCloseAfterExecute->setChecked(CloseAfterExecute);
}

void TfrmRepPrm010::btnOkClick() {
  // Finishes the period frame's editing before its dates are read below; this dialog's own DtBeg
  // and DtEnd are still unchanged at this point.
  frameDtBegDtEnd->FrameExit();
  // Both ages are read before anything is kept: a failed one keeps nothing.
  const quint8 ageBeg = AgeFromText(edPrsAgeBeg->text());
  const quint8 ageEnd = AgeFromText(edPrsAgeEnd->text());
  DtBeg = frameDtBegDtEnd->DtBeg;
  DtEnd = frameDtBegDtEnd->DtEnd;
  DSBeg = frameDSBegDSEnd->DSBeg();
  DSEnd = frameDSBegDSEnd->DSEnd();
  PrsAgeBeg = ageBeg;
  PrsAgeEnd = ageEnd;
  // The empty item gives an empty string, the same value that showEvent maps back to index 0.
  PrsSex = edPrsSex->currentText();
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  SetModalResult(QDialog::Accepted);
}
