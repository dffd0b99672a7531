/*
 * Edits the norms and deviations of each group in memory. Load reads all groups with both sides
 * into FGroups and marks the stored ones, so changing the group later needs no query. The list
 * boxes are views matched by position: row n of the group list is FGroups[n], and row n of a side
 * is element n of its Pos or Neg. ToggleEntry copies ticks back into FGroups, which is what Save
 * passes on.
 */
#include "GetPkzNPR46.h"

#include "CheckListBox.h"
#include "DMObj.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TfrmGetPkzNPR46::TfrmGetPkzNPR46(QWidget* owner) : TfrmGetVisSet(owner) {
  setObjectName(QStringLiteral("frmGetPkzNPR46"));
  setWindowTitle(QStringLiteral("Показатель НПР детей 4-6 лет"));
  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel(QStringLiteral("Группа показателя:"), this), 0, 0);
  lstBxPkzNPR46Gr = new QListWidget(this);
  lstBxPkzNPR46Gr->setObjectName(QStringLiteral("lstBxPkzNPR46Gr"));
  grid->addWidget(lstBxPkzNPR46Gr, 1, 0, 2, 1);
  chLstBxPkzNPR46Pos = AddCheckSide(grid, 1, QStringLiteral("Норма (+):"), "chLstBxPkzNPR46Pos", "lblPkzNPR46PosDescr",
                                    lblPkzNPR46PosDescr);
  chLstBxPkzNPR46Neg = AddCheckSide(grid, 2, QStringLiteral("Отклонение (-):"), "chLstBxPkzNPR46Neg", "lblPkzNPR46NegDescr",
                                    lblPkzNPR46NegDescr);
  Body()->addLayout(grid, 1);
  connect(lstBxPkzNPR46Gr, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FFilling) SelectGroup(row);
  });
  for (const bool pos : {true, false}) {
    TCheckListBox* box = pos ? chLstBxPkzNPR46Pos : chLstBxPkzNPR46Neg;
    connect(box, &QListWidget::itemChanged, this, [this, box, pos](QListWidgetItem* item) {
      if (!FFilling) ToggleEntry(pos, box->row(item), item->checkState() == Qt::Checked);
    });
    // The description follows clicks on an item, not changes of the current row, so moving with
    // the arrow keys leaves it as it is.
    connect(box, &QListWidget::itemClicked, pos ? lblPkzNPR46PosDescr : lblPkzNPR46NegDescr,
            [label = pos ? lblPkzNPR46PosDescr : lblPkzNPR46NegDescr](QListWidgetItem* item) { label->setText(item->text()); });
  }
  resize(820, 420);
}

TDtMdGetPkzNPR46* TfrmGetPkzNPR46::DtMd() {
  if (!FDm) FDm = new TDtMdGetPkzNPR46(this, DtMdObj ? DtMdObj->Database() : nullptr);
  return FDm;
}

// Reads one side of one group, norma 1 for norms and 0 for deviations, at exactly the visit's age;
// the result is empty if there are none. Number 3 with id 17 is shown as "(№: 3) ... (Ид: 17)".
// The query order becomes the row order on screen.
std::vector<TPkzNPR46> TfrmGetPkzNPR46::LoadItems(int grCd, int norma) {
  std::vector<TPkzNPR46> items;
  for (const QVariantList& r : DtMd()->Rows(
           QStringLiteral("select PKZNPR46_AGE_EXT, PKZNPR46_ID, PKZNPR46_NMB, PKZNPR46_NAME from PKZNPR46 where "
                          "(PKZNPR46GR_CD = :GR) and (PKZNPR46_AGE_EXT = :AGE) and (PKZNPR46_NORMA = :NORMA) "
                          "order by PKZNPR46_NMB"),
           {{QStringLiteral("GR"), grCd}, {QStringLiteral("AGE"), VisAgeExt}, {QStringLiteral("NORMA"), QString::number(norma)}}))
    items.push_back({r.value(1).toInt(),
                     QStringLiteral("(№: %1) %2 (Ид: %3)").arg(r.value(2).toString(), r.value(3).toString(), r.value(1).toString()),
                     false});
  return items;
}

