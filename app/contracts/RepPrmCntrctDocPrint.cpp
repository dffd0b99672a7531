/*
 * Adds a print-form choice to the base check list of documents. FormShow fills the combo box from
 * the caller's list, btnOkClick keeps the chosen id once the base has accepted, and CheckedDocs
 * reads the ticks straight from the list box, so the dialog must still exist then.
 */
#include "RepPrmCntrctDocPrint.h"

#include "AppType.h"
#include "ButtonExt.h"
#include "CheckListBox.h"
#include "HelpViewer.h"
#include "StrList.h"
#include "UframeChLstBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

TfrmRepPrmCntrctDocPrint::TfrmRepPrmCntrctDocPrint(QWidget* owner) : TfrmRepPrmCheckLst(owner) {
  setObjectName(QStringLiteral("frmRepPrmCntrctDocPrint"));
  auto* pnl = new QWidget(pnlData);
  auto* lay = new QHBoxLayout(pnl);
  lay->setContentsMargins(6, 2, 6, 2);
  lay->addWidget(new QLabel(QStringLiteral("Вариант печатной формы:"), pnl));
  cmbBxPrnFrm = new QComboBox(pnl);
  cmbBxPrnFrm->setObjectName(QStringLiteral("cmbBxPrnFrm"));
  lay->addWidget(cmbBxPrnFrm, 1);
  pnlData->layout()->addWidget(pnl);
  // The help of the document print replaces the base's.
  disconnect(btnHelp, nullptr, this, nullptr);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { HtmlHelp(QStringLiteral("%1::/Cntrct.htm#CntrctPrint>main").arg(AppHelpFile()), 0, 0); });
}

// The combo box is emptied first, so showing again does not double the forms.
void TfrmRepPrmCntrctDocPrint::FormShow() {
  TfrmRepPrmCheckLst::FormShow();
  frameChLstBox->spBtnFilter->setEnabled(false);
  frameChLstBox->spBtnTextSearch->setVisible(false);
  cmbBxPrnFrm->clear();
  if (FForms)
    for (int i = 0; i < FForms->Count(); ++i) {
      // A name without a TChLstBxItm object gets the id -1, the same value as no form at all.
      const auto* item = dynamic_cast<const TChLstBxItm*>(FForms->Objects(i));
      cmbBxPrnFrm->addItem(FForms->Strings(i), item ? item->Id : -1);
    }
  if (cmbBxPrnFrm->count() > 0) cmbBxPrnFrm->setCurrentIndex(0);
}

void TfrmRepPrmCntrctDocPrint::btnOkClick() {
  TfrmRepPrmCheckLst::btnOkClick();
  // The base may refuse OK; FPrnFrmId then keeps its former value.
  if (ModalResult() != QDialog::Accepted) return;
  FPrnFrmId = cmbBxPrnFrm->currentIndex() < 0 ? -1 : cmbBxPrnFrm->currentData().toInt();
}

// Ticked entries whose object is not a TRepCntrct are skipped. The pointers are the list's own
// objects, not copies.
std::vector<TRepCntrct*> TfrmRepPrmCntrctDocPrint::CheckedDocs() const {
  std::vector<TRepCntrct*> out;
  TCheckListBox* box = frameChLstBox->chLstBox;
  for (int i = 0; i < box->Count(); ++i)
    if (box->Checked(i))
      if (auto* doc = dynamic_cast<TRepCntrct*>(box->ItemObject(i))) out.push_back(doc);
  return out;
}
