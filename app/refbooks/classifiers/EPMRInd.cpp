/*
 * Shows the indicators in a read-only grid and changes them only through other objects: adding and
 * editing fill a TEPMRInd in a modal dialog, and deleting runs in a write scope of its own. After
 * each change the list is read again and the cursor returns to a row by EPMRIND_ID. Export and
 * import hand a chosen XML file to the data module and report its result.
 */
#include "EPMRInd.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QShowEvent>
#include <QToolBar>

#include "AppHandlers.h"
#include "AppScale.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMEPMRInd.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "EPMRIndEdt.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnEPMRInd.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
// Both file dialogs start here: in the private folder if it is set and exists, otherwise in the
// home folder.
QString epmrindStartDir() { return !gPrivDir.isEmpty() && QDir(gPrivDir).exists() ? gPrivDir : QDir::homePath(); }
}  // namespace

TfrmEPMRInd::TfrmEPMRInd(QWidget* owner) : TfrmRefPattern(owner) {
  DtMdObj = gDtMdRef ? gDtMdRef->DtMdObj : nullptr;
  setObjectName(QStringLiteral("frmEPMRInd"));
  SetOwnCaption(QStringLiteral("Показатель ЭПМЗ"));
  resize(760, 480);
  DtMdEPMRInd = new TDtMdEPMRInd(this, DtMdObj);
  UseGridOver(DtMdEPMRInd->IBqryEPMRInd, QStringLiteral("EPMRIND_ID"));
  GridEh->setObjectName(QStringLiteral("dbgEhEPMRInd"));
  GridEh->SetReadOnly(true);
  ResultFieldName = QStringLiteral("EPMRIND_ID");
  ShowColumns({{"EPMRIND_ID", "Id"},
               {"EPMRIND_NAME", "Наименование"},
               {"C_EPMRINDTP_NAME", "Тип"},
               {"SIZE_NAME_SH", "Ед изм"},
               {"EPMRIND_SET", "Набор значений"},
               {"EPMRIND_REQ", "Заполнение обязательно"}});
  GridEh->Column(QStringLiteral("EPMRIND_NAME")).Width = ScaleValue(300);
  GridEh->Column(QStringLiteral("C_EPMRINDTP_NAME")).Width = ScaleValue(110);
  // The handler is taken by value, since the action calls it long after this helper has gone. Each
  // action also gets UpdateOwnActions as its update callback.
  const auto action = [this](const QString& caption, const QString& hint, const QKeySequence& key,
                             void (TfrmEPMRInd::*handler)()) {
    return GuardedAction(caption, hint, key, [this, handler] { (this->*handler)(); }, [this] { UpdateOwnActions(); });
  };
  actEPMRIndIns = action(QStringLiteral("Добавить"), QStringLiteral("Добавить новую запись"), QKeySequence(Qt::Key_Insert),
                         &TfrmEPMRInd::actEPMRIndInsExecute);
  actEPMRIndEdt = action(QStringLiteral("Изменить"), QStringLiteral("Изменить запись"), QKeySequence(Qt::Key_F9),
                         &TfrmEPMRInd::actEPMRIndEdtExecute);
  actEPMRIndDel = action(QStringLiteral("Удалить"), QStringLiteral("Удалить запись"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                         &TfrmEPMRInd::actEPMRIndDelExecute);
  // The first existing button is remembered before the loop, so the new ones stand ahead of it in
  // the order add, edit, delete. On an empty toolbar value(0) is null, and insertAction then
  // appends.
  QAction* before = toolBarButtns->actions().value(0);
  for (QAction* a : {actEPMRIndIns, actEPMRIndEdt, actEPMRIndDel}) toolBarButtns->insertAction(before, a);
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);
  // An exception must not escape from a slot into Qt's event loop, so these two handlers are
  // wrapped and errors go to the application's handler.
  const auto guarded = [this](void (TfrmEPMRInd::*handler)()) {
    return [this, handler] {
      try {
        (this->*handler)();
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
    };
  };
  connect(actDataExport, &QAction::triggered, this, guarded(&TfrmEPMRInd::actDataExportExecute));
  connect(actDataImport, &QAction::triggered, this, guarded(&TfrmEPMRInd::actDataImportExecute));
  // Going through the action means a double click on an empty list does nothing.
  connect(GridEh, &QAbstractItemView::doubleClicked, this, [this] {
    if (actEPMRIndEdt->isEnabled()) actEPMRIndEdt->trigger();
  });
  // Moving to another row or reloading changes what is allowed, so both sets of actions are
  // brought up to date here.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  InitResult = 0;
}

void TfrmEPMRInd::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  // The grid and navigator setup below is done on the first showing only.
  if (FShownOnce) return;
  FShownOnce = true;
  // The two flags are pictures: "SELECT" for 1, "SPACE" otherwise (the grid has its model now).
  const auto flag = [](const QVariant& v) { return VarToIntDef(v, 0) == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE"); };
  SetGridImageColumn(GridEh, QStringLiteral("EPMRIND_SET"), flag);
  SetGridImageColumn(GridEh, QStringLiteral("EPMRIND_REQ"), flag);
  ShowNavigatorMoveButtonsOnly(88);
  NavigatorSetEditHints(DBNavigator);
  GridEh->SetColor(palette().color(QPalette::Button));
  UpdateOwnActions();
}

// The key to return to is read before Close, while the current row is still there: the caller's
// key if given, otherwise the current id. The parameter and the order are ignored. A key that is
// no longer found is not an error, but a failed reopening returns false.
bool TfrmEPMRInd::RefreshDataSet(const QVariant& keyValue, const QVariant&, const QString&) {
  TDataSet* q = DtMdEPMRInd->IBqryEPMRInd;
  try {
    QVariant key = keyValue;
    if (VarIsClear(key) && q->Active() && !q->IsEmpty()) key = q->FieldValue(QStringLiteral("EPMRIND_ID"));
    q->Close();
    q->Open();
    if (!VarIsClear(key)) q->Locate(QStringLiteral("EPMRIND_ID"), key);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  UpdateOwnActions();
  return true;
}

void TfrmEPMRInd::CloseDataSet() { DtMdEPMRInd->IBqryEPMRInd->Close(); }

void TfrmEPMRInd::UpdateOwnActions() {
  // The delete action is created last of the three, so once it exists the edit action does too.
  // Calls that arrive earlier, while the constructor is still building the window, are ignored.
  if (!actEPMRIndDel) return;
  TDataSet* q = DtMdEPMRInd->IBqryEPMRInd;
  const bool rows = q->Active() && !q->IsEmpty();
  actEPMRIndEdt->setEnabled(rows);
  actEPMRIndDel->setEnabled(rows);
}

// The indicator is declared before the dialog, which keeps a pointer to it, so the dialog is
// destroyed first. A cancelled dialog leaves the list untouched.
void TfrmEPMRInd::actEPMRIndInsExecute() {
  TEPMRInd ind(DtMdObj);
  ind.SetDataSetState(dssInsert);
  std::unique_ptr<TfrmEPMRIndEdt> dlg(TFormBase::CreateObj<TfrmEPMRIndEdt>(this, DtMdObj));
  dlg->SetEPMRInd(&ind);
  if (dlg->exec() != QDialog::Accepted) return;
  SetKeyValue(ind.Id());  // the new indicator becomes current
  actRefreshDSExecute();
  // Cleared again, or later refreshes would keep jumping back to this indicator instead of staying
  // on the current row.
  SetKeyValue(VarNull());
}

void TfrmEPMRInd::actEPMRIndEdtExecute() {
  TDataSet* q = DtMdEPMRInd->IBqryEPMRInd;
  if (!q->Active() || q->IsEmpty()) return;
  TEPMRInd ind(DtMdObj);
  ind.SetDataSetState(dssEdit);
  // A Null id becomes -1, and Load decides whether such a record exists.
  ind.SetId(int(VarToIntDef(q->FieldValue(QStringLiteral("EPMRIND_ID")), -1)));
  if (!ind.Load()) {
    ShowExceptionMsg(this, nullptr, ind.LastError());
    return;
  }
  // Set again, so that the dialog gets dssEdit whatever state Load leaves behind.
  ind.SetDataSetState(dssEdit);
  std::unique_ptr<TfrmEPMRIndEdt> dlg(TFormBase::CreateObj<TfrmEPMRIndEdt>(this, DtMdObj));
  dlg->SetEPMRInd(&ind);
  if (dlg->exec() != QDialog::Accepted) return;
  // No key is set: the edited row is still current, and the refresh returns to it by its id.
  actRefreshDSExecute();
}

void TfrmEPMRInd::actEPMRIndDelExecute() {
  TDataSet* q = DtMdEPMRInd->IBqryEPMRInd;
  if (!q->Active() || q->IsEmpty()) return;
  const int id = int(VarToIntDef(q->FieldValue(QStringLiteral("EPMRIND_ID")), -1));
  if (!AskOkCancel(QStringLiteral("Удалить запись с Id: %1 ?").arg(id))) return;
  TEPMRInd ind(DtMdObj);
  ind.SetId(id);
  {
    // As the group window: its own deletion, another operation's pending work refused.
    TWriteScope scope(DtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
    if (!ind.DoDelete()) {
      // The rollback comes before the message, so the transaction is not held open while the user
      // reads it.
      scope.Rollback();
      ShowExceptionMsg(this, nullptr, ind.LastError());
      return;
    }
    scope.Commit();
  }
  // The deleted row is still current in the old result, so the refresh looks for its id, finds
  // nothing and leaves the cursor where reopening put it.
  SetKeyValue(VarNull());
  actRefreshDSExecute();
}

void TfrmEPMRInd::actDataExportExecute() {
  QFileDialog* dlg = SaveDialog();
  dlg->setOption(QFileDialog::DontConfirmOverwrite);  // the window asks its own question
  dlg->setNameFilters({QStringLiteral("Файлы XML (*.XML)"), QStringLiteral("Все (*.*)")});
  dlg->setDirectory(epmrindStartDir());
  dlg->selectFile(QStringLiteral("EPMRIND.XML"));
  if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return;
  // The file written is EPMRIND.XML in the chosen folder.
  const QString file = QDir(QFileInfo(dlg->selectedFiles().first()).absolutePath()).filePath(QStringLiteral("EPMRIND.XML"));
  // The question concerns the file that will really be written: picking "a.xml" in a folder still
  // asks about EPMRIND.XML there. This is why the dialog's own question is switched off.
  if (QFileInfo::exists(file) && !AskOkCancel(QStringLiteral("Файл %1 уже существует, перезаписать его?").arg(file))) return;
  QString error;
  if (DtMdEPMRInd->ExportEPMRIndToXml(file, error)) ShowInfoMsg(QStringLiteral("Файл %1 успешно сформирован!").arg(file));
  else ShowErrorMsg(error);
}

void TfrmEPMRInd::actDataImportExecute() {
  QFileDialog* dlg = OpenDialog();
  dlg->setNameFilters({QStringLiteral("Файлы XML (*.XML)"), QStringLiteral("Все (*.*)")});
  dlg->setDirectory(epmrindStartDir());
  if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return;
  const QString file = dlg->selectedFiles().first();
  // isFile refuses a folder as well as a missing path, before the module tries to read it.
  if (!QFileInfo(file).isFile()) return ShowErrorMsg(QStringLiteral("Файл %1 не существует!").arg(file));
  QString error;
  if (DtMdEPMRInd->ImportEPMRIndFromXml(file, error)) ShowInfoMsg(QStringLiteral("Файл %1 успешно загружен!").arg(file));
  else ShowErrorMsg(error);
}
