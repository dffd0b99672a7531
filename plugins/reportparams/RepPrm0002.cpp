/*
 * Extends the base parameter dialog with a choice of doctor, department and the date by which sick
 * leaves are selected. FormShow fills both boxes from the database helper and selects the preset
 * ids; btnOkClick copies the chosen ids back. The box entries carry allocated objects that this
 * class must free, which it does before refilling, on hiding and in the destructor.
 */
#include "RepPrm0002.h"

#include "AppProcList.h"
#include "AppProcObj.h"
#include "StrList.h"
#include "UframeCmbBox.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>

namespace {
// Frees the objects of the previous filling first, so showing the dialog again does not leak them.
// The new objects then belong to the box; items only carries them there.
void FillBox(QComboBox* box, TStringList& items) {
  CmbBxFreeObjects(box);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
}
}  // namespace

TfrmRepPrm0002::TfrmRepPrm0002(QWidget* owner, TDtMdObj* dtMdObj)
    : TfrmRepPrm0(owner), FAppProcObj(std::make_unique<TAppProcObj>(dtMdObj)) {
  setObjectName("frmRepPrm0002");
  DtMdObj = dtMdObj;
  frameDoctLst = new TframeCmbBox(pnlData);
  frameDoctLst->setObjectName("frameDoctLst");
  frameDoctLst->setFixedHeight(45);
  frameDoctLst->lblHead->setText(QStringLiteral("Врач:"));
  cmbBxDoctCd = frameDoctLst->CmbBox;
  cmbBxDoctCd->setObjectName("cmbBxDoctCd");
  pnlData->layout()->addWidget(frameDoctLst);

  auto* pnlPodr = new QWidget(pnlData);
  pnlPodr->setFixedHeight(45);
  auto* podrLay = new QVBoxLayout(pnlPodr);
  podrLay->setContentsMargins(4, 2, 4, 2);
  lblPodrHead = new QLabel(QStringLiteral("Подразделение:"), pnlPodr);
  cmbBxPodr = new TDropDownComboBox(pnlPodr);
  cmbBxPodr->setObjectName("cmbBxPodr");
  podrLay->addWidget(lblPodrHead);
  podrLay->addWidget(cmbBxPodr);
  pnlData->layout()->addWidget(pnlPodr);

  rdGrpHspLstSelTp = new QGroupBox(QStringLiteral("Вид выбора больничного листа"), pnlData);
  rdGrpHspLstSelTp->setObjectName("rdGrpHspLstSelTp");
  rdGrpHspLstSelTp->setFixedHeight(45);
  auto* rdLay = new QHBoxLayout(rdGrpHspLstSelTp);
  HspLstSelTpButtons = new QButtonGroup(this);
  const QString captions[] = {QStringLiteral("По дате открытия"), QStringLiteral("По дате закрытия")};
  // The loop index becomes the button id, so HspLstSelTpId is 0 for the opening date and 1 for the
  // closing date.
  for (int i = 0; i < 2; ++i) {
    auto* b = new QRadioButton(captions[i], rdGrpHspLstSelTp);
    HspLstSelTpButtons->addButton(b, i);
    rdLay->addWidget(b);
  }
  pnlData->layout()->addWidget(rdGrpHspLstSelTp);
}

TfrmRepPrm0002::~TfrmRepPrm0002() {
  // The boxes are child widgets, deleted only after this body has run, so they can still be used
  // here.
  CmbBxFreeObjects(cmbBxDoctCd);
  CmbBxFreeObjects(cmbBxPodr);
}

void TfrmRepPrm0002::FormShow() {
  TfrmRepPrm0::FormShow();
  TStringList items;
  FAppProcObj->FillDoctLst(-1, QStringLiteral("-1"), Today(), QStringLiteral("-1"), true, items);
  FillBox(cmbBxDoctCd, items);
  SelectCmbBxItem(cmbBxDoctCd, DoctId);
  items.Clear();
  const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
  // An institution id of -1, which also stands in when gGlbVar is null, is passed as a null
  // variant; another id, say 12, is passed as the number.
  FAppProcObj->FillPodrLst(lpuId == -1 ? VarNull() : QVariant(lpuId), true, items);
  FillBox(cmbBxPodr, items);
  SelectCmbBxItem(cmbBxPodr, PodrId);
  // An id other than 0 or 1 finds no button, and the selection stays as it is.
  if (QAbstractButton* b = HspLstSelTpButtons->button(HspLstSelTpId)) b->setChecked(true);
}

void TfrmRepPrm0002::btnOkClick() {
  TfrmRepPrm0::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  // With an empty box there is nothing to read, so the preset id is kept. The ids are copied out
  // here because hideEvent frees the objects that hold them.
  if (cmbBxDoctCd->count() > 0) DoctId = GetCmbBxItemId(cmbBxDoctCd);
  if (cmbBxPodr->count() > 0) PodrId = GetCmbBxItemId(cmbBxPodr);
  // checkedId returns -1 when neither button is checked.
  HspLstSelTpId = HspLstSelTpButtons->checkedId();
}

void TfrmRepPrm0002::hideEvent(QHideEvent* event) {
  TfrmRepPrm0::hideEvent(event);
  CmbBxFreeObjects(cmbBxDoctCd);
  CmbBxFreeObjects(cmbBxPodr);
}
