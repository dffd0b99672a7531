/*
 * Lets the user pick one staff set and tick contract items, then has the contract module write the
 * set into them. The module's TMedPersSet object is shared working state: PrepareSet resets it for
 * each search, while FSetId holds this dialog's choice apart from it. showEvent proposes a set,
 * btnSelClick and btnClearClick change it, and btnOkClick checks and writes.
 */
#include "UpdCntrctItmExec.h"

#include "CheckListBox.h"
#include "DMCntrct.h"
#include "DMValidate.h"
#include "IBQuery.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "MedPersSetExt.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmUpdCntrctItmExec::TfrmUpdCntrctItmExec(QWidget* owner) : TFormBase(owner), FSetId(VarNull()) {
  setObjectName(QStringLiteral("frmUpdCntrctItmExec"));
  auto* lay = new QVBoxLayout(this);
  auto* setRow = new QHBoxLayout();
  setRow->addWidget(new QLabel(QStringLiteral("Мед перс:"), this));
  edMdPrsSet = new QLineEdit(this);
  edMdPrsSet->setObjectName(QStringLiteral("edMdPrsSet"));
  edMdPrsSet->setReadOnly(true);
  btnSel = new QToolButton(this);
  btnSel->setObjectName(QStringLiteral("btnSel"));
  btnSel->setText(QStringLiteral("..."));
  btnSel->setToolTip(QStringLiteral("Справочник (Ctrl+Enter)"));
  btnClear = new QToolButton(this);
  btnClear->setObjectName(QStringLiteral("btnClear"));
  btnClear->setText(QStringLiteral("X"));
  btnClear->setToolTip(QStringLiteral("Удалить все"));
  setRow->addWidget(edMdPrsSet, 1);
  setRow->addWidget(btnSel);
  setRow->addWidget(btnClear);
  lay->addLayout(setRow);
  auto* podrRow = new QHBoxLayout();
  podrRow->addWidget(new QLabel(QStringLiteral("Подразд:"), this));
  lblPodr = new QLabel(this);
  lblPodr->setObjectName(QStringLiteral("lblPodr"));
  podrRow->addWidget(lblPodr, 1);
  lay->addLayout(podrRow);
  frameChLstBox = new TframeChLstBox(this);
  frameChLstBox->setObjectName(QStringLiteral("frameChLstBox"));
  frameChLstBox->lblHead->setText(QStringLiteral("Список услуг из состава договора:"));
  lay->addWidget(frameChLstBox, 1);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  QAction* actSel = NewWindowAction(this, QStringLiteral("Справочник"), "actSel", QKeySequence(Qt::CTRL | Qt::Key_Return));
  connect(actSel, &QAction::triggered, this, [this] { RunClick([this] { btnSelClick(); }); });
  connect(btnSel, &QToolButton::clicked, this, [this] { RunClick([this] { btnSelClick(); }); });
  connect(btnClear, &QToolButton::clicked, this, [this] { RunClick([this] { btnClearClick(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(640, 420);
}

TfrmUpdCntrctItmExec::~TfrmUpdCntrctItmExec() = default;

// Each showing drops the former choice and proposes the set found for the specialist and
// department. If PrepareSet fails, FSetId stays null and the field is empty.
void TfrmUpdCntrctItmExec::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  setWindowTitle(FMode == 0 ? QStringLiteral("Подстановка набора специалистов исполнителей")
                            : QStringLiteral("Подстановка набора специалистов назначения"));
  lblPodr->setText(FPodrText);
  frameChLstBox->chLstBox->clear();
  // The entries carry the caller's own record objects, which is how btnOkClick reaches them.
  if (FItems)
    for (int i = 0; i < FItems->Count(); ++i) frameChLstBox->chLstBox->AddItem(FItems->Strings(i), FItems->Objects(i));
  FSetId = VarNull();
  if (FDm && PrepareSet()) FSetId = FDm->MedPersSet()->SetId();
  ShowSet();
}

bool TfrmUpdCntrctItmExec::PrepareSet() {
  TMedPersSet* set = FDm->MedPersSet();
  set->ClearDoctSpecs();
  if (!VarIsClear(FDoctSpcId)) set->AddDoctSpec(FDoctSpcId, true);
  // An empty department, or one that is not a number, becomes the filter "-1".
  const qint64 podr = VarToIntDef(FPodrId, -1);
  set->SetPodrFilter(podr == -1 ? QStringLiteral("-1") : QString::number(podr));
  set->SetOnDate(Today());
  set->SetMdSpcFilter(VarNull());
  // The id left from an earlier use is dropped, so that FindOrInsert works from the specialist and
  // filters given above.
  set->SetSetId(VarNull());
  set->FindOrInsert();
  // The specialist was added for the search only; the list is emptied again before the candidates
  // are loaded.
  set->ClearDoctSpecs();
  if (!set->LoadDoctSpecs()) {
    ShowErrorMsg(set->LastError());
    return false;
  }
  return true;
}

// A null set, or one without a description, shows as an empty field. The tooltip repeats the text,
// which may be longer than the field.
void TfrmUpdCntrctItmExec::ShowSet() {
  QVariant descr = VarNull();
  if (!VarIsClear(FSetId)) gDtMdValidate->GetMedPersSetDescr(int(VarToIntDef(FSetId, -1)), descr);
  edMdPrsSet->setText(VarIsClear(descr) ? QString() : descr.toString());
  edMdPrsSet->setToolTip(edMdPrsSet->text());
}

void TfrmUpdCntrctItmExec::btnSelClick() {
  if (!FDm || !PrepareSet()) return;
  TMedPersSet* set = FDm->MedPersSet();
  // PrepareSet has just replaced the object's id, so the dialog's current choice is put back
  // before the selection opens. If the selection is cancelled, FSetId and the shown text stay as
  // they were.
  set->SetSetId(FSetId);
  if (!SelectMedPersSet(FDm->DtMdObj(), *set)) return;
  FSetId = set->SetId();
  ShowSet();
}

// After this OK is refused until a set is chosen again.
void TfrmUpdCntrctItmExec::btnClearClick() {
  FSetId = VarNull();
  if (FDm) FDm->MedPersSet()->ClearDoctSpecs();
  ShowSet();
}

// The ticks go into the records before the checks, so Chosen is updated even when OK is then
// refused. Unticked items are written as well, which removes marks from an earlier try.
void TfrmUpdCntrctItmExec::btnOkClick() {
  TCheckListBox* lst = frameChLstBox->chLstBox;
  for (int i = 0; i < lst->Count(); ++i)
    if (auto* r = dynamic_cast<TCntrctItmRec*>(lst->ItemObject(i))) r->Chosen = lst->Checked(i);
  if (VarIsClear(FSetId)) {
    ShowErrorMsg(QStringLiteral("Не выбран медперсонал!"));
    return;
  }
  if (frameChLstBox->CheckedCount() == 0) {
    ShowErrorMsg(QStringLiteral("Не выбрана услуга!"));
    return;
  }
  bool ok = false;
  // FDm and FItems need no null check here: FSetId is filled only where FDm was set, and without
  // FItems the list has no ticked entry. The dialog closes only when the module reports success
  // through ok; otherwise it stays open with the choice kept.
  FDm->SetCntrctItmSet(FMode, FSetId, ok, FDm->IBqryCntrctItmEdt, *FItems);
  if (ok) accept();
}
