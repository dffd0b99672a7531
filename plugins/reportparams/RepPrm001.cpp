/*
 * Lets the user set a report period, three display options and a close-after flag. The public
 * fields are the dialog's state: showEvent copies them into the widgets, and btnExecuteClick
 * copies the widgets back and accepts. A value must therefore be set before the window is shown,
 * and closing without executing leaves the fields as they were.
 */
#include "RepPrm001.h"

#include "RepPrmWnd.h"
#include "UframeDtBegDtEnd.h"

#include <QCheckBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// DtEnd is initialised from DtBeg, which works because DtBeg is declared first in the class; both
// start as today.
TfrmRepPrm001::TfrmRepPrm001(QWidget* owner) : TFormBase(owner), DtBeg(QDate::currentDate()), DtEnd(DtBeg) {
  setObjectName(QStringLiteral("frmRepPrm001"));
  setWindowTitle(QStringLiteral("Параметры отчета"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  frameDtBegDtEnd = new TframeDtBegDtEnd(this);
  chBxShowMedSpc = new QCheckBox(QStringLiteral("Показать специализацию"), this);
  chBxShowEmergency = new QCheckBox(QStringLiteral("Показать экстренную медицинскую помощь"), this);
  chBxShowDataActualOnly = new QCheckBox(QStringLiteral("Показать только актуальные записи"), this);
  chBxShowMedSpc->setObjectName(QStringLiteral("chBxShowMedSpc"));
  chBxShowEmergency->setObjectName(QStringLiteral("chBxShowEmergency"));
  chBxShowDataActualOnly->setObjectName(QStringLiteral("chBxShowDataActualOnly"));
  // The list type is spelled out because the pointers have different classes and no common type
  // would be deduced from the braces.
  for (QWidget* w : std::initializer_list<QWidget*>{frameDtBegDtEnd, chBxShowMedSpc, chBxShowEmergency,
                                                    chBxShowDataActualOnly})
    lay->addWidget(w);
  lay->addStretch();
  const TWndButtons b =
      MakeWndButtons(this, QStringLiteral("Выполнить"), QStringLiteral("Закрыть"), true, [this] { btnExecuteClick(); });
  lay->addWidget(b.Panel);
  chBxCloseAfterExecute = b.chBxCloseAfterExecute;
  btnExecute = b.btnOk;
  btnClose = b.btnCancel;
  btnHelp = b.btnHelp;
  resize(420, 200);
}

void TfrmRepPrm001::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring a minimised window;
  // reloading the fields then would discard edits in progress.
  if (event->spontaneous()) return;
  frameDtBegDtEnd->SetDtBeg(DtBeg);
  frameDtBegDtEnd->SetDtEnd(DtEnd);
  frameDtBegDtEnd->FrameEnter();
  chBxShowMedSpc->setChecked(IsShowMedSpc);
  chBxShowEmergency->setChecked(IsShowEmergency);
  chBxShowDataActualOnly->setChecked(IsShowDataActualOnly);
  chBxCloseAfterExecute->setChecked(CloseAfterExecute);
}

void TfrmRepPrm001::btnExecuteClick() {
  // FrameExit has to run before the frame's DtBeg and DtEnd are read, as the counterpart of
  // FrameEnter in showEvent.
  frameDtBegDtEnd->FrameExit();
  DtBeg = frameDtBegDtEnd->DtBeg;
  DtEnd = frameDtBegDtEnd->DtEnd;
  IsShowMedSpc = chBxShowMedSpc->isChecked();
  IsShowEmergency = chBxShowEmergency->isChecked();
  IsShowDataActualOnly = chBxShowDataActualOnly->isChecked();
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  SetModalResult(QDialog::Accepted);
}
