/*
 * Lets the user edit a month range, a payment type and a set of account kinds, and hands them back
 * through the window's public fields. FormShow copies the fields into the three frames, and
 * btnOkClick copies them back once the base class has accepted the window. The opener therefore
 * sets the fields and TppLst before showing the window and reads the results afterwards.
 */
#include "RepPrm_01.h"

#include "AppProcList.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UframeCmbBox.h"
#include "UframePrm.h"
#include "UframeYrMnBegYrMnEnd.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>

TfrmRepPrm_01::TfrmRepPrm_01(QWidget* owner) : TfrmRepPrmBase(owner) {
  setObjectName(QStringLiteral("frmRepPrm_01"));
  frameYrMnBegYrMnEnd = new TframeYrMnBegYrMnEnd(pnlData);
  frameYrMnBegYrMnEnd->setObjectName(QStringLiteral("frameYrMnBegYrMnEnd"));
  frameCmbBxTpPay = new TframeCmbBox(pnlData);
  frameCmbBxTpPay->setObjectName(QStringLiteral("frameCmbBxTpPay"));
  frameCmbBxTpPay->lblHead->setText(QStringLiteral("Вид оплаты:"));
  frameCmbBxTpPay->CmbBox->setObjectName(QStringLiteral("cmbBxTpPay"));
  framePrmOssidAccTp = new TframePrm(pnlData);
  framePrmOssidAccTp->setObjectName(QStringLiteral("framePrmOssidAccTp"));
  framePrmOssidAccTp->chBxPrmName->setText(QStringLiteral("Вид счета:"));
  for (QWidget* f : {static_cast<QWidget*>(frameYrMnBegYrMnEnd), static_cast<QWidget*>(frameCmbBxTpPay),
                     static_cast<QWidget*>(framePrmOssidAccTp)}) {
    f->setFocusPolicy(Qt::NoFocus);
    pnlData->layout()->addWidget(f);
  }
  resize(542, 149);
}

void TfrmRepPrm_01::FormShow() {
  TfrmRepPrmBase::FormShow();
  SetHelpContext(0);
  frameYrMnBegYrMnEnd->SetYrMnBeg(YrMnBeg);
  frameYrMnBegYrMnEnd->SetYrMnEnd(YrMnEnd);
  frameYrMnBegYrMnEnd->FrameEnter();
  QComboBox* box = frameCmbBxTpPay->CmbBox;
  box->clear();  // the items' objects are the opener's
  if (TppLst)
    for (int i = 0; i < TppLst->Count(); ++i) CmbBxAddItem(box, TppLst->Strings(i), TppLst->Objects(i));
  // Selection comes after the fill, because clear() has just dropped the previous items.
  SelectCmbBxItem(box, TppId);
  framePrmOssidAccTp->SetPrmKind(5);
  framePrmOssidAccTp->SetDtMdObj(DtMdObj);
  // The box is ticked and locked because account kinds are mandatory here. setChecked emits no
  // clicked signal, so the handler is called by hand, after the kind, data object and id set are
  // in place.
  framePrmOssidAccTp->chBxPrmName->setChecked(true);
  framePrmOssidAccTp->chBxPrmName->setEnabled(false);
  framePrmOssidAccTp->SetIdSet(OssidAccTpIdSet);
  framePrmOssidAccTp->chBxPrmNameClick();
}

void TfrmRepPrm_01::btnOkClick() {
  TfrmRepPrmBase::btnOkClick();
  // The base handler may leave the window unaccepted; the fields then keep their values.
  if (ModalResult() != QDialog::Accepted) return;
  frameYrMnBegYrMnEnd->FrameExit();
  const QString ids = framePrmOssidAccTp->IdSet.trimmed();
  // Thrown before the first assignment below, so an empty set leaves all four result fields as
  // they were.
  if (ids.isEmpty()) throw Exception(QStringLiteral("Не указан вид счета!"));
  YrMnBeg = frameYrMnBegYrMnEnd->YrMnBeg;
  YrMnEnd = frameYrMnBegYrMnEnd->YrMnEnd;
  TppId = qint16(GetCmbBxItemId(frameCmbBxTpPay->CmbBox));
  OssidAccTpIdSet = ids;
}
