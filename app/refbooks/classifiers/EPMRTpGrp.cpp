/*
 * Lists the template groups in the grid of the reference-book pattern and adds its own three
 * actions to that window's toolbar. Adding and changing both run through EditGroup, which hands a
 * TEPMRTpGrp to the dialog and reloads the list on the saved row. Deletion works on a TEPMRTpGrp
 * directly, inside its own write scope. UpdateOwnActions follows the data source and the
 * refreshes, so "Изменить" and "Удалить" are enabled only with a row under the cursor.
 */
#include "EPMRTpGrp.h"

#include <QAction>
#include <QShowEvent>
#include <QToolBar>

#include "AppHandlers.h"
#include "AppScale.h"
#include "DBGridEh.h"
#include "DMEPMRTpGrp.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "EPMRTpGrpEdt.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnEPMRTpGrp.h"
#include "VarUtils.h"
#include "WriteScope.h"

TfrmEPMRTpGrp::TfrmEPMRTpGrp(QWidget* owner) : TfrmRefPattern(owner) {
  // Set before the data module below, which is built on it; it is null when gDtMdRef is.
  DtMdObj = gDtMdRef ? gDtMdRef->DtMdObj : nullptr;
  setObjectName(QStringLiteral("frmEPMRTpGrp"));
  SetOwnCaption(QStringLiteral("Группа шаблонов ЭПМЗ"));
  DtMdEPMRTpGrp = new TDtMdEPMRTpGrp(this, DtMdObj);
  UseGridOver(DtMdEPMRTpGrp->IBqryEPMRTpGrp, QStringLiteral("EPMRTPGRP_ID"));
  GridEh->setObjectName(QStringLiteral("dbgEhEPMRTpGrp"));
  GridEh->SetReadOnly(true);
  ResultFieldName = QStringLiteral("EPMRTPGRP_ID");
  ShowColumns({{"EPMRTPGRP_CD", "Код"}, {"EPMRTPGRP_NAME", "Наименование"}});
  GridEh->Column(QStringLiteral("EPMRTPGRP_NAME")).Width = ScaleValue(340);
  const auto action = [this](const QString& caption, const QString& hint, const QKeySequence& key,
                             void (TfrmEPMRTpGrp::*handler)()) {
    return GuardedAction(caption, hint, key, [this, handler] { (this->*handler)(); }, [this] { UpdateOwnActions(); });
  };
  actEPMRTpGrpIns = action(QStringLiteral("Добавить"), QStringLiteral("Добавить новую запись"),
                           QKeySequence(Qt::Key_Insert), &TfrmEPMRTpGrp::actEPMRTpGrpInsExecute);
  actEPMRTpGrpEdt = action(QStringLiteral("Изменить"), QStringLiteral("Изменить запись"), QKeySequence(Qt::Key_F9),
                           &TfrmEPMRTpGrp::actEPMRTpGrpEdtExecute);
  actEPMRTpGrpDel = action(QStringLiteral("Удалить"), QStringLiteral("Удалить запись"),
                           QKeySequence(Qt::CTRL | Qt::Key_Delete), &TfrmEPMRTpGrp::actEPMRTpGrpDelExecute);
  // The three actions are inserted before the same first button, so they stand in the order of the
  // list ahead of the inherited ones. On an empty toolbar value(0) gives null, and insertAction
  // then appends.
  QAction* before = toolBarButtns->actions().value(0);
  for (QAction* a : {actEPMRTpGrpIns, actEPMRTpGrpEdt, actEPMRTpGrpDel}) toolBarButtns->insertAction(before, a);
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);
  connect(GridEh, &QAbstractItemView::doubleClicked, this, [this] {
    if (actEPMRTpGrpEdt->isEnabled()) actEPMRTpGrpEdt->trigger();
  });
  // One handler serves both sets: the inherited actions first, then the window's own.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  InitResult = 0;
}

