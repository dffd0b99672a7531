/*
 * Lets the user pick a payment type and tick services that are priced for it. The caller sets both
 * lists, their captions and the TAppProcObj before exec; FormShow then fills the combo box and
 * CmbBoxChange refills the services on every change of type. On OK the choice is stored in TppId
 * and UslIds, and an empty choice raises an exception.
 */
#include "PrmProgramUslImport.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>

#include "AppProcList.h"
#include "AppProcObj.h"
#include "CheckListBox.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UframeCmbBox.h"

TfrmPrmProgramUslImport::TfrmPrmProgramUslImport(QWidget* owner) : TfrmRepPrmBase(owner) {
  setWindowTitle(QStringLiteral("Параметры импорта услуг для программы"));
  resize(621, 420);
  SetShowCloseAfterExecute(false);
  frameCmbBx = new TframeCmbBox(pnlData);
  frameChLstBx = new TframeChLstBox(pnlData);
  frameChLstBx->setMinimumHeight(420 - frameCmbBx->height() - pnlButtons->height());
  pnlData->layout()->addWidget(frameCmbBx);
  pnlData->layout()->addWidget(frameChLstBx);
  connect(frameCmbBx->CmbBox, &QComboBox::currentIndexChanged, this, [this] { CmbBoxChange(); });
}

void TfrmPrmProgramUslImport::FormShow() {
  TfrmRepPrmBase::FormShow();
  frameCmbBx->lblHead->setText(QStringLiteral("%1:").arg(CmbName));
  frameChLstBx->lblHead->setText(QStringLiteral("%1:").arg(ChName));
  {
    // Filling the box would otherwise run CmbBoxChange, and its query, while the items are still
    // being added. The single call after this block loads the services for the final choice.
    const QSignalBlocker block(frameCmbBx->CmbBox);
    frameCmbBx->CmbBox->clear();
    if (CmbLst)
      for (int i = 0; i < CmbLst->Count(); ++i) CmbBxAddItem(frameCmbBx->CmbBox, CmbLst->Strings(i), CmbLst->Objects(i));
    SelectCmbBxItem(frameCmbBx->CmbBox, TppId);
    // A TppId that is not in the list, such as the initial -1, falls back to the first item.
    if (frameCmbBx->CmbBox->currentIndex() < 0 && frameCmbBx->CmbBox->count() > 0) frameCmbBx->CmbBox->setCurrentIndex(0);
  }
  CmbBoxChange();
}

void TfrmPrmProgramUslImport::CmbBoxChange() {
  // The items carry the same object pointers as ChLst, so the box is emptied before that list is
  // cleared.
  frameChLstBx->chLstBox->clear();
  const int tpp = GetCmbBxItemId(frameCmbBx->CmbBox);
  // With no type chosen the check list stays empty.
  if (tpp == -1 || !ChLst || !AppProcObj) return;
  ChLst->Clear();
  AppProcObj->FillUslLst(-1, QString(), QString(), qint16(tpp), false, QDate::currentDate(), *ChLst);
  for (int i = 0; i < ChLst->Count(); ++i) frameChLstBx->chLstBox->AddItem(ChLst->Strings(i), ChLst->Objects(i));
}

void TfrmPrmProgramUslImport::btnOkClick() {
  TfrmRepPrmBase::btnOkClick();
  TppId = GetCmbBxItemId(frameCmbBx->CmbBox);
  if (TppId == -1) throw Exception(QStringLiteral("Не выбрано значение: %1!").arg(CmbName));
  UslIds = GetChLstBxCheckedIds(frameChLstBx->chLstBox, true);
  if (UslIds.isEmpty()) throw Exception(QStringLiteral("Не выбрано значение: %1!").arg(ChName));
}
