/*
 * Asks for a range of months, a payment kind, a department and an age range. Both lists are loaded
 * from the database on each show, and their items carry objects that the window must free itself,
 * so freeing is done before a refill, on hide and in the destructor. btnExecuteClick reads the
 * selected ids while those objects still exist and then accepts the dialog.
 */
#include "RepPrm020Tmp.h"

#include "AppProcList.h"
#include "AppProcObj.h"
#include "DMQry.h"
#include "RepPrmWnd.h"
#include "StrList.h"
#include "UframeCmbBox.h"
#include "UframeYearMonth.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

// The same dtMdObj is handed to both helpers, which this window owns through unique_ptr; dtMdObj
// itself is only kept as a pointer.
TfrmRepPrm020Tmp::TfrmRepPrm020Tmp(QWidget* owner, TDtMdObj* dtMdObj)
    : TFormBase(owner),
      FDtMdQry(std::make_unique<TDtMdQry>(nullptr, dtMdObj)),
      FAppProcObj(std::make_unique<TAppProcObj>(dtMdObj)) {
  setObjectName(QStringLiteral("frmRepPrm020Tmp"));
  setWindowTitle(QStringLiteral("Параметры отчета"));
  SetPosition(TFormPosition::poScreenCenter);
  DtMdObj = dtMdObj;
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
  cmbBxTpPay = new TDropDownComboBox(this);
  cmbBxTpPay->setObjectName(QStringLiteral("cmbBxTpPay"));
  cmbBxPodr = new TDropDownComboBox(this);
  cmbBxPodr->setObjectName(QStringLiteral("cmbBxPodr"));
  edPrsAgeBeg = new QLineEdit(this);
  edPrsAgeBeg->setObjectName(QStringLiteral("edPrsAgeBeg"));
  edPrsAgeEnd = new QLineEdit(this);
  edPrsAgeEnd->setObjectName(QStringLiteral("edPrsAgeEnd"));
  form->addRow(QStringLiteral("ГодМесНач:"), YrMnRow(this, beg));
  form->addRow(QStringLiteral("ГодМесКон:"), YrMnRow(this, end));
  form->addRow(QStringLiteral("Вид оплаты:"), cmbBxTpPay);
  form->addRow(QStringLiteral("Подразделение:"), cmbBxPodr);
  form->addRow(QStringLiteral("Возраст с:"), YearsRow(this, edPrsAgeBeg));
  form->addRow(QStringLiteral("Возраст по:"), YearsRow(this, edPrsAgeEnd));
  lay->addLayout(form);
  lay->addStretch();
  const TWndButtons b =
      MakeWndButtons(this, QStringLiteral("Выполнить"), QStringLiteral("Закрыть"), true, [this] { btnExecuteClick(); });
  lay->addWidget(b.Panel);
  chBxCloseAfterExecute = b.chBxCloseAfterExecute;
  btnExecute = b.btnOk;
  btnClose = b.btnCancel;
  btnHelp = b.btnHelp;
  resize(400, 250);
}

// Covers a window destroyed without a hide event. The body runs before QWidget deletes its
// children, so both combo boxes still exist here.
TfrmRepPrm020Tmp::~TfrmRepPrm020Tmp() {
  CmbBxFreeObjects(cmbBxTpPay);
  CmbBxFreeObjects(cmbBxPodr);
}

void TfrmRepPrm020Tmp::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Without this return, a restore from the minimised state would reload the lists and drop the
  // user's choices.
  if (event->spontaneous()) return;
  // The numbers are shown as year and month separated by a dot, so 202403 appears as 2024.03;
  // YrMnValue turns the text back on execute.
  mEdYrMnBeg->setText(YrMnText(YrMnBeg));
  mEdYrMnEnd->setText(YrMnText(YrMnEnd));
  edPrsAgeBeg->setText(QString::number(PrsAgeBeg));
  edPrsAgeEnd->setText(QString::number(PrsAgeEnd));
  chBxCloseAfterExecute->setChecked(CloseAfterExecute);
  // Objects left from an earlier fill are freed before the box is filled again, otherwise they
  // would leak.
  CmbBxFreeObjects(cmbBxTpPay);
  FillCmbBxBy(FillTypePayLst, cmbBxTpPay, FDtMdQry->IBqryRead1(), false, TppId);
  CmbBxFreeObjects(cmbBxPodr);
  TStringList podr;
  const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
  // An institution id of -1, also used when gGlbVar is null, is passed as Null instead of as a
  // number.
  FAppProcObj->FillPodrLst(lpuId == -1 ? VarNull() : QVariant(lpuId), true, podr);
  // podr is a local list, so its strings and objects are handed on to the box. From then on they
  // are released through CmbBxFreeObjects on the box.
  for (int i = 0; i < podr.Count(); ++i) CmbBxAddItem(cmbBxPodr, podr.Strings(i), podr.Objects(i));
  SelectCmbBxItem(cmbBxPodr, PodrId);
}

void TfrmRepPrm020Tmp::hideEvent(QHideEvent* event) {
  TFormBase::hideEvent(event);
  // The selection cannot be read from the boxes after this; the opener uses TppId and PodrId
  // instead.
  CmbBxFreeObjects(cmbBxTpPay);
  CmbBxFreeObjects(cmbBxPodr);
}

void TfrmRepPrm020Tmp::btnExecuteClick() {
  // Everything is read before anything is kept: a failed value keeps nothing.
  const int yrMnBeg = YrMnValue(mEdYrMnBeg->text());
  const int yrMnEnd = YrMnValue(mEdYrMnEnd->text());
  const quint8 ageBeg = AgeFromText(edPrsAgeBeg->text());
  const quint8 ageEnd = AgeFromText(edPrsAgeEnd->text());
  YrMnBeg = yrMnBeg;
  YrMnEnd = yrMnEnd;
  // The ids come from the item objects, so they must be taken before the window hides and frees
  // them. TppId is a qint16, hence the cast.
  TppId = qint16(GetCmbBxItemId(cmbBxTpPay));
  PodrId = GetCmbBxItemId(cmbBxPodr);
  PrsAgeBeg = ageBeg;
  PrsAgeEnd = ageEnd;
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  SetModalResult(QDialog::Accepted);
}
