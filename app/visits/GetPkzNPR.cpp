/*
 * Lets the user pick one indicator per group, with the groups on the left and the indicators of
 * the current group on the right. The choice lives on the group item under cRoleChosen, not in the
 * check list, which is rebuilt at each group change. Load puts the stored or proposed choices on
 * the groups, SelectGroup shows one group's choice, ToggleEntry writes a tick back, and Save
 * passes the group list on. FFilling is set while code changes the lists, so that the signal
 * handlers react to the user alone.
 */
#include "GetPkzNPR.h"

#include "CheckListBox.h"
#include "DMGetPkzNPR.h"
#include "DMObj.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

TfrmGetPkzNPR::TfrmGetPkzNPR(QWidget* owner) : TfrmGetVisSet(owner) {
  setObjectName(QStringLiteral("frmGetPkzNPR"));
  setWindowTitle(QStringLiteral("Показатель НПР до 4-х лет"));
  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel(QStringLiteral("Группа показателя:"), this), 0, 0);
  lstBxPkzNPRGr = new QListWidget(this);
  lstBxPkzNPRGr->setObjectName(QStringLiteral("lstBxPkzNPRGr"));
  grid->addWidget(lstBxPkzNPRGr, 1, 0, 2, 1);
  chLstBxPkzNPR = AddCheckSide(grid, 1, QStringLiteral("Показатель"), "chLstBxPkzNPR", "lblPkzNPRDescr", lblPkzNPRDescr);
  spBtnUnCheckAll = new QToolButton(this);
  spBtnUnCheckAll->setObjectName(QStringLiteral("spBtnUnCheckAll"));
  spBtnUnCheckAll->setText(QStringLiteral("Очистить все"));
  spBtnUnCheckAll->setToolTip(QStringLiteral("Отменить выбор для всех элементов"));
  grid->addWidget(spBtnUnCheckAll, 3, 1);
  Body()->addLayout(grid, 1);
  connect(spBtnUnCheckAll, &QToolButton::clicked, this, [this] { spBtnUnCheckAllClick(); });
  connect(lstBxPkzNPRGr, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FFilling) RunClick([this, row] { SelectGroup(row); });
  });
  // itemChanged also fires when code sets an item's data or check state, so without the flag,
  // filling the list would count as ticks by the user.
  connect(chLstBxPkzNPR, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!FFilling) ToggleEntry(chLstBxPkzNPR->row(item), item->checkState() == Qt::Checked);
  });
  connect(chLstBxPkzNPR, &QListWidget::currentTextChanged, lblPkzNPRDescr, &QLabel::setText);
  resize(720, 420);
}

TDtMdGetPkzNPR* TfrmGetPkzNPR::DtMd() {
  if (!FDm) FDm = new TDtMdGetPkzNPR(this, DtMdObj ? DtMdObj->Database() : nullptr);
  return FDm;
}

void TfrmGetPkzNPR::Load() {
  FFilling = true;
  const QVariantMap age{{QStringLiteral("AGE"), VisAgeExt}};
  // The lower age is the greatest one below the visit's age over all groups, not per group. With
  // indicator ages 1.0, 1.5 and 2.0, a visit age of 1.7 lists the groups that have an indicator at
  // 1.5; a group with nothing but 1.0 is left out. DISTINCT is needed because the join gives one
  // row per matching indicator.
  for (const QVariantList& r : DtMd()->Rows(
           QStringLiteral("select DISTINCT PkzNPRGr.PKZNPRGR_CD, PkzNPRGr.PKZNPRGR_NAME from PKZNPRGR PkzNPRGr "
                          "INNER JOIN PKZNPR PkzNPR ON (PkzNPR.PKZNPRGR_CD = PkzNPRGr.PKZNPRGR_CD) "
                          "WHERE (PkzNPR.PKZNPR_AGE_EXT = :AGE) OR (PkzNPR.PKZNPR_AGE_EXT = (SELECT "
                          "MAX(PkzNPR2.PKZNPR_AGE_EXT) FROM PKZNPR PkzNPR2 WHERE PkzNPR2.PKZNPR_AGE_EXT < :AGE)) "
                          "order by PkzNPRGr.PKZNPRGR_CD"),
           age)) {
    // The group code is fixed text: its padding is not shown.
    auto* g = new QListWidgetItem(QStringLiteral("(%1) %2").arg(r.value(0).toString().trimmed(), r.value(1).toString()),
                                  lstBxPkzNPRGr);
    // Trimmed here and in the keys of the map below, so that a code padded with spaces still finds
    // its group.
    g->setData(TDtMdGetPkzNPR::cRoleGrCd, r.value(0).toString().trimmed());
  }
  // Holds one indicator per group code: if a group has stored rows 12 and 15, the later one in the
  // query order, 15, wins.
  std::map<QString, QVariant> chosen;
  DtMd()->NoteVisitRows(VisMdCd, QStringLiteral("VISMEDNPR"), {QStringLiteral("PKZNPR_ID")});
  for (const QVariantList& r : DtMd()->Rows(
           QStringLiteral("select PkzNPR.PKZNPRGR_CD, VisMedNPR.PKZNPR_ID from VISMEDNPR VisMedNPR inner join PKZNPR "
                          "PkzNPR ON (PkzNPR.PKZNPR_ID = VisMedNPR.PKZNPR_ID) where VisMedNPR.VISMD_CD = :VISMD_CD "
                          "order by PkzNPR.PKZNPRGR_CD, VisMedNPR.PKZNPR_ID"),
           {{QStringLiteral("VISMD_CD"), VisMdCd}}))
    chosen[r.value(0).toString().trimmed()] = r.value(1);
  // Nothing stored: the indicators of exactly the visit's age are proposed.
  if (chosen.empty())
    for (const QVariantList& r :
         DtMd()->Rows(QStringLiteral("SELECT PKZNPR_ID, PKZNPRGR_CD FROM PKZNPR WHERE PKZNPR_AGE_EXT = :AGE"), age))
      chosen[r.value(1).toString().trimmed()] = r.value(0);
  // A group without an entry keeps no data under cRoleChosen; the invalid QVariant read from it
  // means "no choice".
  for (int i = 0; i < lstBxPkzNPRGr->count(); ++i)
    if (const auto it = chosen.find(lstBxPkzNPRGr->item(i)->data(TDtMdGetPkzNPR::cRoleGrCd).toString()); it != chosen.end())
      lstBxPkzNPRGr->item(i)->setData(TDtMdGetPkzNPR::cRoleChosen, it->second);
  if (lstBxPkzNPRGr->count() > 0) lstBxPkzNPRGr->setCurrentRow(0);
  FFilling = false;
  // Called directly because the row change above was ignored under FFilling. With no groups,
  // item(0) is null and SelectGroup just empties the right side.
  SelectGroup(0);
  lstBxPkzNPRGr->setFocus();
}

