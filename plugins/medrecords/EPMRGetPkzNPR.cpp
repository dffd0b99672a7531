/*
 * Lets the user pick at most one reached indicator in a group and turns the picks into the
 * record's estimate. The map fills FGrLst with the groups and FIndLst with the indicators of the
 * group shown; a group's object carries its own pick, so choices survive moving between groups. A
 * check mark writes into that object, and btnCalcClick copies the picked groups to the record
 * before asking the map for the estimate. FFilling is raised while code changes the lists, so that
 * their signals are not taken for the user's actions.
 */
#include "EPMRGetPkzNPR.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

#include "CheckListBox.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnPerson.h"
#include "VarUtils.h"

TfrmEPMRGetPkzNPR::TfrmEPMRGetPkzNPR(QWidget* owner, TEPMRMap* map, TEPMR* epmr, TDtMdObj* dtMdObj)
    : TfrmEPMRDevelBase(owner, epmr), FMap(map) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmEPMRGetPkzNPR"));
  setWindowTitle(QStringLiteral("Показатель НПР до 4-х лет"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel(QStringLiteral("Группа показателя"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Показатель"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Выбранные значения"), this), 0, 2);
  lstBxPkzNPRGr = new QListWidget(this);
  lstBxPkzNPRGr->setObjectName(QStringLiteral("lstBxPkzNPRGr"));
  chLstBxPkzNPR = new TCheckListBox(this);
  chLstBxPkzNPR->setObjectName(QStringLiteral("chLstBxPkzNPR"));
  lstBxSelValue = new QListWidget(this);
  lstBxSelValue->setObjectName(QStringLiteral("lstBxSelValue"));
  grid->addWidget(lstBxPkzNPRGr, 1, 0);
  grid->addWidget(chLstBxPkzNPR, 1, 1);
  grid->addWidget(lstBxSelValue, 1, 2);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(2, 3);
  main->addLayout(grid, 1);
  auto* bottom = new QHBoxLayout();
  grpBxCalc = new QGroupBox(QStringLiteral("Оценка"), this);
  auto* calc = new QHBoxLayout(grpBxCalc);
  btnCalc = new QPushButton(QStringLiteral("Оценка"), grpBxCalc);
  btnCalc->setObjectName(QStringLiteral("btnCalc"));
  btnCalc->setToolTip(QStringLiteral("Расчет оценки НПР"));
  lblNPRDescr = new QLabel(grpBxCalc);
  lblNPRDescr->setObjectName(QStringLiteral("lblNPRDescr"));
  calc->addWidget(btnCalc);
  calc->addWidget(lblNPRDescr, 1);
  bottom->addWidget(grpBxCalc, 1);
  btnClearAll = new QPushButton(QStringLiteral("Очистить все"), this);
  btnClearAll->setObjectName(QStringLiteral("btnClearAll"));
  btnClearAll->setToolTip(QStringLiteral("Отменить выбор для всех элементов"));
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* b : {btnClearAll, btnOk, btnCancel}) bottom->addWidget(b);
  main->addLayout(bottom);

  // Clearing the list or setting its row in code moves the current row too, hence the flag test
  // before the map is asked for indicators.
  connect(lstBxPkzNPRGr, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FFilling) RunClick([this, row] { GroupClick(row); });
  });
  // itemChanged reports marks set by code as well as by the user. Without the flag, the marks
  // IndicatorCheck takes off the other items would come back here as unchecks and wipe the pick it
  // has just stored.
  connect(chLstBxPkzNPR, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!FFilling) IndicatorCheck(chLstBxPkzNPR->row(item), item->checkState() == Qt::Checked);
  });
  // The hint of the check list shows the whole text of its selected item.
  connect(chLstBxPkzNPR, &QListWidget::currentTextChanged, chLstBxPkzNPR, &QWidget::setToolTip);
  connect(btnClearAll, &QPushButton::clicked, this, [this] { RunClick([this] { btnClearAllClick(); }); });
  connect(btnCalc, &QPushButton::clicked, this, [this] { RunClick([this] { btnCalcClick(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(900, 420);
}

TfrmEPMRGetPkzNPR::~TfrmEPMRGetPkzNPR() = default;

// A spontaneous show comes from the window system, for example on restoring a minimized window;
// refilling then would restart the dialog in the middle of the user's work.
void TfrmEPMRGetPkzNPR::showEvent(QShowEvent* event) {
  TfrmEPMRDevelBase::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfrmEPMRGetPkzNPR::hideEvent(QHideEvent* event) {
  // The item objects go with the lists' texts.
  FFilling = true;
  // The widgets are emptied before the object lists, because the handlers use a widget's row as
  // the index of its object.
  chLstBxPkzNPR->clear();
  lstBxPkzNPRGr->clear();
  FFilling = false;
  FIndLst.Clear();
  FGrLst.Clear();
  TFormBase::hideEvent(event);
}

void TfrmEPMRGetPkzNPR::FormShow() {
  setWindowTitle(QStringLiteral("Показатель НПР до 4-х лет"));
  FFilling = true;
  chLstBxPkzNPR->clear();
  lstBxPkzNPRGr->clear();
  FIndLst.Clear();
  // The map fills these lists in place, so it must have their addresses before it is asked for the
  // groups here and for the indicators in GroupClick.
  FMap->SetNPRGrLst(&FGrLst);
  FMap->SetNPRIndLst(&FIndLst);
  FMap->FillNPRGroups();
  for (int i = 0; i < FGrLst.Count(); ++i) lstBxPkzNPRGr->addItem(FGrLst.Strings(i));
  FFilling = false;
  if (FGrLst.Count() > 0) {
    FFilling = true;
    // The row is set silently and GroupClick called by hand, so the indicators of the first group
    // are filled once.
    lstBxPkzNPRGr->setCurrentRow(0);
    FFilling = false;
    GroupClick(0);
  }
  RebuildSelValues();
  lblNPRDescr->setText(TEPMRMap::NPRName(FEPMR->NPRId));
}

// Index -1 arrives when the list has no current row. The map sets chosen to the position of the
// group's pick; left at -1, no item gets a mark.
void TfrmEPMRGetPkzNPR::GroupClick(int index) {
  if (index < 0 || index >= FGrLst.Count()) return;
  int chosen = -1;
  FMap->FillNPRInds(static_cast<TPkzNPR*>(FGrLst.Objects(index)), chosen);
  ShowIndicators();
  FFilling = true;
  // The mark is put back under the flag: taken for a user's check, it would clear the estimate of
  // a record that was merely opened.
  if (chosen >= 0) {
    chLstBxPkzNPR->SetChecked(chosen, true);
    chLstBxPkzNPR->SetItemIndex(chosen);
  }
  FFilling = false;
}

void TfrmEPMRGetPkzNPR::ShowIndicators() {
  FFilling = true;
  chLstBxPkzNPR->clear();
  for (int i = 0; i < FIndLst.Count(); ++i) chLstBxPkzNPR->AddItem(FIndLst.Strings(i));
  FFilling = false;
}

// Keeps the group down to one pick. If item 0 was marked and the user checks item 2, the group
// object takes the id, age and text of item 2 and item 0 loses its mark; unchecking item 2 then
// leaves the group empty.
void TfrmEPMRGetPkzNPR::IndicatorCheck(int index, bool checked) {
  const int gr = lstBxPkzNPRGr->currentRow();
  if (gr < 0 || gr >= FGrLst.Count() || index < 0 || index >= FIndLst.Count()) return;
  auto* group = static_cast<TPkzNPR*>(FGrLst.Objects(gr));
  FFilling = true;
  if (checked) {
    const auto* ind = static_cast<TPkzNPR*>(FIndLst.Objects(index));
    group->PkzNPRId = ind->PkzNPRId;
    group->Age = ind->Age;
    group->Text = ind->Text;
    for (int i = 0; i < chLstBxPkzNPR->Count(); ++i)
      if (i != index) chLstBxPkzNPR->SetChecked(i, false);
  } else {
    group->PkzNPRId = VarNull();
    group->Age = 0;
    group->Text.clear();
  }
  FFilling = false;
  RebuildSelValues();
  // The estimate was made from the former picks, so it is dropped until the next calculation.
  FEPMR->NPRId = VarNull();
  lblNPRDescr->clear();
}

// The picks of the groups not on screen live only in their objects, so these are emptied one by
// one; CheckAll reaches just the items of the group shown.
void TfrmEPMRGetPkzNPR::btnClearAllClick() {
  for (int i = 0; i < FGrLst.Count(); ++i) {
    auto* group = static_cast<TPkzNPR*>(FGrLst.Objects(i));
    group->PkzNPRId = VarNull();
    group->Age = 0;
    group->Text.clear();
  }
  FFilling = true;
  chLstBxPkzNPR->CheckAll(false);
  FFilling = false;
  RebuildSelValues();
}

// Lines follow the order of the groups, not the order of picking, and a group without a pick gives
// none.
void TfrmEPMRGetPkzNPR::RebuildSelValues() {
  lstBxSelValue->clear();
  for (int i = 0; i < FGrLst.Count(); ++i) {
    const auto* group = static_cast<TPkzNPR*>(FGrLst.Objects(i));
    if (!VarIsClear(group->PkzNPRId)) lstBxSelValue->addItem(QStringLiteral("(%1), %2").arg(group->GrCd, group->Text));
  }
}

// Rebuilds the record's picks from scratch: with five groups and picks in two of them, the record
// gets two entries. They are new objects, since FGrLst owns its own and the record takes ownership
// of what it is given.
void TfrmEPMRGetPkzNPR::btnCalcClick() {
  FEPMR->PkzNPRs.Clear();
  for (int i = 0; i < FGrLst.Count(); ++i) {
    const auto* group = static_cast<TPkzNPR*>(FGrLst.Objects(i));
    if (VarIsClear(group->PkzNPRId)) continue;
    auto p = std::make_unique<TPkzNPR>();
    p->GrCd = group->GrCd;
    p->PkzNPRId = group->PkzNPRId;
    p->Age = group->Age;
    p->Text = group->Text;
    FEPMR->PkzNPRs.Add(std::move(p));
  }
  FEPMR->IsModified = true;
  QVariant npr;
  // Without a person the age passed is 0. When the map gives no estimate, NPRId keeps its value,
  // which is null after a changed mark.
  if (FMap->CalcNPR(npr, FEPMR->Person ? FEPMR->Person->AgeExt() : 0)) FEPMR->NPRId = npr;
  lblNPRDescr->setText(TEPMRMap::NPRName(FEPMR->NPRId));
}

// Calculates again, so the picks reach the record even if the user never pressed the estimate
// button.
void TfrmEPMRGetPkzNPR::btnOkClick() {
  btnCalcClick();
  SetModalResult(QDialog::Accepted);
}
