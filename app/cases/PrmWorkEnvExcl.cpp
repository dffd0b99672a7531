/*
 * Lets the user tick the working conditions that are excluded for a case and writes the result
 * back through the module. EditPrsSlWrkEnvExcl owns the list of condition objects; the check list
 * holds pointers to the same objects, so ticks travel back without any copying. The button for
 * proposals asks the module for condition ids and sets the matching rows, and nothing reaches the
 * database until OK.
 */
#include "PrmWorkEnvExcl.h"

#include "CheckListBox.h"
#include "DMPersSluchEdt.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "ButtonExt.h"
#include "StrList.h"
#include "UframeChLstBox.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

TfrmPrmWorkEnvExcl::TfrmPrmWorkEnvExcl(QWidget* owner) : TfrmPrmBase(owner) {
  setWindowTitle(QStringLiteral("Противопоказания"));
  resize(820, 507);
  btnGetPrsSlWrkEnvExcl = new QPushButton(QStringLiteral("Определить"), pnlButtons);
  btnGetPrsSlWrkEnvExcl->setObjectName(QStringLiteral("btnGetPrsSlWrkEnvExcl"));
  // Position 0 puts the button ahead of those the base form has already placed in the row.
  if (auto* lay = qobject_cast<QBoxLayout*>(pnlButtons->layout())) lay->insertWidget(0, btnGetPrsSlWrkEnvExcl);
  frameChLstBoxWorkEnvExcl = new TframeChLstBox(pnlData);
  frameChLstBoxWorkEnvExcl->spBtnFilter->setEnabled(false);  // no filter here
  if (pnlData->layout()) pnlData->layout()->addWidget(frameChLstBoxWorkEnvExcl);
  connect(btnGetPrsSlWrkEnvExcl, &QPushButton::clicked, this, [this] { btnGetPrsSlWrkEnvExclClick(); });
}

// Rows share their objects with the list, which therefore has to outlive the use of the box. An
// object of another type is still listed, but unticked, and TakeTicks passes over it.
void TfrmPrmWorkEnvExcl::SetItems(TStringList* list) {
  TCheckListBox* box = frameChLstBoxWorkEnvExcl->chLstBox;
  box->clear();
  for (int i = 0; i < list->Count(); ++i) {
    const int row = box->AddItem(list->Strings(i), list->Objects(i));
    const auto* item = dynamic_cast<const TPrsSlWorkEnvExcl*>(list->Objects(i));
    box->SetChecked(row, item && item->Excluded);
  }
}

// The ticks have the last word: a condition proposed by the button and then unticked by the user
// ends with Excluded false, although the proposal had set the flag.
void TfrmPrmWorkEnvExcl::TakeTicks() const {
  const TCheckListBox* box = frameChLstBoxWorkEnvExcl->chLstBox;
  for (int i = 0; i < box->Count(); ++i)
    if (auto* item = dynamic_cast<TPrsSlWorkEnvExcl*>(box->ItemObject(i))) item->Excluded = box->Checked(i);
}

void TfrmPrmWorkEnvExcl::btnGetPrsSlWrkEnvExclClick() {
  if (!FDm) return;
  const int prsSlId = FDm->IBqryPrsSlEdt->FieldByName(QStringLiteral("PRSSL_ID"))->AsInteger();
  TStringList ids;
  QString dgns;
  if (!FDm->GetWrkEnvContraind(prsSlId, &ids, dgns)) return;
  if (ids.Count() == 0) {
    ShowInfoMsg(QStringLiteral("Противопоказания не обнаружены!"));
    return;
  }
  TCheckListBox* box = frameChLstBoxWorkEnvExcl->chLstBox;
  // Counts matched rows, including those ticked before, and not the ids received. If the module
  // returns 4 and 9 and only 9 is in the list, the message reports 1.
  int count = 0;
  for (int k = 0; k < ids.Count(); ++k) {
    const int id = ids.Strings(k).toInt();
    for (int i = 0; i < box->Count(); ++i) {
      auto* item = dynamic_cast<TPrsSlWorkEnvExcl*>(box->ItemObject(i));
      if (!item || item->WrkEnvId != id) continue;
      item->Excluded = true;
      box->SetChecked(i, true);
      ++count;
    }
  }
  ShowWarningMsg(QStringLiteral("Обнаружено: %1 противопоказаний(я) по заболеваниям: %2 !").arg(count).arg(dgns));
}

bool EditPrsSlWrkEnvExcl(TDtMdPersSluchEdt* dm, int prsSlId, QWidget* owner) {
  // Declared before the form, so it is destroyed after it and the check list never outlives its
  // objects. On Cancel the changed flags simply disappear with this list.
  TStringList list(true);
  if (!dm->FillWrkEnvExclLst(prsSlId, &list)) return false;
  TfrmPrmWorkEnvExcl f(owner);
  f.SetDtMdPersSluchEdt(dm);
  f.frameChLstBoxWorkEnvExcl->lblHead->setText(QStringLiteral("Список производственных факторов для ЗС"));
  f.SetItems(&list);
  if (f.exec() != QDialog::Accepted) return false;
  f.TakeTicks();
  return dm->SaveWrkEnvExcl(prsSlId, &list);
}
