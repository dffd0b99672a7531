/*
 * Lets the user pick one value in a combo box and tick items that depend on it. FormShow fills
 * both controls from the caller's lists, CmbBoxChange reloads the items for the selected value,
 * and btnOkClick stores the choice in ValueId and ItemIds. ItemLst is shared with the caller and
 * gets rewritten on reload.
 */
#include "PrmProgramUsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>

#include "AppDef.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "CheckListBox.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UframeCmbBox.h"

namespace {
void FillCmbBx(QComboBox* box, const TStringList* list) {
  box->clear();
  if (list)
    for (int i = 0; i < list->Count(); ++i) CmbBxAddItem(box, list->Strings(i), list->Objects(i));
}

void FillChLstBx(TCheckListBox* box, const TStringList* list) {
  box->clear();
  if (list)
    for (int i = 0; i < list->Count(); ++i) box->AddItem(list->Strings(i), list->Objects(i));
}
}  // namespace

TfrmPrmProgramUsl::TfrmPrmProgramUsl(QWidget* owner) : TfrmRepPrmBase(owner) {
  setWindowTitle(QStringLiteral("Параметры"));
  resize(621, 360);
  SetShowCloseAfterExecute(false);
  frameCmbBx = new TframeCmbBox(pnlData);
  frameChLstBx = new TframeChLstBox(pnlData);
  frameChLstBx->setMinimumHeight(360 - frameCmbBx->height() - pnlButtons->height());
  pnlData->layout()->addWidget(frameCmbBx);
  pnlData->layout()->addWidget(frameChLstBx);
  connect(frameCmbBx->CmbBox, &QComboBox::currentIndexChanged, this, [this] { CmbBoxChange(); });
}

void TfrmPrmProgramUsl::FormShow() {
  TfrmRepPrmBase::FormShow();
  frameCmbBx->setFocusPolicy(Qt::NoFocus);
  frameChLstBx->setFocusPolicy(Qt::NoFocus);
  frameCmbBx->lblHead->setText(QStringLiteral("%1:").arg(ValueName));
  {
    // Filling an empty combo box selects its first item and signals it; CmbBoxChange would then
    // overwrite ValueId before it is used for the selection. Hence the explicit call at the end.
    const QSignalBlocker block(frameCmbBx->CmbBox);
    FillCmbBx(frameCmbBx->CmbBox, ValueLst);
    SelectCmbBxItem(frameCmbBx->CmbBox, ValueId);
  }
  frameChLstBx->lblHead->setText(QStringLiteral("%1:").arg(ItemName));
  FillChLstBx(frameChLstBx->chLstBox, ItemLst);
  CmbBoxChange();
}

void TfrmPrmProgramUsl::CmbBoxChange() {
  ValueId = GetCmbBxItemId(frameCmbBx->CmbBox);
  // Without a selected value the items already shown stay in place.
  if (ValueId == -1 || !ItemLst || !AppProcObj) return;
  // The box entries carry ItemLst's object pointers, so they are dropped before the list is
  // emptied.
  frameChLstBx->chLstBox->clear();
  ItemLst->Clear();
  AppProcObj->FillPrgUslItmLst(ValueId, false, gPrivVar ? gPrivVar->DtWork : QDate::currentDate(), *ItemLst);
  FillChLstBx(frameChLstBx->chLstBox, ItemLst);
  // ItemIds changes only on OK, so ticks made since then are lost when the value changes.
  CheckChLstBxItemsByCsv(frameChLstBx->chLstBox, ItemIds);
}

void TfrmPrmProgramUsl::btnOkClick() {
  TfrmRepPrmBase::btnOkClick();
  ValueId = GetCmbBxItemId(frameCmbBx->CmbBox);
  // The members are already updated when either check throws.
  if (ValueId == -1) throw Exception(QStringLiteral("Не выбрано значение: %1!").arg(ValueName));
  ItemIds = GetChLstBxCheckedIds(frameChLstBx->chLstBox, false);
  if (ItemIds.isEmpty()) throw Exception(QStringLiteral("Не выбрано значение: %1!").arg(ItemName));
}