void TfrmGetPkzNPR46::Load() {
  for (const QVariantList& r :
       DtMd()->Rows(QStringLiteral("select PKZNPR46GR_CD, PKZNPR46GR_NAME from PKZNPR46GR order by PKZNPR46GR_CD"))) {
    TPkzNPR46Gr g;
    g.Cd = r.value(0).toInt();
    g.Name = r.value(1).toString();
    g.Pos = LoadItems(g.Cd, 1);
    g.Neg = LoadItems(g.Cd, 0);
    FGroups.push_back(std::move(g));
  }
  DtMd()->NoteVisMedNPR46(VisMdCd);
  // One pass per side: arg() replaces both %1 with the same column name, which is one of two
  // constants. A stored row with group 2 and positive id 17 marks item 17 in the Pos of group 2;
  // an id that is not among the loaded items marks nothing.
  for (const bool pos : {true, false})
    for (const QVariantList& r : DtMd()->Rows(
             QStringLiteral("select PKZNPR46GR_CD, %1 from VISMEDNPR46 where (VISMD_CD = :VIS) and (%1 IS NOT NULL)")
                 .arg(pos ? QStringLiteral("PKZNPR46POS_ID") : QStringLiteral("PKZNPR46NEG_ID")),
             {{QStringLiteral("VIS"), VisMdCd}}))
      for (TPkzNPR46Gr& g : FGroups)
        if (g.Cd == r.value(0).toInt())
          for (TPkzNPR46& item : pos ? g.Pos : g.Neg)
            if (item.Id == r.value(1).toInt()) item.Checked = true;
  // The ticks must already be in FGroups here, since SelectGroup(0) below copies them to the
  // screen. The flag keeps setCurrentRow from filling the sides a first time.
  FFilling = true;
  for (const TPkzNPR46Gr& g : FGroups) lstBxPkzNPR46Gr->addItem(g.Name);
  if (!FGroups.empty()) lstBxPkzNPR46Gr->setCurrentRow(0);
  FFilling = false;
  SelectGroup(0);
  lblPkzNPR46PosDescr->clear();
  lblPkzNPR46NegDescr->clear();
}

// The caller must have set FFilling: SetChecked raises itemChanged, and ToggleEntry would then
// write a half-filled box back into the group.
void TfrmGetPkzNPR46::ShowSide(TCheckListBox* box, const std::vector<TPkzNPR46>& items) {
  box->clear();
  for (const TPkzNPR46& item : items) box->SetChecked(box->AddItem(item.Text), item.Checked);
}

// An index out of range, such as -1 when no row is current, empties both sides.
void TfrmGetPkzNPR46::SelectGroup(int index) {
  FFilling = true;
  if (index >= 0 && index < int(FGroups.size())) {
    ShowSide(chLstBxPkzNPR46Pos, FGroups[size_t(index)].Pos);
    ShowSide(chLstBxPkzNPR46Neg, FGroups[size_t(index)].Neg);
  } else {
    chLstBxPkzNPR46Pos->clear();
    chLstBxPkzNPR46Neg->clear();
  }
  FFilling = false;
}

void TfrmGetPkzNPR46::ToggleEntry(bool pos, int index, bool checked) {
  const int row = lstBxPkzNPR46Gr->currentRow();
  if (row < 0 || row >= int(FGroups.size())) return;
  TPkzNPR46Gr& g = FGroups[size_t(row)];
  std::vector<TPkzNPR46>& items = pos ? g.Pos : g.Neg;
  TCheckListBox* box = pos ? chLstBxPkzNPR46Pos : chLstBxPkzNPR46Neg;
  // Guards the vector access below, as index comes from the caller.
  if (index < 0 || index >= int(items.size())) return;
  FFilling = true;
  box->SetChecked(index, checked);
  // Copies the state of the whole side, so that several ticks on one side are kept together.
  for (size_t i = 0; i < items.size(); ++i) items[i].Checked = box->Checked(int(i));
  // Norms and deviations of one group exclude each other.
  if (checked) {
    // Both the data and the box have to be cleared: FFilling mutes the box's signals, so a tick
    // left in the data would return at the next SelectGroup. With 17 and 18 ticked as norms,
    // ticking a deviation drops both, and unticking it later does not bring them back.
    for (TPkzNPR46& other : pos ? g.Neg : g.Pos) other.Checked = false;
    (pos ? chLstBxPkzNPR46Neg : chLstBxPkzNPR46Pos)->CheckAll(false);
  }
  FFilling = false;
}

bool TfrmGetPkzNPR46::Save() { return DtMd()->SaveVisMedNPR46(VisMdCd, FGroups); }

void TfrmGetPkzNPR46::Clear() {
  FFilling = true;
  // Load appends to FGroups, so leftover groups would appear twice and break no position check,
  // just double the list.
  FGroups.clear();
  chLstBxPkzNPR46Pos->clear();
  chLstBxPkzNPR46Neg->clear();
  lstBxPkzNPR46Gr->clear();
  FFilling = false;
}
