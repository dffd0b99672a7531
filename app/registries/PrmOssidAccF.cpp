/*
 * Lets the user tick accounts in a list and hands their ids back as one comma text. The caller
 * sets the query, the period item and the account kind first; showing the dialog fills the list
 * from them, and OK stores the ids. Hiding it frees the entries, so the caller reads AccIdSet
 * afterwards and not the list.
 */
#include "PrmOssidAccF.h"

#include "AppProcAcc.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "VarUtils.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TfrmPrmOssidAccF::TfrmPrmOssidAccF(QWidget* owner) : TFormBase(owner) {
  setWindowTitle(QStringLiteral("Параметры счета-фактуры"));
  SetPosition(TFormPosition::poScreenCenter);
  frameChLstBoxOssidAcc = new TframeChLstBox(this);
  frameChLstBoxOssidAcc->setObjectName(QStringLiteral("frameChLstBoxOssidAcc"));
  frameChLstBoxOssidAcc->lblHead->setText(QStringLiteral("Список счетов:"));
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(frameChLstBoxOssidAcc, 1);
  lay->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, {}));
  resize(460, 320);
}

TfrmPrmOssidAccF::~TfrmPrmOssidAccF() { FreeItems(); }

void TfrmPrmOssidAccF::FreeItems() {
  TCheckListBox* box = frameChLstBoxOssidAcc->chLstBox;
  // The entries' objects belong to this dialog, and clear() only drops the pointers, so the
  // objects are deleted first.
  for (int i = 0; i < box->Count(); ++i) delete box->ItemObject(i);
  box->clear();
}

void TfrmPrmOssidAccF::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  FreeItems();
  if (!FQry) return;
  TStringList items;
  if (!FillOssidAccLst(items, FQry, FOssidHdItmId, FOssidAccTpId)) return;
  for (int i = 0; i < items.Count(); ++i) frameChLstBoxOssidAcc->chLstBox->AddItem(items.Strings(i), items.Objects(i));
}

void TfrmPrmOssidAccF::hideEvent(QHideEvent* event) {
  FreeItems();
  TFormBase::hideEvent(event);
}

void TfrmPrmOssidAccF::OkClick() {
  FAccIdSet = GetChLstBxCheckedIds(frameChLstBoxOssidAcc->chLstBox, true);
  // The exception leaves before SetModalResult, so an empty selection does not accept the dialog.
  if (FAccIdSet.isEmpty()) throw Exception(QStringLiteral("Нет выбранных счетов!"));
  SetModalResult(QDialog::Accepted);
}

void TfrmPrmOssidAccF::SetOssidAccTpId(const QVariant& id) { FOssidAccTpId = int(VarToIntDef(id, 0)); }
