/*
 * Lets the user pick one behaviour indicator per group, either a norm or a deviation. The group
 * item holds the choice in two roles, cRolePos and cRoleNeg, and an invalid QVariant there means
 * none. Load copies the stored ids into the roles, SelectGroup and FillSide rebuild both sides
 * from them, ToggleEntry updates them, and Save passes the group list on. FFilling marks changes
 * made by code, which the tick and group handlers then ignore.
 */
#include "GetPkzPov.h"

#include "CheckListBox.h"
#include "DMGetPkzPov.h"
#include "DMObj.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TfrmGetPkzPov::TfrmGetPkzPov(QWidget* owner) : TfrmGetVisSet(owner) {
  setObjectName(QStringLiteral("frmGetPkzPov"));
  setWindowTitle(QStringLiteral("Показатели поведения"));
  auto* grid = new QGridLayout();
  lstBxPkzPovGr = new QListWidget(this);
  lstBxPkzPovGr->setObjectName(QStringLiteral("lstBxPkzPovGr"));
  grid->addWidget(new QLabel(QStringLiteral("Показатель:"), this), 0, 0);
  grid->addWidget(lstBxPkzPovGr, 1, 0, 3, 1);
  chLstBxPkzPovPos = AddCheckSide(grid, 1, QStringLiteral("Норма (+)"), "chLstBxPkzPovPos", "lblPosDescr", lblPosDescr);
  chLstBxPkzPovNeg = AddCheckSide(grid, 2, QStringLiteral("Отклонение (-)"), "chLstBxPkzPovNeg", "lblNegDescr", lblNegDescr);
  Body()->addLayout(grid, 1);
  connect(lstBxPkzPovGr, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FFilling) RunClick([this, row] { SelectGroup(row); });
  });
  for (const bool pos : {true, false}) {
    TCheckListBox* box = pos ? chLstBxPkzPovPos : chLstBxPkzPovNeg;
    QLabel* descr = pos ? lblPosDescr : lblNegDescr;
    connect(box, &QListWidget::itemChanged, this, [this, box, pos](QListWidgetItem* item) {
      if (!FFilling) ToggleEntry(pos, box->row(item), item->checkState() == Qt::Checked);
    });
    // Not tied to FFilling, so the description also follows the current row while a side is being
    // filled.
    connect(box, &QListWidget::currentTextChanged, descr, &QLabel::setText);
  }
  resize(760, 420);
}

TDtMdGetPkzPov* TfrmGetPkzPov::DtMd() {
  if (!FDm) FDm = new TDtMdGetPkzPov(this, DtMdObj ? DtMdObj->Database() : nullptr);
  return FDm;
}

void TfrmGetPkzPov::Load() {
  FFilling = true;
  for (const QVariantList& r :
       DtMd()->Rows(QStringLiteral("select PKZPOVGR_ID, PKZPOVGR_NAME from PKZPOVGR order by PKZPOVGR_ID"))) {
    auto* g = new QListWidgetItem(r.value(1).toString(), lstBxPkzPovGr);
    g->setData(TDtMdGetPkzPov::cRoleGrId, r.value(0));
  }
  DtMd()->NoteVisitRows(VisMdCd, QStringLiteral("VISMEDPOV"),
                        {QStringLiteral("PKZPOVGR_ID"), QStringLiteral("PKZPOVPOS_ID"), QStringLiteral("PKZPOVNEG_ID")});
  for (const QVariantList& r : DtMd()->Rows(
           QStringLiteral("select PKZPOVGR_ID, PKZPOVPOS_ID, PKZPOVNEG_ID from VISMEDPOV where VISMD_CD = :VISMD_CD"),
           {{QStringLiteral("VISMD_CD"), VisMdCd}}))
    for (int i = 0; i < lstBxPkzPovGr->count(); ++i)
      if (QListWidgetItem* g = lstBxPkzPovGr->item(i); g->data(TDtMdGetPkzPov::cRoleGrId) == r.value(0)) {
        // Null columns are skipped because a null database value can still be a valid QVariant,
        // and FillSide tests isValid() to see whether there is a choice.
        if (!r.value(1).isNull()) g->setData(TDtMdGetPkzPov::cRolePos, r.value(1));
        if (!r.value(2).isNull()) g->setData(TDtMdGetPkzPov::cRoleNeg, r.value(2));
      }
  FFilling = false;
  // With no groups SelectGroup is not called, so the descriptions are emptied here.
  lblPosDescr->clear();
  lblNegDescr->clear();
  if (lstBxPkzPovGr->count() > 0) {
    FFilling = true;
    // Muted, so that the group is filled once, by the direct call below, and not a second time
    // through the signal.
    lstBxPkzPovGr->setCurrentRow(0);
    FFilling = false;
    SelectGroup(0);
  }
}

