/*
 * Fills a check list from the opener's items and turns the ticks back into an id set. TChLstPrm
 * does the work for whichever frame it is given, so dialogs only call Show when shown and Read
 * once the base step has accepted OK.
 */
#include "RepPrm03.h"

#include "CheckListBox.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UframeChLstBox.h"

#include <QLabel>
#include <QLayout>

void TChLstPrm::Show(TframeChLstBox* frame) const {
  frame->lblHead->setText(QStringLiteral("%1:").arg(ValueName));
  TCheckListBox* box = frame->chLstBox;
  box->clear();
  if (Items)
    for (int i = 0; i < Items->Count(); ++i) box->AddItem(Items->Strings(i), Items->Objects(i));
  CheckChLstBxItemsByCsv(box, IdSet);
}

// IdSet is assigned last: an empty or overlong choice raises and leaves the former set untouched.
void TChLstPrm::Read(TframeChLstBox* frame) {
  const QString ids = GetChLstBxCheckedIds(frame->chLstBox, false);
  if (ids.isEmpty()) throw Exception(QStringLiteral("Не выбрано значение: %1!").arg(ValueName));
  CheckIdSetLen(ids, MaxLen, ValueName);
  IdSet = ids;
}

TframeChLstBox* AddChLstFrame(QWidget* pnlData, const char* name) {
  auto* frame = new TframeChLstBox(pnlData);
  frame->setObjectName(name);
  frame->setFixedHeight(200);
  frame->setFocusPolicy(Qt::NoFocus);
  pnlData->layout()->addWidget(frame);
  return frame;
}

TfrmRepPrm03::TfrmRepPrm03(QWidget* owner) : TfrmRepPrm0(owner) {
  setObjectName("frmRepPrm03");
  frameChLstBx = AddChLstFrame(pnlData, "frameChLstBx");
}

void TfrmRepPrm03::FormShow() {
  TfrmRepPrm0::FormShow();
  Lst.Show(frameChLstBx);
}

void TfrmRepPrm03::btnOkClick() {
  TfrmRepPrm0::btnOkClick();
  // The base may end without accepting; the list is then not read.
  if (ModalResult() != QDialog::Accepted) return;
  Lst.Read(frameChLstBx);
}
