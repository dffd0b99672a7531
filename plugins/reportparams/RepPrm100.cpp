/*
 * Edits a range of months and a close-after flag. Each month travels as a number through YrMnText
 * into its edit and through YrMnValue back. showEvent calls the virtual FormShow, where a
 * descendant fills its own controls after the base's.
 */
#include "RepPrm100.h"

#include "RepPrmWnd.h"
#include "UframeYearMonth.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TfrmRepPrm100::TfrmRepPrm100(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmRepPrm100"));
  setWindowTitle(QStringLiteral("Параметры отчета"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  const TYrMnEdit beg = NewYrMnEdit(this, QStringLiteral("mEdYrMnBeg"), QStringLiteral("UpDownBeg"));
  const TYrMnEdit end = NewYrMnEdit(this, QStringLiteral("mEdYrMnEnd"), QStringLiteral("UpDownEnd"));
  mEdYrMnBeg = beg.Edit;
  UpDownBegUp = beg.Up;
  UpDownBegDown = beg.Down;
  mEdYrMnEnd = end.Edit;
  UpDownEndUp = end.Up;
  UpDownEndDown = end.Down;
  form->addRow(QStringLiteral("Год.мес нач:"), YrMnRow(this, beg));
  form->addRow(QStringLiteral("Год.мес кон:"), YrMnRow(this, end));
  lay->addLayout(form);
  // This layout starts empty and takes the spare height between the months and the buttons, so a
  // descendant's widget grows with the window.
  DataLay = new QVBoxLayout;
  lay->addLayout(DataLay, 1);
  const TWndButtons b =
      MakeWndButtons(this, QStringLiteral("Выполнить"), QStringLiteral("Закрыть"), true, [this] { btnExecuteClick(); });
  lay->addWidget(b.Panel);
  chBxCloseAfterExecute = b.chBxCloseAfterExecute;
  btnExecute = b.btnOk;
  btnClose = b.btnCancel;
  btnHelp = b.btnHelp;
  resize(400, 150);
}

void TfrmRepPrm100::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Only a show made by the program refills the controls; a restored window keeps its edits.
  if (!event->spontaneous()) FormShow();
}

void TfrmRepPrm100::FormShow() {
  mEdYrMnBeg->setText(YrMnText(YrMnBeg));
  mEdYrMnEnd->setText(YrMnText(YrMnEnd));
  chBxCloseAfterExecute->setChecked(CloseAfterExecute);
}

void TfrmRepPrm100::btnExecuteClick() {
  // Both texts are converted before either field changes, so a failure in the second leaves
  // YrMnBeg as it was.
  const int yrMnBeg = YrMnValue(mEdYrMnBeg->text());
  const int yrMnEnd = YrMnValue(mEdYrMnEnd->text());
  YrMnBeg = yrMnBeg;
  YrMnEnd = yrMnEnd;
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  // Descendants test this result after calling the base, then add their own steps.
  SetModalResult(QDialog::Accepted);
}