// Fills one side and ticks the chosen id. Runs with FFilling set by SelectGroup; otherwise
// SetChecked would reach ToggleEntry, which clears the other side.
void TfrmGetPkzPov::FillSide(TCheckListBox* box, QLabel* descr, int grId, int norma, const QVariant& chosen) {
  box->clear();
  int checkedRow = -1;
  for (const QVariantList& r : DtMd()->Rows(
           QStringLiteral("select PKZPOV_ID, PKZPOV_NAME from PKZPOV where (PKZPOVGR_ID = :GR) and (PKZPOV_NORMA = :NORMA) "
                          "order by PKZPOV_ID"),
           {{QStringLiteral("GR"), grId}, {QStringLiteral("NORMA"), QString::number(norma)}})) {
    const int i = box->AddItem(r.value(1).toString());
    box->item(i)->setData(Qt::UserRole, r.value(0));
    if (chosen.isValid() && r.value(0) == chosen) {
      box->SetChecked(i, true);
      checkedRow = i;
    }
  }
  if (box->Count() > 0) box->SetItemIndex(0);
  // Moves from the default first row to the ticked one: ids 4, 7, 9 with 7 chosen make row 1
  // current.
  if (checkedRow >= 0) box->SetItemIndex(checkedRow);
  // Set directly so that a side without indicators gets an empty description.
  descr->setText(box->currentItem() ? box->currentItem()->text() : QString());
}

void TfrmGetPkzPov::SelectGroup(int index) {
  QListWidgetItem* g = lstBxPkzPovGr->item(index);
  // Without a group, for example at index -1, both sides stay as they are.
  if (!g) return;
  FFilling = true;
  const int grId = g->data(TDtMdGetPkzPov::cRoleGrId).toInt();
  // Norma 1 selects the norms and 0 the deviations.
  FillSide(chLstBxPkzPovPos, lblPosDescr, grId, 1, g->data(TDtMdGetPkzPov::cRolePos));
  FillSide(chLstBxPkzPovNeg, lblNegDescr, grId, 0, g->data(TDtMdGetPkzPov::cRoleNeg));
  FFilling = false;
}

// Applies a tick or untick to the current group, keeping the boxes and the two roles in step.
void TfrmGetPkzPov::ToggleEntry(bool pos, int index, bool checked) {
  QListWidgetItem* g = lstBxPkzPovGr->currentItem();
  TCheckListBox* box = pos ? chLstBxPkzPovPos : chLstBxPkzPovNeg;
  TCheckListBox* other = pos ? chLstBxPkzPovNeg : chLstBxPkzPovPos;
  if (!g || index < 0 || index >= box->Count()) return;
  const int role = pos ? TDtMdGetPkzPov::cRolePos : TDtMdGetPkzPov::cRoleNeg;
  const int otherRole = pos ? TDtMdGetPkzPov::cRoleNeg : TDtMdGetPkzPov::cRolePos;
  FFilling = true;
  // After a click the box already has this state; the call matters when the method is called
  // directly.
  if (box->Checked(index) != checked) box->SetChecked(index, checked);
  if (checked) {
    // One indicator per group: the others of this side and the whole other side go.
    g->setData(role, box->item(index)->data(Qt::UserRole));
    // Clearing the role matters as much as unticking the box: SelectGroup would tick the old entry
    // again from it. If norm 4 was chosen and deviation 9 is ticked, cRoleNeg becomes 9 and
    // cRolePos becomes invalid.
    g->setData(otherRole, QVariant());
    for (int i = 0; i < box->Count(); ++i)
      if (i != index) box->SetChecked(i, false);
    other->CheckAll(false);
  } else {
    // Unticking leaves the group without a choice on this side; the other side's role is not
    // touched.
    g->setData(role, QVariant());
  }
  FFilling = false;
}

bool TfrmGetPkzPov::Save() { return DtMd()->SaveVisMedPov(VisMdCd, lstBxPkzPovGr); }

void TfrmGetPkzPov::Clear() {
  // Keeps the row change caused by emptying the group list from starting SelectGroup.
  FFilling = true;
  chLstBxPkzPovPos->clear();
  chLstBxPkzPovNeg->clear();
  lstBxPkzPovGr->clear();
  FFilling = false;
}