void TfrmEPMRTpGrp::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  if (FShownOnce) return;
  FShownOnce = true;
  // Only enlarges: a width of 400 becomes 490, while 700 stays 700. The flag above keeps later
  // shows from undoing a size the user has chosen.
  resize(std::max(width(), 490), std::max(height(), 303));
  setMinimumSize(490, 303);
  ShowNavigatorMoveButtonsOnly(88);
  GridEh->SetColor(palette().color(QPalette::Button));
  UpdateOwnActions();
}

bool TfrmEPMRTpGrp::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  const bool ok = DtMdEPMRTpGrp->RefreshEPMRTpGrp(keyValue, paramValue, orderBy);
  // Runs after a failed refresh too, because the dataset may then be closed or empty.
  UpdateOwnActions();
  return ok;
}

void TfrmEPMRTpGrp::CloseDataSet() { DtMdEPMRTpGrp->IBqryEPMRTpGrp->Close(); }

void TfrmEPMRTpGrp::UpdateOwnActions() {
  if (!actEPMRTpGrpDel) return;
  TDataSet* q = DtMdEPMRTpGrp->IBqryEPMRTpGrp;
  const bool rows = q->Active() && !q->IsEmpty();
  actEPMRTpGrpEdt->setEnabled(rows);
  actEPMRTpGrpDel->setEnabled(rows);
}

// The id counts only for dssEdit; an insert ignores it. A group that can't be loaded ends in an
// exception before the dialog appears.
bool TfrmEPMRTpGrp::EditGroup(unsigned char state, int id) {
  TEPMRTpGrp grp(DtMdObj);
  grp.SetDataSetState(state);
  if (state == dssEdit) {
    grp.SetId(id);
    if (!grp.Load()) throw Exception(grp.LastError());
  }
  // Declared after grp, so it is destroyed first and its pointer to the group stays valid for its
  // whole life.
  TfrmEPMRTpGrpEdt dlg(this);
  dlg.SetEPMRTpGrp(&grp);
  if (dlg.exec() != QDialog::Accepted) return false;
  // The dialog has already saved the group, so Id() is the key of the stored row and the reload
  // can stand on it, for a new group as well.
  SetKeyValue(grp.Id());
  actRefreshDSExecute();
  SetKeyValue(VarNull());  // later refreshes keep the current row
  return true;
}

void TfrmEPMRTpGrp::actEPMRTpGrpInsExecute() { EditGroup(dssInsert, -1); }

void TfrmEPMRTpGrp::actEPMRTpGrpEdtExecute() {
  TDataSet* q = DtMdEPMRTpGrp->IBqryEPMRTpGrp;
  if (!q->Active() || q->IsEmpty()) return;
  EditGroup(dssEdit, int(VarToIntDef(q->FieldValue(QStringLiteral("EPMRTPGRP_ID")), -1)));
}

void TfrmEPMRTpGrp::actEPMRTpGrpDelExecute() {
  TDataSet* q = DtMdEPMRTpGrp->IBqryEPMRTpGrp;
  if (!q->Active() || q->IsEmpty()) return;
  const int code = int(VarToIntDef(q->FieldValue(QStringLiteral("EPMRTPGRP_CD")), -1));
  // Asked before the write scope opens, so no write transaction waits on the user. The question
  // shows the code, but the deletion goes by EPMRTPGRP_ID.
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1 ?").arg(code))) return;
  TEPMRTpGrp grp(DtMdObj);
  grp.SetId(int(VarToIntDef(q->FieldValue(QStringLiteral("EPMRTPGRP_ID")), -1)));
  {
    // The window commits its own deletion: another operation's pending work is refused, not taken over.
    TWriteScope scope(DtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
    if (!grp.DoDelete()) {
      // Rolled back before the message, so the transaction is not held while the message box is
      // open.
      scope.Rollback();
      ShowErrorMsg(grp.LastError());
      return;
    }
    scope.Commit();
  }
  // The deleted row can't be looked up again, so the key is cleared before the reload.
  SetKeyValue(VarNull());
  actRefreshDSExecute();
}
