/*
 * Builds the shared controls of the treatment-course editors and runs the steps that those editors
 * have in common. The control helpers make edits, name texts and list groups, and each group's
 * actions follow the focus and the row count. The other functions work on the course record and
 * its child lists through a TDtMdPersCursEdt that the caller passes in. An editor starts with
 * PrepareCursEditor, which opens the module's data, and ends with ReleaseCursModule, which closes
 * it.
 */
#include "CursEdtControls.h"

#include "AppType.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBTextExt.h"
#include "DMPersCursEdt.h"
#include "DMPrsDirEdt.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DgnsEdt.h"
#include "FormBase.h"
#include "IBQuery.h"
#include "PersCursOpEdt.h"
#include "PersDirEdt.h"
#include "PrmVar.h"
#include "PrsPageCtl.h"
#include "UnUslGrp.h"
#include "VarUtils.h"
#include "WinMsg.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

const char* const cLookupKindProp = "LookupKind";

// A kind of 0 leaves the property unset, so reading it from such an edit gives an invalid
// QVariant.
QLineEdit* NewKindEdit(QWidget* owner, const char* name, int kind, bool readOnly) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(readOnly);
  if (kind) e->setProperty(cLookupKindProp, kind);
  return e;
}

TDBTextExt* NewNameText(QWidget* owner, const char* name, int minWidth) {
  auto* t = new TDBTextExt(owner);
  t->setObjectName(QLatin1String(name));
  t->SetEndEllipsis(true);
  t->SetCreateHint(true);
  if (minWidth > 0) t->setMinimumWidth(minWidth);
  SetNameColor(t);
  return t;
}

// The three actions belong to the owner, while the buttons and the grid belong to the box. Object
// names are prefix plus suffix, so two groups in one window need different prefixes.
TCursListGroup NewCursListGroup(QWidget* owner, const QString& title, const char* name, const char* gridName,
                                const char* prefix) {
  TCursListGroup g;
  g.Box = new QGroupBox(title, owner);
  g.Box->setObjectName(QLatin1String(name));
  auto* l = new QVBoxLayout(g.Box);
  auto* tools = new QHBoxLayout();
  const QString p = QLatin1String(prefix);
  const auto action = [&](const QString& caption, const char* suffix, const char* image) {
    return NewWindowAction(owner, caption, (p + QLatin1String(suffix)).toLatin1().constData(), QKeySequence(),
                           QLatin1String(image));
  };
  g.Ins = action(QStringLiteral("Добавить"), "Ins", "DATASETINSERT");
  g.Edt = action(QStringLiteral("Изменить"), "Edt", "DATASETEDIT");
  g.Del = action(QStringLiteral("Удалить"), "Del", "DATASETDELETE");
  for (QAction* a : {g.Ins, g.Edt, g.Del}) {
    auto* b = new QToolButton(g.Box);
    b->setDefaultAction(a);
    // Without this a click on a button would move the focus out of the grid, and the group's
    // shortcuts depend on where the focus is.
    b->setFocusPolicy(Qt::NoFocus);
    tools->addWidget(b);
  }
  tools->addStretch(1);
  l->addLayout(tools);
  g.Grid = new TDBGridEh(g.Box);
  g.Grid->setObjectName(QLatin1String(gridName));
  g.Grid->SetReadOnly(true);
  g.Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  g.Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  g.Grid->addActions({g.Ins, g.Edt, g.Del});
  // Triggering a disabled action does nothing, so a double click is ignored while EnableRowActions
  // keeps Edt off.
  QObject::connect(g.Grid, &QAbstractItemView::doubleClicked, g.Edt, &QAction::trigger);
  l->addWidget(g.Grid, 1);
  return g;
}

// The groups share the same three keys, and Qt fires neither of two enabled actions whose
// shortcuts clash. All keys are therefore cleared first, then given to the one group whose box
// contains the focus; with no focus, or focus elsewhere, no group has them.
void GiveGroupShortCuts(std::initializer_list<const TCursListGroup*> groups, const QWidget* focus) {
  for (const TCursListGroup* g : groups)
    for (QAction* a : {g->Ins, g->Edt, g->Del}) a->setShortcut(QKeySequence());
  for (const TCursListGroup* g : groups) {
    if (!focus || !g->Box->isAncestorOf(focus)) continue;
    g->Ins->setShortcut(QKeySequence(Qt::Key_Insert));
    g->Edt->setShortcut(QKeySequence(Qt::Key_F9));
    g->Del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    return;
  }
}

void EnableRowActions(const TCursListGroup& group, TDataSet* ds) {
  const bool rows = ds && ds->Active() && ds->RecordCount() > 0;
  group.Edt->setEnabled(rows);
  group.Del->setEnabled(rows);
}

void FillUslGrpCombo(QComboBox* box, TDtMdPersCursEdt* dm) {
  box->clear();
  TUslGrpLst* list = dm->UslGrpLst();
  for (int i = 0; i < list->Count(); ++i) {
    auto* g = static_cast<TUslGrp*>(list->GetItem(i));
    box->addItem(QStringLiteral("%1, %2").arg(g->Id()).arg(g->Name()), g->Id());
  }
  // A null group id becomes -1, which normally matches no entry, and the box is then left with no
  // selection.
  const int idx = box->findData(VarToIntDef(dm->IBqryPrsCsEdt()->FieldByName(QStringLiteral("USLGRP_ID"))->Value(), -1));
  box->setCurrentIndex(idx);
  if (idx >= 0) ChooseUslGrp(box, dm);
}