// Rebuilds the right side from the group's stored choice. Indicators of all ages in the group are
// listed, not just those at the visit's age.
void TfrmGetPkzNPR::SelectGroup(int index) {
  QListWidgetItem* g = lstBxPkzNPRGr->item(index);
  FFilling = true;
  chLstBxPkzNPR->clear();
  lblPkzNPRDescr->clear();
  if (g) {
    const QVariant chosen = g->data(TDtMdGetPkzNPR::cRoleChosen);
    int checkedRow = -1;
    for (const QVariantList& r : DtMd()->Rows(
             QStringLiteral("select PKZNPR_AGE_EXT, PKZNPR_ID, PKZNPR_NAME from PKZNPR where PKZNPRGR_CD = :CD "
                            "order by PKZNPR_AGE_EXT"),
             {{QStringLiteral("CD"), g->data(TDtMdGetPkzNPR::cRoleGrCd)}})) {
      // The age is shown with two decimals: 1.5 gives "(1.50) ...".
      const int i = chLstBxPkzNPR->AddItem(
          QStringLiteral("(%1) %2").arg(QString::number(r.value(0).toDouble(), 'f', 2), r.value(2).toString()));
      chLstBxPkzNPR->item(i)->setData(Qt::UserRole, r.value(1));
      if (chosen.isValid() && r.value(1) == chosen) {
        chLstBxPkzNPR->SetChecked(i, true);
        checkedRow = i;
      }
    }
    // The ticked row becomes the current one, or the first row if none is ticked, so that the
    // description has a text to show.
    if (chLstBxPkzNPR->Count() > 0) chLstBxPkzNPR->SetItemIndex(checkedRow >= 0 ? checkedRow : 0);
    lblPkzNPRDescr->setText(chLstBxPkzNPR->currentItem() ? chLstBxPkzNPR->currentItem()->text() : QString());
  }
  FFilling = false;
}

// Keeps at most one tick in the group and records it on the group item, from where SelectGroup
// restores it when the user comes back.
void TfrmGetPkzNPR::ToggleEntry(int index, bool checked) {
  QListWidgetItem* g = lstBxPkzNPRGr->currentItem();
  if (!g || index < 0 || index >= chLstBxPkzNPR->Count()) return;
  // Must be set before the other rows are unticked: otherwise each untick would re-enter here with
  // checked == false and erase the choice just recorded.
  FFilling = true;
  chLstBxPkzNPR->SetChecked(index, checked);
  if (checked) {
    g->setData(TDtMdGetPkzNPR::cRoleChosen, chLstBxPkzNPR->item(index)->data(Qt::UserRole));
    for (int i = 0; i < chLstBxPkzNPR->Count(); ++i)
      if (i != index) chLstBxPkzNPR->SetChecked(i, false);
  } else {
    g->setData(TDtMdGetPkzNPR::cRoleChosen, QVariant());
  }
  FFilling = false;
}

void TfrmGetPkzNPR::spBtnUnCheckAllClick() {
  // Clears the groups that are not on screen too; unticking the visible list alone would leave
  // their choices to be saved.
  for (int i = 0; i < lstBxPkzNPRGr->count(); ++i) lstBxPkzNPRGr->item(i)->setData(TDtMdGetPkzNPR::cRoleChosen, QVariant());
  FFilling = true;
  chLstBxPkzNPR->CheckAll(false);
  FFilling = false;
}

bool TfrmGetPkzNPR::Save() { return VisMdCd == -1 || DtMd()->SaveVisMedNPR(VisMdCd, lstBxPkzNPRGr); }

void TfrmGetPkzNPR::Clear() {
  // Emptying the group list changes its current row, which would otherwise start SelectGroup in
  // the middle of clearing.
  FFilling = true;
  chLstBxPkzNPR->clear();
  lstBxPkzNPRGr->clear();
  FFilling = false;
}
