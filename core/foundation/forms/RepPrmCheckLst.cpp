/*
 * Turns a comma list of ids into ticks and the ticks back into a list. FormShow fills the box from
 * Items and ticks the rows named in IdSet, and btnOkClick rebuilds IdSet. Items, IdSet and the
 * frame's filter handler are read at show, so they must be set before it.
 */
#include "RepPrmCheckLst.h"

#include "ButtonExt.h"
#include "CheckListBox.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UframeChLstBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

TfrmRepPrmCheckLst::TfrmRepPrmCheckLst(QWidget* owner) : TfrmRepPrmBase(owner) {
  setObjectName("frmRepPrmCheckLst");
  frameChLstBox = new TframeChLstBox(pnlData);
  frameChLstBox->spBtnFilter->setToolTip(QStringLiteral("Открыть фильтр"));
  pnlData->layout()->addWidget(frameChLstBox);
  auto* pnlComposite = new QWidget(pnlData);
  auto* lay = new QHBoxLayout(pnlComposite);
  lay->setContentsMargins(6, 2, 6, 2);
  chBxCompositeReport = new QCheckBox(QStringLiteral("Составной отчёт"), pnlComposite);
  chBxCompositeReport->setObjectName("chBxCompositeReport");
  lay->addWidget(chBxCompositeReport);
  pnlComposite->setFixedHeight(25);
  pnlData->layout()->addWidget(pnlComposite);
  resize(510, 299);
  // FormCreate
  setWindowTitle(QStringLiteral("Параметры"));
  frameChLstBox->OnFilterClick = nullptr;
  frameChLstBox->spBtnFilter->setEnabled(false);
}

void TfrmRepPrmCheckLst::FormShow() {
  TfrmRepPrmBase::FormShow();
  frameChLstBox->setFocusPolicy(Qt::NoFocus);
  frameChLstBox->lblHead->setText(QStringLiteral("%1:").arg(ValueName));
  TCheckListBox* box = frameChLstBox->chLstBox;
  // With no Items the rows already in the box stay.
  if (Items) {
    box->clear();
    for (int i = 0; i < Items->Count(); ++i) box->AddItem(Items->Strings(i), Items->Objects(i));
  }
  // Ticking has to follow the refill, because clear drops the old rows with their ticks.
  CheckChLstBxItemsByCsv(box, IdSet);
  chBxCompositeReport->setChecked(IsComposite);
  // The frame hides this button when it is built, so enabling it does not make it appear.
  frameChLstBox->spBtnFilter->setEnabled(bool(frameChLstBox->OnFilterClick));
  frameChLstBox->spBtnTextSearch->setChecked(false);
  frameChLstBox->pnlTextSearch->setVisible(false);
}

void TfrmRepPrmCheckLst::btnOkClick() {
  TfrmRepPrmBase::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  IdSet = GetChLstBxCheckedIds(frameChLstBox->chLstBox, IsAllExplicit);
  // An optional parameter passes with an empty IdSet; for a required one the throw comes before
  // IsComposite is read.
  if (IdSet.isEmpty() && IsRequired)
    throw Exception(QStringLiteral("Не выбрано значение: %1!").arg(ValueName));
  IsComposite = chBxCompositeReport->isChecked();
}