// Sets the module's current group first, then writes its id to the course only if needed. With 5
// stored and 5 chosen, a record that is not being inserted stays untouched, so merely filling the
// box does not make IsPrsCsModified report a change. A new record gets the value in any case.
void ChooseUslGrp(QComboBox* box, TDtMdPersCursEdt* dm) {
  if (box->currentIndex() < 0) return;
  dm->SetUslGrpIdx(dm->UslGrpLst()->IndexOfId(box->currentData().toInt()));
  if (!dm->UslGrp()) return;
  TIBQuery* cs = dm->IBqryPrsCsEdt();
  TField* f = cs->FieldByName(QStringLiteral("USLGRP_ID"));
  if (cs->State() != dsInsert && VarToIntDef(f->Value(), -1) == dm->UslGrp()->Id()) return;
  DataSetSetMode(cs, 2);
  f->SetValue(dm->UslGrp()->Id());
}

// The course record counts as modified in any state but dsBrowse, even if no field has changed
// yet. The child lists count by their pending changes.
bool IsPrsCsModified(const TDtMdPersCursEdt* dm) {
  if (!dm || !dm->IBqryPrsCsEdt()->Active()) return false;
  if (dm->IBqryPrsCsEdt()->State() != dsBrowse) return true;
  TClientDataSet* dgns = dm->clDSPrsCsDgnsEnd();
  if (dgns->Active() && dgns->State() == dsBrowse && dgns->ChangeCount() > 0) return true;
  for (TIBQuery* q : {dm->IBqryPrsCsDgnsBegEdt(), dm->IBqryPrsCsOpEdt()})
    if (q->Active() && q->State() == dsBrowse && q->UpdatesPending()) return true;
  return false;
}

void EditCursDgns(TDtMdPersCursEdt* dm, TDataSet* list, bool append, bool dsChEnabled) {
  std::unique_ptr<TfrmDgnsEdt> dlg(TFormBase::Create<TfrmDgnsEdt>(nullptr));
  dlg->SetLookupDt(dm->IBqryPrsCsEdt()->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate());
  dlg->SetDSChEnabled(dsChEnabled);
  dlg->dSrcDgns->SetDataSet(list);
  // The list is already bound to the dialog here, so the new row is the one it shows.
  if (append) list->Append();
  dlg->exec();
}

void EditCursOperation(TDtMdPersCursEdt* dm, bool append) {
  TIBQuery* op = dm->IBqryPrsCsOpEdt();
  TfrmPersCursOpEdt dlg;
  dlg.SetDtMdPersCursEdt(dm);
  // Runs on every way out, including an exception, and before the dialog is destroyed because it
  // is declared after it. A row still being edited or inserted is cancelled; one already back in
  // dsBrowse is kept.
  auto drop = qScopeGuard([op] {
    if (op->State() == dsBrowse) return;
    op->Cancel();
    op->Last();
  });
  if (append) op->Append();
  else if (op->State() == dsBrowse) op->Edit();
  dlg.ShowModal();
}

// The referral module is a local declared before the dialog, so it outlives the dialog that points
// to it. The course receives the referral code only after the dialog is accepted.
void EditCursReferral(QWidget* parent, TDtMdObj* dtMdObj, TDtMdPersCursEdt* dm, int prsDirCd) {
  TIBQuery* cs = dm->IBqryPrsCsEdt();
  TDtMdPrsDirEdt dir(nullptr, dtMdObj, cs->FieldByName(QStringLiteral("PRS_CD"))->AsInteger(), prsDirCd, -1);
  if (!dir.OpenPrsDir()) {
    ShowExceptionMsg(parent, nullptr, dir.LastErrMsg());
    return;
  }
  std::unique_ptr<TfrmPersDirEdt> dlg(TFormBase::CreateObj<TfrmPersDirEdt>(nullptr, dtMdObj));
  dlg->SetDtMdPrsDirEdt(&dir);
  if (dlg->exec() != QDialog::Accepted) return;
  DataSetSetMode(cs, 2);
  cs->FieldByName(QStringLiteral("PRSDIR_CD"))->SetValue(dir.PrsDirCd());
}

// Returns true only when a new editor may go on with opened data. If an editor is open for course
// 7 and course 9 is asked for, the user gets a message; if 7 is asked for again, the open window
// is raised. Both cases return false.
bool PrepareCursEditor(QWidget* owner, QWidget* open, TPrmPrsCsEdt& prm, TDtMdPersCursEdt*& module,
                       TDtMdObj* dtMdObj, quint8 mode) {
  if (open) {
    if (prm.EdtPrsCsId != prm.PrsCsId) {
      ShowInfoMsg(QStringLiteral("Не закрыта форма редактирования курса лечения: %1").arg(prm.EdtPrsCsId));
      return false;
    }
    prm.Mode = 1;
    open->show();
    open->raise();
    open->activateWindow();
    return false;
  }
  prm.EdtPrsCsId = prm.PrsCsId;
  // The module has no parent and is handed back through the reference, even when opening its data
  // then fails, so the caller has to release it.
  if (!module) module = new TDtMdPersCursEdt(nullptr, &prm, dtMdObj);
  if (module->OpenPrsCsEdt(mode)) return true;
  SendFormFree(owner, 0);
  QCoreApplication::processEvents();
  return false;
}

// The order matters: pending events are processed before the datasets close, and the owner is
// notified only after unbind has run. The module is closed here but not deleted.
void ReleaseCursModule(QWidget* form, TDtMdPersCursEdt* dm, const std::function<void()>& unbind) {
  PostRefresh(form->parent());
  QCoreApplication::processEvents();
  dm->ClosePrsCsEdt();
  unbind();
  if (QObject* owner = form->parent()) SendFormFree(owner, 0);
  QCoreApplication::processEvents();
}
