/*
 * Offers the complaint table as one check list and stores the ticks of a visit. Load fills the
 * list first and then ticks the rows already stored, matching them by the CMPL_ID that each item
 * carries under Qt::UserRole. Save hands the whole list box to the data module.
 */
#include "GetComplaint.h"

#include "CheckListBox.h"
#include "DMGetComplaint.h"
#include "DMObj.h"

#include <QToolButton>
#include <QVBoxLayout>

TfrmGetComplaint::TfrmGetComplaint(QWidget* owner) : TfrmGetVisSet(owner) {
  setObjectName(QStringLiteral("frmGetComplaint"));
  setWindowTitle(QStringLiteral("Жалоба"));
  spBtnUnCheckAll = new QToolButton(this);
  spBtnUnCheckAll->setObjectName(QStringLiteral("spBtnUnCheckAll"));
  spBtnUnCheckAll->setText(QStringLiteral("Очистить все"));
  spBtnUnCheckAll->setToolTip(QStringLiteral("Отменить выбор для всех элементов"));
  connect(spBtnUnCheckAll, &QToolButton::clicked, this, [this] { spBtnUnCheckAllClick(); });
  Body()->addWidget(spBtnUnCheckAll);
  chLstBxCmpl = new TCheckListBox(this);
  chLstBxCmpl->setObjectName(QStringLiteral("chLstBxCmpl"));
  // Three columns, filled top to bottom.
  chLstBxCmpl->setFlow(QListView::TopToBottom);
  chLstBxCmpl->setWrapping(true);
  chLstBxCmpl->setResizeMode(QListView::Adjust);
  // Cells are 200 px wide, so 3 x 200 = 600 px of columns fit the initial window width of 632 px.
  chLstBxCmpl->setGridSize(QSize(200, 20));
  Body()->addWidget(chLstBxCmpl, 1);
  resize(632, 423);
}

TDtMdGetComplaint* TfrmGetComplaint::DtMd() {
  // Created on the first call with the database DtMdObj has at that moment; a DtMdObj set later
  // does not reach it.
  if (!FDm) FDm = new TDtMdGetComplaint(this, DtMdObj ? DtMdObj->Database() : nullptr);
  return FDm;
}

void TfrmGetComplaint::Load() {
  for (const QVariantList& r : DtMd()->Rows(QStringLiteral("SELECT CMPL_ID, CMPL_NAME FROM COMPLAINT ORDER BY CMPL_NAME"))) {
    const int i = chLstBxCmpl->AddItem(r.value(1).toString());
    chLstBxCmpl->item(i)->setData(Qt::UserRole, r.value(0));
  }
  DtMd()->NoteVisitRows(VisMdCd, QStringLiteral("VISMEDCMPL"), {QStringLiteral("CMPL_ID")});
  for (const QVariantList& r : DtMd()->Rows(QStringLiteral("SELECT CMPL_ID FROM VISMEDCMPL WHERE VISMD_CD = :VISMD_CD"),
                                            {{QStringLiteral("VISMD_CD"), VisMdCd}}))
    for (int i = 0; i < chLstBxCmpl->Count(); ++i)
      if (chLstBxCmpl->item(i)->data(Qt::UserRole) == r.value(0)) chLstBxCmpl->SetChecked(i, true);
  chLstBxCmpl->setFocus();
}

bool TfrmGetComplaint::Save() { return DtMd()->SaveVisMedCmpl(VisMdCd, chLstBxCmpl); }

// Load appends to the list, so without this a second Load would show the complaints twice.
void TfrmGetComplaint::Clear() { chLstBxCmpl->clear(); }

void TfrmGetComplaint::spBtnUnCheckAllClick() { chLstBxCmpl->CheckAll(false); }
