/*
 * Offers the caller's candidates in a combo box and turns the chosen item into ReplValue. The list
 * is read at show, so SetReplLst has to come before exec().
 */
#include "PrmDelWithRepl.h"

#include <QShowEvent>

#include "AppProcList.h"
#include "AppType.h"
#include "StrList.h"
#include "UframeCmbBox.h"

TfrmPrmDelWithRepl::TfrmPrmDelWithRepl(QWidget* owner) : TfrmPrmDelBase(owner, QStringLiteral("Параметры удаления")) {
  cmbBxLstRepl = new TDropDownComboBox(this);
  QPalette p = cmbBxLstRepl->palette();
  p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
  p.setColor(QPalette::Text, QColor(0x00, 0x80, 0x00));
  p.setColor(QPalette::ButtonText, QColor(0x00, 0x80, 0x00));
  cmbBxLstRepl->setPalette(p);
  SetReplControl(cmbBxLstRepl, false);
}

void TfrmPrmDelWithRepl::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    cmbBxLstRepl->clear();
    if (ReplLst)
      for (int i = 0; i < ReplLst->Count(); ++i) CmbBxAddItem(cmbBxLstRepl, ReplLst->Strings(i), ReplLst->Objects(i));
    // Nothing is preselected, so a replacement must be picked deliberately.
    cmbBxLstRepl->setCurrentIndex(-1);
  }
  TfrmPrmDelBase::showEvent(event);
}


void TfrmPrmDelWithRepl::OkClick() {
  // With the box unticked ReplValue keeps its earlier content, initially Null, so DelWithReplace
  // has to be read first.
  if (DelWithReplace) {
    auto* item = dynamic_cast<TCdVar*>(CmbBxItemObject(cmbBxLstRepl, cmbBxLstRepl->currentIndex()));
    ReplValue = item ? item->Value : QVariant(-1);
  }
  accept();
}
