/*
 * Collects the normal and the deviating indicators of each group and derives the estimate from
 * them. The map fills three lists of TObjVar objects: the group codes, and the indicator ids of
 * the two sides for the group shown. Checking an item clears the opposite side of the group, and
 * SyncRecordList at once brings the record's PkzNPR46s in line with the marks, so the picks do not
 * wait for Ok. FFilling keeps changes made by code from being handled as the user's.
 */
#include "EPMRGetPkzNPR46.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

#include "AppType.h"
#include "CheckListBox.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "VarUtils.h"

TfrmEPMRGetPkzNPR46::TfrmEPMRGetPkzNPR46(QWidget* owner, TEPMRMap* map, TEPMR* epmr, TDtMdObj* dtMdObj)
    : TfrmEPMRDevelBase(owner, epmr), FMap(map) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmEPMRGetPkzNPR46"));
  setWindowTitle(QStringLiteral("Показатель НПР детей 4-6 лет"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel(QStringLiteral("Группа показателя"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Норма (+)"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Отклонение (-)"), this), 0, 2);
  lstBxPkzNPR46Gr = new QListWidget(this);
  lstBxPkzNPR46Gr->setObjectName(QStringLiteral("lstBxPkzNPR46Gr"));
  chLstBxPkzNPR46Pos = new TCheckListBox(this);
  chLstBxPkzNPR46Pos->setObjectName(QStringLiteral("chLstBxPkzNPR46Pos"));
  chLstBxPkzNPR46Neg = new TCheckListBox(this);
  chLstBxPkzNPR46Neg->setObjectName(QStringLiteral("chLstBxPkzNPR46Neg"));
  grid->addWidget(lstBxPkzNPR46Gr, 1, 0);
  grid->addWidget(chLstBxPkzNPR46Pos, 1, 1);
  grid->addWidget(chLstBxPkzNPR46Neg, 1, 2);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(2, 3);
  main->addLayout(grid, 1);
  auto* bottom = new QHBoxLayout();
  grpBxCalc = new QGroupBox(QStringLiteral("Оценка"), this);
  auto* calc = new QHBoxLayout(grpBxCalc);
  btnCalc = new QPushButton(QStringLiteral("Оценка"), grpBxCalc);
  btnCalc->setObjectName(QStringLiteral("btnCalc"));
  lblNPR46Descr = new QLabel(grpBxCalc);
  lblNPR46Descr->setObjectName(QStringLiteral("lblNPR46Descr"));
  calc->addWidget(btnCalc);
  calc->addWidget(lblNPR46Descr, 1);
  bottom->addWidget(grpBxCalc, 1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  main->addLayout(bottom);

  connect(lstBxPkzNPR46Gr, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FFilling) RunClick([this, row] { GroupClick(row); });
  });
  // One handler serves both boxes; the side is fixed in the captured flag when the connection is
  // made.
  for (TCheckListBox* box : {chLstBxPkzNPR46Pos, chLstBxPkzNPR46Neg}) {
    const bool positive = box == chLstBxPkzNPR46Pos;
    connect(box, &QListWidget::itemChanged, this, [this, box, positive](QListWidgetItem* item) {
      if (!FFilling) IndicatorCheck(positive, box->row(item), item->checkState() == Qt::Checked);
    });
    connect(box, &QListWidget::currentTextChanged, box, &QWidget::setToolTip);
  }
  connect(btnCalc, &QPushButton::clicked, this, [this] { RunClick([this] { btnCalcClick(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(900, 420);
}

TfrmEPMRGetPkzNPR46::~TfrmEPMRGetPkzNPR46() = default;

void TfrmEPMRGetPkzNPR46::showEvent(QShowEvent* event) {
  TfrmEPMRDevelBase::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfrmEPMRGetPkzNPR46::hideEvent(QHideEvent* event) {
  // Clearing the group list can move its current row, which would otherwise run GroupClick during
  // the teardown.
  FFilling = true;
  lstBxPkzNPR46Gr->clear();
  chLstBxPkzNPR46Pos->clear();
  chLstBxPkzNPR46Neg->clear();
  FFilling = false;
  FGrLst.Clear();
  FPosLst.Clear();
  FNegLst.Clear();
  TFormBase::hideEvent(event);
}

void TfrmEPMRGetPkzNPR46::FormShow() {
  FFilling = true;
  lstBxPkzNPR46Gr->clear();
  chLstBxPkzNPR46Pos->clear();
  chLstBxPkzNPR46Neg->clear();
  FMap->SetNPR46GrLst(&FGrLst);
  FMap->SetNPR46PosLst(&FPosLst);
  FMap->SetNPR46NegLst(&FNegLst);
  FMap->FillNPR46Groups();
  for (int i = 0; i < FGrLst.Count(); ++i) lstBxPkzNPR46Gr->addItem(FGrLst.Strings(i));
  // The row is chosen while the flag is up, and GroupClick follows once it is down, so the first
  // group is filled a single time.
  if (FGrLst.Count() > 0) lstBxPkzNPR46Gr->setCurrentRow(0);
  FFilling = false;
  if (FGrLst.Count() > 0) GroupClick(0);
  lblNPR46Descr->setText(TEPMRMap::NPR46Name(FEPMR->NPR46Id));
}

// Gives -1 when no group is current, which IndicatorCheck takes as nothing to do.
int TfrmEPMRGetPkzNPR46::CurGrCd() const {
  const int gr = lstBxPkzNPR46Gr->currentRow();
  if (gr < 0 || gr >= FGrLst.Count()) return -1;
  return static_cast<TObjVar*>(FGrLst.Objects(gr))->Value.toInt();
}

// Item i of the box must stand for object i of the list, as SyncRecordList pairs them by index.
// Call it with FFilling raised, or every mark set here could run IndicatorCheck and clear the
// estimate.
void TfrmEPMRGetPkzNPR46::ShowSide(TCheckListBox* box, const TStringList& list) {
  box->clear();
  for (int i = 0; i < list.Count(); ++i) {
    box->AddItem(list.Strings(i));
    box->SetChecked(i, static_cast<TObjVar*>(list.Objects(i))->Flag);
  }
}

void TfrmEPMRGetPkzNPR46::GroupClick(int index) {
  if (index < 0 || index >= FGrLst.Count()) return;
  const int grCd = static_cast<TObjVar*>(FGrLst.Objects(index))->Value.toInt();
  // Both sides are filled for the same group before either is shown, so the boxes never mix two
  // groups.
  FMap->FillNPR46Inds(grCd, true);
  FMap->FillNPR46Inds(grCd, false);
  FFilling = true;
  ShowSide(chLstBxPkzNPR46Pos, FPosLst);
  ShowSide(chLstBxPkzNPR46Neg, FNegLst);
  FFilling = false;
}

// A check clears the other side, while an uncheck leaves it alone; several marks may stand
// together on one side. The index is not needed, because the whole group is compared with the
// record afterwards.
void TfrmEPMRGetPkzNPR46::IndicatorCheck(bool positive, int index, bool checked) {
  const int grCd = CurGrCd();
  if (grCd == -1) return;
  TCheckListBox* other = positive ? chLstBxPkzNPR46Neg : chLstBxPkzNPR46Pos;
  FFilling = true;
  if (checked) other->CheckAll(false);
  FFilling = false;
  (void)index;
  SyncRecordList(grCd);
  // The old estimate no longer fits the marks and is dropped until the next calculation.
  FEPMR->NPR46Id = VarNull();
  FEPMR->IsModified = true;
  lblNPR46Descr->clear();
}

// An entry of the record holds one indicator, as PosId or NegId. Say the positive list has ids 11
// and 12 and the record holds 11: with 11 unchecked and 12 checked, the entry for 11 is found and
// deleted, and a new one for 12 is added. Entries of other groups stay as they are, since the
// group code must match.
void TfrmEPMRGetPkzNPR46::SyncRecordList(int grCd) {
  TEPMRPkzNPR46s& rec = FEPMR->PkzNPR46s;
  for (const bool positive : {true, false}) {
    const TStringList& list = positive ? FPosLst : FNegLst;
    TCheckListBox* box = positive ? chLstBxPkzNPR46Pos : chLstBxPkzNPR46Neg;
    for (int i = 0; i < list.Count() && i < box->Count(); ++i) {
      auto* item = static_cast<TObjVar*>(list.Objects(i));
      const int id = item->Value.toInt();
      int at = -1;
      for (int k = 0; k < rec.Count() && at < 0; ++k) {
        const TPkzNPR46* p = rec.Items(k);
        // The null test matters: a null side read as a number gives 0 and could pass for an
        // indicator with id 0.
        const QVariant& side = positive ? p->PosId : p->NegId;
        if (p->GrCd == grCd && !VarIsClear(side) && side.toInt() == id) at = k;
      }
      const bool checked = box->Checked(i);
      // The flag in the list object follows the mark, so both tell the same until the map fills
      // the list again.
      item->Flag = checked;
      if (checked && at < 0) {
        auto p = std::make_unique<TPkzNPR46>();
        p->GrCd = grCd;
        (positive ? p->PosId : p->NegId) = id;
        p->Chosen = true;
        rec.Add(std::move(p));
      } else if (!checked && at >= 0) {
        // Deleting shifts the later entries, which does no harm because the position is searched
        // anew for each indicator.
        rec.Delete(at);
      }
    }
  }
}

// The picks are already in the record, so only the estimate is worked out. If the map gives none,
// the record's value stays, null after a change or the loaded one when nothing was touched.
void TfrmEPMRGetPkzNPR46::btnCalcClick() {
  QVariant npr46;
  if (FMap->CalcNPR46(npr46)) FEPMR->NPR46Id = npr46;
  lblNPR46Descr->setText(TEPMRMap::NPR46Name(FEPMR->NPR46Id));
}

// Ok calculates by itself, so a changed mark does not leave the window with the estimate still
// cleared by IndicatorCheck.
void TfrmEPMRGetPkzNPR46::btnOkClick() {
  btnCalcClick();
  SetModalResult(QDialog::Accepted);
}
