/*
 * Shows the departments of the current institution as a check list and exchanges the selection
 * with the caller through PodrIdLst. Each showing reloads the departments and checks those whose
 * ids are in the list; OK replaces the list's content with the checked ids, while Cancel leaves it
 * alone. The box items carry department objects that the dialog must delete itself, which happens
 * on hiding, before a refill and in the destructor.
 */
#include "RepPrmPodr.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmRepPrmPodr* gfrmRepPrmPodr = nullptr;

TfrmRepPrmPodr::TfrmRepPrmPodr(QWidget* owner, TDtMdObj* dtMdObj)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmRepPrmPodr");
  setWindowTitle(QStringLiteral("Подразделение ЛПУ"));
  auto* lay = new QVBoxLayout(this);
  frameChLstBox = new TframeChLstBox(this);
  frameChLstBox->setObjectName("frameChLstBox");
  frameChLstBox->lblHead->setText(QStringLiteral("Подразделение ЛПУ:"));
  lay->addWidget(frameChLstBox, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName("btnCancel");
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  lay->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(360, 400);
  ScaleForm(this, MainFormHeight(), {TFormPosition::poScreenCenter, true});
  FAppProcObj = new TAppProcObj(dtMdObj);
}

TfrmRepPrmPodr::~TfrmRepPrmPodr() {
  // Done here while the frame still exists: Qt deletes the child widgets only after this body has
  // run.
  FreeItemObjects();
  delete FAppProcObj;
}

void TfrmRepPrmPodr::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring a minimised window;
  // reloading then would lose the checks the user has made.
  if (event->spontaneous()) return;
  FreeItemObjects();
  TCheckListBox* box = frameChLstBox->chLstBox;
  box->clear();
  TStringList items;
  const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
  // An institution id of -1, also used when there is no gGlbVar, is passed on as Null.
  FAppProcObj->FillPodrLst(lpuId == -1 ? VarNull() : QVariant(lpuId), false, items);
  // The items take over the department objects; they go when the form hides.
  for (int i = 0; i < items.Count(); ++i) box->AddItem(items.Strings(i), items.Objects(i));
  if (!PodrIdLst) return;
  for (int j = 0; j < PodrIdLst->Count(); ++j) {
    const QString id = PodrIdLst->Strings(j).trimmed();
    for (int i = 0; i < box->Count(); ++i) {
      const auto* cd = dynamic_cast<const TCdVar*>(box->ItemObject(i));
      // Ids are compared as trimmed text, so " 12" checks the department with value 12. An id that
      // matches no department is ignored.
      if (id == QLatin1String("-1") || (cd && VarToStr(cd->Value).trimmed() == id)) box->SetChecked(i, true);
    }
  }
}

void TfrmRepPrmPodr::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  FreeItemObjects();
}

void TfrmRepPrmPodr::FreeItemObjects() {
  TCheckListBox* box = frameChLstBox->chLstBox;
  // Deleting leaves the items with dangling pointers, so the box is cleared at once.
  for (int i = 0; i < box->Count(); ++i) delete box->ItemObject(i);
  box->clear();
}

void TfrmRepPrmPodr::btnOkClick() {
  try {
    // The checks must be read before accept, because accepting hides the dialog and hideEvent then
    // empties the box.
    if (PodrIdLst) {
      StringsFreeObjects(*PodrIdLst);
      PodrIdLst->Clear();
      TCheckListBox* box = frameChLstBox->chLstBox;
      for (int i = 0; i < box->Count(); ++i) {
        if (!box->Checked(i)) continue;
        const auto* cd = dynamic_cast<const TCdVar*>(box->ItemObject(i));
        if (cd) PodrIdLst->Add(VarToStr(cd->Value));
      }
    }
    accept();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}
